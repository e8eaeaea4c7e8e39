// The map view's layout and drawing: the floors bottom first, each tile's
// things in their stacking order, the creatures with their target marks, and
// over the light the names, health bars, icons and the progress bar.
//
// Every position is drawn in 32-pixel units; the view origin is added only
// when the tiles are 32 pixels, otherwise the picture goes into the game
// screen's buffer at (0, 0) and is scaled from there.
#include "world/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "world/Creature.h"
#include "world/EffectList.h"
#include "world/ItemsCache.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

// Items that are never drawn, on a tile, as the fading mark or as the marker.
bool IsHidden(int id) { return id == 1117 || id == 1118 || id == 1804 || id == 1805; }

// Keeps a channel within one byte, so shifting it into place cannot spill into the neighbouring
// channel or the alpha.
int ClampByte(int value) { return std::min(255, std::max(0, value)); }

// The alpha goes in the top byte over full white: 128 gives 0x80FFFFFF, and 300 is clamped to 255,
// giving 0xFFFFFFFF.
uint32_t WhiteWithAlpha(int alpha) { return uint32_t(ClampByte(alpha)) << 24 | 0xFFFFFF; }

// Packs red into the lowest byte, green above it and blue above that, always opaque: Rgb(0, 190,
// 255) gives 0xFFFFBE00.
uint32_t Rgb(int red, int green, int blue) {
    return 0xFF000000u | uint32_t(ClampByte(red)) | uint32_t(ClampByte(green)) << 8 |
           uint32_t(ClampByte(blue)) << 16;
}

// Floor-division remainder: the pattern of a large ground repeats the same
// way on both sides of 0.
int Mod(int value, int n) { return ((value % n) + n) % n; }

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kProgressGrey = 0xFFC8C8C8;

}  // namespace

// Falls back to the global engine when none was set; callers still check the result for null.
KEngine2* Map::App() const { return app ? app : g_app; }

// Takes the margins, panels, hotkey bar and stat bar off the window, then centres the view in what
// is left. With no panels and no bars, 1024 x 768 gives 1016 x 760 and a tile of min(760 / 13,
// 1016 / 17) = 58. viewX is then (1016 - 986) / 2 + 4 = 19, and viewY is (760 - 754) / 2 + 4 = 7.
void Map::LayoutView(int width, int height, int bottomReserved, const ViewSurround& surround) {
    int left = surround.leftPanelWidth + 4;
    int right = width - surround.rightPanelWidth - 4;
    int top = 4;
    int bottom = height - bottomReserved - 4;
    switch (surround.hotkeySide) {
    case 0: left += surround.hotkeyThickness; break;
    case 1: right -= surround.hotkeyThickness; break;
    case 2: top = surround.hotkeyThickness + 4; break;
    case 3: bottom -= surround.hotkeyThickness; break;
    default: break;
    }
    switch (surround.statBarPosition) {
    // Position 1 takes 20 pixels from both sides; positions 2 and 3 take them from the top or the
    // bottom only.
    case 1: left += 20; right -= 20; break;
    case 2: top += 20; break;
    case 3: bottom -= 20; break;
    default: break;
    }
    const int w = right - left;
    const int h = bottom - top;
    int tile = 32;
    if (surround.stretching)
        tile = std::max(1, std::min(h / kViewRows, w / kViewColumns));
    viewX = (w - kViewColumns * tile) / 2 + left;
    viewY = (h - kViewRows * tile) / 2 + top;
    tileWidth = tileHeight = tile;
}

FieldGeometry Map::Field() const {
    return FieldGeometry(viewX, viewY, tileWidth, tileHeight, viewOffsetX, viewOffsetY);
}

