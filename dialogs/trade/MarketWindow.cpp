// The item market's window (dialog 196): tabs, categories, the offers table,
// accepting and withdrawing offers, Refresh, and the window as a place to
// drop an item for sale.
#include "client/Client.h"
#include "client/TextUtils.h"
#include "dialogs/trade/MarketDialog.h"
#include "engine/KEngine2.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITable.h"
#include "engine/gui/GUITableRow.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameInterface.h"
#include "protocol/Protocol.h"

namespace {

// Refresh sits at the left on "My Offers", beside the back button otherwise.
constexpr int kOwnRefreshX = 22;
// The browse values match where Open first places Refresh (171, 67, 100 x 23).
constexpr int kOwnRefreshWidth = 98;
constexpr int kBrowseRefreshX = 171;
constexpr int kBrowseRefreshWidth = 100;
constexpr int kToolbarY = 67;
constexpr int kToolbarHeight = 23;

// Every caller skips its request when the client has no protocol.
Protocol* Requests() { return Client::Instance()->protocol; }

}  // namespace

// Hiding only sets a flag; the control and its contents stay.
void MarketDialog::SetShown(GUIControl* control, bool shown) {
    if (!control)
        return;
    if (shown)
        control->ClearFlag(GUIControl::kHidden);
    else
        control->SetFlag(GUIControl::kHidden);
}

GUITextbox* MarketDialog::AddTextBox(DialogHelper& dialog, int32_t id, const std::string& text, int dx, int dy,
                                     int width, int height) {
    GUITextbox* box = new GUITextbox();
    box->id = id;
    box->SetText(text);
    // The text is set before the box is added; the offsets are relative to the open dialog.
    return dialog.Add(box, dx, dy, width, height);
}

std::string MarketDialog::BoxText(const DialogHelper& dialog, int32_t id) {
    const GUITextbox* box = dialog.Find<GUITextbox>(id);
    // A missing box reads as empty text.
    return box ? box->GetText() : std::string();
}

// On "My Offers" the category is ignored. On the browse tabs, everything switchable waits for a
// category: tab 1 with category 0 shows none of them, only the grid that Draw paints.
MarketDialog::View MarketDialog::ViewFor(uint32_t tab, int32_t category) {
    View view;
    if (tab == kOwnTab) {
        view.table = view.refresh = view.history = view.createBuy = true;
        view.refreshX = kOwnRefreshX;
        view.refreshWidth = kOwnRefreshWidth;
        return view;
    }
    const bool chosen = category != 0;
    view.table = view.refresh = view.back = view.search = chosen;
    view.refreshX = kBrowseRefreshX;
    view.refreshWidth = kBrowseRefreshWidth;
    return view;
}

