#include "engine/DirectXEngineWin32.h"

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace {

const DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// How long FinishFrames waits for the device at most: far longer than any
// frame takes, short enough that a box still comes up over a hung device.
const DWORD kFinishWaitMs = 2000;

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

DirectXEngine::~DirectXEngine() {
    // Nothing more is drawn; what waits goes with the frame.
    queue_.Drop();
    // Sprite textures belong to the device: free them while it exists.
    ReleaseAllSprites();
    ReleaseTargets();
    if (device_)
        device_->SetStreamSource(0, nullptr, 0, 0);
    ReleaseAndClear(vertexBuffer_);
    ReleaseAndClear(device_);
    ReleaseAndClear(direct3D_);
}

HWND DirectXEngine::Window() const { return Host() ? static_cast<HWND>(Host()->WindowHandle()) : nullptr; }

uint32_t DirectXEngine::Tint() const { return ToD3DColor(Host() ? Host()->CurrentColor() : 0xFFFFFFFFu); }

void DirectXEngine::ShowError(const std::string& message) {
    failure = message;
    // Owned by the main window, which stays disabled while the box is up.
    platform::ShowMessageBox(message, "Error", platform::kMbOk | platform::kMbIconExclamation, Window());
}

void DirectXEngine::Fail(const std::string& message) {
    ShowError(message);
    platform::EndProcess(1);
    std::_Exit(1);  // only for a process service that returns
}

void DirectXEngine::ReleaseTargets() {
    ReleaseAndClear(windowTarget_);
    ReleaseAndClear(stretchTarget_);
    ReleaseAndClear(bufferTarget_);
}

bool DirectXEngine::InitInternal() {
    const BackEndHost* host = Host();
    if (!host)
        return false;
    direct3D_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D_) {
        ShowError("Failed creating Direct3D9 object");
        return false;
    }
    HRESULT hr = direct3D_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode_);
    if (FAILED(hr)) {
        ShowError(D3DErrorText("Failed to get adapter display mode", uint32_t(hr)));
        return false;
    }
    D3DCAPS9 caps;
    hr = direct3D_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    if (FAILED(hr)) {
        ShowError(D3DErrorText("Failed to get device caps", uint32_t(hr)));
        return false;
    }
    const DWORD behaviour = caps.VertexProcessingCaps != 0
                                ? D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE
                                : D3DCREATE_SOFTWARE_VERTEXPROCESSING;

    presentParameters_ = {};
    presentParameters_.BackBufferWidth = UINT(host->ClientWidth());
    presentParameters_.BackBufferHeight = UINT(host->ClientHeight());
    presentParameters_.BackBufferFormat = displayMode_.Format;
    presentParameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters_.Windowed = TRUE;
    presentParameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    hr = direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window(), behaviour, &presentParameters_,
                                 &device_);
    if (FAILED(hr)) {
        device_ = nullptr;
        ShowError(D3DErrorText("Failed to create device", uint32_t(hr)));
        return false;
    }
    return SetSettings();
}

// Resets the device for the current client size and sets the drawing state.
// Runs after the device is made and on every accepted resize.
bool DirectXEngine::SetSettings() {
    const BackEndHost* host = Host();
    if (!device_ || !host)
        return false;
    // What waited belongs to a frame the reset ends.
    queue_.Drop();
    ReleaseTargets();
    device_->SetStreamSource(0, nullptr, 0, 0);
    ReleaseAndClear(vertexBuffer_);

    D3DDISPLAYMODE mode;
    HRESULT hr = direct3D_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    if (FAILED(hr)) {
        ShowError(D3DErrorText("Failed to get adapter display mode in reset", uint32_t(hr)));
        return false;
    }
    presentParameters_.BackBufferWidth = UINT(host->ClientWidth());
    presentParameters_.BackBufferHeight = UINT(host->ClientHeight());
    presentParameters_.Windowed = TRUE;
    presentParameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters_.BackBufferFormat = mode.Format;
    presentParameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(device_->Reset(&presentParameters_))) {
        resetPending_ = true;
        return false;
    }
    resetPending_ = false;

    // A stream that starts where a batch was written needs the device to take
    // stream offsets; Wine's does, some graphics cards' do not, and their
    // draws with an offset fail.
    D3DCAPS9 caps;
    streamOffsets_ = SUCCEEDED(device_->GetDeviceCaps(&caps)) && (caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET) != 0;

    device_->SetVertexShader(nullptr);
    device_->SetFVF(kScreenVertexFormat);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    if (FAILED(device_->GetRenderTarget(0, &windowTarget_)))
        windowTarget_ = nullptr;
    hr = device_->CreateRenderTarget(UINT(bufferSize_), UINT(bufferSize_), D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                     FALSE, &bufferTarget_, nullptr);
    if (FAILED(hr)) {
        bufferTarget_ = nullptr;
        ShowError(D3DErrorText("Failed to create render target in reset", uint32_t(hr)));
        return false;
    }
    // Dynamic and write-only in the default pool, so that a lock can append
    // behind what a draw still reads or hand out fresh memory instead of
    // waiting for it; a default-pool buffer blocks a Reset, so it is released
    // above and made again here. Without it the light map draws nothing and
    // the queued draws go through DrawPrimitiveUP; everything else still works.
    if (FAILED(device_->CreateVertexBuffer(UINT(kBatchVertices * sizeof(ScreenVertex)),
                                           D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenVertexFormat,
                                           D3DPOOL_DEFAULT, &vertexBuffer_, nullptr)))
        vertexBuffer_ = nullptr;
    vertexBufferUsed_ = 0;
    return true;
}

