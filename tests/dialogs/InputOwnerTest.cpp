// One input, one owner. The window procedure hands a click or a key to the GUI
// before the main loop hands the same input to the game screen; a dialog that
// the input closed is gone from the GUI by then. The click that closed a
// dialog must not also walk to the ground under it, and the Enter that
// pressed a dialog's Enter button must not also send the chat line.
//
// Every dialog of the game screen with a button that closes it is a row of
// this table; a new dialog adds its row here. The player trade has none: its
// Cancel asks the server, whose end of the trade closes the window.

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "dialogs/character/BrewingDialog.h"
#include "dialogs/character/HotkeyDialog.h"
#include "dialogs/character/OutfitDialog.h"
#include "dialogs/character/QuestLogDialog.h"
#include "dialogs/character/RecipesDialog.h"
#include "dialogs/character/SpellLibraryDialog.h"
#include "dialogs/character/SummonMonsterDialog.h"
#include "dialogs/character/TalentsDialog.h"
#include "dialogs/social/GMBanDialog.h"
#include "dialogs/social/GMWindow.h"
#include "dialogs/social/GuildDialog.h"
#include "dialogs/social/IgnoreList.h"
#include "dialogs/social/NoGuildDialog.h"
#include "dialogs/social/OnlineListDialog.h"
#include "dialogs/social/OpenChannelDialog.h"
#include "dialogs/social/OptionsDialog.h"
#include "dialogs/social/QuitDialog.h"
#include "dialogs/social/ReportDialog.h"
#include "dialogs/social/TutorialDialog.h"
#include "dialogs/social/WelcomeDialog.h"
#include "dialogs/trade/HouseBiddingDialog.h"
#include "dialogs/trade/HouseDialog.h"
#include "dialogs/trade/MarketDialog.h"
#include "dialogs/trade/MoveItemsDialog.h"
#include "dialogs/trade/NpcShopDialog.h"
#include "dialogs/trade/NpcTradeDialog.h"
#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/InputEvent.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/WindowMessages.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITable.h"
#include "engine/gui/GUITextbox.h"
#include "game/ChatLinks.h"
#include "game/ChatLog.h"
#include "game/ChatPane.h"
#include "game/ConfirmDialog.h"
#include "game/ExperienceWindow.h"
#include "game/GameControlIds.h"
#include "game/GameLayers.h"
#include "game/HotkeyBar.h"
#include "game/PagedTextWindow.h"
#include "game/StatusLine.h"
#include "game/ThingActions.h"
#include "game/TipMessages.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "protocol/Protocol.h"
#include "dialogs/trade/TradeWindow.h"
#include "sidewindows/Container.h"
#include "sidewindows/Friends.h"
#include "sidewindows/Inventory.h"
#include "sidewindows/Minimap.h"
#include "sidewindows/Party.h"
#include "sidewindows/SidePanel.h"
#include "sidewindows/WorldMapDialog.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GuiInput.h"
#include "tests/support/GuildWire.h"
#include "tests/support/LoginFixture.h"
#include "world/Camera.h"
#include "world/Creature.h"
#include "world/ItemsCache.h"
#include "world/Tile.h"
#include "world/Map.h"
#include "world/Thing.h"

