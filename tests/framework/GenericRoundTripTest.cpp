#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

bool IsXmlPartName(const std::string& name) {
  auto endsWith = [&](const char* suffix) {
    std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  return name.size() >= 5 && (endsWith(".xml") || endsWith(".rels"));
}

// Reads a document into a generic tree, marks the root modified, writes it
// back through the part-root writer and serialises it.
std::string RoundTrip(const std::string& xml, std::string* error) {
  CXmlDocument doc;
  if (int32_t status = doc.Parse(xml); status != 0) {
    *error = "does not parse (" + std::to_string(status) + ")";
    return std::string();
  }
  std::string ns = doc.NamespaceUri();
  DOMPARAM_t param = MakeDomParam(&doc, ns.find("purl.oclc.org") != std::string::npos ? 1 : 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CXlsxBase root;
  if (root.GetElementData(&node) != 1) {
    *error = "read failed";
    return std::string();
  }
  root.SetModify();
  if (root.SetRootElementData(&param, nullptr) != 1) {
    *error = "write failed";
    return std::string();
  }
  return doc.Serialize();
}

TEST(GenericRoundTrip, EveryXmlPartOfEveryFixture) {
  const std::vector<std::string> packages = TabuloTest::AllPlainFixtures();
  ASSERT_FALSE(packages.empty()) << "no fixtures under " << TabuloTest::FixtureDir("excel");
  size_t parts = 0;
  int failures = 0;
  for (const std::string& package : packages) {
    std::vector<TabuloTest::ZipEntry> entries;
    if (!TabuloTest::ReadZip(package, entries)) {
      ADD_FAILURE() << package << ": cannot read the zip";
      continue;
    }
    for (const TabuloTest::ZipEntry& entry : entries) {
      if (!IsXmlPartName(entry.name)) continue;
      ++parts;
      std::string error;
      std::string written = RoundTrip(entry.data, &error);
      std::string difference = error.empty() ? TabuloTest::XmlDifference(entry.data, written) : error;
      if (!difference.empty() && ++failures <= 20) {
        ADD_FAILURE() << package << " " << entry.name << ": " << difference;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(parts, packages.size());
}

// Written twice, a part gives the same text: nothing accumulates.
TEST(GenericRoundTrip, SecondRoundTripIsIdentical) {
  std::vector<TabuloTest::ZipEntry> entries;
  ASSERT_TRUE(TabuloTest::ReadZip(TabuloTest::FixtureDir("various") + "/sheet_visibility_strict.xlsx", entries));
  for (const TabuloTest::ZipEntry& entry : entries) {
    if (!IsXmlPartName(entry.name)) continue;
    std::string error;
    std::string once = RoundTrip(entry.data, &error);
    ASSERT_TRUE(error.empty()) << entry.name << ": " << error;
    std::string twice = RoundTrip(once, &error);
    EXPECT_EQ(once, twice) << entry.name;
  }
}

}  // namespace
}  // namespace Tabulo
