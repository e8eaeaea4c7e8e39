/*
 * Turns pointer presses over the game field and the side windows into server requests:
 * drag-to-move, click to look, follow or walk, a right-click menu to use or attack, and path
 * walking. BeginDrag records where a press landed; OnMouseMove marks a drag once the pointer
 * leaves the platform's drag distance; OnClick on release chooses the action from those positions
 * and the Ctrl and Shift keys. A Position means a map square, or, with x set to kSlotX or
 * kContainerX, a slot: y names the window or dialog and z the slot. The drag positions, walkGoal
 * and followedId persist between calls, as do the menu's entries and the outfit icons it draws
 * with.
 */
#include "game/ThingActions.h"

#include <cstdlib>
#include <list>
#include <string>

#include "client/Client.h"
#include "client/Settings.h"
#include "dialogs/character/BrewingDialog.h"
#include "dialogs/character/HotkeyDialog.h"
#include "dialogs/trade/MarketDialog.h"
#include "dialogs/trade/MoveItemsDialog.h"
#include "dialogs/trade/NpcShopDialog.h"
#include "dialogs/trade/TradeWindow.h"
#include "engine/KEngine2.h"
#include "engine/Sprite.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "game/GameLayers.h"
#include "game/Lifecycle.h"
#include "game/StatusLine.h"
#include "platform/Platform.h"
#include "protocol/Protocol.h"
#include "sidewindows/Container.h"
#include "sidewindows/Inventory.h"
#include "world/Creature.h"
#include "world/EffectList.h"
#include "world/ItemsCache.h"
#include "world/Map.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

// Cursor kinds handed to Client::SetCursor: the plain pointer, and the one shown while a thing is
// held.
const int kNormalCursor = 1;
const int kDragCursor = 2;
// The menu's height before any row; ShowMenu adds kMenuRowHeight for each row, the separator
// included.
const int kMenuBaseHeight = 6;
const char kNoPathText[] = "No path found or target too far away.";

// The game screen, null while it is being built or torn down.
GameInterface* Game() { return Client::Instance()->game; }

Protocol* Requests() { return Client::Instance()->protocol; }

// Null when there is no engine yet, so every caller checks it.
GUIManager* Gui() {
    KEngine2* app = Client::Instance()->app;
    return app ? app->gui : nullptr;
}

bool KeyHeld(int key) {
    KEngine2* app = Client::Instance()->app;
    return app && app->IsKeyDown(key);
}

void SetCursor(int kind) { Client::Instance()->SetCursor(kind); }

// Found by control id: the dialog counts as open for as long as its control is in the GUI, and
// while it is, new presses and menus are ignored.
bool MoveItemsOpen() {
    GUIManager* gui = Gui();
    return gui && gui->FindControl(GameIds::kMoveItemsDialog);
}

// The player's own creature, followed by the camera.
Creature* Player(Map* map) { return map && map->camera ? map->camera->creature : nullptr; }

// Falls back to the map's stored id when the camera follows no creature, and to 0 without a map.
uint32_t PlayerId(Map* map) {
    const Creature* player = Player(map);
    return player ? uint32_t(player->id) : (map ? map->playerId : 0);
}

}  // namespace

ThingActions::ThingActions() { lifecycle::Note("ThingActions"); }

ThingActions::~ThingActions() {
    lifecycle::Note("~ThingActions");
    // Teardown calls Clear first; this only makes sure no icon leaks.
    for (Sprite* icon : menuIcons)
        delete icon;
    menuIcons.clear();
}

// Closing the menu also frees the outfit icons it drew with.
void ThingActions::Clear() {
    lifecycle::Note("ThingActions::Clear");
    CloseMenu();
}

// --- Where a point falls ---

