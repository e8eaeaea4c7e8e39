// The control base: the tree operations and the mouse dispatch with its
// dialog shield, flags and snapshots.
#include <functional>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/GUITabgroup.h"
#include "engine/gui/GUITextbox.h"
#include "tests/gui/GuiTest.h"

namespace {

// A control that writes every event it hears into a shared journal.
class Probe : public GUIControl {
public:
    // The journal may be null; a probe made that way hears events without recording them.
    explicit Probe(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void OnMouseDown(int x, int y) override { Note("down"); }
    void OnMouseUp(int x, int y) override { Note("up"); }
    void OnMouseMove(int x, int y) override { Note("move"); }
    void OnMouseWheel(int steps) override { Note("wheel"); }
    void Draw() override { Note("draw"); }

    // The hook runs after the press is recorded, so the journal shows the press before whatever
    // the hook does.
    std::function<void()> onDown;  // runs inside OnMouseDown

private:
    void Note(const std::string& what) {
        if (journal_)
            journal_->push_back(std::to_string(id) + " " + what);
        if (what == "down" && onDown)
            onDown();
    }
    std::vector<std::string>* journal_;
};

// A dialog that notes presses as the probes do.
class ProbeDialog : public GUIDialog {
public:
    explicit ProbeDialog(std::vector<std::string>* journal) : journal_(journal) {}
    void OnMouseDown(int x, int y) override {
        journal_->push_back(std::to_string(id) + " down");
        GUIDialog::OnMouseDown(x, y);
    }

private:
    std::vector<std::string>* journal_;
};

class GUIControlTest : public GuiTest {
protected:
    // The probe is handed to the tree, either under the given parent or at top level, and is not
    // deleted here. Tests remove it through the manager.
    Probe* AddProbe(int x, int y, int w, int h, int32_t id, GUIControl* parent = nullptr) {
        Probe* probe = new Probe(&journal);
        probe->SetRect(x, y, w, h);
        probe->id = id;
        if (parent)
            parent->AddChild(probe, true);
        else
            gui().AddControl(probe, true);
        return probe;
    }
    // Returns, in order, the ids from journal entries ending in the given event name. For example
    // "12 down" with kind "down" gives "12". The length check makes sure an id and the separating
    // space come before the name.
    std::vector<std::string> Heard(const std::string& kind) {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.size() > kind.size() && line.compare(line.size() - kind.size(), kind.size(), kind) == 0)
                out.push_back(line.substr(0, line.size() - kind.size() - 1));
        return out;
    }

    // Entries are appended in the order the controls heard them, shared by every probe of the
    // test.
    std::vector<std::string> journal;
};

TEST_F(GUIControlTest, PressesReachControlsByRectangleParentsFirstAndOutsideTheirParent) {
    Probe* panel = AddProbe(0, 0, 100, 100, 1);
    // A child is clipped neither for hit-testing nor for its parent: probe 3 lies wholly outside
    // panel 1.
    AddProbe(10, 10, 20, 20, 2, panel);
    AddProbe(200, 200, 20, 20, 3, panel);  // outside its parent
    AddProbe(0, 40, 50, 50, 4);

    gui().OnMouseDown(15, 15);
    // The parent hears before its child.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"1", "2"}));
    journal.clear();
    // One input, one owner: a top-level control over another hears alone.
    gui().OnMouseDown(15, 45);
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"4"}));
    journal.clear();
    gui().OnMouseDown(205, 205);
    // The child outside its parent hears the press, and the parent, which does not contain the
    // point, does not.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"3"}));
    journal.clear();
    gui().OnMouseDown(110, 15);  // right edge excluded
    EXPECT_TRUE(Heard("down").empty());
}

