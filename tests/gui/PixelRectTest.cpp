// The rectangle every row, slot and box is drawn in and hit-tested against.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/PixelRect.h"

namespace {

// A row 30 x 20 at (10, 40), as a drawing call places it.
const PixelRect kRow = PixelRect::Sized(10, 40, 30, 20);

TEST(PixelRectTest, APointIsInsideFromTheLeftAndTopEdgeToJustBeforeTheRightAndBottomOne) {
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {10, 40, true},          // the top-left pixel
        {39, 59, true},          // the bottom-right pixel
        {40, 50, false},         // the next cell's first column
        {20, 60, false},         // the next row's first line
        {9, 50, false},          // left of the row
        {20, 39, false},         // above it
        {39.5f, 59.5f, true},    // the mouse between pixels lies in the pixel it falls in
        {9.5f, 50, false},       // ... and left of the row in the pixel left of it
        {-1e9f, -1e9f, false},   // the "no mouse here" sentinel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kRow.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        if (c.x == float(int(c.x)) && c.y == float(int(c.y))) {
            EXPECT_EQ(kRow.Contains(int(c.x), int(c.y)), c.inside) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ((std::vector<int>{kRow.left, kRow.top, kRow.Width(), kRow.Height()}),
              (std::vector<int>{10, 40, 30, 20}));
}

TEST(PixelRectTest, ARowCutToItsClipAnswersOnlyWhereItShows) {
    const PixelRect clip{0, 50, 100, 200};
    const PixelRect shown = kRow.Within(clip);
    EXPECT_EQ((std::vector<int>{shown.left, shown.top, shown.right, shown.bottom}),
              (std::vector<int>{10, 50, 40, 60}));
    EXPECT_FALSE(shown.Contains(20, 45)) << "the part above the clip is nobody's";
    EXPECT_TRUE(shown.Contains(20, 55));
    // Scrolled wholly out of view: empty, and no point finds it.
    const PixelRect gone = kRow.Within(PixelRect{0, 100, 100, 200});
    EXPECT_TRUE(gone.Empty());
    EXPECT_FALSE(gone.Contains(20, 45));
    EXPECT_FALSE(gone.Contains(20, 100));
    const ClipRect drawn = shown.Clip();
    EXPECT_EQ((std::vector<float>{drawn.left, drawn.top, drawn.right, drawn.bottom}),
              (std::vector<float>{10, 50, 40, 60}));
}

}  // namespace
