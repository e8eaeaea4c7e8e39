// The field's one mapping between screen points and view squares: every
// screen pixel of the field names the square whose picture pixels it shows,
// at every tile size and every point of a step, and a creature's square is
// the one its marks are drawn in, right and bottom edges left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "world/FieldGeometry.h"

namespace {

const int kLeft = 100;
const int kTop = 50;

// The picture pixel under the centre of a screen pixel, the way the
// stretched buffer is sampled, worked out in floating point.
int PictureUnderCentre(int offset, int tile) { return int(std::floor((offset + 0.5) * 32.0 / tile)); }

TEST(FieldGeometry, AScreenPixelShowsThePicturePixelUnderItsCentre) {
    for (int tile : {1, 7, 20, 31, 32, 33, 45, 58, 64, 97}) {
        SCOPED_TRACE(tile);
        // Square tiles in x, another size in y: the two axes are apart.
        const FieldGeometry field(kLeft, kTop, tile, tile + 3, 0, 0);
        for (int x = kLeft - 3 * tile; x < kLeft + 20 * tile; ++x)
            ASSERT_EQ(field.PictureX(x), PictureUnderCentre(x - kLeft, tile)) << "x " << x;
        for (int y = kTop - 3 * tile; y < kTop + 16 * tile; ++y)
            ASSERT_EQ(field.PictureY(y), PictureUnderCentre(y - kTop, tile + 3)) << "y " << y;
        // ScreenX names the first screen pixel of a picture pixel or beyond.
        for (int p = -64; p <= 608; ++p) {
            ASSERT_GE(field.PictureX(field.ScreenX(p)), p) << p;
            ASSERT_LT(field.PictureX(field.ScreenX(p) - 1), p) << p;
            ASSERT_GE(field.PictureY(field.ScreenY(p)), p) << p;
            ASSERT_LT(field.PictureY(field.ScreenY(p) - 1), p) << p;
        }
    }
}

// Unstretched, the picture is the screen pixel for pixel, on both sides of
// the field's corner.
TEST(FieldGeometry, AtThirtyTwoPixelsThePictureIsTheScreen) {
    const FieldGeometry field(kLeft, kTop, 32, 32, -16, 16);
    for (int offset = -100; offset < 700; ++offset) {
        ASSERT_EQ(field.PictureX(kLeft + offset), offset);
        ASSERT_EQ(field.PictureY(kTop + offset), offset);
        ASSERT_EQ(field.ScreenX(offset), kLeft + offset);
    }
    EXPECT_EQ(field.SquareRect(3, 2).left, kLeft + 3 * 32 + 16);
    EXPECT_EQ(field.SquareRect(3, 2).top, kTop + 2 * 32 - 16);
}

// Every pixel of the field lies in the drawn rectangle of the square it
// names and in no neighbour's; the squares of a row tile the field without
// gaps or overlaps, whatever the scroll of a step; outside the field there
// is no square.
TEST(FieldGeometry, EveryPixelOfTheFieldLiesInTheSquareItNames) {
    for (int tile : {1, 20, 31, 32, 33, 58, 97}) {
        for (int scroll = -32; scroll <= 32; ++scroll) {
            SCOPED_TRACE(std::to_string(tile) + " scroll " + std::to_string(scroll));
            const FieldGeometry field(kLeft, kTop, tile, tile, scroll, -scroll);
            const PixelRect bounds = field.Bounds();
            ASSERT_EQ(bounds.right, kLeft + 17 * tile);
            ASSERT_EQ(bounds.bottom, kTop + 13 * tile);
            const int y = kTop + 6 * tile + tile / 2;
            int column = 0, row = 0;
            for (int x = bounds.left; x < bounds.right; ++x) {
                ASSERT_TRUE(field.SquareAt(x, y, column, row)) << x;
                ASSERT_TRUE(field.SquareRect(column, row).Contains(x, y)) << x;
                ASSERT_FALSE(field.SquareRect(column - 1, row).Contains(x, y)) << x;
                ASSERT_FALSE(field.SquareRect(column + 1, row).Contains(x, y)) << x;
            }
            const int x = kLeft + 8 * tile + tile / 2;
            for (int yy = bounds.top; yy < bounds.bottom; ++yy) {
                ASSERT_TRUE(field.SquareAt(x, yy, column, row)) << yy;
                ASSERT_TRUE(field.SquareRect(column, row).Contains(x, yy)) << yy;
                ASSERT_FALSE(field.SquareRect(column, row - 1).Contains(x, yy)) << yy;
                ASSERT_FALSE(field.SquareRect(column, row + 1).Contains(x, yy)) << yy;
            }
            int width = 0;
            for (int c = -1; c <= 17; ++c) {
                const PixelRect square = field.SquareRect(c, 6);
                if (square.Empty())
                    continue;
                width += square.Width();
                const PixelRect next = field.SquareRect(c + 1, 6);
                if (!next.Empty()) {
                    ASSERT_EQ(square.right, next.left) << c;
                }
            }
            EXPECT_EQ(width, 17 * tile);
            for (const auto& outside : {std::make_pair(bounds.left - 1, y), std::make_pair(bounds.right, y),
                                        std::make_pair(x, bounds.top - 1), std::make_pair(x, bounds.bottom)})
                EXPECT_FALSE(field.SquareAt(outside.first, outside.second, column, row));
        }
    }
}

// A point left of or above the picture's origin lies in square -1: a
// division toward zero would give the strip at the field's edge to square 0.
TEST(FieldGeometry, TheEdgeStripOfAStepBelongsToTheSquareBeyondTheView) {
    const struct {
        int tile;
        int scroll;
        int offset;  // from the field's corner, in x and y alike
        int square;
    } cases[] = {
        {32, -16, 0, -1},  {32, -16, 15, -1}, {32, -16, 16, 0},  {32, -1, 0, -1},
        {58, -16, 0, -1},  {58, -16, 28, -1}, {58, -16, 29, 0},  {58, 16, 0, 0},
        {58, 16, 28, 0},   {58, 16, 29, 1},   {32, 16, 543, 17}, {58, 16, 17 * 58 - 1, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tile) + " scroll " + std::to_string(c.scroll) + " at " +
                     std::to_string(c.offset));
        const FieldGeometry field(kLeft, kTop, c.tile, c.tile, c.scroll, c.scroll);
        int column = 99, row = 99;
        ASSERT_TRUE(field.SquareAt(kLeft + c.offset, kTop + std::min(c.offset, 12 * c.tile), column, row));
        EXPECT_EQ(column, c.square);
        if (c.offset < 13 * c.tile) {
            EXPECT_EQ(row, c.square);
        }
    }
}

