// The party, friends and skills windows on the real game screen: what they
// show, what their menus offer and send, and the sizes they allow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ConfigFile.h"
#include "client/Settings.h"
#include "engine/Font.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUITextbox.h"
#include "net/Connection.h"
#include "protocol/Protocol.h"
#include "sidewindows/CStatus.h"
#include "sidewindows/Friends.h"
#include "sidewindows/Party.h"
#include "tests/support/DrawnText.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GuiInput.h"
#include "tests/support/LoginFixture.h"
#include "world/Camera.h"
#include "world/Creature.h"
#include "world/Map.h"

namespace {

using Frames = std::vector<std::vector<uint8_t>>;

// A menu entry flattened to value, text and enabled state so a whole menu can be compared in one
// EXPECT_EQ; enabled is the inverse of the entry's disabled flag, and a spacer shows as {0, "",
// on}.
struct MenuLine {
    int value;
    std::string text;
    bool enabled;
    bool operator==(const MenuLine& other) const {
        return value == other.value && text == other.text && enabled == other.enabled;
    }
};

// Lets gtest print mismatched lines readably, for example {2, "Kick Aldric", off}.
std::ostream& operator<<(std::ostream& out, const MenuLine& line) {
    return out << "{" << line.value << ", \"" << line.text << "\", " << (line.enabled ? "on" : "off") << "}";
}

// Fixture for the party, friends and skills tests. It adds a player creature that the camera
// follows, and helpers that read open menus, queued frames, drawn texts and rectangle widths.
class SocialWindowsTest : public GameTest {
protected:
    // The camera keeps a raw pointer to player, and player is destroyed after this body runs, so
    // the pointer is cleared first. The checks skip this when a test has reset the client, as the
    // friends sorting test does, or when no game exists.
    ~SocialWindowsTest() override {
        if (fixture.client && fixture.client->game)
            fixture.client->game->map->camera->creature = nullptr;
    }

    GUIManager& gui() { return *client->app->gui; }
    Connection& connection() { return *client->protocol->connection; }
    // The player's own creature, followed by the view.
    void PlayAs(const std::string& name) {
        // Id 7 is fixed. Calling this again replaces the earlier creature and points the camera at
        // the new one, which is how the party menu cases switch who is playing.
        player = std::make_unique<Creature>();
        player->id = 7;
        player->name = name;
        game().map->camera->creature = player.get();
    }
    // Null both when no control has the id and when the control found is not a menu.
    GUIMenu* Menu(int id) { return dynamic_cast<GUIMenu*>(gui().FindControl(id)); }
    std::vector<MenuLine> Lines(const GUIMenu* menu) {
        std::vector<MenuLine> lines;
        for (const GUIMenu::Entry& entry : menu->entries)
            lines.push_back({entry.value, entry.text, !entry.disabled});
        return lines;
    }
    // Only the currently open menu is removed. Tests call this after each menu because an open
    // menu takes the next right click, as the party menu cases check.
    void CloseMenus() {
        if (gui().openMenu)
            gui().RemoveControl(gui().openMenu, true);
    }
    // Drains the connection's queue, so each assertion sees only the frames sent since the
    // previous call or ClearQueues.
    Frames Sent() {
        Frames frames = connection().QueuedFrames();
        connection().ClearQueues();
        return frames;
    }
    // Wraps a payload the same way the connection frames it, so expected requests compare byte for
    // byte with Sent().
    static std::vector<uint8_t> Request(const Bytes& payload) { return Frame(payload); }
    // The texts one drawing of the window put on the screen.
    template <class Window>
    std::vector<std::string> TextsOf(Window* window) {
        // Clearing the recorded engine calls first means the texts, and a Widths call that
        // follows, see only this one drawing of the window.
        engine().Clear();
        window->Draw();
        std::vector<std::string> texts;
        for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet))
            texts.push_back(text.text);
        return texts;
    }
    // Widths of the rectangles drawn in one colour, in order.
    std::vector<int> Widths(uint32_t color) {
        std::vector<int> widths;
        for (const RecordedCall* call : engine().Calls("RenderRectangle"))
            if (uint32_t(call->args[0]) == color)
                widths.push_back(int(call->args[3]));
        return widths;
    }

    // Owned here; the camera only holds player.get().
    std::unique_ptr<Creature> player;
};

// --- Party ---

