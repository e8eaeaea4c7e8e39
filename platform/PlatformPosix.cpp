// POSIX implementation of the platform layer, for the native build.
//
// The native build has no desktop: there is no real clipboard, no message box
// and no browser. Those services behave as a user who is not there would: the
// clipboard stays empty, a message box takes its first button, nothing opens.
#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Nanoseconds since a fixed but unspecified start. CLOCK_MONOTONIC does not jump when the wall
// clock is set. For example, 3 s and 250 ns gives 3000000250.
uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

class PosixClock : public Clock {
public:
    // Whole milliseconds cut to 32 bits, so the count wraps after about 49.7 days (2^32 ms). For
    // example, 5000000999 ns gives 5000.
    uint32_t TickCount() override { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000ull); }
    uint64_t PerformanceCounter() override { return MonotonicNanoseconds(); }
    // The counter is already in nanoseconds, so a counter difference divided by this fixed rate
    // gives seconds.
    uint64_t PerformanceFrequency() override { return 1000000000ull; }
};

// No key is ever reported down, for synchronous and asynchronous queries alike.
class NoKeys : public KeyState {
public:
    bool IsAsyncKeyDown(int) override { return false; }
    bool IsKeyDown(int) override { return false; }
};

// The text lives only in this object, so only later GetText calls in the same process see what
// SetText stored.
class ProcessClipboard : public Clipboard {
public:
    // Before any SetText this gives an empty text and false. After one, it gives true, even when
    // the stored text is empty.
    bool GetText(std::string& text) override {
        text = text_;
        return has_;
    }
    bool SetText(const std::string& text) override {
        text_ = text;
        has_ = true;
        return true;
    }

private:
    std::string text_;
    bool has_ = false;
};

class StderrMessageBoxes : public MessageBoxes {
protected:
    // The box is printed to stderr as "[caption] text". The answer is the first button: the low
    // four style bits pick the button set, kMbYesNo gives kIdYes and every other set gives kIdOk.
    // The owner is ignored.
    int ShowBox(const std::string& text, const std::string& caption, unsigned style, void*) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return (style & 0xF) == kMbYesNo ? kIdYes : kIdOk;
    }
};

class NoShell : public Shell {
public:
    // No target is ever opened, so every call reports failure.
    bool Open(const std::string&, const std::string&, int) override { return false; }
};

class PosixProcess : public Process {
public:
    // All C streams are flushed first, because _Exit runs no atexit handlers or static destructors
    // and would drop buffered output.
    void Exit(int code) override {
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

class XdgFolders : public KnownFolders {
public:
    // Without a non-empty HOME, every folder is an empty string, even when the XDG variables are
    // set. For example, with HOME=/home/u and XDG_CONFIG_HOME unset, AppData gives
    // /home/u/.config.
    std::string Get(KnownFolder folder) override {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return std::string();
        if (folder == KnownFolder::AppData) {
            const char* config = std::getenv("XDG_CONFIG_HOME");
            return config && *config ? std::string(config) : std::string(home) + "/.config";
        }
        if (folder == KnownFolder::CommonAppData) {
            const char* data = std::getenv("XDG_DATA_HOME");
            return data && *data ? std::string(data) : std::string(home) + "/.local/share";
        }
        // Every folder other than the two above lands here.
        return std::string(home) + "/Desktop";
    }
};

}  // namespace

// Each accessor builds its object on the first call and returns that same object on every later
// call.
Clock& SystemClock() { static PosixClock clock; return clock; }
KeyState& SystemKeyState() { static NoKeys keys; return keys; }
Clipboard& SystemClipboard() { static ProcessClipboard clipboard; return clipboard; }
MessageBoxes& SystemMessageBoxes() { static StderrMessageBoxes boxes; return boxes; }
Shell& SystemShell() { static NoShell shell; return shell; }
Process& SystemProcess() { static PosixProcess process; return process; }
KnownFolders& SystemKnownFolders() { static XdgFolders folders; return folders; }

bool MakeDirectory(const std::string& path) {
    // A name that already exists counts as success, whether it is a directory or not. Only the
    // last component is made, so its parent must exist.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool FileExists(const std::string& path) {
    struct stat info{};
    // Also true for directories. False as well when stat is refused, not only when the path is
    // missing.
    return ::stat(path.c_str(), &info) == 0;
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool ReplaceFile(const std::string& from, const std::string& to) {
    // POSIX rename replaces an existing target in one step, but only within one filesystem.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// fsync pushes only what the kernel holds. Data still in the FILE buffer needs an fflush before
// this call.
bool FlushToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

// Converts to microseconds: 2 ms becomes 2000.
void SleepMs(uint32_t milliseconds) { ::usleep(static_cast<useconds_t>(milliseconds) * 1000u); }

// Without a desktop there is no system drag setting to read, so the default value is returned.
DragDistance GetDragDistance() { return DragDistance(); }

// localtime_r fills the caller's tm rather than a shared static buffer, and it fails only when the
// conversion fails.
bool LocalTime(std::time_t time, std::tm& out) { return ::localtime_r(&time, &out) != nullptr; }

}  // namespace platform
