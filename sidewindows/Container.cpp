/*
 * Keeps the hundred cell records of one open container and draws them as a scrolling grid of
 * 40-pixel cells inside a side-window frame. The server's messages fill it through Reset and
 * SetItem, which set usedCount, the number of cells shown. Update derives the column count and
 * margin from the frame width, and Relayout derives the scroll range. CellPosition, CellRect and
 * GridClip turn a cell index into the screen box that Draw, the drop-target frame and HitSlot all
 * share. The first Draw attaches the scroll bar and wires the title-bar buttons, whose actions
 * send the container's index to the server.
 */
#include "sidewindows/Container.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/Client.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"
#include "world/Thing.h"

namespace {

const uint32_t kCellFill = 0x1E000000;
const uint32_t kDropTargetEdge = 0xFFFFFFFF;
const uint32_t kCountColor = 0xFFC8C8C8;
const int kCellSize = 36;
const int kItemSize = 32;
const int kGridTop = 30;

}  // namespace

// The hundred records are made once here and freed only by the destructor, so pointers to them
// stay valid for the window's life; each record knows its own index, which Draw compares to find
// the drop target.
Container::Container(int id, int slot) : index(slot) {
    windowId = id;
    for (int i = 0; i < kSlots; ++i) {
        slots[i] = new ContainerSlot();
        slots[i]->index = i;
    }
    // The scroll bar takes the id after the window's; it is attached to the frame on the first
    // Draw, not here.
    MakeScrollbar(id + 1);
    lifecycle::Note("Container");
}

Container::~Container() {
    for (ContainerSlot*& slot : slots) {
        delete slot;
        slot = nullptr;
    }
    lifecycle::Note("~Container");
}

void Container::Reset(int capacity) {
    for (ContainerSlot* slot : slots) {
        slot->itemId = 0;
        slot->count = 0;
    }
    // A capacity above 100 still shows that many cells, but those past the hundredth draw as empty
    // boxes and never answer HitSlot; a negative capacity shows none.
    usedCount = std::max(0, capacity);
}

void Container::SetItem(int slot, int itemId, int count) {
    if (slot < 0 || slot >= kSlots)
        return;
    slots[slot]->itemId = itemId;
    slots[slot]->count = count;
    // An item at slot 9 of a container showing 5 cells makes it show 10.
    if (slot >= usedCount)
        usedCount = slot + 1;
}

void Container::SetMouse(int x, int y, bool drag) {
    pointerX = x;
    pointerY = y;
    dragging = drag;
}

ContainerSlot* Container::GetSlot(int slot) {
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    return slots[slot];
}

int Container::Rows() const {
    const int perRow = std::max(1, columns);
    // Rounds up: 7 used cells in 3 columns make 3 rows.
    return (usedCount + perRow - 1) / perRow;
}

void Container::CellPosition(int slot, int& x, int& y) const {
    const int perRow = std::max(1, columns);
    // Relayout divides the scroll range by the column count, so one scroll step stands for as many
    // pixels as there are columns and is multiplied back here; with 3 columns, slot 4 sits in
    // column 1, row 1: 40 pixels right of the margin, 40 below the grid top, less 3 pixels per
    // step.
    const int position = scrollbar ? scrollbar->GetPosition() : 0;
    x = dialog->x + gridMargin + (slot % perRow) * kCellPitch;
    y = dialog->y + kGridTop - position * perRow + (slot / perRow) * kCellPitch;
}

PixelRect Container::GridClip() const {
    const int fx = dialog->x;
    const int fy = dialog->y;
    return {fx + 8, fy + 26, fx + dialog->width - 31, fy + dialog->height - 18};
}

PixelRect Container::CellRect(int slot) const {
    int x = 0;
    int y = 0;
    CellPosition(slot, x, y);
    return PixelRect::Sized(x, y, kCellSize, kCellSize).Within(GridClip());
}

ContainerSlot* Container::HitSlot(int x, int y) {
    if (minimized || !dialog || dialog->width <= 0)
        return nullptr;
    // Cells past the hundredth have no record: they never answer.
    const int cells = std::min(usedCount, kSlots);
    for (int i = 0; i < cells; ++i)
        if (CellRect(i).Contains(x, y))
            return slots[i];
    return nullptr;
}

void Container::Relayout() {
    if (!dialog || !scrollbar)
        return;
    // Frames narrower than one cell (a panel squeezed on a tiny screen) still
    // count one column: the range divides by it.
    const int perRow = std::max(1, columns);
    const int visible = (dialog->height - 34) / perRow;
    // The content height is the frame's tallest allowed height from Update less the same 34 pixels
    // as the visible part: 3 rows in 3 columns give (120 + 16) / 3 = 45.
    const int total = (Rows() * kCellPitch + 50 - 34) / perRow;
    SetScrollRange(visible, total);
}

