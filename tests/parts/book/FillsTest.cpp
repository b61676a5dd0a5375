/*
 * Checks how a fill element turns into a CFillKey and how a key turns back into a fill element.
 * Tables of cases pair XML text with a key: one runs from text to key and back to the same text,
 * the other from key to text and back to the same key. The key keeps names as numbers, with 0 for
 * absent and -1 for a name that is not known, while the element keeps the text it was read from.
 * Separate tests cover what the key leaves out, the gradient stops, and what is written for a
 * number that has no name.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/book/Fills.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

// A name becomes its index: "solid" gives 2 and "gray0625" gives 19. The match is case-sensitive,
// so "Solid" gives -1, while a missing patternType leaves 0. The texture 99999999999 does not fit
// an int32_t and is held at 2147483647.
TEST(Fills, ReadsTheKindChildIntoTheKey) {
  struct Case {
    const char* xml;
    CFillKey expected;
  };
  const Case cases[] = {
      {R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)",
       CFillKey{{.patternType = 2,
                 .fgColor = {.flags = kColorRgb, .rgb = 0xFFFFFF00u},
                 .bgColor = {.flags = kColorIndexed, .indexed = 64}}}},
      {R"(<fill><patternFill patternType="gray0625"/></fill>)", CFillKey{{.patternType = 19}}},
      {R"(<fill><patternFill patternType="Solid"/></fill>)", CFillKey{{.patternType = -1}}},
      {R"(<fill><patternFill/></fill>)", {}},
      {R"(<fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill>)",
       CFillKey{{.bgColor = {.flags = kColorRgb, .rgb = 0xFFFFC7CEu}}}},
      {R"(<fill><gradientFill type="path" left="0.25" right="0.75" top="0.5" bottom="1" degree="45">)"
       R"(<stop position="0"><color theme="0"/></stop><stop position="1"><color theme="4"/></stop></gradientFill></fill>)",
       CFillKey{{.gradientType = 2, .left = 0.25, .right = 0.75, .top = 0.5, .bottom = 1.0, .degree = 45.0}}},
      // Stops do not enter the key; positions that are not finite read 0.
      {R"(<fill><gradientFill degree="inf" left="x"><stop position="0"><color rgb="FF000000"/></stop></gradientFill></fill>)",
       {}},
      {R"(<fill><gradientFill type="radial"/></fill>)", CFillKey{{.gradientType = -1}}},
      {R"(<fill><imageFill imageId="3" texture="99999999999"/></fill>)",
       CFillKey{{.imageId = 3, .texture = 2147483647}}},
      {R"(<fill><other/></fill>)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto fill = ReadStyleElement<CT_fill>(c.xml);
    EXPECT_EQ(fill->GetFillKey(), c.expected);
    EXPECT_EQ(fill->GetPosition(), -1);
    // The text must come back as it was read even where the key has lost it: "Solid" is -1 and the
    // large texture is clamped in the key, yet both are written unchanged.
    EXPECT_EQ(WriteStyleElement(*fill), c.xml);
  }
}

// Writing moves the typed entries behind the other children, so the text is not the same as the
// input here: inside the first stop, y stood between the two colours and comes out before both.
TEST(Fills, GradientStopsAreEntriesWrittenAfterOtherChildren) {
  auto fill = ReadStyleElement<CT_fill>(
      R"(<fill><gradientFill><x a="1"/><stop position="0.5"><color rgb="FF000000"/><y/><color theme="1"/></stop>)"
      R"(<stop position="1"/></gradientFill></fill>)");
  CT_gradientFill* gradient = fill->GetGradientFill();
  ASSERT_NE(gradient, nullptr);
  // Only the stops are counted, not the x element, so the count is 2 and index 0 is the first
  // stop.
  ASSERT_EQ(gradient->GetMainChildCount(), 2);
  CT_stop* stop = gradient->GetStop(0);
  ASSERT_NE(stop, nullptr);
  // A stop's position is the attribute's text, unlike the fill's own GetPosition, which is a
  // number and is -1 for an element read by itself.
  EXPECT_EQ(*stop->GetPosition(), "0.5");
  ASSERT_EQ(stop->GetMainChildCount(), 2);
  EXPECT_EQ(WriteStyleElement(*fill),
            R"(<fill><gradientFill><x a="1"/><stop position="0.5"><y/><color rgb="FF000000"/><color theme="1"/></stop>)"
            R"(<stop position="1"/></gradientFill></fill>)");

  // Fills that differ only in their stops have equal keys.
  auto other = ReadStyleElement<CT_fill>(R"(<fill><gradientFill><stop position="0"/></gradientFill></fill>)");
  EXPECT_EQ(other->GetFillKey(), fill->GetFillKey());
}

TEST(Fills, NewFillWritesItsChildrenInFixedOrder) {
  struct Case {
    CFillKey key;
    const char* xml;
  };
  // A part that is zero in the key makes no child, so an empty key gives a bare fill. Once a
  // gradient type is set, the four edges are written even at zero, with nine decimals, but degree
  // only when it is not zero: 90.0 gives "90.000000000". A texture of 0 is left out, while -2 is
  // written.
  const Case cases[] = {
      {{}, R"(<fill/>)"},
      {CFillKey{{.patternType = 1}}, R"(<fill><patternFill patternType="none"/></fill>)"},
      {CFillKey{{.patternType = 2,
                  .fgColor = {.flags = kColorRgb, .rgb = 0xFFFFFF00u},
                  .bgColor = {.flags = kColorIndexed, .indexed = 64}}},
       R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)"},
      // Colours without a pattern type keep their pattern fill.
      {CFillKey{{.bgColor = {.flags = kColorTheme, .theme = 5}}},
       R"(<fill><patternFill><bgColor theme="5"/></patternFill></fill>)"},
      {CFillKey{{.gradientType = 1, .degree = 90.0}},
       R"(<fill><gradientFill type="linear" left="0.000000000" right="0.000000000" top="0.000000000")"
       R"( bottom="0.000000000" degree="90.000000000"/></fill>)"},
      {CFillKey{{.gradientType = 2, .left = 0.25, .right = 0.75, .top = 0.125, .bottom = 1.0}},
       R"(<fill><gradientFill type="path" left="0.250000000" right="0.750000000" top="0.125000000")"
       R"( bottom="1.000000000"/></fill>)"},
      {CFillKey{{.imageId = 3}}, R"(<fill><imageFill imageId="3"/></fill>)"},
      {CFillKey{{.imageId = 7, .texture = -2}}, R"(<fill><imageFill imageId="7" texture="-2"/></fill>)"},
      {CFillKey{{.patternType = 3, .gradientType = 1, .imageId = 1}},
       R"(<fill><patternFill patternType="mediumGray"/><gradientFill type="linear" left="0.000000000")"
       R"( right="0.000000000" top="0.000000000" bottom="0.000000000"/><imageFill imageId="1"/></fill>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // Stands in for the list that owns the fill. It is declared first, so it is destroyed after
    // the fill that was given its address.
    CXlsxBase fills;
    auto fill = std::make_unique<CT_fill>();
    // The parent is set before building so that the change can reach it; the IsModified check on
    // the parent depends on this order.
    fill->SetParent(&fills, "fill");
    ASSERT_EQ(fill->BuildFromKey(c.key), 1);
    EXPECT_EQ(fill->GetFillKey(), c.key);
    EXPECT_TRUE(fills.IsModified());
    std::string written = WriteStyleElement(*fill);
    EXPECT_EQ(written, c.xml);
    EXPECT_EQ(ReadStyleElement<CT_fill>(written)->GetFillKey(), c.key);
  }
}

// Names the tables do not hold are not written again.
TEST(Fills, IndexesOutsideTheTablesWriteNoName) {
  CT_fill fill;
  fill.SetName("fill");
  // Both numbers lie one past the last name: 19 is still "gray0625" and 2 is still "path", so 20
  // and 3 name nothing.
  const CFillKey key{{.patternType = 20, .gradientType = 3}};
  // The child is created even though its type has no name; only the attribute is missing, and the
  // gradient still gets its four edges.
  CT_patternFill* pattern = fill.CreatePatternFill(key);
  ASSERT_EQ(fill.GetPatternFill(), pattern);
  EXPECT_FALSE(pattern->GetPatternType().has_value());
  CT_gradientFill* gradient = fill.CreateGradientFill(key);
  EXPECT_FALSE(gradient->GetType().has_value());
  EXPECT_EQ(WriteStyleElement(fill),
            R"(<fill><patternFill/><gradientFill left="0.000000000" right="0.000000000" top="0.000000000")"
            R"( bottom="0.000000000"/></fill>)");
  EXPECT_EQ(fill.BuildFromKey(key), 0);  // a fill with children is not built again
}

}  // namespace
}  // namespace Tabulo
