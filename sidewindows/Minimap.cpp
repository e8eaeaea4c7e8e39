/*
 * Keeps the minimap in chunks of 256 by 256 tiles per floor, keyed by position and floor. Chunks
 * are loaded lazily from the folders set in the constructor and cached up to kMaxChunks, with the
 * least recently used chunk evicted first. A chunk is saved when it is evicted or when the window
 * goes. Keys whose file failed to load are remembered so that they are not retried on every frame.
 * CurrentView is the geometry that drawing, PositionAt and OverMap all share. Dragging moves the
 * centre, and the buttons change floor and zoom. Draw follows the player, lays chunk textures
 * across the map area, and then draws the player's cross and the markers of the shown floor.
 */
#include "sidewindows/Minimap.h"

#include <algorithm>
#include <cmath>

#include "client/Client.h"
#include "engine/Folders.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "platform/Platform.h"
#include "sidewindows/WorldMapDialog.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

const int kFloorUpIcon = 5;
const int kFloorDownIcon = 6;
const int kZoomOutIcon = 891;
const int kZoomInIcon = 892;
// Floor numbers run from 0 to 15; "up" lowers the number.
const int kHighestFloor = 0;
const int kDeepestFloor = 15;
const float kMinZoom = 0.25f;
const float kMaxZoom = 4.0f;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kBlack = 0xFF000000;
// Sprite ids beyond the graphics file's table: a markers file may hold any u32.
const uint32_t kMaxSpriteId = 19999;

const char kConvertCaption[] = "Convert Minimap";
const char kConvertText[] =
    "Do you want to convert the old minimap to the new format? This requires about 100 - 200MB of free RAM. "
    "You should restart the client after the login is finished.";

// The bounds are those of the key's fields: 16 bits for x and y, and 8 bits for z.
bool InWorld(int x, int y, int z) { return x >= 0 && x <= 0xFFFF && y >= 0 && y <= 0xFFFF && z >= 0 && z <= 0xFF; }

// The tile drawn at screen coordinate p along one axis: the chunks, 256
// tiles of zoom pixels each, lie side by side from `corner`, where the chunk
// holding `first` (the view's first tile) starts.
int TileAlong(int first, int corner, int p, float zoom) {
    // For example, with first = 300 (its chunk starts at 256), corner = 8, p = 40 and zoom 2:
    // floor(32 / 2) = 16, giving tile 272. A point left of the corner floors to a negative offset.
    return (first & ~255) + int(std::floor((p - corner) / zoom));
}

// Where a marker of the shown floor is drawn: its tile's corner, when that
// lies on the map area or on its right or bottom edge line.
bool MarkerPoint(const Minimap::View& view, const MinimapMarker& marker, float zoom, int& mx, int& my) {
    // For example, with zoom 2, marker.x = 310, area.left = 108 and view.left = 300: 620 + 108 -
    // 600 = 128.
    mx = int(std::trunc(zoom * marker.x + float(view.area.left) - zoom * view.left));
    my = int(std::trunc(zoom * marker.y + float(view.area.top) - zoom * view.top));
    return mx >= view.area.left && mx <= view.area.right && my >= view.area.top && my <= view.area.bottom;
}

}  // namespace

Minimap::Minimap() {
    windowId = kWindowId;
    folders.shipped = "minimap";
    folders.user = GetAppDataFolder() + "/minimap";
    // Markers are read once, here; chunks wait until they are first asked for.
    LoadMarkers();
    lifecycle::Note("Minimap");
}

Minimap::~Minimap() {
    // Every cached chunk is passed to SaveChunk before the cache empties.
    for (const auto& entry : chunks)
        SaveChunk(*entry.second);
    // Each texture goes back to the back end that made it (the sprite knows it).
    chunks.clear();
    markers.clear();
    lifecycle::Note("~Minimap");
}

// --- Chunks ---

MinimapChunk* Minimap::GetChunk(int x, int y, int z) {
    if (!InWorld(x, y, z))
        return nullptr;
    const uint32_t key = MinimapChunkKey(uint16_t(x), uint16_t(y), uint8_t(z));
    if (auto found = chunks.find(key); found != chunks.end()) {
        // lastUse comes from a counter that rises on each lookup, so the smallest value marks the
        // chunk left unused longest.
        found->second->lastUse = ++lookups;
        return found->second.get();
    }
    // A key whose load failed returns null at once until the set is cleared or MakeChunk removes
    // the key.
    if (noFile.count(key))
        return nullptr;
    // The chunk's origin is rounded down to a multiple of 256; for example, x = 1234 gives 1024.
    auto chunk = std::make_unique<MinimapChunk>(x & 0xFF00, y & 0xFF00, z);
    if (!LoadMinimapChunk(*chunk, folders)) {
        // The set is emptied as a whole once it is full, which bounds its size; the dropped keys
        // are simply tried again later.
        if (noFile.size() >= kMaxNoFile)
            noFile.clear();
        noFile.insert(key);
        return nullptr;
    }
    return Hold(key, std::move(chunk));
}

