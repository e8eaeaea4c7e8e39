/*
 * Holds the three people lists (allies, foes, guild) as the server reports them and shows one,
 * chosen by tab buttons, as a sorted scrolling list in a side window. Each list is a vector plus a
 * map from name to position in that vector, which StoreEntry keeps in step. RebuildView copies the
 * active list into view, sorts and filters it, resets the frame's height limits and lays the
 * controls out again; changes to a list, the tab or the offline filter end in it. Draw, EntryAt
 * and the context menu read only view, so they agree on which row holds which name. Adding and
 * removing people only send requests.
 */
#include "sidewindows/Friends.h"

#include <algorithm>
#include <cstdint>

#include "client/ConfigFile.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUILine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIMenu.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUITextbox.h"
#include "game/Lifecycle.h"
#include "protocol/Protocol.h"
#include "sidewindows/NamePrompt.h"

namespace {

constexpr uint32_t kOnlineColor = 0xFFC8C8C8;
constexpr uint32_t kOfflineColor = 0xFF606060;
constexpr uint32_t kHintColor = 0xFF8C8C8C;
// The control ids of the Add Person prompt; the same set both opens and closes it.
constexpr name_prompt::Ids kAddIds{Friends::kAddLabelId, Friends::kAddDialogId, Friends::kNameBoxId,
                                   Friends::kAddButtonId, Friends::kCancelButtonId};
const char* const kTabCaptions[Friends::kListCount] = {"Allies", "Foes", "Guild"};

Protocol* TheProtocol() { return Client::Instance()->protocol; }
ConfigFile* Options() { return Client::Instance()->settings->options; }

// Only the first byte counts, read as signed: bytes of 128 and more come
// before plain ASCII, capitals before small letters.
bool ShownBefore(const FriendEntry& a, const FriendEntry& b) {
    // Online people sort before offline ones; the name orders only people in the same state.
    if (a.online != b.online)
        return a.online;
    return int8_t(a.name[0]) < int8_t(b.name[0]);
}

}  // namespace

Friends::Friends() : ListWindow(kWindowId, kScrollbarId, kMenuId, kAddDialogId) {
    // The filter is read back from the options file, where ToggleHideOffline writes it.
    hideOffline = Options()->GetBool("windows", "hideoffline") ? 1 : 0;
    lifecycle::Note("Friends");
}

Friends::~Friends() { lifecycle::Note("~Friends"); }

void Friends::Clear() {
    for (int i = 0; i < kListCount; ++i) {
        lists[i].clear();
        positions_[i].clear();
    }
    RebuildView();
}

FriendEntry* Friends::Find(int list, const std::string& name) {
    const auto found = positions_[list].find(name);
    // The pointer points into the vector, so it holds only until that list next grows.
    return found == positions_[list].end() ? nullptr : &lists[list][found->second];
}

void Friends::SetEntry(const std::string& name, bool online, int list) {
    // Rebuilds only when something was stored; an unknown name, a bad list number or a full list
    // leaves the view as it was.
    if (StoreEntry(name, online, list))
        RebuildView();
}

bool Friends::StoreEntry(const std::string& name, bool online, int list) {
    if (list == kAnyList) {
        // With no list given, the first list holding the name has its state updated; a name found
        // in none of them is not added.
        for (int i = 0; i < kListCount; ++i) {
            if (FriendEntry* entry = Find(i, name)) {
                entry->online = online;
                return true;
            }
        }
        return false;
    }
    // The list number is the server's byte: only the three lists exist.
    if (list < 0 || list >= kListCount)
        return false;
    if (FriendEntry* entry = Find(list, name)) {
        entry->online = online;
    } else if (lists[list].size() >= kMaxPerList) {
        return false;
    } else {
        // The position recorded is the size before the push_back below, which is the index that
        // push_back gives the entry.
        positions_[list].emplace(name, lists[list].size());
        lists[list].push_back({online, name});
    }
    return true;
}

