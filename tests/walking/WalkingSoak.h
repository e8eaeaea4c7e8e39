#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/walking/ModelServer.h"

class Client;
class FakeClock;

// One thing that happens in a soak round: the player's hand, the clock, the
// connection's two directions, the server's own doings, or a settle, after
// which the client's world must be the server's.
struct SoakEvent {
    enum Kind : uint8_t {
        KeyDown,       // a: direction 1..8 (its arrow or keypad key)
        KeyUp,         // a: direction
        Tap,           // a: direction; down and up before the next update
        Turn,          // a: direction; tapped with Ctrl
        Click,         // walk to the square (a, b) away from where the client shows the player
        FarWalk,       // walk far (a minimap click) to (a, b) from the world's corner
        Cancel,        // Escape
        Tick,          // a: milliseconds pass, then one update of the game screen
        ServerReads,   // a: requests the server reads, oldest first
        ClientReads,   // a: frames the client reads, oldest first
        WalkerStep,    // the server's path walk goes on by a step
        CreatureStep,  // creature a takes c steps in direction b
        Settle,        // everything in flight arrives, the walk ends; then the checks
    };
    Kind kind;
    int a = 0;
    int b = 0;
    int c = 1;

    std::string Describe() const;
};

// The client's world code driven against a ModelServer: the game screen's
// keys and updates, the mouse's walk requests, the protocol's reader, the map
// with its tile window, the camera, the creatures and their predicted steps,
// the minimap. Requests travel to the server and frames to the client in
// order, each at the pace the events give.
//
// After every settle the client must agree with the server: the player
// stands where the server has him; every square of the view the server
// sends (the strips included) holds the server's items and creatures; the
// minimap holds the server's colour on every square explored and nothing
// on any other.
//
// One client serves every round: each starts again from a whole view of a
// new world, with nothing in flight, no key held and an empty minimap.
class WalkingSoak {
public:
    WalkingSoak(Client& client, FakeClock& clock);

    // The events of a round of a seed.
    static std::vector<SoakEvent> Generate(uint32_t seed);
    // Plays a round; "" when every check held, else what failed first.
    std::string Run(uint32_t seed, const std::vector<SoakEvent>& events);
    // The shortest sequence found that still fails (any failure); `failure`
    // receives its message.
    std::vector<SoakEvent> Shrink(uint32_t seed, std::vector<SoakEvent> events, std::string* failure);
    static std::string Describe(const std::vector<SoakEvent>& events);

    // Given to every model server of the rounds that follow.
    bool serverAnnouncesComers = true;
    // Changes each new world before its round starts (a picked case's
    // creatures, say); none by default.
    std::function<void(ModelServer&)> arrange;

private:
    void Reset(ModelServer& server);
    // False when the round must end (a settle found a fault).
    bool Apply(const SoakEvent& event, ModelServer& server, std::string* failure);
    std::string Settle(ModelServer& server);
    std::string Check(const ModelServer& server);
    void Key(int type, int direction, int modifiers = 0);
    void Update(uint32_t milliseconds);
    void Deliver(ModelServer& server);
    void TakeRequests();
    bool AllAtRest() const;

    Client& client;
    FakeClock& clock;
    std::deque<Bytes> toServer;  // requests, length first, not yet read by the server
};
