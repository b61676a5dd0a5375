/*
 * Checks the edits made to a sheet's column ranges, merged cells, page breaks and row heights. The
 * column and merge tests load a small sheet into a SheetHarness, edit the element that Find
 * returns, then compare either the ranges in memory, through Spans, or the XML after Save. The
 * break and row height tests build their elements directly, and the last test compares two written
 * worksheets. Calls take 0-based columns and rows, while the min, max, ref and r attributes are
 * 1-based. Several tests build each check on the state left by the one before, so their steps
 * can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "parts/sheet/CellValue.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetHarness.h"
#include "parts/sheet/SheetSettings.h"
#include "support/TestBook.h"
#include "SheetTestUtil.h"

namespace Tabulo {
namespace {

using TabuloTest::SheetHarness;
using TabuloTest::SheetXml;

// The ranges of a column list as "first-last" (0-based) with the written
// attributes after the save, e.g. "2-4 min=3 max=5 width=9".
std::vector<std::string> Spans(const CT_cols& cols) {
  std::vector<std::string> out;
  for (const auto& entry : cols.MainChildren()) {
    // The cast is unchecked, so this helper needs a list whose main children are CT_col objects.
    const auto& col = static_cast<const CT_col&>(*entry);
    std::string text = std::to_string(col.m_nFirstCol) + "-" + std::to_string(col.m_nLastCol);
    for (const CXlsxBaseAttr& a : col.Attributes()) {
      // A bound attribute takes its text from a member and can stay in the list while that member
      // is empty. Skipping it makes the result match the written element; an unbound attribute
      // with an empty value is still listed.
      if (a.member.IsBound() && a.CurrentValue().empty()) continue;
      text += " " + a.strName + "=" + std::string(a.CurrentValue());
    }
    out.push_back(text);
  }
  return out;
}

std::string Col(int32_t min, int32_t max, std::string_view more = "") {
  // The numbers go into the XML as given, so they are 1-based: Col(3, 9) is the range Spans prints
  // as 2-8.
  return "<col min=\"" + std::to_string(min) + "\" max=\"" + std::to_string(max) + "\"" +
         (more.empty() ? "" : " ") + std::string(more) + "/>";
}

// One edit of a column list: cols is the XML inside the element, column is the 0-based start of
// the band, and spans is the expected list in the format of Spans.
struct ColsCase {
  const char* what;
  std::string cols;
  int32_t op;  // 0 insert, 1 delete, 2 clear
  int32_t column, count;
  std::vector<std::string> spans;
};

TEST(ColumnOps, ColumnInsertDeleteAndClear) {
  // A range moves or shrinks by where it lies against the band. Inserting 2 at column 3 leaves the
  // start of 2-8 alone and moves its end to 10. In "delete every kind" columns 3 to 6 go: 2-3
  // keeps column 2, 4-5 vanishes, 6-7 keeps column 7, which moves to 3, and 8-11 moves to 4-7. A
  // range that ends at the last column, 16383, still ends there after a deletion, whereas 2-9
  // shrinks to 2-7.
  const ColsCase cases[] = {
      {"insert before and inside", Col(1, 2) + Col(3, 9, "width=\"5\""), 0, 3, 2,
       {"0-1 min=1 max=2", "2-10 min=3 max=11 width=5"}},
      {"insert pushes a moving range off the sheet", Col(1, 1) + Col(16383, 16384), 0, 0, 3,
       {"3-3 min=4 max=4"}},
      {"a range before the insertion reaching the end only widens", Col(2, 16384), 0, 5, 3,
       {"1-16383 min=2 max=16384"}},
      {"delete from a range reaching the last column", Col(3, 16384), 1, 4, 2, {"2-16383 min=3 max=16384"}},
      {"delete inside a range", Col(3, 10), 1, 4, 2, {"2-7 min=3 max=8"}},
      {"delete every kind", Col(1, 2) + Col(3, 4) + Col(5, 6) + Col(7, 8) + Col(9, 12), 1, 3, 4,
       {"0-1 min=1 max=2", "2-2 min=3 max=3", "3-3 min=4 max=4", "4-7 min=5 max=8"}},
      {"clear splits a range around the band", Col(2, 9, "width=\"7\" style=\"4\""), 2, 4, 2,
       {"1-3 min=2 max=4 width=7 style=4", "6-8 min=7 max=9 width=7 style=4"}},
      {"clear moves nothing behind the band", Col(1, 3) + Col(8, 9), 2, 2, 2, {"0-1 min=1 max=2", "7-8 min=8 max=9"}},
  };
  for (const ColsCase& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml("<cols>" + c.cols + "</cols>"))) << c.what;
    auto* cols = sheet.Find<CT_cols>("cols");
    ASSERT_NE(cols, nullptr);
    // The third argument of ColumnDelete tells the two removals apart: 1 pulls the columns behind
    // the band forward, 0 empties the band and leaves the rest in place.
    const int32_t result = c.op == 0 ? cols->ColumnInsert(c.column, c.count)
                                     : cols->ColumnDelete(c.column, c.count, c.op == 1 ? 1 : 0);
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_EQ(Spans(*cols), c.spans) << c.what;
    EXPECT_TRUE(cols->IsModified()) << c.what;
  }
}

// A range cut in pieces keeps in each piece everything the range carried:
// unknown attributes and child elements.
TEST(ColumnOps, PiecesOfARangeKeepItsChildren) {
  const std::string range = "<col min=\"2\" max=\"9\" width=\"7\" foo=\"bar\"><ext a=\"1\"/></col>";
  // Builds the expected XML of one piece. Attributes new to the piece go after the carried ones,
  // which is why more follows foo.
  auto piece = [](int32_t min, int32_t max, const char* width, const char* more = "") {
    return "<col min=\"" + std::to_string(min) + "\" max=\"" + std::to_string(max) + "\" width=\"" + width +
           "\" foo=\"bar\"" + more + "><ext a=\"1\"/></col>";
  };
  const struct {
    const char* what;
    int32_t op;  // 0 clear a band, 1 set the width of one column
    std::string cols;
  } cases[] = {
      {"clear splits", 0, piece(2, 4, "7") + piece(7, 9, "7")},
      {"width of one column", 1, piece(2, 4, "7") + piece(5, 5, "20", " customWidth=\"1\"") + piece(6, 9, "7")},
  };
  for (const auto& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml("<cols>" + range + "</cols>"))) << c.what;
    auto* cols = sheet.Find<CT_cols>("cols");
    ASSERT_NE(cols, nullptr);
    // Both edits start at 0-based column 4, which is column 5 in the XML. Clearing two columns
    // takes out 5 and 6 and leaves 2-4 and 7-9; setting one width cuts 2-9 into 2-4, 5 and 6-9.
    if (c.op == 0) EXPECT_EQ(cols->ColumnDelete(4, 2, 0), 1);
    else EXPECT_NE(cols->SetColWidth(4, 20), nullptr);
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("cols"), "<cols>" + c.cols + "</cols>") << c.what;
  }
}

TEST(ColumnOps, SetColAndWidths) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<cols>" + Col(4, 9, "width=\"12\" style=\"3\" hidden=\"0\" outlineLevel=\"1\"") +
                                  Col(12, 12, "style=\"12\"") + "</cols>")));
  auto* cols = sheet.Find<CT_cols>("cols");
  ASSERT_NE(cols, nullptr);
  // Starts at a value no column has, so the 0.0 checked below must have been stored by the call.
  double width = -1;
  EXPECT_EQ(cols->GetColWidth(5, width), 1);
  EXPECT_EQ(width, 0.0);  // a "hidden" attribute, whatever its value, gives 0
  // The result tells whether the column has a width of its own; a range without one gives 0, just
  // as "style" is what GetColXfNo needs. Column 2 lies in no range, so its style number is -1.
  EXPECT_EQ(cols->GetColWidth(11, width), 0);  // "style" only
  EXPECT_EQ(cols->GetColXfNo(11), 12);
  EXPECT_EQ(cols->GetColXfNo(2), -1);

  // Only the width changes: style, hidden state and outline level stay.
  CT_col* set = cols->SetColWidth(5, 20.5);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Spans(*cols),
            (std::vector<std::string>{
                "3-4 min=4 max=5 width=12 style=3 hidden=0 outlineLevel=1",
                "5-5 min=6 max=6 width=20.5 style=3 hidden=0 outlineLevel=1 customWidth=1",
                "6-8 min=7 max=9 width=12 style=3 hidden=0 outlineLevel=1", "11-11 min=12 max=12 style=12"}));
  // The returned pointer is the piece that now covers column 5, not the range it was cut from.
  EXPECT_EQ(cols->GetCol(5), set);
  // A column without a range gets a range of its own.
  ASSERT_NE(cols->SetColWidth(0, 8), nullptr);
  // The new range comes first although it was added last, because the list is kept in column
  // order.
  EXPECT_EQ(Spans(*cols).front(), "0-0 min=1 max=1 width=8 customWidth=1");

  // Refusals change nothing.
  const std::vector<std::string> before = Spans(*cols);
  // Columns run from 0 to 16383, so 16384 is the first one refused. Column 3 does have a range, so
  // the two calls on it are refused for the width alone.
  EXPECT_EQ(cols->SetColWidth(16384, 10.0), nullptr);
  EXPECT_EQ(cols->SetColWidth(-1, 10.0), nullptr);
  EXPECT_EQ(cols->SetColWidth(3, -0.5), nullptr);
  EXPECT_EQ(cols->SetColWidth(3, std::numeric_limits<double>::quiet_NaN()), nullptr);
  EXPECT_EQ(Spans(*cols), before);

  // SetCol: reversed corners, then a clear-only key.
  CColumnKey key;
  // Corners 8 and 4 are taken as 4-8. SetCol replaces what lay there: 3-4 is cut back to 3-3, 5-5
  // and 6-8 disappear, and the new range carries the key's style without the old width or outline
  // level.
  key.m_nFirstCol = 8;
  key.m_nLastCol = 4;
  key.m_nStyle = 7;
  CT_col* made = cols->SetCol(&key);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Spans(*cols), (std::vector<std::string>{"0-0 min=1 max=1 width=8 customWidth=1",
                                                    "3-3 min=4 max=4 width=12 style=3 hidden=0 outlineLevel=1",
                                                    "4-8 min=5 max=9 style=7", "11-11 min=12 max=12 style=12"}));
  // The key is used again, so Init has to drop the style and corners of the previous call first.
  key.Init();
  key.m_nFirstCol = 0;
  key.m_nLastCol = 11;
  key.m_nClearOnly = 1;
  // A clear-only key makes no range, hence the null result even though the call succeeded: 0-11
  // covers every range left.
  EXPECT_EQ(cols->SetCol(&key), nullptr);
  EXPECT_TRUE(cols->MainChildren().empty());
  sheet.Save();
  EXPECT_EQ(sheet.ChildXml("cols"), "");  // an empty list is left out
}

TEST(ColumnOps, MergeCells) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<mergeCells count=\"1\"><mergeCell ref=\"E5:F6\"/></mergeCells>")));
  auto* merges = sheet.Find<CT_mergeCells>("mergeCells");
  ASSERT_NE(merges, nullptr);
  // The corners are 0-based column and row pairs, and del is 1 to remove. The cases share one
  // list, so their order counts: B2:C3 is refused because the first case has already merged A1:B2.
  struct Case {
    int32_t sx, sy, ex, ey, del, result;
  } cases[] = {
      {1, 1, 0, 0, 0, 1},           // B2:A1 put in order: A1:B2
      {2, 2, 1, 1, 0, 0},           // B2:C3 shares B2
      {0, 3, 3, 3, 0, 1},           // A4:D4
      {1, 2, 1, 4, 0, 0},           // B3:B5 crosses A4:D4 without a corner inside it
      {7, 7, 7, 7, 0, 0},           // one cell
      {-1, 0, 1, 1, 0, 0},          // outside the sheet
      {16383, 1048574, 16384, 1048575, 0, 0},
      {16382, 1048574, 16383, 1048575, 0, 1},  // the last cells of the sheet
  };
  for (const Case& c : cases)
    EXPECT_EQ(merges->SetMergeCell(c.sx, c.sy, c.ex, c.ey, c.del), c.result) << c.sx << "," << c.sy;
  sheet.Save();
  // The ranges are written by position, not by age: E5:F6 was loaded first but comes third. The
  // count attribute follows the list, from 1 to 4.
  EXPECT_EQ(sheet.ChildXml("mergeCells"),
            "<mergeCells count=\"4\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"A4:D4\"/>"
            "<mergeCell ref=\"E5:F6\"/><mergeCell ref=\"XFC1048575:XFD1048576\"/></mergeCells>");

  // Removal takes every range that shares a cell with the block.
  EXPECT_EQ(merges->SetMergeCell(3, 3, 25, 99, 1), 1);  // D4:Z100 touches A4:D4 and E5:F6
  // Removal reports 1 even with nothing to remove, unlike SetBrk, which returns 0 for a missing
  // break.
  EXPECT_EQ(merges->SetMergeCell(30, 30, 31, 31, 1), 1);  // none matched
  sheet.Save();
  EXPECT_EQ(sheet.ChildXml("mergeCells"),
            "<mergeCells count=\"2\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"XFC1048575:XFD1048576\"/></mergeCells>");
}

TEST(ColumnOps, Breaks) {
  // The constructor flag picks the axis: 1 for breaks between rows, 0 for breaks between columns.
  // It sets both the highest position and the max value written.
  for (int32_t rows : {1, 0}) {
    CT_colBreaks breaks(rows);
    const int32_t limit = rows ? 1048575 : 16383;
    // Position 0 can't be added, while the last index of the axis can.
    EXPECT_EQ(breaks.SetBrk(0, 0), 0);
    EXPECT_EQ(breaks.SetBrk(limit + 1, 0), 0);
    EXPECT_EQ(breaks.SetBrk(limit, 0), 1);
    EXPECT_EQ(breaks.SetBrk(5, 0), 1);
    EXPECT_EQ(breaks.SetBrk(5, 0), 0);  // already there
    EXPECT_EQ(breaks.SetBrk(3, 0), 1);
    std::vector<std::string> ids;
    for (const auto& e : breaks.MainChildren()) {
      const auto& b = static_cast<const CT_brk&>(*e);
      ids.push_back(*b.m_strId + "/" + *b.m_strMax + "/" + *b.m_strMan);
    }
    // Each break spans the other axis to its last index, so a row break ends at column 16383 and a
    // column break at row 1048575. The ids come out sorted although they were added as limit, 5,
    // 3.
    const std::string max = rows ? "16383" : "1048575";
    EXPECT_EQ(ids, (std::vector<std::string>{"3/" + max + "/1", "5/" + max + "/1",
                                             std::to_string(limit) + "/" + max + "/1"}));
    EXPECT_EQ(breaks.SetBrk(4, 1), 0);   // none there
    EXPECT_EQ(breaks.SetBrk(-1, 1), 0);
    EXPECT_EQ(breaks.SetBrk(5, 1), 1);
    EXPECT_EQ(breaks.GetMainChildCount(), 2);
    EXPECT_EQ(breaks.SetBrk(0, 1), 1);   // position 0 clears the list
    EXPECT_EQ(breaks.GetMainChildCount(), 0);
  }
}

TEST(ColumnOps, RowHeight) {
  CT_sheetData data;
  data.SetName("sheetData");
  // A negative height and rows outside 0 to 1048575 are refused.
  EXPECT_EQ(data.SetRowHeight(4, -1), 0);
  EXPECT_EQ(data.SetRowHeight(1048576, 10), 0);
  EXPECT_EQ(data.SetRowHeight(-1, 10), 0);
  EXPECT_EQ(data.GetRowCount(), 0);  // refusals create no row

  ASSERT_EQ(data.SetRowHeight(4, 15), 1);
  ASSERT_EQ(data.SetRowHeight(1, 0), 1);
  ASSERT_EQ(data.GetRowCount(), 2);
  // Row 1 was added after row 4 yet is found at index 0, so rows are kept in order. A height of 0
  // is a valid height and is stored with customHeight.
  const CT_row* first = data.GetRowAt(0);
  EXPECT_EQ(first->m_nRow, 1);
  EXPECT_EQ(first->GetR(), "2");
  EXPECT_EQ(first->Texts().ht, "0");
  EXPECT_EQ(first->Texts().customHeight, "1");

  // A hidden row: a height unhides it; a height of 0 leaves it hidden.
  CT_row* row = data.GetRowAt(1);
  // Hides the row by hand in two steps: the text is stored in the row, then an attribute is bound
  // to that member.
  row->EditTexts().hidden = "1";
  row->AddAttribute("hidden", row->Texts().hidden, &row->EditTexts().hidden);
  ASSERT_EQ(data.SetRowHeight(4, 0), 1);
  EXPECT_NE(row->FindAttribute("hidden"), nullptr);
  ASSERT_EQ(data.SetRowHeight(4, 15.25), 1);
  EXPECT_EQ(row->FindAttribute("hidden"), nullptr);
  EXPECT_EQ(row->Texts().ht, "15.25");
  std::vector<std::string> names;
  for (const CXlsxBaseAttr& a : row->Attributes()) names.push_back(a.strName + "=" + std::string(a.CurrentValue()));
  // Three calls on this row leave one ht and one customHeight, so heights are updated in place.
  // The spans entry is empty here because the row has no cells.
  EXPECT_EQ(names, (std::vector<std::string>{"r=5", "spans=", "ht=15.25", "customHeight=1"}));
  EXPECT_TRUE(data.IsModified());
}

// A row the height makes is the row the cell writers make: its spans are
// written from its cells.
TEST(ColumnOps, RowMadeByItsHeightIsACommonRow) {
  std::string texts[2];
  // Makes the same edits in both orders: the height comes either after the two cells or before
  // them, when the row doesn't exist yet.
  for (int heightFirst = 0; heightFirst < 2; ++heightFirst) {
    TabuloTest::TestBook book;
    TabuloTest::TestWorksheet ws(&book);
    CXlsxCellValue v;
    v.m_nType = kCellValueInt;
    v.m_nValue = 1;
    if (heightFirst) {
      ASSERT_EQ(ws.sheetData->SetRowHeight(2, 20), 1);
    }
    // WriteValue takes the column first, then the row. The cells are B3 and D3, which gives r="3"
    // and spans="2:4" in the written row.
    ASSERT_EQ(ws.sheetData->WriteValue(1, 2, &v), 1);
    ASSERT_EQ(ws.sheetData->WriteValue(3, 2, &v), 1);
    if (!heightFirst) {
      ASSERT_EQ(ws.sheetData->SetRowHeight(2, 20), 1);
    }
    COrvXml out;
    texts[heightFirst] = TabuloTest::WriteText(ws, out);
    EXPECT_NE(texts[heightFirst].find("<row r=\"3\" spans=\"2:4\" ht=\"20\" customHeight=\"1\">"),
              std::string::npos)
        << texts[heightFirst];
  }
  EXPECT_EQ(texts[0], texts[1]);
}

}  // namespace
}  // namespace Tabulo
