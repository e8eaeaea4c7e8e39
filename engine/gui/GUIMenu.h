#pragma once

#include <string>
#include <vector>

#include "engine/gui/GUIControl.h"
#include "engine/gui/PixelRect.h"

struct Sprite;

// The pop-up list of choices of a right click: rows of 20 px with an optional
// 16 px icon, separator rows (value 0 or less), a highlight under the pointer
// and one select callback that receives the chosen row's value. The creator
// gives it its rectangle (150 px wide, 6 + 20 px per row) and hands it to
// GUIManager::AddControl, which keeps one menu open and closes it on the next
// left-button release, chosen or not, or on a press beside it, which does
// nothing else. A press over the menu is the menu's and reaches nothing
// beneath it; only the release of a press on the menu chooses, and only where
// the menu lies on top at the release point. A row is highlighted and chosen only inside its
// highlight (RowRect): not on the frames, the margin under the last row, the
// line between two rows' highlights or a separator.
class GUIMenu : public GUIControl {
public:
    using SelectCallback = void (*)(int value, void* context);

    struct Entry {
        int value = 0;
        bool disabled = false;
        std::string text;
        Sprite* icon = nullptr;  // not owned
    };

    GUIMenu() = default;

    void AddItem(int value, const std::string& text, bool enabled = true, Sprite* icon = nullptr);

    void Draw() override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void LetGo() override { pressed = false; }

    // Where row i's highlight is drawn, and so where the row answers.
    PixelRect RowRect(size_t row) const;
    // The row of an entry that can be highlighted (not a separator) whose
    // highlight covers the point, or -1.
    int RowAt(int px, int py) const;

    // Writes "Chose: <value>" to standard output; every creator replaces it.
    static void DefaultCallback(int value, void* context);

    SelectCallback selectCallback = &DefaultCallback;
    void* callbackContext = nullptr;
    std::vector<Entry> entries;
    int hoverX = 0;  // relative to the menu's left edge
    int hoverY = 0;  // window coordinates
    bool pressed = false;  // the left button went down on the menu
};
