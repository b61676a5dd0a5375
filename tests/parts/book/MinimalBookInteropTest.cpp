// A book assembled from the templates of a new package through these
// classes opens in openpyxl and LibreOffice, with its sheet and its names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "package/PartTemplates.h"
#include "parts/book/BookPartsSupport.h"
#include "parts/book/ContentTypes.h"
#include "parts/book/Relationships.h"
#include "parts/book/Workbook.h"
#include "support/Fixtures.h"

namespace Tabulo {
namespace {

// Builds one package per test and hands it to another program. Build fills in the templates in the
// order content types, relationships, workbook, because the sheet entry needs the id of a
// relationship made before it. Checks inside Build are EXPECT, since gtest's ASSERT macros cannot
// be used in a function that returns a value.
class MinimalBook : public testing::Test {
 protected:
  // Builds the package; answers its path.
  std::string Build() {
    // A vector rather than a map, because the parts are addressed by their place below: 0 is the
    // content types, 5 the workbook and 6 its relationships. A change in the order of the
    // templates must be followed here.
    std::vector<std::pair<std::string, std::string>> parts;
    for (const NewPackagePart& p : NewPackageParts(2010)) parts.emplace_back(std::string(p.name), std::string(p.xml));

    // Content types completed as the book model completes a new package.
    TabuloTest::TypedPart<CT_Types> types;
    EXPECT_TRUE(types.Load(parts[0].second));
    types.root->AddDefault("rels", "application/vnd.openxmlformats-package.relationships+xml", 1);
    types.root->AddDefault("xml", "application/xml", 1);
    types.root->AddOverride("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    // Takes only the tail of the content type, from the dot on, where AddOverride above is given
    // the whole type.
    types.root->AddOverrideContentType("/docProps/app.xml", ".extended-properties+xml");
    types.root->AddOverrideContentType("/xl/workbook.xml", ".spreadsheetml.sheet.main+xml");
    types.root->AddOverrideContentType("/xl/styles.xml", ".spreadsheetml.styles+xml");
    types.root->AddOverrideContentType("/xl/theme/theme1.xml", ".theme+xml");
    types.root->AddOverrideContentType("/xl/worksheets/sheet1.xml", ".spreadsheetml.worksheet+xml");
    parts[0].second = types.Write();

    // Workbook relationships: styles, theme and the new worksheet.
    TabuloTest::TypedPart<CT_Relationships> rels;
    EXPECT_TRUE(rels.Load(parts[6].second));
    rels.root->AddDocRelationship("styles", "styles.xml");
    rels.root->AddDocRelationship("theme", "theme/theme1.xml");
    // Targets are relative to the workbook's folder, so this one means xl/worksheets/sheet1.xml.
    // The relationship is kept because its id is needed for the sheet entry.
    CT_Relationship* sheetRel = rels.root->AddDocRelationship("worksheet", "worksheets/sheet1.xml");
    parts[6].second = rels.Write();

    // The sheet entry and the names, written back as the book model saves.
    TabuloTest::TypedPart<CT_workbook> wb;
    EXPECT_TRUE(wb.Load(parts[5].second));
    CT_sheets* sheets = wb.root->m_pSheets;
    CT_sheet* entry = sheets->AddSheet(0);
    // Ties the sheet to its part: a reader looks this id up in the workbook's relationships to
    // find the worksheet. The pointer belongs to rels, which lives until Build returns.
    entry->m_strRid = sheetRel->m_strId;
    // The maximum is raised first and then used, so the new id is one above every id counted so
    // far and the next sheet would get another.
    entry->m_strSheetId = IntToText(++sheets->m_nMaxSheetId);
    entry->m_strName = "Data Sheet";
    sheets->InsertSheet(entry, -1);
    CT_definedNames* names = wb.root->CreateDefinedNames();
    // A local value of -1 makes the name valid for the whole book, and 0 ties it to the first
    // sheet; openpyxl shows these as None and 0.
    const struct {
      const char* name;
      int32_t local;
      const char* formula;
    } keys[] = {{"Total", -1, "'Data Sheet'!$A$1:$A$3"},
                {"_xlnm.Print_Area", 0, "'Data Sheet'!$A$1:$B$2"},
                {"Local", 0, "'Data Sheet'!$C$3"}};
    for (const auto& k : keys) {
      // With create set, the search adds a name that it does not find and answers its number, so a
      // negative result means that the name was not added.
      CDefinedNameKey key{.name = k.name, .formula = k.formula, .localSheetId = k.local, .create = 1};
      EXPECT_GE(names->SearchDefinedNameNo(&key), 0);
    }
    EXPECT_EQ(wb.root->SaveModifiedChildren(&wb.param), 1);
    parts[5].second = wb.doc.Serialize();

    // Added at the end so that the places used above stay valid. The name has to agree with both
    // the content type override and the relationship target.
    parts.emplace_back("xl/worksheets/sheet1.xml", std::string(GetWorksheetXml2010()));
    std::string path = dir.File("minimal.xlsx");
    EXPECT_TRUE(TabuloTest::WriteZip(path, parts));
    return path;
  }

  // Holds the package, the script and LibreOffice's profile and output. Each test gets its own, as
  // gtest makes a new fixture object for every test.
  TabuloTest::TempDir dir;
};

TEST_F(MinimalBook, OpensInOpenpyxlWithItsSheetAndNames) {
  const std::string path = Build();
  const std::string script = dir.File("names.py");
  // Warnings are silenced because the output is compared as a whole. Names are sorted, so Local
  // comes before Total; the print area is not among them, as openpyxl hands it to the sheet.
  ASSERT_TRUE(TabuloTest::WriteFileBytes(
      script,
      "import sys, warnings\nwarnings.simplefilter('ignore')\nimport openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\nprint('sheets', wb.sheetnames)\n"
      "for d in sorted(wb.defined_names.definedName, key=lambda d: d.name):\n"
      "    print(d.name, d.localSheetId, d.attr_text)\n"
      "print('print area', wb.worksheets[0].print_area)\n"));
  std::string output;
  ASSERT_EQ(TabuloTest::RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &output), 0) << output;
  EXPECT_EQ(output,
            "sheets ['Data Sheet']\n"
            "Local 0 'Data Sheet'!$C$3\n"
            "Total None 'Data Sheet'!$A$1:$A$3\n"
            "print area ['$A$1:$B$2']\n");
}

TEST_F(MinimalBook, ConvertsInLibreOffice) {
  const std::string path = Build();
  std::string output;
  // A profile inside the temporary directory keeps the run apart from any other LibreOffice of the
  // same user, and timeout ends a hanging conversion after 120 seconds with a failing status.
  const std::string command = "cd " + dir.path() + " && timeout 120 soffice -env:UserInstallation=file://" + dir.path() +
                              "/lo --headless --convert-to csv --outdir " + dir.path() + "/out " + path + " 2>&1";
  ASSERT_EQ(TabuloTest::RunCommand(command, &output), 0) << output;
  // The sheet is empty, so is its text; the file is there.
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/out/minimal.csv")) << output;
  EXPECT_NE(output.find("minimal.csv"), std::string::npos) << output;
}

}  // namespace
}  // namespace Tabulo
