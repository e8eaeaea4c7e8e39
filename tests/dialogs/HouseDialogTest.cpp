// The house management as the server feeds it (0x28) and the player uses it:
// the module's data in wire order, the four pages, the two person lists and
// their check boxes, the save and the other requests byte for byte, the
// drawing, and the limits that keep a save sendable.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialogs/trade/HouseDialog.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUISelect.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/GUITabgroup.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameControlIds.h"
#include "game/GameInterface.h"
#include "engine/SpriteStore.h"
#include "net/Connection.h"
#include "net/InMessage.h"
#include "protocol/Protocol.h"
#include "tests/support/GuiInput.h"
#include "tests/support/ServerDialogFixture.h"

namespace {

using namespace GameIds;

// The client is 1000 x 700: the dialog stands at (251, 141), 498 x 418.
constexpr int kX = 251;
// Centring gives these values: (1000 - 498) / 2 = 251 and (700 - 418) / 2 = 141. The tests add or
// subtract them so that every expected position reads relative to the dialog's top-left corner.
constexpr int kY = 141;

// One decoration item as the message lists it. Its id also becomes the icon id of the item's list
// row.
struct Decoration {
    uint32_t id;
    std::string name;
    std::string detail;
};

// What a 0x28 message carries; by default the house of the fake server.
struct HouseData {
    std::string name = "Harbour Lane 4";
    // x and y go out as two bytes each and z as one, so the widest values a test can send are
    // 0xFFFF and 255.
    uint32_t x = 130, y = 125, z = 7;
    // The player's level. In the cases below, 0 forbids adding invites, 1 allows it, and 2 also
    // enables the sub-owner box.
    uint32_t accessLevel = 2;
    // Bit mask of tile rights the player may grant. Bit 1 enables the no-entry box, bit 2 the door
    // box and bit 4 the edit-rights box; in the tested cases a non-zero mask also lets a name be
    // added to the permission list.
    uint32_t rights = 7;
    // Pairs of name and sub-owner byte; the default house has one plain invite.
    std::vector<std::pair<std::string, uint32_t>> invites = {{"Ivo", 0}};
    // Pairs of name and rights byte. 2 is the door bit, so Mira's row shows "/".
    std::vector<std::pair<std::string, uint32_t>> permissions = {{"Mira", 2}};
    std::vector<Decoration> decorations = {{120, "Flower", "2 premium cards"}, {130, "Torch", "3 premium cards"}};
};

// Writes the fields in the order the dialog reads them: the header first, then each list behind
// its own one-byte count.
Bytes HouseMessage(const HouseData& house) {
    Wire wire;
    wire.U8(0x28).Str(house.name).U16(house.x).U16(house.y).U8(house.z).U8(house.accessLevel).U8(house.rights);
    // Invites carry one flag byte, permissions one rights byte, and decorations a four-byte id
    // followed by two strings.
    wire.U8(uint32_t(house.invites.size()));
    for (const auto& [name, flag] : house.invites)
        wire.Str(name).U8(flag);
    wire.U8(uint32_t(house.permissions.size()));
    for (const auto& [name, rights] : house.permissions)
        wire.Str(name).U8(rights);
    wire.U8(uint32_t(house.decorations.size()));
    for (const Decoration& item : house.decorations)
        wire.U32(item.id).Str(item.name).Str(item.detail);
    return wire.bytes;
}

// A short server message used as a marker. The client answers it with the same bytes, so seeing
// that reply proves that everything before it in the frame was read.
Bytes Ping(uint16_t value) { return Wire().U8(0x19).U16(value).bytes; }

// The helpers find the dialog's controls by id and drive them through real clicks and key presses,
// so each test runs the same event path a player would.
class HouseTest : public ServerDialogTest {
protected:
    // The dialog module lives on the game object and outlasts its window, which lets tests inspect
    // the record after the window has closed.
    HouseDialog& house() { return *game().house; }
    void Open(const HouseData& data = HouseData()) {
        // Update runs one GUI frame so that the window built by the message exists before a test
        // looks for it.
        Dispatch(HouseMessage(data));
        gui().Update();
    }
    GUIControl* Control(int32_t id) { return Find<GUIControl>(id); }
    bool Hidden(int32_t id) { return Control(id)->HasFlag(GUIControl::kHidden); }
    bool Disabled(int32_t id) { return Control(id)->HasFlag(GUIControl::kDisabled); }
    bool Checked(int32_t id) { return Find<GUICheckbox>(id)->checked; }
    // The rows of a list as "label|right-hand text".
    std::vector<std::string> Rows(int32_t id) {
        std::vector<std::string> rows;
        for (const GUISelectItem& item : Find<GUISelect>(id)->items)
            rows.push_back(item.text + "|" + item.rightText);
        return rows;
    }
    // Tabs are found by caption; returning nullptr lets ShowPage report the missing caption
    // instead of crashing.
    GUITab* Tab(const std::string& caption) {
        for (GUITab* tab : Find<GUITabgroup>(kHouseTabs)->GetTabs())
            if (tab->caption == caption)
                return tab;
        return nullptr;
    }
    void ShowPage(const std::string& caption) {
        GUITab* tab = Tab(caption);
        // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
        ASSERT_NE(tab, nullptr) << caption;
        Click(tab);
    }
    // Clicks into a text box and types over what it holds.
    void Type(int32_t box, const std::string& text) {
        // Emptied first so that the typed text replaces the old text rather than joining it.
        Find<GUITextbox>(box)->SetText("");
        Click(Control(box));
        GuiInput(*client->app, fixture.platform.keys).Type(text);
    }
    void ClickRow(int32_t list, int row) {
        const GUISelect* select = Find<GUISelect>(list);
        // Aims at the middle of the wanted row: one pixel below the list's top edge, plus row
        // times the row height, plus half a row. With 50-pixel decoration rows, row 1 lies at y +
        // 76.
        Click(select->x + 20, select->y + 1 + row * select->rowHeight + select->rowHeight / 2);
    }
    // Where the last frame drew a picture of the first decoration row: in
    // the list's row and in the preview, each with its size.
    std::vector<std::string> ItemPictures() {
        std::vector<std::string> places;
        const GUISelect* list = Find<GUISelect>(kHouseDecorations);
        // Each recorded RenderSprite call holds x, y, width and height as its first four
        // arguments. Only calls at the two known corners are counted, so other sprites in the
        // frame are ignored.
        for (const RecordedCall* call : engine().Calls("RenderSprite")) {
            const std::string size = std::to_string(int(call->args[2])) + "x" + std::to_string(int(call->args[3]));
            // The row picture sits 6 pixels inside the list. The preview picture sits 10 pixels
            // inside the preview box drawn at (kX + 30, kY + 300).
            if (call->args[0] == list->x + 6 && call->args[1] == list->y + 6)
                places.push_back("list " + size);
            else if (call->args[0] == kX + 40 && call->args[1] == kY + 306)
                places.push_back("preview " + size);
        }
        return places;
    }
    void AddName(const std::string& name) {
        // Goes through the text box and the Add button, so the dialog's own checks on level,
        // rights and size all run.
        Type(kHouseName, name);
        Click(Control(kHouseAdd));
    }
    // The save request of a record, as the server reads it.
    static Bytes Save(uint32_t x, uint32_t y, uint32_t z, const std::vector<std::pair<std::string, int>>& invites,
                      const std::vector<std::pair<std::string, int>>& permissions) {
        Wire wire;
        // Uses the same coordinate widths as the server's message; both list counts are one byte.
        wire.U8(0x25).U16(x).U16(y).U8(z).U8(uint32_t(invites.size()));
        for (const auto& [name, flag] : invites)
            wire.Str(name).U8(uint32_t(flag));
        wire.U8(uint32_t(permissions.size()));
        for (const auto& [name, rights] : permissions)
            wire.Str(name).U8(uint32_t(rights));
        return wire.bytes;
    }
};

// --- The server's message ---

TEST_F(HouseTest, TheMessageFillsTheModuleInWireOrderAndOpensTheWindow) {
    // Enter puts the client on the game screen, where the message builds a window.
    Enter();
    HouseData data;
    // These extreme values check that each field is read at its own width.
    data.x = 0xFFFF;
    data.z = 255;
    data.accessLevel = 200;
    data.rights = 0xF6;
    // A sub-owner byte of 2 or 255 is set; repeated names stay, in order.
    data.invites = {{"Ivo", 0}, {"Ann", 2}, {"Ivo", 255}};
    // Duplicate names are kept as separate records, each with its own rights byte.
    data.permissions = {{"Mira", 0xFF}, {"Mira", 5}};
    Open(data);

    EXPECT_EQ(house().name, "Harbour Lane 4");
    EXPECT_EQ(house().record.position, (Position{65535, 125, 255})) << "widened without a sign";
    EXPECT_EQ(house().accessLevel, 200);
    EXPECT_EQ(house().grantableRights, 0xF6);
    ASSERT_EQ(house().record.invites.size(), 3u);
    const std::vector<std::tuple<std::string, bool>> invites = {{"Ivo", false}, {"Ann", true}, {"Ivo", true}};
    for (size_t i = 0; i < invites.size(); ++i)
        EXPECT_EQ(std::make_tuple(house().record.invites[i].name, house().record.invites[i].subOwner), invites[i]);
    ASSERT_EQ(house().record.tilePermissions.size(), 2u);
    EXPECT_EQ(house().record.tilePermissions[0].rights, 0xFFu) << "all eight bits";
    EXPECT_EQ(house().record.tilePermissions[1].rights, 5u);
    ASSERT_EQ(house().decorationItems.size(), 2u);
    EXPECT_EQ(house().decorationItems[1].id, 130u);
    EXPECT_EQ(house().decorationItems[1].detail, "3 premium cards");
    EXPECT_NE(Control(HouseDialog::kDialogId), nullptr);
    // The right-hand text is "Sub owner" when the flag is set and empty otherwise.
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Ivo|", "Ann|Sub owner", "Ivo|Sub owner"}));

    // The eight bits go back unchanged, though the window shows only three.
    ShowPage("Tile Permissions");
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Mira|*/+", "Mira|*+"}));
    // A bare Requests() call drains whatever has been queued so far, so the next call returns only
    // what the following action sends. The tests below use it the same way.
    Requests();
    PressEnter();
    // Sub-owner flags go back as 1, while rights bytes go back whole.
    EXPECT_EQ(Requests(), std::vector<Bytes>{Save(0xFFFF, 125, 255, {{"Ivo", 0}, {"Ann", 1}, {"Ivo", 1}},
                                                  {{"Mira", 0xFF}, {"Mira", 5}})});
}

TEST_F(HouseTest, EmptyListsAndMessagesCutShortStillOpenEveryPage) {
    const struct {
        const char* name;
        Bytes payload;
        std::vector<std::string> invites;  // list 156 on page 1
    } cases[] = {
        {"three zero counts", HouseMessage([] {
             HouseData data;
             data.invites.clear();
             data.permissions.clear();
             data.decorations.clear();
             return data;
         }()),
         {}},
        {"the message ends after the house's x", Wire().U8(0x28).Str("Cut").U16(130).bytes, {}},
        {"two invites announced, one sent", Wire().U8(0x28).Str("Cut").U16(1).U16(2).U8(7).U8(2).U8(0).U8(2).Str(
                                                  "Ivo").U8(1).bytes,
         {"Ivo|Sub owner", "|"}},
    };
    for (const auto& c : cases) {
        // Enter restarts the game screen, so each case begins without a window.
        Enter();
        // Alone in its frame: whatever it lacks reads as zeros and empty texts.
        Dispatch(c.payload);
        gui().Update();
        ASSERT_NE(Control(HouseDialog::kDialogId), nullptr) << c.name;
        EXPECT_EQ(Rows(kHousePersons), c.invites) << c.name;
        EXPECT_TRUE(house().record.tilePermissions.empty()) << c.name;
        // Visiting every page must work even when the lists are empty.
        for (const char* page : {"Invite List", "Tile Permissions", "Ownership", "Decoration"})
            ShowPage(page);
        EXPECT_EQ(house().currentTab, HouseDialog::kDecoration) << c.name;
    }
}

// Before the game nothing opens, and the frame goes on behind the messages
// (the house and the houses on auction).
TEST_F(HouseTest, WithoutAGameScreenTheMessagesAreReadWhole) {
    // The client is only started and connected here, which leaves it before the game screen.
    client = &fixture.StartClient();
    connection().SetState(Connection::kConnected);
    // The second payload is the houses-on-auction message with one entry.
    for (const Bytes& payload : {HouseMessage(HouseData()), Wire().U8(0x29).U8(1).U16(1).U32(7).Str("Mill").Str(
                                                                "Ann").U32(5).U32(100).U32(300).bytes}) {
        // Each message shares its frame with a ping. A message read too short or too long would
        // leave bytes over or garble the ping.
        const Bytes frame = Frame(Join({payload, Ping(0x1234)}));
        InMessage message(frame.data(), int(frame.size()));
        client->protocol->Dispatch(message);
        EXPECT_EQ(message.Remaining(), 0);
        EXPECT_EQ(Requests(), std::vector<Bytes>{Ping(0x1234)}) << int(payload[0]);
    }
    EXPECT_EQ(gui().FindControl(GameIds::kHouseDialog), nullptr);
    EXPECT_EQ(gui().FindControl(GameIds::kHouseBiddingDialog), nullptr);
}

// --- The window ---

TEST_F(HouseTest, TheWindowIsBuiltCentredOnPageOneWithSaveAsTheEnterButton) {
    Enter();
    // Focus goes to the chat input first so the check below can tell whether building the window
    // moves it.
    GUIControl* chat = Control(kChatInput);
    gui().focus = chat;
    Open();
    const GUIDialog* dialog = Find<GUIDialog>(HouseDialog::kDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "House Management");
    EXPECT_EQ(std::make_tuple(dialog->x, dialog->y, dialog->width, dialog->height), std::make_tuple(kX, kY, 498, 418));
    // Save & Close is the button that Enter presses.
    EXPECT_EQ(gui().LastEnterButton(), kHouseSave);
    EXPECT_EQ(gui().focus, chat) << "the build moves no focus";

    // The children in the order they are built, at their offsets.
    const std::vector<std::tuple<int32_t, int, int, int, int>> children = {
        {kHouseTabs, 20, 75, 458, 20},         {kHouseName, 30, 115, 358, 25},
        {kHouseAdd, 393, 115, 75, 25},         {kHousePersons, 30, 150, 438, 62},
        {kHouseRemove, 30, 222, 438, 25},      {0, 7, 373, 484, 1},
        {kHouseSave, 141, 383, 95, 25},        {kHouseCancel, 262, 383, 95, 25},
        {kHouseSubOwner, 30, 257, 438, 25},    {kHouseNoEntry, 30, 257, 438, 25},
        {kHouseDoor, 30, 287, 438, 25},        {kHouseEditRights, 30, 317, 438, 25},
        {kHouseAbandonCheck, 30, 115, 438, 25}, {kHouseAbandon, 30, 150, 438, 25},
        {kHouseNewOwner, 130, 205, 338, 25},   {kHousePrice, 130, 235, 338, 25},
        {kHouseTransfer, 30, 270, 438, 25},    {kHouseDecorations, 30, 115, 438, 175},
        {kHouseBuy, 358, 310, 100, 25},
    };
    ASSERT_EQ(dialog->children.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const GUIControl* child = dialog->children[i];
        EXPECT_EQ(std::make_tuple(child->id, child->x - kX, child->y - kY, child->width, child->height), children[i])
            << "child " << i;
    }
    const GUITabgroup* tabs = Find<GUITabgroup>(kHouseTabs);
    // Four tabs share the 458-pixel group: 458 / 4 = 114.5, which is kept as 114.
    EXPECT_EQ(tabs->tabWidth, 114);
    std::vector<std::pair<int32_t, std::string>> shownTabs;
    for (const GUITab* tab : tabs->GetTabs())
        shownTabs.emplace_back(tab->id, tab->caption);
    EXPECT_EQ(shownTabs, (std::vector<std::pair<int32_t, std::string>>{
                             {kHouseTabInvites, "Invite List"}, {kHouseTabPermissions, "Tile Permissions"},
                             {kHouseTabOwnership, "Ownership"}, {0, "Decoration"}}));
    for (int32_t id : {kHouseSubOwner, kHouseNoEntry, kHouseDoor, kHouseEditRights, kHouseAbandonCheck}) {
        EXPECT_TRUE(Find<GUICheckbox>(id)->framed) << id;
        // No box other than sub owner may be checked at build time. The tile boxes stay unchecked
        // until the permission page fills them from a row.
        EXPECT_FALSE(id != kHouseSubOwner && Checked(id)) << id;
    }
    EXPECT_EQ(Find<GUICheckbox>(kHouseAbandonCheck)->label,
              "I want to abandon this house - this can not be undone!");
    EXPECT_TRUE(Disabled(kHouseAbandon));
    EXPECT_EQ(Find<GUISelect>(kHouseDecorations)->rowHeight, 50);
    // The item's id serves as the row's icon.
    const GUISelectItem& torch = Find<GUISelect>(kHouseDecorations)->items.at(1);
    EXPECT_EQ(std::make_tuple(torch.text, torch.rightText, torch.iconId),
              std::make_tuple(std::string("Torch"), std::string("3 premium cards"), 130));
}

TEST_F(HouseTest, EachPageShowsItsControlsOnly) {
    // The page table as a pure function: which page shows which control.
    const std::vector<std::pair<int32_t, std::vector<int>>> table = {
        {kHouseName, {1, 2}},       {kHouseAdd, {1, 2}},         {kHousePersons, {1, 2}},
        {kHouseRemove, {1, 2}},     {kHouseSubOwner, {1}},       {kHouseNoEntry, {2}},
        {kHouseDoor, {2}},          {kHouseEditRights, {2}},     {kHouseAbandonCheck, {3}},
        {kHouseAbandon, {3}},       {kHouseNewOwner, {3}},       {kHousePrice, {3}},
        {kHouseTransfer, {3}},      {kHouseDecorations, {4}},    {kHouseBuy, {4}},
        {kHouseSave, {1, 2, 3, 4}}, {kHouseCancel, {1, 2, 3, 4}}, {kHouseTabs, {1, 2, 3, 4}},
    };
    // ShownOnPage is checked against the table for every listed control on each of the four pages,
    // without a window.
    for (const auto& [id, pages] : table)
        for (int page = 1; page <= 4; ++page)
            EXPECT_EQ(HouseDialog::ShownOnPage(id, page),
                      std::find(pages.begin(), pages.end(), page) != pages.end())
                << id << " on page " << page;

    // And the window follows it, page by page.
    Enter();
    Open();
    const char* captions[] = {"Invite List", "Tile Permissions", "Ownership", "Decoration"};
    // Pages are visited out of order so that each one is reached from a different page than the
    // one before it.
    for (int page : {3, 1, 4, 2}) {
        ShowPage(captions[page - 1]);
        EXPECT_EQ(house().currentTab, page);
        for (int32_t id : HouseDialog::PageControls())
            EXPECT_EQ(Hidden(id), !HouseDialog::ShownOnPage(id, page)) << id << " on page " << page;
    }
    // Showing the Abandon button does not enable it.
    ShowPage("Ownership");
    EXPECT_TRUE(Disabled(kHouseAbandon));
}

// The player's level and rights decide what "Add" adds and which check
// boxes respond; "Remove selected person" is limited by neither.
TEST_F(HouseTest, LevelAndRightsLimitAddingAndTheCheckBoxes) {
    const struct {
        uint32_t accessLevel, rights;
        const char* page;
        std::vector<std::string> rowsAfterAdd;
        bool subOwner, noEntry, door, editRights;  // enabled
    } cases[] = {
        {1, 0, "Invite List", {"Ivo|", "Ann|"}, false, false, false, false},
        {0, 0, "Invite List", {"Ivo|"}, false, false, false, false},
        {2, 7, "Invite List", {"Ivo|", "Ann|"}, true, true, true, true},
        {2, 0, "Tile Permissions", {"Mira|/"}, true, false, false, false},
        {0, 6, "Tile Permissions", {"Mira|/", "Ann|"}, false, false, true, true},
        {0, 1, "Tile Permissions", {"Mira|/", "Ann|"}, false, true, false, false},
    };
    for (const auto& c : cases) {
        // Labels failures with level, rights and page.
        const std::string name = std::to_string(c.accessLevel) + "/" + std::to_string(c.rights) + " " + c.page;
        Enter();
        HouseData data;
        data.accessLevel = c.accessLevel;
        data.rights = c.rights;
        Open(data);
        ShowPage(c.page);
        // Ann is added to whichever list the current page shows, and her new row carries no flags.
        AddName("Ann");
        EXPECT_EQ(Rows(kHousePersons), c.rowsAfterAdd) << name;
        EXPECT_EQ(Find<GUITextbox>(kHouseName)->GetText(), "") << name << ": the box is emptied";
        EXPECT_EQ(!Disabled(kHouseSubOwner), c.subOwner) << name;
        EXPECT_EQ(!Disabled(kHouseNoEntry), c.noEntry) << name;
        EXPECT_EQ(!Disabled(kHouseDoor), c.door) << name;
        EXPECT_EQ(!Disabled(kHouseEditRights), c.editRights) << name;
        // A click on a disabled box changes nothing.
        ShowPage("Tile Permissions");
        // The door box is tried in every case because its enabled state depends only on rights bit
        // 2.
        const bool before = Checked(kHouseDoor);
        Click(Control(kHouseDoor));
        EXPECT_EQ(Checked(kHouseDoor), c.door ? !before : before) << name;
        // Remove takes the first row of either list whatever the two values.
        ShowPage(c.page);
        Click(Control(kHouseRemove));
        EXPECT_EQ(Rows(kHousePersons).size(), c.rowsAfterAdd.size() - 1) << name;
    }
}

// Without a click the first row is the current one: the check boxes show its
// flags, "Remove" removes it and "Buy item" buys the first item.
TEST_F(HouseTest, RowZeroIsCurrentRightAfterOpening) {
    Enter();
    HouseData data;
    // Ivo's byte 1 also counts as a sub owner.
    data.invites = {{"Ivo", 1}, {"Ann", 0}};
    // Mira's 5 holds bits 1 and 4, so no entry and edit rights are on and the door is off. Bob's 2
    // holds only the door bit.
    data.permissions = {{"Mira", 5}, {"Bob", 2}};
    Open(data);
    EXPECT_TRUE(Checked(kHouseSubOwner));
    ShowPage("Tile Permissions");
    EXPECT_EQ(std::make_tuple(Checked(kHouseNoEntry), Checked(kHouseDoor), Checked(kHouseEditRights)),
              std::make_tuple(true, false, true));
    Click(Control(kHouseRemove));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Bob|/"}));
    EXPECT_EQ(std::make_tuple(Checked(kHouseNoEntry), Checked(kHouseDoor), Checked(kHouseEditRights)),
              std::make_tuple(false, true, false))
        << "the boxes follow the record that now stands in row 0";
    ShowPage("Invite List");
    Click(Control(kHouseRemove));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Ann|"}));
    ShowPage("Decoration");
    Requests();
    Click(Control(kHouseBuy));
    // The buy request carries the first decoration's id, 120, even though no row was clicked.
    EXPECT_EQ(Requests(), std::vector<Bytes>{Wire().U8(0x36).U32(120).bytes});
    EXPECT_NE(Control(HouseDialog::kDialogId), nullptr) << "buying keeps the window";
}

// Names are compared whole and exactly: remove and sub owner act on the
// first of two equal names, a tile right on every one.
TEST_F(HouseTest, RepeatedNamesRemoveAndSubOwnerTakeTheFirstTileRightsTakeAll) {
    Enter();
    HouseData data;
    // "ann" differs from "Ann" because names are matched case-sensitively.
    data.invites = {{"Ann", 0}, {"ann", 0}, {"Ann", 0}};
    data.permissions = {{"Bob", 0}, {"Bob", 4}};
    Open(data);
    // Row 0 is current, so the box sets the first Ann's flag.
    Click(Control(kHouseSubOwner));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Ann|Sub owner", "ann|", "Ann|"}));
    ClickRow(kHousePersons, 2);
    EXPECT_TRUE(Checked(kHouseSubOwner)) << "row 2 shows the first Ann's flag";
    // Remove drops the first Ann even though row 2 is selected.
    Click(Control(kHouseRemove));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"ann|", "Ann|"}));

    ShowPage("Tile Permissions");
    // Changing the page does not reset the selection index, even though the permission list holds
    // only two rows.
    EXPECT_EQ(Find<GUISelect>(kHousePersons)->selectedIndex, 2) << "the row number survives the page";
    ClickRow(kHousePersons, 1);
    // Both Bobs gain the no-entry bit, so 0 becomes 1 and 4 becomes 5. The second click clears it
    // on both.
    Click(Control(kHouseNoEntry));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Bob|*", "Bob|*+"}));
    Click(Control(kHouseNoEntry));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Bob|", "Bob|+"}));
    // Door adds bit 2 to both Bobs, giving "/" and "/+". Remove then takes the first Bob.
    Click(Control(kHouseDoor));
    Click(Control(kHouseRemove));
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Bob|/+"}));
    // RightsText shows bits 1, 2 and 4 as "*", "/" and "+". 0xF8 has none of these bits, so its
    // text is empty.
    EXPECT_EQ(HouseDialog::RightsText(5), "*+");
    EXPECT_EQ(HouseDialog::RightsText(0xF8), "");
}

