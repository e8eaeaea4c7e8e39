/*
 * Builds the equipment window's twelve cells from a fixed layout table and draws them with the
 * strip of active condition icons above them. The constructor heap-allocates one cell per table
 * row. VisibleSlots then places the cells of the current mode, full grid or compact row, for the
 * frame's width, writing each cell's frame-relative x and y. CellRect reads those positions, so
 * drawing and HitSlot must run VisibleSlots first, and both do. Update adds the expand button once
 * the frame exists, and Draw refreshes the protection-area condition from the camera on every
 * frame.
 */
#include "sidewindows/Inventory.h"

#include <string>

#include "client/Client.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Thing.h"

namespace {

const uint32_t kCellFill = 0x1E000000;
const uint32_t kOpaqueWhite = 0xFFFFFFFF;
// A cell's box: its edges run from its corner to 40 pixels right and down.
const int kCellSize = 41;
// Condition icons are drawn 11 pixels square and stepped 14 pixels apart, which leaves a 3-pixel
// gap; each tooltip box is the same 11-pixel square.
const int kIconSize = 11;

// One row of the layout table: x and y are the cell's place in the full grid, and placeholder is
// the sprite drawn while the cell is empty. The grid's pitch is 45 pixels, a 41-pixel cell plus a
// 4-pixel gap.
struct CellLayout {
    int slotId;
    int x;
    int y;
    int placeholder;
};

// Slot ids run 1 to 13; the server's slot 11 has no cell.
const CellLayout kCellLayout[Inventory::kCells] = {
    {8, 0, 45, 1558},  {1, 45, 45, 388},   {7, 90, 45, 392},   {5, 0, 90, 393},
    {2, 45, 90, 389},  {6, 90, 90, 394},   {9, 0, 135, 1559},  {3, 45, 135, 390},
    {10, 90, 135, 1561}, {12, 0, 180, 1560}, {4, 45, 180, 391}, {13, 90, 180, 1560},
};

// The compact row: slots 5, 6 and 7 side by side.
const int kCompactSlots[] = {5, 6, 7};

// Each id is a condition key in `conditions` and also the sprite of its icon; the texts are copied
// into conditionTexts when the window is constructed.
const struct {
    int id;
    const char* text;
} kConditionTexts[] = {
    {1104, "Recently in combat, logout disabled."},
    {1115, "Unjustified PVP combat, logout and protection areas forbidden."},
    {1535, "Drunk, walking is harder and speech is slurred."},
    {1668, "Justified PVP combat, logout and protection areas forbidden."},
    {5913, "Blessed, no item drop at next death."},
    {Inventory::kProtectionArea, "Inside a protection area, safe from all attacks."},
};

}  // namespace

Inventory::Inventory() {
    windowId = kWindowId;
    for (const auto& entry : kConditionTexts)
        conditionTexts[entry.id] = entry.text;
    // Each cell starts at its layout position; VisibleSlots overwrites x and y later. The vector
    // owns the cells, and the destructor deletes them.
    for (const CellLayout& cell : kCellLayout) {
        InventorySlot* slot = new InventorySlot();
        slot->slotId = cell.slotId;
        slot->x = slot->layoutX = cell.x;
        slot->y = slot->layoutY = cell.y;
        slot->placeholder = cell.placeholder;
        slots.push_back(slot);
    }
    lifecycle::Note("Inventory");
}

Inventory::~Inventory() {
    for (InventorySlot* slot : slots)
        delete slot;
    slots.clear();
    // The button goes with the frame, which the base queues for deletion.
    expandButton = nullptr;
    lifecycle::Note("~Inventory");
}

// This counts presence, not the flag. Draw writes kProtectionArea into the map on every frame, so
// after the first Draw that id stays present even while its flag is false.
bool Inventory::HasCondition(int id) const { return conditions.count(id) != 0; }

void Inventory::ClearConditions() { conditions.clear(); }

// Setting an id that is already present only marks it active again.
void Inventory::SetCondition(int id) { conditions[id] = true; }

