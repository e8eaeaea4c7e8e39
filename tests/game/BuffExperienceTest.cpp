// The overlays of the game field: the buff bars with their tooltips and
// warnings, and the experience calculator.
#include <algorithm>
#include <string>
#include <vector>

#include "client/Settings.h"
#include "engine/Font.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIManager.h"
#include "game/BuffTimers.h"
#include "game/ChatLog.h"
#include "game/ChatPane.h"
#include "game/ExperienceWindow.h"
#include "engine/gui/GUITextbox.h"
#include "sidewindows/CStatus.h"
#include "tests/support/GameFixture.h"
#include "tests/support/DrawnText.h"
#include "world/Map.h"

namespace {

class BuffTest : public GameTest {
protected:
    BuffTimers& buffs() { return *game().buffTimers; }
    // X0 is the buff column's left edge, 210 px left of the view's 17th tile column; every bar
    // starts 2 px to the right of it.
    int X0() { return game().map->viewX + 17 * game().map->tileWidth - 210; }
    int Y0() { return game().map->viewY + 10; }
    // The bars drawn in one frame, top down, as (width, y).
    std::vector<std::pair<int, int>> Bars() {
        // The engine is cleared first so only this frame's calls are counted; the tests also call
        // Bars just to run a frame, since drawing is what advances expiry, warnings and tooltips.
        engine().Clear();
        buffs().Draw();
        std::vector<std::pair<int, int>> bars;
        // Only rectangles drawn at X0()+2 whose fifth argument is 6 count as bars; every other
        // rectangle of the frame is skipped. The pair is stored as (width, y) so rows compare top
        // down.
        for (const RecordedCall* call : engine().Calls("RenderRectangle"))
            if (int(call->args[1]) == X0() + 2 && int(call->args[4]) == 6)
                bars.push_back({int(call->args[3]), int(call->args[2])});
        return bars;
    }
    int Warnings() {
        // Returns -1 when the Main public channel or its text box is missing, so a missing chat
        // can't pass for a count of zero warnings.
        ChatPane* main = ChatLog::Instance()->FindChannel(ChatLog::kPublic, "Main");
        if (!main || !main->box)
            return -1;
        const std::string& text = main->box->text;
        int count = 0;
        // Each match restarts the search one character further on, so every occurrence of the
        // phrase is counted exactly once.
        for (size_t at = text.find("about to expire"); at != std::string::npos;
             at = text.find("about to expire", at + 1))
            ++count;
        return count;
    }
    std::string TooltipLine(int key) {
        // Gives the last line of the tooltip registered under the key, or an empty string when
        // none is; key 250 belongs to the first buff.
        auto found = client->app->gui->tooltips.find(key);
        return found == client->app->gui->tooltips.end() ? "" : found->second->lines.back();
    }
    // Moves the fixture's platform clock, which the game reads, so no real time passes.
    void Advance(uint32_t ms) { fixture.platform.clock.Advance(ms); }
};

TEST_F(BuffTest, ASixtySecondBuffFillsItsFrameAndWarnsOnceAtFifteenSeconds) {
    Start();
    // Add takes the name, the milliseconds already elapsed, the full duration in milliseconds and
    // the kind that picks the bar's colour.
    buffs().Add("Haste", 0, 60000, 1);
    // A fresh buff fills the whole frame: one bar 196 px wide, 2 px below the column's top.
    EXPECT_EQ(Bars(), (std::vector<std::pair<int, int>>{{196, Y0() + 2}}));
    EXPECT_EQ(TooltipLine(250), "The buff will expire in 60 seconds.");
    ASSERT_EQ(Warnings(), 0);
    // With exactly 15 000 ms left there is still no warning; one millisecond later there is, so
    // the mark is strictly below 15 s.
    Advance(45000);  // 15 000 ms left
    Bars();
    EXPECT_EQ(Warnings(), 0);
    Advance(1);
    Bars();
    EXPECT_EQ(Warnings(), 1);
    // 9 999 ms are left here, and the tooltip shows 9 seconds: the seconds are rounded down.
    Advance(5000);
    Bars();
    EXPECT_EQ(Warnings(), 1) << "once per buff";
    EXPECT_EQ(TooltipLine(250), "The buff will expire in 9 seconds.");
}

// The buff starts with 10 s left, already under the 15-second mark, yet never warns; after twelve
// one-second frames it has run out and been removed.
TEST_F(BuffTest, ABuffWithTenSecondsLeftNeverWarns) {
    Start();
    buffs().Add("Shield", 50000, 60000, 2);
    for (int i = 0; i < 12; ++i) {
        Bars();
        Advance(1000);
    }
    EXPECT_EQ(Warnings(), 0);
    EXPECT_TRUE(buffs().entries.empty());
}

// Adding "Haste" again replaces the first entry and puts it after "Shield", with its new elapsed
// time.
TEST_F(BuffTest, TheSameNameReplacesAndMovesToTheEnd) {
    Start();
    buffs().Add("Haste", 0, 60000, 1);
    buffs().Add("Shield", 0, 60000, 2);
    buffs().Add("Haste", 30000, 60000, 1);
    ASSERT_EQ(buffs().entries.size(), 2u);
    EXPECT_EQ(buffs().entries[0].name, "Shield");
    // Shield keeps the full 196 px; Haste, with 30 000 of 60 000 ms left, gets 196 / 2 = 98 px on
    // the second row, 15 px lower.
    EXPECT_EQ(Bars(), (std::vector<std::pair<int, int>>{{196, Y0() + 2}, {98, Y0() + 17}}));
    buffs().Remove("Shield");
    // Removing a name that isn't listed changes nothing.
    buffs().Remove("Nothing");
    ASSERT_EQ(buffs().entries.size(), 1u);
    buffs().RemoveAll();
    EXPECT_TRUE(buffs().entries.empty());
}

TEST_F(BuffTest, OddLengthsNeitherDivideByZeroNorOverflow) {
    Start();
    const struct {
        const char* name;
        int64_t elapsedMs, durationMs;
        int width;  // -1: removed in the first frame
    } cases[] = {
        {"elapsed equals the duration", 60000, 60000, -1},
        {"no duration", 0, 0, -1},
        {"a negative duration", 0, -5000, -1},
        // u32 seconds times 1000 passes any int.
        {"49 days of 50", 4233600000LL, 4320000000LL, 3},
        {"4 000 000 000 s, just begun", 0, 4000000000000LL, 196},
        {"more left than its length", -30000, 60000, 196},
    };
    // RemoveAll before each case leaves the new buff as the only bar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buffs().RemoveAll();
        buffs().Add("Buff", c.elapsedMs, c.durationMs, 0);
        const auto bars = Bars();
        // Nothing left to run, or no positive duration, removes the buff in its first frame and
        // draws no bar. Otherwise the width is 196 times the share left, kept within 0 to 196: 86
        // 400 000 of 4 320 000 000 ms is 196 × 0.02 = 3.92, drawn as 3, and more left than the
        // length stays at 196.
        if (c.width < 0) {
            EXPECT_TRUE(bars.empty());
            EXPECT_TRUE(buffs().entries.empty());
            EXPECT_EQ(TooltipLine(250), "") << "rebuilt in the same frame";
        } else {
            ASSERT_EQ(bars.size(), 1u);
            EXPECT_EQ(bars[0].first, c.width);
        }
    }
}

