#pragma once

// Fault injection for the Direct3D back end. A device cannot be lost under
// Wine, LockRect does not fail there and Wine's device takes stream offsets,
// so these hooks put a copy of the device's method table in front of the real
// one: they count draw calls, resets and vertex-buffer locks and can make
// TestCooperativeLevel report a lost device, Present or LockRect fail or the
// device's capabilities lack stream offsets, while every other call reaches
// the real device.

#include "platform/Win32.h"

#include <d3d9.h>

#ifdef __cplusplus
extern "C" {
#endif

struct D3DHookState {
    HRESULT forcedLevel;   // returned by TestCooperativeLevel when not 0
    int reportOk;          // TestCooperativeLevel says D3D_OK whatever the device's state
    int failTextureLocks;  // textures made from now on refuse LockRect
    int failScreenLocks;   // the surface of the next screen read refuses LockRect
    int drawPrimitiveUp;
    int drawPrimitive;
    int drawsNotFromZero;  // DrawPrimitive calls whose first vertex is not 0
    int noStreamOffsets;   // GetDeviceCaps leaves D3DDEVCAPS2_STREAMOFFSET out
    int offsetStreams;     // SetStreamSource calls with a vertex buffer and an offset that is not 0
    int resets;
    int presents;
    int failPresents;  // Present shows nothing and says the device is lost
    // Vertex buffers made through the device, how the last one was made, and
    // the locks of those buffers: the plain ones (neither discard nor
    // no-overwrite), and the no-overwrite ones that reached into vertices
    // written since the last discard, which a draw may still be reading.
    int vertexBuffers;
    DWORD vertexBufferUsage;
    D3DPOOL vertexBufferPool;
    int discardLocks;
    int appendLocks;
    int plainLocks;
    int overwritingLocks;
    UINT writtenEnd;  // bytes written since the last discard, as far as the furthest lock
};

extern struct D3DHookState g_d3dHooks;

void HookDevice(IDirect3DDevice9* device);
void UnhookDevice(IDirect3DDevice9* device);

#ifdef __cplusplus
}
#endif
