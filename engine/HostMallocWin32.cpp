#include "engine/HostMallocWin32.h"

#include "platform/Win32.h"

#include <GL/gl.h>

// Under Wine there is no graphics card: Direct3D 9 (through Wine's wined3d)
// and OpenGL both draw with Mesa's llvmpipe renderer, a Linux library running
// on the CPU inside this process. Mesa allocates with the host's C library,
// glibc, not with the Windows C runtime the program itself uses, and every game
// frame it allocates and frees several megabytes (the off-screen buffer's copy
// from the window, the scenes it bins for its rasteriser threads).
//
// glibc serves a block larger than its mmap threshold with a fresh mmap and
// unmaps it when freed, and gives the top of its heap back to the system once
// more than its trim threshold lies free there; both start at 128 kB. So each
// frame Mesa's blocks came as fresh pages, faulted in one at a time: the
// OpenGL game screen's main thread took 16 ms a frame instead of 5 (640 page
// faults a frame; bench/mainloop/scenes.sh --unraised), and Direct3D 9's did
// as its heap happened to lie. Both thresholds grow by themselves: freeing an
// mmapped block larger than the mmap threshold (up to 32 MB) raises it to that
// block's size and the trim threshold to twice that. One 16 MB texture, made
// and freed by Mesa, raises them for the rest of the run, and the frames'
// blocks then stay in the heap.
namespace {

bool RunningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// On a hidden window with an OpenGL context of its own, so that neither the
// main window's pixel format nor the current context changes.
void MakeAndFreeLargeTexture() {
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return;
    HDC dc = ::GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    const int format = dc ? ::ChoosePixelFormat(dc, &descriptor) : 0;
    HGLRC context = format && ::SetPixelFormat(dc, format, &descriptor) ? wglCreateContext(dc) : nullptr;
    HGLRC previous = wglGetCurrentContext();
    HDC previousDc = wglGetCurrentDC();
    if (context && wglMakeCurrent(dc, context)) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 2048, 2048, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
        glFinish();
        wglMakeCurrent(previousDc, previous);
    }
    if (context)
        wglDeleteContext(context);
    if (dc)
        ::ReleaseDC(window, dc);
    ::DestroyWindow(window);
}

}  // namespace

void RaiseHostMallocThresholdsUnderWine() {
    static bool done = false;
    if (done || !RunningUnderWine())
        return;
    done = true;
    MakeAndFreeLargeTexture();
}
