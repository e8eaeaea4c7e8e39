/*
 * Keeps the player's statistics, skills and talent points and draws them in a side window with two
 * pages, Skills and Talents, chosen by two tab buttons. SetStats only stores values; Draw reads
 * the stored members each frame. Update builds the buttons on its first call once a dialog exists,
 * and the page switches and SetMinimized touch the buttons only after that. Draw walks the rows
 * down from the top of the content box, shifted by the scroll position, and each Draw helper moves
 * y past what it drew. Each row also sets or removes a tooltip keyed kFirstTooltipKey plus a row
 * index, and the two pages reuse the same keys.
 */
#include "sidewindows/CStatus.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "client/Client.h"
#include "client/Settings.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIDialog.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "game/Lifecycle.h"

namespace {

// Pixels per scrollbar unit: Draw shifts the rows up by this times the scroll position, and Update
// passes it on as the scroll step.
constexpr int kScrollStep = 3;
constexpr uint32_t kLabelColor = 0xFFAAC8C8;  // RGBA (200, 200, 170, 255)
constexpr uint32_t kHealthColor = 0xFF0000AA;
constexpr uint32_t kManaColor = 0xFFAA0000;
constexpr uint32_t kProgressColor = 0xFF007800;
constexpr uint32_t kCraftColor = 0xFF007878;
constexpr uint32_t kBackground = 0x1E000000;
constexpr uint32_t kBarBack = 0x32000000;
// A percent of kNoBar makes DrawRow draw a 15 px row with no bar, instead of a 23 px row with one.
constexpr int kNoBar = -1;

// Tooltip row indexes (keys kFirstTooltipKey + index) the two pages do not share.
constexpr int kLastTalentRow = 7;
constexpr int kBrewingRow = 8;

// A share in percent for a bar. The ratio is taken in floating point and
// clamped before it becomes an int: a maximum of 0 (before the first
// statistics) or a value above its maximum must neither divide by zero nor
// convert an out-of-range float.
int Percent(int value, int maximum) {
    // Worked numbers: Percent(50, 200) is 25.0, so 25; Percent(300, 200) is 150, clamped to 100; a
    // maximum of 0 draws a full bar.
    if (maximum <= 0)
        return 100;
    const double share = double(value) / double(maximum) * 100.0;
    return int(std::clamp(share, 0.0, 100.0));
}

// Negative stats show as 0 instead of turning into a huge unsigned number.
uint64_t Unsigned(int value) { return value > 0 ? uint64_t(value) : 0; }

// Example: a percent of 37 gives "63% left to advance.".
std::string LeftToAdvance(int percent) {
    std::ostringstream text;
    text << 100 - percent << "% left to advance.";
    return text.str();
}

}  // namespace

// The scrollbar is made here, but it is added to the dialog only on the first Update, together
// with the tab buttons.
CStatus::CStatus() {
    windowId = kWindowId;
    MakeScrollbar(kScrollbarId);
    lifecycle::Note("CStatus");
}

CStatus::~CStatus() {
    lifecycle::Note("~CStatus");
}

void CStatus::SetStats(int health_, int maxHealth_, int mana_, int maxMana_, int level_,
                       int magicLevel_, int magicLevelBonus_, int experiencePercent_,
                       int magicLevelPercent_, uint64_t experience_, float experienceRate_) {
    health = health_;
    maxHealth = maxHealth_;
    mana = mana_;
    maxMana = maxMana_;
    level = level_;
    magicLevel = magicLevel_;
    magicLevelBonus = magicLevelBonus_;
    experiencePercent = experiencePercent_;
    magicLevelPercent = magicLevelPercent_;
    experience = experience_;
    experienceRate = experienceRate_;
}

