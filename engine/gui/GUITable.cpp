/*
 * Draws and drives a sortable, scrollable table whose rows it owns through unique pointers. Row
 * geometry comes from one walk: FirstRowOffset gives the first visible row's top from the scroll
 * position, and each visible row lies 20 px below the last, so RowAt, the hover shade and the
 * drawing all step through the rows the same way and test them with RowShown and RowDrawnAt. A
 * press in the header band sorts through HeaderClick; a press elsewhere selects a row, or marks it
 * when Ctrl is held. The scroll bar's range is set only in EnableScrollbar, so it follows changes
 * to the rows only when that is called again.
 */
#include "engine/gui/GUITable.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KEngine2.h"
#include "engine/SpriteStore.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/StableSort.h"
#include "platform/Platform.h"

namespace {

constexpr int kFirstRow = 25;  // the titles' band lies above, from the table's top
constexpr int kRowHeight = 20;
constexpr int kScrollUnit = 3;  // pixels per scroll-bar position
constexpr int kRowsRightMargin = 16;  // the rows' clip ends left of the scroll bar's line
constexpr uint32_t kSortedTitle = 0xFF005AFA;
constexpr uint32_t kTitle = 0xFF969696;
constexpr uint32_t kRowShade = 0x1EFFFFFF;
constexpr uint32_t kCellText = 0xFFDCDCDC;

// Texts compare byte by byte as signed characters; a prefix goes first.
bool TextBefore(const std::string& a, const std::string& b) {
    // Bytes of 128 and above turn negative as signed chars, so they sort before plain ASCII; "ab"
    // goes before "abc" because the shared part is equal and it is shorter.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const signed char ca = static_cast<signed char>(a[i]);
        const signed char cb = static_cast<signed char>(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// Whether row a goes before row b when sorting by a column. A row without a
// cell there goes neither before nor after any other.
bool RowBefore(const GUITableRow& a, const GUITableRow& b, uint32_t column) {
    const GUITableCell* ca = a.Cell(column);
    const GUITableCell* cb = b.Cell(column);
    // A missing cell makes both orders false.
    if (!ca || !cb)
        return false;
    if (!ca->text.empty() || !cb->text.empty()) {
        // When either text is non-empty, text decides: an empty text goes before a non-empty one.
        if (ca->text.empty() || cb->text.empty())
            return ca->text.empty();
        return TextBefore(ca->text, cb->text);
    }
    // Reached only when both texts are empty; sprite ids, then integers, then numbers decide in
    // turn.
    if (ca->spriteId > 0 || cb->spriteId > 0)
        return ca->spriteId < cb->spriteId;
    if (ca->integer != 0 || cb->integer != 0)
        return ca->integer < cb->integer;
    return ca->number < cb->number;
}

}  // namespace

GUIScrollbar* GUITable::Scrollbar() const {
    // The scroll bar, when made, is the first child; any other first child yields null.
    return children.empty() ? nullptr : dynamic_cast<GUIScrollbar*>(children.front());
}

void GUITable::AddColumn(const std::string& title, int columnWidth) {
    Column column;
    column.title = title;
    // Columns sit side by side from a 5 px inset: with widths 100 and 80 already added, the third
    // starts at 185.
    column.x = 5;
    for (const Column& before : columns)
        column.x += before.width;
    column.width = columnWidth;
    // The application's font, not the owner's: columns are usually added
    // before the table joins the tree.
    Font* font = g_app && g_app->font ? g_app->font : GetFont();
    // Draw places the sort arrow just after this measured title width.
    column.titleWidth = font ? font->GetTextWidth(title) : 0;
    columns.push_back(column);
}

GUITableRow* GUITable::AddRow() {
    rows.emplace_back(new GUITableRow());
    // Clearing the key makes the next header click sort afresh instead of reversing.
    sortKey.clear();
    return rows.back().get();
}

void GUITable::Clear() {
    rows.clear();
    sortKey.clear();
    selectedRow = nullptr;
    // The marked row would point at a deleted row.
    markedRow = nullptr;
}

void GUITable::RemoveRow(const GUITableRow* row) {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->get() != row)
            continue;
        // The pointers are compared before the erase because the erase destroys the row.
        if (selectedRow == row)
            selectedRow = nullptr;
        if (markedRow == row)
            markedRow = nullptr;
        rows.erase(it);
        return;
    }
}

