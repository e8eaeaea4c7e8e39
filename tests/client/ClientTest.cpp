// Start-up, the main loop and the switch between the two screens.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <random>

#include "client/ConfigFile.h"
#include "client/Hosts.h"
#include "client/MainMenu.h"
#include "client/Settings.h"
#include "dialogs/social/QuitDialog.h"
#include "dialogs/trade/TradeWindow.h"
#include "engine/Font.h"
#include "engine/KEngine2.h"
#include "engine/WindowMessages.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "game/GameInterface.h"
#include "net/Connection.h"
#include "protocol/Protocol.h"
#include "sidewindows/Inventory.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/GuiInput.h"
#include "tests/support/RecordingEngine.h"
#include "tools/gfxgen/GfxWriter.h"

namespace {

using Hosts = std::vector<std::string>;
const std::string A = kLoginHostA;
const std::string B = kLoginHostB;
const std::string C = kLoginHostC;

// Joins gtest's fixture with ClientFixture, which supplies the scratch dir, the recorded platform
// (message boxes, keys, process exits), failingEngines and the MakeClient and StartClient helpers.
class ClientTest : public ::testing::Test, public ClientFixture {};

// BuiltInLoginHosts takes a number and orders the first two hosts by it: each value 0 to 4 puts A
// first, each value 5 to 9 puts B first, and C stays third either way.
TEST(LoginHosts, TheFirstTwoTakeTurnsAndTheThirdIsLast) {
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(Client::BuiltInLoginHosts(r), r <= 4 ? (Hosts{A, B, C}) : (Hosts{B, A, C})) << r;
}

TEST_F(ClientTest, WithoutLoginServerFileTheBuiltInHostsAndPortAreUsed) {
    Client& client = MakeClient();
    // The test does not choose the number that picks the order, so either order BuiltInLoginHosts
    // can give is accepted.
    EXPECT_TRUE(client.loginHosts == (Hosts{A, B, C}) || client.loginHosts == (Hosts{B, A, C}));
    // 5657 is the port used when no loginserver.txt exists.
    EXPECT_EQ(client.loginPort, 5657);
}

TEST_F(ClientTest, LoginServerFileReplacesHostsAndPort) {
    // The first line is the one host, kept untrimmed. The second is read as a number and stored in
    // 16 bits, so 70000 becomes 70000 - 65536 = 4464 and -1 wraps to 65535. Leading blanks are
    // skipped and reading stops at the first non-digit, so '  8080x' gives 8080. A missing second
    // line, or one without digits, gives port 0, and an empty file still yields one empty host.
    const struct {
        const char* name;
        std::string content;
        Hosts hosts;
        uint16_t port;
    } cases[] = {
        {"host and port", "play.example.org\n7171\n", {"play.example.org"}, 7171},
        {"CR LF like LF", "play.example.org\r\n7171\r\n", {"play.example.org"}, 7171},
        {"one line", "play.example.org", {"play.example.org"}, 0},
        {"one line with its end", "play.example.org\n", {"play.example.org"}, 0},
        {"port taken to 16 bits", "h\n70000\n", {"h"}, 4464},
        {"negative port", "h\n-1\n", {"h"}, 65535},
        {"port without digits", "h\nport\n", {"h"}, 0},
        {"leading blanks of the port", "h\n  8080x\n", {"h"}, 8080},
        {"the host is not trimmed", " h \n1\n", {" h "}, 1},
        {"empty file", "", {""}, 0},
        {"empty first line", "\n7171", {""}, 7171},
    };
    // The file is rewritten and a fresh client made per case, and the hosts are checked without
    // Init, so making the client is what reads the file.
    for (const auto& c : cases) {
        WriteFileBytes(dir.Path("loginserver.txt"), c.content);
        Client& client = MakeClient();
        EXPECT_EQ(client.loginHosts, c.hosts) << c.name;
        EXPECT_EQ(client.loginPort, c.port) << c.name;
    }
    // Only the start of a huge file is read; its two lines still count.
    WriteFileBytes(dir.Path("loginserver.txt"), "play.example.org\n7171\n");
    // 64 << 20 is 64 MiB; the two lines stay at the front and the rest of the length is padding.
    SetFileLength(dir.Path("loginserver.txt"), uintmax_t(64) << 20);
    Client& client = MakeClient();
    EXPECT_EQ(client.loginHosts, (Hosts{"play.example.org"}));
    EXPECT_EQ(client.loginPort, 7171);
}

TEST_F(ClientTest, GraphicsFileStampIsChecked) {
    // The one box text shown for a present file that is refused, whether its stamp is old or it is
    // cut short.
    const char* const old = "The graphics file velmora.gfx is old - please reinstall your client.";
    // The length a written file is cut to, from its whole length; null keeps it whole.
    using Cut = std::function<uintmax_t(uintmax_t)>;
    // Each case sets whether velmora.gfx exists, the stamp written and an optional cut, then
    // checks Init, gfxVersion, startFailure and the Load Error box. 1403107800 is the lowest stamp
    // that starts, and 1403107799 is refused. The stamp is signed 32-bit, so 3000000000 reads as
    // 3000000000 - 4294967296 = -1294967296 and counts as old. Any cut fails as cut short, even
    // one byte short of the whole file.
    const struct {
        const char* name;
        bool present;
        uint32_t stamp;
        Cut cut;
        bool started;
        const char* box;
        const char* failure;  // what the log says after "the graphics file: velmora.gfx "
    } cases[] = {
        {"missing", false, 0, nullptr, false, "The graphics file velmora.gfx is missing.", "is missing"},
        {"last refused stamp", true, 1403107799, nullptr, false, old, "has the old stamp 1403107799"},
        {"first accepted stamp", true, 1403107800, nullptr, true, nullptr, nullptr},
        {"stamp above the signed range reads as old", true, 3000000000u, nullptr, false, old,
         "has the old stamp -1294967296"},
        // Cut inside the header, there is no stamp to read (0).
        {"empty", true, 0, [](uintmax_t) { return 0; }, false, old, "is cut short"},
        {"cut inside the header", true, 0, [](uintmax_t) { return 6; }, false, old, "is cut short"},
        {"cut to 1000 bytes", true, 1403107800, [](uintmax_t) { return 1000; }, false, old, "is cut short"},
        {"cut in half", true, 1403107800, [](uintmax_t whole) { return whole / 2; }, false, old, "is cut short"},
        {"one byte short", true, 1403107800, [](uintmax_t whole) { return whole - 1; }, false, old, "is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("velmora.gfx");
        // Removed first so a missing case has no file left over from the case before.
        std::filesystem::remove(path);
        if (c.present)
            WriteGraphicsFile(c.stamp);
        if (c.cut)
            std::filesystem::resize_file(path, c.cut(std::filesystem::file_size(path)));
        platform.boxes.shown.clear();
        Client& client = MakeClient();
        EXPECT_EQ(client.Init(), c.started) << c.name;
        // Compared through int32_t, so the expected value wraps the same way the client's signed
        // stamp does.
        EXPECT_EQ(client.gfxVersion, int32_t(c.stamp)) << c.name;
        EXPECT_EQ(client.startFailure, c.failure ? std::string("the graphics file: velmora.gfx ") + c.failure : "");
        if (c.box) {
            ASSERT_EQ(platform.boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(platform.boxes.shown[0].text, c.box);
            EXPECT_EQ(platform.boxes.shown[0].caption, "Load Error");
            EXPECT_EQ(platform.boxes.shown[0].style, 0x30u);
            // The load-error box has no owner window, unlike the back-end boxes below, which
            // belong to the main window.
            EXPECT_EQ(platform.boxes.shown[0].owner, nullptr);
            EXPECT_EQ(client.menu, nullptr);
        } else {
            EXPECT_TRUE(platform.boxes.shown.empty()) << c.name;
            EXPECT_NE(client.menu, nullptr);
        }
    }
}

// A current stamp alone does not make a graphics file. Without a picture
// under the font, the drag cursor or a skin the options offer, start-up
// refuses the file as an old one instead of showing frames without text.
TEST_F(ClientTest, AGraphicsFileWithoutTheSpritesEveryScreenNeedsIsRefused) {
    using Bytes = std::vector<uint8_t>;
    // Random bytes after a current stamp and a count that holds no sprite.
    const auto garbage = [](int32_t count) {
        // 4096 bytes of noise from a generator seeded with the count, so each case gets the same
        // bytes on every run; for INT32_MIN the seed is 0x80000000 + 1.
        Bytes bytes(4096);
        std::mt19937 random(uint32_t(count) + 1);
        for (uint8_t& byte : bytes)
            byte = uint8_t(random());
        // The first eight bytes are overwritten little-endian: byte i takes bits 8*(i%4) upward of
        // header[i/4], so bytes 0-3 hold kStamp and bytes 4-7 hold the count.
        const uint32_t header[2] = {kStamp, uint32_t(count)};
        for (int i = 0; i < 8; ++i)
            bytes[size_t(i)] = uint8_t(header[i / 4] >> (8 * (i % 4)));
        return bytes;
    };
    // The sprites start-up needs, one of them an entry without a picture.
    const auto without = [](int id) {
        // Writes the sprites start-up needs, then puts an empty GfxImage under the given id, which
        // the case expects start-up to name as having no picture.
        GfxWriter writer;
        PutStartSprites(writer);
        writer.Put(id, GfxImage());
        return writer.Bytes(kStamp);
    };
    // Its only sprite is id 1, so the file ends before sprite 2, the font, which is the id the log
    // then names.
    GfxWriter onlyFirst;
    onlyFirst.Put(1, GfxImage(4, 4));
    GfxWriter needed;
    PutStartSprites(needed);

    // Every file carries the current stamp, so only its sprites decide. Noise with count -1,
    // INT32_MIN, 0 or 1 is refused, naming sprite 2. A missing picture for the drag cursor (403)
    // or a skin (1373, 5764) names that id. Of these cases, only the file with just the needed
    // sprites starts.
    const struct {
        const char* name;
        Bytes file;
        bool started;
        int missing;  // the sprite the log names, 0 for none
    } cases[] = {
        {"random bytes, count -1", garbage(-1), false, 2},
        {"random bytes, the lowest count", garbage(INT32_MIN), false, 2},
        {"random bytes, count 0", garbage(0), false, 2},
        {"random bytes, count 1", garbage(1), false, 2},
        {"ends before the font", onlyFirst.Bytes(kStamp), false, 2},
        {"no picture for the font", without(2), false, 2},
        {"no picture for the drag cursor", without(403), false, 403},
        {"no picture for the first skin", without(1373), false, 1373},
        {"no picture for the last skin", without(5764), false, 5764},
        {"the needed sprites alone", needed.Bytes(kStamp), true, 0},
    };
    // A refusal here shows the same box as an old stamp.
    const std::vector<std::string> refused = {
        "Load Error: The graphics file velmora.gfx is old - please reinstall your client."};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.Path("velmora.gfx"), std::string(c.file.begin(), c.file.end()));
        platform.boxes.shown.clear();
        Client& client = MakeClient();
        EXPECT_EQ(client.Init(), c.started);
        // gfxVersion holds the stamp even in refused cases, so the stamp passes and the sprite
        // check is what fails.
        EXPECT_EQ(client.gfxVersion, int32_t(kStamp));
        std::vector<std::string> boxes;
        for (const auto& box : platform.boxes.shown)
            boxes.push_back(box.caption + ": " + box.text);
        EXPECT_EQ(boxes, c.started ? std::vector<std::string>() : refused);
        EXPECT_EQ(client.menu != nullptr, c.started);
        EXPECT_EQ(client.startFailure,
                  c.missing ? "the graphics file: velmora.gfx has no picture for sprite " + std::to_string(c.missing)
                            : "");
    }
}

TEST_F(ClientTest, BackEndFallbacksFollowTheUsersAnswers) {
    // Direct3D 9's failure offers DirectDraw, and DirectDraw's failure offers OpenGL.
    const std::string d3d = "Failed to init Direct3D9 - try DirectDraw?";
    const std::string ddraw = "Failed to init DirectDraw. Try OpenGL instead?";
    const int yes = platform::kIdYes;
    const int no = platform::kIdNo;
    const int notShown = 0;  // what the system gives when the box cannot come up
    // The log names each back end that failed, with its reason, and how the
    // chain ended.
    const std::string gl = "OpenGL did not start (the test failed it); ";
    const std::string dx = "Direct3D 9 did not start (the test failed it); ";
    const std::string dd = "DirectDraw did not start (the test failed it); ";
    // The cases show engine 1 as OpenGL, 2 as Direct3D 9 (the default when there is no key) and 3
    // as DirectDraw; an unknown or empty word picks OpenGL. A failed OpenGL falls to Direct3D 9
    // with no box. Last case, traced: 2 fails, yes; 3 fails, yes; 1 fails, silently 2; 2 fails,
    // yes; 3 fails, no. That uses four answers, and the log ends 'OpenGL was declined'.
    const struct {
        const char* name;
        const char* option;  // null: no "engine" key
        std::set<int> failing;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        int engine;  // the back end running afterwards, 0 for none
        std::string failure;  // after "the back end: "
    } cases[] = {
        {"default is Direct3D 9", nullptr, {}, {}, {}, 2, ""},
        {"OpenGL falls back silently", "opengl", {1}, {}, {}, 2, ""},
        {"a word the client does not know selects OpenGL", "vulkan", {}, {}, {}, 1, ""},
        {"so does an empty one", "", {}, {}, {}, 1, ""},
        {"Direct3D 9 offers DirectDraw", nullptr, {2}, {yes}, {d3d}, 3, ""},
        {"declining ends the start", nullptr, {2}, {no}, {d3d}, 0, dx + "DirectDraw was declined"},
        {"DirectDraw offers OpenGL", "directdraw", {3}, {yes}, {ddraw}, 1, ""},
        {"a box that cannot come up ends the start", "directdraw", {3}, {notShown}, {ddraw}, 0,
         dd + "OpenGL was not offered: the box could not be shown"},
        {"Direct3D 9 to DirectDraw to OpenGL", "direct3d", {2, 3}, {yes, yes}, {d3d, ddraw}, 1, ""},
        {"OpenGL's silent fallback fails too", "opengl", {1, 2}, {no}, {d3d}, 0,
         gl + dx + "DirectDraw was declined"},
        {"the chain goes round while the user agrees", nullptr, {1, 2, 3}, {yes, yes, yes, no},
         {d3d, ddraw, d3d, ddraw}, 0, dx + dd + gl + dx + dd + "OpenGL was declined"},
    };
    for (const auto& c : cases) {
        WriteGraphicsFile();
        WriteOptions(c.option ? std::string("[options]\nengine=") + c.option + "\n" : std::string());
        // The fixture fails each engine number in this set when the client starts it.
        failingEngines = c.failing;
        // Answers are used one per box, in order; the later check that none are left shows each
        // case met exactly its planned boxes.
        platform.boxes.answers.assign(c.answers.begin(), c.answers.end());
        platform.boxes.shown.clear();
        Client& client = MakeClient();
        // The boxes belong to the main window (a stand-in handle that no
        // window has, as the test makes no window).
        void* const mainWindow = reinterpret_cast<void*>(uintptr_t(0xDEAD0000u));
        // Set before Init so the loop below can check that each fallback box is owned by the main
        // window.
        client.app->window = mainWindow;
        EXPECT_EQ(client.Init(), c.engine != 0) << c.name;
        std::vector<std::string> shown;
        for (const auto& box : platform.boxes.shown) {
            shown.push_back(box.text);
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.style, unsigned(platform::kMbYesNo));
            EXPECT_EQ(box.owner, mainWindow);
        }
        client.app->window = nullptr;
        EXPECT_EQ(shown, c.boxes) << c.name;
        EXPECT_EQ(client.startFailure, c.failure.empty() ? "" : "the back end: " + c.failure) << c.name;
        EXPECT_TRUE(platform.boxes.answers.empty()) << c.name;
        ASSERT_EQ(client.app->engine != nullptr, c.engine != 0) << c.name;
        if (c.engine) {
            // RecordingEngine keeps the number of the back end it was made as, which shows where
            // the chain stopped.
            EXPECT_EQ(static_cast<RecordingEngine*>(client.app->engine)->type, c.engine) << c.name;
        }
        // A fallback is not stored as the user's choice.
        if (c.option) {
            // Compared with the word as written, so 'vulkan' and the empty word stay stored
            // instead of the engine that ran.
            EXPECT_EQ(client.settings->options->GetString("options", "engine"), c.option) << c.name;
        } else {
            EXPECT_FALSE(client.settings->options->HasKey("options", "engine")) << c.name;
        }
    }
}

