// Shared pieces of the benchmarks: the benchmark data set (a worksheet of
// decimal numbers, shared strings and formulas, as text or as a package on
// disk) and a best-of-N timer.
//
// The data set stands for a real workbook: every row has its even columns
// hold numbers with two decimals (column C styled) and its odd columns
// shared strings drawn at random from a pool of distinct texts, numbered in
// the order of first use as spreadsheet programs write them; in every tenth
// row the last even column from C on holds a formula, SUM over the cells
// before it, with its cached value (one cell in a hundred at ten columns).
// Everything follows from a fixed seed, so the same shape gives the same
// bytes.
#pragma once

#include <minizip/zip.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "package/PartTemplates.h"

namespace TabuloBench {

inline std::string ColumnName(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// Part of the name of a data set written to disk: raise it whenever the
// generator's bytes change, so that a data set written before is not reused.
inline constexpr int kDataSetVersion = 1;

// The size of a data set.
struct DataSetShape {
  int rows = 100000;
  int columns = 10;
  int pool = 50000;  // distinct texts the string cells draw from
};

// What the generator put into the worksheet.
struct DataSetCounts {
  long numbers = 0;   // number cells without a formula
  long formulas = 0;  // formula cells (each with a cached number)
  long strings = 0;   // shared-string cells
  long distinct = 0;  // texts of the shared strings part (those used)
  size_t sheetBytes = 0;
  size_t sstBytes = 0;
};

namespace Detail {

inline uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

inline void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += ch;
    }
  }
}

