// The mouse on the game screen: clicks that walk, look and follow, drags that
// move things or ask for an amount, drops on the dialogs, the right-click menu
// and the walk that the server interrupts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/ConfigFile.h"
#include "client/Settings.h"
#include "dialogs/trade/MarketDialog.h"
#include "dialogs/trade/MoveItemsDialog.h"
#include "dialogs/trade/TradeWindow.h"
#include "engine/KEngine2.h"
#include "engine/WindowMessages.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "game/GameControlIds.h"
#include "game/StatusLine.h"
#include "game/ThingActions.h"
#include "net/Connection.h"
#include "platform/Platform.h"
#include "protocol/Protocol.h"
#include "sidewindows/Container.h"
#include "tests/support/GameFixture.h"
#include "world/Creature.h"
#include "world/EffectList.h"
#include "world/FieldGeometry.h"
#include "world/ItemsCache.h"
#include "world/Map.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

const int kCtrl = platform::kVkControl;
const int kShift = platform::kVkShift;

const uint32_t kPlayerId = GameTest::kPlayerId;
const uint32_t kNpcId = 0x20000001;
// Above 2 147 383 647: id + 100000 would not fit into an int row value.
const uint32_t kHugeId = 0xFFFFFF00;

const int kGround = GameTest::kGround;
const int kWall = 4001;
const int kStack = 4010;  // stackable click target
const int kPiece = 4011;  // a single click target
const int kLever = 4020;  // usable
const int kChest = 4021;  // openable

const Position kHome = GameTest::kHome;

// One request as the fake server would read it, in a few words.
std::string Describe(const std::vector<uint8_t>& frame) {
    const uint8_t* p = frame.data() + 2;  // behind the length
    const size_t n = frame.size() - 2;
    auto u16 = [&](size_t at) { return unsigned(p[at] | p[at + 1] << 8); };
    auto u32 = [&](size_t at) { return unsigned(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | unsigned(p[at + 3]) << 24); };
    auto pos = [&](size_t at) {
        return std::to_string(u16(at)) + " " + std::to_string(u16(at + 2)) + " " + std::to_string(p[at + 4]);
    };
    switch (p[0]) {
    case 0x0E:
        return "move " + pos(1) + " -> " + pos(6) + " x" + std::to_string(p[11]);
    case 0x0F:
        return "use " + pos(1) + " value " + std::to_string(u32(7));
    case 0x11:
        return "look " + pos(1);
    case 0x12:
        return "targets " + std::to_string(u32(1)) + " " + std::to_string(u32(5));
    case 0x32:
        return "outfit";
    case 0x1F:
        return "trade " + std::to_string(p[1]) + (n > 2 ? " slot " + std::to_string(u16(2)) : "");
    case 0x1A: {
        std::string text = "walk " + std::to_string(u32(1) / 3) + " " + std::to_string(u32(5) / 2) + " " +
                           std::to_string(u16(9) / 4) + " [";
        for (size_t i = 12; i < n; ++i)
            text += std::to_string(p[i]);
        return text + "]";
    }
    default: {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02x", p[0]);
        return code;
    }
    }
}

class ThingActionsTest : public GameTest {
protected:
    ~ThingActionsTest() override {
        for (int id : {kWall, kStack, kPiece, kLever, kChest})
            ItemsCache::Instance()->Set(nullptr, uint16_t(id));
    }

    // The player at (100, 100, 7) on open ground from 90..110 x 92..108, a
    // stack of 5 east of it, a single piece two east, the NPC south-east.
    void Enter(const std::string& options = "") {
        Start(options);
        player = StandOnGround();
        Record(kWall, "wall", kItemBlocksWalking);
        Record(kStack, "gold coin", kItemClickTarget | kItemStackable);
        Record(kPiece, "sword", kItemClickTarget);
        Record(kLever, "lever", kItemUsable);
        Record(kChest, "chest", kItemOpenable);
        Put({101, 100, 7}, new Thing(kStack, 5));
        Put({102, 100, 7}, new Thing(kPiece, 1));
        npc = AddCreature(kNpcId, {101, 101, 7}, "Wanderer");
        client->protocol->connection->ClearQueues();
    }

    ItemRecord* Record(int id, const char* name, uint32_t flags) {
        auto* record = new ItemRecord();
        record->name = name;
        record->flags = flags;
        ItemsCache::Instance()->Set(record, uint16_t(id));
        return record;
    }
    Creature* AddCreature(uint32_t id, Position at, const char* name) {
        auto* creature = new Creature(game().map);
        creature->id = int32_t(id);
        creature->name = name;
        creature->SetPosition(at.x, at.y, at.z);
        game().map->AddCreature(creature);
        game().map->GetOrCreateTile(at)->AddThing(creature);
        return creature;
    }
    void Put(Position at, Thing* thing) { game().map->GetOrCreateTile(at)->AddThing(thing); }

