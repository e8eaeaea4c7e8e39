/*
 * Keeps, scrolls and draws a list box of rows spaced rowHeight pixels apart, and maps clicks to
 * rows. AddItem appends a row and, once more rows exist than fit in height − 2, makes a
 * GUIScrollbar its first child and re-ranges it through UpdateScrollbar. The bar's position is a
 * pixel offset that RowBand, RowAt and Draw all subtract from each row's top, so a click lands on
 * the row drawn there. SelectNext and SelectPrevious move the selection and call SyncScroll to
 * bring it into view.
 */
#include "engine/gui/GUISelect.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIScrollbar.h"
#include "platform/Platform.h"

namespace {
constexpr uint32_t kSelectedShade = 0x80808080;
constexpr uint32_t kSubTextColor = 0xFF808080;
constexpr int kScrollbarMargin = 16;
constexpr int kWheelPixels = 15;
constexpr int kIconShift = 45;
}  // namespace

// Only the first child is looked at; if it is not a GUIScrollbar the cast gives null and the list
// behaves as unscrolled.
GUIScrollbar* GUISelect::Scrollbar() const {
    return children.empty() ? nullptr : dynamic_cast<GUIScrollbar*>(children.front());
}

void GUISelect::AddItem(const std::string& text, const std::string& rightText, int iconId,
                        const std::string& subText, const std::string& subRightText, Sprite* icon) {
    items.push_back({text, rightText, subText, subRightText, iconId, icon});
    // For height 102 and rowHeight 20, (102 − 2) / 20 = 5 rows fit and the sixth AddItem makes the
    // bar; a rowHeight of 0 or less fits none, so the first item already makes it.
    const int fitting = rowHeight > 0 ? (height - 2) / rowHeight : 0;
    if (int(items.size()) <= fitting)
        return;
    if (children.empty()) {
        GUIScrollbar* bar = new GUIScrollbar();
        AddChild(bar, true);
        bar->fillColor = 0;
    }
    UpdateScrollbar();
}

void GUISelect::Clear() {
    items.clear();
    if (GUIScrollbar* bar = Scrollbar())
        DestroyChild(bar);
}

std::string GUISelect::GetSelectedText() const {
    if (selectedIndex < 0 || selectedIndex >= int(items.size()))
        return std::string();
    return items[size_t(selectedIndex)].text;
}

void GUISelect::UpdateScrollbar() {
    GUIScrollbar* bar = Scrollbar();
    if (!bar)
        return;
    bar->SetRect(x + width - 16, y + 1, 15, height - 2);
    // The content height beyond the view: 6 rows of 20 in height 102 give 120 − 100 = 20 pixels of
    // travel; it is negative while the rows fit.
    const int maximum = rowHeight * int(items.size()) - (height - 2);
    bar->SetMaximum(maximum);
    // SetMaximum recomputes the thumb only when the position lies above the new maximum, so the
    // position is set again to clamp it and refresh the thumb in every case.
    bar->SetPosition(bar->GetPosition());
    bar->SetProportion(height - 2, maximum + height - 2);
}

void GUISelect::SyncScroll() {
    GUIScrollbar* bar = Scrollbar();
    if (!bar)
        return;
    const int position = bar->GetPosition();
    const int top = selectedIndex * rowHeight;
    const int bottom = top + rowHeight;
    // For rowHeight 20, a 100-px view at position 0 and selected row 5: top 100, bottom 120 > 100,
    // so the position becomes 20 and the row sits on the bottom edge; a row above the view is
    // aligned to its top instead.
    if (top < position)
        bar->SetPosition(top);
    else if (bottom > position + height - 2)
        bar->SetPosition(bottom - height + 2);
}

void GUISelect::SelectNext() {
    // With no items the bound is −1, so nothing moves.
    if (selectedIndex < int(items.size()) - 1) {
        ++selectedIndex;
        SyncScroll();
    }
}

void GUISelect::SelectPrevious() {
    if (selectedIndex > 0) {
        --selectedIndex;
        SyncScroll();
    }
}

PixelRect GUISelect::RowsClip() const { return {x + 1, y + 1, x + width - 2, y + height - 2}; }

PixelRect GUISelect::RowBand(int row) const {
    const GUIScrollbar* bar = Scrollbar();
    const int position = bar ? bar->GetPosition() : 0;
    const int margin = bar ? kScrollbarMargin : 0;
    return PixelRect::Sized(x + 1, y + 1 - position + row * rowHeight, width - 2 - margin, rowHeight);
}

