/*
 * Computes the client size the window opens with: the saved size, cut to the room the work area
 * leaves once the frame is added, yet never below the drag minimum less the frame, nor below one
 * pixel. When either axis comes out smaller than saved, the window is moved to the work area's
 * top-left corner.
 */
#include "engine/WindowFit.h"

#include <algorithm>

WindowFit FitWindowToWorkArea(int clientWidth, int clientHeight, const IntRect& frame, const IntRect& workArea,
                              int minWidth, int minHeight) {
    // In 64 bits: the saved numbers are whatever the options file held.
    const int64_t frameWidth = int64_t(frame.right) - frame.left;
    const int64_t frameHeight = int64_t(frame.bottom) - frame.top;
    const int64_t roomWidth = int64_t(workArea.right) - workArea.left - frameWidth;
    const int64_t roomHeight = int64_t(workArea.bottom) - workArea.top - frameHeight;
    const int64_t fewestWidth = std::max<int64_t>(1, minWidth - frameWidth);
    const int64_t fewestHeight = std::max<int64_t>(1, minHeight - frameHeight);
    // With a frame of 16 by 39 and a 1920 by 1040 work area, the room is 1904 by 1001, so a saved
    // 1024 by 1200 becomes 1024 by 1001.
    const int64_t width = std::max(fewestWidth, std::min<int64_t>(clientWidth, roomWidth));
    const int64_t height = std::max(fewestHeight, std::min<int64_t>(clientHeight, roomHeight));

    WindowFit fit;
    fit.clientWidth = int(width);
    fit.clientHeight = int(height);
    // A size raised to the minimum does not count as cut.
    fit.placed = width < clientWidth || height < clientHeight;
    if (fit.placed) {
        fit.left = workArea.left;
        fit.top = workArea.top;
    }
    return fit;
}
