#include "game/TipMessages.h"

#include <algorithm>

#include "client/Client.h"
#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIManager.h"
#include "game/ChatLog.h"
#include "game/GameInterface.h"
#include "game/StatusLine.h"
#include "world/Map.h"

namespace {

constexpr int kBoxHalfWidth = 120;
constexpr int kBoxRaise = 75;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The box and the close button are drawn at this much of the fade's alpha,
// the texts and the emblem at all of it.
constexpr float kBoxAlpha = 185;
constexpr float kTextAlpha = 255;

int AlphaOf(float alpha) { return std::max(0, std::min(255, int(alpha))); }

uint32_t WithAlpha(uint32_t rgb, float alpha) { return (rgb & 0x00FFFFFFu) | (uint32_t(AlphaOf(alpha)) << 24); }

// The fade of a tip by its age: in over the first second, out over the last
// half second.
float Fade(uint32_t age) {
    if (age < TipMessages::kFadeIn)
        return float(age) / 1000.0f;
    if (age <= TipMessages::kFadeOutStart)
        return 1.0f;
    return 1.0f - float(age - TipMessages::kFadeOutStart) / 500.0f;
}

// The field, which the boxes are drawn clipped to.
PixelRect FieldClip(const TipMessages::View& view) {
    return PixelRect::Sized(view.originX, view.originY, Map::kViewColumns * view.tileWidth,
                            Map::kViewRows * view.tileHeight);
}

// The box's top-left corner for the view.
void Corner(const TipRecord& tip, const TipMessages::View& view, int& x, int& y) {
    const int tw = view.tileWidth;
    const int th = view.tileHeight;
    x = view.originX + (tip.x - view.cameraX) * tw - view.scrollX * tw / 32 + tw / 2 - kBoxHalfWidth;
    y = view.originY + (tip.y - view.cameraY) * th - view.scrollY * th / 32 - kBoxRaise;
}

}  // namespace

TipMessages::TipMessages() : viewSource(&TipMessages::GameView) {}

TipMessages::~TipMessages() { Clear(); }

TipMessages::View TipMessages::GameView() {
    View view;
    GameInterface* game = Client::Instance()->game;
    if (!game || !game->map)
        return view;
    const FieldView field = game->GetFieldView();
    view.originX = field.originX;
    view.originY = field.originY;
    view.tileWidth = field.tileWidth;
    view.tileHeight = field.tileHeight;
    view.cameraX = field.cameraX;
    view.cameraY = field.cameraY;
    view.floor = field.floor;
    view.scrollX = field.offsetX;
    view.scrollY = field.offsetY;
    view.welcomeOpen = game->welcomeShown != 0;
    return view;
}

void TipMessages::Add(int kind, const std::string& title, const std::string& text, int x, int y, int z) {
    const uint32_t now = GetTicks();
    // Unsigned on purpose: near the start of the clock this wraps, and the
    // age computed from it (now - created) still comes out as 14500.
    for (TipRecord* tip : tips)
        tip->created = now - kFadeOutStart;
    TipRecord* tip = new TipRecord();
    tip->title = title;
    tip->text = text;
    tip->x = x;
    tip->y = y;
    tip->z = z;
    tip->kind = kind;
    tip->created = now;
    tips.push_back(tip);
    ChatLog::Instance()->AddMessage("Tip Message", "Main", ChatLog::kHighlighted, title + " " + text);
}

void TipMessages::ScreenPosition(const TipRecord& tip, int& x, int& y) const {
    Corner(tip, viewSource ? viewSource() : View(), x, y);
}

bool TipMessages::Showing(const TipRecord& tip, const View& view, uint32_t now, Shown& shown) {
    const uint32_t age = now - tip.created;
    if (view.welcomeOpen || tip.z != view.floor || age >= kLifetime)
        return false;
    shown.fade = Fade(age);
    // A box faded to nothing (its first and last moments) shows nothing and
    // must not hide what lies beneath it.
    if (AlphaOf(shown.fade * kBoxAlpha) == 0)
        return false;
    int x = 0;
    int y = 0;
    Corner(tip, view, x, y);
    shown.box = PixelRect::Sized(x, y, kBoxWidth, kBoxHeight);
    shown.button = PixelRect::Sized(x + kButtonX, y + kButtonY, kButtonWidth, kButtonHeight);
    return true;
}

