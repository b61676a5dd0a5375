// New packages from the built-in templates, saved by the container.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "package/PartTemplates.h"
#include "package/XlsxZip.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace {

using namespace Tabulo;
using namespace TabuloTest;

namespace fs = std::filesystem;

// Entries are compared with this list as a whole, so a missing, extra or moved part fails.
// Position counts too: index 2 is docProps/app.xml, where the AppVersion check looks.
const std::vector<std::string> kTemplateOrder = {
    "[Content_Types].xml", "_rels/.rels",      "docProps/app.xml",           "docProps/core.xml",
    "xl/styles.xml",       "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml"};

// Keeps the shell from splitting or expanding the path; the path itself must hold no single quote,
// as none is escaped.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Every namespace URI declared anywhere in the document.
void CollectNamespaces(pugi::xml_node node, std::vector<std::string>& out) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    // rfind with position 0 can match just at the start, so it is a prefix test: xmlns:r counts,
    // r:id does not.
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) out.emplace_back(a.value());
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) CollectNamespaces(child, out);
}

TEST(NewPackage, EachFlavourSavesItsEightPartsInTemplateOrder) {
  struct Flavour {
    int32_t version;
    const char* appVersion;
  };
  // 2012 lies between two known versions yet expects 12.0000, as 0 does: the version is matched
  // exactly, not rounded. The minus sign on 2013 asks for the strict flavour.
  const Flavour flavours[] = {{2007, "12.0000"}, {0, "12.0000"},    {2012, "12.0000"},
                              {2010, "14.0300"}, {2013, "15.0300"}, {-2013, "15.0300"}};
  TempDir dir;
  for (const Flavour& f : flavours) {
    SCOPED_TRACE(f.version);
    CXlsxZip container;
    ASSERT_EQ(container.CreateXmlx(f.version), 1);
    const std::string path = dir.File("new" + std::to_string(f.version) + ".xlsx");
    ASSERT_EQ(container.SaveXmlx(path), 1);
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(ReadZip(path, entries));
    std::vector<std::string> names;
    for (const ZipEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, kTemplateOrder);

    const auto& templates = NewPackageParts(f.version);
    // Has to be fatal, because the loop indexes the templates with positions taken from the
    // entries.
    ASSERT_EQ(entries.size(), templates.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(XmlDifference(templates[i].xml, entries[i].data), "") << entries[i].name;
      // Method 8 is deflate in the ZIP format. This reads the container's own part list, not the
      // reopened archive.
      EXPECT_EQ(container.GetPartAt(i)->GetZipInfo().compressionMethod, 8u);
    }
    pugi::xml_document app;
    ASSERT_TRUE(app.load_string(entries[2].data.c_str()));
    // pugixml returns an empty string for a missing child, so an absent AppVersion fails the
    // comparison instead of crashing.
    EXPECT_STREQ(app.document_element().child("AppVersion").text().get(), f.appVersion);
  }
}

TEST(NewPackage, StrictPackageUsesOnlyStrictNamespaces) {
  CXlsxZip container;
  ASSERT_EQ(container.CreateXmlx(-2013), 1);
  ASSERT_EQ(container.GetPartCount(), 8u);
  std::vector<std::string> uris;
  for (size_t i = 0; i < container.GetPartCount(); ++i) {
    // DocumentElement is called through this pointer next, so a part without a parsed document
    // must stop the test here.
    ASSERT_NE(container.GetPartAt(i)->GetDocument(), nullptr);
    CollectNamespaces(ToPugi(container.GetPartAt(i)->GetDocument()->DocumentElement()), uris);
  }
  ASSERT_FALSE(uris.empty());
  bool sawStrictMain = false;
  for (const std::string& uri : uris) {
    SCOPED_TRACE(uri);
    if (uri == "http://purl.oclc.org/ooxml/spreadsheetml/main") sawStrictMain = true;
    // The package-level namespaces (content types, relationships, core
    // properties) and markup compatibility have one form for both flavours;
    // every other transitional namespace is out.
    if (uri.rfind("http://schemas.openxmlformats.org/", 0) == 0) {
      EXPECT_TRUE(uri.rfind("http://schemas.openxmlformats.org/package/2006/", 0) == 0 ||
                  uri == "http://schemas.openxmlformats.org/markup-compatibility/2006");
    }
  }
  // The loop above would also pass for a package without any spreadsheet namespace; this demands
  // the strict one at least once.
  EXPECT_TRUE(sawStrictMain);
}

