// The DirectDraw back end's arithmetic: colour packing, the blit rectangles,
// clip regions, the error box text and colour-keyed sprite pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/DirectDrawMath.h"

namespace {

// Eight bits a channel with red highest, so red 0x12, green 0x34 and blue 0x56 pack to 0x123456.
const PixelMasks kRgb32 = {0xFF0000, 0x00FF00, 0x0000FF};
// Five bits of red at the top, six of green and five of blue: white fills all sixteen bits as
// 0xFFFF.
const PixelMasks kRgb565 = {0xF800, 0x07E0, 0x001F};
// Five bits a channel with the top bit of the sixteen unused, so red plus blue gives 0x7C1F.
const PixelMasks kRgb555 = {0x7C00, 0x03E0, 0x001F};

// Each channel keeps only as many of its top bits as its mask holds, moved into the mask's place.
// For grey 0x80 in 5-6-5, red 0x80 keeps five bits to give 0x10 at bit 11, green keeps six to give
// 0x20 at bit 5, and blue gives 0x10. For 0x07, 0x03, 0x07 those top bits are all zero, so the
// result is 0.
TEST(DirectDrawMath, ColoursArePackedIntoTheSurfaceFormat) {
    const struct {
        uint8_t r, g, b;
        PixelMasks masks;
        uint32_t expected;
    } cases[] = {
        {0x12, 0x34, 0x56, kRgb32, 0x123456},
        {255, 255, 255, kRgb565, 0xFFFF},
        {0x80, 0x80, 0x80, kRgb565, 0x10u << 11 | 0x20u << 5 | 0x10u},  // top bits kept
        {0x07, 0x03, 0x07, kRgb565, 0},                                  // below one step of each channel
        {255, 0, 255, kRgb555, 0x7C1F},
        {0x12, 0x34, 0x56, {0x0000FF, 0x00FF00, 0xFF0000}, 0x563412},   // blue-green-red order
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToSurfaceColor(c.r, c.g, c.b, c.masks), c.expected) << std::hex << c.expected;
}

// A channel whose mask is zero adds no bits, so the call must return 0 for an all-zero mask set.
// HasRgbMasks needs all three masks non-zero: one zero green mask is enough to fail.
TEST(DirectDrawMath, AZeroMaskAddsNothingInsteadOfHanging) {
    EXPECT_EQ(ToSurfaceColor(255, 255, 255, PixelMasks{}), 0u);
    EXPECT_EQ(ToSurfaceColor(0x12, 0x34, 0x56, {0xFF0000, 0, 0xFF}), 0x120056u);
    EXPECT_FALSE(HasRgbMasks(PixelMasks{}));
    EXPECT_FALSE(HasRgbMasks({0xFF0000, 0, 0xFF}));
    EXPECT_TRUE(HasRgbMasks(kRgb565));
}

// The key is 255, 0, 255 packed like any colour: 0xF800 | 0x001F in 5-6-5.
TEST(DirectDrawMath, TheColourKeyIsFullMagenta) {
    EXPECT_EQ(ColorKey(kRgb32), 0xFF00FFu);
    EXPECT_EQ(ColorKey(kRgb565), 0xF81Fu);
    EXPECT_EQ(ColorKey(kRgb565), ToSurfaceColor(255, 0, 255, kRgb565));
}

// The value is read with alpha in the top byte. It counts only when red, green and blue are all
// zero and alpha is below 0xFF: 0xFE000000 counts, 0xFF000000 is opaque, and 0x80000001 has blue
// 1.
TEST(DirectDrawMath, OnlyBlackThatIsNotOpaqueIsTranslucentBlack) {
    EXPECT_TRUE(IsTranslucentBlack(0x80000000u));
    EXPECT_TRUE(IsTranslucentBlack(0x00000000u));
    EXPECT_TRUE(IsTranslucentBlack(0xFE000000u));
    EXPECT_FALSE(IsTranslucentBlack(0xFF000000u));
    EXPECT_FALSE(IsTranslucentBlack(0x80808080u));
    EXPECT_FALSE(IsTranslucentBlack(0x80000001u));
}

// Each of x, y, w and h is truncated before right = x + w and bottom = y + h are formed, and the
// result is then cut to the view. For 10.9, 5.5, 20.9, 5 this gives 10, 5, 10 + 20 = 30, 5 + 5 =
// 10. A rectangle wholly outside the view returns false, and fill is only compared when the call
// returns true.
TEST(DirectDrawMath, RectanglesAreCutToTheView) {
    const IntRect view = {0, 0, 800, 600};
    const struct {
        float x, y, w, h;
        bool drawn;
        IntRect fill;
    } cases[] = {
        {-10, -10, 30, 30, true, {0, 0, 20, 20}},
        {10.9f, 5.5f, 20.9f, 5, true, {10, 5, 30, 10}},  // each value truncated
        {780, 590, 100, 100, true, {780, 590, 800, 600}},
        {900, 0, 10, 10, false, {}},
        {0, 700, 10, 10, false, {}},
        {-50, 0, 10, 10, false, {}},
    };
    for (const auto& c : cases) {
        IntRect fill;
        EXPECT_EQ(ClipRectangle(c.x, c.y, c.w, c.h, view, fill), c.drawn) << c.x << "," << c.y;
        if (c.drawn) {
            EXPECT_EQ(fill, c.fill) << c.x << "," << c.y;
        }
    }
}

// A sprite is skipped when its right or bottom edge is below zero (-40 + 32 = -8, -33 + 32 = -1).
// A sprite that is only partly left of the view keeps its negative left of -20 and its whole
// source rectangle.
TEST(DirectDrawMath, SpritesWhollyLeftOrAboveTheViewAreSkipped) {
    const IntRect view = {0, 0, 800, 600};
    IntRect destination, source;
    EXPECT_FALSE(SpriteBlitRects(-40, 0, 32, 32, 0, 0, 32, 32, view, destination, source));
    EXPECT_FALSE(SpriteBlitRects(0, -33, 32, 32, 0, 0, 32, 32, view, destination, source));
    ASSERT_TRUE(SpriteBlitRects(-20, 5, 32, 32, 0, 0, 32, 32, view, destination, source));
    EXPECT_EQ(destination, (IntRect{-20, 5, 12, 37}));
    EXPECT_EQ(source, (IntRect{0, 0, 32, 32}));
    // A negative source size gives the same rectangle in the right order.
    ASSERT_TRUE(SpriteBlitRects(10, 10, 64, 16, 16, 8, -16, -8, view, destination, source));
    EXPECT_EQ(source, (IntRect{0, 0, 16, 8}));
    EXPECT_EQ(destination, (IntRect{10, 10, 74, 26}));
}

// The twelve words are the header and the one rectangle: header size 32, type 1 for rectangles, a
// count of 1, 16 bytes of rectangle data, then the bounds, then the rectangle, which equals the
// bounds.
TEST(DirectDrawMath, RegionIsAnRgnDataOfOneRectangle) {
    const OneRectRegion region = MakeRegion({5, 6, 800, 600});
    uint32_t words[12];
    std::memcpy(words, &region, sizeof words);
    const uint32_t expected[12] = {32, 1, 1, 16, 5, 6, 800, 600, 5, 6, 800, 600};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(words[i], expected[i]) << i;
}

// The text is the step, a space, either the table's number for the code or "Unknown Error", then a
// newline and the question. Any code the table does not hold gives "Unknown Error".
TEST(DirectDrawMath, ErrorTextNamesTheStepAndTheErrorNumber) {
    EXPECT_EQ(DirectDrawErrorText("Init(DirectDrawCreate)", 0x887601AEu),
              "Init(DirectDrawCreate) #13\nTry continuing anyway?");
    EXPECT_EQ(DirectDrawErrorText("SetSettings()", 0x12345678u), "SetSettings() Unknown Error\nTry continuing anyway?");
    const struct {
        uint32_t hr;
        const char* number;
    } cases[] = {{0x80004005u, "#1"}, {0x80070057u, "#4"}, {0x887601C2u, "#14"}, {0x80004001u, "#17"},
                 {0x8007000Eu, "#19"}, {0x8876021Cu, "#30"}, {0x88760096u, "Unknown Error"}};
    for (const auto& c : cases)
        EXPECT_STREQ(DirectDrawErrorNumber(c.hr), c.number) << std::hex << c.hr;
}

// A 2 x 2 picture, decoded rows bottom-up: bottom row transparent, then a
// pixel with alpha 1; top row opaque magenta, then an opaque colour.
SpriteRecord TwoByTwo() {
    SpriteRecord record;
    record.width = 2;
    record.height = 2;
    // Four bytes a pixel in blue, green, red, alpha order, with the bottom row first. Bytes 10,
    // 20, 30 therefore pack as 0x1E140A in kRgb32.
    const uint8_t pixels[16] = {0, 0, 0, 0, 10, 20, 30, 1, 255, 0, 255, 255, 0x56, 0x34, 0x12, 255};
    record.pixels.reset(new uint8_t[16]);
    std::memcpy(record.pixels.get(), pixels, 16);
    return record;
}

// Surface row y takes record row height - 1 - y, so the surface gets the top row first. Any pixel
// that is transparent black or opaque magenta is written as the key.
TEST(DirectDrawMath, SpritePixelsAreTurnedTopRowFirstWithTheColourKey) {
    const SpriteRecord record = TwoByTwo();
    const int pitch = 12;  // 8 bytes of pixels and 4 of padding a row
    std::vector<uint8_t> bits(pitch * 2, 0xCC);
    WriteSpritePixels(record, kRgb32, 4, pitch, bits.data());
    auto at = [&](int x, int y) {
        uint32_t value;
        std::memcpy(&value, &bits[size_t(y) * pitch + size_t(x) * 4], 4);
        return value;
    };
    EXPECT_EQ(at(0, 0), 0xFF00FFu);  // opaque magenta is the key: it turns transparent
    EXPECT_EQ(at(1, 0), 0x123456u);
    EXPECT_EQ(at(0, 1), 0xFF00FFu);  // transparent
    EXPECT_EQ(at(1, 1), 0x1E140Au);  // alpha 1 is drawn fully opaque
    EXPECT_EQ(bits[8], 0xCC);        // the padding is left alone
    EXPECT_EQ(bits[pitch + 8], 0xCC);
}

// Two bytes a pixel and a pitch of 4 leave no padding. The words are read low byte first.
TEST(DirectDrawMath, SpritePixelsFitSixteenBitSurfaces) {
    const SpriteRecord record = TwoByTwo();
    std::vector<uint8_t> bits(8, 0);
    WriteSpritePixels(record, kRgb565, 2, 4, bits.data());
    const uint16_t top0 = uint16_t(bits[0] | bits[1] << 8);
    const uint16_t top1 = uint16_t(bits[2] | bits[3] << 8);
    const uint16_t bottom0 = uint16_t(bits[4] | bits[5] << 8);
    EXPECT_EQ(top0, 0xF81F);
    EXPECT_EQ(top1, ToSurfaceColor(0x12, 0x34, 0x56, kRgb565));
    EXPECT_EQ(bottom0, 0xF81F);
}

}  // namespace

