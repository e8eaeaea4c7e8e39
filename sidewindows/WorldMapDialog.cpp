/*
 * Shows the minimap's explored chunks for one floor in a large dialog and turns the game screen's
 * mouse events into panning, zooming and marker edits. ViewOf derives a single mapping between map
 * tiles and window pixels from the dialog's rectangle, centerX, centerY and zoom; drawing, hit
 * tests and TileAt all use it, so what is drawn and what answers a click agree. A right click
 * records clickX, clickY, clickZ and markerIndex, and the menu items and the "Add Marker" dialog
 * act on those values later. Marker tooltips are added again on every frame, and any keys left
 * unused are removed.
 */
#include "sidewindows/WorldMapDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "client/Client.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "game/ThingActions.h"
#include "sidewindows/Minimap.h"
#include "sidewindows/MinimapChunk.h"
#include "sidewindows/MinimapFiles.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

const char kHint[] = "Click and drag to move around the map. Right click to place markers.";
const uint32_t kHintColor = 0xFFA0A0A0;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kOpaqueBlack = 0xFF000000;
const uint32_t kPanelFill = 0x1E000000;
const int kChunkSide = 256;  // tiles per chunk side
const int kLastChunk = 255;  // chunks 0..255 cover map coordinates 0..65535

// Button icons of the floor and zoom buttons.
const int kFloorDownIcon = 6;
const int kFloorUpIcon = 5;
const int kZoomOutIcon = 891;
const int kZoomInIcon = 892;

// Turns a callback's context back into the module; every callback registered in this file is given
// `this` as its context.
WorldMapDialog* Module(void* context) { return static_cast<WorldMapDialog*>(context); }

void OnCloseButton(void* module) { Module(module)->CloseButton(); }
void OnFloorDown(void* module) { Module(module)->FloorDown(); }
void OnFloorUp(void* module) { Module(module)->FloorUp(); }
void OnZoomOut(void* module) { Module(module)->ZoomOut(); }
void OnZoomIn(void* module) { Module(module)->ZoomIn(); }
void OnCenter(void* module) { Module(module)->Center(); }

// Null before the game screen exists, so every caller checks the result.
GameInterface* Game() { return Client::Instance()->game; }

// The tile the player stands on: the camera's top-left tile + (8, 6).
bool PlayerTile(Position& tile) {
    GameInterface* game = Game();
    Camera* camera = game && game->map ? game->map->camera : nullptr;
    if (!camera)
        return false;
    tile.x = camera->GetX() + 8;
    tile.y = camera->GetY() + 6;
    tile.z = camera->GetZ();
    return true;
}

// Marker icons are sprite ids read from a file: anything the store cannot
// hold is no sprite (GetSprite takes an int).
Sprite* MarkerIcon(KEngine2* app, uint32_t icon) {
    if (!app || !app->sprites || icon > uint32_t(INT_MAX))
        return nullptr;
    return app->sprites->GetSprite(int(icon));
}

}  // namespace

WorldMapDialog::WorldMapDialog() {
    app = Client::Instance()->app;
    gui = app ? app->gui : nullptr;
    lifecycle::Note("WorldMapDialog");
}

WorldMapDialog::~WorldMapDialog() { lifecycle::Note("~WorldMapDialog"); }

Minimap* WorldMapDialog::TheMinimap() {
    GameInterface* game = Game();
    return game ? game->minimap : nullptr;
}

// Null while the dialog is closed, which is how IsOpen, MapUnder and the draw callback tell that
// the map is not shown.
GUIControl* WorldMapDialog::FindDialog() const { return DialogHelper(gui, kDialogId).Dialog(); }

bool WorldMapDialog::IsOpen() const { return FindDialog() != nullptr; }

