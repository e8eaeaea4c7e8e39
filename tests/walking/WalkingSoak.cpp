/*
 * Runs the real client against ModelServer through a seeded list of events and reports where the
 * two disagree. Generate makes the list; Run builds a fresh server, calls Reset to bring the
 * client to rest on the server's full view, then feeds each event through Apply. Frames the client
 * queues gather in toServer until a ServerReads event or a settle hands them to the server, and
 * the server's frames reach the client one at a time through Deliver. Each Settle event drains
 * both directions until everything rests, then Check compares tiles, creatures and minimap with
 * the server; Shrink cuts a failing list down by rerunning it.
 */
#include "tests/walking/WalkingSoak.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "client/Client.h"
#include "engine/InputEvent.h"
#include "game/GameInterface.h"
#include "game/ThingActions.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "platform/Platform.h"
#include "protocol/Protocol.h"
#include "sidewindows/Minimap.h"
#include "tests/support/FakePlatform.h"
#include "tests/walking/SoakRandom.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

// The game screen's walking keys by direction: the arrows, then End, Home,
// Page Up and Page Down for the diagonals.
const int kKeys[9] = {0, 0x28, 0x25, 0x26, 0x27, 0x23, 0x24, 0x21, 0x22};
// Indexed by direction 1 to 8, as kKeys is; entry 0 is unused.
const char* const kDirectionNames[9] = {"-", "south", "west", "north", "east",
                                        "south-west", "north-west", "north-east", "south-east"};

// Settling gives up after this many rounds of delivery and time: a walk that
// never ends is a fault of its own.
constexpr int kSettleLimit = 4000;
// With 4000 rounds, at most 200 seconds of fake time pass through settle ticks.
constexpr uint32_t kSettleTick = 50;

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

std::string SoakEvent::Describe() const {
    switch (kind) {
    case KeyDown: return std::string("key ") + kDirectionNames[a] + " down";
    case KeyUp: return std::string("key ") + kDirectionNames[a] + " up";
    case Tap: return std::string("tap ") + kDirectionNames[a];
    case Turn: return std::string("turn ") + kDirectionNames[a];
    // a and b are offsets from the player, not world squares.
    case Click: return "click to walk " + std::to_string(a) + ", " + std::to_string(b) + " from the player";
    case FarWalk:
        // a and b count from the world's first column and row, so negative values lie west or
        // north of it.
        return "far walk (minimap) to " + At(ModelServer::kLeft + a, ModelServer::kTop + b);
    case Cancel: return "Escape";
    case Tick: return std::to_string(a) + " ms and an update";
    case ServerReads: return "the server reads " + std::to_string(a);
    case ClientReads: return "the client reads " + std::to_string(a);
    case WalkerStep: return "the server's walk steps";
    case CreatureStep:
        // Creature indexes are printed from 1, and c is the number of steps: a 0 with c 3 reads
        // creature 1 takes 3 steps.
        return "creature " + std::to_string(a + 1) + (c > 1 ? " takes " + std::to_string(c) + " steps " : " steps ") +
               kDirectionNames[b];
    case Settle: return "settle";
    }
    return "?";
}

std::string WalkingSoak::Describe(const std::vector<SoakEvent>& events) {
    std::ostringstream out;
    for (size_t i = 0; i < events.size(); ++i)
        out << "  " << i + 1 << ". " << events[i].Describe() << "\n";
    return out.str();
}

WalkingSoak::WalkingSoak(Client& c, FakeClock& fakeClock) : client(c), clock(fakeClock) {}

