// What the market's three draw callbacks paint and do every frame: the
// market window's panels, category grid, balance or chosen offer, Accept
// caption, the search filter and the query of a Ctrl-clicked offer; and the
// previews of the two offer dialogs.
#include <cmath>
#include <string>

#include "client/Client.h"
#include "client/TextUtils.h"
#include "dialogs/trade/MarketDialog.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITable.h"
#include "engine/gui/GUITableRow.h"
#include "engine/gui/GUITextbox.h"
#include "engine/gui/PixelRect.h"
#include "protocol/Protocol.h"
#include "world/Thing.h"

namespace {

// The two hovered colours and the two plain ones below are what DrawGrid passes to RenderBox for a
// cell under the pointer and for any other cell.
constexpr uint32_t kLabelColor = 0xFFC8C8C8;
constexpr uint32_t kHoveredEdges = 0x3CFFFFFF;
constexpr uint32_t kHoveredFill = 0x1E000000;
constexpr uint32_t kCellEdges = 0x96000000;
constexpr uint32_t kCellFill = 0x32000000;
constexpr int kIconSize = 32;
// The highest total the sell offer's preview calls valid, and the highest
// price each.
constexpr int64_t kMaxSellTotal = 1000000000;
constexpr float kMaxSellPrice = 1000000000.0f;

// A float truncated into Int, or nothing where Int does not hold it (the
// two fall-backs differ exactly when the conversion fails).
template <class Int>
std::optional<Int> Checked(double value) {
    // Both calls convert the same value and differ only in their fall-back. A conversion that
    // succeeds gives one result twice. One that fails gives 0 and then 1, so the unequal pair
    // means "does not fit". For example, 5e9 into int32_t gives nothing, while 7.9 gives 7.
    const Int low = FloatToInteger<Int>(value, Int(0));
    const Int high = FloatToInteger<Int>(value, Int(1));
    if (low != high)
        return std::nullopt;
    return low;
}

}  // namespace

// --- The three prices ---

std::string MarketDialog::AcceptCaption(uint32_t tab, int32_t amount, float eachPrice) {
    // On the sell tab the player buys from someone's sell offer, so the caption is "Buy". Draw
    // only asks while an offer is chosen, which never happens on "My Offers", so any other tab
    // here is the buy tab.
    std::string caption = tab == kSellTab ? "Buy" : "Sell";
    // A zero or negative amount shows the bare word. Otherwise, amount 3 at 2.5 each gives
    // ceil(7.5) = 8 and "Buy (8 gold)".
    if (amount <= 0)
        return caption;
    // A total no integer holds (an infinite or huge price from the server)
    // leaves the plain caption.
    if (const std::optional<int32_t> total = Checked<int32_t>(std::ceil(float(amount) * eachPrice)))
        caption += " (" + std::to_string(*total) + " gold)";
    return caption;
}

// Trace: price 1.239 and amount 10 give 123.9 hundredths, cut to 123, so 1.23 each; 12.3 is
// rounded up to a total of 13.
std::optional<int64_t> MarketDialog::SellOfferTotal(int32_t amount, float price) {
    // Cut to whole hundredths. A negative or non-finite price has no
    // hundredths at all and counts as invalid.
    const std::optional<uint64_t> cents = Checked<uint64_t>(price * 100.0f);
    // A negative price or NaN cannot become an unsigned count of hundredths, so it ends here.
    if (!cents)
        return std::nullopt;
    // From here on the total uses the cut price, not the typed one.
    const float cut = float(*cents) / 100.0f;
    // The negated form also rejects anything for which both comparisons fail.
    if (!(cut >= 0 && cut <= kMaxSellPrice))
        return std::nullopt;
    const std::optional<int64_t> total = Checked<int64_t>(std::ceil(cut * float(amount)));
    // A negative amount makes a negative total and is rejected. An amount of 0 gives a total of 0,
    // which is still shown as valid.
    if (!total || *total < 0 || *total > kMaxSellTotal)
        return std::nullopt;
    return total;
}

