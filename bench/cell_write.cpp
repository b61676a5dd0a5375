// Writing a new 1,000,000-cell workbook, as a whole process from nothing to
// the package on disk, beside openpyxl's write-only mode doing the same.
//
//   bench_cell_write [--rows N] [--runs N] [--data DIR] [--keep]
//
// Both write rows x 10 cells in row order: five numbers with two decimals
// and five strings from a pool of 50,000 texts per row, and in every tenth
// row a formula (without a cached result) in place of the fifth number. The
// library's side writes the values through the value record into a new
// worksheet tree, writes the worksheet and the shared strings as text and
// saves the package (content types, relationships and workbook through
// their element classes) with the package container. Each side runs as a
// process of its own, --runs times (default 3); printed are the shortest
// time, the highest peak resident set and, for the library's side, where
// its time went. The package written is read back with openpyxl and its
// values counted. No figure is checked against a target.
//
// The library's side is this program's own child:
//   bench_cell_write --child OUT ROWS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchProcess.h"

#include "../tests/support/TestBook.h"
#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TextUtil.h"
#include "package/PartTemplates.h"
#include "package/XlsxZip.h"
#include "parts/book/ContentTypes.h"
#include "parts/book/Relationships.h"
#include "parts/book/Workbook.h"
#include "parts/sheet/CellValue.h"

using namespace Tabulo;

