/*
 * Keeps a row of GUITab children and, once they overflow, two GUIButton scroll arrows among the
 * same children. Tab order is not stored: each Draw stably sorts the children by x and lays tabs
 * out left to right from firstVisibleTab, hiding those scrolled off or past the right limit. A
 * drag moves the pressed tab's x in OnMouseMove, and the next Draw's sort gives it its new place.
 * activeTab is the one tab marked active; draggedTab is cleared on release or by LetGoOf.
 */
#include "engine/gui/GUITabgroup.h"

#include <algorithm>

#include "engine/Graphics.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUITab.h"
#include "engine/gui/StableSort.h"

namespace {
constexpr int kButtonWidth = 15;
}  // namespace

int GUITabgroup::TabCount() const {
    int count = 0;
    for (GUIControl* child : children)
        if (dynamic_cast<GUITab*>(child))
            ++count;
    return count;
}

std::vector<GUITab*> GUITabgroup::GetTabs() const {
    std::vector<GUITab*> tabs;
    for (GUIControl* child : children)
        if (GUITab* tab = dynamic_cast<GUITab*>(child))
            tabs.push_back(tab);
    return tabs;
}

void GUITabgroup::AddTab(GUITab* tab) {
    if (!tab)
        return;
    // Right of every existing tab, so the next draw sorts it last.
    const int n = int(children.size());
    tab->SetRect(x + (n + 1) * tabWidth, y + 1, tabWidth, height - 2);
    AddChild(tab, true);
    // Only the first tab added to an empty group, or one added after the active tab was removed,
    // becomes active.
    if (!activeTab) {
        activeTab = tab;
        tab->active = true;
    }
    // For width 302, no right margin and tabWidth 60, five tabs fill 300 px and the sixth makes
    // the buttons; alwaysScroll makes them from the first tab on.
    if (alwaysScroll || width - 2 - rightMargin < TabCount() * tabWidth)
        CreateScrollButtons();
}

void GUITabgroup::CreateScrollButtons() {
    if (scrollButtons)
        return;
    scrollButtons = true;
    leftButton = new GUIButton();
    leftButton->SetRect(x + 1, y + 1, kButtonWidth, height - 2);
    leftButton->SetIcon(arrowLeftIcon);
    rightButton = new GUIButton();
    rightButton->SetRect(x + width - 16, y + 1, kButtonWidth, height - 2);
    rightButton->SetIcon(arrowRightIcon);
    AddChild(leftButton, true);
    AddChild(rightButton, true);
    leftButton->fillColor = 0;
    rightButton->fillColor = 0;
    // The actions are static functions handed the group as context and cast back in ScrollLeft and
    // ScrollRight.
    leftButton->action = &GUITabgroup::ScrollLeft;
    leftButton->actionContext = this;
    rightButton->action = &GUITabgroup::ScrollRight;
    rightButton->actionContext = this;
}

void GUITabgroup::Scroll(int delta) {
    // Clamped to 0 .. TabCount − 1; with no tabs the min gives −1 and the max lifts it to 0.
    firstVisibleTab = std::max(0, std::min(firstVisibleTab + delta, TabCount() - 1));
}

void GUITabgroup::ScrollLeft(void* context) { static_cast<GUITabgroup*>(context)->Scroll(-1); }
void GUITabgroup::ScrollRight(void* context) { static_cast<GUITabgroup*>(context)->Scroll(1); }

void GUITabgroup::RemoveTab(GUITab* tab) {
    if (!tab || tab->GetParent() != this)
        return;
    // Removing the active tab leaves the group with none until SetActiveTab or the next AddTab.
    if (tab == activeTab) {
        tab->active = false;
        activeTab = nullptr;
    }
    DestroyChild(tab);
    // Buttons go once the tabs fit again, and firstVisibleTab returns to 0 so no tab stays hidden
    // on the left.
    if (!alwaysScroll && TabCount() * tabWidth <= width - 2 - rightMargin && scrollButtons) {
        firstVisibleTab = 0;
        scrollButtons = false;
        DestroyChild(leftButton);
        DestroyChild(rightButton);
        leftButton = nullptr;
        rightButton = nullptr;
    }
}

