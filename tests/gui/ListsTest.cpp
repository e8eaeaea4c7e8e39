// The select list, the scroll bar and the context menu.
#include "engine/Font.h"
#include "engine/Sprite.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/KeyedSelection.h"
#include "platform/Platform.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/DrawnText.h"

namespace {

class ListsTest : public GuiTest {
protected:
    GUISelect* List(int rows, int h = 102) {
        GUISelect* list = Make<GUISelect>(10, 10, 150, h, 1);
        for (int i = 0; i < rows; ++i)
            list->AddItem("row " + std::to_string(i));
        return list;
    }
};

// Select list ---------------------------------------------------------------

TEST_F(ListsTest, SelectMakesItsScrollBarWhenTheSixthRowOfFiveFittingIsAdded) {
    GUISelect* list = List(5);
    EXPECT_EQ(list->Scrollbar(), nullptr);
    list->AddItem("row 5");
    GUIScrollbar* bar = list->Scrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMaximum(), 20);
    EXPECT_EQ((std::vector<int>{bar->x, bar->y, bar->width, bar->height}), (std::vector<int>{144, 11, 15, 100}));
    EXPECT_EQ(bar->fillColor, 0u);
    list->Clear();
    EXPECT_EQ(list->Scrollbar(), nullptr);
    EXPECT_TRUE(list->children.empty());
}

TEST_F(ListsTest, SelectClicksPickTheRowUnderThePointOrMarkItWithCtrl) {
    GUISelect* list = List(8);
    int clicks = 0;
    list->clickCallback = [](void* context, int, int) { ++*static_cast<int*>(context); };
    list->clickContext = &clicks;
    struct Case {
        int y;
        bool ctrl;
        int selected;
        int marked;
    };
    const Case cases[] = {
        {11, false, 0, -1},  {50, false, 1, -1}, {71, true, 1, 3},
        {109, false, 4, 3},  // scrolled by 0: the fifth visible row
    };
    for (const Case& c : cases) {
        if (c.ctrl)
            test.platform.keys.down.insert(platform::kVkControl);
        input.Click(20, c.y);
        test.platform.keys.down.clear();
        EXPECT_EQ(list->selectedIndex, c.selected) << c.y;
        EXPECT_EQ(list->markedIndex, c.marked) << c.y;
    }
    EXPECT_EQ(clicks, 4) << "Ctrl+clicks fire the click callback too";

    list->Scrollbar()->SetPosition(60);
    input.Click(20, 12);
    EXPECT_EQ(list->selectedIndex, 3) << "rows are shifted up by the scroll position";
    input.Click(150, 50);  // the scroll bar's strip
    EXPECT_EQ(list->selectedIndex, 3);
}

// The list at (10, 10), 150 x 102, clips its rows to x 11..157, y 11..109;
// with a scroll bar a row's shade ends at x 142, left of the bar's line at
// 143 and the bar at 144.
TEST_F(ListsTest, SelectClicksAnswerOnlyTheRowDrawnAtThePoint) {
    struct Case {
        const char* what;
        int rows, scroll, x, y;
        int selected;  // after a click with row 2 selected before
    };
    const Case cases[] = {
        {"a row", 8, 0, 20, 50, 1},
        {"below the last row", 2, 0, 20, 100, 2},
        {"an empty list", 0, 0, 20, 30, 2},
        {"the frame's top line", 8, 0, 20, 10, 2},
        {"the frame's left line", 8, 0, 10, 50, 2},
        {"the clipped line above the bottom edge", 8, 0, 20, 110, 2},
        {"a row half scrolled out of view, on its shown half", 8, 30, 20, 15, 1},
        {"the next row drawn under the bottom edge, past the clip", 8, 25, 20, 110, 2},
        {"the scroll bar's strip", 8, 0, 150, 50, 2},
        {"the scroll bar's line", 8, 0, 143, 50, 2},
        {"the rightmost shaded column", 8, 0, 142, 50, 1},
    };
    for (const Case& c : cases) {
        GUISelect* list = List(c.rows);
        list->selectedIndex = 2;
        if (c.scroll)
            list->Scrollbar()->SetPosition(c.scroll);
        input.Click(c.x, c.y);
        EXPECT_EQ(list->selectedIndex, c.selected) << c.what;
        EXPECT_EQ(list->markedIndex, -1) << c.what;
        gui().RemoveControl(list, true);
    }
    // No row is no mark either.
    GUISelect* list = List(2);
    test.platform.keys.down.insert(platform::kVkControl);
    input.Click(20, 100);
    test.platform.keys.down.clear();
    EXPECT_EQ(list->markedIndex, -1);
    list->selectedIndex = 1;
    list->Clear();
    EXPECT_EQ(list->selectedIndex, 1) << "Clear keeps the index";
    EXPECT_EQ(list->GetSelectedText(), "");
}