    void Keys(bool ctrl, bool shift) {
        fixture.platform.keys.down.clear();
        if (ctrl)
            fixture.platform.keys.down.insert(kCtrl);
        if (shift)
            fixture.platform.keys.down.insert(kShift);
    }
    // Press at one square, release at another, with the keys held.
    void Drag(Position from, Position to, bool ctrl = false, bool shift = false) {
        Keys(ctrl, shift);
        Event(InputEvent::LeftDown, ScreenX(from.x), ScreenY(from.y));
        Event(InputEvent::LeftUp, ScreenX(to.x), ScreenY(to.y));
        Keys(false, false);
    }
    void RightClick(Position at, bool ctrl = false, bool shift = false) {
        Keys(ctrl, shift);
        Event(InputEvent::RightDown, ScreenX(at.x), ScreenY(at.y));
        Keys(false, false);
    }
    // The requests queued since the last call.
    std::vector<std::string> Sent() {
        Connection* connection = client->protocol->connection;
        std::vector<std::string> out;
        for (const auto& frame : connection->QueuedFrames())
            out.push_back(Describe(frame));
        connection->ClearQueues();
        return out;
    }
    GUIMenu* Menu() { return dynamic_cast<GUIMenu*>(client->app->gui->FindControl(GameIds::kContextMenu)); }
    // Clicks a row of the open menu, as a player chooses it.
    void Choose(int row) {
        GUIMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        client->app->gui->OnMouseDown(menu->x + 40, menu->y + 3 + 20 * row + 10);
        client->app->gui->OnMouseUp(menu->x + 40, menu->y + 3 + 20 * row + 10);
    }
    GUIDialog* Dialog(int id, int x, int y, int w, int h) {
        auto* dialog = new GUIDialog();
        dialog->id = id;
        dialog->SetRect(x, y, w, h);
        client->app->gui->AddControl(dialog);
        return dialog;
    }
    ThingActions& actions() { return *game().thingActions; }

    Creature* player = nullptr;
    Creature* npc = nullptr;
};

using Requests = std::vector<std::string>;

TEST_F(ThingActionsTest, PressAndReleaseDecideTheAction) {
    const struct {
        const char* name;
        Position from, to;
        bool ctrl, shift;
        Requests sent;
        bool asksAmount;
    } cases[] = {
        {"the same tile walks there", {101, 99, 7}, {101, 99, 7}, false, false,
         {"walk 0 0 0 []", "targets 1 0", "walk 101 99 7 [34]"}, false},
        {"Ctrl-click looks at the tile", {101, 99, 7}, {101, 99, 7}, true, false, {"look 101 99 7"}, false},
        {"Shift-click follows the NPC", {101, 101, 7}, {101, 101, 7}, false, true,
         {"targets 1 " + std::to_string(kNpcId)}, false},
        {"a stack of 5 asks for the amount", {101, 100, 7}, {101, 99, 7}, false, false, {}, true},
        {"Shift moves one piece", {101, 100, 7}, {101, 99, 7}, false, true, {"move 101 100 7 -> 101 99 7 x1"}, false},
        {"Ctrl moves the whole stack", {101, 100, 7}, {101, 99, 7}, true, false,
         {"move 101 100 7 -> 101 99 7 x5"}, false},
        {"a single piece never asks", {102, 100, 7}, {102, 99, 7}, false, false,
         {"move 102 100 7 -> 102 99 7 x1"}, false},
        {"a drag from an empty tile moves nothing", {99, 99, 7}, {98, 99, 7}, false, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        Drag(c.from, c.to, c.ctrl, c.shift);
        EXPECT_EQ(Sent(), c.sent);
        const bool asked = client->app->gui->FindControl(GameIds::kMoveItemsDialog) != nullptr;
        EXPECT_EQ(asked, c.asksAmount);
        // The dialog keeps the drag for the amount it will move.
        EXPECT_EQ(actions().IsDragging(), c.asksAmount);
        fixture.client.reset();
    }
}

// The click-or-drag decision at its edge, d being the desktop's drag distance
// along an axis: a release 0 or d pixels from the press clicks the place
// pressed, one d + 1 pixels away drops on the place under it, and so does one
// after the pointer went d + 1 away and came back within d. The release point
// counts without a move to it. Each press lies on the last pixel of its place
// towards the release, so that d and d + 1 pixels reach across the edge: into
// the neighbouring square, or between two slots and into the slot beyond.
// On the field a click walks to the square pressed and a drag moves its
// coin; in a backpack a Ctrl-click looks at the slot pressed and a Ctrl-drag
// moves its item, or moves nothing when let go between two slots.
TEST_F(ThingActionsTest, APressBecomesADragOnePixelBeyondTheDragDistance) {
    const platform::DragDistance d = platform::GetDragDistance();
    ASSERT_GE(std::min(d.x, d.y), 1) << "no distance to reach across an edge with";
    // Offsets from the press along each axis, negative west and north: kAt
    // is d pixels, kPast d + 1.
    const int kAt = 1;
    const int kPast = 2;
    struct Offset {
        int x, y;
    };
    const struct {
        const char* name;
        std::vector<Offset> moves;  // with the button held, before the release
        Offset release;
        bool creep;  // the moves go a pixel at a time
        bool drags;
    } rows[] = {
        {"released where pressed", {}, {0, 0}, false, false},
        {"released d east", {}, {kAt, 0}, false, false},
        {"released d + 1 east, no move before", {}, {kPast, 0}, false, true},
        {"released d west", {}, {-kAt, 0}, false, false},
        {"released d + 1 west", {}, {-kPast, 0}, false, true},
        {"released d south", {}, {0, kAt}, false, false},
        {"released d + 1 south", {}, {0, kPast}, false, true},
        {"released d north", {}, {0, -kAt}, false, false},
        {"released d + 1 north", {}, {0, -kPast}, false, true},
        {"released d east and d south", {}, {kAt, kAt}, false, false},
        {"released d + 1 east, d south", {}, {kPast, kAt}, false, true},
        {"released d west, d + 1 north", {}, {-kAt, -kPast}, false, true},
        {"moved d east, released there", {{kAt, 0}}, {kAt, 0}, false, false},
        {"moved d + 1 east, back to d", {{kPast, 0}}, {kAt, 0}, false, true},
        {"moved d + 1 north, back to d", {{0, -kPast}}, {0, -kAt}, false, true},
        {"crept d + 1 west a pixel at a time, back to d", {{-kPast, 0}}, {-kAt, 0}, true, true},
    };
    const auto pixels = [&](Offset o) {
        const auto along = [&](int code, int distance) {
            const int n = code == 0 ? 0 : std::abs(code) == kAt ? distance : distance + 1;
            return code < 0 ? -n : n;
        };
        return Offset{along(o.x, d.x), along(o.y, d.y)};
    };
    // The last pixel of a place towards a way, its middle along an axis the
    // way does not go.
    const auto edge = [](int way, int first, int end) {
        return way > 0 ? end - 1 : way < 0 ? first : (first + end) / 2;
    };

    for (const bool inBackpack : {false, true}) {
        SCOPED_TRACE(inBackpack ? "a backpack slot, Ctrl held" : "a field square");
        Enter();
        // One coin on top of the ground, where a walk may end.
        const Position square{101, 98, 7};
        game().map->GetOrCreateTile(square)->items.push_back(new Thing(kStack, 1));
        Container* bag = nullptr;
        if (inBackpack) {
            // A coin in each of three rows of three cells; the middle one is
            // pressed.
            bag = new Container(GameIds::kFirstContainerWindow, 0);
            bag->Create("Backpack", 165, 170);
            bag->Reset(9);
            for (int slot = 0; slot < 9; ++slot)
                bag->SetItem(slot, kStack, 1);
            game().SetContainerWindow(bag, 0);
        }
        game().Update();
        DrawFrame();
        const Map& map = *game().map;
        const int cx = map.camera->GetX();
        const int cy = map.camera->GetY();
        // The place pressed, what a click on it sends, and what a drop sends
        // at a point, by the place drawn there.
        PixelRect pressed;
        Requests click;
        std::function<Requests(int, int)> drop;
        if (!inBackpack) {
            pressed = map.Field().SquareRect(square.x - cx, square.y - cy);
            click = {"walk 0 0 0 []", "targets 1 0", "walk 101 98 7 [343]"};
            drop = [&](int x, int y) {
                int column = 0, row = 0;
                EXPECT_TRUE(map.Field().SquareAt(x, y, column, row));
                return Requests{"move 101 98 7 -> " + std::to_string(cx + column) + " " +
                                std::to_string(cy + row) + " 7 x1"};
            };
        } else {
            ASSERT_EQ(bag->columns, 3);
            ASSERT_EQ(bag->CellRect(8).Height(), bag->CellRect(4).Height()) << "the bottom row is seen whole";
            pressed = bag->CellRect(4);
            click = {"look 65534 0 5"};
            drop = [&](int x, int y) {
                for (int slot = 0; slot < 9; ++slot)
                    if (bag->CellRect(slot).Contains(x, y))
                        return Requests{"move 65534 0 5 -> 65534 0 " + std::to_string(slot + 1) + " x1"};
                return Requests{};
            };
        }
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            // Only the first row is released where pressed; it goes east.
            const Offset way = row.release.x || row.release.y ? row.release : Offset{1, 0};
            const int x0 = edge(way.x, pressed.left, pressed.right);
            const int y0 = edge(way.y, pressed.top, pressed.bottom);
            Sent();
            Keys(inBackpack, false);
            Event(InputEvent::LeftDown, x0, y0);
            int x = x0, y = y0;
            for (const Offset& move : row.moves) {
                const Offset to{x0 + pixels(move).x, y0 + pixels(move).y};
                while (row.creep && (x != to.x || y != to.y)) {
                    x += (to.x > x) - (to.x < x);
                    y += (to.y > y) - (to.y < y);
                    Event(InputEvent::MouseMove, x, y);
                }
                x = to.x;
                y = to.y;
                Event(InputEvent::MouseMove, x, y);
            }
            const Offset release{x0 + pixels(row.release).x, y0 + pixels(row.release).y};
            Event(InputEvent::LeftUp, release.x, release.y);
            Keys(false, false);
            EXPECT_EQ(Sent(), row.drags ? drop(release.x, release.y) : click)
                << "pressed at " << x0 << ", " << y0 << ", released at " << release.x << ", " << release.y;
            EXPECT_FALSE(actions().IsDragging());
        }
        fixture.client.reset();
    }
}

