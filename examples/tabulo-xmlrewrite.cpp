// tabulo-xmlrewrite OUT [IN.xml]
//
// Reads an XML part (IN.xml, or a small built-in worksheet when none is
// given) into the element tree, marks the tree modified, writes it back into
// the document through the generic writer and saves the document to OUT.
// Exits 0 on success; on failure prints one line and exits non-zero.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace {

const char kBuiltinWorksheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">"
    "<dimension ref=\"A1:B2\"/>"
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/>"
    "<sheetData>"
    "<row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>42</v></c></row>"
    "<row r=\"2\" spans=\"1:2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> text </t></is></c>"
    "<c r=\"B2\"><f>B1*2</f><v>84</v></c></row>"
    "</sheetData>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

// Largest input read; an XML part beyond this is refused rather than loaded.
constexpr std::streamoff kMaxInputBytes = std::streamoff(1) << 30;

int Fail(const std::string& message) {
  std::cerr << "tabulo-xmlrewrite: " << message << "\n";
  return 1;
}

bool ReadInput(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxInputBytes) {
    error = path + ": too large or unreadable";
    return false;
  }
  in.seekg(0);
  bytes.assign(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// Writes beside the target and renames over it, so a failed write never
// destroys an existing file.
bool WriteOutput(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp-xmlrewrite";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: tabulo-xmlrewrite OUT [IN.xml]\n";
    return 2;
  }
  const std::string outPath = argv[1];
  std::string input = kBuiltinWorksheet;
  std::string source = "built-in worksheet";
  if (argc == 3) {
    source = argv[2];
    std::string error;
    if (!ReadInput(source, input, error)) return Fail(error);
  }

  Tabulo::CXmlDocument doc;
  if (doc.Parse(input) != 0) return Fail(source + ": not well-formed XML (or nested too deeply)");
  std::string ns = doc.NamespaceUri();
  Tabulo::DOMPARAM_t param = Tabulo::MakeDomParam(&doc, ns.find("purl.oclc.org") != std::string::npos ? 1 : 0);

  Tabulo::CXlsxNode node;
  if (node.SetNode(doc.DocumentElement(), 0) != 0) return Fail(source + ": no document element");
  Tabulo::CXlsxBase root;
  if (root.GetElementData(&node) != 1) return Fail(source + ": cannot read the element tree");
  root.SetModify();
  if (root.SetRootElementData(&param, nullptr) != 1) return Fail(source + ": cannot write the element tree back");

  if (!WriteOutput(outPath, doc.Serialize())) return Fail("cannot write " + outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  } catch (...) {
    return Fail("unexpected failure");
  }
}
