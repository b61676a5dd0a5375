#include <gtest/gtest.h>

#include <string>

#include "parts/book/Borders.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

constexpr CColorDefine Rgb(uint32_t rgb) { return {.flags = kColorRgb, .rgb = rgb}; }

TEST(Borders, ReadsEdgesAndFlagsIntoTheKey) {
  struct Case {
    const char* xml;
    CBorderKey expected;
  };
  const Case cases[] = {
      {R"(<border><left style="thin"><color rgb="FF000000"/></left><right style="medium"/><top style="dashed"/>)"
       R"(<bottom style="double"><color indexed="64"/></bottom><diagonal style="hair"/>)"
       R"(<vertical style="slantDashDot"/><horizontal style="mediumDashDotDot"/></border>)",
       {.left = {.style = 2, .color = Rgb(0xFF000000u)},
        .right = {.style = 3},
        .top = {.style = 4},
        .bottom = {.style = 7, .color = {.flags = kColorIndexed, .indexed = 64}},
        .diagonal = {.style = 8},
        .vertical = {.style = 14},
        .horizontal = {.style = 13}}},
      // An edge without style is no edge, even with a colour; "none" is one.
      {R"(<border><left/><right><color rgb="FFFF0000"/></right><top style="none"/><bottom></bottom></border>)",
       {.top = {.style = 1}}},
      // A present but empty style: index 0, and its colour counts.
      {R"(<border><left style=""><color rgb="FFFF0000"/></left></border>)",
       {.left = {.style = 0, .color = Rgb(0xFFFF0000u)}}},
      // Unknown or differently cased names: -1.
      {R"(<border><left style="Thin"/><right style="thik"/></border>)",
       {.left = {.style = -1}, .right = {.style = -1}}},
      // Diagonal flags as xsd:boolean.
      {R"(<border diagonalUp="1" diagonalDown="true"><diagonal style="thin"/></border>)",
       {.flags = kBorderDiagonalDown | kBorderDiagonalUp, .diagonal = {.style = 2}}},
      {R"(<border diagonalUp="0" diagonalDown="false"/>)", {}},
      {R"(<border diagonalUp="x"/>)", {.flags = kBorderDiagonalUp}},
      // outline takes no part in the key.
      {R"(<border outline="0"><left style="thin"/></border>)", {.left = {.style = 2}}},
      // Strict names feed the same edges.
      {R"(<border><start style="thin"/><end style="thick"/></border>)",
       {.left = {.style = 2}, .right = {.style = 6}}},
      // Both names present: the later one feeds the key, both are kept.
      {R"(<border><left style="thin"/><start style="thick"/></border>)", {.left = {.style = 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto border = ReadStyleElement<CT_border>(c.xml);
    EXPECT_EQ(border->GetBorderKey(), c.expected);
    EXPECT_EQ(border->GetPosition(), -1);
  }
}

// Written back, a border keeps its attributes, its edges in the order read,
// their names and children, and whatever it does not model.
TEST(Borders, WritesBackAsRead) {
  const char* cases[] = {
      R"(<border diagonalUp="0" outline="0"><top style="thin"/><left style="Thin"><color auto="1"/><x/></left><ext/></border>)",
      R"(<border><start style="thin"/><end/><left style="thick"/></border>)",
      R"(<border diagonalDown="false"><diagonal style="thin"><color rgb="FF000000"/></diagonal></border>)",
      // A present but empty style stays present: dropping it would drop the
      // edge's colour from the key at the next read.
      R"(<border diagonalUp=""><left style=""><color rgb="FFFF0000"/></left></border>)",
  };
  for (const char* xml : cases) {
    auto border = ReadStyleElement<CT_border>(xml);
    EXPECT_EQ(WriteStyleElement(*border), xml);
  }
}

TEST(Borders, NewBorderWritesItsEdgesInFixedOrder) {
  struct Case {
    CBorderKey key;
    int32_t strict;
    const char* xml;
  };
  const Case cases[] = {
      {{}, 0, R"(<border><left/><right/><top/><bottom/><diagonal/></border>)"},
      {{.left = {.style = 2, .color = Rgb(0xFF112233u)},
        .bottom = {.style = 6, .color = {.flags = kColorTheme | kColorTint, .theme = 4, .tint = -0.5}}},
       0,
       R"(<border><left style="thin"><color rgb="FF112233"/></left><right/><top/>)"
       R"(<bottom style="thick"><color theme="4" tint="-0.50000000000000000"/></bottom><diagonal/></border>)"},
      // A style with a colour without flags still gets an (empty) colour.
      {{.vertical = {.style = 2}}, 0,
       R"(<border><left/><right/><top/><bottom/><diagonal/><vertical style="thin"><color/></vertical></border>)"},
      {{.vertical = {.style = 1}, .horizontal = {.style = 10}}, 0,
       R"(<border><left/><right/><top/><bottom/><diagonal/><vertical style="none"><color/></vertical>)"
       R"(<horizontal style="dashDot"><color/></horizontal></border>)"},
      {{.flags = kBorderDiagonalDown | kBorderDiagonalUp, .left = {.style = 2}}, 1,
       R"(<border diagonalDown="1" diagonalUp="1"><start style="thin"><color/></start><end/><top/><bottom/>)"
       R"(<diagonal/></border>)"},
      {{.flags = kBorderDiagonalUp}, 0,
       R"(<border diagonalUp="1"><left/><right/><top/><bottom/><diagonal/></border>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CXlsxBase borders;
    auto border = std::make_unique<CT_border>();
    border->SetParent(&borders, "border");
    ASSERT_EQ(border->BuildFromKey(c.key, c.strict), 1);
    EXPECT_EQ(border->GetBorderKey(), c.key);
    EXPECT_TRUE(borders.IsModified());
    EXPECT_NE(c.strict ? border->GetLeft() : border->GetRight(), nullptr);
    std::string written = WriteStyleElement(*border, c.strict);
    EXPECT_EQ(written, c.xml);
    EXPECT_EQ(ReadStyleElement<CT_border>(written)->GetBorderKey(), c.key);
  }
}

// A style the table does not name (a caller's key) writes an empty edge, as
// for no style, rather than a colour without style.
TEST(Borders, EdgeStyleOutsideTheTableWritesAnEmptyEdge) {
  CT_border border;
  border.SetName("border");
  EXPECT_EQ(border.SetSide("sideways", {.style = 2}), nullptr);
  CT_COMMON_has_BorderStyle* top = border.SetSide("top", {.style = 15, .color = Rgb(0xFF000000u)});
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(border.GetTop(), top);
  EXPECT_EQ(top->GetEdgeKey().style, 15);
  CT_COMMON_has_BorderStyle* end = border.SetSide("end", {.style = -1});
  EXPECT_EQ(border.GetRight(), end);
  EXPECT_EQ(WriteStyleElement(border), R"(<border><top/><end/></border>)");
}

}  // namespace
}  // namespace Tabulo