std::vector<SoakEvent> WalkingSoak::Generate(uint32_t seed) {
    SoakRandom dice(seed);
    // Built only for its width and height: the same seed gives Run the same world, so far walks
    // aim at squares up to 4 outside it on every side.
    const ModelServer world(seed);
    std::vector<SoakEvent> events;
    const int count = dice.Between(20, 90);
    // Straight steps mostly; diagonals now and then.
    const auto direction = [&] { return dice.Chance(75) ? dice.Between(1, 4) : dice.Between(5, 8); };
    // held remembers the last key pressed, so a later release mostly lets go of that very key;
    // after any release nothing counts as held.
    int held = 0;
    for (int i = 0; i < count; ++i) {
        // Each event draws one roll of 0 to 99, cut into shares: 7 key down, 5 key up, 6 taps, 2
        // turns, 7 clicks, 3 far walks, 2 escapes, 20 ticks, 14 server reads, 14 client reads, 9
        // walker steps, 8 creature steps, 3 settles.
        const int roll = dice.Below(100);
        SoakEvent e{SoakEvent::Tick};
        if (roll < 7) {
            held = direction();
            e = {SoakEvent::KeyDown, held};
        } else if (roll < 12) {
            // 80 percent release the held key; otherwise, or with nothing held, a random
            // direction's key is released.
            e = {SoakEvent::KeyUp, held && dice.Chance(80) ? held : direction()};
            held = 0;
        } else if (roll < 18) {
            e = {SoakEvent::Tap, direction()};
        } else if (roll < 20) {
            e = {SoakEvent::Turn, dice.Between(1, 4)};
        } else if (roll < 27) {
            e = {SoakEvent::Click, dice.Between(-8, 8), dice.Between(-6, 6)};
        } else if (roll < 30) {
            e = {SoakEvent::FarWalk, dice.Between(-4, world.width + 3), dice.Between(-4, world.height + 3)};
        } else if (roll < 32) {
            e = {SoakEvent::Cancel};
        } else if (roll < 52) {
            // 30 percent of ticks are long, 400 to 1500 ms, the others 10 to 300 ms.
            e = {SoakEvent::Tick, dice.Chance(30) ? dice.Between(400, 1500) : dice.Between(10, 300)};
        } else if (roll < 66) {
            e = {SoakEvent::ServerReads, dice.Between(1, 3)};
        } else if (roll < 80) {
            e = {SoakEvent::ClientReads, dice.Between(1, 3)};
        } else if (roll < 89) {
            e = {SoakEvent::WalkerStep};
        } else if (roll < 97) {
            // c is one step 60 percent of the time, else 2 to 4 steps.
            e = {SoakEvent::CreatureStep, dice.Below(3), direction(), dice.Chance(60) ? 1 : dice.Between(2, 4)};
        } else {
            e = {SoakEvent::Settle};
        }
        events.push_back(e);
    }
    // A final settle makes every list end in a check.
    events.push_back({SoakEvent::Settle});
    return events;
}

void WalkingSoak::Key(int type, int direction, int modifiers) {
    InputEvent event;
    event.type = type;
    event.a = kKeys[direction];
    event.modifiers = modifiers;
    client.game->HandleEvent(event);
}

void WalkingSoak::Update(uint32_t milliseconds) {
    clock.Advance(milliseconds);
    // Time moves first so the update sees it; requests the update sends are collected at once.
    client.game->Update();
    TakeRequests();
}

void WalkingSoak::TakeRequests() {
    Connection* connection = client.protocol->connection;
    // Frames are moved out and the queues cleared, so none is taken twice.
    for (Bytes& frame : connection->QueuedFrames())
        toServer.push_back(std::move(frame));
    connection->ClearQueues();
}

void WalkingSoak::Deliver(ModelServer& server) {
    // The frame is popped before the dispatch, and requests sent in answer are gathered straight
    // after.
    const Bytes frame = std::move(server.toClient.front());
    server.toClient.pop_front();
    InMessage message(frame.data(), int(frame.size()));
    client.protocol->Dispatch(message);
    TakeRequests();
}

