// Rows and columns inserted and deleted at the start, inside and at the end
// of a sheet with merged ranges across the band, hyperlinks, column ranges,
// row heights, manual breaks and cells in the last row and column; each
// result saved as a package and read back by openpyxl (one run for all).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "package/XlsxZip.h"
#include "parts/sheet/RowColumnEdit.h"
#include "parts/sheet/Worksheet.h"
#include "support/Fixtures.h"
#include "support/Interop.h"

namespace Tabulo {
namespace {

namespace fs = std::filesystem;

// The sheet before each edit. With edge values the cells in the last row
// and column hold numbers, which an insertion may not push off the sheet;
// without, they carry only a style and are dropped when pushed off.
std::string SheetXml(bool edgeValues) {
  const std::string lastCol = edgeValues ? "<c r=\"XFD2\"><v>5</v></c>" : "<c r=\"XFD2\" s=\"3\"/>";
  const std::string lastRow = edgeValues ? "<c r=\"A1048576\"><v>6</v></c>" : "<c r=\"A1048576\" s=\"3\"/>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>"
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c>" +
         lastCol +
         "</row><row r=\"3\"><c r=\"G3\"><v>4</v></c></row><row r=\"5\"><c r=\"E5\"><v>3</v></c></row>"
         "<row r=\"7\"><c r=\"E7\"><v>7</v></c></row><row r=\"1048576\">" +
         lastRow +
         "</row></sheetData><hyperlinks><hyperlink ref=\"G3\" location=\"Sheet1!A1\" display=\"G3\"/>"
         "<hyperlink ref=\"E7\" location=\"Sheet1!A1\" display=\"E7\"/></hyperlinks>"
         "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
         "</worksheet>";
}

// Column ranges, row heights, merged ranges and breaks through the
// worksheet's own operations.
bool Lay(CT_worksheet& ws) {
  struct {
    int32_t first, last, style;
    double width;
  } ranges[] = {{0, 1, 4, 12.0}, {3, 5, 2, 20.0}, {16383, 16383, -1, 9.0}};
  for (const auto& r : ranges) {
    CColumnKey key;
    key.m_nFirstCol = r.first;
    key.m_nLastCol = r.last;
    key.m_nStyle = r.style;
    key.m_dblWidth = r.width;
    if (!ws.SetCol(key)) return false;
  }
  return ws.SetColWidth(4, 30.0) == 1 && ws.m_pSheetData->SetRowHeight(2, 30.0) == 1 &&
         ws.m_pSheetData->SetRowHeight(1048575, 25.0) == 1 && ws.SetMergeCell(1, 1, 3, 3, 0) == 1 &&
         ws.SetMergeCell(4, 6, 5, 7, 0) == 1 && ws.SetRowBreak(5, 0) == 1 && ws.SetColBreak(3, 0) == 1;
}

enum Edit { kInsertRows, kDeleteRows, kInsertColumns, kDeleteColumns };

struct Case {
  const char* name;  // also the file name
  Edit edit;
  int32_t at;
  int32_t count;
  bool edgeValues;
  int32_t result;  // of the edit; -1: refused, nothing changed
  const char* cells;
  const char* merged;
  const char* cols;
  const char* rows;
  const char* links;
};

// The untouched sheet, as openpyxl reads it. Values and hyperlinks sit
// outside the merged ranges or at their top-left cell, where openpyxl keeps
// them.
constexpr const char* kCellsValues = "A1=1 B2=2 XFD2=5 G3=4 E5=3 E7=7 A1048576=6";
constexpr const char* kMerged = "B2:D4 E7:F8";
constexpr const char* kCols = "A:B 12 0.0%|D:D 20 @|E:E 30 @|F:F 20 @|XFD:XFD 9 General";
constexpr const char* kColsNoLast = "A:B 12 0.0%|D:D 20 @|E:E 30 @|F:F 20 @";
constexpr const char* kRows = "3:30 1048576:25";
constexpr const char* kLinks = "G3 E7";

const Case kCases[] = {
    {"rows_insert_start", kInsertRows, 0, 2, false, 1, "A3=1 B4=2 XFD4=- G5=4 E7=3 E9=7", "B4:D6 E9:F10", kCols,
     "5:30", "G5 E9"},
    {"rows_insert_inside", kInsertRows, 2, 2, false, 1, "A1=1 B2=2 XFD2=- G5=4 E7=3 E9=7", "B2:D6 E9:F10", kCols,
     "5:30", "G5 E9"},
    {"rows_insert_end_refused", kInsertRows, 1048575, 1, true, -1, kCellsValues, kMerged, kCols, kRows, kLinks},
    {"rows_insert_end", kInsertRows, 1048575, 1, false, 1, "A1=1 B2=2 XFD2=- G3=4 E5=3 E7=7", kMerged, kCols,
     "3:30", kLinks},
    {"rows_delete_start", kDeleteRows, 0, 1, true, 1, "B1=2 XFD1=5 G2=4 E4=3 E6=7 A1048575=6", "B1:D3 E6:F7",
     kCols, "2:30 1048575:25", "G2 E6"},
    {"rows_delete_inside", kDeleteRows, 2, 2, true, 1, "A1=1 B2=2 XFD2=5 E3=3 E5=7 A1048574=6", "B2:D2 E5:F6",
     kCols, "1048574:25", "E5"},
    {"rows_delete_end", kDeleteRows, 1048575, 1, true, 1, "A1=1 B2=2 XFD2=5 G3=4 E5=3 E7=7", kMerged, kCols,
     "3:30", kLinks},
    {"cols_insert_start", kInsertColumns, 0, 1, false, 1, "B1=1 C2=2 H3=4 F5=3 F7=7 B1048576=-", "C2:E4 F7:G8",
     "B:C 12 0.0%|E:E 20 @|F:F 30 @|G:G 20 @", kRows, "H3 F7"},
    {"cols_insert_inside", kInsertColumns, 2, 2, false, 1, "A1=1 B2=2 I3=4 G5=3 G7=7 A1048576=-", "B2:F4 G7:H8",
     "A:B 12 0.0%|F:F 20 @|G:G 30 @|H:H 20 @", kRows, "I3 G7"},
    {"cols_insert_end_refused", kInsertColumns, 16383, 1, true, -1, kCellsValues, kMerged, kCols, kRows, kLinks},
    {"cols_insert_end", kInsertColumns, 16383, 1, false, 1, "A1=1 B2=2 G3=4 E5=3 E7=7 A1048576=-", kMerged,
     kColsNoLast, kRows, kLinks},
    {"cols_delete_start", kDeleteColumns, 0, 1, true, 1, "A2=2 XFC2=5 F3=4 D5=3 D7=7", "A2:C4 D7:E8",
     "A:A 12 0.0%|C:C 20 @|D:D 30 @|E:E 20 @|XFC:XFD 9 General", kRows, "F3 D7"},
    {"cols_delete_inside", kDeleteColumns, 3, 2, true, 1, "A1=1 B2=2 XFB2=5 E3=4 A1048576=6", "B2:C4 D7:D8",
     "A:B 12 0.0%|D:D 20 @|XFB:XFD 9 General", kRows, "E3"},
    {"cols_delete_end", kDeleteColumns, 16383, 1, true, 1, "A1=1 B2=2 G3=4 E5=3 E7=7 A1048576=6", kMerged,
     kColsNoLast, kRows, kLinks},
};

int32_t Apply(CT_worksheet& ws, const Case& c) {
  const CSheetEditLinks links = LinksOf(ws);
  switch (c.edit) {
    case kInsertRows:
      return ws.m_pSheetData->RowInsert(c.at, c.count, links);
    case kDeleteRows:
      return ws.m_pSheetData->RowDelete(c.at, c.count, 1, links);
    case kInsertColumns:
      return ws.m_pSheetData->ColumnInsert(c.at, c.count, links);
    case kDeleteColumns:
      return ws.m_pSheetData->ColumnDelete(c.at, c.count, 1, links);
  }
  return 0;
}

std::map<std::string, std::string> SplitDump(const std::string& dump) {
  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) current = fs::path(line.substr(3)).stem().string();
    else if (!current.empty()) out[current] += line + "\n";
  }
  return out;
}