void TipMessages::Draw() {
    const uint32_t now = GetTicks();
    const View view = viewSource ? viewSource() : View();
    if (view.welcomeOpen) {
        // Tips wait for the welcome dialog: their life starts when it closes.
        for (TipRecord* tip : tips)
            tip->created = now;
        return;
    }
    KEngine2* app = Client::Instance()->app;
    Graphics* graphics = app ? app->graphics : nullptr;
    Font* font = app ? app->font : nullptr;
    SpriteStore* sprites = app ? app->sprites : nullptr;

    for (auto it = tips.begin(); it != tips.end();) {
        TipRecord* tip = *it;
        if (now - tip->created >= kLifetime) {
            delete tip;
            it = tips.erase(it);
            continue;
        }
        ++it;
        // Tips of another floor, and wholly faded ones, still age.
        Shown shown;
        if (!graphics || !Showing(*tip, view, now, shown))
            continue;
        const float fade = shown.fade;
        const PixelRect& box = shown.box;
        const PixelRect& button = shown.button;
        const int x = box.left;
        const int y = box.top;

        graphics->EnableClipper(FieldClip(view).Clip());

        graphics->SetColor(WithAlpha(kOpaqueWhite, fade * kBoxAlpha));
        graphics->RenderSprite(sprites ? sprites->GetSprite(kBackgroundSprite) : nullptr, x, y, box.Width(),
                               box.Height());
        graphics->SetColor(kOpaqueWhite);

        const uint32_t textColor = WithAlpha(kTitleColor, fade * kTextAlpha);
        const int titleWidth = font ? font->GetTextWidth(tip->title) : 0;
        const int textWidth = font ? font->GetTextWidth(tip->text) : 0;
        graphics->RenderText(tip->title, x + kBoxHalfWidth - titleWidth / 2, y + 5, textColor);
        graphics->RenderText(tip->text, x + kBoxHalfWidth - textWidth / 2, y + 20, textColor);

        if (tip->kind == 1) {
            graphics->SetColor(WithAlpha(kOpaqueWhite, fade * kTextAlpha));
            graphics->RenderSprite(sprites ? sprites->GetSprite(kEmblemSprite) : nullptr, button.left, button.top,
                                   button.Width(), button.Height());
        } else {
            graphics->SetColor(WithAlpha(kOpaqueWhite, fade * kBoxAlpha));
            graphics->RenderSprite(sprites ? sprites->GetSprite(kCloseSprite) : nullptr, button.left, button.top,
                                   button.Width(), button.Height());
        }
        graphics->SetColor(kOpaqueWhite);
        graphics->DisableClipper();
    }
}

TipRecord* TipMessages::TipAt(int px, int py, Shown& shown) const {
    // The boxes are drawn clipped to the field: the part past it shows
    // nothing and takes nothing.
    const View view = viewSource ? viewSource() : View();
    if (!FieldClip(view).Contains(px, py))
        return nullptr;
    // Later tips are drawn over earlier ones: the topmost first.
    const uint32_t now = GetTicks();
    for (auto it = tips.rbegin(); it != tips.rend(); ++it) {
        TipRecord* tip = *it;
        if (tip->kind != 1 && Showing(*tip, view, now, shown) && shown.box.Contains(px, py))
            return tip;
    }
    return nullptr;
}

bool TipMessages::Covers(int x, int y) const {
    Shown shown;
    return TipAt(x, y, shown) != nullptr;
}

bool TipMessages::HitTest(int px, int py) {
    Shown shown;
    TipRecord* tip = TipAt(px, py, shown);
    if (!tip)
        return false;
    if (shown.button.Contains(px, py))
        tip->created = GetTicks() - kFadeOutStart;
    return true;
}

void TipMessages::Clear() {
    for (TipRecord* tip : tips)
        delete tip;
    tips.clear();
}
