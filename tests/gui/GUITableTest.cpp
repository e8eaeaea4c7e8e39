// The table: sorting, selection, scrolling and cell drawing.
#include "engine/Font.h"
#include "engine/gui/GUIScrollbar.h"
#include "engine/gui/GUITable.h"
#include "platform/Platform.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/DrawnText.h"

namespace {

class GUITableTest : public GuiTest {
protected:
    // A table at (10, 10) with the columns Item (x 5) and Price (x 105).
    GUITable* Table(int h = 200) {
        // The table's left edge is at x 10, its top at y 10, and it is 300 wide, so header clicks
        // at x 10 + n land n pixels into the table.
        GUITable* table = Make<GUITable>(10, 10, 300, h, 1);
        table->AddColumn("Item", 100);
        table->AddColumn("Price", 100);
        return table;
    }
    // The item text goes in column 0 and the price as an integer in column 1; the row is returned
    // so a test can hide it or compare against it.
    GUITableRow* Row(GUITable* table, const std::string& item, int price) {
        GUITableRow* row = table->AddRow();
        row->SetCellText(0, item);
        row->SetCellInt(1, price);
        return row;
    }
    // Column 0 is read in the current row order, and rows without a cell there still take a place
    // as "?", so a sort that moves them shows up.
    std::vector<std::string> Items(GUITable* table) {
        std::vector<std::string> items;
        for (const auto& row : table->rows) {
            const GUITableCell* cell = row->Cell(0);
            items.push_back(cell ? cell->text : "?");
        }
        return items;
    }
};

// Clicks on a title sort by that column. A second click on the same title reverses the order, and
// adding a row resets the direction, so the next click sorts ascending again.
TEST_F(GUITableTest, HeaderClicksSortAscendingThenReverseAndNewRowsForgetTheOrder) {
    GUITable* table = Table();
    Row(table, "sword", 30);
    Row(table, "axe", 10);
    Row(table, "bow", 20);
    // 110 pixels into the table is past Price's x of 105, so the click falls in the Price title.
    input.Click(10 + 110, 20);  // Price
    EXPECT_EQ(Items(table), (std::vector<std::string>{"axe", "bow", "sword"}));
    EXPECT_EQ(table->sortKey, "Price");
    EXPECT_FALSE(table->descending);
    input.Click(10 + 110, 20);
    EXPECT_EQ(Items(table), (std::vector<std::string>{"sword", "bow", "axe"}));
    EXPECT_TRUE(table->descending);
    // With club added, the click below sorts ascending, not back to ascending-from-descending by
    // toggling: descending is false afterwards.
    Row(table, "club", 5);
    input.Click(10 + 110, 20);
    EXPECT_EQ(Items(table), (std::vector<std::string>{"club", "axe", "bow", "sword"}));
    EXPECT_FALSE(table->descending);
    input.Click(10 + 6, 20);  // Item
    EXPECT_EQ(Items(table), (std::vector<std::string>{"axe", "bow", "club", "sword"}));
    // The click is 3 pixels in, left of Item's x of 5, and the sort key stays "Item".
    input.Click(10 + 3, 20);  // left of the first column
    EXPECT_EQ(table->sortKey, "Item");
}

// Expected order after sorting on Item: the empty text, then the high-byte text, then "a", "b",
// and last the row that has no cell in column 0.
TEST_F(GUITableTest, RowComparisonPutsEmptyTextsFirstAndLeavesRowsWithoutACellInPlace) {
    GUITable* table = Table();
    GUITableRow* b = table->AddRow();
    b->SetCellText(0, "b");
    GUITableRow* none = table->AddRow();  // no cell in column 0
    none->SetCellInt(1, 1);
    GUITableRow* empty = table->AddRow();
    empty->SetCellText(0, "");
    GUITableRow* a = table->AddRow();
    a->SetCellText(0, "a");
    GUITableRow* high = table->AddRow();
    high->SetCellText(0, "\xe9t\xe9");  // signed: bytes from 128 sort before letters
    input.Click(10 + 6, 20);
    std::vector<GUITableRow*> order;
    for (const auto& row : table->rows)
        order.push_back(row.get());
    EXPECT_EQ(order, (std::vector<GUITableRow*>{empty, high, a, b, none}));
}

// Column 1 has empty texts, so the rows sort by their numbers: -3, 0.25, 2.5. The drawn texts show
// integers bare and the 2.5 number with two decimals.
TEST_F(GUITableTest, NumbersSpritesAndIntegersCompareWhenBothTextsAreEmpty) {
    GUITable* table = Table();
    table->AddRow()->SetCellNumber(1, 2.5);
    table->AddRow()->SetCellNumber(1, 0.25);
    table->AddRow()->SetCellInt(1, -3);
    input.Click(10 + 110, 20);
    std::vector<std::string> shown;
    // A frame must be drawn before VisibleTexts can read the recorded glyphs; the two titles come
    // first.
    Frame();
    for (const DrawnText& text : VisibleTexts(log(), test.app->font->sheet))
        shown.push_back(text.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Item", "Price", "-3", "0.25", "2.50"}));
}

// Rows start 25 pixels below the table's top and are 20 high. A click at 45 pixels lands in the
// second shown row, which is the third row because the hidden one is skipped.
TEST_F(GUITableTest, ClicksSelectOrMarkTheVisibleRowUnderThePoint) {
    GUITable* table = Table();
    GUITableRow* first = Row(table, "axe", 1);
    GUITableRow* hidden = Row(table, "bow", 2);
    GUITableRow* third = Row(table, "club", 3);
    hidden->SetVisible(false);
    input.Click(20, 10 + 25);
    EXPECT_EQ(table->selectedRow, first);
    input.Click(20, 10 + 45);  // hidden rows take no space
    EXPECT_EQ(table->selectedRow, third);
    // While control is held, a click sets markedRow and leaves selectedRow alone; the key is
    // released so later clicks select again.
    test.platform.keys.down.insert(platform::kVkControl);
    input.Click(20, 10 + 30);
    test.platform.keys.down.clear();
    EXPECT_EQ(table->markedRow, first);
    EXPECT_EQ(table->selectedRow, third);
    // A point below every row changes nothing.
    input.Click(20, 10 + 150);  // below the last row
    EXPECT_EQ(table->selectedRow, third);
    // Clear empties the rows and also drops the selection, the mark and the sort key.
    table->Clear();
    EXPECT_EQ(table->selectedRow, nullptr);
    EXPECT_EQ(table->markedRow, nullptr) << "Clear forgets the marked row with the rows";
    EXPECT_TRUE(table->sortKey.empty());
}

// Worked case: 10 rows in 200 px gives trunc(6.6666665 × 11 + 1) = 74, and (200 − 2) / 3 = 66, so
// the maximum is 74 − 66 = 8.
TEST_F(GUITableTest, ScrollRangeUsesTheSinglePrecisionRowHeight) {
    struct Case {
        int rows, height, maximum;
    };
    // trunc(6.6666665 x (rows + 1) + 1) - (height - 2) / 3 in single
    // precision: for 2, 5, 8 rows the product rounds up to the whole number.
    for (Case c : {Case{10, 200, 8}, Case{2, 200, 21 - 66}, Case{5, 62, 41 - 20}, Case{8, 62, 61 - 20},
                   Case{0, 8, 7 - 2}, Case{3, 200, 27 - 66}}) {
        GUITable* table = Table(c.height);
        for (int i = 0; i < c.rows; ++i)
            Row(table, "r", i);
        // Every case also adds one hidden row, and the expected maxima leave it out of the row
        // count.
        Row(table, "hidden", 0)->SetVisible(false);
        table->EnableScrollbar();
        GUIScrollbar* bar = table->Scrollbar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMaximum(), c.maximum) << c.rows << " rows, height " << c.height;
        // The bar sits along the table's right edge, 15 pixels wide and as tall as the table.
        EXPECT_EQ((std::vector<int>{bar->x, bar->y, bar->width, bar->height}),
                  (std::vector<int>{10 + 300 - 15, 10, 15, c.height}));
        // The table is removed so the next case's table is the only one taking clicks.
        gui().RemoveControl(table, true);
    }
}

// One wheel step scrolls 15 units. Row n then sits at 25 + 20n − 45, so row 1 spans 0..20 under
// the titles and row 2 spans 20..40.
TEST_F(GUITableTest, ScrolledRowsAbove5PixelsAreNeitherDrawnNorHit) {
    GUITable* table = Table(100);
    for (int i = 0; i < 10; ++i)
        Row(table, "row" + std::to_string(i), i + 1);
    table->EnableScrollbar();
    input.Move(20, 50);
    input.Wheel(1);  // 15 units of 3 px: rows move up by 45 px
    EXPECT_EQ(table->Scrollbar()->GetPosition(), 15);
    // Row 1 now has offset 25 - 45 + 20 = 0, row 2 offset 20, row 3 offset 40.
    input.Click(20, 10 + 3);
    EXPECT_EQ(table->selectedRow, nullptr) << "the header band";
    // 26 pixels down lies in row 2's band of 20..40.
    input.Click(20, 10 + 26);
    EXPECT_EQ(table->selectedRow, table->rows[2].get());
    // x 296 lies inside the bar's 295..309, so the press goes to the bar and the selection stays.
    input.Click(10 + 300 - 14, 10 + 50);  // the scroll bar's strip
    EXPECT_EQ(table->selectedRow, table->rows[2].get());
    Frame();
    std::vector<std::string> shown;
    for (const DrawnText& text : VisibleTexts(log(), test.app->font->sheet))
        shown.push_back(text.text);
    ASSERT_GE(shown.size(), 4u);
    // shown[0] and shown[1] are the titles, so shown[2] is the first drawn row, and row 1 at
    // offset 0 is skipped.
    EXPECT_EQ(shown[2], "row2") << "the first drawn row has an offset above 5";
}

// The table at (10, 10), 300 x 100, draws its rows clipped to x 10..293,
// y 35..109: a row answers a point and shows its hover shade only there, never
// under the column titles, past the bottom edge or in the scroll bar's strip.
TEST_F(GUITableTest, ARowAnswersAndIsHoveredOnlyWhereItIsDrawn) {
    struct Case {
        const char* what;
        int scroll;  // in 3 px units
        int x, y;
        int row;  // index, -1 for none
    };
    // At scroll 0, row 0 spans y 35..55 and row 3 spans 95..115, cut at the bottom edge 109. At
    // scroll 2, rows rise 6 px, so row 0 spans 29..49 and only 35..49 is shown.
    const Case cases[] = {
        {"a row", 0, 20, 10 + 30, 0},
        {"the first row's shown part", 2, 20, 10 + 26, 0},
        {"the first row under the titles", 2, 20, 10 + 20, -1},
        {"a drawn row's hidden part under the titles", 15, 20, 10 + 22, -1},
        {"the last row's part past the bottom edge", 0, 20, 10 + 102, -1},
        {"the last row's lowest shown pixel", 0, 20, 10 + 99, 3},
        {"the strip left of the scroll bar's line", 0, 10 + 300 - 15, 10 + 50, -1},
        {"the rightmost drawn column", 0, 10 + 300 - 17, 10 + 50, 1},
    };
    for (const Case& c : cases) {
        GUITable* table = Table(100);
        for (int i = 0; i < 10; ++i)
            Row(table, "row" + std::to_string(i), i + 1);
        table->EnableScrollbar();
        table->Scrollbar()->SetPosition(c.scroll);
        const GUITableRow* expected = c.row < 0 ? nullptr : table->rows[size_t(c.row)].get();
        // The hit test is checked directly, then the hover shade is counted in a drawn frame with
        // the mouse at the same point.
        EXPECT_EQ(table->RowAt(c.x, c.y), expected) << c.what;
        input.Move(c.x, c.y);
        int shaded = 0;
        for (const std::string& call : Frame())
            if (call.rfind("RenderRectangle(0x1effffff,", 0) == 0)
                ++shaded;
        EXPECT_EQ(shaded, c.row < 0 ? 0 : 1) << c.what;
        gui().RemoveControl(table, true);
    }
}

// The table at (10, 10), 300 x 100, with its scroll bar at x 295..309: the
// titles' band sorts up to the bar's first column and the bar takes its own
// presses there; without a bar the band reaches the table's right edge.
TEST_F(GUITableTest, TheHeaderSortsOnlyLeftOfTheScrollBar) {
    struct Case {
        const char* what;
        bool bar;
        int x, y;
        bool sorts;
        // The bar starts at position 3, so a press on its up arrow shows as 2 and a press the bar
        // ignores leaves 3.
        int position;  // the bar's, from 3
    };
    const Case cases[] = {
        {"the bar's first column, on its up arrow", true, 295, 20, false, 2},
        {"the bar's first column, on the track", true, 295, 30, false, 3},
        {"the column left of the bar", true, 294, 20, true, 3},
        {"the band's last column without a bar", false, 309, 20, true, 0},
    };
    for (const Case& c : cases) {
        GUITable* table = Table(100);
        for (int i = 0; i < 10; ++i)
            Row(table, "row" + std::to_string(i), 10 - i);
        if (c.bar) {
            table->EnableScrollbar();
            table->Scrollbar()->SetPosition(3);
        }
        input.Click(c.x, c.y);
        // An empty key means the press went to the bar and no sort happened.
        EXPECT_EQ(table->sortKey, c.sorts ? "Price" : "") << c.what;
        // A table without a bar reports position 0, matching the case's expected value.
        EXPECT_EQ(table->Scrollbar() ? table->Scrollbar()->GetPosition() : 0, c.position) << c.what;
        gui().RemoveControl(table, true);
    }
}

// Column N is 25 wide and starts at x 5, so Name starts at x 30. The long name must end in "..."
// to fit 60 pixels, while the single "W" is drawn whole.
TEST_F(GUITableTest, TextCellsAreShortenedToTheirColumnButOneCharacterNeverIs) {
    GUITable* table = Make<GUITable>(10, 10, 300, 200, 1);
    table->AddColumn("N", 25);  // room for less than 6 px
    table->AddColumn("Name", 60);
    GUITableRow* row = table->AddRow();
    row->SetCellText(0, "W");
    row->SetCellText(1, "Dragon scale mail");
    // Selecting the row directly makes the frame draw its highlight rectangle across the table's
    // width.
    table->selectedRow = row;
    const std::vector<std::string> frame = Frame();
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0x1effffff, 10, 35, 300, 20)"));
    EXPECT_TRUE(Drew(frame, "EnableClipper(10, 35, 294, 210)"));
    std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2].text, "W");
    EXPECT_EQ(texts[3].text.substr(texts[3].text.size() - 3), "...");
    // The text before the "..." is narrower than the column's 60 pixels less 19.
    EXPECT_LT(test.app->font->GetTextWidth(texts[3].text) - test.app->font->GetTextWidth("..."), 60 - 19);
    EXPECT_EQ(texts[3].x, float(10 + 30));
    // texts[0] is the N title, unsorted, drawn grey.
    EXPECT_EQ(texts[0].color, 0xFF969696u);
}

