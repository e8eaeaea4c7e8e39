#pragma once

#include "engine/gui/PixelRect.h"

// Where the map view's squares lie on the screen and which square a screen
// point shows: the floors draw their squares from PictureSquare and
// PictureCreature, and the clicks, drags, drops, the context menu's
// creatures and the hover mark ask SquareAt and CreatureRect, which invert
// exactly that drawing. A second formula for either side would let the mouse
// name a neighbour of the square the player sees under it.
//
// The floors are drawn as a picture of 17 x 13 squares of 32 pixels (544 x
// 416), scrolled by the followed creature's walk: view square (column, row)
// covers picture pixels column * 32 - scrollX to 32 further, so during a step
// column -1 or 17 (row -1 or 13) shows a strip at the field's edge. At
// 32-pixel tiles the picture is drawn on the screen at the field's corner,
// clipped to the field. At any other size it goes into the back end's buffer,
// which is stretched onto the field's 17 x 13 tiles; a screen pixel then
// belongs to the picture pixel under its centre. That is what OpenGL shows
// (the buffer is a texture on a quad, sampled at each pixel's centre) and
// what Direct3D 9's linear StretchRect shows (it maps centre to centre);
// DirectDraw leaves the stretch to the driver, and Wine's software stretch
// takes the picture pixel under a screen pixel's left and top edge, so there
// a boundary may lie one screen pixel further right or down. At 32 pixels
// all three draw the picture pixel for pixel.
//
// Rectangles are right and bottom exclusive; every division floors, since
// picture coordinates left of and above the field are negative.
class FieldGeometry {
public:
    static constexpr int kSquare = 32;  // a square's side in the picture
    static constexpr int kColumns = 17;
    static constexpr int kRows = 13;
    static constexpr int kPictureWidth = kColumns * kSquare;
    static constexpr int kPictureHeight = kRows * kSquare;
    // Each level of elevation under a creature or an item lifts it this far
    // up and to the left in the picture.
    static constexpr int kLift = 8;

    // left, top: the field's corner on the screen; tileWidth, tileHeight: a
    // square's size there; scrollX, scrollY: the followed creature's walk
    // offset in picture pixels (Creature::WalkOffset at 32).
    FieldGeometry(int left, int top, int tileWidth, int tileHeight, int scrollX, int scrollY);

    // The field on the screen; no point outside it is a map square.
    PixelRect Bounds() const;
    // The view square shown at a screen point (column and row count from the
    // view's top-left square and run from -1 to 17 and 13 while scrolled);
    // false outside the field.
    bool SquareAt(int x, int y, int& column, int& row) const;
    // The screen pixels that show view square (column, row), cut to the field.
    PixelRect SquareRect(int column, int row) const;
    // The screen pixels of a creature's square, as its target marks are drawn
    // (PictureCreature), cut to the field.
    PixelRect CreatureRect(int column, int row, int walkX, int walkY, int elevation) const;

    // Where the floors draw view square (column, row) in the picture.
    PixelRect PictureSquare(int column, int row) const;
    // A creature's square in the picture: its view square moved by its walk
    // offset (Creature::WalkOffset at 32) and lifted by the elevation of what
    // it stands on.
    PixelRect PictureCreature(int column, int row, int walkX, int walkY, int elevation) const;

    // The picture pixel a screen pixel shows (outside the field too).
    int PictureX(int screenX) const;
    int PictureY(int screenY) const;
    // The first screen pixel that shows a picture pixel or one beyond it.
    int ScreenX(int pictureX) const;
    int ScreenY(int pictureY) const;
    // The screen pixels that show a picture rectangle, cut to the field.
    PixelRect ToScreen(const PixelRect& picture) const;

private:
    int left_;
    int top_;
    int tileWidth_;
    int tileHeight_;
    int scrollX_;
    int scrollY_;
};
