// The equipment window: its cells in both modes, the hit test, the condition
// strip with its tooltips, and messages 0x0c and 0x1a as the server sends them.
#include <algorithm>
#include <string>
#include <vector>

#include "client/Client.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "game/ThingActions.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "protocol/Protocol.h"
#include "sidewindows/Inventory.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoginFixture.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Thing.h"

namespace {

// The reply drawn by this ping is the one outgoing frame that Dispatch expects, so the ping is
// only reached if the message ahead of it was read to exactly its end.
Bytes Ping() { return Wire().U8(0x19).U16(0x4242).bytes; }

// Slot k holds item 7000 + k with count k.
Bytes Equipment() {
    Wire wire;
    // Thirteen pairs follow the opcode even though slot 11 has no cell; the reader must still
    // consume that pair or the trailing ping would be misread.
    wire.U8(0x0c);
    for (int k = 1; k <= 13; ++k)
        wire.U16(uint32_t(7000 + k)).U8(uint32_t(k));
    return wire.bytes;
}

Bytes Conditions(const std::vector<uint32_t>& ids) {
    Wire wire;
    // The id count goes out as a single byte ahead of the four-byte ids.
    wire.U8(0x1a).U8(uint32_t(ids.size()));
    for (uint32_t id : ids)
        wire.U32(id);
    // Two buffs, the first with times whose milliseconds pass the int range.
    wire.U8(2).Str("Haste").U32(0xFFFFFFFF).U32(0xFFFFFFFF).U8(1).Str("").U32(1).U32(2).U8(0);
    return wire.bytes;
}

// Each test calls Enter first; Dispatch and the helpers read the live client's protocol,
// connection and inventory, so they need a started game.
class InventoryTest : public GameTest {
protected:
    void Enter() {
        Start();
        connection().SetState(Connection::kConnected);
        // Traffic from the login is cleared so that later outgoing counts start at zero.
        connection().ClearQueues();
    }
    Connection& connection() { return *client->protocol->connection; }
    Inventory& inventory() { return *game().inventory; }
    // Every message is read to its end: the ping behind it is answered.
    void Dispatch(const Bytes& payload) {
        connection().ClearQueues();
        const Bytes frame = Frame(Join({payload, Ping()}));
        InMessage message(frame.data(), int(frame.size()));
        client->protocol->Dispatch(message);
        EXPECT_EQ(message.Remaining(), 0);
        EXPECT_EQ(connection().OutgoingCount(), 1u) << "the ping behind the message";
    }
    // Gives the slot ids in the order VisibleSlots returns them, which the tests compare against
    // exact sequences.
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (const InventorySlot* slot : inventory().VisibleSlots())
            ids.push_back(slot->slotId);
        return ids;
    }
    // The condition strip's keys; the hotkey bar's lie below 300.
    std::vector<int> TooltipKeys() {
        std::vector<int> keys;
        // Regions from other parts of the GUI share this map, hence the key filter.
        for (const auto& [key, region] : client->app->gui->tooltips)
            if (key >= 300)
                keys.push_back(key);
        return keys;
    }
};

TEST_F(InventoryTest, EquipmentIsAlwaysThirteenPairs) {
    // Before the game there is no window: the pairs are read and dropped.
    client = &fixture.StartClient();
    // With only the client started and no Enter, the equipment message arrives before any
    // inventory window exists; Dispatch still demands that every byte is consumed.
    connection().SetState(Connection::kConnected);
    Dispatch(Equipment());
    // The early client is dropped so that Enter builds a fresh one with a game.
    fixture.client.reset();

    Enter();
    Dispatch(Equipment());
    // Slot 11 is skipped, so twelve slots are checked, each holding item 7000 + k with count k;
    // for example, slot 4 holds 7004 ×4.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}) {
        const InventorySlot* slot = inventory().FindSlot(k, true);
        ASSERT_NE(slot, nullptr) << k;
        EXPECT_EQ(slot->itemId, 7000 + k) << k;
        EXPECT_EQ(slot->count, k) << k;
    }
    EXPECT_EQ(inventory().FindSlot(11, true), nullptr) << "slot 11 has no cell";
}