// The mode is stored even without a frame, so the frame opens in it. The icon and the height
// change only while the frame exists.
void Inventory::SetExpanded(bool full) {
    expanded = full;
    if (!dialog)
        return;
    if (GUIButton* button = dynamic_cast<GUIButton*>(gui ? gui->FindControl(kExpandButtonId) : nullptr))
        button->SetIcon(full ? kMinimizeSprite : kRestoreSprite);
    const int height = full ? kFullHeight : kCompactHeight;
    // A minimised frame keeps its title-bar height and opens at the new one.
    if (minimized)
        restoreHeight = height;
    else
        dialog->height = height;
    // Minimum and maximum height are equal, so the user can resize only the width.
    dialog->SetSizeLimits(float(kMinWidth), float(kMaxWidth), float(height), float(height));
}

void Inventory::ToggleExpanded(void* context) {
    Inventory* inventory = static_cast<Inventory*>(context);
    inventory->SetExpanded(!inventory->expanded);
}

// Draw reads these values to frame the cell a drop would land in.
void Inventory::SetMouse(int x, int y, bool drag) {
    pointerX = x;
    pointerY = y;
    dragging = drag;
}

// Without `all` the search goes through VisibleSlots, which also repositions the cells. In compact
// mode only slots 5, 6 and 7 can be found this way.
InventorySlot* Inventory::FindSlot(int slotId, bool all) {
    if (all) {
        for (InventorySlot* slot : slots)
            if (slot->slotId == slotId)
                return slot;
        return nullptr;
    }
    for (InventorySlot* slot : VisibleSlots())
        if (slot->slotId == slotId)
            return slot;
    return nullptr;
}

std::vector<InventorySlot*> Inventory::VisibleSlots() {
    const int width = dialog ? dialog->width : kMinWidth;
    // The grid is centred on the frame. With a width of 170: (170 - 149) * 0.5 = 10.5, truncated
    // to 10, plus 8 gives x0 = 18. The full grid's columns then start at 18, 63 and 108.
    const int x0 = int((width - 149) * 0.5) + 8;
    std::vector<InventorySlot*> shown;
    if (expanded) {
        for (InventorySlot* slot : slots) {
            slot->x = slot->layoutX + x0;
            slot->y = slot->layoutY;
            shown.push_back(slot);
        }
        return shown;
    }
    // The compact row puts the three cells at y 45 and x0, x0 + 45 and x0 + 90, in kCompactSlots
    // order rather than table order. Cells left out keep their previous positions and are not
    // returned.
    int column = 0;
    for (int id : kCompactSlots) {
        for (InventorySlot* slot : slots) {
            if (slot->slotId != id)
                continue;
            slot->x = x0 + 45 * column;
            slot->y = 45;
            shown.push_back(slot);
        }
        ++column;
    }
    return shown;
}

// The frame must exist, because its position is read without a check; every caller tests `dialog`
// first.
PixelRect Inventory::CellRect(const InventorySlot& slot) const {
    const int x = dialog->x + slot.x;
    const int y = dialog->y + slot.y;
    return PixelRect::Sized(x, y, kCellSize, kCellSize);
}

InventorySlot* Inventory::HitSlot(int x, int y) {
    if (minimized || !dialog)
        return nullptr;
    // The first cell in layout order whose 41-pixel box holds the point wins. The 4-pixel gaps
    // between cells hit nothing.
    for (InventorySlot* slot : VisibleSlots())
        if (CellRect(*slot).Contains(x, y))
            return slot;
    return nullptr;
}

void Inventory::Update() {
    if (!dialog)
        return;
    // The button is created once, as soon as a frame exists. It is hidden at once if the window is
    // already minimised.
    if (!expandButton) {
        expandButton = new GUIButton(kExpandButtonId, "", &Inventory::ToggleExpanded, this);
        expandButton->SetIcon(expanded ? kMinimizeSprite : kRestoreSprite);
        dialog->AddChild(expandButton);
        initialized = 1;
        if (minimized)
            expandButton->SetFlag(GUIControl::kHidden);
    }
    // The button is placed on every update so that it follows moves and resizes. It sits inside
    // the 15-pixel box that Draw renders at fw - 32, 25.
    expandButton->SetRect(dialog->x + dialog->width - 31, dialog->y + 26, 13, 13);
}

void Inventory::SetMinimized(bool value) {
    SideWindow::SetMinimized(value);
    SetHidden({expandButton}, value);
}