void WalkingSoak::Reset(ModelServer& server) {
    GameInterface& game = *client.game;
    Map& map = *game.map;
    // Key state and any walk go first, so nothing left from the last round sends a step.
    std::memset(game.moveKeyHeld, 0, sizeof game.moveKeyHeld);
    std::memset(game.moveKeyPressed, 0, sizeof game.moveKeyPressed);
    game.thingActions->StopWalk(true);
    Creature* player = map.camera->creature;
    std::vector<uint32_t> others;
    // Other ids are collected first and removed after the loop over map.creatures ends, so no
    // removal happens while it is walked.
    for (const auto& entry : map.creatures)
        if (entry.second != player)
            others.push_back(entry.first);
    for (uint32_t id : others)
        map.RemoveCreature(id);
    if (player) {
        // The player stays in the map, but with his walk finished and no step under way.
        player->FinishWalk();
        player->stopped = 1;
        player->walkProgress = 1.0f;
        player->lastDiagonalStep = 0;
    }
    // Long enough for any wait of the last round to have run out.
    clock.Advance(10000);
    // An empty minimap: the chunk stays, its squares unexplored again (a new
    // chunk every round would cost more than the round).
    for (auto& entry : game.minimap->chunks) {
        // Colour 0 is the unexplored state Check expects outside the explored set; speeds go back
        // to the default.
        std::memset(entry.second->colour, 0, sizeof entry.second->colour);
        std::memset(entry.second->speed, MinimapChunk::kDefaultSpeed, sizeof entry.second->speed);
    }
    // Requests of the last round are dropped before the new server's view arrives.
    toServer.clear();
    const Bytes view = server.FullView();
    InMessage message(view.data(), int(view.size()));
    client.protocol->Dispatch(message);
    // Whatever the client queued in answer to the view is dropped, so the round starts with
    // nothing in flight.
    client.protocol->connection->ClearQueues();
}

bool WalkingSoak::AllAtRest() const {
    const GameInterface& game = *client.game;
    // Any of the eight walking keys pressed or held, any creature not at rest, or any clone left
    // on the map means the walk is still on.
    for (int k = 0; k < 8; ++k)
        if (game.moveKeyPressed[k] || game.moveKeyHeld[k])
            return false;
    for (const auto& entry : game.map->creatures)
        if (!entry.second->IsAtRest() || entry.second->clone)
            return false;
    return true;
}

// Only a failed settle returns false, with the reason in failure; every other event is applied and
// true returned.
bool WalkingSoak::Apply(const SoakEvent& event, ModelServer& server, std::string* failure) {
    GameInterface& game = *client.game;
    Creature* player = game.map->camera->creature;
    switch (event.kind) {
    case SoakEvent::KeyDown:
        Key(InputEvent::KeyDown, event.a);
        break;
    case SoakEvent::KeyUp:
        Key(InputEvent::KeyUp, event.a);
        break;
    case SoakEvent::Tap:
        Key(InputEvent::KeyDown, event.a);
        Key(InputEvent::KeyUp, event.a);
        break;
    case SoakEvent::Turn:
        // Ctrl on the key down makes it a turn; the key up goes without it.
        Key(InputEvent::KeyDown, event.a, InputEvent::kCtrlHeld);
        Key(InputEvent::KeyUp, event.a);
        break;
    case SoakEvent::Click:
        // Relative to where the client shows the player, which may lag behind the server.
        if (player)
            game.thingActions->WalkTo(
                Position{player->position.x + event.a, player->position.y + event.b, player->position.z}, false);
        break;
    // A world square, possibly outside the world, passed with true where a click passes false.
    case SoakEvent::FarWalk:
        game.thingActions->WalkTo(
            Position{ModelServer::kLeft + event.a, ModelServer::kTop + event.b, ModelServer::kFloor}, true);
        break;
    case SoakEvent::Cancel: {
        InputEvent escape;
        escape.type = InputEvent::KeyDown;
        escape.a = platform::kVkEscape;
        game.HandleEvent(escape);
        escape.type = InputEvent::KeyUp;
        game.HandleEvent(escape);
        break;
    }
    case SoakEvent::Tick:
        Update(uint32_t(event.a));
        break;
    case SoakEvent::ServerReads:
        // Reads up to a frames, fewer when the queue runs out.
        for (int i = 0; i < event.a && !toServer.empty(); ++i) {
            server.Read(toServer.front());
            toServer.pop_front();
        }
        break;
    case SoakEvent::ClientReads:
        for (int i = 0; i < event.a && !server.toClient.empty(); ++i)
            Deliver(server);
        break;
    case SoakEvent::WalkerStep:
        server.WalkerStep();
        break;
    // Each of the c steps is tried on its own; a blocked one just fails.
    case SoakEvent::CreatureStep:
        for (int i = 0; i < event.c; ++i)
            server.CreatureStep(size_t(event.a), event.b);
        break;
    // Check runs only when the settle ended at rest.
    case SoakEvent::Settle:
        *failure = Settle(server);
        if (failure->empty())
            *failure = Check(server);
        if (!failure->empty())
            return false;
        break;
    }
    // Requests an event made the client send are gathered after every event.
    TakeRequests();
    return true;
}

