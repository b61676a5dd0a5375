// tabulo-roundtrip [--rewrite] IN OUT [PASSWORD]
//
// Loads the package IN (decrypting it with PASSWORD when it is protected)
// with the package container and saves it to OUT. Exits 0 on success; on
// failure prints one line and exits non-zero.
//
// Without --rewrite the parts go out as they were loaded. With --rewrite,
// every part whose classes exist is read whole into its typed element tree,
// marked modified and written back, so that the whole package passes
// through that code: worksheets (the sheet data from the part's text, the
// part written as text), the shared strings (likewise), the styles, relationships, content types,
// the workbook, custom properties, tables and drawings (written into their documents).
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Anchors.h"
#include "framework/DirectTextWriter.h"
#include "package/XlsxZip.h"
#include "parts/book/ContentTypes.h"
#include "parts/book/CustomProperties.h"
#include "parts/book/Relationships.h"
#include "parts/book/StyleSheet.h"
#include "parts/book/Table.h"
#include "parts/book/Workbook.h"
#include "parts/sheet/Worksheet.h"

namespace {

using namespace Tabulo;

std::string_view LocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Reads the root of one part into its class, marks it modified and writes
// it back. False when the writer failed; parts without a class are left.
bool RewritePart(CXmlsEntry& entry) {
  CXmlDocument* doc = entry.GetDocument();
  if (!doc || !doc->DocumentElement()) return true;
  DOMPARAM_t& param = entry.GetDomParam();
  CXlsxNode node;
  node.SetNode(doc->DocumentElement(), 0);
  const std::string_view root = LocalName(*node.Name());
  const std::string& name = entry.GetName();
  const bool worksheetPath = name.rfind("xl/worksheets/", 0) == 0 && name.ends_with(".xml");

  if (root == "worksheet" && worksheetPath) {
    CT_worksheet ws(&node, nullptr, &entry.GetXmlReader());
    ws.SetModify();
    // Written as text when the part came with its text, else into the document.
    if (entry.GetXmlReader().HasText()) return ws.SaveXml(entry, entry.GetXmlReader()) == 1;
    return ws.SetElementData(&param, nullptr) == 1;
  }
  if (root == "sst" && name == "xl/sharedStrings.xml") {
    COrvXml& reader = entry.GetXmlReader();
    if (reader.State() == 1) {
      if (std::unique_ptr<CT_sst> sst = CT_sst::FromText(reader)) {
        sst->SetModify();
        return SaveXmlText(*sst, entry.GetTempDirectory(), reader);
      }
      // A text that does not read to its end is dropped: the document.
    }
    CT_sst sst(&node, nullptr);
    sst.SetModify();
    return sst.SetElementData(&param, nullptr) == 1;
  }
  if (root == "styleSheet") {
    const int32_t strict = doc->NamespaceUri() == "http://purl.oclc.org/ooxml/spreadsheetml/main" ? 1 : 0;
    CXlsxStyles styles(strict, &entry);
    if (!styles.GetStyleSheet()) return false;
    styles.GetStyleSheet()->SetModify();
    return styles.SetElementData() == 1;
  }
  if (root == "Relationships") {
    CT_Relationships rels(&node, nullptr);
    rels.SetModify();
    return rels.SetElementData(&param, nullptr) == 1;
  }
  if (root == "Types") {
    CT_Types types(&node, nullptr);
    types.SetModify();
    return types.SetElementData(&param, nullptr) == 1;
  }
  if (root == "workbook") {
    CT_workbook wb(&node, nullptr);
    for (CXlsxBase* child : std::vector<CXlsxBase*>{wb.m_pSheets, wb.m_pDefinedNames, wb.m_pBookViews, wb.m_pCalcPr}) {
      if (child) child->SetModify();
    }
    return wb.SaveModifiedChildren(&param) == 1;
  }
  if (root == "Properties" && name == "docProps/custom.xml") {
    CT_Properties props(&node, nullptr);
    props.SetModify();
    return props.SetElementData(&param, nullptr) == 1;
  }
  if (root == "table") {
    CT_table table(&node, nullptr);
    CXlsxNodeList(doc, doc->DocumentElement()).RemoveChild(std::nullopt);
    return table.SetElementData(&param, nullptr) == 1;
  }
  if (root == "wsDr") {
    CT_wsDr drawing(&node);
    drawing.SetModify();
    return drawing.SetElementData(&param, nullptr) == 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool rewrite = false;
  if (!args.empty() && args.front() == "--rewrite") {
    rewrite = true;
    args.erase(args.begin());
  }
  if (args.size() < 2 || args.size() > 3) {
    std::cerr << "usage: tabulo-roundtrip [--rewrite] IN OUT [PASSWORD]\n";
    return 2;
  }
  const std::string in = args[0];
  const std::string out = args[1];
  const std::string password = args.size() == 3 ? args[2] : "";

  Tabulo::CXlsxZip zip;
  zip.SetOptions(Tabulo::CXlsxZip::kOptionKeepText | Tabulo::CXlsxZip::kOptionWriteDirectText);
  if (!zip.LoadXmlx(in, password)) {
    std::cerr << "tabulo-roundtrip: cannot load " << in << ": " << Tabulo::XlsxZipResultText(zip.LastResult());
    if (!zip.LastResultPart().empty()) std::cerr << " (" << zip.LastResultPart() << ")";
    std::cerr << "\n";
    return 1;
  }
  if (rewrite) {
    for (size_t i = 0; i < zip.GetPartCount(); ++i) {
      if (!RewritePart(*zip.GetPartAt(i))) {
        std::cerr << "tabulo-roundtrip: cannot rewrite " << zip.GetPartAt(i)->GetName() << "\n";
        return 1;
      }
    }
  }
  if (!zip.SaveXmlx(out)) {
    std::cerr << "tabulo-roundtrip: cannot save " << out << ": " << Tabulo::XlsxZipResultText(zip.LastResult());
    if (!zip.LastResultPart().empty()) std::cerr << " (" << zip.LastResultPart() << ")";
    std::cerr << "\n";
    return 1;
  }
  std::cout << "tabulo-roundtrip: " << in << " -> " << out << " (" << zip.GetPartCount() << " parts"
            << (rewrite ? ", rewritten" : "") << ")\n";
  return 0;
}