TEST_F(HouseTest, EnterWhileTypingANameSavesOnceAndClosesTheWindow) {
    Enter();
    Open();
    // Typing alone adds nothing, so the save still carries only Ivo.
    Type(kHouseName, "Ann");
    Requests();
    // Twice within one frame: the second finds no open window.
    PressEnter();
    PressEnter();
    EXPECT_EQ(Requests(), std::vector<Bytes>{Save(130, 125, 7, {{"Ivo", 0}}, {{"Mira", 2}})});
    EXPECT_EQ(Control(HouseDialog::kDialogId), nullptr);
    // Closing the window hands focus back to the chat input.
    EXPECT_EQ(gui().focus, Control(kChatInput));
    gui().Update();
    EXPECT_EQ(house().record.invites.size(), 1u) << "saving keeps the lists";
}

TEST_F(HouseTest, AnEmptyInviteListAndOnePermissionMakeTheSmallestSave) {
    Enter();
    HouseData data;
    data.invites.clear();
    data.permissions = {{"Ann", 0x82}};
    Open(data);
    Requests();
    Click(Control(kHouseSave));
    // The same request written out byte for byte, so the encoding is checked independently of the
    // Save helper. The rights byte 0x82 goes back unchanged.
    const Bytes save = {0x25, 0x82, 0x00, 0x7D, 0x00, 0x07, 0x00, 0x01, 0x03, 0x00, 'A', 'n', 'n', 0x82};
    EXPECT_EQ(Requests(), std::vector<Bytes>{save});
    EXPECT_EQ(Control(HouseDialog::kDialogId), nullptr);
}