TEST_F(ListsTest, SelectUpAndDownMoveTheSelectionOfTheFocusedListIntoView) {
    GUISelect* list = List(8);
    gui().focus = list;
    for (int i = 0; i < 9; ++i)
        input.Key(40);
    EXPECT_EQ(list->selectedIndex, 7) << "Down at the last row does nothing";
    EXPECT_EQ(list->Scrollbar()->GetPosition(), 60);
    for (int i = 0; i < 8; ++i)
        input.Key(38);
    EXPECT_EQ(list->selectedIndex, 0);
    EXPECT_EQ(list->Scrollbar()->GetPosition(), 0);
    EXPECT_EQ(list->GetSelectedText(), "row 0");
}

TEST_F(ListsTest, SelectWheelScrolls15PixelsAStep) {
    GUISelect* list = List(8);
    input.Move(20, 20);
    input.Wheel(2);
    EXPECT_EQ(list->Scrollbar()->GetPosition(), 30);
    input.Wheel(5);
    EXPECT_EQ(list->Scrollbar()->GetPosition(), 60);
}

TEST_F(ListsTest, SelectDrawsClippedRowsWithTheSelectionShaded) {
    GUISelect* list = List(2);
    list->selectedIndex = 1;
    list->items[0].rightText = "12";
    const std::vector<std::string> frame = Frame();
    EXPECT_TRUE(Drew(frame, "EnableClipper(11, 11, 158, 110)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0x80808080, 11, 31, 148, 20)"));
    EXPECT_EQ(frame.back(), "DisableClipper()");
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "row0");
    EXPECT_EQ(texts[1].text, "12");
    EXPECT_EQ(texts[1].x, float(10 + 1 + 150 - (test.app->font->GetTextWidth("12") + 7)));
    EXPECT_EQ(texts[2].y, float(33));
}

TEST_F(ListsTest, SelectDrawsEveryRowAndLetsTheClipCutIt) {
    GUISelect* list = List(50);
    list->Scrollbar()->SetPosition(30);  // row 1 half shown at the top
    Frame();
    std::vector<std::string> shown;
    for (const DrawnText& text : VisibleTexts(log(), test.app->font->sheet))
        shown.push_back(text.text);
    EXPECT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.front(), "row0");
    EXPECT_EQ(shown.back(), "row49");

    // A framed icon reaches 11 px below its 35-px row: scrolled by 45, the
    // first row's frame still shows its bottom edge on the clip's top row.
    gui().RemoveControl(list, true);
    Sprite icon(32, 32);
    GUISelect* icons = Make<GUISelect>(10, 10, 150, 102, 2);
    icons->rowHeight = 35;
    icons->SetFlag(GUIControl::kFramedIcons);
    for (int i = 0; i < 5; ++i)
        icons->AddItem("icon " + std::to_string(i), "", 0, "", "", &icon);
    icons->Scrollbar()->SetPosition(45);
    const std::vector<std::string> frame = Frame();
    // Frame of row 0 at y 10 + 1 - 45 + 4 = -30, 42 high: its bottom edge is y 11.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff111111, 15, 11, 42, 1)"));
    gui().RemoveControl(icons, true);
}