MinimapChunk* Minimap::Hold(uint32_t key, std::unique_ptr<MinimapChunk> chunk) {
    // Each eviction scans the whole cache for the smallest lastUse and saves that chunk before
    // erasing it. Callers pass only keys that missed the cache, because emplace would not replace
    // an existing entry.
    while (chunks.size() >= kMaxChunks) {
        const auto oldest = std::min_element(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) {
            return a.second->lastUse < b.second->lastUse;
        });
        SaveChunk(*oldest->second);
        chunks.erase(oldest);
    }
    chunk->lastUse = ++lookups;
    MinimapChunk* made = chunk.get();
    chunks.emplace(key, std::move(chunk));
    return made;
}

MinimapChunk* Minimap::MakeChunk(int x, int y, int z) {
    if (MinimapChunk* chunk = GetChunk(x, y, z))
        return chunk;
    if (!InWorld(x, y, z))
        return nullptr;
    const uint32_t key = MinimapChunkKey(uint16_t(x), uint16_t(y), uint8_t(z));
    // The key may be in noFile after a failed load. It is removed, since the chunk now exists in
    // memory and will be saved.
    noFile.erase(key);
    return Hold(key, std::make_unique<MinimapChunk>(x & 0xFF00, y & 0xFF00, z));
}

void Minimap::SetTile(uint16_t x, uint16_t y, uint8_t z, uint8_t colour, uint8_t speed) {
    // The low 8 bits of x and y index the tile inside its chunk.
    if (MinimapChunk* chunk = MakeChunk(x, y, z))
        chunk->SetTile(x & 255, y & 255, colour, speed);
}

uint8_t Minimap::GetColor(uint16_t x, uint16_t y, uint8_t z) {
    const MinimapChunk* chunk = GetChunk(x, y, z);
    // A place with no chunk reads as colour 0, and its speed reads as kDefaultSpeed.
    return chunk ? chunk->GetColor(x & 255, y & 255) : 0;
}

uint8_t Minimap::GetSpeed(uint16_t x, uint16_t y, uint8_t z) {
    const MinimapChunk* chunk = GetChunk(x, y, z);
    return chunk ? chunk->GetSpeed(x & 255, y & 255) : MinimapChunk::kDefaultSpeed;
}

void Minimap::InvalidateTextures() {
    for (const auto& entry : chunks)
        entry.second->Invalidate();
}

// --- Files ---

void Minimap::LoadChunk(MinimapChunk& chunk) { LoadMinimapChunk(chunk, folders); }

void Minimap::SaveChunk(const MinimapChunk& chunk) { SaveMinimapChunk(chunk, folders); }

void Minimap::LoadMarkers() { markers = LoadMinimapMarkers(folders); }

bool Minimap::SaveMarkers() { return SaveMinimapMarkers(markers, folders); }

void Minimap::ConvertOldFormat() {
    auto ask = [] {
        return platform::ShowMessageBox(kConvertText, kConvertCaption, platform::kMbYesNo) == platform::kIdYes;
    };
    // Each record goes through MakeChunk, so a large conversion can evict, and therefore save,
    // chunks along the way.
    auto tile = [this](const OldMinimapTile& record) {
        // The old file knew no speeds: every converted tile walks at 100.
        if (MinimapChunk* chunk = MakeChunk(record.x, record.y, record.z))
            chunk->SetTile(record.x & 255, record.y & 255, record.colour, MinimapChunk::kDefaultSpeed);
    };
    ConvertOldMinimapFile(oldFilePath, ask, tile);
}

void Minimap::ConvertOldFormatOnce() {
    // The question is asked at most once in this object's lifetime, whatever the answer was.
    if (conversionAsked)
        return;
    conversionAsked = true;
    ConvertOldFormat();
}

// --- Input ---

Minimap::View Minimap::CurrentView() const {
    View view;
    const int x = dialog->x, y = dialog->y, w = dialog->width, h = dialog->height;
    // The map area lies 8 pixels inside the sides, 26 below the top and 43 above the bottom.
    view.area = {x + 8, y + 26, x + w - 8, y + h - 43};
    const int halfW = (w - 16) / 2, halfH = (h - 69) / 2;
    // For example, with w = 180, halfW is 82; at zoom 2 with centreX 1000, left is 1000 - 41 =
    // 959. chunkX is then area.left - 382, because 959 & 255 = 191 and 191 * 2 = 382, so the first
    // chunk starts left of the area and is clipped.
    view.left = centreX - int(std::trunc(halfW / zoom));
    view.top = centreY - int(std::trunc(halfH / zoom));
    view.chunkX = view.area.left + int(std::trunc(-(view.left & 255) * zoom));
    view.chunkY = view.area.top + int(std::trunc(-(view.top & 255) * zoom));
    return view;
}

