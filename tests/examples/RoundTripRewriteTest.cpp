// The round-trip example with --rewrite: every part that has element classes
// is read into its typed tree, marked modified and written back; what
// openpyxl and LibreOffice read from the copies must equal the originals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Fixtures.h"
#include "support/Interop.h"
#include "support/XmlCanon.h"

namespace {

using namespace TabuloTest;
namespace fs = std::filesystem;

TEST(RoundTripRewrite, EveryFixtureReadsTheSameAfterARewrite) {
  const std::vector<std::string> inputs = AllPlainFixtures();
  ASSERT_GT(inputs.size(), 300u);
  TempDir dir;
  const std::string program = std::string(TABULO_BINARY_DIR) + "/tabulo-roundtrip";
  ASSERT_TRUE(fs::exists(program));

  // One shell line runs the example over every fixture, eight at a time.
  const std::string list = dir.File("inputs.txt");
  std::string names;
  std::vector<std::string> outputs;
  for (const std::string& input : inputs) {
    names += input + "\n";
    outputs.push_back(dir.File(fs::path(input).filename().string()));
  }
  ASSERT_TRUE(WriteFileBytes(list, names));
  std::string log;
  const int status = RunCommand("xargs -d '\\n' -P 8 -I{} sh -c '" + program + " --rewrite \"$1\" " +
                                    ShellQuote(dir.path()) + "/\"$(basename \"$1\")\" >/dev/null' _ {} < " +
                                    ShellQuote(list) + " 2>&1",
                                &log);
  EXPECT_EQ(status, 0) << log;

  const auto before = OpenpyxlDump(inputs);
  const auto after = OpenpyxlDump(outputs);
  ASSERT_EQ(before.size(), inputs.size());
  for (const auto& [name, text] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_EQ(text, it->second) << name;
  }

  // A handful of copies with tables, merged cells, rich text, hyperlinks,
  // conditional formats and pictures converted by LibreOffice.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* name : {"table05.xlsx", "hyperlink04.xlsx", "cond_format10.xlsx", "merge_cells.xlsx",
                           "rich_text_stress.xlsx", "image01.xlsx"}) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (fs::path(inputs[i]).filename() == name) pairs.emplace_back(inputs[i], outputs[i]);
    }
  }
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(CompareWithLibreOffice(pairs, dir.path()), "");
}

// A package of one sheet, with a shared strings part when sst is given.
std::vector<std::pair<std::string, std::string>> OneSheetPackage(const std::string& sheet, const std::string& sst) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string types = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  return {
      {"[Content_Types].xml",
       decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + types + "sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + types + "worksheet+xml\"/>"
              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + types + "sharedStrings+xml\"/></Types>"},
      {"_rels/.rels",
       decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "</Relationships>"},
      {"xl/workbook.xml",
       decl + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels +
           "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"" + rels + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
              "</Relationships>"},
      {"xl/worksheets/sheet1.xml", decl + sheet},
      {"xl/sharedStrings.xml", decl + sst},
  };
}

std::string PartOf(const std::string& package, const std::string& name) {
  std::vector<ZipEntry> entries;
  if (!ReadZip(package, entries)) return "cannot read " + package;
  for (const ZipEntry& entry : entries) {
    if (entry.name == name) return entry.data;
  }
  return "no " + name;
}

// A worksheet and a shared strings part that the streamed reader reads
// differently from the document reader (a "<" inside an attribute value),
// or whose texts it would write back changed (literal escapes before a CR,
// characters XML cannot carry), come out well-formed, with every text, and
// the same on a second rewrite.
TEST(RoundTripRewrite, RefusedAndEscapedTextsComeOutWellFormedAndStable) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  struct Case {
    const char* what;
    std::string sheet;
    std::string sst;
    std::string values;  // what openpyxl reads from the copy
  };
  const Case cases[] = {
      {"a \"<\" inside attribute values",
       "<worksheet " + ns + "><sheetData><row r=\"1\" x=\"<c>\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
           "<c r=\"B1\" t=\"inlineStr\"><is><t>p_x0001_q</t></is></c></row></sheetData></worksheet>",
       "<sst " + ns + " a=\"<si><t>hidden</t></si>\"><si><t>shown</t></si></sst>",
       "  A1 str 'shown'\n  B1 str 'p_x0001_q'\n"},
      {"literal escapes before a CR, non-characters",
       "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
           "<c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>a_x005F_x0041_x000D_</t></is></c>"
           "</row></sheetData></worksheet>",
       "<sst " + ns + " count=\"2\" uniqueCount=\"2\"><si><t>_x005F_x0041_x000D_</t></si>"
           "<si><t>x_xFFFE_y_xFFFF_</t></si></sst>",
       ""},
  };
  TempDir dir;
  const std::string program = std::string(TABULO_BINARY_DIR) + "/tabulo-roundtrip";
  for (const Case& c : cases) {
    const std::string input = dir.File("in.xlsx");
    const std::string once = dir.File("once.xlsx");
    const std::string twice = dir.File("twice.xlsx");
    ASSERT_TRUE(WriteZip(input, OneSheetPackage(c.sheet, c.sst))) << c.what;
    std::string log;
    ASSERT_EQ(RunCommand(program + " --rewrite " + ShellQuote(input) + " " + ShellQuote(once) + " 2>&1", &log), 0)
        << c.what << ": " << log;
    ASSERT_EQ(RunCommand(program + " --rewrite " + ShellQuote(once) + " " + ShellQuote(twice) + " 2>&1", &log), 0)
        << c.what << ": " << log;
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
      EXPECT_EQ(XmlDifference(PartOf(once, part), PartOf(twice, part)), "") << c.what << ": " << part;
    }
    const auto dumps = OpenpyxlDump({input, once});
    const std::string copy = dumps.at("once.xlsx");
    EXPECT_EQ(copy.find("!! ERROR"), std::string::npos) << c.what << ": " << copy;
    if (!c.values.empty()) {
      EXPECT_EQ(copy, "sheet S\n" + c.values) << c.what;
    } else {
      EXPECT_EQ(copy, dumps.at("in.xlsx")) << c.what;
    }
  }
}

}  // namespace