TEST_F(ThingActionsTest, TheAmountDialogMovesFromTheKeptDragAndEndsIt) {
    Enter();
    Drag({101, 100, 7}, {101, 99, 7});
    ASSERT_TRUE(actions().IsDragging());
    // Presses elsewhere neither start a drag nor end this one.
    Drag({102, 100, 7}, {102, 99, 7});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(actions().dragSource, (Position{101, 100, 7}));
    MoveItemsDialog::OnMove(game().moveItems);
    EXPECT_EQ(Sent(), Requests{"move 101 100 7 -> 101 99 7 x5"});
    EXPECT_FALSE(actions().IsDragging());
}

TEST_F(ThingActionsTest, DropsOnTheDialogsAreTheirs) {
    Enter();
    // A market and a brewing dialog over the field's lower rows. On "My
    // Offers" an item dropped on the market is offered for sale.
    GUIDialog* market = Dialog(GameIds::kMarketDialog, ScreenX(96) - 5, ScreenY(104) - 5, 64, 32);
    game().market->currentTab = MarketDialog::kOwnTab;
    Drag({101, 100, 7}, {96, 104, 7});
    EXPECT_TRUE(Sent().empty()) << "the sell offer opens instead";
    EXPECT_EQ(game().market->sellOfferItem, uint32_t(kStack));
    EXPECT_NE(client->app->gui->FindControl(GameIds::kSellOfferDialog), nullptr);
    game().market->Close();
    client->app->gui->RemoveControl(market, true);

    Dialog(GameIds::kBrewingDialog, ScreenX(96) - 5, ScreenY(104) - 5, 64, 32);
    Drag({102, 100, 7}, {96, 104, 7});
    EXPECT_EQ(Sent(), Requests{"move 102 100 7 -> 65535 65533 255 x1"});
    // Any other dialog is no place to drop on.
    Dialog(777, ScreenX(104) - 5, ScreenY(104) - 5, 64, 32);
    Drag({102, 100, 7}, {104, 104, 7});
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(actions().IsDragging());
}

