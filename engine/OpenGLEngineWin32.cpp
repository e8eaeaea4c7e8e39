#include "engine/OpenGLEngineWin32.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/BackEndMath.h"
#include "platform/Win32Error.h"

namespace {

// The side of the buffer texture; the game screen's 544 x 416 fits in it.
const int kBufferSize = 1024;

void SetGlColor(uint32_t color) {
    float rgba[4];
    ColorToFloats(color, rgba);
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void SetTextureParameters(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

}  // namespace

OpenGLEngine::~OpenGLEngine() {
    // Nothing more is drawn; what waits goes with the frame, and so does a
    // copy into a buffer texture that is about to go.
    queue_.Drop();
    bufferCopyPending_ = false;
    // Texture names belong to the context: free them while it is current.
    ReleaseAllSprites();
    if (bufferSprite_) {
        if (renderingContext_)
            DeleteTexture(bufferSprite_->handle);
        delete bufferSprite_;
        bufferSprite_ = nullptr;
    }
    ReleaseContext();
}

HWND OpenGLEngine::Window() const { return Host() ? static_cast<HWND>(Host()->WindowHandle()) : nullptr; }
int OpenGLEngine::ClientHeight() const { return Host() ? Host()->ClientHeight() : 0; }

void OpenGLEngine::BindTexture(GLuint name) {
    if (name == boundTexture_)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
}

void OpenGLEngine::DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
    // Deleting the bound name binds 0.
    if (name == boundTexture_)
        boundTexture_ = 0;
}

void OpenGLEngine::ReleaseContext() {
    if (renderingContext_) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(renderingContext_);
        renderingContext_ = nullptr;
    }
    if (deviceContext_) {
        ::ReleaseDC(Window(), deviceContext_);
        deviceContext_ = nullptr;
    }
}

// Every WGL step is checked: a failed start must say so, so that the caller
// can fall back to Direct3D 9 instead of drawing into nothing.
bool OpenGLEngine::InitInternal() {
    HWND window = Window();
    if (!window) {
        failure = "there is no window";
        return false;
    }
    // The step and the system's error code, taken before the release.
    auto fail = [this](const char* step) {
        failure = WithLastError(std::string(step) + " failed");
        ReleaseContext();
        return false;
    };
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;

    deviceContext_ = ::GetDC(window);
    if (!deviceContext_)
        return fail("GetDC");
    const int format = ::ChoosePixelFormat(deviceContext_, &descriptor);
    if (format == 0)
        return fail("ChoosePixelFormat");
    if (!::SetPixelFormat(deviceContext_, format, &descriptor))
        return fail("SetPixelFormat");
    renderingContext_ = wglCreateContext(deviceContext_);
    if (!renderingContext_)
        return fail("wglCreateContext");
    if (!wglMakeCurrent(deviceContext_, renderingContext_))
        return fail("wglMakeCurrent");
    return SetSettings();
}