TEST_F(BuffTest, TooltipsComeOnceASecondForTheFirstTenBuffs) {
    Start();
    for (int i = 0; i < 12; ++i)
        buffs().Add("Buff " + std::to_string(i), 0, 100000, 0);
    // All twelve buffs get a bar, but only the first ten get tooltips, under keys 250 to 259,
    // whose first line is the buff's name.
    EXPECT_EQ(Bars().size(), 12u) << "every buff keeps its bar";
    const auto& tips = client->app->gui->tooltips;
    for (int key = 250; key < 260; ++key)
        EXPECT_NE(tips.find(key), tips.end()) << key;
    EXPECT_EQ(tips.find(260), tips.end()) << "keys above 259 are other windows'";
    EXPECT_EQ(tips.at(259)->lines.front(), "Buff 9");

    // The seconds are refreshed after more than a second, not before.
    Advance(1001);
    // 1 001 ms in, 98 999 ms are left, shown as 98 seconds; 2 101 ms in, 97 899 ms, shown as 97.
    Bars();
    EXPECT_EQ(TooltipLine(250), "The buff will expire in 98 seconds.");
    Advance(900);
    Bars();
    EXPECT_EQ(TooltipLine(250), "The buff will expire in 98 seconds.");
    Advance(200);
    Bars();
    EXPECT_EQ(TooltipLine(250), "The buff will expire in 97 seconds.");
    // Fewer buffs leave no stale tooltips behind.
    buffs().RemoveAll();
    buffs().Add("Last", 0, 5000, 0);
    EXPECT_EQ(tips.find(251), tips.end());
    EXPECT_FALSE(buffs().HitTest(X0() + 5, Y0() + 5));
}

