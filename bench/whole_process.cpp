// What a user gets from a 1,000,000-cell package: each scenario runs as a
// whole process, from the file on disk to the file on disk (or to every
// value read), and is timed from its start to its end with its own peak
// resident memory.
//
//   bench_whole_process [--rows N] [--columns N] [--pool N] [--runs N]
//                       [--data DIR] [--roundtrip PROGRAM] [--keep]
//
// The data set (BenchCommon.h; by default 100,000 rows x 10 columns: five
// numbers with decimals and five shared strings from a pool of 50,000 texts
// per row, one cell in a hundred a formula with its cached value) is written
// once into DIR (default: bench-data beside this program) as a real .xlsx
// and reused while its shape is the same. Scenarios:
//   load + save      tabulo-roundtrip IN OUT
//   --rewrite        tabulo-roundtrip --rewrite IN OUT: every modelled part
//                    read into its element tree, marked modified, written back
//   read every value the package loaded, the worksheet and shared strings
//                    read into their element trees, every cell's value read
//                    through the cell value getter (numbers summed, string
//                    lengths added up)
// beside two peers run the same way:
//   openpyxl         /usr/bin/python3: load_workbook(read_only=True) and
//                    every value of every row
//   zlib             inflate of every XML part of the package with
//                    minizip and zlib, plus a level-1 deflate (and CRC) of
//                    the same bytes
// Each scenario runs --runs times (default 3), in turn with the others; the
// figures are the shortest time and the highest peak. The values read by
// the library are checked against openpyxl's, and both round-trip outputs
// are read back and checked against the input. Targets are printed beside
// the figures; nothing fails on them.
//
// The same program is its own child for the scenarios it runs itself:
//   bench_whole_process --child generate PATH ROWS COLUMNS POOL
//   bench_whole_process --child read-values PATH
//   bench_whole_process --child zlib PATH
#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCommon.h"
#include "BenchProcess.h"

#include "../tests/support/TestBook.h"
#include "package/XlsxZip.h"
#include "parts/sheet/CellValue.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/Worksheet.h"