TEST_F(GUIControlTest, HiddenAndDisabledParentsBlockPressReleaseAndWheelButNotMoves) {
    struct Case {
        uint32_t flag;
        bool drawn;
    };
    // Hidden parents are expected not to draw at all; disabled ones still draw themselves and
    // their child.
    for (Case c : {Case{GUIControl::kHidden, false}, Case{GUIControl::kDisabled, true}}) {
        journal.clear();
        Probe* parent = AddProbe(0, 0, 100, 100, 1);
        AddProbe(10, 10, 20, 20, 2, parent);
        parent->SetFlag(c.flag);
        gui().OnMouseMove(15, 15);
        gui().OnMouseDown(15, 15);
        gui().OnMouseUp(15, 15);
        gui().OnMouseWheel(1);
        EXPECT_TRUE(Heard("down").empty()) << c.flag;
        EXPECT_TRUE(Heard("up").empty()) << c.flag;
        EXPECT_TRUE(Heard("wheel").empty()) << c.flag;
        // Moves still reach both the flagged parent and its child.
        EXPECT_EQ(Heard("move"), (std::vector<std::string>{"1", "2"})) << c.flag;
        const std::vector<std::string> frame = Frame();
        EXPECT_EQ(Heard("draw").size(), c.drawn ? 2u : 0u) << c.flag;
        // Each case deletes its parent and child so the next case starts empty.
        gui().RemoveControl(parent, true);
    }
}

TEST_F(GUIControlTest, DisabledLevelsEachLayOneGreyCoverOverTheirChildren) {
    Probe* outer = AddProbe(0, 0, 100, 100, 1);
    Probe* inner = AddProbe(10, 10, 20, 20, 2, outer);
    outer->SetFlag(GUIControl::kDisabled);
    inner->SetFlag(GUIControl::kDisabled);
    // Probe::Draw writes only to the journal, so the frame holds just the grey covers: the inner
    // one first, then the outer, each over its own rectangle.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"RenderRectangle(0x80808080, 10, 10, 20, 20)",
                                                 "RenderRectangle(0x80808080, 0, 0, 100, 100)"}));
}

TEST_F(GUIControlTest, PressOnOverlappingDialogsReachesOnlyTheTopmostOne) {
    ProbeDialog* lower = new ProbeDialog(&journal);
    lower->SetRect(0, 0, 200, 200);
    lower->id = 10;
    gui().AddControl(lower, true);
    Probe* lowerButton = AddProbe(50, 50, 20, 20, 11, lower);
    ProbeDialog* upper = new ProbeDialog(&journal);
    upper->SetRect(40, 40, 100, 100);
    upper->id = 20;
    gui().AddControl(upper, true);
    AddProbe(150, 150, 20, 20, 30);  // a plain control beneath the dialogs

    gui().OnMouseDown(55, 55);
    // 55,55 lies in both dialogs. Only the upper one, added later, hears; its ProbeDialog entry is
    // the only line.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"20"}));

    journal.clear();
    upper->SetFlag(GUIControl::kDisabled);
    gui().OnMouseDown(55, 55);
    // Disabling the upper dialog stops the press from falling through to the lower one.
    EXPECT_TRUE(Heard("down").empty()) << "a disabled dialog on top shields everything beneath";

    journal.clear();
    upper->ClearFlag(GUIControl::kDisabled);
    upper->SetFlag(GUIControl::kHidden);
    gui().OnMouseDown(55, 55);
    // Once hidden, the upper dialog no longer shields, and the lower dialog and its button at
    // 50..69 both hear.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"10", "11"}));
    (void)lowerButton;

    journal.clear();
    gui().OnMouseDown(155, 155);  // on the plain control, added over the lower dialog
    // Probe 30 at 150..169 lies inside the lower dialog too, but only it hears, because it was
    // added later.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"30"})) << "the window on top shields the dialog beneath";
}

// A top-level control that is not a dialog shields what lies beneath it as a
// dialog does: a context menu over a dialog's list takes the press, and the
// list beneath does not pick the row under the menu.
TEST_F(GUIControlTest, APressOnAPlainWindowOverADialogReachesNothingBeneath) {
    ProbeDialog* dialog = new ProbeDialog(&journal);
    dialog->SetRect(0, 0, 200, 200);
    dialog->id = 10;
    gui().AddControl(dialog, true);
    AddProbe(20, 20, 100, 100, 11, dialog);
    AddProbe(50, 50, 100, 30, 20);  // opened later over the dialog's list
    // 60,60 is inside the dialog, its child 11 and the later probe 20; only probe 20 hears.
    gui().OnMouseDown(60, 60);
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"20"}));
    // The pointer rests over probe 20 before the wheel turns, and the wheel reaches probe 20
    // alone.
    gui().OnMouseMove(60, 60);
    journal.clear();
    gui().OnMouseWheel(1);
    EXPECT_EQ(Heard("wheel"), (std::vector<std::string>{"20"}));
    journal.clear();
    gui().OnMouseDown(30, 30);  // beside the upper control: the list's
    // 30,30 misses probe 20, so the press reaches the dialog and then its child.
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"10", "11"}));
}