// A right click on a dialog's drop area belongs to that dialog: no use
// request for the area's pseudo-position goes out, whatever the dialog does
// with the click itself.
TEST_F(ThingActionsTest, ARightClickOnADialogsDropAreaUsesNothing) {
    const struct {
        const char* name;
        int32_t dialogId;  // a plain dialog of that id over the field; 0 for the trade
        Requests sent;
    } cases[] = {
        {"the market", GameIds::kMarketDialog, {}},
        {"brewing", GameIds::kBrewingDialog, {}},
        {"the NPC shop", GameIds::kNpcShopDialog, {}},
        {"the hotkey editor", GameIds::kHotkeyEditor, {}},
        {"the trade's own item", 0, {"trade 4 slot 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        Put({99, 99, 7}, new Thing(kLever, 1));
        const int x = ScreenX(99);
        const int y = ScreenY(99);
        if (c.dialogId) {
            Dialog(c.dialogId, x - 20, y - 20, 64, 64);
        } else {
            // The own box starts 20 right of and 50 below the dialog's corner.
            client->protocol->tradeWindow = new TradeWindow("Bob");
            client->protocol->tradeWindow->Show();
            GUIControl* trade = client->app->gui->FindControl(TradeWindow::kDialogId);
            ASSERT_NE(trade, nullptr);
            trade->MoveBy(x - 30 - trade->x, y - 60 - trade->y);
            client->protocol->tradeWindow->AddItem(kLever, 1, 0, true);
        }
        ASSERT_TRUE(ThingActions::IsDialogDropArea(actions().PositionAt(x, y, false)));
        Event(InputEvent::RightDown, x, y);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Menu(), nullptr);
        fixture.client.reset();
    }
}

TEST_F(ThingActionsTest, AContainerSlotZeroNamesNoThingAndSendsNothing) {
    Enter();
    auto* container = new Container(GameIds::kFirstContainerWindow, 0);
    container->Create("Backpack", 165, 88);
    game().SetContainerWindow(container, 0);
    EXPECT_EQ(actions().ThingAt(Position{65534, 0, 0}), nullptr);
    EXPECT_EQ(actions().ThingAt(Position{65534, 20, 1}), nullptr);
    EXPECT_EQ(actions().ThingAt(Position{65534, -1, 1}), nullptr);
    actions().dragSource = Position{65534, 0, 0};
    Event(InputEvent::LeftUp, ScreenX(101), ScreenY(99));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(actions().IsDragging());
}

TEST_F(ThingActionsTest, TheContextMenuOffersWhatTheTileAndItsCreaturesAllow) {
    const struct {
        const char* name;
        std::vector<int> items;  // put on (99, 99) in this order: the last is listed first
        bool creature;           // the NPC moves onto (99, 99)
        bool ctrl, shift;
        Requests sent;
        std::vector<std::string> rows;  // of the menu; empty for none
    } cases[] = {
        {"one usable item is used at once", {kLever}, false, false, false, {"use 99 99 7 value 4020"}, {}},
        {"two items make a menu of 46", {kChest, kLever}, false, false, false, {}, {"Use lever", "Open chest"}},
        {"an item and a creature make 66", {kLever}, true, false, false, {}, {"Use lever", "", "Attack Wanderer"}},
        {"Ctrl without disablemenu attacks at once", {kLever}, true, true, false,
         {"targets " + std::to_string(kNpcId) + " 1"}, {}},
        {"Ctrl uses the tile without a menu", {kLever, kChest}, false, true, false, {"use 99 99 7 value 0"}, {}},
        {"plain ground offers nothing", {}, false, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        for (int id : c.items)
            Put({99, 99, 7}, new Thing(id, 1));
        if (c.creature) {
            game().map->GetTile(101, 101, 7)->RemoveThing(npc);
            npc->SetPosition(99, 99, 7);
            Put({99, 99, 7}, npc);
        }
        RightClick({99, 99, 7}, c.ctrl, c.shift);
        EXPECT_EQ(Sent(), c.sent);
        GUIMenu* menu = Menu();
        ASSERT_EQ(menu != nullptr, !c.rows.empty());
        if (menu) {
            std::vector<std::string> rows;
            for (const auto& entry : menu->entries)
                rows.push_back(entry.text);
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(menu->height, 6 + 20 * int(c.rows.size()));
            EXPECT_EQ(menu->width, 150);
        }
        fixture.client.reset();
    }
}

TEST_F(ThingActionsTest, MenuRowsActOnTheirOwnEntries) {
    Enter();
    Put({99, 99, 7}, new Thing(kLever, 1));
    // A creature whose id would overflow id + 100000 stands there too.
    AddCreature(kHugeId, {99, 99, 7}, "Giant");
    RightClick({99, 99, 7});
    ASSERT_NE(Menu(), nullptr);
    Choose(1);  // the divider
    EXPECT_TRUE(Sent().empty()) << "the divider is no choice";
    RightClick({99, 99, 7});
    Choose(2);
    EXPECT_EQ(Sent(), Requests{"targets " + std::to_string(kHugeId) + " 1"});
    EXPECT_EQ(Menu(), nullptr) << "the release closed it";

    RightClick({99, 99, 7});
    Choose(0);
    EXPECT_EQ(Sent(), Requests{"use 99 99 7 value 4020"});
    // A menu's creature icons are freed with it.
    RightClick({99, 99, 7});
    actions().CloseMenu();
    EXPECT_TRUE(actions().menuIcons.empty());
    EXPECT_EQ(Menu(), nullptr);
}

// At a low frame rate the window procedure can hand a press and its release
// to the GUI before the main loop reads the press: the release has chosen the
// row and closed the menu by then, and the press must not start a walk to the
// ground under the row.
TEST_F(ThingActionsTest, AMenuRowChosenBeforeTheLoopReadsThePressOnlyUsesTheThing) {
    Enter();
    Put({99, 99, 7}, new Thing(kLever, 1));
    Put({99, 99, 7}, new Thing(kChest, 1));
    RightClick({99, 99, 7});
    GUIMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    const int64_t at = int64_t(menu->x + 40) | (int64_t(menu->y + 3 + 10) << 16);
    KEngine2* app = client->app;
    app->HandleMessage(wm::kLeftButtonDown, 0, at);
    app->HandleMessage(wm::kLeftButtonUp, 0, at);
    ASSERT_EQ(Menu(), nullptr) << "the release closed the menu";
    while (app->HasEvents())
        game().HandleEvent(app->PopEvent());
    const Requests sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << (sent.empty() ? "" : sent.back());
    EXPECT_EQ(sent[0].rfind("use 99 99 7", 0), 0u) << sent[0];
}

TEST_F(ThingActionsTest, DisableMenuInvertsCtrl) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disablemenu on" : "disablemenu off");
        Enter(std::string("disablemenu=") + (disable ? "true" : "false") + "\n");
        Put({101, 101, 7}, new Thing(kLever, 1));  // under the NPC
        RightClick({101, 101, 7}, /*ctrl=*/disable);
        EXPECT_NE(Menu(), nullptr) << "the menu mode";
        EXPECT_TRUE(Sent().empty());
        client->app->gui->OnMouseUp(0, 0);  // a release anywhere closes it
        RightClick({101, 101, 7}, /*ctrl=*/!disable);
        EXPECT_EQ(Sent(), Requests{"targets " + std::to_string(kNpcId) + " 1"}) << "attacks at once";
        fixture.client.reset();
    }
}