void GUITable::EnableScrollbar() {
    // Only the first call makes a bar; later calls just reset its range.
    if (children.empty()) {
        GUIScrollbar* bar = new GUIScrollbar();
        AddChild(bar, true);
        bar->fillColor = 0;
    }
    GUIScrollbar* bar = Scrollbar();
    if (!bar)
        return;
    // Hidden rows take no room, so only visible ones count.
    const int shown = int(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row->visible; }));
    // For a height of 202 this is 200 / 3 = 66 units.
    const int visibleUnits = (height - 2) / kScrollUnit;
    bar->SetRect(x + width - 15, y, 15, height);
    // The content height of the header and the rows in 3 px units, in single
    // precision like the rectangles: 20 / 3 is 6.6666665, and for 2, 5, 8 ...
    // rows the product rounds up to the whole number.
    const int content = int(6.6666665f * float(shown + 1) + 1.0f);
    // Continuing the example, 67 - 66 gives a maximum of 1.
    const int maximum = content - visibleUnits;
    bar->SetMaximum(maximum);
    bar->SetProportion(visibleUnits, maximum + visibleUnits);
    bar->SetPosition(bar->GetPosition());
}

int GUITable::FirstRowOffset() const {
    const GUIScrollbar* bar = Scrollbar();
    // At scroll position 4 the first row's top is 25 - 12 = 13.
    return kFirstRow - (bar ? kScrollUnit * bar->GetPosition() : 0);
}

// The right edge at x + width - 16 is the divider line Draw puts left of the bar.
PixelRect GUITable::RowsArea() const { return {x, y + kFirstRow, x + width - kRowsRightMargin, y + height}; }

PixelRect GUITable::HeaderArea() const {
    // The scroll bar lies over the band's right end and takes its own presses.
    const GUIScrollbar* bar = Scrollbar();
    const int right = bar && !bar->HasFlag(kHidden) ? bar->x : x + width;
    return {x, y, right, y + kFirstRow};
}

// At scroll position 7 the first row's top is 4 and is not drawn; the next, at 24, is drawn and
// clipped to start at 25.
bool GUITable::RowShown(int top) const { return top > 5 && top < height; }

bool GUITable::RowDrawnAt(int top, float px, float py) const {
    // Only the part of the row inside the rows' area answers a point.
    return RowShown(top) && PixelRect::Sized(x, y + top, width, kRowHeight).Within(RowsArea()).Contains(px, py);
}

GUITableRow* GUITable::RowAt(int px, int py) const {
    // Hidden rows are skipped without moving top, matching the drawing loop.
    int top = FirstRowOffset();
    for (const auto& row : rows) {
        if (!row->visible)
            continue;
        if (RowDrawnAt(top, float(px), float(py)))
            return row.get();
        top += kRowHeight;
    }
    return nullptr;
}

void GUITable::HeaderClick(int px) {
    const Column* clicked = nullptr;
    uint32_t index = 0;
    // The last column starting at or left of px is the one clicked: with columns at 5 and 105, px
    // 110 picks the second; px below 5 picks none.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].x <= px) {
            clicked = &columns[i];
            index = uint32_t(i);
        }
    if (!clicked)
        return;
    if (sortKey != clicked->title) {
        sortKey = clicked->title;
        descending = false;
        // The stable sort keeps equal rows in their current order.
        StableMergeSort(rows, [index](const std::unique_ptr<GUITableRow>& a, const std::unique_ptr<GUITableRow>& b) {
            return RowBefore(*a, *b, index);
        });
    } else {
        // The sort state is remembered by title: a second click reverses.
        descending = !descending;
        // Reversing flips the whole order, equal rows included.
        std::reverse(rows.begin(), rows.end());
    }
}

