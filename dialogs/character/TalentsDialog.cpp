/*
 * Shows the "Talents" dialog, where the player spends unused points on talents and sends them with
 * "Save". Refresh copies the status window's total, unused and current values and zeroes the
 * pending points. The plus and minus buttons move one point at a time between the unused count and
 * a talent's pending count, and UpdateButtons then applies TalentButtonRules to every button
 * again. Draw paints the unused bar, each talent's current and pending bars with its icon, and a
 * tooltip for the hovered icon. Save sends only the pending points; a reset is asked through a
 * confirm dialog.
 */
#include "dialogs/character/TalentsDialog.h"

#include <cstdint>
#include <string>

#include "client/Client.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "game/ConfirmDialog.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"
#include "sidewindows/CStatus.h"

namespace {

const uint32_t kTextColor = 0xFFC8C8C8;
const uint32_t kValueBar = 0x50646464;    // grey 100 at alpha 80
const uint32_t kPendingBar = 0x50B4B4B4;  // grey 180 at alpha 80
const int kMinusIcon = 891;
const int kPlusIcon = 892;
const int kFirstTalentIcon = 5765;
const int kRowStep = 25;
const int kIconSize = 18;
const char kResetTitle[] = "Reset Talents";
const char kResetText[] = "Are you sure you want to reset your\ntalents for a fee of 10 premium cards?";

TalentsDialog* Module(void* context) { return static_cast<TalentsDialog*>(context); }

// The plus and minus buttons carry their talent, not the module.
TalentsDialog* GameModule() {
    GameInterface* game = Client::Instance()->game;
    return game ? game->talents : nullptr;
}

// TalentOf undoes ArgumentOf: the talent index travels as the button's pointer argument.
int TalentOf(void* argument) { return int(reinterpret_cast<intptr_t>(argument)); }

void* ArgumentOf(int talent) { return reinterpret_cast<void*>(intptr_t(talent)); }

// trunc(value / maximum x span), kept inside 0 .. limit: a server may send
// more points than a talent can hold, and the bar stays in its box.
int BarWidth(int value, int maximum, float span, int limit) {
    // Zero or less gives no bar. For example BarWidth(5, 20, 250, 250) is int(0.25 x 250) = 62.
    if (maximum <= 0 || value <= 0 || limit <= 0)
        return 0;
    const int width = int(float(value) / float(maximum) * span);
    return width < limit ? width : limit;
}

}  // namespace

// One cap per talent, in the table's order.
TalentValues TalentMaximums() {
    TalentValues maximum{};
    for (int i = 0; i < TalentTable::kCount; ++i)
        maximum[size_t(i)] = TalentTable::kTable[i].cap;
    return maximum;
}

// Minus needs a pending point to take back; plus needs an unused point and room under the cap,
// pending points counted. With a cap of 10 and current 8, pending 2 turns plus off; pending 0
// turns minus off.
TalentButtonStates TalentButtonRules(const TalentValues& current, const TalentValues& pending, int unused,
                                     const TalentValues& maximum) {
    TalentButtonStates states;
    for (size_t i = 0; i < states.plus.size(); ++i) {
        states.minus[i] = pending[i] >= 1;
        states.plus[i] = unused > 0 && current[i] + pending[i] < maximum[i];
    }
    return states;
}

TalentsDialog::TalentsDialog() : tooltip(new TooltipRegion()) {
    app = Client::Instance()->app;
    gui = app->gui;
    lifecycle::Note("TalentsDialog");
}

TalentsDialog::~TalentsDialog() { lifecycle::Note("~TalentsDialog"); }

void TalentsDialog::Show() {
    DialogHelper dialog(gui, GameIds::kTalentsDialog);
    if (dialog.IsOpen())
        return;
    // The dialog is not open yet here, so UpdateButtons inside Refresh does nothing; the call
    // after the buttons exist sets their states.
    Refresh();
    GUIDialog* window = dialog.OpenFromCentre("Talents", -175, -205, 350, 410);
    if (!window)
        return;
    window->drawCallback = &TalentsDialog::Draw;
    window->drawContext = this;
    for (int i = 0; i < TalentTable::kCount; ++i) {
        const int dy = 86 + kRowStep * i;
        // The argument is the index, so AddPoint and RemovePoint act on the game's talents module
        // found through GameModule.
        minusButton[size_t(i)] = dialog.AddButton(0, "", &TalentsDialog::RemovePoint, ArgumentOf(i), 293, dy, 18, 18);
        minusButton[size_t(i)]->SetIcon(kMinusIcon);
        plusButton[size_t(i)] = dialog.AddButton(0, "", &TalentsDialog::AddPoint, ArgumentOf(i), 311, dy, 18, 18);
        plusButton[size_t(i)]->SetIcon(kPlusIcon);
    }
    UpdateButtons();
    dialog.AddButton(0, "Reset used points", &TalentsDialog::AskReset, this, 21, 318, 308, 25);
    dialog.Add(new GUILine(), 7, 365, 336, 1);
    dialog.AddButton(GameIds::kTalentsSave, "Save", &TalentsDialog::Save, this, 67, 375, 95, 25);
    dialog.SetEnterButton(GameIds::kTalentsSave);
    dialog.AddButton(0, "Cancel", &TalentsDialog::Cancel, this, 188, 375, 95, 25);
}