namespace {

using Clock = std::chrono::steady_clock;
using TabuloBench::ChildRun;
using TabuloBench::Field;
using TabuloBench::FieldNumber;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string_view LocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// --- children ----------------------------------------------------------------------------

int GenerateChild(const std::string& path, const TabuloBench::DataSetShape& shape) {
  TabuloBench::DataSetCounts n;
  if (!TabuloBench::WriteDataSetPackage(path, shape, &n)) {
    std::fprintf(stderr, "bench_whole_process: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("numbers=%ld formulas=%ld strings=%ld distinct=%ld sheet_bytes=%zu sst_bytes=%zu\n", n.numbers,
              n.formulas, n.strings, n.distinct, n.sheetBytes, n.sstBytes);
  return 0;
}

// Opens the package as the library does, reads its worksheets and shared
// strings into their element trees and reads every cell's value.
int ReadValuesChild(const std::string& path) {
  using namespace Tabulo;
  const auto start = Clock::now();
  CXlsxZip zip;
  zip.SetOptions(CXlsxZip::kOptionKeepText);
  if (!zip.LoadXmlx(path)) {
    std::fprintf(stderr, "bench_whole_process: cannot load %s: %s\n", path.c_str(),
                 std::string(XlsxZipResultText(zip.LastResult())).c_str());
    return 1;
  }
  const double load = Since(start);

  auto treesStart = Clock::now();
  // The book answers the cells' shared strings from the part's tree.
  TabuloTest::TestBook book;
  std::vector<std::unique_ptr<CT_worksheet>> sheets;
  for (size_t i = 0; i < zip.GetPartCount(); ++i) {
    CXmlsEntry& entry = *zip.GetPartAt(i);
    CXmlDocument* doc = entry.GetDocument();
    if (!doc || !doc->DocumentElement()) continue;
    CXlsxNode node;
    node.SetNode(doc->DocumentElement(), 0);
    const std::string_view root = LocalName(*node.Name());
    const std::string& name = entry.GetName();
    if (root == "worksheet" && name.rfind("xl/worksheets/", 0) == 0) {
      sheets.push_back(std::make_unique<CT_worksheet>(&node, nullptr, &entry.GetXmlReader()));
      sheets.back()->m_pBook = &book;
    } else if (root == "sst" && name == "xl/sharedStrings.xml") {
      COrvXml& reader = entry.GetXmlReader();
      book.sst.root = reader.State() == 1 ? CT_sst::FromText(reader) : std::make_unique<CT_sst>(&node, nullptr);
    }
  }
  const double trees = Since(treesStart);

  const auto valuesStart = Clock::now();
  long cells = 0, numbers = 0, strings = 0, chars = 0, formulas = 0, other = 0;
  double sum = 0, cached = 0;
  CXlsxCellValue value;
  for (const auto& sheet : sheets) {
    CT_sheetData* data = sheet->m_pSheetData;
    if (!data || !data->start(0, 0)) continue;
    CT_c* cell = nullptr;
    while (data->next(nullptr, nullptr, nullptr, &cell)) {
      ++cells;
      cell->GetCellValue(&value);
      switch (value.m_nType) {
        case kCellValueInt:
        case kCellValueInt64:
        case kCellValueDouble: {
          const double number = value.m_nType == kCellValueInt     ? value.m_nValue
                                : value.m_nType == kCellValueInt64 ? static_cast<double>(value.m_llValue)
                                                                   : value.m_dValue;
          if (value.m_strValue.empty()) {
            ++numbers;
            sum += number;
          } else {
            ++formulas;
            cached += number;
          }
          break;
        }
        case kCellValueString:
          ++strings;
          // Code points, as Python's len counts them.
          for (unsigned char ch : value.m_strValue) chars += (ch & 0xC0) != 0x80;
          break;
        case kCellValueEmpty:
          break;
        default:
          ++other;
      }
    }
  }
  const double values = Since(valuesStart);
  std::printf("cells=%ld numbers=%ld sum=%.6f strings=%ld chars=%ld formulas=%ld cached=%.6f other=%ld "
              "load_s=%.3f trees_s=%.3f values_s=%.3f peak_kb=%ld\n",
              cells, numbers, sum, strings, chars, formulas, cached, other, load, trees, values,
              TabuloBench::SelfPeakKb());
  return 0;
}

// zlib's own work on the package: every XML part inflated (minizip, which
// checks the CRC), and the same bytes deflated at level 1 with their CRC,
// as a zip writer does. Nothing is kept beyond one buffer.
int ZlibChild(const std::string& path) {
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) {
    std::fprintf(stderr, "bench_whole_process: cannot open %s\n", path.c_str());
    return 1;
  }
  std::vector<unsigned char> in(1 << 18), out(1 << 18);
  size_t xmlBytes = 0, deflated = 0;
  uLong crcs = 0;
  int parts = 0;
  bool ok = true;
  for (int rc = unzGoToFirstFile(zip); ok && rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    const std::string_view n(name);
    if (!n.ends_with(".xml") && !n.ends_with(".rels")) continue;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      ok = false;
      break;
    }
    z_stream z{};
    ok = deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    uLong crc = crc32(0, nullptr, 0);
    int got = 0;
    while (ok && (got = unzReadCurrentFile(zip, in.data(), static_cast<unsigned>(in.size()))) >= 0) {
      xmlBytes += static_cast<size_t>(got);
      crc = crc32(crc, in.data(), static_cast<uInt>(got));
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(got);
      const int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
      int result;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = deflate(&z, flush);
        deflated += out.size() - z.avail_out;
      } while (z.avail_out == 0 && result == Z_OK);
      if (got == 0) break;
    }
    ok = ok && got >= 0;
    deflateEnd(&z);
    ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    ++parts;
    crcs ^= crc;
  }
  unzClose(zip);
  if (!ok) {
    std::fprintf(stderr, "bench_whole_process: zlib pass over %s failed\n", path.c_str());
    return 1;
  }
  std::printf("parts=%d xml_bytes=%zu deflated_bytes=%zu crcs=%08lx peak_kb=%ld\n", parts, xmlBytes, deflated,
              static_cast<unsigned long>(crcs), TabuloBench::SelfPeakKb());
  return 0;
}

