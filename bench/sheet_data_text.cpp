// Reads a generated worksheet of 1,000,000 cells (half numbers, half shared
// strings with 100,000 distinct texts) and its shared strings part from the
// parts' text into the element trees, writes both back as text, and prints
// the time and the peak memory beside the time openpyxl needs for a
// read-only pass over the same package.
#include <minizip/zip.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/SheetData.h"

using namespace Tabulo;

namespace {

// Rows times columns gives 1,000,000 cells. Half of them are strings, so each of the 100,000
// distinct texts is used five times.
constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr int kDistinct = 100000;

// Gives a single letter, so c must lie in 0 to 25: 0 is "A" and 9 is "J".
std::string ColumnName(int c) { return std::string(1, static_cast<char>('A' + c)); }

// The result depends on the constants alone, so two calls give the same bytes; main relies on this
// when it builds the text once for the package and again for the reader.
std::string MakeSheet() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  // Runs on across the rows. A row takes five indexes, so row 1 uses 0 to 4, and row 20001 starts
  // at index 0 again after 20,000 rows have used up the 100,000 texts.
  int next = 0;
  for (int r = 1; r <= kRows; ++r) {
    // The spans text is fixed at ten columns and has to change together with kColumns.
    xml += "<row r=\"" + std::to_string(r) + "\" spans=\"1:10\">";
    for (int c = 0; c < kColumns; ++c) {
      std::string ref = ColumnName(c);
      ref += std::to_string(r);
      if (c % 2 == 0) {
        xml += "<c r=\"" + ref + "\"><v>" + std::to_string((r * 7 + c) % 1000003) + "</v></c>";
      } else {
        // With t="s" the value is an index into the shared strings part, not the text itself.
        xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(next++ % kDistinct) + "</v></c>";
      }
    }
    xml += "</row>";
  }
  xml += "</sheetData></worksheet>";
  return xml;
}

// Writes kDistinct items, which is why the cell indexes are taken modulo kDistinct. The phoneticPr
// element gives the reader a second child in every item besides the text.
std::string MakeSharedStrings() {
  // The count attribute is the number of cells that refer to the part, 500,000, while uniqueCount
  // is the number of items, 100,000.
  const int count = kRows * kColumns / 2;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      std::to_string(count) + "\" uniqueCount=\"" + std::to_string(kDistinct) + "\">";
  for (int i = 0; i < kDistinct; ++i)
    xml += "<si><t>text number " + std::to_string(i) + "</t><phoneticPr fontId=\"1\"/></si>";
  xml += "</sst>";
  return xml;
}

