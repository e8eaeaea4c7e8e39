#include "client/Client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>
#include <thread>

#include "client/Hosts.h"
#include "client/MainMenu.h"
#include "client/PatcherDialog.h"
#include "client/Settings.h"
#include "client/TextUtils.h"
#include "dialogs/character/OutfitDialog.h"
#include "dialogs/social/AboutDialog.h"
#include "dialogs/social/OptionsDialog.h"
#include "dialogs/social/QuitDialog.h"
#include "engine/Clock.h"
#include "engine/Cursor.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/GraphicsEngine.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIControl.h"
#include "engine/gui/GUIManager.h"
#include "game/GameInterface.h"
#include "game/StatusLine.h"
#include "lodepng.h"
#include "platform/Platform.h"
#include "platform/WholeFile.h"
#include "protocol/Protocol.h"
#include "sidewindows/Inventory.h"
#include "sidewindows/Minimap.h"
#include "world/Map.h"

namespace {

const char kTitle[] = "Velmora Online";
const char kGraphicsFile[] = "velmora.gfx";
const int kFontSprite = 2;
const int kDragCursorSprite = 403;
const char kLoginServerFile[] = "loginserver.txt";
const char kStatusServerVariable[] = "VELMORA_STATUS_SERVER";

// Inventory conditions under which the character would stay in the world
// after the client has gone.
const int kUnsafeConditions[] = {1104, 1115, 1668};

const uint32_t kMenuBackground = 0xFF191919;
const uint32_t kGameBackground = 0xFF000000;

const int kSKey = 0x53;
// In place of "Saving screenshot..." when no file comes of Ctrl+S.
const char kNoScreenshotText[] = "No screenshot was saved.";

// The first sprite that start-up and every screen draw with (the font's
// glyph sheet, the drag cursor, each skin the options offer) that has no
// picture in the graphics file; 0 when all have one. A stamp alone does not
// make a graphics file: other bytes whose count is 1 or less hold no sprite
// at all, and would start a client of empty frames without a word of text.
int MissingNeededSprite(const SpriteStore& store, const Settings& settings) {
    std::vector<int> needed = {kFontSprite, kDragCursorSprite};
    for (const SkinEntry& skin : settings.GetSkins())
        needed.push_back(skin.sprite);
    for (int id : needed) {
        const SpriteRecord* record = store.GetRecord(id);
        if (!record || record->width == 0 || record->height == 0)
            return id;
    }
    return 0;
}

const char* EngineName(int kind) {
    switch (kind) {
    case kEngineOpenGL:
        return "OpenGL";
    case kEngineDirect3D:
        return "Direct3D 9";
    case kEngineDirectDraw:
        return "DirectDraw";
    default:
        return "an unknown back end";
    }
}

// One line of a text file read as text: up to the line feed, without the
// carriage return before it. False when nothing is left.
bool NextLine(const std::string& content, size_t& position, std::string& line) {
    if (position >= content.size())
        return false;
    const size_t end = content.find('\n', position);
    if (end == std::string::npos) {
        line = content.substr(position);
        position = content.size();
        return true;
    }
    line = content.substr(position, end - position);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    position = end + 1;
    return true;
}

// "host" or "host:port"; the port stays as it is without one.
void ReadHostAndPort(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    if (colon != std::string::npos)
        port = uint16_t(uint32_t(ReadLeadingInt(text.substr(colon + 1))));
}

}  // namespace

Client* Client::instance = nullptr;

Client* Client::Instance() {
    if (!instance)
        new Client();  // the constructor registers itself
    return instance;
}

Client::Client() {
    if (!instance)
        instance = this;
    app = new KEngine2();
    GUIManager::Attach(*app);
    // Left and Right move a text box's caret only with Shift held: without
    // Shift they walk the character.
    app->gui->shiftForArrows = true;
    // The close button asks the client, which may keep the window open.
    app->closeCallback = &Client::OnCloseRequest;
    app->lostCallback = &Client::OnWindowLost;

    std::srand(unsigned(std::time(nullptr)));
    loginHosts = BuiltInLoginHosts(std::rand() % 10);
    loginPort = kLoginPort;
    ReadLoginServerFile(kLoginServerFile, loginHosts, loginPort);

    statusHost = kStatusHost;
    statusPort = kStatusPort;
    if (const char* server = std::getenv(kStatusServerVariable))
        ReadHostAndPort(server, statusHost, statusPort);
}