// A second message while the window is open: the page stays, the person
// list follows the new data, the decoration list and the check boxes'
// enabled states stay as built.
TEST_F(HouseTest, ASecondMessageRefillsThePersonListAndKeepsThePage) {
    Enter();
    HouseData data;
    // Rights 2 allow only the door box, so the no-entry box is built disabled.
    data.rights = 2;
    Open(data);
    ShowPage("Tile Permissions");
    // Bob exists only in the client's list, so the refill drops him.
    AddName("Bob");
    data.name = "Harbour Lane 5";
    data.rights = 7;
    data.permissions = {{"Cy", 1}, {"Dee", 4}};
    data.decorations = {{110, "Coins", "1 card"}};
    Open(data);
    EXPECT_EQ(house().currentTab, HouseDialog::kTilePermissions);
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Cy|*", "Dee|+"}));
    EXPECT_TRUE(Disabled(kHouseNoEntry)) << "enabled states stay as first built";
    // The decoration list keeps the rows from the first message.
    EXPECT_EQ(Rows(kHouseDecorations), (std::vector<std::string>{"Flower|2 premium cards", "Torch|3 premium cards"}));
    Redraw();
    // The header shows the new name. Drawn texts are matched here with their spaces removed.
    EXPECT_TRUE(Drawn("HarbourLane5"));

    // "Buy item" buys what the row shows, not the new list's item at that number.
    ShowPage("Decoration");
    ClickRow(kHouseDecorations, 1);
    Requests();
    Click(Control(kHouseBuy));
    // 130 is the Torch shown in row 1. The new list has no item at that index.
    EXPECT_EQ(Requests(), std::vector<Bytes>{Wire().U8(0x36).U32(130).bytes});
    Redraw();
    EXPECT_TRUE(Drawn("Torch(3premiumcards)"));
    EXPECT_EQ(SpriteAt(kTorch).size(), 2u) << "its row and the preview";
}

