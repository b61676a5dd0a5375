/*
 * Builds a one-sheet package in memory as a list of part names and texts, starting from the
 * new-package templates, and zips it as the last step. Content types and relationships are filled
 * in before the workbook, whose sheet entry needs a relationship id made there. The worksheet is
 * streamed through a temporary file, while the other edited parts are serialised from their
 * element trees.
 */
#include "support/TestBook.h"

#include <utility>
#include <vector>

#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "framework/TextUtil.h"
#include "parts/book/ContentTypes.h"
#include "parts/book/Relationships.h"
#include "parts/book/Workbook.h"
#include "support/Fixtures.h"

namespace TabuloTest {

using namespace Tabulo;

bool SaveTestPackage(TestWorksheet& sheet, TestBook& book, const std::string& path) {
  std::vector<std::pair<std::string, std::string>> parts;
  // The templates are addressed by position below: 0 is the content types, 5 the workbook and 6
  // its relationships, so this code depends on the order of NewPackageParts.
  for (const NewPackagePart& p : NewPackageParts(2010)) parts.emplace_back(std::string(p.name), std::string(p.xml));
  const bool hasSst = book.sst.root != nullptr;
  // A chain without live entries is left out. Each flag guards the content type, the relationship
  // and the part alike, or the package would name a part it does not hold.
  const bool hasChain = book.chain.root != nullptr && book.ChainCount() > 0;

  TestPart<CT_Types> types;
  if (!types.Load(parts[0].second)) return false;
  types.root->AddDefault("rels", "application/vnd.openxmlformats-package.relationships+xml", 1);
  types.root->AddDefault("xml", "application/xml", 1);
  types.root->AddOverride("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  types.root->AddOverrideContentType("/docProps/app.xml", ".extended-properties+xml");
  types.root->AddOverrideContentType("/xl/workbook.xml", ".spreadsheetml.sheet.main+xml");
  types.root->AddOverrideContentType("/xl/styles.xml", ".spreadsheetml.styles+xml");
  types.root->AddOverrideContentType("/xl/theme/theme1.xml", ".theme+xml");
  types.root->AddOverrideContentType("/xl/worksheets/sheet1.xml", ".spreadsheetml.worksheet+xml");
  if (hasSst) types.root->AddOverrideContentType("/xl/sharedStrings.xml", ".spreadsheetml.sharedStrings+xml");
  if (hasChain) types.root->AddOverrideContentType("/xl/calcChain.xml", ".spreadsheetml.calcChain+xml");
  parts[0].second = types.Write();

  TestPart<CT_Relationships> rels;
  if (!rels.Load(parts[6].second)) return false;
  rels.root->AddDocRelationship("styles", "styles.xml");
  rels.root->AddDocRelationship("theme", "theme/theme1.xml");
  CT_Relationship* sheetRel = rels.root->AddDocRelationship("worksheet", "worksheets/sheet1.xml");
  if (hasSst) rels.root->AddDocRelationship("sharedStrings", "sharedStrings.xml");
  if (hasChain) rels.root->AddDocRelationship("calcChain", "calcChain.xml");
  parts[6].second = rels.Write();

  TestPart<CT_workbook> wb;
  if (!wb.Load(parts[5].second)) return false;
  CT_sheets* sheets = wb.root->m_pSheets;
  CT_sheet* entry = sheets->AddSheet(0);
  entry->m_strRid = sheetRel->m_strId;
  // Raising the maximum first gives an id above those in use: from 0, the sheet gets "1".
  entry->m_strSheetId = IntToText(++sheets->m_nMaxSheetId);
  entry->m_strName = "Sheet1";
  sheets->InsertSheet(entry, -1);
  if (wb.root->SaveModifiedChildren(&wb.param) != 1) return false;
  parts[5].second = wb.doc.Serialize();

  COrvXml reader;
  sheet.SetModify();
  if (!SaveXmlText(sheet, "", reader) || !reader.GetTemporaryFile()) return false;
  parts.emplace_back("xl/worksheets/sheet1.xml", ReadFileBytes(reader.GetTemporaryFile()->GetPath()));
  if (hasSst) parts.emplace_back("xl/sharedStrings.xml", book.sst.Write());
  if (hasChain) parts.emplace_back("xl/calcChain.xml", book.chain.Write());
  for (const auto& part : parts) {
    // TestPart::Write answers failure with an empty string, so this stops a failed part before
    // path is written.
    if (part.second.empty()) return false;
  }
  return WriteZip(path, parts);
}

}  // namespace TabuloTest
