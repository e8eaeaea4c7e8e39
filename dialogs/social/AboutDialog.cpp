/*
 * Shows a fixed 342 x 230 About box centred on the window. It holds version, build, maker, web
 * address and font notice lines, and a credits line that scrolls right to left through a clipped
 * strip. Open builds the frame and its Close button and hooks Draw in as the frame's draw
 * callback, with the module as context. Draw reads the frame's position on every call, so the text
 * follows the box, and takes the credits' scroll offset from CreditsOffset using the ticks since
 * openTick.
 */
#include "dialogs/social/AboutDialog.h"

#include <algorithm>

#include "client/Client.h"
#include "client/ClientInfo.h"
#include "engine/Clock.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"

namespace {

const uint32_t kTextColor = 0xFFC0C0C0;  // silver
const uint32_t kDimColor = 0xFF969696;   // the web address, a little darker

void OnCloseClicked(void* module) { static_cast<AboutDialog*>(module)->Close(); }

}  // namespace

// The tick is also taken here, so a Draw that runs before Open still measures from a real starting
// time.
AboutDialog::AboutDialog() : openTick(GetTicks()) {
    app = Client::Instance()->app;
    gui = app ? app->gui : nullptr;
}

std::string AboutDialog::VersionLine() { return std::string("Client version ") + kClientVersion; }

// The compiler's date reads like "Jun 28 2016".
std::string AboutDialog::BuildLine() { return std::string("Built on ") + __DATE__ + " at " + __TIME__; }

void AboutDialog::Open() {
    DialogHelper dialog(gui, kDialogId);
    // Its top 110 pixels above the middle of the window, not 115.
    GUIDialog* frame = dialog.OpenFromCentre("About", -171, -110, 342, 230);
    // Nothing is wired when no frame comes back, so the draw callback and openTick keep their old
    // values.
    if (!frame)
        return;
    // Each opening restarts the credits from their first position.
    openTick = GetTicks();
    frame->drawCallback = &AboutDialog::Draw;
    frame->drawContext = this;
    dialog.AddButton(kCloseButtonId, "Close", &OnCloseClicked, this, 99, 195, 120, 25);
    dialog.SetEnterButton(kCloseButtonId);
}

void AboutDialog::Close() { DialogHelper(gui, kDialogId).Close(); }

// The offset grows by one pixel every kScrollPeriod ticks and wraps after span pixels, the
// distance for the text to enter at the right edge and leave past the left one. With a 400-pixel
// text in the 342-wide box, span is 722, so the offset runs from 0 to 721 and then restarts at 0.
int AboutDialog::CreditsOffset(uint64_t elapsed, int textWidth, int dialogWidth) {
    // At least one pixel: an empty line in a narrow box must not divide by 0.
    const uint64_t span = uint64_t(std::max(1, textWidth + dialogWidth - 20));
    return int((elapsed % (span * kScrollPeriod)) / kScrollPeriod);
}

void AboutDialog::Draw(void* context) {
    AboutDialog* about = static_cast<AboutDialog*>(context);
    const DialogHelper dialog(about->gui, kDialogId);
    const GUIControl* frame = dialog.Dialog();
    Graphics* graphics = about->app ? about->app->graphics : nullptr;
    // Nothing is drawn once the dialog has closed or when there is no graphics object.
    if (!frame || !graphics)
        return;
    const int x = frame->x;
    const int y = frame->y;
    const int w = frame->width;
    dialog.DrawPanelBox(x + 10, y + 28, w - 20, 124);
    dialog.DrawPanelBox(x + 10, y + 162, w - 20, 25);

    const struct {
        std::string text;
        int dy;
        uint32_t color;
    } lines[] = {
        {VersionLine(), 35, kTextColor},      {BuildLine(), 50, kTextColor},
        {kAboutMaker, 75, kTextColor},        {kAboutWebAddress, 90, kDimColor},
        {kAboutFontNotice, 115, kTextColor},  {kAboutFontTrademark, 130, kTextColor},
    };
    for (const auto& line : lines)
        graphics->RenderText(line.text, x + 20, y + line.dy, line.color, true);

    // Without a font the width counts as 0, so the span is just the box width less 20.
    const int width = about->app->font ? about->app->font->GetTextWidth(kAboutCredits) : 0;
    const int offset = CreditsOffset(uint64_t(GetTicks()) - about->openTick, width, w);
    // The clip lies one pixel inside the lower panel box drawn above, so the scrolling text never
    // paints over its border.
    ClipRect clip;
    clip.left = float(x + 11);
    clip.top = float(y + 167);
    clip.right = float(x + w - 12);
    clip.bottom = float(y + 182);
    graphics->EnableClipper(clip);
    graphics->RenderText(kAboutCredits, x + w - 20 - offset, y + 167, kTextColor, true);
    graphics->DisableClipper();
}