Client::~Client() {
    JoinScreenshotThreads();
    delete menu;
    // As in Shutdown: the trade's window goes while the GUI still exists.
    if (protocol)
        protocol->EndTrade();
    delete game;
    delete optionsDialog;
    delete aboutDialog;
    delete settings;
    DeleteCursorHandle(dragCursor);
    delete app;
    delete protocol;
    if (instance == this)
        instance = nullptr;
}

std::vector<std::string> Client::BuiltInLoginHosts(int r) {
    if (r < 5)
        return {kLoginHostA, kLoginHostB, kLoginHostC};
    return {kLoginHostB, kLoginHostA, kLoginHostC};
}

bool Client::ReadLoginServerFile(const std::string& path, std::vector<std::string>& hosts, uint16_t& port) {
    // Two short lines are all it can use: a host name and a port. The rest
    // of a huge file is not read.
    constexpr size_t kLongestUsable = 65536;
    std::string content;
    if (!platform::ReadFileStart(path, content, kLongestUsable))
        return false;

    // The first line is the one host, even when it is empty; the second line's
    // number the port, 0 without one.
    size_t position = 0;
    std::string line;
    hosts.clear();
    hosts.push_back(NextLine(content, position, line) ? line : std::string());
    port = NextLine(content, position, line) ? uint16_t(uint32_t(ReadLeadingInt(line))) : 0;
    return true;
}

bool Client::Init() {
    // The status mutex is a member and exists with the client.
    protocol = new Protocol();
    settings = new Settings();

    int32_t width = 0;
    int32_t height = 0;
    bool maximised = false;
    settings->GetWindowSize(width, height, maximised);
    app->SetSize(width, height);
    app->SetTitle(kTitle, true);
    // The window has told the user what failed; without it nothing can run.
    if (!app->CreateMainWindow(maximised)) {
        startFailure = "the main window: " + app->windowFailure;
        return false;
    }

    // The main loop and every screen need a back end.
    if (!CreateEngine(settings->GetEngine()))
        return false;

    if (!LoadGraphicsFile())
        return false;

    app->SetFont(app->sprites->DecodeSprite(kFontSprite), true);
    ApplyGuiStyle();
    dragCursor = app->CreateCursor(app->sprites->DecodeSprite(kDragCursorSprite), 0, 0);
    app->SetCursor(1);
    optionsDialog = new OptionsDialog();
    aboutDialog = new AboutDialog();
    menu = new MainMenu();
    return true;
}

bool Client::CreateEngine(int kind) {
    // The creatures' coloured frames belong to the engine that is going away.
    if (game && game->map)
        game->map->ReleaseCreatureTextures();
    // So are the outfit dialog's pictures, whether or not a game is on: the
    // module outlives the game screen.
    OutfitDialog::Instance()->FreeTextures();
    // The minimap's textures are made again by the new back end at their next
    // draw; the old ones go back to the engine that made them.
    if (game && game->minimap)
        game->minimap->InvalidateTextures();
    // Each Yes moves on to the next back end, round and round for as long as
    // the user keeps agreeing; a No ends the chain. What failed on the way
    // is kept for the log.
    std::string failed;
    const auto tried = [&](int type) {
        if (app->CreateGraphicsEngine(type))
            return true;
        failed += std::string(failed.empty() ? "" : "; ") + EngineName(type) + " did not start (" +
                  app->engineFailure + ")";
        return false;
    };
    const auto offered = [&](const char* question, int next) {
        const int answer = platform::ShowMessageBox(question, "Error", platform::kMbYesNo, app->window);
        if (answer == platform::kIdYes)
            return true;
        failed += std::string("; ") + EngineName(next) +
                  (answer == 0 ? " was not offered: the box could not be shown" : " was declined");
        startFailure = "the back end: " + failed;
        return false;
    };
    for (;;) {
        switch (kind) {
        case kEngineOpenGL:
            if (tried(kEngineOpenGL))
                return true;
            kind = kEngineDirect3D;  // without asking
            break;
        case kEngineDirect3D:
            if (tried(kEngineDirect3D))
                return true;
            if (!offered("Failed to init Direct3D9 - try DirectDraw?", kEngineDirectDraw))
                return false;
            kind = kEngineDirectDraw;
            break;
        case kEngineDirectDraw:
            if (tried(kEngineDirectDraw))
                return true;
            if (!offered("Failed to init DirectDraw. Try OpenGL instead?", kEngineOpenGL))
                return false;
            kind = kEngineOpenGL;
            break;
        default:
            if (app->engine)
                return true;
            startFailure = "the back end: there is no back end number " + std::to_string(kind);
            return false;
        }
    }
}

