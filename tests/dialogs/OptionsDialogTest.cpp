// The options dialog in the game and on the login screen: its two pages, what
// each control writes and changes at once, the frame limit read from its box,
// the skin of the whole GUI, the back-end switch, which waits for the main
// loop's safe point and never leaves the client without a back end, and the
// dialog staying open over the login screen when the game screen goes.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/ConfigFile.h"
#include "client/LoginBoxes.h"
#include "client/Settings.h"
#include "dialogs/social/OptionsDialog.h"
#include "engine/GraphicsEngine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckbox.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUISelector.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/GUITabgroup.h"
#include "engine/gui/GUITextbox.h"
#include "game/GameInterface.h"
#include "platform/Platform.h"
#include "sidewindows/SidePanel.h"
#include "tests/dialogs/DialogFixture.h"
#include "world/Map.h"

namespace {

using namespace LoginIds;

const int32_t kInterfaceControls[] = {kOptionsSkin,       kOptionsStatBars,    kOptionsLootMessages,
                                      kOptionsDualInterface, kOptionsForceRight, kOptionsAutoOpenTab,
                                      kOptionsClassicClick, kOptionsExperience};
const int32_t kGraphicsControls[] = {kOptionsStretching, kOptionsTimerMovement, kOptionsFloorFading,
                                     kOptionsSidestep,   kOptionsHealthWarning, kOptionsDirect3D,
                                     kOptionsDirectDraw, kOptionsOpenGL,        kOptionsFpsLimit};

// The switches over one boolean option each, Interface page first.
const struct {
    int32_t id;
    const char* key;
    bool inverted;  // stored as the opposite of the box
    const char* page;
} kSwitches[] = {
    {kOptionsForceRight, "forcewindowsright", false, "Interface"},
    {kOptionsAutoOpenTab, "autoopentab", false, "Interface"},
    {kOptionsClassicClick, "disablemenu", false, "Interface"},
    {kOptionsExperience, "experiencecalculator", false, "Interface"},
    {kOptionsStretching, "dontresize", true, "Graphics"},
    {kOptionsTimerMovement, "timermovement", false, "Graphics"},
    {kOptionsFloorFading, "floorfading", false, "Graphics"},
    {kOptionsSidestep, "smoothsidestep", false, "Graphics"},
    {kOptionsHealthWarning, "healthwarning", false, "Graphics"},
};

class OptionsDialogTest : public DialogTest {
protected:
    OptionsDialog& options() { return *client->optionsDialog; }
    Settings& settings() { return *client->settings; }
    GUIDialog* Dialog() { return Find<GUIDialog>(kOptionsDialog); }
    // Clicks the tab with the caption.
    void ClickTab(const std::string& caption) {
        const GUIControl* found = nullptr;
        for (GUIControl* control : Dialog()->CollectDescendants())
            if (const GUITab* tab = dynamic_cast<GUITab*>(control))
                if (tab->caption == caption)
                    found = tab;
        ASSERT_NE(found, nullptr) << caption;
        Input().Click(found->x + found->width / 2, found->y + found->height / 2);
    }
    bool Shown(int32_t id) {
        const GUIControl* control = gui().FindControl(id);
        return control && !control->HasFlag(GUIControl::kHidden);
    }
    void Draw() {
        engine().Clear();
        gui().Update();
    }
    // Steps a selector forward with its right arrow (made by its first draw).
    void StepForward(int32_t id) {
        GUISelector* selector = Find<GUISelector>(id);
        ASSERT_NE(selector, nullptr);
        if (selector->children.empty())
            Draw();
        const GUIControl* next = selector->children.back();
        Input().Click(next->x + next->width / 2, next->y + next->height / 2);
    }
};

TEST_F(OptionsDialogTest, OpeningTwiceKeepsPlaceAndPage) {
    Enter();
    CtrlKey('O');
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ((std::vector<int>{Dialog()->x, Dialog()->y, Dialog()->width, Dialog()->height}),
              (std::vector<int>{320, 168, 360, 365}));
    ClickTab("Graphics");
    Dialog()->MoveBy(-100, 40);
    EXPECT_FALSE(options().Open());
    CtrlKey('O');
    EXPECT_EQ(Dialog()->x, 220);
    EXPECT_EQ(Dialog()->y, 208);
    EXPECT_EQ(options().tab, 1);
    EXPECT_TRUE(Shown(kOptionsFpsLimit));
}

TEST_F(OptionsDialogTest, EachPageShowsItsControlsAndDrawsItsFrames) {
    Enter();
    ASSERT_TRUE(options().Open());
    const int x = Dialog()->x;
    const int y = Dialog()->y;
    const struct {
        const char* tab;
        int page;
    } pages[] = {{"Graphics", 1}, {"Interface", 0}, {"Graphics", 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.tab);
        ClickTab(page.tab);
        EXPECT_EQ(options().tab, page.page);
        for (int32_t id : kInterfaceControls)
            EXPECT_EQ(Shown(id), page.page == 0) << id;
        for (int32_t id : kGraphicsControls)
            EXPECT_EQ(Shown(id), page.page == 1) << id;
        Draw();
        // The inner panel on both pages; the engines' frame and the label on
        // the Graphics page only.
        EXPECT_TRUE(DrewBox(x + 10, y + 30, 340, 280));
        EXPECT_EQ(DrewBox(x + 20, y + 240, 320, 25), page.page == 1);
        EXPECT_EQ(DrewText("FPS Limit:"), page.page == 1);
    }
}

TEST_F(OptionsDialogTest, TheDualInterfaceStartsOnWithoutItsKeyAndUncheckingItClosesTheLeftPanel) {
    Enter();
    ASSERT_FALSE(settings().options->HasKey("windows", "leftbarwidth"));
    ASSERT_TRUE(options().Open());
    ASSERT_TRUE(Find<GUICheckbox>(kOptionsDualInterface)->checked);
    ASSERT_EQ(game().leftPanel->GetWidth(), 165);
    ClickOn(kOptionsDualInterface);
    EXPECT_EQ(game().leftPanel->GetWidth(), 0);
    EXPECT_EQ(settings().options->GetString("windows", "leftbarwidth"), "0");
    // The chat area was laid out again at once, now from the window's edge.
    EXPECT_EQ(gui().FindControl(GameIds::kChatInput)->x, 7);
    ClickOn(kOptionsDualInterface);
    EXPECT_EQ(game().leftPanel->GetWidth(), 165);
    EXPECT_EQ(settings().options->GetInt("windows", "leftbarwidth"), 165);
}

TEST_F(OptionsDialogTest, EverySwitchWritesItsOptionAtOnce) {
    Enter();
    ASSERT_TRUE(options().Open());
    for (const auto& c : kSwitches) {
        SCOPED_TRACE(c.key);
        ClickTab(c.page);
        GUICheckbox* box = Find<GUICheckbox>(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->framed);
        for (int click = 0; click < 2; ++click) {
            ClickOn(c.id);
            ASSERT_TRUE(settings().options->HasKey("options", c.key));
            EXPECT_EQ(settings().options->GetBool("options", c.key), box->checked != c.inverted);
        }
    }
}

TEST_F(OptionsDialogTest, FieldStretchingLaysTheFieldOutAgain) {
    Enter("windowwidth=1000\nwindowheight=900\n");
    ASSERT_TRUE(options().Open());
    ClickTab("Graphics");
    const int stretched = game().map->tileWidth;
    ClickOn(kOptionsStretching);
    EXPECT_EQ(settings().options->GetString("options", "dontresize"), "true");
    EXPECT_EQ(game().map->tileWidth, 32);
    ClickOn(kOptionsStretching);
    EXPECT_EQ(settings().options->GetString("options", "dontresize"), "false");
    EXPECT_EQ(game().map->tileWidth, stretched);
}

TEST_F(OptionsDialogTest, TheFrameLimitIsReadFromItsBoxOnTheGraphicsPageOnly) {
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"30abc", 30}, {"", 0}, {"  -5", -5}, {"120", 120}};
    Enter();
    ASSERT_TRUE(options().Open());
    GUITextbox* box = Find<GUITextbox>(kOptionsFpsLimit);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "0");  // the fixture's fpslimit
    for (const auto& c : cases) {
        box->SetText(c.typed);
        ClickTab("Interface");
        settings().SetFpsLimit(77);
        Draw();
        EXPECT_EQ(settings().GetFpsLimit(), 77) << "not read on the Interface page";
        ClickTab("Graphics");
        Draw();
        EXPECT_EQ(settings().GetFpsLimit(), c.stored) << c.typed;
    }
}

