// The hotkey bar: its geometry and hit tests, the stored assignments, what
// performing a slot sends, the editor's opening, the server's timers and
// what the bar draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ConfigFile.h"
#include "client/Settings.h"
#include "dialogs/character/HotkeyDialog.h"
#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "game/HotkeyBar.h"
#include "game/HotkeyGeometry.h"
#include "net/Connection.h"
#include "protocol/Protocol.h"
#include "sidewindows/SidePanel.h"
#include "tests/support/GameFixture.h"
#include "tests/support/DrawnText.h"

using namespace hotkeys;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a BarRect from position then size, so each case row reads x, y, width, height.
BarRect Bar(float x, float y, float width, float height) { return BarRect{x, y, width, height}; }

}  // namespace

// --- Pure geometry ---

TEST(HotkeyGeometryTest, SlotsFollowTheBarsLengthAndThickness) {
    // Each row gives the bar's side, rectangle and thickness, the slot count expected, and the
    // corners of main slot 1, fight slot 1 and fight slot 12. Slots are indexed from 1. Fight 12
    // always lies 440 = 11 × 40 pixels past fight 1, so the pitch along a row is 40.
    const struct {
        const char* name;
        int side;
        BarRect bar;
        int thickness;
        int slotCount;
        SlotCorner firstMain;
        SlotCorner firstFight;
        SlotCorner lastFight;
    } cases[] = {
        // Two rows of 12 centred: (1000 - 480 + 19) / 2 + 3 = 272.
        {"horizontal 1000 at 94", kTop, Bar(0, 0, 1000, 94), 94, 12, {272, 9}, {272, 51}, {272 + 440, 51}},
        // One line of 24, 960 pixels centred: (1000 - 960 + 19) / 2 + 3 = 32.
        {"horizontal 1000 at 52", kBottom, Bar(0, 500, 1000, 52), 52, 12, {32, 509}, {512, 509}, {512 + 440, 509}},
        // The two rows need a thickness above 89.
        {"horizontal 1000 at 89", kTop, Bar(0, 0, 1000, 89), 89, 12, {32, 9}, {512, 9}, {512 + 440, 9}},
        {"horizontal 1000 at 90", kTop, Bar(0, 0, 1000, 90), 90, 12, {272, 9}, {272, 51}, {272 + 440, 51}},
        // 988 leaves exactly 960 after the page control: not more, so two rows' places.
        {"horizontal 988 at 52", kTop, Bar(0, 0, 988, 52), 52, 12, {266, 9}, {266, 51}, {266 + 440, 51}},
        // A thin short bar keeps the fight row beside, outside the bar.
        {"horizontal 600 at 52", kTop, Bar(100, 0, 600, 52), 52, 12, {172, 9}, {172, 51}, {172 + 440, 51}},
        {"vertical 700 at 70", kLeft, Bar(0, 0, 70, 562), 70, 12, {9, 53}, {51, 53}, {51, 53 + 440}},
        {"67 long", kTop, Bar(0, 0, 67, 94), 94, 0, {46, 9}, {46, 51}, {46 + 440, 51}},
    };
    // SCOPED_TRACE tags every failure with the row's name, since one loop checks all the rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BarLayout layout = LayoutBar(c.side, c.bar, c.thickness);
        EXPECT_EQ(layout.slotCount, c.slotCount);
        EXPECT_FLOAT_EQ(layout.main[1].x, c.firstMain.x);
        EXPECT_FLOAT_EQ(layout.main[1].y, c.firstMain.y);
        EXPECT_FLOAT_EQ(layout.fight[1].x, c.firstFight.x);
        EXPECT_FLOAT_EQ(layout.fight[1].y, c.firstFight.y);
        EXPECT_FLOAT_EQ(layout.fight[12].x, c.lastFight.x);
        EXPECT_FLOAT_EQ(layout.fight[12].y, c.lastFight.y);
    }
}

// With 1000 pixels at thickness 52, main and fight rows share one line. Fight 1 sits at 32 + 12 ×
// 40 = 512, right after main 12.
TEST(HotkeyGeometryTest, TheOneLineBarSpansNineHundredSixtyPixelsCentred) {
    const BarLayout layout = LayoutBar(kTop, Bar(0, 0, 1000, 52), 52);
    const float left = layout.main[1].x;
    // The right end is fight 12's corner plus one slot's width. The expected span, 23 × 40 + 34 =
    // 954, gives right = 32 + 954 = 986, so fight 12's corner is 952.
    const float right = layout.fight[12].x + kSlotSize;
    EXPECT_FLOAT_EQ(right - left, 23 * 40 + 34);
    // Centred within the rounding of the page control's offset.
    EXPECT_NEAR(left, 1000 - right, 20);
}

// On a horizontal bar the previous button sits 19 pixels left of main 1 (272 − 19 = 253) at y 10.
// The next button sits 22 pixels above the bar's far edge. A vertical bar uses other icon indices
// and measures the same offsets along x, from 906.
TEST(HotkeyGeometryTest, PageButtonsSitBeforeTheFirstSlot) {
    const BarLayout horizontal = LayoutBar(kTop, Bar(0, 0, 1000, 94), 94);
    EXPECT_EQ(horizontal.previous.x, 272 - 19);
    EXPECT_EQ(horizontal.previous.y, 10);
    EXPECT_EQ(horizontal.previous.icon, 5);
    EXPECT_EQ(horizontal.next.y, 94 - 22);
    EXPECT_EQ(horizontal.next.icon, 6);
    const BarLayout vertical = LayoutBar(kRight, Bar(906, 0, 94, 562), 94);
    EXPECT_EQ(vertical.previous.icon, 8);
    EXPECT_EQ(vertical.next.icon, 9);
    EXPECT_EQ(vertical.previous.x, 906 + 10);
    EXPECT_EQ(vertical.next.x, 906 + 94 - 22);
    EXPECT_EQ(vertical.previous.width, 12);
    EXPECT_EQ(vertical.previous.height, 14);
}

