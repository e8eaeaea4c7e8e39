/*
 * Draws an experience calculator at the top left of the map view: a bar for the level percentage
 * and a toggle that opens a panel. The panel shows experience per hour, the experience still
 * needed for the next level, the hours and minutes that would take, and a Reset strip. PartsAt
 * gives every part's rectangle, so Draw, Covers and OnMouseDown test the same pixels. The
 * measurement runs from startExperience and startTime; startTime 0 means nothing is measured yet.
 * Nothing is shown or hit while the setting is off or there is no map.
 */
#include "game/ExperienceWindow.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "client/Client.h"
#include "client/Settings.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIManager.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "sidewindows/CStatus.h"
#include "world/Map.h"

namespace {

const uint32_t kDim = 0x64FFFFFF;
const uint32_t kBright = 0xFFFFFFFF;
const uint32_t kFrameFill = 0x80000000;
const int kCollapsedIcon = 892;
const int kExpandedIcon = 891;
// Beyond this the estimate means nothing; it also keeps the conversions defined.
const double kMaxHours = 99999.0;

const CStatus* Status() {
    const GameInterface* game = Client::Instance()->game;
    return game ? game->status : nullptr;
}

// Truncates toward zero and prints through %.0f, so values past int range still come out as whole
// numbers.
std::string Whole(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::trunc(value));
    return text;
}

}  // namespace

// Sums floor(50 · k^2.12) for k = 2..level, rounds the sum to float precision, scales it by the
// float 1.3 and truncates to hundreds. For level 2, 50 · 2^2.12 ≈ 217.4 gives 217, times 1.3 gives
// 282, so the result is 200.
uint64_t ExperienceForLevel(int level) {
    if (level < 2)
        return 0;
    const double exponent = double(2.12f);
    uint64_t sum = 0;
    for (int k = 2; k <= level; ++k)
        sum += uint64_t(std::pow(double(k), exponent) * 50.0);
    const float rounded = float(sum);
    const uint64_t scaled = uint64_t(double(rounded) * double(1.3f));
    return uint64_t(double(scaled) / 100.0) * 100;
}

ExperienceWindow::ExperienceWindow() { lifecycle::Note("ExperienceWindow"); }

ExperienceWindow::~ExperienceWindow() { lifecycle::Note("~ExperienceWindow"); }

// Whole seconds, from the injected clock when one is set and from the wall clock otherwise.
int64_t ExperienceWindow::Now() const { return clock ? clock() : int64_t(std::time(nullptr)); }

bool ExperienceWindow::Enabled() const {
    const Settings* settings = Client::Instance()->settings;
    return settings && settings->GetExperienceCalculator();
}

bool ExperienceWindow::Origin(int* vx, int* vy) const {
    const GameInterface* game = Client::Instance()->game;
    if (!game || !game->map)
        return false;
    *vx = game->map->viewX;
    *vy = game->map->viewY;
    return true;
}

// Only a zero (a reset) or the first value after one is taken. Starting one second back makes the
// elapsed time begin at 1 and keeps startTime off 0, the not-started mark Draw checks.
void ExperienceWindow::SetStartExperience(uint64_t experience) {
    if (experience == 0 || startExperience == 0) {
        startExperience = experience;
        startTime = Now() - 1;
    }
}

ExperienceWindow::Parts ExperienceWindow::PartsAt(int vx, int vy) {
    Parts parts;
    // Bar and toggle share a row with a 3 px gap; the panel opens 3 px below them and ends at vy +
    // 101, where the reset strip ends too.
    parts.bar = PixelRect::Sized(vx + 10, vy + 10, 200, 10);
    parts.toggle = PixelRect::Sized(vx + 213, vy + 10, 10, 10);
    parts.panel = PixelRect::Sized(vx + 10, vy + 23, 213, 78);
    // From the divider line down to the panel's bottom edge.
    parts.reset = PixelRect::Sized(vx + 10, vy + 81, 213, 20);
    return parts;
}

bool ExperienceWindow::Covers(int x, int y) const {
    int vx = 0;
    int vy = 0;
    if (!Enabled() || !Origin(&vx, &vy))
        return false;
    const Parts parts = PartsAt(vx, vy);
    // The panel hides the map only while it is open.
    return parts.OnHeader(x, y) || (expanded && parts.panel.Contains(x, y));
}

bool ExperienceWindow::OnMouseDown(int x, int y) {
    int vx = 0;
    int vy = 0;
    if (!Enabled() || !Origin(&vx, &vy))
        return false;
    const Parts parts = PartsAt(vx, vy);
    if (parts.OnHeader(x, y)) {
        expanded = !expanded;
        return true;
    }
    // Reset restarts the measurement from the current experience; both presses are consumed.
    if (expanded && parts.reset.Contains(x, y)) {
        const CStatus* status = Status();
        startExperience = status ? status->experience : 0;
        startTime = Now() - 1;
        return true;
    }
    return false;
}

