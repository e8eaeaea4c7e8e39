/*
 * Builds a one-floor world from a seed and plays the server's side of walking against it. The
 * constructor fills a column-major grid of squares, the refused set and the creatures; Read takes
 * the client's requests, while WalkerStep and CreatureStep move the world on when the soak says
 * so. Every answer passes through Send into toClient, and strips come from Area, which writes each
 * square with PutTile and PutCreature. Explore records each square the client has been sent, and
 * ItemsAt, CreaturesAt and MinimapColor give the world as it stands, for comparison with the
 * client.
 */
#include "tests/walking/ModelServer.h"

#include <algorithm>
#include <sstream>

#include "net/InMessage.h"
#include "tests/support/AreaStream.h"
#include "tests/support/LoginFixture.h"
#include "tests/walking/SoakRandom.h"

namespace {

struct ItemKind {
    uint16_t id;
    uint8_t groundFlag;
    uint32_t flags;
    const char* name;
    uint8_t minimapColor;
    uint8_t speed;  // for ground only
};

// ItemRecords sends the kinds in this order; speed goes out only for kinds whose ground flag is 1,
// and MinimapColor reads the colour, the 0x02 flag and the ground flag.
const ItemKind kItems[] = {
    {ModelServer::kGrass, 1, 0, "grass", 0, 100},
    {ModelServer::kSand, 1, 0, "sand", 40, 100},
    {ModelServer::kMud, 1, 0, "mud", 86, 60},
    {ModelServer::kStone, 1, 0, "stone", 24, 150},
    {ModelServer::kWall, 0, 0x02, "wall", 0, 0},
    {ModelServer::kFlower, 0, 0, "flower", 0, 0},
    {ModelServer::kCoins, 0, 0x100, "coin", 0, 0},
};

// A linear search; an id not in the table gives nullptr. Every id a square can hold is listed in
// the table.
const ItemKind* Kind(uint16_t id) {
    for (const ItemKind& kind : kItems)
        if (kind.id == id)
            return &kind;
    return nullptr;
}

}  // namespace

ModelServer::ModelServer(uint32_t seed) {
    // The same seed always builds the same world, which Generate uses for the world's size; the
    // multiply and add keep these dice from starting in the same state as Generate's, which take
    // the plain seed.
    SoakRandom dice(seed * 7919ull + 17);
    width = dice.Between(22, 40);
    height = dice.Between(18, 34);
    // Example: 30 x 20 gives 600 squares, and grid column x, row y sits at x * height + y.
    squares.resize(size_t(width) * size_t(height));
    const int wallChance = dice.Between(0, 10);
    const int border = dice.Below(3);  // 0: the world just ends; 1: walls; 2: refused squares
    static const uint16_t kGrounds[] = {kGrass, kSand, kMud, kStone};
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Square& square = squares[size_t(x) * size_t(height) + size_t(y)];
            square.ground = kGrounds[dice.Below(4)];
            // Edge squares follow the border rule when it is 1 or 2; with 0 they fall through to
            // the same dice as inner squares: a wall at wallChance percent, else refused at 3
            // percent.
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (edge && border == 1)
                square.wall = true;
            else if (edge && border == 2)
                refused.insert({kLeft + x, kTop + y});
            else if (dice.Chance(wallChance))
                square.wall = true;
            else if (dice.Chance(3))
                refused.insert({kLeft + x, kTop + y});
            // Loose items lie only on squares without a wall, 8 percent of them: a flower or, half
            // the time, a stack of 1 to 100 coins.
            if (!square.wall && dice.Chance(8)) {
                square.loose = dice.Chance(50) ? kFlower : kCoins;
                square.count = square.loose == kCoins ? dice.Between(1, 100) : 1;
            }
        }
    }
    // The player starts near the middle, on a square free around him.
    player = Position{kLeft + width / 2, kTop + height / 2, kFloor};
    // Width at least 22 and height at least 18 keep these nine squares inside the grid, which At
    // does not check. Example: 22 x 18 puts the player at (1111, 1109).
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            At(player.x + dx, player.y + dy).wall = false;
            refused.erase({player.x + dx, player.y + dy});
        }
    self.id = kPlayerId;
    self.name = "Aldric";
    self.speed = uint16_t(dice.Between(200, 400));
    self.direction = 3;

    // In 30 percent of worlds an answer joins the frame before it.
    joinsFrames = dice.Chance(30);
    const int count = dice.Between(0, 3);
    for (int i = 0; i < count; ++i) {
        Creature creature;
        creature.id = kFirstCreatureId + uint32_t(i);
        creature.name = "Wanderer " + std::to_string(i + 1);
        creature.speed = uint16_t(dice.Between(100, 400));
        // A creature that finds no free square in 100 tries is left out, so there may be fewer
        // creatures than count. Offsets of up to 13 columns and 10 rows can place it outside the
        // view, which reaches 9 left, 10 right, 7 up and 8 down.
        for (int tries = 0; tries < 100; ++tries) {
            // Near the edges of the player's view, where they come and go.
            const Position at{player.x + dice.Between(-13, 13), player.y + dice.Between(-10, 10), kFloor};
            if (FreeForCreature(at) && at != player) {
                creature.at = at;
                creatures.push_back(creature);
                break;
            }
        }
    }
}

