#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/sheet/SheetData.h"
#include "SheetTestUtil.h"

namespace Tabulo {
namespace {

using TabuloTest::Body;
using TabuloTest::ReadPart;
using TabuloTest::ReadWorksheet;

const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

std::string Sheet(const std::string& rows) { return std::string(kHead) + "<sheetData>" + rows + "</sheetData></worksheet>"; }

// The sheet data read from text, or an assertion failure.
struct TextSheet {
  ReadPart part;
  explicit TextSheet(const std::string& rows, bool fromText = true) {
    EXPECT_TRUE(ReadWorksheet(Sheet(rows), fromText, part));
    EXPECT_NE(part.sheetData, nullptr);
  }
  CT_sheetData& data() { return *part.sheetData; }
  CT_c* cell(int32_t row, int32_t index) { return data().GetRowAt(row)->GetCellAt(index); }
  std::string text() { return Body(TabuloTest::WriteText(part)); }
};

TEST(SheetDataText, CompactValueForNumberTexts) {
  enum Form { kElement, kInt, kText };
  struct Case {
    const char* cell;
    Form form;
    const char* value;  // the text the value element holds
    size_t slots;       // slots made while the value is compact
  } cases[] = {
      {"<c r=\"A1\"><v>42</v></c>", kInt, "42", 0},
      {"<c r=\"A1\" t=\"n\"><v>-17</v></c>", kInt, "-17", 0},
      {"<c r=\"A1\" t=\"s\"><v>7</v></c>", kInt, "7", 0},
      {"<c r=\"A1\"><v>123456789012345678</v></c>", kInt, "123456789012345678", 0},
      {"<c r=\"A1\"><v>1234567890123456789</v></c>", kElement, "1234567890123456789", 0},  // 19 digits
      {"<c r=\"A1\"><v>3.5</v></c>", kText, "3.5", 0},
      {"<c r=\"A1\"><v>1E+20</v></c>", kText, "1E+20", 0},
      {"<c r=\"A1\"><v>-1.2345678901e-5</v></c>", kText, "-1.2345678901e-5", 0},  // sixteen characters
      {"<c r=\"A1\"><v>0.10000000000000001</v></c>", kElement, "0.10000000000000001", 0},
      {"<c r=\"A1\"><v>007</v></c>", kText, "007", 0},  // kept as written
      {"<c r=\"A1\"><v>+5</v></c>", kText, "+5", 0},
      {"<c r=\"A1\"><v>-0</v></c>", kText, "-0", 0},
      {"<c r=\"A1\" t=\"str\"><v>007</v></c>", kText, "007", 0},
      {"<c r=\"A1\" t=\"str\"><v>text</v></c>", kElement, "text", 0},
      {"<c r=\"A1\" t=\"inlineStr\"><v>7</v></c>", kElement, "7", 0},
      {"<c r=\"A1\" t=\"b\"><v>1</v></c>", kInt, "1", 0},
      {"<c r=\"A1\" t=\"d\"><v>2024-01-31</v></c>", kText, "2024-01-31", 0},
      {"<c r=\"A1\" t=\"x\"><v>1</v></c>", kElement, "1", 0},  // a type the class does not know
      {"<c r=\"A1\"><f>1+1</f><v>2</v></c>", kInt, "2", 1},   // after the formula
      {"<c r=\"A1\"><v>2</v><f>1+1</f></c>", kElement, "2", 0},  // a child after it: elements
      {"<c r=\"A1\"><v a=\"1\">2</v></c>", kElement, "2", 0},
      {"<c r=\"A1\"><v/></c>", kElement, "", 0},
  };
  for (const Case& c : cases) {
    TextSheet sheet(std::string("<row r=\"1\">") + c.cell + "</row>");
    CT_c* cell = sheet.cell(0, 0);
    ASSERT_NE(cell, nullptr) << c.cell;
    const std::string written = sheet.text();
    // Whatever the form, the text comes back as it was.
    EXPECT_NE(written.find(std::string("<row r=\"1\">") + c.cell), std::string::npos) << c.cell << "\n" << written;
    EXPECT_EQ(cell->HasCompactValue(), c.form != kElement) << c.cell;
    EXPECT_EQ(cell->CompactInt().has_value(), c.form == kInt) << c.cell;
    if (c.form != kElement) {
      EXPECT_EQ(cell->ChildSlotsAsTheyStand().size(), c.slots) << c.cell;
      char text[CT_c::kCompactValueCapacity];
      EXPECT_EQ(std::string(text, cell->CompactValueChars(text)), c.value) << c.cell;
    }
    // Asked for, the element is made with the same text, and written alike.
    ASSERT_NE(cell->GetV(), nullptr) << c.cell;
    EXPECT_EQ(cell->GetV()->GetText(), c.value) << c.cell;
    EXPECT_FALSE(cell->HasCompactValue()) << c.cell;
    EXPECT_EQ(sheet.text(), written) << c.cell;
  }
}

TEST(SheetDataText, PositionsFromReferencesAndFromThePreviousElement) {
  // Omitted and invalid references follow the previous row or cell.
  TextSheet sheet(
      "<row><c><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"C5\"><v>2</v></c><c><v>3</v></c><c r=\"Q\"><v>4</v></c></row>"
      "<row><c r=\"A6\"/></row>"
      "<row r=\"0\"><c r=\"B7\"/></row>"
      "<row r=\"abc\"><c r=\"ZZZZ9\"/></row>");
  CT_sheetData& data = sheet.data();
  ASSERT_EQ(data.GetRowCount(), 5);
  const int32_t rows[] = {0, 4, 5, 6, 7};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(data.GetRowAt(i)->m_nRow, rows[i]) << i;
  EXPECT_EQ(sheet.cell(0, 0)->m_nCol, 0);
  EXPECT_EQ(sheet.cell(1, 0)->m_nCol, 2);
  EXPECT_EQ(sheet.cell(1, 1)->m_nCol, 3);
  EXPECT_EQ(sheet.cell(1, 2)->m_nCol, 4);  // "Q" is no cell reference
  EXPECT_EQ(sheet.cell(1, 2)->GetR(), "E5");
  EXPECT_EQ(data.GetRowAt(3)->GetR(), "7");  // "0" is no row number
  EXPECT_EQ(data.GetRowAt(4)->GetR(), "8");
  EXPECT_EQ(sheet.cell(4, 0)->GetR(), "A8");
  // The omitted references stay omitted in the text.
  EXPECT_NE(sheet.text().find("<sheetData><row><c><v>1</v></c></row>"), std::string::npos) << sheet.text();
}

TEST(SheetDataText, OutOfOrderAndDuplicateRowsAndCellsAreOrdered) {
  for (bool fromText : {true, false}) {
    TextSheet sheet(
        "<row r=\"3\" ht=\"20\"><c r=\"C3\"><v>1</v></c><c r=\"A3\"><v>2</v></c></row>"
        "<row r=\"1\"><c r=\"B1\"><v>3</v></c><c r=\"B1\"><v>4</v></c></row>"
        "<row r=\"3\" ht=\"30\"><c r=\"B3\"><v>5</v></c><c r=\"C3\"><v>6</v></c></row>",
        fromText);
    EXPECT_EQ(sheet.text(),
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"1\"><c r=\"B1\"><v>4</v></c></row>"
              "<row r=\"3\" ht=\"20\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><v>5</v></c><c r=\"C3\"><v>6</v></c></row>"
              "</sheetData></worksheet>")
        << (fromText ? "text" : "document");
    // Binary search finds every cell.
    CT_row* row = sheet.data().GetRowAt(1);
    for (int32_t col = 0; col < 3; ++col) {
      CT_c key;
      key.m_nCol = col;
      EXPECT_EQ(row->SearchMainChild(&key, 0), col);
    }
  }
}

TEST(SheetDataText, PrefixedSheetDataIsReadFromTheDocument) {
  const std::string xml =
      "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>5</x:v></x:c></x:row></x:sheetData></x:worksheet>";
  ReadPart part;
  ASSERT_TRUE(ReadWorksheet(xml, true, part));
  ASSERT_NE(part.sheetData, nullptr);
  EXPECT_EQ(part.sheetData->GetName(), "x:sheetData");
  // The text that gave no cells is not kept: the part is left to its
  // document, whose texts the text writer would take for decoded ones.
  EXPECT_EQ(part.reader.State(), 0);
  EXPECT_TRUE(part.reader.Text().empty());
  EXPECT_NE(Body(TabuloTest::WriteText(part)).find("<x:row r=\"1\"><x:c r=\"A1\"><x:v>5</x:v></x:c></x:row>"),
            std::string::npos);
  // Without a document either, the sheet data is empty rather than absent.
  COrvXml reader;
  reader.SetText(xml);
  auto empty = CT_sheetData::FromPart(&reader, nullptr, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetName(), "sheetData");
  EXPECT_EQ(empty->GetRowCount(), 0);
  EXPECT_EQ(reader.State(), 0);
}

TEST(SheetDataText, SharedFormulaGroupsAreKeptByIndex) {
  for (bool fromText : {true, false}) {
    TextSheet sheet(
        "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" ref=\"B2:B9\" si=\"3\">A2*2</f><v>2</v></c>"
        "<c r=\"C2\"><f t=\"shared\" si=\"5\">A2</f></c>"
        "<c r=\"D2\"><f t=\"shared\" ref=\"D2:D3\" si=\"2000000000\">A2</f></c>"
        "<c r=\"E2\"><f t=\"shared\" ref=\"nonsense\" si=\"7\">A2</f></c></row>",
        fromText);
    CT_sheetData& data = sheet.data();
    EXPECT_EQ(data.GetMaxSharedIndex(), 2000000000);
    ASSERT_EQ(data.SharedFormulas().size(), 2u);
    ASSERT_NE(data.GetSharedFormula(3), nullptr);
    EXPECT_EQ(data.GetSharedFormula(3)->GetText(), "A2*2");
    EXPECT_EQ(data.GetSharedFormula(3)->m_nRefEy, 8);
    EXPECT_EQ(data.GetSharedFormula(5), nullptr);  // no ref
    EXPECT_EQ(data.GetSharedFormula(7), nullptr);  // ref does not parse
    // A master that goes leaves the map.
    CT_row* row = data.GetRowAt(0);
    ASSERT_TRUE(row->DeleteMainChildren(0, 1));
    EXPECT_EQ(data.GetSharedFormula(3), nullptr);
    EXPECT_EQ(data.SharedFormulas().size(), 1u);
  }
}

TEST(SheetDataText, DeepContentEndsTheReadWithoutHarm) {
  // Deeper than any document parse allows: the text reader stops at its
  // depth cap, and a reading that ended part way keeps nothing.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<x>";
  const std::string text =
      Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>" + deep +
            "</is></c></row>");
  COrvXml reader;
  reader.SetText(text);
  CT_sheetData data(reader, nullptr);
  EXPECT_EQ(data.GetRowCount(), 0);
  reader.SetText(text);
  auto fromPart = CT_sheetData::FromPart(&reader, nullptr, nullptr);
  ASSERT_NE(fromPart, nullptr);
  EXPECT_EQ(fromPart->GetRowCount(), 0);
  EXPECT_EQ(reader.State(), 0);  // the part is left to its document
}

TEST(SheetDataText, CarriedContentAndEscapesComeBack) {
  const std::string rows =
      "<row r=\"1\" spans=\"1:9\" x14ac:dyDescent=\"0.25\">"
      "<c r=\"B1\" s=\"3\" cm=\"1\"><f aca=\"0\" ca=\"1\">A1&amp;&quot;x&quot;</f><v>a&lt;b</v></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a_x0001_b </t></is></c>"
      "<c r=\"E1\"><extLst><ext uri=\"u\"/></extLst></c></row>";
  TextSheet sheet(rows);
  // Spans follow the cells: columns 2 to 5.
  EXPECT_EQ(sheet.text(),
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
            "<row r=\"1\" spans=\"2:5\" x14ac:dyDescent=\"0.25\">"
            "<c r=\"B1\" s=\"3\" cm=\"1\"><f aca=\"0\" ca=\"1\">A1&amp;&quot;x&quot;</f><v>a&lt;b</v></c>"
            "<c r=\"D1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a_x0001_b </t></is></c>"
            "<c r=\"E1\"><extLst><ext uri=\"u\"/></extLst></c></row></sheetData></worksheet>");
  CT_c* inlineCell = sheet.cell(0, 1);
  EXPECT_EQ(inlineCell->GetSlotElement(0)->GetSlotElement(0)->GetText(), " a\x01" "b ");
}

// Cells and rows kept in their fields (attributes only r, s, t and r,
// spans in the writers' form) against every other form: whatever path the
// tree takes, the attributes and the written document are those of the
// tree read through the document.
TEST(SheetDataText, FieldFormEqualsTheDocumentRead) {
  const char* rows[] = {
      "<row r=\"1\" spans=\"1:3\"><c r=\"A1\" s=\"3\" t=\"s\"><v>12</v></c><c r=\"B1\"><v>2.5</v></c>"
      "<c r=\"C1\" t=\"n\"><v>-4</v></c></row>",
      "<row r=\"2\"><c r=\"A2\" s=\"0\"/><c r=\"B2\" t=\"str\"><v>007</v></c><c r=\"C2\" t=\"b\"><v>1</v></c></row>",
      "<row spans=\"2:2\" r=\"3\"><c t=\"s\" r=\"B3\"><v>1</v></c></row>",                 // other order
      "<row r=\"4\" ht=\"15\"><c r=\"$A$4\"><v>1</v></c><c r=\"b4\" s=\"07\"><v>2</v></c></row>",  // other forms
      "<row r=\"5\"><c r=\"A5\" t=\"x\" s=\"\"><v>1</v></c><c r=\"B5\" cm=\"1\"><v>3</v></c></row>",
      "<row r=\"6\"><c r=\"A6\"><v>1</v><extLst/></c><c r=\"B6\"><f>A6</f><v>1</v></c></row>",
      "<row><c><v>9</v></c></row>",
  };
  for (const char* row : rows) {
    TextSheet text(row, true);
    TextSheet document(row, false);
    ASSERT_EQ(text.data().GetRowCount(), document.data().GetRowCount()) << row;
    for (int32_t r = 0; r < text.data().GetRowCount(); ++r) {
      CT_row* a = text.data().GetRowAt(r);
      CT_row* b = document.data().GetRowAt(r);
      ASSERT_EQ(a->GetCellCount(), b->GetCellCount()) << row;
      auto same = [&](const CXlsxBase& x, const CXlsxBase& y) {
        ASSERT_EQ(x.Attributes().size(), y.Attributes().size()) << row;
        for (size_t i = 0; i < x.Attributes().size(); ++i) {
          EXPECT_EQ(x.Attributes()[i].strName, y.Attributes()[i].strName) << row;
          EXPECT_EQ(x.Attributes()[i].CurrentValue(), y.Attributes()[i].CurrentValue()) << row;
        }
      };
      for (int32_t c = 0; c < a->GetCellCount(); ++c) {
        EXPECT_EQ(a->GetCellAt(c)->m_nStyle, b->GetCellAt(c)->m_nStyle) << row;
        EXPECT_EQ(a->GetCellAt(c)->m_nType, b->GetCellAt(c)->m_nType) << row;
        EXPECT_EQ(a->GetCellAt(c)->GetR(), b->GetCellAt(c)->GetR()) << row;
      }
      // Through the document writer (which asks for the entries).
      for (TextSheet* sheet : {&text, &document}) {
        sheet->part.root->SetModify();
        DOMPARAM_t param = MakeDomParam(&sheet->part.doc);
        ASSERT_EQ(sheet->part.root->SetRootElementData(&param, nullptr), 1) << row;
      }
      EXPECT_EQ(text.part.doc.Serialize(), document.part.doc.Serialize()) << row;
      same(*a, *b);
      for (int32_t c = 0; c < a->GetCellCount(); ++c) same(*a->GetCellAt(c), *b->GetCellAt(c));
    }
    // Once the entries are made, the text writer gives what it gave before.
    TextSheet fresh(row, true);
    const std::string before = fresh.text();
    for (int32_t r = 0; r < fresh.data().GetRowCount(); ++r) {
      fresh.data().GetRowAt(r)->Attributes();
      for (int32_t c = 0; c < fresh.data().GetRowAt(r)->GetCellCount(); ++c) fresh.cell(r, c)->Attributes();
    }
    EXPECT_EQ(fresh.text(), before) << row;
  }
}

TEST(SheetDataText, FieldFormCellsAndRowsTakeChanges) {
  TextSheet sheet("<row r=\"1\" spans=\"1:1\"><c r=\"A1\" s=\"2\"><v>5</v></c></row>");
  CT_row* row = sheet.data().GetRowAt(0);
  CT_c* cell = sheet.cell(0, 0);
  EXPECT_TRUE(cell->HasPendingAttributes());
  EXPECT_TRUE(row->HasPendingAttributes());
  // A change through the entries is written, and the native value stays.
  row->EditTexts().ht = "20";
  row->AddAttribute("ht", "20", &row->EditTexts().ht);
  cell->AddAttribute("t", "s");
  cell->DeleteAttribute("s");
  EXPECT_FALSE(cell->HasPendingAttributes());
  EXPECT_EQ(sheet.text(),
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
            "<row r=\"1\" spans=\"1:1\" ht=\"20\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>");
}

}  // namespace
}  // namespace Tabulo