std::string WalkingSoak::Settle(ModelServer& server) {
    // Every walking key is released first, or a held key would keep the walk going.
    for (int k = 1; k <= 8; ++k)
        Key(InputEvent::KeyUp, k);
    // Each round does one thing and starts over, in this order: a client request to the server, a
    // server frame to the client, a server walk step, and only with nothing in flight the rest
    // check; otherwise 50 ms pass.
    for (int round = 0; round < kSettleLimit; ++round) {
        TakeRequests();
        if (!toServer.empty()) {
            server.Read(toServer.front());
            toServer.pop_front();
            continue;
        }
        if (!server.toClient.empty()) {
            Deliver(server);
            continue;
        }
        if (server.WalkerStep())
            continue;
        if (AllAtRest())
            return "";
        Update(kSettleTick);
    }
    return "the walk never settled";
}

std::string WalkingSoak::Check(const ModelServer& server) {
    const Map& map = *client.game->map;
    const Creature* player = map.camera->creature;
    if (!player)
        return "the camera follows no creature";
    const Position p = server.player;
    // A mismatch ends the check at once, with both squares named.
    if (player->position != p)
        return "the player stands on " + At(player->position.x, player->position.y) + " in the client, on " +
               At(p.x, p.y) + " on the server";
    std::ostringstream out;
    // Every square of the 20 x 16 view around the server's player is compared.
    for (int x = p.x - ModelServer::kViewLeft; x <= p.x + ModelServer::kViewRight; ++x) {
        for (int y = p.y - ModelServer::kViewUp; y <= p.y + ModelServer::kViewDown; ++y) {
            const auto items = server.ItemsAt(x, y);
            const auto ids = server.CreaturesAt(x, y);
            const Tile* tile = map.GetTile(x, y, ModelServer::kFloor);
            std::vector<std::pair<uint16_t, int>> held;
            std::vector<uint32_t> heldIds;
            if (tile) {
                // The tile's items and then its top items, as (id, count) pairs, must equal the
                // server's bottom-first list.
                for (Thing* thing : tile->items)
                    held.push_back({uint16_t(thing->GetId()), thing->GetCount()});
                for (Thing* thing : tile->topItems)
                    held.push_back({uint16_t(thing->GetId()), thing->GetCount()});
                for (Thing* thing : tile->creatures) {
                    Creature* creature = thing->AsCreature();
                    // Clones are not counted; the ids are sorted as CreaturesAt sorts its own.
                    if (creature && !creature->IsClone())
                        heldIds.push_back(uint32_t(creature->id));
                }
                std::sort(heldIds.begin(), heldIds.end());
            }
            // A missing tile where the server has items is named on its own; otherwise the lists
            // differ, and a first item of another id is called another ground.
            if (!items.empty() && !tile)
                out << "square " << At(x, y) << " has no tile (drawn black) where the server has ground; ";
            else if (held != items)
                out << "square " << At(x, y) << " holds " << held.size() << " items where the server has "
                    << items.size()
                    << (held.empty() || items.empty() || held[0].first == items[0].first ? "" : " of another ground")
                    << "; ";
            if (heldIds != ids) {
                out << "square " << At(x, y) << " shows creatures";
                for (uint32_t id : heldIds)
                    out << " " << std::hex << id << std::dec;
                out << " where the server has";
                for (uint32_t id : ids)
                    out << " " << std::hex << id << std::dec;
                out << "; ";
            }
            // The report stops growing past 600 characters.
            if (out.tellp() > 600)
                return out.str();
        }
    }
    // The minimap is checked only once every square of the view matches.
    if (out.tellp() > 0)
        return out.str();
    // The minimap: the server's colour on every square explored, nothing
    // recorded anywhere else.
    Minimap& minimap = *client.game->minimap;
    // The bounding box of the explored squares and the player, widened by 3, also catches colours
    // recorded where nothing was explored.
    int left = p.x, right = p.x, top = p.y, bottom = p.y;
    for (const auto& square : server.explored) {
        left = std::min(left, square.first);
        right = std::max(right, square.first);
        top = std::min(top, square.second);
        bottom = std::max(bottom, square.second);
    }
    for (int x = left - 3; x <= right + 3; ++x) {
        for (int y = top - 3; y <= bottom + 3; ++y) {
            const bool explored = server.explored.count({x, y}) != 0;
            // Nothing lies outside the world: 100, the colour of nothing.
            const uint8_t color = server.MinimapColor(x, y);
            // Example: an explored square at x 1098, outside a world starting at 1100, has no
            // items, so colour 0 and want 100; any unexplored square wants 0.
            const uint8_t want = !explored ? 0 : color ? color : 100;
            const uint8_t got = minimap.GetColor(uint16_t(x), uint16_t(y), ModelServer::kFloor);
            if (got != want) {
                out << "minimap square " << At(x, y) << " is " << int(got) << " where the server's "
                    << (explored ? "explored square is " : "unexplored square is not recorded: ") << int(want)
                    << "; ";
                if (out.tellp() > 600)
                    return out.str();
            }
        }
    }
    return out.str();
}