bool Client::SwitchEngine(int kind) {
    const int running = app->engine ? app->engineType : 0;
    if (CreateEngine(kind))
        return true;
    // The client must not run on without a back end: nothing would be drawn
    // and the player could do nothing but end it blindly.
    if (running != 0 && app->CreateGraphicsEngine(running))
        return false;
    if (running != 0)
        startFailure += std::string("; ") + EngineName(running) + ", which ran before, did not start again (" +
                        app->engineFailure + ")";
    // The window layout of a game goes into the options as a logout would
    // write it.
    if (game) {
        game->SaveContainerSettings();
        game->SaveLayout();
    }
    settings->Save();
    EndAsFailedStart();
    // Only a test's process returns from that: the main loop ends too.
    app->running = false;
    return false;
}

void Client::EndAsFailedStart() {
    if (instance && !instance->startFailure.empty())
        std::printf("The start failed at %s.\n", instance->startFailure.c_str());
    std::printf("Main instance creation failed, exiting...\n");
    // A back end may be running already: end at once, as every failure end
    // does, so the exit code is always this one.
    platform::EndProcess(1);
}

bool Client::LoadGraphicsFile() {
    gfxVersion = int32_t(app->sprites->Load(kGraphicsFile));
    // A file cut short (an interrupted copy or download; an empty one too)
    // or one of other bytes lacks pictures every screen needs, and the cure is
    // the same as for an old one: reinstalling.
    const bool cutShort = app->sprites->CutShort();
    if (gfxVersion == 0 && !cutShort) {
        startFailure = "the graphics file: velmora.gfx is missing";
        platform::ShowMessageBox("The graphics file velmora.gfx is missing.", "Load Error",
                                 platform::kMbOk | platform::kMbIconExclamation);
        return false;
    }
    if (cutShort)
        startFailure = "the graphics file: velmora.gfx is cut short";
    else if (gfxVersion <= SpriteStore::kOldestStamp)
        startFailure = "the graphics file: velmora.gfx has the old stamp " + std::to_string(gfxVersion);
    else if (const int missing = MissingNeededSprite(*app->sprites, *settings))
        startFailure = "the graphics file: velmora.gfx has no picture for sprite " + std::to_string(missing);
    else
        return true;
    platform::ShowMessageBox("The graphics file velmora.gfx is old - please reinstall your client.", "Load Error",
                             platform::kMbOk | platform::kMbIconExclamation);
    return false;
}

// Every control copies its style from its parent when it is added, so the
// root's style is the look of the whole GUI.
void Client::ApplyGuiStyle() {
    GUIControl* root = app->gui->root;
    root->arrowUpIcon = 5;
    root->arrowDownIcon = 6;
    root->arrowLeftIcon = 8;
    root->arrowRightIcon = 9;
    root->skin = settings->GetSkin();
    root->lightColor = settings->GetSkinHighlightColor();
    root->darkColor = settings->GetSkinShadowColor();
    root->fillColor = 0x00000000;   // transparent black
    root->textColor = 0xFFC8C8C8;   // opaque light grey
}

void Client::Run() {
    while (app->running)
        RunPass();
}

void Client::RunPass() {
    const uint32_t start = uint32_t(GetMilliseconds());

    ApplyPendingChanges();

    // GUI callbacks run in here.
    app->PumpMessages();
    while (app->HasEvents())
        HandleEvent(app->PopEvent());
    CollectScreenshots(false);

    // A game connection that is gone brings the login screen back and logs in
    // again with the stored account, so the character list returns by itself.
    if (!protocol->Poll() && game) {
        ReturnToMenu();
        protocol->Connect(0, loginHosts, loginPort);
    }

    if (menu)
        menu->Tick();
    else if (game)
        game->Update();

    DrawFrame();
    app->UpdateFps(true);

    // Read in every pass, so a change in the options dialog counts at once.
    const uint32_t elapsed = uint32_t(GetMilliseconds()) - start;
    if (const uint32_t wait = FrameWait(settings->GetFpsLimit(), elapsed))
        platform::SleepMs(wait);
}

void Client::ApplyPendingChanges() {
    // Taken whole first: a change may defer another, which waits for the next
    // pass instead of running in this loop.
    std::vector<std::function<void()>> changes;
    changes.swap(pendingChanges);
    for (std::function<void()>& change : changes)
        change();

    // Asked for by a button in the last pass; started here, outside any GUI
    // callback, since it takes over the window until it is done.
    if (patchRequested) {
        patchRequested = false;
        RunSelfUpdate(patchVersion);
    }
}

void Client::Defer(std::function<void()> change) {
    if (change)
        pendingChanges.push_back(std::move(change));
}