namespace {

struct ClosingButton {
    const char* name;
    int32_t dialogId;
    const char* caption;  // the button that closes the dialog
    std::function<void(GameInterface&)> open;
    bool enterButton;  // Enter presses that button too
    // The requests the button sends, by opcode (those of a button whose
    // whole purpose is a request).
    std::vector<int> sends = {};
};

void Noop(void*) {}

// A server message, read as the connection hands it over.
void Receive(GameInterface& game, const Bytes& payload) {
    const Bytes frame = Frame(payload);
    InMessage message(frame.data(), int(frame.size()));
    game.protocol->Dispatch(message);
}

void OpenHouse(GameInterface& game) {
    // Level 2 and every right; the invite "Ivo", nothing else.
    Wire house;
    house.U8(0x28).Str("Harbour Lane 4").U16(130).U16(125).U8(7).U8(2).U8(7);
    house.U8(1).Str("Ivo").U8(0).U8(0).U8(0);
    Receive(game, house.bytes);
}

void OpenHouseBidding(GameInterface& game) {
    Receive(game, Wire().U8(0x29).U8(1).U16(1).U32(7).Str("Mill Road 1").Str("Ann").U32(5).U32(100).U32(300).bytes);
}

const int kMove = 0x0E;
const int kNpcTrade = 0x14;
const int kOutfit = 0x0C;
const int kJoinChannel = 0x15;
const int kReport = 0x20;
const int kSummon = 0x29;
const int kTalents = 0x33;
const int kGuild = 0x38;
const int kAddFriend = 0x17;
const int kParty = 0x1B;

// A stack dropped on a square beside the player: the mouse actions keep the
// drag for the dialog, whose "Move" sends it.
void AskToMoveAStack(GameInterface& game) {
    game.thingActions->dragSource = Position{101, 100, 7};
    game.thingActions->dropTarget = Position{101, 99, 7};
    game.moveItems->Show(GameTest::kGround, 5);
}

// The shop stands in the middle, its buttons over the chat area: moved up
// over the game view, where a click would otherwise walk.
void OpenShopOverTheView(GameInterface& game) {
    game.npcShop->Show();
    if (GUIControl* shop = game.gui->FindControl(NpcShopDialog::kDialogId))
        shop->MoveBy(0, -150);
}

// The market as a full listing opens it; its Close lies below the view
// until the player drags the window up.
void OpenMarket(GameInterface& game) {
    Receive(game, Wire().U8(0x2F).U8(1).U32(100).U32(0).bytes);
    if (GUIControl* window = game.gui->FindControl(MarketDialog::kDialogId))
        window->MoveBy(0, -200);
}
// A dialog the market's "My Offers" opens, which stays when the market
// window closes.
void OpenFromOwnOffers(GameInterface& game, void (*open)(MarketDialog&)) {
    OpenMarket(game);
    game.market->SelectTab(MarketDialog::kOwnTab);
    open(*game.market);
    DialogHelper(game.gui, MarketDialog::kDialogId).Close();
}
void OpenSellOffer(GameInterface& game) {
    OpenFromOwnOffers(game, [](MarketDialog& market) { market.OpenSellOffer(GameTest::kGround); });
}
void OpenBuyOffer(GameInterface& game) {
    OpenFromOwnOffers(game, [](MarketDialog& market) { market.OpenBuyOffer(); });
}
void OpenHistory(GameInterface& game) {
    OpenFromOwnOffers(game, [](MarketDialog& market) { market.OpenHistory(); });
}

// A key pressed with Ctrl held, as the main loop hands it to the game screen.
void CtrlKey(GameInterface& game, int key) {
    InputEvent event;
    event.type = InputEvent::KeyDown;
    event.a = key;
    event.modifiers = InputEvent::kCtrlHeld;
    game.HandleEvent(event);
}

// A guild of two ranks and two members, which the player, Aldric, leads.
void OpenGuild(GameInterface& game) {
    GuildData data;
    data.name = "Knights";
    data.ownLevel = 2;
    data.ranks = {{3, 2, 0, "Founder"}, {12, 0, 1, "Recruit"}};
    data.members = {{100, 3, "Aldric", ""}, {101, 12, "Cedric", ""}};
    Receive(game, GuildMessage(data));
}
// The guild window's Close lies over the chat area until it is dragged up.
void OpenGuildOverTheView(GameInterface& game) {
    OpenGuild(game);
    if (GUIControl* window = game.gui->FindControl(GuildDialog::kDialogId))
        window->MoveBy(0, -100);
}
// A small dialog the guild window opens, which stays when the window closes.
void OpenFromGuild(GameInterface& game, void (*open)(GuildDialog&)) {
    OpenGuild(game);
    open(*game.guild);
    game.guild->CloseWindow();
}
void OpenEditMember(GameInterface& game) {
    OpenFromGuild(game, [](GuildDialog& guild) { guild.OpenEditMember(guild.members.back()); });
}
void OpenCreateWar(GameInterface& game) {
    OpenFromGuild(game, [](GuildDialog& guild) {
        guild.OpenCreateWar();
        DialogHelper(guild.gui, GuildDialog::kCreateWarDialogId).Find<GUITextbox>(GuildDialog::kOpponentId)->SetText(
            "Rogues");
    });
}
void OpenEditRanks(GameInterface& game) {
    OpenFromGuild(game, [](GuildDialog& guild) { guild.OpenEditRanks(); });
}

// Ctrl+Y of a game master. The table's close by id leaves the module, which
// the window's own Close frees.
void OpenGmWindow(GameInterface& game) {
    game.CloseOwnedDialog();
    Creature* player = game.map->camera->creature;
    player->privilegeLevel = 3;
    CtrlKey(game, 'Y');
    player->privilegeLevel = 0;
}
// The lookups while typing remember the run's last name: none here, so the
// dialog's frames ask for nothing.
void OpenBanDialog(GameInterface& game) {
    Receive(game, Wire().U8(0x1F).bytes);
    GMBanDialog::Instance()->lastLookupName.clear();
}
// The list asks for its rows on its first frame and then every six seconds:
// on a clock that stands still, only the first frame asks.
void OpenOnlineList(GameInterface&) {
    OnlineListDialog* list = OnlineListDialog::Instance();
    list->clock = [] { return int64_t(1000); };
    list->lastRequest = 0;
    list->Open();
}

// The hotkey bar's click on slot 3 asks for the spell list aloud; the
// server's answer opens the editor.
void OpenHotkeyEditor(GameInterface& game) {
    game.hotkeyDialog->slot = 3;
    game.hotkeyDialog->fightSet = false;
    game.protocol->SendRequestActionList(0);
    Receive(game, Wire().U8(0x26).U8(0).bytes);
}
// The library's Close lies over the chat area until it is dragged up.
void OpenSpellLibrary(GameInterface& game) {
    Receive(game, Wire().U8(0x32).U16(1).U16(0xFFFF).bytes);
    if (GUIControl* window = game.gui->FindControl(GameIds::kSpellLibraryDialog))
        window->MoveBy(0, -100);
}
void OpenOutfit(GameInterface& game) {
    Receive(game, Wire().U8(0x33).U8(1).U8(1).U8(1).U32(10).U8(0).U32(0).U8(0).U32(0).U8(0).bytes);
}
void OpenBrewing(GameInterface& game) { Receive(game, Wire().U8(0x3D).U8(0).bytes); }
// The log the table closed by its id is still the protocol's; its own Close
// ends it, so that the next quest makes a new one. Its Close lies over the
// chat area until it is dragged up.
void OpenQuestLog(GameInterface& game) {
    if (QuestLogDialog* log = game.protocol->questLog)
        log->Close();
    Receive(game, Wire().U8(0x2A).U16(1).U8(0).Str("The Lost Ring").U8(50).U16(0).bytes);
    if (GUIControl* window = game.gui->FindControl(QuestLogDialog::kDialogId))
        window->MoveBy(0, -100);
}
void OpenSummon(GameInterface& game) { Receive(game, Wire().U8(0x2D).U8(1).Str("Rat").U16(20).bytes); }

// Ctrl+R; the module the table's close by id leaves goes first, as the
// dialog's own buttons free it.
void OpenReport(GameInterface& game, const std::string& text) {
    game.CloseReportDialog();
    CtrlKey(game, 'R');
    DialogHelper(game.gui, ReportDialog::kDialogId).Find<GUITextbox>(ReportDialog::kTextBoxId)->SetText(text);
}
// Ctrl+P, a private channel typed.
void OpenChannel(GameInterface& game) {
    CtrlKey(game, 'P');
    DialogHelper(game.gui, OpenChannelDialog::kDialogId).Find<GUITextbox>(OpenChannelDialog::kNameBoxId)->SetText(
        "Bob");
}

// The side windows' name prompts, a name typed.
void OpenAddFriend(GameInterface& game) {
    game.friends->ShowAddDialog();
    DialogHelper(game.gui, Friends::kAddDialogId).Find<GUITextbox>(Friends::kNameBoxId)->SetText("Ivo");
}
void OpenPartyInvite(GameInterface& game) {
    game.party->OpenInviteDialog();
    DialogHelper(game.gui, Party::kInviteDialogId).Find<GUITextbox>(Party::kNameBoxId)->SetText("Ivo");
}
// The world map's menu opens "Add Marker" over the map, which stays open:
// the marker dialog is moved up off the map, over the view.
void OpenAddMarker(GameInterface& game) {
    game.worldMap->Open();
    game.worldMap->OpenAddMarker();
    if (GUIControl* window = game.gui->FindControl(WorldMapDialog::kAddMarkerDialogId))
        window->MoveBy(0, -200);
}

const std::vector<ClosingButton>& Rows() {
    static const std::vector<ClosingButton> rows = {
        {"QuitCancel", QuitDialog::kDialogId, "Cancel", [](GameInterface&) { QuitDialog::Instance()->Show(); },
         true},
        {"ConfirmOk", ConfirmDialog::kDialogId, "OK",
         [](GameInterface&) { ConfirmDialog::Instance()->Show("Title", "Text", &Noop, nullptr); }, false},
        {"ConfirmCancel", ConfirmDialog::kDialogId, "Cancel",
         [](GameInterface&) { ConfirmDialog::Instance()->Show("Title", "Text", &Noop, nullptr); }, false},
        {"WorldMapClose", WorldMapDialog::kDialogId, "Close", [](GameInterface& game) { game.worldMap->Open(); },
         false},
        {"OptionsClose", OptionsDialog::kDialogId, "Close",
         [](GameInterface&) { Client::Instance()->optionsDialog->Open(); }, false},
        {"MoveItemsCancel", MoveItemsDialog::kDialogId, "Cancel",
         [](GameInterface& game) { game.moveItems->Show(GameTest::kGround, 5); }, false},
        // The house management and the house bidding.
        {"HouseSaveAndClose", HouseDialog::kDialogId, "Save & Close", &OpenHouse, true, {0x25}},
        {"HouseCancel", HouseDialog::kDialogId, "Cancel", &OpenHouse, false},
        {"HouseAbandon", HouseDialog::kDialogId, "Abandon",
         [](GameInterface& game) {
             OpenHouse(game);
             HouseDialog::OnOwnershipTab(game.house, 0, 0);
             DialogHelper(game.gui, HouseDialog::kDialogId).Find<GUICheckbox>(GameIds::kHouseAbandonCheck)->checked =
                 true;
             HouseDialog::OnAbandonCheck(game.house, 0, 0);
         },
         false, {0x2F}},
        {"HouseBiddingClose", HouseBiddingDialog::kDialogId, "Close", &OpenHouseBidding, false},
        // No house chosen: the bid sends nothing, the window closes.
        {"HouseBid", HouseBiddingDialog::kDialogId, "Bid Premium Cards", &OpenHouseBidding, false},

        // The merchant's windows, and "Move Items" moving the drag it keeps.
        {"MoveItemsMove", MoveItemsDialog::kDialogId, "Move", &AskToMoveAStack, true, {kMove}},
        {"NpcShopClose", NpcShopDialog::kDialogId, "Close", &OpenShopOverTheView, false},
        {"NpcTradeTrade", NpcTradeDialog::kDialogId, "Trade",
         [](GameInterface&) { NpcTradeDialog::Instance()->Show(); }, true, {kNpcTrade}},
        {"NpcTradeCancel", NpcTradeDialog::kDialogId, "Cancel",
         [](GameInterface&) { NpcTradeDialog::Instance()->Show(); }, false},

        // The item market, its two offer dialogs (whose Create Offer sends
        // the offer) and the history window.
        {"MarketClose", MarketDialog::kDialogId, "Close", &OpenMarket, false},
        {"MarketSellOfferCancel", MarketDialog::kSellDialogId, "Cancel", &OpenSellOffer, false},
        {"MarketSellOfferCreate", MarketDialog::kSellDialogId, "Create Offer", &OpenSellOffer, true, {0x2C}},
        {"MarketBuyOfferCancel", MarketDialog::kBuyDialogId, "Cancel", &OpenBuyOffer, false},
        {"MarketBuyOfferCreate", MarketDialog::kBuyDialogId, "Create Offer", &OpenBuyOffer, true, {0x2C}},
        {"MarketHistoryClose", MarketDialog::kHistoryDialogId, "Close", &OpenHistory, false},

        // The guild window, its three small dialogs (whose Save and Create
        // send the guild request) and the dialog of a player without a guild.
        {"GuildClose", GuildDialog::kDialogId, "Close", &OpenGuildOverTheView, false},
        {"GuildEditMemberSave", GuildDialog::kEditMemberDialogId, "Save", &OpenEditMember, false, {kGuild}},
        {"GuildEditMemberCancel", GuildDialog::kEditMemberDialogId, "Cancel", &OpenEditMember, false},
        {"GuildCreateWarCreate", GuildDialog::kCreateWarDialogId, "Create", &OpenCreateWar, false, {kGuild}},
        {"GuildCreateWarCancel", GuildDialog::kCreateWarDialogId, "Cancel", &OpenCreateWar, false},
        {"GuildEditRanksClose", GuildDialog::kEditRanksDialogId, "Close", &OpenEditRanks, false},
        {"NoGuildClose", NoGuildDialog::kDialogId, "Close",
         [](GameInterface& game) { Receive(game, NoGuildMessage({{7, "Knights"}})); }, false},

        // The game master's window, ban dialog and online list.
        {"GmWindowClose", GMWindow::kDialogId, "Close", &OpenGmWindow, false},
        {"BanClose", GMBanDialog::kDialogId, "Close", &OpenBanDialog, false},
        {"OnlineListClose", OnlineListDialog::kDialogId, "Close", &OpenOnlineList, false},

        // The character's dialogs: the hotkey editor, the spell library, the
        // talents, the outfit, brewing and its recipes, the quest log and the
        // summon list.
        {"HotkeyEditorSave", GameIds::kHotkeyEditor, "Save", &OpenHotkeyEditor, true},
        {"HotkeyEditorCancel", GameIds::kHotkeyEditor, "Cancel", &OpenHotkeyEditor, false},
        {"SpellLibraryClose", GameIds::kSpellLibraryDialog, "Close", &OpenSpellLibrary, false},
        {"TalentsSave", GameIds::kTalentsDialog, "Save", [](GameInterface& game) { CtrlKey(game, 'T'); }, true,
         {kTalents}},
        {"TalentsCancel", GameIds::kTalentsDialog, "Cancel", [](GameInterface& game) { CtrlKey(game, 'T'); },
         false},
        {"OutfitSave", GameIds::kOutfitDialog, "Save", &OpenOutfit, true, {kOutfit}},
        {"OutfitClose", GameIds::kOutfitDialog, "Close", &OpenOutfit, false},
        {"BrewingClose", BrewingDialog::kDialogId, "Close", &OpenBrewing, false},
        {"RecipesClose", RecipesDialog::kDialogId, "Close", [](GameInterface& game) { game.recipes->Show(); },
         false},
        {"QuestLogClose", QuestLogDialog::kDialogId, "Close", &OpenQuestLog, false},
        {"SummonSummon", SummonMonsterDialog::kDialogId, "Summon", &OpenSummon, true, {kSummon}},
        {"SummonCancel", SummonMonsterDialog::kDialogId, "Cancel", &OpenSummon, false},

        // The client's own dialogs: the ignore list, "Open Channel" (whose
        // Open joins), the report (whose Report sends it), the welcome and the
        // completed tutorial.
        {"IgnoreListClose", IgnoreList::kDialogId, "Close",
         [](GameInterface& game) { GameInterface::OpenIgnoreList(&game); }, false},
        {"OpenChannelOpen", OpenChannelDialog::kDialogId, "Open", &OpenChannel, true, {kJoinChannel}},
        {"OpenChannelCancel", OpenChannelDialog::kDialogId, "Cancel", &OpenChannel, false},
        {"ReportReport", ReportDialog::kDialogId, "Report",
         [](GameInterface& game) { OpenReport(game, "A bug at the harbour"); }, false, {kReport}},
        {"ReportCancel", ReportDialog::kDialogId, "Cancel", [](GameInterface& game) { OpenReport(game, ""); },
         false},
        {"WelcomeStart", WelcomeDialog::kDialogId, "Close & Start Playing",
         [](GameInterface& game) { game.welcome->Show(); }, false},
        {"TutorialClose", TutorialDialog::kDialogId, "Close",
         [](GameInterface& game) { Receive(game, Wire().U8(0x3C).bytes); }, false},

        // The side windows' dialogs: "Add Person" and "Invite To Party"
        // (whose Add and Invite send the name) and the world map's "Add
        // Marker".
        {"AddFriendAdd", Friends::kAddDialogId, "Add", &OpenAddFriend, true, {kAddFriend}},
        {"AddFriendCancel", Friends::kAddDialogId, "Cancel", &OpenAddFriend, false},
        {"PartyInviteInvite", Party::kInviteDialogId, "Invite", &OpenPartyInvite, false, {kParty}},
        {"PartyInviteCancel", Party::kInviteDialogId, "Cancel", &OpenPartyInvite, false},
        {"AddMarkerAdd", WorldMapDialog::kAddMarkerDialogId, "Add", &OpenAddMarker, true},
        {"AddMarkerCancel", WorldMapDialog::kAddMarkerDialogId, "Cancel", &OpenAddMarker, false},
    };
    return rows;
}

// The game screen with the player on open ground, and the input as the
// window procedure and the main loop hand it on.
class OwnerTest : public GameTest {
protected:
    // The online list's clock is the run's again.
    ~OwnerTest() override { OnlineListDialog::Instance()->clock = nullptr; }
    GUIManager& gui() { return *client->app->gui; }

