/*
 * Draws bitmap text from a font sheet laid out as 32 cells per row, one cell per character code
 * from 32 up. Build turns a source image into the sheet, making black transparent and taking alpha
 * from the red channel. It can also re-measure each cell's advance, and it records each cell's ink
 * box through MeasureInk. DrawText sets the colour and queues glyphs through RenderGlyph; they are
 * drawn as one batch on Direct3D or OpenGL, or one sprite call each otherwise. Under DirectDraw,
 * colours are baked into separate sheets kept in colorCache, which SetTint picks or builds; other
 * engines tint through the graphics colour.
 */
#include "engine/Font.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/Graphics.h"
#include "engine/KEngine2.h"

// Default advance of each cell, indexed by character code minus 32; the constructor copies it into
// advances, and Build overwrites them unless keepWidths is set.
const int kBuiltInAdvances[Font::kAdvanceCount] = {
    3,  3,  5,  9,  8,  11, 8, 2,  4,  4,  6,  8,  4,  4,  3,  5,  7,  7, 7,  7,  8,  7,  7,  7,  7,  7,  3,  4, 8,  8,  8,  6,   // 32
    11, 9,  8,  8,  8,  7,  7, 8,  8,  5,  4,  9,  7,  10, 8,  9,  8,  9, 8,  7,  9,  8,  9,  12, 9,  9,  8,  5, 5,  5,  8,  7,   // 64
    4,  7,  7,  6,  7,  7,  6, 7,  7,  3,  4,  8,  3,  11, 7,  7,  7,  7, 5,  6,  6,  7,  8,  10, 8,  8,  6,  7, 2,  7,  8,  7,   // 96
    8,  7,  4,  6,  7,  3,  7, 7,  5,  11, 7,  4,  12, 7,  8,  7,  7,  4, 4,  7,  7,  5,  5,  11, 5,  4,  6,  4, 12, 7,  6,  9,   // 128
    3,  3,  6,  7,  8,  9,  2, 6,  2,  9,  6,  7,  8,  4,  9,  4,  5,  8, 5,  5,  4,  8,  6,  3,  3,  4,  6,  7, 11, 12, 11, 6,   // 160
    9,  9,  9,  9,  9,  9,  12, 8, 7,  7,  7,  7,  3,  3,  5,  5,  9,  8, 9,  9,  9,  9,  9,  7,  10, 8,  8,  8, 8,  9,  8,  8,   // 192
    7,  7,  7,  7,  7,  7,  11, 6, 7,  7,  7,  7,  4,  4,  5,  5,  8,  7, 7,  7,  7,  7,  7,  9,  7,  7,  7,  7, 7,  8,  7,  8,   // 224
    5,  5,  5,  5,  5,  5,  5, 5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5, 5,  5,  5,  5,  5,  5,  5,  5,  5,  5, 5,  5,  5,  5,   // 256
};

Font::Font() { std::copy(kBuiltInAdvances, kBuiltInAdvances + kAdvanceCount, advances); }

Font::~Font() {
    // The cache owns its sheets; the current sheet is freed here only when it
    // is not one of them, so no sheet is released twice.
    if (!IsCached(sheet))
        delete sheet;
    for (CachedSheet& entry : colorCache)
        delete entry.sheet;
}

// With no owner the engine type is 0 and Engine() is null, so the drawing calls below do nothing.
int Font::EngineType() const { return GetOwner() ? GetOwner()->engineType : 0; }

GraphicsEngine* Font::Engine() const { return GetOwner() ? GetOwner()->engine : nullptr; }

bool Font::IsCached(const Sprite* sprite) const {
    return sprite && std::any_of(colorCache.begin(), colorCache.end(),
                                 [sprite](const CachedSheet& entry) { return entry.sheet == sprite; });
}