// Each row gives the requested side and the left and right panel widths, then the side and
// rectangle DockBar should settle on. A left panel limits the bar to top or bottom. Without one,
// only left or right is allowed.
TEST(HotkeyGeometryTest, DockingFollowsTheLeftPanel) {
    const struct {
        const char* name;
        int side;
        int left;
        int right;
        int dockedSide;
        BarRect rect;
    } cases[] = {
        {"left panel, left becomes top", kLeft, 165, 165, kTop, Bar(165, 0, 670, 94)},
        {"left panel, right becomes top", kRight, 165, 0, kTop, Bar(165, 0, 835, 94)},
        {"left panel, bottom", kBottom, 165, 165, kBottom, Bar(165, 700 - 138 - 94, 670, 94)},
        {"no left panel, top becomes left", kTop, 0, 165, kLeft, Bar(0, 0, 94, 562)},
        {"no left panel, bottom becomes left", kBottom, 0, 0, kLeft, Bar(0, 0, 94, 562)},
        {"no left panel, right", kRight, 0, 165, kRight, Bar(1000 - 165 - 94, 0, 94, 562)},
        {"panels wider than the window", kTop, 600, 600, kTop, Bar(600, 0, 5, 94)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are thickness 94, a 1000 × 700 window, the two panel widths and 138. The
        // 138 is kept free at the bottom: a bottom bar lands at 700 − 138 − 94 = 468, and a
        // vertical bar is 562 = 700 − 138 tall. When the panels overlap (600 + 600 > 1000), the
        // width falls to 5 instead of going negative.
        const Dock dock = DockBar(c.side, 94, 1000, 700, c.left, c.right, 138);
        EXPECT_EQ(dock.side, c.dockedSide);
        EXPECT_FLOAT_EQ(dock.rect.x, c.rect.x);
        EXPECT_FLOAT_EQ(dock.rect.y, c.rect.y);
        EXPECT_FLOAT_EQ(dock.rect.width, c.rect.width);
        EXPECT_FLOAT_EQ(dock.rect.height, c.rect.height);
    }
}

// The grip is the 5-pixel band on the edge facing the view. For a left bar spanning x 100..193,
// that is x 189..193: 188 and 194 miss. y runs from 50 up to but not including 450. An unknown
// side such as 7 never hits.
TEST(HotkeyGeometryTest, GripIsTheHalfOpenBandFacingTheView) {
    const BarRect bar = Bar(100, 50, 94, 400);
    const struct {
        int side;
        int x;
        int y;
        bool hit;
    } cases[] = {
        {kLeft, 100 + 89, 50, true},   {kLeft, 100 + 93, 449, true},  {kLeft, 100 + 94, 60, false},
        {kLeft, 100 + 88, 60, false},  {kLeft, 190, 450, false},      {kRight, 100, 60, true},
        {kRight, 104, 60, true},       {kRight, 105, 60, false},      {kTop, 120, 50 + 395, true},
        {kTop, 120, 50 + 400, false},  {kBottom, 120, 50, true},      {kBottom, 120, 55, false},
        {7, 100, 50, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitGrip(c.side, bar, c.x, c.y), c.hit) << c.side << " " << c.x << "," << c.y;
}

// A slot answers only where it is drawn: its 34 x 34 box from the corner,
// cut to the clip 2 pixels inside the bar, and only the first slotCount.
TEST(HotkeyGeometryTest, ASlotIsHitOnlyWhereItIsDrawn) {
    // slot is the number HitSlot should return. fight is the row it should report, checked only
    // when slot is non-zero.
    const struct {
        const char* name;
        int side;
        BarRect bar;
        int thickness;
        int x, y;
        int slot;  // 0: none
        bool fight;
    } cases[] = {
        {"main 1, its corner", kTop, Bar(0, 0, 1000, 94), 94, 272, 9, 1, false},
        {"main 1, its last pixel", kTop, Bar(0, 0, 1000, 94), 94, 272 + 33, 9 + 33, 1, false},
        {"right of main 1's box", kTop, Bar(0, 0, 1000, 94), 94, 272 + 34, 20, 0, false},
        {"below main 1's box", kTop, Bar(0, 0, 1000, 94), 94, 280, 9 + 34, 0, false},
        {"fight 12, its last pixel", kTop, Bar(0, 0, 1000, 94), 94, 712 + 33, 51 + 33, 12, true},
        // Thin and short: the fight row lies beside, in and past the frame.
        {"fight row wholly clipped", kTop, Bar(100, 0, 600, 52), 52, 180, 51, 0, false},
        {"fight row drawn above the clip", kTop, Bar(100, 0, 600, 60), 60, 180, 57, 1, true},
        {"fight row cut by the clip", kTop, Bar(100, 0, 600, 60), 60, 180, 58, 0, false},
        {"vertical, fight row drawn", kLeft, Bar(300, 0, 70, 562), 70, 367, 60, 1, true},
        {"vertical, fight row cut", kLeft, Bar(300, 0, 70, 562), 70, 368, 60, 0, false},
        {"no slot fits", kTop, Bar(0, 0, 67, 94), 94, 46 + 5, 9 + 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BarLayout layout = LayoutBar(c.side, c.bar, c.thickness);
        bool fight = false;
        // HitSlot returns the slot number, 0 on a miss, and reports the row through the fight
        // out-parameter.
        EXPECT_EQ(HitSlot(layout, c.bar, c.x, c.y, fight), c.slot);
        if (c.slot) {
            EXPECT_EQ(fight, c.fight);
        }
    }
    // What shows of a slot the clip cuts: its top 7 rows.
    const BarLayout thin = LayoutBar(kTop, Bar(100, 0, 600, 60), 60);
    // SlotArea cuts fight 1's box to the clip. It runs from y 51 to the clip at 58 in a 60-tall
    // bar, so 7 rows show. In a 52-tall bar the clip at 50 is above 51, leaving height 0.
    const BarRect shown = SlotArea(Bar(100, 0, 600, 60), thin.fight[1]);
    EXPECT_EQ(std::vector<float>({shown.x, shown.y, shown.width, shown.height}),
              std::vector<float>({172, 51, 34, 7}));
    const BarRect hidden = SlotArea(Bar(100, 0, 600, 52), thin.fight[1]);
    EXPECT_EQ(hidden.height, 0);
}

// Worked values: a left bar's outer edge is x 0, so a drag to 200 clamps to 94, a drag to 10
// clamps to 52, and 70 stays 70. A right bar ends at 1000, so 930 gives 70. A bottom bar at
// 468..561 has its outer edge at 562, so y 500 gives 62.
TEST(HotkeyGeometryTest, DraggingChoosesTheSideAndTheThickness) {
    // Thickness: the distance from the outer edge, kept within 52 .. 94.
    EXPECT_EQ(DragThickness(kLeft, Bar(0, 0, 94, 500), 200, 10), 94);
    EXPECT_EQ(DragThickness(kLeft, Bar(0, 0, 94, 500), 10, 10), 52);
    EXPECT_EQ(DragThickness(kLeft, Bar(0, 0, 94, 500), 70, 10), 70);
    EXPECT_EQ(DragThickness(kRight, Bar(906, 0, 94, 500), 930, 10), 70);
    EXPECT_EQ(DragThickness(kTop, Bar(165, 0, 670, 94), 300, 93), 93);
    EXPECT_EQ(DragThickness(kBottom, Bar(165, 468, 670, 94), 300, 500), 62);
    // Side: halves of the view.
    EXPECT_EQ(DragSide(true, 1000, 700, 165, 138, 500, 280), kTop);
    EXPECT_EQ(DragSide(true, 1000, 700, 165, 138, 500, 281), kBottom);
    EXPECT_EQ(DragSide(false, 1000, 700, 165, 138, 416, 10), kLeft);
    EXPECT_EQ(DragSide(false, 1000, 700, 165, 138, 417, 10), kRight);
}

// A page's section is "spells" or "fightspells" plus the page number. Each main slot is keyed
// F1..F12 in its section. On screen the fight row is labelled with the digits 1..9, then 0, M1 and
// M2.
TEST(HotkeyGeometryTest, NamesAndLabels) {
    EXPECT_EQ(SectionName(3, false), "spells3");
    EXPECT_EQ(SectionName(10, true), "fightspells10");
    EXPECT_EQ(SlotKey(12), "F12");
    const std::vector<std::string> fight = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "M1", "M2"};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(SlotLabel(i, false), "F" + std::to_string(i));
        EXPECT_EQ(SlotLabel(i, true), fight[size_t(i - 1)]);
    }
}

// Above 4 294 967 seconds, seconds * 1000 wraps in 32 bits and the timer
// would end within a second.
TEST(HotkeyGeometryTest, TimersCountTheirLengthIn64Bits) {
    // Timer{start tick, length in seconds}. It runs while fewer than length × 1000 ms have passed,
    // so at 9999 ms it still runs and at 10000 it has stopped.
    const Timer shortTimer{1000, 10};
    EXPECT_TRUE(shortTimer.Running(1000));
    // The length less the whole seconds gone: 10 for the first second, 1 for the last.
    EXPECT_EQ(shortTimer.SecondsLeft(1000), 10);
    EXPECT_EQ(shortTimer.SecondsLeft(1000 + 999), 10);
    EXPECT_EQ(shortTimer.SecondsLeft(1000 + 2500), 8);
    EXPECT_EQ(shortTimer.SecondsLeft(1000 + 9999), 1);
    // The shade is 32 pixels at the start and shrinks with the time left: 5000 of 10000 ms gone
    // leaves 16.
    EXPECT_EQ(shortTimer.ShadeHeight(1000), 32);
    EXPECT_EQ(shortTimer.ShadeHeight(1000 + 5000), 16);
    EXPECT_TRUE(shortTimer.Running(1000 + 9999));
    EXPECT_FALSE(shortTimer.Running(1000 + 10000));
    EXPECT_EQ(shortTimer.SecondsLeft(1000 + 10000), 0);

    const Timer longTimer{5000, 4294968};  // * 1000 is 704 in 32 bits
    EXPECT_TRUE(longTimer.Running(5000 + 60000));
    EXPECT_EQ(longTimer.SecondsLeft(5000 + 60000), 4294968 - 60);
    // The tick counter wraps under a running timer.
    const Timer acrossWrap{0xFFFFF000u, 30};
    EXPECT_TRUE(acrossWrap.Running(0x00001000u));
    // No length: never running, no division.
    EXPECT_FALSE((Timer{5000, 0}.Running(5000)));
    EXPECT_EQ((Timer{5000, 0}.ShadeHeight(5000)), 0);
}

// --- The bar on the game screen ---

class HotkeyBarTest : public GameTest {
protected:
    // Starts the game from the given ini text and keeps pointers to its bar and connection. It
    // then empties the connection's queues, so that Sent() later returns only frames the test
    // itself caused.
    void StartBar(const std::string& ini = "") {
        Start(ini);
        bar = game().hotkeyBar;
        connection = client->protocol->connection;
        connection->ClearQueues();
        TakeEvents();
    }
    // Puts the bar on the top edge of a 1000-pixel strip, as if docked there.
    void Place(int side, float x, float y, float width, float height, int thickness) {
        // All six fields are written before Layout(), so the slot corners are recomputed from the
        // final shape. No docking is applied to these values.
        bar->side = side;
        bar->x = x;
        bar->y = y;
        bar->width = width;
        bar->height = height;
        bar->thickness = thickness;
        bar->Layout();
    }
    // The queued requests' payloads, opcode first, and the queue emptied.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> payloads;
        for (const Bytes& frame : connection->QueuedFrames())
            payloads.emplace_back(frame.begin() + 2, frame.end());
        connection->ClearQueues();
        return payloads;
    }
    // A cast request is opcode 0x23, the spell id in two little-endian bytes, a one-byte target
    // length, a zero byte, then the target's characters. For example, 1418 = 0x058A becomes 0x8A,
    // 0x05. The casts keep only the low 8 bits of the length and the low 16 of the id.
    static Bytes Cast(int spell, const std::string& target = "") {
        Bytes bytes = {0x23, uint8_t(spell & 0xFF), uint8_t(spell >> 8), uint8_t(target.size()), 0};
        bytes.reserve(bytes.size() + target.size());
        bytes.insert(bytes.end(), target.begin(), target.end());
        return bytes;
    }
    // Press and release at the same point, 5 pixels inside the slot's 34 × 34 box by default.
    void Press(const SlotCorner& corner, int dx = 5, int dy = 5) {
        Event(InputEvent::LeftDown, int(corner.x) + dx, int(corner.y) + dy);
        Event(InputEvent::LeftUp, int(corner.x) + dx, int(corner.y) + dy);
    }

    // Both pointers are set by StartBar and are null before it runs.
    HotkeyBar* bar = nullptr;
    Connection* connection = nullptr;
};

