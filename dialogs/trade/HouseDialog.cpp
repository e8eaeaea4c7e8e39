/*
 * Holds the house data that the setters fill (name, record, two levels and the decoration list)
 * and builds the window from it once per opening; later changes all pass through Refresh, which
 * hides or shows the page controls by kPageTable and refills the person list, which then syncs the
 * check boxes to the selected row. Person edits change only record, and SaveAndClose sends it only
 * when Protocol::HouseSaveFits accepts it, otherwise leaving a message box that Close later
 * removes. The static callbacks cast their context back to the module and forward to members. Rows
 * and records are matched by name, so with duplicate names most lookups find the first record.
 */
#include "dialogs/trade/HouseDialog.h"

#include <algorithm>
#include <utility>

#include "client/Client.h"
#include "client/TextUtils.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITabgroup.h"
#include "engine/gui/GUITextbox.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"

namespace {

// The lists take the same fill as the panels DialogHelper draws, so they blend into the page box.
constexpr uint32_t kListFill = DialogHelper::kPanelFill;
constexpr uint32_t kLabelColor = 0xFFC8C8C8;
constexpr uint32_t kHintColor = 0xFFB4B4B4;
// The box that says why "Save & Close" left the window open. Its caption
// is the window's, so that the game's end can tell it from another box.
const char kTooLongCaption[] = "House Management";
const char kTooLongText[] = "The lists are too long to save.";

// The controls of the pages and the pages that show them (bit k - 1 for page k).
struct PageControl {
    int32_t id;
    unsigned pages;
};
// Each value is 1 << (page - 1), which is the bit that ShownOnPage tests for that page number.
constexpr unsigned kPage1 = 1, kPage2 = 2, kPage3 = 4, kPage4 = 8;
// Refresh hides or shows only the ids listed here, so a new page-specific control needs an entry
// or it shows on every page. Sub owner and Can't enter share one spot (y 257), and this table
// keeps them on different pages.
constexpr PageControl kPageTable[] = {
    {GameIds::kHouseName, kPage1 | kPage2},      {GameIds::kHouseAdd, kPage1 | kPage2},
    {GameIds::kHousePersons, kPage1 | kPage2},   {GameIds::kHouseRemove, kPage1 | kPage2},
    {GameIds::kHouseSubOwner, kPage1},           {GameIds::kHouseNoEntry, kPage2},
    {GameIds::kHouseDoor, kPage2},               {GameIds::kHouseEditRights, kPage2},
    {GameIds::kHouseAbandonCheck, kPage3},       {GameIds::kHouseAbandon, kPage3},
    {GameIds::kHouseNewOwner, kPage3},           {GameIds::kHousePrice, kPage3},
    {GameIds::kHouseTransfer, kPage3},           {GameIds::kHouseDecorations, kPage4},
    {GameIds::kHouseBuy, kPage4},
};

// Read through the client on every request, not cached in the module.
Protocol* GetProtocol() { return Client::Instance()->protocol; }

// Valid only because every callback registered in Open gets this module as its context.
HouseDialog* Module(void* self) { return static_cast<HouseDialog*>(self); }

// A check box's state, read in its click callback after it has toggled.
bool Checked(HouseDialog* house, int32_t id) {
    // A missing check box reads as unchecked.
    const GUICheckbox* box = DialogHelper(house->gui, HouseDialog::kDialogId).Find<GUICheckbox>(id);
    return box && box->checked;
}

}  // namespace

// Dereferences app without a check, so the client's application object must exist when the module
// is made.
HouseDialog::HouseDialog() {
    app = Client::Instance()->app;
    gui = app->gui;
    lifecycle::Note("HouseDialog");
}

HouseDialog::~HouseDialog() { lifecycle::Note("~HouseDialog"); }

// --- The server's data ---

