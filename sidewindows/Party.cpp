/*
 * Keeps the party list the server sends, sizes and shows the window's frame to fit it, draws one
 * row per member and turns right-click menu choices and the invite dialog into protocol messages.
 * A whole list arrives as a series of SetMember calls; ShowMembers then shows or hides the frame
 * and refits it once. Drawing and hit testing both place rows by the same layout, kList, so
 * MemberAt finds the row the player sees. FitToMembers calls Update, which attaches the scrollbar
 * on its first run and resets the scroll range.
 */
#include "sidewindows/Party.h"

#include <algorithm>
#include <string>

#include "client/Client.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUITextbox.h"
#include "game/FollowedCreature.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "sidewindows/NamePrompt.h"

namespace {

constexpr uint32_t kTextColor = 0xFFC8C8C8;
constexpr uint32_t kBarEdge = 0xFF0A0A0A;
constexpr uint32_t kBarBack = 0x32000000;
constexpr uint32_t kFirstBarColor = 0xFF001E96;
constexpr uint32_t kSecondBarColor = 0xFF960000;
constexpr name_prompt::Ids kInviteIds{0, Party::kInviteDialogId, Party::kNameBoxId, Party::kInviteButtonId,
                                      Party::kCancelButtonId};

// The creature the world view follows: the player, once it has arrived.
const Creature* FollowedCreature() {
    // Null before a game screen exists, so every caller must handle a missing player.
    const GameInterface* game = Client::Instance()->game;
    return game ? ::FollowedCreature(game->map) : nullptr;
}

Protocol* TheProtocol() { return Client::Instance()->protocol; }

}  // namespace

Party::Party() : ListWindow(kWindowId, kScrollbarId, kMenuId, kInviteDialogId) { lifecycle::Note("Party"); }

Party::~Party() { lifecycle::Note("~Party"); }

void Party::Clear() { members.clear(); }

void Party::SetMember(const std::string& name, int number, int firstPercent, int secondPercent) {
    // Names are matched exactly; a repeated name updates the existing row instead of adding a
    // second one.
    for (PartyRecord& member : members) {
        if (member.name == name) {
            member.number = number;
            member.firstPercent = firstPercent;
            member.secondPercent = secondPercent;
            FitToMembers();
            return;
        }
    }
    members.push_back({name, number, firstPercent, secondPercent});
}

void Party::FitToMembers() {
    if (!dialog)
        return;
    const int n = int(members.size());
    // The height limit allows every row plus 52 pixels of frame, but never less than the minimum:
    // 3 members allow 35 × 3 + 52 = 157, while 1 member gives 87, which is raised to 90.
    dialog->SetSizeLimits(float(kMinWidth), float(kMaxWidth), float(kMinHeight),
                          float(std::max(kMinHeight, kRowHeight * n + 52)));
    // The scroll range depends on the new height limit, so it is recomputed here.
    Update();
}

void Party::ShowMembers() {
    if (!dialog)
        return;
    if (members.empty()) {
        dialog->SetFlag(GUIControl::kHidden);
        return;
    }
    dialog->ClearFlag(GUIControl::kHidden);
    FitToMembers();
}

bool Party::IsMember(const std::string& name) const {
    return std::any_of(members.begin(), members.end(), [&](const PartyRecord& m) { return m.name == name; });
}

bool Party::PlayerIsFirstMember() const {
    const Creature* player = FollowedCreature();
    return player && !members.empty() && members.front().name == player->name;
}

PartyRecord Party::MemberAt(int x, int y) const {
    const int row = RowAt(x, y, kList, members.size());
    // A point below the last row, or in the list's margins, yields a record with an empty name.
    return row < 0 ? PartyRecord() : members[size_t(row)];
}

void Party::ContextMenu(int x, int y) {
    // The menu belongs to the list: the title and the band above it open none.
    if (!ListShownAt(x, y, kList))
        return;
    // While a menu is already open, a second right click opens no other.
    if (gui->FindControl(kMenuId))
        return;
    // Stored because the menu's callback receives only the item id and the window.
    selectedName = MemberAt(x, y).name;

    GUIMenu* menu = OpenMenu(&Party::OnMenuItem, this, y, 106);
    const bool leader = PlayerIsFirstMember();
    // With no member under the point, only the spacer, invite and leave items are offered.
    if (!selectedName.empty()) {
        menu->AddItem(kMenuMessage, "Message " + selectedName);
        // The leader flag is passed only to the kick and invite items; message and leave are
        // always offered.
        menu->AddItem(kMenuKick, "Kick " + selectedName, leader);
    }
    menu->AddItem(kMenuSpacer, "");
    menu->AddItem(kMenuInvite, "Invite member", leader);
    menu->AddItem(kMenuLeave, "Leave party");
}

