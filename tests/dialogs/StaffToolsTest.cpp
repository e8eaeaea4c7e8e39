// The game master's tools: the window of Ctrl+Y with its chat commands and
// coordinates, the online list with its refresh and "Teleport Next", and the
// ban dialog with its lookups while typing, its two modes and its requests.
// Requests are checked as the bytes the connection queues.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/social/GMBanDialog.h"
#include "dialogs/social/GMWindow.h"
#include "dialogs/social/OnlineListDialog.h"
#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameControlIds.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "platform/Platform.h"
#include "protocol/Protocol.h"
#include "tests/support/DrawnText.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GuiInput.h"
#include "world/Creature.h"
#include "world/Map.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The platform's Control key code; it is added to the fake held-key set for Ctrl+Y and for the
// turn test.
const int kCtrl = platform::kVkControl;

// Encodes a protocol string: a two-byte length with the low byte first, then the bytes. "Bob"
// becomes 3, 0, 'B', 'o', 'b'.
Bytes Str(const std::string& text) {
    Bytes bytes{uint8_t(text.size()), uint8_t(text.size() >> 8)};
    bytes.reserve(bytes.size() + text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Concatenates the parts in the order given, so a request is written as a list of fields.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Game master commands go out as chat requests: 0x03, the channel "Main", then the command text.
Bytes Chat(const std::string& text) { return Join({{0x03}, Str("Main"), Str(text)}); }
Bytes Lookup(const std::string& name) { return Join({{0x1D}, Str(name)}); }
Bytes Unban(const std::string& name) { return Join({{0x24}, Str(name)}); }
// The days field is a 16-bit value with the low byte first, and the warning is a single byte. The
// comment and the rule are protocol strings.
Bytes Banish(const std::string& name, uint16_t days, const std::string& comment, uint8_t warning,
             const std::string& rule) {
    return Join({{0x1E}, Str(name), {uint8_t(days), uint8_t(days >> 8)}, Str(comment), {warning}, Str(rule)});
}
const Bytes kOnlineListRequest = {0x3A};

class StaffTest : public GameTest {
protected:
    // The online list and ban dialogs are singletons that outlive each test. The clock lambda
    // captures this fixture, so it is cleared before the fixture goes away.
    ~StaffTest() override {
        OnlineListDialog::Instance()->clock = nullptr;
        fixture.client.reset();
    }

    // In the game as a staff character at (1032, 2011, 7), with the staff
    // modules' run-long memory as a fresh run has it.
    void Enter(int privilege = 3) {
        // The character is placed in the map and followed by the camera. The coordinates line and
        // the turn request both come from this creature.
        Start();
        Creature* player = new Creature();
        player->id = 7;
        player->name = "Aldric";
        player->privilegeLevel = privilege;
        player->position = {1032, 2011, 7};
        game().map->AddCreature(player);
        game().map->camera->creature = player;
        // Built after Start because it needs the running app and the fake key state.
        input = std::make_unique<GuiInput>(*client->app, fixture.platform.keys);

        // The singletons keep state from earlier tests, so Enter resets it. With no last name and
        // the lookup time set to now, the empty name box counts as already looked up. With
        // lastRequest 0, an opened online list is due on its first frame.
        GMBanDialog* ban = GMBanDialog::Instance();
        ban->SetBanInfo("", "", "", false);
        ban->lastLookupName.clear();
        ban->lastLookupTime = GetTicks();
        OnlineListDialog* list = OnlineListDialog::Instance();
        list->clock = [this] { return now; };
        list->lastRequest = 0;
        list->savedIndex = 0;
        // The first frame's own requests (the hotkey bar asks for its spells once).
        DrawFrame();
        // Drains the queue so each test starts with no requests pending.
        Sent();
    }

    GUIManager& gui() { return *client->app->gui; }
    template <class T>
    T* Find(int32_t id) {
        return dynamic_cast<T*>(gui().FindControl(id));
    }
    // The button with the caption inside a dialog.
    GUIButton* Button(int32_t dialogId, const std::string& caption) {
        GUIControl* dialog = gui().FindControl(dialogId);
        if (!dialog)
            return nullptr;
        for (GUIControl* control : dialog->CollectDescendants())
            if (GUIButton* button = dynamic_cast<GUIButton*>(control); button && button->caption == caption)
                return button;
        return nullptr;
    }
    // The pointer then rests over the map, where it shows no tooltip that
    // would ask the server for something.
    void Click(const GUIControl* control) {
        ASSERT_NE(control, nullptr);
        // Clicks the centre of the control.
        input->Click(control->x + control->width / 2, control->y + control->height / 2);
        input->Move(500, 60);
    }
    void Click(int32_t dialogId, const std::string& caption) { Click(Button(dialogId, caption)); }
    // Clicks a text box and types into it.
    void TypeInto(int32_t id, const std::string& text) {
        Click(Find<GUITextbox>(id));
        input->Type(text);
    }
    void CtrlY() {
        // Control is held only for this one key-down event.
        fixture.platform.keys.down.insert(kCtrl);
        KeyDown('Y');
        fixture.platform.keys.down.erase(kCtrl);
    }
    void Advance(uint32_t ms) { fixture.platform.clock.Advance(ms); }
    // The queued requests without their length prefix, and the queue emptied.
    std::vector<Bytes> Sent() {
        Connection& connection = *client->protocol->connection;
        std::vector<Bytes> frames;
        for (const Bytes& frame : connection.QueuedFrames())
            frames.emplace_back(frame.begin() + 2, frame.end());
        // Clears the queue so the next call returns only requests made after this one.
        connection.ClearQueues();
        return frames;
    }
    void Dispatch(const Bytes& payload) {
        // Prefixes the payload with its two-byte length, low byte first, to form the frame that
        // InMessage reads. A one-byte payload such as {0x1F} becomes 1, 0, 0x1F.
        const Bytes frame = Join({{uint8_t(payload.size()), uint8_t(payload.size() >> 8)}, payload});
        InMessage message(frame.data(), int(frame.size()));
        client->protocol->Dispatch(message);
    }
    // The server's answer to a lookup: a leading byte, then the comment, time and info strings,
    // then one banned byte.
    Bytes BanInfo(const std::string& comment, const std::string& time, const std::string& info, uint8_t banned) {
        return Join({{0x1E}, Str(comment), Str(time), Str(info), {banned}});
    }
    // The drawn texts as VisibleTexts reports them; the expected strings have no spaces, as in
    // "Yourcoordinates:1032x2011x7".
    std::vector<DrawnText> Texts() { return VisibleTexts(engine(), client->app->font->sheet); }

    std::unique_ptr<GuiInput> input;
    // The time the online list's clock returns. The refresh test moves it by hand and reads it as
    // seconds, so six of these units make a refresh due.
    int64_t now = 1000000;
};

// --- The game master's window ---

TEST_F(StaffTest, ThePlayerCommandsSendTheNameAsTyped) {
    const struct {
        const char* button;
        const char* name;
        std::vector<Bytes> sent;
    } cases[] = {
        {"Read a Report", "", {Chat("!r")}},
        {"Read a Report", "Bob", {Chat("!r")}},
        {"Teleport To", "Bob", {Chat("!t Bob")}},
        {"Rescue", "Bob", {Chat("!r Bob")}},
        {"Kick", "Bob", {Chat("!k Bob")}},
        {"Teleport To", "", {}},
        {"Rescue", "", {}},
        {"Kick", "", {}},
        {"Teleport To", "  ", {Chat("!t   ")}},
        {"Kick", " bob ", {Chat("!k  bob ")}},
    };
    Enter();
    CtrlY();
    ASSERT_NE(game().gmWindow, nullptr);
    for (const auto& c : cases) {
        // SetText fills the box without typing, so no click moves the focus away from the button.
        Find<GUITextbox>(GMWindow::kNameBoxId)->SetText(c.name);
        Click(GMWindow::kDialogId, c.button);
        EXPECT_EQ(Sent(), c.sent) << c.button << " '" << c.name << "'";
        EXPECT_EQ(Find<GUITextbox>(GMWindow::kNameBoxId)->GetText(), c.name) << "the box keeps its text";
    }
    // An empty name produces an empty command, and the window sends nothing for it.
    EXPECT_EQ(GMWindow::PlayerCommand("!t ", ""), "");
}

TEST_F(StaffTest, CtrlYWhileTheWindowIsOpenKeepsTheTypedName) {
    Enter();
    CtrlY();
    GMWindow* window = game().gmWindow;
    ASSERT_NE(window, nullptr);
    TypeInto(GMWindow::kNameBoxId, "Bob");
    GUITextbox* box = Find<GUITextbox>(GMWindow::kNameBoxId);
    // Ctrl+Y with the window already open reuses the same window and name box, so the typed name
    // stays.
    CtrlY();
    DrawFrame();
    EXPECT_EQ(game().gmWindow, window);
    EXPECT_EQ(Find<GUITextbox>(GMWindow::kNameBoxId), box);
    EXPECT_EQ(box->GetText(), "Bob");
}

// "Close" frees the window from inside its own click: a second click in the
// same frame finds the dialog gone and reaches no freed object.
TEST_F(StaffTest, CloseClickedTwiceInOneFrameFreesTheWindowOnceAndReturnsTheFocus) {
    Enter();
    CtrlY();
    ASSERT_NE(game().gmWindow, nullptr);
    GUIButton* close = Find<GUIButton>(GMWindow::kCloseButtonId);
    ASSERT_NE(close, nullptr);
    const int x = close->x + 5;
    const int y = close->y + 5;
    // Drains the events recorded so far, so the check below sees only what the two clicks cause.
    TakeEvents();
    // Both clicks land before any frame is drawn.
    input->Click(x, y);
    input->Click(x, y);
    // Close runs once and the window is destroyed once; the second click finds no dialog.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"GMWindow::Close", "~GMWindow"}));
    EXPECT_EQ(game().gmWindow, nullptr);
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
    DrawFrame();
    EXPECT_EQ(gui().FindControl(GMWindow::kDialogId), nullptr);
    CtrlY();
    EXPECT_NE(game().gmWindow, nullptr) << "a new window after the close";
}

TEST_F(StaffTest, TheCoordinatesLineShowsTheFollowedCreaturesPosition) {
    // The static builder is checked on its own here. For 1024, 2005, 7 it gives the same line the
    // window shows for a player placed at 1032, 2011, 7.
    EXPECT_EQ(GMWindow::CoordinatesLine(1024, 2005, 7), "Your coordinates: 1032x2011x7");
    Enter();
    CtrlY();
    // Clears what the engine has recorded so far, so Texts sees only this frame.
    engine().Clear();
    DrawFrame();
    const GUIControl* dialog = gui().FindControl(GMWindow::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->x, 500 - 198);
    EXPECT_EQ(dialog->y, 350 - 130);
    const std::vector<DrawnText> texts = Texts();
    const auto line = std::find_if(texts.begin(), texts.end(),
                                   [](const DrawnText& t) { return t.text == "Yourcoordinates:1032x2011x7"; });
    ASSERT_NE(line, texts.end());
    EXPECT_EQ(line->x, dialog->x + 17);
    EXPECT_EQ(line->y, dialog->y + 37);
    EXPECT_EQ(line->color, 0xFFDCDCDCu);
}

// Ctrl+Up turns the player; whether it does shows whether the game screen
// polls the movement keys with that focus.
TEST_F(StaffTest, OnlyTheNameBoxOfTheStaffToolsKeepsTheMovementKeys) {
    const struct {
        const char* name;
        int32_t focus;
        bool turns;
    } cases[] = {
        {"the chat input", GameIds::kChatInput, true},
        {"the game master's name box", GMWindow::kNameBoxId, true},
        {"the online list", OnlineListDialog::kListId, false},
        {"the ban dialog's name box", GMBanDialog::kNameBoxId, false},
    };
    Enter();
    CtrlY();
    Click(GMWindow::kDialogId, "Open Online List");
    // Opening the online list moves the focus to it. The ban dialog is then opened so that its
    // name box exists as a focus target.
    EXPECT_EQ(gui().focus, gui().FindControl(OnlineListDialog::kListId)) << "the list takes the focus";
    GMBanDialog::Instance()->Open();
    KeyDown(platform::kVkUp);
    for (const auto& c : cases) {
        gui().focus = gui().FindControl(c.focus);
        ASSERT_NE(gui().focus, nullptr) << c.name;
        Sent();
        // Only Control is held during the update. The expected turn request is the two bytes 0x0D,
        // 3.
        fixture.platform.keys.down = {kCtrl};
        game().Update();
        fixture.platform.keys.down.clear();
        const std::vector<Bytes> turn = {{0x0D, 3}};
        EXPECT_EQ(Sent(), c.turns ? turn : std::vector<Bytes>()) << c.name;
    }
}

// --- The online list ---

TEST_F(StaffTest, TheOnlineListIsRequestedOnItsFirstFrameAndEverySixSeconds) {
    const struct {
        int64_t now;
        int64_t last;
        bool due;
    } cases[] = {{100, 0, true}, {100, 95, false}, {100, 94, true}, {100, 100, false}, {100, 101, true},
                 {100, 5000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(OnlineListDialog::RefreshDue(c.now, c.last), c.due) << c.now << " after " << c.last;

    Enter();
    CtrlY();
    Click(GMWindow::kDialogId, "Open Online List");
    ASSERT_NE(gui().FindControl(OnlineListDialog::kDialogId), nullptr);
    DrawFrame();
    // The first frame of an opened list sends one request.
    EXPECT_EQ(Sent(), std::vector<Bytes>{kOnlineListRequest});
    DrawFrame();
    now += 5;
    DrawFrame();
    EXPECT_TRUE(Sent().empty());
    now += 1;
    DrawFrame();
    // At six past the last request a new request goes out.
    EXPECT_EQ(Sent(), std::vector<Bytes>{kOnlineListRequest});
    // A clock set back does not stall the list.
    now -= 3600;
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{kOnlineListRequest});

    // Closed, nothing is asked; reopened within six seconds, nothing yet.
    Click(OnlineListDialog::kDialogId, "Close");
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
    now += 3;
    DrawFrame();
    EXPECT_TRUE(Sent().empty());
    // Reopening does not reset lastRequest. The request sent at T was followed by a close at T+3
    // and a reopen then, so the next request waits until T+6.
    Click(GMWindow::kDialogId, "Open Online List");
    DrawFrame();
    EXPECT_TRUE(Sent().empty());
    now += 3;
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{kOnlineListRequest});
}

TEST_F(StaffTest, TeleportNextVisitsEachRowOnceWithoutWrapping) {
    Enter();
    OnlineListDialog* list = OnlineListDialog::Instance();
    list->Open();
    DrawFrame();
    Sent();
    // Nobody listed: nothing to send.
    Click(OnlineListDialog::kDialogId, "Teleport Next");
    EXPECT_TRUE(Sent().empty());
    list->BeginUpdate();
    for (const char* name : {"Ana", "Bob", "Evil"})
        list->AddEntry(name, 1, 2, 3);
    list->EndUpdate();
    for (int i = 0; i < 4; ++i)
        Click(OnlineListDialog::kDialogId, "Teleport Next");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Chat("!t Ana"), Chat("!t Bob"), Chat("!t Evil")}));
    // Each click sends "!t" for the next row and moves the selection one down. After the last row
    // the index stays at 3, the row count, so the fourth click sends nothing.
    EXPECT_EQ(Find<GUISelect>(OnlineListDialog::kListId)->selectedIndex, 3);
    // A longer list under the selection makes the button work again.
    list->AddEntry("Dora", 1, 2, 3);
    Click(OnlineListDialog::kDialogId, "Teleport Next");
    EXPECT_EQ(Sent(), std::vector<Bytes>{Chat("!t Dora")});
}