// trunc(6.6666665 × 4 + 1) − 66 = 27 − 66 = −39.
TEST_F(GUITableTest, AShortTableShowsAThumbFillingItsTrack) {
    // 3 rows in 200 px: the maximum is negative, the thumb fills the track.
    GUITable* table = Table(200);
    for (int i = 0; i < 3; ++i)
        Row(table, "r", i);
    table->EnableScrollbar();
    GUIScrollbar* bar = table->Scrollbar();
    EXPECT_EQ(bar->GetMaximum(), -39);
    EXPECT_TRUE(bar->HasThumb());
    EXPECT_EQ(bar->GetPosition(), 0);
    // The thumb spans the bar's 200 pixels less two 15-pixel lengths.
    EXPECT_EQ(bar->ThumbLength(), 200 - 2 * 15);
    const std::vector<std::string> frame = Frame();
    // The thumb's top edge is drawn at y 25, 15 below the table's top.
    EXPECT_TRUE(Drew(frame, "RenderRectangle(0xff111111, 295, 25, 15, 1)")) << "the thumb's top edge";
    // Dragging it moves nothing.
    input.Down(300, 100);
    EXPECT_TRUE(bar->dragging);
    input.Move(300, 150);
    EXPECT_EQ(bar->GetPosition(), 0);
    input.Up(300, 150);
}