// Writes one complete entry at deflate level 1, the fastest. The length is passed as an unsigned
// int, so the data has to stay below 4 GiB.
bool AddEntry(zipFile zip, const char* name, const std::string& data) {
  zip_fileinfo info{};
  if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) != ZIP_OK) return false;
  bool ok = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
  // The close stands first in the condition so that it runs even after a failed write; the other
  // way round the entry would be left open.
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// Adds the parts openpyxl needs to find the sheet: the root relationships lead to the workbook,
// and its rId1 leads to the worksheet. The chain of && stops at the first entry that fails.
bool WritePackage(const std::string& path, const std::string& sheet, const std::string& sst) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  const char* ns = "http://schemas.openxmlformats.org";
  bool ok =
      AddEntry(zip, "[Content_Types].xml",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Types xmlns=\"") + ns +
                   "/package/2006/content-types\"><Default Extension=\"rels\" "
                   "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                   "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                   "<Override PartName=\"/xl/sharedStrings.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>") &&
      AddEntry(zip, "_rels/.rels",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships xmlns=\"") +
                   ns + "/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                   "/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>") &&
      AddEntry(zip, "xl/workbook.xml",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<workbook xmlns=\"") + ns +
                   "/spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                   "/officeDocument/2006/relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
                   "r:id=\"rId1\"/></sheets></workbook>") &&
      AddEntry(zip, "xl/_rels/workbook.xml.rels",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships xmlns=\"") +
                   ns + "/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                   "/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId2\" Type=\"" + ns +
                   "/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>") &&
      AddEntry(zip, "xl/worksheets/sheet1.xml", sheet) && AddEntry(zip, "xl/sharedStrings.xml", sst);
  // As in AddEntry, closing comes before the test of ok, so the archive is closed on failure too.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Resident set size now and at its peak, in bytes.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The key must include the colon and start the line. In a line such as "VmRSS:   123456 kB"
    // atol skips the blanks and stops at the unit, so the result is 123456, in kB.
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  }
  // Zero stands for a missing key or a status file that cannot be read.
  return 0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  std::string dir = GetPrivateTempDirectory();
  std::string package = dir + "/bench_sheet_data.xlsx";
  size_t sheetBytes = 0;
  size_t sstBytes = 0;
  {
    // The block frees both strings before the readers are filled; only their sizes are needed
    // later.
    std::string sheet = MakeSheet();
    std::string sst = MakeSharedStrings();
    sheetBytes = sheet.size();
    sstBytes = sst.size();
    if (!WritePackage(package, sheet, sst)) {
      std::fprintf(stderr, "cannot write %s\n", package.c_str());
      return 1;
    }
  }

  // The parts' text as the package loader keeps it.
  COrvXml sheetReader;
  COrvXml sstReader;
  sheetReader.SetText(MakeSheet());
  sstReader.SetText(MakeSharedStrings());
  // Taken once both readers hold their text and before either tree exists.
  const long baseKb = StatusKb("VmRSS:");

  auto start = std::chrono::steady_clock::now();
  // Both parts are read inside one timed section, the shared strings first.
  auto sst = CT_sst::FromText(sstReader);
  CT_sheetData sheetData(sheetReader, nullptr);
  const double readSeconds = Seconds(start);
  const long afterReadKb = StatusKb("VmHWM:");

  start = std::chrono::steady_clock::now();
  // Marking the trees as modified counts towards the write time.
  sst->SetModify();
  sheetData.SetModify();
  // Each tree is written into the reader it came from. If the shared strings fail, the worksheet
  // is not tried, and the report shows the write as FAILED.
  bool written = SaveXmlText(*sst, "", sstReader) && SaveXmlText(sheetData, "", sheetReader);
  const double writeSeconds = Seconds(start);
  const long peakKb = StatusKb("VmHWM:");

  // Counted from the tree rather than taken from the constants, so the figure per cell divides by
  // what was really read. It stands outside the timed sections.
  long cells = 0;
  for (int32_t r = 0; r < sheetData.GetRowCount(); ++r) cells += sheetData.GetRowAt(r)->GetCellCount();

  start = std::chrono::steady_clock::now();
  // The script is in double quotes for the shell, so it must contain no double quote, dollar sign
  // or backquote. Its line breaks are real ones, which Python needs for the loop.
  std::string command =
      "/usr/bin/python3 -c \"import openpyxl,sys\nwb=openpyxl.load_workbook(sys.argv[1],read_only=True)\n"
      "n=0\nfor row in wb.active.iter_rows(values_only=True):\n  n+=len(row)\nprint(n)\" " + package + " >/dev/null";
  // The time covers the whole child process, with the start of the interpreter and the import. The
  // count it prints is thrown away; only the exit status tells whether the pass worked.
  int status = std::system(command.c_str());
  const double openpyxlSeconds = Seconds(start);
  // The package has no reader after openpyxl, so it can go before the report.
  unlink(package.c_str());

  const double partBytes = static_cast<double>(sheetBytes + sstBytes);
  // Peak growth over the kept text (which counts in the base) per cell.
  const double perCell = (static_cast<double>(peakKb - baseKb) * 1024.0) / static_cast<double>(cells);
  std::printf("cells read                  %ld (shared strings %d)\n", cells, sst->GetItemCount());
  std::printf("uncompressed parts          %.1f MB (worksheet %.1f MB)\n", partBytes / 1e6, sheetBytes / 1e6);
  std::printf("read into the trees         %.3f s\n", readSeconds);
  std::printf("write back as text          %.3f s%s\n", writeSeconds, written ? "" : " (FAILED)");
  std::printf("read + write                %.3f s\n", readSeconds + writeSeconds);
  std::printf("openpyxl read-only pass     %.3f s%s\n", openpyxlSeconds, status == 0 ? "" : " (FAILED)");
  // A read of 0.2 s and a write of 0.1 s against 4 s for openpyxl would give 0.075, within the
  // target.
  std::printf("ratio (target < 0.10)       %.3f\n", (readSeconds + writeSeconds) / openpyxlSeconds);
  // Kilobytes divided by 1024, so these are binary megabytes, while the part sizes above are in
  // millions of bytes.
  std::printf("peak above the kept text    %.1f MB (after read %.1f MB)\n", (peakKb - baseKb) / 1024.0,
              (afterReadKb - baseKb) / 1024.0);
  // A growth of 97,656 kB over 1,000,000 cells would print as 100.0.
  std::printf("bytes per cell (target < 128) %.1f\n", perCell);
  return 0;
}
