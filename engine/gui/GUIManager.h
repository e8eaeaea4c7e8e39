#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Block.h"
#include "engine/GuiLayer.h"

class GUIControl;
class GUIDialog;
class GUIMenu;
class KEngine2;
class ScreenLayer;
class ScreenLayers;

// A screen area that shows a box of text lines after the mouse has rested on
// it for 300 ms, while the window that owns it (a top-level control or a
// screen layer) lies on top at the mouse. Coordinates are client pixels.
struct TooltipRegion {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::vector<std::string> lines;
    const GUIControl* ownerControl = nullptr;  // forgotten with the control
    const ScreenLayer* ownerLayer = nullptr;
};

// The root of the program's one control tree. The window procedure hands it the
// presses of every button, the left release, the mouse position, the wheel and
// the keys; it keeps the keyboard focus, the one open context menu and the one
// pop-up window, deletes controls at a safe point of the
// frame, draws the tree once per frame with its tooltips and offers the one
// message box (dialog 65536, text 65537, button 65538).
//
// Deferred deletion: DeleteLater picks its control when it is called, the first
// with that id that is not already waiting, and marks it. A marked control is
// gone for everybody at once (not found, not drawn, no input) but stays alive
// until the next Update deletes it, so a callback may close its own dialog, and
// a dialog closed and reopened in the same frame keeps its new window.
//
// The window on top. A press, release, right click, wheel turn, hover,
// tooltip or drop belongs to the window the player sees on top at its point
// and to nothing beneath it. Windows stack as they are drawn: the top-level
// controls of the tree (dialogs, side windows' frames, the chat controls,
// menus), each above those added before it; beneath them the layers of the
// screen (ScreenLayers, lent by the screen that draws them); beneath
// everything, nothing. The manager's own dispatch hands a press or wheel turn
// to the top-level control on top alone. A press of any button beside an open
// pop-up, the menu or a window set with SetPopup (the book), only closes it,
// here and for the screens beneath (a press on the menu is the menu's, one on
// the pop-up window or a window above it theirs); a menu closes when a window
// comes over it, so it is always on top while open; a control acts on a release (a
// button, a menu row) only where no other window lies on top at the release
// point; a tooltip shows only while its owner is on top at the mouse;
// everything above the toolkit that acts on a position asks WindowAt or
// IsOnTop. A release belongs to its press: a menu that opens while the left
// button is held ends what that press began (LetGo), and its release then
// does nothing, here or beneath; a left release that the window never saw
// (OnLetGo) lets every control go the same way.
//
// Enter. The message box's Close comes first. With the focus in a control of a
// dialog, Enter presses that dialog's own default button (SetEnterButton), if
// it has one, and nothing else; with the focus anywhere else (the chat line,
// or none), it presses the default button set last while its dialog is open.
// A dialog that a visible dialog added after it overlaps never takes Enter.
//
// One input, one owner. The window procedure hands an input to the GUI before
// the main loop hands its queued records to the screen under it, so a dialog
// that an input closes is already gone when the game screen looks at the same
// click, and the Enter that pressed a dialog's button would reach the chat as
// well. While the main loop handles the records of an input (BeginEvent), the
// controls that input closed still cover their rectangles for ControlAt and
// WindowAt, as they would until the next Update had they not been hidden at
// once, and InputSpent says whether the input's Enter belonged to a dialog.
class GUIManager : public Block, public GuiLayer {
public:
    static constexpr int32_t kMessageBoxId = 65536;
    static constexpr int32_t kMessageTextId = 65537;
    static constexpr int32_t kMessageButtonId = 65538;

    GUIManager();
    ~GUIManager() override;

    // Gives an application object its GUI manager (it owns it from then on,
    // and a previous one is deleted).
    static GUIManager* Attach(KEngine2& app);

