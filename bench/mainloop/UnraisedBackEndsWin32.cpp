// The back ends as MakeBackEnd makes them, but with glibc's heap thresholds
// left as they start under Wine (no RaiseHostMallocThresholdsUnderWine), for
// bench_scenes' "unraised" runs.
#include "engine/DirectDrawEngineWin32.h"
#include "engine/DirectXEngineWin32.h"
#include "engine/OpenGLEngineWin32.h"

GraphicsEngine* MakeUnraisedBackEnd(int type) {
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
