/*
 * Runs the client's guild window and its Edit Member, Create New War and Edit Ranks sub-dialogs.
 * Callers load a snapshot in a fixed order. SetInfo empties the lists, then AddRank must come
 * before AddMember, since a member takes its rank name and order from ranks already added. AddWar
 * follows, and finally Update opens the window if needed and fills the lists through Refresh. The
 * Management and Wars tabs share one area and switch by hiding whole control groups. Each player
 * action sends a guild request through the protocol and sets waiting, and Draw re-derives every
 * button's enabled state from the data, the selection and waiting on each frame.
 */
#include "dialogs/social/GuildDialog.h"

#include <iterator>

#include "client/Client.h"
#include "client/TextUtils.h"
#include "dialogs/social/NoGuildDialog.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/GUITabgroup.h"
#include "engine/gui/GUITextbox.h"
#include "engine/gui/StableSort.h"
#include "game/ConfirmDialog.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"

namespace {

// The chat input, which gets the focus back when the guild window closes.
const int32_t kChatInputId = GameIds::kChatInput;
const uint32_t kLabelColor = 0xFFC8C8C8;
const uint32_t kTabStripFill = 0x32000000;  // black at alpha 50
const uint32_t kNoFill = 0;
// Prefix a war status must start with for the Accept button to be enabled.
const char kNotAccepted[] = "Not accepted";
// Direction values sent with the rank id by MoveRankUp and MoveRankDown.
const uint8_t kRankUp = 255;
const uint8_t kRankDown = 1;

// The action buttons of each page and of Edit Ranks, as UpdatePermissions
// sets them.
const int32_t kWindowButtons[] = {GuildDialog::kInviteId,     GuildDialog::kSetMessageId, GuildDialog::kEditMemberId,
                                  GuildDialog::kKickId,       GuildDialog::kEditRanksId,  GuildDialog::kAcceptWarId,
                                  GuildDialog::kCancelWarId,  GuildDialog::kNewWarId};
// These exist only while Edit Ranks is open, and UpdatePermissions touches them only then.
const int32_t kRankButtons[] = {GuildDialog::kCreateRankId, GuildDialog::kRemoveRankId, GuildDialog::kMoveUpId,
                                GuildDialog::kMoveDownId};
// Controls of each tab, shown or hidden as a group. Several sit at the same place as a control of
// the other tab, so only one group may be visible at a time.
const int32_t kManagementPage[] = {GuildDialog::kInviteNameId, GuildDialog::kChannelMessageId,
                                   GuildDialog::kInviteId,     GuildDialog::kSetMessageId,
                                   GuildDialog::kMemberListId, GuildDialog::kEditMemberId,
                                   GuildDialog::kKickId,       GuildDialog::kEditRanksId};
const int32_t kWarsPage[] = {GuildDialog::kWarListId, GuildDialog::kAcceptWarId, GuildDialog::kCancelWarId,
                             GuildDialog::kNewWarId};
// Index i is rank level i: CreateRank reads levels 1 and 2 from these buttons' styles, and
// LevelName names the same values.
const int32_t kRankLevelButtons[] = {GuildDialog::kLevelMemberId, GuildDialog::kLevelViceLeaderId,
                                     GuildDialog::kLevelLeaderId};

// Buttons, tabs and the confirmation box call the module through these.
template <void (GuildDialog::*Method)()>
void Call(void* module) {
    (static_cast<GuildDialog*>(module)->*Method)();
}

// Same as Call, for the tabs' click callbacks, whose two int arguments are dropped.
template <void (GuildDialog::*Method)()>
void CallOnClick(void* module, int, int) {
    (static_cast<GuildDialog*>(module)->*Method)();
}

Protocol* Sender() { return Client::Instance()->protocol; }

// A text shorter than the prefix is false before any comparison.
bool StartsWith(const std::string& text, const char* prefix) {
    const std::string wanted(prefix);
    return text.size() >= wanted.size() && text.compare(0, wanted.size(), wanted) == 0;
}

// Levels 2 and 1 have names; any other value, negative ones included, reads as Member.
const char* LevelName(int32_t level) {
    if (level == 2)
        return "Leader";
    if (level == 1)
        return "Vice-leader";
    return "Member";
}

// Makes a textbox with the given id and starting text and places it at the given offset through
// the dialog helper.
GUITextbox* AddTextbox(DialogHelper& dialog, int32_t id, const std::string& text, int dx, int dy, int width,
                       int height) {
    GUITextbox* box = new GUITextbox();
    box->id = id;
    box->SetText(text);
    return dialog.Add(box, dx, dy, width, height);
}

GUISelect* AddList(DialogHelper& dialog, int32_t id, int rowHeight, int dx, int dy, int width, int height) {
    GUISelect* list = new GUISelect();
    list->id = id;
    list->rowHeight = rowHeight;
    return dialog.Add(list, dx, dy, width, height);
}

// Returns the record under the list's selected row. It is null when there is no list, no selection
// (a negative index) or the index lies past the records; 3 records with index 3 give null. The
// pointer aims into the vector, so it is used at once, before anything adds to or clears it.
template <class T>
const T* AtIndex(const std::vector<T>& records, const GUISelect* list) {
    if (!list || list->selectedIndex < 0 || size_t(list->selectedIndex) >= records.size())
        return nullptr;
    return &records[size_t(list->selectedIndex)];
}

// Ids not found in the manager are skipped, so a group can be toggled while some of its controls
// are missing.
void SetShown(GUIManager* gui, const int32_t* ids, size_t count, bool shown) {
    for (size_t i = 0; i < count; ++i) {
        GUIControl* control = gui->FindControl(ids[i]);
        if (!control)
            continue;
        if (shown)
            control->ClearFlag(GUIControl::kHidden);
        else
            control->SetFlag(GUIControl::kHidden);
    }
}

// Skipped when the app or its graphics are missing.
void DrawLabel(KEngine2* app, const std::string& text, int x, int y) {
    if (app && app->graphics)
        app->graphics->RenderText(text, x, y, kLabelColor, true);
}

}  // namespace

