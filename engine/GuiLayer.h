#pragma once

#include <cstdint>

// The GUI as the application object sees it. The toolkit (engine/gui) sits
// above the engine, so the engine knows its manager only through this: it
// hands it the presses, the left release (or that it was lost), the mouse
// position, the wheel and the keys after queueing them as events, and asks it
// for the pointer position and the skin.
class GuiLayer {
public:
    virtual ~GuiLayer() = default;

    // The input (InputEvent::input) that the calls which follow belong to.
    virtual void SetInput(uint32_t input) = 0;

    // A press of any button (InputEvent::kLeftButton, kRightButton,
    // kMiddleButton). A press beside an open pop-up (a menu, the book) closes
    // it and does nothing else, and a press on a menu is the menu's: true
    // then, and nothing beneath the GUI acts on the press or on the release
    // that ends it. The controls hear the left button alone.
    virtual bool OnMousePress(int button, int x, int y) = 0;
    // The left release. True when it ends a press the GUI has spent since:
    // a menu opened while the button was held ends what the press began
    // there, and neither the GUI nor anything beneath it acts on its release.
    virtual bool OnMouseUp(int x, int y) = 0;
    // The left button's release was never seen (InputEvent::LetGo): every
    // control lets go of what its press began, without acting.
    virtual void OnLetGo() = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    // Positive steps: the wheel turned towards the user.
    virtual void OnMouseWheel(int steps) = 0;
    virtual void OnKey(uint16_t virtualKey, uint16_t character, bool ctrl, bool shift) = 0;

    // Where the GUI last saw the mouse.
    virtual float PointerX() const = 0;
    virtual float PointerY() const = 0;
    // The skin's sprite id (0 while none is set).
    virtual int GetSkin() const = 0;
};
