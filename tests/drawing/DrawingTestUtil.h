// Helpers of the drawing element tests: read a snippet into an element class
// and write an element back out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo::DrawingTest {

// Every prefix a drawing uses, and a default namespace so that unprefixed
// elements are written back in the namespace they were read in.
inline constexpr const char* kNs =
    " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
    " xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// A parsed snippet kept alive with the element read from its document element.
template <class T>
struct Read {
  CXmlDocument doc;
  std::unique_ptr<T> element;
  bool ok = false;
};

// Reads xml (whose document element must carry its namespace declarations)
// into a new T without a parent.
template <class T>
std::unique_ptr<Read<T>> ReadAs(const std::string& xml) {
  auto r = std::make_unique<Read<T>>();
  if (r->doc.Parse(xml) != 0) return r;
  CXlsxNode node;
  node.SetNode(r->doc.DocumentElement(), 0);
  r->element = std::make_unique<T>(&node, nullptr);
  r->ok = true;
  return r;
}

// A new empty T named name, appended to the parent in a new slot, as a
// builder adds a typed child.
template <class T>
T* AddBuiltChild(CXlsxBase& parent, std::string_view name) {
  auto child = std::make_unique<T>();
  child->SetParent(&parent, name);
  return parent.AddTypedChild(nullptr, std::move(child));
}

// Writes the element into the document element of a fresh document parsed
// from shell (an empty element of the same name with the declarations) and
// answers the serialised document, or "" on a failed write.
inline std::string WriteInto(CXlsxBase& element, const std::string& shell) {
  CXmlDocument doc;
  if (doc.Parse(shell) != 0) return std::string();
  DOMPARAM_t param = MakeDomParam(&doc);
  CXlsxElement target(&doc, doc.DocumentElement());
  if (element.SetElementData(&param, &target) != 1) return std::string();
  return doc.Serialize();
}

}  // namespace Tabulo::DrawingTest
