// Container windows: the grid arithmetic, the hit test, the title-bar buttons
// and their requests, the opening steps with the geometry saved in
// "containers.ini", and messages 0x0d and 0x0e as the server sends them.
#include <algorithm>
#include <string>
#include <vector>

#include "client/ConfigFile.h"
#include "client/Settings.h"
#include "engine/Font.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "game/ThingActions.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "protocol/Protocol.h"
#include "sidewindows/Container.h"
#include "sidewindows/SidePanel.h"
#include "tests/support/GameFixture.h"
#include "tests/support/DrawnText.h"
#include "tests/support/GuiInput.h"
#include "tests/support/LoginFixture.h"
#include "world/Camera.h"
#include "world/Creature.h"
#include "world/Map.h"

namespace {

// One item record as the message carries it: the item id and its count.
struct Item {
    int id;
    int count;
};

// Builds message 0x0d: window index, u32 title icon, title, the icon- and loot-button flags,
// capacity and record count, then a u16 id and a u8 count for each record.
Bytes OpenMessage(int index, const std::string& title, int capacity, const std::vector<Item>& items,
                  bool iconButton = false, bool lootButton = false, uint32_t titleIcon = 2853) {
    Wire wire;
    wire.U8(0x0d).U8(uint32_t(index)).U32(titleIcon).Str(title).U8(iconButton ? 1 : 0).U8(lootButton ? 1 : 0);
    wire.U8(uint32_t(capacity)).U8(uint32_t(items.size()));
    for (const Item& item : items)
        wire.U16(uint32_t(item.id)).U8(uint32_t(item.count));
    return wire.bytes;
}

// n records of item 7001, one each.
std::vector<Item> Items(int n) {
    std::vector<Item> items;
    for (int i = 0; i < n; ++i)
        items.push_back({7001, 1});
    return items;
}

// Message 0x19 with a u16 value; the client answers each one with one request, so a ping placed
// after another message shows the dispatcher read on to the end.
Bytes Ping() { return Wire().U8(0x19).U16(0x4242).bytes; }

class ContainerTest : public GameTest {
protected:
    // The connection is marked connected and its queue emptied, so Requests sees only what the
    // test itself triggers.
    void Enter(const std::string& ini = "") {
        Start(ini);
        connection().SetState(Connection::kConnected);
        connection().ClearQueues();
    }
    // The player's own creature, whose name keys "containers.ini".
    void SetPlayer(const std::string& name) {
        // The creature is added to the map and followed by the camera, which makes it the player
        // whose name picks the settings section.
        Creature* player = new Creature();
        player->id = 7;
        player->name = name;
        game().map->AddCreature(player);
        game().map->camera->creature = player;
    }
    Connection& connection() { return *client->protocol->connection; }
    void Dispatch(const Bytes& payload) {
        const Bytes frame = Frame(payload);
        // The payload is framed like a server message; after dispatch not one byte may be left, so
        // a handler that reads too little fails the test.
        InMessage message(frame.data(), int(frame.size()));
        client->protocol->Dispatch(message);
        EXPECT_EQ(message.Remaining(), 0);
    }
    Container* Open(int index, int capacity, const std::vector<Item>& items, bool iconButton = false,
                    bool lootButton = false) {
        Dispatch(OpenMessage(index, "Backpack", capacity, items, iconButton, lootButton));
        // This is the window now in that slot, or null when the message opened none.
        return game().containers[index];
    }
    // The requests queued since the last call, each without its length.
    // The queued requests but the hotkey bar's action-list request (0x22),
    // which its first frames send.
    std::vector<Bytes> Requests() {
        std::vector<Bytes> requests;
        // Bytes 0 and 1 of a queued frame are its length and byte 2 the opcode; frames no longer
        // than the length are skipped.
        for (const auto& frame : connection().QueuedFrames())
            if (frame.size() > 2 && frame[2] != 0x22)
                requests.emplace_back(frame.begin() + 2, frame.end());
        connection().ClearQueues();
        return requests;
    }
    // Windows open far below the screen until the panels collect them; this
    // one goes where the mouse can reach it.
    void Show(Container* window) {
        // MoveBy takes a distance, so the difference moves the window to (300, 100); PlaceControls
        // then moves its buttons along, before any click aims at them.
        window->dialog->MoveBy(300 - window->dialog->x, 100 - window->dialog->y);
        window->PlaceControls();
    }
    void Click(const GUIControl* control) {
        GuiInput input(*client->app, fixture.platform.keys);
        // The press lands on the control's centre; the GUI update that follows runs the button's
        // action.
        input.Click(control->x + control->width / 2, control->y + control->height / 2);
        client->app->gui->Update();
    }
    bool Listed(const SideWindow* window) {
        // The window is searched for by pointer among the game's side windows.
        for (const SideWindow* listed : game().sideWindows)
            if (listed == window)
                return true;
        return false;
    }
};

// The columns are the 40 px cells that fit the width: 165 holds 3 with a 16 px margin, 241 holds 5
// with 14. Ten items in 3 columns take 4 rows, 4 × 40 + 50 = 210, the largest height; in 5
// columns, 2 rows give 130.
TEST_F(ContainerTest, ColumnsMarginsAndRowsFollowTheFrameWidth) {
    Enter();
    Container* window = Open(0, 10, Items(10));
    ASSERT_NE(window, nullptr);
    const struct {
        int width;
        int columns;
        int margin;
        float maxHeight;
    } cases[] = {{165, 3, 16, 210}, {205, 4, 16, 170}, {241, 5, 14, 130}};
    for (const auto& c : cases) {
        window->dialog->width = c.width;
        window->Update();
        EXPECT_EQ(window->columns, c.columns) << c.width;
        EXPECT_EQ(window->gridMargin, c.margin) << c.width;
        // Rows of 40 px and 50 px of frame: the window grows no further.
        EXPECT_EQ(window->dialog->maxHeight, c.maxHeight) << c.width;
        EXPECT_EQ(window->dialog->minHeight, 88.0f) << c.width;
    }
    window->dialog->width = 165;
    window->Update();
    const int fx = window->dialog->x;
    const int fy = window->dialog->y;
    // At width 165 the cells start 16 px in; the middle of cell i in the first row is 16 + 40i +
    // 20 px right of the frame and 50 px down.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window->HitSlot(fx + 16 + 40 * i + 20, fy + 50), window->GetSlot(i)) << i;
}

TEST_F(ContainerTest, SetItemGetSlotAndTheUsedCount) {
    Enter();
    Container* window = Open(1, 5, {});
    ASSERT_NE(window, nullptr);
    // Without records the used count is the capacity, 5.
    EXPECT_EQ(window->usedCount, 5);
    // Setting cell 12 raises the used count to 13, one past the highest cell set.
    window->SetItem(12, 7001, 3);
    EXPECT_EQ(window->usedCount, 13);
    EXPECT_EQ(window->GetSlot(12)->itemId, 7001);
    EXPECT_EQ(window->GetSlot(12)->count, 3);
    // Cells exist for indexes 0 to 99; 100 and -1 are ignored and leave the used count alone.
    window->SetItem(100, 7001, 1);
    window->SetItem(-1, 7001, 1);
    EXPECT_EQ(window->usedCount, 13);
    EXPECT_EQ(window->GetSlot(100), nullptr);
    EXPECT_EQ(window->GetSlot(-1), nullptr);
    EXPECT_EQ(window->GetSlot(99)->index, 99);
    // A refresh empties the cells it does not send.
    Dispatch(OpenMessage(1, "Backpack", 2, {{7002, 9}}));
    EXPECT_EQ(game().containers[1], window);
    EXPECT_EQ(window->usedCount, 2);
    EXPECT_EQ(window->GetSlot(0)->itemId, 7002);
    EXPECT_EQ(window->GetSlot(12)->itemId, 0);
}

TEST_F(ContainerTest, HitBoundaries) {
    Enter();
    Container* window = Open(0, 6, Items(6));
    ASSERT_NE(window, nullptr);
    // A height of 200 shows both rows. Cells are 36 px squares at a 40 px pitch, starting at frame
    // x + 16 and y + 30; at width 165 cell 3 lies below cell 0.
    window->dialog->height = 200;
    const int cx = window->dialog->x + 16;  // cell 0
    const int cy = window->dialog->y + 30;
    ContainerSlot* first = window->GetSlot(0);
    ContainerSlot* second = window->GetSlot(1);
    ContainerSlot* below = window->GetSlot(3);
    const struct {
        const char* name;
        int x;
        int y;
        ContainerSlot* hit;
    } cases[] = {
        {"the cell's first pixel", cx, cy, first},
        {"its last pixel", cx + 35, cy + 35, first},
        {"one left of it misses", cx - 1, cy + 10, nullptr},
        {"6 px left misses", cx - 6, cy + 10, nullptr},
        {"7 px left misses", cx - 7, cy + 10, nullptr},
        {"the grid box's top edge, 6 px above", cx + 10, cy - 6, nullptr},
        {"the gap to the right neighbour is neither's", cx + 36, cy + 10, nullptr},
        {"the neighbour's first column is the neighbour's", cx + 40, cy + 10, second},
        {"one past it is the neighbour's", cx + 41, cy + 10, second},
        {"the gap to the row below is neither's", cx + 10, cy + 39, nullptr},
        {"the row below's first line is the row below's", cx + 10, cy + 40, below},
        {"one past it is the row below", cx + 10, cy + 41, below},
        {"right of the frame", window->dialog->x + window->dialog->width + 1, cy + 10, nullptr},
    };
    for (const auto& c : cases) {
        const ContainerSlot* hit = window->HitSlot(c.x, c.y);
        EXPECT_EQ(hit, c.hit) << c.name << ": " << (hit ? hit->index : -1);
    }
    window->ToggleMinimize(true);
    // A minimised window hits no cell.
    EXPECT_EQ(window->HitSlot(cx + 10, cy + 10), nullptr) << "minimised";
}

TEST_F(ContainerTest, EmptyHugeAndSqueezedWindows) {
    Enter();
    // Capacity 0: no cells, nothing to hit, nothing to scroll.
    Container* empty = Open(0, 0, {});
    ASSERT_NE(empty, nullptr);
    // With capacity 0 there are no cells and no rows, so nothing can be hit and the scrollbar's
    // maximum is 0.
    empty->Relayout();
    EXPECT_EQ(empty->scrollbar->GetMaximum(), 0);
    EXPECT_EQ(empty->HitSlot(empty->dialog->x + 30, empty->dialog->y + 40), nullptr);

    // Capacity 255 for 100 records: the cells past the hundredth are drawn
    // as empty boxes and never hit.
    Container* huge = Open(1, 255, Items(100));
    ASSERT_NE(huge, nullptr);
    // The used count follows the capacity, 255, even though only 100 records came.
    EXPECT_EQ(huge->usedCount, 255);
    // A height of 4 000 shows every row without scrolling; in 3 columns cell 99 sits in row 33,
    // column 0.
    huge->dialog->height = 4000;
    huge->Update();
    huge->Relayout();
    engine().Clear();
    DrawFrame();
    const int fx = huge->dialog->x;
    const int fy = huge->dialog->y;
    EXPECT_EQ(huge->HitSlot(fx + 16 + 10, fy + 30 + 33 * 40 + 10), huge->GetSlot(99));
    EXPECT_EQ(huge->HitSlot(fx + 16 + 10 + 40, fy + 30 + 33 * 40 + 10), nullptr) << "cell 100";
    // Row 84, column 0 is cell 252: drawn as an empty box, but never hit.
    EXPECT_EQ(huge->HitSlot(fx + 16 + 10, fy + 30 + 84 * 40 + 10), nullptr) << "cell 252";

    // A panel squeezed below one cell's width leaves one column, and a frame
    // of no width shows nothing.
    for (int width : {60, 0, -5}) {
        huge->dialog->width = width;
        huge->Update();
        huge->Relayout();
        EXPECT_EQ(huge->columns, 1) << width;
        EXPECT_GE(huge->scrollbar->GetMaximum(), 0) << width;
        DrawFrame();
    }
    EXPECT_EQ(huge->HitSlot(huge->dialog->x, huge->dialog->y + 40), nullptr);
}

// White edges, counted as the rectangles the cells' boxes draw in white.
// White rectangles inside the container's frame (the minimap's cross is white too).
size_t WhiteEdges(const RecordingEngine& engine, const Container& window) {
    size_t n = 0;
    const GUIControl& frame = *window.dialog;
    for (const RecordedCall* call : engine.Calls("RenderRectangle")) {
        const double x = call->args[1], y = call->args[2];
        if (uint32_t(call->args[0]) == 0xFFFFFFFF && x >= frame.x && x < frame.x + frame.width && y >= frame.y &&
            y < frame.y + frame.height)
            ++n;
    }
    return n;
}

// Scrolled, the grid's first row lies partly under the title and its third
// partly below the box. A press, a drop and the drop-target frame find a
// cell only on the part of it that is seen, and nowhere between two cells.
TEST_F(ContainerTest, ACellScrolledPartlyOutOfViewAnswersOnlyWhereItIsSeen) {
    Enter();
    Container* window = Open(0, 30, Items(30));
    ASSERT_NE(window, nullptr);
    Show(window);
    // Scroll position 6 moves the grid 18 px up, from y + 30 to y + 12, so the first row is partly
    // under the title.
    window->dialog->height = 130;  // the grid is seen from y + 26 to y + 111
    window->Update();
    window->Relayout();
    window->scrollbar->SetPosition(6);  // 18 px up: rows from y + 12, y + 52, y + 92
    ASSERT_EQ(window->scrollbar->GetPosition(), 6);
    const int cx = window->dialog->x + 16;
    const int fy = window->dialog->y;
    const struct {
        const char* name;
        int x;
        int y;
        int slot;  // -1: none
    } cases[] = {
        {"under the title, over the hidden top of cell 0", cx + 10, fy + 22, -1},
        {"the grid box's top edge over cell 0", cx + 10, fy + 25, -1},
        {"the box's bottom line over the hidden rest of cell 6", cx + 10, fy + 112, -1},
        {"below the box, over the hidden rest of cell 6", cx + 10, fy + 115, -1},
        {"between cells 0 and 1", cx + 37, fy + 30, -1},
        {"cell 1's first column", cx + 40, fy + 30, 1},
    };
    for (const auto& c : cases) {
        const ContainerSlot* hit = window->HitSlot(c.x, c.y);
        EXPECT_EQ(hit ? hit->index : -1, c.slot) << c.name;
        // PositionAt has to agree with HitSlot: {65534, 0, cell + 1} for a hit, {0, 0, 0} anywhere
        // else.
        const Position at = game().thingActions->PositionAt(c.x, c.y, true);
        const Position slot = c.slot < 0 ? Position{0, 0, 0} : Position{65534, 0, c.slot + 1};
        EXPECT_EQ(at, slot) << c.name;
        // SetMouse with true means dragging over that point, so the drop-target frame is drawn
        // only if a seen cell lies under it.
        window->SetMouse(c.x, c.y, true);
        engine().Clear();
        DrawFrame();
        EXPECT_EQ(WhiteEdges(engine(), *window), c.slot < 0 ? 0u : 4u) << c.name << ": the frame";
    }
}

TEST_F(ContainerTest, CountsAboveOneAndTheDropTargetFrame) {
    Enter();
    // The records are a count of 1, a count of 0, a count of 37 and an item id of 0.
    Container* window = Open(0, 4, {{7001, 1}, {7001, 0}, {7002, 37}, {0, 5}});
    ASSERT_NE(window, nullptr);
    Show(window);
    const int cx = window->dialog->x + 16 + 80;  // cell 2
    const int cy = window->dialog->y + 30;
    const struct {
        const char* name;
        bool dragging;
        size_t whiteEdges;
    } cases[] = {{"hovering without a drag", false, 0}, {"dragging over a cell", true, 4}};
    for (const auto& c : cases) {
        // The mouse is near cell 2's bottom right corner; only while dragging does it get the 4
        // white edges.
        window->SetMouse(cx + 34, cy + 34, c.dragging);
        engine().Clear();
        DrawFrame();
        EXPECT_EQ(WhiteEdges(engine(), *window), c.whiteEdges) << c.name;
        std::vector<std::string> counts;
        // Counts are text in 0xFFC8C8C8 inside the frame and in the first row of cells.
        for (const DrawnText& text : VisibleTexts(engine(), client->app->font->sheet))
            if (text.color == 0xFFC8C8C8 && text.y > cy && text.y < cy + 40 && text.x >= window->dialog->x &&
                text.x < window->dialog->x + window->dialog->width)
                counts.push_back(text.text);
        EXPECT_EQ(counts, std::vector<std::string>{"37"}) << "no number for 0 or 1, none for an empty cell";
    }
}

TEST_F(ContainerTest, TitleIconsAndItemsOutsideTheSpriteRangeDrawNothing) {
    Enter();
    // 0xFFFF and 20000 are item ids outside the sprite range, and 0xFFFFFFFF a title icon that
    // doesn't fit an int.
    Dispatch(OpenMessage(2, "Strange", 3, {{0xFFFF, 2}, {20000, 5}, {7001, 1}}, false, false, 0xFFFFFFFF));
    Dispatch(OpenMessage(3, "Stranger", 1, {{0xFFFF, 255}}, false, false, 25000));
    ASSERT_NE(game().containers[2], nullptr);
    ASSERT_NE(game().containers[3], nullptr);
    EXPECT_EQ(game().containers[2]->titleIcon, 0) << "a u32 past the int range";
    EXPECT_EQ(game().containers[3]->titleIcon, 25000);
    // Two frames must draw these windows without failing.
    DrawFrame();
    DrawFrame();
}

TEST_F(ContainerTest, CloseRemovesAtOnceAndSendsTheCloseRequest) {
    Enter();
    Container* window = Open(4, 3, Items(3));
    ASSERT_NE(window, nullptr);
    Show(window);
    DrawFrame();
    ASSERT_NE(window->closeButton, nullptr);
    // The click runs inside the window's own button; the window is gone when
    // the action returns (AddressSanitizer watches every read after that).
    Click(window->closeButton);
    EXPECT_EQ(game().containers[4], nullptr);
    EXPECT_FALSE(Listed(window));
    // 20008 is the window's control id, 20000 + 2 × 4.
    EXPECT_EQ(client->app->gui->FindControl(20008), nullptr);
    // The close request is opcode 0x10 with the window's index.
    EXPECT_EQ(Requests(), std::vector<Bytes>({{0x10, 4}}));
    DrawFrame();
}

// The close button and a resize in the same pass: the columns have let the
// window go before the relayout walks them.
TEST_F(ContainerTest, AClosedWindowLeavesItsColumnAtOnce) {
    Enter();
    Container* window = Open(2, 3, Items(3));
    ASSERT_NE(window, nullptr);
    // One game update lets a side panel take the new window into its column.
    game().Update();
    const auto listed = [&](const SidePanel* panel) {
        return std::find(panel->windows.begin(), panel->windows.end(), window) != panel->windows.end();
    };
    ASSERT_TRUE(listed(game().leftPanel) || listed(game().rightPanel));
    Click(window->closeButton);
    EXPECT_FALSE(listed(game().leftPanel));
    EXPECT_FALSE(listed(game().rightPanel));
    // A relayout and a frame after the click run without the closed window.
    game().LayoutChatArea();
    DrawFrame();
}

TEST_F(ContainerTest, LootAndIconButtonsSendTheirRequestsAndKeepTheWindow) {
    Enter();
    Container* window = Open(5, 3, Items(3), true, true);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->lootButton, nullptr);
    ASSERT_NE(window->iconButton, nullptr);
    EXPECT_EQ(window->lootButton->caption, "Loot");
    // Both buttons exist only because the message set both flags; 1734 is the icon button's icon.
    EXPECT_EQ(window->iconButton->icon, 1734);
    Show(window);
    DrawFrame();
    // The "Loot" button's right part lies under the icon button: click its left part.
    GuiInput input(*client->app, fixture.platform.keys);
    input.Click(window->lootButton->x + 5, window->lootButton->y + 5);
    client->app->gui->Update();
    // Loot sends 0x4A and then the close request, but the window stays until the server closes it.
    EXPECT_EQ(Requests(), std::vector<Bytes>({{0x4A, 5}, {0x10, 5}}));
    EXPECT_EQ(game().containers[5], window);
    // This refresh drops the loot button and keeps the icon button, which sends 0x27.
    Dispatch(OpenMessage(5, "Backpack", 3, Items(3), true, false));
    client->app->gui->Update();
    Click(window->iconButton);
    EXPECT_EQ(Requests(), std::vector<Bytes>({{0x27, 5}}));
    EXPECT_EQ(game().containers[5], window);