// Whether or not a box could say it, the failed start names its step and the
// reason on standard output, before the line every failed start ends with.
TEST_F(ClientTest, AFailedStartPrintsWhichStepFailed) {
    Client& client = MakeClient();
    // No graphics file was written, so Init fails at its graphics step and stores the reason
    // printed below.
    ASSERT_FALSE(client.Init());  // no graphics file
    testing::internal::CaptureStdout();
    // Static: it prints the stored step and reason, then the fixed exiting line, and ends the
    // process with code 1, which the fixture records while the test goes on.
    Client::EndAsFailedStart();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The start failed at the graphics file: velmora.gfx is missing.\n"
              "Main instance creation failed, exiting...\n");
    EXPECT_EQ(platform.process.exits, std::vector<int>{1});
}

TEST_F(ClientTest, InitOpensTheSavedWindowAndTheLoginScreen) {
    // StartClient writes the given options text, then makes and starts a client; the saved width
    // and height become the window's client area.
    Client& client = StartClient("[options]\nwindowwidth=1024\nwindowheight=768\nwindowmaximized=false\n");
    EXPECT_EQ(client.app->clientWidth, 1024);
    EXPECT_EQ(client.app->clientHeight, 768);
    EXPECT_EQ(client.app->title, "Velmora Online");
    EXPECT_EQ(client.gfxVersion, 1500000000);
    ASSERT_NE(client.app->font, nullptr);
    EXPECT_NE(client.app->font->sheet, nullptr);
    // After Init the GUI uses skin 5764, the last skin the sprite check requires.
    EXPECT_EQ(client.app->gui->GetSkin(), 5764);
    EXPECT_NE(client.dragCursor, nullptr);
    EXPECT_EQ(client.app->cursorKind, 1);
    EXPECT_NE(client.protocol, nullptr);
    EXPECT_NE(client.optionsDialog, nullptr);
    EXPECT_NE(client.menu, nullptr);
    EXPECT_EQ(client.game, nullptr);
    // Close requests go to the static OnCloseRequest, which the closing tests below reach through
    // wm::kClose.
    EXPECT_EQ(client.app->closeCallback, &Client::OnCloseRequest);
}