TEST_F(HotkeyBarTest, AFreshIniHasTheFirstSpellOnF1OfPageOneOnly) {
    StartBar();
    // With no spells1 section, only main F1 of page 1 gets kDefaultSpell. The fight row and other
    // pages stay empty.
    EXPECT_EQ(bar->GetSlotAction(1, 1, false), HotkeyBar::kDefaultSpell);
    EXPECT_EQ(bar->GetSlotType(1, 1, false), 0);
    EXPECT_EQ(bar->GetSlotParam(1, 1, false), "");
    EXPECT_EQ(bar->GetSlotAction(1, 1, true), 0) << "the fight row's F1";
    EXPECT_EQ(bar->GetSlotAction(2, 1, false), 0);
    EXPECT_EQ(bar->GetSlotAction(1, 2, false), 0);
    EXPECT_EQ(bar->mainRow[1].action, HotkeyBar::kDefaultSpell);
    // 0x70 is the F1 key. It casts 1418 with no target.
    KeyDown(0x70);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Cast(1418)});

    // Once page 1 is saved, F1 is what it holds.
    client->settings->options->SetInt("spells1", "F2", 5);
    // Once spells1 holds any key, the default stops applying, and F1 reads as 0.
    EXPECT_EQ(bar->GetSlotAction(1, 1, false), 0);
    client->settings->options->SetInt("spells1", "F1", 77);
    EXPECT_EQ(bar->GetKeyAction(1, "F1", false), 77);
}