TEST_F(HouseTest, CancelKeepsTheEditsUntilTheNextMessage) {
    Enter();
    Open();
    // Ann goes into the record at once, before any save.
    AddName("Ann");
    Requests();
    Click(Control(kHouseCancel));
    EXPECT_EQ(Requests(), std::vector<Bytes>{});
    EXPECT_EQ(Control(HouseDialog::kDialogId), nullptr);
    ASSERT_EQ(house().record.invites.size(), 2u);
    EXPECT_EQ(house().record.invites[1].name, "Ann");
    // The next message replaces the record, so Ann is gone.
    Open();
    EXPECT_EQ(Rows(kHousePersons), (std::vector<std::string>{"Ivo|"}));
}

TEST_F(HouseTest, TransferSendsTheTypedNameAndPriceAndKeepsTheWindow) {
    const struct {
        const char* name;
        const char* price;
        uint32_t sent;
    } cases[] = {
        {"Cedric", "5000", 5000}, {"Cedric", "-5", 4294967291u}, {"", "", 0},
        {"Ann", "abc", 0},        {"Ann", "12ab", 12},           {"Ann", " +7", 7},
        {"Ann", "99999999999", 2147483647},
    };
    Enter();
    Open();
    ShowPage("Ownership");
    // One window serves all the cases, since a transfer leaves it open.
    for (const auto& c : cases) {
        Find<GUITextbox>(kHouseNewOwner)->SetText(c.name);
        Find<GUITextbox>(kHousePrice)->SetText(c.price);
        Requests();
        Click(Control(kHouseTransfer));
        // The transfer request holds the typed name, then the price as four bytes.
        EXPECT_EQ(Requests(), std::vector<Bytes>{Wire().U8(0x30).Str(c.name).U32(c.sent).bytes}) << c.price;
    }
    EXPECT_NE(Control(HouseDialog::kDialogId), nullptr);
}

