/*
 * Runs row and column insertions, deletions and clears on small sheets held in memory and compares
 * the results with expected texts. A Sheet loads row XML and settings XML, hands the edits a
 * bundle of links to the merged and column ranges, and turns the outcome into one line of text.
 * Tests plug other parties into those links before the edit: mocks that check calls and their
 * order, a list of defined names, hyperlinks, or a book with chain entries. Positions given to the
 * edits count from 0 while the XML and the described texts count from 1, so index 3 is row 4.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/Cells.h"
#include "parts/book/BookPartsSupport.h"
#include "parts/book/DefinedNames.h"
#include "parts/book/Workbook.h"
#include "parts/sheet/RowColumnEdit.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetHarness.h"
#include "parts/sheet/SheetSettings.h"
#include "parts/sheet/WorksheetExt.h"
#include "support/FakeModel.h"

namespace Tabulo {
namespace {

using testing::_;
using testing::NiceMock;
using testing::StrictMock;
using TabuloTest::SheetHarness;
using TabuloTest::SheetXml;

// A worksheet with its sheet data, merged ranges, column ranges and breaks.
struct Sheet {
  SheetHarness settings;
  // Declared before data, so it is destroyed after the sheet data built from its nodes. With
  // fromText nothing is parsed into it.
  CXmlDocument doc;
  std::unique_ptr<CT_sheetData> data;
  // The merge and column pointers in here point into settings, which owns those objects. Tests add
  // a book, a sheet model or hyperlinks before they edit.
  CSheetEditLinks links;

  // fromText: the sheet data read from the part's text, where common rows
  // and cells keep their attributes in fields.
  Sheet(const std::string& rows, const std::string& more, bool fromText = false) {
    EXPECT_TRUE(settings.Load(SheetXml(more)));
    const std::string xml = SheetXml("<sheetData>" + rows + "</sheetData>");
    if (fromText) {
      COrvXml reader;
      reader.SetText(xml);
      data = std::make_unique<CT_sheetData>(reader, nullptr);
    } else {
      EXPECT_EQ(doc.Parse(xml), 0);
      CXlsxNode root;
      root.SetNode(doc.DocumentElement(), 0);
      // The wrapper made by SheetXml is the root, so the sheetData element is reached as its
      // child.
      ForEachChildElement(&root, 0, [&](const CXlsxNode& child) { data = std::make_unique<CT_sheetData>(&child, nullptr); });
    }
    // A sheet loaded without these elements is allowed, which is why Describe tests both pointers
    // for null.
    links.pMergeCells = settings.Find<CT_mergeCells>("mergeCells");
    links.pCols = settings.Find<CT_cols>("cols");
  }

  // Cells as their r texts (each checked against its position), rows with a
  // height as "row(ht)", merged ranges and column ranges (1-based min:max).
  std::string Describe() const {
    // The untouched kRows and kMore give "row1(20) A1 A3 C3 row7(30) B7 XFD1048576 | A3:A6 A4:B4
    // C8:D9 | 2:3 5:16384". A row with neither a height nor cells leaves no trace in the text.
    std::string out;
    for (const auto& rowEntry : data->MainChildren()) {
      const auto& row = static_cast<const CT_row&>(*rowEntry);
      // The r text and the numeric index must move together: index 2 has to read "3".
      EXPECT_EQ(row.GetR(), std::to_string(row.m_nRow + 1));
      if (!row.Texts().ht.empty()) out += "row" + row.GetR() + "(" + row.Texts().ht + ") ";
      for (const auto& cellEntry : row.MainChildren()) {
        const auto& cell = static_cast<const CT_c&>(*cellEntry);
        // The cell's r text is compared with the text computed from its column and row numbers, so
        // an edit that updates one and forgets the other fails in each test that describes the
        // sheet.
        EXPECT_EQ(cell.GetR(), CCells(cell.m_nCol, cell.m_nRow, 3).Text());
        // A cell carries its own row number, so moving a row must renumber its cells too.
        EXPECT_EQ(cell.m_nRow, row.m_nRow);
        out += cell.GetR() + " ";
      }
    }
    out += "|";
    if (links.pMergeCells) {
      for (const auto& m : links.pMergeCells->MainChildren()) out += " " + *static_cast<CT_mergeCell&>(*m).m_strRef;
    }
    out += " |";
    if (links.pCols) {
      for (const auto& c : links.pCols->MainChildren()) {
        const auto& col = static_cast<const CT_col&>(*c);
        out += " " + *col.m_strMin + ":" + *col.m_strMax;
      }
    }
    return out;
  }
};

// The heights on rows 1 and 7 show whether a row's own attributes travel with it. The last cell
// sits in the very last row and column and has a style but no value, so an insertion may push it
// off the sheet instead of being refused.
const std::string kRows =
    "<row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"A1\"><v>1</v></c></row>"
    "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"C3\"><f>A3*2</f><v>6</v></c></row>"
    "<row r=\"7\" ht=\"30\" customHeight=\"1\"><c r=\"B7\"><v>7</v></c></row>"
    "<row r=\"1048576\"><c r=\"XFD1048576\" s=\"1\"/></row>";
// A3:A6 straddles the edits at index 3, and A4:B4 lies at that index. The second column range ends
// at the last column, so an insertion must cut it: one column inserted at index 1 turns 5:16384
// into 6:16384, not 6:16385.
const std::string kMore =
    "<cols><col min=\"2\" max=\"3\" width=\"9\"/><col min=\"5\" max=\"16384\" style=\"2\"/></cols>"
    "<mergeCells count=\"3\"><mergeCell ref=\"A3:A6\"/><mergeCell ref=\"A4:B4\"/><mergeCell ref=\"C8:D9\"/></mergeCells>"
    "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\" max=\"16383\" man=\"1\"/></rowBreaks>";

TEST(RowColumnEdit, InsertAndDeleteCases) {
  // Delete and clear share one method each for rows and for columns, told apart by a flag; the
  // enum gives each form its own name.
  enum Op { kRowInsert, kRowDelete, kRowClear, kColumnInsert, kColumnDelete, kColumnClear };
  struct Case {
    const char* what;
    Op op;
    int32_t at, count, result;
    // Deleting two rows at index 3 removes rows 4 and 5: A3:A6 shrinks to A3:A4, A4:B4 vanishes
    // with its row, row 7 becomes row 5 with its height, and XFD1048576 becomes XFD1048574.
    // Deleting column A also drops A4:B4, because only one cell of it would be left to merge.
    const char* after;
  } cases[] = {
      {"rows inserted inside", kRowInsert, 3, 2, 1,
       "row1(20) A1 A3 C3 row9(30) B9 | A3:A8 A6:B6 C10:D11 | 2:3 5:16384"},
      {"rows inserted at the start", kRowInsert, 0, 1, 1,
       "row2(20) A2 A4 C4 row8(30) B8 | A4:A7 A5:B5 C9:D10 | 2:3 5:16384"},
      {"a row inserted at the end drops the empty last row", kRowInsert, 1048575, 1, 1,
       "row1(20) A1 A3 C3 row7(30) B7 | A3:A6 A4:B4 C8:D9 | 2:3 5:16384"},
      {"rows deleted inside", kRowDelete, 3, 2, 1,
       "row1(20) A1 A3 C3 row5(30) B5 XFD1048574 | A3:A4 C6:D7 | 2:3 5:16384"},
      {"the first row deleted", kRowDelete, 0, 1, 1,
       "A2 C2 row6(30) B6 XFD1048575 | A2:A5 A3:B3 C7:D8 | 2:3 5:16384"},
      {"the last row deleted", kRowDelete, 1048575, 1, 1,
       "row1(20) A1 A3 C3 row7(30) B7 | A3:A6 A4:B4 C8:D9 | 2:3 5:16384"},
      {"rows cleared: nothing moves", kRowClear, 2, 2, 1,
       "row1(20) A1 row7(30) B7 XFD1048576 | A3:A6 A4:B4 C8:D9 | 2:3 5:16384"},
      {"rows deleted below the content", kRowDelete, 7, 3, 1,
       "row1(20) A1 A3 C3 row7(30) B7 XFD1048573 | A3:A6 A4:B4 | 2:3 5:16384"},
      {"a column inserted inside", kColumnInsert, 1, 1, 1,
       "row1(20) A1 A3 D3 row7(30) C7 | A3:A6 A4:C4 D8:E9 | 3:4 6:16384"},
      {"a column inserted at the start", kColumnInsert, 0, 2, 1,
       "row1(20) C1 C3 E3 row7(30) D7 | C3:C6 C4:D4 E8:F9 | 4:5 7:16384"},
      {"the first column deleted", kColumnDelete, 0, 1, 1,
       "row1(20) B3 row7(30) A7 XFC1048576 | B8:C9 | 1:2 4:16384"},
      {"the last column deleted", kColumnDelete, 16383, 1, 1,
       "row1(20) A1 A3 C3 row7(30) B7 | A3:A6 A4:B4 C8:D9 | 2:3 5:16383"},
      {"columns cleared: ranges split, nothing moves", kColumnClear, 2, 3, 1,
       "row1(20) A1 A3 row7(30) B7 XFD1048576 | A3:A6 A4:B4 C8:D9 | 2:2 6:16384"},
  };
  // Both ways of loading must give the same text, since attributes kept in fields have to follow
  // an edit just as those of the document do.
  for (const Case& c : cases) for (bool fromText : {false, true}) {
    SCOPED_TRACE(fromText ? "from text" : "from the document");
    // Built anew for each run because the edit changes it in place.
    Sheet sheet(kRows, kMore, fromText);
    int32_t result = 0;
    switch (c.op) {
      case kRowInsert: result = sheet.data->RowInsert(c.at, c.count, sheet.links); break;
      // The third argument chooses the mode: 1 removes the rows and closes the gap, 0 empties them
      // and leaves the rest where it is.
      case kRowDelete: result = sheet.data->RowDelete(c.at, c.count, 1, sheet.links); break;
      case kRowClear: result = sheet.data->RowDelete(c.at, c.count, 0, sheet.links); break;
      case kColumnInsert: result = sheet.data->ColumnInsert(c.at, c.count, sheet.links); break;
      case kColumnDelete: result = sheet.data->ColumnDelete(c.at, c.count, 1, sheet.links); break;
      case kColumnClear: result = sheet.data->ColumnDelete(c.at, c.count, 0, sheet.links); break;
    }
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(sheet.Describe(), c.after) << c.what;
    // Page breaks are not moved by these edits.
    auto* breaks = sheet.settings.Find<CT_colBreaks>("rowBreaks");
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(static_cast<CT_brk*>(breaks->GetMainChild(0))->m_nId, 5) << c.what;
  }
}

// The used area answered after an edit is the one of the moved cells.
TEST(RowColumnEdit, LastPositionFollowsTheEdit) {
  // The corner starts at C7, which is (2, 6). Two rows inserted at 0 move it to (2, 8), deleting
  // the first row gives (2, 5), three columns inserted give (5, 6), and deleting the first column
  // gives (1, 6).
  const struct {
    bool columns;
    bool insert;
    int32_t at, count;
    int32_t x, y;
  } cases[] = {
      {false, true, 0, 2, 2, 8},
      {false, false, 0, 1, 2, 5},
      {true, true, 0, 3, 5, 6},
      {true, false, 0, 1, 1, 6},
  };
  for (const auto& k : cases) {
    Sheet sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"7\"><c r=\"C7\"><v>7</v></c></row>", "");
    int32_t x = -1, y = -1;
    // Asked once before the edit, so that an extent remembered from this call has to be brought up
    // to date by the edit.
    ASSERT_EQ(sheet.data->GetLastPos(&x, &y, 1, 0), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 6);
    if (k.columns) {
      if (k.insert) sheet.data->ColumnInsert(k.at, k.count, sheet.links);
      else sheet.data->ColumnDelete(k.at, k.count, 1, sheet.links);
    } else {
      if (k.insert) sheet.data->RowInsert(k.at, k.count, sheet.links);
      else sheet.data->RowDelete(k.at, k.count, 1, sheet.links);
    }
    // Both cells hold values, so the answer must be the same whether or not cells without data
    // count.
    for (int32_t dataOnly : {0, 1}) {
      ASSERT_EQ(sheet.data->GetLastPos(&x, &y, dataOnly, 0), 1);
      EXPECT_EQ(x, k.x) << k.columns << k.insert << dataOnly;
      EXPECT_EQ(y, k.y) << k.columns << k.insert << dataOnly;
    }
  }
}

// An insertion is refused when a cell with content would land past the last row or column. XFA2
// has column index 16380, so four columns inserted at that same index would take it to 16384, one
// past the last index 16383. A formula without a stored value and an inline string count as
// content as well.
TEST(RowColumnEdit, InsertionThatWouldPushContentOffIsRefused) {
  struct Case {
    const char* rows;
    bool columns;
    int32_t at, count;
  } cases[] = {
      {"<row r=\"1048576\"><c r=\"B1048576\"><v>1</v></c></row>", false, 0, 1},
      {"<row r=\"1048570\"><c r=\"B1048570\"><f>1</f></c></row>", false, 100, 10},
      {"<row r=\"2\"><c r=\"XFD2\" t=\"inlineStr\"><is><t>x</t></is></c></row>", true, 5, 1},
      {"<row r=\"2\"><c r=\"XFA2\"><v>1</v></c></row>", true, 16380, 4},
  };
  for (const Case& c : cases) {
    Sheet sheet(std::string("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") + c.rows, kMore);
    // A strict mock fails on any call without an expectation, so the refusal has to be decided
    // before the first service is reached.
    StrictMock<TabuloTest::MockBookData> book;  // no service may be called
    StrictMock<TabuloTest::MockSheetData> model;
    sheet.links.pBook = &book;
    sheet.links.pSheet = &model;
    const std::string before = sheet.Describe();
    const int32_t result = c.columns ? sheet.data->ColumnInsert(c.at, c.count, sheet.links)
                                     : sheet.data->RowInsert(c.at, c.count, sheet.links);
    // The answer -1 is distinct from 1 for an edit carried out and from 0 for a row insertion into
    // a sheet without rows.
    EXPECT_EQ(result, -1) << c.rows;
    EXPECT_EQ(sheet.Describe(), before) << c.rows;
    // A refused edit must not even mark the sheet data as modified.
    EXPECT_FALSE(sheet.data->IsModified()) << c.rows;
  }
}

// The services are called in order, with the numbers of the edit; the chain
// entries of cells that go are removed before anything moves.
TEST(RowColumnEdit, ServicesCalledInOrder) {
  CT_worksheet* ws = reinterpret_cast<CT_worksheet*>(0x1000);  // only passed on, never used
  // Each block below makes its own fixture, so the expectations are verified when that block ends
  // and do not leak into the next.
  struct Fixture {
    Sheet sheet{kRows, kMore};
    StrictMock<TabuloTest::MockBookData> book;
    StrictMock<TabuloTest::MockSheetData> model;
    Fixture(CT_worksheet* ws) {
      // The list on the right is built in full before it is assigned, so the merge and column
      // pointers found by Sheet's constructor are carried over.
      sheet.links = {&book, &model, ws, 3, sheet.links.pMergeCells, nullptr, sheet.links.pCols};
      // The edits may ask for the defined names any number of times. Without this the strict mock
      // would fail on that call.
      EXPECT_CALL(book, GetDefinedNames()).WillRepeatedly(testing::Return(nullptr));
    }
  };
  {
    Fixture f(ws);
    // Opened after the fixture exists, so the GetDefinedNames expectation stays outside the
    // sequence and may be met at any point.
    testing::InSequence order;
    // The range is given as inclusive corners. Inserting two rows pushes off the last two, indexes
    // 1048574 and 1048575, over all columns 0 to 16383.
    EXPECT_CALL(f.book, DeleteCalcChainRange(ws, 0, 1048574, 16383, 1048575));  // the last row goes
    EXPECT_CALL(f.book, ShiftFormulaRefs(0, 3, 0, 0, 0, 2, ws));
    EXPECT_CALL(f.model, AdjustVarNames(0, 3, 0, 0, 0, 2));
    EXPECT_EQ(f.sheet.data->RowInsert(3, 2, f.sheet.links), 1);
  }
  {
    Fixture f(ws);
    testing::InSequence order;
    // BlockClear takes a start and a size, 16384 columns by 2 rows, while the chain call after it
    // names the same area by its corners, rows 3 to 4.
    EXPECT_CALL(f.model, BlockClear(0, 3, 16384, 2));
    EXPECT_CALL(f.book, DeleteCalcChainRange(ws, 0, 3, 16383, 4));
    EXPECT_CALL(f.book, ShiftFormulaRefs(0, 3, 0, 0, 0, -2, ws));
    // A deletion is described differently to the two services: the formula shift gets a movement
    // of -2, the names get a count of 2 deleted rows and no movement.
    EXPECT_CALL(f.model, AdjustVarNames(0, 3, 0, 2, 0, 0));
    EXPECT_EQ(f.sheet.data->RowDelete(3, 2, 1, f.sheet.links), 1);
  }
  {
    Fixture f(ws);
    testing::InSequence order;
    EXPECT_CALL(f.model, BlockClear(0, 3, 16384, 2));
    EXPECT_CALL(f.book, DeleteCalcChainRange(ws, 0, 3, 16383, 4));
    EXPECT_EQ(f.sheet.data->RowDelete(3, 2, 0, f.sheet.links), 1);  // clear: nothing shifts
  }
  {
    Fixture f(ws);
    testing::InSequence order;
    EXPECT_CALL(f.book, DeleteCalcChainRange(ws, 16382, 0, 16383, 1048575));  // XFD1048576 goes
    EXPECT_CALL(f.book, ShiftFormulaRefs(4, 0, 0, 0, 2, 0, ws));
    EXPECT_CALL(f.model, AdjustVarNames(4, 0, 0, 0, 2, 0));
    EXPECT_EQ(f.sheet.data->ColumnInsert(4, 2, f.sheet.links), 1);
  }
  {
    Fixture f(ws);
    testing::InSequence order;
    // Deleting columns is expected to make no BlockClear call, unlike deleting rows; the strict
    // model would fail on one.
    EXPECT_CALL(f.book, DeleteCalcChainRange(ws, 1, 0, 2, 1048575));
    EXPECT_CALL(f.book, ShiftFormulaRefs(1, 0, 0, 0, -2, 0, ws));
    EXPECT_CALL(f.model, AdjustVarNames(1, 0, 2, 0, 0, 0));
    EXPECT_EQ(f.sheet.data->ColumnDelete(1, 2, 1, f.sheet.links), 1);
  }
}

// An edit of a sheet without rows still runs the formula shift and the
// adjusters; a row insertion then answers 0.
TEST(RowColumnEdit, AdjustersRunWithoutRows) {
  Sheet sheet("", kMore);
  NiceMock<TabuloTest::MockBookData> book;
  // Only the book is linked here; the merged and column ranges still come from kMore.
  sheet.links.pBook = &book;
  EXPECT_CALL(book, ShiftFormulaRefs(0, 0, 0, 0, 0, 1, _));
  EXPECT_EQ(sheet.data->RowInsert(0, 1, sheet.links), 0);
  // The merged ranges move down by one row although there are no rows to move. Column ranges do
  // not depend on rows and stay.
  EXPECT_EQ(sheet.Describe(), "| A4:A7 A5:B5 C9:D10 | 2:3 5:16384");
  EXPECT_CALL(book, ShiftFormulaRefs(1, 0, 0, 0, 3, 0, _));
  EXPECT_EQ(sheet.data->ColumnInsert(1, 3, sheet.links), 1);
  // Three columns inserted at index 1 fall inside A5:B5, which stretches to A5:E5, while C9:D10
  // lies wholly behind them and moves to F9:G10.
  EXPECT_EQ(sheet.Describe(), "| A4:A7 A5:E5 F9:G10 | 5:6 8:16384");
}

TEST(RowColumnEdit, DefinedNamesFollow) {
  TabuloTest::TypedPart<CT_workbook> part;
  ASSERT_TRUE(part.Load(
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
      "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
      "<definedNames><definedName name=\"Area\">Sheet1!$A$5:$B$9</definedName>"
      "<definedName name=\"Cell\">Sheet1!$C$4</definedName>"
      "<definedName name=\"Elsewhere\">Other!$A$5</definedName></definedNames></workbook>"));
  TabuloTest::SheetNamesBook names;
  names.sheets = {{1, "Sheet1"}, {2, "Other"}};
  part.root->m_pBook = &names.book;
  CT_definedNames* list = part.root->m_pDefinedNames;
  ASSERT_NE(list, nullptr);
  // The names are parsed into their formulas before any edit, with the book at hand to resolve the
  // sheet names.
  for (int32_t i = 0; i < list->GetDefinedNameCount(); ++i)
    list->GetDefinedName(i)->m_formula->AnalysString(list->GetDefinedName(i)->GetText(), nullptr, &names.book);
  ON_CALL(names.book, GetDefinedNames()).WillByDefault(testing::Return(list));

  Sheet sheet(kRows, kMore);
  sheet.links.pBook = &names.book;
  // Ties the edited sheet to the name "Sheet1" in the list above, so the reference to Other must
  // stay as it is.
  sheet.links.nSheetId = 1;
  ASSERT_EQ(sheet.data->RowInsert(2, 3, sheet.links), 1);   // absolute references move too
  ASSERT_EQ(sheet.data->RowDelete(6, 1, 1, sheet.links), 1);  // the row Cell has moved to
  list->FlashDefinedNames();
  std::vector<std::string> texts;
  for (int32_t i = 0; i < list->GetDefinedNameCount(); ++i) texts.push_back(list->GetDefinedName(i)->GetText());
  // Area goes from rows 5 to 9 to rows 8 to 12 with the insertion, then to 7 to 11 when row 7 is
  // deleted. Cell has moved from C4 to C7 by then, so it disappears with that row.
  EXPECT_EQ(texts, (std::vector<std::string>{"Sheet1!$A$7:$B$11", "Other!$A$5"}));
}

TEST(RowColumnEdit, RefTextAndMergedRangeRules) {
  struct Case {
    const char* ref;
    // The position comes first, then the number of columns and rows deleted there, then the
    // distance to move for an insertion.
    int32_t x, y, columns, rows, dx, dy;
    // 0 means nothing changed, 1 that the text was rewritten, 2 that the reference no longer
    // exists. With 2 the text is left as it was, and the caller has to drop the owner.
    int32_t result;
    const char* after;
  } cases[] = {
      {"C8", 0, 3, 0, 0, 0, 2, 1, "C10"},            // a hyperlink below an insertion
      {"C2", 0, 3, 0, 0, 0, 2, 0, "C2"},             // above it
      {"$C$8", 0, 3, 0, 0, 0, 2, 1, "C10"},          // dollar signs disregarded
      {"C4", 0, 3, 0, 1, 0, 0, 2, "C4"},             // its row deleted
      {"B2:D9", 1, 0, 2, 0, 0, 0, 1, "B2:B9"},       // a range cut by deleted columns
      {"B2:C9", 1, 0, 2, 0, 0, 0, 2, "B2:C9"},       // wholly deleted
      {"B5:B6", 0, 5, 0, 1, 0, 0, 1, "B5"},          // shrunk to one cell
      {"XFD1", 0, 0, 0, 0, 1, 0, 2, "XFD1"},         // pushed off the sheet
      {"not a ref", 0, 0, 0, 0, 1, 0, 0, "not a ref"},
      {"", 0, 0, 0, 0, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> ref = std::string(c.ref);
    EXPECT_EQ(AdjustRefText(ref, c.x, c.y, c.columns, c.rows, c.dx, c.dy), c.result) << c.ref;
    EXPECT_EQ(*ref, c.after) << c.ref;
  }
  // A reference that is absent altogether is treated like one that does not change.
  std::optional<std::string> none;
  EXPECT_EQ(AdjustRefText(none, 0, 0, 0, 0, 1, 0), 0);

  // Merged ranges over the deletion of 0-based rows 3 and 4.
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<mergeCells><mergeCell ref=\"A3:A6\"/><mergeCell ref=\"A4:A5\"/>"
                                  "<mergeCell ref=\"A5:A6\"/><mergeCell ref=\"B1:C2\"/></mergeCells>")));
  auto* merges = sheet.Find<CT_mergeCells>("mergeCells");
  // A3:A6 keeps rows 3 and 6 and becomes A3:A4. A4:A5 is deleted whole, and A5:A6 is dropped
  // because a single cell remains of it. B1:C2 lies above the deletion.
  ASSERT_EQ(merges->AdjustRef(0, 3, 0, 2, 0, 0), 1);
  sheet.Save();
  // The count attribute, absent in the input, is written with the number of ranges left.
  EXPECT_EQ(sheet.ChildXml("mergeCells"),
            "<mergeCells count=\"2\"><mergeCell ref=\"A3:A4\"/><mergeCell ref=\"B1:C2\"/></mergeCells>");
}

TEST(RowColumnEdit, HyperlinksFollow) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(SheetXml("<hyperlinks><hyperlink ref=\"C8\" r:id=\"rId1\"/><hyperlink ref=\"A4\" location=\"x\"/>"
                               "<hyperlink ref=\"B2:B9\" display=\"d\"/></hyperlinks>")),
            0);
  CXlsxNode root;
  root.SetNode(doc.DocumentElement(), 0);
  std::unique_ptr<CT_hyperlinks> links;
  ForEachChildElement(&root, 0, [&](const CXlsxNode& child) { links = std::make_unique<CT_hyperlinks>(&child, nullptr); });
  ASSERT_NE(links, nullptr);
  Sheet sheet(kRows, kMore);
  // The edits only borrow the hyperlinks; the local unique_ptr keeps owning them and must outlive
  // the edits.
  sheet.links.pHyperlinks = links.get();
  ASSERT_EQ(sheet.data->RowInsert(3, 2, sheet.links), 1);  // C8 to C10, B2:B9 to B2:B11
  ASSERT_EQ(sheet.data->RowDelete(5, 1, 1, sheet.links), 1);  // A4, now A6, goes
  std::vector<std::string> refs;
  for (int32_t i = 0; i < links->GetHyperlinkCount(); ++i) refs.push_back(*links->GetHyperlink(i)->m_strRef);
  // The deletion of row 6 also pulls up what lies around or below it: C10 becomes C9 and B2:B11
  // becomes B2:B10.
  EXPECT_EQ(refs, (std::vector<std::string>{"C9", "B2:B10"}));
  EXPECT_TRUE(links->IsModified());
}

TEST(RowColumnEdit, FormulaCellsAreWalkedWithoutAChain) {
  Sheet sheet(kRows + "", "");
  CT_c* a = nullptr;
  std::vector<std::string> seen;
  // The walk takes just the sheet data and no book. C3 is the one cell in kRows with a formula,
  // and it is passed by reference, so its address remains usable after the walk.
  EXPECT_EQ(ForEachFormulaCell(*sheet.data, [&](CT_c& cell) { seen.push_back(cell.GetR()); a = &cell; }), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"C3"}));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->GetF(), nullptr);
}

// A book whose chain is a list of entries linked to their cells, removed
// and moved the way the book's services do it. After every edit each entry
// must still point at the live cell at its position (the sanitizers catch
// an entry left pointing at a deleted cell).
class ChainBook : public NiceMock<TabuloTest::MockBookData> {
 public:
  struct Entry {
    int32_t col, row;
    // Not owned: the cell belongs to the sheet data, and an edit may delete it while the entry is
    // still listed.
    CT_c* cell;
  };
  std::vector<Entry> entries;

  ChainBook() {
    ON_CALL(*this, DeleteCalcChainRange(_, _, _, _, _))
        .WillByDefault([this](CT_worksheet*, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
          // Both corners belong to the range, so an entry at (ex, ey) goes too.
          std::erase_if(entries, [&](const Entry& e) { return e.col >= sx && e.col <= ex && e.row >= sy && e.row <= ey; });
          return 1;
        });
    ON_CALL(*this, ShiftFormulaRefs(_, _, _, _, _, _, _))
        .WillByDefault([this](int32_t x, int32_t y, int32_t, int32_t, int32_t dx, int32_t dy, CT_worksheet*) {
          for (Entry& e : entries) {
            // Entries of deleted rows must already be gone when the shift arrives, because dy is
            // then negative and is applied to each entry at or below y.
            if (dy != 0 && e.row >= y) e.row += dy;
            if (dx != 0 && e.col >= x) e.col += dx;
          }
          std::erase_if(entries, [&](const Entry& e) { return (dy != 0 && e.row < y) || (dx != 0 && e.col < x); });
          return 1;
        });
  }
  // Makes an entry for each cell, with or without a formula, so that cells pushed off the sheet
  // are followed as well.
  void Link(const CT_sheetData& data) {
    for (const auto& row : data.MainChildren())
      for (const auto& c : row->MainChildren()) {
        auto* cell = static_cast<CT_c*>(c.get());
        entries.push_back({cell->m_nCol, cell->m_nRow, cell});
      }
  }
  void Check(const CT_sheetData& data, const char* what) const {
    for (const Entry& e : entries) {
      // Reading through the pointer is what the sanitizers watch.
      EXPECT_EQ(e.cell->m_nCol, e.col) << what;
      EXPECT_EQ(e.cell->m_nRow, e.row) << what;
      bool found = false;
      // Finding the same address among the sheet's cells proves that the entry's cell is still
      // owned by the sheet, beyond having the right numbers.
      for (const auto& row : data.MainChildren())
        for (const auto& c : row->MainChildren()) found = found || c.get() == e.cell;
      EXPECT_TRUE(found) << what;
    }
  }
};

TEST(RowColumnEdit, NoChainEntryOutlivesItsCell) {
  // XFD1 and A1048576 are there to be pushed off by the column and the row insertion. Being empty
  // they do not cause a refusal, but their entries have to leave the list before the cells are
  // destroyed.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\"><f>1</f></c><c r=\"XFD1\" s=\"2\"/></row>"
      "<row r=\"4\"><c r=\"B4\"><f>2</f></c><c r=\"C4\"><f>3</f></c></row>"
      "<row r=\"1048576\"><c r=\"A1048576\"/></row>";  // the last cells hold nothing
  struct Edit {
    const char* what;
    // The kind numbers match the switch below: 0 to 2 for rows, 3 to 5 for columns, each in the
    // order insert, delete, clear.
    int32_t kind, at, count;
  } edits[] = {{"row insert", 0, 1, 2}, {"row delete", 1, 3, 1}, {"row clear", 2, 0, 1},
               {"column insert", 3, 0, 1}, {"column delete", 4, 1, 2}, {"column clear", 5, 0, 1}};
  for (const Edit& e : edits) {
    Sheet sheet(rows, "");
    ChainBook book;
    // Linked before the edit, so the entries hold the original positions and cell addresses that
    // the edit has to keep in step.
    book.Link(*sheet.data);
    sheet.links.pBook = &book;
    switch (e.kind) {
      case 0: EXPECT_EQ(sheet.data->RowInsert(e.at, e.count, sheet.links), 1); break;
      case 1: EXPECT_EQ(sheet.data->RowDelete(e.at, e.count, 1, sheet.links), 1); break;
      case 2: EXPECT_EQ(sheet.data->RowDelete(e.at, e.count, 0, sheet.links), 1); break;
      case 3: EXPECT_EQ(sheet.data->ColumnInsert(e.at, e.count, sheet.links), 1); break;
      case 4: EXPECT_EQ(sheet.data->ColumnDelete(e.at, e.count, 1, sheet.links), 1); break;
      case 5: EXPECT_EQ(sheet.data->ColumnDelete(e.at, e.count, 0, sheet.links), 1); break;
    }
    book.Check(*sheet.data, e.what);
  }
}

}  // namespace
}  // namespace Tabulo