void WorldMapDialog::Open() {
    DialogHelper dialog(gui, kDialogId);
    if (dialog.IsOpen())
        return;
    // The zoom stays as the player left it; the place is always the player's.
    Center();
    // The offsets are half the size (750 / 2 = 375, 450 / 2 = 225), so the dialog's centre sits on
    // the screen's centre.
    GUIDialog* window = dialog.OpenFromCentre("World Map", -375, -225, 750, 450);
    if (!window)
        return;
    window->drawCallback = &WorldMapDialog::Draw;
    window->drawContext = this;

    // Each 18-by-18 icon button sits on row 376; with the 450-pixel height this is one pixel
    // inside the boxes that DrawMap puts at height - 75 = 375, and the pairs at 11/29 and 56/74
    // fill the 38-pixel boxes at 10 and 55.
    auto iconButton = [&](int icon, GUIButton::Action action, int dx) {
        dialog.AddButton(0, "", action, this, dx, 376, 18, 18)->SetIcon(icon);
    };
    iconButton(kFloorDownIcon, &OnFloorDown, 11);
    iconButton(kFloorUpIcon, &OnFloorUp, 29);
    iconButton(kZoomOutIcon, &OnZoomOut, 56);
    iconButton(kZoomInIcon, &OnZoomIn, 74);
    dialog.AddButton(0, "Center", &OnCenter, this, 101, 376, 63, 18);
    dialog.Add(new GUILine(), 7, 405, 736, 1);
    dialog.AddButton(kCloseButtonId, "Close", &OnCloseButton, this, 315, 415, 120, 25);
}

void WorldMapDialog::Close() {
    lifecycle::Note("WorldMapDialog::Close");
    if (!gui)
        return;
    DialogHelper(gui, kMenuId).Close();
    DialogHelper(gui, kAddMarkerDialogId).Close();
    // Focus goes back to the chat line, so typing after closing does not go to a control that no
    // longer exists.
    DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
    // Removes every key from 100 through 200 inclusive, the same range DrawMap clears, so no
    // marker tooltip stays behind over the game.
    for (int key = kFirstTooltip; key <= kTooltipEnd; ++key)
        gui->RemoveTooltip(key);
    // Nothing is left to drag; the next left release restores the cursor.
    dragging = false;
}

void WorldMapDialog::FloorDown() {
    if (floor <= 14)
        ++floor;
}

void WorldMapDialog::FloorUp() {
    if (floor >= 1)
        --floor;
}

void WorldMapDialog::ZoomOut() {
    if (zoom > 0.25f)
        zoom *= 0.5f;
}

void WorldMapDialog::ZoomIn() {
    if (zoom < 4.0f)
        zoom *= 2.0f;
}

void WorldMapDialog::Center() {
    Position player;
    // With no camera the view keeps its place and floor.
    if (!PlayerTile(player))
        return;
    centerX = player.x;
    centerY = player.y;
    floor = player.z;
}

// Example for a 750-by-450 dialog with centerX 300 and zoom 2: mapW 730, mapH 335, leftPx = (300 -
// 730 / 4) * 2 = 235, chunkPx 512, firstCX = floor(235 / 512) = 0, lastCX = 0 + ceil(730 / 512) +
// 1 = 3.
WorldMapDialog::View WorldMapDialog::ViewOf(const GUIControl& dialog) const {
    View view;
    view.mapW = dialog.width - 20;
    view.mapH = dialog.height - 115;
    view.left = dialog.x + 11;
    view.top = dialog.y + 31;
    // The left edge in zoomed pixels: the centre tile minus half the map's width in tiles, scaled
    // back to pixels; it is negative when the view extends past the world's left edge.
    view.leftPx = int((centerX - view.mapW / (2.0 * zoom)) * zoom);
    view.topPx = int((centerY - view.mapH / (2.0 * zoom)) * zoom);
    view.area = {dialog.x + 11, dialog.y + 31, dialog.x + dialog.width - 11, dialog.y + dialog.height - 86};
    // Every zoom step is a power of two, so this is exact: 64 pixels at 0.25, up to 1024 at 4.
    const int chunkPx = int(kChunkSide * zoom);
    view.firstCX = int(std::floor(double(view.leftPx) / chunkPx));
    view.firstCY = int(std::floor(double(view.topPx) / chunkPx));
    // The extra chunk covers the partial chunk at each end when leftPx is not a multiple of
    // chunkPx.
    view.lastCX = view.firstCX + int(std::ceil(double(view.mapW) / chunkPx)) + 1;
    view.lastCY = view.firstCY + int(std::ceil(double(view.mapH) / chunkPx)) + 1;
    return view;
}

GUIControl* WorldMapDialog::MapUnder(int x, int y) const {
    GUIControl* dialog = FindDialog();
    // The map's rectangle ends above the buttons and the hint, so presses and wheel turns there do
    // not drag or zoom the map.
    return dialog && ViewOf(*dialog).area.Contains(x, y) ? dialog : nullptr;
}

