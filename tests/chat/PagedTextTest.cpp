// The book of a paged server text, and the shared confirmation box.
#include "tests/chat/ChatFixture.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/InputEvent.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "game/ConfirmDialog.h"
#include "game/PagedTextWindow.h"
#include "tests/support/DrawnText.h"
#include "world/Map.h"

namespace {

// Fixture that builds a PagedTextWindow over its own map, whose view starts at (4, 4) with
// 32-pixel tiles, and hides every other root control so presses reach the book.
class BookTest : public ChatTest {
protected:
    // The map is declared before the book, so it is already constructed when the book is handed
    // its address; the view fields are filled in only afterwards, in the body.
    BookTest() : book(client->app, &map) {
        map.viewX = 4;
        map.viewY = 4;
        map.tileWidth = 32;
        map.tileHeight = 32;
        // The book's centre: the middle of the 17 x 13 field.
        cx = 4 + 17 * 32 / 2;
        // With the values above: cx = 4 + 272 = 276 and cy = 4 + 208 = 212.
        cy = 4 + 13 * 32 / 2;
        // The book lies over the game view; the login screen this client
        // shows would lie over the book and take its presses.
        for (GUIControl* control : gui().root->children)
            if (control->id != PagedTextWindow::kWindowId)
                control->SetFlag(GUIControl::kHidden);
    }
    // Reset takes the two page boxes out of the GUI manager, as the Reset test below shows.
    ~BookTest() override { book.Reset(); }
    // Null when no control has the id or the control is not a textbox.
    GUITextbox* Box(int32_t id) { return dynamic_cast<GUITextbox*>(gui().FindControl(id)); }
    // Left and Right read the boxes' current text, so they show the spread at pageIndex and
    // pageIndex + 1.
    std::string Left() { return Box(PagedTextWindow::kLeftBoxId)->GetText(); }
    std::string Right() { return Box(PagedTextWindow::kRightBoxId)->GetText(); }
    // The two labels of the last frame.
    std::vector<std::string> Labels() {
        // Assumes the fixture installed a RecordingEngine; the cast is unchecked.
        RecordingEngine& engine = *static_cast<RecordingEngine*>(client->app->engine);
        // Cleared first so only the calls of this one Draw are read.
        engine.Clear();
        book.Draw();
        std::vector<std::string> texts;
        // VisibleTexts rebuilds the strings from the recorded draw calls, using the app font's
        // sheet.
        for (const DrawnText& text : VisibleTexts(engine, client->app->font->sheet))
            texts.push_back(text.text);
        return texts;
    }
    // (cx + 100, cy + 120) lies in the forward label (right of cx + 19, below cy + 104); Back's
    // point lies left of cx - 24, in the back label. Both expect the book to take the press.
    void Forward() { EXPECT_TRUE(book.OnMouse(cx + 100, cy + 120)); }
    void Back() { EXPECT_TRUE(book.OnMouse(cx - 100, cy + 120)); }

