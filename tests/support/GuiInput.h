#pragma once

#include <cstdint>
#include <string>

class KEngine2;
class FakeKeyState;

// Mouse and keyboard input for GUI tests, sent through the application object's
// window procedure (KEngine2::HandleMessage) the way the real window sends it:
// a key is WM_KEYDOWN, then WM_CHAR for a character, then WM_KEYUP; Ctrl and
// Shift are held in the fake key state while their combination is sent.
class GuiInput {
public:
    GuiInput(KEngine2& app, FakeKeyState& keys) : app_(app), keys_(keys) {}

    void Move(int x, int y);
    // Left button; Down and Up move the mouse to the point first.
    void Down(int x, int y);
    void Up(int x, int y);
    void Click(int x, int y);
    // The buttons held came up where the window did not see it (a box or
    // another window took the releases): the next move says they are up.
    void LoseReleases(int x, int y);
    // The right and middle buttons: a press and its release at one point,
    // or either alone.
    void RightClick(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    void MiddleClick(int x, int y);
    void MiddleDown(int x, int y);
    void MiddleUp(int x, int y);
    // Positive steps turn the wheel towards the user.
    void Wheel(int steps);
    // A key that types no character (arrows, Home, Delete, ...).
    void Key(int virtualKey, bool shift = false);
    // One character with its key; Enter is '\r', Backspace '\b', Tab '\t'.
    void Char(char character);
    void Type(const std::string& text);
    // Ctrl with a letter key: Ctrl+V sends the key 'V' and the character 22.
    void Ctrl(char letter);

private:
    struct Button;
    static const Button kLeft;
    static const Button kRight;
    static const Button kMiddle;

    void Send(uint32_t message, uint64_t wParam, int64_t lParam);
    // A press moves the mouse to its point first; a release may.
    void Press(const Button& button, int x, int y);
    void Release(const Button& button, int x, int y, bool move);

    uint64_t Held() const;

    KEngine2& app_;
    FakeKeyState& keys_;
};
