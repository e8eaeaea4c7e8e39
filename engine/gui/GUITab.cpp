/*
 * Draws a tab as a box, sunken while active by swapping its light and dark colours, with its
 * caption centred and shortened to fit.
 */
#include "engine/gui/GUITab.h"

#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/gui/GUITabgroup.h"

void GUITab::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    const uint32_t light = active ? darkColor : lightColor;
    const uint32_t dark = active ? lightColor : darkColor;
    if (skin > 0)
        graphics->RenderSkin(skin, x, y, width, height);
    graphics->RenderBox(x, y, width, height, light, dark, fillColor);
    const Font* font = GetFont();
    auto measure = [font](const std::string& s) { return font ? font->GetTextWidth(s) : 0; };
    std::string shown = caption;
    bool cut = false;
    // Characters are dropped until the text is narrower than width − 14; the "..." added after is
    // not measured against that limit.
    while (!shown.empty() && measure(shown) >= width - 14) {
        shown.pop_back();
        cut = true;
    }
    if (cut)
        shown += "...";
    graphics->RenderText(shown, x + width / 2 - measure(shown) / 2, y + height / 2 - 8, textColor, true);
}

void GUITab::LetGo() {
    // Only a tab inside a GUITabgroup has a drag to drop.
    if (auto* group = dynamic_cast<GUITabgroup*>(GetParent()))
        group->LetGoOf(this);
}
