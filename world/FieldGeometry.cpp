#include "world/FieldGeometry.h"

namespace {

// Division rounding toward minus infinity (divisor above 0): a point left of
// the picture's origin lies in square -1, not 0.
int FloorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

int CeilDiv(int value, int divisor) { return -FloorDiv(-value, divisor); }

// The picture pixel under the centre of screen pixel `offset` (counted from
// the field's edge) when `tile` screen pixels show kSquare picture pixels:
// floor((offset + 1/2) * kSquare / tile).
int PictureOf(int offset, int tile) {
    return FloorDiv((2 * offset + 1) * FieldGeometry::kSquare, 2 * tile);
}

// The first screen offset whose centre lies at or past picture pixel p: the
// smallest s with (s + 1/2) * kSquare >= p * tile.
int ScreenOf(int picture, int tile) {
    return CeilDiv(2 * picture * tile - FieldGeometry::kSquare, 2 * FieldGeometry::kSquare);
}

}  // namespace

FieldGeometry::FieldGeometry(int left, int top, int tileWidth, int tileHeight, int scrollX, int scrollY)
    : left_(left),
      top_(top),
      // A layout always gives at least one pixel; anything less would divide by zero.
      tileWidth_(tileWidth > 0 ? tileWidth : 1),
      tileHeight_(tileHeight > 0 ? tileHeight : 1),
      scrollX_(scrollX),
      scrollY_(scrollY) {}

PixelRect FieldGeometry::Bounds() const {
    return PixelRect::Sized(left_, top_, kColumns * tileWidth_, kRows * tileHeight_);
}

bool FieldGeometry::SquareAt(int x, int y, int& column, int& row) const {
    if (!Bounds().Contains(x, y))
        return false;
    column = FloorDiv(PictureX(x) + scrollX_, kSquare);
    row = FloorDiv(PictureY(y) + scrollY_, kSquare);
    return true;
}

PixelRect FieldGeometry::SquareRect(int column, int row) const { return ToScreen(PictureSquare(column, row)); }

PixelRect FieldGeometry::CreatureRect(int column, int row, int walkX, int walkY, int elevation) const {
    return ToScreen(PictureCreature(column, row, walkX, walkY, elevation));
}

PixelRect FieldGeometry::PictureSquare(int column, int row) const {
    return PixelRect::Sized(column * kSquare - scrollX_, row * kSquare - scrollY_, kSquare, kSquare);
}

PixelRect FieldGeometry::PictureCreature(int column, int row, int walkX, int walkY, int elevation) const {
    const PixelRect square = PictureSquare(column, row);
    return PixelRect::Sized(square.left + walkX - kLift * elevation, square.top + walkY - kLift * elevation, kSquare,
                            kSquare);
}

int FieldGeometry::PictureX(int screenX) const { return PictureOf(screenX - left_, tileWidth_); }

int FieldGeometry::PictureY(int screenY) const { return PictureOf(screenY - top_, tileHeight_); }

int FieldGeometry::ScreenX(int pictureX) const { return left_ + ScreenOf(pictureX, tileWidth_); }

int FieldGeometry::ScreenY(int pictureY) const { return top_ + ScreenOf(pictureY, tileHeight_); }

PixelRect FieldGeometry::ToScreen(const PixelRect& picture) const {
    const PixelRect shown{ScreenX(picture.left), ScreenY(picture.top), ScreenX(picture.right),
                          ScreenY(picture.bottom)};
    return shown.Within(Bounds());
}