void CStatus::Update() {
    // Nothing is built until a dialog is attached. The first call after that adds the scrollbar
    // and both tabs, styled to the current page, and sets initialized, which the other methods
    // check before touching the buttons.
    if (!dialog)
        return;
    if (!initialized) {
        initialized = 1;
        dialog->AddChild(scrollbar);
        skillsButton = new GUIButton(0, "Skills", &CStatus::ShowSkillsPage, this);
        talentsButton = new GUIButton(0, "Talents", &CStatus::ShowTalentsPage, this);
        skillsButton->SetStyle(page == 0 ? 1 : 0);
        talentsButton->SetStyle(page == 1 ? 1 : 0);
        dialog->AddChild(skillsButton);
        dialog->AddChild(talentsButton);
    }
    // The tabs share the width left of the scrollbar: for a dialog 176 wide, inner is 141, Skills
    // gets 70 and Talents 71.
    const int inner = dialog->width - 35;
    const int half = inner / 2;
    skillsButton->SetRect(dialog->x + 9, dialog->y + 26, half, 18);
    talentsButton->SetRect(dialog->x + 9 + half, dialog->y + 26, inner - half, 18);

    SetListScrollRange(67, kScrollStep);
}

void CStatus::SetMinimized(bool value) {
    SideWindow::SetMinimized(value);
    // Before the first Update the tab buttons do not exist yet, so only the base window is
    // minimized.
    if (!initialized)
        return;
    SetHidden({skillsButton, talentsButton}, value);
}

// This is a button callback, so the void pointer is the CStatus given to the button in Update. The
// page is stored even before initialization, so that the first Update styles the tabs to match it.
// Switching pages puts the scroll back at the top.
void CStatus::ShowSkillsPage(void* window) {
    CStatus* status = static_cast<CStatus*>(window);
    status->page = 0;
    if (!status->initialized)
        return;
    status->skillsButton->SetStyle(1);
    status->talentsButton->SetStyle(0);
    status->scrollbar->SetPosition(0);
}

void CStatus::ShowTalentsPage(void* window) {
    CStatus* status = static_cast<CStatus*>(window);
    status->page = 1;
    if (!status->initialized)
        return;
    status->skillsButton->SetStyle(0);
    status->talentsButton->SetStyle(1);
    status->scrollbar->SetPosition(0);
}

int CStatus::TotalTalentPoints() const {
    int total = unusedPoints;
    for (int points : talents)
        total += points;
    // Never returns less than 1: with no points at all, or a negative sum, it gives 1.
    return total > 0 ? total : 1;
}

std::string CStatus::TalentDescription(int index) {
    static const char* const kDescriptions[kTalentCount] = {
        "Each point increases your maximum health by 3 (mage) or 5 (warrior, ranger).",
        "Each point increases your maximum mana by 5.",
        "Each point increases your speed by 1 level.",
        "Each point increases your critical hit chance by 0.5pp.",
        "Each point increases your damage by 0.5%.",
        "Each point increases your physical defense by 0.5%.",
        "Each point gives you 1% magic defense against monsters.",
    };
    // An index outside the table gives an empty string instead of reading past the array.
    if (index < 0 || index >= kTalentCount)
        return "";
    return kDescriptions[index];
}

std::string CStatus::TalentLimitText(int index) {
    if (index < 0 || index >= kTalentCount)
        return "";
    // A cap of 0 means there is no limit; DrawTalentsPage then draws an empty bar for that talent.
    const int cap = TalentTable::kTable[index].cap;
    if (cap == 0)
        return "There is no maximum limit.";
    return "The maximum is " + std::to_string(cap) + " points.";
}

