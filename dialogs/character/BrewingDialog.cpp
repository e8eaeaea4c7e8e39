/*
 * Runs the brewing window. Open takes each server state, builds the window through Build when it
 * is missing and sets the controls after inProgress. The frame's draw callback Draw then picks the
 * idle view (size boxes and amount) or the brewing view (potion, ingredient slots and heat
 * overlay). SizeBox alone decides where the size boxes sit, so DrawIdle, HitTest and SizeBoxAt all
 * agree on each box's place. The heat fade works only because Open records previousHeat and
 * heatChangedAt before it replaces heat. The buttons only send requests through the protocol; the
 * state changes arrive with the server's next message.
 */
#include "dialogs/character/BrewingDialog.h"

#include <string>

#include "client/Client.h"
#include "client/TextUtils.h"
#include "dialogs/character/RecipesDialog.h"
#include "engine/Clock.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"

namespace {

constexpr uint32_t kLabelColor = 0xFFC8C8C8;
constexpr uint32_t kHintColor = 0xFF808080;
constexpr uint32_t kHeatRed = 0x8B;  // red 139, green and blue 0; the alpha comes from the heat
constexpr int kBoxSize = 40;
constexpr int kSizeBoxLeft = 120;
constexpr int kSizeBoxStep = 55;
// Shared by the size boxes and the brewing view's slots, so both rows sit 40 pixels below the
// dialog's top. With kBoxSize and the steps this leaves 15 pixels between size boxes and 10
// between ingredient boxes.
constexpr int kSlotTop = 40;
constexpr int kIngredientLeft = 90;
constexpr int kIngredientStep = 50;
constexpr int kIngredientBoxes = 6;

Protocol* GetProtocol() { return Client::Instance()->protocol; }

}  // namespace

// Takes the engine and its GUI from the client once; every later method works through these two
// pointers.
BrewingDialog::BrewingDialog() {
    app = Client::Instance()->app;
    gui = app->gui;
    lifecycle::Note("BrewingDialog");
}

BrewingDialog::~BrewingDialog() { lifecycle::Note("~BrewingDialog"); }

// Worked: heat going from 20 to 80 with elapsed 250 gives target 204, start 51 and value 204 + (51
// - 204) * 250 / 500 = 127.5, so alpha 127. At elapsed 0 the value is the old 51, and from 500 on
// it is 204. Heat above 100 clamps to 255 and negative results to 0.
int BrewingDialog::HeatAlpha(int heatNow, int heatBefore, uint32_t elapsed) {
    // In this order the products stay exact: 20 % is alpha 51, 80 % 204.
    const double target = heatNow * 255.0 / 100.0;
    double value = target;
    if (elapsed < kHeatFadeMs) {
        const double start = heatBefore * 255.0 / 100.0;
        value = target + (start - target) * double(kHeatFadeMs - elapsed) / double(kHeatFadeMs);
    }
    if (value >= 255.0)
        return 255;
    return value > 0 ? int(value) : 0;
}

PixelRect BrewingDialog::SizeBox(int dialogX, int dialogY, int size, int chosenSize) {
    // Size 3 in a dialog at (0, 0) has left 120 + 55 * 2 = 230 and top 40; when it is the chosen
    // size, the box starts at (231, 41).
    const int shift = size == chosenSize ? 1 : 0;
    return PixelRect::Sized(dialogX + kSizeBoxLeft + kSizeBoxStep * (size - 1) + shift, dialogY + kSlotTop + shift,
                            kBoxSize, kBoxSize);
}

// Boxes lie 15 pixels apart and the one-pixel shift does not close that gap, so at most one box
// holds a point; points in the gaps answer 0.
int BrewingDialog::SizeBoxAt(int dialogX, int dialogY, int chosenSize, int x, int y) {
    for (int size = 1; size <= kSizes; ++size)
        if (SizeBox(dialogX, dialogY, size, chosenSize).Contains(x, y))
            return size;
    return 0;
}

void BrewingDialog::Build() {
    DialogHelper dialog(gui, kDialogId);
    // A null frame leaves nothing to wire, so the callbacks and controls below are skipped.
    GUIDialog* frame = dialog.OpenFromCentre("Brewing", -200, -150, 400, 300);
    if (!frame)
        return;
    // The frame draws through Draw with this module as its context, so the module must outlive the
    // open dialog.
    frame->drawCallback = &BrewingDialog::Draw;
    frame->drawContext = this;
    dialog.AddButton(0, "View learned recipes...", &BrewingDialog::ViewRecipes, this, 11, 219, 378, 25);
    GUITextbox* amountBox = new GUITextbox();
    amountBox->id = kAmountBox;
    dialog.Add(amountBox, 120, 90, 260, 25);
    // Finish sits on the same rectangle as Begin and starts hidden; UpdateControls shows exactly
    // one of the two.
    dialog.AddButton(kBeginButton, "Begin Brewing", &BrewingDialog::BeginBrewing, this, 20, 170, 360, 25);
    if (GUIButton* finish =
            dialog.AddButton(kFinishButton, "Finish Brewing", &BrewingDialog::FinishBrewing, this, 20, 170, 360, 25))
        finish->SetFlag(GUIControl::kHidden);
    dialog.Add(new GUILine(), 7, 255, 386, 1);
    dialog.AddButton(kCloseButton, "Close", &BrewingDialog::CloseButton, this, 140, 265, 120, 25);
}