void HouseDialog::ClearLists() {
    // clear keeps the vectors' capacity; only Close releases the memory.
    record.invites.clear();
    record.tilePermissions.clear();
    decorationItems.clear();
}

void HouseDialog::SetName(const std::string& houseName) { name = houseName; }

void HouseDialog::SetPosition(const Position& where) { record.position = where; }

void HouseDialog::SetFirstValue(int32_t value) { accessLevel = value; }

void HouseDialog::SetSecondValue(int32_t value) { grantableRights = value; }

void HouseDialog::AddInvite(const std::string& person, bool subOwner) {
    // Duplicates are not rejected here; name lookups later hit the first match.
    record.invites.push_back({person, subOwner});
}

void HouseDialog::AddTilePermission(const std::string& person, uint32_t rights) {
    record.tilePermissions.push_back({person, rights});
}

// Read only by Open, so items added while the window is open appear only after it is rebuilt.
void HouseDialog::AddDecorationItem(uint32_t id, const std::string& itemName, const std::string& detail) {
    decorationItems.push_back({id, itemName, detail});
}

// --- The window ---

void HouseDialog::Open() {
    DialogHelper dialog(gui, kDialogId);
    GUIDialog* frame = dialog.OpenFromCentre("House Management", -249, -209, 498, 418);
    // A null frame, as when the dialog is open already, leaves the current page and controls as
    // they are.
    if (!frame)
        return;
    // Every build starts on the Invite List page, whatever page was last shown.
    currentTab = kInviteList;
    frame->drawCallback = &HouseDialog::DrawCallback;
    frame->drawContext = this;

    // The four tab callbacks follow the order of the Page values 1 to 4 and all get this module as
    // context.
    dialog.AddTabStrip(GameIds::kHouseTabs, 20, 75, 458, 20, 114,
                       {{GameIds::kHouseTabInvites, "Invite List", &HouseDialog::OnInviteListTab},
                        {GameIds::kHouseTabPermissions, "Tile Permissions", &HouseDialog::OnTilePermissionsTab},
                        {GameIds::kHouseTabOwnership, "Ownership", &HouseDialog::OnOwnershipTab},
                        {0, "Decoration", &HouseDialog::OnDecorationTab}},
                       this);
    // The name box and the persons list serve both list pages; what they act on depends on
    // currentTab.
    GUITextbox* nameBox = new GUITextbox();
    nameBox->id = GameIds::kHouseName;
    dialog.Add(nameBox, 30, 115, 358, 25);
    dialog.AddButton(GameIds::kHouseAdd, "Add", &HouseDialog::OnAddClick, this, 393, 115, 75, 25);
    GUISelect* persons = new GUISelect();
    persons->id = GameIds::kHousePersons;
    // Selecting a row re-reads that person's flags into the check boxes.
    persons->clickCallback = &HouseDialog::OnPersonSelected;
    persons->clickContext = this;
    // The fill colour is set only when Add hands the control back.
    if (dialog.Add(persons, 30, 150, 438, 62))
        persons->fillColor = kListFill;
    dialog.AddButton(GameIds::kHouseRemove, "Remove selected person", &HouseDialog::OnRemoveClick, this, 30, 222,
                     438, 25);
    dialog.Add(new GUILine(), 7, 373, 484, 1);
    dialog.AddButton(GameIds::kHouseSave, "Save & Close", &HouseDialog::OnSaveAndClose, this, 141, 383, 95, 25);
    dialog.AddButton(GameIds::kHouseCancel, "Cancel", &HouseDialog::OnCancel, this, 262, 383, 95, 25);

    // The player's level and rights decide, once, which boxes respond.
    const auto addCheckbox = [&](int32_t id, const char* label, GUIControl::ClickCallback onClick, int dy,
                                 bool enabled) {
        GUICheckbox* box = new GUICheckbox();
        box->id = id;
        box->label = label;
        box->framed = true;
        box->clickCallback = onClick;
        box->clickContext = this;
        if (!enabled)
            box->SetFlag(GUIControl::kDisabled);
        return dialog.Add(box, 30, dy, 438, 25);
    };
    addCheckbox(GameIds::kHouseSubOwner, "Sub owner", &HouseDialog::OnSubOwnerCheck, 257, accessLevel > 1);
    addCheckbox(GameIds::kHouseNoEntry, "Can't enter", &HouseDialog::OnNoEntryCheck, 257,
                (grantableRights & kNoEntry) != 0);
    addCheckbox(GameIds::kHouseDoor, "Can open / close door", &HouseDialog::OnDoorCheck, 287,
                (grantableRights & kDoor) != 0);
    addCheckbox(GameIds::kHouseEditRights, "Can edit tile's permissions", &HouseDialog::OnEditRightsCheck, 317,
                (grantableRights & kEditRights) != 0);
    if (GUIControl* check = addCheckbox(GameIds::kHouseAbandonCheck,
                                        "I want to abandon this house - this can not be undone!",
                                        &HouseDialog::OnAbandonCheck, 115, true))
        check->SetFlag(GUIControl::kHidden);
    // Abandon starts disabled; only ticking the abandon check box enables it, and Refresh changes
    // only its hidden flag.
    if (GUIButton* abandon =
            dialog.AddButton(GameIds::kHouseAbandon, "Abandon", &HouseDialog::OnAbandon, this, 30, 150, 438, 25))
        abandon->SetFlag(GUIControl::kHidden | GUIControl::kDisabled);
    // New owner at 205 and price at 235 line up with the labels Draw writes at y + 210 and y +
    // 240.
    for (const auto& [id, dy] : {std::pair<int32_t, int>{GameIds::kHouseNewOwner, 205}, {GameIds::kHousePrice, 235}}) {
        GUITextbox* box = new GUITextbox();
        box->id = id;
        if (dialog.Add(box, 130, dy, 338, 25))
            box->SetFlag(GUIControl::kHidden);
    }
    if (GUIButton* transfer = dialog.AddButton(GameIds::kHouseTransfer, "Transfer house",
                                               &HouseDialog::OnTransferHouse, this, 30, 270, 438, 25))
        transfer->SetFlag(GUIControl::kHidden);
    GUISelect* decorations = new GUISelect();
    decorations->id = GameIds::kHouseDecorations;
    // Tall rows leave room for each item's picture.
    decorations->rowHeight = 50;
    if (dialog.Add(decorations, 30, 115, 438, 175)) {
        decorations->fillColor = kListFill;
        decorations->SetFlag(GUIControl::kHidden);
        // Filled once: the row's sprite number is the item's id, which "Buy
        // item" sends, so what is bought is always what the row shows.
        for (const DecorationItem& item : decorationItems)
            decorations->AddItem(item.name, item.detail, int(item.id));
    }
    if (GUIButton* buy = dialog.AddButton(GameIds::kHouseBuy, "Buy item", &HouseDialog::OnBuyItem, this, 358, 310,
                                          100, 25))
        buy->SetFlag(GUIControl::kHidden);

    // Enter triggers Save & Close, not Cancel.
    dialog.SetEnterButton(GameIds::kHouseSave);
    // Applies page 1's visibility to the controls just built and fills the person list.
    Refresh();
}