TEST_F(OptionsDialogTest, TheSelectorsStoreTheirChoiceAndTheStatBarsRelayout) {
    Enter();
    ASSERT_TRUE(options().Open());
    ASSERT_EQ(Find<GUISelector>(kOptionsLootMessages)->currentText, "Main chat & screen");
    StepForward(kOptionsLootMessages);
    EXPECT_EQ(settings().GetLootMessageDisplay(), 2);
    EXPECT_EQ(Find<GUISelector>(kOptionsStatBars)->currentText, "Hide");
    StepForward(kOptionsStatBars);
    EXPECT_EQ(settings().GetStatBarPosition(), 1);
}

TEST_F(OptionsDialogTest, AnotherSkinReskinsTheWholeGuiAndAnyListedSkinCounts) {
    Enter();
    // A sixth skin: the selector offers every listed skin, and each applies.
    settings().skins.push_back({9000, "Sixth"});
    settings().options->SetInt("options", "skin", 5764);  // "Dark Stripes", the fifth
    ASSERT_TRUE(options().Open());
    ASSERT_EQ(Find<GUISelector>(kOptionsSkin)->currentText, "Dark Stripes");
    StepForward(kOptionsSkin);
    EXPECT_EQ(settings().GetSkin(), 9000);
    for (int32_t id : {0, GameIds::kChatInput, GameIds::kMinimapWindow, kOptionsDialog, kOptionsSkin})
        EXPECT_EQ(gui().FindControl(id)->skin, 9000) << id;
    // "Earth", a light skin, with its lighter frame colours.
    StepForward(kOptionsSkin);
    EXPECT_EQ(settings().GetSkin(), 1373);
    EXPECT_EQ(gui().FindControl(GameIds::kChatInput)->skin, 1373);
    EXPECT_EQ(gui().FindControl(GameIds::kChatInput)->lightColor, settings().GetSkinHighlightColor());
    EXPECT_EQ(gui().FindControl(GameIds::kChatInput)->darkColor, settings().GetSkinShadowColor());
    // An index outside the list changes nothing.
    GUISelector* selector = Find<GUISelector>(kOptionsSkin);
    for (int index : {-1, 6, 1000}) {
        selector->changeCallback(index, selector->callbackContext);
        EXPECT_EQ(settings().GetSkin(), 1373) << index;
    }
}