void BrewingDialog::Open(bool brewing, int size, int potions, int newHeat, const Ingredients& newIngredients) {
    if (!gui->FindControl(kDialogId))
        Build();
    // Only a real change restarts the fade; a repeated heat lets the running fade go on. A change
    // during a fade starts over from the old heat value itself, not from the alpha drawn at that
    // moment.
    if (newHeat != heat) {
        previousHeat = heat;
        heatChangedAt = GetTicks();
    }
    inProgress = brewing;
    potionSize = size;
    amount = potions;
    heat = newHeat;
    ingredients = newIngredients;
    // Runs on every message, so the buttons follow inProgress even when the dialog was already
    // open.
    UpdateControls();
}

void BrewingDialog::UpdateControls() {
    DialogHelper dialog(gui, kDialogId);
    auto show = [&](int32_t id, bool shown) {
        if (GUIControl* control = dialog.Find<GUIControl>(id)) {
            if (shown)
                control->ClearFlag(GUIControl::kHidden);
            else
                control->SetFlag(GUIControl::kHidden);
        }
    };
    show(kBeginButton, !inProgress);
    show(kAmountBox, !inProgress);
    show(kFinishButton, inProgress);
    // While a brew runs the dialog cannot be closed by its own button.
    if (GUIControl* close = dialog.Find<GUIControl>(kCloseButton)) {
        if (inProgress)
            close->SetFlag(GUIControl::kDisabled);
        else
            close->ClearFlag(GUIControl::kDisabled);
    }
}

void BrewingDialog::Close() {
    lifecycle::Note("BrewingDialog::Close");
    DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
    // The heat fields stay; only the ingredients are emptied, and the next Open replaces every
    // field anyway.
    ingredients.clear();
}

bool BrewingDialog::HitTest(int x, int y) {
    // The box drawn at the press point itself: the mouse may have left the
    // box it hovered at the last frame before the press, and that box is not
    // what the player pressed.
    const GUIControl* dialog = gui->FindControl(kDialogId);
    if (!dialog || inProgress)
        return false;
    // The dialog's x and y are its top-left corner, the same origin Draw passes to DrawIdle, so
    // the press finds the box where it was drawn.
    const int size = SizeBoxAt(dialog->x, dialog->y, potionSize, x, y);
    if (size <= 0)
        return false;
    // Only the local choice changes here; BeginBrewing sends it later.
    potionSize = size;
    return true;
}

bool BrewingDialog::DropTarget(int x, int y) { return DialogHelper(gui, kDialogId).IsOnTopInside(x, y); }

// --- Drawing ---

void BrewingDialog::DrawEdges(int x, int y, int width, int height, bool sunken, uint32_t fill) {
    const GUIControl* root = gui->root;
    if (!root || !app->graphics)
        return;
    // Sunken: dark top and left edges, light bottom and right; raised the reverse.
    const uint32_t topLeft = sunken ? root->darkColor : root->lightColor;
    const uint32_t bottomRight = sunken ? root->lightColor : root->darkColor;
    app->graphics->RenderBox(x, y, width, height, topLeft, bottomRight, fill);
}

void BrewingDialog::DrawSlot(int x, int y, int spriteId, int count) {
    Graphics* graphics = app->graphics;
    if (!graphics)
        return;
    // Ids come from the server: the store answers null beyond its range.
    if (Sprite* sprite = app->sprites ? app->sprites->GetSprite(spriteId) : nullptr)
        graphics->RenderSprite(sprite, x + 4, y + 4);
    // Right-aligned: a count "12" whose text is 14 pixels wide starts at x + 22.
    const std::string text = std::to_string(count);
    graphics->RenderText(text, x + 36 - app->TextWidth(text), y + 25, kLabelColor, true);
}

