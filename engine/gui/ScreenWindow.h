#pragma once

// A window the screen draws itself beneath the control tree (the game
// screen's book, tips, experience window and hotkey bar). The GUI manager
// stacks these under its controls when it answers which window lies on top
// at a point (GUIManager::WindowAt), so a press, right click, wheel turn or
// drop that falls on one of them belongs to it and not to the map beneath.
class ScreenWindow {
public:
    virtual ~ScreenWindow() = default;

    // The window is shown and the point lies on it.
    virtual bool Covers(int x, int y) const = 0;
};