void Map::Draw() {
    KEngine2* application = App();
    if (!application || !application->graphics)
        return;
    Graphics* graphics = application->graphics;
    const int cz = camera->GetZ();
    const int cx = camera->GetX();
    const int cy = camera->GetY();
    // Floors to visit, bottom first.
    int first = 7, last = 0;
    if (cz >= 8) {
        first = std::min(cz + 2, kFloors - 1);
        last = cz - 2;
    }
    if (cz < 0 || cz >= kFloors)
        return;  // no floor to draw from

    // Floors with a smaller number than the top floor are skipped, unless a step is still
    // revealing them.
    const int top = ComputeTopFloor();
    const Creature* player = camera->creature;
    const bool walking = player && (player->walkProgress < 1.0f || !player->stopped);
    int lowest = top;
    // While the player stands still, -1000 matches no floor, so nothing fades.
    int fading = -1000;
    if (walking)
        fading = floorFade > 0 ? top - 1 : top - floorFade - 1;
    if (walking && floorFade > 0)
        lowest = top - floorFade;

    bool tinted = false;
    for (int z = first; z >= last; --z) {
        if (z < lowest)
            continue;
        // The tint is not reset between floors, so every floor drawn after the fading one carries
        // the same alpha. It is reset to opaque white once the loop ends.
        if (z == fading && floorFade != 0 && walking) {
            const float p = player->walkProgress;
            const int alpha = floorFade > 0 ? int(255.0f - p * 255.0f) : int(p * 255.0f);
            graphics->SetColor(WhiteWithAlpha(alpha));
            tinted = true;
        }
        // The columns are the outer loop, so each column is drawn top to bottom before the next.
        // The range includes the extra squares where a step's strip and large things show.
        for (int vx = kDrawnFirstColumn; vx <= kDrawnLastColumn; ++vx) {
            for (int vy = kDrawnFirstRow; vy <= kDrawnLastRow; ++vy) {
                const int x = cx + vx;
                const int y = cy + vy;
                if (Tile* tile = GetTile(x, y, z))
                    DrawTile(tile, vx, vy, z);
                // The marker is drawn after the square's own things, with no elevation, so it lies
                // over them.
                if (markerPos.x == x && markerPos.y == y && markerPos.z == z && !IsHidden(markerItemId))
                    DrawItem(markerItemId, 1, vx, vy, z, 0);
            }
        }
        // Each floor's effects are drawn after its tiles, so the floors above cover them.
        if (effects)
            effects->Draw(z);
    }
    if (tinted)
        graphics->SetColor(0xFFFFFFFF);
}

// Walks the tile's things in their stacking order. Each elevating item lifts everything after it
// by one level, up to 4. The item itself is drawn at the elevation it found.
void Map::DrawTile(Tile* tile, int vx, int vy, int z) {
    const std::vector<Thing*> things = tile->GetAllThings();
    int elevation = 0;
    int kind = 0;
    int kindId = 0;
    bool toggle = false;
    int index = 0;
    for (Thing* thing : things) {
        if (Creature* creature = thing->AsCreature()) {
            DrawCreature(creature, vx, vy, z, elevation, kind);
            // Only ids 269 to 272 set kindId, and it is never cleared on this tile. For kind 2 or
            // 3, item 387 or 386 is drawn over the creature one level lower. The copies keep that
            // draw from changing the tile's own kind state.
            if ((kind == 2 || kind == 3) && kindId > 0) {
                Thing overlay(kind == 2 ? 387 : 386, 1);
                int overlayKind = kind;
                int overlayKindId = kindId;
                DrawThing(&overlay, vx, vy, z, elevation - 1, &overlayKind, &overlayKindId);
            }
        } else {
            DrawThing(thing, vx, vy, z, elevation, &kind, &kindId);
            const ItemRecord* record = ItemsCache::Instance()->Get(unsigned(thing->GetId()));
            if (record && record->Has(kItemElevates))
                elevation = std::min(elevation + 1, 4);
        }
        // A kind set by an item applies to the next thing only.
        if (kind > 0) {
            // A kind set by a thing survives one more thing and is then cleared. For example, item
            // 3008 sets kind 2 and the toggle, the creature after it is drawn with kind 2, and
            // then kind returns to 0.
            if (toggle) {
                kind = 0;
                toggle = false;
            } else {
                toggle = true;
            }
        }
        // The fading mark is drawn right after the first thing, on the camera floor only, so it
        // lies under the rest. At 250 ms its alpha is 255 - 127 = 128, and from 500 ms on it is
        // gone. The unsigned subtraction survives the tick counter wrapping.
        if (++index == 1 && z == camera->GetZ() && tile->markItemId > 0) {
            const uint32_t elapsed = GetTicks() - uint32_t(tile->markTick);
            if (elapsed < 500) {
                KEngine2* application = App();
                application->graphics->SetColor(WhiteWithAlpha(255 - int(float(elapsed) / 500.0f * 255.0f)));
                if (!IsHidden(tile->markItemId))
                    DrawItem(tile->markItemId, 1, vx, vy, z, 0);
                application->graphics->SetColor(0xFFFFFFFF);
            }
        }
    }
    // A tile holding nothing but item 6239 has one chance in 15000, per draw, of starting effect
    // 6231 for 800.
    if (things.size() == 1 && things[0]->GetId() == 6239 && effects && random && random() % 15000 == 10)
        effects->AddEffect(camera->GetX() + vx, camera->GetY() + vy, z, 6231, 800);
}

