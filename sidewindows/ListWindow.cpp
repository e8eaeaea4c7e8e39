/*
 * Holds the list machinery that the friends and party windows share: the scroll bar, the menu id
 * and the name dialog id, plus the geometry that both drawing and hit-testing use. FrameLook takes
 * a snapshot of the frame's rectangle, colours and scroll position. ListArea, RowTop and RowRect
 * derive the boxes from that snapshot and a ListLayout, so a row answers a click exactly where it
 * was drawn. The destructor closes the menu and the dialog by their ids.
 */
#include "sidewindows/ListWindow.h"

#include "engine/Graphics.h"
#include "engine/GraphicsEngine.h"
#include "engine/KEngine2.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"

ListWindow::ListWindow(int id, int scrollbarId, int menuId, int nameDialogId)
    : menuId_(menuId), nameDialogId_(nameDialogId) {
    windowId = id;
    MakeScrollbar(scrollbarId);
}

ListWindow::~ListWindow() {
    // Both are found by the ids given to the constructor; OpenMenu tags its menu with menuId_ so
    // that it can be found here.
    DialogHelper(gui, menuId_).Close();
    DialogHelper(gui, nameDialogId_).Close();
}

ListWindow::Look ListWindow::FrameLook() const {
    Look look;
    look.x = dialog->x;
    look.y = dialog->y;
    look.w = dialog->width;
    look.h = dialog->height;
    // Without a scroll bar the list is unscrolled. Without a root control, both colours keep their
    // opaque black defaults.
    look.scroll = scrollbar ? scrollbar->GetPosition() : 0;
    if (const GUIControl* root = gui->root) {
        look.light = root->lightColor;
        look.dark = root->darkColor;
    }
    return look;
}

void ListWindow::BeginList(const Look& look, const ListLayout& list) {
    Graphics* graphics = app->graphics;
    // The separator sits 17 pixels left of the frame's right edge, starting 20 pixels below the
    // top and running h - 32 pixels tall.
    graphics->RenderRectangle(look.dark, look.x + look.w - 17, look.y + 20, 1, look.h - 32);
    graphics->RenderBox(look.x + 8, look.y + list.boxTop, look.w - 33, look.h - list.boxTop - 17, look.dark,
                        look.light, kListFill);
    graphics->EnableClipper(ListArea(look, list).Clip());
}

PixelRect ListWindow::ListArea(const Look& look, const ListLayout& list) {
    // For example, with Friends' layout {50, 27, 55, 15} and a frame at (100, 200) sized 180 by
    // 300, the area runs from (108, 251) to (253, 482).
    return {look.x + 8, look.y + list.boxTop + 1, look.x + look.w - list.clipRight, look.y + look.h - 18};
}

int ListWindow::RowTop(const Look& look, const ListLayout& list, size_t row) {
    // For example, with a scroll position of 4, row 2 starts at 200 + 55 - 12 + 30 = 273.
    return look.y + list.firstRow - kScrollStep * look.scroll + list.rowHeight * int(row);
}

PixelRect ListWindow::RowRect(const Look& look, const ListLayout& list, size_t row) {
    const PixelRect area = ListArea(look, list);
    const int top = RowTop(look, list, row);
    return PixelRect{area.left, top, area.right, top + list.rowHeight}.Within(area);
}

int ListWindow::RowAt(int x, int y, const ListLayout& list, size_t count) const {
    if (!dialog || list.rowHeight <= 0)
        return -1;
    const Look look = FrameLook();
    // A point above row 0's band is rejected, because integer division would otherwise round it
    // into row 0.
    const int offset = y - RowTop(look, list, 0);
    if (offset < 0)
        return -1;
    // The band the arithmetic names, confirmed against the rectangle Draw uses.
    const size_t row = size_t(offset / list.rowHeight);
    return row < count && RowRect(look, list, row).Contains(x, y) ? int(row) : -1;
}

bool ListWindow::ListShownAt(int x, int y, const ListLayout& list) const {
    return dialog && !dialog->HasFlag(GUIControl::kHidden) && ListArea(FrameLook(), list).Contains(x, y);
}

GUIMenu* ListWindow::OpenMenu(GUIMenu::SelectCallback callback, void* context, int y, int height) {
    GUIMenu* menu = new GUIMenu();
    menu->id = menuId_;
    menu->selectCallback = callback;
    menu->callbackContext = context;
    menu->SetRect(dialog->x + 10, y, 150, height);
    gui->AddControl(menu);
    return menu;
}
