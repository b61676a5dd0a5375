// Every relationships, content types, workbook, custom properties and table
// part of the fixtures, read into the typed classes, marked modified and
// written back, is XML-equivalent to the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "parts/book/ContentTypes.h"
#include "parts/book/CustomProperties.h"
#include "parts/book/Relationships.h"
#include "parts/book/Table.h"
#include "parts/book/Workbook.h"
#include "parts/book/BookPartsSupport.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

std::string RootLocalName(const std::string& xml) {
  CXmlDocument doc;
  if (doc.Parse(xml) != 0) return std::string();
  std::string name = ToPugi(doc.DocumentElement()).name();
  size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The content types part as the writer lays it out on purpose: every
// "Default" (and unrecognised child) before every "Override".
std::string DefaultsFirst(const std::string& xml) {
  CXmlDocument doc;
  if (doc.Parse(xml) != 0) return xml;
  pugi::xml_node root = ToPugi(doc.DocumentElement());
  std::vector<pugi::xml_node> overrides;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "Override") overrides.push_back(n);
  }
  for (pugi::xml_node n : overrides) root.append_move(n);
  return doc.Serialize();
}

template <class Root>
std::string RewriteRoot(const std::string& xml) {
  TypedPart<Root> part;
  if (!part.Load(xml)) return std::string();
  part.root->SetModify();
  return part.Write();
}

// The workbook as the book model saves it: the four rewritable children
// marked modified, every defined name analysed against the book's sheets.
std::string RewriteWorkbook(const std::string& xml, std::string* namesDifference) {
  TypedPart<CT_workbook> part;
  if (!part.Load(xml)) return std::string();
  CT_workbook& wb = *part.root;
  TabuloTest::SheetNamesBook sheets;
  wb.m_pBook = &sheets.book;
  if (wb.m_pSheets) {
    for (int32_t i = 0; i < wb.m_pSheets->GetSheetCount(); ++i) {
      sheets.sheets[wb.m_pSheets->GetSheet(i)->m_nSheetNo] = wb.m_pSheets->GetSheet(i)->m_strName;
    }
  }
  if (CT_definedNames* names = wb.m_pDefinedNames) {
    std::vector<std::string> before;
    for (int32_t i = 0; i < names->GetDefinedNameCount(); ++i) {
      CT_definedName* name = names->GetDefinedName(i);
      name->m_formula->AnalysString(name->GetText(), nullptr, &sheets.book);
      before.push_back(name->GetText());
    }
    // Every reference re-pointed to its (unchanged) sheet: the texts are
    // rebuilt from the analysis and must come out as they went in.
    for (const auto& [id, unused] : sheets.sheets) names->MarkSheet(id);
    names->MarkSheet(-1);
    for (int32_t i = 0; i < names->GetDefinedNameCount(); ++i) {
      if (names->GetDefinedName(i)->GetText() != before[static_cast<size_t>(i)] && namesDifference->empty()) {
        *namesDifference = "name rebuilt as " + names->GetDefinedName(i)->GetText() + " from " +
                           before[static_cast<size_t>(i)];
      }
    }
  }
  for (CXlsxBase* child : std::vector<CXlsxBase*>{wb.m_pSheets, wb.m_pDefinedNames, wb.m_pBookViews, wb.m_pCalcPr}) {
    if (child) child->SetModify();
  }
  EXPECT_EQ(wb.SaveModifiedChildren(&part.param), 1);
  return part.doc.Serialize();
}

TEST(BookPartsFixtures, TypedRoundTripIsEquivalent) {
  TabuloTest::FixtureParts walk;
  ASSERT_FALSE(walk.Packages().empty());
  int failures = 0;
  int workbooks = 0, relationships = 0, contentTypes = 0, customs = 0, tables = 0;
  for (const auto& [package, entry] : walk) {
    const std::string root = RootLocalName(entry.data);
    std::string written;
    std::string expected = entry.data;
    std::string namesDifference;
    if (root == "Relationships") {
      written = RewriteRoot<CT_Relationships>(entry.data);
      ++relationships;
    } else if (root == "Types") {
      written = RewriteRoot<CT_Types>(entry.data);
      expected = DefaultsFirst(entry.data);
      ++contentTypes;
    } else if (root == "workbook") {
      written = RewriteWorkbook(entry.data, &namesDifference);
      ++workbooks;
    } else if (root == "Properties" && entry.name == "docProps/custom.xml") {
      written = RewriteRoot<CT_Properties>(entry.data);
      ++customs;
    } else if (root == "table") {
      TypedPart<CT_table> part;
      ASSERT_TRUE(part.Load(entry.data));
      // The sheet model's write-back: every child removed, then the tree.
      CXlsxNodeList(&part.doc, part.doc.DocumentElement()).RemoveChild(std::nullopt);
      written = part.Write();
      ++tables;
    } else {
      continue;
    }
    std::string difference = TabuloTest::XmlDifference(expected, written);
    if (difference.empty()) difference = namesDifference;
    if (!difference.empty() && ++failures <= 20) {
      ADD_FAILURE() << package << " " << entry.name << ": " << difference;
    }
  }
  EXPECT_EQ(failures, 0);
  // Every kind of part was met.
  EXPECT_GT(workbooks, 0);
  EXPECT_GT(relationships, workbooks);
  EXPECT_GT(contentTypes, 0);
  EXPECT_GT(customs, 0);
  EXPECT_GT(tables, 0);
}

}  // namespace
}  // namespace Tabulo

namespace Tabulo {
namespace {

// No node, or elements without the attributes the classes model: nothing
// crashes, the readers answer 0 for a missing node, and the members stay
// empty.
TEST(BookPartsFixtures, MissingNodesAndBareElements) {
  EXPECT_EQ(CT_workbook(nullptr, nullptr).m_pSheets, nullptr);
  EXPECT_EQ(CT_Relationships(nullptr, nullptr).GetRelationshipCount(), 0);
  EXPECT_EQ(CT_Types(nullptr, nullptr).GetOverrideCount(), 0);
  EXPECT_EQ(CT_Properties(nullptr, nullptr).GetPropertyCount(), 0);
  EXPECT_EQ(CT_table(nullptr, nullptr).m_pTableColumns, nullptr);
  EXPECT_EQ(CT_definedNames(nullptr, nullptr).GetDefinedNameCount(), 0);

  TypedPart<CT_workbook> wb;
  ASSERT_TRUE(wb.Load("<workbook><sheets><sheet/></sheets><definedNames><definedName/><definedName>x</definedName>"
                      "</definedNames></workbook>"));
  EXPECT_EQ(wb.root->m_pSheets->GetSheet(0)->m_nSheetNo, -1);
  EXPECT_EQ(wb.root->m_pSheets->FindSheet(""), nullptr);
  CDefinedNameKey key;
  EXPECT_EQ(wb.root->m_pDefinedNames->SearchDefinedNameNo(&key), -1);
  EXPECT_EQ(wb.root->m_pDefinedNames->GetIndex().size(), 2u);
  EXPECT_EQ(wb.root->SaveModifiedChildren(nullptr), 0);
}

}  // namespace
}  // namespace Tabulo
