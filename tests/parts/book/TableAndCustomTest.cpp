/*
 * Loads small table and custom property parts from text, checks the members they are read into,
 * and compares the written document with the expected XML. Two builder functions wrap a test's
 * content in the right root element, and TypedPart keeps the parsed document together with its
 * typed root. The table tests empty the root before writing, so the children have to come from the
 * objects. The custom property test writes over the loaded document, since it also checks that an
 * unmarked part is left alone. An empty result from XmlDifference means no difference.
 */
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

// The attributes are added directly behind "ref", so a non-empty string has to begin with a space.
// Nothing is escaped: both arguments must already be valid XML.
std::string Table(const std::string& attributes, const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" name=\"T1\" "
         "displayName=\"T1\" ref=\"A1:C5\"" +
         attributes + ">" + content + "</table>";
}

// The column ids 1, 2 and 5 have a gap on purpose: a reader or writer that numbered columns by
// position would give 3 for the last one and be noticed.
const std::string kColumns =
    "<autoFilter ref=\"A1:C5\"><filterColumn colId=\"0\"/></autoFilter>"
    "<tableColumns count=\"3\"><tableColumn id=\"1\" name=\"A\"><totalsRowFormula>SUBTOTAL(109,[A])</totalsRowFormula>"
    "</tableColumn><tableColumn id=\"2\" name=\"B\" dataDxfId=\"0\"><calculatedColumnFormula>T1[[#This Row],[A]]*2"
    "</calculatedColumnFormula></tableColumn><tableColumn id=\"5\" name=\"C\"/></tableColumns>"
    "<tableStyleInfo name=\"TableStyleMedium9\" showRowStripes=\"1\"/>";

// The sheet model's write-back: the root's children removed, the tree written.
std::string Rewrite(TypedPart<CT_table>& part) {
  // Without this, children left over from loading could hide an element that the objects fail to
  // write. The root's own attributes stay.
  CXlsxNodeList(&part.doc, part.doc.DocumentElement()).RemoveChild(std::nullopt);
  return part.Write();
}

TEST(TableParts, ReadWithDefaultsAndWrittenBackWithColumnFormulas) {
  TypedPart<CT_table> part;
  ASSERT_TRUE(part.Load(Table("", kColumns)));
  CT_table& table = *part.root;
  // Neither attribute is in the text, so these are defaults. The comparison at the end still
  // expects the source text without them.
  EXPECT_EQ(table.m_strHeaderRowCount, "1");
  EXPECT_EQ(table.m_strTotalsRowCount, "0");
  ASSERT_NE(table.m_pAutoFilter, nullptr);
  ASSERT_NE(table.m_pTableColumns, nullptr);
  EXPECT_EQ(table.m_pTableColumns->GetColumn(2)->m_strId, "5");
  EXPECT_EQ(TabuloTest::XmlDifference(Table("", kColumns), Rewrite(part)), "");
}

TEST(TableParts, GivenAttributesAndColumnsAreReadIntoTheirMembers) {
  TypedPart<CT_table> part;
  // The values differ from the defaults, header rows 0 instead of 1 and totals rows 2 instead of
  // 0, so a default can't pass for a value that was read.
  const std::string xml = Table(" totalsRowShown=\"1\" headerRowCount=\"0\" totalsRowCount=\"2\"", kColumns);
  ASSERT_TRUE(part.Load(xml));
  CT_table& table = *part.root;
  EXPECT_EQ(table.m_strId, "1");
  EXPECT_EQ(table.m_strDisplayName, "T1");
  EXPECT_EQ(table.m_strRef, "A1:C5");
  EXPECT_EQ(table.m_strTotalsRowShown, "1");
  EXPECT_EQ(table.m_strHeaderRowCount, "0");
  EXPECT_EQ(table.m_strTotalsRowCount, "2");
  ASSERT_TRUE(table.m_pAutoFilter && table.m_pTableColumns);
  EXPECT_EQ(table.m_pAutoFilter->m_strRef, "A1:C5");
  EXPECT_EQ(table.m_pTableColumns->m_strCount, "3");
  ASSERT_EQ(table.m_pTableColumns->GetColumnCount(), 3);
  const char* const ids[] = {"1", "2", "5"};
  const char* const names[] = {"A", "B", "C"};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(table.m_pTableColumns->GetColumn(k)->m_strId, ids[k]);
    EXPECT_EQ(table.m_pTableColumns->GetColumn(k)->m_strName, names[k]);
  }
  EXPECT_EQ(TabuloTest::XmlDifference(xml, Rewrite(part)), "");
}

// The "vt" prefix is declared here because the typed values inside the properties use it.
std::string Custom(const std::string& properties) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">" +
         properties + "</Properties>";
}

TEST(CustomProperties, TypedValuesAndCarriedContent) {
  // The first property has a typed value next to an attribute and a child outside the model. The
  // second has only a child that is no typed value, so its type and value are read as empty.
  const std::string properties =
      "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Client\" odd=\"o\">"
      "<vt:lpwstr>abc</vt:lpwstr><note>n</note></property><!-- between -->"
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
  // Never changed: the part is left as loaded, with the comment between
  // the properties that a rewrite would drop.
  const std::string loaded = part.doc.Serialize();
  // Shows that serializing keeps comments, without which the next comparison would not prove that
  // the part was left alone.
  ASSERT_NE(loaded.find("<!-- between -->"), std::string::npos);
  EXPECT_EQ(part.Write(), loaded);
  // A changed property is written from its members; the rest as read.
  client->m_strType = "vt:i4";
  client->m_strValue = "42";
  // Setting the members is not enough: as the write above shows, an unmarked part stays as loaded.
  // The second property is marked without a change, to show that its unknown child survives a
  // rewrite.
  client->SetModify();
  other->SetModify();
  std::string expected = properties;
  // 26 is the length of the replaced element: 11 for the opening tag, 3 for "abc" and 12 for the
  // closing tag. The comment remains in the expected text because XmlDifference does not count
  // comments.
  expected.replace(expected.find("<vt:lpwstr>abc</vt:lpwstr>"), 26, "<vt:i4>42</vt:i4>");
  EXPECT_EQ(TabuloTest::XmlDifference(Custom(expected), part.Write()), "");
}

}  // namespace
}  // namespace Tabulo