// Draw has already checked the graphics pointer before it calls here.
void BrewingDialog::DrawIdle(int x, int y) {
    Graphics* graphics = app->graphics;
    graphics->RenderText("Potion size:", x + 20, y + 51, kLabelColor, true);
    graphics->RenderText("Amount:", x + 20, y + 93, kLabelColor, true);
    // A box under another window is not hovered.
    hoveredSize = gui->IsOnTop(kDialogId, gui->mouseX, gui->mouseY)
                      ? SizeBoxAt(x, y, potionSize, int(gui->mouseX), int(gui->mouseY))
                      : 0;
    for (int size = 1; size <= kSizes; ++size) {
        // The chosen size is pressed in: sunken, and SizeBox places it lower.
        const PixelRect box = SizeBox(x, y, size, potionSize);
        DrawEdges(box.left, box.top, box.Width(), box.Height(), size == potionSize);
        // Size 2, for example, draws sprite 1931 + 6 = 1937.
        if (Sprite* potion = app->sprites ? app->sprites->GetSprite(kPotionSprites + 3 * size) : nullptr)
            graphics->RenderSprite(potion, box.left + 4, box.top + 4);
    }
    graphics->RenderText("Make sure you have learned the appropiate recipe and have", x + 20, y + 125, kHintColor,
                         true);
    graphics->RenderText("enough ingredients before starting to brew the potions!", x + 20, y + 140, kHintColor,
                         true);
}

void BrewingDialog::DrawBrewing(int x, int y, int width) {
    Graphics* graphics = app->graphics;
    // The potion slot shows the chosen size's sprite with amount, the number of potions, as its
    // count.
    DrawEdges(x + 20, y + kSlotTop, kBoxSize, kBoxSize, true);
    DrawSlot(x + 20, y + kSlotTop, kPotionSprites + 3 * potionSize, amount);
    graphics->RenderText("+", x + 72, y + 52, kLabelColor, true);
    for (int box = 0; box < kIngredientBoxes; ++box)
        DrawEdges(x + kIngredientLeft + kIngredientStep * box, y + kSlotTop, kBoxSize, kBoxSize, true);
    // More than six ingredients go on at the same step, past the boxes.
    int slot = 0;
    // The map is ordered by item id, so the slots follow ascending ids, not the order in which the
    // items were dropped in.
    for (const auto& [id, count] : ingredients)
        DrawSlot(x + kIngredientLeft + kIngredientStep * slot++, y + kSlotTop, id, count);

    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
    const uint32_t alpha = uint32_t(HeatAlpha(heat, previousHeat, GetTicks() - heatChangedAt));
    // Alpha 127 gives the fill 0x7F00008B: the alpha goes in the top byte, above the fixed red.
    DrawEdges(x + 20, y + 90, width - 40, 70, true, alpha << 24 | kHeatRed);
    // Heat 70 and above reads as boiling, 69 as calm.
    const std::string state = heat >= kBoilingHeat ? "The mixture is boiling." : "The mixture seems calm.";
    // Centred in the heat box: its middle is at x + 20 + (width - 40) / 2, and half the text width
    // is taken off that.
    graphics->RenderText(state, x + 20 + (width - 40) / 2 - app->TextWidth(state) / 2, y + 107, kLabelColor, true);
    graphics->RenderText("Only drop in ingredients while the mixture is not boiling!", x + 39, y + 127, kLabelColor,
                         true);
}

void BrewingDialog::Draw(void* self) {
    BrewingDialog* brewing = static_cast<BrewingDialog*>(self);
    DialogHelper dialog(brewing->gui, kDialogId);
    const GUIControl* frame = dialog.Dialog();
    if (!frame || !brewing->app->graphics)
        return;
    const int x = frame->x;
    const int y = frame->y;
    // Two panels: the button strip at y + 218, and the content area from y + 30, 178 pixels tall
    // in the 300-pixel frame, so it ends at y + 208.
    dialog.DrawPanelBox(x + 10, y + 218, frame->width - 20, 27);
    dialog.DrawPanelBox(x + 10, y + 30, frame->width - 20, frame->height - 122);
    // Which view is drawn depends only on inProgress as the last message set it.
    if (brewing->inProgress)
        brewing->DrawBrewing(x, y, frame->width);
    else
        brewing->DrawIdle(x, y);
}

// --- Buttons ---

void BrewingDialog::ViewRecipes(void*) {
    // The recipes window opens only when the game screen exists, but the request goes out either
    // way.
    if (GameInterface* game = Client::Instance()->game)
        game->recipes->Show();
    GetProtocol()->SendBrewCommand3();
}

void BrewingDialog::BeginBrewing(void* self) {
    BrewingDialog* brewing = static_cast<BrewingDialog*>(self);
    const GUITextbox* box = DialogHelper(brewing->gui, kDialogId).Find<GUITextbox>(kAmountBox);
    // No digits count as 0; the request carries the low 16 bits.
    const int32_t typed = box ? ReadLeadingInt(box->GetText()) : 0;
    // A typed 70000 is sent as 4464, and -1 as 65535.
    GetProtocol()->SendBrewCommand1(brewing->potionSize, int(uint16_t(uint32_t(typed))));
}

// The view stays as it is until a server message clears inProgress.
void BrewingDialog::FinishBrewing(void*) { GetProtocol()->SendBrewCommand2(); }

void BrewingDialog::CloseButton(void* self) {
    BrewingDialog* brewing = static_cast<BrewingDialog*>(self);
    // Unlike Close, this keeps the ingredients; UpdateControls disables this button during a brew.
    DialogHelper(brewing->gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
}