// Built on the first call from kPageTable and kept for the rest of the run.
const std::vector<int32_t>& HouseDialog::PageControls() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> all;
        for (const PageControl& control : kPageTable)
            all.push_back(control.id);
        return all;
    }();
    return ids;
}

// Example: kHouseDoor has pages 2; on page 2, 1u << 1 = 2 matches and it shows, on page 3, 4 & 2 =
// 0 hides it. A page outside 1 to 4 hides every listed control; unlisted ids always show.
bool HouseDialog::ShownOnPage(int32_t id, int page) {
    for (const PageControl& control : kPageTable)
        if (control.id == id)
            return page >= kInviteList && page <= kDecoration && (control.pages & (1u << (page - 1))) != 0;
    return true;
}

// When the dialog is closed every Find fails, so Refresh changes nothing and RefillPersonList
// returns early.
void HouseDialog::Refresh() {
    DialogHelper dialog(gui, kDialogId);
    for (int32_t id : PageControls()) {
        GUIControl* control = dialog.Find<GUIControl>(id);
        if (!control)
            continue;
        if (ShownOnPage(id, currentTab))
            control->ClearFlag(GUIControl::kHidden);
        else
            control->SetFlag(GUIControl::kHidden);
    }
    RefillPersonList();
}

// Example: rights 5 gives "*+", rights 6 gives "/+", and 0 gives an empty text.
std::string HouseDialog::RightsText(uint32_t rights) {
    std::string text;
    if (rights & kNoEntry)
        text += '*';
    if (rights & kDoor)
        text += '/';
    if (rights & kEditRights)
        text += '+';
    return text;
}

