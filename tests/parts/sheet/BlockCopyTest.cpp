// Deep copies of cells, rows and column ranges: equal to the source, and
// independent of it (the sanitizer build deletes the source first).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "parts/sheet/CellValue.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"
#include "support/TestBook.h"

namespace Tabulo {
namespace {

using TabuloTest::TestBook;
using TabuloTest::TestWorksheet;

// Lists the attributes in their order as "name=value", each followed by a space, so expected texts
// end in a space too. The current values are used, not those first read.
std::string Attrs(const CXlsxBase& e) {
  std::string out;
  for (const CXlsxBaseAttr& a : e.Attributes()) {
    // An attribute bound to a member that is now empty counts as absent. An unbound one is listed
    // even when it is empty.
    if (a.member.IsBound() && a.CurrentValue().empty()) continue;
    out += a.strName + "=" + std::string(a.CurrentValue()) + " ";
  }
  return out;
}

TEST(BlockCopy, CellCopiesAreEqualAndIndependent) {
  // A null "v" or "f" means that the copy must not have that child at all, which is not the same
  // as an empty text.
  const struct {
    const char* cell;
    const char* attrs;
    const char* v;
    const char* f;
    const char* fAttrs;
  } cases[] = {
      {"<c r='B2' s='3' t='s'><v>4</v></c>", "r=B2 s=3 t=s ", "4", nullptr, ""},
      {"<c r='B2' s='2' cm='1'><f t='shared' ref='B2:B5' si='0' ca='1'>A2*2</f><v>6</v></c>", "r=B2 s=2 cm=1 ",
       "6", "A2*2", "t=shared ref=B2:B5 si=0 ca=1 "},
      {"<c r='B2' t='str'><f>\"a\"&amp;A1</f><v>ax</v><extLst><ext uri='u'/></extLst></c>", "r=B2 t=str ", "ax",
       "\"a\"&A1", ""},
      {"<c r='B2' t='inlineStr'><is><t>rich</t></is></c>", "r=B2 t=inlineStr ", nullptr, nullptr, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cell);
    TestBook book;
    // Held by pointer so that the whole sheet can be destroyed before the copy is examined.
    auto ws = std::make_unique<TestWorksheet>(&book);
    ASSERT_TRUE(ws->LoadSheetData(std::string("<sheetData><row r='2'>") + k.cell + "</row></sheetData>"));
    // The column comes first, then the row, both from zero: 1, 1 is B2.
    CT_c* source = ws->sheetData->SelectCell(1, 1);
    ASSERT_NE(source, nullptr);
    CT_c copy;
    copy.CopyFrom(source);
    // Has to be read before the sheet is destroyed, as the source pointer is not valid after that.
    CXlsxCellValue before;
    source->GetCellValue(&before);
    const int32_t slots = source->GetChildSlotCount();
    ws.reset();  // the source tree is gone; the copy must not notice

    EXPECT_EQ(Attrs(copy), k.attrs);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.m_nCol, 1);
    EXPECT_EQ(copy.m_nRow, 1);
    EXPECT_EQ(copy.GetChildSlotCount(), slots);
    // Each copied child has to point to the copy; a parent pointer taken over from the source
    // would now lead to freed memory. The slots also cover children such as "extLst" that the
    // checks below don't look at.
    for (int32_t i = 0; i < copy.GetChildSlotCount(); ++i) EXPECT_EQ(copy.GetSlotElement(i)->GetParent(), &copy);
    if (k.v) {
      ASSERT_NE(copy.GetV(), nullptr);
      EXPECT_EQ(copy.GetV()->GetText(), k.v);
    } else {
      EXPECT_EQ(copy.GetV(), nullptr);
    }
    if (k.f) {
      ASSERT_NE(copy.GetF(), nullptr);
      EXPECT_EQ(copy.GetF()->GetText(), k.f);
      EXPECT_EQ(Attrs(*copy.GetF()), k.fAttrs);
      ASSERT_NE(copy.GetF()->GetFormulaCtrl(), nullptr);
    } else {
      EXPECT_EQ(copy.GetF(), nullptr);
    }
    if (std::string(k.cell).find("shared") != std::string::npos) {
      // The numbers derived from the attributes are copied too: si='0' gives index 0, and the
      // range B2:B5 ends in row 5, which is 4 counted from zero.
      EXPECT_EQ(copy.GetF()->m_nSharedIndex, 0);
      EXPECT_EQ(copy.GetF()->m_nRefEy, 4);
    }
    CXlsxCellValue after;
    copy.GetCellValue(&after);
    EXPECT_EQ(after.m_nType, before.m_nType);
    EXPECT_EQ(after.m_strValue, before.m_strValue);
    EXPECT_EQ(after.m_nXfNo, before.m_nXfNo);
  }
}

TEST(BlockCopy, CellsMadeFromASourceAreInTheirOwnPlaceAndChain) {
  TestBook book;
  TestWorksheet ws(&book);
  CXlsxCellValue f;
  f.m_nType = kCellValueFormulaNumber;
  f.m_strValue = "SUM(A1:A3)";
  f.m_dValue = 6;
  f.m_nXfNo = 4;
  ASSERT_EQ(ws.sheetData->WriteValue(1, 0, &f), 1);
  CT_c* source = ws.sheetData->SelectCell(1, 0);
  // Row 5 does not exist yet and is made because the second argument of GetRow is 1. The last
  // argument of CreateCell puts the new cell into the row, so column 3 of row 5 becomes D6.
  CT_c* made = ws.sheetData->GetRow(5, 1)->CreateCell(3, source, 1);
  ASSERT_EQ(made, ws.sheetData->SelectCell(3, 5));
  EXPECT_EQ(made->GetR(), "D6");
  // The style comes from the source, but the reference is the cell's own, not B1.
  EXPECT_EQ(Attrs(*made), "r=D6 s=4 ");
  // Both formula cells are in the calculation chain. Deleting B1 below takes out only its own
  // entry, and the source pointer must not be used after that.
  EXPECT_EQ(book.ChainCount(), 2);
  ws.sheetData->GetRow(0, 0)->DeleteCell(1);
  EXPECT_EQ(book.ChainCount(), 1);
  CXlsxCellValue back;
  made->GetCellValue(&back);
  // Written as a formula with a number, the cell reads back as a double, with the formula text in
  // m_strValue and the result in m_dValue.
  EXPECT_EQ(back.m_nType, kCellValueDouble);
  EXPECT_EQ(back.m_strValue, "SUM(A1:A3)");
  EXPECT_EQ(back.m_dValue, 6.0);
  // Not inserted: handed to the caller.
  std::unique_ptr<CT_c> detached;
  // With 0 as the third argument the cell stays out of the row and the caller owns it through the
  // last argument. Without that argument there is no one to take the cell, so the call gives null.
  CT_c* loose = ws.sheetData->GetRow(5, 0)->CreateCell(0, made, 0, &detached);
  EXPECT_EQ(loose, detached.get());
  EXPECT_EQ(ws.sheetData->SelectCell(0, 5), nullptr);
  EXPECT_EQ(ws.sheetData->GetRow(5, 0)->CreateCell(0, made, 0), nullptr);
}

TEST(BlockCopy, RowCopyTakesAttributesNotCells) {
  TestBook book;
  auto ws = std::make_unique<TestWorksheet>(&book);
  ASSERT_TRUE(ws->LoadSheetData(
      "<sheetData><row r='4' ht='20' customHeight='1' s='2' customFormat='1' x14ac:dyDescent='0.25' "
      "xmlns:x14ac='x'><c r='A4'><v>1</v></c></row></sheetData>"));
  CT_row* row = ws->sheetData->GetRow(3, 0);
  row->EditTexts().s = "5";  // changed after reading: the copy takes the current text
  CT_row copy;
  copy.CopyFrom(row);
  ws.reset();
  // The style is the edited 5, not the 2 that was read, and attributes outside the model, even the
  // namespace declaration, are carried along.
  EXPECT_EQ(Attrs(copy), "r=4 ht=20 customHeight=1 s=5 customFormat=1 x14ac:dyDescent=0.25 xmlns:x14ac=x ");
  EXPECT_EQ(copy.GetCellCount(), 0);
  EXPECT_EQ(copy.m_nRow, 3);
}

TEST(BlockCopy, TemplateRowGetsItsOwnNumber) {
  TestBook book;
  TestWorksheet ws(&book);
  ASSERT_TRUE(ws.LoadSheetData("<sheetData><row r='4' ht='20' customHeight='1'><c r='A4'><v>1</v></c></row></sheetData>"));
  // Row 9 counted from zero is written as r=10; the height comes from the template, but its cell
  // does not.
  CT_row* made = ws.sheetData->NewRow(9, ws.sheetData->GetRow(3, 0));
  EXPECT_EQ(Attrs(*made), "r=10 ht=20 customHeight=1 ");
  EXPECT_EQ(made->GetCellCount(), 0);
  // GetRowAt goes by position among the stored rows, not by row number: the new row is the second
  // one.
  EXPECT_EQ(ws.sheetData->GetRowAt(1), made);
}

TEST(BlockCopy, ColumnRangeCopy) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<col min='2' max='6' width='12.5' style='3' customWidth='1' hidden='1' foo='bar'/>"), 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  auto source = std::make_unique<CT_col>(&node, nullptr);
  CT_col copy;
  copy.CopyFrom(source.get());
  source.reset();
  EXPECT_EQ(Attrs(copy), "min=2 max=6 width=12.5 style=3 customWidth=1 hidden=1 foo=bar ");
  // The columns are counted from zero in the members: min 2 becomes 1 and max 6 becomes 5.
  EXPECT_EQ(copy.m_nFirstCol, 1);
  EXPECT_EQ(copy.m_nLastCol, 5);
  EXPECT_EQ(copy.m_strWidth, "12.5");
}

}  // namespace
}  // namespace Tabulo

namespace Tabulo {
namespace {

// A compact shared-string cell copies its index and t, with no "v" made in
// the copy or the source.
TEST(BlockCopy, NativeSharedStringCellCopiesItsIndex) {
  TestBook book;
  TabuloTest::TestWorksheet ws(&book);
  CXlsxCellValue text;
  text.m_nType = kCellValueString;
  text.m_strValue = "shared";
  ASSERT_EQ(ws.sheetData->WriteValue(0, 0, &text), 1);
  CT_c copy;
  copy.CopyFrom(ws.sheetData->SelectCell(0, 0));
  // The first string written to the new book has index 0, and the cell holds that index itself
  // instead of in a child element.
  EXPECT_EQ(copy.CompactInt(), 0);
  EXPECT_EQ(copy.GetT(), "s");
  EXPECT_TRUE(copy.ChildSlotsAsTheyStand().empty());
  EXPECT_EQ(Attrs(copy), "r=A1 t=s ");
  EXPECT_TRUE(ws.sheetData->SelectCell(0, 0)->ChildSlotsAsTheyStand().empty()) << "the source's element is not made";
}

}  // namespace
}  // namespace Tabulo