TEST_F(OptionsDialogTest, AnEngineButtonSwitchesOnlyAtTheNextSafePointAndStoresItsChoice) {
    const struct {
        int32_t button;
        int kind;
        const char* stored;
    } cases[] = {{kOptionsDirectDraw, kEngineDirectDraw, "directdraw"},
                 {kOptionsOpenGL, kEngineOpenGL, "opengl"},
                 {kOptionsDirect3D, kEngineDirect3D, "direct3d"}};
    Enter();
    ASSERT_TRUE(options().Open());
    ClickTab("Graphics");
    EXPECT_EQ(Find<GUIButton>(kOptionsDirect3D)->style, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const GraphicsEngine* before = client->app->engine;
        ClickOn(c.button);
        for (int32_t id : {kOptionsDirect3D, kOptionsDirectDraw, kOptionsOpenGL})
            EXPECT_EQ(Find<GUIButton>(id)->style, id == c.button ? 1 : 0) << id;
        // Nothing happens inside the click.
        EXPECT_EQ(client->app->engine, before);
        client->ApplyPendingChanges();
        EXPECT_EQ(client->app->engineType, c.kind);
        EXPECT_EQ(engine().type, c.kind);
        EXPECT_EQ(settings().options->GetString("options", "engine"), c.stored);
        // The game screen draws on with the new back end.
        DrawFrame();
    }
}

TEST_F(OptionsDialogTest, AFailingEngineFallsBackAtTheSafePointAndTheChoiceIsKept) {
    Enter();
    ASSERT_TRUE(options().Open());
    ClickTab("Graphics");
    ClientFixture::failingEngines = {kEngineDirectDraw};
    ClickOn(kOptionsDirectDraw);
    EXPECT_TRUE(fixture.platform.boxes.shown.empty()) << "no question inside the click";
    client->ApplyPendingChanges();
    ASSERT_EQ(fixture.platform.boxes.shown.size(), 1u);
    EXPECT_EQ(fixture.platform.boxes.shown[0].text, "Failed to init DirectDraw. Try OpenGL instead?");
    EXPECT_EQ(client->app->engineType, kEngineOpenGL);
    EXPECT_EQ(settings().options->GetString("options", "engine"), "directdraw");
    DrawFrame();
}

