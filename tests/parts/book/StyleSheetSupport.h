// Test helpers for the styles part: a parsed style sheet with its typed root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "framework/XmlDom.h"
#include "parts/book/StyleSheet.h"

namespace TabuloTest {

inline constexpr std::string_view kStylesNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A styles part document with the given children of "styleSheet".
inline std::string StyleSheetXml(std::string_view children) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<styleSheet xmlns=\"" +
         std::string(kStylesNs) + "\">" + std::string(children) + "</styleSheet>";
}

struct StylePart {
  Tabulo::CXmlDocument doc;
  Tabulo::DOMPARAM_t param;
  std::unique_ptr<Tabulo::CT_styleSheet> root;

  bool Load(std::string_view xml, int32_t strict = 0) {
    if (doc.Parse(xml) != 0) return false;
    param = Tabulo::MakeDomParam(&doc, strict);
    Tabulo::CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    root = std::make_unique<Tabulo::CT_styleSheet>(&node, nullptr, strict);
    return true;
  }
  // Writes the root through its part writer and answers the document.
  std::string Write() {
    EXPECT_EQ(root->SetElementData(&param, nullptr), 1);
    return doc.Serialize();
  }
};

}  // namespace TabuloTest
