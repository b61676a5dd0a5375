#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "parts/book/BookPartsSupport.h"
#include "parts/book/CustomProperties.h"
#include "parts/book/Table.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

std::string Table(const std::string& attributes, const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" name=\"T1\" "
         "displayName=\"T1\" ref=\"A1:C5\"" +
         attributes + ">" + content + "</table>";
}

const std::string kColumns =
    "<autoFilter ref=\"A1:C5\"><filterColumn colId=\"0\"/></autoFilter>"
    "<tableColumns count=\"3\"><tableColumn id=\"1\" name=\"A\"><totalsRowFormula>SUBTOTAL(109,[A])</totalsRowFormula>"
    "</tableColumn><tableColumn id=\"2\" name=\"B\" dataDxfId=\"0\"><calculatedColumnFormula>T1[[#This Row],[A]]*2"
    "</calculatedColumnFormula></tableColumn><tableColumn id=\"5\" name=\"C\"/></tableColumns>"
    "<tableStyleInfo name=\"TableStyleMedium9\" showRowStripes=\"1\"/>";

// The sheet model's write-back: the root's children removed, the tree written.
std::string Rewrite(TypedPart<CT_table>& part) {
  CXlsxNodeList(&part.doc, part.doc.DocumentElement()).RemoveChild(std::nullopt);
  return part.Write();
}

TEST(TableParts, ReadWithDefaultsAndWrittenBackWithColumnFormulas) {
  TypedPart<CT_table> part;
  ASSERT_TRUE(part.Load(Table("", kColumns)));
  CT_table& table = *part.root;
  EXPECT_EQ(table.m_strHeaderRowCount, "1");
  EXPECT_EQ(table.m_strTotalsRowCount, "0");
  ASSERT_NE(table.m_pAutoFilter, nullptr);
  ASSERT_NE(table.m_pTableColumns, nullptr);
  EXPECT_EQ(table.m_pTableColumns->GetColumn(2)->m_strId, "5");
  EXPECT_EQ(TabuloTest::XmlDifference(Table("", kColumns), Rewrite(part)), "");
}

TEST(TableParts, RangeAndColumnEditsAsTheSheetModelMakesThem) {
  TypedPart<CT_table> part;
  ASSERT_TRUE(part.Load(Table(" headerRowCount=\"0\"", kColumns)));
  CT_table& table = *part.root;
  EXPECT_EQ(table.m_strHeaderRowCount, "0");
  table.m_strRef = "A1:D5";
  table.m_pAutoFilter->m_strRef = "A1:D5";
  // The middle column deleted, then one added at the end.
  CT_tableColumns& columns = *table.m_pTableColumns;
  ASSERT_TRUE(columns.DeleteMainChildren(1, 1));
  auto added = std::make_unique<CT_tableColumn>();
  added->SetParent(&columns, "tableColumn");
  added->m_strId = "6";
  added->m_strName = "D";
  added->AddAttribute("id", added->m_strId, &added->m_strId);
  added->AddAttribute("name", added->m_strName, &added->m_strName);
  columns.InsertMainChild(std::move(added), -1);
  columns.m_strCount = "3";
  EXPECT_EQ(TabuloTest::XmlDifference(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" name=\"T1\" "
                "displayName=\"T1\" ref=\"A1:D5\" headerRowCount=\"0\">"
                "<autoFilter ref=\"A1:D5\"><filterColumn colId=\"0\"/></autoFilter>"
                "<tableColumns count=\"3\"><tableColumn id=\"1\" name=\"A\"><totalsRowFormula>SUBTOTAL(109,[A])"
                "</totalsRowFormula></tableColumn><tableColumn id=\"5\" name=\"C\"/><tableColumn id=\"6\" name=\"D\"/>"
                "</tableColumns><tableStyleInfo name=\"TableStyleMedium9\" showRowStripes=\"1\"/></table>",
                Rewrite(part)),
            "");
}

std::string Custom(const std::string& properties) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">" +
         properties + "</Properties>";
}

TEST(CustomProperties, TypedValuesAndCarriedContent) {
  const std::string properties =
      "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Client\" odd=\"o\">"
      "<vt:lpwstr>abc</vt:lpwstr><note>n</note></property>"
      "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"3\" name=\"Other\"><x>1</x></property>";
  TypedPart<CT_Properties> part;
  ASSERT_TRUE(part.Load(Custom(properties)));
  ASSERT_EQ(part.root->GetPropertyCount(), 2);
  CT_property* client = part.root->GetProperty(0);
  EXPECT_EQ(client->m_strName, "Client");
  EXPECT_EQ(client->m_strType, "vt:lpwstr");
  EXPECT_EQ(client->m_strValue, "abc");
  CT_property* other = part.root->GetProperty(1);
  EXPECT_EQ(other->m_strType, "");
  EXPECT_EQ(other->m_strValue, "");
  // Never changed: the part is left as loaded.
  EXPECT_EQ(TabuloTest::XmlDifference(Custom(properties), part.Write()), "");
  // A changed property is written from its members; the rest as read.
  client->m_strType = "vt:i4";
  client->m_strValue = "42";
  client->SetModify();
  other->SetModify();
  std::string expected = properties;
  expected.replace(expected.find("<vt:lpwstr>abc</vt:lpwstr>"), 26, "<vt:i4>42</vt:i4>");
  EXPECT_EQ(TabuloTest::XmlDifference(Custom(expected), part.Write()), "");
}

}  // namespace
}  // namespace Tabulo