TEST_F(StaffTest, TheOnlineListHasItsPlaceAndTwoLineRows) {
    Enter();
    OnlineListDialog::Instance()->Open();
    const GUIControl* dialog = gui().FindControl(OnlineListDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->x, 500 - 225);
    EXPECT_EQ(dialog->y, 350 - 200);
    const GUISelect* rows = Find<GUISelect>(OnlineListDialog::kListId);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowHeight, 35);
    EXPECT_EQ(rows->fillColor, 0x1E000000u);
    EXPECT_EQ(rows->x - dialog->x, 20);
    EXPECT_EQ(rows->y - dialog->y, 40);
    // The level, idle seconds and online minutes are turned into the right text and the second
    // line: 12 becomes "Level 12", 7 becomes "7 seconds idle", 90 becomes "90 minutes online".
    OnlineListDialog::Instance()->AddEntry("Ana", 12, 7, 90);
    ASSERT_EQ(rows->items.size(), 1u);
    EXPECT_EQ(rows->items[0].text, "Ana");
    EXPECT_EQ(rows->items[0].rightText, "Level 12");
    EXPECT_EQ(rows->items[0].subText, "7 seconds idle");
    EXPECT_EQ(rows->items[0].subRightText, "90 minutes online");
}

// --- The ban dialog ---

