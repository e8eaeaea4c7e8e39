/*
 * Paints the three 12 x 12 title-bar icons from character pictures. Each public function builds
 * its picture with FromPicture, giving only 'o' a colour, and passes it to Put, which writes it
 * into the caller's image. The caller must size the image first: Put refuses a picture of any
 * other size, and the function then returns false with the image left as it was.
 */
#include "tools/gfxgen/TitleBarSprites.h"

#include "tools/gfxgen/Paint.h"

namespace {

// Replaces the whole image rather than painting over it, so nothing it held survives; on a size
// mismatch, such as a 16 x 16 image, it returns false before writing anything.
bool Put(GfxImage& image, const GfxImage& picture) {
    if (picture.width != image.width || picture.height != image.height)
        return false;
    image = picture;
    return true;
}

// The only colour used by all three icons, so changing it recolours them together.
const uint32_t kLight = Rgba(215, 215, 215);

}  // namespace

// Centred, with bars of one size: each of these stands for both ways of a
// button that shrinks or grows something.
bool DrawMinusIcon(GfxImage& image) {
    // The bar fills columns 2 to 9 of rows 5 and 6, the same bar the plus draws.
    return Put(image, FromPicture(
                          {
                              "............",
                              "............",
                              "............",
                              "............",
                              "............",
                              "..oooooooo..",
                              "..oooooooo..",
                              "............",
                              "............",
                              "............",
                              "............",
                              "............",
                          },
                          {{'o', kLight}}));
}

bool DrawPlusIcon(GfxImage& image) {
    // Adds a stem two columns wide (columns 5 and 6, rows 2 to 9) to the minus's bar, crossing it
    // at the same centre.
    return Put(image, FromPicture(
                          {
                              "............",
                              "............",
                              ".....oo.....",
                              ".....oo.....",
                              ".....oo.....",
                              "..oooooooo..",
                              "..oooooooo..",
                              ".....oo.....",
                              ".....oo.....",
                              ".....oo.....",
                              "............",
                              "............",
                          },
                          {{'o', kLight}}));
}

// A dot at rows 1 and 2, above a stem with a flag at its top and a foot four pixels wide at row 9.
bool DrawSideIconButton(GfxImage& image) {
    return Put(image, FromPicture(
                          {
                              "............",
                              ".....oo.....",
                              ".....oo.....",
                              "............",
                              "....ooo.....",
                              ".....oo.....",
                              ".....oo.....",
                              ".....oo.....",
                              ".....oo.....",
                              "....oooo....",
                              "............",
                              "............",
                          },
                          {{'o', kLight}}));
}
