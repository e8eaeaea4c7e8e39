#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/PixelRect.h"
#include "game/GameControlIds.h"

class GUIControl;
class GUITextbox;
class KEngine2;
class Map;

// A long server text shown as an open book in the middle of the game view:
// two facing pages at a time (text boxes 190 and 191), "< Page n" and
// "Page n >" at the bottom to turn back and forth. The server separates the
// pages with "|". Owned by the game screen; the player's step closes it, and
// so does a press of any button beside it.
//
// The book is one top-level window of the GUI (control 173) that holds both
// page boxes and paints the book's picture and labels beneath them, so that
// a dialog overlapping it lies wholly above or wholly beneath the book, and
// what is drawn at a point is what takes the press there. Opening the book
// raises it over the windows open before it.
class PagedTextWindow {
public:
    static constexpr int32_t kWindowId = GameIds::kBookWindow;
    static constexpr int32_t kLeftBoxId = GameIds::kBookLeftPage;
    static constexpr int32_t kRightBoxId = GameIds::kBookRightPage;
    static constexpr int32_t kBookSprite = 1812;
    // The book's picture, centred on the game view.
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;
    static constexpr uint32_t kPageTextColor = 0xFF323232;   // (50,50,50)
    static constexpr uint32_t kLabelColor = 0xFF505050;      // (80,80,80)

    // Builds the hidden book window with its two page boxes under the GUI root.
    PagedTextWindow(KEngine2* app, Map* map);
    PagedTextWindow(const PagedTextWindow&) = delete;
    PagedTextWindow& operator=(const PagedTextWindow&) = delete;

    // Opens the book on the first spread of a new text, over every window
    // open before it.
    void Show(const std::string& text);
    // The picture and the labels; the page boxes follow over them (the
    // window's draw callback, once per frame while the book is open).
    void Draw();
    // A press on the book, where it lies on top: the page turns; true when
    // the book is open there. A press beside it never comes here: the GUI
    // closes the book at it (GUIManager::SetPopup).
    bool OnMouse(int x, int y);
    // The book is open and the point lies on it.
    bool Covers(int x, int y) const;
    void Hide();
    // The game screen is going: the window goes to the manager with its
    // boxes, the pages are freed.
    void Reset();
    // The book's window, or null once it is gone.
    GUIControl* Window() const;

    std::vector<std::string> pages;
    int32_t pageIndex = 0;  // the page on the left
    bool open = false;
    KEngine2* app;
    Map* map;

private:
    // The book's centre: the centre of the game view.
    void Centre(int& cx, int& cy) const;
    // Where the book is drawn and hit: its picture, centred on the view.
    PixelRect BookRect() const;
    // Lays the window and its boxes over the game view's centre.
    void Place();
    GUITextbox* Box(int32_t id) const;
    void RefreshBoxes();
    static void DrawWindow(void* book);
    static void CloseFromPress(void* book);
};
