// The DirectDraw floor: the client's windowed set-up (normal cooperative
// level, a primary surface clipped to the window, an off-screen back buffer
// 40 pixels larger each way with its own clip list, colour-keyed pictures
// written through a lock), every frame composed in system memory and sent to
// the window with one synchronous blit. With "video" among the arguments the
// surfaces are made in video memory instead, as the client made them before
// it composed in memory: under Wine that set-up costs far more (see the
// DirectDraw back end's comment on it).
//
// Two scenes. The login scene composes each frame from a colour fill and one
// keyed blit of the backdrop. The game scene ("game" among the arguments)
// draws the idle game screen's mix of blits, in its order and numbers: the
// 17 x 13 tiles of the map view and the things on them keyed into a 712 x 712
// view buffer, the view stretched into the back buffer, then side windows and
// a dialog, each clipped to its frame: a background, and rows of boxes (four
// one-pixel fills) each followed by a text of keyed 16 x 16 glyphs from one of
// three glyph sheets. Every blit is queued except the one to the window.
#include <cstring>
#include <vector>

#include <ddraw.h>

#include "bench/floor/Floor.h"

namespace {

const DWORD kQueued = DDBLT_ASYNC | DDBLT_WAIT;

uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue, const DDPIXELFORMAT& format) {
    auto place = [](uint8_t value, DWORD mask) -> uint32_t {
        if (!mask)
            return 0;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
        return (uint32_t(value) >> (8 - bits)) << shift;
    };
    return place(red, format.dwRBitMask) | place(green, format.dwGBitMask) | place(blue, format.dwBBitMask);
}

// The game scene's numbers, as the client's idle game screen blits them on
// the fake server's small world with every side window and one dialog open.
const int kViewColumns = 17;
const int kViewRows = 13;
const int kThingsOnTiles = 107;
const int kTileKinds = 8;
const int kSheets = 3;
const int kWindows = 14;
const int kRowsPerWindow = 12;
const int kGlyphsPerRow = 14;

class DirectDrawFloor : public FloorDrawer {
public:
    DirectDrawFloor(bool game, DWORD memory) : game_(game), memory_(memory) {}

    bool Init(HWND window, int width, int height, const FloorPicture& picture) override {
        window_ = window;
        width_ = width;
        height_ = height;
        if (FAILED(DirectDrawCreate(nullptr, &directDraw_, nullptr)) ||
            FAILED(directDraw_->SetCooperativeLevel(window, DDSCL_NORMAL)))
            return false;
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (FAILED(directDraw_->CreateSurface(&desc, &primary_, nullptr)))
            return false;
        IDirectDrawClipper* windowClipper = nullptr;
        if (FAILED(directDraw_->CreateClipper(0, &windowClipper, nullptr)) ||
            FAILED(windowClipper->SetHWnd(0, window)) || FAILED(primary_->SetClipper(windowClipper)))
            return false;
        backBuffer_ = Offscreen(width + 40, height + 40, false);
        if (!backBuffer_)
            return false;
        if (FAILED(directDraw_->CreateClipper(0, &clipper_, nullptr)) || !ClipTo(RECT{0, 0, width, height}) ||
            FAILED(backBuffer_->SetClipper(clipper_)))
            return false;
        format_.dwSize = sizeof(format_);
        backBuffer_->GetPixelFormat(&format_);
        if (game_)
            return InitGame();

        picture_ = Keyed(FloorPicture::kWidth, FloorPicture::kHeight, [&](int x, int y) {
            const uint8_t* in = picture.pixels.data() + (size_t(FloorPicture::kHeight - 1 - y) * FloorPicture::kWidth + x) * 4;
            return Pack(in[2], in[1], in[0], format_);
        });
        return picture_ != nullptr;
    }

    void Frame() override {
        Fill(backBuffer_, nullptr, 0x19, 0x19, 0x19);
        if (game_) {
            GameFrame();
        } else {
            RECT to = CoverRect(width_, height_);
            RECT from = {0, 0, FloorPicture::kUsedWidth, FloorPicture::kUsedHeight};
            backBuffer_->Blt(&to, picture_, &from, DDBLT_KEYSRC | kQueued, nullptr);
        }
        POINT corner = {0, 0};
        ::ClientToScreen(window_, &corner);
        RECT screen = {corner.x, corner.y, corner.x + width_, corner.y + height_};
        RECT frame = {0, 0, width_, height_};
        primary_->Blt(&screen, backBuffer_, &frame, DDBLT_WAIT, nullptr);
    }

private:
    bool InitGame() {
        // The view buffer shares the back buffer's clipper, as the client's does.
        view_ = Offscreen(712, 712, false);
        if (!view_ || FAILED(view_->SetClipper(clipper_)))
            return false;
        const uint32_t key = Key();
        for (int kind = 0; kind < kTileKinds; ++kind) {
            // Ground and things: opaque with a transparent corner.
            tiles_[kind] = Keyed(32, 32, [&](int x, int y) {
                return x + y < 6 ? key : Pack(uint8_t(40 + 20 * kind), uint8_t(x * 8), uint8_t(y * 8), format_);
            });
            if (!tiles_[kind])
                return false;
        }
        for (int sheet = 0; sheet < kSheets; ++sheet) {
            // Glyph cells of 16 x 16 with thin strokes: mostly transparent.
            sheets_[sheet] = Keyed(512, 128, [&](int x, int y) {
                return (x % 16 == 3 || y % 16 == 12) && x % 16 < 12 ? Pack(250, uint8_t(200 - 60 * sheet), 70, format_)
                                                                  : key;
            });
            if (!sheets_[sheet])
                return false;
        }
        return true;
    }