TEST_F(HotkeyBarTest, PerformingASlotSendsWhatItsTypeAsks) {
    // F2 is a spell with a target. F3 type 1 is item 2000. F4 type 2 and F5 type 3 are ids 246 and
    // 250. F6 has a negative id. F7 is unset. Page 2 has its own F3.
    StartBar("[spells1]\nF2=1500\nF2param=Rotworm Queen\nF3=2000\nF3type=1\nF4=246\nF4type=2\n"
             "F5=250\nF5type=3\nF6=-4\n[fightspells1]\nF1=1501\n[spells2]\nF3=1502\n");
    const struct {
        const char* name;
        int slot;
        bool fight;
        std::vector<Bytes> sent;
    } cases[] = {
        {"a spell with its target", 2, false, {Cast(1500, "Rotworm Queen")}},
        // The use at (0, 0, 0): x, y, floor, the first free container slot, the item.
        {"an item", 3, false, {{0x0F, 0, 0, 0, 0, 0, 0, 0xD0, 0x07, 0, 0}}},
        {"loot with no container open", 4, false, {}},
        {"attack nearest monster", 5, false, {}},
        {"a negative id", 6, false, {}},
        {"an empty slot", 7, false, {}},
        {"the fight row", 1, true, {Cast(1501)}},
    };
    for (const auto& c : cases) {
        bar->TriggerSlot(c.slot, c.fight);
        EXPECT_EQ(Sent(), c.sent) << c.name;
    }
    // Read from the options of the current page, not from the last layout.
    KeyDown(0x72);
    KeyUp(0x72);
    bar->page = 2;
    KeyDown(0x72);
    KeyUp(0x72);
    client->settings->options->SetInt("spells2", "F3", 1503);
    KeyDown(0x72);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x0F, 0, 0, 0, 0, 0, 0, 0xD0, 0x07, 0, 0}, Cast(1502), Cast(1503)}));
}

