// Choosing between a part's kept text and its document: a text the
// streamed reader refuses, or does not read to its end, gives no tree and is
// dropped from the reader, so that the part is read and written through its
// document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/OrvXml.h"
#include "framework/XmlDom.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/Worksheet.h"

namespace Tabulo {
namespace {

const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

TEST(StreamRead, SharedStringsTextReadOnlyWhenItReadsToItsEnd) {
  struct Case {
    std::string xml;
    bool fromText;
  };
  const Case cases[] = {
      {"<sst " + kNs + "><si><t>shown</t></si></sst>", true},
      {"<sst " + kNs + " a=\"<si><t>hidden</t></si>\"><si><t>shown</t></si></sst>", false},
      {"<sst " + kNs + "><si><t a=\"1\"b=\"2\">shown</t></si></sst>", false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><sst " + kNs + "><si><t>shown</t></si></sst>", false},
  };
  for (const Case& c : cases) {
    COrvXml reader;
    ASSERT_TRUE(reader.SetText(c.xml));
    std::unique_ptr<CT_sst> sst = CT_sst::FromText(reader);
    EXPECT_EQ(sst != nullptr, c.fromText) << c.xml;
    // Read from the text, the text is released; refused, it is dropped.
    EXPECT_EQ(reader.State(), c.fromText ? 2 : 0) << c.xml;
    if (sst) {
      ASSERT_EQ(sst->GetItemCount(), 1) << c.xml;
      EXPECT_EQ(static_cast<CT_si*>(sst->GetMainChild(0))->GetItemText(), "shown") << c.xml;
    }
  }
}

TEST(StreamRead, WorksheetTextReadOnlyWhenItReadsAsTheDocument) {
  struct Case {
    std::string xml;
    int state;  // of the reader after the worksheet was read
    int rows;   // of the sheet data
  };
  const std::string rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c></row>";
  const Case cases[] = {
      {"<worksheet " + kNs + "><sheetData>" + rows + "</sheetData></worksheet>", 2, 2},
      // The streamed reader would end the row's tag at the ">" of "<c>".
      {"<worksheet " + kNs + "><sheetData><row r=\"1\" x=\"<c>\"><c r=\"A1\"><v>1</v></c></row>"
       "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row></sheetData></worksheet>", 0, 2},
      {"<worksheet " + kNs + "><sheetPr a=\"<sheetData>\"/><sheetData>" + rows + "</sheetData></worksheet>", 0, 2},
      {"<worksheet " + kNs + "><sheetData>" + rows + "<row r=\"3\" b=\"<\"/></sheetData></worksheet>", 0, 3},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(c.xml), 0) << c.xml;
    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    COrvXml reader;
    ASSERT_TRUE(reader.SetText(c.xml));
    CT_worksheet sheet(&node, nullptr, &reader);
    EXPECT_EQ(reader.State(), c.state) << c.xml;
    // Every row, as the document reads them.
    ASSERT_NE(sheet.m_pSheetData, nullptr) << c.xml;
    EXPECT_EQ(sheet.m_pSheetData->GetRowCount(), c.rows) << c.xml;
  }

  // No sheet data is read from the text of a prefixed worksheet: its text
  // is dropped too.
  const std::string prefixed =
      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
      "<x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>";
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(prefixed), 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  COrvXml reader;
  ASSERT_TRUE(reader.SetText(prefixed));
  CT_worksheet sheet(&node, nullptr, &reader);
  EXPECT_EQ(reader.State(), 0);
  EXPECT_GE(sheet.FindChildSlot("x:sheetData"), 0);
}

}  // namespace
}  // namespace Tabulo