void HouseDialog::RefillPersonList() {
    // The Ownership and Decoration pages keep the list hidden, so it is left as it is.
    if (currentTab != kInviteList && currentTab != kTilePermissions)
        return;
    GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(GameIds::kHousePersons);
    if (!list)
        return;
    // The current row number survives: after a change the check boxes follow
    // whichever record now stands there.
    list->Clear();
    if (currentTab == kInviteList) {
        for (const HouseInvite& invite : record.invites)
            list->AddItem(invite.name, invite.subOwner ? "Sub owner" : "");
    } else {
        for (const TilePermission& permission : record.tilePermissions)
            list->AddItem(permission.name, RightsText(permission.rights));
    }
    // Runs after every refill, so the check boxes follow whatever record now stands at the kept
    // row.
    SyncCheckboxes();
}

bool HouseDialog::CurrentLabel(std::string& label) const {
    const GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(GameIds::kHousePersons);
    // No row selected, or a row index past the end, yields false and callers do nothing.
    if (!list || list->selectedIndex < 0 || size_t(list->selectedIndex) >= list->items.size())
        return false;
    label = list->items[size_t(list->selectedIndex)].text;
    return true;
}

void HouseDialog::SyncCheckboxes() {
    std::string label;
    // With no current row the check boxes keep their previous state.
    if (!CurrentLabel(label))
        return;
    DialogHelper dialog(gui, kDialogId);
    const auto set = [&](int32_t id, bool checked) {
        if (GUICheckbox* box = dialog.Find<GUICheckbox>(id))
            box->checked = checked;
    };
    if (currentTab == kInviteList) {
        // The first invite with the row's name decides the box; a name with no record leaves it
        // unchanged.
        const auto invite = std::find_if(record.invites.begin(), record.invites.end(),
                                         [&](const HouseInvite& entry) { return entry.name == label; });
        if (invite != record.invites.end())
            set(GameIds::kHouseSubOwner, invite->subOwner);
    } else if (currentTab == kTilePermissions) {
        // All three rights boxes are set from the same first matching permission.
        const auto permission =
            std::find_if(record.tilePermissions.begin(), record.tilePermissions.end(),
                         [&](const TilePermission& entry) { return entry.name == label; });
        if (permission != record.tilePermissions.end()) {
            set(GameIds::kHouseNoEntry, (permission->rights & kNoEntry) != 0);
            set(GameIds::kHouseDoor, (permission->rights & kDoor) != 0);
            set(GameIds::kHouseEditRights, (permission->rights & kEditRights) != 0);
        }
    }
}

// --- Editing the person lists ---

