/*
 * Puts copies of the Direct3D 9 method tables in front of a device and of the textures, surfaces
 * and vertex buffers made through it; each replaced entry counts into g_d3dHooks or fails on
 * demand, then calls the real method. HookDevice must run first, since every device hook calls
 * through the realDevice table it saves. Each kind of object has one shared copy of its table,
 * built from the first object of that kind that gets switched. UnhookDevice restores only the
 * device; textures, surfaces and buffers already switched keep their copies.
 */
#include "tests/wine/backends/D3DHooks.h"

struct D3DHookState g_d3dHooks;

static const IDirect3DDevice9Vtbl* realDevice;
static IDirect3DDevice9Vtbl hookedDevice;
static const IDirect3DTexture9Vtbl* realTexture;
static IDirect3DTexture9Vtbl lockFailingTexture;
static const IDirect3DSurface9Vtbl* realSurface;
static IDirect3DSurface9Vtbl lockFailingSurface;

static const IDirect3DVertexBuffer9Vtbl* realVertexBuffer;
static IDirect3DVertexBuffer9Vtbl loggedVertexBuffer;

/* writtenEnd is the furthest byte locked since the last discard or buffer creation. Example: a
   discard lock at 0 of 64 bytes sets it to 64; a no-overwrite lock at 32 of 32 counts as
   overwriting (32 < 64) and leaves it at 64; a no-overwrite lock at 64 of 32 does not overwrite
   and raises it to 96. */
static HRESULT WINAPI VertexBufferLock(IDirect3DVertexBuffer9* buffer, UINT offset, UINT size, void** data,
                                       DWORD flags) {
    if (flags & D3DLOCK_DISCARD) {
        ++g_d3dHooks.discardLocks;
        /* Zeroed before the end update below, so a discard lock still records its own bytes. */
        g_d3dHooks.writtenEnd = 0;
    } else if (flags & D3DLOCK_NOOVERWRITE) {
        ++g_d3dHooks.appendLocks;
        if (offset < g_d3dHooks.writtenEnd)
            ++g_d3dHooks.overwritingLocks;
    } else {
        ++g_d3dHooks.plainLocks;
    }
    if (offset + size > g_d3dHooks.writtenEnd)
        g_d3dHooks.writtenEnd = offset + size;
    return realVertexBuffer->Lock(buffer, offset, size, data, flags);
}

static HRESULT WINAPI CreateVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf,
                                         D3DPOOL pool, IDirect3DVertexBuffer9** buffer, HANDLE* shared) {
    HRESULT hr = realDevice->CreateVertexBuffer(device, length, usage, fvf, pool, buffer, shared);
    if (SUCCEEDED(hr)) {
        ++g_d3dHooks.vertexBuffers;
        g_d3dHooks.vertexBufferUsage = usage;
        g_d3dHooks.vertexBufferPool = pool;
        /* writtenEnd is one global shared by every buffer, so a new buffer starts it over. */
        g_d3dHooks.writtenEnd = 0;
        /* The copy is built once, from the first buffer made, and each later buffer is pointed at
           that same copy. */
        if (!realVertexBuffer) {
            realVertexBuffer = (*buffer)->lpVtbl;
            loggedVertexBuffer = *realVertexBuffer;
            loggedVertexBuffer.Lock = VertexBufferLock;
        }
        (*buffer)->lpVtbl = &loggedVertexBuffer;
    }
    return hr;
}

/* Wine checks the method table of a buffer handed to it, so the buffer shows
   its real one for the call. */
static HRESULT WINAPI SetStreamSource(IDirect3DDevice9* device, UINT stream, IDirect3DVertexBuffer9* buffer,
                                      UINT offset, UINT stride) {
    HRESULT hr;
    if (buffer && offset != 0)
        ++g_d3dHooks.offsetStreams;
    /* Buffers without the logging table pass straight through. */
    if (!buffer || buffer->lpVtbl != &loggedVertexBuffer)
        return realDevice->SetStreamSource(device, stream, buffer, offset, stride);
    /* The cast drops const because lpVtbl is not a const pointer; the logging table goes back
       right after, so later locks are still counted. */
    buffer->lpVtbl = (IDirect3DVertexBuffer9Vtbl*)realVertexBuffer;
    hr = realDevice->SetStreamSource(device, stream, buffer, offset, stride);
    buffer->lpVtbl = &loggedVertexBuffer;
    return hr;
}

static HRESULT WINAPI DeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) {
    HRESULT hr = realDevice->GetDeviceCaps(device, caps);
    /* caps is only changed when the real call succeeded and filled it. */
    if (SUCCEEDED(hr) && g_d3dHooks.noStreamOffsets)
        caps->DevCaps2 &= ~(DWORD)D3DDEVCAPS2_STREAMOFFSET;
    return hr;
}