bool WorldMapDialog::MarkerPoint(const View& view, const MinimapMarker& marker, int& sx, int& sy) const {
    // A quick cull in tiles, to the chunk range with one more chunk of margin, before any screen
    // arithmetic is done.
    if (marker.z != floor || marker.x < view.firstCX * kChunkSide || marker.x > (view.lastCX + 1) * kChunkSide ||
        marker.y < view.firstCY * kChunkSide || marker.y > (view.lastCY + 1) * kChunkSide)
        return false;
    // The same transform that places the chunks: a tile's pixel times zoom, shifted by the
    // interior's corner and the view's origin.
    sx = int(zoom * marker.x + view.left - view.leftPx);
    sy = int(zoom * marker.y + view.top - view.topPx);
    // A corner up to two pixels past the map's right and bottom edges still
    // shows the icon's upper-left part.
    return sx >= view.area.left && sx <= view.area.right + 2 && sy >= view.area.top && sy <= view.area.bottom + 2;
}

PixelRect WorldMapDialog::MarkerBox(const View& view, const MinimapMarker& marker) const {
    int sx = 0;
    int sy = 0;
    if (!MarkerPoint(view, marker, sx, sy))
        return {};
    return MinimapMarker::IconBox(sx, sy, view.area);
}

void WorldMapDialog::Draw(void* module) {
    WorldMapDialog* self = Module(module);
    GUIControl* dialog = self->FindDialog();
    // Draws nothing without graphics, so the callback can be invoked during start-up or shutdown.
    if (dialog && self->app && self->app->graphics)
        self->DrawMap(*dialog);
}

void WorldMapDialog::DrawMap(const GUIControl& dialog) {
    Graphics* graphics = app->graphics;
    const GUIControl* root = gui->root;
    const uint32_t light = root ? root->lightColor : kWhite;
    const uint32_t dark = root ? root->darkColor : kOpaqueBlack;
    const int dx = dialog.x;
    const int dy = dialog.y;
    const int dw = dialog.width;
    const int dh = dialog.height;

    // Sunken boxes behind the floor buttons, the zoom buttons and "Center", matching the positions
    // used in Open.
    graphics->RenderBox(dx + 10, dy + dh - 75, 38, 20, dark, light, 0);
    graphics->RenderBox(dx + 55, dy + dh - 75, 38, 20, dark, light, 0);
    graphics->RenderBox(dx + 100, dy + dh - 75, 65, 20, dark, light, 0);
    const int hintWidth = app->TextWidth(kHint);
    // The hint is right-aligned 15 pixels from the dialog's right edge, on the button row.
    graphics->RenderText(kHint, dx + dw - 15 - hintWidth, dy + dh - 73, kHintColor, true);

    const View view = ViewOf(dialog);
    // One pixel outside area on each side, so the frame's border stays unclipped while the map
    // inside is clipped.
    graphics->RenderBox(dx + 10, dy + 30, view.mapW, view.mapH, dark, light, kOpaqueBlack);
    graphics->EnableClipper(view.area.Clip());
    // Scaled chunks are sampled without smoothing so tiles keep sharp edges; this is reset at the
    // end so later drawing is unaffected.
    graphics->SetNearestFiltering(true);

    // The chunks under the view. Columns and rows outside the world are
    // skipped rather than wrapped onto its far edge, and a look-up makes no
    // chunk for land never explored.
    const int chunkPx = int(kChunkSide * zoom);
    Minimap* minimap = TheMinimap();
    if (minimap) {
        // Clamped to chunks 0 through 255; a view at leftPx 235 with zoom 2 draws columns 0 to 3.
        for (int cx = std::max(view.firstCX, 0); cx <= std::min(view.lastCX, kLastChunk); ++cx) {
            for (int cy = std::max(view.firstCY, 0); cy <= std::min(view.lastCY, kLastChunk); ++cy) {
                MinimapChunk* chunk = minimap->GetChunk(cx * kChunkSide, cy * kChunkSide, floor);
                if (!chunk)
                    continue;
                // A chunk's screen corner is its zoomed origin minus the view's origin, plus the
                // interior's corner.
                graphics->RenderSprite(chunk->Upload(), cx * chunkPx + view.left - view.leftPx,
                                       cy * chunkPx + view.top - view.topPx, chunkPx, chunkPx);
            }
        }
    }

    // The player's cross, on every floor.
    Position player;
    if (PlayerTile(player)) {
        // The player's tile relative to the view in tiles, then scaled back; the two bars form a
        // 6-pixel plus two pixels wide at the tile's corner.
        const int px = int(player.x - view.leftPx / zoom);
        const int py = int(player.y - view.topPx / zoom);
        graphics->RenderRectangle(kWhite, int(px * zoom + view.left - 2), int(py * zoom + view.top), 6, 2);
        graphics->RenderRectangle(kWhite, int(px * zoom + view.left), int(py * zoom + view.top - 2), 2, 6);
    }

    // Keys are handed out in the order markers are drawn; past key 199 further markers are still
    // drawn but get no tooltip.
    int key = kFirstTooltip;
    if (minimap) {
        for (const MinimapMarker& marker : minimap->markers) {
            int sx = 0;
            int sy = 0;
            if (!MarkerPoint(view, marker, sx, sy))
                continue;
            graphics->RenderSprite(MarkerIcon(app, marker.icon), sx - MinimapMarker::kIconHalf,
                                   sy - MinimapMarker::kIconHalf);
            // The tooltip answers where the icon is seen, not below the map.
            const PixelRect box = MinimapMarker::IconBox(sx, sy, view.area);
            if (key <= kLastTooltip && !box.Empty()) {
                gui->AddTooltip(key, &dialog, float(box.left), float(box.top), float(box.Width()),
                                float(box.Height()), {marker.text});
                ++key;
            }
        }
    }
    // Clears every key this frame did not use, so tooltips of markers that scrolled out, changed
    // floor or were removed disappear.
    for (; key <= kTooltipEnd; ++key)
        gui->RemoveTooltip(key);

    graphics->SetNearestFiltering(false);
    graphics->DisableClipper();
}

