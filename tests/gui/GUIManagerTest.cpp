// The GUI manager: deferred deletion, menus, focus cycling, Enter, tooltips and
// the message box.
#include "engine/Font.h"
#include "engine/InputEvent.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUITextbox.h"
#include "engine/gui/ScreenLayer.h"
#include "engine/gui/ScreenLayers.h"
#include "platform/Platform.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/DrawnText.h"

namespace {

// A layer of the screen over a rectangle, beneath every control.
class Backdrop : public ScreenLayer {
public:
    Backdrop(int x, int y, int width, int height) : x_(x), y_(y), width_(width), height_(height) {}
    void Draw() override {}
    // The ranges are half-open, so the full-window backdrop {0, 0, 800, 600} covers x 0 to 799 and
    // y 0 to 599, and a point at x 800 falls outside it.
    bool Covers(int x, int y) const override { return x_ <= x && x < x_ + width_ && y_ <= y && y < y_ + height_; }

private:
    int x_, y_, width_, height_;
};

// Each test runs against one backdrop layer registered with the GUI manager, and gets helpers that
// draw a frame and read back the text it drew.
class GUIManagerTest : public GuiTest {
protected:
    // The screen beneath the controls: one layer over the whole window.
    GUIManagerTest() {
        // The list keeps a pointer to the fixture's own screen member, so the layer lives exactly
        // as long as the test.
        layers.Add(&screen);
        gui().SetScreenLayers(&layers);
    }
    // The destructor body runs before the members are destroyed, so the manager lets go of the
    // list while screen and layers still exist.
    ~GUIManagerTest() override { gui().SetScreenLayers(nullptr); }

    // The backdrop matches the 800 by 600 window that the centring and clamping tests compute
    // against, for example 400 - 270 / 2 = 265 for the message box.
    Backdrop screen{0, 0, 800, 600};
    ScreenLayers layers;