Position ThingActions::SlotAt(const GUIControl& window, int x, int y) {
    // The window's own slot under the point, or Zero for a frame, a gap or any window without
    // slots.
    GameInterface* game = Game();
    if (!game)
        return Zero();
    const int id = window.id;
    // Inventory slot ids count from 1, so z is one less: slot 1 gives z 0. ThingAt adds the 1
    // back.
    if (id == GameIds::kInventoryWindow) {
        const InventorySlot* slot = game->inventory ? game->inventory->HitSlot(x, y) : nullptr;
        return slot ? Position{kSlotX, 0, slot->slotId - 1} : Zero();
    }
    // Each container window takes two ids, so id kFirstContainerWindow + 5 is container 2. Its
    // slot index is stored plus one, so z 0 never names a container slot.
    if (id >= GameIds::kFirstContainerWindow && id <= GameIds::kFirstContainerWindow + 100) {
        const int index = (id - GameIds::kFirstContainerWindow) / 2;
        Container* container = index < kContainerWindows ? game->containers[index] : nullptr;
        const ContainerSlot* slot = container ? container->HitSlot(x, y) : nullptr;
        return slot ? Position{kContainerX, index, slot->index + 1} : Zero();
    }
    TradeWindow* trade = game->protocol ? game->protocol->tradeWindow : nullptr;
    if (id == GameIds::kTradeWindow && trade) {
        const int slot = trade->HitTestSlot(x, y, 1);
        return slot >= 0 ? Position{kSlotX, kTradeY, slot} : Zero();
    }
    // A dialog that takes a dropped thing gives one position for its whole drop area: y names the
    // dialog, z is kDropAreaZ.
    if (id == GameIds::kMarketDialog && game->market->HitTest(x, y))
        return Position{kSlotX, kMarketY, kDropAreaZ};
    if (id == GameIds::kBrewingDialog && game->brewing->DropTarget(x, y))
        return Position{kSlotX, kBrewingY, kDropAreaZ};
    if (id == GameIds::kNpcShopDialog && game->npcShop->ContainsPoint(x, y))
        return Position{kSlotX, kNpcShopY, kDropAreaZ};
    if (id == GameIds::kHotkeyEditor && game->hotkeyDialog->DropTarget(x, y))
        return Position{kSlotX, kHotkeyEditorY, kDropAreaZ};
    return Zero();
}

// True when the point lies on something that is neither a map square nor a slot: window frames and
// gaps between slots, or any layer other than the field.
bool ThingActions::IsCoveredByControl(int x, int y, bool strict) {
    GUIManager* gui = Gui();
    GameInterface* game = Game();
    if (!gui || !game)
        return false;
    // The window on top decides; only its own slots and drop areas answer.
    const GUIManager::Window window = gui->WindowAt(x, y);
    // No window at the point: only the game field counts as uncovered.
    if (!window.control)
        return window.layer != game->field;
    const Position slot = SlotAt(*window.control, x, y);
    if (IsZero(slot))
        return true;
    // Strictly, a dialog's drop area is covered too; the trade's own box is not.
    return strict && IsDialogDropArea(slot) && slot.y != kTradeY;
}

bool ThingActions::IsOverControl(int x, int y, bool strict) {
    return MoveItemsOpen() || IsCoveredByControl(x, y, strict);
}

// Windows give slot positions; the field gives the drawn square, offset by the camera's position.
// Zero for anything else.
Position ThingActions::PositionAt(int x, int y, bool useCameraFloor) {
    GameInterface* game = Game();
    GUIManager* gui = Gui();
    if (!game || !gui)
        return Zero();
    const GUIManager::Window window = gui->WindowAt(x, y);
    if (window.control)
        return SlotAt(*window.control, x, y);
    Map* map = game->map;
    if (window.layer != game->field || !map)
        return Zero();
    // The square drawn at the point, in the picture the player sees.
    int column = 0, row = 0;
    if (!map->Field().SquareAt(x, y, column, row))
        return Zero();
    Position at;
    at.x = column + map->camera->GetX();
    at.y = row + map->camera->GetY();
    // The camera's floor is used for a drag's source; otherwise the topmost floor at that square
    // is used, which is what a click or a drop acts on.
    at.z = useCameraFloor ? map->camera->GetZ() : map->TopFloorAt(uint16_t(at.x), uint16_t(at.y));
    return at;
}

