// The draw queue's order: quads of one image wait together and go out in one
// call; a quad of another image, and every operation that is not a queued
// quad, draws what waits first, through the engine's public operations, so
// that a back end cannot draw out of order by forgetting it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Direct3DMath.h"
#include "engine/GraphicsEngine.h"
#include "engine/QuadQueue.h"

namespace {

// A back end that queues as Direct3D 9 and OpenGL do (the vertex is the
// quad's x) and logs its draw calls and everything else that reaches it.
class QueueingEngine : public GraphicsEngine {
public:
    // Every draw call and every other operation that reaches this back end, in the order they
    // arrive.
    std::vector<std::string> log;

    // In the released-sprite case, generating b again logs "Release B" only after b's waiting quad
    // is drawn.
    void GenerateSprite(Sprite* sprite, SpriteRecord*, bool) override {
        ReleaseOldImage(sprite);
        AdoptSprite(sprite);
    }
    // Like a Direct3D device reset: what waited belonged to the lost frame.
    bool SetSettings() override {
        // Drop discards what waits without the draw callback, so the reset case never logs "draw
        // A: 1".
        queue_.Drop();
        log.push_back("Reset");
        return true;
    }

protected:
    // The expected logs show this runs before each operation that is not a queued quad. Flush
    // sends the waiting quads to the callback in one call and logs nothing when none wait.
    void DrawWaitingInternal() override { queue_.Flush(); }
    // This is logged before "draw -: 3", so the stretch is prepared before the waiting quads are
    // drawn.
    void PrepareStretchInternal(float, float) override { log.push_back("PrepareStretch"); }

    bool InitInternal() override { return true; }
    bool BeginSceneInternal() override {
        Note("BeginScene");
        return true;
    }
    bool EndSceneInternal() override {
        Note("EndScene");
        return true;
    }
    void ClearSceneInternal(uint32_t) override { Note("ClearScene"); }
    // A turned rectangle is logged at once and never queued. An unturned one waits under the null
    // image, recorded by its x truncated to int.
    void RenderRectangleInternal(uint32_t, float x, float, float, float, float, bool rotate) override {
        if (rotate)
            Note("TurnedRectangle");
        else
            queue_.For(nullptr).push_back(int(x));
    }
    void RenderTriangleInternal(uint32_t, uint32_t, uint32_t, float, float, float, float, float, float) override {
        Note("Triangle");
    }
    // Same split as rectangles, except that the quad waits under its own sprite.
    void RenderSpriteInternal(Sprite* sprite, float x, float, float, float, float, float, float, float, float,
                              float, float, bool rotate) override {
        if (rotate)
            Note("TurnedSprite");
        else
            queue_.For(sprite).push_back(int(x));
    }
    // A gradient sprite always queues with no turned case, which is how it joins plain sprites of
    // the same image.
    void RenderSpriteGradientInternal(Sprite* sprite, float x, float, float, float, float, float, float, float,
                                      float, float, uint32_t, uint32_t, uint32_t, uint32_t) override {
        queue_.For(sprite).push_back(int(x));
    }
    // Each batch quad becomes its own entry, so a batch of two after sprites at 1 and 2 logs "draw
    // A: 1 2 3 4".
    void RenderSpriteBatchInternal(Sprite* sprite, const BatchQuad* quads, int count) override {
        for (int i = 0; i < count; ++i)
            queue_.For(sprite).push_back(int(quads[i].x));
    }
    void EnableClipperInternal(ClipRect) override { Note("EnableClipper"); }
    void DisableClipperInternal() override { Note("DisableClipper"); }
    void BeginBufferInternal() override { Note("BeginBuffer"); }
    void EndBufferInternal() override { Note("EndBuffer"); }
    void RenderBufferInternal(float, float, float, float, float, float) override { Note("RenderBuffer"); }
    void SetNearestFilteringInternal(bool) override { Note("SetNearestFiltering"); }
    uint8_t* ReadScreenInternal(int, int, int, int) override {
        Note("ReadScreen");
        return nullptr;
    }
    void RenderBatchInternal(const ScreenVertex*, int) override { Note("RenderBatch"); }
    void ReleaseSpriteInternal(Sprite* sprite) override { Note("Release " + Name(sprite)); }
    void FinishFramesInternal() override { Note("FinishFrames"); }

private:
    // A null image is "-", for untextured rectangles. Otherwise the name is the handle as one
    // character, or "(freed)" when the handle is zero.
    static std::string Name(const Sprite* image) {
        if (!image)
            return "-";
        return image->handle ? std::string(1, char(image->handle)) : "(freed)";
    }
    void Note(const std::string& what) { log.push_back(what); }