TEST(RowColumnInterop, OpenpyxlReadsTheLayoutAfterEachEdit) {
  const std::string package = TabuloTest::FixtureDir("various") + "/minimal_112.xlsx";
  TabuloTest::TempDir dir;
  std::vector<std::string> outputs;
  for (const Case& c : kCases) {
    CXlsxZip zip;
    zip.SetOptions(CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText);
    ASSERT_EQ(zip.LoadXmlx(package), 1);
    CXmlsEntry* entry = zip.GetPart("xl/worksheets/sheet1.xml");
    ASSERT_NE(entry, nullptr);
    const std::string xml = SheetXml(c.edgeValues);
    ASSERT_EQ(entry->GetDocument()->Parse(xml), 0);
    entry->GetDomParam() = MakeDomParam(entry->GetDocument());
    ASSERT_TRUE(entry->GetXmlReader().SetText(xml));
    CXlsxNode node;
    node.SetNode(entry->GetDocument()->DocumentElement(), 0);
    CT_worksheet ws(&node, nullptr, &entry->GetXmlReader());
    ASSERT_NE(ws.m_pSheetData, nullptr);
    ASSERT_TRUE(Lay(ws)) << c.name;
    EXPECT_EQ(Apply(ws, c), c.result) << c.name;
    const std::string out = dir.File(std::string(c.name) + ".xlsx");
    ASSERT_EQ(ws.SaveXml(*entry, entry->GetXmlReader()), 1) << c.name;
    ASSERT_EQ(zip.SaveXmlx(out), 1) << c.name;
    outputs.push_back(out);
  }

  std::string command =
      "/usr/bin/python3 '" + std::string(TABULO_SOURCE_DIR) + "/tests/parts/sheet/row_column_dump.py'";
  for (const std::string& f : outputs) command.append(1, ' ').append(TabuloTest::ShellQuote(f));
  std::string dump;
  TabuloTest::RunCommand(command + " 2>&1", &dump);
  const std::map<std::string, std::string> dumps = SplitDump(dump);
  for (const Case& c : kCases) {
    // Manual breaks stay where they were set: the edits do not move them.
    const std::string expected = std::string("cells ") + c.cells + "\nmerged " + c.merged + "\ncols " + c.cols +
                                 "\nrows " + c.rows + "\nbreaks [5] [3]\nlinks " + c.links + "\n";
    auto it = dumps.find(c.name);
    ASSERT_NE(it, dumps.end()) << c.name << "\n" << dump;
    EXPECT_EQ(it->second, expected) << c.name;
  }
}

}  // namespace
}  // namespace Tabulo
