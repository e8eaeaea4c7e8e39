// The main window's size at start-up: a saved size that the screen cannot
// hold is cut to the work area, frame included.
#include <gtest/gtest.h>

#include <climits>

#include "engine/WindowFit.h"

namespace {

// A frame 8 pixels wide with a 23-pixel caption, and the work area of a
// 1280 x 1024 screen with a 30-pixel task bar at the bottom.
const IntRect kFrame = {-8, -31, 8, 8};
const IntRect kWorkArea = {0, 0, 1280, 994};
const int kMinWidth = 750;
const int kMinHeight = 580;

struct FitCase {
    const char* name;
    int savedWidth, savedHeight;
    IntRect workArea;
    WindowFit expected;
};

TEST(WindowFit, TheWholeWindowFitsTheWorkArea) {
    const FitCase cases[] = {
        {"a size that fits stays, placed by the system", 1000, 700, kWorkArea, {1000, 700, false, 0, 0}},
        {"exactly the work area less the frame stays", 1264, 955, kWorkArea, {1264, 955, false, 0, 0}},
        {"1600 x 1200 saved on a 1280 x 1024 screen", 1600, 1200, kWorkArea, {1264, 955, true, 0, 0}},
        {"too wide only: the height stays", 2560, 700, kWorkArea, {1264, 700, true, 0, 0}},
        {"too high only: the width stays", 1000, 1440, kWorkArea, {1000, 955, true, 0, 0}},
        {"a work area away from the origin places the window in it", 1600, 1200, {-1280, 40, 0, 1064},
         {1264, 985, true, -1280, 40}},
        {"huge numbers from a hand-edited file", INT_MAX, INT_MAX, kWorkArea, {1264, 955, true, 0, 0}},
        {"a work area smaller than the smallest window: the smallest", 1000, 700, {0, 0, 640, 480},
         {734, 541, true, 0, 0}},
        {"nothing or less saved: the smallest window", 0, -5, kWorkArea, {734, 541, false, 0, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit fit = FitWindowToWorkArea(c.savedWidth, c.savedHeight, kFrame, c.workArea, kMinWidth,
                                                  kMinHeight);
        EXPECT_EQ(fit.clientWidth, c.expected.clientWidth);
        EXPECT_EQ(fit.clientHeight, c.expected.clientHeight);
        EXPECT_EQ(fit.placed, c.expected.placed);
        if (c.expected.placed) {
            EXPECT_EQ(fit.left, c.expected.left);
            EXPECT_EQ(fit.top, c.expected.top);
        }
    }
}

}  // namespace
