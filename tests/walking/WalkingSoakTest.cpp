// The world stays in step with the server through any walk: seeded rounds
// of keyboard steps, clicks to walk, far walks, cancels, late answers, the
// server's own steps of the player and wandering creatures, each checked at
// every settle. A failing seed prints its shortest sequence of events.
//
// The optimised build (the Windows one) runs thousands of rounds in seconds;
// the native build, with its sanitizers, runs fewer, for what they catch.
// VELMORA_WALK_ROUNDS sets how many seeds run (a longer soak by hand),
// VELMORA_WALK_SEED the first of them; VELMORA_WALK_LIST=1 goes on past a
// failing seed and lists every one with its first failure, unshrunk;
// VELMORA_WALK_SILENT_SERVER=1 gives the rounds a server that never
// announces a creature coming into view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/Client.h"
#include "game/GameInterface.h"
#include "net/Connection.h"
#include "protocol/Protocol.h"
#include "tests/support/LoginFixture.h"
#include "tests/walking/ModelServer.h"
#include "tests/walking/WalkingSoak.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

#ifdef NDEBUG
constexpr uint32_t kRounds = 4000;
#else
constexpr uint32_t kRounds = 500;
#endif

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? uint32_t(std::strtoul(value, nullptr, 10)) : fallback;
}

class WalkingSoakTest : public LoginTest {
protected:
    void EnterTheGame() {
        Start();
        ASSERT_TRUE(LogInToTheWorld());
        const Bytes frame =
            Frame(Join({ModelServer::ItemRecords(), EnterGameMessage(ModelServer::kPlayerId, ModelServer::kPlayerId, 0, 3)}));
        InMessage message(frame.data(), int(frame.size()));
        protocol().Dispatch(message);
        ASSERT_NE(client->game, nullptr);
        protocol().connection->ClearQueues();
    }
    Protocol& protocol() { return *client->protocol; }

    void SetUp() override { EnterTheGame(); }
};

TEST_F(WalkingSoakTest, TheWorldStaysInStepWithTheServerThroughAnyWalk) {
    WalkingSoak soak(*client, platform.clock);
    soak.serverAnnouncesComers = FromEnvironment("VELMORA_WALK_SILENT_SERVER", 0) == 0;
    const uint32_t rounds = FromEnvironment("VELMORA_WALK_ROUNDS", kRounds);
    const uint32_t first = FromEnvironment("VELMORA_WALK_SEED", 1);
    const bool list = FromEnvironment("VELMORA_WALK_LIST", 0) != 0;
    for (uint32_t seed = first; seed < first + rounds; ++seed) {
        const auto events = WalkingSoak::Generate(seed);
        const std::string failed = soak.Run(seed, events);
        if (failed.empty())
            continue;
        if (list) {
            ADD_FAILURE() << "seed " << seed << ": " << failed.substr(0, 300);
            continue;
        }
        std::string failure;
        const auto shortest = soak.Shrink(seed, events, &failure);
        FAIL() << "seed " << seed << ": " << ModelServer(seed).Describe() << "\nshortest sequence:\n"
               << WalkingSoak::Describe(shortest) << failure;
    }
}

// The shortest sequences that found each way the client fell out of step
// with the server, kept: each held only once its fault was mended. The last
// row is a server that never announces a creature coming back into view
// (the client cannot know it is there): the soak must see that too.
TEST_F(WalkingSoakTest, TheSequencesThatFoundEachFaultHold) {
    using E = SoakEvent;
    enum { South = 1, West, North, East, SouthWest, NorthWest, NorthEast, SouthEast };
    const struct {
        const char* fault;
        uint32_t seed;
        std::vector<SoakEvent> events;
        bool silentServer;
    } cases[] = {
        {"a path refused at once, the player standing", 2,
         {{E::Click, 1, -6}, {E::Settle}, {E::Click, 0, -3}, {E::Settle}}, false},
        {"a path refused while a step the server confirmed is drawn", 48,
         {{E::KeyDown, West}, {E::Tick, 116}, {E::Click, 7, 4}, {E::Settle}}, false},
        {"the strip of the server's own step taken as the answer to the player's", 23,
         {{E::FarWalk, 22, 8}, {E::ServerReads, 2}, {E::Tap, South}, {E::ServerReads, 1}, {E::Tick, 280},
          {E::WalkerStep}, {E::WalkerStep}, {E::Settle}},
         false},
        {"a square still to come recorded on the minimap as nothing, its step then refused", 5,
         {{E::Click, -7, -4}, {E::Tap, North}, {E::ServerReads, 3}, {E::WalkerStep}, {E::Tick, 224},
          {E::WalkerStep}, {E::Settle}},
         false},
        {"a path's refusal, naming no request, taken for the refusal of the player's step", 67,
         {{E::Click, -2, -4}, {E::KeyDown, East}, {E::Tick, 99}, {E::Tick, 173}, {E::Click, 8, 2},
          {E::ServerReads, 2}, {E::ServerReads, 2}, {E::ServerReads, 2}, {E::Tick, 119}, {E::ClientReads, 1},
          {E::Tick, 162}, {E::Settle}},
         false},
        {"the squares of the server's step beyond the view of the player's step in flight", 117,
         {{E::Click, 2, 2}, {E::KeyDown, West}, {E::ServerReads, 3}, {E::Tick, 273}, {E::WalkerStep}, {E::Settle}},
         false},
        {"a creature that walked on out of sight left standing where a strip shows nobody", 14,
         {{E::CreatureStep, 0, East, 4}, {E::KeyDown, SouthEast}, {E::Settle}}, false},
        {"the empty tile of a clone recorded on the minimap as nothing", 2043,
         {{E::FarWalk, 12, 21}, {E::ServerReads, 2}, {E::ServerReads, 2}, {E::CreatureStep, 0, NorthWest, 3},
          {E::CreatureStep, 0, East}, {E::Tap, NorthEast}, {E::WalkerStep}, {E::Tick, 136}, {E::WalkerStep},
          {E::Settle}},
         false},
        {"a server that sends only steps of a creature coming back into view", 55,
         {{E::Click, -7, -3}, {E::ServerReads, 2}, {E::CreatureStep, 1, East}, {E::ServerReads, 1}, {E::WalkerStep},
          {E::Cancel}, {E::CreatureStep, 1, North}, {E::Settle}},
         true},
    };
    WalkingSoak soak(*client, platform.clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        soak.serverAnnouncesComers = !c.silentServer;
        const std::string failure = soak.Run(c.seed, c.events);
        if (c.silentServer)
            EXPECT_NE(failure.find("shows creatures where the server has 40000002"), std::string::npos) << failure;
        else
            EXPECT_EQ(failure, "") << WalkingSoak::Describe(c.events);
    }
}

}  // namespace