void HouseDialog::AddPerson() {
    GUITextbox* box = DialogHelper(gui, kDialogId).Find<GUITextbox>(GameIds::kHouseName);
    // Nothing happens without the name box, as when the dialog is closed.
    if (!box)
        return;
    const std::string typed = box->GetText();
    // An empty box adds nothing and the refill is skipped.
    if (typed.empty())
        return;
    // The save request's counts are single bytes, and a request that does
    // not fit one message is never sent: a name either list could not carry
    // is refused here, where the player sees it, rather than lost on saving.
    if (currentTab == kInviteList && accessLevel > 0 && record.invites.size() < kMaxPersons) {
        record.invites.push_back({typed, false});
        if (!Protocol::HouseSaveFits(record))
            record.invites.pop_back();
    } else if (currentTab == kTilePermissions && grantableRights != 0 &&
               record.tilePermissions.size() < kMaxPersons) {
        // A new permission starts with no rights; the player sets them with the check boxes after
        // selecting the row.
        record.tilePermissions.push_back({typed, 0});
        if (!Protocol::HouseSaveFits(record))
            record.tilePermissions.pop_back();
    }
    // Cleared even when the name was refused or the page takes no names.
    box->SetText("");
    RefillPersonList();
}

void HouseDialog::RemoveSelectedPerson() {
    std::string label;
    // A row whose text is empty is left in place.
    if (!CurrentLabel(label) || label.empty())
        return;
    if (currentTab == kInviteList) {
        const auto invite = std::find_if(record.invites.begin(), record.invites.end(),
                                         [&](const HouseInvite& entry) { return entry.name == label; });
        // Only the first record with that name goes; a duplicate stays and shows again after the
        // refill.
        if (invite != record.invites.end())
            record.invites.erase(invite);
    } else if (currentTab == kTilePermissions) {
        const auto permission =
            std::find_if(record.tilePermissions.begin(), record.tilePermissions.end(),
                         [&](const TilePermission& entry) { return entry.name == label; });
        if (permission != record.tilePermissions.end())
            record.tilePermissions.erase(permission);
    }
    RefillPersonList();
}

void HouseDialog::ToggleSubOwner() {
    // The box is read after it has toggled, so checked is the new state.
    const GUICheckbox* box = DialogHelper(gui, kDialogId).Find<GUICheckbox>(GameIds::kHouseSubOwner);
    std::string label;
    if (box && CurrentLabel(label)) {
        const auto invite = std::find_if(record.invites.begin(), record.invites.end(),
                                         [&](const HouseInvite& entry) { return entry.name == label; });
        // Only the first invite with the row's name changes; the refill then updates its "Sub
        // owner" text.
        if (invite != record.invites.end())
            invite->subOwner = box->checked;
    }
    RefillPersonList();
}

void HouseDialog::SetTileRight(uint32_t mask, bool on) {
    std::string label;
    if (CurrentLabel(label)) {
        // Every permission with the row's name changes, unlike SyncCheckboxes and
        // RemoveSelectedPerson, which use only the first.
        for (TilePermission& permission : record.tilePermissions) {
            if (permission.name != label)
                continue;
            if (on)
                permission.rights |= mask;
            else
                permission.rights &= ~mask;
        }
    }
    // The refill redraws the rights symbols and re-syncs the boxes from the changed record.
    RefillPersonList();
}

// --- Requests and closing ---

void HouseDialog::CloseWindow() { DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput); }

void HouseDialog::SaveAndClose() {
    // A save that does not fit one request is never sent. Closing the window
    // anyway would let the player believe the edits were saved: it stays
    // open with them, and the box says why.
    if (!Protocol::HouseSaveFits(record)) {
        // The caption is what Close looks for to remove this box at the game's end.
        gui->MessageBox(kTooLongCaption, kTooLongText);
        return;
    }
    // Sent before the window closes; the record keeps the saved lists until the next 0x28 replaces
    // them.
    GetProtocol()->SendHouseSave(record);
    CloseWindow();
}

void HouseDialog::Abandon() {
    // Sent at once with no further question; the only guard is the check box that enables this
    // button.
    GetProtocol()->SendHouseAbandon();
    CloseWindow();
}