TEST_F(ThingActionsTest, ShiftRightClickOnThePlayerChangesTheOutfit) {
    Enter();
    Put(kHome, new Thing(kLever, 1));
    RightClick(kHome);  // without Shift the player is not offered
    EXPECT_EQ(Sent(), Requests{"use 100 100 7 value 4020"});
    RightClick(kHome, false, true);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->entries.back().text, "Change Outfit");
    Choose(2);
    EXPECT_EQ(Sent(), Requests{"outfit"});

    client->settings->SetDisableMenu(true);
    RightClick(kHome, false, true);
    EXPECT_EQ(Sent(), Requests{"outfit"}) << "the menu-less mode asks at once";
}

TEST_F(ThingActionsTest, AttackFollowsWithAutofollow) {
    Enter("autofollow=true\n");
    actions().walkGoal = Position{105, 105, 7};
    actions().Attack(kNpcId);
    EXPECT_EQ(Sent(), Requests{"targets " + std::to_string(kNpcId) + " " + std::to_string(kNpcId)});
    EXPECT_TRUE(ThingActions::IsZero(actions().GetWalkGoal()));
    game().map->SetTargetPair(kNpcId, kNpcId);
    actions().Attack(kNpcId);
    EXPECT_EQ(Sent(), Requests{"targets " + std::to_string(kNpcId) + " 1"}) << "already followed";
}

