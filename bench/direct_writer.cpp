// Throughput of the text writer of large parts on a generated
// 1,000,000-cell worksheet, beside the document writer of the same tree.
//
// The worksheet is read once into a generic element tree. Prints MB/s of
// output (best of several runs) for:
//   text writer:     SaveXmlText into a temporary file;
//   document writer: the generic writer into a pugixml document, then its
//                    serialisation to a string (no file written).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace {

std::string ColumnName(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// 100,000 rows of 10 cells: numbers, shared strings, texts, a formula now and then.
std::string MakeWorksheet(int rows, int columns) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1:J100000\"/><sheetData>";
  s.reserve(static_cast<size_t>(rows) * columns * 40);
  for (int r = 1; r <= rows; ++r) {
    const std::string row = std::to_string(r);
    s += "<row r=\"" + row + "\" spans=\"1:" + std::to_string(columns) + "\">";
    for (int c = 0; c < columns; ++c) {
      const std::string ref = ColumnName(c) + row;
      switch (c % 4) {
        case 0: s += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 7 + c) + "</v></c>"; break;
        case 1: s += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r + c) % 5000) + "</v></c>"; break;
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
  s += "</sheetData></worksheet>";
  return s;
}

double BestSeconds(int runs, const std::function<void()>& work) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace

int main() {
  using namespace Tabulo;
  const std::string xml = MakeWorksheet(100000, 10);

  CXmlDocument doc;
  if (doc.Parse(xml) != 0) {
    std::printf("the generated worksheet does not parse\n");
    return 1;
  }
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CXlsxBase root;
  if (root.GetElementData(&node) != 1) {
    std::printf("the generated worksheet cannot be read\n");
    return 1;
  }
  root.SetModify();

  COrvXml reader;
  reader.SetText(xml);
  reader.Begin();
  reader.ReleaseText();

  size_t textBytes = 0;
  bool ok = true;
  const double text = BestSeconds(3, [&] {
    ok = SaveXmlText(root, {}, reader) && ok;
    if (CXlsTemporaryFile* file = reader.GetTemporaryFile()) {
      if (FILE* f = std::fopen(file->GetPath().c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        textBytes = static_cast<size_t>(std::ftell(f));
        std::fclose(f);
      }
    }
  });

  size_t documentBytes = 0;
  DOMPARAM_t param = MakeDomParam(&doc, 0);
  const double document = BestSeconds(3, [&] {
    ok = root.SetRootElementData(&param, nullptr) == 1 && ok;
    documentBytes = doc.Serialize().size();
  });

  auto mbps = [](size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; };
  std::printf("worksheet: 1,000,000 cells\n");
  std::printf("text writer (SaveXmlText to a file):      %8.1f MB/s  (%zu bytes, %.3f s)\n", mbps(textBytes, text),
              textBytes, text);
  std::printf("document writer (tree -> pugixml -> text): %8.1f MB/s  (%zu bytes, %.3f s)\n",
              mbps(documentBytes, document), documentBytes, document);
  std::printf("ratio: text writer %.2fx the document writer\n", document / text);
  if (!ok) std::printf("a write failed\n");
  return ok ? 0 : 1;
}
