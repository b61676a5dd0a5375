// Throughput of the streaming tokenizer on a generated 1,000,000-cell
// worksheet, beside pugixml's DOM parse of the same bytes.
//
// Prints MB/s (best of several runs) for:
//   tokenizer: Next over every node;
//   tokenizer: Next plus GetAttribute of every attribute (what the streamed
//              element readers do);
//   tokenizer: SetText (copy and UTF-8 check) plus the above;
//   pugixml:   load_buffer with the default options (copies the bytes).
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "framework/OrvXml.h"

namespace {

std::string ColumnName(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// 100,000 rows of 10 cells: numbers, shared strings, a formula now and then.
std::string MakeWorksheet(int rows, int columns) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1:J100000\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
      "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
  s.reserve(static_cast<size_t>(rows) * columns * 40);
  std::string names[16];
  for (int c = 0; c < columns && c < 16; ++c) names[c] = ColumnName(c);
  for (int r = 1; r <= rows; ++r) {
    const std::string row = std::to_string(r);
    s += "<row r=\"" + row + "\" spans=\"1:" + std::to_string(columns) + "\">";
    for (int c = 0; c < columns; ++c) {
      const std::string ref = names[c % 16] + row;
      switch (c % 4) {
        case 0: s += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 7 + c) + "</v></c>"; break;
        case 1: s += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r + c) % 5000) + "</v></c>"; break;
        case 2: s += "<c r=\"" + ref + "\" s=\"3\"><v>" + std::to_string(r) + ".25</v></c>"; break;
        default:
          if (r % 10 == 0) {
            s += "<c r=\"" + ref + "\"><f>SUM(A" + row + ":C" + row + ")</f><v>" + std::to_string(r * 3) + "</v></c>";
          } else {
            s += "<c r=\"" + ref + "\" t=\"str\"><v>Text &amp; more " + row + "</v></c>";
          }
      }
    }
    s += "</row>";
  }
  s += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/></worksheet>";
  return s;
}

double BestSeconds(int runs, const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  constexpr int kRows = 100000;
  constexpr int kColumns = 10;
  constexpr int kRuns = 5;
  const std::string text = MakeWorksheet(kRows, kColumns);
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("worksheet: %d cells, %.1f MB\n", kRows * kColumns, mb);

  size_t sink = 0;
  Tabulo::COrvXml xml;
  xml.SetText(text);
  size_t nodes = 0;
  const double tNext = BestSeconds(kRuns, [&] {
    nodes = 0;
    xml.Begin();
    while (xml.Next(false)) ++nodes;
  });
  size_t attributes = 0;
  const double tAttr = BestSeconds(kRuns, [&] {
    attributes = 0;
    xml.Begin();
    while (xml.Next(false)) {
      for (size_t i = 0; xml.GetAttribute(i); ++i) {
        sink += xml.AttributeValue().size();
        ++attributes;
      }
    }
  });
  const double tLoad = BestSeconds(kRuns, [&] {
    Tabulo::COrvXml fresh;
    fresh.SetText(text);
    fresh.Begin();
    while (fresh.Next(false)) {
      for (size_t i = 0; fresh.GetAttribute(i); ++i) sink += fresh.AttributeValue().size();
    }
  });
  const double tPugi = BestSeconds(kRuns, [&] {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    sink += result ? 1 : 0;
  });

  std::printf("nodes: %zu, attributes: %zu (checksum %zu)\n", nodes, attributes, sink);
  std::printf("tokenizer, Next only:                  %8.1f MB/s  (%.1f ms)\n", mb / tNext, tNext * 1e3);
  std::printf("tokenizer, Next + GetAttribute:        %8.1f MB/s  (%.1f ms)\n", mb / tAttr, tAttr * 1e3);
  std::printf("tokenizer, SetText + Next + attributes:%8.1f MB/s  (%.1f ms)\n", mb / tLoad, tLoad * 1e3);
  std::printf("pugixml, DOM load_buffer:              %8.1f MB/s  (%.1f ms)\n", mb / tPugi, tPugi * 1e3);
  std::printf("tokenizer (Next + GetAttribute) / pugixml: %.2fx\n", tPugi / tAttr);
  return 0;
}