void CStatus::Draw() {
    if (!dialog)
        return;
    Graphics* graphics = app->graphics;
    const GUIControl* root = gui->root;
    const uint32_t light = root ? root->lightColor : 0xFF000000;
    const uint32_t dark = root ? root->darkColor : 0xFF000000;
    const int x = dialog->x + 8;
    const int fy = dialog->y;
    const int fw = dialog->width;
    const int fh = dialog->height;

    // Draws the tab strip box, then the divider line left of the scrollbar, then the content box.
    // The rows are clipped to ContentClip, which lies inside that box.
    graphics->RenderBox(x, fy + 25, fw - 33, 20, dark, light, 0);
    graphics->RenderRectangle(dark, dialog->x + fw - 17, fy + 20, 1, fh - 32);
    graphics->RenderBox(x, fy + 50, fw - 33, fh - 67, dark, light, kBackground);
    graphics->EnableClipper(ContentClip().Clip());
    // Rows start at the top of the content box and move up kScrollStep px per scroll unit. At
    // scroll position 10, the first row starts 30 px above the box and is clipped.
    int y = fy + 50 - kScrollStep * (scrollbar ? scrollbar->GetPosition() : 0);
    if (page == 0) {
        DrawSkillsPage(x, y);
        // The skills page uses row keys 0 to 6 and 8, while the talents page uses 0 to 7. Each
        // page removes the one key only the other page sets, and the shared keys are simply
        // overwritten.
        gui->RemoveTooltip(kFirstTooltipKey + kLastTalentRow);
    } else {
        DrawTalentsPage(x, y);
        gui->RemoveTooltip(kFirstTooltipKey + kBrewingRow);
    }
    graphics->DisableClipper();
}

// Each tooltip is set at the current y before its line is drawn, because drawing the line moves y
// past the row.
void CStatus::DrawSkillsPage(int x, int& y) {
    DrawStatLine("Health", Unsigned(health), Percent(health, maxHealth), x, y, kHealthColor);
    DrawStatLine("Mana", Unsigned(mana), Percent(mana, maxMana), x, y, kManaColor);
    DrawStatLine("Level", Unsigned(level), kNoBar, x, y, 0);
    std::ostringstream rate;
    rate << "Your current experience rate is " << experienceRate << "x.";
    SetRowTooltip(0, LeftToAdvance(experiencePercent), rate.str(), x, y, 18);
    DrawStatLine("Experience", experience, experiencePercent, x, y, kProgressColor);
    DrawSeparator(y);

    SetSkillTooltip(1, magicLevelPercent, x, y);
    DrawSkillLine("Magic Level", Unsigned(magicLevel), magicLevelPercent, magicLevelBonus, x, y, kProgressColor);
    static const char* const kFightSkills[3] = {"Melee", "Distance", "Defending"};
    for (int s = 0; s < 3; ++s) {
        SetSkillTooltip(2 + s, skills[s].percent, x, y);
        DrawSkillLine(kFightSkills[s], Unsigned(skills[s].level), skills[s].percent, skills[s].bonus, x, y,
                      kProgressColor);
    }
    DrawSeparator(y);

    // Slot 5 is not shown; its tooltip key would be 57, which the talents use.
    static const struct {
        const char* label;
        int slot;
        int row;
    } kCrafts[3] = {{"Fishing", 3, 5}, {"Gathering", 4, 6}, {"Brewing", 6, kBrewingRow}};
    for (const auto& craft : kCrafts) {
        const Skill& skill = skills[craft.slot];
        SetSkillTooltip(craft.row, skill.percent, x, y);
        DrawStatLine(craft.label, Unsigned(skill.level), skill.percent, x, y, kCraftColor);
    }
}

void CStatus::DrawTalentsPage(int x, int& y) {
    SetRowTooltip(0, "Open the Talents Dialog to assign unused talent points.", "", x, y, 12);
    DrawStatLine("Unused Points", Unsigned(unusedPoints), kNoBar, x, y, 0);
    DrawSeparator(y);
    for (int k = 0; k < kTalentCount; ++k) {
        const TalentTable::Talent& talent = TalentTable::kTable[k];
        SetRowTooltip(1 + k, TalentDescription(k), TalentLimitText(k), x, y, 18);
        const int percent = talent.cap > 0 ? Percent(talents[k], talent.cap) : 0;
        DrawStatLine(talent.name, Unsigned(talents[k]), percent, x, y, kProgressColor);
    }
}

// Draws two one-pixel lines, dark over light, inset from the box, then leaves 8 px before the next
// row.
void CStatus::DrawSeparator(int& y) {
    const GUIControl* root = gui->root;
    const uint32_t light = root ? root->lightColor : 0xFF000000;
    const uint32_t dark = root ? root->darkColor : 0xFF000000;
    app->graphics->RenderRectangle(dark, dialog->x + 13, y + 6, dialog->width - 45, 1);
    app->graphics->RenderRectangle(light, dialog->x + 13, y + 7, dialog->width - 45, 1);
    y += 8;
}