TEST_F(GUIControlTest, ControlAtFindsTheOutermostVisibleControlLaterSiblingsFirst) {
    Probe* a = AddProbe(0, 0, 100, 100, 1);
    AddProbe(10, 10, 20, 20, 2, a);
    Probe* b = AddProbe(50, 50, 100, 100, 3);
    Probe* far = AddProbe(300, 300, 10, 10, 4, b);
    // ControlAt returns the top-level control rather than its child 2 at the same point.
    EXPECT_EQ(gui().ControlAt(15, 15), a);
    // Both a and b cover 60,60; b, added later, wins.
    EXPECT_EQ(gui().ControlAt(60, 60), b);
    // A child outside its parent's rectangle is still found.
    EXPECT_EQ(gui().ControlAt(305, 305), far);
    b->SetFlag(GUIControl::kHidden);
    EXPECT_EQ(gui().ControlAt(60, 60), a);
    // Hiding b hides its child too, even where b itself does not reach.
    EXPECT_EQ(gui().ControlAt(305, 305), nullptr);
    EXPECT_EQ(gui().ControlAt(500, 500), nullptr);
}

TEST_F(GUIControlTest, FindByIdTakesTheFirstInPreOrderAndZeroIsTheRoot) {
    Probe* a = AddProbe(0, 0, 10, 10, 1);
    Probe* deep = AddProbe(0, 0, 10, 10, 7, a);
    AddProbe(0, 0, 10, 10, 7);
    // The child with id 7 under `a` comes before the later top-level control with the same id.
    EXPECT_EQ(gui().FindControl(7), deep);
    EXPECT_EQ(gui().FindControl(0), gui().root);
    EXPECT_EQ(gui().FindControl(99), nullptr);
}

TEST_F(GUIControlTest, StyleIsCopiedWhenAddedAndChangedOnlyThroughTheTreeOperations) {
    Probe* panel = AddProbe(0, 0, 100, 100, 1);
    // A newly added control takes the light colour and icon of the parent it joins.
    EXPECT_EQ(panel->lightColor, kLight);
    EXPECT_EQ(panel->arrowRightIcon, 9);
    gui().root->lightColor = 0xFF0000FF;
    Probe* later = AddProbe(0, 0, 10, 10, 2, panel);
    // The root's colour was changed directly, after the panel had already copied its style, so the
    // panel, and the child that copies from it, keep kLight.
    EXPECT_EQ(later->lightColor, kLight) << "a child takes its parent's style, not the root's";
    // The tree setters do push the change down to every descendant, and the manager's skin reads
    // it back.
    gui().root->SetStyleTree(1373);
    gui().root->SetColorsTree(0xFF010101, 0xFF020202);
    EXPECT_EQ(later->skin, 1373);
    EXPECT_EQ(later->lightColor, 0xFF010101u);
    EXPECT_EQ(later->darkColor, 0xFF020202u);
    EXPECT_EQ(gui().GetSkin(), 1373);
}

TEST_F(GUIControlTest, MoveByMovesTheSubtreeAndSetRectOnlyTheControl) {
    Probe* panel = AddProbe(10, 10, 100, 100, 1);
    Probe* child = AddProbe(20, 20, 10, 10, 2, panel);
    // The child moves with its parent: 20 + 5 = 25 and 20 - 3 = 17.
    panel->MoveBy(5, -3);
    EXPECT_EQ(child->x, 25);
    EXPECT_EQ(child->y, 17);
    // SetRect moves only the panel; the child keeps x 25.
    panel->SetRect(0, 0, 50, 50);
    EXPECT_EQ(child->x, 25);
}