int ExperienceWindow::FillWidth(int percent) {
    // Out-of-range percentages are pinned to 0..100. At 50 %, 1.96 · 50 is 98.0000019, rounded up
    // to 99 px; 0 % stays 0, so Draw skips the fill.
    const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    // The factor is the float 1.96 (1.9600000381...) and the product is
    // rounded up before it is narrowed, so 100 % fills 197 pixels.
    return int(std::ceil(double(1.96f) * clamped));
}

ExperienceWindow::Figures ExperienceWindow::Compute(uint64_t experience, uint64_t start, int64_t elapsedSeconds,
                                                    int level) {
    const float gained = float(experience > start ? experience - start : 0);
    float rate = 0;
    if (elapsedSeconds > 0)
        rate = float(gained / (double(float(elapsedSeconds)) / 3600.0));
    if (!(rate > 0))
        rate = 0;
    const uint64_t next = level > 0 ? ExperienceForLevel(level + 1) : 0;
    const float toAdvance = float(next > experience ? next - experience : 0);
    // E.g. 25000 to go at 10000 per hour is 2.5 hours, shown as 02:30.
    double hours = rate > 0 ? double(toAdvance) / double(rate) : 0;
    // The cap shows as 99999:00, since %02d only sets a minimum width.
    if (hours > kMaxHours)
        hours = kMaxHours;
    const double h = std::floor(hours);
    const double m = std::floor((hours - h) * 60);

    Figures figures;
    figures.rate = Whole(rate);
    figures.toAdvance = Whole(toAdvance);
    if (rate == 0) {
        figures.timeLeft = "-";
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", int(h), int(m));
        figures.timeLeft = text;
    }
    return figures;
}

void ExperienceWindow::Draw() {
    KEngine2* app = Client::Instance()->app;
    Graphics* graphics = app ? app->graphics : nullptr;
    int vx = 0;
    int vy = 0;
    if (!graphics || !Enabled() || !Origin(&vx, &vy))
        return;
    const CStatus* status = Status();
    const int percent = status ? status->experiencePercent : 0;
    const uint64_t experience = status ? status->experience : 0;
    const int level = status ? status->level : 0;

    const Parts parts = PartsAt(vx, vy);
    uint32_t colour = kDim;
    uint32_t resetColour = kDim;
    // The highlight follows the mouse only where this window lies on top, at the pixel the float
    // position falls in. Hovering the header brightens everything; hovering the reset strip
    // brightens only its label.
    if (GUIManager* gui = app->gui; gui && gui->IsOnTop(this, gui->mouseX, gui->mouseY)) {
        const int mx = int(std::floor(gui->mouseX));
        const int my = int(std::floor(gui->mouseY));
        if (parts.OnHeader(mx, my)) {
            colour = kBright;
            resetColour = kBright;
        } else if (expanded && parts.reset.Contains(mx, my)) {
            resetColour = kBright;
        }
    }
    const auto box = [&](const PixelRect& b) {
        graphics->RenderBox(b.left, b.top, b.Width(), b.Height(), colour, colour, kFrameFill);
    };
    box(parts.bar);
    box(parts.toggle);
    const int fill = FillWidth(percent);
    if (fill > 0)
        graphics->RenderRectangle(colour, parts.bar.left + 2, parts.bar.top + 2, fill, 6);
    if (app->sprites)
        graphics->RenderSprite(app->sprites->GetSprite(expanded ? kExpandedIcon : kCollapsedIcon),
                               parts.toggle.left + 1, parts.toggle.top + 1);
    if (!expanded)
        return;
    box(parts.panel);
    // With no measurement started, the open panel stays empty.
    if (startTime == 0)
        return;

    const Figures figures = Compute(experience, startExperience, Now() - startTime, level);
    graphics->RenderText("Experience per hour:\nExperience to advance:\nTime left to advance:", vx + 15, vy + 28,
                         colour, true);
    const Font* font = app->font;
    const std::string* lines[3] = {&figures.rate, &figures.toAdvance, &figures.timeLeft};
    for (int i = 0; i < 3; ++i) {
        const int width = font ? font->GetTextWidth(*lines[i]) : 0;
        // Values are right-aligned to end at vx + 218, on the same 16 px rows as the labels that
        // start at vy + 28.
        graphics->RenderText(*lines[i], vx + 218 - width, vy + 28 + 16 * i, colour, false);
    }
    // The divider marks the top of the reset strip that OnMouseDown tests.
    graphics->RenderRectangle(kDim, vx + 16, vy + 81, 201, 1);
    graphics->RenderText("Reset", vx + 99, vy + 83, resetColour, false);
}