TEST_F(HouseTest, AbandonTakesTheCheckBoxFirst) {
    Enter();
    Open();
    ShowPage("Ownership");
    Requests();
    Click(Control(kHouseAbandon));
    EXPECT_EQ(Requests(), std::vector<Bytes>{}) << "disabled";
    // Each click on the warning box toggles whether the Abandon button is enabled.
    Click(Control(kHouseAbandonCheck));
    EXPECT_FALSE(Disabled(kHouseAbandon));
    Click(Control(kHouseAbandonCheck));
    EXPECT_TRUE(Disabled(kHouseAbandon));
    Click(Control(kHouseAbandonCheck));
    Click(Control(kHouseAbandon));
    // The abandon request is a single byte, and sending it closes the window.
    EXPECT_EQ(Requests(), std::vector<Bytes>{{0x2F}});
    EXPECT_EQ(Control(HouseDialog::kDialogId), nullptr);
}

// A list's count is one byte and a request that does not fit one message is
// never sent: a name neither could carry is refused when it is added.
TEST_F(HouseTest, NamesTheSaveCouldNotCarryAreRefusedWhenAdded) {
    Enter();
    HouseData data;
    data.invites.clear();
    data.permissions.clear();
    // 255 entries per list, the most a one-byte count can hold. The P names take rights 0 to 254.
    for (int i = 0; i < 255; ++i) {
        data.invites.emplace_back("I" + std::to_string(i), 0);
        data.permissions.emplace_back("P" + std::to_string(i), i);
    }
    Open(data);
    for (const char* page : {"Invite List", "Tile Permissions"}) {
        ShowPage(page);
        // Both lists are full, so the name is refused, yet the box is still emptied.
        AddName("One too many");
        EXPECT_EQ(Rows(kHousePersons).size(), 255u) << page;
        EXPECT_EQ(Find<GUITextbox>(kHouseName)->GetText(), "") << page;
    }
    Requests();
    Click(Control(kHouseSave));
    std::vector<std::pair<std::string, int>> invites, permissions;
    for (int i = 0; i < 255; ++i) {
        invites.emplace_back("I" + std::to_string(i), 0);
        permissions.emplace_back("P" + std::to_string(i), i);
    }
    EXPECT_EQ(Requests(), std::vector<Bytes>{Save(130, 125, 7, invites, permissions)}) << "sent whole";

    // Long names: 16 entries of 1003 bytes fit one message, the 17th not.
    data.invites.clear();
    data.permissions.clear();
    Open(data);
    const std::string longName(1000, 'x');
    // Each entry is 1000 characters, a two-byte length and one flag byte. Ten invites go in
    // directly through AddInvite, then ten more through the Add button; only six of those are
    // accepted, making 16 in all.
    for (int i = 0; i < 10; ++i)
        house().AddInvite(longName, false);
    for (int i = 0; i < 10; ++i) {
        Find<GUITextbox>(kHouseName)->SetText(longName);
        Click(Control(kHouseAdd));
    }
    EXPECT_EQ(house().record.invites.size(), 16u);
    // The refused names leave the box empty as well.
    EXPECT_EQ(Find<GUITextbox>(kHouseName)->GetText(), "");
    Requests();
    Click(Control(kHouseSave));
    EXPECT_EQ(Requests(), std::vector<Bytes>{Save(130, 125, 7, std::vector<std::pair<std::string, int>>(16, {longName, 0}), {})});
}