TEST_F(ThingActionsTest, WalksNearFarAndAgainWhenTheServerInterrupts) {
    Enter();
    // Nothing to resume yet.
    actions().ResumeWalk();
    EXPECT_TRUE(Sent().empty());

    // Beyond the tile window the minimap knows nothing: a click on the view
    // could not get there, the minimap's far walk does.
    const Position far{125, 100, 7};
    actions().WalkTo(far, false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(ThingActions::IsZero(actions().GetWalkGoal()));
    actions().WalkTo(far, true);
    Requests sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].substr(0, 16), "walk 125 100 7 [");
    EXPECT_EQ(actions().GetWalkGoal(), far);
    ASSERT_FALSE(game().effects->records.empty());
    EXPECT_EQ(game().effects->records.back().id, ThingActions::kGoalMarkEffect);
    EXPECT_EQ(game().effects->records.back().x, 125);

    // The server interrupts the walk (0x2e): the far search runs again from
    // where the player stands.
    actions().ResumeWalk();
    EXPECT_EQ(Sent(), sent);

    // Another floor is refused without a word.
    actions().WalkTo(Position{101, 101, 6}, false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(ThingActions::IsZero(actions().GetWalkGoal()));

    // Escape: the empty path and no targets at all.
    actions().SetWalkGoal(far);
    KeyDown(platform::kVkEscape);
    EXPECT_EQ(Sent(), (Requests{"walk 0 0 0 []", "targets 0 0"}));
    EXPECT_TRUE(ThingActions::IsZero(actions().GetWalkGoal()));
    actions().ResumeWalk();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ThingActionsTest, NoPathSaysSoAndSendsNothing) {
    Enter();
    // Walls all round (98, 96).
    for (int x = 97; x <= 99; ++x)
        for (int y = 95; y <= 97; ++y)
            if (x != 98 || y != 96)
                Put({x, y, 7}, new Thing(kWall, 1));
    actions().SetWalkGoal(Position{1, 1, 7});
    actions().WalkTo(Position{98, 96, 7}, false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(ThingActions::IsZero(actions().GetWalkGoal()));
    EXPECT_EQ(StatusLine::Instance()->statusText, "No path found or target too far away.");
}

TEST_F(ThingActionsTest, KeyboardStepsCancelOnlyAMouseWalk) {
    Enter();
    game().map->Hooks().StopMouseWalk();
    EXPECT_TRUE(Sent().empty()) << "no walk, nothing to cancel";
    actions().SetFollowed(kNpcId);
    game().map->Hooks().StopMouseWalk();
    EXPECT_EQ(Sent(), (Requests{"walk 0 0 0 []", "targets 1 0"}));
    EXPECT_EQ(actions().GetFollowedId(), 0u);
}

// A quick tap of a movement key, down and up between two frames, still
// walks one step; the held state decides the frames after it.
TEST_F(ThingActionsTest, AMovementKeyTappedWithinOneFrameWalksOnce) {
    Enter();
    Event(InputEvent::KeyDown, platform::kVkDown);
    Event(InputEvent::KeyUp, platform::kVkDown);
    game().Update();
    EXPECT_EQ(Sent(), Requests{"0x04"});
    EXPECT_EQ(player->position, (Position{100, 101, 7}));
    player->walkProgress = 1.0f;
    player->stopped = 1;
    game().Update();
    EXPECT_TRUE(Sent().empty()) << "the tap counted once";

    // Ctrl held as the key went down, released with it before the update:
    // the tap turns the player and takes no step.
    InputEvent tap;
    tap.type = InputEvent::KeyDown;
    tap.a = platform::kVkRight;
    tap.modifiers = InputEvent::kCtrlHeld;
    game().HandleEvent(tap);
    Event(InputEvent::KeyUp, platform::kVkRight);
    game().Update();
    const Requests turn = Sent();
    EXPECT_EQ(turn.size(), 1u);
    EXPECT_NE(turn, Requests{"0x06"}) << "no step east";
    EXPECT_EQ(player->position, (Position{100, 101, 7}));
}

// While the player walks, the view is drawn shifted by the player's walk
// offset; the mark under the mouse follows what is drawn there.
TEST_F(ThingActionsTest, TheHoverMarkFindsTheCreatureUnderTheMouseDuringAStep) {
    Enter();
    player->direction = 4;
    player->Step();  // the clock stands still: drawn on the old tile all along
    DrawFrame();
    ASSERT_EQ(game().viewOffsetX, -32);
    Map& map = *game().map;
    const int x = map.viewX + (101 - map.camera->GetX()) * map.tileWidth - game().viewOffsetX + 16;
    const int y = map.viewY + (101 - map.camera->GetY()) * map.tileHeight - game().viewOffsetY + 16;
    client->app->gui->OnMouseMove(x, y);
    game().Update();
    EXPECT_EQ(map.hoverTargetId, kNpcId);
    // A tile to its right there is nobody.
    client->app->gui->OnMouseMove(x + map.tileWidth, y);
    game().Update();
    EXPECT_EQ(map.hoverTargetId, 0u);
}

}  // namespace

// --- The square at a point, as the field draws it ---

// A view half-way through one step of a creature (or standing), drawn at 32
// pixels a square (the view not stretched) or at 58 (1400 x 1000 stretched,
// the 544 x 416 picture scaled onto the field).
class FieldPointTest : public ThingActionsTest {
protected:
    struct View {
        bool stretched;
        int direction;  // of the half step; 0 standing
    };
    void EnterView(bool stretched) {
        Enter(stretched ? "windowwidth=1400\nwindowheight=1000\n" : "dontresize=true\n");
        game().Update();
        DrawFrame();
        ASSERT_EQ(game().map->tileWidth, stretched ? 58 : 32);
    }
    // Starts a step of `who`, holds it half-way and draws the frame.
    void HalfStep(Creature* who, int direction) {
        walker = who;
        who->direction = direction;
        who->Step();
        StepTo(0.5f);
    }
    // Holds the step at a point of its way and draws the frame there.
    void StepTo(float progress) {
        heldProgress = progress;
        Hold();
        DrawFrame();
    }
    // The main loop's update moves a step along after it has looked under
    // the mouse; this puts it back where the frame drew it.
    void Hold() {
        if (!walker)
            return;
        walker->walkProgress = heldProgress;
        if (walker->clone)
            walker->clone->AsCreature()->walkProgress = heldProgress;
    }
    // The screen pixel that shows a point of the 544 x 416 picture.
    int ScreenOfPictureX(int px) { return game().map->viewX + px * game().map->tileWidth / 32; }
    int ScreenOfPictureY(int py) { return game().map->viewY + py * game().map->tileHeight / 32; }
    // The creature the hover mark goes to with the mouse at a point.
    uint32_t HoverAt(int x, int y) {
        client->app->gui->OnMouseMove(float(x), float(y));
        game().Update();
        Hold();
        return game().map->hoverTargetId;
    }

    Creature* walker = nullptr;
    float heldProgress = 0.5f;
};