    // A frame is drawn first, so the log holds the draw calls of the current state and not of the
    // previous frame.
    std::vector<DrawnText> Texts() {
        Frame();
        return VisibleTexts(log(), test.app->font->sheet);
    }
    // The match is exact on a whole drawn string, and the strings the tests pass carry no spaces,
    // as in "Connectingfailed,errorcode#10061".
    bool Shows(const std::string& text) {
        for (const DrawnText& drawn : Texts())
            if (drawn.text == text)
                return true;
        return false;
    }
};

// A dialog module as every dialog of the program is written: it opens its
// dialog unless it is open, and closes it with DeleteLater.
struct Module {
    GUIManager* gui;
    int32_t id;
    // Only a GUIDialog counts as open: the dynamic_cast yields null for a control of another type
    // with the same id, and a new dialog is then made.
    GUIDialog* Open() {
        if (GUIDialog* open = dynamic_cast<GUIDialog*>(gui->FindControl(id)))
            return open;
        GUIDialog* dialog = new GUIDialog();
        dialog->SetRect(100, 100, 200, 150);
        dialog->id = id;
        gui->AddControl(dialog, true);
        return dialog;
    }
    // The deletion is deferred, yet the tests show FindControl no longer finds the id right away,
    // so a following Open builds a fresh dialog.
    void Close() { gui->DeleteLater(id); }
};

// Close and Open in one frame leave two controls with id 30 until the frame, and the queued
// deletion must remove only the old one.
TEST_F(GUIManagerTest, ADialogClosedAndReopenedInOneFrameKeepsItsNewWindow) {
    Module module{&gui(), 30};
    GUIDialog* old = module.Open();
    module.Close();
    EXPECT_EQ(gui().FindControl(30), nullptr) << "a closed dialog is gone at once";
    GUIDialog* reopened = module.Open();
    EXPECT_NE(reopened, old);
    Frame();
    EXPECT_EQ(gui().FindControl(30), reopened);
    ASSERT_EQ(gui().root->children.size(), 1u);
}

// The second MessageBox call must undo the queued deletion of the box, or the frame would remove
// the box that now shows the error.
TEST_F(GUIManagerTest, AMessageBoxRetitledInTheFrameItWasClosedShowsTheNewText) {
    gui().MessageBox("Connecting", "Connecting to the login server...");
    gui().DeleteLater(GUIManager::kMessageBoxId);
    gui().MessageBox("Error", "Connecting failed, error code #10061");
    EXPECT_TRUE(Shows("Connectingfailed,errorcode#10061"));
    EXPECT_FALSE(Shows("Connectingtotheloginserver..."));
    EXPECT_TRUE(Shows("Error"));
    ASSERT_NE(gui().FindControl(GUIManager::kMessageBoxId), nullptr);
}

// A request for an id nobody holds is not kept waiting for a control that is made later under that
// id.
TEST_F(GUIManagerTest, AnIdQueuedWhenNothingHadItDeletesNothingCreatedAfterwards) {
    gui().DeleteLater(50);
    Module module{&gui(), 50};
    GUIDialog* dialog = module.Open();
    Frame();
    EXPECT_EQ(gui().FindControl(50), dialog);
}

// Each request deletes one control, the first found, so two requests for id 7 remove two of the
// three and leave the third.
TEST_F(GUIManagerTest, TwoRequestsForOneIdDeleteTheFirstAndTheNextControlWithIt) {
    Make<GUIControl>(0, 0, 10, 10, 7);
    Make<GUIControl>(0, 0, 10, 10, 7);
    GUIControl* third = Make<GUIControl>(0, 0, 10, 10, 7);
    gui().DeleteLater(7);
    gui().DeleteLater(7);
    gui().DeleteLater(0);  // the root's id deletes nothing
    Frame();
    EXPECT_EQ(gui().FindControl(7), third);
    EXPECT_EQ(gui().root->children.size(), 1u);
}

// From the moment of DeleteLater the dialog's subtree is out of play: no typing into the focused
// box, no Enter press, no click, and nothing drawn. The focus is cleared once the frame deletes
// it.
TEST_F(GUIManagerTest, AClosedDialogIsNotDrawnAndItsControlsTakeNoInput) {
    GUIDialog* dialog = Make<GUIDialog>(0, 0, 300, 200, 60);
    GUITextbox* box = Make<GUITextbox>(10, 30, 200, 20, 61, dialog);
    int fired = 0;
    GUIButton* button = Make<GUIButton>(10, 60, 80, 20, 62, dialog);
    button->action = [](void* context) { ++*static_cast<int*>(context); };
    button->actionContext = &fired;
    gui().SetEnterButton(60, 62);
    // (20, 35) lies inside the text box at 10..209 by 30..49, so the click focuses it.
    input.Click(20, 35);
    ASSERT_EQ(gui().focus, box);
    gui().DeleteLater(60);
    // The "\r" would press button 62 through the Enter binding set just above, if the dialog still
    // took input.
    input.Type("abc\r");
    // (20, 65) lies inside the button at 10..89 by 60..79.
    input.Click(20, 65);
    EXPECT_EQ(box->GetText(), "");
    EXPECT_EQ(fired, 0);
    log().Clear();
    // An empty log after drawing the whole tree shows that the closing dialog and its children
    // draw nothing.
    gui().root->DrawTree();
    EXPECT_TRUE(log().calls.empty());
    Frame();
    EXPECT_EQ(gui().focus, nullptr);
}

// A control moved under a pointer that does not move only learns of it when the manager re-checks
// the pointer, which the test forces with a frame that performs a deletion.
TEST_F(GUIManagerTest, AControlMovedUnderTheRestingMouseHearsItAfterADeletion) {
    GUIButton* button = Make<GUIButton>(0, 0, 50, 50, 1);
    input.Move(100, 100);
    // The new rectangle 80..129 holds the resting pointer at (100, 100).
    button->SetRect(80, 80, 50, 50);
    EXPECT_FALSE(button->pointerInside);
    // The throwaway control exists only to give the frame something to delete.
    Make<GUIControl>(0, 0, 1, 1, 2);
    gui().DeleteLater(2);
    Frame();
    EXPECT_TRUE(button->pointerInside);
}

// Menus -------------------------------------------------------------------

struct MenuOpener {
    GUIManager* gui;
    // Values in the order the callback received them.
    std::vector<int> chosen;
    GUIMenu* Open(int x, int y) {
        GUIMenu* menu = new GUIMenu();
        menu->SetRect(x, y, 150, 46);
        menu->AddItem(1, "Look");
        menu->AddItem(2, "Use");
        // The lambda captures nothing, and it reaches the opener only through callbackContext,
        // which is set to this below.
        menu->selectCallback = [](int value, void* context) {
            MenuOpener* self = static_cast<MenuOpener*>(context);
            self->chosen.push_back(value);
            // Choosing the second item opens a new menu while the first one is still handling the
            // release that chose it.
            if (value == 2)
                self->Open(300, 300);  // a submenu, from inside the release
        };
        menu->callbackContext = this;
        gui->AddControl(menu, true);
        return menu;
    }
};

// The submenu added during the release must not be closed by that same release, while the first
// menu is replaced; a later click outside closes the submenu and leaves the root empty.
TEST_F(GUIManagerTest, AMenuOpenedFromASelectCallbackSurvivesThatReleaseAndTheNextClosesIt) {
    MenuOpener opener{&gui(), {}};
    GUIMenu* first = opener.Open(100, 100);
    input.Click(150, 130);  // second row: opens another menu while the first handles the release
    EXPECT_EQ(opener.chosen, (std::vector<int>{2}));
    ASSERT_NE(gui().openMenu, nullptr);
    EXPECT_NE(gui().openMenu, first);
    EXPECT_EQ(gui().root->children.size(), 1u);
    input.Click(10, 10);
    EXPECT_EQ(gui().openMenu, nullptr);
    EXPECT_TRUE(gui().root->children.empty());
}

// With no event being dispatched, adding a menu deletes the open one at once, so only the second
// remains as a child of the root.
TEST_F(GUIManagerTest, AddingASecondMenuOutsideADispatchDeletesTheFirstAtOnce) {
    MenuOpener opener{&gui(), {}};
    opener.Open(100, 100);
    GUIMenu* second = opener.Open(200, 200);
    EXPECT_EQ(gui().openMenu, second);
    EXPECT_EQ(gui().root->children.size(), 1u);
}

// Deleting an ancestor of the open menu, or the menu itself, must clear openMenu, or the next
// outside click would reach a deleted menu.
TEST_F(GUIManagerTest, AMenuDeletedByDeferredDeletionIsNoLongerTheOpenMenu) {
    MenuOpener opener{&gui(), {}};
    GUIDialog* panel = Make<GUIDialog>(0, 0, 400, 400, 70);
    GUIMenu* menu = new GUIMenu();
    menu->SetRect(10, 10, 150, 46);
    menu->id = 71;
    gui().AddControl(menu, true);
    // The menu is taken back off the root so the panel can adopt it; openMenu is then set by hand
    // because the menu no longer sits at the top level.
    gui().RemoveControl(menu, false);
    panel->AddChild(menu, true);  // a menu that lives inside a closing subtree
    gui().openMenu = menu;
    gui().DeleteLater(70);
    Frame();
    EXPECT_EQ(gui().openMenu, nullptr);
    input.Click(500, 500);  // would delete the menu a second time
    EXPECT_TRUE(gui().root->children.empty());

    opener.Open(100, 100);
    // MenuOpener sets no id, so one is given here so that DeleteLater can name the menu.
    gui().openMenu->id = 72;
    gui().DeleteLater(72);
    Frame();
    EXPECT_EQ(gui().openMenu, nullptr);
    input.Click(500, 500);
}

// Keyboard ----------------------------------------------------------------

TEST_F(GUIManagerTest, TabCyclesThroughVisibleTextBoxes) {
    GUIDialog* dialog = Make<GUIDialog>(0, 0, 300, 300, 1);
    GUITextbox* a = Make<GUITextbox>(10, 30, 100, 20, 2, dialog);
    GUITextbox* hidden = Make<GUITextbox>(10, 60, 100, 20, 3, dialog);
    GUITextbox* b = Make<GUITextbox>(10, 90, 100, 20, 4, dialog);
    hidden->SetFlag(GUIControl::kHidden);

    // The hidden box is skipped; after the last visible box the focus moves to the dialog itself
    // and then wraps around to the first box again.
    const std::vector<GUIControl*> expected = {a, b, dialog, a, b};
    for (GUIControl* next : expected) {
        input.Char('\t');
        EXPECT_EQ(gui().focus, next);
    }
}

TEST_F(GUIManagerTest, TabWithoutAVisibleTextBoxMovesTheFocusToTheFirstTopLevelControl) {
    // An empty tree keeps the focus as it is.
    input.Char('\t');
    EXPECT_EQ(gui().focus, nullptr);

    // The plain control is no text box and the only text box is hidden, so no control qualifies
    // for Tab.
    GUIControl* plain = Make<GUIControl>(0, 0, 10, 10, 1);
    GUITextbox* hidden = Make<GUITextbox>(0, 0, 10, 10, 2);
    hidden->SetFlag(GUIControl::kHidden);
    // The casts give the braced list a single element type, so that the hidden box, no focus and
    // the plain control can all be tried as starting points.
    for (GUIControl* before : {static_cast<GUIControl*>(hidden), static_cast<GUIControl*>(nullptr), plain}) {
        gui().focus = before;
        input.Char('\t');
        EXPECT_EQ(gui().focus, plain);
    }
    // Typing then goes nowhere.
    input.Char('x');
    EXPECT_TRUE(hidden->GetText().empty());
}

// Counters that the button actions increment through their context pointer.
struct Presses {
    int box = 0;
    int dialog = 0;
};

TEST_F(GUIManagerTest, EnterPressesTheMessageBoxButtonOrTheDefaultButtonOnlyWhenEnabled) {
    Presses presses;
    GUIDialog* dialog = Make<GUIDialog>(0, 0, 300, 300, 1);
    GUIButton* ok = Make<GUIButton>(10, 30, 80, 20, 80, dialog);
    ok->action = [](void* context) { ++static_cast<Presses*>(context)->dialog; };
    ok->actionContext = &presses;
    GUITextbox* notes = Make<GUITextbox>(10, 60, 200, 100, 81, dialog);
    // A multi-line box takes Enter as a newline, which the last step checks as the text "\n".
    notes->SetFlag(GUIControl::kMultiLine);
    // Binds Enter to button 80 of dialog 1; with nothing focused, the first Enter presses it.
    gui().SetEnterButton(1, 80);

    input.Char('\r');
    EXPECT_EQ(presses.dialog, 1);

    ok->SetFlag(GUIControl::kDisabled);
    input.Char('\r');
    EXPECT_EQ(presses.dialog, 1) << "a disabled default button is not pressed by Enter";
    ok->ClearFlag(GUIControl::kDisabled);

    // The "Connecting" box: its button disabled, Enter must not close it.
    gui().MessageBox("Connecting", "Connecting to the game world...");
    // The test disables the message box's button by its well-known id, as a "Connecting" box would
    // be shown.
    gui().FindControl(GUIManager::kMessageButtonId)->SetFlag(GUIControl::kDisabled);
    input.Char('\r');
    Frame();
    EXPECT_NE(gui().FindControl(GUIManager::kMessageBoxId), nullptr);
    EXPECT_EQ(presses.dialog, 1) << "with the message box open, Enter never reaches the default button";

    // A refreshed box enables its button: Enter closes it and still reaches the
    // focused text box.
    gui().MessageBox("Error", "Connection lost.");
    // Enter now both closes the box and reaches the focused text box, yet it still does not press
    // the default button.
    gui().focus = notes;
    input.Char('\r');
    Frame();
    EXPECT_EQ(gui().FindControl(GUIManager::kMessageBoxId), nullptr);
    EXPECT_EQ(notes->GetText(), "\n");
    EXPECT_EQ(presses.dialog, 1);
}

// One input, one owner ------------------------------------------------------

// What the window procedure queued, in order.
std::vector<InputEvent> Drain(KEngine2& app) {
    // Pops until the queue is empty, so the vector keeps the order in which the events were
    // queued, and the queue is left empty.
    std::vector<InputEvent> events;
    while (app.HasEvents())
        events.push_back(app.PopEvent());
    return events;
}

// Every queued event carries an input number: a press and its release share one, and so do a
// key-down and its character, while every other input gets a new number and none is zero.
TEST_F(GUIManagerTest, AClickAndAKeyAreOneInputEachForTheScreens) {
    // The pointer first has to travel to (10, 10), so the click queues a move before its press and
    // release.
    input.Click(10, 10);
    input.Char('a');
    input.Move(20, 20);
    const std::vector<InputEvent> events = Drain(*test.app);
    ASSERT_EQ(events.size(), 7u);  // move, press, release; key-down, character, key-up; move
    EXPECT_EQ(events[1].type, InputEvent::LeftDown);
    EXPECT_EQ(events[1].input, events[2].input) << "the release belongs to the press";
    EXPECT_NE(events[0].input, events[1].input);
    EXPECT_EQ(events[3].input, events[4].input) << "the character belongs to its key-down";
    EXPECT_NE(events[3].input, events[1].input);
    EXPECT_NE(events[5].input, events[3].input);
    EXPECT_NE(events[6].input, events[5].input);
    for (const InputEvent& event : events)
        EXPECT_NE(event.input, 0u);
}

TEST_F(GUIManagerTest, ADialogAClickClosedStillCoversItsRectangleWhileThatClickIsHandled) {
    Module module{&gui(), 30};
    GUIDialog* dialog = module.Open();  // 100, 100, 200 x 150
    GUIButton* close = Make<GUIButton>(150, 200, 80, 20, 31, dialog);
    close->action = [](void* context) { static_cast<Module*>(context)->Close(); };
    close->actionContext = &module;
    // Dialog 40 spans 250..349 by 120..169, over the right edge of dialog 30 at 100..299 by
    // 100..249.
    Make<GUIDialog>(250, 120, 100, 50, 40);  // another dialog over its right edge
    Frame();
    // Moving away first makes the click's own move a separate event: events[0] is this move,
    // events[1] the move to (160, 210), and events[2] the press.
    input.Move(0, 0);
    input.Click(160, 210);
    ASSERT_EQ(gui().FindControl(30), nullptr) << "the click closed the dialog";
    const std::vector<InputEvent> events = Drain(*test.app);
    const uint32_t click = events[2].input;
    ASSERT_EQ(events[2].type, InputEvent::LeftDown);

    EXPECT_EQ(gui().ControlAt(160, 210), nullptr) << "outside the click's handling it is gone";
    // Between BeginEvent and EndEvent, queries are answered as seen by that input, so the dialog
    // that this click closed still covers its rectangle.
    gui().BeginEvent(click);
    EXPECT_EQ(gui().ControlAt(160, 210), dialog);
    EXPECT_EQ(gui().ControlAt(120, 110), dialog);
    EXPECT_EQ(gui().ControlAt(260, 130), gui().FindControl(40)) << "what lies above it stays above";
    // (90, 90) lies outside the dialog's former rectangle, so even the click sees nothing there.
    EXPECT_EQ(gui().ControlAt(90, 90), nullptr);
    EXPECT_EQ(gui().FindControl(30), nullptr) << "found by nobody";
    EXPECT_FALSE(gui().InputSpent()) << "a click spends no key";
    gui().EndEvent();
    // The move came before the click, so it does not see the closed dialog.
    gui().BeginEvent(events[0].input);  // the move before the click
    EXPECT_EQ(gui().ControlAt(160, 210), nullptr);
    gui().EndEvent();

    Frame();  // deleted now
    gui().BeginEvent(click);
    EXPECT_EQ(gui().ControlAt(160, 210), nullptr);
    gui().EndEvent();
}

// 'x' queues events 0 to 2, the first Enter events 3 to 5 and the second Enter events 6 to 8; only
// the Enter that pressed OK is marked spent, and the mark lasts until the next frame.
TEST_F(GUIManagerTest, TheKeyThatPressedTheEnterButtonIsSpent) {
    Module module{&gui(), 30};
    GUIDialog* dialog = module.Open();
    GUIButton* ok = Make<GUIButton>(150, 200, 80, 20, 31, dialog);
    ok->action = [](void* context) { static_cast<Module*>(context)->Close(); };
    ok->actionContext = &module;
    gui().SetEnterButton(30, 31);
    input.Char('x');
    input.Char('\r');
    input.Char('\r');  // no button any more
    const std::vector<InputEvent> events = Drain(*test.app);
    ASSERT_EQ(events.size(), 9u);
    // Each query is wrapped in its own BeginEvent and EndEvent pair, so InputSpent answers for
    // that one input.
    const auto spent = [&](const InputEvent& event) {
        gui().BeginEvent(event.input);
        const bool result = gui().InputSpent();
        gui().EndEvent();
        return result;
    };
    EXPECT_FALSE(spent(events[0]));
    EXPECT_TRUE(spent(events[3])) << "the key-down of the Enter that pressed OK";
    // The character shares its key-down's input number, so it is spent as well.
    EXPECT_TRUE(spent(events[4]));
    EXPECT_FALSE(spent(events[6]));
    EXPECT_FALSE(gui().InputSpent()) << "outside any event";
    Frame();
    EXPECT_FALSE(spent(events[3])) << "kept until the next update only";
}

// The window on top -------------------------------------------------------

TEST_F(GUIManagerTest, WindowsStackAsDrawnControlsAboveLayersAndAForgottenLayerIsNeverOnTop) {
    // The tip layer is added after the screen, so over 100..149 it lies above the screen; the
    // forgotten one is never added to the list.
    Backdrop tip{100, 100, 50, 50};
    Backdrop forgotten{100, 100, 50, 50};
    layers.Add(&tip);
    GUIDialog* dialog = Make<GUIDialog>(120, 120, 100, 100, 5);
    const struct {
        int x, y;
        const ScreenLayer* layer;
        const GUIControl* control;
    } cases[] = {
        {10, 10, &screen, nullptr},   // the screen's own layer
        {110, 110, &tip, nullptr},    // the later layer over it
        {130, 130, nullptr, dialog},  // any control over every layer
        {900, 900, nullptr, nullptr}, // nothing at all
    };
    for (const auto& c : cases) {
        // WindowAt returns either a layer or a control as the topmost window, and both are null
        // where nothing covers the point.
        const GUIManager::Window top = gui().WindowAt(c.x, c.y);
        EXPECT_EQ(top.layer, c.layer) << c.x;
        EXPECT_EQ(top.control, c.control) << c.x;
        EXPECT_FALSE(gui().IsOnTop(&forgotten, c.x, c.y)) << "a layer outside the list hides itself nowhere";
    }
    EXPECT_TRUE(gui().IsOnTop(&tip, 110, 110));
    EXPECT_FALSE(gui().IsOnTop(&screen, 110, 110));
}

// Tooltips ----------------------------------------------------------------

TEST_F(GUIManagerTest, TooltipShowsAfterARestOfMoreThan300Ms) {
    // The tooltip is tied to the screen layer and to the region 100..149 by 100..149.
    gui().AddTooltip(1, &screen, 100, 100, 50, 50, {"Backpack"});
    input.Move(120, 120);
    // A rest of exactly 300 ms is not enough; one more millisecond shows the tooltip.
    test.platform.clock.Advance(300);
    EXPECT_FALSE(Shows("Backpack"));
    test.platform.clock.Advance(1);
    EXPECT_TRUE(Shows("Backpack"));
    // 4 pixels on each axis from the rest point (120, 120) still counts as resting.
    input.Move(124, 116);  // 4 pixels off: it stays
    EXPECT_TRUE(Shows("Backpack"));
    input.Move(125, 120);  // 5 pixels: dismissed
    // A tooltip over the new pointer position, added after the dismissal, shows after 1 ms instead
    // of a full rest.
    gui().AddTooltip(2, &screen, 120, 100, 50, 50, {"Bag"});
    gui().RemoveTooltip(1);
    test.platform.clock.Advance(1);
    EXPECT_TRUE(Shows("Bag")) << "after a dismissal the next tooltip needs no rest";
}

// A region is the rectangle its owner draws the thing in: its last column
// and row show the tooltip, the first pixel past them does not.
TEST_F(GUIManagerTest, ATooltipShowsOnlyInsideItsRegion) {
    // The region spans 100..149: its last column and row are inside, while 150 and 99 are outside.
    const struct {
        int x, y;
        bool shows;
    } points[] = {
        {100, 100, true}, {149, 149, true}, {150, 120, false}, {120, 150, false}, {99, 120, false},
    };
    for (const auto& p : points) {
        // The tooltip is added again for each point and the pointer is sent back to (0, 0), so
        // each point starts a fresh rest.
        gui().AddTooltip(1, &screen, 100, 100, 50, 50, {"Backpack"});
        input.Move(p.x, p.y);
        test.platform.clock.Advance(301);
        EXPECT_EQ(Shows("Backpack"), p.shows) << p.x << "," << p.y;
        gui().RemoveTooltip(1);
        input.Move(0, 0);
    }
}

// Shown from (790, 10), the box would pass the right edge, so it is shifted left: it is w = text
// width + 10 wide and starts at x = 800 - w - 5, with its top clamped to 0.
TEST_F(GUIManagerTest, TooltipBoxIsKeptInsideTheWindow) {
    const int wide = test.app->font->GetTextWidth("A long line of tooltip text here");
    gui().AddTooltip(1, &screen, 0, 0, 800, 600, {"A long line of tooltip text here", "two"});
    gui().root->darkColor = 0xFF000030;
    input.Move(790, 10);
    test.platform.clock.Advance(301);
    const std::vector<std::string> frame = Frame();
    const int w = wide + 10;
    const int x = 800 - w - 5;
    ASSERT_FALSE(frame.empty());
    // Clamped to the top, shifted left to end 5 px inside the right edge.
    EXPECT_EQ(frame[0], "RenderRectangle(0xdc000000, " + std::to_string(x) + ", 0, " + std::to_string(w) + ", 1)");
    // The inner fill starts 1 pixel inside the border on each side, hence x + 1 and w - 2; it is
    // 38 pixels tall for the two lines.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xdc313131, " + std::to_string(x + 1) + ", 1, " +
                                std::to_string(w - 2) + ", 38)"));
}

