/*
 * Layers sit in a borrowed vector, bottom first: Draw walks it forward and At walks it backward,
 * so the latest layer added draws last and answers first; null and repeated adds are ignored.
 */
#include "engine/gui/ScreenLayers.h"

#include <algorithm>

#include "engine/gui/ScreenLayer.h"

void ScreenLayers::Add(ScreenLayer* layer) {
    if (layer && !Holds(layer))
        layers_.push_back(layer);
}

void ScreenLayers::Draw() const {
    for (ScreenLayer* layer : layers_)
        layer->Draw();
}

const ScreenLayer* ScreenLayers::At(int x, int y) const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if ((*it)->Covers(x, y))
            return *it;
    return nullptr;
}

bool ScreenLayers::Holds(const ScreenLayer* layer) const {
    return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}