    void GameFrame() {
        for (int y = 0; y < kViewRows; ++y)
            for (int x = 0; x < kViewColumns; ++x)
                Sprite(view_, tiles_[(x + y) % kTileKinds], x * 32, y * 32, 32, 32, 0, 0);
        for (int i = 0; i < kThingsOnTiles; ++i)
            Sprite(view_, tiles_[i % kTileKinds], (i * 7) % kViewColumns * 32, (i * 5) % kViewRows * 32, 32, 32, 0, 0);
        RECT from = {0, 0, 544, 416};
        RECT to = {202, 100, 797, 555};
        backBuffer_->Blt(&to, view_, &from, kQueued, nullptr);

        // Seven windows down each side, the last one a dialog over the view.
        const int high = height_ / 7;
        for (int w = 0; w < kWindows; ++w) {
            const int left = w < 7 ? 0 : width_ - 170;
            const int top = (w % 7) * high;
            const RECT frame = {left, top, left + 170, top + high};
            ClipTo(frame);
            Fill(backBuffer_, &frame, 40, 36, 30);
            Box(left, top, 170, high);
            for (int row = 0; row < kRowsPerWindow; ++row) {
                const int y = top + 4 + row * (high - 8) / kRowsPerWindow;
                Box(left + 4, y, 160, 7);
                IDirectDrawSurface* sheet = sheets_[(w + row) % kSheets];
                for (int g = 0; g < kGlyphsPerRow; ++g)
                    Sprite(backBuffer_, sheet, left + 8 + g * 7, y - 4, 16, 16, (g * 48) % 512, (row % 8) * 16);
            }
        }
        ClipTo(RECT{0, 0, width_, height_});
    }

    // The four one-pixel edges of a raised box.
    void Box(int x, int y, int w, int h) {
        const RECT edges[4] = {{x, y, x + w, y + 1}, {x, y + 1, x + 1, y + h - 1}, {x, y + h - 1, x + w, y + h},
                               {x + w - 1, y + 1, x + w, y + h - 1}};
        for (int i = 0; i < 4; ++i)
            Fill(backBuffer_, &edges[i], i < 2 ? 60 : 10, i < 2 ? 60 : 10, i < 2 ? 60 : 10);
    }

    void Fill(IDirectDrawSurface* target, const RECT* rect, uint8_t red, uint8_t green, uint8_t blue) {
        DDBLTFX fill = {};
        fill.dwSize = sizeof(fill);
        fill.dwFillColor = Pack(red, green, blue, format_);
        target->Blt(const_cast<RECT*>(rect), nullptr, nullptr, DDBLT_COLORFILL | kQueued, &fill);
    }

    void Sprite(IDirectDrawSurface* target, IDirectDrawSurface* source, int x, int y, int w, int h, int sx, int sy) {
        RECT to = {x, y, x + w, y + h};
        RECT from = {sx, sy, sx + w, sy + h};
        target->Blt(&to, source, &from, DDBLT_KEYSRC | kQueued, nullptr);
    }

    bool ClipTo(const RECT& rect) {
        struct {
            RGNDATAHEADER header;
            RECT rect;
        } region = {{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), rect}, rect};
        return SUCCEEDED(clipper_->SetClipList(reinterpret_cast<RGNDATA*>(&region), 0));
    }

    uint32_t Key() const { return format_.dwRBitMask | format_.dwBBitMask; }

    IDirectDrawSurface* Offscreen(int width, int height, bool colorKeyed) {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | (colorKeyed ? DDSD_CKSRCBLT : 0);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory_;
        desc.dwWidth = DWORD(width);
        desc.dwHeight = DWORD(height);
        IDirectDrawSurface* surface = nullptr;
        return SUCCEEDED(directDraw_->CreateSurface(&desc, &surface, nullptr)) ? surface : nullptr;
    }

    // A colour-keyed surface written once through a lock, top row first.
    template <typename PixelAt>
    IDirectDrawSurface* Keyed(int width, int height, PixelAt pixelAt) {
        IDirectDrawSurface* surface = Offscreen(width, height, true);
        if (!surface)
            return nullptr;
        DDCOLORKEY colorKey = {Key(), Key()};
        surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
        DDSURFACEDESC locked = {};
        locked.dwSize = sizeof(locked);
        if (FAILED(surface->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
            return nullptr;
        const int bytes = int(format_.dwRGBBitCount / 8);
        for (int y = 0; y < height; ++y) {
            uint8_t* out = static_cast<uint8_t*>(locked.lpSurface) + size_t(y) * size_t(locked.lPitch);
            for (int x = 0; x < width; ++x, out += bytes) {
                const uint32_t value = pixelAt(x, y);
                for (int b = 0; b < bytes; ++b)
                    out[b] = uint8_t(value >> (8 * b));
            }
        }
        surface->Unlock(nullptr);
        return surface;
    }

    bool game_;
    DWORD memory_;
    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    IDirectDraw* directDraw_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* backBuffer_ = nullptr;
    IDirectDrawClipper* clipper_ = nullptr;
    IDirectDrawSurface* picture_ = nullptr;
    IDirectDrawSurface* view_ = nullptr;
    IDirectDrawSurface* tiles_[kTileKinds] = {};
    IDirectDrawSurface* sheets_[kSheets] = {};
    DDPIXELFORMAT format_ = {};
};

}  // namespace

int main(int argc, char** argv) {
    bool game = false;
    bool video = false;
    for (int i = 1; i < argc; ++i) {
        game = game || std::strcmp(argv[i], "game") == 0;
        video = video || std::strcmp(argv[i], "video") == 0;
    }
    DirectDrawFloor floor(game, video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    return RunFloor(floor, game ? "DirectDraw game" : "DirectDraw", argc, argv);
}
