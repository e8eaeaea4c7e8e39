#pragma once

#include <vector>

#include "engine/BackEndMath.h"
#include "engine/GraphicsEngine.h"
#include "engine/QuadQueue.h"
#include "platform/Win32.h"

// The OpenGL 1.1 back end (engine type 1): immediate mode with a WGL context
// on the main window, window pixels through an orthographic projection with
// the origin at the top-left corner, alpha blending and texturing always on;
// quads wait in a QuadQueue as one vertex array with a colour a corner.
// Unlike the other back ends it draws rotated rectangles and sprites. Its
// off-screen buffer is a 1024 x 1024 texture filled by copying the window's
// pixels after the game screen has been drawn into the window.
class OpenGLEngine : public GraphicsEngine {
public:
    OpenGLEngine() = default;
    ~OpenGLEngine() override;

    bool SetSettings() override;
    void GenerateSprite(Sprite* sprite, SpriteRecord* record, bool nearest) override;
    void SetColor(uint32_t color) override;

protected:
    bool InitInternal() override;
    void ClearSceneInternal(uint32_t color) override;
    bool BeginSceneInternal() override;
    bool EndSceneInternal() override;
    void RenderRectangleInternal(uint32_t color, float x, float y, float w, float h, float angle,
                                 bool rotate) override;
    void RenderTriangleInternal(uint32_t color1, uint32_t color2, uint32_t color3, float x1, float y1, float x2,
                                float y2, float x3, float y3) override;
    void RenderSpriteInternal(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                              float textureHeight, float sourceX, float sourceY, float sourceWidth,
                              float sourceHeight, float angle, bool rotate) override;
    void RenderSpriteGradientInternal(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                      float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                      float sourceHeight, uint32_t topLeft, uint32_t topRight,
                                      uint32_t bottomLeft, uint32_t bottomRight) override;
    void RenderSpriteBatchInternal(Sprite* sprite, const BatchQuad* quads, int count) override;
    void EnableClipperInternal(ClipRect clip) override;
    void DisableClipperInternal() override;
    void BeginBufferInternal() override;
    void EndBufferInternal() override;
    void RenderBufferInternal(float x, float y, float w, float h, float sourceWidth, float sourceHeight) override;
    void SetNearestFilteringInternal(bool nearest) override;
    uint8_t* ReadScreenInternal(int x, int y, int w, int h) override;
    void ReleaseSpriteInternal(Sprite* sprite) override;
    void DrawWaitingInternal() override;
    void PrepareStretchInternal(float sourceWidth, float sourceHeight) override;
    // glFinish.
    void FinishFramesInternal() override;

private:
    HWND Window() const;
    int ClientHeight() const;
    // Undoes what InitInternal made, in reverse order.
    void ReleaseContext();
    // Binds a texture name unless it is bound already.
    void BindTexture(unsigned name);
    void DeleteTexture(unsigned name);
    // Queues quads (four corners each) of a sprite's image (null: none, the
    // rectangles) that share the four corner colours.
    void Queue(const Sprite* image, const QuadCorner* corners, int quads, const uint32_t colors[4]);
    // The queue's draw call: one vertex array with a colour a corner.
    void DrawQueued(const Sprite* image, const std::vector<ColoredCorner>& corners);
    // The window area the off-screen buffer holds goes into its texture when
    // it is first needed: RenderBuffer copies only the part it shows (and the
    // texels around it that filtering reads; PrepareStretchInternal), and
    // anything else that would draw on the window or read it copies the whole
    // buffer first, as the copy at EndBuffer did (DrawWaitingInternal,
    // DrawQueued). Then the window is cleared.
    void CopyBuffer(int width, int height);
    void CopyPendingBuffer();

    HDC deviceContext_ = nullptr;
    HGLRC renderingContext_ = nullptr;
    Sprite* bufferSprite_ = nullptr;
    unsigned boundTexture_ = 0;
    std::vector<QuadCorner> batchCorners_;
    QuadQueue<ColoredCorner> queue_{[this](const Sprite* image, const std::vector<ColoredCorner>& corners) {
        DrawQueued(image, corners);
    }};
    bool bufferCopyPending_ = false;  // EndBuffer came, the copy has not
    // The colour a sprite is multiplied by: the last SetColor, or opaque
    // white after a rectangle, a triangle or a gradient, as glColor4f left it
    // when every quad was drawn alone.
    uint32_t color_ = 0xFFFFFFFFu;
};
