#pragma once

#include <vector>

class ScreenLayer;

// A screen's layers in one ordered list, bottom first: drawn bottom-up and
// hit-tested top-down from the same list, so that what is drawn over
// something is also what the mouse finds there, and a layer left out of the
// list is neither drawn nor hit. The list borrows its layers; whoever owns
// them takes the list off the GUI manager (SetScreenLayers) before they go.
class ScreenLayers {
public:
    // On top of the layers added before it.
    void Add(ScreenLayer* layer);
    void Clear() { layers_.clear(); }
    void Draw() const;
    // The topmost layer that covers the point, or null.
    const ScreenLayer* At(int x, int y) const;
    bool Holds(const ScreenLayer* layer) const;

private:
    std::vector<ScreenLayer*> layers_;
};
