/*
 * Checks the content types part of a package: adding defaults and overrides, finding an override
 * by part name, and leaving an unchanged part alone. Each case loads its own part from a small XML
 * text, calls the root element and compares what is written with the expected XML. A changed part
 * is written with all defaults before all overrides, whatever their order was when read.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/book/BookPartsSupport.h"
#include "parts/book/ContentTypes.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

std::string Types(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
         items + "</Types>";
}

// The override stands before the defaults on purpose, so the order in the output shows whether the
// part was rewritten. The content type "image/x" is one that the tests can see being replaced.
const std::string kBase =
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"s\"/>"
    "<Default Extension=\"png\" ContentType=\"image/x\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";

TEST(ContentTypes, AddOverrideAfterTheExistingOnesAndDefaultsFirst) {
  TypedPart<CT_Types> part;
  ASSERT_TRUE(part.Load(Types(kBase)));
  // The content type is passed without its common beginning; the call puts
  // "application/vnd.openxmlformats-officedocument" in front of the part that starts with a dot.
  CT_Override* entry = part.root->AddOverrideContentType("/xl/worksheets/sheet4.xml", ".spreadsheetml.worksheet+xml");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_strContentType, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
  EXPECT_EQ(TabuloTest::XmlDifference(
                Types("<Default Extension=\"png\" ContentType=\"image/x\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"s\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet4.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"),
                part.Write()),
            "");
}

// Adding an entry that exists returns that entry and replaces its content type. A default is
// matched by extension and an override by part name.
TEST(ContentTypes, ExistingEntriesAreNeverAddedTwice) {
  struct Case {
    const char* what;
    int32_t search;
    const char* extension;
  } cases[] = {
      {"search", 1, "png"},
      {"no search", 0, "png"},
      {"no search, other case", 0, "PNG"},
  };
  for (const Case& c : cases) {
    // Loaded anew for each case, because AddDefault changes the part.
    TypedPart<CT_Types> part;
    ASSERT_TRUE(part.Load(Types(kBase)));
    CT_Default* entry = part.root->AddDefault(c.extension, "image/png", c.search);
    // Positions count within one kind of entry: "png" is default 0 although an override precedes
    // it in the file. Adding "PNG" finds the same entry, and the spelling in the file stays "png".
    EXPECT_EQ(entry, part.root->GetDefault(0)) << c.what;
    EXPECT_EQ(part.root->GetDefaultCount(), 2) << c.what;
    EXPECT_EQ(TabuloTest::XmlDifference(
                  Types("<Default Extension=\"png\" ContentType=\"image/png\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/styles.xml\" ContentType=\"s\"/>"),
                  part.Write()),
              "")
        << c.what;
  }
  TypedPart<CT_Types> part;
  ASSERT_TRUE(part.Load(Types(kBase)));
  CT_Override* again = part.root->AddOverride("/xl/styles.xml", "t");
  EXPECT_EQ(again, part.root->GetOverride(0));
  EXPECT_EQ(part.root->GetOverrideCount(), 1);
  EXPECT_EQ(again->m_strContentType, "t");
  CT_Default* jpeg = part.root->AddDefault("jpeg", "image/jpeg", 1);
  // A new extension goes behind the two existing defaults, hence position 2.
  EXPECT_EQ(jpeg, part.root->GetDefault(2));
  EXPECT_EQ(TabuloTest::XmlDifference(Types("<Default Extension=\"png\" ContentType=\"image/x\"/>"
                                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                            "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                                            "<Override PartName=\"/xl/styles.xml\" ContentType=\"t\"/>"),
                                      part.Write()),
            "");
}

TEST(ContentTypes, FindOverride) {
  TypedPart<CT_Types> part;
  // The override without a part name comes first, which puts the styles entry at position 1. It
  // must not be found by the empty name or by a lone slash.
  ASSERT_TRUE(part.Load(Types("<Override ContentType=\"x\"/>" + kBase)));
  struct Case {
    const char* name;
    int32_t position;  // -1: none
  } cases[] = {{"/xl/styles.xml", 1}, {"xl/styles.xml", 1}, {"/XL/styles.xml", -1}, {"", -1}, {"/", -1}};
  // The leading slash may be left out, but the case of the name counts.
  for (const Case& c : cases) {
    int32_t position = -1;
    CT_Override* found = part.root->FindOverride(c.name, &position);
    EXPECT_EQ(found != nullptr, c.position >= 0) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
}

TEST(ContentTypes, UnmodifiedPartIsNotRewritten) {
  TypedPart<CT_Types> part;
  ASSERT_TRUE(part.Load(Types(kBase)));
  // A rewrite would put the defaults first, so the unchanged order proves that the loaded document
  // was kept.
  EXPECT_EQ(TabuloTest::XmlDifference(Types(kBase), part.Write()), "");  // Override stays first
}

}  // namespace
}  // namespace Tabulo