// The client's app must exist here, since its gui is read without a check.
GuildDialog::GuildDialog() {
    app = Client::Instance()->app;
    gui = app->gui;
    lifecycle::Note("GuildDialog");
}

GuildDialog::~GuildDialog() { lifecycle::Note("~GuildDialog"); }

// --- The guild data ---

void GuildDialog::SetInfo(const std::string& name, const std::string& message, int32_t level) {
    // A new snapshot starts empty: all three lists are cleared, so every rank, member and war must
    // be added again after this call.
    guildName = name;
    channelMessage = message;
    ownLevel = level;
    wars.clear();
    ranks.clear();
    members.clear();
}

void GuildDialog::AddRank(uint32_t id, int32_t level, int32_t order, const std::string& name) {
    ranks.push_back(GuildRank{id, level, order, name});
}

// A member whose rank id matches no added rank shows "(Invited)" and sorts by kInvitedOrder; the
// first rank with a matching id wins.
void GuildDialog::AddMember(uint32_t id, const std::string& name, const std::string& title, uint32_t rankId) {
    GuildMember member;
    member.name = name;
    member.title = title;
    member.id = id;
    member.rankId = rankId;
    member.rankName = "(Invited)";
    member.order = kInvitedOrder;
    for (const GuildRank& rank : ranks) {
        if (rank.id == rankId) {
            member.rankName = rank.name;
            member.order = rank.order;
            break;
        }
    }
    members.push_back(member);
}

void GuildDialog::AddWar(uint32_t id, const std::string& text, const std::string& status, bool loyalty,
                         uint32_t lossFee) {
    // The braces follow GuildWar's field order, which puts the loss fee second, not this method's
    // parameter order.
    wars.push_back(GuildWar{id, lossFee, loyalty, text, status});
}

// Called after a snapshot is loaded. It drops the no-guild window if that is showing and opens the
// guild window only when it is closed, so an open window keeps its tab and typed text. It then
// refills the lists.
void GuildDialog::Update() {
    GameInterface* game = Client::Instance()->game;
    if (DialogHelper(gui, GameIds::kNoGuildDialog).IsOpen() && game && game->noGuild)
        game->noGuild->CloseWindow();
    if (!DialogHelper(gui, kDialogId).IsOpen())
        Open();
    Refresh();
}

