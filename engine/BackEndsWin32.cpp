// The drawing back ends of the Windows build, by engine type.
#include "engine/DirectDrawEngineWin32.h"
#include "engine/DirectXEngineWin32.h"
#include "engine/GraphicsEngine.h"
#include "engine/HostMallocWin32.h"
#include "engine/KEngine2.h"
#include "engine/OpenGLEngineWin32.h"

GraphicsEngine* MakeBareBackEnd(int type) {
    switch (type) {
    case kEngineOpenGL:
        return new OpenGLEngine();
    case kEngineDirect3D:
        return new DirectXEngine();
    case kEngineDirectDraw:
        return new DirectDrawEngine();
    default:
        return nullptr;
    }
}

// The two back ends that draw through Mesa under Wine, and allocate and free
// megabytes of its memory every frame, first make its C library keep them.
GraphicsEngine* MakeBackEnd(int type) {
    if (type == kEngineOpenGL || type == kEngineDirect3D)
        RaiseHostMallocThresholdsUnderWine();
    return MakeBareBackEnd(type);
}
