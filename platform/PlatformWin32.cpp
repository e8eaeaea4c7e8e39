// Win32 implementation of the platform layer.
#include "platform/Platform.h"
#include "platform/Win32.h"
#include "platform/Win32Error.h"

#include <direct.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

class Win32Clock : public Clock {
public:
    // Milliseconds since boot, wrapping after about 49.7 days like the POSIX count.
    uint32_t TickCount() override { return ::GetTickCount(); }
    // Raw counter ticks. Divide a difference by PerformanceFrequency to get seconds.
    uint64_t PerformanceCounter() override {
        LARGE_INTEGER value;
        ::QueryPerformanceCounter(&value);
        return static_cast<uint64_t>(value.QuadPart);
    }
    uint64_t PerformanceFrequency() override {
        LARGE_INTEGER value;
        ::QueryPerformanceFrequency(&value);
        return static_cast<uint64_t>(value.QuadPart);
    }
};

class Win32KeyState : public KeyState {
public:
    // The high bit 0x8000 marks a key that is down. The async form reads the key now; GetKeyState
    // reads it as of the message being handled.
    bool IsAsyncKeyDown(int virtualKey) override { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }
    bool IsKeyDown(int virtualKey) override { return (::GetKeyState(virtualKey) & 0x8000) != 0; }
};

class Win32Clipboard : public Clipboard {
public:
    bool GetText(std::string& text) override {
        // Cleared first, so every failure leaves the text empty.
        text.clear();
        if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(nullptr))
            return false;
        bool ok = false;
        if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
            // Never read past the block, even when its text has no terminating zero.
            const SIZE_T size = ::GlobalSize(block);
            if (const char* data = static_cast<const char*>(::GlobalLock(block))) {
                // For example, an 8-byte block holding "abc" and a zero gives 3 characters, while
                // a block with no zero gives all 8.
                const void* end = std::memchr(data, 0, size);
                text.assign(data, end ? static_cast<const char*>(end) - data : size);
                ::GlobalUnlock(block);
                ok = true;
            }
        }
        ::CloseClipboard();
        return ok;
    }

    bool SetText(const std::string& text) override {
        if (!::OpenClipboard(nullptr))
            return false;
        ::EmptyClipboard();
        bool ok = false;
        // For "hi" the block is 6 bytes. The copy below takes 3 of them: the text plus the zero
        // from c_str.
        if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 4)) {
            if (char* data = static_cast<char*>(::GlobalLock(block))) {
                std::memcpy(data, text.c_str(), text.size() + 1);
                ::GlobalUnlock(block);
                ok = ::SetClipboardData(CF_TEXT, block) != nullptr;  // the clipboard owns the block now
            }
            // The block is freed only when the clipboard did not take it.
            if (!ok)
                ::GlobalFree(block);
        }
        ::CloseClipboard();
        return ok;
    }
};

class Win32MessageBoxes : public MessageBoxes {
protected:
    // MessageBoxA gives the pressed button's id, so only a positive value is an answer.
    int ShowBox(const std::string& text, const std::string& caption, unsigned style, void* owner) override {
        const int answer = ::MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
        if (answer > 0)
            return answer;
        // Without a display (under Wine: no X server to reach) no box can
        // come up, and the caller takes it for a No: the terminal at least
        // says what the box would have said. Windows gives 0 then, Wine -1.
        std::printf("%s.\n", WithLastError("The box \"" + caption + ": " + text + "\" could not be shown").c_str());
        std::fflush(stdout);
        return 0;
    }
};

class Win32Shell : public Shell {
public:
    bool Open(const std::string& target, const std::string& parameters, int showCommand) override {
        HINSTANCE result = ::ShellExecuteA(nullptr, "open", target.c_str(),
                                           parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                                           showCommand);
        // ShellExecuteA reports failure as a value of 32 or less, and success as anything above.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

class Win32Process : public Process {
public:
    void Exit(int code) override {
        std::fflush(nullptr);
        // Not ExitProcess: its DLL detach and static destructors race the
        // threads a back end leaves running (Direct3D under Wine), and the
        // process is then sometimes killed by a signal instead of ending
        // with the code.
        ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
        ::ExitProcess(static_cast<UINT>(code));
    }
};

class ShellFolders : public KnownFolders {
public:
    std::string Get(KnownFolder folder) override {
        // A MAX_PATH buffer is what SHGetFolderPathA writes into.
        char path[MAX_PATH] = {};
        // Any folder other than the two application-data ones maps to the desktop. CommonAppData
        // is the folder shared by all users.
        const int csidl = folder == KnownFolder::AppData         ? CSIDL_APPDATA
                          : folder == KnownFolder::CommonAppData ? CSIDL_COMMON_APPDATA
                                                                 : CSIDL_DESKTOP;
        if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, 0, path)))
            return std::string();
        return path;
    }
};

}  // namespace

Clock& SystemClock() { static Win32Clock clock; return clock; }
KeyState& SystemKeyState() { static Win32KeyState keys; return keys; }
Clipboard& SystemClipboard() { static Win32Clipboard clipboard; return clipboard; }
MessageBoxes& SystemMessageBoxes() { static Win32MessageBoxes boxes; return boxes; }
Shell& SystemShell() { static Win32Shell shell; return shell; }
Process& SystemProcess() { static Win32Process process; return process; }
KnownFolders& SystemKnownFolders() { static ShellFolders folders; return folders; }

bool MakeDirectory(const std::string& path) {
    // _mkdir sets errno to EEXIST when the name is taken, and that case counts as success.
    return _mkdir(path.c_str()) == 0 || errno == EEXIST;
}

bool FileExists(const std::string& path) {
    // A missing path and an unreadable one both give INVALID_FILE_ATTRIBUTES.
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool ReplaceFile(const std::string& from, const std::string& to) {
    // An existing target is replaced. With write-through, the call returns only once the move has
    // reached the disk.
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool FlushToDisk(std::FILE* file) {
    // The FILE is mapped to its descriptor and then to the system handle. FlushFileBuffers does
    // not empty the C runtime's buffer, so fflush must come first.
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle) != 0;
}

void SleepMs(uint32_t milliseconds) { ::Sleep(milliseconds); }

DragDistance GetDragDistance() {
    // A negative distance reaches as far on both sides.
    DragDistance distance;
    distance.x = std::abs(::GetSystemMetrics(SM_CXDRAG));
    distance.y = std::abs(::GetSystemMetrics(SM_CYDRAG));
    return distance;
}

// localtime_s takes its arguments in the reverse order of localtime_r and returns 0 on success.
bool LocalTime(std::time_t time, std::tm& out) { return ::localtime_s(&out, &time) == 0; }

}  // namespace platform