void WorldMapDialog::OnMouseDown(int x, int y) {
    if (!MapUnder(x, y))
        return;
    dragStartX = x;
    dragStartY = y;
    // The centre at the press is kept, so each move recomputes from the start and rounding does
    // not accumulate.
    dragOriginX = centerX;
    dragOriginY = centerY;
    dragging = true;
    Client::Instance()->SetCursor(2);
}

void WorldMapDialog::OnMouseMove(int x, int y) {
    if (!dragging)
        return;
    // The centre moves against the pointer by pixels divided by zoom: 100 pixels right at zoom 2
    // moves centerX 50 tiles left.
    centerX = dragOriginX - int((x - dragStartX) / zoom);
    centerY = dragOriginY - int((y - dragStartY) / zoom);
}

void WorldMapDialog::OnMouseUp() {
    // Ends any drag, including one whose dialog has already closed.
    dragging = false;
    Client::Instance()->SetCursor(1);
}

void WorldMapDialog::OnMouseWheel(int x, int y, int delta) {
    if (!MapUnder(x, y))
        return;
    // Turning the wheel forward (delta > 0) zooms out, backward zooms in; zero does nothing.
    if (delta > 0)
        ZoomOut();
    else if (delta < 0)
        ZoomIn();
}

Position WorldMapDialog::TileAt(int x, int y) const {
    Position tile;
    tile.z = floor;
    if (const GUIControl* dialog = FindDialog()) {
        const View view = ViewOf(*dialog);
        // The inverse of MarkerPoint's transform; at zoom 2 with leftPx 235, a click 65 pixels
        // right of view.left gives tile (235 + 65) / 2 = 150.
        tile.x = int((view.leftPx + x - view.left) / zoom);
        tile.y = int((view.topPx + y - view.top) / zoom);
    }
    return tile;
}

void WorldMapDialog::OpenMenu(int x, int y) {
    GUIControl* dialog = MapUnder(x, y);
    if (!dialog)
        return;
    const Position tile = TileAt(x, y);
    // Kept so that the menu's items, chosen later, act on this spot even if the view has moved in
    // the meantime.
    clickX = tile.x;
    clickY = tile.y;
    clickZ = floor;

    GUIMenu* menu = new GUIMenu();
    menu->id = kMenuId;
    menu->SetRect(x, y, 150, 47);
    menu->selectCallback = &WorldMapDialog::OnMenuItem;
    menu->callbackContext = this;
    gui->AddControl(menu);

    // The first marker whose icon is seen at the pointer.
    const View view = ViewOf(*dialog);
    int under = -1;
    if (Minimap* minimap = TheMinimap()) {
        int index = 0;
        for (const MinimapMarker& marker : minimap->markers) {
            // MarkerBox is empty for markers that are not drawn, so only visible icons are hit,
            // and the first one in list order wins.
            if (MarkerBox(view, marker).Contains(x, y)) {
                under = index;
                break;
            }
            ++index;
        }
    }
    if (under >= 0) {
        markerIndex = under;
        menu->AddItem(kRemoveMarkerItem, "Remove marker");
    } else {
        menu->AddItem(kAddMarkerItem, "Add marker...");
    }
    menu->AddItem(kWalkHereItem, "Walk here");
}

