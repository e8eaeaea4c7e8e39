#pragma once

#include <algorithm>

#include "engine/GraphicsEngine.h"

// A rectangle of whole screen pixels; right and bottom are one past the last
// pixel, as the clipper cuts them. Every row, slot, cell and box that takes a
// click, a drop or a hover takes its rectangle from one function that both
// its drawing and its hit test call, cut to the area the drawing is clipped
// to: a row scrolled out of view is then an empty rectangle that no click,
// drop or highlight can find, and a click answers exactly what it lands on.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The rectangle of a drawing call's corner and size.
    static PixelRect Sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    // The GUI keeps the mouse in floats: a point between pixels lies in the
    // pixel it falls in, and a sentinel far off the screen lies in none.
    bool Contains(float x, float y) const {
        return float(left) <= x && x < float(right) && float(top) <= y && y < float(bottom);
    }
    // The part that lies inside `clip`; empty when none does.
    PixelRect Within(const PixelRect& clip) const {
        return {std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                std::min(bottom, clip.bottom)};
    }
    // The same rectangle as Graphics::EnableClipper takes it.
    ClipRect Clip() const {
        ClipRect clip;
        clip.left = float(left);
        clip.top = float(top);
        clip.right = float(right);
        clip.bottom = float(bottom);
        return clip;
    }
};