// A list refilled from records keeps its selection on the picked record's id;
// with nothing picked it keeps its index, and a list built anew for the same
// records starts on its first row, whatever the old one had picked.
TEST_F(ListsTest, AKeyedSelectionFollowsThePickedRecordThroughARefill) {
    struct Record {
        uint32_t id;
        std::string name;
    };
    const auto addRow = [](GUISelect& list, const Record& record) { list.AddItem(record.name); };
    const std::vector<Record> shown = {{1, "a"}, {2, "b"}, {3, "c"}};
    const struct {
        const char* name;
        int picked;
        std::vector<Record> refill;
        int selected;
    } cases[] = {
        {"moved", 1, {{3, "c"}, {1, "a"}, {2, "b"}}, 2},
        {"one above it gone", 1, {{2, "b"}, {3, "c"}}, 0},
        {"gone", 1, {{1, "a"}, {3, "c"}}, -1},
        {"nothing picked: past the rows", 5, {{1, "a"}}, 5},
        {"nothing picked: none", -1, {{1, "a"}}, -1},
    };
    for (const auto& c : cases) {
        GUISelect* list = List(0);
        KeyedSelection selection;
        selection.Refill(*list, shown, addRow);
        list->selectedIndex = c.picked;
        selection.Refill(*list, c.refill, addRow);
        EXPECT_EQ(list->selectedIndex, c.selected) << c.name;
        EXPECT_EQ(list->items.size(), c.refill.size()) << c.name;
        gui().RemoveControl(list, true);
    }

    KeyedSelection selection;
    GUISelect* old = List(0);
    selection.Refill(*old, shown, addRow);
    old->selectedIndex = 2;
    gui().RemoveControl(old, true);
    GUISelect* fresh = List(0);
    selection.Refill(*fresh, std::vector<Record>{{2, "b"}, {3, "c"}}, addRow);
    EXPECT_EQ(fresh->selectedIndex, 0);
}

// Scroll bar ----------------------------------------------------------------

class ScrollbarTest : public GuiTest {
protected:
    GUIScrollbar* Bar(int h = 130) {
        GUIScrollbar* bar = Make<GUIScrollbar>(10, 10, 15, h, 1);
        return bar;
    }
};

TEST_F(ScrollbarTest, PositionIsClampedToTheRange) {
    GUIScrollbar* bar = Bar();
    struct Case {
        int maximum;
        int set;
        int position;
    };
    for (Case c : {Case{10, -5, 0}, Case{10, 15, 10}, Case{10, 4, 4}, Case{0, 3, 0}, Case{-4, 3, 0}}) {
        bar->SetMaximum(c.maximum);
        bar->SetPosition(c.set);
        EXPECT_EQ(bar->GetPosition(), c.position) << c.maximum << " " << c.set;
    }
}

TEST_F(ScrollbarTest, RaisingTheMaximumKeepsPositionAndThumb) {
    GUIScrollbar* bar = Bar();
    bar->SetPosition(10);
    const int offset = bar->thumbOffset;
    bar->SetMaximum(50);
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_EQ(bar->thumbOffset, offset);
    bar->SetMaximum(4);
    EXPECT_EQ(bar->GetPosition(), 4);
}

TEST_F(ScrollbarTest, ThumbIsProportionalButNeverShorterThanSixPixels) {
    GUIScrollbar* bar = Bar(130);  // track 100
    struct Case {
        int visible, total, length;
    };
    for (Case c : {Case{10, 1000, 6}, Case{50, 100, 50}, Case{300, 100, 100}, Case{5, 0, 100}, Case{-3, 10, 6}}) {
        bar->SetProportion(c.visible, c.total);
        EXPECT_EQ(bar->ThumbLength(), c.length) << c.visible << "/" << c.total;
    }
    // In single precision 13 / 22 x 22 falls just below 13.
    GUIScrollbar* shorter = Make<GUIScrollbar>(40, 10, 15, 22 + 30, 2);
    shorter->SetProportion(13, 22);
    EXPECT_EQ(shorter->ThumbLength(), 12);
}