// The sheet is replaced only after the pixel copy is allocated, so a failed allocation leaves the
// current sheet in place. The returned pointer is the member sheet; once SetTint adds it to
// colorCache, the destructor frees it through the cache.
Sprite* Font::Build(SpriteRecord* image, uint32_t color, bool tint, bool keepWidths) {
    if (!image || !image->pixels)
        return nullptr;
    const int width = image->width;
    const int height = image->height;
    const size_t pixelCount = size_t(width) * height;
    SpriteRecord copy;
    copy.width = image->width;
    copy.height = image->height;
    copy.pixels.reset(new (std::nothrow) uint8_t[pixelCount * 4 + 1]);
    if (!copy.pixels)
        return nullptr;  // out of memory: keep the sheet we have
    if (!IsCached(sheet))
        delete sheet;
    sheet = new Sprite(image->width, image->height);

    const uint8_t* in = image->pixels.get();
    uint8_t* out = copy.pixels.get();
    // Colour channels of the tint in the pixel order blue, green, red.
    const double tintBgr[3] = {double((color >> 16) & 0xFF), double((color >> 8) & 0xFF), double(color & 0xFF)};
    for (size_t i = 0; i < pixelCount; ++i, in += 4, out += 4) {
        // Pure black pixels are background and get alpha 0. Any other pixel takes its alpha from
        // the red channel, and its colour is the tint scaled by the pixel's channel (red 128 with
        // tint red 255 gives 128) or plain white when tint is off.
        if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = tint ? uint8_t(int(in[c] / 255.0 * tintBgr[c])) : 255;
        out[3] = in[2];
    }

    // Each of the 8 x 32 cells advances one past its rightmost non-black column, or 1 when the
    // cell is empty; a glyph whose rightmost lit column is dx 5 advances 6.
    if (!keepWidths) {
        const int bandHeight = height / 8;
        const int cellW = width / 32;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 32; ++column) {
                int last = -1;
                for (int dy = 0; dy < bandHeight; ++dy) {
                    // Band 0 is at the top of the picture, which is the last
                    // stored row since rows run bottom-up.
                    const int fromBottom = height - 1 - (row * bandHeight + dy);
                    // Starting at last + 1 skips columns that cannot move the rightmost edge
                    // further right.
                    for (int dx = last + 1; dx < cellW; ++dx) {
                        const uint8_t* p = image->Pixel(column * cellW + dx, fromBottom);
                        if (p[0] || p[1] || p[2])
                            last = dx;
                    }
                }
                advances[row * 32 + column] = last + 1 > 0 ? last + 1 : 1;
            }
        }
        // Cell 0, the space, is not measured from ink but set to width / 160, which gives 1 for a
        // 256-pixel-wide image.
        advances[0] = width / 160;
    }

    MeasureInk(*image);
    if (GraphicsEngine* engine = Engine())
        engine->GenerateSprite(sheet, &copy, true);
    return sheet;
}

// For every cell, records the tightest box around pixels with non-zero red, in coordinates from
// the cell's top-left; cells without ink, or lying outside the image, get an empty box. Unlike the
// advance scan it uses cellWidth and cellHeight. It stores them so later readers can tell whether
// the boxes still match the current cell size.
void Font::MeasureInk(const SpriteRecord& image) {
    for (int cell = 0; cell < kAdvanceCount; ++cell) {
        const int cellX = (cell % 32) * cellWidth;
        const int cellY = (cell / 32) * cellHeight;
        int left = cellWidth;
        int top = cellHeight;
        int right = -1;
        int bottom = -1;
        for (int dy = 0; dy < cellHeight && cellY + dy < image.height; ++dy) {
            // Rows run bottom-up: the cell's top row is stored last.
            const int stored = image.height - 1 - (cellY + dy);
            for (int dx = 0; dx < cellWidth && cellX + dx < image.width; ++dx) {
                // Coverage is the red channel; where it is 0 the sheet's texel
                // has alpha 0 (and is the colour key under DirectDraw).
                if (image.Pixel(cellX + dx, stored)[2] == 0)
                    continue;
                left = std::min(left, dx);
                right = std::max(right, dx);
                top = std::min(top, dy);
                bottom = std::max(bottom, dy);
            }
        }
        ink[cell] = right < 0 ? InkBox{} : InkBox{left, top, right - left + 1, bottom - top + 1};
    }
    static const char kLettersAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Starts inverted (top at the cell height, bottom 0) so that a sheet with no letter or digit
    // ink leaves an empty span, which LetterRows replaces by the whole cell.
    letterRows_ = RowSpan{cellHeight, 0};
    for (const char* c = kLettersAndDigits; *c; ++c) {
        const InkBox& box = ink[*c - 32];
        if (box.height == 0)
            continue;
        letterRows_.top = std::min(letterRows_.top, box.top);
        letterRows_.bottom = std::max(letterRows_.bottom, box.top + box.height);
    }
    inkCellWidth = cellWidth;
    inkCellHeight = cellHeight;
}

// Vertical band shared by the letters and digits, with bottom exclusive: boxes covering rows 3 to
// 12 give top 3 and bottom 13. Falls back to the whole cell when the cell size changed since
// MeasureInk or no ink was found.
Font::RowSpan Font::LetterRows() const {
    if (inkCellWidth == cellWidth && inkCellHeight == cellHeight && letterRows_.bottom > letterRows_.top)
        return letterRows_;
    return RowSpan{0, cellHeight};
}

bool Font::EngineBatches() const {
    const int type = EngineType();
    return type == kEngineDirect3D || type == kEngineOpenGL;
}

