/*
 * Moves and resizes a framed dialog with the mouse. A press records the grab offset in grabX/grabY
 * and starts either a drag (title bar, or anywhere when untitled) or a resize chosen by
 * ResizeModeAt. Later moves apply whichever is active, and a release or LetGo ends both.
 */
#include "engine/gui/GUIDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"

namespace {
constexpr int kTitleBarRows = 19;
constexpr int kCorner = 10;  // the grip's right end resizes both ways
constexpr uint32_t kTitleBand = 0x23000000;
constexpr uint32_t kTitleText = 0xFFDCDCDC;

int Round(float value) { return int(std::lround(value)); }
}  // namespace

void GUIDialog::SetSizeLimits(float minimumWidth, float maximumWidth, float minimumHeight, float maximumHeight) {
    minWidth = minimumWidth;
    maxWidth = maximumWidth;
    minHeight = minimumHeight;
    maxHeight = maximumHeight;
}

PixelRect GUIDialog::GripRect() const { return PixelRect::Sized(x + 2, y + height - 12, width - 4, 10); }

int GUIDialog::ResizeModeAt(int px, int py) const {
    const PixelRect grip = GripRect();
    // A press in the title rows never resizes, even when a short dialog's grip reaches up into
    // them.
    if (title.empty() || py - y < kTitleBarRows || !grip.Contains(px, py))
        return 0;
    // Only a size the limits leave room for: a grip that changes nothing
    // takes no press and shows no resize cursor.
    const bool widens = HasFlag(kResizeWidth) && Round(minWidth) < Round(maxWidth);
    const bool heightens = HasFlag(kResizeHeight) && Round(minHeight) < Round(maxHeight);
    // Within kCorner pixels of the grip's right edge the width wins; elsewhere the height mode
    // applies, if it is allowed.
    if (widens && px >= grip.right - kCorner)
        return 1;
    return heightens ? 2 : 0;
}

void GUIDialog::OnMouseDown(int px, int py) {
    const int ox = px - x;
    const int oy = py - y;
    grabX = float(ox);
    grabY = float(oy);
    // An untitled dialog always drags and never resizes.
    if (title.empty() || oy < kTitleBarRows)
        dragging = true;
    else
        resizeMode = ResizeModeAt(px, py);
}

void GUIDialog::OnMouseUp(int, int) { LetGo(); }

void GUIDialog::LetGo() {
    dragging = false;
    resizeMode = 0;
}

void GUIDialog::OnMouseMove(int px, int py) {
    if (dragging) {
        const int clientWidth = owner ? owner->clientWidth : 0;
        const int clientHeight = owner ? owner->clientHeight : 0;
        // Inside the client area; a dialog larger than the window sticks to the
        // left or top edge.
        int nx = std::min(clientWidth - width, px - Round(grabX));
        int ny = std::min(clientHeight - height, py - Round(grabY));
        nx = std::max(0, nx);
        ny = std::max(0, ny);
        MoveBy(nx - x, ny - y);
        return;
    }
    if (resizeMode <= 0)
        return;
    const int ox = px - x;
    const int oy = py - y;
    const float oldGrabX = grabX;
    const float oldGrabY = grabY;
    const int loWidth = Round(minWidth), hiWidth = Round(maxWidth);
    const int loHeight = Round(minHeight), hiHeight = Round(maxHeight);
    // The grab is stored clamped to the limits, so the size only follows the mouse's movement from
    // a point the limits allow. Example: old grab 100, ox 110 makes the width 10 larger.
    grabX = float(std::min(hiWidth, std::max(loWidth, ox)));
    grabY = float(std::min(hiHeight, std::max(loHeight, oy)));
    if (resizeMode == 1 && HasFlag(kResizeWidth))
        width += ox - Round(oldGrabX);
    if (resizeMode == 2 && HasFlag(kResizeHeight))
        height += oy - Round(oldGrabY);
    // The module that owns a resizable dialog lays its controls out itself.
    width = std::min(hiWidth, std::max(loWidth, width));
    height = std::min(hiHeight, std::max(loHeight, height));
}

void GUIDialog::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    if (skin > 0)
        graphics->RenderSkin(skin, x, y, width, height);
    // The outer bevel has no fill; the inner one, one pixel in, carries the fill colour.
    graphics->RenderBox(x, y, width, height, lightColor, darkColor, 0);
    graphics->RenderBox(x + 1, y + 1, width - 2, height - 2, lightColor, darkColor, fillColor);
    if (title.empty())
        return;
    // The title bar takes rows 2 to 17 for its band, a dark line at row 18, and a light line at
    // row 19 only when the dialog is taller than the bar.
    graphics->RenderRectangle(darkColor, x, y + 18, width, 1);
    if (height > kTitleBarRows)
        graphics->RenderRectangle(lightColor, x + 2, y + 19, width - 4, 1);
    graphics->RenderRectangle(kTitleBand, x + 2, y + 2, width - 4, 16);
    const int w = GetFont() ? GetFont()->GetTextWidth(title) : 0;
    // With no font the width is 0, so the title starts at the centre.
    graphics->RenderText(title, x + width / 2 - w / 2, y + 2, kTitleText, true);
}