namespace {

constexpr int kColumns = 10;
constexpr int kPool = 50000;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The root of a part of the container, read into its class, changed, and
// written back into the part's document.
template <class Root, class Change>
bool EditPart(CXlsxZip& zip, const char* name, Change change) {
  CXmlsEntry* part = zip.GetPart(name);
  if (!part || !part->GetDocument()) return false;
  CXlsxNode node;
  node.SetNode(part->GetDocument()->DocumentElement(), 0);
  Root root(&node, nullptr);
  return change(root, part->GetDomParam());
}

int WriteChild(const std::string& path, int rows) {
  const auto start = Clock::now();
  std::vector<std::string> texts;
  texts.reserve(kPool);
  for (int i = 0; i < kPool; ++i) texts.push_back("text number " + std::to_string(i));

  TabuloTest::TestBook book;
  TabuloTest::TestWorksheet sheet(&book);
  CXlsxCellValue value;
  long next = 0;
  int failed = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      value.Init();
      if (c % 2 == 1) {
        value.m_nType = kCellValueString;
        value.m_strValue = texts[static_cast<size_t>(next++ % kPool)];
      } else if (c == 8 && (r + 1) % 10 == 0) {
        value.m_nType = kCellValueFormulaNumber;
        value.m_strValue = "SUM(A" + std::to_string(r + 1) + ":H" + std::to_string(r + 1) + ")";
        value.m_bNoResult = 1;
      } else {
        value.m_nType = kCellValueDouble;
        value.m_dValue = static_cast<double>((static_cast<long>(r) * 7919 + c * 104729) % 10000000) / 100.0;
      }
      if (sheet.sheetData->WriteValue(c, r, &value) != 1) ++failed;
    }
  }
  const double fill = Since(start);

  const auto writeStart = Clock::now();
  CXlsxZip zip;
  zip.CreateXmlx(2010);
  zip.SetOptions(CXlsxZip::kOptionWriteDirectText);
  const bool hasChain = book.ChainCount() > 0;
  bool ok = EditPart<CT_Types>(zip, "[Content_Types].xml", [&](CT_Types& types, DOMPARAM_t& param) {
    types.AddDefault("rels", "application/vnd.openxmlformats-package.relationships+xml", 1);
    types.AddDefault("xml", "application/xml", 1);
    types.AddOverride("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    types.AddOverrideContentType("/docProps/app.xml", ".extended-properties+xml");
    types.AddOverrideContentType("/xl/workbook.xml", ".spreadsheetml.sheet.main+xml");
    types.AddOverrideContentType("/xl/styles.xml", ".spreadsheetml.styles+xml");
    types.AddOverrideContentType("/xl/theme/theme1.xml", ".theme+xml");
    types.AddOverrideContentType("/xl/worksheets/sheet1.xml", ".spreadsheetml.worksheet+xml");
    types.AddOverrideContentType("/xl/sharedStrings.xml", ".spreadsheetml.sharedStrings+xml");
    if (hasChain) types.AddOverrideContentType("/xl/calcChain.xml", ".spreadsheetml.calcChain+xml");
    types.SetModify();
    return types.SetElementData(&param, nullptr) == 1;
  });
  std::string sheetRid;
  ok = ok && EditPart<CT_Relationships>(zip, "xl/_rels/workbook.xml.rels", [&](CT_Relationships& rels, DOMPARAM_t& param) {
    rels.AddDocRelationship("styles", "styles.xml");
    rels.AddDocRelationship("theme", "theme/theme1.xml");
    sheetRid = rels.AddDocRelationship("worksheet", "worksheets/sheet1.xml")->m_strId;
    rels.AddDocRelationship("sharedStrings", "sharedStrings.xml");
    if (hasChain) rels.AddDocRelationship("calcChain", "calcChain.xml");
    rels.SetModify();
    return rels.SetElementData(&param, nullptr) == 1;
  });
  ok = ok && EditPart<CT_workbook>(zip, "xl/workbook.xml", [&](CT_workbook& wb, DOMPARAM_t& param) {
    CT_sheets* sheets = wb.m_pSheets;
    if (!sheets) return false;
    CT_sheet* entry = sheets->AddSheet(0);
    entry->m_strRid = sheetRid;
    entry->m_strSheetId = IntToText(++sheets->m_nMaxSheetId);
    entry->m_strName = "Sheet1";
    sheets->InsertSheet(entry, -1);
    return wb.SaveModifiedChildren(&param) == 1;
  });

  // The worksheet and the shared strings as text; the container takes them
  // from the files the text writer leaves with the parts' readers.
  CXmlsEntry* sheetPart = zip.CreateXmlPart("xl/worksheets/sheet1.xml", std::nullopt, GetWorksheetXml2010());
  sheet.SetModify();
  ok = ok && sheetPart && SaveXmlText(sheet, "", sheetPart->GetXmlReader());
  CXmlsEntry* sstPart = zip.CreateXmlPart("xl/sharedStrings.xml", std::nullopt, GetSharedStringsXml());
  ok = ok && sstPart && book.sst.root;
  if (ok) {
    CT_sst& sst = *book.sst.root;
    sst.SetModify();
    ok = sst.SaveXml(*sstPart, sstPart->GetXmlReader()) == 1;
  }
  if (ok && hasChain) ok = zip.CreateXmlPart("xl/calcChain.xml", std::nullopt, book.chain.Write()) != nullptr;
  const double write = Since(writeStart);
  const auto saveStart = Clock::now();
  ok = ok && zip.SaveXmlx(path) == 1;
  const double save = Since(saveStart);
  if (!ok || failed) {
    std::fprintf(stderr, "bench_cell_write: writing %s failed (%d values refused)\n", path.c_str(), failed);
    return 1;
  }
  std::printf("fill_s=%.3f write_s=%.3f save_s=%.3f peak_kb=%ld\n", fill, write, save, TabuloBench::SelfPeakKb());
  return 0;
}

// openpyxl's write-only mode writing the same values.
constexpr const char* kOpenpyxlWrite = R"(import sys, openpyxl
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet()
texts = ['text number %d' % i for i in range(50000)]
n = 0
for r in range(int(sys.argv[2])):
    row = []
    for c in range(10):
        if c % 2 == 1:
            row.append(texts[n % 50000])
            n += 1
        elif c == 8 and (r + 1) % 10 == 0:
            row.append('=SUM(A%d:H%d)' % (r + 1, r + 1))
        else:
            row.append(((r * 7919 + c * 104729) % 10000000) / 100)
    ws.append(row)
wb.save(sys.argv[1])
peak = next(int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmHWM:'))
print('peak_kb=%d' % peak)
)";

// Counts the values of a package with openpyxl's read-only mode.
constexpr const char* kOpenpyxlCount = R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
numbers = strings = formulas = 0
for row in wb.worksheets[0].iter_rows(values_only=True):
    for v in row:
        if isinstance(v, str):
            if v.startswith('='):
                formulas += 1
            else:
                strings += 1
        elif v is not None:
            numbers += 1
