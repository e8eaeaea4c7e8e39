// The learned recipes (0x3e) and the summon list (0x2d): what each dialog
// shows of the server's list, what it keeps when it closes, and the one
// request of the summon dialog.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/character/RecipesDialog.h"
#include "dialogs/character/SummonMonsterDialog.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "tests/support/ServerDialogFixture.h"

namespace {

// Builds the learned-recipes message as the server sends it: the 0x3e byte, the recipe count
// written through U8, then each recipe's name and text as Wire strings, in order.
Bytes Recipes(const std::vector<std::pair<std::string, std::string>>& recipes) {
    Wire wire;
    wire.U8(0x3e).U8(uint32_t(recipes.size()));
    for (const auto& [name, text] : recipes)
        wire.Str(name).Str(text);
    return wire.bytes;
}

// Builds the summon list message the same way: the 0x2d byte, a count through U8, then each
// monster's name followed by its mana as a 16-bit value.
Bytes SummonList(const std::vector<std::pair<std::string, int>>& monsters) {
    Wire wire;
    wire.U8(0x2d).U8(uint32_t(monsters.size()));
    for (const auto& [name, mana] : monsters)
        wire.Str(name).U16(uint32_t(mana));
    return wire.bytes;
}

// Returns the geometry as a vector, so one EXPECT_EQ compares all four numbers and prints them all
// when they differ.
std::vector<int> Rect(const GUIControl* control) {
    return {control->x, control->y, control->width, control->height};
}

// Collects each row's left text, or its right text when right is true; the summon list shows "N
// mana" on the right.
std::vector<std::string> Rows(const GUISelect* list, bool right = false) {
    std::vector<std::string> rows;
    for (const GUISelectItem& item : list->items)
        rows.push_back(right ? item.rightText : item.text);
    return rows;
}

// Builds the summon request the client is expected to queue: 0x29, the name's length as two bytes
// with the low byte first, then the name's bytes. For "Wolf" that is 0x29, 4, 0 and the four
// letters; an empty name gives just 0x29, 0, 0.
Bytes Summon(const std::string& name) {
    Bytes bytes = {0x29, uint8_t(name.size()), uint8_t(name.size() >> 8)};
    bytes.reserve(bytes.size() + name.size());
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

class RecipesTest : public ServerDialogTest {
protected:
    RecipesDialog& recipes() { return *game().recipes; }
    GUISelect* List() { return Find<GUISelect>(RecipesDialog::kList); }
    GUITextbox* Text() { return Find<GUITextbox>(RecipesDialog::kText); }
    // Returns the first direct child of the dialog that is a GUIButton, or nullptr if there is
    // none. It dereferences the dialog it finds, so it may only be called while the dialog exists.
    GUIButton* CloseButton() {
        for (GUIControl* control : Find<GUIControl>(RecipesDialog::kDialogId)->children)
            if (GUIButton* button = dynamic_cast<GUIButton*>(control))
                return button;
        return nullptr;
    }
};

// Show builds the dialog with fixed geometry and gives the focus to the list. A second Show while
// it is open must return the same dialog object, not rebuild it.
TEST_F(RecipesTest, ShowBuildsTheDialogOnceWithItsListFocused) {
    Enter();
    recipes().Show();
    GUIDialog* dialog = Find<GUIDialog>(RecipesDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Learned Recipes");
    EXPECT_EQ(Rect(dialog), std::vector<int>({275, 150, 450, 400}));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Rect(List()), std::vector<int>({295, 190, 410, 80}));
    EXPECT_EQ(List()->fillColor, 0x1E000000u);
    EXPECT_EQ(gui().focus, List());
    ASSERT_NE(Text(), nullptr);
    EXPECT_EQ(Rect(Text()), std::vector<int>({295, 280, 410, 205}));
    EXPECT_TRUE(Text()->HasFlag(GUIControl::kReadOnly));
    EXPECT_TRUE(Text()->HasFlag(GUIControl::kMultiLine));
    EXPECT_NE(Text()->scrollbar, nullptr);
    EXPECT_EQ(Rect(CloseButton()), std::vector<int>({440, 515, 120, 25}));
    recipes().Show();
    EXPECT_EQ(Find<GUIDialog>(RecipesDialog::kDialogId), dialog) << "a second Show does nothing";
}

TEST_F(RecipesTest, TheListFollowsTheServerAndTheBoxTheSelectedRecipe) {
    Enter();
    Dispatch(Recipes({{"A", "first"}, {"B", "second"}}));
    // The message is stored in learnedRecipes even though no list exists yet.
    EXPECT_EQ(recipes().learnedRecipes.size(), 2u) << "kept while the dialog is closed";
    recipes().Show();
    // The list is filled only by the next server message after Show. The box follows the selection
    // only when a frame is drawn, which is why each check of its text comes after Redraw.
    Dispatch(Recipes({{"A", "Take two flowers."}, {"B", "Take coins."}}));
    EXPECT_EQ(Rows(List()), std::vector<std::string>({"A", "B"}));
    Redraw();
    EXPECT_EQ(Text()->GetText(), "Take two flowers.");
    Click(List()->x + 20, List()->y + 30);  // the second row
    EXPECT_EQ(List()->selectedIndex, 1);
    Redraw();
    EXPECT_EQ(Text()->GetText(), "Take coins.");

    // A refresh keeps the row; no recipes empty list and records, the box
    // keeps its text.
    Dispatch(Recipes({{"C", "c"}, {"D", "d"}}));
    // The selected index survives the refresh. Row 1 now holds "D", so the box shows "d".
    EXPECT_EQ(List()->selectedIndex, 1);
    Redraw();
    EXPECT_EQ(Text()->GetText(), "d");
    // An empty message clears both the list and the store. With no row selected, the box keeps the
    // last text it was given.
    Dispatch(Recipes({}));
    EXPECT_TRUE(List()->items.empty());
    EXPECT_TRUE(recipes().learnedRecipes.empty());
    Redraw();
    EXPECT_EQ(Text()->GetText(), "d");
}

TEST_F(RecipesTest, ReopenedItShowsTheFirstStoredTextBeforeTheListComes) {
    Enter();
    recipes().Show();
    Dispatch(Recipes({{"A", "alpha"}, {"B", "beta"}}));
    Click(CloseButton());
    EXPECT_EQ(Find<GUIControl>(RecipesDialog::kDialogId), nullptr);
    // Closing hands the focus back to the chat input.
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
    EXPECT_EQ(recipes().learnedRecipes.size(), 2u);
    recipes().Show();
    Redraw();
    // The reopened list stays empty until the server sends again. The box meanwhile shows the text
    // of the first stored recipe.
    EXPECT_TRUE(List()->items.empty());
    EXPECT_EQ(Text()->GetText(), "alpha");
    // The game screen's own close forgets them.
    recipes().Close();
    EXPECT_TRUE(recipes().learnedRecipes.empty());
}

// Setting the box puts its caret at the end and drops its selection: done in
// every frame, a long recipe could be neither scrolled nor selected.
TEST_F(RecipesTest, TheBoxIsSetOnlyWhenItsRecipeChanges) {
    Enter();
    recipes().Show();
    Dispatch(Recipes({{"A", "A long text to select from."}}));
    Redraw();
    // Sets a selection and a caret by hand. The next two redraws must leave them alone, because
    // the recipe text has not changed.
    Text()->selStart = 2;
    Text()->selEnd = 6;
    Text()->caret = 3;
    Redraw();
    Redraw();
    EXPECT_EQ(Text()->selStart, 2);
    EXPECT_EQ(Text()->caret, 3);
    // A new text for the same row resets the box, and selStart equal to selEnd means nothing is
    // selected any more.
    Dispatch(Recipes({{"A", "A new text."}}));
    Redraw();
    EXPECT_EQ(Text()->GetText(), "A new text.");
    EXPECT_EQ(Text()->selStart, Text()->selEnd);
}

// The close button's removal is deferred until Update. A Show in between must build a new dialog,
// and that dialog must survive both the pending close and later frames.
TEST_F(RecipesTest, CloseAndShowInOneFrameLeaveItOpen) {
    Enter();
    recipes().Show();
    GUIDialog* first = Find<GUIDialog>(RecipesDialog::kDialogId);
    Click(CloseButton());
    recipes().Show();
    gui().Update();
    GUIDialog* second = Find<GUIDialog>(RecipesDialog::kDialogId);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Redraw();
    EXPECT_NE(Find<GUIDialog>(RecipesDialog::kDialogId), nullptr);
}

// Text from the server may end in a colour byte cut short: it is shown, and
// nothing is read past it (the sanitizers would say so).
TEST_F(RecipesTest, ATextEndingInAColourByteIsShownWithoutReadingPastIt) {
    Enter();
    recipes().Show();
    // The explicit lengths keep the trailing \x01 bytes in the strings. The second recipe is made
    // only of such bytes.
    Dispatch(Recipes({{"Cut\x01", std::string("ends in\x01", 8)}, {"x", std::string("\x01\x02\x01", 3)}}));
    Redraw();
    EXPECT_EQ(Text()->GetText(), std::string("ends in\x01", 8));
    // Selecting the second row and drawing twice only has to finish without a read past the text;
    // nothing is compared.
    List()->selectedIndex = 1;
    Redraw();
    Redraw();
}

class SummonTest : public ServerDialogTest {
protected:
    SummonMonsterDialog& summon() { return *game().summonMonster; }
    GUISelect* List() { return Find<GUISelect>(SummonMonsterDialog::kList); }
};

TEST_F(SummonTest, TheListShowsNamesAndManaAndSummonSendsThePlainName) {
    Enter();
    // The list message alone opens the dialog; no Show call is needed.
    Dispatch(SummonList({{"Rat", 20}, {"Wolf", 60}, {"Bear", 120}}));
    const GUIDialog* dialog = Find<GUIDialog>(SummonMonsterDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Summon Monster");
    EXPECT_EQ(Rect(dialog), std::vector<int>({350, 210, 300, 280}));
    EXPECT_EQ(Rect(List()), std::vector<int>({360, 240, 280, 195}));
    EXPECT_EQ(List()->fillColor, 0x1E000000u);
    EXPECT_EQ(Rows(List()), std::vector<std::string>({"Rat", "Wolf", "Bear"}));
    EXPECT_EQ(Rows(List(), true), std::vector<std::string>({"20 mana", "60 mana", "120 mana"}));
    EXPECT_EQ(Rect(Find<GUIControl>(SummonMonsterDialog::kSummonButton)), std::vector<int>({392, 455, 95, 25}));
    EXPECT_EQ(Rect(Find<GUIControl>(SummonMonsterDialog::kCancelButton)), std::vector<int>({513, 455, 95, 25}));
    // Enter in this dialog acts as the Summon button.
    EXPECT_EQ(gui().LastEnterButton(), SummonMonsterDialog::kSummonButton);

    Click(List()->x + 20, List()->y + 30);  // the second row
    Click(Find<GUIControl>(SummonMonsterDialog::kSummonButton));
    // The request carries only the monster's name. The " mana" column is never sent.
    EXPECT_EQ(Requests(), std::vector<Bytes>({Summon("Wolf")}));
    EXPECT_EQ(Find<GUIControl>(SummonMonsterDialog::kDialogId), nullptr);
    // A summon closes the dialog and returns the focus to the chat input.
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
}

TEST_F(SummonTest, SummonWithoutAClickNamesTheFirstRowAndWithoutRowsNoName) {
    Enter();
    const struct {
        std::vector<std::pair<std::string, int>> monsters;
        std::string sent;
    } cases[] = {{{{"Rat", 20}, {"Wolf", 60}}, "Rat"}, {{}, ""}};
    for (const auto& c : cases) {
        // Each case relies on the previous summon having closed the dialog, so that this list
        // opens a fresh one.
        Dispatch(SummonList(c.monsters));
        ASSERT_NE(Find<GUIControl>(SummonMonsterDialog::kDialogId), nullptr) << "opened also without rows";
        Click(Find<GUIControl>(SummonMonsterDialog::kSummonButton));
        EXPECT_EQ(Requests(), std::vector<Bytes>({Summon(c.sent)}));
    }
}

TEST_F(SummonTest, AListWhileOpenChangesNothingAndCancelSendsNothing) {
    Enter();
    // Show returns true when it builds the dialog. It returns false while the dialog is already
    // open and then leaves its rows as they are.
    EXPECT_TRUE(summon().Show({{"Rat", 20}}));
    const GUIControl* dialog = Find<GUIControl>(SummonMonsterDialog::kDialogId);
    Dispatch(SummonList({{"Dragon", 900}, {"Wolf", 60}}));
    EXPECT_FALSE(summon().Show({{"Dragon", 900}}));
    EXPECT_EQ(Find<GUIControl>(SummonMonsterDialog::kDialogId), dialog);
    EXPECT_EQ(Rows(List()), std::vector<std::string>({"Rat"}));
    // Cancel closes the dialog and queues no request.
    Click(Find<GUIControl>(SummonMonsterDialog::kCancelButton));
    EXPECT_EQ(Find<GUIControl>(SummonMonsterDialog::kDialogId), nullptr);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SummonTest, EnterSummonsOnceEvenTwiceInOneFrame) {
    Enter();
    Dispatch(SummonList({{"Rat", 20}, {"Wolf", 60}}));
    List()->selectedIndex = 1;
    // Both Enters arrive before the GUI's Update. The dialog must send only one request and close
    // only once.
    PressEnter();
    PressEnter();
    gui().Update();
    EXPECT_EQ(Requests(), std::vector<Bytes>({Summon("Wolf")}));
    EXPECT_EQ(Find<GUIControl>(SummonMonsterDialog::kDialogId), nullptr);
}

}  // namespace