void TalentsDialog::Refresh() {
    lifecycle::Note("TalentsDialog::Refresh");
    GameInterface* game = Client::Instance()->game;
    // With no game or status the earlier numbers stay, but the pending points are still cleared.
    if (const CStatus* status = game ? game->status : nullptr) {
        totalPoints = status->TotalTalentPoints();
        unusedPoints = status->unusedPoints;
        for (int i = 0; i < TalentTable::kCount; ++i)
            current[size_t(i)] = status->talents[i];
    }
    pending.fill(0);
    UpdateButtons();
}

void TalentsDialog::UpdateButtons() {
    // The button pointers belong to the open dialog only.
    if (!DialogHelper(gui, GameIds::kTalentsDialog).IsOpen())
        return;
    const TalentButtonStates states = TalentButtonRules(current, pending, unusedPoints, TalentMaximums());
    for (size_t i = 0; i < states.plus.size(); ++i) {
        // A button that was never made is skipped.
        for (auto [button, enabled] : {std::pair{minusButton[i], states.minus[i]}, {plusButton[i], states.plus[i]}}) {
            if (!button)
                continue;
            if (enabled)
                button->ClearFlag(GUIControl::kDisabled);
            else
                button->SetFlag(GUIControl::kDisabled);
        }
    }
}

void TalentsDialog::AddPointTo(int talent) {
    // An out-of-range talent or no unused point left does nothing; otherwise one unused point
    // becomes pending.
    if (talent < 0 || talent >= TalentTable::kCount || unusedPoints <= 0)
        return;
    ++pending[size_t(talent)];
    --unusedPoints;
    UpdateButtons();
}

void TalentsDialog::RemovePointFrom(int talent) {
    // Only pending points can be taken back, so current values never fall.
    if (talent < 0 || talent >= TalentTable::kCount || pending[size_t(talent)] <= 0)
        return;
    --pending[size_t(talent)];
    ++unusedPoints;
    UpdateButtons();
}

void TalentsDialog::AddPoint(void* talent) {
    if (TalentsDialog* self = GameModule())
        self->AddPointTo(TalentOf(talent));
}

void TalentsDialog::RemovePoint(void* talent) {
    if (TalentsDialog* self = GameModule())
        self->RemovePointFrom(TalentOf(talent));
}

void TalentsDialog::Save(void* module) {
    TalentsDialog* self = Module(module);
    // The pending points alone are sent, widened to 32 bits; the current values are not part of
    // the message.
    std::array<int32_t, TalentTable::kCount> points{};
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = self->pending[i];
    Client::Instance()->protocol->SendTalents(points);
    DialogHelper(self->gui, GameIds::kTalentsDialog).CloseAndFocus(GameIds::kChatInput);
}

void TalentsDialog::Cancel(void* module) {
    DialogHelper(Module(module)->gui, GameIds::kTalentsDialog).CloseAndFocus(GameIds::kChatInput);
}

void TalentsDialog::AskReset(void*) {
    // The reset's question has no context; ConfirmReset needs none.
    ConfirmDialog::Instance()->Show(kResetTitle, kResetText, &ConfirmReset, nullptr);
}

// The server answers with the new numbers and a chat line, which refreshes
// the dialog; nothing changes here meanwhile.
void TalentsDialog::ConfirmReset(void*) { Client::Instance()->protocol->SendOp34(); }

// The icon's 18 x 18 cell, one pixel inside its row's frame; the drawing and the hover test both
// use it.
PixelRect TalentsDialog::IconAt(int X, int Y, int talent) {
    return PixelRect::Sized(X + 20, Y + 86 + kRowStep * talent, kIconSize, kIconSize);
}