TEST_F(StaffTest, TheLookupRulesArePure) {
    const struct {
        const char* name;
        const char* last;
        uint32_t now;
        uint32_t lastTime;
        bool due;
    } lookups[] = {
        {"Abc", "Ab", 1501, 1000, true},     {"Abc", "Ab", 1500, 1000, false},
        {"Abc", "Abc", 9000, 1000, false},   {"", "Abc", 9000, 1000, true},
        {"Abc", "", 1000, 0xFFFFFF00, true}, {"Abc", "", 0xFFFFFFFF, 0xFFFFFF00, false},
    };
    for (const auto& c : lookups)
        EXPECT_EQ(GMBanDialog::LookupDue(c.name, c.last, c.now, c.lastTime), c.due)
            << c.name << "/" << c.last << " " << c.now << " " << c.lastTime;

    using Change = GMBanDialog::FormChange;
    // The form changes only when the banned answer disagrees with the action button's caption. Ban
    // mode is shown for a banned name under "Ban/warn", and cleared for an unbanned name under
    // "Unban"; otherwise it is kept.
    EXPECT_EQ(GMBanDialog::ModeChange(true, "Ban/warn"), Change::ShowBan);
    EXPECT_EQ(GMBanDialog::ModeChange(true, "Unban"), Change::Keep);
    EXPECT_EQ(GMBanDialog::ModeChange(false, "Unban"), Change::ClearBan);
    EXPECT_EQ(GMBanDialog::ModeChange(false, "Ban/warn"), Change::Keep);

    const struct {
        const char* text;
        uint16_t days;
    } days[] = {{"70000", 4464}, {"", 0}, {"abc", 0}, {" 12x", 12}, {"-1", 65535}, {"99999999999", 65535},
                {"3", 3}};
    for (const auto& c : days)
        EXPECT_EQ(GMBanDialog::DaysValue(c.text), c.days) << '"' << c.text << '"';
}