void Friends::RebuildView() {
    // A copy, so sorting and filtering never disturb the positions the maps refer to.
    view = lists[activeList];
    // Stable: people with the same state and first byte keep the order they were added in.
    std::stable_sort(view.begin(), view.end(), &ShownBefore);
    // The guild list shows only its online members, whatever the setting.
    if (hideOffline || activeList == kGuildList)
        view.erase(std::remove_if(view.begin(), view.end(), [](const FriendEntry& e) { return !e.online; }),
                   view.end());
    if (dialog) {
        const int rows = int(view.size());
        // The frame may grow to kRowHeight per shown row plus 77 pixels, and never less than
        // kMinHeight.
        dialog->SetSizeLimits(float(kMinWidth), float(kMaxWidth), float(kMinHeight),
                              float(std::max(kMinHeight, kRowHeight * rows + 77)));
    }
    Update();
}

void Friends::EnsureControls() {
    if (initialized || !dialog)
        return;
    // The tab buttons are made once, on the first layout that has a frame; the active tab gets
    // style 1.
    initialized = 1;
    dialog->AddChild(scrollbar);
    const GUIButton::Action actions[kListCount] = {&Friends::OnAlliesTab, &Friends::OnFoesTab,
                                                   &Friends::OnGuildTab};
    for (int i = 0; i < kListCount; ++i) {
        tabButtons[i] = new GUIButton(0, kTabCaptions[i], actions[i], this);
        tabButtons[i]->SetStyle(i == activeList ? 1 : 0);
        dialog->AddChild(tabButtons[i]);
    }
}

void Friends::Update() {
    if (!dialog)
        return;
    EnsureControls();
    const int x = dialog->x;
    const int y = dialog->y;
    const int inner = dialog->width - 35;
    // The last tab takes the remainder: a frame 201 wide gives an inner width of 166, two tabs of
    // 55 and a third of 56.
    const int q = inner / 3;
    tabButtons[0]->SetRect(x + 9, y + 26, q, 18);
    tabButtons[1]->SetRect(x + 9 + q, y + 26, q, 18);
    tabButtons[2]->SetRect(x + 9 + 2 * q, y + 26, inner - 2 * q, 18);

    SetListScrollRange(67, kScrollStep);
}

void Friends::SetMinimized(bool value) {
    SideWindow::SetMinimized(value);
    // Before the first layout there are no tab buttons to hide.
    if (!initialized)
        return;
    SetHidden({tabButtons[0], tabButtons[1], tabButtons[2]}, value);
}

void Friends::Draw() {
    if (!dialog)
        return;
    Graphics* graphics = app->graphics;
    const Look look = FrameLook();
    // The tab buttons' strip, then the list below it.
    graphics->RenderBox(look.x + 8, look.y + 25, look.w - 33, 20, look.dark, look.light, 0);
    BeginList(look, kList);
    for (size_t i = 0; i < view.size(); ++i) {
        // Rows wholly outside the box are skipped; the clipper cuts the others.
        if (RowRect(look, kList, i).Empty())
            continue;
        graphics->RenderText(view[i].name, look.x + 13, RowTop(look, kList, i),
                             view[i].online ? kOnlineColor : kOfflineColor, true);
    }
    // The hint belongs to an empty list, not to one whose people are all hidden.
    if (activeList != kGuildList && lists[activeList].empty()) {
        const int y0 = RowTop(look, kList, 0);
        graphics->RenderText("Right click here to", look.x + 13, y0, kHintColor, true);
        graphics->RenderText("add people.", look.x + 13, y0 + kRowHeight, kHintColor, true);
    }
    graphics->DisableClipper();
}

FriendEntry Friends::EntryAt(int x, int y) const {
    const int row = RowAt(x, y, kList, view.size());
    // A negative row gives an empty entry, whose empty name ContextMenu reads as a click on no
    // one.
    return row < 0 ? FriendEntry() : view[size_t(row)];
}

