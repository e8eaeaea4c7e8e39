// Buttons, texts, lines, check boxes and dialogs.
#include "engine/Font.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIText.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/DrawnText.h"

namespace {

// Each case builds its own button, and `fired` counts how many times the current case's button
// fired.
class ControlsTest : public GuiTest {
protected:
    // The button's action has no captures and reaches the counter only through actionContext,
    // which points at `fired`, so each firing adds one; callers reset `fired` first and remove the
    // button afterwards.
    GUIButton* MakeCountingButton(int x, int y, int w, int h) {
        GUIButton* button = Make<GUIButton>(x, y, w, h, 1);
        button->action = [](void* context) { ++*static_cast<int*>(context); };
        button->actionContext = &fired;
        return button;
    }
    int fired = 0;
};

TEST_F(ControlsTest, ButtonFiresOnlyForAClickThatEndsInside) {
    struct Step {
        // Any kind other than 'm' or 'd' is sent as a release.
        char kind;  // m move, d down, u up
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int fired;
    };
    // The button spans x 10..59 and y 10..29, so x 60 lies just past it. The cases show what the
    // test expects: a click is judged by the pointer's last move, not by the press or release
    // point. The case released at 200,200 still fires because the last move was at 20,20, and a
    // press with no move before it does not fire.
    const Case cases[] = {
        {"press and release inside", {{'m', 20, 20}, {'d', 20, 20}, {'u', 20, 20}}, 1},
        {"dragged out and released outside", {{'m', 20, 20}, {'d', 20, 20}, {'m', 200, 200}, {'u', 200, 200}}, 0},
        {"dragged out and back in", {{'m', 20, 20}, {'d', 20, 20}, {'m', 200, 200}, {'m', 21, 21}, {'u', 21, 21}}, 1},
        {"no move before the press", {{'d', 20, 20}, {'u', 20, 20}}, 0},
        {"released outside after the last move inside", {{'m', 20, 20}, {'d', 20, 20}, {'u', 200, 200}}, 1},
        {"pressed outside, released inside", {{'m', 200, 200}, {'d', 200, 200}, {'m', 20, 20}, {'u', 20, 20}}, 0},
        {"right edge is outside", {{'m', 60, 20}, {'d', 60, 20}, {'u', 60, 20}}, 0},
    };
    for (const Case& c : cases) {
        fired = 0;
        GUIButton* button = MakeCountingButton(10, 10, 50, 20);
        // Steps go straight to the manager's handlers, so each event lands at exactly the given
        // point.
        for (const Step& step : c.steps) {
            if (step.kind == 'm')
                gui().OnMouseMove(step.x, step.y);
            else if (step.kind == 'd')
                gui().OnMouseDown(step.x, step.y);
            else
                gui().OnMouseUp(step.x, step.y);
        }
        EXPECT_EQ(fired, c.fired) << c.name;
        // The button is removed after each case so the next case starts with only one button on
        // screen.
        gui().RemoveControl(button, true);
    }
}

TEST_F(ControlsTest, ADisabledOrHiddenButtonNeverFires) {
    // Each flag is tried on a fresh button, with a full click in the middle of it.
    for (uint32_t flag : {GUIControl::kDisabled, GUIControl::kHidden}) {
        fired = 0;
        GUIButton* button = MakeCountingButton(10, 10, 50, 20);
        button->SetFlag(flag);
        input.Click(20, 20);
        EXPECT_EQ(fired, 0);
        gui().RemoveControl(button, true);
    }
    // Disabled between press and release: it lets go at once, and a later
    // release, enabled again, does not fire it.
    GUIButton* button = MakeCountingButton(10, 10, 50, 20);
    input.Down(20, 20);
    // Disabling takes effect on the held button at once: `pressed` is already false before any
    // release arrives.
    button->SetFlag(GUIControl::kDisabled);
    EXPECT_FALSE(button->pressed);
    input.Up(20, 20);
    button->ClearFlag(GUIControl::kDisabled);
    // A second release after re-enabling checks that no press is still held from before.
    input.Up(20, 20);
    EXPECT_EQ(fired, 0);
}

TEST_F(ControlsTest, ButtonDrawsRaisedOrPushedWithItsCaptionCentred) {
    GUIButton* button = Make<GUIButton>(10, 10, 100, 25, 1);
    button->SetCaption("Close");
    // The caption's pixel width is taken from the app's font, so the centring check below does not
    // depend on the font in use.
    const int w = test.app->font->GetTextWidth("Close");
    struct Case {
        bool press;
        uint8_t style;
        uint32_t topLeft;
        int d;
    };
    // Each case gives the pressed state, the style, the colour expected on the top edge, and the
    // offset of the caption. Style 1 draws like a pressed button even without a press: dark top
    // edge and caption moved by 1.
    for (Case c : {Case{false, 0, kLight, 0}, Case{true, 0, kDark, 1}, Case{false, 1, kDark, 1}}) {
        button->style = c.style;
        if (c.press)
            input.Down(20, 20);
        Frame();
        // The first render call is the one-pixel top edge of the button, drawn light (0xff111111)
        // when raised and dark (0xff222222) when pushed.
        EXPECT_EQ(log().calls[0].text, "RenderRectangle(" + std::string(c.topLeft == kLight ? "0xff111111" : "0xff222222") +
                                           ", 10, 10, 100, 1)");
        // VisibleTexts keeps only the pass a viewer reads, while DrawnTexts counts every text
        // pass, outline copies included.
        const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
        ASSERT_EQ(texts.size(), 1u);
        // 50 is half the 100-pixel width, so the caption is centred horizontally. For example,
        // with w = 30 unpressed, x = 10 + 0 + 50 - 15 = 45, and pushed it is 46.
        EXPECT_EQ(texts[0].x, float(10 + c.d + 50 - w / 2));
        // 12 is the 25-pixel height halved and rounded down; the pushed offset d moves the caption
        // down as well as right.
        EXPECT_EQ(texts[0].y, float(10 + c.d + 12 - 8));
        // Releasing here leaves the button unpressed for the next case.
        if (c.press)
            input.Up(20, 20);
    }
    // Opaque black text is drawn without an outline.
    button->textColor = 0xFF000000;
    Frame();
    // Only one text pass is drawn, which shows that this colour skips the outline copies.
    EXPECT_EQ(DrawnTexts(log(), test.app->font->sheet).size(), 1u);
}

TEST_F(ControlsTest, TextAndLineDrawInTheirCurrentColours) {
    GUIText* text = Make<GUIText>(5, 6, 0, 0, 1);
    text->SetText("Name");
    GUILine* line = Make<GUILine>(10, 40, 80, 9, 2);
    // The colour is changed after the text was created and before drawing, so the frame must use
    // the current value.
    text->textColor = 0xFF00FF00;
    const std::vector<std::string> frame = Frame();
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Name");
    EXPECT_EQ(texts[0].color, 0xFF00FF00u);
    // The visible pass plus four more make five, the outline copies drawn around it.
    EXPECT_EQ(DrawnTexts(log(), test.app->font->sheet).size(), 5u) << "outlined";
    // The line is 9 high, yet it draws only two one-pixel rows: dark at its top row and light just
    // below it.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 10, 40, 80, 1)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff111111, 10, 41, 80, 1)"));
    (void)line;
}

// The plain box is drawn 15 x 15 at the control's corner, x and y 100..114.
TEST_F(ControlsTest, PlainCheckboxTogglesInItsCornerFramedOneAnywhere) {
    struct Case {
        bool framed;
        int x, y;
        bool toggles;
    };
    // With a 15-pixel box at 100,100, offsets 100..114 are inside and 115 is outside on either
    // axis. A framed checkbox toggles from anywhere in its 200 x 25 rectangle, as 250,105 shows.
    const Case cases[] = {
        {false, 100, 100, true},  {false, 114, 114, true},  {false, 115, 100, false},
        {false, 100, 115, false}, {false, 250, 105, false}, {true, 250, 105, true},
        {true, 100, 100, true},
    };
    for (const Case& c : cases) {
        GUICheckbox* box = Make<GUICheckbox>(100, 100, 200, 25, 1);
        box->framed = c.framed;
        int clicks = 0;
        // The two int arguments are ignored; only the count of calls matters.
        box->clickCallback = [](void* context, int, int) { ++*static_cast<int*>(context); };
        box->clickContext = &clicks;
        // The check flips on the press itself, with no release sent.
        gui().OnMouseDown(c.x, c.y);
        EXPECT_EQ(box->checked, c.toggles) << c.framed << " " << c.x << "," << c.y;
        // The callback fires on every press, including those that miss the plain box and leave
        // `checked` unchanged.
        EXPECT_EQ(clicks, 1) << "the click callback fires on every press inside";
        gui().RemoveControl(box, true);
    }
}

TEST_F(ControlsTest, CheckboxDrawsItsBoxFilledWhenChecked) {
    GUICheckbox* box = Make<GUICheckbox>(100, 100, 200, 25, 1);
    box->checked = true;
    // The check fill sits one pixel inside the 15 x 15 box: 101,101 and 13 x 13.
    EXPECT_TRUE(Drew(Frame(), "RenderRectangle(0x80808080, 101, 101, 13, 13)"));
    box->framed = true;
    box->checked = false;
    const std::vector<std::string> frame = Frame();
    // A framed checkbox starts its drawing with the dark top line across the whole control.
    EXPECT_EQ(frame[0], "RenderRectangle(0xff222222, 100, 100, 200, 1)");
    // In framed mode the box's top line moves to 110,105; 105 is 100 + (25 - 15) / 2, which
    // centres the box vertically.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 110, 105, 15, 1)"));
    // The fill is not drawn while unchecked.
    EXPECT_FALSE(Drew(frame, "RenderRectangle(0x80808080, 111, 106, 13, 13)"));
}

// Dialogs -----------------------------------------------------------------

TEST_F(ControlsTest, DialogDragsByItsTitleBarAndStaysInsideTheWindow) {
    GUIDialog* dialog = Make<GUIDialog>(100, 100, 200, 150, 1);
    dialog->SetTitle("Options");
    // The sixth argument makes the button a child of the dialog, so it must move along with it.
    GUIButton* child = Make<GUIButton>(110, 130, 50, 20, 2, dialog);

    // The release after this press must leave the dialog where it was.
    input.Down(150, 119);  // oy 19: below the title bar
    input.Move(170, 139);
    input.Up(170, 139);
    EXPECT_EQ(dialog->x, 100);

    input.Down(150, 118);  // oy 18: in the title bar
    input.Move(170, 128);
    // A drag of +20,+10 moves the dialog to 120,110, and its child moves the same way from 110,130
    // to 130,140.
    EXPECT_EQ((std::vector<int>{dialog->x, dialog->y, child->x, child->y}), (std::vector<int>{120, 110, 130, 140}));
    // The unclamped target is 120 + 730, 110 - 178, that is 850,-68. It is held to 600,0, the
    // right limit being 600 for a 200-wide dialog and the top limit 0.
    input.Move(900, -50);  // towards the top-right corner
    EXPECT_EQ((std::vector<int>{dialog->x, dialog->y}), (std::vector<int>{600, 0}));
    // Releasing anywhere ends the drag, so the move after it leaves x at 600.
    input.Up(2000, 2000);  // released far outside: the drag ends
    input.Move(300, 300);
    EXPECT_EQ(dialog->x, 600);
}

TEST_F(ControlsTest, DialogWithoutTitleDragsFromAnywhereEvenThroughItsButtons) {
    GUIDialog* dialog = Make<GUIDialog>(100, 100, 200, 150, 1);
    // With no title set, a press on this child button still starts a drag of the whole dialog.
    Make<GUIButton>(110, 200, 50, 20, 2, dialog);
    input.Down(120, 210);
    input.Move(130, 220);
    // A +10,+10 drag moves x from 100 to 110.
    EXPECT_EQ(dialog->x, 110);
    input.Up(130, 220);
}

TEST_F(ControlsTest, DialogResizesFromTheCornerOrTheBottomEdgeWithinItsLimits) {
    struct Case {
        const char* name;
        uint32_t flags;
        // The press offsets are relative to the dialog's corner at 100,100.
        int pressX, pressY;  // offsets inside the 200 x 150 dialog
        int width, height;   // after moving the mouse 30 right and 40 down
    };
    const Case cases[] = {
        {"corner resizes the width only", GUIControl::kResizeWidth | GUIControl::kResizeHeight, 195, 145, 230, 150},
        {"bottom strip resizes the height only", GUIControl::kResizeWidth | GUIControl::kResizeHeight, 100, 145,
         200, 190},
        {"width capped at the maximum", GUIControl::kResizeWidth, 195, 145, 220, 150},
        {"no flag, no resize", 0, 195, 145, 200, 150},
    };
    for (const Case& c : cases) {
        GUIDialog* dialog = Make<GUIDialog>(100, 100, 200, 150, 1);
        dialog->SetTitle("Market");
        dialog->SetFlag(c.flags);
        // The second limit is the one that caps the width: in the "capped" case it is 220, and a
        // +30 drag stops there.
        dialog->SetSizeLimits(100, std::string(c.name).find("capped") != std::string::npos ? 220 : 400, 100, 400);
        input.Down(100 + c.pressX, 100 + c.pressY);
        input.Move(130 + c.pressX, 140 + c.pressY);
        input.Up(130 + c.pressX, 140 + c.pressY);
        EXPECT_EQ((std::vector<int>{dialog->width, dialog->height}), (std::vector<int>{c.width, c.height})) << c.name;
        // Each case deletes its dialog so the presses of the next case cannot reach it.
        gui().RemoveControl(dialog, true);
    }
}

// The grip a resizable window draws along its bottom (two bevel lines and a
// band, inside the frame) is where a press resizes it: not the frame's last
// rows or side columns under it, and its right end resizes both ways.
TEST_F(ControlsTest, ADialogResizesOnlyFromItsGripAsDrawn) {
    // Mode 2 is the grip band, rows 138..147 from column 2 to 187. Mode 1 is its right end,
    // columns 188..197. Mode 0 covers the line above, the bottom two frame rows and the two-pixel
    // side columns.
    const struct {
        int ox, oy;  // inside the 200 x 150 dialog
        int mode;
    } cases[] = {
        {100, 137, 0},  // the line over the grip
        {100, 138, 2},  // the grip's top bevel line
        {100, 147, 2},  // the band's last line
        {100, 148, 0},  // the frame's bottom lines
        {100, 149, 0}, {1, 140, 0},    // the frame's left column
        {2, 140, 2},    {187, 140, 2}, {188, 140, 1},  // the grip's right end
        {197, 147, 1},  {198, 140, 0},  // the frame's right column
    };
    for (const auto& c : cases) {
        GUIDialog* dialog = Make<GUIDialog>(100, 100, 200, 150, 1);
        // A title is set so that a press outside the title bar does not start a drag, as it would
        // on an untitled dialog.
        dialog->SetTitle(" ");
        dialog->SetFlag(GUIControl::kResizeWidth | GUIControl::kResizeHeight);
        dialog->SetSizeLimits(100, 400, 100, 400);
        // The mode is first asked for directly, then checked again after a real press, which must
        // store that same mode in resizeMode.
        EXPECT_EQ(dialog->ResizeModeAt(100 + c.ox, 100 + c.oy), c.mode) << c.ox << "," << c.oy;
        input.Down(100 + c.ox, 100 + c.oy);
        EXPECT_EQ(dialog->resizeMode, c.mode) << c.ox << "," << c.oy;
        // The release ends the resize before the dialog is deleted.
        input.Up(100 + c.ox, 100 + c.oy);
        gui().RemoveControl(dialog, true);
    }
}

TEST_F(ControlsTest, DialogDrawsItsTitleBarAndTheLightLineOnlyWhenTallEnough) {
    GUIDialog* dialog = Make<GUIDialog>(10, 20, 200, 19, 1);
    dialog->SetTitle("Trade");
    std::vector<std::string> frame = Frame();
    // On a dialog 19 high at y 20, the dark line at y 38 is its last row, and the translucent
    // title band is inset 2 pixels at 12,22 and is 196 x 16.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff222222, 10, 38, 200, 1)"));
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0x23000000, 12, 22, 196, 16)"));
    // The light line would fall at y 39, one row past a 19-high dialog, so it is left out.
    EXPECT_FALSE(Drew(frame, "RenderRectangle(0xff111111, 12, 39, 196, 1)"));
    dialog->height = 20;
    // At height 20, row 39 is inside the dialog and the light line appears.
    EXPECT_TRUE(Drew(Frame(), "RenderRectangle(0xff111111, 12, 39, 196, 1)"));
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 1u);
    // The title is drawn in 0xFFDCDCDC.
    EXPECT_EQ(texts[0].color, 0xFFDCDCDCu);
}

}  // namespace
