// Test helpers for the style element classes: read one element from a
// fragment of a style sheet, and write an element back as text.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "framework/XmlDomPugi.h"

namespace TabuloTest {

inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Parses <styleSheet xmlns=main>fragment</styleSheet> and constructs T from
// its first element child with the given parent.
template <class T>
std::unique_ptr<T> ReadStyleElement(std::string_view fragment, Tabulo::CXlsxBase* parent = nullptr) {
  Tabulo::CXmlDocument doc;
  std::string xml = "<styleSheet xmlns=\"" + std::string(kMainNs) + "\">" + std::string(fragment) + "</styleSheet>";
  EXPECT_EQ(doc.Parse(xml), 0) << fragment;
  Tabulo::CXlsxNode node;
  node.SetNode(Tabulo::FromPugi(Tabulo::ToPugi(doc.DocumentElement()).first_child()), 0);
  return std::make_unique<T>(&node, parent);
}

// The element written into a style sheet, as text without indentation
// (namespaces declared on the sheet are not repeated). The sheet is an empty
// "styleSheet" in the transitional namespace unless one is given.
inline std::string WriteStyleElement(Tabulo::CXlsxBase& element, int32_t strict = 0,
                                     std::string_view sheet = {}) {
  Tabulo::CXmlDocument doc;
  std::string xml = sheet.empty() ? "<styleSheet xmlns=\"" + std::string(kMainNs) + "\"/>" : std::string(sheet);
  if (doc.Parse(xml) != 0) return "<parse failed>";
  Tabulo::DOMPARAM_t param = Tabulo::MakeDomParam(&doc, strict);
  Tabulo::CXlsxElement root(&doc, doc.DocumentElement());
  Tabulo::CXlsxElement child;
  if (child.CreateFromParam(&param, element.GetName()) != Tabulo::kDomOk) return "<create failed>";
  if (element.SetElementData(&param, &child) != 1) return "<write failed>";
  if (root.AppendChild(child) != Tabulo::kDomOk) return "<append failed>";
  std::ostringstream out;
  Tabulo::ToPugi(doc.DocumentElement()).first_child().print(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace TabuloTest