bool DirectXEngine::BeginSceneInternal() {
    if (!device_)
        return false;
    const HRESULT level = device_->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST)
        return false;
    if ((level == D3DERR_DEVICENOTRESET || resetPending_) && !SetSettings())
        return false;
    device_->BeginScene();
    return true;
}

bool DirectXEngine::EndSceneInternal() {
    device_->EndScene();
    return SUCCEEDED(device_->Present(nullptr, nullptr, nullptr, nullptr));
}

void DirectXEngine::ClearSceneInternal(uint32_t color) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, ToD3DColor(color), 1.0f, 0);
}

// Angle and rotate are ignored: this back end draws no rotated rectangles.
void DirectXEngine::RenderRectangleInternal(uint32_t color, float x, float y, float w, float h, float, bool) {
    ScreenVertex vertices[4];
    RectangleStrip(ToD3DColor(color), x, y, w, h, vertices);
    AppendStripTriangles(vertices, queue_.For(nullptr));
}

void DirectXEngine::RenderTriangleInternal(uint32_t color1, uint32_t color2, uint32_t color3, float x1, float y1,
                                           float x2, float y2, float x3, float y3) {
    const uint32_t colors[3] = {ToD3DColor(color1), ToD3DColor(color2), ToD3DColor(color3)};
    const float points[6] = {x1, y1, x2, y2, x3, y3};
    ScreenVertex vertices[3];
    TriangleVertices(colors, points, vertices);
    std::vector<ScreenVertex>& list = queue_.For(nullptr);
    list.insert(list.end(), vertices, vertices + 3);
}

void DirectXEngine::DrawSprite(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                               float textureHeight, float sourceX, float sourceY, float sourceWidth,
                               float sourceHeight, const uint32_t colors[4]) {
    // A sprite whose texture could not be made draws nothing rather than a
    // blank quad.
    if (!sprite || !sprite->object)
        return;
    ScreenVertex vertices[4];
    SpriteStrip(x, y, w, h, SourceTexCoords(textureWidth, textureHeight, sourceX, sourceY, sourceWidth, sourceHeight),
                colors, vertices);
    AppendStripTriangles(vertices, queue_.For(sprite));
}

// Angle and rotate are ignored: no rotated sprites on this back end.
void DirectXEngine::RenderSpriteInternal(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                         float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                         float sourceHeight, float, bool) {
    const uint32_t tint = Tint();
    const uint32_t colors[4] = {tint, tint, tint, tint};
    DrawSprite(sprite, x, y, w, h, textureWidth, textureHeight, sourceX, sourceY, sourceWidth, sourceHeight, colors);
}

void DirectXEngine::RenderSpriteGradientInternal(Sprite* sprite, float x, float y, float w, float h,
                                                 float textureWidth, float textureHeight, float sourceX,
                                                 float sourceY, float sourceWidth, float sourceHeight,
                                                 uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                                 uint32_t bottomRight) {
    const uint32_t colors[4] = {ToD3DColor(topLeft), ToD3DColor(topRight), ToD3DColor(bottomLeft),
                                ToD3DColor(bottomRight)};
    DrawSprite(sprite, x, y, w, h, textureWidth, textureHeight, sourceX, sourceY, sourceWidth, sourceHeight, colors);
}