// For a slot, a new Thing is built from the slot's id and count, and OnClick deletes it; for a map
// square the tile's own answer is returned and kept.
Thing* ThingActions::ThingAt(const Position& position) {
    GameInterface* game = Game();
    if (!game)
        return nullptr;
    if (position.x == kSlotX) {
        // Market and trade positions hold nothing to take; the inventory must exist for any other
        // slot lookup.
        if (position.y == kMarketY || position.y == kTradeY || !game->inventory)
            return nullptr;
        // Only the cells of the current mode: the compact row hides the others.
        const InventorySlot* slot = game->inventory->FindSlot(position.z + 1, false);
        return slot ? new Thing(slot->itemId, slot->count) : nullptr;
    }
    if (position.x == kContainerX) {
        // Slot numbers count from 1 here: a z of 0 names no slot at all.
        if (position.y < 0 || position.y >= kContainerWindows || position.z < 1)
            return nullptr;
        Container* container = game->containers[position.y];
        const ContainerSlot* slot = container ? container->GetSlot(position.z - 1) : nullptr;
        return slot ? new Thing(slot->itemId, slot->count) : nullptr;
    }
    if (!game->map || IsSlotPosition(position))
        return nullptr;
    const Tile* tile = game->map->GetTile(position.x, position.y, position.z);
    return tile ? tile->QueryForAction() : nullptr;
}

// --- Dragging and clicking ---

void ThingActions::BeginDrag(int x, int y) {
    // Strict here: a press on a dialog's drop area does not start a drag.
    if (MoveItemsOpen() || IsCoveredByControl(x, y, true))
        return;
    dragSource = PositionAt(x, y, true);
    // A click acts where it was pressed: while the player walks, the view
    // scrolls a neighbouring square under a still pointer before the release.
    pressTarget = PositionAt(x, y, false);
    pressX = x;
    pressY = y;
    dragBegun = false;
    // The drag cursor shows only when the press landed on a place.
    if (!IsZero(dragSource))
        SetCursor(kDragCursor);
}

// Either axis alone is enough: with a threshold of 4, a release at x 105 after a press at x 100
// counts as a drag.
bool ThingActions::BeyondDragDistance(int x, int y) const {
    const platform::DragDistance distance = platform::GetDragDistance();
    return std::abs(x - pressX) > distance.x || std::abs(y - pressY) > distance.y;
}

// Once begun, a drag stays begun even if the pointer comes back.
void ThingActions::OnMouseMove(int x, int y) {
    if (!IsZero(dragSource) && !dragBegun && BeyondDragDistance(x, y))
        dragBegun = true;
}

void ThingActions::ResetDrag() {
    dragSource = Zero();
    dropTarget = Zero();
    pressTarget = Zero();
    dragBegun = false;
    SetCursor(kNormalCursor);
}

void ThingActions::Reset() { ResetDrag(); }

// Once OnClick has set a drop target (Move Items is asking), the positions are kept for that
// dialog.
void ThingActions::LetGo() {
    if (!IsZero(dragSource) && IsZero(dropTarget))
        ResetDrag();
}