// Message box -------------------------------------------------------------

TEST_F(GUIManagerTest, MessageBoxIsCentredAndItsCloseButtonClosesIt) {
    // The box is 270 wide and centred horizontally at 400 - 270 / 2 = 265, and its text is centred
    // on x 400.
    gui().MessageBox("Error", "Hi");
    GUIControl* dialog = gui().FindControl(GUIManager::kMessageBoxId);
    GUIControl* text = gui().FindControl(GUIManager::kMessageTextId);
    GUIControl* button = gui().FindControl(GUIManager::kMessageButtonId);
    ASSERT_TRUE(dialog && text && button);
    EXPECT_EQ((std::vector<int>{dialog->x, dialog->y, dialog->width, dialog->height}),
              (std::vector<int>{265, 200, 270, 100}));
    const int w = test.app->font->GetTextWidth("Hi");
    EXPECT_EQ(text->x, 400 - w / 2);
    EXPECT_EQ(text->y, 235);
    EXPECT_EQ((std::vector<int>{button->x, button->y}), (std::vector<int>{350, 265}));
    EXPECT_TRUE(Drew(Frame(), "RenderRectangle(0xff222222, 275, 228, 250, 1)")) << "the sunken panel";

    // Moved left by 100 to x 165, the box is reused by the next call: the text is centred on 165 +
    // 135 = 300, and the root still has a single child.
    dialog->MoveBy(-100, 0);
    gui().MessageBox("Error", "Longer text");
    EXPECT_EQ(text->x, 165 + 135 - test.app->font->GetTextWidth("Longer text") / 2);
    EXPECT_EQ(gui().root->children.size(), 1u);

    // The box is gone only after the frame that follows the click on its button.
    input.Click(button->x + 5, button->y + 5);
    Frame();
    EXPECT_EQ(gui().FindControl(GUIManager::kMessageBoxId), nullptr);
}

}  // namespace
