// The messages that fill and change the world around the player: map areas,
// creatures, steps, tiles, and the item records of the items cache.
//
// Every handler reads all of its fields whether there is a game screen or
// not: before the enter-game message there is no map, and the frame must go
// on behind the message all the same.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "game/GameInterface.h"
#include "game/StatusLine.h"
#include "game/ThingActions.h"
#include "net/InMessage.h"
#include "protocol/Protocol.h"
#include "world/Creature.h"
#include "world/ItemsCache.h"
#include "world/Map.h"
#include "world/PathSearch.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

constexpr uint16_t kCreatureMarker = 10;  // in a tile list: a creature record follows
constexpr uint16_t kSkipBase = 0xFF00;    // 0xFF00 + n: the tile ends and n more are skipped
constexpr uint16_t kListEnd = 0xFFFF;
constexpr int kHighestFloor = 15;

Map* WorldMap() {
    GameInterface* game = Client::Instance()->game;
    return game ? game->map : nullptr;
}

bool IsDirection(int direction) { return direction >= 1 && direction <= 8; }

// A creature as the server describes it (without its position).
struct CreatureRecord {
    uint8_t flags = 0;
    uint32_t id = 0;
    std::string name;
    uint8_t health = 0;
    uint8_t direction = 0;
    uint16_t speed = 0;
    uint8_t lightByte = 0;
    int outfit[Creature::kOutfitValues] = {};
    uint8_t privilege = 0;
};

CreatureRecord ReadCreatureRecord(InMessage& message) {
    CreatureRecord record;
    record.flags = message.ReadU8();
    record.id = message.ReadU32();
    record.name = message.ReadString();
    record.health = message.ReadU8();
    record.direction = message.ReadU8();
    record.speed = message.ReadU16();
    record.lightByte = message.ReadU8();
    for (int i = 0; i < 3; ++i)
        record.outfit[i] = message.ReadU16();
    for (int i = 3; i < Creature::kOutfitValues; ++i)
        record.outfit[i] = message.ReadU8();
    if (record.flags & Creature::kHasPrivilege)
        record.privilege = message.ReadU8();
    return record;
}

// An item entry: the count byte follows only for stackable items.
int ReadItemCount(InMessage& message, uint16_t id) {
    const ItemRecord* record = ItemsCache::Instance()->Get(id);
    return record && record->Has(kItemStackable) ? message.ReadU8() : 1;
}

// Whether any tile of column x on a floor lies in the map's window.
bool ColumnInWindow(Map* map, int x, int z) {
    int localX, localY;
    return map && map->ToLocal(x, map->camera->GetY(), z, &localX, &localY);
}

Tile* TileFor(Map* map, const Position& at) {
    if (!map)
        return nullptr;
    Tile* tile = map->GetTile(at.x, at.y, at.z);
    return tile ? tile : map->GetOrCreateTile(at);
}

// A step of a creature as the server tells it (0x08). A step of its own still
// drawn ends first; the followed creature's own step in flight, started
// ahead of the server, is taken back, and made again after the server's.
void StepAsTheServerSays(Creature* creature, int direction, bool followed) {
    const auto step = [creature, direction] {
        creature->direction = direction;
        creature->Step();
        creature->StopWalk();
    };
    if (creature->IsAtRest()) {
        step();
    } else if (!followed) {
        creature->StopWalk();
        creature->FinishWalk();
        step();
    } else if (creature->stopped) {
        creature->FinishWalk();
        step();
    } else {
        const int own = creature->direction;
        creature->UndoStep();
        step();
        creature->FinishWalk();
        creature->direction = own;
        creature->Step();
    }
}

// How many strips a step of the player brings into view: a column when it
// moves across, a row when it moves up or down.
int StripsOfStep(int direction) {
    const Position moved = Position::Step(Position{0, 0, 0}, direction, false);
    return (moved.x != 0 ? 1 : 0) + (moved.y != 0 ? 1 : 0);
}

