/*
 * Player-to-player trade window with two grids of offered items, the player's own and the
 * partner's, each an owned vector of TradeItem. AddItem and ClearItems change the grids and call
 * UpdateScrollbars, which keeps each scroll bar's range matched to the grid's row count. Draw
 * paints both boxes, tinted green once that side has locked, and DrawItemGrid lays the items out
 * in cells placed by ItemCell. HitTestSlot uses the same ItemCell geometry to turn a point in the
 * own box into an item index or a server slot number. Every button and click ends in a request
 * 0x1F through SendCommand, and SetAccepted, fed with the lock and accept state, drives the
 * Lock/Accept button.
 */
#include "dialogs/trade/TradeWindow.h"

#include <algorithm>
#include <string>

#include "client/Client.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"
#include "world/Thing.h"

namespace {

constexpr uint32_t kLabelColor = 0xFFC8C8C8;
constexpr uint32_t kCountColor = 0xFFFFFFFF;
constexpr uint32_t kLockedFill = 0x1E009600;  // translucent green
// A 40-pixel pitch around 35-pixel cells leaves a 5-pixel gap between items.
constexpr int kCell = 40;                     // pixels from one item to the next
constexpr int kCellSize = 35;                 // the square box each item is drawn in
constexpr int kBoxWidth = 360;
// At this height, two rows are visible inside the clip: the second row's cells end at 5 + 40 + 35
// = 80, within the clip's bottom edge at 88.
constexpr int kBoxHeight = 90;

// The trade commands of request 0x1F.
enum : int { kCommandCancel = 1, kCommandLock = 2, kCommandAccept = 3, kCommandRemove = 4 };

// The slot defaults to -1 for commands that are not about one item; nothing is sent when there is
// no protocol.
void SendCommand(int command, int32_t slot = -1) {
    if (Protocol* protocol = Client::Instance()->protocol)
        protocol->SendTradeCommand(command, slot);
}

// Darker for each step of the group, black at 9 and beyond; group 0 is
// almost clear.
uint32_t CellFill(uint32_t group) {
    // For example, group 1 gives alpha 31, group 8 gives 241, and group 0 gives 1.
    const uint32_t alpha = group >= 9 ? 255 : group * 30 + 1;
    return alpha << 24;
}

}  // namespace

TradeWindow::TradeWindow(const std::string& partner) : partnerName(partner) {
    app = Client::Instance()->app;
    gui = app ? app->gui : nullptr;
    lifecycle::Note("TradeWindow");
}

// Clears the offers, then closes the window and hands the keys to the chat input.
TradeWindow::~TradeWindow() {
    lifecycle::Note("~TradeWindow");
    Reset();
    DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
}

// Scroll rows and drag state are left as they are.
void TradeWindow::Reset() {
    ownItems.clear();
    partnerItems.clear();
    ownLocked = 0;
    partnerLocked = 0;
    ownAccepted = 0;
}

void TradeWindow::Show() {
    DialogHelper dialog(gui, kDialogId);
    GUIDialog* window = dialog.OpenFromCentre("Trade", -200, -158, 400, 316);
    if (!window)
        return;
    window->drawCallback = &TradeWindow::DrawCallback;
    window->drawContext = this;
    for (const int32_t id : {kOwnScrollbarId, kPartnerScrollbarId}) {
        auto* bar = new GUIScrollbar();
        bar->id = id;
        dialog.Add(bar, 364, id == kOwnScrollbarId ? 51 : 161, 15, 88);
    }
    dialog.Add(new GUILine(), 7, 271, 386, 1);
    dialog.AddButton(kLockButtonId, "Lock", &TradeWindow::OnLockOrAccept, this, 92, 281, 95, 25);
    dialog.AddButton(kCancelButtonId, "Cancel", &TradeWindow::OnCancel, this, 213, 281, 95, 25);
    // A new scroll bar would offer the toolkit's default range over an
    // empty box; it starts from the offers as they are.
    UpdateScrollbars();
}

// Once the player has locked, the button reads "Accept" and is enabled only while the partner has
// locked too and the player has not yet accepted; for example, own locked with the partner
// unlocked leaves it disabled.
void TradeWindow::SetAccepted(bool own, bool partner, bool accepted) {
    ownLocked = own ? 1 : 0;
    partnerLocked = partner ? 1 : 0;
    ownAccepted = accepted ? 1 : 0;
    // Unlocked: the button keeps its caption and state, its action follows
    // the lock (Lock).
    if (!ownLocked)
        return;
    GUIButton* button = DialogHelper(gui, kDialogId).Find<GUIButton>(kLockButtonId);
    if (!button)
        return;
    button->SetCaption("Accept");
    if (partnerLocked && !ownAccepted)
        button->ClearFlag(GUIControl::kDisabled);
    else
        button->SetFlag(GUIControl::kDisabled);
}