void Client::HandleEvent(const InputEvent& event) {
    if (event.type == InputEvent::Resize) {
        if (menu)
            menu->Layout();
        else if (game)
            game->LayoutChatArea();
        settings->SetWindowSize(event.a, event.b, event.c != 0);
    }
    // Key-down messages carry the key code in a, character messages 0, so
    // each check fires once per key press. Ctrl counts as it was when the key
    // went down: a quick tap may be over before this pass.
    if (event.type == InputEvent::KeyDown && game && !game->hotkeyMode && event.a == kSKey &&
        (app->IsKeyDown(platform::kVkControl) || (event.modifiers & InputEvent::kCtrlHeld)))
        RequestScreenshot();
    if (menu && event.type == InputEvent::KeyDown && event.a == platform::kVkReturn && !menu->IsDialogOpen())
        menu->OnLogin();
    if (game)
        game->HandleEvent(event);
}

void Client::DrawFrame() {
    // Nothing to draw on once the window is gone.
    if (app->windowLost)
        return;
    Graphics* graphics = app->graphics;
    if (!graphics->BeginScene())
        return;
    if (menu) {
        graphics->ClearScene(kMenuBackground);
        menu->DrawNotification();
    } else if (game) {
        graphics->ClearScene(kGameBackground);
        game->Draw();
    }
    app->gui->Update();
    if (game)
        StatusLine::Instance()->DrawMessages();
    // Ctrl+S reads the frame here, whole but not yet presented; a game
    // screen gone since the key takes its screenshot with it.
    if (screenshotArea && game)
        TakeScreenshot(*screenshotArea);
    screenshotArea.reset();
    graphics->EndScene();
}

int Client::FramePeriod(int fpsLimit) {
    if (fpsLimit < 1 || fpsLimit > 999)
        return 0;
    return int(std::ceil(double(1000.0f) / double(fpsLimit)));
}

uint32_t Client::FrameWait(int fpsLimit, uint32_t elapsed) {
    const int period = FramePeriod(fpsLimit);
    if (period == 0)
        return 0;
    // A pass that took the whole period or longer does not wait, and nothing
    // carries over to the next pass.
    const int32_t wait = int32_t(uint32_t(period) - elapsed);
    return wait >= 1 && wait <= 999 ? uint32_t(wait) : 0;
}

void Client::StartGame(bool welcome) {
    if (!menu || game)
        return;
    delete menu;
    menu = nullptr;
    game = new GameInterface(welcome);
    game->LayoutChatArea();
}

void Client::ReturnToMenu() {
    protocol->EndTrade();
    // The game screen writes its window layout into the options as it goes;
    // one save after that puts both on disk at once.
    delete game;
    game = nullptr;
    settings->Save();
    if (!menu)
        menu = new MainMenu();
    // Takes the character's name out of the title.
    app->SetTitle(kTitle, true);
}

void Client::Shutdown() {
    // The close request only queued the logout; the loop may end before the
    // pass that would have sent it.
    if (protocol)
        protocol->FlushRequests();
    JoinScreenshotThreads();
    settings->Save();
    DeleteCursorHandle(dragCursor);
    dragCursor = nullptr;
    delete menu;
    menu = nullptr;
    // The trade's window belongs to the GUI, which goes with the application
    // object below, while the protocol lives on.
    if (protocol)
        protocol->EndTrade();
    delete game;
    game = nullptr;
    if (optionsDialog) {
        optionsDialog->Close();
        delete optionsDialog;
        optionsDialog = nullptr;
    }
    delete aboutDialog;
    aboutDialog = nullptr;
    delete settings;
    settings = nullptr;
    delete app;
    app = nullptr;
}

void Client::OnCloseRequest() {
    Client* client = Instance();
    if (client->game && client->game->inventory) {
        for (int condition : kUnsafeConditions) {
            if (client->game->inventory->HasCondition(condition)) {
                QuitDialog::Instance()->Show();
                return;
            }
        }
    }
    // The pass in progress still runs its protocol poll, which sends the
    // logout over an open connection.
    client->protocol->SendLogout();
    client->app->running = false;
}

void Client::OnWindowLost() {
    Client* client = Instance();
    client->protocol->SendLogout();
    client->app->running = false;
}

void Client::SetCursor(int kind) {
    switch (kind) {
    case 1:
        app->SetCursor(1);
        break;
    case 2:
        app->UseCursor(dragCursor);
        break;
    case 3:
        app->SetCursor(4);
        break;
    case 4:
        app->SetCursor(5);
        break;
    default:
        break;
    }
}

