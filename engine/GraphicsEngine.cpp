/*
 * Each public drawing call here forwards to its virtual ...Internal counterpart. All of them
 * except the unturned rectangles and sprites, gradients and batches first call
 * DrawWaitingInternal, so that quads a back end holds back reach the picture before anything drawn
 * after them. Sprite images are tracked in sprites_: AdoptSprite enters a sprite once a back end
 * has given it an image, and ReleaseSprite frees the image through that back end and detaches the
 * sprite. The counters read by LiveSprites, SpritesMade, SpritesFreed and FramesPresented change
 * only in these calls and in EndScene.
 */
#include "engine/GraphicsEngine.h"

// By the time this base destructor runs, virtual calls reach the base bodies, so the loop frees no
// back-end object; it only detaches sprites still in the set.
GraphicsEngine::~GraphicsEngine() { ReleaseAllSprites(); }

bool GraphicsEngine::SetSettings() { return true; }
void GraphicsEngine::GenerateSprite(Sprite*, SpriteRecord*, bool) {}
void GraphicsEngine::SetColor(uint32_t) {}

// No flush here: before Init a back end has nothing waiting.
bool GraphicsEngine::Init() { return InitInternal(); }

void GraphicsEngine::ClearScene(uint32_t color) {
    DrawWaitingInternal();
    ClearSceneInternal(color);
}

bool GraphicsEngine::BeginScene() {
    DrawWaitingInternal();
    return BeginSceneInternal();
}

void GraphicsEngine::EndScene() {
    DrawWaitingInternal();
    // Counted only when the back end reports that the present was taken, so a lost device or a
    // failed blit adds nothing.
    if (EndSceneInternal())
        ++framesPresented_;
}

// A turned rectangle or sprite is no quad that waits (OpenGL draws it at once
// through its matrix); a triangle is none either.
void GraphicsEngine::RenderRectangle(uint32_t color, float x, float y, float w, float h, float angle, bool rotate) {
    // An unturned rectangle may join the back end's queue, so what waits must not be drawn ahead
    // of it.
    if (rotate)
        DrawWaitingInternal();
    RenderRectangleInternal(color, x, y, w, h, angle, rotate);
}

void GraphicsEngine::RenderTriangle(uint32_t color1, uint32_t color2, uint32_t color3, float x1, float y1, float x2,
                                    float y2, float x3, float y3) {
    DrawWaitingInternal();
    RenderTriangleInternal(color1, color2, color3, x1, y1, x2, y2, x3, y3);
}

void GraphicsEngine::RenderSprite(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                  float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                  float sourceHeight, float angle, bool rotate) {
    if (rotate)
        DrawWaitingInternal();
    RenderSpriteInternal(sprite, x, y, w, h, textureWidth, textureHeight, sourceX, sourceY, sourceWidth,
                         sourceHeight, angle, rotate);
}

void GraphicsEngine::RenderSpriteGradient(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                          float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                          float sourceHeight, uint32_t topLeft, uint32_t topRight,
                                          uint32_t bottomLeft, uint32_t bottomRight) {
    // No flush, because a gradient quad is one the back end may queue.
    RenderSpriteGradientInternal(sprite, x, y, w, h, textureWidth, textureHeight, sourceX, sourceY, sourceWidth,
                                 sourceHeight, topLeft, topRight, bottomLeft, bottomRight);
}

void GraphicsEngine::RenderSpriteBatch(Sprite* sprite, const BatchQuad* quads, int count) {
    RenderSpriteBatchInternal(sprite, quads, count);
}

void GraphicsEngine::EnableClipper(ClipRect clip) {
    DrawWaitingInternal();
    EnableClipperInternal(clip);
}

void GraphicsEngine::DisableClipper() {
    DrawWaitingInternal();
    DisableClipperInternal();
}

void GraphicsEngine::BeginBuffer() {
    DrawWaitingInternal();
    BeginBufferInternal();
}

void GraphicsEngine::EndBuffer() {
    DrawWaitingInternal();
    EndBufferInternal();
}

void GraphicsEngine::RenderBuffer(float x, float y, float w, float h, float sourceWidth, float sourceHeight) {
    PrepareStretchInternal(sourceWidth, sourceHeight);
    DrawWaitingInternal();
    RenderBufferInternal(x, y, w, h, sourceWidth, sourceHeight);
}

void GraphicsEngine::SetNearestFiltering(bool nearest) {
    DrawWaitingInternal();
    SetNearestFilteringInternal(nearest);
}