// The server's view around the player, in short.
constexpr int kViewLeft = Map::kServerViewLeft;
constexpr int kViewRight = Map::kServerViewRight;
constexpr int kViewUp = Map::kServerViewUp;
constexpr int kViewDown = Map::kServerViewDown;
constexpr int kViewWidth = Map::kServerViewWidth;
constexpr int kViewHeight = Map::kServerViewHeight;

// The step from `from` that brings exactly this column or row into the
// server's view, as a direction; 0 when the area is no such strip.
int StepShownByStrip(const Position& from, int width, int height, int x0, int y0) {
    int dx = 0, dy = 0;
    if (width == 1 && height == kViewHeight) {
        dx = x0 == from.x + 1 + kViewRight ? 1 : x0 == from.x - 1 - kViewLeft ? -1 : 0;
        dy = y0 - (from.y - kViewUp);
    } else if (width == kViewWidth && height == 1) {
        dx = x0 - (from.x - kViewLeft);
        dy = y0 == from.y + 1 + kViewDown ? 1 : y0 == from.y - 1 - kViewUp ? -1 : 0;
    }
    if ((width == 1 && dx == 0) || (height == 1 && dy == 0))
        return 0;
    return pathsearch::StepDirection(dx, dy);
}

// A strip that shows a step of the player the client does not know of, as
// its direction; 0 for any other area. A refusal names no request: when the
// server refused a walk path the client had sent before its keyboard step,
// the client took that step back, and the step's strips, which follow, are
// the only word that the server made it. A strip of the step in flight is
// its answer, not such a step.
int UnknownStepShownBy(const Creature* player, int width, int height, int x0, int y0, int z) {
    if (player->position.z != z)
        return 0;
    const bool inFlight = !player->stopped;
    const Position confirmed = inFlight ? Position::Step(player->position, player->direction, true) : player->position;
    const int shown = StepShownByStrip(confirmed, width, height, x0, y0);
    return inFlight && shown == player->direction ? 0 : shown;
}

}  // namespace

void Protocol::OnMapArea(InMessage& message) { ParseMapArea(message, 0); }

void Protocol::OnMapAreaStrip(InMessage& message) { ParseMapArea(message, 1); }