    // The manager takes ownership. A menu replaces the open one; any other
    // window added on top closes the open menu, which belongs on top.
    void AddControl(GUIControl* control, bool atEnd = true);
    // Searches the whole tree. A control taken out lets go of the mouse.
    void RemoveControl(GUIControl* control, bool deleteIt);
    // Puts a top-level control above the others; it keeps whatever it holds
    // (a window dragged to the top goes on being dragged). It closes the
    // open menu, as a window added on top does.
    void BringToFront(GUIControl* control);
    // A window that closes at a press beside it, as the open menu does (the
    // book): close(context) closes it. One at a time; it is forgotten when
    // it leaves the tree or ClearPopup names it.
    void SetPopup(GUIControl* window, void (*close)(void*), void* context);
    void ClearPopup(const GUIControl* window);
    void DeleteLater(int32_t id);
    // Id 0 finds the root.
    GUIControl* FindControl(int32_t id);
    // While an event is handled (BeginEvent), the controls its input closed
    // still count here.
    GUIControl* ControlAt(float x, float y);
    // Told about every control that leaves the tree.
    void ForgetControl(GUIControl* control);

    // What lies on top at a point: a top-level control, else a layer of the
    // screen, else nothing.
    struct Window {
        GUIControl* control = nullptr;
        const ScreenLayer* layer = nullptr;
    };
    Window WindowAt(float x, float y) const;
    Window WindowAt(int x, int y) const;
    // The top-level control holding a control (itself when it is one), or null.
    GUIControl* TopLevelOf(const GUIControl* control) const;
    // The point lies on the window of that control (its top-level ancestor)
    // and nothing covers it there.
    bool IsOnTop(const GUIControl* control, float x, float y) const;
    bool IsOnTop(const GUIControl* control, int x, int y) const;
    bool IsOnTop(int32_t controlId, float x, float y) const;
    // A layer that is not in the lent list is never on top.
    bool IsOnTop(const ScreenLayer* layer, float x, float y) const;
    bool IsOnTop(const ScreenLayer* layer, int x, int y) const;
    // The screen's layers, all beneath the controls; null takes them away.
    // Whoever lends the list takes it back before it goes.
    void SetScreenLayers(const ScreenLayers* layers) { layers_ = layers; }

    // A dialog's default button: Enter presses it while the focus lies in
    // the dialog, and, as the default button set last, while the focus lies
    // outside every dialog. Nothing when the dialog is not open.
    void SetEnterButton(int32_t dialogId, int32_t buttonId);
    // The default button set last, 0 before any; it may be gone since.
    int32_t LastEnterButton() const { return enterButtonId_; }
    // The default button set last is still in the tree: an Enter typed
    // outside every dialog is a dialog's, even when the button is covered.
    bool EnterButtonWaits() const;
    // The dialog that holds the keyboard focus, or null (the focus is in the
    // chat line, another top-level control, or nowhere).
    GUIDialog* FocusDialog() const;
    // A visible dialog added after the window overlaps it.
    bool IsCovered(const GUIControl* window) const;

    bool OnMousePress(int button, int x, int y) override;
    // The left button's press (OnMousePress for the left button).
    void OnMouseDown(int x, int y);
    // True, doing nothing, for the release of a press a menu opened over.
    bool OnMouseUp(int x, int y) override;
    void OnLetGo() override;
    void OnMouseMove(int x, int y) override;
    // Positive steps: the wheel turned towards the user.
    void OnMouseWheel(int steps) override;
    void OnKey(uint16_t virtualKey, uint16_t character, bool ctrl, bool shift) override;
    void SetInput(uint32_t input) override { input_ = input; }
    float PointerX() const override { return mouseX; }
    float PointerY() const override { return mouseY; }
    // Once per frame between the engine's begin and end of scene.
    void Update();

    // The main loop hands a queued record of an input (InputEvent::input) to
    // the screens between these two; 0 is no input.
    void BeginEvent(uint32_t input) { handledInput_ = input; }
    void EndEvent() { handledInput_ = 0; }
    // The input of the event being handled was an Enter that pressed a
    // button or was typed in a dialog: the key is spent.
    bool InputSpent() const;
    // BeginEvent and EndEvent around a scope; nothing without a manager.
    class HandledEvent {
    public:
        HandledEvent(GUIManager* manager, uint32_t input) : manager_(manager) {
            if (manager_)
                manager_->BeginEvent(input);
        }
        ~HandledEvent() {
            if (manager_)
                manager_->EndEvent();
        }
        HandledEvent(const HandledEvent&) = delete;
        HandledEvent& operator=(const HandledEvent&) = delete;

    private:
        GUIManager* manager_;
    };