ModelServer::Square& ModelServer::At(int x, int y) {
    // Unchecked: the caller keeps x and y inside the world; Find is the checked form.
    return squares[size_t(x - kLeft) * size_t(height) + size_t(y - kTop)];
}

const ModelServer::Square* ModelServer::Find(int x, int y) const {
    if (!InWorld(x, y))
        return nullptr;
    return &squares[size_t(x - kLeft) * size_t(height) + size_t(y - kTop)];
}

bool ModelServer::InWorld(int x, int y) const {
    return x >= kLeft && x < kLeft + width && y >= kTop && y < kTop + height;
}

bool ModelServer::InView(const Position& square, const Position& at) {
    // Example: around (1111, 1109) the view covers columns 1102 to 1121 and rows 1102 to 1117;
    // another floor is never in view.
    return square.z == at.z && square.x >= at.x - kViewLeft && square.x <= at.x + kViewRight &&
           square.y >= at.y - kViewUp && square.y <= at.y + kViewDown;
}

bool ModelServer::FreeForCreature(const Position& to) const {
    const Square* square = Find(to.x, to.y);
    // Squares outside the world and walls block; refused squares do not block creatures, since
    // only FreeForPlayer adds them.
    if (!square || square->wall || to == player)
        return false;
    return std::none_of(creatures.begin(), creatures.end(), [&](const Creature& c) { return c.at == to; });
}

bool ModelServer::FreeForPlayer(const Position& to) const {
    return FreeForCreature(to) && !refused.count({to.x, to.y});
}

Bytes ModelServer::ItemRecords() {
    Wire w;
    w.U8(0x31);
    for (const ItemKind& kind : kItems) {
        // Each record: id, ground flag, flags, 32, 0, the name and the minimap colour, then the
        // speed for ground kinds; 0xFFFF closes the list.
        w.U16(kind.id).U8(kind.groundFlag).U32(kind.flags).U16(32).U16(0).Str(kind.name).U8(kind.minimapColor);
        if (kind.groundFlag == 1)
            w.U8(kind.speed);
    }
    w.U16(0xFFFF);
    return w.bytes;
}

void ModelServer::Send(const Bytes& payload) {
    // Joined frames stay well below the size the client skips unread.
    if (joinsFrames && !toClient.empty() && toClient.back().size() + payload.size() < 8000) {
        // Joining only happens while the frame before is still queued, not yet delivered. The
        // first two bytes hold the payload length, low byte first: a frame of 2 + 40 bytes joined
        // by 10 more gets length 50. The 8000 bound keeps that length within the two bytes.
        Bytes& last = toClient.back();
        const size_t size = last.size() - 2 + payload.size();
        last.insert(last.end(), payload.begin(), payload.end());
        last[0] = uint8_t(size);
        last[1] = uint8_t(size >> 8);
        return;
    }
    toClient.push_back(Frame(payload));
}

void ModelServer::Explore() {
    // Every square of the 20 x 16 area around the player goes in, those outside the world too;
    // Check expects colour 100 there.
    for (int x = player.x - kViewLeft; x <= player.x + kViewRight; ++x)
        for (int y = player.y - kViewUp; y <= player.y + kViewDown; ++y)
            explored.insert({x, y});
}