// A click, a drag's ends, a use or a look take the square the player sees at
// the point: points 1/8, 1/2 and 7/8 across drawn squares and the first and
// last pixel column and row of the field, standing and half-way through a
// step of the player, whose walk scrolls the picture by half a square.
TEST_F(FieldPointTest, APointNamesTheSquareDrawnThere) {
    const struct {
        const char* name;
        bool stretched;
        int direction;
        int scrollX, scrollY;  // how far the picture is drawn left and up
        // The view columns shown in the field's first and last pixel column,
        // and the rows in its first and last pixel row.
        int firstColumn, lastColumn, firstRow, lastRow;
    } cases[] = {
        {"32, standing", false, 0, 0, 0, 0, 16, 0, 12},
        {"32, half a step east", false, 4, -16, 0, -1, 16, 0, 12},
        {"32, half a step west", false, 2, 16, 0, 0, 17, 0, 12},
        {"32, half a step south", false, 1, 0, -16, 0, 16, -1, 12},
        {"32, half a step north", false, 3, 0, 16, 0, 16, 0, 13},
        {"58, standing", true, 0, 0, 0, 0, 16, 0, 12},
        {"58, half a step east", true, 4, -16, 0, -1, 16, 0, 12},
        {"58, half a step west", true, 2, 16, 0, 0, 17, 0, 12},
        {"58, half a step south", true, 1, 0, -16, 0, 16, -1, 12},
        {"58, half a step north", true, 3, 0, 16, 0, 16, 0, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterView(c.stretched);
        if (c.direction)
            HalfStep(player, c.direction);
        const Map& map = *game().map;
        ASSERT_EQ(std::make_pair(game().viewOffsetX, game().viewOffsetY), std::make_pair(c.scrollX, c.scrollY));
        const int cx = map.camera->GetX();
        const int cy = map.camera->GetY();
        auto square = [&](int column, int row) { return Position{cx + column, cy + row, 7}; };
        // Inside drawn squares, eighths across.
        for (const auto& at : {std::make_pair(3, 2), std::make_pair(12, 9)}) {
            for (int ex : {1, 4, 7}) {
                for (int ey : {1, 4, 7}) {
                    const int x = ScreenOfPictureX(at.first * 32 - c.scrollX + 4 * ex);
                    const int y = ScreenOfPictureY(at.second * 32 - c.scrollY + 4 * ey);
                    EXPECT_EQ(actions().PositionAt(x, y, true), square(at.first, at.second))
                        << "square " << at.first << ", " << at.second << " at " << ex << "/8, " << ey << "/8";
                }
            }
        }
        // The edge strips: what shows in the field's outermost pixels.
        const int left = map.viewX;
        const int top = map.viewY;
        const int right = left + 17 * map.tileWidth;  // one past the field
        const int bottom = top + 13 * map.tileHeight;
        const int midY = ScreenOfPictureY(4 * 32 - c.scrollY + 16);
        const int midX = ScreenOfPictureX(5 * 32 - c.scrollX + 16);
        EXPECT_EQ(actions().PositionAt(left, midY, true), square(c.firstColumn, 4)) << "first column";
        EXPECT_EQ(actions().PositionAt(right - 1, midY, true), square(c.lastColumn, 4)) << "last column";
        EXPECT_EQ(actions().PositionAt(midX, top, true), square(5, c.firstRow)) << "first row";
        EXPECT_EQ(actions().PositionAt(midX, bottom - 1, true), square(5, c.lastRow)) << "last row";
        // Just outside the field nothing is a map square.
        EXPECT_EQ(actions().PositionAt(left - 1, midY, true), ThingActions::Zero());
        EXPECT_EQ(actions().PositionAt(right, midY, true), ThingActions::Zero());
        EXPECT_EQ(actions().PositionAt(midX, top - 1, true), ThingActions::Zero());
        EXPECT_EQ(actions().PositionAt(midX, bottom, true), ThingActions::Zero());
        walker = nullptr;
        fixture.client.reset();
    }
}

// The click itself goes through the same square: stretched, half-way
// through a step east, the last eighth of a drawn square walks to that
// square, not to its right neighbour.
TEST_F(FieldPointTest, AClickWalksToTheSquareDrawnUnderIt) {
    EnterView(true);
    HalfStep(player, 4);
    const Map& map = *game().map;
    // Square 5, 3 of the view: three squares north of the player's new place.
    ASSERT_EQ(Position({map.camera->GetX() + 5, map.camera->GetY() + 3, 7}), (Position{98, 97, 7}));
    const int x = ScreenOfPictureX(5 * 32 + 16 + 28);
    const int y = ScreenOfPictureY(3 * 32 + 16);
    Sent();
    Event(InputEvent::LeftDown, x, y);
    Event(InputEvent::LeftUp, x, y);
    const Requests sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().substr(0, 13), "walk 98 97 7 ");
    EXPECT_EQ(actions().GetWalkGoal(), (Position{98, 97, 7}));
}