void MarketDialog::Open() {
    DialogHelper dialog(gui, kDialogId);
    // Built only when no window exists. A listing that arrives while the window is open only
    // enables Refresh again, below.
    if (!dialog.IsOpen()) {
        // A new window always starts on "Sell Offers" with the grid.
        currentTab = kSellTab;
        currentCategory = 0;
        // Rows of a table that went with an earlier window are gone.
        ForgetRows();
        GUIDialog* window = dialog.OpenFromCentre("Item Market", -300, -250, 600, 500);
        if (!window)
            return;
        // No frame has shown this window yet.
        gridDrawn = false;
        window->drawCallback = &MarketDialog::DrawCallback;
        window->drawContext = this;
        dialog.AddTabStrip(0, 20, 38, 560, 20, 186,
                           {{0, "Sell Offers", &MarketDialog::OnSellTab},
                            {0, "Buy Offers", &MarketDialog::OnBuyTab},
                            {0, "My Offers", &MarketDialog::OnOwnTab}},
                           this);
        AddTextBox(dialog, kSearchBox, "", 440, 66, 140, 25);
        dialog.AddButton(kBackButton, "\xAB  Back to categories", &MarketDialog::OnBack, this, 21, 67, 150, 23);
        dialog.AddButton(kViewHistoryButton, "View history", &MarketDialog::OnViewHistory, this, 429, 67, 150, 23);
        dialog.AddButton(kCreateBuyOfferButton, "Create Buy Offer", &MarketDialog::OnCreateBuyOffer, this, 279, 67,
                         150, 23);
        dialog.AddButton(kRefreshButton, "Refresh", &MarketDialog::OnRefresh, this, 171, 67, 100, 23);
        GUITable* table = new GUITable();
        table->id = kOffersTable;
        table->AddColumn("", 30);
        table->AddColumn("Item Name", 200);
        table->AddColumn("Player", 160);
        table->AddColumn("Each Price", 90);
        table->AddColumn("Count", 100);
        dialog.Add(table, 21, 101, 558, 279);
        // The grid comes first: what a category and "My Offers" show waits.
        for (const int32_t id :
             {kSearchBox, kBackButton, kViewHistoryButton, kCreateBuyOfferButton, kRefreshButton, kOffersTable})
            SetShown(dialog.Find<GUIControl>(id), false);
        // Accept and the amount box are not part of View; Draw shows or hides them every frame.
        dialog.AddButton(kAcceptButton, "Accept", &MarketDialog::OnAccept, this, 410, 402, 160, 21);
        AddTextBox(dialog, kAmountBox, "1", 350, 402, 50, 21);
        dialog.Add(new GUILine(), 7, 455, 586, 1);
        dialog.AddButton(kCloseButton, "Close", &MarketDialog::OnClose, this, 240, 465, 120, 25);
    }
    // Runs on every call, including the first build, ending the disabling done by Refresh.
    if (GUIControl* refresh = dialog.Find<GUIButton>(kRefreshButton))
        refresh->ClearFlag(GUIControl::kDisabled);
}

