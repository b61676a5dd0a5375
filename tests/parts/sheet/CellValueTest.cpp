// Cell values: reading a cell into the value record, writing a record into
// a cell with its effects on shared strings, calculation chain and styles,
// and the result as other spreadsheet programs read it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/TextUtil.h"
#include "parts/sheet/CellValue.h"
#include "parts/sheet/RowColumnEdit.h"
#include "parts/sheet/SheetData.h"
#include "support/FakeModel.h"
#include "support/Fixtures.h"
#include "support/TestBook.h"
#include "SheetTestUtil.h"

namespace Tabulo {
namespace {

using TabuloTest::TestBook;
using TabuloTest::TestWorksheet;
using testing::_;
using testing::NiceMock;
using testing::Return;

// Leaves the other fields at the record's defaults. Tests lean on the default style number: in a
// style-only record it takes the cell's style away, in a value record it leaves the style the cell
// already has.
CXlsxCellValue Value(int32_t type) {
  CXlsxCellValue v;
  v.m_nType = type;
  return v;
}
// The sheet data written by the document writer, serialised.
std::string DomText(CT_sheetData& sheetData) {
  // The document starts with an empty root, which SetElementData fills with the rows. The other
  // writer is reached through WriteText, so tests can hold the two against each other.
  CXmlDocument doc;
  EXPECT_EQ(doc.Parse("<sheetData/>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  EXPECT_EQ(sheetData.SetElementData(&param, nullptr), 1);
  return doc.Serialize();
}
CXlsxCellValue Number(double d) {
  CXlsxCellValue v = Value(kCellValueDouble);
  v.m_dValue = d;
  return v;
}
CXlsxCellValue Text(std::string s) {
  CXlsxCellValue v = Value(kCellValueString);
  v.m_strValue = std::move(s);
  return v;
}
// The formula goes in without an equals sign. With noResult set the number is ignored: the cell
// gets an f and no v, and even a NaN is accepted.
CXlsxCellValue Formula(std::string f, double result, bool noResult = false) {
  CXlsxCellValue v = Value(kCellValueFormulaNumber);
  v.m_strValue = std::move(f);
  v.m_dValue = result;
  v.m_bNoResult = noResult ? 1 : 0;
  return v;
}

// The cell's attributes as written ("r=A1 s=3 t=s") and its children.
std::string Shape(const CT_c& c) {
  // An attribute that is bound but empty is left out, as it is when the cell is written. A space
  // follows each attribute, so a cell with nothing but its position gives "r=A1 " and the expected
  // strings carry that last space.
  std::string out;
  for (const CXlsxBaseAttr& a : c.Attributes()) {
    if (a.member.IsBound() && a.CurrentValue().empty()) continue;
    out += a.strName + "=" + std::string(a.CurrentValue()) + " ";
  }
  // The slots as they stand, and a compact value as the "v" it stands for
  // (so that reading the shape makes nothing).
  for (const auto& slot : c.ChildSlotsAsTheyStand()) {
    const CXlsxBase* e = slot->GetBoundElement() ? slot->GetBoundElement() : slot.get();
    out += "<" + e->GetName() + ":" + e->GetText() + ">";
  }
  char compact[CT_c::kCompactValueCapacity];
  if (c.HasCompactValue()) out += "<v:" + std::string(compact, c.CompactValueChars(compact)) + ">";
  return out;
}

// The type number tells which fields count: 5 fills m_nValue, 7 m_dValue, 8 and 12 m_strValue, 10
// a text result, and 1 none of them. Number fields that the type does not use come back as -1.
TEST(CellValueRead, EveryFormOfCellGivesItsTypeAndValues) {
  TestBook book;
  // "zero" gets position 0 and "one" position 1. A cell pointing to 7 lies past both and reads as
  // type 8 with empty text.
  book.GetSharedStringIndex("zero");
  book.GetSharedStringIndex("one");
  TestWorksheet ws(&book);
  // A whole number does not always read as 5: 123456789 does, but with a minus sign it gives 7,
  // and so does a formula's result of 3, with the formula in m_strValue. The shared formula that
  // has no text of its own is not reported, so its 2 reads as a plain 5. A formula without a v
  // reads as type 1.
  const struct {
    const char* cell;
    int32_t type;
    const char* value;
    const char* result;
    double d;
    int32_t n;
  } cases[] = {
      {"<c r='A1'><v>42</v></c>", 5, "", "42", -1.0, 42},
      {"<c r='A1'><v>4.5</v></c>", 7, "", "4.5", 4.5, -1},
      {"<c r='A1'><v>1E-3</v></c>", 7, "", "1E-3", 0.001, -1},
      {"<c r='A1'><v>1e-3</v></c>", 7, "", "1e-3", 0.001, -1},
      {"<c r='A1' t='n'><v>42</v></c>", 5, "", "42", -1.0, 42},
      {"<c r='A1'><v>123456789</v></c>", 5, "", "123456789", -1.0, 123456789},
      {"<c r='A1'><v>-123456789</v></c>", 7, "", "-123456789", -123456789.0, -1},
      {"<c r='A1'><f>SUM(B1:B2)</f></c>", 1, "", "", -1.0, -1},
      {"<c r='A1'><f>SUM(B1:B2)</f><v>3</v></c>", 7, "SUM(B1:B2)", "", 3.0, -1},
      {"<c r='A1'><f t='shared' si='0'/><v>2</v></c>", 5, "", "2", -1.0, 2},
      {"<c r='A1' t='s'><v>1</v></c>", 8, "one", "", -1.0, -1},
      {"<c r='A1' t='s'><v>7</v></c>", 8, "", "", -1.0, -1},
      {"<c r='A1' t='str'><f>A2&amp;\"x\"</f><v>ax</v></c>", 10, "A2&\"x\"", "ax", -1.0, -1},
      {"<c r='A1' t='e'><v>#DIV/0!</v></c>", 10, "", "#DIV/0!", -1.0, -1},
      {"<c r='A1' t='b'><v>1</v></c>", 5, "", "", -1.0, 1},
      {"<c r='A1' t='inlineStr'><v>plain</v></c>", 8, "plain", "", -1.0, -1},
      {"<c r='A1' t='inlineStr'><is><t>rich</t></is></c>", 1, "", "", -1.0, -1},
      {"<c r='A1' t='d'><v>2024-02-29T00:00:00</v></c>", 12, "2024-02-29T00:00:00", "", -1.0, -1},
      {"<c r='A1'><v></v></c>", 1, "", "", -1.0, -1},
      {"<c r='A1' s='4'/>", 1, "", "", -1.0, -1},
  };
  // Both loaders fill the same worksheet in turn, so a load must replace the rows of the one
  // before it.
  for (const auto& k : cases) for (bool fromText : {false, true}) {
    SCOPED_TRACE(std::string(k.cell) + (fromText ? " from text" : " from the document"));
    const std::string xml = std::string("<sheetData><row r='1'>") + k.cell + "</row></sheetData>";
    ASSERT_TRUE(fromText ? ws.LoadSheetDataText(xml) : ws.LoadSheetData(xml));
    CT_c* c = ws.sheetData->SelectCell(0, 0);
    ASSERT_NE(c, nullptr);
    CXlsxCellValue v;
    // A leftover from an earlier read must be overwritten, even by a cell that has no result text.
    v.m_strResult = "stale";
    ASSERT_EQ(c->GetCellValue(&v), 1);
    EXPECT_EQ(v.m_nType, k.type);
    EXPECT_EQ(v.m_strValue, k.value);
    // Passes over a number that comes from a formula; its result is checked through m_dValue.
    if (k.type != 7 || *k.value == 0) {
      EXPECT_EQ(v.m_strResult, k.result);
    }
    EXPECT_DOUBLE_EQ(v.m_dValue, k.d);
    EXPECT_EQ(v.m_nValue, k.n);
  }
  EXPECT_EQ(ws.sheetData->SelectCell(0, 0)->GetCellValue(nullptr), 0);
}

TEST(CellValueRead, StyleIndexComesFromTheCell) {
  TestBook book;
  TestWorksheet ws(&book);
  ASSERT_TRUE(ws.LoadSheetData("<sheetData><row r='1'><c r='A1' s='4'><v>1</v></c><c r='B1'><v>1</v></c></row></sheetData>"));
  CXlsxCellValue v;
  ws.sheetData->SelectCell(0, 0)->GetCellValue(&v);
  EXPECT_EQ(v.m_nXfNo, 4);
  ws.sheetData->SelectCell(1, 0)->GetCellValue(&v);
  // B1 has no s, so the 4 left in the reused record by the read of A1 must give way to -1.
  EXPECT_EQ(v.m_nXfNo, -1);
}

// A cell read from text keeps r, s and t in its fields until a write
// changes one: then the entries are made and field and entry agree.
TEST(CellValueWrite, CellsReadFromTextKeepFieldsAndEntriesInStep) {
  TestBook book;
  // Takes position 0, so the text written by the second case gets position 1.
  book.GetSharedStringIndex("zero");
  TestWorksheet ws(&book);
  CXlsxCellValue styleOnly = Value(kCellValueEmpty);
  styleOnly.m_nXfNo = 2;
  CXlsxCellValue styled = Text("x");
  styled.m_nXfNo = 6;
  // A write touches what its record calls for and keeps the rest. Number(5) over the string cell
  // drops t and keeps s 3; the styled text sets s 6 and t; the style-only record adds s 2 beside
  // the untouched 4; the clear removes t and v and leaves r.
  const struct {
    const char* cell;
    CXlsxCellValue value;
    const char* shape;
    const char* written;
  } cases[] = {
      {"<c r=\"B1\" s=\"3\" t=\"s\"><v>0</v></c>", Number(5), "r=B1 s=3 <v:5>",
       "<c r=\"B1\" s=\"3\"><v>5</v></c>"},
      {"<c r=\"B1\" s=\"3\"><v>4</v></c>", styled, "r=B1 s=6 t=s <v:1>", "<c r=\"B1\" s=\"6\" t=\"s\"><v>1</v></c>"},
      {"<c r=\"B1\"><v>4</v></c>", styleOnly, "r=B1 s=2 <v:4>", "<c r=\"B1\" s=\"2\"><v>4</v></c>"},
      {"<c r=\"B1\" t=\"n\"><v>4</v></c>", Value(kCellValueClear), "r=B1 ", "<c r=\"B1\"/>"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cell);
    ASSERT_TRUE(ws.LoadSheetDataText(std::string("<sheetData><row r=\"1\">") + k.cell + "</row></sheetData>"));
    CT_c* c = ws.sheetData->SelectCell(1, 0);
    ASSERT_NE(c, nullptr);
    // Guards the premise: the text loader has made no attribute entries yet, so the write below is
    // what makes them.
    ASSERT_TRUE(c->HasPendingAttributes());
    ASSERT_EQ(c->SetCellValue(&k.value), 1);
    EXPECT_FALSE(c->HasPendingAttributes());
    EXPECT_EQ(Shape(*c), k.shape);
    // The fields use -1 for no style and kTypeNone for no type. In this table t ends up as "s" or
    // absent, so two type codes are enough.
    EXPECT_EQ(c->m_nStyle, c->GetS().empty() ? -1 : LenientInt(c->GetS()));
    EXPECT_EQ(c->m_nType, c->GetT().empty() ? CT_c::kTypeNone : CT_c::kTypeS);
    ws.SetModify();
    COrvXml out;
    const std::string text = TabuloTest::WriteText(ws, out);
    EXPECT_NE(text.find(k.written), std::string::npos) << text;
  }
}

// A cell read without r whose s entry is bound but empty (read so, or
// emptied by a style clear) still has attribute entries pointing into its
// text block: a number written next must keep that block (the sanitizer
// build sees a freed one) and write the same cell.
TEST(CellValueWrite, NumberIntoCellWithEmptyBoundEntriesKeepsItsBlock) {
  TestBook book;
  TestWorksheet ws(&book);
  CXlsxCellValue unstyle = Value(kCellValueEmpty);
  // The first case gets its empty s from a style-only write with the default style number; the
  // other two are read with empty attributes. Without a usable r, the cell is found at (0, 0) as
  // the first of its row.
  const struct {
    const char* cell;
    bool clearStyleFirst;
  } cases[] = {
      {"<c s=\"2\"><v>1</v></c>", true},
      {"<c s=\"\" t=\"n\"><v>1</v></c>", false},
      {"<c r=\"\" cm=\"1\"><v>1</v></c>", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cell);
    ASSERT_TRUE(ws.LoadSheetDataText(std::string("<sheetData><row r=\"1\">") + k.cell + "</row></sheetData>"));
    CT_c* c = ws.sheetData->SelectCell(0, 0);
    ASSERT_NE(c, nullptr);
    if (k.clearStyleFirst) {
      ASSERT_EQ(c->SetCellValue(&unstyle), 1);
    }
    const CXlsxCellValue number = Number(2.5);
    ASSERT_EQ(c->SetCellValue(&number), 1);
    // The number fills in neither s nor r: a cell read without a position stays without one.
    EXPECT_EQ(c->GetS(), "");
    EXPECT_EQ(c->GetR(), "");
    CXlsxCellValue back;
    c->GetCellValue(&back);
    EXPECT_EQ(back.m_nType, kCellValueDouble);
    EXPECT_EQ(back.m_dValue, 2.5);
    ws.SetModify();
    COrvXml out;
    const std::string text = TabuloTest::WriteText(ws, out);
    // Empty attributes and t="n" are dropped on writing, while cm, which the new number does not
    // concern, has to survive.
    const std::string written = std::string(k.cell).find("cm=") != std::string::npos
                                    ? "<c cm=\"1\"><v>2.5</v></c>"
                                    : "<c><v>2.5</v></c>";
    EXPECT_NE(text.find(written), std::string::npos) << text;
  }
}

// Each write, its cell as stored, and the record read back.
TEST(CellValueWrite, EveryTypeCodeIsStoredAndReadBack) {
  // The writes go to A1 one after the other, so a write also has to clear what the one before it
  // left, such as t after a text or f after a formula.
  TestBook book;
  TestWorksheet ws(&book);
  CXlsxCellValue i32 = Value(kCellValueInt);
  i32.m_nValue = -7;
  CXlsxCellValue i64 = Value(kCellValueInt64);
  // Too large for 32 bits; it reads back as the double 3e9.
  i64.m_llValue = 3000000000LL;
  CXlsxCellValue date = Value(kCellValueDate);
  date.m_strValue = "2024-02-29T12:00:00";
  CXlsxCellValue strFormula = Value(kCellValueFormulaText);
  strFormula.m_strValue = "UPPER(\"ab\")";
  strFormula.m_strResult = "AB";
  // The v of a text is its position among the shared strings: the empty text takes 0, the next
  // three take 1 to 3, and the repeated "  two  spaces " finds 1 again. Spaces, control characters
  // and four-byte UTF-8 must come back unchanged. A formula without a result reads back as type 1
  // with no text.
  const struct {
    CXlsxCellValue value;
    const char* shape;
    int32_t type;
    const char* text;
    double d;
  } cases[] = {
      {Text(""), "r=A1 t=s <v:0>", 8, "", -1.0},
      {Text("  two  spaces "), "r=A1 t=s <v:1>", 8, "  two  spaces ", -1.0},
      {Text("tab\tline\nbell\x07"), "r=A1 t=s <v:2>", 8, "tab\tline\nbell\x07", -1.0},
      {Text("astral \xF0\x9F\x98\x80"), "r=A1 t=s <v:3>", 8, "astral \xF0\x9F\x98\x80", -1.0},
      {Text("  two  spaces "), "r=A1 t=s <v:1>", 8, "  two  spaces ", -1.0},
      {Number(1e20), "r=A1 <v:1e+20>", 7, "", 1e20},
      {Number(0.001), "r=A1 <v:0.001>", 7, "", 0.001},
      {Number(123456789), "r=A1 <v:123456789>", 5, "", -1.0},
      {Number(-123456789), "r=A1 <v:-123456789>", 7, "", -123456789.0},
      {i32, "r=A1 <v:-7>", 5, "", -1.0},
      {i64, "r=A1 <v:3000000000>", 7, "", 3e9},
      {date, "r=A1 t=d <v:2024-02-29T12:00:00>", 12, "2024-02-29T12:00:00", -1.0},
      {Formula("SUM(B1:B2)", 3), "r=A1 <f:SUM(B1:B2)><v:3>", 7, "SUM(B1:B2)", 3.0},
      {Formula("SUM(B1:B2)", 0, true), "r=A1 <f:SUM(B1:B2)>", 1, "", -1.0},
      {strFormula, "r=A1 t=str <f:UPPER(\"ab\")><v:AB>", 10, "UPPER(\"ab\")", -1.0},
      {Value(kCellValueClear), "r=A1 ", 1, "", -1.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shape);
    ASSERT_EQ(ws.sheetData->WriteValue(0, 0, &k.value), 1);
    CT_c* c = ws.sheetData->SelectCell(0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Shape(*c), k.shape);
    EXPECT_TRUE(c->IsModified());
    CXlsxCellValue back;
    ASSERT_EQ(c->GetCellValue(&back), 1);
    EXPECT_EQ(back.m_nType, k.type);
    if (k.type == 8 || k.type == 12 || k.type == 10) {
      EXPECT_EQ(back.m_strValue, k.text);
    }
    if (k.type == 7) {
      EXPECT_EQ(back.m_strValue, k.text);
      EXPECT_DOUBLE_EQ(back.m_dValue, k.d);
    }
  }
  // Five texts were written and two of them were equal, so four strings remain although A1 no
  // longer holds one. The chain is empty because later writes took the formula's entry out again.
  EXPECT_EQ(book.GetSharedStringCount(), 4);
  EXPECT_EQ(book.ChainCount(), 0);
}

// Shared strings and calculation chain after a sequence of writes.
TEST(CellValueWrite, SharedStringAndChainCountsFollowTheWrites) {
  struct Step {
    int32_t x, y;
    CXlsxCellValue value;
  };
  // The two counts are taken after the last step. Shared strings are not taken back: a, then b,
  // then a number in the same cell leaves 2. Chain entries follow the cell: a second formula keeps
  // the one entry, a number, a text or a clear takes it out, and a style-only record leaves
  // formula and entry alone.
  const struct {
    const char* name;
    std::vector<Step> steps;
    int32_t strings;
    int32_t chain;
  } cases[] = {
      {"one text in two cells", {{0, 0, Text("a")}, {1, 0, Text("a")}}, 1, 0},
      {"overwritten text stays in the part", {{0, 0, Text("a")}, {0, 0, Text("b")}, {0, 0, Number(1)}}, 2, 0},
      {"formula adds an entry", {{0, 0, Formula("B1*2", 2)}}, 0, 1},
      {"formula over formula keeps one", {{0, 0, Formula("B1*2", 2)}, {0, 0, Formula("B1*3", 3)}}, 0, 1},
      {"number over formula removes it", {{0, 0, Formula("B1*2", 2)}, {0, 0, Number(5)}}, 0, 0},
      {"clear removes it", {{0, 0, Formula("B1", 0)}, {0, 0, Value(kCellValueClear)}}, 0, 0},
      {"style-only write keeps formula and entry", {{0, 0, Formula("B1", 0)}, {0, 0, Value(kCellValueEmpty)}}, 0, 1},
      {"text over formula", {{0, 0, Formula("B1", 0)}, {1, 1, Formula("A1", 0)}, {0, 0, Text("x")}}, 1, 1},
      {"two sheets' worth of formulas", {{0, 0, Formula("1", 1)}, {0, 5, Formula("2", 2)}, {3, 5, Formula("3", 3)}}, 0, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh book for each case, since both counts belong to the book and would add up.
    TestBook book;
    TestWorksheet ws(&book);
    for (const Step& s : k.steps) ASSERT_EQ(ws.sheetData->WriteValue(s.x, s.y, &s.value), 1);
    EXPECT_EQ(book.GetSharedStringCount(), k.strings);
    EXPECT_EQ(book.ChainCount(), k.chain);
    // The chain lists exactly the cells that hold a formula.
    int32_t formulas = 0;
    // Counts the cells with an f by walking the sheet: start goes to the beginning, and next hands
    // out cells until it returns false.
    ws.sheetData->start(0, 0);
    CT_c* c = nullptr;
    while (ws.sheetData->next(nullptr, nullptr, nullptr, &c)) formulas += c->GetF() ? 1 : 0;
    EXPECT_EQ(formulas, k.chain);
  }
}

TEST(CellValueWrite, StyleRules) {
  NiceMock<TabuloTest::MockSheetData> sheet;
  // Order matters: gmock takes the newest ON_CALL that matches, so the general -1 has to stand
  // before the 7 for column 2.
  ON_CALL(sheet, GetColXfNo(_)).WillByDefault(Return(-1));
  ON_CALL(sheet, GetColXfNo(2)).WillByDefault(Return(7));
  // xf is read in two ways. Without cellS it is the style given with the value, and -1 gives none,
  // so the row's or column's style applies. With cellS the value is first written in that style
  // and xf steers a second write: 5 replaces the 2, -1 removes it, and -2 makes the second write a
  // clear, which keeps s 4 and drops the value.
  const struct {
    const char* name;
    const char* rowS;
    int32_t column;
    const char* cellS;
    CXlsxCellValue value;
    int32_t xf;
    const char* shape;
  } cases[] = {
      {"row style", "3", 0, nullptr, Number(1), -1, "r=A1 s=3 <v:1>"},
      {"column style", nullptr, 2, nullptr, Number(1), -1, "r=C1 s=7 <v:1>"},
      {"no default", nullptr, 0, nullptr, Number(1), -1, "r=A1 <v:1>"},
      {"given style wins", "3", 2, nullptr, Number(1), 9, "r=C1 s=9 <v:1>"},
      {"style-only write keeps the value", nullptr, 0, "2", Text("keep"), 5, "r=A1 s=5 t=s <v:0>"},
      {"style removed, value kept", nullptr, 0, "2", Text("keep"), -1, "r=A1 t=s <v:0>"},
      {"clear keeps the style", nullptr, 0, "4", Number(8), -2, "r=A1 s=4 "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TestBook book;
    TestWorksheet ws(&book, &sheet);
    CT_row* row = ws.sheetData->GetRow(0, 1);
    if (k.rowS) {
      // The row gets its style before the value is written, because the new cell takes its default
      // at that moment. The text is set first, since AddAttribute is handed the address of this
      // same string.
      row->EditTexts().s = k.rowS;
      row->AddAttribute("s", row->GetS(), &row->EditTexts().s, 1);
    }
    CXlsxCellValue first = k.value;
    if (k.cellS) first.m_nXfNo = LenientInt(k.cellS);
    ASSERT_EQ(ws.sheetData->WriteValue(k.column, 0, &first), 1);
    if (k.cellS) {
      // The second write: a style-only write, or a clear.
      CXlsxCellValue second = Value(k.xf == -2 ? kCellValueClear : kCellValueEmpty);
      // The -2 is a mark of this table and must not reach the record as a style number.
      second.m_nXfNo = k.xf == -2 ? -1 : k.xf;
      ASSERT_EQ(ws.sheetData->WriteValue(k.column, 0, &second), 1);
    } else if (k.xf >= 0) {
      CXlsxCellValue again = k.value;
      again.m_nXfNo = k.xf;
      // The first write already gave the cell a default style. With the row gone, the next write
      // makes a new cell, for which the given 9 competes with row style 3 and column style 7. The
      // row and its style have to be set up anew for that.
      ws.sheetData->DeleteRow(0);
      row = ws.sheetData->GetRow(0, 1);
      if (k.rowS) {
        row->EditTexts().s = k.rowS;
        row->AddAttribute("s", row->GetS(), &row->EditTexts().s, 1);
      }
      ASSERT_EQ(ws.sheetData->WriteValue(k.column, 0, &again), 1);
    }
    EXPECT_EQ(Shape(*ws.sheetData->SelectCell(k.column, 0)), k.shape);
  }
}

TEST(CellValueWrite, RefusedWritesLeaveTheCellAsItWas) {
  TestBook book;
  TestWorksheet ws(&book);
  CXlsxCellValue start = Formula("B1+1", 2);
  ASSERT_EQ(ws.sheetData->WriteValue(0, 0, &start), 1);
  CT_c* c = ws.sheetData->SelectCell(0, 0);
  const std::string before = Shape(*c);
  CXlsxCellValue unknown = Value(3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A refusal has to come before the first change: the cell must still show B1+1 with its 2, not
  // the B1 of the refused formula or a half-cleared state.
  for (const CXlsxCellValue& v : {Number(nan), Number(inf), Number(-inf), Formula("B1", nan), unknown}) {
    EXPECT_EQ(c->SetCellValue(&v), 0);
    EXPECT_EQ(Shape(*c), before);
  }
  EXPECT_EQ(c->SetCellValue(nullptr), 0);
  // A formula without a cached result may carry any number.
  CXlsxCellValue noResult = Formula("B1", nan, true);
  EXPECT_EQ(c->SetCellValue(&noResult), 1);

  // No shared-string position to be had: the cell keeps its formula.
  TestBook broken;
  broken.failSharedStrings = true;
  TestWorksheet ws2(&broken);
  ASSERT_EQ(ws2.sheetData->WriteValue(0, 0, &start), 1);
  CT_c* c2 = ws2.sheetData->SelectCell(0, 0);
  CXlsxCellValue text = Text("lost");
  // The position has to be found before the old content goes. Were the formula dropped first, the
  // failed text would leave an empty cell and the chain count below would be 0.
  EXPECT_EQ(c2->SetCellValue(&text), 0);
  EXPECT_EQ(Shape(*c2), before);
  EXPECT_EQ(broken.ChainCount(), 1);
  // A sheet data outside any worksheet has no shared strings either.
  CT_sheetData alone;
  alone.SetParent(nullptr, "sheetData");
  // The refusal may not leave behind the row that the text would have needed.
  EXPECT_EQ(alone.WriteValue(0, 0, &text), 0);
  EXPECT_EQ(alone.GetRowCount(), 0);
}

// A record the cell would refuse, written where no cell is, makes no row and
// no cell, through the sheet data and through a row, and the kept extent
// stays as it was.
TEST(CellValueWrite, RefusedWritesMakeNoRowOrCell) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    CXlsxCellValue value;
    bool noSharedStrings;
  } cases[] = {
      {"NaN", Number(nan), false},
      {"infinity", Number(inf), false},
      {"minus infinity", Number(-inf), false},
      {"formula with a NaN result", Formula("A1", nan), false},
      {"unknown type code", Value(3), false},
      {"no shared-string position", Text("lost"), true},
  };
  for (const auto& k : cases) {
    TestBook book;
    book.failSharedStrings = k.noSharedStrings;
    TestWorksheet ws(&book);
    CT_sheetData& sd = *ws.sheetData;
    const CXlsxCellValue start = Number(1);
    // B2 holds data and C2 is made empty, so row 2 has two cells and the extent over data ends
    // before the extent over all cells.
    ASSERT_EQ(sd.WriteValue(1, 1, &start), 1);
    ASSERT_NE(sd.GetRow(1, 0)->GetCell(2, 1), nullptr);  // an empty cell: the extents differ
    int32_t allX = 0, allY = 0, dataX = 0, dataY = 0;
    sd.GetLastPos(&allX, &allY, 0, 0);
    sd.GetLastPos(&dataX, &dataY, 1, 0);
    const std::string before = DomText(sd);

    // F8 would need a new row and a new cell, G2 a new cell in the row that exists. Both lie
    // outside the extent, so a cell made by mistake would also move it.
    EXPECT_EQ(sd.WriteValue(5, 7, &k.value), 0) << k.what;
    EXPECT_EQ(sd.GetRow(1, 0)->WriteValue(6, &k.value), 0) << k.what;
    EXPECT_EQ(sd.GetRowCount(), 1) << k.what;
    EXPECT_EQ(sd.GetRow(1, 0)->GetCellCount(), 2) << k.what;
    EXPECT_EQ(DomText(sd), before) << k.what;
    for (int32_t dataOnly : {0, 1}) {
      // Starts from values that are no position, so an output left unset would show.
      int32_t x = -9, y = -9;
      EXPECT_EQ(sd.GetLastPos(&x, &y, dataOnly, 0), 1);
      EXPECT_EQ(x, dataOnly ? dataX : allX) << k.what;
      EXPECT_EQ(y, dataOnly ? dataY : allY) << k.what;
    }
  }
}

TEST(CellValueWrite, FormulaMasterHandsItsGroupOnBeforeLosingIt) {
  NiceMock<TabuloTest::MockSheetData> sheet;
  TestBook book;
  TestWorksheet ws(&book, &sheet);
  ASSERT_TRUE(ws.LoadSheetData(
      "<sheetData><row r='2'><c r='B2'><f t='shared' ref='B2:B4' si='0'>A2*2</f><v>2</v></c></row>"
      "<row r='3'><c r='B3'><f t='shared' si='0'/><v>4</v></c></row></sheetData>"));
  CT_c* master = ws.sheetData->SelectCell(1, 1);
  // B2 carries the text and range of the shared formula, while B3 has just si 0. If the number
  // simply replaced B2's f, B3 would belong to a group without a text, so the write has to hand
  // the group on through one call of MoveSharedFormula.
  EXPECT_CALL(sheet, MoveSharedFormula(master, 1, 1, 1, 1)).WillOnce(Return(1));
  CXlsxCellValue v = Number(9);
  ASSERT_EQ(master->SetCellValue(&v), 1);
  // Closes the first expectation here, so that the second write's calls are judged by themselves.
  testing::Mock::VerifyAndClearExpectations(&sheet);
  // No formula, no hand-on.
  EXPECT_CALL(sheet, MoveSharedFormula(_, _, _, _, _)).Times(0);
  ASSERT_EQ(master->SetCellValue(&v), 1);
}

// The package as openpyxl and LibreOffice read it.
class CellValueInterop : public testing::Test {
 protected:
  // Both tests below compare with the exact cells laid out here, so a value changed here changes
  // their expected text too.
  std::string Build() {
    auto write = [&](int32_t x, int32_t y, const CXlsxCellValue& v) { EXPECT_EQ(ws.sheetData->WriteValue(x, y, &v), 1); };
    write(0, 0, Text(""));
    write(1, 0, Text("  spaced  "));
    // The literal is split because c is a hex digit: in one piece, the escape would run on to
    // \x01c and leave "har".
    write(2, 0, Text("ctl\x01" "char"));
    write(3, 0, Text("astral \xF0\x9F\x98\x80"));
    write(4, 0, Text("  spaced  "));
    write(0, 1, Number(1e20));
    write(1, 1, Number(0.001));
    write(2, 1, Number(123456789));
    write(3, 1, Number(-123456789));
    CXlsxCellValue big = Value(kCellValueInt64);
    big.m_llValue = 4294967296LL;
    write(4, 1, big);
    CXlsxCellValue date = Value(kCellValueDate);
    date.m_strValue = "2024-02-29T00:00:00";
    write(0, 2, date);
    // C2 is 123456789, so the cached 246913578 is the true result. C3 is saved without one: 0.001
    // times 1000 gives a 1 that a reader can have only by calculating.
    write(1, 2, Formula("C2*2", 246913578));
    write(2, 2, Formula("B2*1000", 0, true));
    // Written and then cleared, so D3 is in the file as a cell without a value.
    write(3, 2, Number(5));
    write(3, 2, Value(kCellValueClear));
    std::string path = dir.File("cells.xlsx");
    EXPECT_TRUE(TabuloTest::SaveTestPackage(ws, book, path));
    return path;
  }
  TestBook book;
  TestWorksheet ws{&book};
  TabuloTest::TempDir dir;
};

TEST_F(CellValueInterop, OpenpyxlReadsTheValuesAndTypes) {
  const std::string path = Build();
  const std::string script = dir.File("read.py");
  // The command merges stderr into the compared output, so the script silences warnings before it
  // imports openpyxl; one stray warning would fail the test.
  ASSERT_TRUE(TabuloTest::WriteFileBytes(
      script,
      "import sys, warnings\nwarnings.simplefilter('ignore')\nimport openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for row in ws.iter_rows(min_row=1, max_row=3, max_col=5):\n"
      "    for c in row:\n"
      "        print(c.coordinate, type(c.value).__name__, repr(c.value))\n"));
  std::string output;
  ASSERT_EQ(TabuloTest::RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &output), 0) << output;
  // Without data_only, load_workbook gives a formula's text rather than its cached result, hence
  // '=C2*2' as a str. The cleared D3 and the unwritten E3 both come back as None.
  EXPECT_EQ(output,
            "A1 str ''\n"
            "B1 str '  spaced  '\n"
            // openpyxl leaves the XML escape of a control character as it stands.
            "C1 str 'ctl_x0001_char'\n"
            "D1 str 'astral \U0001F600'\n"
            "E1 str '  spaced  '\n"
            "A2 float 1e+20\n"
            "B2 float 0.001\n"
            "C2 int 123456789\n"
            "D2 int -123456789\n"
            "E2 int 4294967296\n"
            "A3 datetime datetime.datetime(2024, 2, 29, 0, 0)\n"
            "B3 str '=C2*2'\n"
            "C3 str '=B2*1000'\n"
            "D3 NoneType None\n"
            "E3 NoneType None\n");
}

TEST_F(CellValueInterop, LibreOfficeRecalculatesTheFormulas) {
  const std::string path = Build();
  std::string output;
  // The profile lies in the test's own temporary folder, which keeps a user's settings and a
  // running office out of it, and timeout ends a conversion that hangs. The output takes its name
  // from the input, cells.csv.
  const std::string command = "cd " + dir.path() + " && timeout 120 soffice -env:UserInstallation=file://" + dir.path() +
                              "/lo --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " + dir.path() + "/out " + path + " 2>&1";
  ASSERT_EQ(TabuloTest::RunCommand(command, &output), 0) << output;
  const std::string csv = TabuloTest::ReadFileBytes(dir.path() + "/out/cells.csv");
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at line feeds and drops a carriage return before one. A last line without a line feed
  // ends at the size of the text; start then moves past it and the loop stops.
  while (start < csv.size()) {
    size_t end = csv.find('\n', start);
    if (end == std::string::npos) end = csv.size();
    std::string line = csv.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  ASSERT_GE(lines.size(), 3u) << csv;
  // A1 holds the empty text, so the line starts with a comma.
  EXPECT_EQ(lines[0], ",  spaced  ,ctl\x01" "char,astral \xF0\x9F\x98\x80,  spaced  ") << csv;
  EXPECT_EQ(lines[1], "1E+020,0.001,123456789,-123456789,4294967296") << csv;
  // The formulas are recalculated: B3 = C2*2, C3 = B2*1000 (no cached value).
  EXPECT_NE(lines[2].find(",246913578,1,"), std::string::npos) << csv;
}

// Cells made by writes keep r, s and t in their fields; the same writes into
// cells whose entries are made after every write must read back and write
// (through both writers) exactly alike.
TEST(CellValueWrite, CellsMadeByWritesMatchTheEntryForm) {
  TestBook book;
  // Both sheets share the book, so a text gets the same shared-string position in each and the
  // written v can be compared.
  TestWorksheet fields(&book);
  TestWorksheet entries(&book);
  CXlsxCellValue styledText = Text("styled");
  styledText.m_nXfNo = 4;
  CXlsxCellValue styleOnly = Value(kCellValueEmpty);
  styleOnly.m_nXfNo = 3;
  CXlsxCellValue unstyle = Value(kCellValueEmpty);
  CXlsxCellValue date = Value(kCellValueDate);
  date.m_strValue = "2024-02-29";
  CXlsxCellValue strFormula = Value(kCellValueFormulaText);
  strFormula.m_strValue = "\"a\"&\"b\"";
  strFormula.m_strResult = "ab";
  CXlsxCellValue integer = Value(kCellValueInt);
  integer.m_nValue = 42;
  // Second writes change a cell whose first form is already set: C1 gets t from the text and s
  // from the later style, E3 the other way round, A1 loses its style, D1 turns from number to text
  // and B2 from formula to number.
  const struct {
    int32_t x, y;
    CXlsxCellValue value;
  } writes[] = {
      {0, 0, styledText}, {1, 0, Number(2.5)}, {2, 0, Text("plain")}, {2, 0, styleOnly},
      {3, 0, integer},    {3, 0, Text("over")}, {0, 1, date},        {1, 1, strFormula},
      {1, 1, Number(7)},  {0, 0, unstyle},      {2, 1, Text("gone")}, {2, 1, Value(kCellValueClear)},
      {4, 2, styleOnly},  {4, 2, Text("after style")},
  };
  for (const auto& w : writes) {
    ASSERT_EQ(fields.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    ASSERT_EQ(entries.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    // Asking for the attributes makes the entries, so a second write to this cell changes entries
    // where the other sheet's cell still has fields.
    entries.sheetData->SelectCell(w.x, w.y)->Attributes();  // entries from here on
  }
  for (const auto& w : writes) {
    SCOPED_TRACE(testing::Message() << w.x << "," << w.y);
    CXlsxCellValue a;
    CXlsxCellValue b;
    fields.sheetData->SelectCell(w.x, w.y)->GetCellValue(&a);
    entries.sheetData->SelectCell(w.x, w.y)->GetCellValue(&b);
    EXPECT_EQ(a.m_nType, b.m_nType);
    EXPECT_EQ(a.m_strValue, b.m_strValue);
    EXPECT_EQ(a.m_strResult, b.m_strResult);
    EXPECT_EQ(a.m_nXfNo, b.m_nXfNo);
  }
  fields.SetModify();
  entries.SetModify();
  COrvXml fieldsOut;
  COrvXml entriesOut;
  const std::string fieldsText = TabuloTest::WriteText(fields, fieldsOut);
  // C1 shows its attributes in the order they came, t from the first write and s from the second.
  // Held in fields, the cell has to keep that order to match the entry form.
  EXPECT_NE(fieldsText.find("<c r=\"C1\" t=\"s\" s=\"3\">"), std::string::npos) << fieldsText;
  EXPECT_EQ(fieldsText, TabuloTest::WriteText(entries, entriesOut));
  const std::string fieldsDom = DomText(*fields.sheetData);
  EXPECT_NE(fieldsDom.find("t=\"d\""), std::string::npos) << fieldsDom;
  EXPECT_EQ(fieldsDom, DomText(*entries.sheetData));
}

// A number written into a new cell is held in compact form, without its
// "v" element; the same writes into cells whose "v" is made after every
// write must read back, copy and write (through both writers) exactly alike,
// and reading or writing as text must not make the element.
TEST(CellValueWrite, CompactNumbersMatchTheElementForm) {
  TestBook book;
  TestWorksheet compact(&book);
  TestWorksheet element(&book);
  CXlsxCellValue big = Value(kCellValueInt64);
  big.m_llValue = 4294967296LL;
  CXlsxCellValue styleOnly = Value(kCellValueEmpty);
  styleOnly.m_nXfNo = 5;
  CXlsxCellValue styled = Number(0.25);
  styled.m_nXfNo = 2;
  // The second writes take a held number to a text, a clear, another number, a new style and a
  // formula, and A3 goes from text to number. B2 ends cleared and E2 as a formula, which is why
  // the count below leaves them out.
  const struct {
    int32_t x, y;
    CXlsxCellValue value;
  } writes[] = {
      {0, 0, Number(2.5)},  {1, 0, Number(1e20)},   {2, 0, Number(-0.001)}, {3, 0, big},
      {4, 0, styled},       {0, 1, Number(1.5)},    {0, 1, Text("over")},   {1, 1, Number(3.5)},
      {1, 1, Value(kCellValueClear)}, {2, 1, Number(4.5)}, {2, 1, Number(123456789.5)},
      {3, 1, Number(6.5)},  {3, 1, styleOnly},      {4, 1, Number(8.5)},    {4, 1, Formula("A1*2", 5)},
      {0, 2, Text("first")}, {0, 2, Number(9.5)},
  };
  for (const auto& w : writes) {
    ASSERT_EQ(compact.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    ASSERT_EQ(element.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    element.sheetData->SelectCell(w.x, w.y)->GetV();  // the element from here on
  }
  // Counts through HasCompactValue, which leaves the value as it stands; asking GetV instead would
  // change what is being counted.
  auto compactCells = [&] {
    int32_t n = 0;
    CT_c* cell = nullptr;
    compact.sheetData->start(0, 0);
    while (compact.sheetData->next(nullptr, nullptr, nullptr, &cell)) n += cell->HasCompactValue() ? 1 : 0;
    return n;
  };
  // Every cell whose last write was a number or a string: A1..E1, A2, C2,
  // D2, A3.
  ASSERT_EQ(compactCells(), 9);
  for (const auto& w : writes) {
    SCOPED_TRACE(testing::Message() << w.x << "," << w.y);
    const CT_c* a = compact.sheetData->SelectCell(w.x, w.y);
    const CT_c* b = element.sheetData->SelectCell(w.x, w.y);
    EXPECT_FALSE(b->HasCompactValue());
    EXPECT_EQ(a->HoldsData(), b->HoldsData());
    CXlsxCellValue va;
    CXlsxCellValue vb;
    a->GetCellValue(&va);
    b->GetCellValue(&vb);
    EXPECT_EQ(va.m_nType, vb.m_nType);
    EXPECT_EQ(va.m_nValue, vb.m_nValue);
    EXPECT_EQ(va.m_dValue, vb.m_dValue);
    EXPECT_EQ(va.m_strValue, vb.m_strValue);
    EXPECT_EQ(va.m_strResult, vb.m_strResult);
    EXPECT_EQ(va.m_nXfNo, vb.m_nXfNo);
  }
  int32_t ax = 0, ay = 0, bx = 0, by = 0;
  // The extent over data must take a compact number for data, though the cell has no v element.
  EXPECT_EQ(compact.sheetData->GetLastPos(&ax, &ay, 1, 1), element.sheetData->GetLastPos(&bx, &by, 1, 1));
  EXPECT_EQ(ax, bx);
  EXPECT_EQ(ay, by);

  compact.SetModify();
  element.SetModify();
  COrvXml compactOut;
  COrvXml elementOut;
  const std::string compactText = TabuloTest::WriteText(compact, compactOut);
  EXPECT_NE(compactText.find("<c r=\"B1\"><v>1e+20</v></c>"), std::string::npos) << compactText;
  EXPECT_EQ(compactText, TabuloTest::WriteText(element, elementOut));
  EXPECT_EQ(compactCells(), 9);  // neither reading nor the text writer made an element

  // A copy keeps the compact value, and its shape is the element's; the
  // source's element is not made.
  for (const auto& w : writes) {
    SCOPED_TRACE(testing::Message() << w.x << "," << w.y);
    // The copies stand outside any sheet and are compared by Shape, which makes no element, so the
    // count after the loop still holds for the sources.
    CT_c copyA;
    CT_c copyB;
    copyA.CopyFrom(compact.sheetData->SelectCell(w.x, w.y));
    copyB.CopyFrom(element.sheetData->SelectCell(w.x, w.y));
    EXPECT_EQ(Shape(copyA), Shape(copyB));
    EXPECT_EQ(Shape(*compact.sheetData->SelectCell(w.x, w.y)), Shape(*element.sheetData->SelectCell(w.x, w.y)));
  }
  EXPECT_EQ(compactCells(), 9);
  // A generic walk over the children sees the element.
  for (const auto& w : writes) {
    // This walk has to come last for this sheet: GetSlotElement makes the v element even through a
    // const pointer, and the count drops from 9 to 0.
    const CT_c* a = compact.sheetData->SelectCell(w.x, w.y);
    const CT_c* b = element.sheetData->SelectCell(w.x, w.y);
    ASSERT_EQ(a->GetChildSlotCount(), b->GetChildSlotCount());
    for (int32_t i = 0; i < a->GetChildSlotCount(); ++i) EXPECT_EQ(a->GetSlotElement(i)->GetText(), b->GetSlotElement(i)->GetText());
  }
  EXPECT_EQ(compactCells(), 0);

  // The document writer, from new sheets (the text writer above set the
  // rows' spans).
  TestWorksheet again(&book);
  TestWorksheet againElement(&book);
  for (const auto& w : writes) {
    ASSERT_EQ(again.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    ASSERT_EQ(againElement.sheetData->WriteValue(w.x, w.y, &w.value), 1);
    againElement.sheetData->SelectCell(w.x, w.y)->GetV();
  }
  const std::string againDom = DomText(*again.sheetData);
  EXPECT_NE(againDom.find("123456789.5"), std::string::npos) << againDom;
  EXPECT_EQ(againDom, DomText(*againElement.sheetData));
}

// Compact numbers moved by row and column insertions and copied into new
// cells, beside the same cells with their "v" made: both writers give the
// same sheet, and the copies are compact-free cells of their own.
TEST(CellValueWrite, CompactNumbersSurviveMovesAndCopies) {
  TestBook book;
  TestWorksheet compact(&book);
  TestWorksheet element(&book);
  CXlsxCellValue styled = Number(-0.5);
  styled.m_nXfNo = 3;
  const struct {
    int32_t x, y;
    CXlsxCellValue value;
  } writes[] = {{0, 0, Number(2.5)}, {1, 0, styled}, {2, 0, Number(1e-7)}, {0, 1, Number(123456789.25)}};
  // The same edits run on both sheets. On the second the v elements are made before the inserts,
  // so that moves and copies meet them.
  for (TestWorksheet* ws : {&compact, &element}) {
    for (const auto& w : writes) ASSERT_EQ(ws->sheetData->WriteValue(w.x, w.y, &w.value), 1);
    if (ws == &element) {
      for (const auto& w : writes) ws->sheetData->SelectCell(w.x, w.y)->GetV();
    }
    const CSheetEditLinks links;
    // Two columns go in before B and one row before row 2: B1 moves to D1, C1 to E1 and A2 to A3,
    // while A1 stays. The copies below name the new places, so they have to follow the inserts.
    ASSERT_EQ(ws->sheetData->ColumnInsert(1, 2, links), 1);
    ASSERT_EQ(ws->sheetData->RowInsert(1, 1, links), 1);
    // B1 (now D1) copied into F5 and A2 (now A3) into B5.
    CT_row* row = ws->sheetData->GetRow(4, 1);
    // The copies go into a row that held no cells before, and carry style as well as value: F5
    // repeats -0.5 with style 3.
    ASSERT_NE(row->CreateCell(5, ws->sheetData->SelectCell(3, 0), 1), nullptr);
    ASSERT_NE(row->CreateCell(1, ws->sheetData->SelectCell(0, 2), 1), nullptr);
  }
  const struct {
    int32_t x, y;
    double value;
    int32_t style;
  } expected[] = {{0, 0, 2.5, 0}, {3, 0, -0.5, 3}, {4, 0, 1e-7, 0}, {0, 2, 123456789.25, 0},
                  {5, 4, -0.5, 3}, {1, 4, 123456789.25, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
    for (TestWorksheet* ws : {&compact, &element}) {
      const CT_c* c = ws->sheetData->SelectCell(e.x, e.y);
      ASSERT_NE(c, nullptr);
      CXlsxCellValue back;
      c->GetCellValue(&back);
      EXPECT_EQ(back.m_nType, kCellValueDouble);
      EXPECT_EQ(back.m_dValue, e.value);
      EXPECT_EQ(back.m_nXfNo, e.style);
    }
  }
  // The cells not copied were moved in compact form.
  EXPECT_TRUE(compact.sheetData->SelectCell(0, 0)->HasCompactValue());
  EXPECT_TRUE(compact.sheetData->SelectCell(4, 0)->HasCompactValue());
  compact.SetModify();
  element.SetModify();
  COrvXml compactOut;
  COrvXml elementOut;
  const std::string compactText = TabuloTest::WriteText(compact, compactOut);
  // D1 and its copy in F5 differ in r alone: the copy takes the position of its new place.
  EXPECT_NE(compactText.find("<c r=\"D1\" s=\"3\"><v>-0.5</v></c>"), std::string::npos) << compactText;
  EXPECT_NE(compactText.find("<c r=\"F5\" s=\"3\"><v>-0.5</v></c>"), std::string::npos) << compactText;
  EXPECT_EQ(compactText, TabuloTest::WriteText(element, elementOut));
  // The text writer has set the rows' spans on both sheets alike, so the same sheets can serve for
  // the document writer.
  const std::string compactDom = DomText(*compact.sheetData);
  EXPECT_NE(compactDom.find("123456789.25"), std::string::npos) << compactDom;
  EXPECT_EQ(compactDom, DomText(*element.sheetData));
}

}  // namespace
}  // namespace Tabulo