    // One callback call is one draw call, listing the x of each waiting quad in order. The
    // expected logs show that asking For with a different image first draws what waits: A's 1 and
    // 2 go out before B's 3.
    QuadQueue<int> queue_{[this](const Sprite* image, const std::vector<int>& quads) {
        std::string call = "draw " + Name(image) + ":";
        for (int x : quads)
            call += " " + std::to_string(x);
        log.push_back(call);
    }};
};

// Two 8 x 8 sprites whose handles 'A' and 'B' name them in the log.
struct Fixture {
    QueueingEngine engine;
    Sprite a{8, 8};
    Sprite b{8, 8};

    Fixture() {
        a.handle = 'A';
        b.handle = 'B';
        engine.GenerateSprite(&a, nullptr, false);
        engine.GenerateSprite(&b, nullptr, false);
    }
    // Unturned, so it queues. Its x tells the calls apart in the log.
    void Rect(int x) { engine.RenderRectangle(0xFFFFFFFFu, float(x), 0, 4, 4, 0, false); }
    void Draw(Sprite& s, int x) { engine.RenderSprite(&s, float(x), 0, 8, 8, 8, 8, 0, 0, 8, 8, 0, false); }
};

// Each case starts a fresh Fixture and compares the whole log. The creation of the sprites logs
// nothing the cases expect.
TEST(QuadQueue, WhatWaitsIsDrawnBeforeAnythingThatIsNoQueuedQuad) {
    const struct {
        const char* what;
        std::function<void(Fixture&)> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"quads of one image wait together",
         [](Fixture& f) {
             f.Rect(1);
             f.Rect(2);
             // What waits is drawn before the scene ends, as one call.
             f.engine.EndScene();
         },
         {"draw -: 1 2", "EndScene"}},
        {"a quad of another image draws what waits first (texture switch)",
         [](Fixture& f) {
             f.Draw(f.a, 1);
             f.Draw(f.a, 2);
             f.Draw(f.b, 3);
             f.Rect(4);
             f.Draw(f.a, 5);
             f.engine.EndScene();
         },
         {"draw A: 1 2", "draw B: 3", "draw -: 4", "draw A: 5", "EndScene"}},
        {"gradients and batches of the same image join the sprites",
         [](Fixture& f) {
             f.Draw(f.a, 1);
             f.engine.RenderSpriteGradient(&f.a, 2, 0, 8, 8, 8, 8, 0, 0, 8, 8, 1, 2, 3, 4);
             const BatchQuad quads[2] = {{3, 0, 8, 8, 8, 8, 0, 0, 8, 8}, {4, 0, 8, 8, 8, 8, 0, 0, 8, 8}};
             f.engine.RenderSpriteBatch(&f.a, quads, 2);
             f.engine.EndScene();
         },
         {"draw A: 1 2 3 4", "EndScene"}},
        {"clip",
         [](Fixture& f) {
             f.Rect(1);
             f.engine.EnableClipper(ClipRect{0, 0, 10, 10});
             f.Rect(2);
             f.engine.DisableClipper();
         },
         {"draw -: 1", "EnableClipper", "draw -: 2", "DisableClipper"}},
        {"buffer switch; the stretch makes its part of the buffer ready before what waits is drawn",
         [](Fixture& f) {
             f.Rect(1);
             f.engine.BeginBuffer();
             f.Rect(2);
             f.engine.EndBuffer();
             f.Rect(3);
             // The order is PrepareStretch, then the waiting rectangle 3, then the stretch itself.
             f.engine.RenderBuffer(0, 0, 20, 20, 10, 10);
         },
         {"draw -: 1", "BeginBuffer", "draw -: 2", "EndBuffer", "PrepareStretch", "draw -: 3", "RenderBuffer"}},
        {"clear",
         [](Fixture& f) {
             f.Rect(1);
             f.engine.ClearScene(0);
         },
         {"draw -: 1", "ClearScene"}},
        {"screen read",
         [](Fixture& f) {
             f.Draw(f.a, 1);
             // This back end returns nullptr. delete[] of a null pointer does nothing.
             delete[] f.engine.ReadScreen(0, 0, 4, 4);
         },
         {"draw A: 1", "ReadScreen"}},
        {"frame end and frame start",
         [](Fixture& f) {
             f.Rect(1);
             f.engine.EndScene();
             f.Rect(2);
             f.engine.BeginScene();
         },
         {"draw -: 1", "EndScene", "draw -: 2", "BeginScene"}},
        {"released sprite: its quads are drawn before its image is freed",
         [](Fixture& f) {
             f.Draw(f.a, 1);
             f.engine.ReleaseSprite(&f.a);
             f.Draw(f.b, 2);
             f.engine.GenerateSprite(&f.b, nullptr, false);  // a new image frees the old one
         },
         {"draw A: 1", "Release A", "draw B: 2", "Release B"}},
        {"finishing the frames before a box leaves what waits to the frame, which goes on after the box",
         [](Fixture& f) {
             f.Rect(1);
             // FinishFrames draws nothing, so rectangles 1 and 2 still go out together at
             // EndScene.
             f.engine.FinishFrames();
             f.Rect(2);
             f.engine.EndScene();
         },
         {"FinishFrames", "draw -: 1 2", "EndScene"}},
        {"reset: what waits is dropped, and the next quad starts afresh",
         [](Fixture& f) {
             f.Draw(f.a, 1);
             f.engine.SetSettings();
             f.Draw(f.a, 2);
             f.engine.EndScene();
         },
         {"Reset", "draw A: 2", "EndScene"}},
        {"triangles, turned quads, the light map's mesh and the filter are no queued quads",
         [](Fixture& f) {
             f.Rect(1);
             f.engine.RenderTriangle(0, 0, 0, 0, 0, 1, 0, 0, 1);
             f.Rect(2);
             f.engine.RenderRectangle(0, 0, 0, 4, 4, 45, true);
             f.Rect(3);
             f.engine.RenderSprite(&f.a, 0, 0, 8, 8, 8, 8, 0, 0, 8, 8, 45, true);
             f.Rect(4);
             // A zeroed mesh of one triangle. Only its passing through RenderBatch matters here.
             const ScreenVertex mesh[3] = {};
             f.engine.RenderBatch(mesh, 3);
             f.Rect(5);
             f.engine.SetNearestFiltering(true);
         },
         {"draw -: 1", "Triangle", "draw -: 2", "TurnedRectangle", "draw -: 3", "TurnedSprite", "draw -: 4",
          "RenderBatch", "draw -: 5", "SetNearestFiltering"}},
        {"nothing waits: no draw call of its own",
         [](Fixture& f) {
             // Nothing waits at any step, so the log holds no "draw" entry.
             f.engine.BeginScene();
             f.engine.ClearScene(0);
             f.engine.EnableClipper(ClipRect{});
             f.engine.EndScene();
         },
         {"BeginScene", "ClearScene", "EnableClipper", "EndScene"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.steps(f);
        EXPECT_EQ(f.engine.log, c.expected) << c.what;
    }
}

}  // namespace