TEST(FramePacing, PeriodIsTheCeilingOfASecondByTheLimit) {
    // FramePeriod is ceil(1000 / limit) ms: 60 gives 16.67, rounded up to 17; 30 gives 34; and 999
    // gives 1.001, rounded up to 2. Limits of 0, -5 and 1000 all give 0.
    const struct {
        int limit;
        int period;
    } cases[] = {{60, 17}, {30, 34}, {100, 10}, {999, 2}, {1, 1000}, {0, 0}, {-5, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Client::FramePeriod(c.limit), c.period) << c.limit;
}

TEST(FramePacing, WaitIsTheRestOfThePeriodBetweenOneAnd999) {
    // FrameWait is FramePeriod(limit) minus elapsed, kept only in 1 to 999, else 0. At 60, 5 ms
    // leaves 17 - 5 = 12, and 17 ms or more gives 0. At limit 1, elapsed 0 would wait 1000, which
    // is out of range and gives 0, while 1 ms gives 999.
    const struct {
        int limit;
        uint32_t elapsed;
        uint32_t wait;
    } cases[] = {
        {60, 5, 12}, {60, 16, 1}, {60, 17, 0}, {60, 500, 0}, {60, 1000000, 0},
        {1, 0, 0},   {1, 1, 999}, {0, 0, 0},   {-1, 0, 0},   {1000, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Client::FrameWait(c.limit, c.elapsed), c.wait) << c.limit << " " << c.elapsed;
}

TEST_F(ClientTest, PassDrawsTheLoginScreenBetweenBeginAndEndOfScene) {
    Client& client = StartClient();
    RecordingEngine* engine = static_cast<RecordingEngine*>(client.app->engine);
    engine->Clear();
    const uint32_t frames = client.app->frameCount;
    client.RunPass();
    const std::vector<std::string> log = engine->Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "BeginScene()");
    // The login screen clears to 0xff191919 right after BeginScene, before any sprite.
    EXPECT_EQ(log[1], "ClearScene(0xff191919)");
    EXPECT_EQ(log.back(), "EndScene()");
    EXPECT_GE(engine->Count("RenderSprite"), 2u);  // backdrop and logo
    EXPECT_EQ(client.app->frameCount, frames + 1);

    // A frame the engine cannot begin is skipped, and still counted.
    engine->beginSceneResult = false;
    engine->Clear();
    client.RunPass();
    EXPECT_EQ(engine->Log(), (std::vector<std::string>{"BeginScene()"}));
    EXPECT_EQ(client.app->frameCount, frames + 2);
}

// The safe point: a change deferred from inside a GUI callback runs at the
// start of the next pass, before that pass draws, in the order asked; one
// deferred while the safe point runs waits for the pass after.
TEST_F(ClientTest, DeferredChangesRunAtTheStartOfTheNextPass) {
    Client& client = StartClient();
    RecordingEngine* engine = static_cast<RecordingEngine*>(client.app->engine);
    std::vector<std::string> order;
    // Records how many scenes had begun when it ran, to show that deferred work precedes drawing,
    // and defers another change from inside the safe point.
    client.Defer([&] {
        order.push_back("first, scenes begun: " + std::to_string(engine->Count("BeginScene")));
        client.Defer([&] { order.push_back("deferred by the first"); });
    });
    client.Defer([&] { order.push_back("second"); });
    // A null change is accepted and adds nothing to the order below.
    client.Defer(nullptr);
    EXPECT_TRUE(order.empty());

    engine->Clear();
    client.RunPass();
    // First pass: 0 scenes begun when the first change ran, then 'second', in the order asked; the
    // nested change is not run yet.
    EXPECT_EQ(order, (std::vector<std::string>{"first, scenes begun: 0", "second"}));
    client.RunPass();
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "deferred by the first");
    // A third pass runs nothing, so each change runs once.
    client.RunPass();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ClientTest, GamePassClearsToBlack) {
    Client& client = StartClient();
    client.StartGame(false);
    // Without a game connection the pass would go back to the login screen;
    // one being made keeps the game.
    client.protocol->connection->SetState(Connection::kConnecting);
    RecordingEngine* engine = static_cast<RecordingEngine*>(client.app->engine);
    engine->Clear();
    client.RunPass();
    const std::vector<std::string> log = engine->Log();
    ASSERT_GE(log.size(), 2u);
    // Index 1 is the clear after BeginScene; in the game it is black rather than the login
    // screen's colour.
    EXPECT_EQ(log[1], "ClearScene(0xff000000)");
}