// A creature's square is its view square moved by its walk and lifted 8
// picture pixels up and left a level, as its marks are drawn; its right and
// bottom edges are one past its last pixel, and it is cut to the field.
TEST(FieldGeometry, ACreaturesSquareIsWhereItsMarksAreDrawn) {
    const struct {
        const char* name;
        int tile, scrollX, scrollY;
        int column, row, walkX, walkY, elevation;
        PixelRect expected;  // from the field's corner
    } cases[] = {
        {"32, standing", 32, 0, 0, 9, 7, 0, 0, 0, {288, 224, 320, 256}},
        {"58, standing", 58, 0, 0, 9, 7, 0, 0, 0, {522, 406, 580, 464}},
        {"58, the view scrolled half a square", 58, -16, 0, 8, 7, 0, 0, 0, {493, 406, 551, 464}},
        {"58, half a step east", 58, 0, 0, 10, 7, -16, 0, 0, {551, 406, 609, 464}},
        {"32, lifted once", 32, 0, 0, 9, 7, 0, 0, 1, {280, 216, 312, 248}},
        {"58, lifted twice", 58, 0, 0, 9, 7, 0, 0, 2, {493, 377, 551, 435}},
        {"58, stepping past the right edge", 58, 0, 0, 16, 0, 16, 0, 0, {957, 0, 986, 58}},
        {"32, lifted past the top left corner", 32, 0, 0, 0, 0, 0, 0, 1, {0, 0, 24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldGeometry field(kLeft, kTop, c.tile, c.tile, c.scrollX, c.scrollY);
        const PixelRect square = field.CreatureRect(c.column, c.row, c.walkX, c.walkY, c.elevation);
        EXPECT_EQ(square.left - kLeft, c.expected.left);
        EXPECT_EQ(square.top - kTop, c.expected.top);
        EXPECT_EQ(square.right - kLeft, c.expected.right);
        EXPECT_EQ(square.bottom - kTop, c.expected.bottom);
        EXPECT_TRUE(square.Contains(square.right - 1, square.bottom - 1)) << "its last pixel";
        EXPECT_FALSE(square.Contains(square.right, square.bottom - 1)) << "the first right of it";
        EXPECT_FALSE(square.Contains(square.right - 1, square.bottom)) << "the first below it";
    }
}

// A layout never gives a tile of no pixels; a mapping from one takes it as
// one pixel instead of dividing by zero.
TEST(FieldGeometry, ATileOfNoPixelsCountsAsOne) {
    const FieldGeometry field(kLeft, kTop, 0, -3, 0, 0);
    EXPECT_EQ(field.Bounds().Width(), 17);
    EXPECT_EQ(field.Bounds().Height(), 13);
    int column = 0, row = 0;
    ASSERT_TRUE(field.SquareAt(kLeft + 16, kTop + 12, column, row));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(16, 12));
}

}  // namespace