    // A refresh without the flags takes both buttons away; one that adds the
    // loot button again after the first draw gives it its action at once.
    Dispatch(OpenMessage(5, "Backpack", 3, Items(3)));
    EXPECT_EQ(window->lootButton, nullptr);
    EXPECT_EQ(window->iconButton, nullptr);
    client->app->gui->Update();
    Dispatch(OpenMessage(5, "Backpack", 3, Items(3), false, true));
    ASSERT_NE(window->lootButton, nullptr);
    // PlaceControls stands in for a draw, which this test skips, so the new loot button has a
    // place to be clicked at.
    window->PlaceControls();
    Click(window->lootButton);
    EXPECT_EQ(Requests(), std::vector<Bytes>({{0x4A, 5}, {0x10, 5}}));
}

TEST_F(ContainerTest, TheServerClosesAndIndexesPastTheSlotsAreIgnored) {
    Enter();
    ASSERT_NE(Open(19, 1, Items(1)), nullptr);
    const size_t windows = game().sideWindows.size();
    // Slots run from 0 to 19: opening or closing index 20 or 255 is ignored, yet the ping behind
    // each message is still read and answered.
    for (int index : {20, 255}) {
        Dispatch(Join({OpenMessage(index, "Far", 4, Items(4)), Ping()}));
        Dispatch(Join({Wire().U8(0x0e).U8(uint32_t(index)).bytes, Ping()}));
    }
    EXPECT_EQ(game().sideWindows.size(), windows);
    EXPECT_EQ(Requests().size(), 4u) << "every ping behind them answered";
    // Direct calls check the index too.
    game().SetContainerWindow(nullptr, 20);
    game().RemoveSideWindow(20);
    game().RemoveSideWindow(-1);
    Dispatch(Wire().U8(0x0e).U8(19).bytes);
    EXPECT_EQ(game().containers[19], nullptr);
    EXPECT_EQ(game().sideWindows.size(), windows - 1);
    Dispatch(Wire().U8(0x0e).U8(19).bytes);  // an empty slot only stays empty
}