TEST_F(SocialWindowsTest, ThePartyWindowShowsWhileItHasMembersAndGrowsWithThem) {
    Start();
    Party* party = game().party;
    EXPECT_TRUE(party->dialog->HasFlag(GUIControl::kHidden)) << "hidden until a list arrives";
    // The cases run in order. The zero-member case follows the three-member one, hides the window
    // and is expected to keep 157. minHeight stays at 90 in every case.
    const struct {
        int members;
        bool shown;
        float maxHeight;
    } cases[] = {{3, true, 157}, {0, false, 157}, {1, true, 90}, {10, true, 402}};
    for (const auto& c : cases) {
        // Clear runs before each case so member counts do not add up across cases.
        party->Clear();
        for (int i = 0; i < c.members; ++i)
            party->SetMember("Member " + std::to_string(i), i, 50, 50);
        party->ShowMembers();
        EXPECT_EQ(!party->dialog->HasFlag(GUIControl::kHidden), c.shown) << c.members;
        EXPECT_EQ(party->dialog->maxHeight, c.maxHeight) << c.members;
        EXPECT_EQ(party->dialog->minHeight, 90.0f) << c.members;
    }

    // A name sent twice updates the first record.
    party->Clear();
    // The second call's number 2 and second percent 40 replace the first record's values instead
    // of adding a second Aldric.
    party->SetMember("Aldric", 1, 10, 20);
    party->SetMember("Aldric", 2, 30, 40);
    ASSERT_EQ(party->members.size(), 1u);
    EXPECT_EQ(party->members[0].number, 2);
    EXPECT_EQ(party->members[0].secondPercent, 40);
    EXPECT_TRUE(party->IsMember("Aldric"));
    // IsMember matches the whole name exactly: a name that differs in case, or a prefix of it,
    // gives false.
    EXPECT_FALSE(party->IsMember("aldric"));
    EXPECT_FALSE(party->IsMember("Aldri"));
    // The map view asks the party window whom to mark with the party icon.
    EXPECT_TRUE(game().map->Hooks().IsPartyMember("Aldric"));
    EXPECT_FALSE(game().map->Hooks().IsPartyMember("Brenna"));
    party->Clear();
    EXPECT_FALSE(game().map->Hooks().IsPartyMember("Aldric"));
}

// Dragged by its title while the party ends (the window hides) and released
// while hidden, the window holds nothing: when a party forms again it stays
// in its place as the mouse moves with no button down.
TEST_F(SocialWindowsTest, APartyWindowHiddenMidDragDoesNotFollowTheMouseAfterwards) {
    Start();
    Party* party = game().party;
    party->SetMember("Brenna", 1, 50, 50);
    party->ShowMembers();
    DrawFrame();
    GUIDialog* window = party->dialog;
    GuiInput input(*client->app, fixture.platform.keys);
    // The press point is the middle of the title, 5 px below the window's top edge. Moving 200
    // left and 100 down with the button held starts the drag.
    const int titleX = window->x + window->width / 2;
    const int titleY = window->y + 5;
    input.Move(titleX, titleY);
    input.Down(titleX, titleY);
    input.Move(titleX - 200, titleY + 100);
    ASSERT_TRUE(window->dragging) << "the title drag began";
    // Clearing and re-showing hides the window while the button is still down, so the release that
    // follows happens over a hidden window.
    party->Clear();
    party->ShowMembers();
    ASSERT_TRUE(window->HasFlag(GUIControl::kHidden));
    input.Up(titleX - 200, titleY + 100);
    party->SetMember("Brenna", 1, 50, 50);
    party->ShowMembers();
    DrawFrame();
    // These are the position after the party forms again; a move with no button down must leave
    // the window here.
    const int x = window->x;
    const int y = window->y;
    input.Move(titleX - 300, titleY + 250);
    DrawFrame();
    EXPECT_FALSE(window->dragging);
    EXPECT_EQ(window->x, x);
    EXPECT_EQ(window->y, y);
}

TEST_F(SocialWindowsTest, ThePartyMenuOffersWhatThePlayerMayDo) {
    Start();
    Party* party = game().party;
    for (const char* name : {"Brenna", "Aldric", "Cedric"})
        party->SetMember(name, 1, 100, 100);
    party->ShowMembers();
    // SetRect and Update lay the window out at 300,100 so the y values below fall on known rows.
    party->dialog->SetRect(300, 100, 200, 160);
    party->Update();
    const int top = 100 + 30;  // the first row; rows are 35 px

    // Kick and invite are on in these cases only when the player is Brenna, the first member
    // added. The row clicked picks the name: top + 40 is row 1 (Aldric), top + 34 is still row 0,
    // and top + 110 lies past the three 35 px rows (105 px), which leaves only the spacer, invite
    // and leave.
    const struct {
        const char* name;
        const char* player;  // "" follows nobody
        int y;
        std::vector<MenuLine> lines;
    } cases[] = {
        {"a member who does not lead: kick and invite are there but off", "Aldric", top + 40,
         {{1, "Message Aldric", true}, {2, "Kick Aldric", false}, {0, "", true}, {3, "Invite member", false},
          {4, "Leave party", true}}},
        {"the leader", "Brenna", top + 5,
         {{1, "Message Brenna", true}, {2, "Kick Brenna", true}, {0, "", true}, {3, "Invite member", true},
          {4, "Leave party", true}}},
        {"the last pixel line of the first row", "Brenna", top + 34,
         {{1, "Message Brenna", true}, {2, "Kick Brenna", true}, {0, "", true}, {3, "Invite member", true},
          {4, "Leave party", true}}},
        {"below the last row", "Brenna", top + 3 * 35 + 5,
         {{0, "", true}, {3, "Invite member", true}, {4, "Leave party", true}}},
        {"nobody followed", "", top + 5,
         {{1, "Message Brenna", true}, {2, "Kick Brenna", false}, {0, "", true}, {3, "Invite member", false},
          {4, "Leave party", true}}},
    };
    for (const auto& c : cases) {
        // An empty player string clears the camera's creature instead of creating one.
        if (*c.player)
            PlayAs(c.player);
        else
            game().map->camera->creature = nullptr;
        party->ContextMenu(320, c.y);
        GUIMenu* menu = Menu(Party::kMenuId);
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(Lines(menu), c.lines) << c.name;
        // The menu opens 10 px left of the click (x 320 gives 310), at the click's own y.
        EXPECT_EQ(menu->x, 310) << c.name;
        EXPECT_EQ(menu->y, c.y) << c.name;
        // An open menu takes the next right click.
        party->ContextMenu(320, top + 75);
        EXPECT_EQ(Menu(Party::kMenuId), menu) << c.name;
        CloseMenus();
    }

    // Outside the content, or on a hidden window, nothing opens.
    party->ContextMenu(300 + 2, top);
    EXPECT_EQ(Menu(Party::kMenuId), nullptr);
    party->dialog->SetFlag(GUIControl::kHidden);
    party->ContextMenu(320, top);
    EXPECT_EQ(Menu(Party::kMenuId), nullptr);
}