uint8_t* GraphicsEngine::ReadScreen(int x, int y, int w, int h) {
    DrawWaitingInternal();
    return ReadScreenInternal(x, y, w, h);
}

void GraphicsEngine::RenderBatch(const ScreenVertex* vertices, int count) {
    DrawWaitingInternal();
    RenderBatchInternal(vertices, count);
}

void GraphicsEngine::ReleaseSprite(Sprite* sprite) {
    // A sprite with no engine, or one made by another engine, is left alone; since the engine
    // field is cleared below, a second release of the same sprite returns here.
    if (!sprite || sprite->engine != this)
        return;
    // Quads of its image may still wait.
    DrawWaitingInternal();
    ReleaseSpriteInternal(sprite);
    // After this erase the sprite no longer counts in LiveSprites, and ReleaseAllSprites stops
    // visiting it.
    sprites_.erase(sprite);
    ++spritesFreed_;
    // Clearing every back-end field, the engine included, means a later ReleaseOldImage on this
    // sprite does nothing.
    sprite->handle = 0;
    sprite->object = nullptr;
    sprite->surface = 0;
    sprite->engine = nullptr;
}

// Not after DrawWaitingInternal: the quads that wait are the client's own
// memory, which no thread of the driver reads; drawing them would only hand
// the driver more work to wait for.
void GraphicsEngine::FinishFrames() { FinishFramesInternal(); }

void GraphicsEngine::ReleaseOldImage(Sprite* sprite) {
    // Goes through the engine that made the image, so a texture of an old back end is freed by
    // that back end and not by the one about to replace it.
    if (sprite && sprite->engine)
        sprite->engine->ReleaseSprite(sprite);
}

void GraphicsEngine::AdoptSprite(Sprite* sprite) {
    // An image held by another engine is freed there first, because this set can only release
    // images this engine made.
    if (sprite->engine && sprite->engine != this)
        sprite->engine->ReleaseSprite(sprite);
    sprite->engine = this;
    sprites_.insert(sprite);
    ++spritesMade_;
}

void GraphicsEngine::ReleaseAllSprites() {
    // Takes begin() afresh on each pass because ReleaseSprite erases the sprite, which would
    // invalidate a running iterator.
    while (!sprites_.empty())
        ReleaseSprite(*sprites_.begin());
}

// The base queues nothing, so there is nothing to draw.
void GraphicsEngine::DrawWaitingInternal() {}
void GraphicsEngine::PrepareStretchInternal(float, float) {}
// Fails, so an engine with no back end behind it never counts as started.
bool GraphicsEngine::InitInternal() { return false; }
void GraphicsEngine::ClearSceneInternal(uint32_t) {}
bool GraphicsEngine::BeginSceneInternal() { return false; }
// Returns false, so FramesPresented stays at zero for a back end that presents nothing.
bool GraphicsEngine::EndSceneInternal() { return false; }
void GraphicsEngine::RenderRectangleInternal(uint32_t, float, float, float, float, float, bool) {}
void GraphicsEngine::RenderTriangleInternal(uint32_t, uint32_t, uint32_t, float, float, float, float, float, float) {}
void GraphicsEngine::RenderSpriteInternal(Sprite*, float, float, float, float, float, float, float, float, float,
                                          float, float, bool) {}
void GraphicsEngine::RenderSpriteGradientInternal(Sprite*, float, float, float, float, float, float, float, float,
                                                  float, float, uint32_t, uint32_t, uint32_t, uint32_t) {}
void GraphicsEngine::RenderSpriteBatchInternal(Sprite*, const BatchQuad*, int) {}
void GraphicsEngine::RenderBatchInternal(const ScreenVertex*, int) {}
void GraphicsEngine::EnableClipperInternal(ClipRect) {}
void GraphicsEngine::DisableClipperInternal() {}
void GraphicsEngine::BeginBufferInternal() {}
void GraphicsEngine::EndBufferInternal() {}
void GraphicsEngine::RenderBufferInternal(float, float, float, float, float, float) {}
void GraphicsEngine::SetNearestFilteringInternal(bool) {}
// Null is what callers of ReadScreen test for to learn that the screen cannot be read.
uint8_t* GraphicsEngine::ReadScreenInternal(int, int, int, int) { return nullptr; }
void GraphicsEngine::ReleaseSpriteInternal(Sprite*) {}
void GraphicsEngine::FinishFramesInternal() {}