void TalentsDialog::Draw(void* module) {
    TalentsDialog* self = Module(module);
    DialogHelper dialog(self->gui, GameIds::kTalentsDialog);
    const GUIControl* window = dialog.Dialog();
    Graphics* graphics = self->app->graphics;
    if (!window || !graphics)
        return;
    KEngine2* app = self->app;
    const int X = window->x;
    const int Y = window->y;
    const int W = window->width;
    const float mx = self->gui->mouseX;
    const float my = self->gui->mouseY;
    // An icon under another window shows no description.
    const bool pointerHere = self->gui->IsOnTop(window, mx, my);
    auto text = [&](const std::string& value, int x, int y) { graphics->RenderText(value, x, y, kTextColor, true); };
    auto rightAligned = [&](const std::string& value, int right, int y) {
        text(value, right - app->TextWidth(value), y);
    };

    dialog.DrawPanel();
    dialog.DrawFrameBox(X + 20, Y + 317, W - 40, 27);
    text("Unused talent points", X + 20, Y + 40);
    rightAligned(std::to_string(self->unusedPoints), X + W - 20, Y + 40);
    dialog.DrawFrameBox(X + 20, Y + 55, W - 40, 15);
    // The unused bar fills the inner width W - 42 in proportion to unused over total points.
    graphics->RenderRectangle(kValueBar, X + 21, Y + 56,
                              BarWidth(self->unusedPoints, self->totalPoints, float(W - 42), W - 42), 13);

    const TalentValues maximum = TalentMaximums();
    // Talent bars share the width W - 100, leaving room for the value and the buttons.
    const float span = float(W - 100);
    const int limit = W - 100;
    int hovered = -1;
    int anchorY = 0;
    for (int i = 0; i < TalentTable::kCount; ++i) {
        const size_t k = size_t(i);
        const int r = Y + 85 + kRowStep * i;
        dialog.DrawFrameBox(X + 42, r, W - 62, 20);
        const int a = BarWidth(self->current[k], maximum[k], span, limit);
        graphics->RenderRectangle(kValueBar, X + 43, r + 1, a, 18);
        // The pending bar starts where the current one ends, and limit - a keeps both inside the
        // box. With W 350 the limit is 250: cap 10, current 6 gives a = 150, and pending 3 gives
        // int(0.3 x 250) = 75, under the remaining 100.
        const int b = BarWidth(self->pending[k], maximum[k], span, limit - a);
        graphics->RenderRectangle(kPendingBar, X + 43 + a, r + 1, b, 18);
        // The number shown is current plus pending, as it would be after saving.
        rightAligned(std::to_string(self->current[k] + self->pending[k]), X + W - 65, r + 2);
        text(TalentTable::kTable[i].name, X + 47, r + 2);
        // A picture of another size is fitted to the cell: drawn at its own
        // size it would show where the hover answers another talent or none.
        const PixelRect cell = IconAt(X, Y, i);
        if (Sprite* icon = app->sprites ? app->sprites->GetSprite(kFirstTalentIcon + i) : nullptr)
            graphics->RenderSprite(icon, cell.left, cell.top, cell.Width(), cell.Height());
        // The first icon under the pointer wins, and its top anchors the tooltip.
        if (hovered < 0 && pointerHere && cell.Contains(mx, my)) {
            hovered = i;
            anchorY = cell.top;
        }
    }
    text("You gain 1 talent point each time you level up.", X + 20, Y + 265);
    text("Any changes you save are irreversible, unless you", X + 20, Y + 280);
    text("reset your talents for a fee of 10 premium cards.", X + 20, Y + 295);
    if (hovered >= 0 && self->tooltip) {
        self->tooltip->lines = {CStatus::TalentDescription(hovered), CStatus::TalentLimitText(hovered)};
        // The tooltip is placed 60 pixels left of the window, level with the hovered icon; Draw
        // checks that the tooltip still exists before using it.
        self->gui->DrawTooltip(self->tooltip.get(), float(X - 60), float(anchorY));
    }
}

void TalentsDialog::Close() {
    lifecycle::Note("TalentsDialog::Close");
    DialogHelper(gui, GameIds::kTalentsDialog).CloseAndFocus(GameIds::kChatInput);
    // The buttons went with the dialog, so their pointers are dropped.
    plusButton.fill(nullptr);
    minusButton.fill(nullptr);
    tooltip.reset();
}