void Party::OnMenuItem(int itemId, void* window) {
    Party* party = static_cast<Party*>(window);
    switch (itemId) {
    case kMenuMessage:
        TheProtocol()->SendJoinChannel(1, party->selectedName);
        break;
    case kMenuKick:
        // Command 1 removes the named member; command 0 invites.
        TheProtocol()->SendPartyCommand(party->selectedName, 1);
        break;
    case kMenuInvite:
        party->OpenInviteDialog();
        break;
    case kMenuLeave:
        // Removing oneself is leaving.
        if (const Creature* player = FollowedCreature())
            TheProtocol()->SendPartyCommand(player->name, 1);
        break;
    default:
        break;
    }
}

void Party::OpenInviteDialog() {
    name_prompt::Open(gui, kInviteIds, "Invite To Party", "Invite", &Party::ConfirmInvite, &Party::CloseInviteDialog,
                      &Party::DrawInviteDialog, this);
}

void Party::ConfirmInvite(void* window) {
    Party* party = static_cast<Party*>(window);
    const std::string name = name_prompt::TakeNameAndClose(party->gui, kInviteIds);
    // The dialog closes either way; an empty name sends no invite.
    if (!name.empty())
        TheProtocol()->SendPartyCommand(name, 0);
}

void Party::CloseInviteDialog(void* window) {
    Party* party = static_cast<Party*>(window);
    // The typed name is discarded; this only closes the dialog.
    name_prompt::TakeNameAndClose(party->gui, kInviteIds);
}

void Party::DrawInviteDialog(void* window) {
    Party* party = static_cast<Party*>(window);
    name_prompt::DrawField(party->app, party->gui, kInviteDialogId);
}

void Party::Update() {
    if (!dialog || !scrollbar)
        return;
    if (!initialized) {
        // The scrollbar is attached to the dialog only once, on the first update that finds both
        // controls.
        initialized = 1;
        dialog->AddChild(scrollbar);
    }
    SetListScrollRange(42, kScrollStep);
}

void Party::Draw() {
    if (!dialog)
        return;
    Graphics* graphics = app->graphics;
    const Look look = FrameLook();
    BeginList(look, kList);
    for (size_t k = 0; k < members.size(); ++k) {
        // Rows wholly outside the box are skipped; the clipper cuts the others.
        if (RowRect(look, kList, k).Empty())
            continue;
        const PartyRecord& member = members[k];
        const int ry = RowTop(look, kList, k);
        graphics->RenderText(member.name, look.x + 13, ry, kTextColor, true);
        const std::string number = std::to_string(member.number);
        graphics->RenderText(number, look.x + look.w - 32 - app->TextWidth(number), ry, kTextColor, true);
        // The server's bytes go up to 255; a bar never leaves its box.
        const int bars[2] = {std::clamp(member.firstPercent, 0, 100), std::clamp(member.secondPercent, 0, 100)};
        const uint32_t colors[2] = {kFirstBarColor, kSecondBarColor};
        for (int b = 0; b < 2; ++b) {
            const int boxY = ry + 15 + 8 * b;
            // A 1-pixel edge surrounds the fill, which starts 1 px inside it.
            graphics->RenderBox(look.x + 13, boxY, look.w - 45, 7, kBarEdge, kBarEdge, kBarBack);
            graphics->RenderRectangle(colors[b], look.x + 14, boxY + 1, int(double(look.w - 47) / 100.0 * bars[b]), 5);
        }
        // The dark and light separator lines are drawn only between rows, never below the last
        // one.
        if (k + 1 < members.size()) {
            graphics->RenderRectangle(look.dark, look.x + 13, ry + 32, look.w - 45, 1);
            graphics->RenderRectangle(look.light, look.x + 13, ry + 33, look.w - 45, 1);
        }
    }
    // Turns the clipper off so that later drawing is not cut to the list box.
    graphics->DisableClipper();
}
