#pragma once

// Where the main window goes at start-up and how large its client area is:
// the saved client size, cut so that the whole window, frame included, fits
// the screen's work area (the screen less the task bar). A size saved on a
// larger screen, or written into the options by hand, otherwise gives a
// window that reaches past the screen: the player cannot reach its edges,
// and DirectDraw, which blits the frame to the screen, cannot show it at
// all. Portable, so that it is tested natively.

#include "engine/BackEndMath.h"

struct WindowFit {
    int clientWidth = 0;
    int clientHeight = 0;
    // The saved size was cut: the window then fills the work area on that
    // axis and is put at the work area's top-left corner, since the system's
    // default place would push it past the right or bottom edge. Otherwise
    // the system places the window as it always does.
    bool placed = false;
    int left = 0;
    int top = 0;
};

// clientWidth and clientHeight: the saved client size. frame: the outer
// rectangle of an empty client area at (0, 0), as AdjustWindowRectEx gives it
// (left and top negative). workArea: in screen pixels. minWidth and
// minHeight: the smallest outer size the window can be dragged to, which
// wins over a work area smaller still.
WindowFit FitWindowToWorkArea(int clientWidth, int clientHeight, const IntRect& frame, const IntRect& workArea,
                              int minWidth, int minHeight);