TEST_F(ClientTest, ResizeStoresTheNewWindowSize) {
    Client& client = StartClient();
    // The size message's last argument holds the height in the high 16 bits and the width in the
    // low 16: (900 << 16) | 1200 is 1200 by 900, and kSizeMaximized marks it maximised.
    client.app->HandleMessage(wm::kSize, wm::kSizeMaximized, (900 << 16) | 1200);
    client.RunPass();
    int32_t width = 0;
    int32_t height = 0;
    bool maximised = false;
    client.settings->GetWindowSize(width, height, maximised);
    EXPECT_EQ(width, 1200);
    EXPECT_EQ(height, 900);
    EXPECT_TRUE(maximised);
}

TEST_F(ClientTest, CtrlSTakesAScreenshotOnlyInTheGameOutsideFightMode) {
    // Key 0x53 with Control takes one ReadScreen only in the game with fight mode off. Control
    // counts if held at the pass or if the key-down's own modifiers carry kCtrlHeld. Fight mode,
    // no Control, key 0x54 or the login screen take none.
    const struct {
        const char* name;
        bool game;
        bool fightMode;
        bool control;
        int key;
        bool taken;
        int32_t modifiers = 0;  // the key-down's own
    } cases[] = {
        {"in the game", true, false, true, 0x53, true},
        {"Control let go before the pass", true, false, false, 0x53, true, InputEvent::kCtrlHeld},
        {"fight mode on", true, true, true, 0x53, false},
        {"without Control", true, false, false, 0x53, false},
        {"another key", true, false, true, 0x54, false},
        {"login screen", false, false, true, 0x53, false},
    };
    for (const auto& c : cases) {
        // fpslimit=0 gives FramePeriod 0, and sspath sends any shot into the scratch folder.
        Client& client = StartClient("[options]\nfpslimit=0\nsspath=" + dir.Path("shots") + "\n");
        if (c.game) {
            client.StartGame(false);
            client.game->hotkeyMode = c.fightMode;
            // A game connection being made keeps the game screen until the
            // frame, where the screen is read.
            client.protocol->connection->SetState(Connection::kConnecting);
        }
        platform.keys.down.clear();
        if (c.control)
            platform.keys.down.insert(platform::kVkControl);
        RecordingEngine* engine = static_cast<RecordingEngine*>(client.app->engine);
        engine->Clear();
        InputEvent key{InputEvent::KeyDown, c.key, 0, 0};
        key.modifiers = c.modifiers;
        client.app->events.push_back(key);
        client.RunPass();
        // Joined before counting, so a shot still being made is in the ReadScreen count and no
        // thread outlives the case.
        client.JoinScreenshotThreads();
        EXPECT_EQ(engine->Count("ReadScreen"), c.taken ? 1u : 0u) << c.name;
    }
}

