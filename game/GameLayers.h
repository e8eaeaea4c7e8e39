#pragma once

#include "engine/gui/ScreenLayer.h"

class GameInterface;

// The layers the game screen paints from its own state; the screen's other
// layers are its parts (side panels, buff timers, calculator, hotkey bar,
// tips). GameInterface stacks them all in one list (see its
// constructor), and the list alone draws them and answers which one lies on
// top at a point.
class GameLayer : public ScreenLayer {
public:
    explicit GameLayer(GameInterface& game) : game_(game) {}

protected:
    GameInterface& game_;
};

// The game field: the map view with its light, the fade after entering or the
// low-health pulse, the creatures, floating texts and the status line's
// messages. Only the field's own rectangle is the map's: creatures' names and
// speech reaching past it are painted over by the layers above.
class FieldLayer : public GameLayer {
public:
    using GameLayer::GameLayer;
    void Draw() override;
    bool Covers(int x, int y) const override;
};

// The chat area between the side panels at the bottom of the screen: the
// skin, its frames and the sunken box behind the chat panes. Its top edge is
// the grip that resizes it.
class ChatAreaLayer : public GameLayer {
public:
    using GameLayer::GameLayer;
    void Draw() override;
    bool Covers(int x, int y) const override;
    // The point lies on the grip along the top edge.
    bool OnEdge(int x, int y) const;
};

// The skin around the field between the side panels and above the chat area,
// with the field's sunken one-pixel frame: everything there but the field.
class FieldFrameLayer : public GameLayer {
public:
    using GameLayer::GameLayer;
    void Draw() override;
    bool Covers(int x, int y) const override;
};

// The health and mana bars beside, above or below the field (option
// statbarposition; none at 0).
class StatBarsLayer : public GameLayer {
public:
    using GameLayer::GameLayer;
    void Draw() override;
    bool Covers(int x, int y) const override;
};