TEST_F(ScrollbarTest, ANegativeMaximumKeepsAThumbAtTheTop) {
    // Content shorter than the view: the thumb fills the track and stays put.
    GUIScrollbar* bar = Bar(130);
    bar->SetProportion(66, 27);
    bar->SetMaximum(-39);
    bar->SetPosition(5);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_TRUE(bar->HasThumb());
    EXPECT_EQ(bar->thumbOffset, 0);
    EXPECT_EQ(bar->ThumbLength(), 100);
    EXPECT_TRUE(Drew(Frame(), "RenderRectangle(0xff111111, 10, 25, 15, 1)"));
    input.Down(15, 60);
    EXPECT_TRUE(bar->dragging);
    input.Move(15, 90);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(bar->thumbOffset, 0);
    input.Up(15, 90);
}

TEST_F(ScrollbarTest, ArrowsStepAndTheThumbDragsWithinTheTrack) {
    GUIScrollbar* bar = Bar(130);
    bar->SetMaximum(94);  // one position per pixel of a 6-px thumb on a 100-px track
    bar->SetProportion(1, 1000);
    input.Click(15, 12);
    EXPECT_EQ(bar->GetPosition(), 0);
    input.Click(15, 135);
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_FALSE(bar->downPressed);
    // Grab the thumb (at 10 + 15 + 1) and drag it past both ends.
    input.Down(15, 27);
    EXPECT_TRUE(bar->dragging);
    input.Move(15, 500);
    EXPECT_EQ(bar->GetPosition(), 94);
    input.Move(15, -500);
    EXPECT_EQ(bar->GetPosition(), 0);
    input.Move(15, 26 + 40);
    EXPECT_EQ(bar->GetPosition(), 40);
    gui().OnMouseUp(400, 400);  // released anywhere, without a move
    EXPECT_FALSE(bar->dragging);
    input.Click(15, 100);  // the track below the thumb: no paging
    EXPECT_EQ(bar->GetPosition(), 40);
}

// The bar at (10, 10), 15 x 130: the up arrow is drawn on rows 10..24, the
// down arrow on 125..139, and at position 40 the 6-px thumb on 65..70. A
// press takes the part drawn at its point and nothing on the track beside.
TEST_F(ScrollbarTest, APressTakesThePartDrawnAtItsPoint) {
    enum Part { kNone, kUp, kDown, kThumb };
    struct Case {
        const char* what;
        int x, y;
        Part part;
    };
    const Case cases[] = {
        {"the up arrow's first line", 15, 10, kUp},
        {"the up arrow's last line", 15, 24, kUp},
        {"the up arrow's rightmost column", 24, 17, kUp},
        {"the first track line under the up arrow", 15, 25, kNone},
        {"the track line over the thumb", 15, 64, kNone},
        {"the thumb's first line", 15, 65, kThumb},
        {"the thumb's last line", 15, 70, kThumb},
        {"the track line under the thumb", 15, 71, kNone},
        {"the last track line over the down arrow", 15, 124, kNone},
        {"the down arrow's first line", 15, 125, kDown},
        {"the down arrow's last line", 15, 139, kDown},
    };
    for (const Case& c : cases) {
        GUIScrollbar* bar = Bar(130);
        bar->SetMaximum(94);
        bar->SetProportion(1, 1000);
        bar->SetPosition(40);
        ASSERT_EQ(bar->thumbOffset, 40);
        input.Down(c.x, c.y);
        EXPECT_EQ(bar->upPressed, c.part == kUp) << c.what;
        EXPECT_EQ(bar->downPressed, c.part == kDown) << c.what;
        EXPECT_EQ(bar->dragging, c.part == kThumb) << c.what;
        EXPECT_EQ(bar->GetPosition(), c.part == kUp ? 39 : c.part == kDown ? 41 : 40) << c.what;
        input.Up(c.x, c.y);
        gui().RemoveControl(bar, true);
    }
}