TEST_F(InventoryTest, CompactModeShowsAndHitsOnlyTheHandsAndNeck) {
    Enter();
    // The full layout shows twelve cells and no slot 11, in this order.
    EXPECT_EQ(Shown(), (std::vector<int>{8, 1, 7, 5, 2, 6, 9, 3, 10, 12, 4, 13}));
    EXPECT_EQ(inventory().dialog->height, Inventory::kFullHeight);
    // The width is kept to show that toggling changes only the height.
    const int width = inventory().dialog->width;
    Inventory::ToggleExpanded(&inventory());
    EXPECT_EQ(Shown(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(inventory().dialog->height, Inventory::kCompactHeight);
    // A false second argument searches the shown cells only, a true one searches every cell, so
    // slot 8 is hidden yet still exists.
    EXPECT_EQ(inventory().FindSlot(8, false), nullptr);
    EXPECT_NE(inventory().FindSlot(8, true), nullptr);
    EXPECT_EQ(inventory().FindSlot(6, false)->slotId, 6);
    // The mouse actions read an equipment position back through the shown cells only.
    Dispatch(Equipment());
    // An equipment position has x 65535 and z equal to the slot minus one, so this is slot 8.
    const Position hidden{65535, 0, 8 - 1};
    EXPECT_EQ(game().thingActions->ThingAt(hidden), nullptr);
    Thing* shown = game().thingActions->ThingAt(Position{65535, 0, 6 - 1});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetId(), 7006);
    // The Thing returned by ThingAt is owned by the caller here and freed.
    delete shown;
    const int fx = inventory().dialog->x;
    const int fy = inventory().dialog->y;
    // The 149-pixel cell block is centred in the frame plus 8; with a 165-wide frame that gives
    // (165 − 149) / 2 + 8 = 16.
    const int x0 = (width - 149) / 2 + 8;
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(inventory().HitSlot(fx + x0 + 45 * column + 20, fy + 45 + 20)->slotId, 5 + column);
    // Where the full layout has its second and third rows, nothing.
    EXPECT_EQ(inventory().HitSlot(fx + x0 + 20, fy + 90 + 20), nullptr);
    EXPECT_EQ(inventory().HitSlot(fx + x0 + 20, fy + 135 + 20), nullptr);
    Inventory::ToggleExpanded(&inventory());
    EXPECT_EQ(inventory().dialog->height, Inventory::kFullHeight);
    EXPECT_EQ(inventory().dialog->width, width);
    // Toggled back to full, the first column's third row at y + 90 holds slot 5 again.
    EXPECT_EQ(inventory().HitSlot(fx + x0 + 20, fy + 90 + 20)->slotId, 5);
}

TEST_F(InventoryTest, CellsAre41PixelsToHit) {
    Enter();
    // Here `sx, sy` is the top-left pixel of slot 8's cell.
    const int sx = inventory().dialog->x + (inventory().dialog->width - 149) / 2 + 8;  // slot 8's cell
    const int sy = inventory().dialog->y + 45;
    const struct {
        int dx;
        int dy;
        int slot;  // 0: none
    } cases[] = {{0, 0, 8}, {40, 40, 8}, {42, 10, 0}, {45, 10, 1}, {10, 42, 0}, {10, 45, 5}, {-1, 10, 0}, {10, -1, 0}};
    for (const auto& c : cases) {
        const InventorySlot* hit = inventory().HitSlot(sx + c.dx, sy + c.dy);
        EXPECT_EQ(hit ? hit->slotId : 0, c.slot) << c.dx << ", " << c.dy;
    }
    // Once minimised, no cell answers a hit.
    inventory().ToggleMinimize(true);
    EXPECT_EQ(inventory().HitSlot(sx + 10, sy + 10), nullptr) << "minimised";
}

// A cell's box is drawn 41 pixels square, its edges at offsets 0 and 40; the
// 4 pixels to the next cell are neither's. A press or drop there finds no
// cell, and a drag over them frames none.
TEST_F(InventoryTest, HitAndDropTargetFrameEndWithTheDrawnBox) {
    Enter();
    GUIDialog* frame = inventory().dialog;
    // The frame moves to (300, 100), so the cell origin shifts with it.
    frame->MoveBy(300 - frame->x, 100 - frame->y);
    client->app->gui->RemoveControl(frame, false);
    client->app->gui->AddControl(frame);  // on top, as a window the player dragged there
    inventory().Update();
    const int sx = 300 + (frame->width - 149) / 2 + 8;  // slot 8's cell
    const int sy = 100 + 45;
    // Counts white rectangles drawn inside the frame; a framed cell contributes four edges, as the
    // last check expects.
    const auto whiteEdges = [&] {
        size_t n = 0;
        for (const RecordedCall* call : engine().Calls("RenderRectangle"))
            if (uint32_t(call->args[0]) == 0xFFFFFFFF && call->args[1] >= frame->x &&
                call->args[1] < frame->x + frame->width && call->args[2] >= frame->y &&
                call->args[2] < frame->y + frame->height)
                ++n;
        return n;
    };
    const struct {
        const char* name;
        int dx;
        int dy;
    } cases[] = {
        {"right of the box", 41, 10},
        {"below the box", 10, 41},
        {"beside the box's corner", 41, 41},
        {"two right of the box", 42, 10},
        {"two below the box", 10, 42},
    };
    for (const auto& c : cases) {
        const int x = sx + c.dx;
        const int y = sy + c.dy;
        EXPECT_EQ(inventory().HitSlot(x, y), nullptr) << c.name;
        // No cell under the point gives the all-zero position.
        EXPECT_EQ(game().thingActions->PositionAt(x, y, true), (Position{0, 0, 0})) << c.name;
        inventory().SetMouse(x, y, true);
        // The recording is cleared so that only this frame's draw calls are counted.
        engine().Clear();
        DrawFrame();
        EXPECT_EQ(whiteEdges(), 0u) << c.name << ": no cell is framed";
    }
    // Inside the box the cell is found and framed.
    inventory().SetMouse(sx + 40, sy + 40, true);
    engine().Clear();
    DrawFrame();
    EXPECT_EQ(whiteEdges(), 4u);
    EXPECT_EQ(game().thingActions->PositionAt(sx + 40, sy + 40, true), (Position{65535, 0, 8 - 1}));
}

TEST_F(InventoryTest, ConditionsThatBlockAnImmediateLogout) {
    const struct {
        uint32_t condition;
        bool blocks;
    } cases[] = {{1104, true}, {1115, true}, {1668, true}, {1535, false}, {5913, false}, {6448, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        Enter();
        Dispatch(Conditions({c.condition}));
        EXPECT_TRUE(inventory().HasCondition(int(c.condition)));
        connection().ClearQueues();
        // With a blocking condition the app keeps running and nothing is sent; otherwise the app
        // stops and exactly one logout frame is queued.
        Client::OnCloseRequest();
        EXPECT_EQ(client->app->running, c.blocks) << "a blocking condition asks first";
        EXPECT_EQ(connection().OutgoingCount(), c.blocks ? 0u : 1u) << "the logout";
        // The client is reset so that the next case's Enter starts clean.
        fixture.client.reset();
    }
}

TEST_F(InventoryTest, EachConditionsMessageReplacesTheSet) {
    Enter();
    // The ids 0 and 0x80000000 never enter the set; only 1104 and 1535 remain.
    Dispatch(Conditions({1104, 0, 0x80000000, 1535}));
    EXPECT_EQ(inventory().conditions, (std::map<int, bool>{{1104, true}, {1535, true}}));
    // Reading a new message replaces the set, so 1104 and 1535 disappear.
    Dispatch(Conditions({5913}));
    EXPECT_EQ(inventory().conditions, (std::map<int, bool>{{5913, true}}));
    Dispatch(Conditions({}));
    EXPECT_TRUE(inventory().conditions.empty());
}

TEST_F(InventoryTest, TooltipsOnlyForConditionsWithATextAndTheProtectionAreaFromTheMap) {
    Enter();
    // 1200 has no text, 0x7FFFFFFF no sprite: both drawn without a tooltip.
    Dispatch(Conditions({1200, 1104, 5913, 0x7FFFFFFF}));
    DrawFrame();
    // Only 1104 and 5913 get a region, keyed 300 and 301.
    EXPECT_EQ(TooltipKeys(), (std::vector<int>{300, 301}));
    // The protection-area entry exists after drawing even when it is false.
    EXPECT_FALSE(inventory().conditions.at(Inventory::kProtectionArea)) << "outside a protection area";

    // The flag is read from the map's camera on the next draw, adding the entry and a third key,
    // 302.
    game().map->camera->protectionArea = 1;
    DrawFrame();
    EXPECT_TRUE(inventory().conditions.at(Inventory::kProtectionArea));
    EXPECT_EQ(TooltipKeys(), (std::vector<int>{300, 301, 302}));
    const auto& regions = client->app->gui->tooltips;
    EXPECT_EQ(regions.at(302)->lines, std::vector<std::string>{"Inside a protection area, safe from all attacks."});

    // Many conditions: all drawn, the tooltip keys stay within 300 .. 319.
    std::vector<uint32_t> many;
    for (uint32_t id = 1; id <= 40; ++id)
        many.push_back(id);
    // Forty ids are sent; the check below bounds every key to 300 through 319.
    Dispatch(Conditions(many));
    DrawFrame();
    for (int key : TooltipKeys())
        EXPECT_TRUE(key >= 300 && key < 320) << key;
}

TEST_F(InventoryTest, ItemsAndPlaceholdersOutsideTheSpriteRangeDrawNothing) {
    Enter();
    Wire wire;
    wire.U8(0x0c);
    for (int k = 1; k <= 13; ++k)
        wire.U16(k % 2 ? 0xFFFF : 20000).U8(255);
    Dispatch(wire.bytes);
    DrawFrame();
    inventory().SetMouse(inventory().dialog->x + 60, inventory().dialog->y + 60, true);
    DrawFrame();
    Inventory::ToggleExpanded(&inventory());
    DrawFrame();
}

TEST_F(InventoryTest, TheExpandButtonHidesWhileMinimised) {
    Enter();
    DrawFrame();
    GUIButton* button = dynamic_cast<GUIButton*>(client->app->gui->FindControl(Inventory::kExpandButtonId));
    ASSERT_NE(button, nullptr);
    // Icon 891 shows in full mode and 892 in compact mode.
    EXPECT_EQ(button->icon, 891);
    Inventory::ToggleExpanded(&inventory());
    EXPECT_EQ(button->icon, 892);
    inventory().ToggleMinimize(true);
    EXPECT_TRUE(button->HasFlag(GUIControl::kHidden));
    inventory().ToggleMinimize(true);
    EXPECT_FALSE(button->HasFlag(GUIControl::kHidden));
    // Minimising and restoring keeps compact mode's height.
    EXPECT_EQ(inventory().dialog->height, Inventory::kCompactHeight);
}

}  // namespace