    Map map;
    PagedTextWindow book;
    // Screen centre of the book, set in the constructor.
    int cx = 0;
    int cy = 0;
};

TEST_F(BookTest, TheBoxesWaitHiddenUntilATextComes) {
    for (int32_t id : {PagedTextWindow::kLeftBoxId, PagedTextWindow::kRightBoxId}) {
        GUITextbox* box = Box(id);
        ASSERT_NE(box, nullptr);
        // The boxes already exist, hidden, before any Show.
        EXPECT_TRUE(box->HasFlag(GUIControl::kHidden | GUIControl::kMultiLine | GUIControl::kReadOnly));
        EXPECT_EQ(box->textColor, PagedTextWindow::kPageTextColor);
        // In the book's window, over every other control.
        EXPECT_EQ(box->GetParent(), gui().root->children.back());
    }
    EXPECT_EQ(gui().root->children.back()->id, PagedTextWindow::kWindowId);
    EXPECT_TRUE(gui().root->children.back()->HasFlag(GUIControl::kHidden));
    EXPECT_FALSE(book.open);
    // A closed book declines presses, so they fall through to the game.
    EXPECT_FALSE(book.OnMouse(0, 0));
}

TEST_F(BookTest, ATextWithoutSeparatorsFillsTheLeftPageOnly) {
    // With no '|' the text is a single page, so the right box stays empty.
    book.Show("Only one page.");
    EXPECT_TRUE(book.open);
    EXPECT_EQ(Left(), "Only one page.");
    EXPECT_EQ(Right(), "");
    EXPECT_FALSE(Box(PagedTextWindow::kLeftBoxId)->HasFlag(GUIControl::kHidden));
    book.Draw();
    // From cx = 276: left box at 46, right box at 286, each page 210 x 230.
    EXPECT_EQ(Box(PagedTextWindow::kLeftBoxId)->x, cx - 230);
    EXPECT_EQ(Box(PagedTextWindow::kRightBoxId)->x, cx + 10);
    EXPECT_EQ(Box(PagedTextWindow::kRightBoxId)->width, 210);
    EXPECT_EQ(Box(PagedTextWindow::kRightBoxId)->height, 230);
}

TEST_F(BookTest, PagesTurnTwoAtATimeAndBackStopsAtTheFirstSpread) {
    // '|' splits the text into pages; "one|two|three" gives three.
    book.Show("one|two|three");
    EXPECT_EQ(Left(), "one");
    EXPECT_EQ(Right(), "two");
    // Back at index 0 stays at 0 rather than going negative.
    Back();
    EXPECT_EQ(book.pageIndex, 0);
    EXPECT_EQ(Left(), "one");
    Forward();
    EXPECT_EQ(Left(), "three");
    EXPECT_EQ(Right(), "");
    // Forward has no upper bound: from index 2 it goes to 4, and the pages past the end show
    // empty.
    Forward();
    EXPECT_EQ(book.pageIndex, 4);
    EXPECT_EQ(Left(), "");
    EXPECT_EQ(Right(), "");
    Back();
    Back();
    EXPECT_EQ(Left(), "one");
    EXPECT_EQ(Right(), "two");
}

TEST_F(BookTest, PressesOnTheBookAreTakenAndOneOfAnyButtonOutsideClosesIt) {
    book.Show("one|two|three");
    // Each row gives the pageIndex and open state expected after that press, applied in order.
    const struct {
        int x, y;
        int index;  // after the press
        bool open;
    } presses[] = {
        // The book is drawn from (cx - 250, cy - 150), 500 x 300.
        {cx + 20, cy + 105, 2, true},   // forward: right of cx + 19, below cy + 104
        {cx + 19, cy + 105, 2, true},   // the gap between the labels
        {cx - 25, cy + 149, 0, true},   // back, at the book's bottom edge
        {cx - 24, cy + 120, 0, true},   // the gap again
        {cx + 249, cy + 149, 2, true},  // forward at the corner
        {cx, cy + 104, 2, true},        // above the label row: the book
        {cx - 250, cy - 150, 2, true},  // the book's corner
        {cx + 250, cy, 2, false},       // beside it: closes, and is taken too
    };
    for (const auto& p : presses) {
        // As the window procedure hands a press to the GUI first, then the
        // game screen to the book where its window lies on top.
        const bool taken = gui().OnMousePress(InputEvent::kLeftButton, p.x, p.y);
        // The book sees a press only when the GUI declined it and the book's window is topmost at
        // that point.
        if (!taken && gui().IsOnTop(book.Window(), p.x, p.y)) {
            EXPECT_TRUE(book.OnMouse(p.x, p.y)) << p.x - cx << "," << p.y - cy;
        }
        // The GUI takes only the outside press, the one that closes the book, so taken equals
        // !open.
        EXPECT_EQ(taken, !p.open) << p.x - cx << "," << p.y - cy;
        EXPECT_EQ(book.pageIndex, p.index) << p.x - cx << "," << p.y - cy;
        EXPECT_EQ(book.open, p.open) << p.x - cx << "," << p.y - cy;
    }
    EXPECT_TRUE(Box(PagedTextWindow::kLeftBoxId)->HasFlag(GUIControl::kHidden));
    // Closing also shrinks the boxes to zero width.
    EXPECT_EQ(Box(PagedTextWindow::kLeftBoxId)->width, 0);
    // Closed, it takes nothing more and draws nothing.
    EXPECT_FALSE(book.OnMouse(cx, cy));
    EXPECT_TRUE(Labels().empty());
    // A new text starts again at the first spread.
    book.Show("a|b|c|d|e");
    EXPECT_EQ(book.pageIndex, 0);
    EXPECT_EQ(Left(), "a");
}

TEST_F(BookTest, TheLabelsNumberTheSpreadWhateverThePages) {
    book.Show("only");
    // The labels number the spread as pageIndex + 1 and + 2, even past the last page: after two
    // forwards index 4 gives Page5 and Page6.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"<Page1", "Page2>"}));
    Forward();
    Forward();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"<Page5", "Page6>"}));
}

TEST_F(BookTest, ThePlayersStepClosesTheBook) {
    book.Show("one|two");
    // Hide hides the boxes but keeps the pages.
    book.Hide();
    EXPECT_FALSE(book.open);
    EXPECT_TRUE(Box(PagedTextWindow::kRightBoxId)->HasFlag(GUIControl::kHidden));
    // The pages stay until the next text.
    EXPECT_EQ(book.pages.size(), 2u);
}

TEST_F(BookTest, ResetHandsTheBoxesToTheManager) {
    book.Show("one");
    // After Reset, Draw and Update still run and OnMouse declines.
    book.Reset();
    EXPECT_EQ(Box(PagedTextWindow::kLeftBoxId), nullptr);
    EXPECT_EQ(Box(PagedTextWindow::kRightBoxId), nullptr);
    EXPECT_TRUE(book.pages.empty());
    gui().Update();
    book.Draw();
    EXPECT_FALSE(book.OnMouse(cx, cy));
}

// --- the confirmation box ---

