// The ignore list: its stored form in velmora.ini, the dialog's add and
// remove, the comparison without case, and when the list reaches the file.
#include "client/ConfigFile.h"
#include "client/Settings.h"
#include "dialogs/social/IgnoreList.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

class IgnoreListTest : public DialogTest {
protected:
    IgnoreList& list() { return *game().ignoreList; }
    ConfigFile& options() { return *client->settings->options; }
    // Returns the rows the list control shows, in order; the vector is empty when the dialog is
    // closed and the list control cannot be found.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        if (const GUISelect* select = Find<GUISelect>(IgnoreList::kListId))
            for (const GUISelectItem& item : select->items)
                rows.push_back(item.text);
        return rows;
    }
    // Types the name into the name box and clicks Add, as a player would, so the dialog's own
    // handler does the adding.
    void Add(const std::string& name) {
        Find<GUITextbox>(IgnoreList::kNameBoxId)->SetText(name);
        ClickOn(IgnoreList::kAddButtonId);
    }
    // Selects a row by its index in the list control and clicks Remove; the dialog decides which
    // stored name goes.
    void Remove(int row) {
        Find<GUISelect>(IgnoreList::kListId)->selectedIndex = row;
        ClickOn(IgnoreList::kRemoveButtonId);
    }
    // The key as the file on disk holds it; "(none)" without it.
    std::string OnDisk() {
        // A fresh ConfigFile read from the options folder, not the in-memory options, so it sees
        // only what has actually been written to disk.
        ConfigFile file;
        file.Load(fixture.OptionsFolder() + "/velmora.ini");
        return file.HasKey("other", "ignorelist") ? file.GetString("other", "ignorelist") : "(none)";
    }
};

