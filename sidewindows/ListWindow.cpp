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
    DialogHelper(gui, menuId_).Close();
    DialogHelper(gui, nameDialogId_).Close();
}

ListWindow::Look ListWindow::FrameLook() const {
    Look look;
    look.x = dialog->x;
    look.y = dialog->y;
    look.w = dialog->width;
    look.h = dialog->height;
    look.scroll = scrollbar ? scrollbar->GetPosition() : 0;
    if (const GUIControl* root = gui->root) {
        look.light = root->lightColor;
        look.dark = root->darkColor;
    }
    return look;
}

void ListWindow::BeginList(const Look& look, int top, int clipRight) {
    Graphics* graphics = app->graphics;
    graphics->RenderRectangle(look.dark, look.x + look.w - 17, look.y + 20, 1, look.h - 32);
    graphics->RenderBox(look.x + 8, look.y + top, look.w - 33, look.h - top - 17, look.dark, look.light, kListFill);
    ClipRect clip;
    clip.left = float(look.x + 8);
    clip.top = float(look.y + top + 1);
    clip.right = float(look.x + look.w - clipRight);
    clip.bottom = float(look.y + look.h - 18);
    graphics->EnableClipper(clip);
}

int ListWindow::RowAt(int y, int firstRow, int rowHeight, size_t count) const {
    if (!dialog)
        return -1;
    const int top = dialog->y + firstRow - kScrollStep * (scrollbar ? scrollbar->GetPosition() : 0);
    for (size_t i = 0; i < count; ++i) {
        const int rowTop = top + rowHeight * int(i);
        if (rowTop <= y && y <= rowTop + rowHeight)
            return int(i);
    }
    return -1;
}

bool ListWindow::ListShownAt(int x, int y) const {
    return dialog && !dialog->HasFlag(GUIControl::kHidden) && InListArea(x, y);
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