TEST_F(GUITableTest, TitleWidthsComeFromTheApplicationsFontBeforeTheTableJoinsTheTree) {
    // Columns added first, the usual order when a dialog is built; the sort
    // arrow is drawn at the column's x plus this width.
    GUITable* table = new GUITable();
    table->SetRect(10, 10, 300, 200);
    table->AddColumn("Item", 100);
    table->AddColumn("Price", 100);
    gui().AddControl(table, true);
    EXPECT_EQ(table->columns[0].titleWidth, test.app->font->GetTextWidth("Item"));
    EXPECT_EQ(table->columns[1].titleWidth, test.app->font->GetTextWidth("Price"));
    // A nonzero width keeps the two equalities above from passing as 0 == 0.
    EXPECT_GT(table->columns[1].titleWidth, 0);
}

TEST_F(GUITableTest, TheSortedColumnsTitleIsOrangeWithItsArrow) {
    GUITable* table = Table();
    Row(table, "axe", 1);
    input.Click(10 + 110, 20);
    Frame();
    const std::vector<DrawnText> texts = VisibleTexts(log(), test.app->font->sheet);
    // The titles are drawn first, so texts[1] is the sorted Price title.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Price");
    EXPECT_EQ(texts[1].color, 0xFF005AFAu);
}

}  // namespace