int Child(const std::vector<std::string>& args) {
  if (args.size() == 6 && args[1] == "generate") {
    TabuloBench::DataSetShape shape;
    shape.rows = std::atoi(args[3].c_str());
    shape.columns = std::atoi(args[4].c_str());
    shape.pool = std::atoi(args[5].c_str());
    return GenerateChild(args[2], shape);
  }
  if (args.size() == 3 && args[1] == "read-values") return ReadValuesChild(args[2]);
  if (args.size() == 3 && args[1] == "zlib") return ZlibChild(args[2]);
  std::fprintf(stderr, "bench_whole_process: unknown child scenario\n");
  return 2;
}

// --- the runner --------------------------------------------------------------------------

// openpyxl's read-only pass: every value of every row, with the same
// checksums as the library's pass (formula cells read as their "=" text).
constexpr const char* kOpenpyxlScript = R"(import sys, time
start = time.perf_counter()
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
cells = numbers = strings = chars = formulas = other = 0
total = 0.0
for ws in wb.worksheets:
    for row in ws.iter_rows(values_only=True):
        for v in row:
            cells += 1
            t = type(v)
            if t is float or t is int:
                numbers += 1
                total += v
            elif t is str:
                if v.startswith('='):
                    formulas += 1
                else:
                    strings += 1
                    chars += len(v)
            elif v is not None:
                other += 1
wb.close()
elapsed = time.perf_counter() - start
peak = next(int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmHWM:'))
print('cells=%d numbers=%d sum=%.6f strings=%d chars=%d formulas=%d other=%d pass_s=%.3f peak_kb=%d' %
      (cells, numbers, total, strings, chars, formulas, other, elapsed, peak))
)";

struct Scenario {
  std::string title;
  std::vector<std::string> argv;
  std::string output;  // the file it writes, if any
  double best = 0;
  long peakKb = 0;
  int runs = 0;
  bool failed = false;
  bool available = true;
  std::string lastOut;
  double lastSeconds = 0;
};

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::string Mb(long kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kb) * 1024.0 / 1e6);
  return text;
}