Bytes ModelServer::FullView() {
    Explore();
    // The queue is cleared before and after, so the view never joins an older frame and is handed
    // back rather than queued; any path walk ends as well.
    toClient.clear();
    path.clear();
    Send(Area(0x05, kViewWidth, kViewHeight, player.x - kViewLeft, player.y - kViewUp));
    Bytes frame = toClient.back();
    toClient.clear();
    return frame;
}

void ModelServer::PutCreature(Wire& w, const Creature& creature) const {
    w.U8(0).U32(creature.id).Str(creature.name).U8(100).U8(uint32_t(creature.direction)).U16(creature.speed).U8(0);
    const bool isPlayer = creature.id == kPlayerId;
    w.U16(isPlayer ? 10 : 600).U16(0).U16(0);
    for (int i = 0; i < 6; ++i)
        w.U8(0);
}

void ModelServer::PutTile(Wire& w, int x, int y) const {
    const Position at{x, y, kFloor};
    if (at == player)
        PutCreature(w.U16(10), self);
    for (const Creature& creature : creatures)
        if (creature.at == at)
            PutCreature(w.U16(10), creature);
    // Top first, ground last: the client puts each item it reads in front.
    const auto items = ItemsAt(x, y);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        w.U16(it->first);
        // Only coins carry the count byte, as kCoins is the one stackable kind.
        if (it->first == kCoins)
            w.U8(uint32_t(it->second));
    }
}

Bytes ModelServer::Area(uint8_t opcode, int w, int h, int x0, int y0) {
    Wire payload;
    // Header: opcode, width, height, x0, y0, the floor and a 0; all eight floors follow, column by
    // column within each. Example: a 1 x 16 column strip makes 128 tile entries, of which only the
    // 16 of floor 7 hold anything.
    payload.U8(opcode).U8(uint32_t(w)).U8(uint32_t(h)).U16(uint32_t(x0)).U16(uint32_t(y0)).U8(kFloor).U8(0);
    // Floors 7 to 0 above ground; only floor 7 holds anything, and a square
    // with nothing on it is left unchanged.
    std::vector<Bytes> tiles;
    for (int floor = 7; floor >= 0; --floor)
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y) {
                Wire tile;
                if (floor == kFloor)
                    PutTile(tile, x, y);
                tiles.push_back(std::move(tile.bytes));
            }
    return payload.Raw(AreaTileStream(tiles)).bytes;
}

void ModelServer::MovePlayer(int direction, bool announced) {
    const Position to = Position::Step(player, direction, false);
    // A diagonal step changes both, so its payload carries a column strip and then a row strip.
    // Example: a step east to x 1112 sends column 1122, the view's new right edge, from row
    // player.y - 7.
    const int dx = to.x - player.x;
    const int dy = to.y - player.y;
    player = to;
    self.direction = direction;
    Explore();
    Wire payload;
    // Only a path step is announced with 0x08 for the player; a keyboard step is answered with its
    // strips alone.
    if (announced)
        payload.U8(0x08).U32(kPlayerId).U8(uint32_t(direction));
    if (dx)
        payload.Raw(Area(0x09, 1, kViewHeight, dx > 0 ? player.x + kViewRight : player.x - kViewLeft,
                         player.y - kViewUp));
    if (dy)
        payload.Raw(Area(0x09, kViewWidth, 1, player.x - kViewLeft,
                         dy > 0 ? player.y + kViewDown : player.y - kViewUp));
    Send(payload.bytes);
}

void ModelServer::Read(const Bytes& frame) {
    InMessage in(frame.data(), int(frame.size()));
    const uint32_t opcode = in.ReadU8();
    // Opcodes 0x04 to 0x0B are the eight step requests: the direction is opcode - 3, so 0x07 is
    // direction 4.
    if (opcode >= 0x04 && opcode <= 0x0B) {
        // A keyboard step ends the path walk.
        path.clear();
        const int direction = int(opcode) - 3;
        const Position to = Position::Step(player, direction, false);
        if (!FreeForPlayer(to)) {
            // The player stays where he is; the path was already dropped.
            Send(Wire().U8(0x0a).Str("Sorry, not possible.").U8(0).bytes);
            return;
        }
        MovePlayer(direction, false);
        return;
    }
    if (opcode == 0x1A) {
        // Three fields before the step count are read past without use.
        in.ReadU32();
        in.ReadU32();
        in.ReadU16();
        const int count = int(in.ReadU8());
        path.clear();
        for (int i = 0; i < count; ++i) {
            const int direction = int(in.ReadU8());
            if (direction < 1 || direction > 8)
                return;  // not a path a client sends: ignored whole
            path.push_back(direction);
        }
        // Only the first step is tested now; a later blocked step ends the walk in WalkerStep with
        // 0x2e.
        if (!path.empty() && !FreeForPlayer(Position::Step(player, path.front(), false))) {
            path.clear();
            Send(Wire().U8(0x0a).Str("There is no way.").U8(0).bytes);
        }
        std::reverse(path.begin(), path.end());  // the next step last
    }
}