// The server may send lists longer than one save request holds. "Save &
// Close" then sends nothing, keeps the window with the edits and says why,
// by the button and by Enter alike; once names are removed it saves.
TEST_F(HouseTest, ASaveThatDoesNotFitKeepsTheWindowAndSaysSo) {
    const std::string longName(1000, 'x');
    // Both ways of saving must refuse in the same way.
    const std::function<void()> presses[] = {
        [this] { Click(Control(kHouseSave)); },
        [this] { PressEnter(); },
    };
    Enter();
    for (const auto& press : presses) {
        HouseData data;
        data.invites.assign(17, {longName, 0});  // 17 x 1003 bytes: more than one request holds
        Open(data);
        ShowPage("Tile Permissions");
        Click(Control(kHouseNoEntry));  // Mira may no longer enter
        Requests();
        press();
        EXPECT_EQ(Requests(), std::vector<Bytes>{});
        ASSERT_NE(Control(HouseDialog::kDialogId), nullptr);
        EXPECT_EQ(house().currentTab, HouseDialog::kTilePermissions);
        EXPECT_EQ(house().record.invites.size(), 17u);
        EXPECT_EQ(Rows(kHousePersons), std::vector<std::string>{"Mira|*/"}) << "the edit stays";
        // The message box uses the house window's title.
        const GUIDialog* box = Find<GUIDialog>(GUIManager::kMessageBoxId);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, "House Management");
        EXPECT_EQ(Find<GUIText>(GUIManager::kMessageTextId)->text, "The lists are too long to save.");
        // The box has to be dismissed before the dialog's controls can be clicked again.
        Click(Control(GUIManager::kMessageButtonId));
        ASSERT_EQ(Control(GUIManager::kMessageBoxId), nullptr);

        ShowPage("Invite List");
        // Removing row 0 leaves 16 long invites, which fit in one request.
        Click(Control(kHouseRemove));
        Requests();
        Click(Control(kHouseSave));
        const std::vector<std::pair<std::string, int>> invites(16, {longName, 0});
        // The rights edit made before the refused save is still sent: Mira's 2 plus the no-entry
        // bit gives 3.
        EXPECT_EQ(Requests(), std::vector<Bytes>{Save(130, 125, 7, invites, {{"Mira", 3}})});
        EXPECT_EQ(Control(HouseDialog::kDialogId), nullptr);
    }
}

