#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gui/GUIMenu.h"
#include "sidewindows/SideWindow.h"

// What the friends and the party windows share: a scrolled column of rows in
// a sunken box below the title, a menu that a right click opens over it and
// a name dialog. The menu's and the dialog's callbacks carry the window, so
// the window closes both when it goes.
class ListWindow : public SideWindow {
public:
    // The scroll bar moves the rows this many pixels a step.
    static constexpr int kScrollStep = 3;
    // The list box's fill: black at alpha 30.
    static constexpr uint32_t kListFill = 0x1E000000;

    // The frame as the list is drawn on it: its rectangle, the skin's two
    // edge colours and the scroll bar's position.
    struct Look {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int scroll = 0;
        uint32_t light = 0xFF000000;
        uint32_t dark = 0xFF000000;
    };

    ~ListWindow() override;

protected:
    ListWindow(int windowId, int scrollbarId, int menuId, int nameDialogId);

    // Only while the frame exists.
    Look FrameLook() const;
    // The line left of the scroll bar and the list's sunken box from `top`
    // pixels below the frame's top edge to 17 above its bottom; from then on
    // drawing is clipped to the box's inside, which ends `clipRight` pixels
    // from the frame's right edge, until the caller disables the clipper.
    void BeginList(const Look& look, int top, int clipRight);
    // Which of `count` rows of `rowHeight` pixels holds the screen y (only y
    // counts), the first row starting `firstRow` pixels below the frame's top
    // before scrolling; -1 for none. A y on the border of two rows is the
    // upper one's.
    int RowAt(int y, int firstRow, int rowHeight, size_t count) const;
    // Whether the frame is shown and the point lies in its list area: where a
    // right click that the game screen routes here opens the window's menu.
    bool ListShownAt(int x, int y) const;
    // The window's menu, 150 pixels wide at the list's left edge and the
    // height y; the GUI owns it.
    GUIMenu* OpenMenu(GUIMenu::SelectCallback callback, void* context, int y, int height);

private:
    int menuId_;
    int nameDialogId_;
};