TEST_F(HotkeyBarTest, KeysAndButtonsReachTheirSlotsAndM2OnlyByAClick) {
    std::string ini = "[spells1]\n";
    std::string fight = "[fightspells1]\n";
    // Main F1..F12 hold 101..112 and fight F1..F12 hold 201..212, so each cast shows which slot
    // fired.
    for (int i = 1; i <= 12; ++i) {
        ini += "F" + std::to_string(i) + "=" + std::to_string(100 + i) + "\n";
        fight += "F" + std::to_string(i) + "=" + std::to_string(200 + i) + "\n";
    }
    StartBar(ini + fight);
    // Control is held only for the F key, which switches digits to hotkeys per the comment on the
    // next line. It is cleared so the following keys arrive unmodified.
    fixture.platform.keys.down.insert(platform::kVkControl);
    KeyDown('F');  // hotkey mode: digits are hotkeys
    fixture.platform.keys.down.clear();
    // The F keys 0x70..0x7B reach main 1..12. The loop over digits starts at '0', which reaches
    // fight 10, so 210 comes before 201..209. A middle release anywhere reaches fight 11.
    for (int key = 0x70; key <= 0x7B; ++key) {
        KeyDown(key);
        KeyUp(key);
    }
    for (int key = '0'; key <= '9'; ++key) {
        KeyDown(key);
        KeyUp(key);
    }
    Event(InputEvent::MiddleUp, 5, 5);
    std::vector<Bytes> expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back(Cast(100 + i));
    expected.push_back(Cast(210));  // "0"
    for (int i = 1; i <= 9; ++i)
        expected.push_back(Cast(200 + i));
    expected.push_back(Cast(211));  // the middle button
    EXPECT_EQ(Sent(), expected);

    Place(kTop, 0, 0, 1000, 94, 94);
    // No key reaches fight 12 (M2). Clicking its slot is the only way, and it casts 212.
    Press(bar->GetLayout().fight[12]);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Cast(212)});
}

TEST_F(HotkeyBarTest, APressOnTheBarPerformsASlotOrStartsADragOrAResize) {
    StartBar("[fightspells1]\nF1=77\n");
    // A thin short bar: the fight row reaches over the grip band, where the
    // part drawn above the clip takes the press.
    Place(kTop, 100, 0, 600, 60, 60);
    const BarLayout& layout = bar->GetLayout();
    ASSERT_LT(layout.fight[1].y, 56);
    bar->OnMouseDown(int(layout.fight[1].x) + 5, 56);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Cast(77)}) << "the slot wins over the grip";
    EXPECT_FALSE(bar->resizing);
    EXPECT_FALSE(bar->dragging);

    // In a 52-tall bar the grip band is y 47..51, so y 49 starts a resize. y 20 is on the bar but
    // on no slot or grip, so it starts a drag.
    Place(kTop, 100, 0, 600, 52, 52);
    bar->OnMouseDown(650, 49);
    EXPECT_TRUE(bar->resizing);
    bar->OnMouseUp(650, 49);
    EXPECT_FALSE(bar->resizing);
    bar->OnMouseDown(650, 20);
    EXPECT_TRUE(bar->dragging);
    bar->OnMouseUp(650, 20);

    // Over a page button a control takes the press.
    const ButtonRect& button = layout.previous;
    // The press goes through the event path, so the page control handles it instead of the bar.
    // The page stays 1 because previous cannot go below page 1.
    Event(InputEvent::LeftDown, button.x + 2, button.y + 2);
    Event(InputEvent::LeftUp, button.x + 2, button.y + 2);
    EXPECT_FALSE(bar->dragging);
    EXPECT_FALSE(bar->resizing);
    EXPECT_EQ(bar->page, 1);
    // Outside the bar nothing happens.
    bar->OnMouseDown(800, 20);
    EXPECT_FALSE(bar->dragging);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HotkeyBarTest, AVerticalBarSeventyThickStillHitsTheVisiblePartOfTheFightRow) {
    StartBar("[fightspells1]\nF1=88\n");
    // Over the field, clear of the side windows.
    Place(kLeft, 300, 0, 70, 562, 70);
    const SlotCorner fight = bar->GetLayout().fight[1];
    // 351 = 300 + 51: the fight column starts 51 pixels into the bar, while the clip ends at 370 −
    // 2 = 368.
    EXPECT_FLOAT_EQ(fight.x, 351);
    bar->OnMouseDown(367, int(fight.y) + 10);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Cast(88)});
    // x 368 also lies in this left bar's grip band, 365..369, so this press starts a resize
    // instead of a cast. The mouse-up below ends it before the next press.
    bar->OnMouseDown(368, int(fight.y) + 10);  // the part under the bar's frame
    EXPECT_TRUE(Sent().empty());
    bar->OnMouseUp(368, int(fight.y) + 10);
    bar->OnMouseDown(375, int(fight.y) + 10);  // the part outside the bar
    EXPECT_TRUE(Sent().empty());

    // The fight row is clipped 2 pixels inside the inner edge.
    engine().Clear();
    DrawFrame();
    bool clipped = false;
    for (const RecordedCall* call : engine().Calls("EnableClipper"))
        clipped = clipped || (call->args[0] == 302 && call->args[2] == 368);
    EXPECT_TRUE(clipped);
}