TEST_F(SocialWindowsTest, ThePartyMenuSendsItsRequests) {
    Start();
    PlayAs("Aldric");
    Party* party = game().party;
    party->SetMember("Aldric", 1, 0, 0);
    party->SetMember("Brenna", 1, 0, 0);
    party->ShowMembers();
    // selectedName is set directly, so the message and kick items act on Brenna without a right
    // click.
    party->selectedName = "Brenna";
    connection().ClearQueues();

    // The expected frames are: message sends 0x15, 1 and the name; kick sends 0x1B, the selected
    // name and 1; leave sends the same 0x1B request with the player's own name. The spacer sends
    // nothing, so four calls give three frames.
    Party::OnMenuItem(Party::kMenuMessage, party);
    Party::OnMenuItem(Party::kMenuKick, party);
    Party::OnMenuItem(Party::kMenuLeave, party);
    Party::OnMenuItem(Party::kMenuSpacer, party);
    EXPECT_EQ(Sent(), (Frames{Request(Wire().U8(0x15).U8(1).Str("Brenna").bytes),
                              Request(Wire().U8(0x1B).Str("Brenna").U8(1).bytes),
                              Request(Wire().U8(0x1B).Str("Aldric").U8(1).bytes)}));

    // Leaving without a creature of one's own asks for nothing.
    game().map->camera->creature = nullptr;
    // With no followed creature there is no own name for the leave request, so the queue stays
    // empty.
    Party::OnMenuItem(Party::kMenuLeave, party);
    EXPECT_TRUE(Sent().empty());

    // The invite dialog opens once; an empty name sends nothing, and the
    // dialog closes either way.
    for (const char* typed : {"", "Cedric"}) {
        // Each round opens the dialog from the menu item and then asks again directly; the second
        // request must reuse the dialog already open.
        Party::OnMenuItem(Party::kMenuInvite, party);
        GUIControl* dialog = gui().FindControl(Party::kInviteDialogId);
        ASSERT_NE(dialog, nullptr);
        party->OpenInviteDialog();
        EXPECT_EQ(gui().FindControl(Party::kInviteDialogId), dialog) << "one dialog only";
        auto* name = dynamic_cast<GUITextbox*>(gui().FindControl(Party::kNameBoxId));
        ASSERT_NE(name, nullptr);
        name->SetText(typed);
        // Confirming removes the dialog whether or not the name was empty. Only "Cedric" produces
        // a frame: a 0x1B request ending in 0, where kick and leave end in 1.
        Party::ConfirmInvite(party);
        EXPECT_EQ(gui().FindControl(Party::kInviteDialogId), nullptr) << typed;
        // Runs a GUI update between rounds, before the dialog is opened again.
        gui().Update();
    }
    EXPECT_EQ(Sent(), (Frames{Request(Wire().U8(0x1B).Str("Cedric").U8(0).bytes)}));
}

TEST_F(SocialWindowsTest, PartyBarsStayInsideTheirBoxesWhateverTheServerSends) {
    Start();
    Party* party = game().party;
    // Both members carry out-of-range input: a first percent of 255 for Aldric and -20 for Brenna.
    party->SetMember("Aldric", 12345, 255, 50);
    party->SetMember("Brenna", 7, -20, 100);
    party->ShowMembers();
    party->dialog->SetRect(300, 100, 200, 160);
    // The full bar is the 200 px window width less 47, which is 153 px.
    const int full = 200 - 47;
    const std::vector<std::string> texts = TextsOf(party);
    // Blue bars come from the first percent: 255 is drawn full and -20 at zero width. Red bars
    // come from the second percent: 50 gives int(153 / 100.0 * 50), which is int(76.5) = 76, and
    // 100 gives 153.
    EXPECT_EQ(Widths(0xFF001E96), (std::vector<int>{full, 0}));
    EXPECT_EQ(Widths(0xFF960000), (std::vector<int>{int(full / 100.0 * 50), full}));
    // Each member draws its name and then its number, and 12345 is drawn as sent.
    EXPECT_EQ(texts, (std::vector<std::string>{"Aldric", "12345", "Brenna", "7"}));
}

// --- Friends ---