// Colours are written alpha first and red last (0xAABBGGRR): the bar of
// kind 1 is light blue, of kind 2 red.
TEST(BuffColours, EachKindHasItsRedGreenBlueAndAlpha) {
    // These are the expected 8-bit channels; kind 0 and the unlisted kind 9 both fall back to
    // green.
    struct Case {
        int kind;
        int red, green, blue;
    };
    for (const Case& c : {Case{1, 40, 215, 250}, Case{2, 255, 48, 48}, Case{3, 200, 200, 200}, Case{0, 0, 255, 0},
                          Case{9, 0, 255, 0}}) {
        const uint32_t colour = BuffTimers::KindColor(c.kind);
        EXPECT_EQ(int(colour & 0xFF), c.red) << c.kind;
        EXPECT_EQ(int(colour >> 8 & 0xFF), c.green) << c.kind;
        EXPECT_EQ(int(colour >> 16 & 0xFF), c.blue) << c.kind;
        // The alpha byte is 100 for every kind.
        EXPECT_EQ(int(colour >> 24), 100) << c.kind;
    }
}

// Levels up to 1 need no experience, so negative levels and 0 give 0 as well.
TEST(ExperienceForLevel, MatchesTheServersTable) {
    const struct {
        int level;
        uint64_t experience;
    } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 200}, {3, 900}, {4, 2100}, {5, 4100}, {10, 31800}, {100, 36770800}};
    for (const auto& c : cases)
        EXPECT_EQ(ExperienceForLevel(c.level), c.experience) << c.level;
}

// 1 000 gained in 1 800 s is 2 000 an hour; level 9 must reach ExperienceForLevel(10), 4 000 away,
// and at 2 000 an hour that is "02:00" (hours:minutes). No gain or a loss shows rate 0 and "-";
// experience already past the next level shows 0 and "00:00"; a very long wait shows 99999 hours.
TEST(ExperienceFigures, RateDistanceAndTime) {
    const uint64_t level10 = ExperienceForLevel(10);
    const struct {
        const char* name;
        uint64_t experience, start;
        int64_t elapsed;
        int level;
        const char *rate, *toAdvance, *timeLeft;
    } cases[] = {
        {"no gain", 500, 500, 3600, 3, "0", "1600", "-"},
        {"1000 in 1800 s, 4000 to go", level10 - 4000, level10 - 5000, 1800, 9, "2000", "4000", "02:00"},
        {"a death lost experience", 1000, 2000, 60, 3, "0", "1100", "-"},
        {"level 1 with 100", 100, 0, 3600, 1, "100", "100", "01:00"},
        {"a stale level", 5000, 4000, 3600, 3, "1000", "0", "00:00"},
        {"a level of 0", 100, 0, 3600, 0, "100", "0", "00:00"},
        {"one a day, far to go", 1, 0, 86400, 99, "0", "36770800", "99999:00"},
    };
    for (const auto& c : cases) {
        const ExperienceWindow::Figures f = ExperienceWindow::Compute(c.experience, c.start, c.elapsed, c.level);
        EXPECT_EQ(f.rate, c.rate) << c.name;
        EXPECT_EQ(f.toAdvance, c.toAdvance) << c.name;
        EXPECT_EQ(f.timeLeft, c.timeLeft) << c.name;
    }
}