print('numbers=%d strings=%d formulas=%d' % (numbers, strings, formulas))
)";

struct Best {
  double seconds = 0;
  long peakKb = 0;
  int runs = 0;
  std::string out;
  void Add(const TabuloBench::ChildRun& r) {
    seconds = runs == 0 ? r.seconds : std::min(seconds, r.seconds);
    peakKb = std::max(peakKb, r.PeakKb());
    out = r.out;
    ++runs;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--child") return WriteChild(args[1], std::max(1, std::atoi(args[2].c_str())));

  int rows = 100000;
  int runs = 3;
  bool keep = false;
  const std::string here = TabuloBench::ProgramDirectory();
  std::string dataDir = here + "/bench-data";
  for (size_t i = 0; i < args.size(); ++i) {
    const bool value = i + 1 < args.size();
    if (args[i] == "--rows" && value) rows = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--runs" && value) runs = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--data" && value) dataDir = args[++i];
    else if (args[i] == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: bench_cell_write [--rows N] [--runs N] [--data DIR] [--keep]\n");
      return 2;
    }
  }
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  const std::string ours = dataDir + "/written-by-tabulo.xlsx";
  const std::string theirs = dataDir + "/written-by-openpyxl.xlsx";
  const bool python = ::access("/usr/bin/python3", X_OK) == 0;

  Best tabulo, openpyxl;
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    const TabuloBench::ChildRun a =
        TabuloBench::RunChild({TabuloBench::ProgramPath(), "--child", ours, std::to_string(rows)});
    if (!a.ok) failed = true;
    else tabulo.Add(a);
    if (!python) continue;
    const TabuloBench::ChildRun b =
        TabuloBench::RunChild({"/usr/bin/python3", "-c", kOpenpyxlWrite, theirs, std::to_string(rows)});
    if (b.ok) openpyxl.Add(b);
  }
  if (failed || tabulo.runs == 0) {
    std::fprintf(stderr, "bench_cell_write: the library's write failed\n");
    return 1;
  }

  const double cells = static_cast<double>(rows) * kColumns;
  auto mb = [](long kb) { return static_cast<double>(kb) * 1024.0 / 1e6; };
  std::printf("%d rows x %d cells written to a package on disk; each side a process of its own, %d runs: "
              "shortest time, highest peak\n\n",
              rows, kColumns, runs);
  std::printf("%-28s %9s %10s %15s\n", "", "time (s)", "peak (MB)", "bytes per cell");
  std::printf("%-28s %9.3f %10.1f %15.0f\n", "tabulo", tabulo.seconds, mb(tabulo.peakKb),
              static_cast<double>(tabulo.peakKb) * 1024.0 / cells);
  if (openpyxl.runs > 0) {
    std::printf("%-28s %9.3f %10.1f %15.0f\n", "openpyxl write-only", openpyxl.seconds, mb(openpyxl.peakKb),
                static_cast<double>(openpyxl.peakKb) * 1024.0 / cells);
    std::printf("%-28s %9.3f\n", "tabulo / openpyxl time", tabulo.seconds / openpyxl.seconds);
  } else {
    std::printf("%-28s not available\n", "openpyxl write-only");
  }
  std::printf("\ntabulo, last run: values written %.3f s, parts written as text %.3f s, package saved %.3f s\n",
              TabuloBench::FieldNumber(tabulo.out, "fill_s"), TabuloBench::FieldNumber(tabulo.out, "write_s"),
              TabuloBench::FieldNumber(tabulo.out, "save_s"));
  if (python) {
    const TabuloBench::ChildRun check = TabuloBench::RunChild({"/usr/bin/python3", "-c", kOpenpyxlCount, ours});
    std::printf("openpyxl reads the package written by tabulo: %s", check.ok ? check.out.c_str() : "FAILED\n");
    failed = !check.ok;
  }
  if (!keep) {
    std::filesystem::remove(ours, error);
    std::filesystem::remove(theirs, error);
  }
  return failed ? 1 : 0;
}