void TradeWindow::ClearItems() {
    ownItems.clear();
    partnerItems.clear();
    UpdateScrollbars();
}

void TradeWindow::AddItem(uint32_t itemId, uint32_t count, uint32_t group, bool own) {
    auto item = std::make_unique<TradeItem>();
    item->itemId = itemId;
    item->count = count;
    item->group = group;
    (own ? ownItems : partnerItems).push_back(std::move(item));
    UpdateScrollbars();
}

// wantedRow_ holds the row the player last asked for, and shownRow_ the row this method last set.
// A bar that differs from shownRow_ was moved by the player, and that row becomes the wish. The
// wish outlives clamping: if it is 3 and the grid shrinks to two rows, the bar shows row 1; when
// the grid grows back, it returns to row 3.
void TradeWindow::UpdateScrollbars() {
    const DialogHelper dialog(gui, kDialogId);
    for (const int side : {0, 1}) {
        const bool own = side == 0;
        GUIScrollbar* bar = dialog.Find<GUIScrollbar>(own ? kOwnScrollbarId : kPartnerScrollbarId);
        if (!bar)
            continue;
        if (bar->GetPosition() != shownRow_[side])
            wantedRow_[side] = bar->GetPosition();
        const size_t items = (own ? ownItems : partnerItems).size();
        // Rounds up: one item more than kColumns makes 2 rows, so the maximum is 1; an empty grid
        // makes 0 rows, held at a maximum of 0.
        const int rows = int((items + kColumns - 1) / kColumns);
        bar->SetMaximum(std::max(rows - 1, 0));
        bar->SetProportion(2, rows + 1);
        // Clamped to the new maximum; the thumb follows.
        bar->SetPosition(wantedRow_[side]);
        shownRow_[side] = bar->GetPosition();
    }
}

void TradeWindow::DrawCallback(void* window) { static_cast<TradeWindow*>(window)->Draw(); }

PixelRect TradeWindow::OwnBox(int dialogX, int dialogY) {
    return PixelRect::Sized(dialogX + 20, dialogY + 50, kBoxWidth, kBoxHeight);
}

PixelRect TradeWindow::PartnerBox(int dialogX, int dialogY) {
    return PixelRect::Sized(dialogX + 20, dialogY + 160, kBoxWidth, kBoxHeight);
}

// The box's inside, given by its corners, one pixel in from each edge.
PixelRect TradeWindow::ItemClip(int gx, int gy) { return PixelRect{gx + 1, gy + 1, gx + 358, gy + 88}; }

// Row and column come from the index; scrolling moves rows up: with scroll 1, row 1 is drawn at
// the top, gy+5.
PixelRect TradeWindow::ItemCell(int gx, int gy, size_t index, int scroll) {
    const int left = gx + 5 + kCell * int(index % kColumns);
    const int top = gy + 5 + kCell * (int(index / kColumns) - scroll);
    return PixelRect::Sized(left, top, kCellSize, kCellSize);
}

bool TradeWindow::InOwnArea(int dialogX, int dialogY, int x, int y) {
    return OwnBox(dialogX, dialogY).Contains(x, y);
}

// Besides lying in the own box, the point must not be covered by another window.
bool TradeWindow::OnOwnArea(const GUIControl* window, int x, int y) {
    return InOwnArea(window->x, window->y, x, y) && gui->IsOnTop(window, float(x), float(y));
}

