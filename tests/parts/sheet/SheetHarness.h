// A worksheet part read for the tests of the settings element classes: the
// children those classes model become typed objects, every other child is
// generic, and the whole tree is written back into the part's document the
// way the worksheet root writes it (every child rewritten).
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "framework/XmlDomPugi.h"
#include "parts/sheet/PageSettings.h"
#include "parts/sheet/SheetSettings.h"

namespace TabuloTest {

using namespace Tabulo;

inline constexpr const char* kSheetNamespaces =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A worksheet document with the given children.
inline std::string SheetXml(std::string_view children) {
  return std::string("<worksheet ") + kSheetNamespaces + ">" + std::string(children) + "</worksheet>";
}

// The typed object for a worksheet child these classes model, or null.
inline std::unique_ptr<CXlsxBase> MakeSettingsChild(const CXlsxNode& node, CXlsxBase* parent) {
  const std::string& name = *node.Name();
  if (name == "dimension") return std::make_unique<CT_dimension>(&node, parent);
  if (name == "sheetViews") return std::make_unique<CT_sheetViews>(&node, parent);
  if (name == "sheetFormatPr") return std::make_unique<CT_sheetFormatPr>(&node, parent);
  if (name == "cols") return std::make_unique<CT_cols>(&node, parent);
  if (name == "mergeCells") return std::make_unique<CT_mergeCells>(&node, parent);
  if (name == "colBreaks" || name == "rowBreaks") {
    auto breaks = std::make_unique<CT_colBreaks>(&node, parent);
    breaks->m_nRowBreaks = name == "rowBreaks" ? 1 : 0;
    return breaks;
  }
  if (name == "printOptions") return std::make_unique<CT_printOptions>(&node, parent);
  if (name == "pageMargins") return std::make_unique<CT_pageMargins>(&node, parent);
  if (name == "pageSetup") return std::make_unique<CT_pageSetup>(&node, parent);
  if (name == "headerFooter") return std::make_unique<CT_headerFooter>(&node, parent);
  return nullptr;
}

class SheetHarness {
 public:
  // Parses and reads the part; false when it does not parse or read.
  bool Load(std::string_view xml) {
    if (m_doc.Parse(xml) != 0) return false;
    m_param = MakeDomParam(&m_doc, m_doc.NamespaceUri().find("purl.oclc.org") != std::string::npos ? 1 : 0);
    CXlsxNode node;
    node.SetNode(m_doc.DocumentElement(), 0);
    m_root.SetNameFromNode(&node);
    CXlsxAttributeList attrs(node.Node());
    for (int32_t i = 0; i < attrs.Count(); ++i) {
      if (attrs.GetItem(i) != kDomOk) return false;
      m_root.AddAttribute(attrs.Current().Name(), attrs.Current().Value());
    }
    return ForEachChildElement(&node, 0, [&](const CXlsxNode& child) {
             if (std::unique_ptr<CXlsxBase> typed = MakeSettingsChild(child, &m_root)) {
               m_typed.push_back(m_root.AddTypedChild(&child, std::move(typed)));
             } else {
               m_root.AddChild(&child, nullptr, -1, 0);
             }
           }) == 1;
  }

  // The index-th typed child of this name and class, or null.
  template <class T>
  T* Find(std::string_view name, int index = 0) const {
    for (CXlsxBase* element : m_typed) {
      if (element->GetName() == name && index-- == 0) return dynamic_cast<T*>(element);
    }
    return nullptr;
  }
  const std::vector<CXlsxBase*>& Typed() const { return m_typed; }

  // Appends an element made by an empty constructor as the worksheet would.
  template <class T>
  T* Add(std::unique_ptr<T> element) {
    element->SetParent(&m_root);
    T* raw = m_root.AddTypedChild(nullptr, std::move(element));
    m_typed.push_back(raw);
    return raw;
  }

  // Writes the whole tree back (the root marked modified) and serialises.
  std::string Save() {
    m_root.SetModify();
    if (m_root.SetRootElementData(&m_param, nullptr) != 1) return "write failed";
    return m_doc.Serialize();
  }

  // After Save: the written child as raw XML, or "" when it is not there.
  std::string ChildXml(std::string_view name) const {
    pugi::xml_node child = ToPugi(m_doc.DocumentElement()).child(std::string(name).c_str());
    if (!child) return std::string();
    std::ostringstream out;
    child.print(out, "", pugi::format_raw);
    return out.str();
  }

  CXlsxBase& Root() { return m_root; }

 private:
  CXmlDocument m_doc;
  DOMPARAM_t m_param;
  CXlsxBase m_root;
  std::vector<CXlsxBase*> m_typed;
};

}  // namespace TabuloTest
