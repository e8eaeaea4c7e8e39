#include "game/GameLayers.h"

#include <cmath>

#include "client/Settings.h"
#include "engine/Clock.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIControl.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/PixelRect.h"
#include "game/GameInterface.h"
#include "game/StatBars.h"
#include "sidewindows/CStatus.h"
#include "sidewindows/SidePanel.h"
#include "world/FieldGeometry.h"
#include "world/FloatingTexts.h"
#include "world/LightMap.h"
#include "world/Map.h"

namespace {

const int kHealthBarSprite = 6195;
const int kManaBarSprite = 6196;
const uint32_t kBarFill = 0x1E000000;
const uint32_t kFadeColor = 0xFF000000;
const uint32_t kWarningColor = 0xFF0000FF;
const uint32_t kFadeMs = 750;
const float kLowHealth = 0.3f;
// The grip along the chat area's top edge, in pixels from the edge.
const int kChatGrip = 6;

// The part of the screen between the side panels.
struct Middle {
    int left;
    int width;
    int chatTop;
};

Middle MiddleOf(const GameInterface& game) {
    const int left = game.leftPanel->GetWidth();
    const int right = game.rightPanel->GetWidth();
    return {left, game.app->clientWidth - left - right, game.app->clientHeight - game.chatHeight};
}

// What the chat area and the frame around the field paint with.
struct Skin {
    Graphics* graphics;
    Sprite* tile;
    uint32_t light;
    uint32_t dark;
    Middle middle;
};

Skin SkinOf(const GameInterface& game) {
    const GUIControl* root = game.gui->root;
    return {game.app->graphics, game.app->sprites->GetSprite(game.settings->GetSkin()), root->lightColor,
            root->darkColor, MiddleOf(game)};
}

// The field's outer bounds, the same that tell a map square from none.
bool InField(const Map& map, int x, int y) { return map.Field().Bounds().Contains(x, y); }

}  // namespace

// --- The field ---

void FieldLayer::Draw() {
    GameInterface& game = game_;
    Map* map = game.map;
    Graphics* graphics = game.app->graphics;
    Camera* camera = map->camera;
    if (!camera->creature) {
        camera->SetCreature(map->FindCreature(map->playerId));
        map->CollectLightSources();
    }
    game.viewOffsetX = 0;
    game.viewOffsetY = 0;
    camera->GetFollowedOffset(&game.viewOffsetX, &game.viewOffsetY, 32);
    map->viewOffsetX = game.viewOffsetX;
    map->viewOffsetY = game.viewOffsetY;

    // A stretched field is drawn at 544 x 416 into the buffer and scaled; at
    // its own size it is clipped, since the floors reach beyond the view. The
    // clip leaves its right and bottom edge out, so they lie just past the
    // field: the same bounds outside which no point is a map square.
    const PixelRect bounds = map->Field().Bounds();
    const bool stretched = map->tileWidth != 32 || map->tileHeight != 32;
    if (stretched)
        graphics->BeginBuffer();
    else
        graphics->EnableClipper(bounds.Clip());
    map->Draw();
    LightMap::Instance()->Update();

    // At most one cover over the field: the fade-in after entering, else the
    // low-health pulse.
    const uint32_t now = GetTicks();
    const uint32_t elapsed = now - game.enterGameTick;
    const CStatus* status = game.status;
    if (elapsed < kFadeMs) {
        map->DrawLight(kFadeColor, 1.0f - float(elapsed) / float(kFadeMs));
    } else if (status && status->maxHealth > 0 &&
               double(status->health) / double(status->maxHealth) < double(kLowHealth) &&
               game.settings->GetHealthWarning()) {
        map->DrawLight(kWarningColor, float((std::sin(now / 300.0) + 1.5) * 0.5 * 0.12));
    }
    if (stretched) {
        graphics->EndBuffer();
        graphics->RenderBuffer(bounds.left, bounds.top, bounds.Width(), bounds.Height(), FieldGeometry::kPictureWidth,
                               FieldGeometry::kPictureHeight);
    } else {
        graphics->DisableClipper();
    }
    map->DrawCreatures();
    game.floatingTexts->Draw();
    StatusLine::Instance()->Draw(game.GetFieldView());
}

bool FieldLayer::Covers(int x, int y) const { return InField(*game_.map, x, y); }

// --- The chat area ---

