// Message boxes over a back end that keeps presenting, the way the client
// shows its "Networking Error" box in the middle of the game: a few frames are
// drawn and presented, and right behind the last present the platform's box
// comes up, made by the main thread while the back end's driver may still be
// busy with those frames. A closer thread presses OK as soon as the box
// exists.
//
//   boxes_over_frames <engine 1|2|3> <boxes> [unfinished] [unpresented]
//
// "unfinished" takes the application's before-box hook away again, so that
// boxes come up without the frames being finished first: the way to see the
// freeze the hook prevents. "unpresented" leaves every frame's EndScene out,
// so that nothing is presented: the way to see the driver's check of the
// presented frames fail. Prints "ready", then "box <n>" before each box and,
// once it is gone,
//   closed <n> answer <a> frames <f> seen <s> pressed <p>
// with the box's answer (1 for OK, 0 when it could not be shown), the frames
// the back end reports presented since the box before, and how many boxes
// the closer has found and pressed so far; at the end "frames <count>" (all
// the frames presented) and "ended". A box that never goes shows as the
// missing "closed" line. A frame whose BeginScene fails ends the run at once
// with "FAIL ..." and exit code 1: a run that presents nothing proves
// nothing.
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
// pixels to the display. False when the back end could not begin the scene,
// and so drew and presented nothing. Without `present` the frame is drawn but
// never ended.
bool DrawFrame(KEngine2& app, uint32_t frame, bool present) {
    GraphicsEngine* engine = app.engine;
    if (!engine->BeginScene())
        return false;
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
    if (present)
        engine->EndScene();
    return true;
}

// Presses OK of every box of kCaption as soon as it exists: the main thread
// is inside the box meanwhile and cannot. It counts the boxes it found and
// pressed, so that a box that went without it (or never came) shows.
class BoxCloser {
public:
    BoxCloser()
        : thread_([this] {
              int seenBox = 0;
              int pressedBox = 0;
              while (!stop_) {
                  // The number first: once it names a new box, the one before
                  // is destroyed, and the window found can only be the new one.
                  const int box = expected_.load();
                  HWND window = box > pressedBox ? ::FindWindowA("#32770", kCaption) : nullptr;
                  if (window) {
                      if (box != seenBox) {
                          seenBox = box;
                          ++seen_;
                      }
                      // Counted before the press: the main thread reads the
                      // count as soon as the box has gone.
                      ++pressed_;
                      if (::PostMessageA(window, WM_COMMAND, IDOK, 0))
                          pressedBox = box;
                      else
                          --pressed_;
                  }
                  ::Sleep(1);
              }
          }) {}
    ~BoxCloser() {
        stop_ = true;
        thread_.join();
    }

    // The main thread is about to ask for box number `box`.
    void Expect(int box) { expected_ = box; }
    int Seen() const { return seen_; }
    int Pressed() const { return pressed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> expected_{0};
    std::atomic<int> seen_{0};
    std::atomic<int> pressed_{0};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        Print("usage: boxes_over_frames <engine 1|2|3> <boxes> [unfinished] [unpresented]");
        return 2;
    }
    const int type = std::atoi(argv[1]);
    const int boxes = std::atoi(argv[2]);
    bool unfinished = false;
    bool unpresented = false;
    for (int i = 3; i < argc; ++i) {
        unfinished = unfinished || std::strcmp(argv[i], "unfinished") == 0;
        unpresented = unpresented || std::strcmp(argv[i], "unpresented") == 0;
    }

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

    // Frames drawn so far, which picks each one's picture; which of them
    // reached the screen only the back end knows.
    uint32_t frame = 0;
    const GraphicsEngine& engine = *app->engine;
    {
        BoxCloser closer;
        for (int box = 1; box <= boxes && app->running; ++box) {
            const uint64_t before = engine.FramesPresented();
            for (int i = 0; i < kFramesPerBox; ++i) {
                app->PumpMessages();
                if (!DrawFrame(*app, frame, !unpresented)) {
                    Print("FAIL BeginScene failed at frame %u, before box %d: nothing was presented", frame, box);
                    platform::EndProcess(1);
                }
                ++frame;
            }
            const uint64_t since = engine.FramesPresented() - before;
            Print("box %d", box);
            closer.Expect(box);
            const int answer = platform::ShowMessageBox("A networking error occured (#0, 1/2)", kCaption,
                                                        platform::kMbOk | platform::kMbIconExclamation);
            Print("closed %d answer %d frames %u seen %d pressed %d", box, answer, unsigned(since), closer.Seen(),
                  closer.Pressed());
        }
    }
    Print("frames %u", unsigned(engine.FramesPresented()));
    delete app;
    Print("ended");
    // As the client ends: at once, without racing threads the back end's
    // driver may leave behind.
    platform::EndProcess(0);
    return 0;
}