// The edits stay in record, so reopening without a new 0x28 shows them again.
void HouseDialog::Cancel() { CloseWindow(); }

void HouseDialog::TransferHouse() {
    DialogHelper dialog(gui, kDialogId);
    const GUITextbox* owner = dialog.Find<GUITextbox>(GameIds::kHouseNewOwner);
    const GUITextbox* price = dialog.Find<GUITextbox>(GameIds::kHousePrice);
    // The window stays open after the request is sent; missing boxes send nothing.
    if (!owner || !price)
        return;
    // A minus sign sends the two's complement, as the server has always read it.
    GetProtocol()->SendHouseTransfer(owner->GetText(), uint32_t(ReadLeadingInt(price->GetText())));
}

void HouseDialog::BuyItem() {
    const GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(GameIds::kHouseDecorations);
    if (!list || list->selectedIndex < 0 || size_t(list->selectedIndex) >= list->items.size())
        return;
    // The row's icon number is the item id Open stored, so no lookup in decorationItems is needed.
    GetProtocol()->SendHouseBuyItem(uint32_t(list->items[size_t(list->selectedIndex)].iconId));
}

void HouseDialog::Close() {
    // Close the window first, then the save-failure box if it is up, then free the data.
    lifecycle::Note("HouseDialog::Close");
    CloseWindow();
    // The box this window opened says nothing about the login screen.
    if (const GUIDialog* box = dynamic_cast<GUIDialog*>(gui->FindControl(GUIManager::kMessageBoxId));
        box && box->title == kTooLongCaption)
        gui->DeleteLater(GUIManager::kMessageBoxId);
    ClearLists();
    // clear alone keeps capacity; shrink_to_fit asks the vectors to return it, and assigning a new
    // string does the same for the name.
    record.invites.shrink_to_fit();
    record.tilePermissions.shrink_to_fit();
    decorationItems.shrink_to_fit();
    name = std::string();
}

// --- Drawing ---

void HouseDialog::Draw() {
    DialogHelper dialog(gui, kDialogId);
    const GUIControl* frame = dialog.Dialog();
    Graphics* graphics = app->graphics;
    // Drawing is skipped while the dialog is closed or before graphics and the root exist.
    if (!frame || !graphics || !gui->root)
        return;
    const int x = frame->x;
    const int y = frame->y;
    const int w = frame->width;
    const int h = frame->height;
    dialog.DrawPanel();
    // The header strip holds the house name drawn just inside it at y + 45.
    dialog.DrawPanelBox(x + 20, y + 40, w - 40, 25);
    graphics->RenderText(name, x + 30, y + 45, kLabelColor, true);
    // With the 418-tall frame the page box is 248 high and ends at y + 353, above the separator at
    // 373.
    dialog.DrawPanelBox(x + 20, y + 105, w - 40, h - 170);
    // The two 1-pixel rows, dark then light, split the abandon controls (up to y 175) from the
    // transfer boxes (from y 205).
    if (currentTab == kOwnership) {
        graphics->RenderRectangle(gui->root->darkColor, x + 30, y + 190, w - 60, 1);
        graphics->RenderRectangle(gui->root->lightColor, x + 30, y + 191, w - 60, 1);
        graphics->RenderText("Transfer to:", x + 30, y + 210, kLabelColor, true);
        graphics->RenderText("Transfer price:", x + 30, y + 240, kLabelColor, true);
        graphics->RenderText("The new owner must be online and accept the transfer.", x + 75, y + 315, kHintColor,
                             true);
    } else if (currentTab == kDecoration) {
        // The preview frame sits under the decoration list, which ends at y + 290.
        dialog.DrawFrameBox(x + 30, y + 300, w - 60, 45);
        const GUISelect* list = dialog.Find<GUISelect>(GameIds::kHouseDecorations);
        if (!list || list->selectedIndex < 0 || size_t(list->selectedIndex) >= list->items.size())
            return;
        // The row, not the module's list: the preview shows what "Buy item" buys.
        const GUISelectItem& item = list->items[size_t(list->selectedIndex)];
        // Ids come from the server: the store answers null for one it lacks.
        if (Sprite* sprite = item.iconId > 0 && app->sprites ? app->sprites->GetSprite(item.iconId) : nullptr)
            graphics->RenderSprite(sprite, x + 40, y + 306, 32, 32);
        // The caption is drawn even without a sprite, e.g. text "Lamp" with right text "15" shows
        // "Lamp (15)".
        graphics->RenderText(item.text + " (" + item.rightText + ")", x + 90, y + 315, kHintColor, true);
    }
}