// The checksums two passes over the same values must agree on.
bool SameValues(const std::string& a, const std::string& b, std::string* differs) {
  bool same = true;
  for (const char* key : {"numbers", "sum", "strings", "chars", "formulas", "other"}) {
    if (Field(a, key) != Field(b, key)) {
      same = false;
      if (differs) *differs += std::string(" ") + key + " " + Field(a, key) + " vs " + Field(b, key) + ";";
    }
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--child") return Child(args);

  TabuloBench::DataSetShape shape;
  int runs = 3;
  bool keep = false;
  const std::string here = TabuloBench::ProgramDirectory();
  std::string dataDir = here + "/bench-data";
  std::string roundtrip = here + "/tabulo-roundtrip";
  for (size_t i = 0; i < args.size(); ++i) {
    const bool value = i + 1 < args.size();
    if (args[i] == "--rows" && value) shape.rows = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--columns" && value) shape.columns = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--pool" && value) shape.pool = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--runs" && value) runs = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--data" && value) dataDir = args[++i];
    else if (args[i] == "--roundtrip" && value) roundtrip = args[++i];
    else if (args[i] == "--keep") keep = true;
    else {
      std::fprintf(stderr,
                   "usage: bench_whole_process [--rows N] [--columns N] [--pool N] [--runs N] [--data DIR] "
                   "[--roundtrip PROGRAM] [--keep]\n");
      return 2;
    }
  }
  const std::string self = TabuloBench::ProgramPath();
  const long cells = static_cast<long>(shape.rows) * shape.columns;

  // The data set, made once per shape.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  const std::string input = dataDir + "/cells-" + std::to_string(shape.rows) + "x" + std::to_string(shape.columns) +
                            "-pool" + std::to_string(shape.pool) + "-v" +
                            std::to_string(TabuloBench::kDataSetVersion) + ".xlsx";
  if (!std::filesystem::exists(input)) {
    const std::string partial = input + ".part";
    const ChildRun made = TabuloBench::RunChild({self, "--child", "generate", partial, std::to_string(shape.rows),
                                                 std::to_string(shape.columns), std::to_string(shape.pool)});
    if (!made.ok) {
      std::filesystem::remove(partial, error);
      std::fprintf(stderr, "bench_whole_process: cannot make the data set\n");
      return 1;
    }
    std::filesystem::rename(partial, input, error);
    if (error) {
      std::fprintf(stderr, "bench_whole_process: cannot place %s\n", input.c_str());
      return 1;
    }
    std::printf("data set written in %.1f s: %s", made.seconds, made.out.c_str());
  }

  std::vector<Scenario> scenarios(5);
  Scenario& loadSave = scenarios[0];
  Scenario& rewrite = scenarios[1];
  Scenario& readValues = scenarios[2];
  Scenario& openpyxl = scenarios[3];
  Scenario& zlib = scenarios[4];
  loadSave.title = "load + save (tabulo-roundtrip)";
  loadSave.output = dataDir + "/out-load-save.xlsx";
  loadSave.argv = {roundtrip, input, loadSave.output};
  loadSave.available = Executable(roundtrip);
  rewrite.title = "--rewrite (tabulo-roundtrip)";
  rewrite.output = dataDir + "/out-rewrite.xlsx";
  rewrite.argv = {roundtrip, "--rewrite", input, rewrite.output};
  rewrite.available = loadSave.available;
  readValues.title = "read every value";
  readValues.argv = {self, "--child", "read-values", input};
  openpyxl.title = "openpyxl read-only pass";
  openpyxl.argv = {"/usr/bin/python3", "-c", kOpenpyxlScript, input};
  openpyxl.available = Executable("/usr/bin/python3");
  zlib.title = "zlib inflate + level-1 deflate";
  zlib.argv = {self, "--child", "zlib", input};

  for (int run = 0; run < runs; ++run) {
    for (Scenario& s : scenarios) {
      if (!s.available || s.failed) continue;
      const ChildRun r = TabuloBench::RunChild(s.argv);
      if (!r.ok) {
        s.failed = true;
        std::fprintf(stderr, "bench_whole_process: %s failed\n", s.title.c_str());
        continue;
      }
      s.best = s.runs == 0 ? r.seconds : std::min(s.best, r.seconds);
      s.peakKb = std::max(s.peakKb, r.PeakKb());
      s.lastOut = r.out;
      s.lastSeconds = r.seconds;
      ++s.runs;
    }
  }

  const double fileMb = static_cast<double>(std::filesystem::file_size(input, error)) / 1e6;
  const double xmlMb = FieldNumber(zlib.lastOut, "xml_bytes", 0) / 1e6;
  std::printf("data set: %s\n", input.c_str());
  std::printf("  %d rows x %d columns = %ld cells; %.1f MB on disk, %.1f MB of XML\n", shape.rows, shape.columns,
              cells, fileMb, xmlMb);
  if (readValues.runs > 0) {
    std::printf("  read: %s numbers, %s formulas with cached values, %s shared strings\n",
                Field(readValues.lastOut, "numbers").c_str(), Field(readValues.lastOut, "formulas").c_str(),
                Field(readValues.lastOut, "strings").c_str());
  }
  std::printf("each scenario a process of its own, %d runs: shortest time, highest peak resident set\n\n", runs);
  std::printf("%-34s %9s %12s %14s\n", "scenario", "time (s)", "peak (MB)", "bytes per cell");
  for (const Scenario& s : scenarios) {
    if (!s.available) {
      std::printf("%-34s not available\n", s.title.c_str());
    } else if (s.runs == 0) {
      std::printf("%-34s FAILED\n", s.title.c_str());
    } else {
      std::printf("%-34s %9.3f %12s %14.0f%s\n", s.title.c_str(), s.best, Mb(s.peakKb).c_str(),
                  static_cast<double>(s.peakKb) * 1024.0 / static_cast<double>(cells), s.failed ? "  (a run failed)" : "");
    }
  }
  if (readValues.runs > 0) {
    const double load = FieldNumber(readValues.lastOut, "load_s");
    const double trees = FieldNumber(readValues.lastOut, "trees_s");
    const double values = FieldNumber(readValues.lastOut, "values_s");
    std::printf("\nread every value, last run: package loaded %.3f s, trees read %.3f s, values read %.3f s, "
                "the rest (start, freeing, exit) %.3f s\n",
                load, trees, values, readValues.lastSeconds - load - trees - values);
  }
  if (openpyxl.runs > 0) {
    std::printf("openpyxl, inside the process: import and pass %.3f s\n", FieldNumber(openpyxl.lastOut, "pass_s"));
  }

  std::printf("\n%-34s %9s %10s\n", "against the targets", "figure", "target");
  auto perCell = [&](const Scenario& s) { return static_cast<double>(s.peakKb) * 1024.0 / static_cast<double>(cells); };
  auto line = [](const char* what, bool have, double figure, const char* format, const char* target) {
    if (!have) {
      std::printf("%-34s %9s %10s\n", what, "-", target);
      return;
    }
    char text[32];
    std::snprintf(text, sizeof text, format, figure);
    std::printf("%-34s %9s %10s\n", what, text, target);
  };
  line("load + save bytes per cell", loadSave.runs > 0, perCell(loadSave), "%.0f", "<= 150");
  line("--rewrite bytes per cell", rewrite.runs > 0, perCell(rewrite), "%.0f", "<= 250");
  line("--rewrite time / zlib time", rewrite.runs > 0 && zlib.runs > 0, rewrite.best / zlib.best, "%.2f", "<= 4");
  line("read every value / openpyxl time", readValues.runs > 0 && openpyxl.runs > 0,
       readValues.best / openpyxl.best, "%.3f", "<= 0.15");

  // The figures stand only if the passes read what is in the file.
  bool checked = true;
  std::printf("\n");
  if (readValues.runs > 0 && openpyxl.runs > 0) {
    std::string differs;
    const bool same = SameValues(readValues.lastOut, openpyxl.lastOut, &differs);
    std::printf("values read agree with openpyxl's: %s%s\n", same ? "yes" : "NO:", differs.c_str());
    checked = checked && same;
  }
  for (Scenario* s : {&loadSave, &rewrite}) {
    if (s->runs == 0 || readValues.runs == 0) continue;
    const ChildRun back = TabuloBench::RunChild({self, "--child", "read-values", s->output});
    std::string differs;
    const bool same = back.ok && SameValues(readValues.lastOut, back.out, &differs);
    std::printf("%s output reads back with the same values: %s%s\n", s->title.c_str(), same ? "yes" : "NO:",
                differs.c_str());
    checked = checked && same;
  }
  if (!keep) {
    std::filesystem::remove(loadSave.output, error);
    std::filesystem::remove(rewrite.output, error);
  }
  bool failed = !checked;
  for (const Scenario& s : scenarios) failed = failed || s.failed || (s.available && s.runs == 0);
  return failed ? 1 : 0;
}