TEST_F(ContainerTest, LootAllPressesEveryLootButtonInSlotOrder) {
    Enter();
    Open(7, 1, Items(1), false, true);
    Open(2, 1, Items(1), false, true);
    Open(4, 1, Items(1), true, false);
    // Only windows with a loot button are pressed, in slot order (2 before 7); window 4 has just
    // an icon button.
    game().LootAllContainers();
    EXPECT_EQ(Requests(), std::vector<Bytes>({{0x4A, 2}, {0x10, 2}, {0x4A, 7}, {0x10, 7}}));
    EXPECT_NE(game().containers[2], nullptr);
}

// --- The saved geometry ---

struct Saved {
    // The values as written, under keys "container<index>" followed by x, y, width, height or
    // scroll.
    int x, y, width, height, scroll;
};

void WriteSaved(ConfigFile& file, const std::string& section, int index, const Saved& saved) {
    const std::string key = "container" + std::to_string(index);
    file.SetInt(section, key + "x", saved.x);
    file.SetInt(section, key + "y", saved.y);
    file.SetInt(section, key + "width", saved.width);
    file.SetInt(section, key + "height", saved.height);
    file.SetInt(section, key + "scroll", saved.scroll);
}

TEST_F(ContainerTest, TheLoginBurstReopensContainersWithTheirSavedGeometry) {
    const int index = 3;
    // The window's control id; the default placement below depends on it.
    const int windowId = 20000 + 2 * index;
    const struct {
        const char* name;
        bool afterActionGroups;
        Saved saved;
        int x, y, width, height;
        bool minimized;
    } cases[] = {
        {"saved geometry", false, {300, 200, 200, 150, 0}, 300, 200, 200, 150, false},
        {"after the action groups: defaults", true, {300, 200, 200, 150, 0}, 1000 - 165, 1000 + 100 * windowId, 165,
         88, false},
        {"a width of 500 reads as 241", false, {300, 200, 500, 150, 0}, 300, 200, 241, 150, false},
        {"a width of 100 reads as 165", false, {300, 200, 100, 150, 0}, 300, 200, 165, 150, false},
        {"saved minimised", false, {300, 200, 200, 19, 0}, 300, 200, 200, 19, true},
        {"(0, 0) keeps the placement", false, {0, 0, 200, 150, 0}, 1000 - 165, 1000 + 100 * windowId, 200, 150,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        SetPlayer("Aldric");
        WriteSaved(*client->settings->containers, "containers Aldric", index, c.saved);
        // When the action groups have already loaded, the saved geometry is ignored and the
        // defaults are used: x 1000 - 165, a y far below the screen, width 165, height 88.
        client->protocol->layoutLoaded = c.afterActionGroups ? 1 : 0;
        Container* window = Open(index, 40, Items(40));
        ASSERT_NE(window, nullptr);
        // Saved widths are held to 165 through 241; a saved height of 19 opens the window
        // minimised; a position of (0, 0) keeps the default placement but uses the saved size.
        EXPECT_EQ(window->dialog->x, c.x);
        EXPECT_EQ(window->dialog->y, c.y);
        EXPECT_EQ(window->dialog->width, c.width);
        EXPECT_EQ(window->dialog->height, c.height);
        EXPECT_EQ(window->minimized != 0, c.minimized);
        if (c.minimized) {
            window->ToggleMinimize(true);
            EXPECT_EQ(window->dialog->height, 88) << "restores to the default height";
        }
        // Dropping the client ends the session, so the next Enter starts a new one.
        fixture.client.reset();
    }
}

TEST_F(ContainerTest, TheSavedScrollPositionIsClampedToTheContent) {
    Enter();
    SetPlayer("Aldric");
    WriteSaved(*client->settings->containers, "containers Aldric", 0, {300, 200, 165, 130, 9});
    WriteSaved(*client->settings->containers, "containers Aldric", 1, {300, 400, 165, 130, 999});
    // A saved scroll of 9 fits 40 items and is kept; 999 is clamped to the scrollbar's maximum.
    EXPECT_EQ(Open(0, 40, Items(40))->scrollbar->GetPosition(), 9);
    Container* clamped = Open(1, 40, Items(40));
    EXPECT_EQ(clamped->scrollbar->GetPosition(), clamped->scrollbar->GetMaximum());
}

TEST_F(ContainerTest, LeavingTheGameSavesTheOpenContainers) {
    Enter();
    SetPlayer("Aldric");
    ConfigFile& file = *client->settings->containers;
    WriteSaved(file, "containers Aldric", 9, {1, 2, 170, 90, 0});  // not open: stays as it was
    Container* window = Open(6, 20, Items(20));
    // MoveBy with the difference places the window at (250, 120); Update and Relayout then size
    // the grid before the scroll is set.
    window->dialog->MoveBy(250 - window->dialog->x, 120 - window->dialog->y);
    window->dialog->width = 200;
    window->dialog->height = 150;
    window->Update();
    window->Relayout();
    window->scrollbar->SetPosition(2);
    Open(8, 1, Items(1))->ToggleMinimize(true);
    game().SaveContainerSettings();
    const std::string section = "containers Aldric";
    EXPECT_EQ(file.GetInt(section, "container6x"), 250);
    EXPECT_EQ(file.GetInt(section, "container6y"), 120);
    EXPECT_EQ(file.GetInt(section, "container6width"), 200);
    EXPECT_EQ(file.GetInt(section, "container6height"), 150);
    EXPECT_EQ(file.GetInt(section, "container6scroll"), 2);
    // A minimised window is saved with the height 19.
    EXPECT_EQ(file.GetInt(section, "container8height"), 19);
    // Entries of windows that aren't open stay as they were.
    EXPECT_EQ(file.GetInt(section, "container9width"), 170);

    // Saved again when the game screen goes; the next login burst reopens it there.
    fixture.client.reset();
    Enter();
    SetPlayer("Aldric");
    client->settings->containers->Clear();
    // The file is read back from the options folder, since dropping the client wrote it there.
    client->settings->containers->Load(fixture.OptionsFolder() + "/containers.ini");
    Container* reopened = Open(6, 20, Items(20));
    EXPECT_EQ(reopened->dialog->x, 250);
    EXPECT_EQ(reopened->dialog->y, 120);
    EXPECT_EQ(reopened->dialog->width, 200);
    EXPECT_EQ(reopened->dialog->height, 150);
    EXPECT_EQ(reopened->scrollbar->GetPosition(), 2);
}

TEST_F(ContainerTest, NamesThatWouldNotReadBackAreNotWritten) {
    // A name with "]", a line break, a carriage return, or no name at all writes no section, and
    // loading for it reports false.
    for (const char* name : {"Al]dric", "Al\ndric", "Al\rdric", ""}) {
        SCOPED_TRACE(name);
        Enter();
        SetPlayer(name);
        Open(0, 1, Items(1));
        game().SaveContainerSettings();
        EXPECT_TRUE(client->settings->containers->Sections().empty());
        int x = 0, y = 0, width = 0, height = 0, scroll = 0;
        EXPECT_FALSE(game().LoadContainerSettings(0, x, y, width, height, scroll));
        fixture.client.reset();
    }
    // Without a player character nothing is read or written either.
    Enter();
    // No player creature has been set here, so there is no name to save under.
    Open(0, 1, Items(1));
    game().SaveContainerSettings();
    EXPECT_TRUE(client->settings->containers->Sections().empty());
}

}  // namespace