TEST_F(StaffTest, TypingANameLooksUpItsFirstLetterAndThenTheWholeName) {
    Enter();
    // The server's 0x1F message opens the ban dialog.
    Dispatch({0x1F});
    const GUIControl* dialog = gui().FindControl(GMBanDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->x, 500 - 175);
    EXPECT_EQ(dialog->y, 350 - 200);
    Advance(1000);
    DrawFrame();
    // After reset the empty box equals the last name looked up, so even after 1000 ms nothing is
    // sent.
    EXPECT_TRUE(Sent().empty()) << "the empty box is the last name looked up";

    TypeInto(GMBanDialog::kNameBoxId, "A");
    DrawFrame();
    // More than 500 ms have passed since the reset, so the first letter is looked up at once.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("A")});
    Advance(200);
    input->Type("b");
    DrawFrame();
    Advance(200);
    input->Type("c");
    DrawFrame();
    Advance(100);
    DrawFrame();
    // "b" and "c" come within the 500 ms after the lookup of "A", and the frame exactly 500 ms
    // after that lookup still sends nothing.
    EXPECT_TRUE(Sent().empty()) << "exactly 500 ms is not enough";
    Advance(1);
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("Abc")});
    Advance(2000);
    DrawFrame();
    EXPECT_TRUE(Sent().empty());
    // Once looked up, the unchanged name sends nothing more.
    EXPECT_EQ(GMBanDialog::Instance()->lastLookupName, "Abc");
}