// On the game screen the slot shown at a point is the one a press performs,
// a right release edits and a tooltip names, and the bar's frame beside it
// is the grip, cursor included.
TEST_F(HotkeyBarTest, TheSlotDrawnAtThePointIsTheOneItsInputsReach) {
    StartBar("[spells1]\nF1=55\n[fightspells1]\nF1=77\n");
    // A thin short bar over the field, clear of the side windows: the fight
    // row's top 7 rows show, over the grip band.
    Place(kTop, 200, 0, 600, 60, 60);
    const SlotCorner main = bar->GetLayout().main[1];
    const SlotCorner fight = bar->GetLayout().fight[1];
    // The fight row starts at 51. The 60-tall bar clips at 58 and its grip band is 55..59, so y 57
    // is a drawn fight pixel and y 58 is frame.
    ASSERT_FLOAT_EQ(fight.y, 51);
    const int x = int(fight.x) + 8;
    const struct {
        const char* name;
        int x, y;
        std::vector<Bytes> press;
        int edited;  // the slot whose editor a right release asks for, 0 none
        bool fightRow;
        bool grip;
    } cases[] = {
        {"main row", int(main.x) + 8, 20, {Cast(55)}, 1, false, false},
        {"right of the main slot's box", int(main.x) + 34, 20, {}, 0, false, false},
        {"fight row, drawn over the grip band", x, 57, {Cast(77)}, 1, true, false},
        {"fight row, under the bar's frame", x, 58, {}, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent();
        Event(InputEvent::LeftDown, c.x, c.y);
        EXPECT_EQ(bar->resizing, c.grip);
        Event(InputEvent::LeftUp, c.x, c.y);
        EXPECT_EQ(Sent(), c.press);

        // The slot is reset so each case shows whether its own right release opened the editor.
        game().hotkeyDialog->slot = 0;
        Event(InputEvent::RightDown, c.x, c.y);
        Event(InputEvent::RightUp, c.x, c.y);
        EXPECT_EQ(game().hotkeyDialog->slot, c.edited);
        if (c.edited) {
            EXPECT_EQ(game().hotkeyDialog->fightSet, c.fightRow);
        }

        const int resize = 4;  // the up-down arrows of a top bar's grip
        client->app->cursorKind = 0;
        Event(InputEvent::MouseMove, c.x, c.y);
        EXPECT_EQ(client->app->cursorKind == resize, c.grip) << "the resize cursor";
    }
    // The fight slot's tooltip covers what shows of it.
    DrawFrame();
    GUIManager* gui = client->app->gui;
    // Tooltip keys are the slot number for main slots and slot + 13 for fight slots, so fight 1 is
    // key 14. Its region is only the 7 rows that show, from y 51.
    ASSERT_TRUE(gui->tooltips.count(1 + 13));
    const TooltipRegion& tip = *gui->tooltips[1 + 13];
    EXPECT_EQ(std::vector<float>({tip.x, tip.y, tip.width, tip.height}),
              std::vector<float>({fight.x, 51, 34, 7}));
}

TEST_F(HotkeyBarTest, DraggingMovesTheBarToAnotherEdgeAndResizesIt) {
    StartBar();
    GameInterface& g = game();
    // With a left panel, LayoutChatArea docks the default bar on the top edge at full thickness.
    ASSERT_GT(g.leftPanel->GetWidth(), 0);
    g.LayoutChatArea();
    EXPECT_EQ(bar->side, kTop) << "a left panel: top or bottom only";
    EXPECT_EQ(bar->thickness, 94);

    // At thickness 94 the rows cover y 9..42 and 51..84, and the grip is 89..93. y 47 touches none
    // of them, so the press starts a drag.
    bar->OnMouseDown(700, 47);  // between the rows
    ASSERT_TRUE(bar->dragging);
    bar->OnMouseMove(700, 500);
    EXPECT_EQ(bar->side, kBottom);
    // A drag into the lower half re-docks the bar at the bottom, its far edge just above the chat
    // area.
    EXPECT_FLOAT_EQ(bar->y, float(700 - g.chatHeight - 94));
    bar->OnMouseUp(700, 500);
    bar->OnMouseMove(700, 10);
    EXPECT_EQ(bar->side, kBottom) << "released: no more dragging";

    // The grip of a bottom bar is its top band; dragging it far gives 94, near 52.
    const int top = int(bar->y);
    bar->OnMouseDown(700, top + 1);
    ASSERT_TRUE(bar->resizing);
    // The bottom bar's outer edge is top + 94. Moving 200 above it clamps to 94, and moving 10
    // above it clamps to 52. The bar's y moves up or down so its bottom edge stays at 700 −
    // chatHeight.
    bar->OnMouseMove(700, top + 94 - 200);
    EXPECT_EQ(bar->thickness, 94);
    bar->OnMouseMove(700, top + 94 - 10);
    EXPECT_EQ(bar->thickness, 52);
    EXPECT_FLOAT_EQ(bar->height, 52);
    EXPECT_FLOAT_EQ(bar->y, float(700 - g.chatHeight - 52));
    bar->OnMouseUp(0, 0);

    // The layout keeps the new shape.
    const GameLayout layout = g.CurrentLayout();
    // CurrentLayout reports the dragged thickness and side, so they outlast this layout pass.
    EXPECT_EQ(layout.spellBoxSize, 52);
    EXPECT_EQ(layout.spellBoxPosition, kBottom);

    // Without a left panel only left or right.
    g.leftPanel->SetWidth(0);
    g.LayoutChatArea();
    EXPECT_EQ(bar->side, kLeft);
}

TEST_F(HotkeyBarTest, PagesRunFromOneToTen) {
    StartBar("[spells3]\nF1=333\n");
    Place(kTop, 0, 0, 1000, 94, 94);
    // Previous from page 1 stays at 1. Twelve nexts stop at 10.
    HotkeyBar::OnPrevPage(bar);
    EXPECT_EQ(bar->page, 1);
    for (int i = 0; i < 12; ++i)
        HotkeyBar::OnNextPage(bar);
    EXPECT_EQ(bar->page, 10);
    bar->page = 2;
    // Next from page 2 loads page 3 from spells3, so main slot 1 holds 333.
    HotkeyBar::OnNextPage(bar);
    EXPECT_EQ(bar->mainRow[1].action, 333) << "the page's slots come with it";
    EXPECT_EQ(bar->previousPage->icon, 5);
    EXPECT_EQ(bar->nextPage->icon, 6);
}

TEST_F(HotkeyBarTest, ARightClickOpensTheEditorForTheSlot) {
    StartBar();
    Place(kTop, 0, 0, 1000, 94, 94);
    const SlotCorner empty = bar->GetLayout().fight[5];
    Event(InputEvent::RightDown, int(empty.x) + 3, int(empty.y) + 3);
    Event(InputEvent::RightUp, int(empty.x) + 3, int(empty.y) + 3);
    // The editor learns the slot and the row from the right release on fight 5, even though that
    // slot is empty.
    EXPECT_EQ(game().hotkeyDialog->slot, 5);
    EXPECT_TRUE(game().hotkeyDialog->fightSet);
    // Opening the editor sends one 0x22 request and leaves actionListFlag at 0. The request sent
    // while drawing unknown spells sets it to 1.
    EXPECT_EQ(Sent(), std::vector<Bytes>{{0x22}});
    EXPECT_EQ(client->protocol->actionListFlag, 0);

    // Nowhere near a slot: nothing.
    bar->OnClick(990, 90);
    bar->OnClick(500, 200);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HotkeyBarTest, UnknownSpellsAskOnceQuietlyForTheList) {
    // 900 and 901 are unknown spells, and 901 has a target. F3 is an item, and F4 and F5 use types
    // 2 and 3. F6 has type 9. F7 is empty. F8 pairs a negative id with type 2.
    StartBar("[spells1]\nF1=900\nF2=901\nF2param=Dragon Lord\nF3=2000\nF3type=1\nF4=246\nF4type=2\n"
             "F5=250\nF5type=3\nF6=7\nF6type=9\nF8=-4\nF8type=2\n");
    Place(kTop, 0, 0, 1000, 94, 94);
    GUIManager* gui = client->app->gui;
    DrawFrame();
    DrawFrame();
    // Two frames with two unknown spells produce a single list request, and that request sets
    // actionListFlag to 1.
    EXPECT_EQ(Sent(), std::vector<Bytes>{{0x22}}) << "one request for two unknown spells in two frames";
    EXPECT_EQ(client->protocol->actionListFlag, 1);
    ASSERT_TRUE(gui->tooltips.count(1));
    EXPECT_EQ(gui->tooltips[1]->lines, std::vector<std::string>{"You can not cast this spell."});
    EXPECT_EQ(gui->tooltips[4]->lines, std::vector<std::string>{"Loot all open bodies."});
    EXPECT_EQ(gui->tooltips[5]->lines, std::vector<std::string>{"Attack nearest monster."});
    EXPECT_TRUE(gui->tooltips[6]->lines.empty());
    EXPECT_EQ(gui->tooltips[3]->lines.size(), 1u);
    EXPECT_EQ(gui->tooltips[3]->lines[0].rfind("Use ", 0), 0u);
    EXPECT_FALSE(gui->tooltips.count(7)) << "an empty slot";
    ASSERT_TRUE(gui->tooltips.count(8)) << "a negative id is drawn empty, yet keeps its tooltip";
    EXPECT_EQ(gui->tooltips[8]->lines, std::vector<std::string>{"Loot all open bodies."});
    EXPECT_FALSE(gui->tooltips.count(14)) << "an empty fight slot";

    // Once the spell's name and mana are known, the tooltip shows them, a blank line, then the
    // target.
    bar->SetSpellInfo(901, "Great Fireball", 120);
    DrawFrame();
    EXPECT_EQ(gui->tooltips[2]->lines,
              (std::vector<std::string>{"Great Fireball", "120 mana", "", "Target: Dragon Lord"}));
    EXPECT_TRUE(Sent().empty()) << "never asked again while the bar lives";
    // The tooltip region starts at the slot's x and is one slot wide.
    EXPECT_EQ(gui->tooltips[2]->x, bar->mainRow[2].x);
    EXPECT_EQ(gui->tooltips[2]->width, 34);
}

TEST_F(HotkeyBarTest, ABarWithNoRoomForASlotRemovesEveryTooltip) {
    StartBar("[spells1]\nF2=901\n");
    GUIManager* gui = client->app->gui;
    // Stale tooltips are planted on keys 1..25 and an unrelated one on 250. This shows which keys
    // Draw clears when no slot fits in a 67-pixel bar.
    for (int key = 1; key <= 25; ++key)
        gui->AddTooltip(key, bar, 0, 0, 1, 1, {"stale"});
    gui->AddTooltip(250, bar, 0, 0, 1, 1, {"a buff"});
    Place(kTop, 0, 0, 67, 94, 94);
    ASSERT_EQ(bar->GetLayout().slotCount, 0);
    Graphics* graphics = client->app->graphics;
    // Draw is called directly, inside its own BeginScene/EndScene pair, so only the bar's calls
    // are recorded.
    ASSERT_TRUE(graphics->BeginScene());
    engine().Clear();
    bar->Draw();
    graphics->EndScene();
    for (int i = 1; i <= 12; ++i) {
        // Keys 1..12 and 14..25 must be gone. Key 13 is not checked.
        EXPECT_FALSE(gui->tooltips.count(i)) << i;
        EXPECT_FALSE(gui->tooltips.count(i + 13)) << i + 13;
    }
    EXPECT_TRUE(gui->tooltips.count(250)) << "another part's tooltip stays";
    // Only the frame and the page strip: no slot box.
    for (const RecordedCall* call : engine().Calls("RenderRectangle"))
        EXPECT_NE(uint32_t(call->args[0]), 0x32000000u);
}

TEST_F(HotkeyBarTest, ServerTimersShadeAndCountDown) {
    StartBar("[spells1]\nF1=7\nF2=8\nF2param=Demonlord\n");
    Place(kTop, 0, 0, 1000, 94, 94);
    FakeClock& clock = fixture.platform.clock;
    // The second SetCooldown for spell 7 replaces the first. GetCooldown returns (start tick,
    // seconds), and (0, 0) for a spell with no timer.
    bar->SetCooldown(7, 30);
    const uint32_t first = GetTicks();
    clock.Advance(5000);
    bar->SetCooldown(7, 10);
    EXPECT_EQ(bar->GetCooldown(7), std::make_pair(first + 5000, 10u)) << "the second replaces the first";
    EXPECT_EQ(bar->GetCooldown(8), std::make_pair(0u, 0u));

    bar->SetShadeTimer(8, 4);
    // After 1 s of a 4 s shade, 3/4 of 32 = 24 rows remain. The 10 s cooldown, 1 s in, shows 9.
    clock.Advance(1000);  // shade 8: a quarter gone; cooldown 7: 9 s left
    engine().Clear();
    DrawFrame();
    const int sx = int(bar->mainRow[2].x);
    const int sy = int(bar->mainRow[2].y);
    bool shaded = false;
    for (const RecordedCall* call : engine().Calls("RenderRectangle"))
        shaded = shaded || (uint32_t(call->args[0]) == 0xBE000000u && call->args[1] == sx + 1 &&
                            call->args[2] == sy && call->args[3] == 32 && call->args[4] == 32 - 8);
    EXPECT_TRUE(shaded);
    std::vector<std::string> seconds;
    std::vector<std::string> targets;
    for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet)) {
        if (text.color == 0xC8FFFFFFu)
            seconds.push_back(text.text);
        if (text.color == 0x8000FFFFu)
            targets.push_back(text.text);
    }
    EXPECT_EQ(seconds, std::vector<std::string>{"9"});
    EXPECT_EQ(targets, std::vector<std::string>{"Demo"}) << "the target's first four characters";

    // 9 s more puts the cooldown at 10 s of 10 and the shade at 10 s of 4, so both are over.
    clock.Advance(9000);
    engine().Clear();
    DrawFrame();
    for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet))
        EXPECT_NE(text.color, 0xC8FFFFFFu) << "the cooldown is over";
    for (const RecordedCall* call : engine().Calls("RenderRectangle"))
        EXPECT_NE(uint32_t(call->args[0]), 0xBE000000u) << "the shade is over";
}

