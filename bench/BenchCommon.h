// Shared pieces of the benchmarks: a generated worksheet text and a
// best-of-N timer.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace TabuloBench {

inline std::string ColumnName(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// A worksheet of rows x columns cells cycling through numbers, shared-string
// indexes (below `strings`), styled decimals, and every tenth row a formula
// where the others hold an inline text with a non-ASCII letter.
inline std::string MakeWorksheet(int rows, int columns, int strings = 5000) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1:" +
      ColumnName(columns - 1) + std::to_string(rows) +
      "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
      "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
  s.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 40);
  for (int r = 1; r <= rows; ++r) {
    const std::string row = std::to_string(r);
    s += "<row r=\"" + row + "\" spans=\"1:" + std::to_string(columns) + "\">";
    for (int c = 0; c < columns; ++c) {
      const std::string ref = ColumnName(c) + row;
      switch (c % 4) {
        case 0: s += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 7 + c) + "</v></c>"; break;
        case 1: s += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r + c) % strings) + "</v></c>"; break;
        case 2: s += "<c r=\"" + ref + "\" s=\"3\"><v>" + std::to_string(r) + ".25</v></c>"; break;
        default:
          if (r % 10 == 0) {
            s += "<c r=\"" + ref + "\"><f>SUM(A" + row + ":C" + row + ")</f><v>" + std::to_string(r * 3) + "</v></c>";
          } else {
            s += "<c r=\"" + ref + "\" t=\"str\"><v>Text &amp; more \xC3\xA9 " + row + "</v></c>";
          }
      }
    }
    s += "</row>";
  }
  s += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/></worksheet>";
  return s;
}

// The shortest wall-clock time of `runs` runs, in seconds.
inline double BestSeconds(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace TabuloBench
