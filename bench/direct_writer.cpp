// Throughput of the text writer of large parts on the 1,000,000-cell
// worksheet of the benchmark data set (BenchCommon.h), in memory, beside the
// document writer of the same tree.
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

#include "BenchCommon.h"

#include "framework/DirectTextWriter.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"


using TabuloBench::BestSeconds;
using TabuloBench::MakeWorksheet;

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
