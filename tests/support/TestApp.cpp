/*
 * Sets up the application used by drawing and GUI tests, with the recording engine's factory
 * swapped in and put back afterwards. Scratch paths carry the process id under TMPDIR, else /tmp,
 * or on Windows without TMPDIR the current directory. Entries of dead test processes are swept
 * once at start-up. The glyph sheets give LoadFont a font whose ink widths follow the built-in
 * advances.
 */
#include "tests/support/TestApp.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#ifndef _WIN32
#include <cerrno>
#include <csignal>
#endif

#include "engine/Font.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIManager.h"

// The factory in force is saved in the initialiser list, before it is replaced, and the recorded
// history starts empty.
TestApp::TestApp(int engineType) : savedFactory_(KEngine2::engineFactory) {
    RecordingEngine::ResetHistory();
    // The factory is swapped before the application exists, so any engine built through the
    // factory is a recording one, which engine() relies on in its static_cast.
    KEngine2::engineFactory = &MakeRecordingEngine;
    app = new KEngine2();
    GUIManager::Attach(*app);
    if (engineType)
        app->CreateGraphicsEngine(engineType);
}

TestApp::~TestApp() {
    delete app;
    // The application goes first, while the recording factory is still in place; only then does
    // the saved factory return.
    KEngine2::engineFactory = savedFactory_;
    RecordingEngine::ResetHistory();
}

namespace {

const char kTempPrefix[] = "velmora-test-";

std::string TempBase() {
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
#ifdef _WIN32
    if (!dir || !*dir)
        base = ".";
#endif
    return base;
}

// A test program that dies before its destructors run (a crash, a time-out)
// leaves its scratch entries behind: the next test program removes those of
// processes that no longer exist.
bool RemoveStaleTempEntries() {
#ifndef _WIN32
    const std::string prefix = kTempPrefix;
    std::error_code error;
    // With the error_code form, a base folder that cannot be read gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(TempBase(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Example: for velmora-test-4711-sprites.gfx strtol reads 4711 and stops at the dash; a
        // name with no number gives 0 and is skipped, as is this process's own id.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || pid == long(getpid()))
            continue;
        // Signal 0 only probes: the entry is kept while the process exists, and also on any error
        // other than ESRCH, such as a process of another user.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
#endif
    return true;
}

// A namespace-scope initialiser runs the sweep once when the program starts, before any test; the
// true only gives it something to initialise.
const bool g_staleRemoved = RemoveStaleTempEntries();

}  // namespace

std::string TempPath(const std::string& name) {
    // Example: TMPDIR unset, pid 4711 and name sprites.gfx give
    // /tmp/velmora-test-4711-sprites.gfx.
    return TempBase() + "/" + kTempPrefix + std::to_string(getpid()) + "-" + name;
}

uint32_t TestApp::LoadSprites(const GfxWriter& writer, uint32_t stamp) {
    const std::string path = TempPath("sprites.gfx");
    writer.Write(path, stamp);
    const uint32_t loaded = app->sprites->Load(path);
    // The file is removed once loaded; the result is whatever Load returned.
    std::remove(path.c_str());
    return loaded;
}

GfxImage MakeTestGlyphSheet() {
    GfxImage sheet(512, 128);
    for (int code = 33; code < 256; ++code) {
        // Cells are 16 x 16, 32 to a row: code 65 is cell 33, at column 1 and row 1, so its ink
        // starts at (16, 20). Codes up to 32 stay blank.
        const int cell = code - 32;
        const int advance = kBuiltInAdvances[cell];
        // The 16 cap keeps an advance wider than a cell out of its neighbour.
        for (int dx = 0; dx < advance && dx < 16; ++dx)
            for (int dy = 4; dy < 12; ++dy)
                sheet.Set((cell % 32) * 16 + dx, (cell / 32) * 16 + dy, 0xFFFFFFFF);
    }
    return sheet;
}

GfxImage MakeLetterGlyphSheet() {
    GfxImage sheet(512, 128);
    const std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhijklt";
    const std::string deep = "gjpqy";
    for (int code = 33; code < 256; ++code) {
        const int cell = code - 32;
        const int advance = kBuiltInAdvances[cell];
        const bool letter = code < 128 && std::isalnum(code);
        // Example: g is not tall but deep, so its rows are 5 to 14; A gives rows 2 to 11. Codes
        // 128 and up never count as letters here.
        const int top = tall.find(char(code)) != std::string::npos ? 2 : 5;
        const int bottom = deep.find(char(code)) != std::string::npos ? 14 : 11;
        for (int dx = 0; dx < advance && dx < 16; ++dx)
            for (int dy = letter ? top : 5; dy <= (letter ? bottom : 11); ++dy)
                sheet.Set((cell % 32) * 16 + dx, (cell / 32) * 16 + dy, 0xFFFFFFFF);
    }
    return sheet;
}

void TestApp::LoadFont() { LoadFont(MakeTestGlyphSheet()); }

void TestApp::LoadFont(const GfxImage& sheet) {
    GfxWriter writer;
    writer.Put(2, sheet);
    LoadSprites(writer);
    // Sprite 2 is where the sheet was put just above.
    app->SetFont(app->sprites->DecodeSprite(2), true);
}

bool operator==(const InputEvent& left, const InputEvent& right) {
    // modifiers take no part in the comparison.
    return left.type == right.type && left.a == right.a && left.b == right.b && left.c == right.c;
}

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
    return out << "{" << event.type << ", " << event.a << ", " << event.b << ", " << event.c << "}";
}
