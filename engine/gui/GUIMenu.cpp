#include "engine/gui/GUIMenu.h"

#include <cstdio>

#include "engine/Font.h"
#include "engine/Graphics.h"

namespace {
constexpr int kRowHeight = 20;
constexpr int kInset = 3;
constexpr uint32_t kPanelFill = 0x1E000000;
constexpr uint32_t kHighlight = 0x60808080;
}  // namespace

PixelRect GUIMenu::RowRect(size_t row) const {
    // Between the inner box's side frame lines and one line short of the
    // next row: the line left between two highlights, and the margin under
    // the last one, belong to no row.
    const int top = y + kInset + kRowHeight * int(row);
    return PixelRect::Sized(x + kInset + 1, top + 1, width - 2 * (kInset + 1), kRowHeight - 1);
}

int GUIMenu::RowAt(int px, int py) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value > 0 && RowRect(i).Contains(px, py))
            return int(i);
    return -1;
}

void GUIMenu::DefaultCallback(int value, void*) { std::printf("Chose: %i\n", value); }

void GUIMenu::AddItem(int value, const std::string& text, bool enabled, Sprite* icon) {
    entries.push_back({value, !enabled, text, icon});
}

void GUIMenu::OnMouseDown(int, int) { pressed = true; }

void GUIMenu::OnMouseUp(int px, int py) {
    // A release whose press began elsewhere (a drag under way when the menu
    // opened) chooses nothing.
    const bool ours = pressed;
    pressed = false;
    if (!ours)
        return;
    const int row = RowAt(px, py);
    if (row < 0 || entries[size_t(row)].disabled)
        return;
    // A window opened over the menu since it opened takes its release.
    if (IsCoveredAt(px, py))
        return;
    // The callback may open another menu; the manager deletes this one only
    // after the release has been dispatched.
    selectCallback(entries[size_t(row)].value, callbackContext);
}

void GUIMenu::OnMouseMove(int px, int py) {
    hoverX = px - x;
    hoverY = py;
}

void GUIMenu::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    if (skin > 0)
        graphics->RenderSkin(skin, x, y, width, height);
    graphics->RenderBox(x, y, width, height, lightColor, darkColor, fillColor);
    graphics->RenderBox(x + kInset, y + kInset, width - 6, height - 6, darkColor, lightColor, kPanelFill);
    const Font* font = GetFont();
    const int hovered = RowAt(x + hoverX, hoverY);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const int top = y + kInset + kRowHeight * int(i);
        if (entry.value <= 0) {
            graphics->RenderRectangle(darkColor, x + 10, top + 10, width - 20, 1);
            graphics->RenderRectangle(lightColor, x + 10, top + 11, width - 20, 1);
            continue;
        }
        if (int(i) == hovered) {
            const PixelRect row = RowRect(i);
            graphics->RenderRectangle(kHighlight, row.left, row.top, row.Width(), row.Height());
        }
        const int available = entry.icon ? width - 50 : width - 30;
        std::string shown = entry.text;
        bool cut = false;
        while (!shown.empty() && font && font->GetTextWidth(shown) > available) {
            shown.pop_back();
            cut = true;
        }
        if (cut)
            shown += "...";
        graphics->RenderText(shown, entry.icon ? x + 30 : x + 10, top + 2, textColor, true);
        if (entry.icon)
            graphics->RenderSprite(entry.icon, x + 10, top + 2, 16, 16);
    }
}