TEST_F(ScrollbarTest, AZeroMaximumOrATrackWithoutRoomLeavesThePositionDefined) {
    // A zero maximum: no thumb, and the arrows leave the position at 0.
    GUIScrollbar* bar = Bar(130);
    bar->SetMaximum(0);
    bar->SetPosition(0);
    EXPECT_FALSE(bar->HasThumb());
    Frame();
    EXPECT_FALSE(Drew(log().Log(), "RenderRectangle(0xff111111, 10, 25, 15, 1)"));
    input.Click(15, 30);
    EXPECT_FALSE(bar->dragging);
    input.Click(15, 135);
    EXPECT_EQ(bar->GetPosition(), 0);

    // A track that the thumb fills: there is no room to move the thumb in, so
    // a drag holds it at the top, position 0, without dividing by the room.
    GUIScrollbar* tight = Make<GUIScrollbar>(100, 10, 15, 36, 2);  // track 6, thumb 6
    tight->SetMaximum(5);
    tight->SetPosition(3);
    input.Down(105, 26);
    input.Move(105, 40);
    EXPECT_EQ(tight->GetPosition(), 0);
    EXPECT_EQ(tight->thumbOffset, 0);
    input.Up(105, 40);
    // A bar shorter than its arrows keeps its thumb at the top of its track.
    GUIScrollbar* squashed = Make<GUIScrollbar>(200, 10, 15, 20, 3);
    squashed->SetMaximum(5);
    squashed->SetPosition(5);
    EXPECT_EQ(squashed->thumbOffset, 0);
    Frame();
}

// Context menu --------------------------------------------------------------

class MenuTest : public GuiTest {
protected:
    GUIMenu* Menu() {
        GUIMenu* menu = new GUIMenu();
        menu->SetRect(100, 100, 150, 6 + 20 * 4);
        menu->AddItem(1, "Look");
        menu->AddItem(0, "");
        menu->AddItem(3, "Use", false);
        menu->AddItem(4, "Trade with the very first person in town");
        menu->selectCallback = [](int value, void* context) { static_cast<std::vector<int>*>(context)->push_back(value); };
        menu->callbackContext = &chosen;
        gui().AddControl(menu, true);
        return menu;
    }
    std::vector<int> chosen;
};

TEST_F(MenuTest, AReleaseChoosesTheRowUnderItAndAlwaysClosesTheMenu) {
    struct Case {
        int x, y;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {150, 122, {1}},   // the first row's lowest highlighted line
        {150, 124, {}},    // the separator
        {150, 150, {}},    // the disabled row
        {150, 170, {4}},   // the fourth row
        {103, 110, {}},    // the left margin
        {247, 110, {}},    // the right margin
        {150, 300, {}},    // outside every row
    };
    for (const Case& c : cases) {
        chosen.clear();
        Menu();
        input.Click(c.x, c.y);
        EXPECT_EQ(chosen, c.chosen) << c.x << "," << c.y;
        EXPECT_EQ(gui().openMenu, nullptr);
        EXPECT_TRUE(gui().root->children.empty());
    }
}

