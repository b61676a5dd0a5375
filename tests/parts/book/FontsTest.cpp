/*
 * Checks the conversion between font elements and CFontKey in both directions. Reading keeps every
 * child in its slot, in the order of the text, so a font that was read is written exactly as it
 * came in; building from a key creates the children in one fixed order instead. The key is a
 * reduced form: different texts can give the same key, and some keys hold numbers that no text can
 * express. The last test covers the calls that are refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "parts/book/Fonts.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

TEST(Fonts, ReadsChildrenIntoTheKey) {
  struct Case {
    const char* xml;
    CFontKey expected;
  };
  // Names become indexes, with 0 for nothing given: scheme "major" is 2 and "minor" is 3,
  // vertAlign "superscript" is 2 and "subscript" is 3. Number reading skips leading blanks and
  // stops at the first character that does not fit, so " -2x" gives -2 and "abc" gives 0. A size
  // such as 1e999 that is not finite also gives 0.
  const Case cases[] = {
      {R"(<font><b/><sz val="11"/><color theme="1"/><name val="Sans"/><family val="2"/><scheme val="minor"/></font>)",
       {.name = "Sans",
        .define = {.b = 1, .family = 2, .scheme = 3, .sz = 11.0, .color = {.flags = kColorTheme, .theme = 1}}}},
      // All fifteen children.
      {R"(<font><strike/><shadow/><outline/><extend/><condense/><vertAlign val="superscript"/><i/><u val="double"/>)"
       R"(<b/><scheme val="major"/><charset val="128"/><family val="3"/><name val="Serif Text"/>)"
       R"(<color rgb="FF00FF00"/><sz val="10.5"/></font>)",
       {.name = "Serif Text",
        .define = {.b = 1, .charset = 128, .condense = 1, .extend = 1, .family = 3, .i = 1, .outline = 1,
                   .scheme = 2, .shadow = 1, .strike = 1, .sz = 10.5, .u = 2, .vertAlign = 2,
                   .color = {.flags = kColorRgb, .rgb = 0xFF00FF00u}}}},
      // Boolean properties read as xsd:boolean; a child without val is on.
      {R"(<font><b val="0"/><i val="false"/><strike val="true"/><shadow val="1"/><outline val=""/><extend val="yes"/>)"
       R"(<condense/></font>)",
       {.define = {.condense = 1, .extend = 1, .outline = 1, .shadow = 1, .strike = 1}}},
      // u: without val single; an empty val is not the same as none.
      {R"(<font><u/></font>)", {.define = {.u = 1}}},
      {R"(<font><u val=""/></font>)", {}},
      {R"(<font><u val="singleAccounting"/></font>)", {.define = {.u = 3}}},
      {R"(<font><u val="none"/></font>)", {.define = {.u = -1}}},
      // scheme and vertAlign: only a present val counts; unknown names -1.
      {R"(<font><scheme/><vertAlign/></font>)", {}},
      {R"(<font><scheme val=""/><vertAlign val="subscript"/></font>)", {.define = {.vertAlign = 3}}},
      {R"(<font><scheme val="Minor"/><vertAlign val="sub"/></font>)", {.define = {.scheme = -1, .vertAlign = -1}}},
      // Numbers: lenient, saturating, finite.
      {R"(<font><sz val="abc"/><charset val="99999999999"/><family val=" -2x"/></font>)",
       {.define = {.charset = std::numeric_limits<int32_t>::max(), .family = -2}}},
      {R"(<font><sz val="1e999"/></font>)", {}},
      {R"(<font><sz/><name/><charset/></font>)", {}},
      // A repeated child: the last one read feeds the key.
      {R"(<font><name val="Sans"/><name val="Mono"/></font>)", {.name = "Mono"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto font = ReadStyleElement<CT_font>(c.xml);
    EXPECT_EQ(font->GetFontKey().name, c.expected.name);
    EXPECT_EQ(font->GetFontKey(), c.expected);
    EXPECT_EQ(font->GetPosition(), -1);
    // Written back, the font is exactly as read.
    EXPECT_EQ(WriteStyleElement(*font), c.xml);
  }
}

TEST(Fonts, CarriesChildrenItDoesNotModelAtTheirPlace) {
  // The middle child is of a type the font has no member for. It still takes a slot, so b is slot
  // 0, the foreign element slot 1 and sz slot 2, and writing in slot order puts it back between
  // the two.
  const char* xml = R"(<font><b val="0"/><x:ext xmlns:x="urn:example" a="1"><x:y/></x:ext><sz val="11"/></font>)";
  auto font = ReadStyleElement<CT_font>(xml);
  ASSERT_EQ(font->GetChildSlotCount(), 3);
  EXPECT_EQ(font->GetSlotElement(0), font->GetB());
  EXPECT_EQ(font->GetSlotElement(2), font->GetSz());
  EXPECT_EQ(font->GetB()->GetParent(), font.get());
  EXPECT_EQ(*font->GetB()->GetVal(), "0");
  // A b child with val "0" gives the same key value as no b child at all, so the key alone could
  // not restore this text; the child itself keeps the "0".
  EXPECT_EQ(font->GetFontKey().define.b, 0);
  EXPECT_EQ(WriteStyleElement(*font), xml);
}

TEST(Fonts, NewFontWritesItsChildrenInFixedOrder) {
  struct Case {
    CFontKey key;
    const char* xml;
    bool readsBack;  // false where the key holds an index the tables do not name
  };
  // The children come out as sz, color, name, family, charset, scheme, b, u, i, vertAlign,
  // condense, extend, outline, shadow, strike, whatever the key holds. Flags are written without
  // val, and so is u for index 1, because a bare u reads as single; index 2 needs val "double".
  const Case cases[] = {
      {{.name = "Sans", .define = {.b = 1, .sz = 11.0, .color = {.flags = kColorTheme, .theme = 1}}},
       R"(<font><sz val="11"/><color theme="1"/><name val="Sans"/><b/></font>)", true},
      {{.name = "Mono",
        .define = {.b = 1, .charset = 128, .condense = 1, .extend = 1, .family = 3, .i = 1, .outline = 1,
                   .scheme = 2, .shadow = 1, .strike = 1, .sz = 10.5, .u = 4, .vertAlign = 3,
                   .color = {.flags = kColorIndexed, .indexed = 10}}},
       R"(<font><sz val="10.5"/><color indexed="10"/><name val="Mono"/><family val="3"/><charset val="128"/>)"
       R"(<scheme val="major"/><b/><u val="doubleAccounting"/><i/><vertAlign val="subscript"/><condense/>)"
       R"(<extend/><outline/><shadow/><strike/></font>)",
       true},
      {{.define = {.u = 1}}, R"(<font><u/></font>)", true},
      {{.define = {.u = 2}}, R"(<font><u val="double"/></font>)", true},
      {{}, R"(<font/>)", true},
      // Not given: zero, negative, or not a number.
      {{.define = {.b = -1, .charset = 0, .family = -1, .sz = -3.0}}, R"(<font/>)", false},
      // Indexes past their tables write no child at all.
      {{.define = {.i = 1, .scheme = 4, .u = 5, .vertAlign = 4}}, R"(<font><i/></font>)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CXlsxBase fonts;
    auto font = std::make_unique<CT_font>();
    font->SetParent(&fonts, "font");
    ASSERT_EQ(font->BuildFromKey(c.key), 1);
    // The key is kept as given, even where parts of it produce no child: a scheme of 4 stays 4
    // here although nothing is written for it.
    EXPECT_EQ(font->GetFontKey(), c.key);
    EXPECT_TRUE(fonts.IsModified());
    std::string written = WriteStyleElement(*font);
    EXPECT_EQ(written, c.xml);
    // Reading such text back gives 0 where the key held 4 or -1, so the comparison is made only
    // for keys that the text can carry in full.
    if (c.readsBack) {
      EXPECT_EQ(ReadStyleElement<CT_font>(written)->GetFontKey(), c.key);
    }
  }
}

TEST(Fonts, BuildingNeedsAnEmptyFontAndKnownNames) {
  auto font = ReadStyleElement<CT_font>(R"(<font><b/></font>)");
  // Building answers 0 and adds nothing when the font already has a child; the slot count below
  // stays 1.
  EXPECT_EQ(font->BuildFromKey({.name = "Sans"}), 0);
  EXPECT_EQ(font->GetChildSlotCount(), 1);

  CT_font empty;
  empty.SetName("font");
  // Only children that consist of a single val can be set this way. "color" is a font child but
  // has a type of its own, and "bold" is not a child name, the element being "b". Both answer null
  // and leave no slot behind.
  EXPECT_EQ(empty.SetValChild("color", "1"), nullptr);
  EXPECT_EQ(empty.SetValChild("bold", std::nullopt), nullptr);
  EXPECT_EQ(empty.GetChildSlotCount(), 0);
  // The answer is the new child itself, the same object that GetSz gives, and the font is marked
  // modified.
  CT_COMMON_has_val_only* sz = empty.SetValChild("sz", "9");
  ASSERT_NE(sz, nullptr);
  EXPECT_EQ(empty.GetSz(), sz);
  EXPECT_TRUE(empty.IsModified());
  EXPECT_EQ(WriteStyleElement(empty), R"(<font><sz val="9"/></font>)");
}

}  // namespace
}  // namespace Tabulo