// A click while the view scrolls: the pointer stands still from the press to
// the release, but the player's step scrolls the picture a quarter of a
// square between them, so that the release point shows a neighbour of the
// square pressed. The click acts on the square pressed (it walks there), for
// a single item, a stack and the bare ground alike, at 32 pixels and
// stretched, stepping each way. A drag that moves the mouse onto that
// neighbour moves as before.
TEST_F(FieldPointTest, AStillClickWhileTheViewScrollsActsOnTheSquarePressed) {
    enum class What { Single, Stack, Ground };
    const char* const whatNames[] = {"a single item", "a stack of 5", "the ground"};
    const char* const directions[] = {"", "south", "west", "north", "east"};
    for (bool stretched : {false, true}) {
        for (int direction = 1; direction <= 4; ++direction) {
            for (What what : {What::Single, What::Stack, What::Ground}) {
                SCOPED_TRACE(std::string(stretched ? "58" : "32") + ", stepping " + directions[direction] + ", " +
                             whatNames[int(what)]);
                EnterView(stretched);
                walker = player;
                player->direction = direction;
                player->Step();
                // Where the frames a quarter and half-way through the step
                // draw the squares.
                StepTo(0.5f);
                const FieldGeometry released = game().map->Field();
                StepTo(0.25f);
                const FieldGeometry pressed = game().map->Field();
                const int cx = game().map->camera->GetX();
                const int cy = game().map->camera->GetY();
                const Position square{cx + 11, cy + 3, 7};
                // On top of the ground, where the walk may end.
                Tile* tile = game().map->GetOrCreateTile(square);
                if (what == What::Single)
                    tile->items.push_back(new Thing(kPiece, 1));
                else if (what == What::Stack)
                    tile->items.push_back(new Thing(kStack, 5));
                // A point of the square as pressed that shows a neighbour
                // once the view has scrolled on.
                std::vector<std::pair<int, int>> crossing;
                const PixelRect rect = pressed.SquareRect(11, 3);
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x) {
                        int column = 0, row = 0;
                        if (released.SquareAt(x, y, column, row) && (column != 11 || row != 3))
                            crossing.push_back({x, y});
                    }
                ASSERT_FALSE(crossing.empty());
                const auto [x, y] = crossing[crossing.size() / 2];
                int column = 0, row = 0;
                released.SquareAt(x, y, column, row);
                const Position neighbour{cx + column, cy + row, 7};

                Sent();
                Event(InputEvent::LeftDown, x, y);
                StepTo(0.5f);
                Event(InputEvent::LeftUp, x, y);
                const Requests clicked = Sent();
                for (const std::string& request : clicked)
                    EXPECT_NE(request.substr(0, 4), "move") << request;
                EXPECT_EQ(client->app->gui->FindControl(GameIds::kMoveItemsDialog), nullptr) << "no amount asked";
                EXPECT_EQ(actions().GetWalkGoal(), square) << "walks to the square pressed";
                EXPECT_FALSE(actions().IsDragging());

                // Pressed there again and dragged onto the neighbour.
                StepTo(0.25f);
                Sent();
                Event(InputEvent::LeftDown, x, y);
                StepTo(0.5f);
                const PixelRect onto = released.SquareRect(column, row);
                const int dropX = (onto.left + onto.right) / 2;
                const int dropY = (onto.top + onto.bottom) / 2;
                Event(InputEvent::MouseMove, dropX, dropY);
                Event(InputEvent::LeftUp, dropX, dropY);
                const std::string from = std::to_string(square.x) + " " + std::to_string(square.y) + " 7";
                const std::string to = std::to_string(neighbour.x) + " " + std::to_string(neighbour.y) + " 7";
                if (what == What::Single)
                    EXPECT_EQ(Sent(), Requests{"move " + from + " -> " + to + " x1"});
                else if (what == What::Stack)
                    EXPECT_NE(client->app->gui->FindControl(GameIds::kMoveItemsDialog), nullptr) << "asks how many";
                else
                    EXPECT_EQ(Sent(), Requests{}) << "the ground moves nowhere";
                walker = nullptr;
                fixture.client.reset();
            }
        }
    }
}

// The NPC answers the hover mark and a right click over the square its
// target marks are drawn in, and not one pixel beyond: its last pixels on
// every side do, the first past them do not.
TEST_F(FieldPointTest, ACreatureAnswersOverItsDrawnSquareOnly) {
    const struct {
        const char* name;
        bool stretched;
        bool npcWalks;   // else the player walks, when direction is set
        int direction;   // of the half step; 0 standing
        // The NPC's drawn square, from the field's corner; right and bottom
        // one past its last pixel.
        int left, top, right, bottom;
    } cases[] = {
        {"32, standing", false, false, 0, 288, 224, 320, 256},
        {"58, standing", true, false, 0, 522, 406, 580, 464},
        {"32, the player half a step east", false, false, 4, 272, 224, 304, 256},
        {"58, the player half a step east", true, false, 4, 493, 406, 551, 464},
        {"58, the player half a step north", true, false, 3, 522, 435, 580, 493},
        {"32, the NPC half a step east", false, true, 4, 304, 224, 336, 256},
        {"58, the NPC half a step east", true, true, 4, 551, 406, 609, 464},
        {"58, the NPC half a step west", true, true, 2, 493, 406, 551, 464},
        {"58, the NPC half a step south", true, true, 1, 522, 435, 580, 493},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterView(c.stretched);
        if (c.direction)
            HalfStep(c.npcWalks ? npc : player, c.direction);
        const Map& map = *game().map;
        const int left = map.viewX + c.left;
        const int top = map.viewY + c.top;
        const int right = map.viewX + c.right;
        const int bottom = map.viewY + c.bottom;
        const int midX = (left + right) / 2;
        const int midY = (top + bottom) / 2;
        const struct {
            const char* where;
            int x, y;
            bool inside;
        } probes[] = {
            {"first column", left, midY, true},    {"last column", right - 1, midY, true},
            {"first row", midX, top, true},        {"last row", midX, bottom - 1, true},
            {"left of it", left - 1, midY, false}, {"right of it", right, midY, false},
            {"above it", midX, top - 1, false},    {"below it", midX, bottom, false},
        };
        for (const auto& p : probes) {
            SCOPED_TRACE(p.where);
            EXPECT_EQ(HoverAt(p.x, p.y), p.inside ? kNpcId : 0u) << "hover";
            Sent();
            Event(InputEvent::RightDown, p.x, p.y);
            const Requests attack{"targets " + std::to_string(kNpcId) + " 1"};
            if (p.inside)
                EXPECT_EQ(Sent(), attack) << "a right click attacks it";
            else
                EXPECT_NE(Sent(), attack) << "a right click attacks nothing";
            actions().CloseMenu();
        }
        walker = nullptr;
        fixture.client.reset();
    }
}