void Container::Update() {
    if (!dialog)
        return;
    const int fw = dialog->width;
    // A frame 170 wide gives (170 - 41) / 40 = 3 columns and a margin of int((170 - 33 - 120) *
    // 0.5 + 10) = 18, which centres the grid.
    columns = std::max(1, (fw - 41) / kCellPitch);
    gridMargin = int((fw - 33 - kCellPitch * columns) * 0.5 + 10);
    // The frame may grow no taller than all rows plus 50 pixels.
    dialog->SetSizeLimits(float(kMinWidth), float(kMaxWidth), float(kDefaultHeight),
                          float(Rows() * kCellPitch + 50));
    TruncateWithEllipsis(fullTitle);
}

void Container::InstallButtonActions() {
    if (closeButton) {
        closeButton->action = &Container::OnCloseButton;
        // The context is the address of the index member, dereferenced only when the button is
        // clicked.
        closeButton->actionContext = &index;
    }
    if (iconButton) {
        iconButton->action = &Container::OnIconButton;
        iconButton->actionContext = &index;
    }
    if (lootButton) {
        lootButton->action = &Container::OnLootButton;
        lootButton->actionContext = &index;
    }
}

void Container::Draw() {
    if (!dialog || !app || !gui)
        return;
    // Attaching the scroll bar and wiring the actions wait for the first draw; the parent check
    // keeps the scroll bar from being added twice.
    if (!initialized) {
        initialized = 1;
        if (scrollbar && !scrollbar->GetParent()) {
            dialog->AddChild(scrollbar);
            PlaceControls();
        }
        InstallButtonActions();
    }
    const int fx = dialog->x;
    const int fy = dialog->y;
    const int fw = dialog->width;
    const int fh = dialog->height;
    // A frame of zero width draws nothing here, and HitSlot answers nothing for it either.
    if (fw <= 0)
        return;
    Graphics* graphics = app->graphics;
    const uint32_t color1 = gui->root->lightColor;
    const uint32_t color2 = gui->root->darkColor;
    graphics->RenderBox(fx + 8, fy + 25, fw - 31, fh - 42, color2, color1, kCellFill);
    graphics->RenderRectangle(color2, fx + fw - 17, fy + 20, 1, fh - 32);
    graphics->EnableClipper(GridClip().Clip());
    // During a drag the cell a drop at the pointer would land in is framed:
    // the same question the drop asks.
    const ContainerSlot* target =
        dragging && gui->IsOnTop(dialog, float(pointerX), float(pointerY)) ? HitSlot(pointerX, pointerY) : nullptr;
    for (int i = 0; i < usedCount; ++i) {
        // Cells wholly out of view are skipped; the clipper cuts the others.
        if (CellRect(i).Empty())
            continue;
        int cx = 0;
        int cy = 0;
        CellPosition(i, cx, cy);
        DrawSlot(cx, cy, i, target && target->index == i);
    }
    graphics->DisableClipper();
}

void Container::DrawSlot(int x, int y, int slot, bool dropTarget) {
    Graphics* graphics = app->graphics;
    // Cells past the hundredth have no record and draw as empty boxes.
    const ContainerSlot* record = slot >= 0 && slot < kSlots ? slots[slot] : nullptr;
    uint32_t topLeft = gui->root->darkColor;
    uint32_t bottomRight = gui->root->lightColor;
    if (dropTarget)
        topLeft = bottomRight = kDropTargetEdge;
    graphics->RenderBox(x, y, kCellSize, kCellSize, topLeft, bottomRight, kCellFill);
    if (!record || record->itemId <= 0)
        return;
    // Ids from the server outside the sprite range have no sprite: nothing is drawn.
    if (app->sprites)
        graphics->RenderSprite(app->sprites->GetSprite(GetItemDisplayId(record->itemId, record->count)), x + 1,
                               y + 1, kItemSize, kItemSize);
    if (record->count > 1 && app->font) {
        const std::string text = std::to_string(record->count);
        // The count is right-aligned to the item's right edge: a text 14 pixels wide starts at x +
        // 18.
        graphics->RenderText(text, x + 32 - app->TextWidth(text), y + 21, kCountColor, true);
    }
}

void Container::OnCloseButton(void* context) {
    // The removal below destroys this window, and with it the index the
    // argument points to: read it first.
    const int container = *static_cast<const int*>(context);
    Client* client = Client::Instance();
    client->protocol->SendContainerClose(container);
    if (client->game)
        client->game->RemoveSideWindow(container);
}

void Container::OnIconButton(void* context) {
    // Carries only the container's index.
    Client::Instance()->protocol->SendOp27(*static_cast<const int*>(context));
}

void Container::OnLootButton(void* context) {
    // Sends the close request behind the loot request; the window stays
    // until the server closes it.
    Client::Instance()->protocol->SendOp4A(*static_cast<const int*>(context));
}