void CStatus::DrawStatLine(const std::string& label, uint64_t value, int percent, int x, int& y, uint32_t color) {
    DrawSkillLine(label, value, percent, 0, x, y, color);
}

void CStatus::DrawSkillLine(const std::string& label, uint64_t value, int percent, int bonus, int x, int& y,
                            uint32_t color) {
    // Eight digits fit the row; more are shown in thousands.
    std::string text = value > 9999999 ? std::to_string(value / 1000) + "k" : std::to_string(value);
    // A negative bonus is negated in 64 bits, so even the lowest int gives a positive number after
    // the minus sign.
    if (bonus > 0)
        text += " + " + std::to_string(bonus);
    else if (bonus < 0)
        text += " - " + std::to_string(-int64_t(bonus));
    DrawRow(label, text, percent, x, y, color);
}

void CStatus::DrawRow(const std::string& label, const std::string& value, int percent, int x, int& y,
                      uint32_t color) {
    if (!dialog)
        return;
    const bool bar = percent != kNoBar;
    const int rowHeight = bar ? 23 : 15;
    const int y0 = y;
    // A row wholly above the dialog is not drawn but still moves y, so the rows below keep their
    // places. A row starting below the dialog leaves y as it is, and every later row then starts
    // there too and is skipped the same way.
    if (y0 + rowHeight < dialog->y) {
        y = y0 + rowHeight;
        return;
    }
    if (y0 > dialog->y + dialog->height)
        return;
    Graphics* graphics = app->graphics;
    const int w = dialog->width;
    graphics->RenderText(label, x + 5, y0 + 3, kLabelColor, true);
    // The value is right-aligned 40 px in from the dialog's right edge, its left found by
    // subtracting its rendered width.
    graphics->RenderText(value, x + w - 40 - app->TextWidth(value), y0 + 3, kLabelColor, true);
    y += 15;
    if (!bar)
        return;
    const Settings* settings = Client::Instance()->settings;
    graphics->RenderBox(x + 5, y + 3, w - 45, 5, settings->GetSkinShadowColor(), settings->GetSkinHighlightColor(),
                        kBarBack);
    // The fill is worked out from the track width. With a dialog 175 wide the track is 128 px, so
    // 50% fills 64 px and 1% fills ceil(1.28) = 2 px. Any nonzero percent fills at least one
    // pixel.
    const int shown = std::clamp(percent, 0, 100);
    graphics->RenderRectangle(color, x + 6, y + 4, int(std::ceil(double(w - 47) / 100.0 * shown)), 3);
    y += 8;
}

// Returns the left, top, right and bottom of the content box Draw outlines, one pixel inside its
// top and bottom edges; both rows and tooltips are clipped to it.
PixelRect CStatus::ContentClip() const {
    const int x = dialog->x + 8;
    return {x, dialog->y + 51, x + dialog->width - 33, dialog->y + dialog->height - 18};
}

void CStatus::SetRowTooltip(int index, const std::string& line1, const std::string& line2, int x, int y,
                            int height) {
    if (!dialog)
        return;
    const int key = kFirstTooltipKey + index;
    // The region starts 5 px into the row and answers only where the row is
    // seen: a row scrolled under the tab strip or below the box has none.
    const PixelRect region = PixelRect::Sized(x + 5, y + 5, dialog->width - 45, height).Within(ContentClip());
    if (region.Empty()) {
        gui->RemoveTooltip(key);
        return;
    }
    // line1 is always kept, even when empty; line2 is added only when it has text.
    std::vector<std::string> lines{line1};
    if (!line2.empty())
        lines.push_back(line2);
    gui->AddTooltip(key, dialog, float(region.left), float(region.top), float(region.Width()), float(region.Height()),
                    lines);
}

void CStatus::SetSkillTooltip(int index, int percent, int x, int y) {
    // Example: a skill at 80% gets the tooltip "20% left to advance." over its 18 px row.
    SetRowTooltip(index, LeftToAdvance(percent), "", x, y, 18);
}
