/*
 * Sets up a test client in a scratch directory. The constructor swaps KEngine2's engine factory
 * for one that builds recording back ends shaped by the static failingEngines and noScreenRead
 * settings. The destructor destroys the client before it restores the saved factory. Tests write a
 * small graphics file and options, then make or start a client whose logins go only to a refused
 * local port.
 */
#include "tests/support/ClientFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/RecordingEngine.h"
#include "tests/support/TestApp.h"

namespace {

// A back end whose screen read gives nothing, as DirectDraw's does.
class NoReadEngine : public RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;

protected:
    uint8_t* ReadScreenInternal(int, int, int, int) override { return nullptr; }
};

GraphicsEngine* ScriptedFactory(int type) {
    // Types outside kEngineOpenGL to kEngineDirectDraw get no back end.
    if (type < kEngineOpenGL || type > kEngineDirectDraw)
        return nullptr;
    RecordingEngine* engine = ClientFixture::noScreenRead ? new NoReadEngine(type) : new RecordingEngine(type);
    // Init succeeds unless the type was in failingEngines when the client asked for the back end.
    engine->initResult = ClientFixture::failingEngines.count(type) == 0;
    return engine;
}

}  // namespace

std::set<int> ClientFixture::failingEngines;
bool ClientFixture::noScreenRead = false;

ClientFixture::ClientFixture() : dir("client"), savedFactory_(KEngine2::engineFactory) {
    KEngine2::engineFactory = &ScriptedFactory;
    // The statics are reset for each fixture, so settings from one test do not carry into the
    // next.
    failingEngines.clear();
    noScreenRead = false;
    platform.folders.appData = dir.Path("appdata");
    platform.folders.desktop = dir.Path("desktop");
    std::filesystem::create_directories(OptionsFolder());
}

ClientFixture::~ClientFixture() {
    // The client is torn down while the scripted factory is still installed.
    client.reset();
    KEngine2::engineFactory = savedFactory_;
}

void ClientFixture::PutStartSprites(GfxWriter& writer) {
    writer.Put(2, MakeTestGlyphSheet());
    writer.Put(403, GfxImage(32, 32));
    for (int skin : {1373, 1374, 5762, 5763, 5764})
        writer.Put(skin, GfxImage(16, 16));
}

void ClientFixture::WriteGraphicsFile(uint32_t stamp, std::initializer_list<BlankSprite> extra) {
    GfxWriter writer;
    PutStartSprites(writer);
    writer.Put(3, GfxImage(64, 32));
    writer.Put(6540, GfxImage(40, 10));
    for (const BlankSprite& sprite : extra)
        writer.Put(sprite.id, GfxImage(sprite.width, sprite.height));
    writer.Write(dir.Path("velmora.gfx"), stamp);
}

void ClientFixture::WriteOptions(const std::string& text) { WriteFileBytes(OptionsFolder() + "/velmora.ini", text); }

Client& ClientFixture::MakeClient() {
    client.reset();  // first, so that the new one becomes Client::Instance
    client = std::make_unique<Client>();
    return *client;
}

Client& ClientFixture::StartClient(const std::string& options, std::initializer_list<BlankSprite> sprites) {
    WriteGraphicsFile(kStamp, sprites);
    WriteOptions(options);
    Client& made = MakeClient();
    // A failed Init is recorded as a test failure, but the client is still configured and
    // returned.
    EXPECT_TRUE(made.Init());
    // A login from these tests goes to a closed port on this machine, never to
    // the built-in hosts: no name lookups, and a refusal comes at once.
    made.loginHosts = {"127.0.0.1"};
    made.loginPort = 1;
    return made;
}