void GuildDialog::Refresh() {
    // New data re-sorts the members and ranks and may add or drop any record,
    // while a confirmation box or a rank button may still be about to act on
    // the row the player picked: each list keeps its selection on the picked
    // record's id, and loses it with the record.
    StableMergeSort(members, [](const GuildMember& a, const GuildMember& b) { return a.order < b.order; });
    // A member row reads as the name, or as "name (title)" when a title is set, e.g. "Ann
    // (Scout)", with the rank name as its second column. The stable sort keeps members of equal
    // order in the order they were added.
    if (GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(kMemberListId))
        memberSelection.Refill(*list, members, [](GUISelect& rows, const GuildMember& member) {
            rows.AddItem(member.title.empty() ? member.name : member.name + " (" + member.title + ")",
                         member.rankName);
        });
    // The fee is printed through int32_t, so a stored 4294967295 reads as "Loss fee -1 gold".
    if (GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(kWarListId))
        warSelection.Refill(*list, wars, [](GUISelect& rows, const GuildWar& war) {
            rows.AddItem(war.text, war.status, 0, war.loyalty ? "Loyalty code enabled" : "Loyalty code disabled",
                         "Loss fee " + std::to_string(int32_t(war.lossFee)) + " gold");
        });
    // Ranks are sorted only while Edit Ranks is open, together with refilling its list, so that
    // list's row indices match the vector SelectedRankId indexes.
    if (GUISelect* list = DialogHelper(gui, kEditRanksDialogId).Find<GUISelect>(kRankListId)) {
        StableMergeSort(ranks, [](const GuildRank& a, const GuildRank& b) { return a.order < b.order; });
        rankSelection.Refill(*list, ranks, [](GUISelect& rows, const GuildRank& rank) {
            rows.AddItem(rank.name, LevelName(rank.level));
        });
    }
}

// Finds the local player's record by exact name; the first match wins, and null means the player
// is not listed.
const GuildMember* GuildDialog::FindOwnMember() const {
    const std::string own = GetLocalPlayerName();
    for (const GuildMember& member : members)
        if (member.name == own)
            return &member;
    return nullptr;
}

// Closes the guild window (giving the chat input the focus) and all three sub-dialogs, then
// empties the data, so nothing of the old guild shows before the next snapshot.
void GuildDialog::Close() {
    lifecycle::Note("GuildDialog::Close");
    CloseWindow();
    DialogHelper(gui, kEditMemberDialogId).Close();
    DialogHelper(gui, kEditRanksDialogId).Close();
    DialogHelper(gui, kCreateWarDialogId).Close();
    guildName.clear();
    channelMessage.clear();
    members.clear();
    ranks.clear();
    wars.clear();
    editMemberRankIds.clear();
}

// --- The guild window ---