int GUISelect::RowAt(int px, int py) const {
    if (rowHeight <= 0)
        return -1;
    // Rows are evenly spaced: only the band the point falls in can hold it.
    const int offset = py - RowBand(0).top;
    if (offset < 0)
        return -1;
    const int row = offset / rowHeight;
    // The band cut to the clip rejects a point on a row scrolled out of view, on the frame, or on
    // the bar's line and bar.
    if (row >= int(items.size()) || !RowBand(row).Within(RowsClip()).Contains(px, py))
        return -1;
    return row;
}

void GUISelect::OnMouseDown(int px, int py) {
    const int row = RowAt(px, py);
    if (row < 0)
        return;
    // With no owner the Ctrl state comes from the platform's asynchronous key state; a Ctrl click
    // sets markedIndex and leaves the selection as it was.
    const bool ctrl = owner ? owner->IsKeyDown(platform::kVkControl)
                            : platform::GetKeyState().IsAsyncKeyDown(platform::kVkControl);
    if (ctrl)
        markedIndex = row;
    else
        selectedIndex = row;
}

void GUISelect::OnMouseWheel(int steps) {
    // Steps times 15 pixels; Scroll clamps the result to 0 .. maximum.
    if (GUIScrollbar* bar = Scrollbar())
        bar->Scroll(steps * kWheelPixels);
}

void GUISelect::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    if (skin > 0)
        graphics->RenderSkin(skin, x, y, width, height);
    graphics->RenderBox(x, y, width, height, darkColor, lightColor, fillColor);
    const GUIScrollbar* bar = Scrollbar();
    int position = 0;
    int margin = 0;
    if (bar) {
        position = bar->GetPosition();
        margin = kScrollbarMargin;
        graphics->RenderRectangle(darkColor, x + width - 17, y + 1, 1, height - 2);
    }
    graphics->EnableClipper(RowsClip().Clip());

    const Font* font = GetFont();
    auto textWidth = [font](const std::string& s) { return font ? font->GetTextWidth(s) : 0; };
    // Only the main text drops its outline, and only for opaque black; the other texts are always
    // outlined.
    const bool outline = textColor != 0xFF000000;
    // Every row is drawn and the clip cuts it: a row's icon and frame may
    // reach past its own height into the view.
    for (size_t i = 0; i < items.size(); ++i) {
        const GUISelectItem& item = items[i];
        const int r = y + 1 - position + int(i) * rowHeight;
        Sprite* icon = item.icon;
        // An item's own sprite wins over its sprite id, which is looked up only through the
        // owner's sprite store.
        if (!icon && item.iconId > 0 && owner && owner->sprites)
            icon = owner->sprites->GetSprite(item.iconId);
        const int shift = icon ? kIconShift : 0;
        // Where the icon goes: 16 x 16 in short rows; in tall ones 40 x 40, or a
        // large sprite at its own size ending at the bottom-right of that cell.
        int ix = x + 3, iy = r + 2, dw = 16, dh = 16;
        // For rowHeight 50 and an unframed 64-px sprite: dw 64, ix = x + 6 + 40 − 64 = x − 18, so
        // its right edge stays at x + 46 and it reaches leftward.
        if (icon && rowHeight > 20) {
            const bool fitted = HasFlag(kFramedIcons) || icon->width <= 32;
            dw = fitted ? 40 : icon->width;
            dh = fitted ? 40 : icon->height;
            ix = x + 6 + 40 - dw;
            iy = r + 5 + 40 - dh;
            if (icon->width == 128) {
                ix += 10;
                iy += 26;
            }
        }
        if (int(i) == selectedIndex) {
            const PixelRect band = RowBand(int(i));
            graphics->RenderRectangle(kSelectedShade, band.left, band.top, band.Width(), band.Height());
        }
        if (icon) {
            graphics->RenderSprite(icon, ix, iy, dw, dh);
            if (rowHeight > 20 && HasFlag(kFramedIcons))
                graphics->RenderBox(x + 5, r + 4, 42, 42, darkColor, lightColor, 0);
        }
        graphics->RenderText(item.text, x + 6 + shift, r + 2, textColor, outline);
        if (!item.rightText.empty())
            graphics->RenderText(item.rightText, x + 1 + width - (textWidth(item.rightText) + 7) - margin, r + 2,
                                 textColor, true);
        if (!item.subText.empty())
            graphics->RenderText(item.subText, x + 6 + shift, r + 17, kSubTextColor, true);
        if (!item.subRightText.empty())
            graphics->RenderText(item.subRightText, x + 1 + width - (textWidth(item.subRightText) + 7) - margin,
                                 r + 17, kSubTextColor, true);
    }
    graphics->DisableClipper();
}