TEST_F(StaffTest, AReopenedDialogLooksUpItsEmptyNameAndShowsUpdatingUntilTheAnswer) {
    Enter();
    GMBanDialog* ban = GMBanDialog::Instance();
    ban->Open();
    TypeInto(GMBanDialog::kNameBoxId, "Abc");
    Advance(1000);
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("Abc")});
    Dispatch(BanInfo("", "", "Abc: no ban", 0));
    Click(GMBanDialog::kDialogId, "Close");
    EXPECT_EQ(gui().focus, gui().FindControl(GameIds::kChatInput));
    DrawFrame();

    Advance(1000);
    // Reopening clears the info line. Its empty box differs from the remembered "Abc", so the next
    // frame looks up the empty name.
    Dispatch({0x1F});
    EXPECT_EQ(ban->infoLine, "") << "the last answer belongs to the last dialog";
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("")});
    Dispatch(BanInfo("", "", "No name given", 0));
    TypeInto(GMBanDialog::kNameBoxId, "Abc");
    Advance(1000);
    engine().Clear();
    DrawFrame();
    // The lookup of "" made the empty name the last one, so "Abc" differs again and is looked up
    // anew.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("Abc")}) << "looked up again, though it was the name before";
    engine().Clear();
    DrawFrame();
    std::vector<std::string> shown;
    for (const DrawnText& text : Texts())
        shown.push_back(text.text);
    // Between a lookup and its answer, the panel shows "Updating..." instead of the previous
    // status.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Updating..."), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Notbanned"), shown.end());
}