// True whenever a walk was going on, whether the player moved or the walk was stopped; Settle
// counts either as progress.
bool ModelServer::WalkerStep() {
    if (path.empty())
        return false;
    const int direction = path.back();
    path.pop_back();
    if (!FreeForPlayer(Position::Step(player, direction, false))) {
        path.clear();
        Send(Bytes{0x2e});
        return true;
    }
    MovePlayer(direction, true);
    return true;
}

bool ModelServer::CreatureStep(size_t which, int direction) {
    // A bad index or direction does nothing; Generate picks indexes 0 to 2 whatever the number of
    // creatures.
    if (which >= creatures.size() || direction < 1 || direction > 8)
        return false;
    Creature& creature = creatures[which];
    const Position from = creature.at;
    const Position to = Position::Step(from, direction, false);
    if (!FreeForCreature(to))
        return false;
    creature.at = to;
    creature.direction = direction;
    Wire payload;
    // Example: a step from a square in view is a plain 0x08; from outside into view the client
    // gets the whole creature at its new square through 0x06; outside to outside changes only the
    // server. With announcesComers false every step goes out as 0x08.
    if (InView(from, player) || !announcesComers) {
        payload.U8(0x08).U32(creature.id).U8(uint32_t(direction));
    } else if (InView(to, player)) {
        PutCreature(payload.U8(0x06).U16(uint32_t(to.x)).U16(uint32_t(to.y)).U8(kFloor), creature);
    } else {
        return true;
    }
    Send(payload.bytes);
    return true;
}

std::vector<std::pair<uint16_t, int>> ModelServer::ItemsAt(int x, int y) const {
    std::vector<std::pair<uint16_t, int>> items;
    const Square* square = Find(x, y);
    if (!square)
        return items;
    // Bottom first: the ground, any wall, then the loose item with its count; a square outside the
    // world gives an empty list.
    items.push_back({square->ground, 1});
    if (square->wall)
        items.push_back({kWall, 1});
    if (square->loose)
        items.push_back({square->loose, square->count});
    return items;
}

std::vector<uint32_t> ModelServer::CreaturesAt(int x, int y) const {
    std::vector<uint32_t> ids;
    const Position at{x, y, kFloor};
    if (at == player)
        ids.push_back(kPlayerId);
    for (const Creature& creature : creatures)
        if (creature.at == at)
            ids.push_back(creature.id);
    // Sorted, as Check sorts the ids it finds on the client's tile.
    std::sort(ids.begin(), ids.end());
    return ids;
}

uint8_t ModelServer::MinimapColor(int x, int y) const {
    // The top item that decides: its own colour, else 3 for one that blocks
    // walking, 6 for ground.
    const auto items = ItemsAt(x, y);
    // Example: plain sand gives its own 40; a wall has colour 0 but flag 0x02, so 3; a flower on
    // grass has neither, so the grass below gives 6; outside the world the list is empty and the
    // result 0.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const ItemKind* kind = Kind(it->first);
        if (kind->minimapColor)
            return kind->minimapColor;
        if (kind->flags & 0x02)
            return 3;
        if (kind->groundFlag == 1)
            return 6;
    }
    return 0;
}

std::string ModelServer::Describe() const {
    std::ostringstream out;
    out << "world " << width << " x " << height << " from (" << kLeft << ", " << kTop << "), player at (" << player.x
        << ", " << player.y << ")";
    for (const Creature& creature : creatures)
        out << ", creature " << std::hex << creature.id << std::dec << " at (" << creature.at.x << ", "
            << creature.at.y << ")";
    out << ", refused squares:";
    for (const auto& square : refused)
        if (std::abs(square.first - player.x) <= 12 && std::abs(square.second - player.y) <= 10)
            out << " (" << square.first << ", " << square.second << ")";
    return out.str();
}