void GuildDialog::Open() {
    DialogHelper dialog(gui, kDialogId);
    // The title carries the guild name as it is when the window opens; a later snapshot does not
    // change it.
    GUIDialog* window = dialog.OpenFromCentre("Guild: " + guildName, -300, -250, 600, 500);
    if (!window)
        return;
    window->drawCallback = &GuildDialog::Draw;
    window->drawContext = this;
    // The window always opens on Management, which matches the war controls being created hidden
    // below.
    tab = 0;

    GUITabgroup* tabs = dialog.Add(new GUITabgroup(), 20, 38, 560, 20);
    tabs->fillColor = kTabStripFill;
    // Two tabs of 279 pixels fill 558 of the 560-pixel strip.
    tabs->SetTabWidth(279);
    const struct {
        const char* caption;
        GUIControl::ClickCallback click;
    } pages[] = {{"Guild Management", &CallOnClick<&GuildDialog::ShowManagementTab>},
                 {"Guild Wars", &CallOnClick<&GuildDialog::ShowWarsTab>}};
    for (const auto& page : pages) {
        GUITab* tabControl = new GUITab();
        tabControl->caption = page.caption;
        tabControl->clickCallback = page.click;
        tabControl->clickContext = this;
        tabs->AddTab(tabControl);
        tabControl->fillColor = kNoFill;
    }

    // The channel message box starts with the current message; the invite box starts empty.
    AddTextbox(dialog, kChannelMessageId, channelMessage, 140, 75, 320, 25);
    AddTextbox(dialog, kInviteNameId, "", 140, 110, 320, 25);
    dialog.AddButton(kSetMessageId, "Set", &Call<&GuildDialog::SetChannelMessage>, this, 470, 75, 100, 25);
    dialog.AddButton(kInviteId, "Invite", &Call<&GuildDialog::Invite>, this, 470, 110, 100, 25);
    AddList(dialog, kMemberListId, 20, 20, 155, 560, 245);
    dialog.AddButton(kEditMemberId, "Edit", &Call<&GuildDialog::EditSelectedMember>, this, 21, 409, 186, 25);
    dialog.AddButton(kKickId, "Kick", &Call<&GuildDialog::AskKick>, this, 207, 409, 186, 25);
    dialog.AddButton(kEditRanksId, "Edit Ranks", &Call<&GuildDialog::OpenEditRanks>, this, 393, 409, 186, 25);
    // The Wars page is built hidden, over the same area as the member list and its buttons.
    AddList(dialog, kWarListId, 35, 20, 65, 560, 335)->SetFlag(GUIControl::kHidden);
    dialog.AddButton(kAcceptWarId, "Accept", &Call<&GuildDialog::AskAcceptWar>, this, 21, 409, 186, 25)
        ->SetFlag(GUIControl::kHidden);
    dialog.AddButton(kCancelWarId, "Surrender / Cancel", &Call<&GuildDialog::AskCancelWar>, this, 207, 409, 186, 25)
        ->SetFlag(GUIControl::kHidden);
    dialog.AddButton(kNewWarId, "Create New War", &Call<&GuildDialog::OpenCreateWar>, this, 393, 409, 186, 25)
        ->SetFlag(GUIControl::kHidden);
    dialog.Add(new GUILine(), 7, 455, 586, 1);
    dialog.AddButton(kCloseId, "Close", &Call<&GuildDialog::CloseButton>, this, 240, 465, 120, 25);
}

void GuildDialog::CloseWindow() { DialogHelper(gui, kDialogId).CloseAndFocus(kChatInputId); }

// tab also decides what Draw paints and which rules DisabledButtons applies.
void GuildDialog::ShowManagementTab() {
    tab = 0;
    SetShown(gui, kManagementPage, std::size(kManagementPage), true);
    SetShown(gui, kWarsPage, std::size(kWarsPage), false);
}

void GuildDialog::ShowWarsTab() {
    tab = 1;
    SetShown(gui, kWarsPage, std::size(kWarsPage), true);
    SetShown(gui, kManagementPage, std::size(kManagementPage), false);
}