inline void AppendDouble(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

inline void AppendInt(std::string& out, long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

constexpr const char* kNamespaces =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

}  // namespace Detail

// Text `id` of the pool: two or three words (a few with letters outside
// ASCII or an ampersand) and the id, so that every text is distinct.
inline std::string PoolText(int id) {
  static const char* const kWords[] = {
      "North",    "South",   "East",     "West",    "Central", "Invoice", "Order",    "Customer",
      "Product",  "Service", "Region",   "Account", "Payment", "Stock",   "Supplier", "Contract",
      "Project",  "Budget",  "Office",   "Market",  "Store",   "Branch",  "Delivery", "Return",
      "Discount", "Total",   "Quarter",  "Annual",  "Monthly", "Pending", "Closed",   "Open",
      "Caf\xC3\xA9", "Z\xC3\xBCrich", "Stra\xC3\x9F" "e", "M\xC3\xBCller", "Ltd & Co", "Gr\xC3\xB6\xC3\x9F" "e",
      "Paper",    "Steel"};
  constexpr uint64_t kCount = sizeof kWords / sizeof kWords[0];
  const uint64_t h = Detail::Mix(static_cast<uint64_t>(id) + 7777);
  std::string text = kWords[h % kCount];
  text += ' ';
  text += kWords[(h >> 16) % kCount];
  if ((h >> 32) % 3 == 0) {
    text += ' ';
    text += kWords[(h >> 40) % kCount];
  }
  text += ' ';
  text += std::to_string(id);
  return text;
}

// Generates the worksheet text of a data set, handing it to `sink` in
// pieces of about 64 KB, and answers the pool ids of the shared strings in
// the order of their positions.
inline std::vector<int> GenerateWorksheet(const DataSetShape& shape, const std::function<void(std::string_view)>& sink,
                                          DataSetCounts* counts = nullptr) {
  using namespace Detail;
  DataSetCounts local;
  DataSetCounts& n = counts ? *counts : local;
  std::vector<int> position(static_cast<size_t>(std::max(shape.pool, 1)), -1);
  std::vector<int> order;
  const int formulaColumn = shape.columns >= 3 ? ((shape.columns - 1) / 2) * 2 : -1;
  std::vector<std::string> names;
  for (int c = 0; c < shape.columns; ++c) names.push_back(ColumnName(c));
  uint64_t state = 20240601;
  auto random = [&] { return Mix(state++); };

  std::string s;
  s.reserve(1 << 17);
  auto flush = [&](bool force) {
    if (s.size() >= (1 << 16) || (force && !s.empty())) {
      n.sheetBytes += s.size();
      sink(s);
      s.clear();
    }
  };
  s += kDeclaration;
  s += "<worksheet ";
  s += kNamespaces;
  s += "><dimension ref=\"A1:" + names.back() + std::to_string(shape.rows) +
       "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
       "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" max=\"" +
       std::to_string(shape.columns) + "\" width=\"14.7109375\" customWidth=\"1\"/></cols><sheetData>";
  const std::string spans = "\" spans=\"1:" + std::to_string(shape.columns) + "\">";
  for (int r = 1; r <= shape.rows; ++r) {
    s += "<row r=\"";
    AppendInt(s, r);
    s += spans;
    double rowSum = 0;
    for (int c = 0; c < shape.columns; ++c) {
      s += "<c r=\"";
      s += names[static_cast<size_t>(c)];
      AppendInt(s, r);
      if (c % 2 == 1) {
        const int id = static_cast<int>(random() % static_cast<uint64_t>(shape.pool));
        int& pos = position[static_cast<size_t>(id)];
        if (pos < 0) {
          pos = static_cast<int>(order.size());
          order.push_back(id);
        }
        s += "\" t=\"s\"><v>";
        AppendInt(s, pos);
        s += "</v></c>";
        ++n.strings;
      } else if (c == formulaColumn && r % 10 == 0) {
        s += "\"><f>SUM(A";
        AppendInt(s, r);
        s += ':';
        s += names[static_cast<size_t>(c - 1)];
        AppendInt(s, r);
        s += ")</f><v>";
        AppendDouble(s, rowSum);
        s += "</v></c>";
        ++n.formulas;
      } else {
        const double value = static_cast<double>(random() % 100000000) / 100.0;
        rowSum += value;
        s += c == 2 ? "\" s=\"1\"><v>" : "\"><v>";
        AppendDouble(s, value);
        s += "</v></c>";
        ++n.numbers;
      }
    }
    s += "</row>";
    flush(false);
  }
  s += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/></worksheet>";
  flush(true);
  n.distinct = static_cast<long>(order.size());
  return order;
}

// The shared strings part for the pool ids in position order.
inline void GenerateSharedStrings(const std::vector<int>& order, long count,
                                  const std::function<void(std::string_view)>& sink, DataSetCounts* counts = nullptr) {
  using namespace Detail;
  std::string s = kDeclaration;
  s += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" + std::to_string(count) +
       "\" uniqueCount=\"" + std::to_string(order.size()) + "\">";
  for (int id : order) {
    s += "<si><t>";
    AppendEscaped(s, PoolText(id));
    s += "</t></si>";
    if (s.size() >= (1 << 16)) {
      if (counts) counts->sstBytes += s.size();
      sink(s);
      s.clear();
    }
  }
  s += "</sst>";
  if (counts) counts->sstBytes += s.size();
  sink(s);
}

// The whole worksheet text of a data set of rows x columns cells.
inline std::string MakeWorksheet(int rows, int columns) {
  std::string text;
  DataSetShape shape;
  shape.rows = rows;
  shape.columns = columns;
  GenerateWorksheet(shape, [&](std::string_view piece) { text.append(piece); });
  return text;
}

// Writes the data set as a package (content types, relationships, workbook
// with one sheet, worksheet, shared strings, styles, theme, document
// properties) deflated at zlib's default level, as spreadsheet programs
// do. False when a write failed.
inline bool WriteDataSetPackage(const std::string& path, const DataSetShape& shape, DataSetCounts* counts = nullptr) {
  using namespace Detail;
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  auto write = [&](std::string_view piece) {
    ok = ok && zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(piece.size())) == ZIP_OK;
  };
  auto entry = [&](const char* name, const std::function<void()>& body) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mon = 5;
    info.tmz_date.tm_mday = 1;
    ok = ok && zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    if (ok) body();
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
  };
  auto text = [&](const char* name, std::string_view xml) { entry(name, [&] { write(xml); }); };

  const std::string ml = "application/vnd.openxmlformats-officedocument.";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  text("[Content_Types].xml",
       std::string(kDeclaration) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + ml + "spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + ml + "spreadsheetml.worksheet+xml\"/>"
           "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"" + ml + "theme+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + ml + "spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + ml + "spreadsheetml.sharedStrings+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "<Override PartName=\"/docProps/app.xml\" ContentType=\"" + ml + "extended-properties+xml\"/></Types>");
  text("_rels/.rels",
       std::string(kDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId3\" Type=\"" + rel + "extended-properties\" Target=\"docProps/app.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  text("xl/workbook.xml",
       std::string(kDeclaration) + "<workbook " + kNamespaces +
           "><fileVersion appName=\"xl\" lastEdited=\"5\" lowestEdited=\"5\" rupBuild=\"9302\"/>"
           "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
           "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets><sheet name=\"Data\" sheetId=\"1\" "
           "r:id=\"rId1\"/></sheets><calcPr calcId=\"145621\"/></workbook>");
  text("xl/_rels/workbook.xml.rels",
       std::string(kDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + rel + "theme\" Target=\"theme/theme1.xml\"/>"
           "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId4\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "</Relationships>");
  std::vector<int> order;
  DataSetCounts local;
  DataSetCounts& n = counts ? *counts : local;
  n = DataSetCounts();
  std::string buffer;
  auto buffered = [&](std::string_view piece) {
    buffer.append(piece);
    if (buffer.size() >= (1 << 20)) {
      write(buffer);
      buffer.clear();
    }
  };
  entry("xl/worksheets/sheet1.xml", [&] {
    order = GenerateWorksheet(shape, buffered, &n);
    write(buffer);
    buffer.clear();
  });
  text("xl/theme/theme1.xml", Tabulo::GetThemeXml2010());
  text("xl/styles.xml",
       std::string(kDeclaration) +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "<scheme val=\"minor\"/></font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/>"
           "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
           "xfId=\"0\" builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
           "defaultTableStyle=\"TableStyleMedium2\" defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
  entry("xl/sharedStrings.xml", [&] {
    GenerateSharedStrings(order, n.strings, buffered, &n);
    write(buffer);
    buffer.clear();
  });
  text("docProps/core.xml", Tabulo::GetCoreXml());
  text("docProps/app.xml", Tabulo::GetAppXml2010());
  return zipClose(zip, nullptr) == ZIP_OK && ok;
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