Position Minimap::PositionAt(int px, int py) {
    Position none;
    none.x = none.y = none.z = 0;
    // Outside the map area the result is the all-zero position.
    if (!OverMap(px, py))
        return none;
    const View view = CurrentView();
    Position at;
    at.x = TileAlong(view.left, view.chunkX, px, zoom);
    at.y = TileAlong(view.top, view.chunkY, py, zoom);
    at.z = floor;
    return at;
}

bool Minimap::OverMap(int px, int py) const {
    return !minimized && dialog && CurrentView().area.Contains(px, py);
}

void Minimap::OnMouseDown(int px, int py) {
    if (!OverMap(px, py))
        return;
    dragStartX = px;
    dragStartY = py;
    dragStartCentreX = centreX;
    dragStartCentreY = centreY;
    dragging = true;
    Client::Instance()->SetCursor(2);
}

void Minimap::OnDrag(int px, int py) {
    if (!dragging)
        return;
    // The centre moves against the pointer, so the map follows it. For example, a 10-pixel drag at
    // zoom 2 shifts the centre by 5 tiles.
    centreX = dragStartCentreX - int32_t(std::trunc((px - dragStartX) / zoom));
    centreY = dragStartCentreY - int32_t(std::trunc((py - dragStartY) / zoom));
}

void Minimap::OnMouseUp() {
    // The flag is cleared and the cursor reset even when no drag had begun.
    dragging = false;
    Client::Instance()->SetCursor(1);
}

// --- Buttons ---

void Minimap::Update() {
    if (!dialog)
        return;
    // The buttons are made once, after the frame exists; the minimised state is applied again so
    // that the new buttons are hidden if needed.
    if (!initialized) {
        initialized = 1;
        auto make = [this](int icon, const char* caption, GUIButton::Action action) {
            GUIButton* button = new GUIButton(0, caption, action, this);
            if (icon)
                button->SetIcon(icon);
            dialog->AddChild(button);
            return button;
        };
        floorDownButton = make(kFloorDownIcon, "", &Minimap::OnFloorDown);
        floorUpButton = make(kFloorUpIcon, "", &Minimap::OnFloorUp);
        zoomOutButton = make(kZoomOutIcon, "", &Minimap::OnZoomOut);
        zoomInButton = make(kZoomInIcon, "", &Minimap::OnZoomIn);
        worldMapButton = make(0, "Large", &Minimap::OnLarge);
        SetMinimized(minimized != 0);
    }
    const int x = dialog->x, y = dialog->y, w = dialog->width, h = dialog->height;
    // The button row lies 36 pixels above the frame's bottom, inside the boxes that Draw renders
    // 37 pixels above it.
    floorDownButton->SetRect(x + 8, y + h - 36, 18, 18);
    floorUpButton->SetRect(x + 26, y + h - 36, 18, 18);
    zoomOutButton->SetRect(x + 51, y + h - 36, 18, 18);
    zoomInButton->SetRect(x + 69, y + h - 36, 18, 18);
    worldMapButton->SetRect(x + 94, y + h - 36, w - 102, 18);
}

void Minimap::SetMinimized(bool value) {
    SideWindow::SetMinimized(value);
    SetHidden({floorUpButton, floorDownButton, zoomOutButton, zoomInButton, worldMapButton}, value);
}

void Minimap::OnFloorUp(void* context) {
    Minimap* minimap = static_cast<Minimap*>(context);
    // Going up lowers the floor number, and it stops at 0.
    minimap->floor = std::max(kHighestFloor, minimap->floor - 1);
}

void Minimap::OnFloorDown(void* context) {
    Minimap* minimap = static_cast<Minimap*>(context);
    minimap->floor = std::min(kDeepestFloor, minimap->floor + 1);
}

void Minimap::OnZoomOut(void* context) {
    Minimap* minimap = static_cast<Minimap*>(context);
    // Zoom halves or doubles only while it is inside its range. Starting from a power of two it
    // stays between 0.25 and 4.
    if (minimap->zoom > kMinZoom)
        minimap->zoom *= 0.5f;
}

void Minimap::OnZoomIn(void* context) {
    Minimap* minimap = static_cast<Minimap*>(context);
    if (minimap->zoom < kMaxZoom)
        minimap->zoom *= 2.0f;
}

void Minimap::OnLarge(void*) {
    if (GameInterface* game = Client::Instance()->game; game && game->worldMap)
        game->worldMap->Open();
}

// --- Drawing ---