// Completes a new transitional package into the smallest workbook: one
// worksheet from the template holding A1 = 42, its content types and
// relationships.
void CompleteWorkbook(CXlsxZip& container, int32_t version) {
  const std::string_view sheetTemplate = version == 2010   ? GetWorksheetXml2010()
                                         : version == 2013 ? GetWorksheetXml2013()
                                                           : GetWorksheetXml2007();
  CXmlsEntry* sheet = container.CreateXmlPart("xl/worksheets/sheet1.xml", std::nullopt, sheetTemplate);
  // A fatal assertion in a helper returns from the helper alone; the calling test carries on.
  ASSERT_NE(sheet, nullptr);
  // pugixml nodes are handles, so these edits change the container's own tree and reach the file
  // at the next save. Appending to a missing sheetData would do nothing.
  pugi::xml_node row = ToPugi(sheet->GetDocument()->DocumentElement()).child("sheetData").append_child("row");
  row.append_attribute("r") = "1";
  pugi::xml_node cell = row.append_child("c");
  cell.append_attribute("r") = "A1";
  cell.append_child("v").text() = "42";

  pugi::xml_node types = ToPugi(container.GetPart("[Content_Types].xml")->GetDocument()->DocumentElement());
  auto addDefault = [&](const char* extension, const char* type) {
    pugi::xml_node d = types.append_child("Default");
    d.append_attribute("Extension") = extension;
    d.append_attribute("ContentType") = type;
  };
  auto addOverride = [&](const char* part, const char* type) {
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = part;
    o.append_attribute("ContentType") = type;
  };
  // Defaults go by extension and cover the .rels parts; the Overrides below name single parts,
  // with a leading slash that the container's part names lack.
  addDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
  addDefault("xml", "application/xml");
  const std::string ml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  addOverride("/xl/workbook.xml", (ml + "sheet.main+xml").c_str());
  addOverride("/xl/worksheets/sheet1.xml", (ml + "worksheet+xml").c_str());
  addOverride("/xl/styles.xml", (ml + "styles+xml").c_str());
  addOverride("/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
  addOverride("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  addOverride("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");

  pugi::xml_node rels = ToPugi(container.GetPart("xl/_rels/workbook.xml.rels")->GetDocument()->DocumentElement());
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::pair<const char*, const char*> targets[] = {
      {"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}, {"theme", "theme/theme1.xml"}};
  // Ids follow the order of the targets: worksheet rId1, styles rId2, theme rId3. The sheet
  // element below refers to rId1, so the worksheet has to stay first.
  int id = 1;
  for (const auto& [type, target] : targets) {
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = ("rId" + std::to_string(id++)).c_str();
    r.append_attribute("Type") = (rel + type).c_str();
    // Targets are relative to the folder of xl/workbook.xml, so styles.xml means xl/styles.xml.
    r.append_attribute("Target") = target;
  }

  pugi::xml_node sheets = ToPugi(container.GetPart("xl/workbook.xml")->GetDocument()->DocumentElement()).child("sheets");
  pugi::xml_node s = sheets.append_child("sheet");
  s.append_attribute("name") = "Sheet1";
  s.append_attribute("sheetId") = "1";
  s.append_attribute("r:id") = "rId1";
}

TEST(NewPackage, CompletedTransitionalPackagesOpenInOtherPrograms) {
  TempDir dir;
  std::vector<std::string> files;
  // CompleteWorkbook writes transitional relationship URIs, so -2013 does not belong in this list.
  for (int32_t version : {2007, 2010, 2013}) {
    SCOPED_TRACE(version);
    CXlsxZip container;
    ASSERT_EQ(container.CreateXmlx(version), 1);
    CompleteWorkbook(container, version);
    const std::string path = dir.File("book" + std::to_string(version) + ".xlsx");
    ASSERT_EQ(container.SaveXmlx(path), 1);
    files.push_back(path);
  }

  std::string command = "/usr/bin/python3 " + Quote(std::string(TABULO_SOURCE_DIR) + "/tests/support/xlsx_dump.py");
  for (const std::string& f : files) command.append(1, ' ').append(Quote(f));
  std::string dump;
  // stderr is merged into the dump, so a warning from the script would also break the exact
  // comparison below.
  EXPECT_EQ(RunCommand(command + " 2>&1", &dump), 0) << dump;
  std::string expected;
  for (const std::string& f : files) expected += "== " + f + "\nsheet Sheet1\n  A1 int 42\n";
  EXPECT_EQ(dump, expected);

  const std::string converted = dir.File("csv");
  fs::create_directories(converted);
  std::string convert = "soffice -env:UserInstallation=file://" + dir.File("lo-profile") +
                        " --headless --convert-to csv --outdir " + Quote(converted);
  for (const std::string& f : files) convert.append(1, ' ').append(Quote(f));
  std::string log;
  EXPECT_EQ(RunCommand(convert + " 2>&1", &log), 0) << log;
  for (int32_t version : {2007, 2010, 2013}) {
    // soffice names the output after the input, so book2007.xlsx becomes book2007.csv. A sheet
    // whose only cell is A1 gives a single line.
    const std::string csv = converted + "/book" + std::to_string(version) + ".csv";
    EXPECT_EQ(ReadFileBytes(csv), "42\n") << csv << "\n" << log;
  }
}

}  // namespace