// The whole batch, a line of text, joins the queue at once: at most one draw
// call however long the text is, and none of its own when the text before it
// used the same font.
void DirectXEngine::RenderSpriteBatchInternal(Sprite* sprite, const BatchQuad* quads, int count) {
    if (!sprite || !sprite->object || count <= 0)
        return;
    BatchTriangles(quads, count, Tint(), batchVertices_);
    std::vector<ScreenVertex>& list = queue_.For(sprite);
    list.insert(list.end(), batchVertices_.begin(), batchVertices_.end());
}

void DirectXEngine::DrawWaitingInternal() { queue_.Flush(); }

// Under Wine the device runs its commands on a thread of its own (the
// command stream, on unless csmt is switched off), and a present there talks
// to the X server: a message box made meanwhile on the main thread has
// deadlocked both inside Xlib. The query's answer comes once that thread has
// run everything before it, the last present included.
void DirectXEngine::FinishFramesInternal() {
    if (!device_)
        return;
    IDirect3DQuery9* query = nullptr;
    if (FAILED(device_->CreateQuery(D3DQUERYTYPE_EVENT, &query)))
        return;
    if (SUCCEEDED(query->Issue(D3DISSUE_END))) {
        const DWORD start = ::GetTickCount();
        while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE && ::GetTickCount() - start < kFinishWaitMs)
            ::Sleep(1);
    }
    query->Release();
}

void DirectXEngine::DrawQueued(const Sprite* image, const std::vector<ScreenVertex>& triangles) {
    device_->SetTexture(0, image ? static_cast<IDirect3DTexture9*>(image->object) : nullptr);
    if (vertexBuffer_) {
        // Through our own vertex buffer rather than DrawPrimitiveUP: under
        // Wine, text drawn with DrawPrimitiveUP grew the process heap for
        // good, by about 1 MB for every round of dialogs (tests/wine/hostile).
        DrawFromVertexBuffer(triangles.data(), int(triangles.size()), false);
    } else {
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(triangles.size() / 3), triangles.data(),
                                 sizeof(ScreenVertex));
    }
}

// Each chunk is appended to the vertex buffer and drawn from there. The locks
// never wait: a lock without flags on a range a draw had just read made Wine's
// Direct3D wait for that draw, at every text. The chunk is drawn from vertex 0
// of a stream that starts where it was written: under Wine, draws whose first
// vertex lay all over the buffer had Mesa compile new shader code for as long
// as the client ran, and every compilation left the process heap larger
// (tests/wine/hostile: +50 MB in ten minutes). A device without stream offsets
// draws from the chunk's first vertex in a stream that starts at the buffer's.
void DirectXEngine::DrawFromVertexBuffer(const ScreenVertex* vertices, int count, bool positionsAndColours) {
    for (int chunk : BatchChunks(count)) {
        const VertexSlot slot = NextVertexSlot(vertexBufferUsed_, chunk, kBatchVertices);
        const UINT stride = UINT(sizeof(ScreenVertex));
        void* data = nullptr;
        if (FAILED(vertexBuffer_->Lock(UINT(slot.first) * stride, UINT(chunk) * stride, &data,
                                       slot.discard ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE)))
            break;
        if (positionsAndColours)
            CopyBatchVertices(vertices, chunk, static_cast<ScreenVertex*>(data));
        else
            std::memcpy(data, vertices, size_t(chunk) * stride);
        vertexBuffer_->Unlock();
        vertexBufferUsed_ = slot.first + chunk;
        const UINT first = UINT(slot.first);
        device_->SetStreamSource(0, vertexBuffer_, streamOffsets_ ? first * stride : 0, stride);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, streamOffsets_ ? 0 : first, UINT(chunk / 3));
        vertices += chunk;
    }
    device_->SetStreamSource(0, nullptr, 0, 0);
}

void DirectXEngine::EnableClipperInternal(ClipRect clip) {
    RECT rect = {Truncate(clip.left), Truncate(clip.top), Truncate(clip.right), Truncate(clip.bottom)};
    device_->SetScissorRect(&rect);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
}