// --- Callbacks ---

void HouseDialog::DrawCallback(void* self) { Module(self)->Draw(); }

// The tab callbacks ignore the click coordinates; each sets the page and lets Refresh redo
// visibility and the list.
void HouseDialog::OnInviteListTab(void* self, int, int) {
    Module(self)->currentTab = kInviteList;
    Module(self)->Refresh();
}

void HouseDialog::OnTilePermissionsTab(void* self, int, int) {
    Module(self)->currentTab = kTilePermissions;
    Module(self)->Refresh();
}

void HouseDialog::OnOwnershipTab(void* self, int, int) {
    Module(self)->currentTab = kOwnership;
    Module(self)->Refresh();
}

void HouseDialog::OnDecorationTab(void* self, int, int) {
    Module(self)->currentTab = kDecoration;
    Module(self)->Refresh();
}

void HouseDialog::OnPersonSelected(void* self, int, int) {
    HouseDialog* house = Module(self);
    // On the other pages the check boxes are hidden, so nothing is synced.
    if (house->currentTab == kInviteList || house->currentTab == kTilePermissions)
        house->SyncCheckboxes();
}

void HouseDialog::OnAddClick(void* self) { Module(self)->AddPerson(); }

void HouseDialog::OnRemoveClick(void* self) { Module(self)->RemoveSelectedPerson(); }

void HouseDialog::OnSubOwnerCheck(void* self, int, int) { Module(self)->ToggleSubOwner(); }

void HouseDialog::OnNoEntryCheck(void* self, int, int) {
    // Checked reads the box after its toggle, so the mask follows the box's new state.
    Module(self)->SetTileRight(kNoEntry, Checked(Module(self), GameIds::kHouseNoEntry));
}

void HouseDialog::OnDoorCheck(void* self, int, int) {
    Module(self)->SetTileRight(kDoor, Checked(Module(self), GameIds::kHouseDoor));
}

void HouseDialog::OnEditRightsCheck(void* self, int, int) {
    Module(self)->SetTileRight(kEditRights, Checked(Module(self), GameIds::kHouseEditRights));
}

// Keeps Abandon enabled exactly while the confirmation box is ticked; without the button nothing
// changes.
void HouseDialog::OnAbandonCheck(void* self, int, int) {
    HouseDialog* house = Module(self);
    GUIControl* abandon = DialogHelper(house->gui, kDialogId).Find<GUIControl>(GameIds::kHouseAbandon);
    if (!abandon)
        return;
    if (Checked(house, GameIds::kHouseAbandonCheck))
        abandon->ClearFlag(GUIControl::kDisabled);
    else
        abandon->SetFlag(GUIControl::kDisabled);
}

void HouseDialog::OnSaveAndClose(void* self) { Module(self)->SaveAndClose(); }

void HouseDialog::OnAbandon(void* self) { Module(self)->Abandon(); }

void HouseDialog::OnCancel(void* self) { Module(self)->Cancel(); }

void HouseDialog::OnTransferHouse(void* self) { Module(self)->TransferHouse(); }

void HouseDialog::OnBuyItem(void* self) { Module(self)->BuyItem(); }