// A switch that starts nothing, because every back end failed or the player
// declined the fallbacks: the back end that ran before comes back without a
// question, and the stored choice and the pushed-in button stay as they were,
// so the next start does not meet the same failure. When even that one fails,
// the options are saved and the program ends as a failed start ends.
TEST_F(OptionsDialogTest, ASwitchThatStartsNothingGoesBackToTheOldBackEndOrEnds) {
    const std::string d3d = "Failed to init Direct3D9 - try DirectDraw?";
    const std::string ddraw = "Failed to init DirectDraw. Try OpenGL instead?";
    const int yes = platform::kIdYes;
    const int no = platform::kIdNo;
    const struct {
        const char* name;
        const char* ini;            // the stored back end
        std::set<int> failAtStart;  // the start falls back from these
        int32_t button;
        std::set<int> fail;         // what fails when the player switches
        std::vector<int> answers;
        std::vector<std::string> boxes;
        int running;     // the back end afterwards; 0: the program ended
        int32_t pushed;  // the button pushed in afterwards
    } cases[] = {
        {"DirectDraw fails, OpenGL declined", "", {}, kOptionsDirectDraw, {kEngineDirectDraw}, {no}, {ddraw},
         kEngineDirect3D, kOptionsDirect3D},
        {"back to the fallback that ran, not to the stored choice", "engine=opengl\n", {kEngineOpenGL},
         kOptionsDirectDraw, {kEngineOpenGL, kEngineDirectDraw}, {no}, {ddraw}, kEngineDirect3D, kOptionsOpenGL},
        {"every back end fails, the old one too", "", {}, kOptionsOpenGL,
         {kEngineOpenGL, kEngineDirect3D, kEngineDirectDraw}, {yes, no}, {d3d, ddraw}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientFixture::failingEngines = c.failAtStart;
        Enter(c.ini);
        ASSERT_EQ(client->app->engineType, kEngineDirect3D);
        const std::string stored = settings().options->GetString("options", "engine");
        ASSERT_TRUE(options().Open());
        ClickTab("Graphics");
        ClickOn(kOptionsHealthWarning);  // a change of this session, to be saved
        ClientFixture::failingEngines = c.fail;
        fixture.platform.boxes.answers.assign(c.answers.begin(), c.answers.end());
        fixture.platform.boxes.shown.clear();
        fixture.platform.process.exits.clear();
        ClickOn(c.button);
        client->ApplyPendingChanges();

        std::vector<std::string> shown;
        for (const auto& box : fixture.platform.boxes.shown)
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(settings().options->GetString("options", "engine"), stored) << "the choice is not stored";
        if (c.running != 0) {
            ASSERT_NE(client->app->engine, nullptr);
            EXPECT_EQ(engine().type, c.running);
            EXPECT_TRUE(fixture.platform.process.exits.empty());
            EXPECT_TRUE(client->app->running);
            for (int32_t id : {kOptionsDirect3D, kOptionsDirectDraw, kOptionsOpenGL})
                EXPECT_EQ(Find<GUIButton>(id)->style, id == c.pushed ? 1 : 0) << id;
            DrawFrame();
        } else {
            EXPECT_EQ(client->app->engine, nullptr);
            EXPECT_EQ(fixture.platform.process.exits, std::vector<int>{1});
            // The log says what each back end did, the old one last.
            EXPECT_EQ(client->startFailure,
                      "the back end: OpenGL did not start (the test failed it); Direct3D 9 did not start (the test "
                      "failed it); DirectDraw did not start (the test failed it); OpenGL was declined; Direct3D 9, "
                      "which ran before, did not start again (the test failed it)");
            EXPECT_FALSE(client->app->running);
            ConfigFile saved;
            ASSERT_TRUE(saved.Load(fixture.OptionsFolder() + "/velmora.ini"));
            ASSERT_TRUE(saved.HasKey("options", "healthwarning"));
            EXPECT_EQ(saved.GetBool("options", "healthwarning"), settings().GetHealthWarning());
        }
    }
}

TEST_F(OptionsDialogTest, OnTheLoginScreenTheGameScreensOptionsAreOnlyStored) {
    client = &fixture.StartClient("[options]\nfpslimit=0\n");
    ASSERT_EQ(client->game, nullptr);
    ASSERT_TRUE(client->optionsDialog->Open());
    ClickOn(kOptionsDualInterface);
    EXPECT_EQ(client->settings->options->GetInt("windows", "leftbarwidth"), 0);
    StepForward(kOptionsStatBars);
    EXPECT_EQ(client->settings->GetStatBarPosition(), 1);
    ClickTab("Graphics");
    ClickOn(kOptionsStretching);
    EXPECT_FALSE(client->settings->GetFieldStretching());
    ClickOn(kOptionsOpenGL);
    client->RunPass();
    EXPECT_EQ(client->app->engineType, kEngineOpenGL);
    EXPECT_EQ(client->settings->options->GetString("options", "engine"), "opengl");
}

enum class Road { Logout, LostConnection };

class OptionsAcrossLogoutTest : public OptionsDialogTest, public ::testing::WithParamInterface<Road> {};

// The dialog opened in the game stays open when the game screen goes, on
// either road, over the login screen that comes back, on the page it showed.
// Each control acts there as it does on the login screen, none reaches the
// freed game screen (the sanitizers watch), and a click on the dialog never
// reaches the login screen's controls beneath it.
TEST_P(OptionsAcrossLogoutTest, TheDialogStaysAndEveryControlWorksOnTheLoginScreen) {
    Enter();
    ASSERT_TRUE(options().Open());
    ClickTab("Graphics");
    DrawFrame();
    if (GetParam() == Road::Logout)
        client->ReturnToMenu();
    else
        client->RunPass();  // no game connection: back to the login screen, which connects again
    ASSERT_EQ(client->game, nullptr);
    ASSERT_NE(client->menu, nullptr);
    gui().Update();
    client->RunPass();
    LoginBoxes::Close();  // the login road's own box
    gui().Update();
    ASSERT_NE(Dialog(), nullptr) << "closed with the game screen";
    EXPECT_EQ(options().tab, 1);
    EXPECT_TRUE(Shown(kOptionsOpenGL));
    // It lies over the login screen as it lay over the game: the controls
    // made after it are drawn before it.
    const std::vector<GUIControl*>& stack = gui().root->children;
    const auto place = [&stack](int32_t id) {
        return std::find_if(stack.begin(), stack.end(), [id](const GUIControl* c) { return c->id == id; }) -
               stack.begin();
    };
    for (int32_t id : {kOptionsButton, kAboutButton, kWebsiteButton, kLoginButton, kAccountLabel, kAccountBox,
                       kPasswordLabel, kPasswordBox})
        EXPECT_LT(place(id), place(kOptionsDialog)) << id;

    for (const auto& s : kSwitches) {
        ClickTab(s.page);
        const bool before = Find<GUICheckbox>(s.id)->checked;
        ClickOn(s.id);
        EXPECT_NE(Find<GUICheckbox>(s.id)->checked, before) << s.key;
        EXPECT_EQ(settings().options->GetBool("options", s.key), !before != s.inverted) << s.key;
    }
    ClickTab("Interface");
    ClickOn(kOptionsDualInterface);
    EXPECT_EQ(settings().options->GetInt("windows", "leftbarwidth"), 0);
    StepForward(kOptionsStatBars);
    EXPECT_EQ(settings().GetStatBarPosition(), 1);
    StepForward(kOptionsLootMessages);
    EXPECT_EQ(settings().GetLootMessageDisplay(), 2);
    const int skin = settings().GetSkin();
    StepForward(kOptionsSkin);
    EXPECT_NE(settings().GetSkin(), skin);
    EXPECT_EQ(gui().FindControl(LoginIds::kLoginButton)->skin, settings().GetSkin());
    EXPECT_EQ(gui().FindControl(GUIManager::kMessageBoxId), nullptr) << "no click reached \"Login\"";

    ClickTab("Graphics");
    Find<GUITextbox>(kOptionsFpsLimit)->SetText("45");
    Draw();
    EXPECT_EQ(settings().GetFpsLimit(), 45);
    ClickOn(kOptionsOpenGL);
    client->RunPass();
    EXPECT_EQ(client->app->engineType, kEngineOpenGL);
    EXPECT_EQ(settings().options->GetString("options", "engine"), "opengl");

    ClickOn(OptionsDialog::kCloseButtonId);
    client->RunPass();
    EXPECT_EQ(Dialog(), nullptr);
    ConfigFile saved;
    ASSERT_TRUE(saved.Load(fixture.OptionsFolder() + "/velmora.ini"));
    EXPECT_EQ(saved.GetInt("options", "fpslimit"), 45);
    EXPECT_EQ(saved.GetString("options", "engine"), "opengl");
    EXPECT_TRUE(options().Open()) << "it opens again once closed";
}

INSTANTIATE_TEST_SUITE_P(BothRoads, OptionsAcrossLogoutTest, ::testing::Values(Road::Logout, Road::LostConnection),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::Logout ? "AfterLogout" : "AfterLostConnection");
                         });

}  // namespace
