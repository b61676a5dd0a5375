#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "support/XmlCanon.h"
#include "SheetTestUtil.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadPart;

bool IsWorksheet(const std::string& name) {
  return name.rfind("xl/worksheets/sheet", 0) == 0 && name.size() > 4 && name.ends_with(".xml");
}
bool IsSharedStrings(const std::string& name) { return name == "xl/sharedStrings.xml"; }

// Row spans are recomputed from the cells when written, and the counts of
// the shared strings root (their own tests check them).
// A carriage return may be spelt "_x000D_" or "&#13;": the same text to
// spreadsheet applications, so both are brought to one spelling.
std::string WithoutSpans(const std::string& xml) {
  return TabuloTest::WithoutAttributesCrAsReference(xml, {"spans", "count", "uniqueCount"});
}

std::string WriteBack(const std::string& xml, bool fromText, bool worksheet, std::string* error) {
  ReadPart part;
  bool read = worksheet ? TabuloTest::ReadWorksheet(xml, fromText, part)
                        : TabuloTest::ReadSharedStrings(xml, fromText, part);
  if (!read) {
    *error = "read failed";
    return {};
  }
  if (fromText) return TabuloTest::WriteText(part);
  // The document path: the tree written back into its document.
  part.root->SetModify();
  DOMPARAM_t param = MakeDomParam(&part.doc);
  const int32_t written =
      part.sst ? part.sst->SetElementData(&param, nullptr) : part.root->SetRootElementData(&param, nullptr);
  if (written != 1) *error = "write failed";
  return part.doc.Serialize();
}

// Every worksheet and shared strings part of the fixtures: read from text
// and written as text gives an equivalent document; read from the document
// and written into it gives the same document.
TEST(SheetRoundTrip, EveryWorksheetAndSharedStringsPart) {
  size_t parts = 0;
  for (const auto& [package, entry] : TabuloTest::FixtureParts()) {
    const bool worksheet = IsWorksheet(entry.name);
    if (!worksheet && !IsSharedStrings(entry.name)) continue;
    ++parts;
    std::string error;
    const std::string text = WriteBack(entry.data, true, worksheet, &error);
    ASSERT_TRUE(error.empty()) << package << " " << entry.name << ": " << error;
    EXPECT_EQ(TabuloTest::XmlDifference(WithoutSpans(entry.data), WithoutSpans(text)), "")
        << package << " " << entry.name;
    const std::string viaDocument = WriteBack(entry.data, false, worksheet, &error);
    EXPECT_EQ(TabuloTest::XmlDifference(WithoutSpans(text), WithoutSpans(viaDocument)), "") << package << " " << entry.name;
  }
  EXPECT_GT(parts, 300u);
}

}  // namespace
}  // namespace Tabulo