void GUITabgroup::SetActiveTab(GUITab* tab) {
    if (activeTab)
        activeTab->active = false;
    activeTab = tab;
    if (tab)
        tab->active = true;
}

void GUITabgroup::OnMouseDown(int px, int py) {
    for (GUIControl* child : children) {
        GUITab* tab = dynamic_cast<GUITab*>(child);
        // Hidden tabs, scrolled off or past the limit, cannot be pressed; the first matching child
        // wins.
        if (!tab || tab->HasFlag(kHidden) || !tab->Contains(px, py))
            continue;
        SetActiveTab(tab);
        draggedTab = tab;
        // The distance from the tab's left edge to the pointer, kept while dragging so the tab
        // holds its grip point.
        grabOffset = px - tab->x;
        return;
    }
    grabOffset = activeTab ? px - activeTab->x : px;
}

void GUITabgroup::OnMouseUp(int, int) { draggedTab = nullptr; }

void GUITabgroup::LetGoOf(const GUITab* tab) {
    if (tab == draggedTab)
        draggedTab = nullptr;
}

void GUITabgroup::OnMouseMove(int px, int) {
    if (!draggedTab)
        return;
    int nx = px - grabOffset;
    const int left = x + (scrollButtons ? kButtonWidth : 0);
    // The drag stays between the left button and the right button or right margin.
    const int right = x + width - 1 - rightMargin - (scrollButtons ? kButtonWidth : 0);
    if (nx < left)
        nx = left;
    else if (nx + tabWidth > right)
        nx = right - tabWidth;
    draggedTab->SetRect(nx, y + 1, tabWidth, height - 2);
}

void GUITabgroup::Draw() {
    if (scrollButtons) {
        leftButton->SetRect(x + 1, y + 1, kButtonWidth, height - 2);
        rightButton->SetRect(x + width - 16, y + 1, kButtonWidth, height - 2);
    }
    if (Graphics* graphics = GetGraphics()) {
        if (skin > 0)
            graphics->RenderSkin(skin, x, y, width, height);
        graphics->RenderBox(x, y, width, height, darkColor, lightColor, fillColor);
    }
    // A control stays before the next one while its left edge lies left of
    // that one's middle: a tab dragged right moves behind its neighbour once
    // its left edge reaches the neighbour's middle.
    auto precedes = [](const GUIControl* a, const GUIControl* b) {
        return a->x < int(float(b->x) + float(b->width) / 2.0f);
    };
    // The scroll buttons are sorted with the tabs; the layout loop skips them, and index counts
    // tabs only.
    StableMergeSort(children, [&](const GUIControl* later, const GUIControl* earlier) {
        return !precedes(earlier, later);
    });
    int pos = scrollButtons ? 16 : 1;
    int index = 0;
    const int n = int(children.size());
    const int limit = width - 1 - rightMargin - (scrollButtons ? kButtonWidth : 0);
    for (GUIControl* child : children) {
        GUITab* tab = dynamic_cast<GUITab*>(child);
        if (!tab)
            continue;
        if (index < firstVisibleTab) {
            // Left of the screen, in order, so they stay first at the next sort.
            tab->SetFlag(kHidden);
            // For n = 5, index 0 lands at −6 × tabWidth and index 1 at −5 × tabWidth, rising with
            // index so the sort keeps them in order.
            tab->SetRect((index - n - 1) * tabWidth, y + 1, tabWidth, height - 2);
        } else {
            if (pos + tabWidth > limit)
                tab->SetFlag(kHidden);
            else
                tab->ClearFlag(kHidden);
            // The dragged tab is left where the pointer put it, yet its slot below is still
            // counted.
            const bool held = !tab->HasFlag(kHidden) && tab == draggedTab;
            if (!held)
                tab->SetRect(x + pos, y + 1, tabWidth, height - 2);
            // pos also advances past hidden tabs, so once one crosses the limit every later one is
            // hidden too.
            pos += tabWidth;
        }
        ++index;
    }
}
