#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gui/GUIMenu.h"
#include "engine/gui/PixelRect.h"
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

    // Where a window's list lies on its frame, in pixels from the frame's edges.
    struct ListLayout {
        int boxTop;     // the sunken box's top edge, below the frame's top
        int clipRight;  // where the rows are cut off, left of the frame's right edge
        int firstRow;   // the first row's top below the frame's top, before scrolling
        int rowHeight;
    };

    // Only while the frame exists.
    Look FrameLook() const;
    // The line left of the scroll bar and the list's sunken box from
    // `boxTop` pixels below the frame's top edge to 17 above its bottom; from
    // then on drawing is clipped to ListArea until the caller disables the
    // clipper.
    void BeginList(const Look& look, const ListLayout& list);
    // The inside of the sunken box that the rows are clipped to: the only
    // place where a row is seen, so the only place where one answers a click.
    static PixelRect ListArea(const Look& look, const ListLayout& list);
    // The screen y where a row's band starts, moved up by the scroll bar.
    static int RowTop(const Look& look, const ListLayout& list, size_t row);
    // A row's band across the list, cut to ListArea: what Draw shows of the
    // row and where the row answers. Empty for a row scrolled out of view.
    static PixelRect RowRect(const Look& look, const ListLayout& list, size_t row);
    // Which of `count` rows is drawn at the point, or -1: outside the list
    // area (the tab buttons, the band above the box, the box's edges) and in
    // the list below its last row there is none. Bands are half-open, so the
    // first pixel line of a row is that row's, as it is drawn.
    int RowAt(int x, int y, const ListLayout& list, size_t count) const;
    // Whether the frame is shown and the point lies in its list area: the
    // only place where a right click opens the window's menu.
    bool ListShownAt(int x, int y, const ListLayout& list) const;
    // The window's menu, 150 pixels wide at the list's left edge and the
    // height y; the GUI owns it.
    GUIMenu* OpenMenu(GUIMenu::SelectCallback callback, void* context, int y, int height);

private:
    int menuId_;
    int nameDialogId_;
};