// Queued glyphs are drawn first, since they belong to the old colour or sheet. Outside DirectDraw
// the colour goes to the graphics facade and the sheet stays. Under DirectDraw, a sheet baked in
// that colour is reused from the cache, or built and added, one entry per distinct colour.
void Font::SetTint(uint32_t color) {
    FlushBatch();
    KEngine2* owner = GetOwner();
    if (EngineType() != kEngineDirectDraw) {
        if (owner && owner->graphics)
            owner->graphics->SetColor(color);
        return;
    }
    for (const CachedSheet& entry : colorCache) {
        if (entry.color == color && entry.sheet) {
            sheet = entry.sheet;
            return;
        }
    }
    // Without a source image, or when Build runs out of memory, the current sheet stays and text
    // keeps its previous colour.
    if (!owner || !owner->fontImage)
        return;
    // Build frees the current sheet only when the cache does not hold it.
    Sprite* made = Build(owner->fontImage, color, true, false);
    if (!made)
        return;
    colorCache.push_back({made, color});
}

// Under DirectDraw nothing is reset: the baked sheet stays current until the next SetTint.
void Font::ResetColor() {
    FlushBatch();
    KEngine2* owner = GetOwner();
    if (EngineType() != kEngineDirectDraw && owner && owner->graphics)
        owner->graphics->SetColor(0xFFFFFFFF);
}

// A glyph asked for as exactly one whole cell is trimmed to its ink box. A box at left 1, top 3,
// sized 5 x 10 in an 8 x 16 cell draws a 5 x 10 quad at x + 1, y + 3, and an empty cell draws
// nothing. Other requests, or boxes measured at another cell size, draw as given. Source and
// destination sizes are equal on both paths, so glyphs are drawn unscaled.
void Font::RenderGlyph(float x, float y, float w, float h, float sourceX, float sourceY) {
    if (!sheet)
        return;
    const int column = int(sourceX) / cellWidth;
    const int row = int(sourceY) / cellHeight;
    const bool wholeCell = w == float(cellWidth) && h == float(cellHeight) && sourceX == float(column * cellWidth) &&
                           sourceY == float(row * cellHeight) && column >= 0 && column < 32 && row >= 0 &&
                           row * 32 + column < kAdvanceCount;
    if (wholeCell && cellWidth == inkCellWidth && cellHeight == inkCellHeight) {
        const InkBox& box = ink[row * 32 + column];
        if (box.width == 0)
            return;
        x += float(box.left);
        y += float(box.top);
        sourceX += float(box.left);
        sourceY += float(box.top);
        w = float(box.width);
        h = float(box.height);
    }
    if (batching_) {
        batch_.push_back({x, y, w, h, float(sheet->width), float(sheet->height), sourceX, sourceY, w, h});
        return;
    }
    if (GraphicsEngine* engine = Engine())
        engine->RenderSprite(sheet, x, y, w, h, float(sheet->width), float(sheet->height), sourceX, sourceY, w, h,
                             0.0f, false);
}

// Batching is switched on only for engines that take a sprite batch; elsewhere RenderGlyph draws
// at once and batch_ stays empty.
void Font::BeginBatch(size_t glyphs) {
    batch_.clear();
    batching_ = EngineBatches();
    if (batching_)
        batch_.reserve(glyphs);
}

void Font::FlushBatch() {
    if (!batch_.empty())
        DrawRun();
}

// Without a sheet or engine the queued quads are dropped, not kept for a later call.
void Font::DrawRun() {
    GraphicsEngine* engine = Engine();
    if (sheet && engine)
        engine->RenderSpriteBatch(sheet, batch_.data(), int(batch_.size()));
    batch_.clear();
}

void Font::EndBatch() {
    FlushBatch();
    batching_ = false;
}

// A newline (code 10) moves down a fixed 16 pixels and returns the pen to x. Glyphs are drawn 2
// pixels below y. Lines above topLimit are skipped but still advance the pen, and a space only
// advances it.
void Font::DrawText(const std::string& text, float x, float y, uint32_t color, int topLimit) {
    SetTint(color);
    BeginBatch(text.size());
    float pen = 0;
    for (unsigned char c : text) {
        if (c == 10) {
            y += 16;
            pen = 0;
            continue;
        }
        // Codes below 32 have no cell; they only advance the pen.
        if (c > 32 && y >= float(topLimit)) {
            const int cell = c - 32;
            RenderGlyph(x + pen, y + 2, float(cellWidth), float(cellHeight), float((cell % 32) * cellWidth),
                        float((cell / 32) * cellHeight));
        }
        pen += float(GetCharWidth(uint16_t(c - 32)));
    }
    // A text is one call, also when all its glyphs lay above the limit.
    if (batching_)
        DrawRun();
    EndBatch();
    ResetColor();
}

// The index is the character code minus 32 taken as uint16_t, so codes below 32 wrap to large
// values and get 5; tab (9) becomes 65513 and advances 5.
int Font::GetCharWidth(uint16_t index) const { return index < 224 ? advances[index] : 5; }

// Sums advances over the whole string without splitting it into lines; each newline adds 5.
int Font::GetTextWidth(const std::string& text) const {
    int width = 0;
    for (unsigned char c : text)
        width += GetCharWidth(uint16_t(c - 32));
    return width;
}