TEST_F(ClientTest, StartGameReplacesTheMenuOnce) {
    Client& client = StartClient();
    // The first StartGame makes the game and removes the menu; a second call, with the other
    // argument, keeps the same game object.
    client.StartGame(true);
    ASSERT_NE(client.game, nullptr);
    EXPECT_EQ(client.menu, nullptr);
    GameInterface* game = client.game;
    client.StartGame(false);
    EXPECT_EQ(client.game, game);
}

TEST_F(ClientTest, ReturnToMenuEndsTheTradeSavesAndRestoresTheTitle) {
    Client& client = StartClient();
    client.StartGame(false);
    client.protocol->tradeWindow = new TradeWindow("Bob");
    client.protocol->tradeWindow->Show();
    client.app->SetTitle("Velmora Online - Alice", true);
    // Not yet saved: finding fpslimit=45 in velmora.ini afterwards shows that ReturnToMenu saves
    // the options.
    client.settings->SetFpsLimit(45);
    client.ReturnToMenu();
    EXPECT_EQ(client.protocol->tradeWindow, nullptr);
    // The GUI is updated before the lookup, so the check sees the window after the GUI has handled
    // its removal.
    client.app->gui->Update();
    EXPECT_EQ(client.app->gui->FindControl(TradeWindow::kDialogId), nullptr);
    EXPECT_EQ(client.game, nullptr);
    EXPECT_NE(client.menu, nullptr);
    EXPECT_EQ(client.app->title, "Velmora Online");
    EXPECT_NE(ReadFileBytes(OptionsFolder() + "/velmora.ini").find("fpslimit=45"), std::string::npos);
}

