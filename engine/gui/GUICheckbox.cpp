/*
 * Draws a labelled check box and flips its checked state on presses. BoxRect is shared by drawing
 * and the press test, so a plain box flips exactly where its square is drawn, while a framed one
 * flips anywhere on the control.
 */
#include "engine/gui/GUICheckbox.h"

#include "engine/Graphics.h"

namespace {
constexpr uint32_t kCheckedFill = 0x80808080;
constexpr int kBoxSize = 15;
}  // namespace

PixelRect GUICheckbox::BoxRect() const {
    // For a control at (100, 50), a framed box spans 110..124 across and 55..69 down; a plain one
    // spans 100..114 and 50..64.
    return framed ? PixelRect::Sized(x + 10, y + 5, kBoxSize, kBoxSize) : PixelRect::Sized(x, y, kBoxSize, kBoxSize);
}

void GUICheckbox::OnMouseDown(int px, int py) {
    // A framed one is drawn as one sunken field and flips anywhere on it.
    if (framed || BoxRect().Contains(px, py))
        checked = !checked;
}

void GUICheckbox::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    // The label sits to the right of the box; the framed offsets keep it clear of the frame and
    // the shifted box.
    int labelX = x + 25;
    int labelY = y + 2;
    if (framed) {
        graphics->RenderBox(x, y, width, height, darkColor, lightColor, fillColor);
        labelX = x + 35;
        labelY = y + 5;
    }
    const PixelRect box = BoxRect();
    graphics->RenderBox(box.left, box.top, box.Width(), box.Height(), darkColor, lightColor,
                        checked ? kCheckedFill : 0);
    graphics->RenderText(label, labelX, labelY, textColor, true);
}