// The press that closes a menu does nothing else: a button beside it, or in a
// dialog beside it, does not fire, and a release that follows on the menu's
// rows chooses nothing. A press on the menu stays the menu's.
TEST_F(MenuTest, APressBesideAnOpenMenuOnlyClosesIt) {
    struct Case {
        const char* what;
        int downX, downY, upX, upY;
        std::vector<int> chosen;
        int fired;
    };
    const Case cases[] = {
        {"a plain button", 20, 20, 20, 20, {}, 0},
        {"a dialog's button", 420, 120, 420, 120, {}, 0},
        {"beside, released on a row", 20, 20, 150, 110, {}, 0},
        {"on a row", 150, 110, 150, 110, {1}, 0},
    };
    for (const Case& c : cases) {
        int fired = 0;
        auto count = [](void* context) { ++*static_cast<int*>(context); };
        GUIButton* plain = Make<GUIButton>(10, 10, 50, 20, 1);
        plain->action = count;
        plain->actionContext = &fired;
        GUIDialog* dialog = Make<GUIDialog>(400, 100, 100, 60, 2);
        GUIButton* inDialog = Make<GUIButton>(410, 110, 50, 20, 3, dialog);
        inDialog->action = count;
        inDialog->actionContext = &fired;
        chosen.clear();
        Menu();
        input.Move(c.downX, c.downY);
        input.Down(c.downX, c.downY);
        input.Move(c.upX, c.upY);
        input.Up(c.upX, c.upY);
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(fired, c.fired) << c.what;
        EXPECT_EQ(gui().openMenu, nullptr) << c.what;
        // Without the menu the same click presses the button.
        if (c.downX < 100) {
            input.Move(c.downX, c.downY);
            input.Down(c.downX, c.downY);
            input.Up(c.downX, c.downY);
            EXPECT_EQ(fired, 1) << c.what;
        }
        gui().RemoveControl(plain, true);
        gui().RemoveControl(dialog, true);
    }
}

// The menu at (100, 100), 150 x 86: the inner box is (103, 103, 144, 80)
// with a 1-px frame, and row i's highlight is (104, 104 + 20i, 142, 19). A
// row is highlighted under the pointer and chosen by a release exactly there:
// never on the inner frame, the margin under the last row, the line between
// two rows' highlights or a separator.
TEST_F(MenuTest, ARowAnswersOnlyWhereItsHighlightIsDrawn) {
    struct Case {
        const char* what;
        int x, y;
        int highlightTop;  // -1: no highlight
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {"the first row's first highlighted line", 150, 104, 104, {1}},
        {"the inner frame's top line", 150, 103, -1, {}},
        {"the first row's last highlighted line", 150, 122, 104, {1}},
        {"the line under the first row's highlight", 150, 123, -1, {}},
        {"the separator", 150, 133, -1, {}},
        {"the disabled row", 150, 150, 144, {}},
        {"the last row's last highlighted line", 150, 182, 164, {4}},
        {"the margin under the last row", 150, 183, -1, {}},
        {"the highlight's leftmost column", 104, 170, 164, {4}},
        {"the inner frame's left line", 103, 170, -1, {}},
        {"the highlight's rightmost column", 245, 170, 164, {4}},
        {"the inner frame's right line", 246, 170, -1, {}},
    };
    for (const Case& c : cases) {
        chosen.clear();
        Menu();
        input.Move(c.x, c.y);
        std::vector<std::string> highlights;
        for (const std::string& call : Frame())
            if (call.rfind("RenderRectangle(0x60808080,", 0) == 0)
                highlights.push_back(call);
        const std::vector<std::string> expected =
            c.highlightTop < 0 ? std::vector<std::string>{}
                               : std::vector<std::string>{"RenderRectangle(0x60808080, 104, " +
                                                          std::to_string(c.highlightTop) + ", 142, 19)"};
        EXPECT_EQ(highlights, expected) << c.what;
        input.Click(c.x, c.y);
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(gui().openMenu, nullptr) << c.what;
    }
}

TEST_F(MenuTest, HighlightFollowsThePointerAndLongTextsEndInDots) {
    Menu();
    input.Move(150, 150);  // the disabled row is highlighted all the same
    const std::vector<std::string> frame = Frame();
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0x60808080, 104, 144, 142, 19)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 110, 133, 130, 1)")) << "the separator";
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text.substr(texts[2].text.size() - 3), "...");
    EXPECT_LE(test.app->font->GetTextWidth(texts[2].text) - test.app->font->GetTextWidth("..."), 120);
}

}  // namespace
