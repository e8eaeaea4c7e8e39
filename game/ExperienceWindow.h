#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/gui/PixelRect.h"
#include "engine/gui/ScreenLayer.h"

// The total experience a character needs to reach a level; 0 below level 2.
// Computed in the float and double steps the server uses, so that the
// figures agree exactly.
uint64_t ExperienceForLevel(int level);

// The experience calculator over the game field's top left corner (option
// experiencecalculator): a bar of the way through the current level, a toggle,
// and when expanded the experience per hour since the measurement started,
// the experience still to go and the time that will take, with a "Reset".
class ExperienceWindow : public ScreenLayer {
public:
    // The panel's figures for a moment of the measurement.
    struct Figures {
        std::string rate;       // experience per hour, truncated
        std::string toAdvance;  // experience to the next level
        std::string timeLeft;   // hh:mm, or "-" without any gain
    };

    ExperienceWindow();
    ~ExperienceWindow() override;
    ExperienceWindow(const ExperienceWindow&) = delete;
    ExperienceWindow& operator=(const ExperienceWindow&) = delete;

    // A press on the window, where it lies on top: true when it falls on a
    // toggle, which then takes it.
    bool OnMouseDown(int x, int y);
    // The header bar, and the panel while expanded.
    bool Covers(int x, int y) const override;
    void Draw() override;
    // The player statistics' experience: the first non-zero one after a reset
    // is the baseline of the measurement.
    void SetStartExperience(uint64_t experience);

    // Pure: the figures for an experience and level at a time. A loss of
    // experience (a death) counts as no gain, never as a huge one.
    static Figures Compute(uint64_t experience, uint64_t startExperience, int64_t elapsedSeconds, int level);
    // The fill of the header bar for a percentage, clamped to 0 .. 100.
    static int FillWidth(int percent);

    // Seconds of the C runtime clock; tests install their own.
    std::function<int64_t()> clock;
    int64_t startTime = 0;  // 0: never started
    uint64_t startExperience = 0;
    bool expanded = false;

    // Where the parts are drawn, from the field's top left corner. The
    // drawing, the hover highlight, the hit test and Covers all take them
    // from here, so a toggle answers exactly where it shows.
    struct Parts {
        PixelRect bar;     // the header's bar of the level's progress
        PixelRect toggle;  // the button beside it
        PixelRect panel;   // the figures, while expanded
        PixelRect reset;   // the panel's bottom row under the divider, "Reset"
        // The header toggles: its bar and its button, not the gap between.
        bool OnHeader(int px, int py) const { return bar.Contains(px, py) || toggle.Contains(px, py); }
    };
    static Parts PartsAt(int vx, int vy);

private:
    int64_t Now() const;
    bool Enabled() const;
    // The field's top left corner; false without a map view.
    bool Origin(int* vx, int* vy) const;
};
