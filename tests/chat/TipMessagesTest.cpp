// Tip boxes: their life by age, the welcome hold, the floor filter, the close
// button and where they sit on screen.
#include "tests/chat/ChatFixture.h"

#include "engine/Clock.h"
#include "game/TipMessages.h"

namespace {

TipMessages::View testView;
TipMessages::View TestView() { return testView; }

class TipTest : public ChatTest {
protected:
    TipTest() {
        MakeTabGroup();
        log().AddChannelTab(ChatLog::kPublic, "Main");
        testView = TipMessages::View();
        testView.originX = 10;
        testView.originY = 20;
        testView.cameraX = 100;
        testView.cameraY = 200;
        tips.viewSource = &TestView;
        // GetTicks counts from 0 again.
        ResetClocks();
        GetTicks();
    }
    void Advance(uint32_t ms) { platform.clock.Advance(ms); }
    // Draws one frame and returns the alpha of the first tip's background.
    int BackgroundAlpha() {
        RecordingEngine& engine = *static_cast<RecordingEngine*>(client->app->engine);
        engine.Clear();
        tips.Draw();
        const auto colours = engine.Calls("SetColor");
        if (colours.empty())
            return -1;
        return int(uint32_t(colours[0]->args[0]) >> 24);
    }

    TipMessages tips;
};

TEST_F(TipTest, TheFadeFollowsTheAge) {
    tips.Add(0, "Title", "Text", 105, 206, 7);
    const struct {
        uint32_t age;
        int alpha;  // -1: not drawn
    } steps[] = {
        // At its first and last moments the box has faded to nothing: it is
        // not drawn at all, as it takes no press then.
        {0, -1}, {500, 92}, {999, 184}, {1000, 185}, {14500, 185}, {14750, 92}, {14999, -1}, {15000, -1},
    };
    uint32_t age = 0;
    for (const auto& step : steps) {
        Advance(step.age - age);
        age = step.age;
        EXPECT_EQ(BackgroundAlpha(), step.alpha) << step.age;
    }
    EXPECT_TRUE(tips.tips.empty());
}

TEST_F(TipTest, ANewerTipSendsTheOlderOnesIntoTheirFadeOut) {
    tips.Add(0, "First", "one", 105, 206, 7);
    Advance(3000);
    tips.Add(0, "Second", "two", 105, 206, 7);
    Advance(499);
    tips.Draw();
    EXPECT_EQ(tips.tips.size(), 2u);
    Advance(1);
    tips.Draw();
    ASSERT_EQ(tips.tips.size(), 1u);
    EXPECT_EQ(tips.tips[0]->title, "Second");
}

TEST_F(TipTest, ATipAddedNearTheStartOfTheClockStillFadesOutOnce) {
    Advance(100);
    tips.Add(0, "First", "one", 105, 206, 7);
    tips.Add(0, "Second", "two", 105, 206, 7);
    // Its creation tick wrapped below 0; its age is still 14500.
    EXPECT_EQ(tips.tips[0]->created, uint32_t(100 - 14500));
    EXPECT_EQ(BackgroundAlpha(), 185);
    EXPECT_EQ(tips.tips.size(), 2u);
    Advance(500);
    tips.Draw();
    ASSERT_EQ(tips.tips.size(), 1u);
    EXPECT_EQ(tips.tips[0]->title, "Second");
}

TEST_F(TipTest, TipsWaitWhileTheWelcomeDialogIsOpen) {
    testView.welcomeOpen = true;
    tips.Add(0, "Title", "Text", 105, 206, 7);
    Advance(60000);
    EXPECT_EQ(BackgroundAlpha(), -1);
    testView.welcomeOpen = false;
    Advance(14999);
    tips.Draw();
    EXPECT_EQ(tips.tips.size(), 1u);
    Advance(1);
    tips.Draw();
    EXPECT_TRUE(tips.tips.empty());
}

TEST_F(TipTest, TipsOfAnotherFloorAgeUndrawnAndTakeNoPresses) {
    tips.Add(0, "Title", "Text", 105, 206, 6);
    Advance(2000);
    EXPECT_EQ(BackgroundAlpha(), -1);
    int x = 0;
    int y = 0;
    tips.ScreenPosition(*tips.tips[0], x, y);
    EXPECT_FALSE(tips.HitTest(x + 5, y + 5));
    Advance(13000);
    tips.Draw();
    EXPECT_TRUE(tips.tips.empty());
}

TEST_F(TipTest, TheBoxTakesPressesAndItsCloseButtonStartsTheFadeOut) {
    tips.Add(1, "Emblem", "no button", 105, 206, 7);
    tips.Add(0, "Closable", "with button", 105, 206, 7);
    TipRecord& closable = *tips.tips[1];
    int x = 0;
    int y = 0;
    tips.ScreenPosition(closable, x, y);
    const uint32_t created = closable.created;
    Advance(2000);
    const struct {
        int dx, dy;
        bool taken;
        bool closes;
    } presses[] = {
        // The box is drawn 240 x 66, the close button 32 x 20 at (104, 40).
        {0, 0, true, false},      {239, 65, true, false},  {240, 10, false, false}, {10, 66, false, false},
        {-1, 10, false, false},   {103, 50, true, false},  {104, 40, true, true},   {135, 59, true, true},
        {136, 50, true, false},   {120, 39, true, false},  {120, 60, true, false},
    };
    for (const auto& p : presses) {
        closable.created = created;
        EXPECT_EQ(tips.HitTest(x + p.dx, y + p.dy), p.taken) << p.dx << "," << p.dy;
        EXPECT_EQ(closable.created != created, p.closes) << p.dx << "," << p.dy;
    }
    // The kind-1 tip alone takes nothing: the press goes on to the map.
    tips.tips.pop_back();
    EXPECT_FALSE(tips.HitTest(x + 10, y + 10));
    delete &closable;

    // Closed, a tip is gone within 500 ms.
    tips.Add(0, "Again", "x", 105, 206, 7);
    Advance(3000);
    EXPECT_TRUE(tips.HitTest(x + 110, y + 45));
    Advance(499);
    tips.Draw();
    EXPECT_EQ(tips.tips.size(), 1u);
    Advance(1);
    tips.Draw();
    EXPECT_TRUE(tips.tips.empty());
}

// A tip covers the field and takes a press only where and while it is drawn:
// not while the welcome dialog holds it back, not on another floor, not when
// faded to nothing or past its time; there the press is the field's.
TEST_F(TipTest, ATipCoversAndTakesPressesOnlyWhereAndWhileItIsDrawn) {
    const struct {
        const char* name;
        bool welcomeOpen;
        int floor;
        uint32_t age;
        bool drawn;
    } states[] = {
        {"shown", false, 7, 2000, true},
        {"welcome dialog open", true, 7, 2000, false},
        {"another floor", false, 6, 2000, false},
        {"just added, not faded in", false, 7, 0, false},
        {"faded out", false, 7, 14999, false},
        {"past its time, not yet removed", false, 7, 15000, false},
    };
    const struct {
        const char* name;
        int dx, dy;
        bool onBox;
        bool onClose;
    } points[] = {
        {"on the box", 10, 10, true, false},
        {"on the close button", 110, 45, true, true},
        {"beside the box", 245, 10, false, false},
    };
    Advance(20000);
    for (const auto& state : states) {
        for (const auto& point : points) {
            SCOPED_TRACE(std::string(state.name) + ", " + point.name);
            tips.Clear();
            testView.welcomeOpen = state.welcomeOpen;
            tips.Add(0, "Title", "Text", 105, 206, state.floor);
            TipRecord& tip = *tips.tips[0];
            tip.created = GetTicks() - state.age;
            const uint32_t created = tip.created;
            int x = 0;
            int y = 0;
            tips.ScreenPosition(tip, x, y);
            const int px = x + point.dx;
            const int py = y + point.dy;
            EXPECT_EQ(tips.Covers(px, py), state.drawn && point.onBox);
            EXPECT_EQ(tips.HitTest(px, py), state.drawn && point.onBox);
            EXPECT_EQ(tip.created != created, state.drawn && point.onClose) << "the fade-out started";
        }
    }
}

// Two tips held back by the welcome dialog show at once, the later one over
// the earlier: a press on the close button they share closes the one on top.
TEST_F(TipTest, OfOverlappingTipsTheOneDrawnOnTopTakesThePress) {
    testView.welcomeOpen = true;
    tips.Add(0, "First", "one", 105, 206, 7);
    tips.Add(0, "Second", "two", 105, 206, 7);
    tips.Draw();
    testView.welcomeOpen = false;
    Advance(2000);
    tips.Draw();
    TipRecord& below = *tips.tips[0];
    TipRecord& above = *tips.tips[1];
    const uint32_t belowCreated = below.created;
    const uint32_t aboveCreated = above.created;
    int x = 0;
    int y = 0;
    tips.ScreenPosition(above, x, y);
    EXPECT_TRUE(tips.HitTest(x + 110, y + 45));
    EXPECT_NE(above.created, aboveCreated) << "the tip on top fades";
    EXPECT_EQ(below.created, belowCreated) << "the one beneath stays";
}

TEST_F(TipTest, TheBoxSitsAboveItsTileAndIsClippedToTheField) {
    testView.tileWidth = 40;
    testView.tileHeight = 36;
    testView.scrollX = -16;  // half a tile
    testView.scrollY = 33;
    tips.Add(0, "Title", "Text", 105, 206, 7);
    int x = 0;
    int y = 0;
    tips.ScreenPosition(*tips.tips[0], x, y);
    // 10 + 5 * 40 - trunc(-16 * 40 / 32) + 20 - 120; 20 + 6 * 36 - trunc(33 * 36 / 32) - 75.
    EXPECT_EQ(x, 10 + 200 + 20 + 20 - 120);
    EXPECT_EQ(y, 20 + 216 - 37 - 75);

    RecordingEngine& engine = *static_cast<RecordingEngine*>(client->app->engine);
    engine.Clear();
    Advance(1000);
    tips.Draw();
    const auto clips = engine.Calls("EnableClipper");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->args, (std::vector<double>{10, 20, 10 + 17 * 40, 20 + 13 * 36}));
    EXPECT_EQ(engine.Count("DisableClipper"), 1u);
    // Drawing ends with the colour reset to opaque white.
    const auto colours = engine.Calls("SetColor");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(uint32_t(colours.back()->args[0]), 0xFFFFFFFFu);
}

TEST_F(TipTest, EveryTipIsWrittenIntoMain) {
    tips.Add(0, "Glowing enraged monsters are harder", "but yield more experience and loot.", 105, 206, 7);
    ChatPane& main = *Pane("Main");
    EXPECT_EQ(main.box->text, Appended(*main.box,
                                       "[12:34:56] Tip Message: Glowing enraged monsters are harder but yield more "
                                       "experience and loot.",
                                       ChatLog::kHighlightColor));
}

}  // namespace
