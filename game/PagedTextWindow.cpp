#include "game/PagedTextWindow.h"

#include <algorithm>

#include "client/TextUtils.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIControl.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextbox.h"
#include "engine/gui/PixelRect.h"
#include "world/Map.h"

namespace {

// The page boxes draw no frame and no fill, only dark text on the book.
void ApplyPageStyle(GUITextbox* box) {
    box->skin = 0;
    box->lightColor = 0;
    box->darkColor = 0;
    box->fillColor = 0;
    box->textColor = PagedTextWindow::kPageTextColor;
}

}  // namespace

PagedTextWindow::PagedTextWindow(KEngine2* app, Map* map) : app(app), map(map) {
    GUIManager* gui = app ? app->gui : nullptr;
    if (!gui)
        return;
    GUIControl* window = new GUIControl();
    window->id = kWindowId;
    window->SetFlag(GUIControl::kHidden);
    window->drawCallback = &PagedTextWindow::DrawWindow;
    window->drawContext = this;
    gui->AddControl(window, true);
    for (int32_t id : {kLeftBoxId, kRightBoxId}) {
        GUITextbox* box = new GUITextbox();
        box->id = id;
        box->SetRect(0, 0, 110, 155);
        box->SetFlag(GUIControl::kHidden | GUIControl::kMultiLine | GUIControl::kReadOnly);
        window->AddChild(box, true);
        ApplyPageStyle(box);
    }
}

GUIControl* PagedTextWindow::Window() const {
    GUIManager* gui = app ? app->gui : nullptr;
    return gui ? gui->FindControl(kWindowId) : nullptr;
}

GUITextbox* PagedTextWindow::Box(int32_t id) const {
    GUIManager* gui = app ? app->gui : nullptr;
    return gui ? dynamic_cast<GUITextbox*>(gui->FindControl(id)) : nullptr;
}

void PagedTextWindow::Centre(int& cx, int& cy) const {
    const int viewX = map ? map->viewX : 0;
    const int viewY = map ? map->viewY : 0;
    const int tileWidth = map ? map->tileWidth : 32;
    const int tileHeight = map ? map->tileHeight : 32;
    cx = viewX + (Map::kViewColumns * tileWidth) / 2;
    cy = viewY + (Map::kViewRows * tileHeight) / 2;
}

PixelRect PagedTextWindow::BookRect() const {
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    return PixelRect::Sized(cx - kWidth / 2, cy - kHeight / 2, kWidth, kHeight);
}

void PagedTextWindow::Place() {
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    const PixelRect book = BookRect();
    if (GUIControl* window = Window())
        window->SetRect(book.left, book.top, book.Width(), book.Height());
    if (GUITextbox* box = Box(kLeftBoxId))
        box->SetRect(cx - 230, cy - 135, 210, 230);
    if (GUITextbox* box = Box(kRightBoxId))
        box->SetRect(cx + 10, cy - 135, 210, 230);
}

void PagedTextWindow::Show(const std::string& text) {
    pages.clear();
    pageIndex = 0;
    open = true;
    if (GUIControl* window = Window()) {
        window->ClearFlag(GUIControl::kHidden);
        // The book opens over the windows that were open before it, and
        // closes at a press beside it: the GUI decides that for every button,
        // before anything beneath it hears the press.
        app->gui->BringToFront(window);
        app->gui->SetPopup(window, &PagedTextWindow::CloseFromPress, this);
    }
    for (int32_t id : {kLeftBoxId, kRightBoxId})
        if (GUITextbox* box = Box(id))
            box->ClearFlag(GUIControl::kHidden);
    pages = SplitString(text, "|");
    RefreshBoxes();
    // Placed at once: a press may come before the next frame.
    Place();
}

void PagedTextWindow::RefreshBoxes() {
    const size_t left = size_t(pageIndex);
    if (GUITextbox* box = Box(kLeftBoxId))
        box->SetText(left < pages.size() ? pages[left] : std::string());
    if (GUITextbox* box = Box(kRightBoxId))
        box->SetText(left + 1 < pages.size() ? pages[left + 1] : std::string());
}

void PagedTextWindow::DrawWindow(void* book) { static_cast<PagedTextWindow*>(book)->Draw(); }

void PagedTextWindow::Draw() {
    if (!open || !app || !app->graphics)
        return;
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    for (int32_t id : {kLeftBoxId, kRightBoxId})
        if (GUITextbox* box = Box(id))
            ApplyPageStyle(box);
    // The view may have moved since the last frame; the pages follow it.
    Place();

    // The picture fills the window's rectangle exactly, whatever the
    // graphics file's sprite measures: where it shows, the book takes presses.
    Graphics* graphics = app->graphics;
    const PixelRect book = BookRect();
    graphics->RenderSprite(app->sprites ? app->sprites->GetSprite(kBookSprite) : nullptr, book.left, book.top,
                           book.Width(), book.Height());

    const std::string back = "< Page " + std::to_string(pageIndex + 1);
    const std::string forward = "Page " + std::to_string(pageIndex + 2) + " >";
    const int forwardWidth = app->TextWidth(forward);
    graphics->RenderText(back, cx - 155, cy + 105, kLabelColor);
    graphics->RenderText(forward, cx + 150 - forwardWidth, cy + 105, kLabelColor);
}

bool PagedTextWindow::Covers(int x, int y) const {
    if (!open)
        return false;
    // The window's own rectangle, right and bottom edges excluded, as the
    // GUI finds it.
    return BookRect().Contains(x, y);
}

void PagedTextWindow::CloseFromPress(void* book) { static_cast<PagedTextWindow*>(book)->Hide(); }

bool PagedTextWindow::OnMouse(int x, int y) {
    if (!Covers(x, y))
        return false;
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    // The label row runs to the book's bottom edge.
    const bool labelRow = cy + 104 < y;
    if (labelRow && x <= cx - 25) {
        pageIndex = std::max(pageIndex - 2, 0);
        RefreshBoxes();
        return true;
    }
    if (labelRow && cx + 19 < x) {
        // No upper limit: the reader may turn to empty pages.
        if (pageIndex < INT32_MAX - 2)
            pageIndex += 2;
        RefreshBoxes();
        return true;
    }
    return true;
}

void PagedTextWindow::Hide() {
    open = false;
    if (GUIControl* window = Window()) {
        if (app && app->gui)
            app->gui->ClearPopup(window);
        window->SetFlag(GUIControl::kHidden);
        window->SetRect(0, 0, 0, 0);
    }
    for (int32_t id : {kLeftBoxId, kRightBoxId}) {
        if (GUITextbox* box = Box(id)) {
            box->SetFlag(GUIControl::kHidden);
            box->SetRect(0, 0, 0, 0);
        }
    }
}

void PagedTextWindow::Reset() {
    if (GUIManager* gui = app ? app->gui : nullptr) {
        // The boxes go with their window; it draws nothing for this object
        // once it is gone.
        if (GUIControl* window = Window()) {
            window->drawCallback = nullptr;
            gui->ClearPopup(window);
        }
        gui->DeleteLater(kWindowId);
    }
    pages.clear();
    open = false;
}