TEST_F(SocialWindowsTest, FriendsAreShownOnlineFirstByTheirFirstByte) {
    const struct {
        const char* name;
        bool hideOffline;
        std::vector<FriendEntry> records;  // all on list 0
        std::vector<std::string> shown;
    } cases[] = {
        {"online first, then the first letter", false,
         {{true, "Birch"}, {false, "alder"}, {true, "Ash"}}, {"Ash", "Birch", "alder"}},
        {"offline hidden", true, {{true, "Birch"}, {false, "alder"}, {true, "Ash"}}, {"Ash", "Birch"}},
        {"the same first letter keeps the order of arrival", false,
         {{true, "Beech"}, {true, "Balsa"}, {true, "Alder"}}, {"Alder", "Beech", "Balsa"}},
        {"a first byte of 128 or more sorts first", false,
         {{true, "Ash"}, {true, "\xC9lan"}, {true, "zed"}}, {"\xC9lan", "Ash", "zed"}},
        {"capitals before small letters", false, {{true, "ash"}, {true, "Birch"}}, {"Birch", "ash"}},
    };
    // Each case starts a fresh client, with the hideoffline option in the config text when the
    // case needs it, and resets the client at the end so the next Start builds a new one.
    for (const auto& c : cases) {
        Start(c.hideOffline ? "[windows]\nhideoffline=true\n" : "");
        Friends* friends = game().friends;
        // hideOffline is read from the config at start and is compared as nonzero.
        EXPECT_EQ(friends->hideOffline != 0, c.hideOffline) << c.name;
        for (const FriendEntry& record : c.records)
            friends->SetEntry(record.name, record.online, 0);
        // view holds the sorted, filtered entries of the shown list. The order compares only first
        // bytes: 'B' (66) comes before 'a' (97), and Beech stays ahead of Balsa because both start
        // with B and Beech arrived first.
        std::vector<std::string> shown;
        for (const FriendEntry& entry : friends->view)
            shown.push_back(entry.name);
        EXPECT_EQ(shown, c.shown) << c.name;
        fixture.client.reset();
    }
}

TEST_F(SocialWindowsTest, FriendRecordsGoToTheirListOrOnlyUpdate) {
    Start();
    Friends* friends = game().friends;
    // Rook goes to list 1 and Ally to list 0, which is the list shown.
    friends->SetEntry("Rook", false, 1);
    friends->SetEntry("Ally", true, 0);
    ASSERT_EQ(friends->activeList, 0);

    // List 10 finds the name in whichever list holds it.
    friends->SetEntry("Rook", true, Friends::kAnyList);
    ASSERT_EQ(friends->lists[1].size(), 1u);
    EXPECT_TRUE(friends->lists[1][0].online);
    EXPECT_EQ(friends->lists[0].size(), 1u) << "nothing added to the list shown";
    // An unknown name on list 10 adds nothing.
    friends->SetEntry("Nobody", true, Friends::kAnyList);
    for (const auto& list : friends->lists)
        for (const FriendEntry& entry : list)
            EXPECT_NE(entry.name, "Nobody");
    // Numbers that name no list are ignored.
    for (int list : {3, 9, 11, 255, -1})
        friends->SetEntry("Stray", true, list);
    // The total stays at Rook and Ally, so no stray list number, whether below or above kAnyList,
    // added a record.
    EXPECT_EQ(friends->lists[0].size() + friends->lists[1].size() + friends->lists[2].size(), 2u);
    // A known name changes its state in place.
    friends->SetEntry("Ally", false, 0);
    ASSERT_EQ(friends->lists[0].size(), 1u);
    // view mirrors list 0, so the change made in place shows there too.
    EXPECT_FALSE(friends->view[0].online);

    // Clear empties the view and also lists that are not shown, list 1 here.
    friends->Clear();
    EXPECT_TRUE(friends->view.empty());
    EXPECT_TRUE(friends->lists[1].empty());
}

TEST_F(SocialWindowsTest, AFullFriendsListTakesNoNewNamesButStillUpdates) {
    Start();
    Friends* friends = game().friends;
    // Fills list 2 up to kMaxPerList with offline names. StoreEntry returns whether the record was
    // stored or updated.
    for (size_t i = 0; i < Friends::kMaxPerList; ++i)
        friends->StoreEntry("Person " + std::to_string(i), false, 2);
    // A new name on a full list is refused, and the list's size stays at the maximum.
    EXPECT_FALSE(friends->StoreEntry("One more", true, 2));
    EXPECT_EQ(friends->lists[2].size(), Friends::kMaxPerList);
    // A name already in the full list is still updated, here to online.
    EXPECT_TRUE(friends->StoreEntry("Person 0", true, 2));
    EXPECT_TRUE(friends->lists[2][0].online);
    EXPECT_TRUE(friends->StoreEntry("One more", true, 0)) << "another list has room";
}

