/*
 * Keeps the running buffs in the order added and draws each as one row of the column: a frame, a
 * fill that shrinks with the time left, and a tooltip for the first ten. Draw is where buffs
 * expire: each frame it drops those whose fill has reached zero and closes the rows up, posts each
 * pending warning once, and rebuilds the tooltips when rows moved or a second has passed. BarFrame
 * places every row for the drawing, the tooltips and Covers alike. The column's corner comes from
 * the map view, so without a map nothing is drawn, covered or given a tooltip.
 */
#include "game/BuffTimers.h"

#include <algorithm>

#include "client/Client.h"
#include "engine/Clock.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIManager.h"
#include "game/ChatLog.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "world/Map.h"

namespace {

// With 200-pixel frames this leaves 10 pixels between the column and the view's right edge.
const int kColumnInset = 210;  // from the field's right edge
const int kTop = 10;
const int kRowPitch = 15;
const int kFrameWidth = 200;
const int kFrameHeight = 10;
const uint32_t kFrameFill = 0x80000000;
const int kWarningType = 6;

GUIManager* Gui() {
    KEngine2* app = Client::Instance()->app;
    return app ? app->gui : nullptr;
}

// Negative once the buff is over; e.g. startTick 7000 and durationMs 5000 at now 10000 give 2000.
int64_t Remaining(const BuffEntry& entry, uint32_t now) { return entry.startTick + entry.durationMs - int64_t(now); }

}  // namespace

BuffTimers::BuffTimers() { lifecycle::Note("BuffTimers"); }

BuffTimers::~BuffTimers() { lifecycle::Note("~BuffTimers"); }

void BuffTimers::Clear() {
    lifecycle::Note("BuffTimers::Clear");
    entries.clear();
}

void BuffTimers::RemoveAll() { entries.clear(); }

void BuffTimers::Remove(const std::string& name) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const BuffEntry& e) { return e.name == name; });
    if (found != entries.end())
        entries.erase(found);
}

// Removing first keeps one entry per name, now at the bottom of the column. elapsedMs dates the
// start back: 3000 at now 10000 gives startTick 7000. A buff added with 15 s or less left never
// warns.
void BuffTimers::Add(const std::string& name, int64_t elapsedMs, int64_t durationMs, int kind) {
    Remove(name);
    const uint32_t now = GetTicks();
    BuffEntry entry;
    entry.name = name;
    entry.startTick = int64_t(now) - elapsedMs;
    entry.durationMs = durationMs;
    entry.kind = kind;
    entry.warnPending = Remaining(entry, now) > kWarningMs;
    entries.push_back(entry);
    // Refreshed at once so the new row has its tooltip before Draw's next one-second refresh.
    UpdateTooltips();
}

bool BuffTimers::HitTest(int, int) const { return false; }

PixelRect BuffTimers::BarFrame(int x0, int y0, size_t row) {
    return PixelRect::Sized(x0, y0 + int(row) * kRowPitch, kFrameWidth, kFrameHeight);
}

bool BuffTimers::Covers(int x, int y) const {
    int x0 = 0;
    int y0 = 0;
    // Rejecting points above the column keeps the row division off negative offsets.
    if (!Origin(&x0, &y0) || y < y0)
        return false;
    // Every buff has its bar, one row each.
    const size_t row = size_t((y - y0) / kRowPitch);
    if (row >= entries.size())
        return false;
    // Rows are 15 px apart but frames only 10 px high: with y0 10, y 42 lands in row 2's frame
    // (40..49), while y 52 falls in that row's gap and is covered by nothing.
    return BarFrame(x0, y0, row).Contains(x, y);
}

int BuffTimers::BarWidth(int64_t remainingMs, int64_t durationMs) {
    // A buff without a length is over; one that claims more time left than
    // its length still fits its frame.
    if (durationMs <= 0 || remainingMs <= 0)
        return 0;
    // E.g. 7500 ms left of 15000 fills 98 px.
    const double width = double(kBarWidth) * double(remainingMs) / double(durationMs);
    return width >= kBarWidth ? kBarWidth : int(width);
}

uint32_t BuffTimers::KindColor(int kind) {
    switch (kind) {
    // Alpha in the highest byte, red in the lowest.
    case 1:
        return 0x64FAD728;
    case 2:
        return 0x643030FF;
    case 3:
        return 0x64C8C8C8;
    default:
        return 0x6400FF00;
    }
}

bool BuffTimers::Origin(int* x0, int* y0) const {
    const GameInterface* game = Client::Instance()->game;
    const Map* map = game ? game->map : nullptr;
    if (!map)
        return false;
    *x0 = map->viewX + Map::kViewColumns * map->tileWidth - kColumnInset;
    *y0 = map->viewY + kTop;
    return true;
}

void BuffTimers::UpdateTooltips() {
    GUIManager* gui = Gui();
    if (!gui)
        return;
    // All ten keys are dropped first, so a tooltip left by an expired or moved row goes; without a
    // map none come back.
    for (int key = kFirstTooltipKey; key < kFirstTooltipKey + kTooltipKeys; ++key)
        gui->RemoveTooltip(key);
    int x0 = 0;
    int y0 = 0;
    if (!Origin(&x0, &y0))
        return;
    const uint32_t now = GetTicks();
    const size_t shown = std::min(entries.size(), size_t(kTooltipKeys));
    for (size_t i = 0; i < shown; ++i) {
        const BuffEntry& entry = entries[i];
        // Integer division truncates: 14999 ms left reads 14 seconds.
        const int64_t seconds = Remaining(entry, now) / 1000;
        const PixelRect frame = BarFrame(x0, y0, i);
        gui->AddTooltip(kFirstTooltipKey + int(i), this, float(frame.left), float(frame.top), float(frame.Width()),
                        float(frame.Height()),
                        {entry.name, "The buff will expire in " + std::to_string(seconds) + " seconds."});
    }
}

void BuffTimers::Draw() {
    KEngine2* app = Client::Instance()->app;
    Graphics* graphics = app ? app->graphics : nullptr;
    int x0 = 0;
    int y0 = 0;
    if (!graphics || !Origin(&x0, &y0))
        return;
    const uint32_t now = GetTicks();
    bool removed = false;
    // i advances only past a kept entry, so after an erase the next buff takes the same row in
    // this frame.
    for (size_t i = 0; i < entries.size();) {
        BuffEntry& entry = entries[i];
        const int64_t remaining = Remaining(entry, now);
        const int width = BarWidth(remaining, entry.durationMs);
        if (width <= 0) {
            entries.erase(entries.begin() + std::ptrdiff_t(i));
            removed = true;
            continue;
        }
        // Cleared before posting, so the chat gets one warning per entry.
        if (entry.warnPending && remaining < kWarningMs) {
            entry.warnPending = false;
            ChatLog::Instance()->AddMessage("Server", "Main", kWarningType,
                                            entry.name + " is about to expire in 15 seconds.");
        }
        const uint32_t colour = KindColor(entry.kind);
        const PixelRect frame = BarFrame(x0, y0, i);
        graphics->RenderBox(frame.left, frame.top, frame.Width(), frame.Height(), colour, colour, kFrameFill);
        // The fill sits 2 px inside the frame; 196 = 200 - 4 keeps it within.
        graphics->RenderRectangle(colour, frame.left + 2, frame.top + 2, width, 6);
        ++i;
    }
    // Unsigned subtraction keeps the one-second check right across a wrap of the tick counter; an
    // erase forces the rebuild because the later rows moved up.
    if (removed || now - lastTooltipRefresh > kTooltipRefreshMs) {
        UpdateTooltips();
        lastTooltipRefresh = now;
    }
}