// Runs on release and uses the positions BeginDrag stored; without a drag source it does nothing.
void ThingActions::OnClick(int x, int y) {
    if (IsZero(dragSource))
        return;
    // A drop needs a place to drop on under the release. A click acts on the
    // press's own place: the pointer may have drifted onto a window's frame or
    // between two slots, and only a window laid over the press since stops it.
    const bool dragged = dragBegun || BeyondDragDistance(x, y);
    // A drag is judged at the release point, non-strictly; a click is judged strictly at the press
    // point.
    const bool covered = dragged ? IsCoveredByControl(x, y, false) : IsCoveredByControl(pressX, pressY, true);
    if (MoveItemsOpen() || covered) {
        // While "Move Items" asks, the drag it was opened for stays.
        if (IsZero(dropTarget))
            ResetDrag();
        return;
    }
    GameInterface* game = Game();
    const bool ctrl = KeyHeld(platform::kVkControl);
    const bool shift = KeyHeld(platform::kVkShift);
    // A click targets the square under the press, not under the pointer now, because the view may
    // have scrolled meanwhile.
    dropTarget = dragged ? PositionAt(x, y, false) : pressTarget;
    if (IsZero(dropTarget) || !game) {
        ResetDrag();
        return;
    }
    const Position source = dragSource;
    const Position target = dropTarget;
    const bool sameXY = source.x == target.x && source.y == target.y;
    // For x up to 65533 (map squares) the floor is not compared, since source and target take
    // their z differently; for larger x the z must match too.
    const bool samePlace = sameXY && (target.x <= 65533 || source.z == target.z);

    // Ctrl on the same place looks at it; Shift on the same square follows a creature there; a
    // plain click on a map square walks to it.
    if (ctrl && samePlace) {
        Look(target);
    } else if (shift && sameXY) {
        Follow(source);
    } else if (!ctrl && !shift && sameXY && !IsSlotPosition(target)) {
        WalkTo(source, false);
    } else if (!ctrl && !shift && samePlace) {
        // A slot clicked without moving.
    } else {
        // Every other case moves a thing: from a slot to elsewhere, or with a drag to another
        // square.
        Thing* thing = ThingAt(source);
        if (!thing) {
            ResetDrag();
            return;
        }
        const int32_t id = thing->GetId();
        const int32_t count = thing->GetCount();
        // Only things built by ThingAt for slots are deleted; id and count were read first.
        if (IsSlotPosition(source))
            delete thing;
        // An id of 0 moves nothing, but the drag is still reset below.
        if (id != 0) {
            if (target.x == kSlotX && target.y == kMarketY) {
                game->market->OpenSellOffer(uint32_t(id));
            } else if (target.x == kSlotX && target.y == kNpcShopY) {
                game->npcShop->OnItemDropped(uint32_t(id));
            } else if (target.x == kSlotX && target.y == kHotkeyEditorY) {
                game->hotkeyDialog->SetItemAction(id);
            } else if (ctrl || count == 1) {
                MoveThing(source, target, count);
            } else if (shift) {
                MoveThing(source, target, 1);
            } else if (game->moveItems->Show(uint32_t(id), uint32_t(count))) {
                // The dialog moves the amount chosen from the positions kept
                // here and calls Reset when it closes.
                SetCursor(kNormalCursor);
                return;
            }
        }
    }
    ResetDrag();
}

// --- Requests ---

void ThingActions::MoveThing(const Position& from, const Position& to, int count) {
    Requests()->SendMoveThing(from, to, count);
}

void ThingActions::Look(const Position& position) { Requests()->SendLook(position); }

void ThingActions::UseAt(const Position& position, uint32_t value) { Requests()->SendUseAt(position, value); }

// Attacking one's own creature sends Op32 instead of a target request.
void ThingActions::Attack(uint32_t creatureId) {
    GameInterface* game = Game();
    Map* map = game ? game->map : nullptr;
    if (creatureId == PlayerId(map) && creatureId != 0) {
        Requests()->SendOp32();
        return;
    }
    uint32_t follow = 1;  // 1 leaves the follow target as it is
    // With auto-follow on, the attacked creature is followed too unless it is already followed;
    // walkGoal is cleared so ResumeWalk does not walk off.
    if (Client::Instance()->settings->GetAutoFollow()) {
        const bool same = creatureId == 1 || (map && creatureId == map->followTargetId);
        follow = same ? 1 : creatureId;
        walkGoal = Zero();
    }
    Requests()->SendTargets(creatureId, follow);
}

// Follows the first creature on the square that is not the player, and clears the walk goal.
void ThingActions::Follow(const Position& position) {
    GameInterface* game = Game();
    Map* map = game ? game->map : nullptr;
    if (!map || IsSlotPosition(position))
        return;
    const Tile* tile = map->GetTile(position.x, position.y, position.z);
    if (!tile)
        return;
    const Creature* player = Player(map);
    // Iterates over a copy of the tile's creature list.
    const std::vector<Thing*> creatures = tile->creatures;
    for (Thing* thing : creatures) {
        Creature* creature = thing->AsCreature();
        if (!creature || creature == player)
            continue;
        walkGoal = Zero();
        Requests()->SendTargets(1, uint32_t(creature->id));
        followedId = uint32_t(creature->id);
        return;
    }
}

