/*
 * Keeps two owned lists of offers, indexed by kBuys (what the merchant buys) and kSells (what it
 * sells), and shows one of them in a GUISelect, picked by buyTab. RefreshList fills the rows from
 * the list buyTab picks, and ShownOffer maps a row number back through the same choice, so rows
 * and offers agree only when each change of buyTab is followed by RefreshList, as both tab
 * handlers do. Choosing a row or dropping a thing sends a buy or sell request. Draw sends the
 * request for a Ctrl-clicked row. Closing the window keeps both lists; Close also clears them.
 */
#include "dialogs/trade/NpcShopDialog.h"

#include <string>

#include "client/Client.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISelect.h"
#include "game/ChatLog.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"

namespace {

const uint32_t kListFill = 0x1E000000;  // black at alpha 30
const uint32_t kHintColor = 0xFFC0C0C0;
// Fifty pixels per offer: the list is 252 pixels high, so five whole rows fit.
const int kRowHeight = 50;
const char kBuyHint[] = "Choose an item from the list to buy from the NPC.";
const char kSellHint[] = "Choose an item or drop an item here to sell it to the NPC.";
const char kUseSellTab[] = "Choose the Sell to NPC tab if you want to sell items.";
const char kCannotSell[] = "You can not sell this item here.";
// The merchant's answers in the chat: from "Server" in the main channel.
const char kChatSender[] = "Server";
const char kChatChannel[] = "Main";
const int kChatKind = 6;

NpcShopDialog* Module(void* context) { return static_cast<NpcShopDialog*>(context); }

Protocol* Requests() { return Client::Instance()->protocol; }

}  // namespace

NpcShopDialog::NpcShopDialog() {
    app = Client::Instance()->app;
    gui = app->gui;
    lifecycle::Note("NpcShopDialog");
}

NpcShopDialog::~NpcShopDialog() { lifecycle::Note("~NpcShopDialog"); }

// Closes the window first, so no draw callback runs over lists that are being emptied.
void NpcShopDialog::Close() {
    lifecycle::Note("NpcShopDialog::Close");
    CloseWindow();
    ClearOffers();
}

void NpcShopDialog::ClearOffers() {
    offers[kBuys].clear();
    offers[kSells].clear();
}

// The flag names the merchant's side: buy true stores the offer in offers[kSells], so it is listed
// under "Buy from NPC" while buyTab is 1.
void NpcShopDialog::AddOffer(const std::string& name, uint32_t itemId, uint32_t price, bool buy) {
    auto offer = std::make_unique<NpcShopOffer>();
    offer->name = name;
    offer->itemId = itemId;
    offer->price = price;
    offers[buy ? kSells : kBuys].push_back(std::move(offer));
}

// An open window is only refilled, so its tab and chosen row stay; only a new window is reset to
// "Buy from NPC".
void NpcShopDialog::Show() {
    DialogHelper dialog(gui, kDialogId);
    if (dialog.IsOpen()) {
        RefreshList();
        return;
    }
    // Set before building, so the first hint and the first RefreshList both use the buy list.
    buyTab = 1;
    GUIDialog* window = dialog.OpenFromCentre("Shop List", -200, -208, 400, 417);
    if (!window)
        return;
    window->drawCallback = &NpcShopDialog::Draw;
    window->drawContext = this;
    dialog.AddTabStrip(kTabsId, 20, 38, 360, 20, 179,
                       {{kBuyTabId, "Buy from NPC", &NpcShopDialog::OnBuyTab},
                        {kSellTabId, "Sell to NPC", &NpcShopDialog::OnSellTab}},
                       this);
    GUISelect* list = dialog.Add(new GUISelect(), 20, 65, 360, 252);
    list->id = kListId;
    list->rowHeight = kRowHeight;
    list->fillColor = kListFill;  // after adding, which copies the dialog's colours
    dialog.Add(new GUILine(), 7, 372, 386, 1);
    dialog.AddButton(kChooseButtonId, "Choose", &NpcShopDialog::OnChoose, this, 92, 382, 95, 25);
    dialog.AddButton(kCloseButtonId, "Close", &NpcShopDialog::OnClose, this, 213, 382, 95, 25);
    dialog.SetEnterButton(kChooseButtonId);
    RefreshList();
}

