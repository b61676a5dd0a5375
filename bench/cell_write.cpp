// Writes 1,000,000 values (half numbers, half strings from 50,000 distinct
// texts) in row order into a new worksheet tree through the value record,
// then writes the worksheet and the shared strings part as text; prints the
// time beside the time openpyxl's write-only mode needs for the same cells.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>
#include <unistd.h>

#include "../tests/support/TestBook.h"
#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "parts/sheet/CellValue.h"

using namespace Tabulo;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr int kDistinct = 50000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  std::vector<std::string> texts;
  texts.reserve(kDistinct);
  for (int i = 0; i < kDistinct; ++i) texts.push_back("text number " + std::to_string(i));

  auto start = std::chrono::steady_clock::now();
  TabuloTest::TestBook book;
  TabuloTest::TestWorksheet sheet(&book);
  CXlsxCellValue value;
  int next = 0;
  int failed = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      value.Init();
      if (c % 2 == 0) {
        value.m_nType = kCellValueDouble;
        value.m_dValue = (r * 7 + c) % 1000003 + 0.5;
      } else {
        value.m_nType = kCellValueString;
        value.m_strValue = texts[static_cast<size_t>(next++ % kDistinct)];
      }
      if (sheet.sheetData->WriteValue(c, r, &value) != 1) ++failed;
    }
  }
  const double fillSeconds = Seconds(start);
  start = std::chrono::steady_clock::now();
  COrvXml sheetReader;
  COrvXml sstReader;
  sheet.SetModify();
  bool written = SaveXmlText(sheet, "", sheetReader);
  // The new texts are items of the index: the part is written in append mode.
  CT_sst& sst = *book.sst.root;
  sstReader.SetAppendRecord(
      std::make_unique<CXlsxSstAppendRecord>(&sst.Index(), static_cast<size_t>(sst.GetItemCount())));
  sst.SetModify();
  written = written && SaveXmlText(sst, "", sstReader);
  const double writeSeconds = Seconds(start);
  auto bytes = [](COrvXml& reader) -> double {
    std::error_code error;
    if (!reader.GetTemporaryFile()) return 0;
    auto size = std::filesystem::file_size(reader.GetTemporaryFile()->GetPath(), error);
    return error ? 0.0 : static_cast<double>(size);
  };
  const double sheetBytes = bytes(sheetReader);
  const double sstBytes = bytes(sstReader);

  std::string dir = GetPrivateTempDirectory();
  std::string out = dir + "/bench_cell_write_openpyxl.xlsx";
  start = std::chrono::steady_clock::now();
  std::string command =
      "/usr/bin/python3 -c \"import openpyxl,sys\nwb=openpyxl.Workbook(write_only=True)\nws=wb.create_sheet()\n"
      "texts=['text number %d' % i for i in range(50000)]\nn=0\nfor r in range(100000):\n  row=[]\n"
      "  for c in range(10):\n    if c % 2 == 0:\n      row.append((r*7+c) % 1000003 + 0.5)\n    else:\n"
      "      row.append(texts[n % 50000]); n+=1\n  ws.append(row)\nwb.save(sys.argv[1])\" " + out;
  int status = std::system(command.c_str());
  const double openpyxlSeconds = Seconds(start);
  unlink(out.c_str());

  std::printf("values written              %d (failed %d), shared strings %d\n", kRows * kColumns, failed,
              book.GetSharedStringCount());
  std::printf("fill the tree               %.3f s\n", fillSeconds);
  std::printf("write as text               %.3f s%s (worksheet %.1f MB, shared strings %.1f MB)\n", writeSeconds,
              written ? "" : " (FAILED)", sheetBytes / 1e6, sstBytes / 1e6);
  std::printf("fill + write                %.3f s\n", fillSeconds + writeSeconds);
  std::printf("openpyxl write-only         %.3f s%s\n", openpyxlSeconds, status == 0 ? "" : " (FAILED)");
  std::printf("ratio (target <= 0.10)      %.3f\n", (fillSeconds + writeSeconds) / openpyxlSeconds);
  return 0;
}