TEST_F(SocialWindowsTest, TheGuildTabNeverShowsOfflineMembersNorTheHint) {
    Start();
    Friends* friends = game().friends;
    friends->dialog->SetRect(300, 100, 200, 200);
    friends->Update();
    // An empty list of allies shows the hint.
    EXPECT_EQ(TextsOf(friends), (std::vector<std::string>{"Rightclickhereto", "addpeople."}));

    friends->SetEntry("Guildmate", true, 2);
    friends->SetEntry("Sleeper", false, 2);
    // Style 1 marks the selected tab and style 0 the others.
    friends->SelectList(2);
    EXPECT_EQ(friends->tabButtons[2]->style, 1);
    EXPECT_EQ(friends->tabButtons[0]->style, 0);
    // Sleeper is offline and is not drawn although hideOffline is off, so the guild list leaves
    // out offline members on its own.
    EXPECT_EQ(TextsOf(friends), (std::vector<std::string>{"Guildmate"}));

    // Right click on the empty part of the guild list: no menu; on a member:
    // only the message item.
    friends->ContextMenu(320, 100 + 55 + 15 * 3);
    EXPECT_EQ(Menu(Friends::kMenuId), nullptr);
    friends->ContextMenu(320, 100 + 58);
    GUIMenu* menu = Menu(Friends::kMenuId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Lines(menu), (std::vector<MenuLine>{{1, "Message Guildmate", true}}));
    // One entry gives 26 px. Together with 46 for two entries and 106 for five, the heights fit 6
    // px plus 20 per line.
    EXPECT_EQ(menu->height, 26);
    CloseMenus();

    // Allies whose people are all offline and hidden: no hint, the list is not empty.
    friends->SelectList(0);
    friends->SetEntry("Away", false, 0);
    // hideOffline starts off in this test, so one toggle turns it on and hides Away.
    friends->ToggleHideOffline();
    EXPECT_TRUE(friends->view.empty());
    EXPECT_TRUE(TextsOf(friends).empty());
}

TEST_F(SocialWindowsTest, TheFriendsMenuAndItsRequests) {
    Start();
    Friends* friends = game().friends;
    friends->dialog->SetRect(300, 100, 200, 200);
    friends->Update();
    friends->SetEntry("Birch", true, 0);
    friends->SetEntry("Ash", true, 0);
    // Rows start 55 px below the window's top and are 15 px tall. Names sort so that Ash is row 0.
    const int firstRow = 100 + 55;

    // Over a name: message, remove, spacer, add, toggle; 106 px high.
    friends->ContextMenu(320, firstRow + 14);  // the last pixel line of row 0
    GUIMenu* menu = Menu(Friends::kMenuId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Lines(menu), (std::vector<MenuLine>{{1, "Message Ash", true}, {2, "Remove Ash", true},
                                                  {0, "", true}, {3, "Add New Person", true},
                                                  {4, "Hide Offline", true}}));
    EXPECT_EQ(menu->height, 106);
    // As in the party menu, the menu opens 10 px left of the click.
    EXPECT_EQ(menu->x, 310);
    connection().ClearQueues();
    // Message sends the same 0x15 request as the party menu. Remove sends 0x18, the name and 0,
    // the number of the list shown; the add at the end sends 1 after list 1 is selected.
    Friends::OnMenuItem(Friends::kMenuMessage, friends);
    Friends::OnMenuItem(Friends::kMenuRemove, friends);
    EXPECT_EQ(Sent(), (Frames{Request(Wire().U8(0x15).U8(1).Str("Ash").bytes),
                              Request(Wire().U8(0x18).Str("Ash").U8(0).bytes)}));
    EXPECT_EQ(friends->lists[0].size(), 2u) << "removing waits for the server's list";
    CloseMenus();

    // Over nothing: add and toggle, 46 px; the toggle is stored in the options.
    friends->ContextMenu(320, firstRow + 15 * 4);
    menu = Menu(Friends::kMenuId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->height, 46);
    EXPECT_EQ(Lines(menu), (std::vector<MenuLine>{{3, "Add New Person", true}, {4, "Hide Offline", true}}));
    // The toggle is written to the options under windows/hideoffline, and the next menu's last
    // item then reads Show Offline.
    Friends::OnMenuItem(Friends::kMenuToggleOffline, friends);
    EXPECT_TRUE(client->settings->options->GetBool("windows", "hideoffline"));
    CloseMenus();
    friends->ContextMenu(320, firstRow + 15 * 4);
    ASSERT_NE(Menu(Friends::kMenuId), nullptr);
    EXPECT_EQ(Menu(Friends::kMenuId)->entries.back().text, "Show Offline");
    CloseMenus();

    // Outside the content nothing opens.
    friends->ContextMenu(300 + 4, firstRow);
    EXPECT_EQ(Menu(Friends::kMenuId), nullptr);

    // "Add Person": once; Enter presses "Add"; the name goes to the list shown.
    friends->SelectList(1);
    for (const char* typed : {"", "Rook"}) {
        Friends::OnMenuItem(Friends::kMenuAdd, friends);
        GUIControl* dialog = gui().FindControl(Friends::kAddDialogId);
        ASSERT_NE(dialog, nullptr);
        friends->ShowAddDialog();
        EXPECT_EQ(gui().FindControl(Friends::kAddDialogId), dialog);
        // Enter is routed to the Add button and focus goes to the name box, so the user can type a
        // name and press Enter to confirm.
        EXPECT_EQ(gui().LastEnterButton(), Friends::kAddButtonId);
        auto* name = dynamic_cast<GUITextbox*>(gui().FindControl(Friends::kNameBoxId));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(gui().focus, name);
        name->SetText(typed);
        // Confirming closes the dialog even for an empty name, and an empty name sends nothing.
        Friends::ConfirmAdd(friends);
        EXPECT_EQ(gui().FindControl(Friends::kAddDialogId), nullptr) << typed;
        gui().Update();
    }
    EXPECT_EQ(Sent(), (Frames{Request(Wire().U8(0x17).Str("Rook").U8(1).bytes)}));
}