bool OpenGLEngine::SetSettings() {
    const BackEndHost* host = Host();
    if (!renderingContext_ || !host)
        return false;
    const int width = host->ClientWidth();
    const int height = host->ClientHeight();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows downwards and one unit is one pixel.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
    glClearDepth(1.0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    // Only glDrawArrays reads them (batches); immediate mode does not.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    return true;
}

bool OpenGLEngine::BeginSceneInternal() { return renderingContext_ != nullptr; }

bool OpenGLEngine::EndSceneInternal() { return ::SwapBuffers(deviceContext_) != FALSE; }

// This back end's calls run on the main thread, which also shows the boxes,
// so nothing of it can be on the X connection while a box is made; a driver
// that draws on threads of its own finishes them here all the same.
void OpenGLEngine::FinishFramesInternal() {
    if (renderingContext_)
        glFinish();
}

// The colour also stays the clear colour for EndBufferInternal's clear.
void OpenGLEngine::ClearSceneInternal(uint32_t color) {
    float rgba[4];
    ColorToFloats(color, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGLEngine::SetColor(uint32_t color) { color_ = color; }

void OpenGLEngine::Queue(const Sprite* image, const QuadCorner* corners, int quads, const uint32_t colors[4]) {
    std::vector<ColoredCorner>& list = queue_.For(image);
    for (int i = 0; i < quads; ++i)
        AppendColoredQuad(corners + size_t(i) * 4, colors, list);
}

// The quads that wait were asked for after the buffer's drawing had ended, so
// the buffer's copy comes first.
void OpenGLEngine::DrawQueued(const Sprite* image, const std::vector<ColoredCorner>& corners) {
    CopyPendingBuffer();
    BindTexture(image ? image->handle : 0);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, sizeof(ColoredCorner), corners[0].rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(ColoredCorner), &corners[0].u);
    glVertexPointer(2, GL_FLOAT, sizeof(ColoredCorner), &corners[0].x);
    glDrawArrays(GL_QUADS, 0, GLsizei(corners.size()));
    glDisableClientState(GL_COLOR_ARRAY);
}

void OpenGLEngine::DrawWaitingInternal() {
    CopyPendingBuffer();
    queue_.Flush();
}

// With rotate the rectangle turns by angle degrees about its top-left corner.
// Afterwards the current colour is opaque white.
void OpenGLEngine::RenderRectangleInternal(uint32_t color, float x, float y, float w, float h, float angle,
                                           bool rotate) {
    if (!rotate) {
        // Name 0 has no image, so the quad takes its colour alone.
        const QuadCorner corners[4] = {{0, 0, x, y}, {0, 0, x + w, y}, {0, 0, x + w, y + h}, {0, 0, x, y + h}};
        const uint32_t colors[4] = {color, color, color, color};
        Queue(nullptr, corners, 1, colors);
        color_ = 0xFFFFFFFFu;
        return;
    }
    BindTexture(0);
    SetGlColor(color);
    glPushMatrix();
    glTranslatef(x, y, 0);
    glRotatef(angle, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    glVertex2f(w, h);
    glVertex2f(0, h);
    glEnd();
    glPopMatrix();
    color_ = 0xFFFFFFFFu;
}

void OpenGLEngine::RenderTriangleInternal(uint32_t color1, uint32_t color2, uint32_t color3, float x1, float y1,
                                          float x2, float y2, float x3, float y3) {
    BindTexture(0);
    glBegin(GL_TRIANGLES);
    SetGlColor(color1);
    glVertex2f(x1, y1);
    SetGlColor(color2);
    glVertex2f(x2, y2);
    SetGlColor(color3);
    glVertex2f(x3, y3);
    glEnd();
    color_ = 0xFFFFFFFFu;
}

// No colour is set: the sprite is multiplied by the current colour. With
// rotate, (x, y) is the sprite's centre and it turns about it.
void OpenGLEngine::RenderSpriteInternal(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                        float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                        float sourceHeight, float angle, bool rotate) {
    if (!sprite || !sprite->handle)
        return;
    const TexCoords c = SourceTexCoords(textureWidth, textureHeight, sourceX, sourceY, sourceWidth, sourceHeight);
    QuadCorner corners[4];
    if (!rotate) {
        SpriteQuadCorners(x, y, w, h, c, corners);
        const uint32_t colors[4] = {color_, color_, color_, color_};
        Queue(sprite, corners, 1, colors);
        return;
    }
    BindTexture(sprite->handle);
    SetGlColor(color_);
    glPushMatrix();
    glTranslatef(x, y, 0);
    glRotatef(angle, 0, 0, 1);
    SpriteQuadCorners(-w / 2, -h / 2, w, h, c, corners);
    glBegin(GL_QUADS);
    for (const QuadCorner& corner : corners) {
        glTexCoord2f(corner.u, corner.v);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
    glPopMatrix();
}

void OpenGLEngine::RenderSpriteGradientInternal(Sprite* sprite, float x, float y, float w, float h,
                                                float textureWidth, float textureHeight, float sourceX,
                                                float sourceY, float sourceWidth, float sourceHeight,
                                                uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                                uint32_t bottomRight) {
    if (!sprite || !sprite->handle)
        return;
    const TexCoords c = SourceTexCoords(textureWidth, textureHeight, sourceX, sourceY, sourceWidth, sourceHeight);
    QuadCorner corners[4];
    SpriteQuadCorners(x, y, w, h, c, corners);
    const uint32_t colors[4] = {bottomLeft, topLeft, topRight, bottomRight};
    Queue(sprite, corners, 1, colors);
    color_ = 0xFFFFFFFFu;
}

// The quads of a batch (a line of text) are the very corners single sprites
// get, queued at once: at most one draw call however long the text is, and
// none of its own when the text before it used the same font.
void OpenGLEngine::RenderSpriteBatchInternal(Sprite* sprite, const BatchQuad* quads, int count) {
    if (!sprite || !sprite->handle || count <= 0)
        return;
    BatchQuadCorners(quads, count, batchCorners_);
    const uint32_t colors[4] = {color_, color_, color_, color_};
    Queue(sprite, batchCorners_.data(), count, colors);
}

// The planes are given while the model-view matrix is the identity, so they
// lie in window pixels.
void OpenGLEngine::EnableClipperInternal(ClipRect clip) {
    double planes[4][4];
    ClipPlanes(clip, planes);
    for (int i = 0; i < 4; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void OpenGLEngine::DisableClipperInternal() {
    for (int i = 0; i < 4; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
}

// Drawing keeps going to the window; EndBufferInternal copies it into the
// buffer texture, made here the first time.
void OpenGLEngine::BeginBufferInternal() {
    if (bufferSprite_)
        return;
    bufferSprite_ = new Sprite(kBufferSize, kBufferSize);
    glGenTextures(1, &bufferSprite_->handle);
    BindTexture(bufferSprite_->handle);
    SetTextureParameters(GL_LINEAR);
    std::vector<uint8_t> zeros(size_t(kBufferSize) * kBufferSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kBufferSize, kBufferSize, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, zeros.data());
}

// The buffer's drawing is done; its copy waits for RenderBuffer, which knows
// how much of it is shown.
void OpenGLEngine::EndBufferInternal() {
    if (!bufferSprite_)
        return;
    bufferCopyPending_ = true;
}

// Copies the width x height window area at the window's top-left corner into
// the texels the whole 1024 x 1024 copy gives it (window y counts upwards,
// texture rows too), then clears the window for the stretched copy. Texels
// the copy leaves out keep an older frame's; nothing reads them.
void OpenGLEngine::CopyBuffer(int width, int height) {
    bufferCopyPending_ = false;
    width = std::min(std::max(width, 0), kBufferSize);
    height = std::min(std::max(height, 0), kBufferSize);
    BindTexture(bufferSprite_->handle);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, kBufferSize - height, 0, ClientHeight() - height, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGLEngine::CopyPendingBuffer() {
    if (bufferCopyPending_)
        CopyBuffer(kBufferSize, kBufferSize);
}

// The stretch's filtering reads up to one texel past the shown part.
void OpenGLEngine::PrepareStretchInternal(float sourceWidth, float sourceHeight) {
    if (bufferSprite_ && bufferCopyPending_)
        CopyBuffer(int(std::ceil(sourceWidth)) + 2, int(std::ceil(sourceHeight)) + 2);
}

void OpenGLEngine::RenderBufferInternal(float x, float y, float w, float h, float sourceWidth, float sourceHeight) {
    if (!bufferSprite_)
        return;
    RenderSpriteInternal(bufferSprite_, x, y, w, h, float(kBufferSize), float(kBufferSize), 0, 0, sourceWidth,
                         sourceHeight, 0, false);
}

// Each texture's filter is chosen once, by the nearest flag of GenerateSprite.
void OpenGLEngine::SetNearestFilteringInternal(bool) {}

uint8_t* OpenGLEngine::ReadScreenInternal(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || !renderingContext_)
        return nullptr;
    // Zeroed, since pixels outside the window are not defined by the read.
    uint8_t* block = new uint8_t[size_t(w) * size_t(h) * 3]();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, ClientHeight() - y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, block);
    return block;
}

void OpenGLEngine::GenerateSprite(Sprite* sprite, SpriteRecord* record, bool nearest) {
    if (!sprite || !record || !record->pixels || !renderingContext_)
        return;
    ReleaseOldImage(sprite);
    glGenTextures(1, &sprite->handle);
    BindTexture(sprite->handle);
    SetTextureParameters(nearest ? GL_NEAREST : GL_LINEAR);
    // Row 0 of the texture is the record's first row, the picture's bottom.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, record->width, record->height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 record->pixels.get());
    AdoptSprite(sprite);
}

void OpenGLEngine::ReleaseSpriteInternal(Sprite* sprite) {
    if (!sprite->handle)
        return;
    DeleteTexture(sprite->handle);
}