int actionCalls = 0;
// Action records its calls and the context it got, so the tests can see what OK passes.
void* actionContext = nullptr;
void Action(void* context) {
    ++actionCalls;
    actionContext = context;
}
int otherCalls = 0;
// Counts separately, to tell which action a second Show left behind.
void OtherAction(void*) { ++otherCalls; }

class ConfirmTest : public ChatTest {
protected:
    // The counters are globals, so each test zeroes them; the textbox with kChatInputId is where
    // the dialog hands the focus back.
    ConfirmTest() {
        actionCalls = otherCalls = 0;
        actionContext = nullptr;
        input = new GUITextbox();
        input->id = ChatLog::kChatInputId;
        gui().AddControl(input, true);
    }
    ~ConfirmTest() override {
        // ConfirmDialog is a shared instance that outlives each test, so it is closed here.
        ConfirmDialog::Instance()->Close();
        gui().Update();
    }
    GUIDialog* Box() { return dynamic_cast<GUIDialog*>(gui().FindControl(ConfirmDialog::kDialogId)); }
    // Searches only the dialog's direct children, by caption; returns null when none matches.
    GUIButton* Button(const std::string& caption) {
        for (GUIControl* child : Box()->children)
            if (GUIButton* button = dynamic_cast<GUIButton*>(child))
                if (button->caption == caption)
                    return button;
        return nullptr;
    }
    // Runs the button's callback directly, without going through mouse events.
    void Click(GUIButton* button) { button->action(button->actionContext); }

    GUITextbox* input = nullptr;
};

TEST_F(ConfirmTest, OkRunsTheActionAndGivesTheFocusToTheChatInput) {
    int context = 0;
    ConfirmDialog::Instance()->Show("Reset Talents", "Are you sure?\nReally?", &Action, &context);
    GUIDialog* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "Reset Talents");
    // 280 x 135 centred on the 1000 x 700 screen: 500 - 140 = 360 and 350 - 135 / 2 = 283.
    EXPECT_EQ(box->x, 500 - 140);
    EXPECT_EQ(box->y, 350 - 67);
    EXPECT_EQ(box->width, 280);
    EXPECT_EQ(box->height, 135);
    EXPECT_EQ(gui().root->children.back(), box);
    ASSERT_NE(Button("OK"), nullptr);
    EXPECT_EQ(Button("OK")->x, 500 - 108);
    EXPECT_EQ(Button("Cancel")->x, 500 + 13);
    // The focus is cleared first, so the later check proves that OK set it.
    gui().focus = nullptr;
    Click(Button("OK"));
    EXPECT_EQ(actionCalls, 1);
    EXPECT_EQ(actionContext, &context);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(gui().focus, input);
}

TEST_F(ConfirmTest, CancelOnlyClosesAndOkWithoutAnActionDoesNothingElse) {
    ConfirmDialog::Instance()->Show("Kick Member", "Kick?", &Action, nullptr);
    gui().focus = nullptr;
    Click(Button("Cancel"));
    EXPECT_EQ(actionCalls, 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(gui().focus, input);
    gui().Update();

    // With a null action, OK only closes the box.
    ConfirmDialog::Instance()->Show("Warning!", "text", nullptr, nullptr);
    Click(Button("OK"));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(actionCalls, 0);
}

TEST_F(ConfirmTest, ASecondShowKeepsTheBoxAndRunsTheNewAction) {
    ConfirmDialog::Instance()->Show("Cancel War", "first text", &Action, nullptr);
    GUIDialog* first = Box();
    // Moves the box to stand in for a drag; the second Show keeps that position and the first
    // title.
    first->MoveBy(-30, 12);  // the player dragged it
    ConfirmDialog::Instance()->Show("Accept War", "second text", &OtherAction, nullptr);
    EXPECT_EQ(Box(), first);
    EXPECT_EQ(first->title, "Cancel War");
    EXPECT_EQ(first->x, 500 - 140 - 30);

    RecordingEngine& engine = *static_cast<RecordingEngine*>(client->app->engine);
    engine.Clear();
    // The update records one frame of drawing, which the checks below read.
    gui().Update();
    std::vector<std::string> drawn;
    for (const DrawnText& text : VisibleTexts(engine, client->app->font->sheet))
        drawn.push_back(text.text);
    // Blanks draw no glyph.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "secondtext"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "firsttext"), drawn.end());

    Click(Button("OK"));
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(actionCalls, 0);
}

TEST_F(ConfirmTest, ClosingForgetsTheActionOfAGameScreenThatGoes) {
    int context = 0;
    ConfirmDialog& dialog = *ConfirmDialog::Instance();
    dialog.Show("Warning!", "text", &Action, &context);
    // Close clears the stored action and context along with the box.
    dialog.Close();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(dialog.action, nullptr);
    EXPECT_EQ(dialog.actionContext, nullptr);
    EXPECT_EQ(gui().focus, input);
    // An OK still on its way (the same frame) runs nothing freed.
    ConfirmDialog::OnOk(&dialog);
    EXPECT_EQ(actionCalls, 0);
}

}  // namespace