TEST_F(SocialWindowsTest, TheFriendsScrollRangeFollowsTheRows) {
    Start();
    Friends* friends = game().friends;
    friends->dialog->SetRect(300, 100, 200, 150);
    for (int i = 0; i < 20; ++i)
        friends->SetEntry("Friend " + std::to_string(i), true, 0);
    // 20 rows of 15 px plus 77 give 377.
    EXPECT_EQ(friends->dialog->maxHeight, float(15 * 20 + 77));
    EXPECT_EQ(friends->scrollbar->GetMaximum(), 76);

    friends->Clear();
    // With no rows the same formula would give 77, which is below the 107 minimum; both bounds are
    // expected at 107.
    EXPECT_EQ(friends->dialog->maxHeight, 107.0f) << "no rows: the window cannot be stretched";
    EXPECT_EQ(friends->dialog->minHeight, 107.0f);
}

TEST_F(SocialWindowsTest, MinimisingTheFriendsWindowHidesItsTabs) {
    Start();
    Friends* friends = game().friends;
    CStatus* status = game().status;
    // The same check runs on the friends and status windows through their SideWindow base.
    for (SideWindow* window : {static_cast<SideWindow*>(friends), static_cast<SideWindow*>(status)}) {
        window->ToggleMinimize(true);
        // Minimising hides every button child except the minimise button itself.
        for (GUIControl* child : window->dialog->children) {
            if (dynamic_cast<GUIButton*>(child) && child != window->minimizeButton) {
                EXPECT_TRUE(child->HasFlag(GUIControl::kHidden));
            }
        }
        window->ToggleMinimize(true);
        // Restoring unhides all children, whether or not they are buttons.
        for (GUIControl* child : window->dialog->children)
            EXPECT_FALSE(child->HasFlag(GUIControl::kHidden));
    }
    // The talents page is selected before minimising. After restoring, page 1 and style 1 on the
    // talents button show that the selection survived.
    CStatus::ShowTalentsPage(status);
    status->ToggleMinimize(true);
    status->ToggleMinimize(true);
    EXPECT_EQ(status->page, 1) << "restored on the page that was selected";
    EXPECT_EQ(status->talentsButton->style, 1);
}

// A right click opens a person's menu only on that person's row as it is
// drawn: inside the list's clipped box, at the scroll position shown. The
// title, the tab strip, the band above the Party list and the box's edges
// open no menu at all.
TEST_F(SocialWindowsTest, ARightClickFindsOnlyTheRowDrawnAtItsPoint) {
    Start();
    Friends* friends = game().friends;
    friends->dialog->SetRect(300, 100, 200, 150);  // list box y 151 .. 231
    for (int i = 0; i < 20; ++i)
        friends->SetEntry("Friend " + std::to_string(i), true, 0);
    Party* party = game().party;
    for (int i = 0; i < 10; ++i)
        party->SetMember("Member " + std::to_string(i), i, 50, 50);
    party->ShowMembers();
    party->dialog->SetRect(300, 300, 200, 160);  // list box y 326 .. 441
    party->Update();

    // Compared in place of the target when no menu opens, so a name left selected from an earlier
    // case is never read.
    const char* const kNoMenu = "-";
    // Worked positions: at friend scroll 10 the rows start at 155 - 30 = 125, so y 130 lies in row
    // 0 but over the tab strip, and y 170 is row 3's first line. At party scroll 5 the rows start
    // at 315, so y 322 is in row 0 but above the box.
    const struct {
        const char* name;
        bool party;
        int scroll;  // steps of 3 px
        int x;
        int y;
        const char* target;  // kNoMenu: no menu opens
    } cases[] = {
        // People: rows 15 px from 155 - 3 x scroll.
        {"the Allies tab button over a row scrolled away", false, 10, 320, 130, kNoMenu},
        {"the title bar's lower band", false, 10, 320, 121, kNoMenu},
        {"the box's top edge over a row scrolled partly away", false, 2, 320, 150, kNoMenu},
        {"the box's bottom edge over a row below the view", false, 0, 320, 235, kNoMenu},
        {"left of the box", false, 0, 305, 160, kNoMenu},
        {"right of the box, before the scroll bar", false, 0, 480, 160, kNoMenu},
        {"the first pixel line of a row is that row's", false, 10, 320, 125 + 15 * 3, "Friend 3"},
        // Party: rows 35 px from 330 - 3 x scroll.
        {"the band above the list over a row scrolled away", true, 5, 320, 322, kNoMenu},
        {"the box's top edge", true, 5, 320, 325, kNoMenu},
        {"below the box", true, 0, 320, 446, kNoMenu},
        {"left of the box", true, 0, 306, 340, kNoMenu},
        {"the first pixel line of a member's row is that member's", true, 0, 320, 330 + 35, "Member 1"},
    };
    for (const auto& c : cases) {
        ListWindow* window = c.party ? static_cast<ListWindow*>(party) : static_cast<ListWindow*>(friends);
        // The assert confirms that 20 friends and 10 members give a scroll range long enough for
        // the step asked for.
        window->scrollbar->SetPosition(c.scroll);
        ASSERT_EQ(window->scrollbar->GetPosition(), c.scroll) << c.name;
        if (c.party)
            party->ContextMenu(c.x, c.y);
        else
            friends->ContextMenu(c.x, c.y);
        const GUIMenu* menu = Menu(c.party ? Party::kMenuId : Friends::kMenuId);
        // The party window records the clicked name in selectedName, and the friends window
        // records it in menuTarget.
        const std::string target = c.party ? party->selectedName : friends->menuTarget;
        EXPECT_EQ(menu ? target : std::string(kNoMenu), c.target) << c.name;
        CloseMenus();
    }
}