// Ask says whether the box is shown for a step's failure in a frame, and Continued records a
// "continue" answer for that step. A step stays quiet while it fails in the same or the very next
// frame, as with frames 1 to 4. Skipping frame 3 makes frame 4 ask again. Steps are tracked apart.
TEST(DirectDrawMath, AStepContinuedPastStaysQuietWhileItKeepsFailing) {
    struct Failure {
        const char* step;
        uint64_t frame;
        bool asked;  // the box comes; every box is answered "continue"
    };
    const struct {
        const char* name;
        std::vector<Failure> failures;
    } cases[] = {
        {"a blit to the screen that fails in every frame asks once",
         {{"EndSceneInternal()", 1, true}, {"EndSceneInternal()", 2, false}, {"EndSceneInternal()", 3, false},
          {"EndSceneInternal()", 4, false}}},
        {"many failures of one step in a frame ask once",
         {{"RenderSpriteInternal()", 7, true}, {"RenderSpriteInternal()", 7, false},
          {"RenderSpriteInternal()", 8, false}}},
        {"a step that went a frame without failing asks again",
         {{"EndSceneInternal()", 1, true}, {"EndSceneInternal()", 2, false}, {"EndSceneInternal()", 4, true},
          {"EndSceneInternal()", 5, false}}},
        {"another step's failure still asks",
         {{"EndSceneInternal()", 1, true}, {"RenderBufferInternal()", 1, true}, {"EndSceneInternal()", 2, false},
          {"RenderBufferInternal()", 2, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tracker for each case, so nothing carries over from one case to the next.
        RepeatedFailures failures;
        for (const Failure& failure : c.failures) {
            const bool asked = failures.Ask(failure.step, failure.frame);
            EXPECT_EQ(asked, failure.asked) << failure.step << " in frame " << failure.frame;
            // Continued follows only a shown box, as a user's "continue" would.
            if (asked)
                failures.Continued(failure.step);
        }
    }
}