// The layout of the game just left is on disk as soon as the login screen is
// back, not only at the next save: a crash in between would lose it.
TEST_F(ClientTest, ReturnToMenuSavesTheLayoutOfTheGameJustLeft) {
    Client& client = StartClient();
    client.StartGame(false);
    client.game->chatHeight = 210;
    client.ReturnToMenu();
    EXPECT_NE(ReadFileBytes(OptionsFolder() + "/velmora.ini").find("chath=210"), std::string::npos);
}

TEST_F(ClientTest, ClosingAsksFirstWhileAConditionKeepsTheCharacterInTheWorld) {
    // Among these cases, only conditions 1104, 1115 and 1668 make a close ask first and keep
    // running; the login screen, no conditions and condition 6448 close at once.
    const struct {
        const char* name;
        bool game;
        int condition;  // 0: none
        bool closes;
    } cases[] = {
        {"login screen", false, 0, true},
        {"game without conditions", true, 0, true},
        {"harmless condition", true, 6448, true},
        {"condition 1104", true, 1104, false},
        {"condition 1115", true, 1115, false},
        {"condition 1668", true, 1668, false},
    };
    for (const auto& c : cases) {
        Client& client = StartClient();
        Inventory inventory;
        if (c.game) {
            client.StartGame(false);
            // The game reads the test's Inventory, whose conditions map is keyed by condition id.
            client.game->inventory = &inventory;
            if (c.condition)
                inventory.conditions[c.condition] = false;
        }
        client.app->HandleMessage(wm::kClose, 0, 0);
        EXPECT_EQ(client.app->running, !c.closes) << c.name;
        if (client.game)
            client.game->inventory = nullptr;
    }
}