void Protocol::ParseMapArea(InMessage& message, int second) {
    const int width = message.ReadU8();
    const int height = message.ReadU8();
    const int x0 = message.ReadU16();
    const int y0 = message.ReadU16();
    const int z = message.ReadU8();
    const uint8_t cameraFlag = message.ReadU8();

    // Above ground the area holds floors 7 to 0; below, two floors either
    // side of z, as deep as floor 15.
    int floors[8];
    int floorCount = 0;
    if (z <= 7) {
        for (int f = 7; f >= 0; --f)
            floors[floorCount++] = f;
    } else {
        for (int f = z - 2; f <= z + 2 && f <= kHighestFloor; ++f)
            floors[floorCount++] = f;
    }

    // An area on a floor that does not exist is read and dropped: it would
    // become the camera's floor.
    Map* map = z <= kHighestFloor ? WorldMap() : nullptr;
    int redoDirection = 0;
    if (map) {
        Camera* camera = map->camera;
        camera->protectionArea = cameraFlag != 0;
        Creature* player = camera->creature;
        // A strip answers the player's own step, which stops there, unless
        // it is one of the strips of a step the server made itself.
        if (second && player) {
            if (serverStepStrips > 0) {
                --serverStepStrips;
            } else if (const int unknown = UnknownStepShownBy(player, width, height, x0, y0, z)) {
                StepAsTheServerSays(player, unknown, true);
                serverStepStrips = StripsOfStep(unknown) - 1;
            } else {
                player->StopWalk();
            }
        }
        if (width == kViewWidth && height == kViewHeight) {
            serverStepStrips = 0;
            // A whole view: everything is sent again around the player's
            // place, and a step the player started is taken back and made
            // again from there once the tiles are in.
            map->FreeTiles();
            camera->x = x0 + 1;
            camera->y = y0 + 1;
            camera->z = z;
            if (player) {
                if (!player->stopped) {
                    redoDirection = player->direction;
                    player->UndoStep();
                } else if (player->walkProgress < 1.0f || player->cloneOf) {
                    player->FinishWalk();
                }
                player->SetPosition(x0 + 9, y0 + 7, z);
                map->RemoveStaleCreatures();
            }
        }
    }

    // The skip count runs on across tiles, columns and floors.
    int skip = 0;
    std::vector<Thing*> added;
    std::vector<std::pair<uint32_t, Position>> unlisted;
    const uint64_t listedAfter = map ? map->announcements : 0;
    for (int f = 0; f < floorCount; ++f) {
        for (int x = x0; x < x0 + width; ++x) {
            // Past the end of the frame every tile not skipped reads 0 and
            // is left empty; only those inside the window can be, so an area
            // of thousands of tiles does not cost thousands of steps more.
            if (skip == 0 && message.Remaining() <= 1 && !ColumnInWindow(map, x, floors[f]))
                continue;
            for (int y = y0; y < y0 + height; ++y) {
                if (skip > 0) {
                    --skip;
                    continue;
                }
                uint16_t value = message.ReadU16();
                if (value >= kSkipBase) {
                    skip = value & 0xFF;
                    continue;
                }
                const Position at{x, y, floors[f]};
                Tile* tile = TileFor(map, at);
                // The creatures the tile showed: the area lists every one
                // that stands there.
                if (tile) {
                    tile->Clear();
                    for (Thing* thing : tile->creatures) {
                        Creature* creature = thing->AsCreature();
                        if (creature && !creature->IsClone() && creature != map->camera->creature)
                            unlisted.push_back({uint32_t(creature->id), at});
                    }
                }
                added.clear();
                for (;;) {
                    // At the end of the frame (a truncated area) the tile
                    // ends here; the tiles after it read 0 and end empty.
                    if (message.Remaining() <= 1) {
                        skip = value & 0xFF;
                        break;
                    }
                    if (value == kCreatureMarker) {
                        ParseAddThing(message, tile, at);
                    } else {
                        const int count = ReadItemCount(message, value);
                        if (tile)
                            added.push_back(new Thing(value, count));
                    }
                    value = message.ReadU16();
                    if (value >= kSkipBase) {
                        skip = value & 0xFF;
                        break;
                    }
                }
                if (tile)
                    tile->AddThings(added);
            }
        }
    }

    if (!map)
        return;
    // A creature the area showed standing on one of its squares and did not
    // list, there or elsewhere, is not there: the server has it somewhere out
    // of sight. Kept, it would stand on open ground, drawn and in the way.
    for (const auto& [id, at] : unlisted) {
        const Creature* creature = map->FindCreature(id);
        if (creature && creature->announced <= listedAfter && creature->position == at)
            map->RemoveCreature(id);
    }
    map->CollectLightSources();
    // The squares of this area are known now, those without a tile as
    // nothing; the rest of the view keeps what the minimap has.
    const int cameraFloor = map->camera->GetZ();
    const bool coversCameraFloor = std::find(floors, floors + floorCount, cameraFloor) != floors + floorCount;
    map->UpdateMinimap(coversCameraFloor ? AreaRect{x0, y0, width, height} : AreaRect{});
    if (redoDirection > 0 && map->camera->creature) {
        map->camera->creature->direction = redoDirection;
        map->camera->creature->Step();
    }
}

void Protocol::ParseAddThing(InMessage& message) {
    Position at;
    at.x = message.ReadU16();
    at.y = message.ReadU16();
    at.z = message.ReadU8();
    ParseAddThing(message, TileFor(WorldMap(), at), at);
}