void Minimap::Draw() {
    if (!dialog || !app || !app->graphics)
        return;
    // The view follows the player after every step, and stays where a drag or
    // a floor button put it while the player stands still.
    if (GameInterface* game = Client::Instance()->game; game && game->map && game->map->camera) {
        Camera* camera = game->map->camera;
        const int px = camera->GetX() + 8, py = camera->GetY() + 6, pz = camera->GetZ();
        // The view is reset only when the player's position changes, so a drag or a floor choice
        // lasts until the next step.
        if (px != playerX || py != playerY || pz != playerZ) {
            playerX = centreX = px;
            playerY = centreY = py;
            playerZ = floor = pz;
        }
    }

    Graphics* graphics = app->graphics;
    const uint32_t highlight = gui->root->lightColor;
    const uint32_t shadow = gui->root->darkColor;
    const int x = dialog->x, y = dialog->y, w = dialog->width, h = dialog->height;

    graphics->RenderBox(x + 7, y + h - 37, 38, 20, shadow, highlight, 0);
    graphics->RenderBox(x + 50, y + h - 37, 38, 20, shadow, highlight, 0);
    graphics->RenderBox(x + 93, y + h - 37, w - 100, 20, shadow, highlight, 0);

    graphics->RenderRectangle(kBlack, x + 8, y + 26, w - 16, h - 69);
    graphics->RenderRectangle(shadow, x + 7, y + 25, w - 14, 1);
    graphics->RenderRectangle(shadow, x + 7, y + 26, 1, h - 68);
    graphics->RenderRectangle(highlight, x + 8, y + h - 43, w - 15, 1);
    graphics->RenderRectangle(highlight, x + w - 8, y + 26, 1, h - 69);

    const View view = CurrentView();
    graphics->EnableClipper(view.area.Clip());
    // The chunk textures are scaled without smoothing. The setting and the clipper are both
    // restored at the end.
    graphics->SetNearestFiltering(true);

    const int halfW = (w - 16) / 2, halfH = (h - 69) / 2;
    // The side of a chunk on screen; for example, zoom 0.25 gives 64 pixels.
    const int size = int(std::trunc(256 * zoom));
    if (size > 0) {
        // The loops step from the first chunk's corner, which lies at or before the area's edge,
        // until they pass the right and bottom edges.
        for (int sx = view.chunkX; sx < view.area.right; sx += size) {
            for (int sy = view.chunkY; sy < view.area.bottom; sy += size) {
                // Areas left of or above 0 are not wrapped to the far edge of the world.
                MinimapChunk* chunk = GetChunk(TileAlong(view.left, view.chunkX, sx, zoom),
                                               TileAlong(view.top, view.chunkY, sy, zoom), floor);
                if (!chunk)
                    continue;
                if (Sprite* texture = chunk->Upload())
                    graphics->RenderSprite(texture, sx, sy, size, size);
            }
        }
    }

    // The cross sits at the area's middle, moved by the player's offset from the centre times the
    // zoom. The rectangles 6 by 2 and 2 by 6 form a plus around that point.
    const float crossX = (playerX - centreX) * zoom + float(x + 8 + halfW);
    const float crossY = (playerY - centreY) * zoom + float(y + 26 + halfH);
    graphics->RenderRectangle(kWhite, int(std::trunc(crossX - 3)), int(std::trunc(crossY - 1)), 6, 2);
    graphics->RenderRectangle(kWhite, int(std::trunc(crossX - 1)), int(std::trunc(crossY - 3)), 2, 6);

    // Markers past kLastTooltipKey still draw but get no tooltip.
    int key = kFirstTooltipKey;
    for (const MinimapMarker& marker : markers) {
        int mx = 0;
        int my = 0;
        if (marker.z != floor || !MarkerPoint(view, marker, zoom, mx, my))
            continue;
        // An icon id from the file that names no sprite draws nothing; the text still shows.
        if (Sprite* icon = marker.icon <= kMaxSpriteId ? app->sprites->GetSprite(int(marker.icon)) : nullptr)
            graphics->RenderSprite(icon, mx - MinimapMarker::kIconHalf, my - MinimapMarker::kIconHalf);
        // The tooltip answers where the icon is seen, not over the frame or
        // the buttons below the map that a marker at its edge reaches.
        const PixelRect box = MinimapMarker::IconBox(mx, my, view.area);
        if (key <= kLastTooltipKey)
            gui->AddTooltip(key++, dialog, float(box.left), float(box.top), float(box.Width()), float(box.Height()),
                            {marker.text});
    }
    // Keys that shown markers did not reuse are removed, so the tooltips of markers that left the
    // view disappear.
    for (; key <= kLastTooltipKey + 1; ++key)
        gui->RemoveTooltip(key);

    graphics->SetNearestFiltering(false);
    graphics->DisableClipper();
}
