// Tab groups: layout, scroll buttons, dragging to reorder, removal.
#include "engine/Font.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/GUITabgroup.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/DrawnText.h"

namespace {

// Each helper builds a tab strip at (10, 10) that is 20 tall, and every tab click is recorded in
// clicks.
class GUITabgroupTest : public GuiTest {
protected:
    GUITabgroup* Group(int w, int tabs) {
        GUITabgroup* group = Make<GUITabgroup>(10, 10, w, 20, 1);
        for (int i = 0; i < tabs; ++i)
            AddTab(group, "Tab" + std::to_string(i));
        // The frame lays the tabs out, so their x positions are set when the test reads them.
        Frame();
        return group;
    }
    GUITab* AddTab(GUITabgroup* group, const std::string& caption) {
        GUITab* tab = new GUITab();
        tab->caption = caption;
        // Ids start at 100 and follow the tab count, so the third tab gets id 102.
        tab->id = 100 + int(group->GetTabs().size());
        tab->clickCallback = [](void* context, int, int) {
            static_cast<std::vector<std::string>*>(context)->push_back("clicked");
        };
        tab->clickContext = &clicks;
        group->AddTab(tab);
        return tab;
    }
    std::vector<std::string> Order(GUITabgroup* group) {
        std::vector<std::string> order;
        for (GUITab* tab : group->GetTabs())
            order.push_back(tab->caption + (tab->HasFlag(GUIControl::kHidden) ? "-" : ""));
        return order;
    }
    std::vector<std::string> clicks;
};

// At width 302 the three 100-wide tabs sit at 11, 111 and 211, and the last ends at 311 = 10 + 302
// - 1. A fourth tab brings the buttons: the right one sits at 296, the tabs start at 26, and only
// 26..225 fits two tabs, because a third would end at 325.
TEST_F(GUITabgroupTest, TabsThatFitExactlyNeedNoScrollButtonsAndOneMoreMakesThem) {
    GUITabgroup* group = Group(302, 3);
    EXPECT_FALSE(group->scrollButtons);
    EXPECT_EQ(group->GetTabs()[0]->x, 11);
    EXPECT_EQ(group->GetTabs()[2]->x, 211);
    AddTab(group, "Tab3");
    EXPECT_TRUE(group->scrollButtons);
    ASSERT_NE(group->leftButton, nullptr);
    EXPECT_EQ(group->leftButton->icon, 8);
    EXPECT_EQ(group->rightButton->icon, 9);
    EXPECT_EQ(group->rightButton->x, 10 + 302 - 16);
    Frame();
    // With the buttons, tabs start at 16 and end before w - 16.
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab0", "Tab1", "Tab2-", "Tab3-"}));
    EXPECT_EQ(group->GetTabs()[0]->x, 26);
}

// Seven clicks on the right button stop at firstVisibleTab 4, the last index, and that tab is then
// drawn at 26.
TEST_F(GUITabgroupTest, ScrollButtonsShiftTheFirstShownTabAndStopAtTheLast) {
    GUITabgroup* group = Group(302, 5);
    for (int i = 0; i < 7; ++i) {
        input.Click(group->rightButton->x + 5, 20);
        Frame();
    }
    EXPECT_EQ(group->firstVisibleTab, 4);
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab0-", "Tab1-", "Tab2-", "Tab3-", "Tab4"}));
    EXPECT_EQ(group->GetTabs()[4]->x, 26);
    input.Click(group->leftButton->x + 5, 20);
    Frame();
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab0-", "Tab1-", "Tab2-", "Tab3", "Tab4"}));
    EXPECT_TRUE(clicks.empty()) << "pressing the scroll buttons presses no tab";
}

// The press at 121 is inside the second tab (111..210). The click at 380 lies past the tabs' end
// at 311 but inside the strip, which ends at 409.
TEST_F(GUITabgroupTest, PressingATabMakesItActiveBeforeItsCallbackAndTheStripBesideChangesNothing) {
    GUITabgroup* group = Group(400, 3);
    GUITab* second = group->GetTabs()[1];
    input.Click(second->x + 10, 20);
    EXPECT_EQ(group->activeTab, second);
    EXPECT_TRUE(second->active);
    EXPECT_FALSE(group->GetTabs()[0]->active);
    EXPECT_EQ(clicks.size(), 1u);
    input.Click(380, 20);  // right of every tab
    EXPECT_EQ(group->activeTab, second);
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab0", "Tab1", "Tab2"}));
}

TEST_F(GUITabgroupTest, ATabDraggedPastItsNeighboursMiddleSwapsAndSnapsIntoItsSlot) {
    GUITabgroup* group = Group(400, 3);
    GUITab* first = group->GetTabs()[0];
    // The pointer is 9 pixels right of tab 0's left edge at 11, and the tab keeps that offset
    // while it is dragged.
    input.Down(20, 20);  // grab offset 9
    input.Move(20 + 149, 20);
    Frame();
    EXPECT_EQ(first->x, 160) << "the dragged tab follows the pointer";
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab0", "Tab1", "Tab2"})) << "not yet at the middle";
    // The tab's left edge is now 161, the middle of Tab1 (111..210), which swaps them; at 160 it
    // was one pixel short.
    input.Move(20 + 150, 20);
    Frame();
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab1", "Tab0", "Tab2"}));
    EXPECT_EQ(group->GetTabs()[0]->x, 11);
    input.Move(1000, 20);  // stopped at the right end of the strip
    // However far the pointer goes, the tab's right edge stops at 409, the strip's last column.
    EXPECT_EQ(first->x + first->width, 10 + 400 - 1);
    input.Up(1000, 20);
    Frame();
    EXPECT_EQ(Order(group), (std::vector<std::string>{"Tab1", "Tab2", "Tab0"}));
    // On release the tab has also passed Tab2, so it lands in the last slot at 211.
    EXPECT_EQ(first->x, 211);
}

// A drag belongs to the tab that was pressed: another tab made active
// meanwhile (Tab selects the next chat tab) neither moves nor is held in
// place, and the pressed tab follows the pointer until the release. A
// dragged tab that is hidden or taken out of the group is let go: the next
// move moves nothing and the strip is laid out as it stands.
TEST_F(GUITabgroupTest, ADragBelongsToThePressedTabWhateverBecomesActive) {
    enum Change { kActivateNext, kHidePressed, kRemovePressed, kDeletePressedLater };
    const struct {
        const char* name;
        Change change;
        // The press at 20 and the move to 60 put the pressed tab at 60 - 9 = 51. After the move to
        // 90 a tab still held is at 81, while a hidden tab is laid back into its slot at 11.
        int pressedX;  // after the next move; -1 for a tab that is gone
        int nextX;
    } cases[] = {
        {"the next tab made active", kActivateNext, 81, 111},
        {"the pressed tab hidden", kHidePressed, 11, 111},
        {"the pressed tab removed", kRemovePressed, -1, 11},
        {"the pressed tab handed to DeleteLater", kDeletePressedLater, -1, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GUITabgroup* group = Group(400, 3);
        const std::vector<GUITab*> tabs = group->GetTabs();
        GUITab* pressed = tabs[0];
        GUITab* next = tabs[1];
        input.Down(20, 20);  // on tab 0, 9 pixels right of its left edge
        input.Move(60, 20);
        Frame();
        ASSERT_EQ(pressed->x, 51);
        switch (c.change) {
        case kActivateNext:
            group->SetActiveTab(next);
            break;
        case kHidePressed:
            pressed->SetFlag(GUIControl::kHidden);
            break;
        case kRemovePressed:
            group->RemoveTab(pressed);
            break;
        case kDeletePressedLater:
            gui().DeleteLater(pressed->id);
            gui().Update();  // deleted now
            break;
        }
        input.Move(90, 20);
        Frame();
        if (c.pressedX >= 0) {
            EXPECT_EQ(pressed->x, c.pressedX);
        }
        EXPECT_EQ(next->x, c.nextX);
        input.Up(90, 20);
        Frame();
        if (c.pressedX >= 0) {
            EXPECT_EQ(pressed->x, 11) << "released, the pressed tab lies in its slot";
        }
        EXPECT_EQ(next->x, c.nextX);
        // The group is removed and the frame is updated, so each case starts from an empty root
        // with the same ids.
        gui().RemoveControl(group, true);
        gui().Update();
    }
}

TEST_F(GUITabgroupTest, RemovingTheActiveTabLeavesNoneAndRemovingEnoughDropsTheButtons) {
    GUITabgroup* group = Group(302, 4);
    // Set by hand so the test can check that the reset to 0 happens once the buttons go.
    group->firstVisibleTab = 2;
    GUITab* active = group->activeTab;
    ASSERT_EQ(active, group->GetTabs()[0]);
    group->RemoveTab(active);
    EXPECT_EQ(group->activeTab, nullptr);
    EXPECT_FALSE(group->scrollButtons);
    EXPECT_EQ(group->firstVisibleTab, 0);
    // Three tabs fit in 302, as the first test shows, so the buttons are dropped and only the tabs
    // remain as children.
    EXPECT_EQ(group->children.size(), 3u);
    Frame();
    for (GUITab* tab : group->GetTabs())
        EXPECT_FALSE(tab->active);

    GUITabgroup* always = Make<GUITabgroup>(10, 50, 400, 20, 2);
    // With always-scroll on, the buttons stay even with one tab and with none.
    always->SetAlwaysScroll(true);
    AddTab(always, "Default");
    EXPECT_TRUE(always->scrollButtons);
    always->RemoveTab(always->GetTabs()[0]);
    EXPECT_TRUE(always->scrollButtons);
}

TEST_F(GUITabgroupTest, CaptionsThatDoNotFitEndInDots) {
    GUITabgroup* group = Make<GUITabgroup>(10, 10, 400, 20, 1);
    group->SetTabWidth(60);
    AddTab(group, "Go");
    AddTab(group, "Guild members");
    GUITabgroup* narrow = Make<GUITabgroup>(10, 50, 400, 20, 2);
    narrow->SetTabWidth(14);
    AddTab(narrow, "X");
    Frame();
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Go");
    EXPECT_EQ(texts[1].text.substr(texts[1].text.size() - 3), "...");
    // The cut caption without its dots is narrower than 60 - 14; a 14-wide tab has room for the
    // dots alone.
    EXPECT_LT(test.app->font->GetTextWidth(texts[1].text) - test.app->font->GetTextWidth("..."), 60 - 14);
    EXPECT_EQ(texts[2].text, "...");
}

TEST_F(GUITabgroupTest, TheActiveTabIsDrawnSunken) {
    GUITabgroup* group = Group(400, 2);
    const std::vector<std::string> frame = Frame();
    // Group strip sunken, active tab sunken, the other raised.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 10, 10, 400, 1)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 11, 11, 100, 1)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff111111, 111, 11, 100, 1)"));
    (void)group;
}

}  // namespace