// Unlike the sell side, this total is truncated, not rounded up, and has no cap beyond what
// int32_t holds. Amount 3 at 2.5 gives 7 here but 8 as a sell total.
std::optional<int32_t> MarketDialog::BuyOfferTotal(int32_t amount, float price) {
    return Checked<int32_t>(price * float(amount));
}

// Both texts end in "\n" so the draw code can append the 50-gold fee line straight after.
std::string MarketDialog::SellOfferTotalText(int32_t amount, float price) {
    const std::optional<int64_t> total = SellOfferTotal(amount, price);
    if (!total)
        return "The total offer price is invalid.\n";
    return "Total offer price is " + std::to_string(*total) + " gold.\n";
}

std::string MarketDialog::BuyOfferTotalText(int32_t amount, float price) {
    const std::optional<int32_t> total = BuyOfferTotal(amount, price);
    if (!total)
        return "The total offer price is invalid.\n";
    return "Total offer price is " + std::to_string(*total) + " gold.\n";
}

// --- Helpers ---

void MarketDialog::DrawLabel(const std::string& text, int x, int y) {
    // Without the engine or its graphics nothing is drawn and nothing fails.
    if (Graphics* graphics = app ? app->graphics : nullptr)
        graphics->RenderText(text, x, y, kLabelColor, true);
}

void MarketDialog::DrawItemIcon(uint32_t itemId, int x, int y) {
    Graphics* graphics = app ? app->graphics : nullptr;
    // Ids come from the server: the store has no sprite beyond its range.
    Sprite* sprite = graphics && app->sprites ? app->sprites->GetSprite(GetItemDisplayId(int(itemId), kIconCount))
                                              : nullptr;
    if (sprite)
        graphics->RenderSprite(sprite, x, y, kIconSize, kIconSize);
}

// --- The market window ---