// The thing is drawn first, then it may set the kind for the thing after it. Ids 269 to 272 give
// kinds 1 to 4 and record their own id, so 271 gives kind 3 and kindId 271. The other listed ids
// set the kind only, and unlisted ids leave both untouched.
void Map::DrawThing(Thing* thing, int vx, int vy, int z, int elevation, int* kind, int* kindId) {
    const int id = thing->GetId();
    if (!IsHidden(id))
        DrawItem(id, thing->GetCount(), vx, vy, z, elevation);
    if (id >= 269 && id <= 272) {
        *kind = id - 268;
        *kindId = id;
    } else if (id == 2964 || id == 2965 || id == 6806) {
        *kind = 1;
    } else if (id == 2966 || id == 2967) {
        *kind = 4;
    } else if (id == 3006 || id == 3007) {
        *kind = 3;
    } else if (id == 3008 || id == 3009) {
        *kind = 2;
    }
}

void Map::DrawItem(int id, int count, int vx, int vy, int z, int elevation) {
    KEngine2* application = App();
    if (!application || !application->graphics || !application->sprites)
        return;
    int spriteId = id;
    if (const ItemRecord* record = ItemsCache::Instance()->Get(unsigned(id))) {
        const int x = camera->GetX() + vx;
        const int y = camera->GetY() + vy;
        // A ground with a pattern larger than one square picks its part by absolute position. With
        // patternSize 64, n is 2, and square (5, -3) adds Mod(5, 2) + 2 * Mod(-3, 2) = 1 + 2 = 3
        // to the id.
        if (record->groundFlag == 1 && record->patternSize > 32) {
            const int n = record->patternSize / 32;
            id += Mod(x, n) + n * Mod(y, n);
        }
        // This test runs after the pattern offset, so it sees the id as offset.
        if (record->animationFrames != 0 && id == 5617) {
            // An emitter: nothing of its own to draw, now and then a sparkle.
            if (effects && random && random() % 1000 == 10)
                effects->AddEffect(x, y, z, 5617, 1000);
            return;
        }
        spriteId = GetItemDisplayId(id, count);
        // Top items and sprites 6846 to 6855 ignore the elevation and sit on the bare square.
        if (record->Has(kItemTop) || (spriteId >= 6846 && spriteId <= 6855))
            elevation = 0;
    } else {
        spriteId = GetItemDisplayId(id, count);
    }
    Sprite* sprite = application->sprites->GetSprite(spriteId);
    if (!sprite)
        return;
    // Large sprites hang up and left from the tile's bottom-right corner.
    if (sprite->width > 32)
        vx = vx - sprite->width / 32 + 1;
    if (sprite->height > 32)
        vy = vy - sprite->height / 32 + 1;
    // At 32 pixels the picture goes straight into the window at the view origin; otherwise it goes
    // into the buffer at (0, 0) for scaling.
    const bool native = tileWidth == 32 && tileHeight == 32;
    const int originX = native ? viewX : 0;
    const int originY = native ? viewY : 0;
    const PixelRect square = Field().PictureSquare(vx, vy);
    // Each elevation level moves the sprite up and left by kLift pixels.
    const int lift = FieldGeometry::kLift * elevation;
    application->graphics->RenderSprite(sprite, originX + square.left - lift, originY + square.top - lift);
}