    void Enter(const std::string& ini = "") {
        Start(ini);
        StandOnGround();
        DrawFrame();
        Sent();
    }
    // The window procedure's messages first, as a slow frame gets them, then
    // the main loop's handling of what they queued.
    void HandleQueued() {
        KEngine2* app = client->app;
        while (app->HasEvents())
            game().HandleEvent(app->PopEvent());
    }
    // The opcodes of the requests queued since the last call.
    std::vector<int> Sent() {
        Connection* connection = client->protocol->connection;
        std::vector<int> opcodes;
        for (const auto& frame : connection->QueuedFrames())
            opcodes.push_back(frame[2]);
        connection->ClearQueues();
        return opcodes;
    }
    GuiInput input() { return GuiInput(*client->app, fixture.platform.keys); }
};

class InputOwnerTest : public OwnerTest, public ::testing::WithParamInterface<size_t> {
protected:
    const ClosingButton& row() { return Rows()[GetParam()]; }

    // Opens the row's dialog; its closing button, or null. What opening
    // asked the server for (a channel list, an online list) is not the click's.
    GUIButton* Open() {
        row().open(game());
        DrawFrame();
        Sent();
        const GUIControl* dialog = DialogHelper(&gui(), row().dialogId).Dialog();
        if (!dialog)
            return nullptr;
        for (GUIControl* child : dialog->children)
            if (auto* button = dynamic_cast<GUIButton*>(child); button && button->caption == row().caption)
                return button;
        return nullptr;
    }
};

const int kChat = 0x03;
const int kTargets = 0x12;
const int kWalk = 0x1A;

TEST_P(InputOwnerTest, TheClickThatClosesADialogIsTheDialogs) {
    Enter();
    GUIButton* button = Open();
    ASSERT_NE(button, nullptr) << row().name << ": no \"" << row().caption << "\" button";
    const int x = button->x + button->width / 2;
    const int y = button->y + button->height / 2;
    // The same click without the dialog walks: the button lies over the view.
    DialogHelper(&gui(), row().dialogId).Close();
    DrawFrame();
    input().Click(x, y);
    HandleQueued();
    ASSERT_EQ(Sent(), (std::vector<int>{kWalk, kTargets, kWalk})) << row().name << ": the control click";

    ASSERT_NE(Open(), nullptr);
    input().Click(x, y);
    EXPECT_FALSE(DialogHelper(&gui(), row().dialogId).IsOpen()) << row().name << ": the click closed it";
    HandleQueued();
    EXPECT_EQ(Sent(), row().sends) << row().name;
    EXPECT_FALSE(game().thingActions->IsDragging()) << row().name;
    // The next click is the game screen's again.
    DrawFrame();
    input().Click(x, y);
    HandleQueued();
    EXPECT_EQ(Sent(), (std::vector<int>{kWalk, kTargets, kWalk})) << row().name;
}

// The rows whose closing button Enter presses too.
std::vector<size_t> EnterRows() {
    std::vector<size_t> rows;
    for (size_t i = 0; i < Rows().size(); ++i)
        if (Rows()[i].enterButton)
            rows.push_back(i);
    return rows;
}

class EnterOwnerTest : public InputOwnerTest {};

TEST_P(EnterOwnerTest, TheEnterThatPressesADialogsButtonSendsNoChatLine) {
    Enter();
    auto* chat = dynamic_cast<GUITextbox*>(gui().FindControl(GameIds::kChatInput));
    ASSERT_NE(chat, nullptr);
    chat->SetText("hello");
    gui().focus = chat;
    ASSERT_NE(Open(), nullptr);
    input().Char('\r');
    EXPECT_FALSE(DialogHelper(&gui(), row().dialogId).IsOpen()) << row().name << ": Enter closed it";
    HandleQueued();
    EXPECT_EQ(Sent(), row().sends) << row().name;
    EXPECT_EQ(chat->GetText(), "hello");
    // Once the dialog has gone, Enter sends the chat line again.
    DrawFrame();
    gui().focus = chat;
    input().Char('\r');
    HandleQueued();
    EXPECT_EQ(Sent(), std::vector<int>{kChat}) << row().name;
}


// --- The window on top ---
//
// A press, right click, wheel turn, hover or drop on a window belongs to that
// window and to nothing beneath it. Each row opens a window that takes one
// kind of input and names a point on it; another window is laid over the
// point and the input sent there: nothing beneath reacts (no request, no
// window opened or closed, no line in the status line, nothing of the row's
// own state), and the covering window gets the input. With the cover gone,
// the same input reaches the window, so the point is right.
//
// Presses, wheel turns and hovers are covered by a plain dialog that counts
// what it hears. Most drops and right clicks are covered by a window that
// takes drops itself, the merchant's shop (or, over the shop, the hotkey
// editor), since a drop area over a window let the window's rectangle alone
// answer: a drop there goes to the cover, which says so in the chat.

enum class Act { Press, RightClick, Wheel, Drop, Hover };

struct Point {
    int x;
    int y;
};

// A window laid over a point: made, then closed again.
struct CoverWindow {
    std::function<void(GameInterface&, Point)> lay;
    std::function<void(GameInterface&)> remove;
    std::string dropLine;  // what a drop on it writes into the chat
};

struct CoveredWindow {
    const char* name;
    Act act;
    // Opens the window and gives the point.
    std::function<Point(GameInterface&)> open;
    // What the window changes when it takes the input, beside requests,
    // windows and lines.
    std::function<std::string(GameInterface&)> state = [](GameInterface&) { return std::string(); };
    const CoverWindow* cover = nullptr;  // null: a plain dialog
};

// A plain dialog that counts the presses and wheel turns it hears.
class Cover : public GUIDialog {
public:
    static constexpr int32_t kId = 29000;
    void OnMouseDown(int x, int y) override {
        ++presses;
        GUIDialog::OnMouseDown(x, y);
    }
    void OnMouseWheel(int) override { ++wheels; }
    int presses = 0;
    int wheels = 0;
};

template <class T>
std::string Text(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

GUIControl* Window(GameInterface& game, int32_t id) { return game.gui->FindControl(id); }

// A real window shrunk to a square over the point, its controls hidden, so
// that it covers the point and nothing else (the thing dragged there among
// it).
void ShrinkOver(GameInterface& game, int32_t id, Point p) {
    GUIControl* window = Window(game, id);
    window->SetRect(p.x - 15, p.y - 15, 30, 30);
    for (GUIControl* control : window->children)
        control->SetFlag(GUIControl::kHidden);
}

const CoverWindow kShopCover = {
    [](GameInterface& game, Point p) {
        game.npcShop->Show();
        ShrinkOver(game, NpcShopDialog::kDialogId, p);
    },
    [](GameInterface& game) { game.npcShop->CloseWindow(); },
    "Choose the Sell to NPC tab if you want to sell items.",
};

// A point at (dx, dy) of a window found by id.
Point At(GameInterface& game, int32_t id, int dx, int dy) {
    const GUIControl* window = Window(game, id);
    return window ? Point{window->x + dx, window->y + dy} : Point{-1, -1};
}

Point OpenBrewingSizes(GameInterface& game) {
    Receive(game, Wire().U8(0x3D).U8(0).bytes);
    // The middle of the third size box.
    return At(game, BrewingDialog::kDialogId, 120 + 2 * 55 + 20, 40 + 20);
}

// The market, as the full listing opens it, with one offer of the player's.
Point OpenMarketGrid(GameInterface& game) {
    Wire listing;
    listing.U8(0x2F).U8(1).U32(100).U32(1);
    listing.Str("Torch").U8(2).Str("Aldric").U16(130).U32(1).U32(0x40800000).U8(1);
    Receive(game, listing.bytes);
    const GUIControl* window = Window(game, MarketDialog::kDialogId);
    const auto [x, y] = MarketDialog::GridCell(window->x, window->y, 5);
    return {x + 20, y + 20};
}

// The market's "My Offers": a point on the row of the player's own offer.
Point OpenOwnOffers(GameInterface& game) {
    OpenMarketGrid(game);
    game.market->SelectTab(MarketDialog::kOwnTab);
    const auto* table = dynamic_cast<GUITable*>(Window(game, MarketDialog::kOffersTable));
    for (int y = table->y; y < table->y + table->height; ++y)
        if (table->RowAt(table->x + 20, y))
            return {table->x + 20, y + 5};
    return {-1, -1};
}

// A trade with one own item: the item's cell.
Point OpenTradeItem(GameInterface& game) {
    Receive(game, Wire().U8(0x20).Str("Bob").bytes);
    Receive(game, Wire().U8(0x21).U8(0).U8(0).U8(0).U16(403).U8(1).U8(0).U16(0xFFFF).U16(0xFFFF).bytes);
    return At(game, TradeWindow::kDialogId, 30, 60);
}

// The empty part of the own box of a trade.
Point OpenTradeBox(GameInterface& game) {
    OpenTradeItem(game);
    return At(game, TradeWindow::kDialogId, 300, 125);
}

Point OpenHotkeyEditorArea(GameInterface& game) {
    OpenHotkeyEditor(game);
    return At(game, GameIds::kHotkeyEditor, 200, 395);
}

// The hotkey editor over the shop: a thing without a name is no action.
const CoverWindow kHotkeyEditorCover = {
    [](GameInterface& game, Point p) {
        OpenHotkeyEditor(game);
        ShrinkOver(game, GameIds::kHotkeyEditor, p);
    },
    [](GameInterface& game) { game.hotkeyDialog->Close(); },
    "This item is not usable.",
};

std::string HotkeyActions(GameInterface& game) {
    const auto* list = dynamic_cast<GUISelect*>(game.gui->FindControl(GameIds::kHotkeyList));
    return list ? Text(list->items.size()) : std::string("-");
}

Point InventoryCell(GameInterface& game) {
    const InventorySlot* slot = game.inventory->VisibleSlots().front();
    return {game.inventory->dialog->x + slot->x + 20, game.inventory->dialog->y + slot->y + 20};
}

// A container of 60 items, so that its scroll bar moves: its first cell.
Point ContainerCell(GameInterface& game) {
    Wire open;
    open.U8(0x0d).U8(0).U32(2853).Str("Bag").U8(0).U8(0).U8(60).U8(60);
    for (int i = 0; i < 60; ++i)
        open.U16(403).U8(1);
    Receive(game, open.bytes);
    game.Update();
    int x = 0;
    int y = 0;
    game.containers[0]->CellPosition(0, x, y);
    return {x + 15, y + 15};
}

std::string ContainerScroll(GameInterface& game) {
    const Container* bag = game.containers[0];
    return bag && bag->scrollbar ? Text(bag->scrollbar->GetPosition()) : std::string("-");
}

Point MinimapArea(GameInterface& game) {
    const GUIControl* window = game.minimap->dialog;
    return {window->x + window->width / 2, window->y + 60};
}

std::string MinimapView(GameInterface& game) {
    return Text(game.minimap->zoom) + "/" + Text(game.minimap->centreX) + "," + Text(game.minimap->centreY);
}

Point WorldMapArea(GameInterface& game) {
    game.worldMap->Open();
    return At(game, WorldMapDialog::kDialogId, 200, 150);
}

std::string WorldMapView(GameInterface& game) {
    return Text(game.worldMap->zoom) + "/" + Text(game.worldMap->centerX) + "," + Text(game.worldMap->centerY);
}

// In the list, below the tab buttons: a right click there opens no menu.
Point FriendsList(GameInterface& game) { return {game.friends->dialog->x + 30, game.friends->dialog->y + 60}; }

Point PartyList(GameInterface& game) {
    game.party->SetMember("Cedric", 1, 50, 50);
    game.party->ShowMembers();
    game.Update();
    return {game.party->dialog->x + 30, game.party->dialog->y + 30};
}

Point HotkeyBarSlot(GameInterface& game) {
    const ::HotkeySlot& slot = game.hotkeyBar->mainRow[1];
    return {int(slot.x) + 15, int(slot.y) + 15};
}

// A line of Ann's in the active chat pane.
Point ChatLine(GameInterface& game) {
    ChatLog::Instance()->AddMessage("Ann", "Main", 1, "hello");
    game.Update();
    const ChatPane* pane = ChatLog::Instance()->ActivePane();
    const GUITextbox* box = pane->box;
    std::string name;
    for (int y = box->y; y < box->y + box->height; ++y)
        if (ChatLineSpeaker(pane->LineAt(box->x + 40, y), name))
            return {box->x + 40, y};
    return {-1, -1};
}

// The book open on a text of five pages: its "Page 3 >".
Point BookForward(GameInterface& game) {
    game.pagedText->Show("one|two|three|four|five");
    const Map& map = *game.map;
    const int cx = map.viewX + Map::kViewColumns * map.tileWidth / 2;
    const int cy = map.viewY + Map::kViewRows * map.tileHeight / 2;
    return {cx + 200, cy + 125};
}

// The experience calculator's header, which expands it.
Point CalculatorHeader(GameInterface& game) { return {game.map->viewX + 100, game.map->viewY + 15}; }

// A tip over the view, faded in: its close button.
Point TipClose(GameInterface& game) {
    game.tipMessages->Add(0, "Tip", "A tip", GameTest::kHome.x, GameTest::kHome.y + 2, GameTest::kHome.z);
    game.tipMessages->tips.back()->created = GetTicks() - 2000;
    int x = 0;
    int y = 0;
    game.tipMessages->ScreenPosition(*game.tipMessages->tips.back(), x, y);
    return {x + 110, y + 45};
}

// The talents' first icon, which shows its description.
Point TalentIcon(GameInterface& game) {
    game.talents->Show();
    return At(game, GameIds::kTalentsDialog, 29, 95);
}

std::string TalentTip(GameInterface& game) {
    std::string lines;
    if (game.talents->tooltip)
        for (const std::string& line : game.talents->tooltip->lines)
            lines += line + "/";
    return lines;
}

// A rat on a square (none if one of that id is there already): the middle
// of the square on screen.
Point RatAt(GameInterface& game, const Position& at, uint32_t id = 0x40000001) {
    Map& map = *game.map;
    if (!map.FindCreature(id)) {
        auto* rat = new Creature(&map);
        rat->id = int32_t(id);
        rat->name = "Rat";
        rat->SetPosition(at.x, at.y, at.z);
        map.AddCreature(rat);
        map.GetOrCreateTile(at)->AddThing(rat);
    }
    return {map.viewX + (at.x - map.camera->GetX()) * map.tileWidth + map.tileWidth / 2,
            map.viewY + (at.y - map.camera->GetY()) * map.tileHeight + map.tileHeight / 2};
}

// A creature beside the player, which the mouse points at.
Point CreatureSquare(GameInterface& game) {
    return RatAt(game, {GameTest::kHome.x + 2, GameTest::kHome.y, GameTest::kHome.z});
}

std::string Nothing(GameInterface&) { return std::string(); }

const std::vector<CoveredWindow>& CoveredWindows() {
    static const std::vector<CoveredWindow> rows = {
        // Presses.
        {"BrewingSizePress", Act::Press, &OpenBrewingSizes,
         [](GameInterface& game) { return Text(game.brewing->potionSize); }},
        {"MarketGridPress", Act::Press, &OpenMarketGrid,
         [](GameInterface& game) { return Text(game.market->currentCategory); }},
        {"HotkeyBarSlotPress", Act::Press, &HotkeyBarSlot},
        {"MinimapPress", Act::Press, &MinimapArea},
        {"WorldMapDrag", Act::Press, &WorldMapArea, &WorldMapView},
        {"BookPagePress", Act::Press, &BookForward,
         [](GameInterface& game) { return Text(game.pagedText->pageIndex); }},
        {"CalculatorPress", Act::Press, &CalculatorHeader,
         [](GameInterface& game) { return Text(game.experienceWindow->expanded); }},
        {"TipClosePress", Act::Press, &TipClose,
         [](GameInterface& game) { return Text(game.tipMessages->tips.back()->created); }},

        // Right clicks.
        {"TradeItemRightClick", Act::RightClick, &OpenTradeItem, Nothing, &kShopCover},
        {"MarketOwnOfferRightClick", Act::RightClick, &OpenOwnOffers, Nothing, &kShopCover},
        {"InventorySlotRightClick", Act::RightClick, &InventoryCell, Nothing, &kShopCover},
        {"ContainerSlotRightClick", Act::RightClick, &ContainerCell, Nothing, &kShopCover},
        {"FriendsRightClick", Act::RightClick, &FriendsList},
        {"PartyRightClick", Act::RightClick, &PartyList},
        {"MinimapRightDrag", Act::RightClick, &MinimapArea, &MinimapView},
        {"WorldMapRightClick", Act::RightClick, &WorldMapArea},
        {"HotkeyBarSlotRightClick", Act::RightClick, &HotkeyBarSlot},
        {"ChatLineRightClick", Act::RightClick, &ChatLine},

        // Wheel turns.
        {"MinimapWheel", Act::Wheel, &MinimapArea, &MinimapView},
        {"WorldMapWheel", Act::Wheel, &WorldMapArea, &WorldMapView},
        {"ContainerWheel", Act::Wheel, &ContainerCell, &ContainerScroll},

        // Drops of a thing dragged from the ground.
        {"TradeBoxDrop", Act::Drop, &OpenTradeBox, Nothing, &kShopCover},
        {"MarketDrop", Act::Drop, &OpenOwnOffers, Nothing, &kShopCover},
        {"NpcShopDrop", Act::Drop,
         [](GameInterface& game) {
             game.npcShop->Show();
             return At(game, NpcShopDialog::kDialogId, 200, 200);
         },
         Nothing, &kHotkeyEditorCover},
        {"BrewingDrop", Act::Drop,
         [](GameInterface& game) {
             OpenBrewingSizes(game);
             return At(game, BrewingDialog::kDialogId, 30, 150);
         },
         Nothing, &kShopCover},
        // Every drop area used to be asked before the editor's: a plain
        // dialog over it is the case that reached it.
        {"HotkeyEditorDrop", Act::Drop, &OpenHotkeyEditorArea, &HotkeyActions},
        {"InventorySlotDrop", Act::Drop, &InventoryCell, Nothing, &kShopCover},
        {"ContainerSlotDrop", Act::Drop, &ContainerCell, Nothing, &kShopCover},

        // Hover highlights.
        {"BrewingSizeHover", Act::Hover, &OpenBrewingSizes,
         [](GameInterface& game) { return Text(game.brewing->hoveredSize); }},
        {"MarketGridHover", Act::Hover, &OpenMarketGrid,
         [](GameInterface& game) { return Text(game.market->hoveredCategory); }},
        {"TalentIconHover", Act::Hover, &TalentIcon, &TalentTip},
        {"CreatureHover", Act::Hover, &CreatureSquare,
         [](GameInterface& game) { return Text(game.map->hoverTargetId); }},
    };
    return rows;
}

class CoveredInputTest : public InputOwnerTest {
protected:
    const CoveredWindow& covered() { return CoveredWindows()[GetParam()]; }

    // One pass of the main loop: the update, then the drawing.
    void Frame() {
        game().Update();
        DrawFrame();
    }
    // The cell of a torch in a container of its own, to drag from.
    Point source{-1, -1};
    Point Torch() {
        Receive(game(), Wire().U8(0x0d).U8(5).U32(2853).Str("Pouch").U8(0).U8(0).U8(1).U8(1).U16(403).U8(1).bytes);
        Frame();
        int x = 0;
        int y = 0;
        game().containers[5]->CellPosition(0, x, y);
        return {x + 15, y + 15};
    }
    void Send(Act act, Point p) {
        GuiInput in = input();
        switch (act) {
        case Act::Press:
            in.Move(p.x, p.y);
            HandleQueued();
            Frame();
            in.Down(p.x, p.y);
            in.Move(p.x + 4, p.y + 4);
            in.Up(p.x + 4, p.y + 4);
            break;
        case Act::RightClick:
            in.Move(p.x, p.y);
            HandleQueued();
            Frame();
            Event(InputEvent::RightDown, p.x, p.y);
            Event(InputEvent::MouseMove, p.x + 4, p.y + 4);
            Event(InputEvent::RightUp, p.x + 4, p.y + 4);
            break;
        case Act::Wheel:
            in.Move(p.x, p.y);
            in.Wheel(1);
            break;
        case Act::Drop: {
            const Point from = source;
            ASSERT_EQ(gui().ControlAt(float(from.x), float(from.y)), game().containers[5]->dialog);
            in.Move(from.x, from.y);
            in.Down(from.x, from.y);
            in.Move(p.x, p.y);
            in.Up(p.x, p.y);
            break;
        }
        case Act::Hover:
            in.Move(p.x, p.y);
            break;
        }
        HandleQueued();
        Frame();
    }
    // The windows open (the cover's aside), the status line and the row's own
    // state.
    std::string Snapshot() {
        const int32_t coverId = CoverId();
        std::string text = "windows";
        for (const GUIControl* control : gui().root->children)
            if (!control->IsPendingDeletion() && !control->HasFlag(GUIControl::kHidden) && control->id != coverId)
                text += " " + Text(control->id);
        text += "\nstatus " + StatusLine::Instance()->statusText;
        text += "\nstate " + covered().state(game());
        return text;
    }
    // The lines of every chat pane, each after its pane's name.
    static std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        for (const ChatPane* pane : ChatLog::Instance()->Panes()) {
            std::istringstream text(pane->box ? pane->box->GetText() : std::string());
            for (std::string line; std::getline(text, line);)
                lines.push_back(pane->name + ": " + line);
        }
        return lines;
    }
    // after is before with one line more, which holds text.
    static ::testing::AssertionResult OneLineAdded(const std::vector<std::string>& before,
                                                   const std::vector<std::string>& after, const std::string& text) {
        if (after.size() != before.size() + 1)
            return ::testing::AssertionFailure() << before.size() << " lines became " << after.size();
        size_t added = 0;
        while (added < before.size() && before[added] == after[added])
            ++added;
        std::vector<std::string> rest = after;
        rest.erase(rest.begin() + std::ptrdiff_t(added));
        if (rest != before || after[added].find(text) == std::string::npos)
            return ::testing::AssertionFailure() << "added \"" << after[added] << "\" and changed others";
        return ::testing::AssertionSuccess();
    }
    int32_t CoverId() {
        if (covered().cover == &kShopCover)
            return NpcShopDialog::kDialogId;
        if (covered().cover == &kHotkeyEditorCover)
            return GameIds::kHotkeyEditor;
        return Cover::kId;
    }
};

TEST_P(CoveredInputTest, InputOnACoveredWindowReachesOnlyTheWindowOverIt) {
    Enter();
    Frame();  // the side panels stack their windows
    const Point p = covered().open(game());
    ASSERT_GE(p.x, 0) << covered().name << ": no point";
    if (covered().act == Act::Drop)
        source = Torch();
    Frame();
    Frame();
    Sent();
    const std::string before = Snapshot();
    const std::vector<std::string> chatBefore = Chat();

    Cover* cover = nullptr;
    if (covered().cover) {
        covered().cover->lay(game(), p);
        Sent();  // what opening it asked for is not the input's
    } else {
        cover = new Cover();
        cover->id = Cover::kId;
        cover->SetRect(p.x - 15, p.y - 15, 30, 30);
        gui().AddControl(cover);
    }
    Frame();
    Send(covered().act, p);
    EXPECT_EQ(Sent(), std::vector<int>{}) << covered().name;
    EXPECT_EQ(Snapshot(), before) << covered().name;
    // The cover gets the input: a drop on a cover that takes drops writes its
    // one line, and the window beneath writes none.
    if (cover && covered().act == Act::Press) {
        EXPECT_EQ(cover->presses, 1) << covered().name;
    }
    if (cover && covered().act == Act::Wheel) {
        EXPECT_EQ(cover->wheels, 1) << covered().name;
    }
    if (covered().cover && covered().act == Act::Drop) {
        EXPECT_TRUE(OneLineAdded(chatBefore, Chat(), covered().cover->dropLine)) << covered().name;
    } else {
        EXPECT_EQ(Chat(), chatBefore) << covered().name;
    }

    // The same input without the cover reaches the window.
    if (covered().cover)
        covered().cover->remove(game());
    else
        gui().DeleteLater(Cover::kId);
    Frame();
    const std::vector<std::string> chatUncovered = Chat();
    Send(covered().act, p);
    const std::vector<int> sent = Sent();
    EXPECT_TRUE(!sent.empty() || Snapshot() != before || Chat() != chatUncovered)
        << covered().name << ": the window takes the input uncovered";
}

std::string CoveredName(const ::testing::TestParamInfo<size_t>& info) { return CoveredWindows()[info.param].name; }

INSTANTIATE_TEST_SUITE_P(EveryWindowThatTakesInput, CoveredInputTest,
                         ::testing::Range<size_t>(0, CoveredWindows().size()), CoveredName);


// --- Releases, menus, tooltips and the screen's layers ---
//
// The window on top decides for every input, not only for presses: a release
// acts only where nothing was laid over its point since the press, a menu
// shields what lies beneath it, a tooltip shows only where its window lies on
// top, and what the game screen paints over the field (its side panels, the
// chat area, the tips) takes the input there, as drawn.

const int kAttack = 0x12;

// Two rats beside the player, so that a right click offers a menu of them.
Point TwoRats(GameInterface& game) {
    const Position at{GameTest::kHome.x + 2, GameTest::kHome.y, GameTest::kHome.z};
    RatAt(game, at, 0x40000001);
    return RatAt(game, at, 0x40000002);
}

// The middle of a menu's row.
Point MenuRow(const GUIControl& menu, int row) { return {menu.x + 40, menu.y + 3 + 20 * row + 10}; }

class WindowOnTopTest : public OwnerTest {
protected:
    // A right click that the window procedure and the main loop both hear.
    void RightClick(Point p) {
        input().Move(p.x, p.y);
        HandleQueued();
        DrawFrame();
        Event(InputEvent::RightDown, p.x, p.y);
        Event(InputEvent::RightUp, p.x, p.y);
        DrawFrame();
    }
    void Click(Point p) {
        input().Click(p.x, p.y);
        HandleQueued();
        DrawFrame();
    }
    // A plain dialog over the point, as the server or a key opens one.
    Cover* LayCover(Point p) {
        auto* cover = new Cover();
        cover->id = Cover::kId;
        cover->SetRect(p.x - 15, p.y - 15, 30, 30);
        gui().AddControl(cover);
        return cover;
    }
    // The creature menu, its first attack row's point.
    Point OpenCreatureMenu() {
        RightClick(TwoRats(game()));
        const GUIControl* menu = gui().FindControl(GameIds::kContextMenu);
        return menu ? MenuRow(*menu, 1) : Point{-1, -1};
    }
};

// A menu left open, a dialog opened over it: the menu closes as the dialog
// opens, so the click on the dialog is the dialog's, and chooses no row of
// the menu that lay beneath.
TEST_F(WindowOnTopTest, ADialogOpenedOverAnOpenMenuClosesItAndTakesTheClick) {
    const struct {
        const char* name;
        std::function<Point()> openMenu;
        // What the row does: its attack, or the marker dialog it opens.
        std::function<bool()> chosen;
    } rows[] = {
        {"creature menu", [this] { return OpenCreatureMenu(); },
         [this] {
             const std::vector<int> sent = Sent();
             return std::find(sent.begin(), sent.end(), kAttack) != sent.end();
         }},
        {"world map menu",
         [this] {
             const Point p = WorldMapArea(game());
             DrawFrame();
             RightClick(p);
             const GUIControl* menu = gui().FindControl(WorldMapDialog::kMenuId);
             return menu ? MenuRow(*menu, 0) : Point{-1, -1};
         },
         [this] { return DialogHelper(&gui(), WorldMapDialog::kAddMarkerDialogId).IsOpen(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Enter();
        Point p = row.openMenu();
        ASSERT_GE(p.x, 0) << "no menu";
        Sent();
        Cover* cover = LayCover(p);
        EXPECT_EQ(gui().openMenu, nullptr) << "the menu closes as the dialog opens over it";
        DrawFrame();
        Click(p);
        EXPECT_FALSE(row.chosen());
        EXPECT_EQ(cover->presses, 1) << "the click is the dialog's";

        // Without the dialog the same click chooses the row.
        gui().DeleteLater(Cover::kId);
        p = row.openMenu();
        Sent();
        Click(p);
        EXPECT_TRUE(row.chosen());
        fixture.client.reset();
    }
}

// The server opens the summon list while a creature menu is open: the
// player's click on its "Cancel" closes the list at once, and a dialog a key
// opens closes the menu as well.
TEST_F(WindowOnTopTest, ADialogTheServerOrAKeyOpensClosesTheOpenMenu) {
    Enter();
    ASSERT_GE(OpenCreatureMenu().x, 0);
    OpenSummon(game());
    EXPECT_EQ(gui().openMenu, nullptr);
    DrawFrame();
    const GUIButton* cancel = nullptr;
    for (GUIControl* control : gui().FindControl(GameIds::kSummonDialog)->CollectDescendants())
        if (auto* button = dynamic_cast<GUIButton*>(control); button && button->caption == "Cancel")
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    Click({cancel->x + cancel->width / 2, cancel->y + cancel->height / 2});
    EXPECT_FALSE(DialogHelper(&gui(), GameIds::kSummonDialog).IsOpen()) << "one click closes the list";

    ASSERT_GE(OpenCreatureMenu().x, 0);
    CtrlKey(game(), 'T');
    EXPECT_TRUE(DialogHelper(&gui(), GameIds::kTalentsDialog).IsOpen());
    EXPECT_EQ(gui().openMenu, nullptr) << "the talents opened by Ctrl+T";
}

// A button pressed, then a dialog opened over it: the release on the dialog
// fires nothing beneath.
TEST_F(WindowOnTopTest, AButtonCoveredBetweenPressAndReleaseDoesNotFire) {
    Enter();
    const GUIControl* button = gui().FindControl(GameIds::kIgnoreListButton);
    ASSERT_NE(button, nullptr);
    const Point p{button->x + button->width / 2, button->y + button->height / 2};
    GuiInput in = input();
    in.Move(p.x, p.y);
    in.Down(p.x, p.y);
    LayCover(p);
    in.Up(p.x, p.y);
    HandleQueued();
    DrawFrame();
    EXPECT_FALSE(DialogHelper(&gui(), GameIds::kIgnoreListDialog).IsOpen());

    gui().DeleteLater(Cover::kId);
    DrawFrame();
    Click(p);
    EXPECT_TRUE(DialogHelper(&gui(), GameIds::kIgnoreListDialog).IsOpen()) << "uncovered, it opens the list";
}

// A menu whose row lies over a plain control: the click chooses the row, and
// the control beneath hears nothing of it.
TEST_F(WindowOnTopTest, AMenuRowOverAChatButtonTakesTheClickAlone) {
    Enter();
    ASSERT_GE(OpenCreatureMenu().x, 0);
    GUIControl* menu = gui().FindControl(GameIds::kContextMenu);
    const GUIControl* button = gui().FindControl(GameIds::kIgnoreListButton);
    ASSERT_TRUE(menu && button);
    // The first attack row over the button.
    const Point row = MenuRow(*menu, 1);
    const Point target{button->x + button->width / 2, button->y + button->height / 2};
    menu->MoveBy(target.x - row.x, target.y - row.y);
    Sent();
    Click(target);
    EXPECT_EQ(Sent(), std::vector<int>{kAttack});
    EXPECT_FALSE(DialogHelper(&gui(), GameIds::kIgnoreListDialog).IsOpen());
}

// A stack of coins on a square, to drag; the record goes with the test.
class HeldPressTest : public WindowOnTopTest {
protected:
    static constexpr int kCoins = 4030;
    ~HeldPressTest() override { ItemsCache::Instance()->Set(nullptr, uint16_t(kCoins)); }
    Point CoinsAt(const Position& at) {
        auto* record = new ItemRecord();
        record->name = "gold coin";
        record->flags = kItemClickTarget | kItemStackable;
        ItemsCache::Instance()->Set(record, uint16_t(kCoins));
        // On top of the ground.
        game().map->GetOrCreateTile(at)->items.push_back(new Thing(kCoins, 5));
        return {ScreenX(at.x) + 11, ScreenY(at.y) + 11};
    }
    // A drag of something a button holds, under way.
    struct Hold {
        const char* name;
        std::function<Point()> press;  // a point where the press begins it
        int dx, dy;                    // the move that follows
        bool right;                    // the right button holds it
        // The creatures on the field stay where they were under the pointer:
        // no window held follows it, no edge held resizes the field.
        bool fieldStays;
        std::function<bool()> held;
    };
    std::vector<Hold> Holds() {
        const auto friendsTitle = [this] {
            game().Update();
            DrawFrame();
            return Point{game().friends->dialog->x + 30, game().friends->dialog->y + 8};
        };
        // The first point of a row where the layer lies on top.
        const auto onLayer = [this](const ScreenLayer* layer, int x0, int x1, int y0, int y1) {
            game().Update();
            DrawFrame();
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (gui().WindowAt(x, y).layer == layer)
                        return Point{x, y};
            return Point{-1, -1};
        };
        return {
            {"a side window by its title", friendsTitle, 20, 30, false, false,
             [this] { return game().friends->dialog->dragging; }},
            {"a scroll bar's thumb",
             [this] {
                 ContainerCell(game());
                 DrawFrame();
                 const PixelRect thumb = game().containers[0]->scrollbar->ThumbRect();
                 return Point{(thumb.left + thumb.right) / 2, thumb.top + 2};
             },
             0, 10, false, true, [this] { return game().containers[0]->scrollbar->dragging; }},
            {"coins from the field",
             [this] { return CoinsAt({GameTest::kHome.x + 1, GameTest::kHome.y - 1, GameTest::kHome.z}); }, 12, 0,
             false, true, [this] { return game().thingActions->IsDragging(); }},
            {"the chat area's edge",
             [=] {
                 const int top = client->app->clientHeight - game().chatHeight;
                 return onLayer(game().chatArea, 0, client->app->clientWidth - 1, top, top);
             },
             0, -20, false, false, [this] { return game().chatResizeAnchor != 0; }},
            {"the right panel's edge",
             [=] {
                 const int edge = client->app->clientWidth - game().rightPanel->GetWidth() + 1;
                 return onLayer(game().rightPanel, edge, edge, 0, client->app->clientHeight - 1);
             },
             -20, 0, false, false, [this] { return game().rightPanel->resizing != 0; }},
            {"the minimap, right",
             [this] {
                 game().Update();
                 DrawFrame();
                 return MinimapArea(game());
             },
             15, 10, true, false, [this] { return game().minimap->dragging; }},
        };
    }
    void Begin(const Hold& hold) {
        const Point p = hold.press();
        ASSERT_GE(p.x, 0) << "no point";
        GuiInput in = input();
        in.Move(p.x, p.y);
        HandleQueued();
        DrawFrame();
        if (hold.right)
            in.RightDown(p.x, p.y);
        else
            in.Down(p.x, p.y);
        in.Move(p.x + hold.dx, p.y + hold.dy);
        HandleQueued();
        DrawFrame();
        ASSERT_TRUE(hold.held()) << "the drag began";
    }
};

// A release the window never sees (a platform box took it, another window
// took the mouse, the focus went) ends every held drag as a release would,
// without acting: the next mouse message that shows the button up, the lost
// capture or the lost focus lets go. A side window dragged on would come to
// the front every frame and close each menu the player opens; a menu opened
// afterwards stays open.
TEST_F(HeldPressTest, AHeldDragEndsWhenItsButtonIsUp) {
    enum class Lost { Move, Capture, Focus };
    const char* const lostNames[] = {"a move without the button", "the capture taken", "the focus gone"};
    for (Lost lost : {Lost::Move, Lost::Capture, Lost::Focus}) {
        for (size_t i = 0; i < Holds().size(); ++i) {
            Enter();
            const Hold hold = Holds()[i];
            SCOPED_TRACE(std::string(hold.name) + ", " + lostNames[int(lost)]);
            Begin(hold);
            const Point rats = TwoRats(game());
            GuiInput in = input();
            if (lost == Lost::Move) {
                in.LoseReleases(rats.x, rats.y);
            } else if (lost == Lost::Capture) {
                client->app->HandleMessage(wm::kCaptureChanged, 0, 0x4321);
            } else {
                client->app->HandleMessage(wm::kKillFocus, 0, 0);
                client->app->HandleMessage(wm::kSetFocus, 0, 0);
            }
            in.Move(rats.x, rats.y);
            HandleQueued();
            DrawFrame();
            EXPECT_FALSE(hold.held()) << "let go";
            Sent();
            RightClick(rats);
            game().Update();
            DrawFrame();
            EXPECT_NE(gui().openMenu, nullptr) << "the menu stays open";
            EXPECT_EQ(Sent(), std::vector<int>{}) << "nothing dropped, nothing else asked";
            fixture.client.reset();
        }
    }
}

// A release belongs to its press: with a drag under way, a right click opens
// the creatures' menu, and the left button released over one of its rows
// neither chooses the row nor drops what was dragged on the field beneath;
// the drag ended as the menu opened, and the menu waits for a click of its
// own, which chooses the row.
TEST_F(HeldPressTest, AMenuRowIsChosenOnlyByAReleaseWhosePressWasOnIt) {
    for (size_t i = 0; i < Holds().size(); ++i) {
        // A right press would open the menu itself.
        const Hold hold = Holds()[i];
        if (hold.right || !hold.fieldStays)
            continue;
        Enter();
        SCOPED_TRACE(hold.name);
        Begin(hold);
        // The right click, while the left button is held.
        const Point rats = TwoRats(game());
        GuiInput in = input();
        in.RightClick(rats.x, rats.y);
        HandleQueued();
        DrawFrame();
        const GUIControl* menu = gui().FindControl(GameIds::kContextMenu);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(hold.held()) << "the drag ended as the menu opened";
        const Point row = MenuRow(*menu, 1);
        Sent();
        in.Up(row.x, row.y);
        HandleQueued();
        DrawFrame();
        EXPECT_EQ(Sent(), std::vector<int>{}) << "no attack, no move";
        EXPECT_NE(gui().openMenu, nullptr) << "the menu waits";
        Click(row);
        EXPECT_EQ(Sent(), std::vector<int>{kAttack}) << "its own click chooses";
        fixture.client.reset();
    }
}

// A right release on a hotkey slot opens its editor (asking for the spell
// list) only when its press was on the bar too: a right press that attacked
// a creature and was let go over a slot asks for nothing.
TEST_F(WindowOnTopTest, ARightReleaseOpensASlotsEditorOnlyAfterAPressOnTheBar) {
    const int kActionList = 0x22;
    Enter();
    game().Update();
    DrawFrame();
    const Point slot = HotkeyBarSlot(game());
    const Point rat = CreatureSquare(game());
    DrawFrame();
    GuiInput in = input();
    in.RightDown(rat.x, rat.y);
    HandleQueued();
    EXPECT_EQ(Sent(), std::vector<int>{kAttack});
    in.RightUp(slot.x, slot.y);
    HandleQueued();
    EXPECT_EQ(Sent(), std::vector<int>{}) << "the press was the rat's";
    in.RightClick(slot.x, slot.y);
    HandleQueued();
    EXPECT_EQ(Sent(), std::vector<int>{kActionList}) << "a right click of the slot's own";
}

// With a menu or the book open, a press of any button beside it closes it
// and does nothing else, on a control of the GUI and on the game screen alike,
// and so does the release that ends it; the same click with nothing open
// acts.
TEST_F(WindowOnTopTest, APressOfAnyButtonBesideAnOpenMenuOrTheBookOnlyClosesIt) {
    enum class Popup { Menu, Book };
    enum class Button { Left, Right, RightHeld, Middle };  // RightHeld: a press alone
    // A button of the chat or the Actions window, laid out.
    const auto button = [this](int32_t id) {
        return [this, id] {
            game().Update();
            DrawFrame();
            const GUIControl* button = gui().FindControl(id);
            return Point{button->x + button->width / 2, button->y + button->height / 2};
        };
    };
    const auto backpack = [this] {
        game().Update();
        DrawFrame();
        const PixelRect cell = game().inventory->CellRect(*game().inventory->FindSlot(8, false));
        return Point{cell.left + 20, cell.top + 20};
    };
    const auto hotkeyEditor = [this] { return Text(DialogHelper(&gui(), GameIds::kHotkeyEditor).IsOpen()); };
    const auto none = [] { return std::string(); };
    const struct {
        const char* name;
        Popup popup;
        Button button;
        std::function<Point()> point;  // opens what lies there
        // What the press changes beside requests and windows.
        std::function<std::string()> state;
    } rows[] = {
        {"the ignore-list button", Popup::Menu, Button::Left, button(GameIds::kIgnoreListButton), none},
        {"a hotkey slot, left", Popup::Menu, Button::Left, [this] { return HotkeyBarSlot(game()); }, none},
        {"an own offer, right", Popup::Menu, Button::Right, [this] { return OpenOwnOffers(game()); }, none},
        {"a hotkey slot, right", Popup::Menu, Button::Right, [this] { return HotkeyBarSlot(game()); },
         hotkeyEditor},
        {"the backpack, right", Popup::Menu, Button::Right, backpack, none},
        {"a chat line, right", Popup::Menu, Button::Right, [this] { return ChatLine(game()); }, none},
        {"the minimap, right", Popup::Menu, Button::RightHeld,
         [this] {
             game().Update();
            DrawFrame();
             return MinimapArea(game());
         },
         [this] { return Text(game().minimap->dragging); }},
        {"the field, middle", Popup::Menu, Button::Middle, [this] { return CreatureSquare(game()); }, none},
        {"the Actions' Quests", Popup::Book, Button::Left, button(GameIds::kQuestsButton), none},
        {"the ignore-list button", Popup::Book, Button::Left, button(GameIds::kIgnoreListButton), none},
        {"a hotkey slot, right", Popup::Book, Button::Right, [this] { return HotkeyBarSlot(game()); },
         hotkeyEditor},
        {"the chat, middle", Popup::Book, Button::Middle, button(GameIds::kIgnoreListButton), none},
    };
    int choices = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.popup == Popup::Menu ? " beside a menu" : " beside the book"));
        // M1, the middle button's slot, casts a spell.
        Enter("[fightspells1]\nF11=211\n");
        const Point p = row.point();
        ASSERT_GE(p.x, 0);
        DrawFrame();
        const auto press = [&] {
            GuiInput in = input();
            in.Move(p.x, p.y);
            HandleQueued();
            DrawFrame();
            if (row.button == Button::Left)
                in.Click(p.x, p.y);
            else if (row.button == Button::Right)
                in.RightClick(p.x, p.y);
            else if (row.button == Button::RightHeld)
                in.RightDown(p.x, p.y);
            else
                in.MiddleClick(p.x, p.y);
            HandleQueued();
            DrawFrame();
        };
        const auto snapshot = [&] {
            std::string text = "windows";
            for (const GUIControl* control : gui().root->children)
                if (!control->IsPendingDeletion() && !control->HasFlag(GUIControl::kHidden))
                    text += " " + Text(control->id);
            return text + "\nstate " + row.state();
        };
        Sent();
        const std::string before = snapshot();

        if (row.popup == Popup::Menu) {
            // A menu of two rows, off the point.
            auto* menu = new GUIMenu();
            menu->id = GameIds::kContextMenu;
            menu->AddItem(1, "One");
            menu->AddItem(2, "Two");
            menu->selectCallback = [](int, void* count) { ++*static_cast<int*>(count); };
            menu->callbackContext = &choices;
            menu->SetRect(p.x > 300 ? p.x - 200 : p.x + 50, p.y > 100 ? p.y - 60 : p.y + 20, 150, 46);
            gui().AddControl(menu);
        } else {
            game().pagedText->Show("one|two|three");
            ASSERT_FALSE(game().pagedText->Covers(p.x, p.y));
        }
        DrawFrame();
        press();
        EXPECT_EQ(gui().openMenu, nullptr);
        EXPECT_FALSE(game().pagedText->open);
        EXPECT_EQ(Sent(), std::vector<int>{});
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(choices, 0);

        press();
        const std::vector<int> sent = Sent();
        EXPECT_TRUE(!sent.empty() || snapshot() != before) << "with nothing open the press acts";
        fixture.client.reset();
    }
}

// A tooltip of a window shows only while that window lies on top at the mouse.
TEST_F(WindowOnTopTest, ATooltipUnderADialogDoesNotShow) {
    Enter();
    const Point p = HotkeyBarSlot(game());
    DrawFrame();
    ASSERT_TRUE(gui().tooltips.count(1)) << "F1's spell has a tooltip";
    const auto rest = [&] {
        input().Move(p.x, p.y);
        HandleQueued();
        fixture.platform.clock.Advance(301);
        DrawFrame();
        return gui().activeTooltip;
    };
    LayCover(p);
    DrawFrame();
    EXPECT_EQ(rest(), nullptr);

    gui().DeleteLater(Cover::kId);
    input().Move(p.x + 20, p.y + 20);
    DrawFrame();
    EXPECT_EQ(rest(), gui().tooltips[1].get()) << "uncovered, it shows";
    // And a dialog opened over it while it shows takes it away.
    LayCover(p);
    DrawFrame();
    EXPECT_EQ(gui().activeTooltip, nullptr);
}

// Field stretching off and both panels at their widest: the centred field
// reaches under the panels, whose background is painted over it. There the
// panel is on top: a click walks nowhere, the creature beneath is no hover
// target, a right click attacks nothing.
TEST_F(WindowOnTopTest, ThePanelsBackgroundOverTheFieldIsThePanels) {
    Enter("dontresize=true\n[windows]\nleftbarwidth=241\nrightbarwidth=241\n");
    game().Update();
    DrawFrame();
    Map& map = *game().map;
    ASSERT_EQ(map.tileWidth, 32);
    // A point of a panel's bare background over the field, off its grip.
    Point p{-1, -1};
    for (SidePanel* panel : {game().leftPanel, game().rightPanel})
        for (int y = map.viewY + 5; y < map.viewY + 13 * 32 && p.x < 0; y += 8)
            for (int x = map.viewX + 1; x < map.viewX + 17 * 32 && p.x < 0; x += 3)
                if (panel->Covers(x, y) && !panel->OnEdge(x, y) && !gui().ControlAt(float(x), float(y)))
                    p = {x, y};
    ASSERT_GE(p.x, 0) << "the field does not reach under a panel's background";
    Sent();
    Click(p);
    EXPECT_EQ(Sent(), std::vector<int>{}) << "click";

    // A rat on the square beneath the point.
    RatAt(game(), {map.camera->GetX() + (p.x - map.viewX) / 32, map.camera->GetY() + (p.y - map.viewY) / 32, 7});
    input().Move(p.x, p.y);
    HandleQueued();
    game().Update();
    EXPECT_EQ(map.hoverTargetId, 0u) << "hover";
    RightClick(p);
    EXPECT_EQ(Sent(), std::vector<int>{}) << "right click";
    EXPECT_EQ(gui().openMenu, nullptr);

    // On the field beside the panel, the same inputs reach the map.
    const Point inward{p.x < 500 ? p.x + 32 : p.x - 32, p.y};
    Click(inward);
    EXPECT_FALSE(Sent().empty()) << "a click on the field walks";
}

// A tip's box is drawn clipped to the field: where it reaches past the field
// over the hotkey bar, the bar is what the player sees and presses.
TEST_F(WindowOnTopTest, ThePartOfATipPastTheFieldIsTheHotkeyBars) {
    Enter("[fightspells1]\nF1=77\nF2=77\nF3=77\nF4=77\nF5=77\nF6=77\nF7=77\nF8=77\nF9=77\nF10=77\n");
    DrawFrame();
    HotkeyBar& bar = *game().hotkeyBar;
    Map& map = *game().map;
    ASSERT_LT(bar.y + bar.height, float(map.viewY + 1)) << "the bar above the field";
    // A tip on the field's second row: its box rises over the bar.
    game().tipMessages->Add(0, "Tip", "A tip", map.camera->GetX() + 8, map.camera->GetY() + 1, GameTest::kHome.z);
    int tx = 0;
    int ty = 0;
    game().tipMessages->ScreenPosition(*game().tipMessages->tips.back(), tx, ty);
    ASSERT_LT(ty, map.viewY);
    // Faded in: a box not yet visible covers nothing.
    fixture.platform.clock.Advance(1000);
    DrawFrame();
    // A fight-row slot under the box, above the field.
    Point onBar{-1, -1};
    for (int i = 1; i <= 12 && onBar.x < 0; ++i) {
        const ::HotkeySlot& slot = bar.fightRow[i];
        const Point p{int(slot.x) + 17, int(slot.y) + 17};
        if (tx <= p.x && p.x <= tx + 241 && ty <= p.y && p.y < map.viewY && bar.Covers(p.x, p.y))
            onBar = p;
    }
    ASSERT_GE(onBar.x, 0) << "no slot under the tip's box";
    Sent();
    Event(InputEvent::LeftDown, onBar.x, onBar.y);
    Event(InputEvent::LeftUp, onBar.x, onBar.y);
    EXPECT_EQ(Sent(), std::vector<int>{0x23}) << "the bar's slot casts";

    // On the field the tip lies over what is beneath it and takes the press.
    const Point onTip{tx + 20, map.viewY + 5};
    Event(InputEvent::LeftDown, onTip.x, onTip.y);
    Event(InputEvent::LeftUp, onTip.x, onTip.y);
    EXPECT_EQ(Sent(), std::vector<int>{}) << "no walk under the tip";
}

// The grips belong to their layers: the chat area's top edge resizes it only
// where the chat area lies on top, not under a tip drawn over it.
TEST_F(WindowOnTopTest, AGripUnderATipIsTheTips) {
    // A tall chat area and an unstretched field, which reaches under it.
    Enter("dontresize=true\n[windows]\nchath=328\n");
    game().Update();
    DrawFrame();
    Map& map = *game().map;
    const int chatTop = 700 - game().chatHeight;
    ASSERT_GT(map.viewY + 13 * 32, chatTop + 10) << "the field reaches under the chat area";
    const int row = (chatTop - map.viewY + 75 - 30) / 32;
    game().tipMessages->Add(0, "Tip", "A tip", map.camera->GetX() + 8, map.camera->GetY() + row, GameTest::kHome.z);
    int tx = 0;
    int ty = 0;
    game().tipMessages->ScreenPosition(*game().tipMessages->tips.back(), tx, ty);
    ASSERT_TRUE(ty < chatTop + 2 && chatTop + 2 < ty + 66);
    // Faded in: a box not yet visible covers nothing.
    fixture.platform.clock.Advance(1000);
    DrawFrame();
    const auto cursorAt = [&](int x, int y) {
        client->app->cursorKind = 0;
        Event(InputEvent::MouseMove, x, y);
        return client->app->cursorKind;
    };
    const int resize = 4;  // the chat edge's cursor
    EXPECT_NE(cursorAt(tx + 120, chatTop + 2), resize) << "on the tip";
    EXPECT_EQ(cursorAt(tx - 40, chatTop + 2), resize) << "beside it";
    // A press there is the tip's: no resize starts.
    Event(InputEvent::LeftDown, tx + 120, chatTop + 2);
    EXPECT_EQ(game().chatResizeAnchor, 0);
    Event(InputEvent::LeftUp, tx + 120, chatTop + 2);
}

// A tip the player does not see hides nothing: held back while the welcome
// dialog is open, on another floor or faded to nothing, the press on its box
// is the field's and walks there. Drawn, the same press is the tip's.
TEST_F(WindowOnTopTest, TheFieldUnderAnUndrawnTipTakesThePress) {
    const struct {
        const char* name;
        bool welcome;
        int floor;
        uint32_t age;
        bool walks;
    } rows[] = {
        {"drawn", false, GameTest::kHome.z, 2000, false},
        {"welcome dialog open", true, GameTest::kHome.z, 2000, true},
        {"another floor", false, GameTest::kHome.z - 1, 2000, true},
        {"faded out", false, GameTest::kHome.z, 14999, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start("", row.welcome);
        StandOnGround();
        DrawFrame();
        Map& map = *game().map;
        // A tip near the field's top-left corner, clear of the welcome dialog.
        game().tipMessages->Add(0, "Tip", "A tip", map.camera->GetX() + 4, map.camera->GetY() + 4, row.floor);
        TipRecord& tip = *game().tipMessages->tips.back();
        DrawFrame();
        tip.created = GetTicks() - row.age;
        int tx = 0;
        int ty = 0;
        game().tipMessages->ScreenPosition(tip, tx, ty);
        const Point p{tx + 20, ty + 30};
        ASSERT_TRUE(map.viewX <= p.x && map.viewY <= p.y) << "on the field";
        ASSERT_EQ(gui().ControlAt(float(p.x), float(p.y)), nullptr) << "no control over the point";
        Sent();
        Event(InputEvent::LeftDown, p.x, p.y);
        Event(InputEvent::LeftUp, p.x, p.y);
        const std::vector<int> sent = Sent();
        EXPECT_EQ(std::find(sent.begin(), sent.end(), kWalk) != sent.end(), row.walks);
        fixture.client.reset();
    }
}

// The book is one window: where a dialog overlaps it, the dialog is drawn
// wholly over the book (its picture and its page text) or wholly beneath it,
// and the press on the page text there goes to the one drawn on top. A book
// opens over the dialogs open before it, even one older than the game screen
// (the options dialog left open on the login screen); a dialog opened over
// the open book lies over it.
TEST_F(WindowOnTopTest, TheBookIsDrawnAndPressedAsOneWindow) {
    enum When { BeforeTheGame, BeforeTheBook, OverTheBook };
    const struct {
        const char* name;
        When when;
        bool bookOnTop;
    } rows[] = {
        {"dialog older than the game screen", BeforeTheGame, true},
        {"dialog opened before the book", BeforeTheBook, true},
        {"dialog opened over the open book", OverTheBook, false},
    };
    // The index of the cover's draw in the engine's log.
    struct Marker {
        RecordingEngine* engine = nullptr;
        size_t index = 0;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        client = &fixture.StartClient("[options]\nfpslimit=0\n", {{PagedTextWindow::kBookSprite, 500, 300}});
        Cover* cover = nullptr;
        const auto lay = [&] {
            cover = new Cover();
            cover->id = Cover::kId;
            gui().AddControl(cover);
        };
        if (row.when == BeforeTheGame)
            lay();
        client->StartGame(false);
        ASSERT_NE(client->game, nullptr);
        StandOnGround();
        DrawFrame();
        if (row.when == BeforeTheBook)
            lay();
        game().pagedText->Show("one|two|three");
        if (row.when == OverTheBook)
            lay();
        // A point on the left page's first line, under the dialog.
        const Map& map = *game().map;
        const int cx = map.viewX + Map::kViewColumns * map.tileWidth / 2;
        const int cy = map.viewY + Map::kViewRows * map.tileHeight / 2;
        const Point p{cx - 220, cy - 128};
        cover->SetRect(p.x - 15, p.y - 15, 30, 30);
        Marker marker{&engine(), 0};
        cover->drawContext = &marker;
        cover->drawCallback = [](void* context) {
            Marker& m = *static_cast<Marker*>(context);
            m.index = m.engine->calls.size();
        };

        engine().Clear();
        DrawFrame();
        const Sprite* picture = client->app->sprites->GetSprite(PagedTextWindow::kBookSprite);
        const Sprite* glyphs = client->app->font->sheet;
        size_t pictureAt = 0;
        size_t textAt = 0;
        const auto underCover = [&](double x, double y) {
            return cover->x <= x && x < cover->x + cover->width && cover->y <= y && y < cover->y + cover->height;
        };
        for (size_t i = 0; i < engine().calls.size(); ++i) {
            const RecordedCall& call = engine().calls[i];
            if (call.op == "RenderSprite" && call.sprite == picture)
                pictureAt = i;
            if (call.sprite == glyphs && !textAt) {
                if (call.op == "RenderSprite" && underCover(call.args[0], call.args[1]))
                    textAt = i;
                for (const BatchQuad& quad : call.quads)
                    if (!textAt && underCover(quad.x, quad.y))
                        textAt = i;
            }
        }
        ASSERT_GT(pictureAt, 0u) << "the book's picture is drawn";
        ASSERT_GT(textAt, pictureAt) << "its page text is drawn over it, under the dialog's point";
        ASSERT_GT(marker.index, 0u) << "the dialog is drawn";
        EXPECT_EQ(marker.index > pictureAt, marker.index > textAt) << "the dialog lies between picture and text";
        EXPECT_EQ(marker.index < pictureAt, row.bookOnTop) << "the book drawn over the dialog";

        // The press there is the window's drawn on top, and the book stays open.
        Click(p);
        EXPECT_EQ(cover->presses, row.bookOnTop ? 0 : 1) << "the dialog's press";
        EXPECT_EQ(gui().WindowAt(p.x, p.y).control == cover, !row.bookOnTop) << "the window on top";
        EXPECT_TRUE(game().pagedText->open);
        fixture.client.reset();
    }
}

// --- Enter on dialogs side by side and one over another ---
//
// Enter belongs to the dialog the player types in, or, typed outside every
// dialog, to the default button set last while its dialog lies uncovered;
// never to a dialog that a later one overlaps. Each row opens its dialogs,
// puts the focus where the player would and types what it says, with "hello"
// in the chat line; Enter then sends exactly the row's requests, leaves its
// dialogs open and closes the ones it names.

struct StackedEnter {
    std::string name;
    std::function<void(GameInterface&, GuiInput&)> setUp;
    std::vector<int> sends;
    std::vector<int32_t> open = {};
    std::vector<int32_t> closed = {};
};

void ClickInto(GameInterface& game, GuiInput& in, int32_t id) {
    const GUIControl* box = game.gui->FindControl(id);
    if (box)
        in.Click(box->x + box->width / 2, box->y + box->height / 2);
}

// The merchant's shop with one ware, its row chosen.
void OpenShopWithARow(GameInterface& game) {
    Receive(game, Wire().U8(0x24).U8(1).Str("Torch").U32(130).U32(3).U8(1).bytes);
    if (auto* list = dynamic_cast<GUISelect*>(game.gui->FindControl(NpcShopDialog::kListId)))
        list->selectedIndex = 0;
}

// The market's sell offer, the merchant's amount question opened after it.
void OpenSellOfferAndQuestion(GameInterface& game) {
    OpenSellOffer(game);
    NpcTradeDialog::Instance()->Show();
}

const std::vector<StackedEnter>& StackedEnters() {
    static const std::vector<StackedEnter> rows = [] {
        const int kChat = 0x03;
        const int kShopChoice = 0x21;
        const int kMarketOffer = 0x2C;
        std::vector<StackedEnter> rows = {
            {"ResetQuestionOverTalents",
             [](GameInterface& game, GuiInput&) {
                 CtrlKey(game, 'T');
                 TalentsDialog::AskReset(nullptr);
             },
             {},
             {GameIds::kTalentsDialog, ConfirmDialog::kDialogId}},
            {"ReportTypedWithTheShopOpen",
             [](GameInterface& game, GuiInput& in) {
                 OpenShopWithARow(game);
                 OpenReport(game, "");
                 ClickInto(game, in, ReportDialog::kTextBoxId);
                 in.Type("bug");
             },
             {},
             {NpcShopDialog::kDialogId, ReportDialog::kDialogId}},
            {"QuestionTypedOverTheSellOffer",
             [](GameInterface& game, GuiInput& in) {
                 OpenSellOfferAndQuestion(game);
                 ClickInto(game, in, NpcTradeDialog::kAmountBoxId);
                 in.Type("2");
             },
             {kNpcTrade},
             {MarketDialog::kSellDialogId},
             {NpcTradeDialog::kDialogId}},
            {"SellOfferTypedUnderTheQuestion",
             [](GameInterface& game, GuiInput& in) {
                 OpenSellOfferAndQuestion(game);
                 game.gui->focus = game.gui->FindControl(MarketDialog::kSellAmountBox);
                 in.Type("2");
             },
             {},
             {MarketDialog::kSellDialogId, NpcTradeDialog::kDialogId}},
            {"SellOfferTypedBesideTheQuestion",
             [](GameInterface& game, GuiInput& in) {
                 OpenSellOfferAndQuestion(game);
                 game.gui->FindControl(NpcTradeDialog::kDialogId)->MoveBy(0, 260);
                 ClickInto(game, in, MarketDialog::kSellAmountBox);
                 in.Type("2");
             },
             {kMarketOffer},
             {NpcTradeDialog::kDialogId},
             {MarketDialog::kSellDialogId}},
            {"ChatLineWithTheShopOpen", [](GameInterface& game, GuiInput&) { OpenShopWithARow(game); },
             {kShopChoice},
             {NpcShopDialog::kDialogId}},
            {"ChatLineAfterTheShopClosed",
             [](GameInterface& game, GuiInput&) {
                 OpenShopWithARow(game);
                 game.npcShop->CloseWindow();
             },
             {kChat},
             {},
             {NpcShopDialog::kDialogId}},
        };
        // The brewing dialog, which the server opens, typed in over every
        // dialog with a default button.
        for (size_t i : EnterRows()) {
            const ClosingButton& beneath = Rows()[i];
            rows.push_back({std::string("BrewingTypedOver") + beneath.name,
                            [&beneath](GameInterface& game, GuiInput& in) {
                                beneath.open(game);
                                OpenBrewing(game);
                                ClickInto(game, in, BrewingDialog::kAmountBox);
                                in.Type("5");
                            },
                            {},
                            {beneath.dialogId, BrewingDialog::kDialogId}});
        }
        return rows;
    }();
    return rows;
}

class StackedEnterTest : public InputOwnerTest {
protected:
    const StackedEnter& stacked() { return StackedEnters()[GetParam()]; }
};

TEST_P(StackedEnterTest, EnterPressesOnlyTheButtonOfTheDialogOnTopThatThePlayerTypesIn) {
    Enter();
    auto* chat = dynamic_cast<GUITextbox*>(gui().FindControl(GameIds::kChatInput));
    ASSERT_NE(chat, nullptr);
    chat->SetText("hello");
    gui().focus = chat;
    GuiInput in = input();
    stacked().setUp(game(), in);
    HandleQueued();
    DrawFrame();
    Sent();
    for (int32_t id : stacked().open)
        ASSERT_TRUE(DialogHelper(&gui(), id).IsOpen()) << stacked().name << ": " << id << " is not open";

    in.Char('\r');
    HandleQueued();
    EXPECT_EQ(Sent(), stacked().sends) << stacked().name;
    for (int32_t id : stacked().open)
        EXPECT_TRUE(DialogHelper(&gui(), id).IsOpen()) << stacked().name << ": " << id << " closed";
    for (int32_t id : stacked().closed)
        EXPECT_FALSE(DialogHelper(&gui(), id).IsOpen()) << stacked().name << ": " << id << " open";
    DrawFrame();
    NpcTradeDialog::Instance()->Close();
}

std::string StackedName(const ::testing::TestParamInfo<size_t>& info) { return StackedEnters()[info.param].name; }

INSTANTIATE_TEST_SUITE_P(EveryStack, StackedEnterTest, ::testing::Range<size_t>(0, StackedEnters().size()),
                         StackedName);

std::string RowName(const ::testing::TestParamInfo<size_t>& info) { return Rows()[info.param].name; }

INSTANTIATE_TEST_SUITE_P(EveryClosingButton, InputOwnerTest, ::testing::Range<size_t>(0, Rows().size()), RowName);
INSTANTIATE_TEST_SUITE_P(EveryEnterButton, EnterOwnerTest, ::testing::ValuesIn(EnterRows()), RowName);

}  // namespace
