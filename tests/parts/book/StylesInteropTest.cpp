// Find-or-add on the styles of a new package: the saved book opens in
// openpyxl with a cell that has exactly the requested format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SchemaEnums.h"
#include "framework/XmlDomPugi.h"
#include "package/XlsxZip.h"
#include "parts/book/StyleSheet.h"
#include "support/Fixtures.h"

namespace Tabulo {
namespace {

// The smallest workbook around the template parts: one sheet whose A1
// holds 1.5 with the given style index.
void CompleteWorkbook(CXlsxZip& container, int32_t styleIndex) {
  // The sheet starts with an empty "sheetData"; the row and the cell are then added to the parsed
  // document, which the container writes out when it is saved.
  const char* sheetXml =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>";
  CXmlsEntry* sheet = container.CreateXmlPart("xl/worksheets/sheet1.xml", std::nullopt, sheetXml);
  // A fatal assertion may only stand in a function returning void, which is why this helper
  // returns nothing. On failure it leaves this function, not the test that called it.
  ASSERT_NE(sheet, nullptr);
  pugi::xml_node row = ToPugi(sheet->GetDocument()->DocumentElement()).child("sheetData").append_child("row");
  row.append_attribute("r") = "1";
  pugi::xml_node cell = row.append_child("c");
  cell.append_attribute("r") = "A1";
  cell.append_attribute("s") = std::to_string(styleIndex).c_str();
  cell.append_child("v").text() = "1.5";

  pugi::xml_node types = ToPugi(container.GetPart("[Content_Types].xml")->GetDocument()->DocumentElement());
  // Adds one entry to the content types. The key differs by element: "Default" entries are found
  // by "Extension", "Override" entries by "PartName".
  auto add = [&](const char* element, const char* key, const char* value, const char* type) {
    pugi::xml_node n = types.append_child(element);
    n.append_attribute(key) = value;
    n.append_attribute("ContentType") = type;
  };
  const std::string ml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  // The two defaults cover file extensions only. The overrides are needed because each of these
  // parts ends in .xml and would otherwise count as plain application/xml. A part name begins with
  // a slash here, unlike the names given to the container.
  add("Default", "Extension", "rels", "application/vnd.openxmlformats-package.relationships+xml");
  add("Default", "Extension", "xml", "application/xml");
  add("Override", "PartName", "/xl/workbook.xml", (ml + "sheet.main+xml").c_str());
  add("Override", "PartName", "/xl/worksheets/sheet1.xml", (ml + "worksheet+xml").c_str());
  add("Override", "PartName", "/xl/styles.xml", (ml + "styles+xml").c_str());
  add("Override", "PartName", "/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");

  pugi::xml_node rels = ToPugi(container.GetPart("xl/_rels/workbook.xml.rels")->GetDocument()->DocumentElement());
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The order matters: ids are handed out from rId1 in array order, so the worksheet has to come
  // first to match the "r:id" set on the sheet entry below. Targets are relative to the folder of
  // workbook.xml, hence no "xl/".
  const std::pair<const char*, const char*> targets[] = {
      {"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}, {"theme", "theme/theme1.xml"}};
  int id = 1;
  for (const auto& [type, target] : targets) {
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = ("rId" + std::to_string(id++)).c_str();
    r.append_attribute("Type") = (rel + type).c_str();
    r.append_attribute("Target") = target;
  }
  // This entry ties the sheet's name to the part: its rId1 is the first relationship added above.
  pugi::xml_node s = ToPugi(container.GetPart("xl/workbook.xml")->GetDocument()->DocumentElement()).child("sheets").append_child("sheet");
  s.append_attribute("name") = "Sheet1";
  s.append_attribute("sheetId") = "1";
  s.append_attribute("r:id") = "rId1";
}

// The answers of one round of requests. All but numFmtId are positions in their lists; a cell
// format refers to its number format by id, so both are kept. The defaulted comparison lets two
// rounds be compared in one expectation.
struct Positions {
  int32_t font, fill, border, numFmt, xf;
  int32_t numFmtId;
  bool operator==(const Positions&) const = default;
};

// Asks for each component and the cell format combining them.
Positions Request(CXlsxStyles& styles) {
  Positions p{};
  CFontKey font{.name = "Arial", .define = {.b = 1, .sz = 14, .color = {.flags = kColorRgb, .rgb = 0xFF1F4E79}}};
  p.font = styles.SearchFontNo(&font);

  // In a solid pattern the foreground colour is the one that fills the cell, so that is the colour
  // given here.
  CFillKey fill{{.patternType = ST_PatternType::GetIndex("solid"), .fgColor = {.flags = kColorRgb, .rgb = 0xFFFFEB9C}}};
  p.fill = styles.SearchFillNo(&fill);

  // The same line on all four sides. The diagonal is left at its default, which openpyxl later
  // reports as None.
  const CBorderDefine thin{.style = ST_BorderStyle::GetIndex("thin"), .color = {.flags = kColorIndexed, .indexed = 64}};
  CBorderKey border{.left = thin, .right = thin, .top = thin, .bottom = thin};
  p.border = styles.SearchBorderNo(&border);

  CNumFmtKey numFmt{.formatCode = "0.000"};
  p.numFmt = styles.SearchNumFmtNo(&numFmt);
  // The search gives a position, but the cell format needs the id, so the record is fetched to
  // read it. If there is no record, -1 makes the comparison in the test fail.
  CT_numFmt* record = styles.GetStyleSheet()->GetNumFmts()->GetNumFmt(p.numFmt);
  p.numFmtId = record ? record->GetId() : -1;

  // The cell format comes last because it is built from the four answers above: the number format
  // by id, the others by position. Each flag shows up as an "apply..." attribute in the written
  // record.
  CXFKey xf{.numFmtId = p.numFmtId,
            .fontId = p.font,
            .fillId = p.fill,
            .borderId = p.border,
            .applyFlags = kXfApplyNumberFormat | kXfApplyFont | kXfApplyFill | kXfApplyBorder};
  p.xf = styles.SearchXfNo(&xf);
  return p;
}

// Gives the text of the styles part, or an empty string when the archive can't be read or holds no
// such part.
std::string StylesPartOf(const std::string& path) {
  std::vector<TabuloTest::ZipEntry> entries;
  if (!TabuloTest::ReadZip(path, entries)) return {};
  for (const auto& e : entries) {
    if (e.name == "xl/styles.xml") return e.data;
  }
  return {};
}

TEST(StylesInterop, FormatAddedToTheTemplateStylesReadsBackInOpenpyxl) {
  TabuloTest::TempDir dir;
  CXlsxZip container;
  ASSERT_EQ(container.CreateXmlx(2010), 1);
  // The styles are built on the container's own part, so what SetElementData writes there is what
  // SaveXmlx later saves.
  CXlsxStyles styles(0, container.GetPart("xl/styles.xml"));
  ASSERT_NE(styles.GetStyleSheet(), nullptr);
  const Positions first = Request(styles);
  // Positions count from zero: font 2 is the third font and cell format 1 the second format, while
  // the number format is the first of its list, at 0, with id 176.
  EXPECT_EQ(first, (Positions{2, 2, 1, 0, 1, 176}));
  CT_styleSheet& sheet = *styles.GetStyleSheet();
  // Taken after the first round, so the records it added are included. Equal answers alone would
  // not reveal a duplicate record added on the side; the counts do.
  const int32_t counts[] = {sheet.GetFonts()->GetRecordCount(), sheet.GetFills()->GetRecordCount(),
                            sheet.GetBorders()->GetRecordCount(), sheet.GetNumFmts()->GetRecordCount(),
                            sheet.GetCellXfs()->GetRecordCount()};
  // Every request again: the same answers, nothing added.
  EXPECT_EQ(Request(styles), first);
  const int32_t again[] = {sheet.GetFonts()->GetRecordCount(), sheet.GetFills()->GetRecordCount(),
                           sheet.GetBorders()->GetRecordCount(), sheet.GetNumFmts()->GetRecordCount(),
                           sheet.GetCellXfs()->GetRecordCount()};
  // This form of std::equal reads as many elements from the second array as the first one has, so
  // both arrays must list the same five counts.
  EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(again)));

  CompleteWorkbook(container, first.xf);
  // The requests changed the style objects; this puts them into the part's document and so has to
  // come before the save.
  ASSERT_EQ(styles.SetElementData(), 1);
  const std::string path = dir.File("styled.xlsx");
  ASSERT_EQ(container.SaveXmlx(path), 1);
  // A second write and save changes nothing.
  ASSERT_EQ(styles.SetElementData(), 1);
  const std::string path2 = dir.File("styled2.xlsx");
  ASSERT_EQ(container.SaveXmlx(path2), 1);
  const std::string part = StylesPartOf(path);
  // Needed before the comparison: two archives that could not be read would both give an empty
  // text and count as equal.
  EXPECT_FALSE(part.empty());
  EXPECT_EQ(part, StylesPartOf(path2));
  EXPECT_NE(part.find(R"(<numFmts><numFmt numFmtId="176" formatCode="0.000"/></numFmts>)"), std::string::npos)
      << part;
  // The request set no xfId and no alignment, yet the written record has both, so this fixes what
  // a request that leaves them out receives. Exactly the four requested "apply..." attributes
  // appear.
  EXPECT_NE(part.find(R"(<xf numFmtId="176" fontId="2" fillId="2" borderId="1" xfId="0" applyNumberFormat="1" )"
                      R"(applyFont="1" applyFill="1" applyBorder="1"><alignment vertical="center"/></xf>)"),
            std::string::npos)
      << part;

  // Prints one line for each part of the format, and the value last. Warnings are silenced before
  // openpyxl is imported because error output is captured too and would upset the exact
  // comparison; a traceback, on the other hand, lands in the failure message.
  const std::string script = dir.File("cell.py");
  ASSERT_TRUE(TabuloTest::WriteFileBytes(
      script,
      "import sys, warnings\nwarnings.simplefilter('ignore')\nimport openpyxl\n"
      "c = openpyxl.load_workbook(sys.argv[1]).active['A1']\n"
      "f = c.font\nprint('font', f.name, f.b, f.i, f.sz, f.color.rgb)\n"
      "print('fill', c.fill.fill_type, c.fill.fgColor.rgb)\n"
      "b = c.border\nprint('border', b.left.style, b.right.style, b.top.style, b.bottom.style, b.diagonal.style)\n"
      "print('format', c.number_format, c.alignment.vertical, c.value)\n"));
  std::string output;
  ASSERT_EQ(TabuloTest::RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &output), 0) << output;
  EXPECT_EQ(output,
            "font Arial True False 14.0 FF1F4E79\n"
            "fill solid FFFFEB9C\n"
            "border thin thin thin thin None\n"
            "format 0.000 center 1.5\n");

  // LibreOffice shows the value through the number format (cells saved as
  // shown).
  const std::string command = "cd " + dir.path() + " && timeout 120 soffice -env:UserInstallation=file://" +
                              dir.path() + "/lo --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' --outdir " + dir.path() + "/out " + path +
                              " 2>&1";
  // The run has its own profile under the temporary directory, apart from the user's LibreOffice
  // settings. After 120 seconds "timeout" ends it with a nonzero status, which fails here.
  ASSERT_EQ(TabuloTest::RunCommand(command, &output), 0) << output;
  // The stored 1.5 comes out as 1.500 only if the cell's format 0.000 was found and applied.
  EXPECT_EQ(TabuloTest::ReadFileBytes(dir.path() + "/out/styled.csv"), "1.500\n");
}

}  // namespace
}  // namespace Tabulo
