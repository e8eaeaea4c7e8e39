/*
 * Builds wire-format payloads by hand and drives the login fixture. Wire appends little-endian
 * integers and u16-length-prefixed strings to its byte vector, and each message builder chains it
 * in that message's field order. LoginTest runs the client's main loop against the fake sockets
 * and reads the message box back from the GUI manager by its fixed control ids. It also tracks how
 * much of the sockets' sent log a test has already taken.
 */
#include "tests/support/LoginFixture.h"

#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIText.h"
#include "net/Connection.h"
#include "platform/Platform.h"
#include "protocol/Protocol.h"

// Only the low byte of the value is kept.
Wire& Wire::U8(uint32_t value) {
    bytes.push_back(uint8_t(value));
    return *this;
}

// Low byte first: U16(0x1234) appends 0x34, then 0x12.
Wire& Wire::U16(uint32_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
    return *this;
}

Wire& Wire::U32(uint32_t value) {
    // Low half first, so U32(0x01020304) appends 04 03 02 01.
    U16(value & 0xFFFF);
    return U16(value >> 16);
}

Wire& Wire::Str(const std::string& text) {
    // The length prefix counts bytes, and no terminator follows the text.
    U16(uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

Wire& Wire::Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

// A 3-byte payload is framed as 03 00 followed by those three bytes.
Bytes Frame(const Bytes& payload) { return Wire().U16(uint32_t(payload.size())).Raw(payload).bytes; }

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes CharacterListMessage(uint32_t premiumEnd, const std::vector<Row>& rows) {
    Wire wire;
    // A u8 tag, the premium end as a u32 and the row count as a u8 come first. In each row, the
    // first three outfit entries go out as u16 and the other six as u8.
    wire.U8(0x02).U32(premiumEnd).U8(uint32_t(rows.size()));
    for (const Row& row : rows) {
        wire.Str(row.name).Str(row.second).Str(row.host).U16(row.port);
        for (int i = 0; i < 3; ++i)
            wire.U16(uint32_t(row.outfit[i]));
        for (int i = 3; i < 9; ++i)
            wire.U8(uint32_t(row.outfit[i]));
        wire.Str(row.fourth).U16(row.level);
    }
    return wire.bytes;
}

Bytes EnterGameMessage(uint32_t playerId, uint32_t followedId, uint8_t welcome, uint32_t itemsVersion) {
    return Wire().U8(0x03).U32(playerId).U32(followedId).U8(welcome).U32(itemsVersion).bytes;
}

Bytes NewVersionMessage(const std::string& text, uint32_t version) {
    return Wire().U8(0x01).Str(text).U32(version).bytes;
}

Bytes LoginRequest(const std::string& account, const std::string& password, uint32_t gfxStamp) {
    return Wire().U8(0x01).U16(573).Str(account).Str(password).Str("kov847").U32(gfxStamp).U32(0).bytes;
}

Bytes GameLoginRequest(const std::string& account, const std::string& password, const std::string& character,
                       uint32_t itemsVersion) {
    return Wire().U8(0x02).U16(573).Str(account).Str(password).Str(character).U32(itemsVersion).bytes;
}

LoginTest::LoginTest() = default;

LoginTest::~LoginTest() {
    client.reset();
    sockets.reset();
}

Client& LoginTest::Start() {
    Client& started = StartClient();
    started.loginHosts = {"login"};
    started.loginPort = 5657;
    started.statusHost.clear();
    return started;
}

Client& LoginTest::Restart() {
    client.reset();
    // The old sockets go first: each restores the system's sockets when it goes.
    sockets.reset();
    sockets = std::make_unique<FakeSockets>();
    // The new sockets' log starts empty, so SentSinceLastCall has to count from zero again.
    sentSeen_ = 0;
    platform.boxes.shown.clear();
    return Start();
}

bool LoginTest::LogInToTheWorld() {
    Protocol& protocol = *client->protocol;
    protocol.account = "acc";
    protocol.password = "pw";
    protocol.characterName = "Aldric";
    protocol.Connect(1, {"world"}, 7171);
    // Waits for two things: the protocol's own mark that the login was sent, and at least one byte
    // on the fake sockets.
    return RunUntil([&] { return protocol.loginSent != 0 && !sockets->sent.empty(); });
}

bool LoginTest::RunUntil(const std::function<bool()>& condition) {
    // The condition is checked before each pass and once more after the last one, so this makes at
    // most 5000 passes, each followed by a 1 ms sleep.
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        client->RunPass();
        platform::SleepMs(1);
    }
    return condition();
}

int LoginTest::State() { return client->protocol->connection->GetState(); }

bool LoginTest::BoxOpen() { return client->app->gui->FindControl(GUIManager::kMessageBoxId) != nullptr; }

std::string LoginTest::BoxTitle() {
    const GUIDialog* box = dynamic_cast<GUIDialog*>(client->app->gui->FindControl(GUIManager::kMessageBoxId));
    return box ? box->title : "(no box)";
}

std::string LoginTest::BoxText() {
    const GUIText* text = dynamic_cast<GUIText*>(client->app->gui->FindControl(GUIManager::kMessageTextId));
    return text ? text->text : "(no box)";
}

bool LoginTest::BoxCanClose() {
    const GUIControl* button = client->app->gui->FindControl(GUIManager::kMessageButtonId);
    // A missing button and a disabled one both count as not closable.
    return button && !button->HasFlag(GUIControl::kDisabled);
}

void LoginTest::RunUntilNothingMoreIsSent() {
    // seen starts at a size the log cannot have, so at least one pass runs. The loop stops after
    // the first pass that leaves the log's size unchanged.
    for (size_t seen = size_t(-1); seen != sockets->sent.size();) {
        seen = sockets->sent.size();
        client->RunPass();
    }
}

Bytes LoginTest::SentSinceLastCall() {
    Bytes fresh(sockets->sent.begin() + std::ptrdiff_t(sentSeen_), sockets->sent.end());
    sentSeen_ = sockets->sent.size();
    return fresh;
}
