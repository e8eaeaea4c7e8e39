/*
 * Turns test gestures into window messages and hands them straight to KEngine2::HandleMessage
 * through Send. Mouse gestures go through Press and Release, which build wParam from the buttons
 * the application object itself holds, plus or minus the one changing, and build lParam from the
 * packed point. Keyboard gestures send down/char/up sequences, and the Shift and Ctrl gestures
 * briefly add a key code to the fake key state, which is where the application reads modifiers.
 */
#include "tests/support/GuiInput.h"

#include <cctype>

#include "engine/KEngine2.h"
#include "engine/WindowMessages.h"
#include "tests/support/FakePlatform.h"

namespace {
// Packs the point as lParam, with x in the low 16 bits and y in the next 16, each truncated:
// Point(3, 2) is 0x00020003, and x = -1 becomes 0xFFFF.
int64_t Point(int x, int y) { return int64_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

// The virtual key that types a character on a US keyboard, near enough for
// the GUI: letters and digits are their own keys.
int KeyOf(char character) {
    const unsigned char c = static_cast<unsigned char>(character);
    if (std::isalpha(c))
        return std::toupper(c);
    // These characters' codes double as their key codes; any other character falls through to the
    // punctuation key.
    if (std::isdigit(c) || c == ' ' || c == '\r' || c == '\b' || c == '\t')
        return c;
    return 0xBA;  // an OEM punctuation key
}
}  // namespace

void GuiInput::Send(uint32_t message, uint64_t wParam, int64_t lParam) { app_.HandleMessage(message, wParam, lParam); }

void GuiInput::Move(int x, int y) { Send(wm::kMouseMove, Held(), Point(x, y)); }

// Each button's messages, and the button's flag in a message's wParam.
struct GuiInput::Button {
    uint32_t down;
    uint32_t up;
    uint64_t held;
};
const GuiInput::Button GuiInput::kLeft{wm::kLeftButtonDown, wm::kLeftButtonUp, wm::kLeftButtonHeld};
const GuiInput::Button GuiInput::kRight{wm::kRightButtonDown, wm::kRightButtonUp, wm::kRightButtonHeld};
const GuiInput::Button GuiInput::kMiddle{wm::kMiddleButtonDown, wm::kMiddleButtonUp, wm::kMiddleButtonHeld};

// A mouse message carries the buttons held, as the window's do: those the
// application object holds (it lets go of one whose flag is missing).
uint64_t GuiInput::Held() const {
    // Position i here is paired with heldButtons[i], so the two orders must match.
    const Button* buttons[3] = {&kLeft, &kRight, &kMiddle};
    uint64_t held = 0;
    for (int i = 0; i < 3; ++i)
        if (app_.heldButtons[i].input)
            held |= buttons[i]->held;
    return held;
}

void GuiInput::Press(const Button& button, int x, int y) {
    Move(x, y);
    // The down message's wParam adds the pressed button's flag to those already held; the release
    // below takes it out again.
    Send(button.down, Held() | button.held, Point(x, y));
}

void GuiInput::Release(const Button& button, int x, int y, bool move) {
    if (move)
        Move(x, y);
    Send(button.up, Held() & ~button.held, Point(x, y));
}

void GuiInput::LoseReleases(int x, int y) { Send(wm::kMouseMove, 0, Point(x, y)); }

void GuiInput::Down(int x, int y) { Press(kLeft, x, y); }
void GuiInput::Up(int x, int y) { Release(kLeft, x, y, true); }
void GuiInput::Click(int x, int y) {
    Press(kLeft, x, y);
    // There is no second move: the release lands at the point the press has just moved to.
    Release(kLeft, x, y, false);
}

void GuiInput::RightDown(int x, int y) { Press(kRight, x, y); }
void GuiInput::RightUp(int x, int y) { Release(kRight, x, y, true); }
void GuiInput::RightClick(int x, int y) {
    Press(kRight, x, y);
    Release(kRight, x, y, false);
}

void GuiInput::MiddleDown(int x, int y) { Press(kMiddle, x, y); }
void GuiInput::MiddleUp(int x, int y) { Release(kMiddle, x, y, true); }
void GuiInput::MiddleClick(int x, int y) {
    Press(kMiddle, x, y);
    Release(kMiddle, x, y, false);
}

void GuiInput::Wheel(int steps) {
    // Each step is 120 units, negated, so Wheel(1) puts -120 (0xFF88) in the high 16 bits of
    // wParam; lParam carries no point.
    const int16_t delta = int16_t(-steps * 120);
    Send(wm::kMouseWheel, uint64_t(uint16_t(delta)) << 16, 0);
}

void GuiInput::Key(int virtualKey, bool shift) {
    // The key code goes into the fake key state before the down message and comes out after the
    // up, so the application sees it during both.
    if (shift)
        keys_.down.insert(0x10);
    Send(wm::kKeyDown, uint64_t(virtualKey), 0);
    Send(wm::kKeyUp, uint64_t(virtualKey), 0);
    if (shift)
        keys_.down.erase(0x10);
}

void GuiInput::Char(char character) {
    const int key = KeyOf(character);
    Send(wm::kKeyDown, uint64_t(key), 0);
    // The character goes in as an unsigned byte, so characters above 127 are not sign-extended.
    Send(wm::kChar, uint64_t(static_cast<unsigned char>(character)), 0);
    Send(wm::kKeyUp, uint64_t(key), 0);
}

void GuiInput::Type(const std::string& text) {
    for (char c : text)
        Char(c);
}

void GuiInput::Ctrl(char letter) {
    const int key = std::toupper(static_cast<unsigned char>(letter));
    keys_.down.insert(0x11);
    Send(wm::kKeyDown, uint64_t(key), 0);
    Send(wm::kChar, uint64_t(key - 'A' + 1), 0);
    Send(wm::kKeyUp, uint64_t(key), 0);
    keys_.down.erase(0x11);
}
