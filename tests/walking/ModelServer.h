#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/Position.h"

using Bytes = std::vector<uint8_t>;
class Wire;

// A game server for the walking soak: it holds the whole world of one floor,
// the player's place and a few wandering creatures, and answers the client's
// walking requests the way a game server does, over one ordered connection.
//
// What it promises the client (the contract the client's prediction rests on):
// - a keyboard step request is answered when it is read: the strips that came
//   into view (0x09: a 1 x 16 column and then a 20 x 1 row), or a refusal
//   (0x0a) when the square is not free; it also ends a path walk going on;
// - a walk path is refused at once, when it is read, when its first step is
//   blocked (0x0a "There is no way."); otherwise it is walked later, a step
//   at a time (WalkerStep): the player's step (0x08) and its strips in one
//   frame, or resume walk (0x2e) when the next square is blocked; an empty
//   path ends the walk;
// - a creature's step is told by where it is against the player's view (the
//   20 x 16 area around him): a step that starts in view as 0x08, one that
//   comes into view as the creature message (0x06) at its new place, one
//   wholly outside not at all; the strips list every creature on their
//   squares.
// Every answer is one frame (or joins the frame before, with joinsFrames);
// the frames leave in the order of the changes.
//
// The world: ground of four kinds (each its own minimap colour and speed),
// walls, loose items and stacks, squares the server refuses although they
// look free, and no ground at all outside its rectangle.
class ModelServer {
public:
    static constexpr uint32_t kPlayerId = 0x10000001;
    static constexpr uint32_t kFirstCreatureId = 0x40000001;
    static constexpr int kFloor = 7;
    static constexpr int kLeft = 1100;  // the world's first column and row: one minimap area holds it
    static constexpr int kTop = 1100;
    // The view a server sends around a player: the full view's 20 x 16 area.
    // Written out here rather than taken from the client's Map, so that a
    // wrong number on the client's side shows as a strip in the wrong place.
    static constexpr int kViewLeft = 9;
    static constexpr int kViewRight = 10;
    static constexpr int kViewUp = 7;
    static constexpr int kViewDown = 8;
    static constexpr int kViewWidth = kViewLeft + kViewRight + 1;
    static constexpr int kViewHeight = kViewUp + kViewDown + 1;

    // Item ids; ItemRecords describes them.
    enum : uint16_t {
        kGrass = 200,
        kSand = 201,
        kMud = 202,
        kStone = 203,
        kWall = 210,
        kFlower = 211,
        kCoins = 212,  // stackable: a count byte follows on the wire
    };

    struct Creature {
        uint32_t id = 0;
        Position at;
        int direction = 1;
        uint16_t speed = 200;
        std::string name;
    };

    explicit ModelServer(uint32_t seed);

    // The records of every item above (0x31), as a payload.
    static Bytes ItemRecords();
    // The whole view around the player (0x05), as a frame; it marks the view explored.
    Bytes FullView();

    // Reads one request as the client queued it (length first) and answers
    // at once where a server does; other requests are read and ignored.
    void Read(const Bytes& frame);
    // The path walk's next step, when a walk goes on; false when none does.
    bool WalkerStep();
    // Creature `which` steps in a direction when the square is free.
    bool CreatureStep(size_t which, int direction);
    bool Walking() const { return !path.empty(); }

    // What the world holds on a square of the floor: items bottom first as
    // (id, count), and the ids of the creatures standing there.
    std::vector<std::pair<uint16_t, int>> ItemsAt(int x, int y) const;
    std::vector<uint32_t> CreaturesAt(int x, int y) const;
    // The minimap colour the square has (0: nothing lies there).
    uint8_t MinimapColor(int x, int y) const;
    // Whether a square lies in the view around a place.
    static bool InView(const Position& square, const Position& player);
    bool InWorld(int x, int y) const;

    // One line about the world for a failure report.
    std::string Describe() const;

    // False: every creature step goes out as 0x08, whether the client can
    // know the creature or not, the way a server that never announces a
    // creature coming back into view does.
    bool announcesComers = true;
    // True: an answer joins the last frame when the client has not read it
    // yet, as a server that gathers what it sends does; the order stays.
    bool joinsFrames = false;

    int width = 0;
    int height = 0;
    Position player;
    std::vector<Creature> creatures;
    std::set<std::pair<int, int>> refused;  // look free, and the server refuses them
    std::set<std::pair<int, int>> explored;  // every square that has been in the player's view
    std::deque<Bytes> toClient;              // frames, length first, in the order sent

private:
    struct Square {
        uint16_t ground = 0;  // 0: no ground, nothing here
        bool wall = false;
        uint16_t loose = 0;  // a flower or coins on top, or 0
        int count = 1;
    };
    Square& At(int x, int y);
    const Square* Find(int x, int y) const;
    // Free for the player: ground, no wall, no creature, not refused.
    bool FreeForPlayer(const Position& to) const;
    bool FreeForCreature(const Position& to) const;
    void MovePlayer(int direction, bool announced);
    Bytes Area(uint8_t opcode, int w, int h, int x0, int y0);
    void PutTile(Wire& out, int x, int y) const;
    void PutCreature(Wire& out, const Creature& creature) const;
    void Send(const Bytes& payload);
    void Explore();

    std::vector<Square> squares;  // width x height, column by column
    std::vector<int> path;        // directions still to walk
    Creature self;                // the player as the creature messages describe him
};