TEST_F(ClientTest, ALostWindowEndsTheGameWithoutAsking) {
    // Even where a close would ask first, as nothing can be shown any more.
    Client& client = StartClient();
    Inventory inventory;
    client.StartGame(false);
    client.game->inventory = &inventory;
    inventory.conditions[1104] = false;
    EXPECT_EQ(client.app->lostCallback, &Client::OnWindowLost);
    // wm::kDestroy goes to OnWindowLost, which stops the client and marks windowLost without
    // opening a QuitDialog, even with condition 1104 set.
    client.app->HandleMessage(wm::kDestroy, 0, 0);
    EXPECT_FALSE(client.app->running);
    EXPECT_TRUE(client.app->windowLost);
    EXPECT_EQ(client.app->gui->FindControl(QuitDialog::kDialogId), nullptr);
    client.game->inventory = nullptr;
    // The pass goes on without drawing on the window that is gone.
    RecordingEngine* engine = static_cast<RecordingEngine*>(client.app->engine);
    engine->Clear();
    client.RunPass();
    EXPECT_EQ(engine->Count("BeginScene"), 0u);
}

TEST_F(ClientTest, QuitQuestionOffersLogoutQuitAndCancel) {
    // Buttons by id: 92 Logout, 90 Quit, 91 Cancel; Enter acts as Cancel. Only Quit stops the
    // client.
    const struct {
        const char* name;
        int32_t button;  // 0: Enter
        bool running;
    } cases[] = {
        {"Logout", 92, true},
        {"Quit", 90, false},
        {"Cancel", 91, true},
        {"Enter cancels", 0, true},
    };
    for (const auto& c : cases) {
        Client& client = StartClient();
        GUIManager* gui = client.app->gui;
        Inventory inventory;
        client.StartGame(false);
        // Without a game connection the pass would go back to the login screen.
        client.protocol->connection->SetState(Connection::kConnecting);
        client.game->inventory = &inventory;
        inventory.conditions[1104] = false;
        client.app->HandleMessage(wm::kClose, 0, 0);
        // A second close while the box is open; the count below shows it opens no second box.
        client.app->HandleMessage(wm::kClose, 0, 0);
        client.RunPass();
        size_t boxes = 0;
        // Counted over the root's children by id 89, since FindControl alone could not reveal a
        // duplicate.
        for (const GUIControl* control : gui->root->children)
            boxes += control->id == 89 ? 1 : 0;
        ASSERT_EQ(boxes, 1u) << c.name;
        const GUIDialog* box = dynamic_cast<GUIDialog*>(gui->FindControl(89));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, "Quit Client");

        GuiInput input(*client.app, platform.keys);
        if (c.button) {
            const GUIButton* button = dynamic_cast<GUIButton*>(gui->FindControl(c.button));
            ASSERT_NE(button, nullptr) << c.name;
            // Clicked 5 pixels inside the button's top-left corner so the click lands on it.
            input.Click(button->x + 5, button->y + 5);
        } else {
            input.Char('\r');
        }
        EXPECT_EQ(client.app->running, c.running) << c.name;
        // Quit ends the program with the box still open.
        EXPECT_EQ(gui->FindControl(89) != nullptr, !c.running) << c.name;
        // Cleared before the local Inventory goes away, as in the closing test.
        client.game->inventory = nullptr;
    }
}