void Inventory::Draw() {
    if (!dialog || !app || !gui)
        return;
    Graphics* graphics = app->graphics;
    const int fx = dialog->x;
    const int fy = dialog->y;
    const int fw = dialog->width;
    const uint32_t color1 = gui->root->lightColor;
    const uint32_t color2 = gui->root->darkColor;
    // The strip box holds the condition icons; the first icon sits 5 pixels inside it, at fx + 22.
    graphics->RenderBox(fx + 17, fy + 25, fw - 54, 15, color2, color1, kCellFill);
    graphics->RenderBox(fx + fw - 32, fy + 25, 15, 15, color2, color1, 0);

    // Shown exactly while the player stands in a protection area.
    const GameInterface* game = Client::Instance()->game;
    const bool protectedArea = game && game->map && game->map->camera && game->map->camera->protectionArea;
    conditions[kProtectionArea] = protectedArea;

    // All twenty keys are removed before they are re-added, so the tooltips of conditions that
    // ended or went inactive disappear.
    for (int key = kFirstTooltipKey; key < kFirstTooltipKey + kTooltips; ++key)
        gui->RemoveTooltip(key);
    int drawn = 0;
    int tooltips = 0;
    // The map is ordered by id, so icons appear in ascending id order and inactive ones take no
    // place. For example, the third active icon (drawn = 2) lands at fx + 22 + 28. Tooltip keys
    // are counted separately from `drawn`, so they stay consecutive when some icons have no text.
    for (const auto& [id, active] : conditions) {
        if (!active)
            continue;
        const int x = fx + 22 + 14 * drawn;
        const int y = fy + 27;
        // Ids from the server outside the sprite range have no sprite: nothing is drawn.
        if (app->sprites)
            graphics->RenderSprite(app->sprites->GetSprite(id), x, y, kIconSize, kIconSize);
        ++drawn;
        const auto text = conditionTexts.find(id);
        // Only the first twenty get a tooltip: the keys of more would never be removed.
        if (text != conditionTexts.end() && tooltips < kTooltips) {
            gui->AddTooltip(kFirstTooltipKey + tooltips, dialog, float(x), float(y), float(kIconSize), float(kIconSize),
                            {text->second});
            ++tooltips;
        }
    }

    // During a drag the cell a drop at the pointer would land in is framed:
    // the same question the drop asks.
    const InventorySlot* target =
        dragging && gui->IsOnTop(dialog, float(pointerX), float(pointerY)) ? HitSlot(pointerX, pointerY) : nullptr;
    for (InventorySlot* slot : VisibleSlots()) {
        const PixelRect cell = CellRect(*slot);
        // An empty cell shows its placeholder sprite with count 0, so no number is drawn.
        if (slot->itemId > 0)
            DrawSlot(cell.left, cell.top, slot->itemId, slot->count, slot == target);
        else
            DrawSlot(cell.left, cell.top, slot->placeholder, 0, slot == target);
    }
}

void Inventory::DrawSlot(int x, int y, int id, int count, bool dropTarget) {
    Graphics* graphics = app->graphics;
    uint32_t topLeft = gui->root->darkColor;
    uint32_t bottomRight = gui->root->lightColor;
    if (dropTarget)
        topLeft = bottomRight = kOpaqueWhite;
    const int last = kCellSize - 1;  // the bottom and right edges' offset
    graphics->RenderRectangle(topLeft, x, y, last, 1);
    graphics->RenderRectangle(topLeft, x, y + 1, 1, last - 1);
    graphics->RenderRectangle(bottomRight, x, y + last, kCellSize, 1);
    graphics->RenderRectangle(bottomRight, x + last, y, 1, last);
    graphics->RenderRectangle(kCellFill, x + 1, y + 1, last - 1, last - 1);
    // Id 0 leaves only the empty frame.
    if (id == 0)
        return;
    if (app->sprites)
        graphics->RenderSprite(app->sprites->GetSprite(GetItemDisplayId(id, count)), x + 5, y + 5, 32, 32);
    // The count is drawn only above 1, right-aligned so that it ends at x + 37.
    if (count > 1 && app->font) {
        const std::string text = std::to_string(count);
        graphics->RenderText(text, x + 37 - app->TextWidth(text), y + 26, kOpaqueWhite, true);
    }
}