void DirectXEngine::DisableClipperInternal() {
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

// Without a buffer target (a reset failed) the game screen is drawn straight
// into the frame, and RenderBufferInternal has nothing to stretch.
void DirectXEngine::BeginBufferInternal() {
    if (!bufferTarget_)
        return;
    device_->SetRenderTarget(0, bufferTarget_);
    // Opaque black, as an opaque black quad over the whole buffer would leave
    // it; a clear costs a fraction of blending a million pixels every frame.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, ToD3DColor(0xFF000000u), 1.0f, 0);
}

void DirectXEngine::EndBufferInternal() {
    if (windowTarget_)
        device_->SetRenderTarget(0, windowTarget_);
}

void DirectXEngine::RenderBufferInternal(float x, float y, float w, float h, float sourceWidth, float sourceHeight) {
    const BackEndHost* host = Host();
    if (!bufferTarget_ || !host)
        return;
    const IntRect destination = BufferDestination(x, y, w, h, host->ClientWidth(), host->ClientHeight());
    const RECT target = {destination.left, destination.top, destination.right, destination.bottom};
    const RECT source = {0, 0, Truncate(sourceWidth), Truncate(sourceHeight)};
    if (!IsStretchable(destination, source.right, source.bottom))
        return;
    if (!stretchTarget_ && FAILED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &stretchTarget_))) {
        stretchTarget_ = nullptr;
        Fail("Failed to get backbuffer. Try enabling \"Don't stretch game screen\" in the options.");
    }
    if (FAILED(device_->StretchRect(bufferTarget_, &source, stretchTarget_, &target, D3DTEXF_LINEAR)))
        Fail("Failed to stretch surface to render target. Try enabling \"Don't stretch game screen\" in the options.");
}

void DirectXEngine::SetNearestFilteringInternal(bool nearest) {
    const DWORD filter = nearest ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
}

// The frame is read from the back buffer before its present (the main loop
// reads at the end of the frame); after the present the discard swap effect
// leaves nothing defined there. The front buffer would be read after the
// present, but under Wine GetFrontBufferData gives a black picture (it reads
// the GL front buffer, which Mesa's software renderer leaves empty), and the
// back buffer holds the game's own pixels, not whatever covers the window.
uint8_t* DirectXEngine::ReadScreenInternal(int x, int y, int w, int h) {
    if (!device_ || w <= 0 || h <= 0)
        return nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return nullptr;
    D3DSURFACE_DESC description = {};
    backBuffer->GetDesc(&description);
    // The copy below reads four bytes a pixel, blue first.
    if (description.Format != D3DFMT_X8R8G8B8 && description.Format != D3DFMT_A8R8G8B8) {
        backBuffer->Release();
        return nullptr;
    }
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device_->CreateOffscreenPlainSurface(description.Width, description.Height, description.Format,
                                                    D3DPOOL_SYSTEMMEM, &surface, nullptr))) {
        backBuffer->Release();
        ShowError("Too bad, creating an offscreen plain surface did not work.");
        return nullptr;
    }
    const HRESULT copied = device_->GetRenderTargetData(backBuffer, surface);
    backBuffer->Release();
    if (FAILED(copied)) {
        surface->Release();
        // The text players know from the front-buffer read this one replaced.
        ShowError("Too bad, getting front buffer data did not work.");
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        surface->Release();
        return nullptr;
    }
    uint8_t* block = new uint8_t[size_t(w) * size_t(h) * 3];
    CopyScreenPixels(static_cast<const uint8_t*>(locked.pBits), locked.Pitch, int(description.Width),
                     int(description.Height), x, y, w, h, block);
    surface->UnlockRect();
    surface->Release();
    return block;
}

void DirectXEngine::GenerateSprite(Sprite* sprite, SpriteRecord* record, bool) {
    if (!sprite || !record || !record->pixels || !device_)
        return;
    ReleaseOldImage(sprite);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device_->CreateTexture(record->width, record->height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      &texture, nullptr))) {
        ShowError("Failed to create sprite texture");
        return;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        // An empty texture would draw as garbage: the sprite stays without one.
        texture->Release();
        return;
    }
    // Texture rows keep the record's order (bottom row first); the texture
    // coordinates account for it.
    const size_t rowBytes = size_t(record->width) * 4;
    for (int row = 0; row < record->height; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * size_t(locked.Pitch), record->Pixel(0, row),
                    rowBytes);
    texture->UnlockRect(0);
    sprite->object = texture;
    AdoptSprite(sprite);
}

void DirectXEngine::ReleaseSpriteInternal(Sprite* sprite) {
    if (!sprite->object)
        return;
    static_cast<IDirect3DTexture9*>(sprite->object)->Release();
}

void DirectXEngine::RenderBatchInternal(const ScreenVertex* vertices, int count) {
    // Fewer than three vertices hold no triangle.
    if (!device_ || !vertexBuffer_ || !vertices || count < 3)
        return;
    device_->SetTexture(0, nullptr);
    // Meshes larger than the buffer are drawn a buffer-full at a time.
    DrawFromVertexBuffer(vertices, count, true);
}
