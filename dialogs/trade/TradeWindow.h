#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/PixelRect.h"
#include "game/GameControlIds.h"

class GUIControl;
class GUIManager;
class KEngine2;

// One item of a trade offer.
struct TradeItem {
    uint32_t itemId = 0;
    uint32_t count = 0;
    uint32_t group = 0;  // consecutive items with the same non-zero group are one offer slot
};

// A trade with another player, as the server runs it: both offers and the
// lock and acceptance state, shown in dialog 108 ("Trade") and redrawn from
// these fields every frame. The client never changes the trade on its own:
// every lock, acceptance and item list comes from the server (0x21), and the
// player's clicks only send trade commands (0x1F).
//
// The protocol object owns the one running trade: the trade-start message
// makes it, the trade end, the return to the login screen and the shutdown
// end it (Protocol::EndTrade). Items come in by drag and drop onto the own
// box, which the game screen's mouse actions carry out: where this window
// lies on top they ask HitTestSlot, and they pass every pointer move
// (SetDragState) and right click (OnSlotClick).
class TradeWindow {
public:
    static constexpr int32_t kDialogId = GameIds::kTradeWindow;
    static constexpr int32_t kLockButtonId = GameIds::kTradeLockButton;
    static constexpr int32_t kCancelButtonId = GameIds::kTradeCancelButton;
    static constexpr int32_t kOwnScrollbarId = GameIds::kTradeOwnScrollbar;
    static constexpr int32_t kPartnerScrollbarId = GameIds::kTradePartnerScrollbar;
    static constexpr int kColumns = 8;
    // HitTestSlot's result for a point on the own box but on no item.
    static constexpr int kNoItem = 255;

    explicit TradeWindow(const std::string& partnerName);
    // Frees both offers and closes the dialog, the keys going back to the
    // chat input.
    ~TradeWindow();
    TradeWindow(const TradeWindow&) = delete;
    TradeWindow& operator=(const TradeWindow&) = delete;

    // Empties both offers and clears the trade state; the owner deletes the
    // object right after.
    void Reset();
    // Builds dialog 108; nothing while it is open.
    void Show();
    // The state of the server's 0x21. Button 109 follows only a locked own
    // offer: "Accept", enabled while the partner has locked and the player
    // has not accepted yet.
    void SetAccepted(bool ownLocked, bool partnerLocked, bool ownAccepted);
    // Empties both offers. The bars follow the empty boxes and keep the rows
    // the player scrolled to for the items that come next (UpdateScrollbars).
    void ClearItems();
    void AddItem(uint32_t itemId, uint32_t count, uint32_t group, bool own);
    // One scroll-bar row per started group of eight items, two rows visible;
    // each bar shows the row the player scrolled to, as far as the rows reach.
    void UpdateScrollbars();
    // The dialog's draw callback: the panel, both boxes and their items.
    void Draw();
    // One box's items, clipped to the box whose top-left corner is (gx, gy).
    void DrawItemGrid(int32_t scrollbarId, int gx, int gy, const std::vector<std::unique_ptr<TradeItem>>& items);

    // Where things are drawn, the one source for the drawing and for every
    // test of a point, so that a click can only land on what the player sees.
    // The own offer's box of a dialog at (dialogX, dialogY); the partner's
    // lies 110 pixels lower.
    static PixelRect OwnBox(int dialogX, int dialogY);
    static PixelRect PartnerBox(int dialogX, int dialogY);
    // What the items of the box with its top-left corner at (gx, gy) are
    // clipped to: the inside of its frame.
    static PixelRect ItemClip(int gx, int gy);
    // The cell of item `index` of that box scrolled by `scroll` rows: eight
    // to a row, 35 pixels square, 40 apart. Cells of rows scrolled away lie
    // (partly) outside ItemClip.
    static PixelRect ItemCell(int gx, int gy, size_t index, int scroll);

    // The dialog is open and the point lies on the own offer's box, with no
    // window over it there.
    bool IsOverDropArea(int x, int y);
    // The pointer position, and whether a thing is being dragged there.
    void SetDragState(int x, int y, bool dragging);
    // The own item drawn at a point: -1 off the own box, kNoItem where no
    // item is drawn (between cells, or where the box's clip cuts a cell away)
    // (the mouse actions ask it only where this window lies on top);
    // otherwise, in index mode 1, its place in the list, and in index mode 0
    // its slot of the server's offer (a run of one non-zero group is one slot).
    int HitTestSlot(int x, int y, uint8_t indexMode);
    // A right click on the own box takes that slot back (command 4); on an
    // empty part of the box the slot is kNoItem.
    void OnSlotClick(int x, int y);
    // Button 109: locks the own offer (command 2), once locked accepts (3).
    static void OnLockOrAccept(void* window);
    // Button 110: asks the server to cancel (command 1); the server ends the
    // trade, the window stays until then.
    static void OnCancel(void* window);

    KEngine2* app = nullptr;
    GUIManager* gui = nullptr;
    std::vector<std::unique_ptr<TradeItem>> ownItems;
    std::vector<std::unique_ptr<TradeItem>> partnerItems;
    std::string partnerName;
    uint8_t ownLocked = 0;
    uint8_t partnerLocked = 0;
    uint8_t ownAccepted = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;
    uint8_t dragging = 0;

private:
    // The row each side's bar was last moved to by the player (own, then
    // partner), and the row UpdateScrollbars left it at. Every update of the
    // server empties both offers and adds the items one by one, and the
    // short lists on the way would pull the bars to the top: each step shows
    // the player's row again once the rows reach it. A bar found elsewhere
    // than where it was left has been moved by the player since.
    int wantedRow_[2] = {0, 0};
    int shownRow_[2] = {0, 0};

    static void DrawCallback(void* window);
    // The point lies on the own box of the dialog at (dialogX, dialogY), as
    // drawn.
    static bool InOwnArea(int dialogX, int dialogY, int x, int y);
    // The point lies on the own box and no other window covers it there.
    bool OnOwnArea(const GUIControl* window, int x, int y);
};