// Empty pieces between separators are dropped and spaces inside a name are kept; for example
// "|Ann||Bob|" loads as two names and saves back as "Ann|Bob".
TEST_F(IgnoreListTest, TheStoredValueSplitsAtEverySeparatorAndJoinsWithOne) {
    const struct {
        const char* ini;
        std::vector<std::string> names;
        const char* saved;
    } cases[] = {
        {"[other]\nignorelist=Ann|Bob\n", {"Ann", "Bob"}, "Ann|Bob"},
        {"[other]\nignorelist=|Ann||Bob|\n", {"Ann", "Bob"}, "Ann|Bob"},
        {"[other]\nignorelist= Ann |bob\n", {" Ann ", "bob"}, " Ann |bob"},
        {"[other]\nignorelist=\n", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Enter(c.ini);
        EXPECT_EQ(list().names, c.names);
        // After Save the key exists even for an empty list, holding the empty string.
        list().Save();
        ASSERT_TRUE(options().HasKey("other", "ignorelist"));
        EXPECT_EQ(options().GetString("other", "ignorelist"), c.saved);
        // Dropping the client lets the next case's Enter start again from its own ini text.
        fixture.client.reset();
    }
}

TEST_F(IgnoreListTest, TheDialogAddsAsTypedAndRemovesTheFirstExactMatch) {
    Enter();
    list().Open();
    ASSERT_NE(Find<GUIDialog>(IgnoreList::kDialogId), nullptr);
    // Pins where the dialog first opens, so that a change to its placement shows up here.
    EXPECT_EQ(gui().FindControl(IgnoreList::kDialogId)->x, 350);
    EXPECT_EQ(gui().FindControl(IgnoreList::kDialogId)->y, 198);

    Add("Bob");
    EXPECT_EQ(Find<GUITextbox>(IgnoreList::kNameBoxId)->GetText(), "");
    // An empty name adds nothing, while duplicates and leading spaces are stored exactly as typed.
    Add("");
    Add(" ann");
    Add("Bob");
    EXPECT_EQ(list().names, (std::vector<std::string>{"Bob", " ann", "Bob"}));
    EXPECT_EQ(Rows(), list().names);
    // Written into the options at every change.
    EXPECT_EQ(options().GetString("other", "ignorelist"), "Bob| ann|Bob");

    // Row 2 is the second "Bob", yet removal matches by text and takes the earliest equal name at
    // index 0.
    Remove(2);  // the second "Bob": the first one goes
    EXPECT_EQ(list().names, (std::vector<std::string>{" ann", "Bob"}));
    // With the selection cleared, Remove has no row and must change neither the list nor the
    // options.
    Find<GUISelect>(IgnoreList::kListId)->Clear();
    ClickOn(IgnoreList::kRemoveButtonId);  // no row: nothing
    EXPECT_EQ(Rows(), (std::vector<std::string>{" ann", "Bob"}));
    EXPECT_EQ(options().GetString("other", "ignorelist"), " ann|Bob");
}

// The name box has the keys as the dialog opens, and Enter adds what was
// typed: nothing of it goes to the chat.
TEST_F(IgnoreListTest, TheNameIsTypedAtOnceAndEnterAddsIt) {
    Enter();
    // The chat line holds text beforehand, so a stray Enter reaching the chat would send it or
    // clear it.
    Find<GUITextbox>(GameIds::kChatInput)->SetText("hello");
    list().Open();
    EXPECT_EQ(gui().focus, Find<GUITextbox>(IgnoreList::kNameBoxId));
    Input().Type("Mallory");
    Input().Char('\r');
    Pump();
    EXPECT_EQ(list().names, std::vector<std::string>{"Mallory"});
    EXPECT_EQ(Find<GUITextbox>(IgnoreList::kNameBoxId)->GetText(), "");
    EXPECT_EQ(Sent(), std::vector<Bytes>{}) << "no chat line";
    EXPECT_EQ(Find<GUITextbox>(GameIds::kChatInput)->GetText(), "hello");
    EXPECT_NE(Find<GUIDialog>(IgnoreList::kDialogId), nullptr);
}

TEST_F(IgnoreListTest, ANameWithTheSeparatorIsRefusedSinceItWouldComeBackAsTwo) {
    Enter("[other]\nignorelist=Ann\n");
    list().Open();
    // The name is refused, but the box is still cleared.
    Add("Bob|Cid");
    EXPECT_EQ(Find<GUITextbox>(IgnoreList::kNameBoxId)->GetText(), "");
    EXPECT_EQ(list().names, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(options().GetString("other", "ignorelist"), "Ann");
}

TEST_F(IgnoreListTest, OpeningWhileOpenOnlyRefreshesTheRows) {
    Enter("[other]\nignorelist=Ann\n");
    list().Open();
    GUIControl* dialog = gui().FindControl(IgnoreList::kDialogId);
    // Moving by 30 from the opening x of 350 gives the 380 checked below, which proves a second
    // open does not recreate or reposition the dialog.
    dialog->MoveBy(30, 30);
    Find<GUITextbox>(IgnoreList::kNameBoxId)->SetText("half typed");
    // Changed directly, bypassing the dialog, so only a refresh can make the new row appear.
    list().names.push_back("Bob");
    ClickOn(GameIds::kIgnoreListButton);
    EXPECT_EQ(gui().FindControl(IgnoreList::kDialogId), dialog);
    EXPECT_EQ(dialog->x, 380);
    EXPECT_EQ(Find<GUITextbox>(IgnoreList::kNameBoxId)->GetText(), "half typed");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(IgnoreListTest, NamesCompareWithoutCaseForLettersOnly) {
    // Bytes outside A to Z must match exactly: "\xC9ric" matches "\xC9RIC" but not "\xE9ric".
    Enter("[other]\nignorelist=Bob|\xC9ric|x1_\n");
    const struct {
        const char* name;
        bool ignored;
    } cases[] = {
        {"Bob", true},       {"bob", true},       {"BOB", true},   {"Bo", false},  {"Bobby", false},
        {"\xC9ric", true},   {"\xC9RIC", true},   {"\xE9ric", false},  // not a letter of A to Z
        {"X1_", true},       {"x1-", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list().IsIgnored(c.name), c.ignored) << c.name;
}

TEST_F(IgnoreListTest, TheCloseButtonSavesNothingLeavingTheGameDoes) {
    Enter();
    // Saving first writes the file without the key, so "(none)" below shows that Close wrote
    // nothing to disk.
    client->settings->Save();
    list().Open();
    Add("Ann");
    ClickOn(IgnoreList::kCloseButtonId);
    EXPECT_EQ(gui().FindControl(IgnoreList::kDialogId), nullptr);
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
    EXPECT_EQ(OnDisk(), "(none)");
    client->ReturnToMenu();
    EXPECT_EQ(OnDisk(), "Ann");
}

TEST_F(IgnoreListTest, ClosingTwiceIsClosingOnce) {
    Enter("[other]\nignorelist=Ann\n");
    list().Open();
    list().names.push_back("Bob");
    // Discards earlier events so the count below sees only the teardown.
    TakeEvents();
    list().Close();
    EXPECT_EQ(gui().FindControl(IgnoreList::kDialogId), nullptr);
    EXPECT_EQ(options().GetString("other", "ignorelist"), "Ann|Bob");
    list().Close();
    EXPECT_EQ(options().GetString("other", "ignorelist"), "Ann|Bob");
    // The game screen's teardown closes it once more and frees it.
    client->ReturnToMenu();
    const std::vector<std::string> events = TakeEvents();
    // A single destruction, even though the list was closed twice before the teardown closed it
    // again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "~IgnoreList"), 1);
    EXPECT_EQ(options().GetString("other", "ignorelist"), "Ann|Bob");
}

}  // namespace