void Friends::ContextMenu(int x, int y) {
    // The menu belongs to the list: the title and the tab strip open none.
    if (!ListShownAt(x, y, kList))
        return;
    menuTarget = EntryAt(x, y).name;
    const bool guild = activeList == kGuildList;
    // Empty space in the guild list would offer nothing, so no menu opens.
    if (menuTarget.empty() && guild)
        return;
    // Heights are 6 pixels plus 20 per item: two items for empty space, one (Message) for a guild
    // member, five otherwise.
    const int height = menuTarget.empty() ? 46 : guild ? 26 : 106;

    GUIMenu* menu = OpenMenu(&Friends::OnMenuItem, this, y, height);
    const std::string toggle = std::string(hideOffline ? "Show" : "Hide") + " Offline";
    if (!menuTarget.empty()) {
        menu->AddItem(kMenuMessage, "Message " + menuTarget);
        if (guild)
            return;
        menu->AddItem(kMenuRemove, "Remove " + menuTarget);
        menu->AddItem(kMenuSpacer, "");
    }
    menu->AddItem(kMenuAdd, "Add New Person");
    menu->AddItem(kMenuToggleOffline, toggle);
}

void Friends::OnMenuItem(int itemId, void* window) {
    Friends* friends = static_cast<Friends*>(window);
    switch (itemId) {
    case kMenuMessage:
        // menuTarget is the name saved when the menu opened, not whatever lies under the pointer
        // now.
        TheProtocol()->SendJoinChannel(1, friends->menuTarget);
        break;
    case kMenuRemove:
        // The list changes when the server answers with its list.
        TheProtocol()->SendRemoveFriend(friends->menuTarget, friends->activeList);
        break;
    case kMenuAdd:
        friends->ShowAddDialog();
        break;
    case kMenuToggleOffline:
        friends->ToggleHideOffline();
        break;
    default:
        break;
    }
}

void Friends::ShowAddDialog() {
    GUITextbox* name = name_prompt::Open(gui, kAddIds, "Add Person", "Add", &Friends::ConfirmAdd, &Friends::CancelAdd,
                                         &Friends::DrawAddDialog, this);
    if (!name)
        return;
    name->fillColor = 0x01000000;
    name->skin = Client::Instance()->settings->GetSkin();
    // Pressing Enter in the dialog presses Add.
    gui->SetEnterButton(kAddDialogId, kAddButtonId);
}

void Friends::DrawAddDialog(void* window) {
    Friends* friends = static_cast<Friends*>(window);
    name_prompt::DrawField(friends->app, friends->gui, kAddDialogId);
}

void Friends::ConfirmAdd(void* window) {
    Friends* friends = static_cast<Friends*>(window);
    const std::string name = name_prompt::TakeNameAndClose(friends->gui, kAddIds);
    // The prompt is already closed; an empty name sends nothing, and any other goes to the list
    // whose tab is active.
    if (!name.empty())
        TheProtocol()->SendAddFriend(name, friends->activeList);
}

void Friends::CancelAdd(void* window) {
    Friends* friends = static_cast<Friends*>(window);
    // The typed name is discarded.
    name_prompt::TakeNameAndClose(friends->gui, kAddIds);
}

void Friends::ToggleHideOffline() {
    hideOffline = hideOffline ? 0 : 1;
    Options()->SetBool("windows", "hideoffline", hideOffline != 0);
    RebuildView();
}

void Friends::SelectList(int list) {
    // Only the tab buttons call this; anything but Allies or Foes is the guild.
    activeList = list == 0 || list == 1 ? list : kGuildList;
    if (initialized) {
        for (GUIButton* button : tabButtons)
            button->SetStyle(0);
        tabButtons[activeList]->SetStyle(1);
        // A newly chosen list starts scrolled to its top.
        scrollbar->SetPosition(0);
    }
    RebuildView();
}

void Friends::OnAlliesTab(void* window) { static_cast<Friends*>(window)->SelectList(0); }
void Friends::OnFoesTab(void* window) { static_cast<Friends*>(window)->SelectList(1); }
void Friends::OnGuildTab(void* window) { static_cast<Friends*>(window)->SelectList(kGuildList); }