void GUITable::OnMouseDown(int px, int py) {
    if (HeaderArea().Contains(px, py)) {
        // Made relative to the table to match Column::x.
        HeaderClick(px - x);
        return;
    }
    GUITableRow* row = RowAt(px, py);
    if (!row)
        return;
    // The owner's key state is used when there is an owner, otherwise the platform's.
    const bool ctrl = owner ? owner->IsKeyDown(platform::kVkControl)
                            : platform::GetKeyState().IsAsyncKeyDown(platform::kVkControl);
    // A Ctrl+click leaves the selected row unchanged.
    if (ctrl)
        markedRow = row;
    else
        selectedRow = row;
}

void GUITable::OnMouseWheel(int steps) {
    if (GUIScrollbar* bar = Scrollbar())
        bar->Scroll(15 * steps);
}

void GUITable::Draw() {
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    if (Scrollbar())
        graphics->RenderRectangle(darkColor, x + width - 16, y, 1, height);
    const bool sorted = !sortKey.empty();
    for (const Column& column : columns) {
        const bool isSorted = sorted && column.title == sortKey;
        graphics->RenderText(column.title, x + column.x, y + 5, isSorted ? kSortedTitle : kTitle, true);
        // The arrow follows the sorted column's title.
        if (isSorted && owner && owner->sprites)
            if (Sprite* arrow = owner->sprites->GetSprite(descending ? arrowDownIcon : arrowUpIcon))
                graphics->RenderSprite(arrow, x + column.x + column.titleWidth, y + 10);
    }
    graphics->EnableClipper(RowsArea().Clip());

    GUIManager* manager = GetManager();
    // A row under another window is not hovered.
    const bool pointerHere = manager && manager->IsOnTop(this, manager->mouseX, manager->mouseY);
    // Far-off coordinates make no row count as hovered.
    const float mx = pointerHere ? manager->mouseX : -1e9f;
    const float my = pointerHere ? manager->mouseY : -1e9f;
    const Font* font = GetFont();
    auto measure = [font](const std::string& s) { return font ? font->GetTextWidth(s) : 0; };
    int top = FirstRowOffset();
    for (const auto& rowPtr : rows) {
        const GUITableRow& row = *rowPtr;
        if (!row.visible)
            continue;
        if (RowShown(top)) {
            if (&row == selectedRow || RowDrawnAt(top, mx, my))
                graphics->RenderRectangle(kRowShade, x, y + top, width, kRowHeight);
            for (size_t i = 0; i < columns.size(); ++i) {
                const GUITableCell* cell = row.Cell(uint32_t(i));
                if (!cell)
                    continue;
                const int cx = x + columns[i].x;
                // A cell with a sprite shows only the sprite.
                if (cell->spriteId > 0) {
                    if (owner && owner->sprites)
                        if (Sprite* sprite = owner->sprites->GetSprite(cell->spriteId))
                            graphics->RenderSprite(sprite, cx, y + top, 20, 20);
                    continue;
                }
                std::string shown;
                if (!cell->text.empty()) {
                    shown = cell->text;
                    bool cut = false;
                    // Bytes are dropped until the text measures under the column width less 19
                    // (under 81 for a width of 100), keeping at least one byte before "..." is
                    // added.
                    while (shown.size() > 1 && measure(shown) >= columns[i].width - 19) {
                        shown.pop_back();
                        cut = true;
                    }
                    if (cut)
                        shown += "...";
                } else if (cell->integer != 0) {
                    shown = std::to_string(cell->integer);
                } else {
                    std::ostringstream number;
                    number << std::fixed << std::setprecision(2) << cell->number;
                    shown = number.str();
                }
                graphics->RenderText(shown, cx, y + top + 2, kCellText, true);
            }
        }
        // Every visible row advances top, drawn or not, so offsets stay in step with RowAt.
        top += kRowHeight;
    }
    graphics->DisableClipper();
}
