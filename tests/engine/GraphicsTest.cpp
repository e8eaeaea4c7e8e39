// The drawing facade: size defaults, tiling, boxes, the current colour and the
// frames presented.
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/SpriteStore.h"
#include "tests/support/TestApp.h"

namespace {

// Fixture with three sprite records: 1 is a blank 32 x 32 image, 2 an opaque 32 x 32 one kept in
// sprite, 3 a 0 x 5 image.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() {
        GfxWriter writer;
        writer.Put(1, GfxImage(32, 32));
        GfxImage opaque(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque.Set(x, y, 0xFF336699);
        writer.Put(2, opaque);
        writer.Put(3, GfxImage(0, 5));
        test.LoadSprites(writer);
        // The engine logs this sprite by its handle, 1, not by its record id 2.
        sprite = test.app->sprites->GetSprite(2);
        // Clearing here keeps the sprite's creation out of every test's log.
        test.engine()->Clear();
    }

    TestApp test;
    Graphics& graphics() { return *test.app->graphics; }
    Sprite* sprite = nullptr;
};

// Size defaults to the sprite's 32 x 32 only when width and height are both zero: 0, 10 is passed
// on as it is, and a null sprite logs nothing.
TEST_F(GraphicsTest, SpriteSizeDefaultsNeedBothValuesZero) {
    ASSERT_NE(sprite, nullptr);
    graphics().RenderSprite(sprite, 5, 6);
    graphics().RenderSprite(sprite, 5, 6, 0, 10);
    // A source height of 0 is passed through unchanged; only the drawn size has the both-zero
    // rule.
    graphics().RenderSprite(sprite, 5, 6, 64, 64, 0, 0, 8, 8, 16, 0);
    graphics().RenderSprite(nullptr, 5, 6);
    EXPECT_EQ(test.engine()->Log(),
              (std::vector<std::string>{
                  "RenderSprite(sprite 1, 5, 6, 32, 32, 32, 32, 0, 0, 32, 32, 0, 0)",
                  "RenderSprite(sprite 1, 5, 6, 0, 10, 32, 32, 0, 0, 32, 32, 0, 0)",
                  "RenderSprite(sprite 1, 5, 6, 64, 64, 32, 32, 8, 8, 16, 0, 0, 0)",
              }));
}

// 70 x 40 from (10, 20) gives columns at 10, 42 and 74 and rows at 20 and 52, drawn column by
// column; the last column is 70 - 64 = 6 wide and the last row 40 - 32 = 8 high, with the source
// cut to the same size so nothing is scaled.
TEST_F(GraphicsTest, TiledSpriteCutsTheLastColumnAndRow) {
    graphics().RenderSpriteTiled(sprite, 10, 20, 70, 40);
    EXPECT_EQ(test.engine()->Log(),
              (std::vector<std::string>{
                  "RenderSprite(sprite 1, 10, 20, 32, 32, 32, 32, 0, 0, 32, 32, 0, 0)",
                  "RenderSprite(sprite 1, 10, 52, 32, 8, 32, 32, 0, 0, 32, 8, 0, 0)",
                  "RenderSprite(sprite 1, 42, 20, 32, 32, 32, 32, 0, 0, 32, 32, 0, 0)",
                  "RenderSprite(sprite 1, 42, 52, 32, 8, 32, 32, 0, 0, 32, 8, 0, 0)",
                  "RenderSprite(sprite 1, 74, 20, 6, 32, 32, 32, 0, 0, 6, 32, 0, 0)",
                  "RenderSprite(sprite 1, 74, 52, 6, 8, 32, 32, 0, 0, 6, 8, 0, 0)",
              }));
}

// Zero or negative width, a 0 x 0 sprite, a record that makes no sprite and an unknown id all
// leave the log empty.
TEST_F(GraphicsTest, TilingDrawsNothingForEmptyAreasAndZeroSizedSprites) {
    graphics().RenderSpriteTiled(sprite, 0, 0, 0, 40);
    graphics().RenderSpriteTiled(sprite, 0, 0, -5, 40);
    Sprite empty(0, 0);
    graphics().RenderSpriteTiled(&empty, 0, 0, 100, 100);
    graphics().RenderSkin(3, 0, 0, 100, 100);  // a 0 x 5 record makes no sprite
    graphics().RenderSkin(19999, 0, 0, 100, 100);
    EXPECT_TRUE(test.engine()->calls.empty());
}

// The top and left edges take the first colour, the bottom and right the second, each 1 pixel
// wide; the fill is drawn only when its alpha is not zero, inside the border: 100 - 2 = 98 by 50 -
// 2 = 48 at (11, 21).
TEST_F(GraphicsTest, BoxFillNeedsAlpha) {
    graphics().RenderBox(10, 20, 100, 50, 0xFFFFFFFF, 0xFF000000, 0x00FFFFFF);
    EXPECT_EQ(test.engine()->Log(), (std::vector<std::string>{
                                        "RenderRectangle(0xffffffff, 10, 20, 100, 1)",
                                        "RenderRectangle(0xffffffff, 10, 21, 1, 48)",
                                        "RenderRectangle(0xff000000, 10, 69, 100, 1)",
                                        "RenderRectangle(0xff000000, 109, 21, 1, 48)",
                                    }));
    test.engine()->Clear();
    graphics().RenderBox(10, 20, 100, 50, 0xFFFFFFFF, 0xFF000000, 0x01FFFFFF);
    ASSERT_EQ(test.engine()->calls.size(), 5u);
    EXPECT_EQ(test.engine()->calls[4].text, "RenderRectangle(0x01ffffff, 11, 21, 98, 48)");
}

// The colour is kept by the facade as well as forwarded, so GetColor answers without asking the
// back end.
TEST_F(GraphicsTest, SetColorIsStoredEvenWhenTheBackEndIgnoresIt) {
    graphics().SetColor(0x80112233);
    EXPECT_EQ(graphics().GetColor(), 0x80112233u);
    EXPECT_EQ(test.engine()->Log(), (std::vector<std::string>{"SetColor(0x80112233)"}));
}

// A frame asked for is not a frame shown: only a present the back end
// reports as taken counts, and a back end without a present of its own
// presents nothing.
TEST_F(GraphicsTest, OnlyFramesTheBackEndPresentedAreCounted) {
    // Each frame sets whether the back end takes the present and gives the running count expected
    // after it.
    const struct {
        bool presented;
        uint64_t count;
    } frames[] = {{true, 1}, {false, 1}, {false, 1}, {true, 2}};
    RecordingEngine& engine = *test.engine();
    EXPECT_EQ(engine.FramesPresented(), 0u);
    for (const auto& frame : frames) {
        engine.presentResult = frame.presented;
        ASSERT_TRUE(graphics().BeginScene());
        graphics().EndScene();
        EXPECT_EQ(engine.FramesPresented(), frame.count) << "after a frame presented: " << frame.presented;
    }
    // The base engine's EndScene presents nothing, so its count stays 0.
    GraphicsEngine bare;
    bare.EndScene();
    EXPECT_EQ(bare.FramesPresented(), 0u);
}

// With no engine, BeginScene answers false, and a rectangle draw simply returns.
TEST(GraphicsWithoutEngine, DrawsNothingAndFailsBeginScene) {
    TestApp test(0);
    EXPECT_FALSE(test.app->graphics->BeginScene());
    test.app->graphics->RenderRectangle(0xFFFFFFFF, 0, 0, 10, 10);
}

}  // namespace
