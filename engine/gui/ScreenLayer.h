#pragma once

// Something a screen draws itself beneath the control tree: the game screen's
// field, chat area, side panels, bars, calculator, hotkey bar and tips.
// A screen keeps its layers in one ScreenLayers list, which draws them and,
// lent to the GUI manager, answers which of them lies on top at a point, so
// whatever a layer shows over another also takes the input there.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;

    virtual void Draw() = 0;
    // The layer shows something at the point that hides what lies beneath it
    // from the player and from the mouse.
    virtual bool Covers(int x, int y) const = 0;
};