static HRESULT WINAPI TestCooperativeLevel(IDirect3DDevice9* device) {
    /* reportOk wins over forcedLevel; with neither set, the real device answers. */
    if (g_d3dHooks.reportOk)
        return D3D_OK;
    return g_d3dHooks.forcedLevel ? g_d3dHooks.forcedLevel : realDevice->TestCooperativeLevel(device);
}

static HRESULT WINAPI Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* parameters) {
    ++g_d3dHooks.resets;
    return realDevice->Reset(device, parameters);
}

static HRESULT WINAPI Present(IDirect3DDevice9* device, const RECT* source, const RECT* destination, HWND window,
                              const RGNDATA* dirty) {
    ++g_d3dHooks.presents;
    /* A failing Present is still counted, and the real Present is skipped, so nothing is shown. */
    if (g_d3dHooks.failPresents)
        return D3DERR_DEVICELOST;
    return realDevice->Present(device, source, destination, window, dirty);
}

static HRESULT WINAPI DrawPrimitiveUP(IDirect3DDevice9* device, D3DPRIMITIVETYPE type, UINT count,
                                      const void* data, UINT stride) {
    ++g_d3dHooks.drawPrimitiveUp;
    return realDevice->DrawPrimitiveUP(device, type, count, data, stride);
}

static HRESULT WINAPI DrawPrimitive(IDirect3DDevice9* device, D3DPRIMITIVETYPE type, UINT start, UINT count) {
    ++g_d3dHooks.drawPrimitive;
    if (start != 0)
        ++g_d3dHooks.drawsNotFromZero;
    return realDevice->DrawPrimitive(device, type, start, count);
}

static HRESULT WINAPI TextureLockFails(IDirect3DTexture9* texture, UINT level, D3DLOCKED_RECT* locked,
                                       const RECT* rect, DWORD flags) {
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI SurfaceLockFails(IDirect3DSurface9* surface, D3DLOCKED_RECT* locked, const RECT* rect,
                                       DWORD flags) {
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI CreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) {
    HRESULT hr = realDevice->CreateTexture(device, width, height, levels, usage, format, pool, texture, shared);
    /* Only textures made while failTextureLocks is set get the failing table; clearing the flag
       later leaves them failing. */
    if (SUCCEEDED(hr) && g_d3dHooks.failTextureLocks) {
        if (!realTexture) {
            realTexture = (*texture)->lpVtbl;
            lockFailingTexture = *realTexture;
            lockFailingTexture.LockRect = TextureLockFails;
        }
        (*texture)->lpVtbl = &lockFailingTexture;
    }
    return hr;
}

/* The surface is switched only after the real call: Wine checks the method
   table of surfaces handed to it. */
static HRESULT WINAPI GetRenderTargetData(IDirect3DDevice9* device, IDirect3DSurface9* target,
                                          IDirect3DSurface9* surface) {
    HRESULT hr = realDevice->GetRenderTargetData(device, target, surface);
    if (SUCCEEDED(hr) && g_d3dHooks.failScreenLocks) {
        /* Cleared at once, so only the surface of this one screen read refuses LockRect. */
        g_d3dHooks.failScreenLocks = 0;
        if (!realSurface) {
            realSurface = surface->lpVtbl;
            lockFailingSurface = *realSurface;
            lockFailingSurface.LockRect = SurfaceLockFails;
        }
        surface->lpVtbl = &lockFailingSurface;
    }
    return hr;
}

void HookDevice(IDirect3DDevice9* device) {
    /* Without this guard, a second call would save hookedDevice as realDevice, and every hook
       would then call itself. */
    if (device->lpVtbl == &hookedDevice)
        return;
    realDevice = device->lpVtbl;
    hookedDevice = *realDevice;
    hookedDevice.TestCooperativeLevel = TestCooperativeLevel;
    hookedDevice.Reset = Reset;
    hookedDevice.Present = Present;
    hookedDevice.DrawPrimitiveUP = DrawPrimitiveUP;
    hookedDevice.DrawPrimitive = DrawPrimitive;
    hookedDevice.CreateTexture = CreateTexture;
    hookedDevice.GetRenderTargetData = GetRenderTargetData;
    hookedDevice.CreateVertexBuffer = CreateVertexBuffer;
    hookedDevice.SetStreamSource = SetStreamSource;
    hookedDevice.GetDeviceCaps = DeviceCaps;
    device->lpVtbl = &hookedDevice;
}

void UnhookDevice(IDirect3DDevice9* device) {
    /* Only a device that still carries the hooked table is given its real one back. */
    if (device->lpVtbl == &hookedDevice)
        device->lpVtbl = (IDirect3DDevice9Vtbl*)realDevice;
}