    // A region of a window: it shows only while that window is on top at the
    // mouse, and goes with a control that leaves the tree.
    void AddTooltip(int key, const GUIControl* owner, float x, float y, float width, float height,
                    const std::vector<std::string>& lines);
    void AddTooltip(int key, const ScreenLayer* owner, float x, float y, float width, float height,
                    const std::vector<std::string>& lines);
    void RemoveTooltip(int key);
    void ClearTooltips();
    void DrawTooltip(TooltipRegion* region, float x, float y);

    void MessageBox(const std::string& title, const std::string& text);

    // The skin's sprite id: the first word of the root control's style.
    int GetSkin() const override;

    // Deletes a control that has already been unlinked and forgotten: at once,
    // or, while an event is being dispatched, after the dispatch has returned,
    // so that no handler runs on a deleted control.
    void Dispose(GUIControl* control);

    GUIControl* root = nullptr;
    GUIMenu* openMenu = nullptr;
    GUIControl* focus = nullptr;
    float mouseX = 0;
    float mouseY = 0;
    float tooltipX = 0;
    float tooltipY = 0;
    bool shiftForArrows = false;
    std::vector<GUIControl*> deferred;  // picked by DeleteLater, in request order
    std::map<int, std::unique_ptr<TooltipRegion>> tooltips;
    TooltipRegion* activeTooltip = nullptr;
    uint32_t lastMoveTime = 0;

private:
    // Counts the dispatches running, so that deletions wait for the outermost.
    class DispatchScope {
    public:
        explicit DispatchScope(GUIManager& manager);
        ~DispatchScope();

    private:
        GUIManager& manager_;
    };

    // Marks the input handlers, the only place where closures belong to an input.
    class InputScope {
    public:
        explicit InputScope(GUIManager& manager) : manager_(manager), outer_(manager.inInput_) {
            manager_.inInput_ = true;
        }
        ~InputScope() { manager_.inInput_ = outer_; }

    private:
        GUIManager& manager_;
        bool outer_;
    };
    // A control closed by an input, alive until the next Update deletes it.
    struct Closure {
        GUIControl* control;
        uint32_t input;
    };

    void SyncRoot();
    // The press rule of the open menu and the pop-up window at a press on
    // the top-level control 'window' (null: none): true when the press is
    // theirs, closing them when it lies beside them.
    bool PopupTakesPress(GUIControl* window);
    // The menu goes when a window comes over it.
    void CloseMenuUnder(const GUIControl* window);
    // A menu opened: the left press held meanwhile is spent.
    void SpendHeldPress();
    // The topmost top-level control at the point; with closures, the controls
    // the handled input closed count as present.
    GUIControl* TopControlAt(float x, float y, bool withClosures) const;
    // The handled input closed a control: it still counts where it was.
    bool WithClosures() const;
    TooltipRegion& Tooltip(int key, float x, float y, float width, float height,
                           const std::vector<std::string>& lines);
    // The region's owner lies on top at the mouse.
    bool ShowsTooltip(const TooltipRegion& region) const;
    // The button Enter presses now, or 0.
    int32_t EnterButton() const;
    void MouseActivity();
    bool ClosedByHandledInput(const GUIControl* control) const;
    // HitTest with the controls the handled input closed counted as present.
    GUIControl* HitCovering(GUIControl* control, float x, float y) const;
    // The control that takes keys, or null; a control waiting for deletion
    // takes none.
    GUIControl* KeyFocus() const;
    void PressButton(int32_t id);
    // The editing keys of a focused text box.
    void EditFocused(uint16_t virtualKey, uint16_t character, bool ctrl, bool shift);
    void CycleFocus();

    int dispatchDepth_ = 0;
    std::vector<GUIControl*> disposed_;
    uint32_t input_ = 0;         // the input the window procedure's calls belong to
    bool inInput_ = false;       // an input handler is running
    uint32_t handledInput_ = 0;  // the input whose record the screens handle
    std::vector<Closure> closures_;
    std::vector<uint32_t> spentInputs_;  // an Enter a dialog took; until the next Update
    const ScreenLayers* layers_ = nullptr;
    bool leftHeld_ = false;    // between a left press and its release (or its loss)
    bool pressSpent_ = false;  // a menu opened while it was held
    GUIControl* popup_ = nullptr;
    void (*popupClose_)(void*) = nullptr;
    void* popupContext_ = nullptr;
    int32_t enterButtonId_ = 0;  // the default button set last; see SetEnterButton
};