TEST_F(StaffTest, TheStatusPanelShowsTheAnswerInItsColours) {
    const struct {
        const char* name;
        std::string info;
        uint8_t banned;
        const char* typed;
        std::vector<std::pair<std::string, uint32_t>> lines;  // at y + 73, then y + 86
    } cases[] = {
        {"banned", "Evil: banned for 14 days", 1, "Evil",
         {{"Evil:bannedfor14days", 0xFF808080}, {"Currentlybanned", 0xFF0000FF}}},
        {"not banned", "Ana: no ban", 0, "Ana", {{"Ana:noban", 0xFF808080}, {"Notbanned", 0xFF00FF00}}},
        {"waiting", "", 0, "Ana", {{"Updating...", 0xFF808080}}},
        {"nothing typed, nothing asked", "", 0, "", {}},
    };
    Enter();
    GMBanDialog* ban = GMBanDialog::Instance();
    ban->Open();
    const GUIControl* dialog = gui().FindControl(GMBanDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        Find<GUITextbox>(GMBanDialog::kNameBoxId)->SetText(c.typed);
        ban->lastLookupName = c.typed;  // no lookup empties the line meanwhile
        ban->SetBanInfo("", "", c.info, c.banned != 0);
        engine().Clear();
        DrawFrame();
        std::vector<std::pair<std::string, uint32_t>> lines;
        for (const DrawnText& text : Texts()) {
            // Keeps only texts drawn in the status panel, at x + 26 and between y + 70 and y + 105
            // of the dialog.
            if (text.x != dialog->x + 26 || text.y < dialog->y + 70 || text.y >= dialog->y + 105)
                continue;
            EXPECT_EQ(text.y, dialog->y + (lines.empty() ? 73 : 86)) << c.name << ": " << text.text;
            lines.emplace_back(text.text, text.color);
        }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(StaffTest, ABannedAnswerFillsAndLocksTheFormAndANotBannedOneClearsIt) {
    Enter();
    GMBanDialog::Instance()->Open();
    TypeInto(GMBanDialog::kNameBoxId, "Evil");
    TypeInto(GMBanDialog::kDaysBoxId, "7");
    Advance(1000);
    DrawFrame();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Lookup("Evil")});
    GUIButton* action = Find<GUIButton>(GMBanDialog::kActionButtonId);
    const std::vector<GUIControl*> form = {gui().FindControl(GMBanDialog::kDaysBoxId),
                                           gui().FindControl(GMBanDialog::kCommentBoxId),
                                           gui().FindControl(GMBanDialog::kWarningBoxId),
                                           gui().FindControl(GMBanDialog::kRuleListId)};
    auto disabled = [&] {
        std::vector<bool> flags;
        for (const GUIControl* control : form)
            flags.push_back(control->HasFlag(GUIControl::kDisabled));
        return flags;
    };
    EXPECT_EQ(disabled(), std::vector<bool>(4, false));

    // Any non-zero byte is banned.
    Dispatch(BanInfo("Botting", "14", "Evil: banned", 2));
    // The banned byte 2 is stored as 1.
    EXPECT_EQ(GMBanDialog::Instance()->banned, 1);
    DrawFrame();
    // A banned answer switches the button to "Unban", fills the days and comment boxes from the
    // answer, and disables all four form controls.
    EXPECT_EQ(action->caption, "Unban");
    EXPECT_EQ(Find<GUITextbox>(GMBanDialog::kDaysBoxId)->GetText(), "14");
    EXPECT_EQ(Find<GUITextbox>(GMBanDialog::kCommentBoxId)->GetText(), "Botting");
    EXPECT_EQ(disabled(), std::vector<bool>(4, true));
    // Locked: a click on the warning box changes nothing.
    Click(gui().FindControl(GMBanDialog::kWarningBoxId));
    EXPECT_FALSE(Find<GUICheckbox>(GMBanDialog::kWarningBoxId)->checked);

    Dispatch(BanInfo("", "", "Evil: no ban", 0));
    DrawFrame();
    // A not-banned answer under "Unban" switches back to "Ban/warn", empties the boxes and enables
    // the form again.
    EXPECT_EQ(action->caption, "Ban/warn");
    EXPECT_EQ(Find<GUITextbox>(GMBanDialog::kDaysBoxId)->GetText(), "");
    EXPECT_EQ(Find<GUITextbox>(GMBanDialog::kCommentBoxId)->GetText(), "");
    EXPECT_EQ(disabled(), std::vector<bool>(4, false));

    // Answers that change no mode leave what the game master typed.
    TypeInto(GMBanDialog::kDaysBoxId, "5");
    Dispatch(BanInfo("", "", "Evil: still no ban", 0));
    DrawFrame();
    // An answer that agrees with the current mode leaves what was typed untouched.
    EXPECT_EQ(Find<GUITextbox>(GMBanDialog::kDaysBoxId)->GetText(), "5");
}