void ChatAreaLayer::Draw() {
    const Skin skin = SkinOf(game_);
    Graphics* graphics = skin.graphics;
    const uint32_t light = skin.light;
    const uint32_t dark = skin.dark;
    const int left = skin.middle.left;
    const int top = skin.middle.chatTop;
    const int width = skin.middle.width;
    const int height = game_.chatHeight;
    graphics->RenderSpriteTiled(skin.tile, left, top, width, height);
    graphics->RenderBox(left, top, width, height, light, dark, 0);
    graphics->RenderBox(left + 1, top + 1, width - 2, height - 2, light, dark, 0);
    graphics->RenderBox(left + 7, top + 32, width - 14, height - 65, dark, light, 0);
}

bool ChatAreaLayer::Covers(int x, int y) const {
    const Middle middle = MiddleOf(game_);
    return PixelRect::Sized(middle.left, middle.chatTop, middle.width, game_.chatHeight).Contains(x, y);
}

bool ChatAreaLayer::OnEdge(int x, int y) const {
    const Middle middle = MiddleOf(game_);
    return PixelRect::Sized(middle.left, middle.chatTop, middle.width, kChatGrip + 1).Contains(x, y);
}

// --- The frame around the field ---

void FieldFrameLayer::Draw() {
    const Skin paint = SkinOf(game_);
    Graphics* graphics = paint.graphics;
    Sprite* skin = paint.tile;
    const uint32_t light = paint.light;
    const uint32_t dark = paint.dark;
    const int left = paint.middle.left;
    const int top = paint.middle.chatTop;
    const int width = paint.middle.width;
    const Map& map = *game_.map;
    const int mx = map.viewX;
    const int my = map.viewY;
    const int fieldWidth = Map::kViewColumns * map.tileWidth;
    const int fieldHeight = Map::kViewRows * map.tileHeight;
    graphics->RenderSpriteTiled(skin, left, 0, width, my);
    graphics->RenderRectangle(dark, mx - 1, my - 1, fieldWidth + 2, 1);
    graphics->RenderSpriteTiled(skin, left, my, mx - left, top - my);
    graphics->RenderRectangle(dark, mx - 1, my, 1, fieldHeight + 1);
    graphics->RenderSpriteTiled(skin, mx + fieldWidth, my, left + width - mx - fieldWidth, top - my);
    graphics->RenderRectangle(light, mx + fieldWidth, my, 1, fieldHeight + 1);
    graphics->RenderSpriteTiled(skin, mx, my + fieldHeight, fieldWidth, top - my - fieldHeight);
    graphics->RenderRectangle(light, mx, my + fieldHeight, fieldWidth, 1);
}

bool FieldFrameLayer::Covers(int x, int y) const {
    const Middle middle = MiddleOf(game_);
    return PixelRect::Sized(middle.left, 0, middle.width, middle.chatTop).Contains(x, y) && !InField(*game_.map, x, y);
}

// --- The stat bars ---

namespace {

// The bar's rectangles, or false when the bars are off or unknown.
bool PlaceBar(const GameInterface& game, int bar, StatBarRects& rects) {
    const int position = game.settings->GetStatBarPosition();
    const CStatus* status = game.status;
    if (position == 0 || !status)
        return false;
    const Map& map = *game.map;
    const double ratio = bar == 0 ? StatRatio(status->health, status->maxHealth)
                                  : StatRatio(status->mana, status->maxMana);
    rects = PlaceStatBar(position, bar, map.viewX, map.viewY, map.tileWidth, map.tileHeight, ratio);
    return true;
}

}  // namespace

void StatBarsLayer::Draw() {
    const GameInterface& game = game_;
    Graphics* graphics = game.app->graphics;
    const GUIControl* root = game.gui->root;
    Sprite* sprites[2] = {game.app->sprites->GetSprite(kHealthBarSprite),
                          game.app->sprites->GetSprite(kManaBarSprite)};
    for (int bar = 0; bar < 2; ++bar) {
        StatBarRects rects;
        if (!PlaceBar(game, bar, rects))
            return;
        graphics->RenderBox(rects.x, rects.y, rects.width, rects.height, root->darkColor, root->lightColor,
                            kBarFill);
        // A fill size of 0 would mean the sprite's own size to the renderer.
        if (rects.fillWidth > 0 && rects.fillHeight > 0)
            graphics->RenderSprite(sprites[bar], rects.fillX, rects.fillY, rects.fillWidth, rects.fillHeight, 64, 13,
                                   0, 0, 64, 13);
    }
}

bool StatBarsLayer::Covers(int x, int y) const {
    for (int bar = 0; bar < 2; ++bar) {
        StatBarRects rects;
        if (!PlaceBar(game_, bar, rects))
            return false;
        if (PixelRect::Sized(rects.x, rects.y, rects.width, rects.height).Contains(x, y))
            return true;
    }
    return false;
}