// --- Drawing ---

TEST_F(HouseTest, TheWindowDrawsItsBoxesNameAndPageTexts) {
    Enter();
    Open();
    Redraw();
    uint32_t fill = 0;
    // BoxAt counts the boxes drawn with exactly this rectangle and can report the fill colour of
    // the match.
    EXPECT_EQ(BoxAt(kX + 10, kY + 30, 478, 333, &fill), 1);
    EXPECT_EQ(fill, 0x1E000000u);
    EXPECT_EQ(BoxAt(kX + 20, kY + 40, 458, 25), 1) << "the header";
    EXPECT_EQ(BoxAt(kX + 20, kY + 105, 458, 248), 1) << "the page";
    EXPECT_TRUE(Drawn("HarbourLane4"));
    // The Ownership texts belong to page 3, so they are not drawn while page 1 is shown.
    EXPECT_FALSE(Drawn("Transferto:"));

    ShowPage("Ownership");
    Redraw();
    for (const char* text : {"Transferto:", "Transferprice:", "Thenewownermustbeonlineandacceptthetransfer."})
        EXPECT_TRUE(Drawn(text)) << text;

    ShowPage("Decoration");
    Redraw();
    EXPECT_EQ(BoxAt(kX + 30, kY + 300, 438, 45, &fill), 1) << "the preview";
    EXPECT_EQ(fill, 0u);
    EXPECT_TRUE(Drawn("Flower(2premiumcards)"));
    // The first item's picture is drawn twice, first at 32 by 32 in the preview and then at 40 by
    // 40 in its list row.
    EXPECT_EQ(ItemPictures(), (std::vector<std::string>{"preview 32x32", "list 40x40"}));
}

TEST_F(HouseTest, AnItemWithoutAPictureDrawsNone) {
    Enter();
    HouseData data;
    // Id 4321 has no picture, so neither the row nor the preview draws one, while the item's text
    // still appears.
    data.decorations = {{4321, "Statue", "9 cards"}};
    Open(data);
    ShowPage("Decoration");
    Redraw();
    EXPECT_TRUE(Drawn("Statue(9cards)"));
    EXPECT_EQ(ItemPictures(), std::vector<std::string>{});
}

}  // namespace