TEST_F(StaffTest, BanWarnSendsTheFormAndALookup) {
    const struct {
        const char* name;
        const char* days;
        bool warning;
        int rule;  // the row to select, -1 to leave the list untouched
        Bytes sent;
    } cases[] = {
        {"untouched list", "3", false, -1, Banish("Evil", 3, "spam", 0, "1")},
        {"days past 16 bits", "70000", false, 1, Banish("Evil", 4464, "spam", 0, "2")},
        {"no digits", "soon", true, 8, Banish("Evil", 0, "spam", 1, "9")},
    };
    for (const auto& c : cases) {
        // Each case enters the game again, so the singletons are reset before the form is filled.
        Enter();
        GMBanDialog* ban = GMBanDialog::Instance();
        ban->Open();
        TypeInto(GMBanDialog::kNameBoxId, "Evil");
        Advance(1000);
        DrawFrame();
        // Drains the lookup of the typed name so only the ban click's requests are compared.
        Sent();
        TypeInto(GMBanDialog::kDaysBoxId, c.days);
        TypeInto(GMBanDialog::kCommentBoxId, "spam");
        if (c.warning)
            Click(gui().FindControl(GMBanDialog::kWarningBoxId));
        if (c.rule >= 0)
            Find<GUISelect>(GMBanDialog::kRuleListId)->selectedIndex = c.rule;
        Click(GMBanDialog::kDialogId, "Ban/warn");
        // A ban request is followed at once by a lookup of the same name, which stays the last
        // name looked up.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{c.sent, Lookup("Evil")})) << c.name;
        EXPECT_EQ(ban->lastLookupName, "Evil") << c.name;
        // Ends this case's client before the next case starts a new one.
        fixture.client.reset();
    }
}

