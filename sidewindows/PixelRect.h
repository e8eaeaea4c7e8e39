#pragma once

#include <algorithm>

#include "engine/GraphicsEngine.h"

// A rectangle of whole screen pixels; right and bottom are one past the last
// pixel, as the clipper cuts them. The side windows take the rectangle of
// each row, cell, tile area and marker from one function that both their
// drawing and their hit test call, cut to the area the drawing is clipped
// to: a row scrolled out of view is then an empty rectangle that no click,
// drop or highlight can find, and a click answers exactly what it lands on.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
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