TEST_F(ClientTest, SetCursorKinds) {
    Client& client = StartClient();
    const struct {
        int kind;
        int shown;
    } cases[] = {{2, -1}, {1, 1}, {3, 4}, {4, 5}, {7, 5}, {0, 5}};
    for (const auto& c : cases) {
        client.SetCursor(c.kind);
        EXPECT_EQ(client.app->cursorKind, c.shown) << c.kind;
    }
}

TEST_F(ClientTest, ShutdownSavesTheOptionsAndFreesTheParts) {
    Client& client = StartClient();
    // (650 << 16) | 900 is 900 wide by 650 high; a wParam of 0 is not maximised, saved as 'false'.
    client.app->HandleMessage(wm::kSize, 0, (650 << 16) | 900);
    client.RunPass();
    client.Shutdown();
    EXPECT_EQ(client.app, nullptr);
    EXPECT_EQ(client.menu, nullptr);
    EXPECT_EQ(client.settings, nullptr);
    ConfigFile saved;
    // Read back with a fresh ConfigFile, so the check is on what reached the disk.
    ASSERT_TRUE(saved.Load(OptionsFolder() + "/velmora.ini"));
    EXPECT_EQ(saved.GetInt("options", "windowwidth"), 900);
    EXPECT_EQ(saved.GetInt("options", "windowheight"), 650);
    EXPECT_EQ(saved.GetString("options", "windowmaximized"), "false");
}

// The trade's window belongs to the GUI, which goes with the application
// object: a shutdown in the middle of a trade ends it first, and the
// protocol, which outlives the shutdown, holds none afterwards.
TEST_F(ClientTest, ShutdownEndsARunningTradeWhileItsWindowCanStillClose) {
    Client& client = StartClient();
    client.StartGame(false);
    client.protocol->tradeWindow = new TradeWindow("Bob");
    client.protocol->tradeWindow->Show();
    client.Shutdown();
    EXPECT_EQ(client.protocol->tradeWindow, nullptr);
    EXPECT_EQ(client.app, nullptr);
}

}  // namespace