// --- Skills ---

class SkillsWindowTest : public SocialWindowsTest {
protected:
    // Sizes the window to 200 x 334 at 100,100 and lays it out before each test uses it.
    CStatus* Status() {
        CStatus* status = game().status;
        status->dialog->SetRect(100, 100, 200, 334);
        status->Update();
        return status;
    }
    // Tooltips are kept by key in the GUI's map; a key that is absent gives null.
    const TooltipRegion* Tooltip(int key) {
        auto found = gui().tooltips.find(key);
        return found == gui().tooltips.end() ? nullptr : found->second.get();
    }
};

TEST_F(SkillsWindowTest, BarsAreFullWithoutAMaximumAndNeverOverflow) {
    Start();
    CStatus* status = Status();
    const int full = 200 - 47;
    // Bars span 153 px. With a maximum of 0 both bars are full, and values above the maximum stay
    // at full width. Partial widths round up: 50 of 100 gives (153 + 1) / 2 = 77 from 76.5, and 7
    // of 10 gives 108 from 107.1, while the party bars truncate 76.5 to 76.
    const struct {
        const char* name;
        int health, maxHealth, mana, maxMana;
        int healthWidth, manaWidth;
    } cases[] = {
        {"before the first statistics", 0, 0, 0, 0, full, full},
        {"no mana at all", 50, 100, 0, 0, (full + 1) / 2, full},
        {"more than the maximum", 300, 100, 7, 10, full, 108},
    };
    for (const auto& c : cases) {
        // Level 1, the other statistics zero and a rate of 1.0.
        status->SetStats(c.health, c.maxHealth, c.mana, c.maxMana, 1, 0, 0, 0, 0, 0, 1.0f);
        // Drawing is needed only for the rectangle calls that Widths reads.
        TextsOf(status);
        EXPECT_EQ(Widths(0xFF0000AA), std::vector<int>{c.healthWidth}) << c.name;
        EXPECT_EQ(Widths(0xFFAA0000), std::vector<int>{c.manaWidth}) << c.name;
    }
}

TEST_F(SkillsWindowTest, TheSkillsPageShowsTheNumbersAsTheServerSentThem) {
    Start();
    CStatus* status = Status();
    // As drawn: health 150, mana 20, level 42, magic level 45 with bonus 3 (shown as 45+3),
    // experience 10000000 (shown as 10000k) and rate 1.5.
    status->SetStats(150, 185, 20, 40, 42, 45, 3, 30, 60, 10000000, 1.5f);
    // The first field is drawn and the third is shown as a signed bonus: 45-2, 9+1, and nothing
    // added for 0. The middle 70 appears in the melee tooltip as 30% left.
    status->skills[0] = {45, 70, -2};
    status->skills[1] = {12, 5, 0};
    status->skills[2] = {9, 5, 1};
    // Slot 5 is not drawn, so 777 appears nowhere. Slots 3 and 4 were left unset and show 0.
    status->skills[5] = {777, 5, 0};
    status->skills[6] = {33, 5, 0};
    const std::vector<std::string> texts = TextsOf(status);
    const std::vector<std::string> expected = {
        "Health", "150", "Mana", "20", "Level", "42", "Experience", "10000k", "MagicLevel", "45+3",
        "Melee", "45-2", "Distance", "12", "Defending", "9+1", "Fishing", "0", "Gathering", "0", "Brewing", "33"};
    EXPECT_EQ(texts, expected) << "blanks draw no glyphs; slot 5 is not shown";

    // Keys follow the rows: the first key is experience, +2 is melee and +8 is brewing. +7 belongs
    // to slot 5, which has no tooltip.
    const TooltipRegion* experience = Tooltip(CStatus::kFirstTooltipKey);
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->lines,
              (std::vector<std::string>{"70% left to advance.", "Your current experience rate is 1.5x."}));
    const TooltipRegion* melee = Tooltip(CStatus::kFirstTooltipKey + 2);
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->lines, std::vector<std::string>{"30% left to advance."});
    EXPECT_NE(Tooltip(CStatus::kFirstTooltipKey + 8), nullptr) << "brewing";
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey + 7), nullptr) << "slot 5 has none";

    // With a bonus of 0 the + is dropped, 9999999 is shown in full, and a rate of 1.0 prints as
    // 1x.
    status->SetStats(150, 185, 20, 40, 42, 45, 0, 30, 60, 9999999, 1.0f);
    const std::vector<std::string> again = TextsOf(status);
    // In the drawn texts, index 7 is the experience value and index 9 is the magic level.
    EXPECT_EQ(again[7], "9999999");
    EXPECT_EQ(again[9], "45");
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey)->lines[1], "Your current experience rate is 1x.");
}