void TradeWindow::Draw() {
    const DialogHelper dialog(gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    Graphics* graphics = app ? app->graphics : nullptr;
    if (!window || !graphics)
        return;
    const int x = window->x;
    const int y = window->y;
    dialog.DrawPanel();
    // The own box is highlighted only while a drag is held over it.
    const bool highlight = dragging && OnOwnArea(window, dragX, dragY);
    graphics->RenderText("You", x + 23, y + 34, kLabelColor, true);
    const PixelRect own = OwnBox(x, y);
    dialog.DrawPanelBox(own.left, own.top, own.Width(), own.Height(),
                        ownLocked ? kLockedFill : DialogHelper::kPanelFill, highlight);
    DrawItemGrid(kOwnScrollbarId, own.left, own.top, ownItems);
    graphics->RenderText(partnerName, x + 23, y + 144, kLabelColor, true);
    const PixelRect partner = PartnerBox(x, y);
    dialog.DrawPanelBox(partner.left, partner.top, partner.Width(), partner.Height(),
                        partnerLocked ? kLockedFill : DialogHelper::kPanelFill);
    DrawItemGrid(kPartnerScrollbarId, partner.left, partner.top, partnerItems);
}

void TradeWindow::DrawItemGrid(int32_t scrollbarId, int gx, int gy,
                               const std::vector<std::unique_ptr<TradeItem>>& items) {
    const DialogHelper dialog(gui, kDialogId);
    Graphics* graphics = app ? app->graphics : nullptr;
    if (!graphics)
        return;
    graphics->EnableClipper(ItemClip(gx, gy).Clip());
    // An empty grid shows the drag-and-drop hint on the player's side only; the clipper is
    // switched off before the early return.
    if (items.empty()) {
        if (scrollbarId == kOwnScrollbarId) {
            for (const auto& [text, dy] : {std::pair<const char*, int>{"Drag and drop to add items here.", 20},
                                           std::pair<const char*, int>{"Right click on them to remove.", 35}})
                graphics->RenderText(text, gx + 180 - app->TextWidth(text) / 2, gy + dy, kLabelColor, true);
        }
        graphics->DisableClipper();
        return;
    }
    const GUIScrollbar* bar = dialog.Find<GUIScrollbar>(scrollbarId);
    const int scroll = bar ? bar->GetPosition() : 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const TradeItem& item = *items[i];
        // The picture and the count lie inside the cell, so that the cell is
        // all a click has to test.
        const PixelRect cell = ItemCell(gx, gy, i, scroll);
        dialog.DrawPanelBox(cell.left, cell.top, cell.Width(), cell.Height(), CellFill(item.group));
        // An id the graphics file does not hold draws no picture.
        if (app->sprites)
            graphics->RenderSprite(app->sprites->GetSprite(GetItemDisplayId(int(item.itemId), int(item.count))),
                                   cell.left + 2, cell.top + 2);
        // A count appears only above 1, right-aligned so that it ends at cell.left + 34, inside
        // the 35-pixel cell.
        if (item.count > 1) {
            const std::string count = std::to_string(item.count);
            graphics->RenderText(count, cell.left + 34 - app->TextWidth(count), cell.top + 20, kCountColor, true);
        }
    }
    graphics->DisableClipper();
}

bool TradeWindow::IsOverDropArea(int x, int y) {
    const GUIControl* window = DialogHelper(gui, kDialogId).Dialog();
    return window && OnOwnArea(window, x, y);
}

void TradeWindow::SetDragState(int x, int y, bool isDragging) {
    dragX = x;
    dragY = y;
    dragging = isDragging ? 1 : 0;
}

// Returns -1 when the point is outside the own box, kNoItem when it is inside but on no item.
// indexMode 1 returns the item's index; any other value returns its slot. Slots for groups [0, 5,
// 5, 0] are 0, 1, 1, 2: a group of 0 always starts a new slot.
int TradeWindow::HitTestSlot(int x, int y, uint8_t indexMode) {
    const DialogHelper dialog(gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    if (!window || !InOwnArea(window->x, window->y, x, y))
        return -1;
    const GUIScrollbar* bar = dialog.Find<GUIScrollbar>(kOwnScrollbarId);
    const int scroll = bar ? bar->GetPosition() : 0;
    const PixelRect box = OwnBox(window->x, window->y);
    // Outside the clip no item is drawn: there a cell of a row scrolled out
    // of view would otherwise still take the click.
    if (!ItemClip(box.left, box.top).Contains(x, y))
        return kNoItem;
    int slot = -1;
    for (size_t i = 0; i < ownItems.size(); ++i) {
        // A run of one non-zero group is one slot of the server's offer.
        const uint32_t group = ownItems[i]->group;
        if (!(group != 0 && i > 0 && group == ownItems[i - 1]->group))
            ++slot;
        // The cells do not overlap: at most one item is drawn at the point.
        if (ItemCell(box.left, box.top, i, scroll).Contains(x, y))
            return indexMode == 1 ? int(i) : slot;
    }
    return kNoItem;
}

void TradeWindow::OnSlotClick(int x, int y) {
    const int slot = HitTestSlot(x, y, 0);
    // Only a non-negative slot sends the remove command.
    if (slot >= 0)
        SendCommand(kCommandRemove, slot);
}

// The action follows ownLocked, not the caption: before the lock it is Lock, after it Accept.
void TradeWindow::OnLockOrAccept(void* window) {
    SendCommand(static_cast<TradeWindow*>(window)->ownLocked ? kCommandAccept : kCommandLock);
}

// Sends a cancel; the window stays until its owner destroys it.
void TradeWindow::OnCancel(void*) { SendCommand(kCommandCancel); }