TEST_F(GUIControlTest, ControlsAddedDuringADispatchDoNotHearThatEvent) {
    Probe* holder = AddProbe(0, 0, 50, 50, 9);
    Probe* first = AddProbe(0, 0, 50, 50, 1, holder);
    // The new probe joins the holder during the press that `first` hears, yet gets no part of that
    // press.
    first->onDown = [&] { AddProbe(0, 0, 50, 50, 2, holder); };
    gui().OnMouseDown(10, 10);
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"9", "1"}));
    journal.clear();
    // The hook is cleared so the second press adds no third probe; the new probe now hears with
    // the others.
    first->onDown = nullptr;
    gui().OnMouseDown(10, 10);
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"9", "1", "2"}));
}

TEST_F(GUIControlTest, ASiblingRemovedDuringADispatchHearsNothingAndIsDeletedAfterIt) {
    Probe* holder = AddProbe(0, 0, 50, 50, 9);
    Probe* first = AddProbe(0, 0, 50, 50, 1, holder);
    Probe* second = AddProbe(0, 0, 50, 50, 2, holder);
    // Probe 3 is a child of `second`, so removing `second` takes it along.
    AddProbe(0, 0, 50, 50, 3, second);
    // `second` comes after `first` in the same dispatch, so it is removed before its turn.
    first->onDown = [&] { gui().RemoveControl(second, true); };
    gui().OnMouseDown(10, 10);  // the sanitizer watches for a touch of the deleted control
    EXPECT_EQ(Heard("down"), (std::vector<std::string>{"9", "1"}));
    EXPECT_EQ(gui().FindControl(2), nullptr);
    EXPECT_EQ(gui().FindControl(3), nullptr);
}

TEST_F(GUIControlTest, AButtonThatClosesItsOwnDialogStopsTheDispatchThere) {
    GUIDialog* dialog = Make<GUIDialog>(0, 0, 200, 200, 40);
    // The captureless action gets both the manager and the counter through this one context.
    struct Closer {
        GUIManager* gui;
        int fired = 0;
    } closer{&gui()};
    GUIButton* button = Make<GUIButton>(10, 30, 50, 20, 41, dialog);
    button->action = [](void* context) {
        Closer* c = static_cast<Closer*>(context);
        ++c->fired;
        // Only a request to delete dialog 40 is made here, from inside its own button's action.
        c->gui->DeleteLater(40);
    };
    button->actionContext = &closer;
    // Probe 42 covers the same rectangle as the button and comes after it, so it would hear the
    // release if the dispatch went on.
    Probe* after = AddProbe(10, 30, 50, 20, 42, dialog);
    // Click sends a press and a release at 20,40.
    input.Click(20, 40);
    EXPECT_EQ(closer.fired, 1);
    EXPECT_TRUE(Heard("up").empty()) << "controls of a closed dialog get no more input";
    // The dialog can no longer be found as soon as the click returns.
    EXPECT_EQ(gui().FindControl(40), nullptr);
    (void)after;
    // After a frame the root has no children left.
    Frame();
    EXPECT_TRUE(gui().root->children.empty());
}

