/*
 * Trade dialog for one merchant item, kept as a single instance that is created on first use and
 * never freed. Every entry point re-reads app and gui from the client through Attach, so it always
 * uses the current ones. Show builds a window with an amount box that starts at "1". Each frame,
 * Draw reads the typed amount and shows the item's picture, the total price coloured against what
 * the player carries, and an explanation built from itemId, price, carried, buying and itemName.
 * Trade sends the item, amount and direction, then closes the window.
 */
#include "dialogs/trade/NpcTradeDialog.h"

#include <cmath>

#include "client/Client.h"
#include "client/TextUtils.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/DialogHelper.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextbox.h"
#include "protocol/Protocol.h"
#include "world/Thing.h"

namespace {

// The single instance; null until Instance is first called.
NpcTradeDialog* instance = nullptr;

NpcTradeDialog* Module(void* context) { return static_cast<NpcTradeDialog*>(context); }

// A 64-bit product cut to the 32 bits a signed field holds, wrapping as the
// server's arithmetic does.
int32_t Wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Reads the bits as signed: 4294967295 becomes "-1".
std::string Signed(uint32_t value) { return std::to_string(int32_t(value)); }

}  // namespace

// Creates the instance on the first call; every call re-attaches it.
NpcTradeDialog* NpcTradeDialog::Instance() {
    // Never freed: it lives for the run, reachable from here.
    if (!instance)
        instance = new NpcTradeDialog();
    instance->Attach();
    return instance;
}

// Never creates: null when Instance has not yet been called.
NpcTradeDialog* NpcTradeDialog::IfCreated() {
    if (instance)
        instance->Attach();
    return instance;
}

NpcTradeDialog::NpcTradeDialog() { Attach(); }

// gui stays null when the client has no app, and the callers pass that null on to DialogHelper.
void NpcTradeDialog::Attach() {
    app = Client::Instance()->app;
    gui = app ? app->gui : nullptr;
}

void NpcTradeDialog::Show() {
    Attach();
    DialogHelper dialog(gui, kDialogId);
    GUIDialog* window = dialog.OpenFromCentre("Trade Item", -225, -117, 450, 235);
    if (!window)
        return;
    window->drawCallback = &NpcTradeDialog::Draw;
    window->drawContext = this;
    auto* amount = dialog.Add(new GUITextbox(), 88, 40, 341, 25);
    amount->id = kAmountBoxId;
    // Starts at 1, so pressing Enter at once trades a single piece.
    amount->SetText("1");
    dialog.Add(new GUILine(), 7, 190, 436, 1);
    dialog.AddButton(kTradeButtonId, "Trade", &NpcTradeDialog::OnTrade, this, 117, 200, 95, 25);
    dialog.AddButton(kCancelButtonId, "Cancel", &NpcTradeDialog::OnCancel, this, 238, 200, 95, 25);
    gui->focus = amount;
    dialog.SetEnterButton(kTradeButtonId);
}

void NpcTradeDialog::Close() {
    Attach();
    DialogHelper(gui, kDialogId).CloseAndFocus(GameIds::kChatInput);
}

// Takes the leading integer of the typed text; 0 when the box is missing.
int32_t NpcTradeDialog::Amount() const {
    const GUITextbox* box = DialogHelper(gui, kDialogId).Find<GUITextbox>(kAmountBoxId);
    return box ? ReadLeadingInt(box->GetText()) : 0;
}

// Price is read signed and the product wraps to 32 bits: 100000 at 100000 each is 10^10, which
// wraps to 1410065408.
int32_t NpcTradeDialog::Total(int32_t amount, uint32_t price) {
    return Wrap32(int64_t(amount) * int64_t(int32_t(price)));
}