TEST_F(StaffTest, UnbanSendsTheNameThenALookup) {
    Enter();
    GMBanDialog::Instance()->Open();
    TypeInto(GMBanDialog::kNameBoxId, "Evil");
    Advance(1000);
    DrawFrame();
    // The banned answer switches the button to "Unban", which the click below needs.
    Dispatch(BanInfo("Botting", "14", "Evil: banned", 1));
    DrawFrame();
    Sent();
    Click(GMBanDialog::kDialogId, "Unban");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Unban("Evil"), Lookup("Evil")}));
}

// The server may open the dialog again in the frame the game master closed it.
TEST_F(StaffTest, TheBanDialogOpenedInTheFrameItClosedStaysOpen) {
    Enter();
    Dispatch({0x1F});
    // The close click and the second open both happen before a frame is drawn.
    Click(GMBanDialog::kDialogId, "Close");
    Dispatch({0x1F});
    DrawFrame();
    DrawFrame();
    EXPECT_NE(gui().FindControl(GMBanDialog::kDialogId), nullptr);
    // After two frames the reopened dialog is still there and in ban mode.
    EXPECT_NE(Button(GMBanDialog::kDialogId, "Ban/warn"), nullptr);
}

// Left over the login screen (they are closed with the game screen), the
// staff dialogs would send their lookups and list requests to the login server.
TEST_F(StaffTest, WithoutAGameScreenTheStaffDialogsSendNothing) {
    // Starts a client without entering the game, so there is no game screen.
    client = &fixture.StartClient("[options]\nfpslimit=0\n");
    GMBanDialog* ban = GMBanDialog::Instance();
    // A last name that differs from the empty box, plus the 1000 ms advanced below, would make a
    // lookup due. With lastRequest 0 the list is due as well, so sending nothing here is the rule
    // under test.
    ban->lastLookupName = "Someone";
    ban->lastLookupTime = GetTicks();
    OnlineListDialog::Instance()->clock = [this] { return now; };
    OnlineListDialog::Instance()->lastRequest = 0;
    ban->Open();
    OnlineListDialog::Instance()->Open();
    Advance(1000);
    // Empties the queues so that only what the two passes queue is counted.
    client->protocol->connection->ClearQueues();
    client->RunPass();
    client->RunPass();
    EXPECT_NE(client->app->gui->FindControl(GMBanDialog::kDialogId), nullptr);
    EXPECT_NE(client->app->gui->FindControl(OnlineListDialog::kDialogId), nullptr);
    EXPECT_EQ(client->protocol->connection->OutgoingCount(), 0u);
    // No game screen exists to close them, and the singletons outlive the test, so they are closed
    // here.
    ban->Close();
    OnlineListDialog::Instance()->Close();
}

}  // namespace