TEST_F(GUIControlTest, RemoveChildAndDeleteByIdNeverRemoveTheControlTheyAreCalledOn) {
    Probe* panel = AddProbe(0, 0, 10, 10, 5);
    Probe* child = AddProbe(0, 0, 10, 10, 6, panel);
    EXPECT_TRUE(panel->RemoveChild(panel, true));
    EXPECT_TRUE(panel->DeleteById(5));
    // The child is detached without being deleted: it leaves the panel's children and loses its
    // parent, so the test deletes it itself.
    EXPECT_FALSE(panel->RemoveChild(child, false));
    EXPECT_TRUE(panel->children.empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    delete child;
    EXPECT_FALSE(gui().root->DeleteById(5));
    EXPECT_EQ(gui().FindControl(5), nullptr);
}

TEST_F(GUIControlTest, DeletingAControlForgetsTheFocusedDescendant) {
    Probe* panel = AddProbe(0, 0, 10, 10, 5);
    Probe* child = AddProbe(0, 0, 10, 10, 6, panel);
    // The focus is set straight on the child, so the next check shows that removing its ancestor
    // clears it.
    gui().focus = child;
    gui().RemoveControl(panel, true);
    EXPECT_EQ(gui().focus, nullptr);
}

// A control holding the mouse (a title drag, a resize, a scroll thumb, a text
// selection, a pressed button, a dragged tab) whose window is hidden,
// disabled or taken out while the button is down, and released meanwhile,
// holds nothing when the window comes back: moving the mouse with no button
// down moves nothing, and a release there fires nothing.
TEST_F(GUIControlTest, AHeldControlLetsGoWhenItsWindowIsHiddenDisabledOrTakenOut) {
    struct Holder {
        const char* what;
        int pressX, pressY;
    };
    // The press points are: the title bar at offset 5; the grip band at offset 147; inside the
    // scrollbar near its top, where the thumb sits at position 0; inside the text box at y 124; on
    // the button; and on the first tab.
    const Holder holders[] = {
        {"title drag", 150, 105},   {"resize", 150, 247},     {"scroll thumb", 287, 140},
        {"text selection", 112, 64 + 60}, {"pressed button", 120, 235}, {"dragged tab", 130, 170},
    };
    const char* ways[] = {"hidden", "disabled", "taken out"};
    for (const Holder& holder : holders) {
        for (const char* way : ways) {
            const std::string name = std::string(holder.what) + ", " + way;
            GUIDialog* window = Make<GUIDialog>(100, 100, 200, 150, 1);
            window->SetTitle("Window");
            window->SetFlag(GUIControl::kResizeHeight);
            window->SetSizeLimits(100, 400, 50, 400);
            // The scrollbar belongs to the window, so it is taken out or flagged along with it.
            GUIScrollbar* bar = Make<GUIScrollbar>(280, 120, 15, 100, 2, window);
            bar->SetMaximum(100);
            bar->SetProportion(20, 120);
            bar->SetPosition(0);
            GUITextbox* box = Make<GUITextbox>(105, 120, 150, 20, 3, window);
            box->SetText("a line of text to select");
            int fired = 0;
            // The button counts its firings in `fired`, the counter the last check reads.
            GUIButton* button = Make<GUIButton>(110, 225, 60, 20, 4, window);
            button->action = [](void* context) { ++*static_cast<int*>(context); };
            button->actionContext = &fired;
            // Two 50-wide tabs in the group; the first one is the one dragged.
            GUITabgroup* tabs = Make<GUITabgroup>(105, 160, 170, 20, 5, window);
            tabs->SetTabWidth(50);
            for (int i = 0; i < 2; ++i)
                tabs->AddTab(new GUITab());
            Frame();  // lays the tabs out
            GUITab* tab = tabs->GetTabs().front();

            // The move before the press is needed, because a button with no earlier move does not
            // take a press.
            input.Move(holder.pressX, holder.pressY);
            input.Down(holder.pressX, holder.pressY);
            // The +5,+5 move after the press gets the hold under way, moving or selecting
            // something, before the window is taken out or flagged.
            input.Move(holder.pressX + 5, holder.pressY + 5);
            if (std::string(way) == "taken out") {
                // Passing false leaves the window alive, so it can be added back with every child
                // still in it.
                gui().RemoveControl(window, false);
                // The release arrives while the window cannot hear it.
                input.Up(holder.pressX + 5, holder.pressY + 5);
                gui().AddControl(window);
            } else {
                const uint32_t flag = std::string(way) == "hidden" ? GUIControl::kHidden : GUIControl::kDisabled;
                window->SetFlag(flag);
                input.Up(holder.pressX + 5, holder.pressY + 5);
                window->ClearFlag(flag);
            }
            // The state is recorded after the release so the move that follows can be checked to
            // change nothing.
            const int x = window->x, y = window->y, height = window->height;
            const int position = bar->GetPosition();
            const float selEnd = box->selEnd;
            const int tabX = tab->x;
            // With no button down, this move must not drag, resize, scroll, select or move a tab.
            input.Move(holder.pressX + 60, holder.pressY + 40);
            EXPECT_EQ((std::vector<int>{window->x, window->y, window->height}), (std::vector<int>{x, y, height}))
                << name;
            EXPECT_EQ(bar->GetPosition(), position) << name;
            EXPECT_EQ(box->selEnd, selEnd) << name;
            EXPECT_EQ(tab->x, tabX) << name;
            // A release over the button with no press before it must not fire it.
            input.Move(120, 235);
            input.Up(120, 235);
            EXPECT_EQ(fired, 0) << name;
            // Each holder-and-way pair builds a fresh window and deletes it here.
            gui().RemoveControl(window, true);
        }
    }
}

}  // namespace