TEST(ExperienceFigures, TheFillUsesTheFloatFactorAndClamps) {
    // 100 percent fills 197 px. The width isn't truncated (50 gives 99, 1 gives 2), and
    // percentages above 100 or below 0 are clamped to 197 and 0.
    const int cases[][2] = {{100, 197}, {50, 99}, {1, 2}, {0, 0}, {255, 197}, {-4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ExperienceWindow::FillWidth(c[0]), c[1]) << c[0];
}

// now is a fake clock in seconds; each test installs it as the window's clock so start times can
// be checked exactly.
class ExperienceTest : public GameTest {
protected:
    ExperienceWindow& window() { return *game().experienceWindow; }
    int Vx() { return game().map->viewX; }
    int Vy() { return game().map->viewY; }
    int64_t now = 1700000000;
};

TEST_F(ExperienceTest, TheHeaderTogglesAndResetWorksOnlyWhenExpanded) {
    Start();
    window().clock = [this] { return now; };
    game().status->experience = 900;
    // The reset row isn't live while the panel is collapsed, so the press isn't taken and no
    // measurement starts.
    EXPECT_FALSE(window().OnMouseDown(Vx() + 100, Vy() + 90)) << "Reset is inert while collapsed";
    EXPECT_EQ(window().startTime, 0);
    EXPECT_TRUE(window().OnMouseDown(Vx() + 10, Vy() + 10)) << "without a measurement too";
    EXPECT_TRUE(window().expanded);
    // The panel's last pixel, as drawn (213 x 78 from (10, 23)).
    EXPECT_TRUE(window().OnMouseDown(Vx() + 222, Vy() + 100));
    // A reset takes the status's current experience as the baseline and puts the start one second
    // before now.
    EXPECT_EQ(window().startExperience, 900u);
    EXPECT_EQ(window().startTime, now - 1);
    // x = 9 lies just left of the header and y = 102 just below the panel's last row, 101, so
    // neither press is taken.
    EXPECT_FALSE(window().OnMouseDown(Vx() + 9, Vy() + 15));
    EXPECT_FALSE(window().OnMouseDown(Vx() + 100, Vy() + 102));
    // The toggle's last pixel (10 x 10 from (213, 10)).
    EXPECT_TRUE(window().OnMouseDown(Vx() + 222, Vy() + 19));
    EXPECT_FALSE(window().expanded);
}

// The calculator covers the field, takes a press and lights up only where
// its parts are drawn: the header's bar and button (not the gap between
// them), and while expanded the panel, whose bottom row resets.
TEST_F(ExperienceTest, ItsTogglesAnswerOnlyWhereTheyAreDrawn) {
    Start();
    window().clock = [this] { return now; };
    game().status->experience = 900;
    // Effect says what the press should do: nothing, flip expanded, or start a measurement
    // (startTime no longer 0).
    enum Effect { None, Toggles, Resets };
    const struct {
        const char* name;
        bool expanded;
        int dx, dy;
        bool covers;
        Effect effect;
        bool lit;  // the header drawn bright under the mouse
    } cases[] = {
        {"the bar", false, 100, 15, true, Toggles, true},
        {"the button", false, 215, 15, true, Toggles, true},
        {"the button's last pixel", false, 222, 19, true, Toggles, true},
        {"the gap between bar and button", false, 211, 15, false, None, false},
        {"right of the button", false, 223, 15, false, None, false},
        {"below the header", false, 100, 20, false, None, false},
        {"the reset row, collapsed", false, 100, 90, false, None, false},
        {"the panel's figures", true, 100, 50, true, None, false},
        {"the panel's right edge", true, 222, 50, true, None, false},
        {"right of the panel", true, 223, 50, false, None, false},
        {"the reset row", true, 100, 90, true, Resets, false},
        {"the reset row's last row", true, 100, 100, true, Resets, false},
        {"below the panel", true, 100, 101, false, None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the given state with no measurement, so each effect can be told
        // apart from the last case's.
        window().expanded = c.expanded;
        window().startExperience = 0;
        window().startTime = 0;
        const int x = Vx() + c.dx;
        const int y = Vy() + c.dy;
        EXPECT_EQ(window().Covers(x, y), c.covers);

        // The GUI's mouse position sets the header's highlight; the first rectangle drawn is the
        // header, in white 0xFFFFFFFF only when lit.
        client->app->gui->mouseX = float(x);
        client->app->gui->mouseY = float(y);
        engine().Clear();
        window().Draw();
        const auto frames = engine().Calls("RenderRectangle");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(uint32_t(frames[0]->args[0]) == 0xFFFFFFFFu, c.lit) << "the header's colour";

        EXPECT_EQ(window().OnMouseDown(x, y), c.effect != None);
        EXPECT_EQ(window().expanded != c.expanded, c.effect == Toggles);
        EXPECT_EQ(window().startTime != 0, c.effect == Resets);
    }
}

TEST_F(ExperienceTest, TheFirstNonZeroExperienceIsTheBaseline) {
    Start();
    window().clock = [this] { return now; };
    // A 0 still starts the clock one second back, but it doesn't fix the baseline.
    window().SetStartExperience(0);
    EXPECT_EQ(window().startTime, now - 1) << "the measurement starts even at 0";
    now += 10;
    // The first non-zero value becomes the baseline and restarts the clock.
    window().SetStartExperience(700);
    EXPECT_EQ(window().startExperience, 700u);
    EXPECT_EQ(window().startTime, now - 1);
    now += 10;
    // Later values change neither the baseline nor the start, which stays 11 s back.
    window().SetStartExperience(800);
    EXPECT_EQ(window().startExperience, 700u);
    EXPECT_EQ(window().startTime, now - 11);
}

TEST_F(ExperienceTest, TheExpandedPanelShowsTheFigures) {
    Start();
    window().clock = [this] { return now; };
    const uint64_t level10 = ExperienceForLevel(10);
    // The measurement starts at level10 - 5000 with the clock one second back; 1 799 s later, 1
    // 000 more experience gives 2 000 an hour, 4 000 to go and 02:00.
    window().SetStartExperience(level10 - 5000);
    now += 1799;  // 1800 s since the start, which lies one second back
    CStatus* status = game().status;
    status->experience = level10 - 4000;
    status->level = 9;
    status->experiencePercent = 50;
    window().expanded = true;
    engine().Clear();
    window().Draw();
    bool filled = false;
    for (const RecordedCall* call : engine().Calls("RenderRectangle"))
        filled = filled || (int(call->args[1]) == Vx() + 12 && int(call->args[3]) == 99);
    EXPECT_TRUE(filled);
    // The figures can only be read back when the font has a sprite sheet; otherwise only the fill
    // is checked.
    if (client->app->font && client->app->font->sheet) {
        std::vector<std::string> texts;
        for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet))
            texts.push_back(text.text);
        for (const char* expected : {"2000", "4000", "02:00", "Reset"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }

    // With the option off it is neither drawn nor clickable.
    client->settings->SetExperienceCalculator(false);
    engine().Clear();
    window().Draw();
    // With the option off, Draw issues no engine calls at all.
    EXPECT_EQ(engine().calls.size(), 0u);
    EXPECT_FALSE(window().OnMouseDown(Vx() + 10, Vy() + 10));
}

}  // namespace