TEST_F(SkillsWindowTest, TheTalentsPageAndItsTable) {
    Start();
    CStatus* status = Status();
    status->unusedPoints = 4;
    status->talents[2] = 50;   // Legerity, cap 100: half a bar
    status->talents[3] = 10;   // Expertise, cap 10: full
    status->talents[6] = 100;  // Resistance above its cap of 25: full, not four bars
    CStatus::ShowTalentsPage(status);
    const std::vector<std::string> texts = TextsOf(status);
    // Unused points come first, then the seven talents in index order. Values are drawn as stored,
    // even above their caps.
    EXPECT_EQ(texts, (std::vector<std::string>{"UnusedPoints", "4", "Durability", "0", "Spirituality", "0",
                                               "Legerity", "50", "Expertise", "10", "Aggression", "0",
                                               "Fortification", "0", "Resistance", "100"}));
    const int full = 200 - 47;
    // Seven green bars: 50 of 100 rounds up to 77, 10 of 10 and 100 of 25 are both full at 153,
    // and talents left at zero draw zero width.
    EXPECT_EQ(Widths(0xFF007800), (std::vector<int>{0, 0, (full + 1) / 2, full, 0, 0, full}));
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey + 8), nullptr) << "the skills page's brewing row";
    // Talent keys are one past the talent index, so +4 is Expertise (index 3). The first key
    // belongs to the unused points row.
    ASSERT_NE(Tooltip(CStatus::kFirstTooltipKey + 4), nullptr);
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey + 4)->lines,
              (std::vector<std::string>{"Each point increases your critical hit chance by 0.5pp.",
                                        "The maximum is 10 points."}));
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey)->lines,
              std::vector<std::string>{"Open the Talents Dialog to assign unused talent points."});

    CStatus::ShowSkillsPage(status);
    TextsOf(status);
    // Each page builds only its own tooltips, so switching back removes the talents page's key +7.
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey + 7), nullptr) << "the talents page's Resistance row";

    // 164 is 4 unused points plus 50 + 10 + 100.
    EXPECT_EQ(status->TotalTalentPoints(), 164);
    CStatus empty;
    // A status with nothing set reports 1, not 0.
    EXPECT_EQ(empty.TotalTalentPoints(), 1);
    EXPECT_EQ(CStatus::TalentLimitText(2), "The maximum is 100 points.");
    // Indexes outside 0 to 6 give an empty limit text and an empty description.
    EXPECT_EQ(CStatus::TalentLimitText(7), "");
    EXPECT_EQ(CStatus::TalentLimitText(-1), "");
    EXPECT_EQ(CStatus::TalentDescription(-1), "");
    EXPECT_EQ(CStatus::TalentDescription(7), "");
    EXPECT_EQ(CStatus::TalentDescription(1), "Each point increases your maximum mana by 5.");
}

TEST_F(SkillsWindowTest, TooltipsCoverOnlyTheVisiblePartOfTheirRows) {
    Start();
    CStatus* status = Status();
    status->dialog->SetRect(100, 100, 200, 200);
    status->Update();
    // The content's visible top is 151, while rows are measured from 150.
    const int contentTop = 100 + 51;
    // Rows from the top: Health 23, Mana 23, Level 15, then Experience at 61;
    // its region starts 5 px into the row. Scrolled by 23 steps (69 px) that
    // is 4 px above the content: only the lower 14 px keep a region.
    const struct {
        int position;
        bool region;
        int top;
        int height;
    } cases[] = {{0, true, 100 + 50 + 61 + 5, 18}, {23, true, contentTop, 14}, {30, false, 0, 0}};
    for (const auto& c : cases) {
        status->scrollbar->SetPosition(c.position);
        ASSERT_EQ(status->scrollbar->GetPosition(), c.position);
        TextsOf(status);
        const TooltipRegion* region = Tooltip(CStatus::kFirstTooltipKey);
        EXPECT_EQ(region != nullptr, c.region) << c.position;
        if (!region || !c.region)
            continue;
        EXPECT_EQ(region->y, float(c.top)) << c.position;
        EXPECT_EQ(region->height, float(c.height)) << c.position;
        // The region's x is the window's left + 8 + 5 and its width is the window's width - 45,
        // whatever the scroll.
        EXPECT_EQ(region->x, float(100 + 8 + 5));
        EXPECT_EQ(region->width, float(200 - 45));
    }
    // Rows below the visible content have no region.
    status->scrollbar->SetPosition(0);
    TextsOf(status);
    EXPECT_EQ(Tooltip(CStatus::kFirstTooltipKey + 8), nullptr) << "brewing lies below a 200 px window";
}

// At the bottom of the content a row's tooltip ends where the content is
// clipped (y + height - 18), and a row that starts there has none.
TEST_F(SkillsWindowTest, TooltipsEndWhereTheContentIsClipped) {
    Start();
    CStatus* status = Status();
    // The experience row's region lies from y 216, 18 px high, unscrolled.
    const struct {
        int frameHeight;
        bool region;
        int bottom;  // one past the region's last line
    } cases[] = {{140, true, 100 + 140 - 18}, {134, false, 0}};
    // A 140 px frame clips at 222, cutting the region that starts at 216 down to 6 px. A 134 px
    // frame clips at exactly 216, where the row starts, so no region is made.
    for (const auto& c : cases) {
        status->dialog->SetRect(100, 100, 200, c.frameHeight);
        status->Update();
        TextsOf(status);
        const TooltipRegion* region = Tooltip(CStatus::kFirstTooltipKey);
        EXPECT_EQ(region != nullptr, c.region) << c.frameHeight;
        if (!region || !c.region)
            continue;
        EXPECT_EQ(region->y, 216.0f) << c.frameHeight;
        EXPECT_EQ(region->y + region->height, float(c.bottom)) << c.frameHeight;
    }
}

}  // namespace