void Protocol::ParseAddThing(InMessage& message, Tile* tile, const Position& at) {
    const CreatureRecord record = ReadCreatureRecord(message);
    Map* map = WorldMap();
    if (!map)
        return;

    Creature* creature = map->FindCreature(record.id);
    if (creature) {
        const Position current = creature->position;
        // Listed once on the tile where it stands now, when that lies in the
        // window; then moved, unless the camera follows it.
        if (Tile* here = TileFor(map, current))
            here->AddThing(creature);
        if (current != at && creature != map->camera->creature)
            creature->MoveTo(current, at);
    } else {
        creature = new Creature(map);
        creature->SetPosition(at.x, at.y, at.z);
        if (tile)
            tile->AddThing(creature);
    }

    if (record.flags & Creature::kHasPrivilege)
        creature->privilegeLevel = record.privilege;
    creature->SetId(int32_t(record.id));
    creature->name = record.name;
    creature->health = record.health;
    // A creature in a step keeps facing where it goes; a direction that is
    // none of the eight is not taken at all.
    if (creature->IsAtRest() && IsDirection(record.direction))
        creature->direction = record.direction;
    creature->speed = float(record.speed);
    creature->lightByte = record.lightByte;
    creature->SetOutfit(record.outfit);
    creature->flags = record.flags;
    map->AddCreature(creature);
}

void Protocol::OnRemoveCreature(InMessage& message) {
    const uint32_t id = message.ReadU32();
    if (Map* map = WorldMap())
        map->RemoveCreature(id);
}

void Protocol::ParseCreatureStep(InMessage& message) {
    const uint32_t id = message.ReadU32();
    const int direction = message.ReadU8();
    Map* map = WorldMap();
    Creature* creature = map ? map->FindCreature(id) : nullptr;
    if (!creature || !IsDirection(direction))
        return;

    const bool followed = creature == map->camera->creature;
    // The strips of the player's step follow it in its frame.
    if (followed)
        serverStepStrips = StripsOfStep(direction);
    StepAsTheServerSays(creature, direction, followed);
}

void Protocol::ParseWalkRefused(InMessage& message) {
    const std::string text = message.ReadString();
    message.ReadU8();
    // The status line outlives the game screen, as for the status text (0x0f).
    StatusLine::Instance()->SetText(text);
    Map* map = WorldMap();
    if (!map)
        return;
    // Only a step of the player's own that the server has not answered yet
    // is taken back, and only once. A refusal of a walk path meets the
    // player standing, or in a step the server made and confirmed: taking
    // that back would put him a square away from where the server has him.
    Creature* player = map->camera->creature;
    if (player && !player->stopped)
        player->UndoStep();
}

void Protocol::ParseTileUpdate(InMessage& message) {
    Position at;
    at.x = message.ReadU16();
    at.y = message.ReadU16();
    at.z = message.ReadU8();
    Map* map = WorldMap();
    Tile* tile = TileFor(map, at);
    if (tile)
        tile->Clear();
    std::vector<Thing*> added;
    // A single byte left is no id: reading it would give 0 for ever.
    while (message.Remaining() >= 2) {
        const uint16_t id = message.ReadU16();
        if (id == kListEnd)
            break;
        const int count = ReadItemCount(message, id);
        if (tile)
            added.push_back(new Thing(id, count));
    }
    if (tile)
        tile->AddThings(added);
    if (map)
        map->CollectLightSources();
}

void Protocol::OnResumeWalk(InMessage&) {
    GameInterface* game = Client::Instance()->game;
    if (game && game->thingActions)
        game->thingActions->ResumeWalk();
}

void Protocol::ParseItemRecords(InMessage& message) {
    ItemsCache* cache = ItemsCache::Instance();
    // A single byte left is no id: reading it would give 0 for ever.
    while (message.Remaining() >= 2) {
        const uint16_t id = message.ReadU16();
        if (id == kListEnd)
            break;
        ItemRecord* record = new ItemRecord();
        record->groundFlag = message.ReadU8();
        record->flags = message.ReadU32();
        record->patternSize = message.ReadU16();
        record->animationFrames = uint8_t(message.ReadU16());
        record->name = message.ReadString();
        record->minimapColor = message.ReadU8();
        record->groundSpeed = record->groundFlag == 1 ? message.ReadU8() : 100;
        cache->Set(record, id);
        itemRecordsReceived = true;
    }
}
