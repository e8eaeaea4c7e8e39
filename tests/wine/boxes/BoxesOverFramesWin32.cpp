// Message boxes over a back end that keeps presenting, the way the client
// shows its "Networking Error" box in the middle of the game: a few frames are
// drawn and presented, and right behind the last present the platform's box
// comes up, made by the main thread while the back end's driver may still be
// busy with those frames. A watcher thread presses OK as soon as the box
// exists.
//
//   boxes_over_frames <engine 1|2|3> <boxes> [unfinished]
//
// "unfinished" takes the application's before-box hook away again, so that
// boxes come up without the frames being finished first: the way to see the
// freeze the hook prevents. Prints "ready", then "box <n>" before each box
// and "closed <n> <answer>" once it is gone, and at the end "frames <count>"
// and "ended". A box that never goes shows as the missing "closed" line.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Clock.h"
#include "engine/GraphicsEngine.h"
#include "engine/KEngine2.h"
#include "platform/Platform.h"
#include "platform/Win32.h"

namespace {

const char kCaption[] = "Velmora Box Test";
// Frames before each box: enough to fill the driver's queue of presents.
const int kFramesPerBox = 3;
// Translucent quarter-window rectangles a frame: a busy screen's overdraw, so
// that the driver's thread is still drawing and presenting earlier frames when
// the main thread has handed on the last one. (Far fewer let the driver catch
// up before the box is made, far more keep it drawing rather than presenting.)
const uint32_t kLayers = 8;

void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// A new picture every frame, so that every present moves a whole window of
// pixels to the display.
void DrawFrame(KEngine2& app, uint32_t frame) {
    GraphicsEngine* engine = app.engine;
    if (!engine->BeginScene())
        return;
    engine->ClearScene(0xFF000000u | (frame * 0x050301u & 0xFFFFFFu));
    const uint32_t width = uint32_t(app.clientWidth);
    const uint32_t height = uint32_t(app.clientHeight);
    for (uint32_t i = 0; i < kLayers; ++i)
        engine->RenderRectangle(0x80000000u | ((frame + i) * 0x0A1B2Cu & 0xFFFFFFu),
                                float((frame * 37 + i * 53) % (width / 2)),
                                float((frame * 29 + i * 31) % (height / 2)), float(width / 2), float(height / 2), 0,
                                false);
    engine->RenderTriangle(0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0, 0, float(width), 0, float(frame % width),
                           float(height));
    engine->EndScene();
}

// Presses OK of every box of kCaption as soon as it exists: the main thread
// is inside the box meanwhile and cannot.
class BoxCloser {
public:
    BoxCloser()
        : thread_([this] {
              HWND last = nullptr;
              while (!stop_) {
                  HWND box = ::FindWindowA("#32770", kCaption);
                  if (box && box != last) {
                      ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                      last = box;
                  }
                  ::Sleep(1);
              }
          }) {}
    ~BoxCloser() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        Print("usage: boxes_over_frames <engine 1|2|3> <boxes> [unfinished]");
        return 2;
    }
    const int type = std::atoi(argv[1]);
    const int boxes = std::atoi(argv[2]);
    const bool unfinished = argc > 3 && std::strcmp(argv[3], "unfinished") == 0;

    GetTicks();
    KEngine2* app = new KEngine2();
    app->SetSize(1200, 900);
    app->SetTitle("Velmora Box Test Window", true);
    if (!app->CreateMainWindow(false)) {
        Print("no-window %s", app->windowFailure.c_str());
        return 1;
    }
    if (!app->CreateGraphicsEngine(type)) {
        Print("no-engine %s", app->engineFailure.c_str());
        return 1;
    }
    if (unfinished)
        platform::SetBeforeMessageBox(nullptr);
    Print("ready");

    uint32_t frame = 0;
    {
        BoxCloser closer;
        for (int box = 1; box <= boxes && app->running; ++box) {
            for (int i = 0; i < kFramesPerBox; ++i) {
                app->PumpMessages();
                DrawFrame(*app, frame++);
            }
            Print("box %d", box);
            const int answer = platform::ShowMessageBox("A networking error occured (#0, 1/2)", kCaption,
                                                        platform::kMbOk | platform::kMbIconExclamation);
            Print("closed %d %d", box, answer);
        }
    }
    Print("frames %u", frame);
    delete app;
    Print("ended");
    // As the client ends: at once, without racing threads the back end's
    // driver may leave behind.
    platform::EndProcess(0);
    return 0;
}