void WorldMapDialog::OnMenuItem(int item, void* module) {
    WorldMapDialog* self = Module(module);
    switch (item) {
    case kAddMarkerItem:
        self->OpenAddMarker();
        break;
    case kRemoveMarkerItem:
        self->RemoveMarker();
        break;
    case kWalkHereItem:
        if (GameInterface* game = Game(); game && game->thingActions) {
            Position target;
            target.x = self->clickX;
            target.y = self->clickY;
            target.z = self->clickZ;
            game->thingActions->WalkTo(target, true);
        }
        break;
    default:
        break;
    }
}

void WorldMapDialog::OpenAddMarker() {
    DialogHelper dialog(gui, kAddMarkerDialogId);
    GUIDialog* window = dialog.OpenFromCentre("Add Marker", -135, -130, 280, 120);
    if (!window)
        return;
    window->drawCallback = &WorldMapDialog::DrawAddMarker;
    window->drawContext = this;
    dialog.AddText("Marker text:", 20, 38);
    GUITextbox* text = dialog.Add(new GUITextbox(), 115, 35, 145, 25);
    text->id = kMarkerTextId;
    dialog.Add(new GUILine(), 7, 75, 266, 1);
    dialog.AddButton(kAddButtonId, "Add", &WorldMapDialog::ConfirmAddMarker, this, 37, 87, 95, 25);
    dialog.AddButton(0, "Cancel", &WorldMapDialog::CancelAddMarker, this, 147, 87, 95, 25);
    // What the player types is the marker's text, and Enter adds it; without
    // this both would go to the chat line.
    gui->focus = text;
    dialog.SetEnterButton(kAddButtonId);
}

void WorldMapDialog::ConfirmAddMarker(void* module) {
    WorldMapDialog* self = Module(module);
    DialogHelper dialog(self->gui, kAddMarkerDialogId);
    GUITextbox* box = dialog.Find<GUITextbox>(kMarkerTextId);
    // Without the textbox the marker is still added, with empty text.
    self->AddMarker(kMarkerIcon, box ? box->GetText() : std::string());
    dialog.CloseAndFocus(GameIds::kChatInput);
}

void WorldMapDialog::CancelAddMarker(void* module) {
    DialogHelper(Module(module)->gui, kAddMarkerDialogId).CloseAndFocus(GameIds::kChatInput);
}

void WorldMapDialog::DrawAddMarker(void* module) {
    WorldMapDialog* self = Module(module);
    const GUIControl* dialog = DialogHelper(self->gui, kAddMarkerDialogId).Dialog();
    const GUIControl* root = self->gui->root;
    if (!dialog || !root || !self->app || !self->app->graphics)
        return;
    // A panel behind the label and the textbox (rows 35 to 60), inside the 39-pixel band starting
    // at row 28.
    self->app->graphics->RenderBox(dialog->x + 10, dialog->y + 28, dialog->width - 20, 39, root->darkColor,
                                   root->lightColor, kPanelFill);
}

void WorldMapDialog::AddMarker(uint32_t icon, const std::string& text) {
    Minimap* minimap = TheMinimap();
    if (!minimap)
        return;
    MinimapMarker marker;
    marker.x = clickX;
    marker.y = clickY;
    marker.z = clickZ;
    marker.icon = icon;
    marker.text = text.substr(0, kMaxMinimapMarkerText);
    minimap->markers.push_back(marker);
    minimap->SaveMarkers();
}

void WorldMapDialog::RemoveMarker() {
    Minimap* minimap = TheMinimap();
    // The index is checked against the list as it is now, so a stale or missing index removes
    // nothing.
    if (!minimap || markerIndex < 0 || size_t(markerIndex) >= minimap->markers.size())
        return;
    minimap->markers.erase(minimap->markers.begin() + markerIndex);
    minimap->SaveMarkers();
}