std::string WalkingSoak::Run(uint32_t seed, const std::vector<SoakEvent>& events) {
    ModelServer server(seed);
    // Options are set and arrange runs before Reset, so the first full view already shows the
    // arranged world.
    server.announcesComers = serverAnnouncesComers;
    if (arrange)
        arrange(server);
    Reset(server);
    std::string failure;
    // A failure is reported with the event number counted from 1 and the event's description.
    for (size_t i = 0; i < events.size(); ++i)
        if (!Apply(events[i], server, &failure))
            return "after event " + std::to_string(i + 1) + " (" + events[i].Describe() + "): " + failure;
    return "";
}

// Reruns the seed on ever shorter lists and keeps each that still fails; every run builds a new
// server and resets the client first.
std::vector<SoakEvent> WalkingSoak::Shrink(uint32_t seed, std::vector<SoakEvent> events, std::string* failure) {
    *failure = Run(seed, events);
    // Nothing after the failing settle matters.
    for (size_t i = 0; i < events.size(); ++i) {
        std::vector<SoakEvent> head(events.begin(), events.begin() + std::ptrdiff_t(i + 1));
        // The list is cut after the first settle that fails on its own; head is built for every
        // event but run only at settles.
        if (events[i].kind == SoakEvent::Settle) {
            const std::string cut = Run(seed, head);
            if (!cut.empty()) {
                events = head;
                *failure = cut;
                break;
            }
        }
    }
    // Leave out ever smaller runs of events while the round still fails;
    // the last event, the settle that checks, always stays.
    for (size_t chunk = events.size() / 2; chunk >= 1;) {
        // Chunks halve from half the list: 40 events try 20, then 10, 5, 2 and 1; a size that
        // removed anything is tried again, and halving 1 gives 0, which ends the loop.
        bool removed = false;
        for (size_t start = 0; start + 1 < events.size();) {
            // end stops short of the last event, so the final settle stays.
            const size_t end = std::min(start + chunk, events.size() - 1);
            std::vector<SoakEvent> fewer(events.begin(), events.begin() + std::ptrdiff_t(start));
            fewer.insert(fewer.end(), events.begin() + std::ptrdiff_t(end), events.end());
            const std::string still = Run(seed, fewer);
            // After a cut, start stays where it was, so the events that moved into the gap are
            // tried next.
            if (!still.empty()) {
                events = fewer;
                *failure = still;
                removed = true;
            } else {
                start = end;
            }
        }
        if (!removed)
            chunk /= 2;
    }
    return events;
}