void NpcShopDialog::RefreshList() {
    GUISelect* list = DialogHelper(gui, kDialogId).Find<GUISelect>(kListId);
    if (!list)
        return;
    list->Clear();
    // A Ctrl-click is asked about at the next frame, by its row number; in
    // the new rows that number may stand for another item than the one the
    // player clicked, so the mark goes with the old rows.
    list->markedIndex = -1;
    // The price is shown signed: a stored 4294967295 reads "-1 gold".
    for (const auto& offer : offers[buyTab ? kSells : kBuys])
        list->AddItem(offer->name, std::to_string(int32_t(offer->price)) + " gold");
}

void NpcShopDialog::CloseWindow() { DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput); }

bool NpcShopDialog::ContainsPoint(int x, int y) { return DialogHelper(gui, kDialogId).IsOnTopInside(x, y); }

// Both bounds are checked, so no selection (-1) or a row number from an older, longer list gives
// null instead of an offer.
const NpcShopOffer* NpcShopDialog::ShownOffer(int k) const {
    const auto& shown = offers[buyTab ? kSells : kBuys];
    return k >= 0 && size_t(k) < shown.size() ? shown[size_t(k)].get() : nullptr;
}

// Only offers[kBuys], the items the merchant takes, are searched; the first offer with the same id
// sends the request with flag 1, as a sell chosen from the list does.
void NpcShopDialog::OnItemDropped(uint32_t itemId) {
    // Only an open window is a drop target; a stale drop sells nothing.
    if (!DialogHelper(gui, kDialogId).IsOpen())
        return;
    if (buyTab) {
        ChatLog::Instance()->AddMessage(kChatSender, kChatChannel, kChatKind, kUseSellTab);
        return;
    }
    for (const auto& offer : offers[kBuys]) {
        if (offer->itemId == itemId) {
            Requests()->SendOp21(itemId, 1);
            return;
        }
    }
    ChatLog::Instance()->AddMessage(kChatSender, kChatChannel, kChatKind, kCannotSell);
}

// The hint box sits at y+326, below the list, which ends at y+317 (65 + 252).
void NpcShopDialog::Draw(void* module) {
    NpcShopDialog* self = Module(module);
    const DialogHelper dialog(self->gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    Graphics* graphics = self->app->graphics;
    if (!window || !graphics)
        return;
    const int X = window->x;
    const int Y = window->y;
    const int W = window->width;
    dialog.DrawPanel();
    dialog.DrawFrameBox(X + 20, Y + 326, W - 40, 25);
    graphics->RenderText(self->buyTab ? kBuyHint : kSellHint, X + 25, Y + 331, kHintColor, true);

    // A Ctrl-click marks a row without choosing it; it is asked about once.
    if (GUISelect* list = dialog.Find<GUISelect>(kListId)) {
        // The mark is cleared even when the row has no offer, so a stale number is never asked
        // about again.
        if (list->markedIndex >= 0) {
            if (const NpcShopOffer* offer = self->ShownOffer(list->markedIndex))
                Requests()->SendNpcShopSelect(offer->itemId);
            list->markedIndex = -1;
        }
    }
}

// The window stays open after a choice; nothing is sent when no row is chosen, because ShownOffer
// returns null for a negative index.
void NpcShopDialog::OnChoose(void* module) {
    NpcShopDialog* self = Module(module);
    const DialogHelper dialog(self->gui, kDialogId);
    const GUISelect* list = dialog.Find<GUISelect>(kListId);
    if (!list)
        return;
    // The flag names the list the row was taken from: "Sell to NPC" sells.
    if (const NpcShopOffer* offer = self->ShownOffer(list->selectedIndex))
        Requests()->SendOp21(offer->itemId, self->buyTab ? 0 : 1);
}

void NpcShopDialog::OnClose(void* module) { Module(module)->CloseWindow(); }

// The click position is ignored; RefreshList also drops any pending Ctrl-click mark.
void NpcShopDialog::OnBuyTab(void* module, int, int) {
    Module(module)->buyTab = 1;
    Module(module)->RefreshList();
}

void NpcShopDialog::OnSellTab(void* module, int, int) {
    Module(module)->buyTab = 0;
    Module(module)->RefreshList();
}
