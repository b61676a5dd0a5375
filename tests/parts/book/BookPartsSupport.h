// Shared helpers of the package-level part tests: a parsed part with its
// typed root, and a book fake that knows sheet names by id.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/TextUtil.h"
#include "framework/XmlDom.h"
#include "support/FakeModel.h"

namespace TabuloTest {

// One part document and its typed root element.
template <class Root>
struct TypedPart {
  Tabulo::CXmlDocument doc;
  Tabulo::DOMPARAM_t param;
  std::unique_ptr<Root> root;

  // False when the text does not parse.
  bool Load(std::string_view xml) {
    if (doc.Parse(xml) != 0) return false;
    param = Tabulo::MakeDomParam(&doc, doc.NamespaceUri().find("purl.oclc.org") != std::string::npos);
    Tabulo::CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    root = std::make_unique<Root>(&node, nullptr);
    return true;
  }
  // Writes the root through its part writer (slot 3, no target).
  std::string Write() {
    EXPECT_EQ(root->SetElementData(&param, nullptr), 1);
    return doc.Serialize();
  }
};

// A book whose sheets are a map of sheet id to name; names are looked up
// ignoring ASCII case.
class SheetNamesBook {
 public:
  SheetNamesBook() {
    using testing::_;
    ON_CALL(book, GetSheetIdByName(_)).WillByDefault([this](std::string_view name) {
      for (const auto& [id, sheet] : sheets) {
        if (Tabulo::EqualsIgnoreAsciiCase(sheet, name)) return id;
      }
      return -1;
    });
    ON_CALL(book, GetSheetNameById(_)).WillByDefault([this](int32_t id) -> std::optional<std::string> {
      auto it = sheets.find(id);
      if (it == sheets.end()) return std::nullopt;
      return it->second;
    });
  }
  std::map<int32_t, std::string> sheets;
  testing::NiceMock<MockBookData> book;
};

}  // namespace TabuloTest