// Buying compares the total price with the gold carried; selling compares the amount with the
// pieces carried. Red means beyond, grey means within.
uint32_t NpcTradeDialog::TotalColor(bool buying, int32_t amount, uint32_t price, uint32_t carried) {
    const int32_t have = int32_t(carried);
    const bool beyond = buying ? Total(amount, price) > have : amount > have;
    return beyond ? kRedColor : kGreyColor;
}

std::string NpcTradeDialog::TotalText(int32_t amount, uint32_t price) {
    return "Total price: " + std::to_string(Total(amount, price)) + " gold";
}

std::string NpcTradeDialog::Explanation(bool buying, const std::string& itemName, uint32_t price,
                                        uint32_t carried) {
    // carried is gold when buying and a count of pieces when selling, read as signed in both
    // cases.
    const int32_t have = int32_t(carried);
    std::string text = std::string(buying ? "You are buying " : "You are selling ") + itemName + " for " +
                       Signed(price) + " gold each.\n";
    if (buying) {
        text += "You are carrying " + Signed(carried) + " gold with you.\n";
        // A price of 0 divides to infinity or NaN, a negative one to a
        // negative count: neither is a number of pieces to buy.
        const double pieces = std::floor(double(have) / double(int32_t(price)));
        const int32_t n = FloatToInteger<int32_t>(pieces, 0);
        if (n > 0)
            text += "That means you can buy " + std::to_string(n) + " of them.";
        else
            text += "You can not afford to buy this item.";
    } else if (have == 1) {
        text += "You are carrying 1 piece of this item with you.\n";
    } else if (have <= 0) {
        text += "You are not carrying this item with you.";
    } else {
        text += "You are carrying " + Signed(carried) + " pieces of this item with you.\n";
        // For example, 5 pieces at 20 each give 100, computed through the same wrapping Total.
        text += "That means you will get " + std::to_string(Total(have, price)) + " gold if you sell them all.";
    }
    return text;
}

// The amount is read once per frame and used for the picture, the total and its colour.
void NpcTradeDialog::Draw(void* module) {
    NpcTradeDialog* self = Module(module);
    self->Attach();
    const DialogHelper dialog(self->gui, kDialogId);
    const GUIControl* window = dialog.Dialog();
    Graphics* graphics = self->app ? self->app->graphics : nullptr;
    if (!window || !graphics)
        return;
    const int X = window->x;
    const int Y = window->y;
    const int32_t amount = self->Amount();

    dialog.DrawPanel();
    dialog.DrawPanelBox(X + 20, Y + 40, 59, 59);
    // A stackable item shows the stack's picture for the amount typed; ids
    // the store cannot hold draw nothing.
    if (self->app->sprites)
        graphics->RenderSprite(self->app->sprites->GetSprite(GetItemDisplayId(int(self->itemId), amount)), X + 33,
                               Y + 53, 32, 32);
    dialog.DrawPanelBox(X + 88, Y + 73, 341, 25);
    graphics->RenderText(TotalText(amount, self->price), X + 94, Y + 77,
                         TotalColor(self->buying != 0, amount, self->price, self->carried), true);
    dialog.DrawPanelBox(X + 20, Y + 108, 409, 62);
    graphics->RenderText(Explanation(self->buying != 0, self->itemName, self->price, self->carried), X + 25, Y + 115,
                         kGreyColor, true);
}

void NpcTradeDialog::OnTrade(void* module) {
    NpcTradeDialog* self = Module(module);
    self->Attach();
    // Pressed twice before the GUI's update, the window is already gone:
    // one request.
    if (!DialogHelper(self->gui, kDialogId).IsOpen())
        return;
    // Negative amounts go out as typed, in two's complement.
    Protocol* protocol = Client::Instance()->protocol;
    // Sent only while both a protocol and a game exist; the window closes in either case.
    if (protocol && Client::Instance()->game)
        protocol->SendOp14(self->itemId, uint32_t(self->Amount()), self->buying);
    self->Close();
}

// Closes without sending anything.
void NpcTradeDialog::OnCancel(void* module) { Module(module)->Close(); }