void Client::StartStatusThread() {
    if (statusHost.empty())
        return;
    ServerStatus::Request request;
    request.host = statusHost;
    request.port = statusPort;
    request.path = kStatusPath;
    // Measured with a copy taken here, on the main thread, which owns the font.
    const int* advances = app && app->font ? app->font->advances : kBuiltInAdvances;
    std::copy(advances, advances + Font::kAdvanceCount, request.advances.begin());
    request.status = serverStatus;
    try {
        std::thread(&ServerStatus::Run, std::move(request)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the banner stays as it is until the next try.
    }
}

void Client::GetServerStatus(std::string& text, int32_t& lines) { serverStatus->Load(text, lines); }

void Client::RunPatcher(int32_t version) {
    patchRequested = true;
    patchVersion = version;
}

// The main loop's pass waits meanwhile: no input events are drained (they
// wait for it), no protocol poll, no screen tick, and a fixed 10 ms rest
// instead of the frame pacing. A patch that succeeds ends the process in
// here; one that fails has shown its box, and the pass goes on.
void Client::RunSelfUpdate(int32_t version) {
    PatcherDialog* patcher = new PatcherDialog(version);
    patcher->Open();
    while (patcher->Run() && app->running) {
        // Mouse and keys reach the dialog's "Cancel" through the window procedure.
        app->PumpMessages();
        Graphics* graphics = app->graphics;
        if (graphics->BeginScene()) {
            graphics->ClearScene(kGameBackground);
            if (menu)
                menu->DrawNotification();
            app->gui->Update();
            graphics->EndScene();
        }
        app->UpdateFps(true);
        platform::SleepMs(10);
    }
    delete patcher;
}

void Client::RequestScreenshot() {
    ScreenshotArea area;
    area.width = app->clientWidth;
    area.height = app->clientHeight;
    if (game && game->map && app->IsKeyDown(platform::kVkShift)) {
        const Map* map = game->map;
        area.x = map->viewX;
        area.y = map->viewY;
        area.width = Map::kViewColumns * map->tileWidth;
        area.height = Map::kViewRows * map->tileHeight;
    }
    if (area.width <= 0 || area.height <= 0)
        return;
    screenshotArea = area;
}

void Client::TakeScreenshot(const ScreenshotArea& area) {
    // A back end that cannot read the screen (DirectDraw) gives nothing.
    uint8_t* block = app->engine ? app->engine->ReadScreen(area.x, area.y, area.width, area.height) : nullptr;
    if (!block) {
        StatusLine::Instance()->SetText(kNoScreenshotText);
        return;
    }
    StatusLine::Instance()->SetText("Saving screenshot...");

    ScreenshotJob job;
    job.block.reset(block);
    job.width = area.width;
    job.height = area.height;
    job.folder = settings->GetScreenshotPath();
    try {
        screenshots.push_back(std::async(std::launch::async, &Client::ScreenshotThread, std::move(job)));
    } catch (const std::system_error&) {
        // No thread to be had: this screenshot is lost, the game goes on.
        StatusLine::Instance()->SetText(kNoScreenshotText);
    }
}

bool Client::ScreenshotThread(ScreenshotJob job) {
    std::vector<uint8_t> image = ScreenshotImage(job.block.get(), job.width, job.height);
    job.block.reset();

    std::tm now{};
    if (!platform::LocalTime(std::time(nullptr), now))
        return false;
    // Only the last level of the folder is made; when that is not enough, the
    // file cannot be written and the player is told.
    const std::string folder = job.folder + "/";
    platform::MakeDirectory(folder);
    const std::string name = ScreenshotFileName(folder, now, GetTicks());
    // Encoded in memory and written as the program's own files are: a full
    // disk or a short write leaves no cut picture under the name, and the
    // result says whether the file is there.
    std::vector<uint8_t> png;
    if (lodepng::encode(png, image, unsigned(job.width), unsigned(job.height)) != 0)
        return false;
    return platform::WriteFileSafely(name, png);
}

void Client::CollectScreenshots(bool wait) {
    for (auto it = screenshots.begin(); it != screenshots.end();) {
        if (!wait && it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        bool saved = false;
        try {
            saved = it->get();
        } catch (const std::bad_alloc&) {
            // No memory for the picture or its file: this screenshot is lost.
        }
        it = screenshots.erase(it);
        // The status line is the game screen's; after a logout the failure
        // has no one to tell.
        if (!saved && game)
            StatusLine::Instance()->SetText(kNoScreenshotText);
    }
}

void Client::JoinScreenshotThreads() { CollectScreenshots(true); }