TEST_F(HotkeyBarTest, TimersAndSpellsOfEverySpellIdStayWithinTheirCaps) {
    StartBar();
    FakeClock& clock = fixture.platform.clock;
    const size_t cap = HotkeyBar::kMaxTimers;
    // Long timers fill the cooldowns; one more drops the one started first.
    for (size_t i = 0; i < cap; ++i) {
        bar->SetCooldown(int(1000 + i), 3600);
        clock.Advance(10);
    }
    bar->SetCooldown(1000, 3600);  // a running spell started again takes no room
    EXPECT_EQ(bar->cooldowns.size(), cap);
    bar->SetCooldown(5000, 3600);
    EXPECT_EQ(bar->cooldowns.size(), cap);
    EXPECT_EQ(bar->GetCooldown(1001), std::make_pair(0u, 0u)) << "the first started went";
    EXPECT_NE(bar->GetCooldown(1000).second, 0u);
    EXPECT_NE(bar->GetCooldown(5000).second, 0u);
    // Expired timers go before any running one.
    for (size_t i = 0; i < cap; ++i)
        bar->SetShadeTimer(int(i), i % 2 ? 3600 : 1);
    clock.Advance(2000);
    bar->SetShadeTimer(9999, 5);
    EXPECT_EQ(bar->shadeTimers.size(), cap / 2 + 1);
    EXPECT_EQ(bar->shadeTimers.count(0), 0u);
    EXPECT_EQ(bar->shadeTimers.count(1), 1u);
    // A flood of spell ids keeps the newest names.
    const size_t spells = HotkeyBar::kMaxSpells;
    // Three caps' worth of ids are set. Only the last cap of them, 2 × spells through 3 × spells −
    // 1, remains.
    for (size_t i = 0; i < 3 * spells; ++i)
        bar->SetSpellInfo(int(i), "Spell " + std::to_string(i), 10);
    EXPECT_EQ(bar->spellInfo.size(), spells);
    EXPECT_EQ(bar->spellInfo.count(int(2 * spells - 1)), 0u);
    ASSERT_EQ(bar->spellInfo.count(int(2 * spells)), 1u);
    EXPECT_EQ(bar->spellInfo[int(3 * spells - 1)].name, "Spell " + std::to_string(3 * spells - 1));
}

TEST_F(HotkeyBarTest, EmptySlotsShowTheirKeys) {
    // Only main F2 holds an action, so every other slot is empty and shows its key.
    StartBar("[spells1]\nF2=1\n");
    Place(kTop, 0, 0, 1000, 94, 94);
    engine().Clear();
    DrawFrame();
    std::vector<std::string> labels;
    for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet))
        if (text.color == 0x80FFFFFFu)
            labels.push_back(text.text);
    // Labels come column by column, main slot then fight slot. The "F2" label is missing because
    // that slot holds spell 1.
    const std::vector<std::string> expected = {"F1", "1", "2", "F3", "3", "F4", "4", "F5", "5", "F6", "6",
                                               "F7", "7", "F8", "8", "F9", "9", "F10", "0", "F11", "M1", "F12",
                                               "M2"};
    EXPECT_EQ(labels, expected);
}
