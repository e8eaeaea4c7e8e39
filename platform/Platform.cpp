/*
 * Holds the object behind each operating-system service. Each Get returns the object last passed
 * to its Set, or the system's own service while that pointer is null. Only the clock pointer is
 * atomic; the other pointers and the before-box hook are plain globals. A message box always goes
 * through Show, which runs the hook and then the service's virtual ShowBox.
 */
#include "platform/Platform.h"

#include <atomic>
#include <utility>

namespace platform {

// The system's own services, defined by PlatformWin32.cpp or PlatformPosix.cpp.
Clock& SystemClock();
KeyState& SystemKeyState();
Clipboard& SystemClipboard();
MessageBoxes& SystemMessageBoxes();
Shell& SystemShell();
Process& SystemProcess();
KnownFolders& SystemKnownFolders();

namespace {
// The clock is read from the status and screenshot threads as well.
std::atomic<Clock*> g_clock{nullptr};
KeyState* g_keys = nullptr;
Clipboard* g_clipboard = nullptr;
MessageBoxes* g_boxes = nullptr;
std::function<void()> g_beforeBox;
Shell* g_shell = nullptr;
Process* g_process = nullptr;
KnownFolders* g_folders = nullptr;
}  // namespace

Clock& GetClock() {
    // Loads the pointer once, so the null test and the returned reference use the same clock even
    // if another thread sets a new one in between.
    Clock* clock = g_clock.load();
    return clock ? *clock : SystemClock();
}
void SetClock(Clock* clock) { g_clock.store(clock); }

KeyState& GetKeyState() { return g_keys ? *g_keys : SystemKeyState(); }
void SetKeyState(KeyState* keys) { g_keys = keys; }

Clipboard& GetClipboard() { return g_clipboard ? *g_clipboard : SystemClipboard(); }
void SetClipboard(Clipboard* clipboard) { g_clipboard = clipboard; }

MessageBoxes& GetMessageBoxes() { return g_boxes ? *g_boxes : SystemMessageBoxes(); }
void SetMessageBoxes(MessageBoxes* boxes) { g_boxes = boxes; }

int MessageBoxes::Show(const std::string& text, const std::string& caption, unsigned style, void* owner) {
    // An empty std::function means no hook, and calling it would throw std::bad_function_call, so
    // it is tested first.
    if (g_beforeBox)
        g_beforeBox();
    return ShowBox(text, caption, style, owner);
}
void SetBeforeMessageBox(std::function<void()> hook) { g_beforeBox = std::move(hook); }

Shell& GetShell() { return g_shell ? *g_shell : SystemShell(); }
void SetShell(Shell* shell) { g_shell = shell; }

Process& GetProcess() { return g_process ? *g_process : SystemProcess(); }
void SetProcess(Process* process) { g_process = process; }

KnownFolders& GetKnownFolders() { return g_folders ? *g_folders : SystemKnownFolders(); }
void SetKnownFolders(KnownFolders* folders) { g_folders = folders; }

}  // namespace platform