// --- The context menu ---

void ThingActions::ContextMenu(int x, int y) {
    // Ignored over frames or while Move Items is open; slots and the map are handled.
    if (MoveItemsOpen() || IsCoveredByControl(x, y, false))
        return;
    GameInterface* game = Game();
    Map* map = game ? game->map : nullptr;
    if (!map)
        return;
    // A dialog's drop area is no place to use a thing at: the right click is
    // that dialog's alone (the trade takes an own item back with it).
    const Position at = PositionAt(x, y, false);
    if (IsDialogDropArea(at))
        return;
    CloseMenu();
    menuPosition = at;
    const bool ctrl = KeyHeld(platform::kVkControl);
    const bool shift = KeyHeld(platform::kVkShift);
    // The setting swaps what Ctrl does: normally Ctrl skips the menu, with menus disabled Ctrl
    // brings it up.
    const bool showMenu = Client::Instance()->settings->GetDisableMenu() ? ctrl : !ctrl;

    // A right click on a slot uses that slot at once, without any menu.
    if (IsSlotPosition(menuPosition)) {
        UseAt(menuPosition, 0);
        return;
    }
    const uint32_t ownId = PlayerId(map);
    std::vector<MenuEntry> creatures;
    // The player's own creature is listed only with Shift, where the menu offers a change of
    // outfit. Without a menu, the first creature listed is attacked before the square could be
    // used.
    for (Creature* creature : map->GetCreaturesAt(x, y, true)) {
        const uint32_t id = uint32_t(creature->id);
        if (id == ownId && !shift)
            continue;
        if (!showMenu) {
            Attack(id);
            return;
        }
        MenuEntry entry;
        entry.creature = true;
        entry.creatureId = id;
        creatures.push_back(entry);
    }

    std::vector<MenuEntry> entries;
    if (!IsZero(menuPosition)) {
        if (!showMenu) {
            UseAt(menuPosition, 0);
            return;
        }
        if (const Tile* tile = map->GetTile(menuPosition.x, menuPosition.y, menuPosition.z)) {
            // Only usable or openable items get an entry; creatures are listed separately.
            for (Thing* thing : tile->GetAllThings()) {
                if (thing->IsCreature())
                    continue;
                const ItemRecord* record = ItemsCache::Instance()->Get(unsigned(thing->GetId()));
                if (record && (record->Has(kItemUsable) || record->Has(kItemOpenable))) {
                    MenuEntry entry;
                    entry.itemId = thing->GetId();
                    entries.push_back(entry);
                }
            }
        }
    }
    // Items come first and creatures after, the order ShowMenu expects for its single separator.
    entries.insert(entries.end(), creatures.begin(), creatures.end());
    if (entries.empty())
        return;
    // A single choice is acted on directly instead of opening a one-row menu.
    if (entries.size() == 1) {
        if (entries[0].creature)
            Attack(entries[0].creatureId);
        else
            UseAt(menuPosition, uint32_t(entries[0].itemId));
        return;
    }
    menuEntries = entries;
    ShowMenu(x, y);
}