void Map::DrawCreature(Creature* creature, int vx, int vy, int, int elevation, int kind) {
    if (!creature)
        return;
    // A creature with a clone only updates its tile thing here.
    if (creature->clone) {
        // The clone stands on the tile drawn later and draws the figure.
        creature->SyncTileThing();
        return;
    }
    KEngine2* application = App();
    if (!application || !application->graphics || !application->sprites)
        return;
    Graphics* graphics = application->graphics;
    int ox = 0, oy = 0;
    creature->WalkOffset(&ox, &oy, 32);
    const bool native = tileWidth == 32 && tileHeight == 32;
    const PixelRect square = Field().PictureCreature(vx, vy, ox, oy, elevation);
    const int px = square.left + (native ? viewX : 0);
    const int py = square.top + (native ? viewY : 0);
    // DrawCreatures reads drawOrder at the end of the clone chain to lift the name.
    creature->drawOrder = elevation;
    // The mouse finds the creature on this square; drawOrder may change below.
    creature->markElevation = elevation;

    const uint32_t id = uint32_t(creature->id);
    // The mark's frame cycles 0 to 7 every 400 ms, 50 ms each, so 130 ms after targetStamp gives
    // frame 2.
    const int frame = int(((GetTicks() - targetStamp) % 400) / 50);
    int mark = 0;
    // The attack mark takes precedence over the hover mark; the follow mark is drawn on top of
    // either.
    if (attackTargetId != 0 && id == attackTargetId)
        mark = 3210 + frame;
    else if (hoverTargetId != 0 && id == hoverTargetId)
        mark = 3201 + frame;
    if (mark)
        graphics->RenderSprite(application->sprites->GetSprite(mark), px, py, 32, 32);
    if (followTargetId != 0 && id == followTargetId)
        graphics->RenderSprite(application->sprites->GetSprite(3218 + frame), px, py, 32, 32);

    // The outfit is drawn 8 pixels up and left of the square and receives the kind left by the
    // thing under it.
    creature->DrawOutfit(px - 8, py - 8, kind);

    // The mark shows on the creature, or on its clone when the creature being cloned carries the
    // flag.
    if ((creature->flags & Creature::kMarked) || (creature->cloneOf && (creature->cloneOf->flags & Creature::kMarked)))
        graphics->RenderSprite(application->sprites->GetSprite(2032), px + 10, py - 13, 18, 18);
}