// Each frame paints the panels, plus the Management labels on tab 0 only, and then reruns
// UpdatePermissions. Button states thus follow the selection and waiting without any other
// trigger.
void GuildDialog::Draw(void* module) {
    GuildDialog* self = static_cast<GuildDialog*>(module);
    DialogHelper dialog(self->gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return;
    const int x = window->x;
    const int y = window->y;
    dialog.DrawPanel();
    // The strip behind the bottom action buttons: for the 500-pixel window it starts at y + 408,
    // one pixel above the buttons at 409.
    dialog.DrawPanelBox(x + 20, y + window->height - 92, window->width - 40, 27);
    if (self->tab == 0) {
        dialog.DrawPanelBox(x + 20, y + 65, window->width - 40, 80, kNoFill);
        DrawLabel(self->app, "Channel Message:", x + 30, y + 80);
        DrawLabel(self->app, "Invite Character:", x + 30, y + 115);
    }
    self->UpdatePermissions();
}

// Returns the ids to disable, and UpdatePermissions enables every listed button not in the set.
// While a request is waiting, all window and rank buttons are off.
std::set<int32_t> GuildDialog::DisabledButtons(const GuildPermissionState& state) {
    std::set<int32_t> off;
    if (state.waiting) {
        off.insert(std::begin(kWindowButtons), std::end(kWindowButtons));
        off.insert(std::begin(kRankButtons), std::end(kRankButtons));
        return off;
    }
    const int32_t level = state.ownLevel;
    const GuildMember* selected = state.selected;
    const GuildMember* own = state.own;
    if (state.tab == 0) {
        // On Management a plain member (level 0 or less) can neither invite nor edit. Anyone below
        // leader (level 1 or less) can neither set the message nor edit ranks, so a vice-leader
        // may still invite and edit.
        if (level <= 0)
            off.insert({kInviteId, kEditMemberId});
        if (level <= 1)
            off.insert({kSetMessageId, kEditRanksId});
        // Without both a picked member and the player's own record, Edit and Kick are off.
        // Otherwise, with own order 2, a vice-leader may kick and edit a member of order 3 but not
        // one of order 2. An own order of 0 or less may edit anyone whose rank id is not 0.
        if (!selected || !own) {
            off.insert({kEditMemberId, kKickId});
            return off;
        }
        // Kicking the own member is leaving the guild; others only from a
        // rank strictly lower than one's own.
        if (selected != own && !(level > 0 && selected->order > own->order))
            off.insert(kKickId);
        // Below the top order nobody edits himself or an equal.
        if (selected->rankId == 0 || !(own->order <= 0 || own->order < selected->order))
            off.insert(kEditMemberId);
        return off;
    }
    // On Wars only leaders (level 2 and up) get any war button; with no war picked, only Create
    // New War stays on.
    if (level <= 1) {
        off.insert({kAcceptWarId, kCancelWarId, kNewWarId});
        return off;
    }
    if (!state.war) {
        off.insert({kAcceptWarId, kCancelWarId});
        return off;
    }
    // A status shorter than the prefix is simply not "Not accepted".
    if (!StartsWith(state.war->status, kNotAccepted))
        off.insert(kAcceptWarId);
    // Surrender / Cancel stays enabled for any picked war, whatever its status.
    return off;
}

void GuildDialog::UpdatePermissions() {
    GuildPermissionState state;
    state.ownLevel = ownLevel;
    state.selected = SelectedMember();
    state.own = FindOwnMember();
    state.war = SelectedWar();
    state.waiting = waiting;
    state.tab = tab;
    const std::set<int32_t> off = DisabledButtons(state);
    // Buttons not found are left alone.
    auto apply = [&](int32_t id) {
        if (GUIControl* button = gui->FindControl(id)) {
            if (off.count(id))
                button->SetFlag(GUIControl::kDisabled);
            else
                button->ClearFlag(GUIControl::kDisabled);
        }
    };
    for (int32_t id : kWindowButtons)
        apply(id);
    // Rank buttons are touched only while the Edit Ranks create button exists, that is while that
    // dialog is open.
    if (gui->FindControl(kCreateRankId))
        for (int32_t id : kRankButtons)
            apply(id);
}

// The selected row indexes members directly, which holds because Refresh builds the rows from the
// vector in its current order.
const GuildMember* GuildDialog::SelectedMember() const {
    return AtIndex(members, DialogHelper(gui, kDialogId).Find<GUISelect>(kMemberListId));
}

const GuildWar* GuildDialog::SelectedWar() const {
    return AtIndex(wars, DialogHelper(gui, kDialogId).Find<GUISelect>(kWarListId));
}

// An empty message is sent as it is; only Invite refuses an empty text.
void GuildDialog::SetChannelMessage() {
    const GUITextbox* box = DialogHelper(gui, kDialogId).Find<GUITextbox>(kChannelMessageId);
    if (!box)
        return;
    Sender()->SendGuildCommand1(box->GetText());
    waiting = true;
}

void GuildDialog::Invite() {
    const GUITextbox* box = DialogHelper(gui, kDialogId).Find<GUITextbox>(kInviteNameId);
    if (!box || box->GetText().empty())
        return;
    Sender()->SendGuildCommand2(box->GetText());
    waiting = true;
}

// Both texts confirm into Kick; picking one's own record turns the box into a leave prompt.
void GuildDialog::AskKick() {
    const GuildMember* selected = SelectedMember();
    if (!selected)
        return;
    if (selected == FindOwnMember())
        ConfirmDialog::Instance()->Show("Leave Guild",
                                        "Are you sure you want to leave? If you\n"
                                        "are the only leader the guild will disband.",
                                        &Call<&GuildDialog::Kick>, this);
    else
        ConfirmDialog::Instance()->Show("Kick Member",
                                        "Are you sure you want to kick the\n"
                                        "selected guild member from the guild?",
                                        &Call<&GuildDialog::Kick>, this);
}

// The selection is read again when the box is confirmed. Refresh keeps it on the same member's id,
// so a member who dropped out meanwhile leaves no selection and nothing is sent.
void GuildDialog::Kick() {
    const GuildMember* selected = SelectedMember();
    if (!selected)
        return;
    Sender()->SendGuildCommand3(selected->id);
    waiting = true;
}

void GuildDialog::AskAcceptWar() {
    if (!SelectedWar())
        return;
    ConfirmDialog::Instance()->Show("Accept War",
                                    "Are you sure you want to accept and\n"
                                    "immediately begin the selected guild war?",
                                    &Call<&GuildDialog::AcceptWar>, this);
}

void GuildDialog::AcceptWar() {
    // Like Kick, this reads the picked war again at confirmation time.
    const GuildWar* war = SelectedWar();
    if (!war)
        return;
    Sender()->SendGuildCommand8(war->id);
    waiting = true;
}

void GuildDialog::AskCancelWar() {
    if (!SelectedWar())
        return;
    ConfirmDialog::Instance()->Show("Cancel War",
                                    "Are you sure you want to end or\n"
                                    "cancel the selected war immediately?",
                                    &Call<&GuildDialog::CancelWar>, this);
}

void GuildDialog::CancelWar() {
    const GuildWar* war = SelectedWar();
    if (!war)
        return;
    Sender()->SendGuildCommand9(war->id);
    waiting = true;
}

void GuildDialog::EditSelectedMember() {
    if (const GuildMember* selected = SelectedMember())
        OpenEditMember(*selected);
}

// --- Edit Member ---

void GuildDialog::OpenEditMember(const GuildMember& member) {
    DialogHelper dialog(gui, kEditMemberDialogId);
    // Only one Edit Member box at a time: a request while it is open is ignored and the first
    // member's edits stay.
    if (dialog.IsOpen())
        return;
    GUIDialog* window = dialog.OpenFromCentre("Edit Member (" + member.name + ")", -200, -150, 400, 300);
    if (!window)
        return;
    window->drawCallback = &GuildDialog::DrawEditMember;
    window->drawContext = this;
    // The member is kept by id, so SaveMember does not depend on the main list's selection later.
    editedMemberId = member.id;

    AddTextbox(dialog, kMemberTitleId, member.title, 80, 40, 300, 25);
    GUISelect* list = AddList(dialog, kMemberRanksId, 20, 20, 75, 360, 160);
    // editMemberRankIds runs parallel to the rows, in the ranks vector's order at this moment. The
    // member's own rank row is preselected, and a member with no matching rank gets no selection.
    editMemberRankIds.clear();
    for (size_t i = 0; i < ranks.size(); ++i) {
        list->AddItem(ranks[i].name);
        editMemberRankIds.push_back(ranks[i].id);
        if (ranks[i].id == member.rankId)
            list->selectedIndex = int(i);
    }
    dialog.Add(new GUILine(), 7, 255, 386, 1);
    dialog.AddButton(kSaveMemberId, "Save", &Call<&GuildDialog::SaveMember>, this, 92, 265, 95, 25);
    dialog.AddButton(kCancelMemberId, "Cancel", &Call<&GuildDialog::CloseEditMember>, this, 213, 265, 95, 25);
}

void GuildDialog::CloseEditMember() { DialogHelper(gui, kEditMemberDialogId).Close(); }

void GuildDialog::DrawEditMember(void* module) {
    GuildDialog* self = static_cast<GuildDialog*>(module);
    DialogHelper dialog(self->gui, kEditMemberDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return;
    dialog.DrawPanel();
    // The label sits left of the title box, which starts 80 pixels in.
    DrawLabel(self->app, "Title:", window->x + 20, window->y + 45);
}

void GuildDialog::SaveMember() {
    DialogHelper dialog(gui, kEditMemberDialogId);
    const GUITextbox* title = dialog.Find<GUITextbox>(kMemberTitleId);
    const GUISelect* list = dialog.Find<GUISelect>(kMemberRanksId);
    // The rank of the row the player picked, by the ids the rows were built
    // with, whatever order the rank list has now.
    const uint32_t* rankId = AtIndex(editMemberRankIds, list);
    // Nothing is sent when the title box is missing or the stored id, read as signed, is 0 or at
    // least 2^31. A missing rank pick goes as rank 0, and the box closes either way.
    if (title && int32_t(editedMemberId) > 0)
        Sender()->SendGuildCommand6(editedMemberId, title->GetText(), rankId ? *rankId : 0);
    dialog.Close();
}

// --- Create New War ---

void GuildDialog::OpenCreateWar() {
    DialogHelper dialog(gui, kCreateWarDialogId);
    GUIDialog* window = dialog.OpenFromCentre("Create New War", -200, -117, 400, 235);
    if (!window)
        return;
    window->drawCallback = &GuildDialog::DrawCreateWar;
    window->drawContext = this;
    AddTextbox(dialog, kOpponentId, "", 125, 40, 255, 25);
    AddTextbox(dialog, kDaysId, "", 125, 75, 255, 25);
    AddTextbox(dialog, kFeeId, "", 125, 110, 255, 25);
    GUICheckbox* loyalty = new GUICheckbox();
    loyalty->id = kLoyaltyId;
    loyalty->label = "Enable loyalty code (no joining or leaving during war)";
    loyalty->framed = true;
    dialog.Add(loyalty, 20, 145, 360, 25);
    dialog.Add(new GUILine(), 7, 190, 386, 1);
    dialog.AddButton(kCreateWarButtonId, "Create", &Call<&GuildDialog::CreateWar>, this, 92, 200, 95, 25);
    dialog.AddButton(kCancelCreateWarId, "Cancel", &Call<&GuildDialog::CloseCreateWar>, this, 213, 200, 95, 25);
}

void GuildDialog::CloseCreateWar() { DialogHelper(gui, kCreateWarDialogId).Close(); }

void GuildDialog::DrawCreateWar(void* module) {
    GuildDialog* self = static_cast<GuildDialog*>(module);
    DialogHelper dialog(self->gui, kCreateWarDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return;
    dialog.DrawPanel();
    // Each label sits 5 pixels below the top of its textbox's row.
    DrawLabel(self->app, "Opponent guild:", window->x + 20, window->y + 45);
    DrawLabel(self->app, "Duration (days):", window->x + 20, window->y + 80);
    DrawLabel(self->app, "Loss fee (each):", window->x + 20, window->y + 115);
}

void GuildDialog::CreateWar() {
    DialogHelper dialog(gui, kCreateWarDialogId);
    const GUITextbox* opponent = dialog.Find<GUITextbox>(kOpponentId);
    // Nothing is sent without an opponent name, and the box closes either way; a missing days or
    // fee box counts as 0.
    if (opponent && !opponent->GetText().empty()) {
        const GUITextbox* days = dialog.Find<GUITextbox>(kDaysId);
        const GUITextbox* fee = dialog.Find<GUITextbox>(kFeeId);
        const GUICheckbox* loyalty = dialog.Find<GUICheckbox>(kLoyaltyId);
        // Read as the C library reads them, but saturating at the 32-bit
        // limits in every build; a negative number goes as its two's
        // complement.
        const int32_t dayCount = days ? ReadLeadingInt(days->GetText()) : 0;
        const int32_t lossFee = fee ? ReadLeadingInt(fee->GetText()) : 0;
        Sender()->SendGuildCommand7(opponent->GetText(), uint32_t(dayCount), uint32_t(lossFee),
                                    loyalty && loyalty->checked ? 1 : 0);
        waiting = true;
    }
    dialog.Close();
}

// --- Edit Ranks ---

void GuildDialog::OpenEditRanks() {
    DialogHelper dialog(gui, kEditRanksDialogId);
    GUIDialog* window = dialog.OpenFromCentre("Edit Ranks", -250, -200, 501, 400);
    if (window) {
        window->drawCallback = &GuildDialog::DrawEditRanks;
        window->drawContext = this;
        AddTextbox(dialog, kRankNameId, "", 119, 40, 362, 25);
        const char* levels[] = {"Member", "Vice-leader", "Leader"};
        for (int i = 0; i < 3; ++i) {
            // Each level button gets itself as action context, set just after creation; the Member
            // button starts chosen with style 1.
            GUIButton* button = dialog.AddButton(kRankLevelButtons[i], levels[i], &GuildDialog::SelectRankLevel,
                                                 nullptr, 120 + 120 * i, 76, 120, 23);
            button->actionContext = button;
            button->SetStyle(i == 0 ? 1 : 0);
        }
        dialog.AddButton(kCreateRankId, "Create New Rank", &Call<&GuildDialog::CreateRank>, this, 20, 110, 461, 25);
        AddList(dialog, kRankListId, 20, 20, 165, 461, 135);
        dialog.AddButton(kMoveUpId, "Move Up", &Call<&GuildDialog::MoveRankUp>, this, 21, 310, 153, 25);
        dialog.AddButton(kMoveDownId, "Move Down", &Call<&GuildDialog::MoveRankDown>, this, 174, 310, 153, 25);
        dialog.AddButton(kRemoveRankId, "Remove", &Call<&GuildDialog::RemoveRank>, this, 327, 310, 153, 25);
        dialog.Add(new GUILine(), 7, 355, 487, 1);
        dialog.AddButton(kCloseRanksId, "Close", &Call<&GuildDialog::CloseEditRanks>, this, 190, 365, 120, 25);
    }
    // Refresh runs whether or not a window came back, so the rank list, new or already open, is
    // sorted and refilled from the current data.
    Refresh();
}

void GuildDialog::CloseEditRanks() { DialogHelper(gui, kEditRanksDialogId).Close(); }

void GuildDialog::DrawEditRanks(void* module) {
    GuildDialog* self = static_cast<GuildDialog*>(module);
    DialogHelper dialog(self->gui, kEditRanksDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return;
    const int x = window->x;
    const int y = window->y;
    const int w = window->width;
    const int h = window->height;
    dialog.DrawPanelBox(x + 10, y + 30, w - 20, 115);
    dialog.DrawPanelBox(x + 119, y + 75, w - 139, 25);
    DrawLabel(self->app, "Rank name:", x + 20, y + 45);
    DrawLabel(self->app, "Permissions:", x + 20, y + 80);
    // The list panel's height follows the window's height less 210.
    dialog.DrawPanelBox(x + 10, y + 155, w - 20, h - 210);
    dialog.DrawPanelBox(x + 20, y + h - 91, w - 40, 27);
}

// Works as a radio group: all three level buttons in the chosen button's manager go to style 0,
// then the chosen one to style 1.
void GuildDialog::SelectRankLevel(void* button) {
    GUIButton* chosen = static_cast<GUIButton*>(button);
    GUIManager* manager = chosen->GetManager();
    if (manager)
        for (int32_t id : kRankLevelButtons)
            if (GUIButton* other = dynamic_cast<GUIButton*>(manager->FindControl(id)))
                other->SetStyle(0);
    chosen->SetStyle(1);
}

void GuildDialog::CreateRank() {
    DialogHelper dialog(gui, kEditRanksDialogId);
    const GUIButton* vice = dialog.Find<GUIButton>(kLevelViceLeaderId);
    const GUIButton* leader = dialog.Find<GUIButton>(kLevelLeaderId);
    const GUITextbox* name = dialog.Find<GUITextbox>(kRankNameId);
    if (!name)
        return;
    // Any non-zero style counts as chosen. Vice-leader is checked first, then Leader, and
    // otherwise the level is 0 (Member).
    const int level = vice && vice->style != 0 ? 1 : leader && leader->style != 0 ? 2 : 0;
    Sender()->SendGuildCommand10(level, name->GetText());
    waiting = true;
}

// 0 when no rank row is picked; the move and remove requests then carry rank id 0.
uint32_t GuildDialog::SelectedRankId() const {
    const GuildRank* rank = AtIndex(ranks, DialogHelper(gui, kEditRanksDialogId).Find<GUISelect>(kRankListId));
    return rank ? rank->id : 0;
}

void GuildDialog::MoveRankUp() {
    Sender()->SendGuildCommand12(SelectedRankId(), kRankUp);
    waiting = true;
}

void GuildDialog::MoveRankDown() {
    Sender()->SendGuildCommand12(SelectedRankId(), kRankDown);
    waiting = true;
}

void GuildDialog::RemoveRank() {
    Sender()->SendGuildCommand11(SelectedRankId());
    waiting = true;
}