// Row values are entry index plus one, which OnMenuItem maps back. Two items and one creature give
// 6 plus four rows: two items, the separator and the creature.
void ThingActions::ShowMenu(int x, int y) {
    GameInterface* game = Game();
    KEngine2* app = Client::Instance()->app;
    Map* map = game->map;
    const uint32_t ownId = PlayerId(map);
    GUIMenu* menu = new GUIMenu();
    menu->id = GameIds::kContextMenu;
    menu->selectCallback = &ThingActions::OnMenuItem;
    menu->callbackContext = this;
    int height = kMenuBaseHeight;
    bool dividerAdded = false;
    for (size_t index = 0; index < menuEntries.size(); ++index) {
        const MenuEntry& entry = menuEntries[index];
        const int value = int(index) + 1;
        if (!entry.creature) {
            const ItemRecord* record = ItemsCache::Instance()->Get(unsigned(entry.itemId));
            const std::string name = ItemsCache::Instance()->GetName(unsigned(entry.itemId));
            std::string text;
            if (entry.itemId == kFishingItem)
                text = "Start Fishing";
            else if (record && record->Has(kItemOpenable))
                text = "Open " + name;
            else
                text = "Use " + name;
            Sprite* icon = app && app->sprites ? app->sprites->GetSprite(entry.itemId) : nullptr;
            menu->AddItem(value, text, true, icon);
            height += kMenuRowHeight;
            continue;
        }
        if (!dividerAdded) {
            // Value 0 is a separator the menu never selects.
            menu->AddItem(0, "", true, nullptr);
            height += kMenuRowHeight;
            dividerAdded = true;
        }
        Creature* creature = map->FindCreature(entry.creatureId);
        Sprite* icon = creature ? creature->GetOutfitSprite() : nullptr;
        // Outfit icons are kept to be deleted in CloseMenu; item icons come from the sprite store
        // and are not kept.
        if (icon)
            menuIcons.push_back(icon);
        std::string text;
        if (entry.creatureId == ownId)
            text = "Change Outfit";
        else
            text = "Attack " + (creature ? creature->name : std::string());
        menu->AddItem(value, text, true, icon);
        height += kMenuRowHeight;
    }
    menu->SetRect(x, y, kMenuWidth, height);
    Gui()->AddControl(menu);
}

// The separator's 0 and any value past the entries are ignored; an item is used at the position
// the menu was opened for.
void ThingActions::OnMenuItem(int value, void* context) {
    ThingActions* actions = static_cast<ThingActions*>(context);
    if (!actions || value < 1 || size_t(value) > actions->menuEntries.size())
        return;
    const MenuEntry entry = actions->menuEntries[size_t(value) - 1];
    if (entry.creature)
        actions->Attack(entry.creatureId);
    else
        actions->UseAt(actions->menuPosition, uint32_t(entry.itemId));
}

// Removes the menu by its id, so a second call finds nothing to remove.
void ThingActions::CloseMenu() {
    GUIManager* gui = Gui();
    if (gui)
        if (GUIControl* menu = gui->FindControl(GameIds::kContextMenu))
            gui->RemoveControl(menu, true);
    // The menu is gone before its icons are: it drew with them.
    for (Sprite* icon : menuIcons)
        delete icon;
    menuIcons.clear();
    menuEntries.clear();
}

// --- Walking ---

void ThingActions::WalkTo(Position target, bool far) {
    GameInterface* game = Game();
    Map* map = game ? game->map : nullptr;
    const Creature* player = Player(map);
    if (!player)
        return;
    const Position from = player->position;
    if (target.z > 0 && target.z != from.z) {
        walkGoal = Zero();
        return;
    }
    target.z = from.z;
    std::list<int> path;
    // A near walk searches once; a far one searches again with other arguments when the first
    // search fails.
    if (!far) {
        map->FindPath(from, target, 0, 500, &path);
    } else if (!map->FindPath(from, target, 0, 3000, &path)) {
        map->FindPath(from, target, 1, 5000, &path);
    }
    if (path.empty()) {
        StatusLine::Instance()->SetText(kNoPathText);
        walkGoal = Zero();
        return;
    }
    // StopWalk clears walkGoal and followedId before the new path is sent, so the goal is set only
    // after it.
    StopWalk(false);
    Requests()->SendWalkPath(std::vector<int>(path.begin(), path.end()), target.x, target.y, from.z);
    if (game->effects)
        game->effects->AddEffect(target.x, target.y, from.z, kGoalMarkEffect, kGoalMarkMs);
    walkGoal = Position{target.x, target.y, from.z};
}

// An empty path with zero coordinates ends any walk in progress; the target request then goes out
// with either 0 or 1 as its first value.
void ThingActions::StopWalk(bool clearTargets) {
    walkGoal = Zero();
    Requests()->SendWalkPath({}, 0, 0, 0);
    followedId = 0;
    Requests()->SendTargets(clearTargets ? 0 : 1, 0);
}

// Repeats the last walk with the far search, while a goal remains.
void ThingActions::ResumeWalk() {
    if (!IsZero(walkGoal))
        WalkTo(walkGoal, true);
}