void MarketDialog::SelectTab(uint32_t tab) {
    const DialogHelper dialog(gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return;
    // The tab changes only while the window exists.
    currentTab = tab;
    const View view = ViewFor(currentTab, currentCategory);
    GUITable* table = dialog.Find<GUITable>(kOffersTable);
    SetShown(table, view.table);
    SetShown(dialog.Find<GUIButton>(kViewHistoryButton), view.history);
    SetShown(dialog.Find<GUIButton>(kCreateBuyOfferButton), view.createBuy);
    SetShown(dialog.Find<GUIButton>(kBackButton), view.back);
    SetShown(dialog.Find<GUITextbox>(kSearchBox), view.search);
    if (GUIButton* refresh = dialog.Find<GUIButton>(kRefreshButton)) {
        SetShown(refresh, view.refresh);
        // SetRect takes screen coordinates, so the offsets are added to the window's corner.
        // Refresh moves between x 22 and x 171.
        refresh->SetRect(window->x + view.refreshX, window->y + kToolbarY, view.refreshWidth, kToolbarHeight);
    }
    // The filter depends on the tab and category, so each switch refilters.
    if (table)
        ApplyFilter(table);
}

void MarketDialog::ShowCategory(int32_t categoryId) {
    // The category is stored first so SelectTab's view and filter use it.
    currentCategory = categoryId;
    SelectTab(currentTab);
    // Emptied after SelectTab has filtered. The next frame in a category sees the box differ from
    // marketSearch and filters again with empty text.
    if (GUITextbox* box = DialogHelper(gui, kDialogId).Find<GUITextbox>(kSearchBox))
        box->SetText("");
}

void MarketDialog::OnMouseDown(int x, int y) {
    const GUIControl* window = DialogHelper(gui, kDialogId).Dialog();
    // The cell at the press's own point, not the one hovered at the last
    // frame: the pointer may have moved on since, and a press that no frame
    // showed under the pointer would be lost. What the last frame drew still
    // counts: where it drew no grid (the back button's click) the press
    // opens nothing.
    if (!window || !gridDrawn || currentTab == kOwnTab || currentCategory != 0)
        return;
    // Categories are drawn in vector order, so cell i opens categories[i].
    for (size_t i = 0; i < categories.size(); ++i) {
        if (GridCellHolds(window->x, window->y, i, float(x), float(y))) {
            ShowCategory(categories[i].id);
            return;
        }
    }
}

void MarketDialog::Refresh() {
    // Refresh stays disabled until the next full listing calls Open.
    if (GUIButton* refresh = DialogHelper(gui, kDialogId).Find<GUIButton>(kRefreshButton))
        refresh->SetFlag(GUIControl::kDisabled);
    if (Protocol* protocol = Requests())
        protocol->SendMarketOpen();
}

MarketOffer* MarketDialog::ChosenOffer() {
    // Nothing can be chosen on "My Offers" or on the grid.
    if (currentTab == kOwnTab || currentCategory == 0)
        return nullptr;
    const GUITable* table = OffersTable();
    // A selected row the filter has hidden does not count as a choice.
    if (!table || !table->selectedRow || !table->selectedRow->visible)
        return nullptr;
    return OfferAt(table->selectedRow);
}

void MarketDialog::Accept() {
    const MarketOffer* offer = ChosenOffer();
    if (!offer)
        return;
    // Accept works only on an offer that is shown and selected; it sends the typed amount with the
    // offer's player, item and price.
    const int32_t amount = ReadLeadingInt(BoxText(DialogHelper(gui, kDialogId), kAmountBox));
    if (Protocol* protocol = Requests())
        protocol->SendMarketAccept(offer->playerName, offer->itemId, uint32_t(amount), offer->eachPrice,
                                   currentTab == kSellTab ? 1 : 0);
}

void MarketDialog::OnRightClick(int x, int y) {
    const GUIControl* window = DialogHelper(gui, kDialogId).Dialog();
    GUITable* table = OffersTable();
    if (!window || !table || currentTab != kOwnTab)
        return;
    // RowAt finds the row under the pointer; OfferAt gives null for no row or a row without an
    // offer.
    const MarketOffer* offer = OfferAt(table->RowAt(x, y));
    // Only offers carrying the local player's name can be withdrawn.
    if (!offer || offer->playerName != GetLocalPlayerName())
        return;
    if (Protocol* protocol = Requests())
        protocol->SendMarketOfferAction(offer->itemId, offer->sell);
}

bool MarketDialog::HitTest(int x, int y) { return DialogHelper(gui, kDialogId).IsOnTopInside(x, y); }

// --- Callbacks ---

void MarketDialog::DrawCallback(void* self) { static_cast<MarketDialog*>(self)->Draw(); }

void MarketDialog::OnSellTab(void* self, int, int) { static_cast<MarketDialog*>(self)->SelectTab(kSellTab); }

void MarketDialog::OnBuyTab(void* self, int, int) { static_cast<MarketDialog*>(self)->SelectTab(kBuyTab); }

void MarketDialog::OnOwnTab(void* self, int, int) { static_cast<MarketDialog*>(self)->SelectTab(kOwnTab); }

void MarketDialog::OnBack(void* self) { static_cast<MarketDialog*>(self)->ShowCategory(0); }

void MarketDialog::OnRefresh(void* self) { static_cast<MarketDialog*>(self)->Refresh(); }

void MarketDialog::OnAccept(void* self) { static_cast<MarketDialog*>(self)->Accept(); }

// The table that owns the rows is closed with the window, so the offers drop their row pointers
// first. Their data stays for the next opening.
void MarketDialog::OnClose(void* self) {
    auto* market = static_cast<MarketDialog*>(self);
    market->ForgetRows();
    DialogHelper(market->gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
}

void MarketDialog::OnViewHistory(void* self) { static_cast<MarketDialog*>(self)->OpenHistory(); }

void MarketDialog::OnCreateBuyOffer(void* self) { static_cast<MarketDialog*>(self)->OpenBuyOffer(); }