void MarketDialog::Draw() {
    // Runs every frame through DrawCallback while the window exists.
    const DialogHelper dialog(gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    // Cleared before any early return, so a closed window or a frame showing a category or "My
    // Offers" leaves it false for OnMouseDown.
    gridDrawn = false;
    if (!window)
        return;
    GUITable* table = dialog.Find<GUITable>(kOffersTable);
    const int x = window->x;
    const int y = window->y;
    const int w = window->width;
    const int h = window->height;
    GUIControl* accept = dialog.Find<GUIButton>(kAcceptButton);
    GUIControl* amountBox = dialog.Find<GUITextbox>(kAmountBox);
    dialog.DrawPanel();
    // The bottom strip holds the hint, or the chosen offer with its amount and Accept.
    dialog.DrawPanelBox(x + 20, y + h - 110, w - 40, 45);

    // "My Offers" has no chosen offer and no grid. It returns before the search check, so typing
    // there does not refilter until a browse tab is drawn again.
    if (currentTab == kOwnTab) {
        DrawLabel("Drag and drop an item here from your inventory to create a sell offer.\n"
                  "Right click on an offer above to remove it from the market.",
                  x + 27, y + h - 103);
        dialog.DrawPanelBox(x + w - 322, y + 66, 302, 25);
        dialog.DrawPanelBox(x + 21, y + 66, 100, 25);
        dialog.DrawPanelBox(x + 20, y + 100, w - 40, h - 219);
        SetShown(accept, false);
        SetShown(amountBox, false);
        // A Ctrl-click is still handled on this tab, though only sell offers send a query.
        DrawOfferQuery(table);
        return;
    }

    // Null on the grid, or when the selected row was hidden by the filter; Accept and the amount
    // box then disappear.
    if (const MarketOffer* offer = ChosenOffer()) {
        DrawItemIcon(offer->itemId, x + 32, y + h - 103);
        DrawLabel(std::to_string(offer->count) + "x " + offer->itemName, x + 75, y + h - 95);
        SetShown(accept, true);
        SetShown(amountBox, true);
        DrawLabel("Amount:", x + w - 315, y + h - 95);
        // The caption is rewritten each frame, so it follows what is typed in the amount box at
        // once.
        if (auto* button = dynamic_cast<GUIButton*>(accept))
            button->SetCaption(
                AcceptCaption(currentTab, ReadLeadingInt(BoxText(dialog, kAmountBox)), offer->eachPrice));
    } else {
        const bool sellTab = currentTab == kSellTab;
        const char* hint;
        // The first pair of hints is for the grid (no category yet), the second for an open
        // category's list.
        if (currentCategory == 0)
            hint = sellTab ? "Select a category to view available sell offers. To create offers, go to the My "
                             "Offers tab."
                           : "Select a category to view available buy offers. To create offers, go to the My "
                             "Offers tab.";
        else
            hint = sellTab ? "To buy item(s), choose an offer from the list. To create offers, go to the My Offers "
                             "tab."
                           : "To sell item(s), choose an offer from the list. To create offers, go to the My "
                             "Offers tab.";
        DrawLabel("You have " + std::to_string(int32_t(bankBalance)) + " gold available on your bank balance.\n" +
                      hint,
                  x + 27, y + h - 103);
        SetShown(accept, false);
        SetShown(amountBox, false);
    }

    // The grid is the only path that sets gridDrawn.
    if (currentCategory == 0) {
        dialog.DrawPanelBox(x + 20, y + 66, w - 40, h - 185);
        DrawGrid(x, y);
        gridDrawn = true;
    } else {
        dialog.DrawPanelBox(x + 20, y + 66, 252, 25);
        dialog.DrawPanelBox(x + 20, y + 100, w - 40, h - 219);
        DrawLabel("Search:", x + w - 210, y + 70);
        // Filtering runs once per change of the search text, not per frame.
        const std::string search = BoxText(dialog, kSearchBox);
        // The table is refiltered only when the box text differs from the text last used.
        // ShowCategory empties the box, which shows up here as such a change.
        if (search != marketSearch) {
            marketSearch = search;
            if (table)
                ApplyFilter(table);
        }
    }
    // Runs after the rest so a Ctrl-click on a browse tab is consumed in the same frame.
    DrawOfferQuery(table);
}

std::pair<int, int> MarketDialog::GridCell(int x, int y, size_t i) {
    // Four columns 137 apart (127 wide plus a 10 gap) and rows 76 apart (66 plus 10). Cell 5 is
    // column 1, row 1, at (x + 167, y + 152).
    return {x + 30 + 137 * int(i % 4), y + 76 + 76 * int(i / 4)};
}

bool MarketDialog::GridCellHolds(int x, int y, size_t i, float px, float py) {
    const auto [gx, gy] = GridCell(x, y, i);
    // The same rectangle that DrawGrid paints, so the highlight and a press always agree on which
    // cell is meant.
    return PixelRect::Sized(gx, gy, kCellWidth, kCellHeight).Contains(px, py);
}

void MarketDialog::DrawGrid(int x, int y) {
    Graphics* graphics = app ? app->graphics : nullptr;
    // The pointer as the GUI last saw it.
    const float px = gui->mouseX;
    const float py = gui->mouseY;
    // A cell under another window is neither hovered nor chosen.
    const bool pointerHere = gui->IsOnTop(kDialogId, px, py);
    // Reset each frame, so moving off every cell or behind another window clears the hover.
    hoveredCategory = 0;
    for (size_t i = 0; i < categories.size(); ++i) {
        const MarketCategory& category = categories[i];
        const auto [gx, gy] = GridCell(x, y, i);
        const bool over = pointerHere && GridCellHolds(x, y, i, px, py);
        if (over)
            hoveredCategory = category.id;
        if (graphics) {
            const uint32_t edges = over ? kHoveredEdges : kCellEdges;
            graphics->RenderBox(gx, gy, kCellWidth, kCellHeight, edges, edges, over ? kHoveredFill : kCellFill);
        }
        // The name is centred about 62 pixels into the 127-wide cell; the 32-pixel icon at 47 is
        // centred about the same point.
        DrawLabel(category.name, gx + 62 - app->TextWidth(category.name) / 2, gy + 45);
        // An icon id of 0 or less draws no icon.
        Sprite* icon = category.iconSpriteId > 0 && app->sprites ? app->sprites->GetSprite(category.iconSpriteId)
                                                                 : nullptr;
        if (graphics && icon)
            graphics->RenderSprite(icon, gx + 47, gy + 10, kIconSize, kIconSize);
    }
}

void MarketDialog::DrawOfferQuery(GUITable* table) {
    // The table marks a row on Ctrl-click; nothing happens until one is marked.
    if (!table || !table->markedRow)
        return;
    const MarketOffer* offer = OfferAt(table->markedRow);
    // One Ctrl-click asks at most once, and only about a sell offer.
    table->markedRow = nullptr;
    if (!offer || !offer->sell)
        return;
    if (Protocol* protocol = Client::Instance()->protocol)
        protocol->SendMarketQuery(offer->itemId, offer->playerName);
}

// --- The offer dialogs ---

const GUIControl* MarketDialog::BeginOfferDraw(int32_t dialogId) {
    // Returning the window lets each preview place its labels from the dialog's corner.
    const DialogHelper dialog(gui, dialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window)
        return nullptr;
    dialog.DrawPanel();
    return window;
}

void MarketDialog::DrawSellOffer() {
    const GUIControl* window = BeginOfferDraw(kSellDialogId);
    if (!window)
        return;
    // A second helper for finding the boxes; BeginOfferDraw has already painted the panel.
    const DialogHelper dialog(gui, kSellDialogId);
    const int x = window->x;
    const int y = window->y;
    DrawLabel("Amount:", x + 20, y + 45);
    DrawLabel("Price each:", x + 20, y + 80);
    // The preview is recomputed from the boxes' text every frame; CreateOffer reads the same boxes
    // the same way.
    const int32_t amount = ReadLeadingInt(BoxText(dialog, kSellAmountBox));
    const float price = ReadLeadingFloat(BoxText(dialog, kSellPriceBox));
    // The item set by the last drop on the market, shown as a full stack.
    DrawItemIcon(sellOfferItem, x + 20, y + 112);
    DrawLabel(SellOfferTotalText(amount, price) + "Adding this sell offer costs 50 gold.", x + 60, y + 112);
}

void MarketDialog::DrawBuyOffer() {
    const GUIControl* window = BeginOfferDraw(kBuyDialogId);
    if (!window)
        return;
    const DialogHelper dialog(gui, kBuyDialogId);
    const std::string search = BoxText(dialog, kBuySearchBox);
    // The list is rebuilt only when the search text changes. FillBuyItemList reads the box itself,
    // so both use the same text.
    if (search != buyOfferSearch) {
        buyOfferSearch = search;
        FillBuyItemList();
    }
    const int x = window->x;
    const int y = window->y;
    DrawLabel("Search:", x + 20, y + 45);
    DrawLabel("Amount:", x + 20, y + 185);
    DrawLabel("Price each:", x + 20, y + 220);
    const int32_t amount = ReadLeadingInt(BoxText(dialog, kBuyAmountBox));
    const float price = ReadLeadingFloat(BoxText(dialog, kBuyPriceBox));
    // The icon follows the list's current choice; the placeholder gives item 0.
    DrawItemIcon(SelectedBuyItemId(), x + 20, y + 252);
    DrawLabel(BuyOfferTotalText(amount, price) + "Adding this buy offer costs 50 gold.", x + 60, y + 252);
}