void Map::DrawCreatures() {
    KEngine2* application = App();
    if (!application || !application->graphics)
        return;
    Graphics* graphics = application->graphics;
    SpriteStore* sprites = application->sprites;
    const Font* font = application->font;
    const int cx = camera->GetX();
    const int cy = camera->GetY();
    const int cz = camera->GetZ();
    // Drawn on the screen over the scaled picture, the walk and the scroll
    // scaled to the tile.
    const int sx = viewOffsetX * tileWidth / 32;
    const int sy = viewOffsetY * tileHeight / 32;
    const float scale = float(tileWidth) / 32.0f;
    const uint32_t now = GetTicks();

    // Creatures come from the table in id order, and only those on the camera floor get names.
    for (const auto& entry : creatures) {
        Creature* creature = entry.second;
        if (!creature || creature->position.z != cz)
            continue;
        int ox = 0, oy = 0;
        creature->WalkOffset(&ox, &oy, 32);
        // The figure is drawn as high as the things under its clone lift it.
        const Creature* last = creature;
        // The guard stops the walk after 8 clones, even if the chain loops.
        for (int guard = 0; last->clone && last->clone->AsCreature() && guard < 8; ++guard)
            last = last->clone->AsCreature();
        const int d = last->drawOrder;
        // With 32-pixel tiles, viewX 4, no walk, no scroll and d = 0, a creature two columns right
        // of the camera gives 64 + 16 - 8 + 4 = 76. Each draw level moves the name a quarter tile
        // up and left.
        const int centreX = (creature->position.x - cx) * tileWidth + tileWidth / 2 - tileWidth / 4 + viewX +
                            int(float(ox) * scale) - sx - d * tileWidth / 4;
        const int topY = (creature->position.y - cy) * tileHeight - tileHeight / 4 + viewY - 20 +
                         int(float(oy) * scale) - sy - d * tileHeight / 4;

        // Health is a server byte up to 255: drawn as 0 to 100 so that the
        // colour stays within its channels and the bar within its frame.
        const int health = std::min(100, std::max(0, int(creature->health)));
        uint32_t colour;
        // Staff colour wins over everything else. Under DirectDraw the colour is fixed; otherwise
        // health 50 gives Rgb(220, 100, 35).
        if (creature->privilegeLevel > 2)
            colour = Rgb(0, 190, 255);
        else if (application->engineType == kEngineDirectDraw)
            colour = Rgb(220, 200, 70);
        else
        {
            const float h = float(health) / 100.0f;
            colour = Rgb(220, int(200.0f * h), int(70.0f * h));
        }

        const int textWidth = font ? font->GetTextWidth(creature->name) : 0;
        const int nameLeft = centreX - textWidth / 2;
        graphics->RenderText(creature->name, nameLeft, topY, colour);

        // nameLeft + textWidth / 2 is the centre, so the 30-pixel frame is centred. Full health
        // fills 28 pixels, inside its 1-pixel border.
        const int barLeft = nameLeft + textWidth / 2 - 15;
        graphics->RenderRectangle(kBlack, barLeft, topY + 15, 30, 4);
        graphics->RenderRectangle(colour, barLeft + 1, topY + 16, int(0.28f * float(health)), 2);

        int icons[4];
        int n = 0;
        if ((creature->flags & 0x10) && creature->name != "Outlaw")
            icons[n++] = 6610;
        if (Hooks().IsPartyMember(creature->name))
            icons[n++] = 6608;
        if (creature->flags & 0x04)
            icons[n++] = 6609;
        if (creature->flags & 0x20)
            icons[n++] = 6611;
        // Icons are placed right to left from the first found, 14 pixels apart: with two icons
        // they sit at barLeft + 36 and barLeft + 22.
        int iconX = barLeft + 7 * n + 22;
        for (int i = 0; i < n; ++i, iconX -= 14) {
            if (!sprites)
                break;
            if (icons[i] == 6609) {
                // The glow's alpha follows a sine between 0 and 128, one cycle every 2π × 200 ≈
                // 1257 ms.
                const double pulse = (std::sin(double(now) / 200.0) + 1.0) * 0.5 * 128.0;
                graphics->SetColor(uint32_t(ClampByte(int(pulse))) << 24 | 0x00FFFF);
                graphics->RenderSprite(sprites->GetSprite(1104), iconX - 4, topY + 16, 20, 20);
                graphics->SetColor(0xFFFFFFFF);
            }
            graphics->RenderSprite(sprites->GetSprite(icons[i]), iconX, topY + 20, 12, 12);
        }
    }

    if (barVisible > 0) {
        // The bar is centred on barPos's square. Its fill reaches 30 pixels at 100, inside a 32 x
        // 6 frame.
        const int x = tileWidth / 2 + (barPos.x - cx) * tileWidth + viewX - sx;
        const int y = tileHeight / 2 + (barPos.y - cy) * tileHeight + viewY - sy;
        // The value is a server byte: drawn as 0 to 100, within the frame.
        const int percent = std::min(100, std::max(0, int(barPercent)));
        graphics->RenderRectangle(kBlack, x - 16, y - 4, 32, 6);
        graphics->RenderRectangle(kProgressGrey, x - 15, y - 3, int(0.3f * float(percent)), 4);
    }
}

void Map::DrawLight(uint32_t colour, float amount) {
    KEngine2* application = App();
    if (!application || !application->graphics || application->engineType == kEngineDirectDraw)
        return;
    // An amount of 0.5 gives alpha 127, which replaces the colour's own top byte. The rectangle
    // covers the 32-pixel picture, so it is scaled along with it.
    const int alpha = ClampByte(int(amount * 255.0f));
    const bool native = tileWidth == 32 && tileHeight == 32;
    application->graphics->RenderRectangle((colour & 0x00FFFFFF) | uint32_t(alpha) << 24, native ? viewX : 0,
                                           native ? viewY : 0, FieldGeometry::kPictureWidth,
                                           FieldGeometry::kPictureHeight);
}
