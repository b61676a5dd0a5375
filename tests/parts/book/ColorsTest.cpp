/*
 * Checks how colour elements become keys, how keys become new colour elements, and how the palette
 * lists hold their entries. Reading is lenient and fills a key, while writing a colour that was
 * read uses its stored attribute texts, so the two can differ. AddColor goes the other way and
 * builds an element from a key under a given parent. Several tests close the circle by reading the
 * written text again and comparing keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "parts/book/Colors.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

struct ColorReadCase {
  const char* xml;
  // One bit for each attribute found: 0x01 indexed, 0x02 auto, 0x04 rgb, 0x08 theme and 0x10 tint.
  // It separates an attribute given as 0 from one that is absent.
  uint32_t flags;
  int32_t indexed;
  int32_t automatic;
  uint32_t rgb;
  int32_t theme;
  double tint;
};

TEST(Colors, ReadsAttributesIntoTheKey) {
  // The flag depends on the attribute being there, not on its text being readable: rgb "zz" gives
  // 0 with its bit set. An empty indexed is the exception and leaves its bit clear. Values too
  // large for their field stop at its limit, so theme "-99999999999" becomes the smallest int32_t.
  // Theme and tint together give 0x08 + 0x10 = 0x18.
  const ColorReadCase cases[] = {
      {R"(<color rgb="FFFF0000"/>)", 0x04, 0, 0, 0xFFFF0000u, 0, 0.0},
      {R"(<color rgb="ff00ff00"/>)", 0x04, 0, 0, 0xFF00FF00u, 0, 0.0},
      {R"(<color rgb=" 0x1a"/>)", 0x04, 0, 0, 0x1Au, 0, 0.0},
      {R"(<color rgb="1FFFFFFFFF"/>)", 0x04, 0, 0, 0xFFFFFFFFu, 0, 0.0},  // saturates
      {R"(<color rgb="zz"/>)", 0x04, 0, 0, 0u, 0, 0.0},
      {R"(<color theme="1" tint="-0.249977111117893"/>)", 0x18, 0, 0, 0, 1, -0.249977111117893},
      {R"(<color auto="1"/>)", 0x02, 0, 1, 0, 0, 0.0},
      {R"(<color auto="true"/>)", 0x02, 0, 1, 0, 0, 0.0},
      {R"(<color auto="false"/>)", 0x02, 0, 0, 0, 0, 0.0},
      {R"(<color auto="0"/>)", 0x02, 0, 0, 0, 0, 0.0},
      {R"(<color indexed=""/>)", 0x00, 0, 0, 0, 0, 0.0},
      {R"(<color indexed="64" rgb="FF000000"/>)", 0x05, 64, 0, 0xFF000000u, 0, 0.0},
      {R"(<color indexed=" 12x"/>)", 0x01, 12, 0, 0, 0, 0.0},
      {R"(<color indexed="99999999999"/>)", 0x01, std::numeric_limits<int32_t>::max(), 0, 0, 0, 0.0},
      {R"(<color theme="-99999999999"/>)", 0x08, 0, 0, 0, std::numeric_limits<int32_t>::min(), 0.0},
      {R"(<color tint="abc"/>)", 0x10, 0, 0, 0, 0, 0.0},
      // Non-finite tints are refused: the key never holds them.
      {R"(<color tint="inf"/>)", 0x10, 0, 0, 0, 0, 0.0},
      {R"(<color tint="-1e999"/>)", 0x10, 0, 0, 0, 0, 0.0},
      {R"(<color tint="nan"/>)", 0x10, 0, 0, 0, 0, 0.0},
      {R"(<fgColor indexed="8" theme="3" auto="1" rgb="FF123456" tint="0.5" x="y"/>)", 0x1F, 8, 1,
       0xFF123456u, 3, 0.5},
  };
  for (const ColorReadCase& c : cases) {
    SCOPED_TRACE(c.xml);
    auto color = ReadStyleElement<CT_color>(c.xml);
    const CColorDefine& key = color->GetColorKey();
    EXPECT_EQ(key.flags, c.flags);
    EXPECT_EQ(key.indexed, c.indexed);
    EXPECT_EQ(key.automatic, c.automatic);
    EXPECT_EQ(key.rgb, c.rgb);
    EXPECT_EQ(key.theme, c.theme);
    EXPECT_EQ(key.tint, c.tint);
    // The comparison above takes -0.0 and 0.0 for equal, so the sign is checked separately; a
    // refused "-1e999" has to leave a plain 0.0.
    EXPECT_EQ(std::signbit(key.tint), std::signbit(c.tint));  // keys compare doubles by their bits
  }
}

// A colour read from a file is written back exactly as read, whatever its
// key says: attribute texts and order, unknown attributes included.
TEST(Colors, WritesBackAsRead) {
  // Each text would change if it were rebuilt from the key: "064" would lose its zero, the
  // lower-case rgb its case, and the tint "inf" would become 0.
  const char* cases[] = {
      R"(<color theme="1" tint="-0.249977111117893"/>)",
      R"(<bgColor x="y" auto="true" indexed="064"/>)",
      R"(<color rgb="ff00ff00" tint="inf"/>)",
      R"(<color indexed="" rgb="FF000000"/>)",
  };
  for (const char* xml : cases) {
    auto color = ReadStyleElement<CT_color>(xml);
    EXPECT_EQ(WriteStyleElement(*color), xml);
  }
}

// Only attributes whose flag is set are written, in the order indexed, auto, rgb, theme, tint. The
// rgb value always has eight upper-case hex digits, so 0x00FF0000 keeps its leading zeros, and the
// tint has 17 decimals.
TEST(Colors, NewColourWritesItsAttributesInFixedOrder) {
  struct Case {
    CColorDefine key;
    const char* name;
    const char* xml;
  };
  // A null name stands for calling AddColor without one, which must give an element named "color".
  // An empty key still gives an element, only without attributes.
  const Case cases[] = {
      {{.flags = kColorRgb | kColorTint, .rgb = 0xFF00FF00u, .tint = 0.5}, nullptr,
       R"(<color rgb="FF00FF00" tint="0.50000000000000000"/>)"},
      {{.flags = kColorRgb, .rgb = 0x00FF0000u}, "fgColor", R"(<fgColor rgb="00FF0000"/>)"},
      {{.flags = kColorIndexed | kColorAuto | kColorRgb | kColorTheme | kColorTint,
        .indexed = 64,
        .automatic = 1,
        .rgb = 0xFFABCDEFu,
        .theme = 2,
        .tint = -0.25},
       "bgColor",
       R"(<bgColor indexed="64" auto="1" rgb="FFABCDEF" theme="2" tint="-0.25000000000000000"/>)"},
      {{.flags = kColorTheme | kColorTint, .theme = 4, .tint = 0.399975585192419}, nullptr,
       R"(<color theme="4" tint="0.39997558519241899"/>)"},
      {{}, nullptr, R"(<color/>)"},
      // A tint that is not finite is never written into the file.
      {{.flags = kColorTheme | kColorTint, .theme = 1, .tint = std::numeric_limits<double>::quiet_NaN()}, nullptr,
       R"(<color theme="1"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CXlsxBase parent;
    parent.SetName("font");
    // Two calls are needed because the default name applies only when the argument is left out.
    CT_color* color = c.name ? AddColor(parent, &c.key, c.name) : AddColor(parent, &c.key);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetParent(), &parent);
    EXPECT_TRUE(parent.IsModified());
    ASSERT_EQ(parent.GetChildSlotCount(), 1);
    // The returned pointer is the very element that now sits in the parent's first slot, not a
    // separate copy.
    EXPECT_EQ(parent.GetSlotElement(0), color);
    std::string written = WriteStyleElement(*color);
    EXPECT_EQ(written, c.xml);
    // Read again, the colour gives the key it was built from (a non-finite
    // tint excepted: it was not written).
    if (std::isfinite(c.key.tint)) {
      EXPECT_EQ(ReadStyleElement<CT_color>(written)->GetColorKey(), c.key);
    }
  }
}

// "%.17f" of a large tint needs far more than a fixed buffer: the text grows
// and reads back to the same value.
TEST(Colors, HugeTintPrintsInFull) {
  auto read = ReadStyleElement<CT_color>(R"(<color tint="1e300"/>)");
  // Stops here if 1e300 was not read, since the length checked below depends on it.
  ASSERT_EQ(read->GetColorKey().tint, 1e300);
  CXlsxBase parent;
  CT_color* color = AddColor(parent, &read->GetColorKey());
  ASSERT_TRUE(color->GetTint().has_value());
  const std::string& text = *color->GetTint();
  // 1e300 has 301 digits before the point, then come the point and 17 decimals, 319 characters in
  // all.
  EXPECT_EQ(text.size(), 301u + 1u + 17u);
  // The last 18 characters are the point and the 17 zeros, which shows that the end of the text
  // was not cut off.
  EXPECT_EQ(text.substr(text.size() - 18), ".00000000000000000");
  auto again = ReadStyleElement<CT_color>(WriteStyleElement(*color));
  EXPECT_EQ(again->GetColorKey(), read->GetColorKey());
}

// Without a key there is nothing to build: the result is null, and the parent neither gains a slot
// nor counts as modified.
TEST(Colors, AddColorWithoutKeyAddsNothing) {
  CXlsxBase parent;
  EXPECT_EQ(AddColor(parent, nullptr, "color"), nullptr);
  EXPECT_EQ(parent.GetChildSlotCount(), 0);
  EXPECT_FALSE(parent.IsModified());
}

TEST(Colors, PaletteListsReadTheirEntriesAndWriteBackUnchanged) {
  const std::string xml =
      R"(<colors>)"
      R"(<indexedColors><rgbColor rgb="00000000"/><rgbColor rgb="00FFFFFF" x="1"/><extra a="b"/></indexedColors>)"
      R"(<mruColors><color rgb="FF00B050"/><color theme="3" tint="0.5"/></mruColors>)"
      R"(<themeColors><rgbColor rgb="FF112233"/><rgbColor rgb="FF445566"/></themeColors>)"
      R"(<other/>)"
      R"(</colors>)";
  auto colors = ReadStyleElement<CT_colors>(xml);
  ASSERT_NE(colors->GetIndexedColors(), nullptr);
  ASSERT_NE(colors->GetMruColors(), nullptr);
  ASSERT_NE(colors->GetThemeColors(), nullptr);
  // The list has three child elements, but "extra" is not an entry and is not counted.
  EXPECT_EQ(colors->GetIndexedColors()->GetMainChildCount(), 2);
  EXPECT_EQ(*colors->GetIndexedColors()->GetEntry(1)->GetRgb(), "00FFFFFF");
  // An index equal to the count gives null, so a caller can ask past the end without checking
  // first.
  EXPECT_EQ(colors->GetIndexedColors()->GetEntry(2), nullptr);
  EXPECT_EQ(colors->GetThemeColors()->GetName(), "themeColors");
  EXPECT_EQ(*colors->GetThemeColors()->GetEntry(0)->GetRgb(), "FF112233");
  ASSERT_EQ(colors->GetMruColors()->GetMainChildCount(), 2);
  // 0x18 is theme plus tint, so entries of this list are read into keys like any other colour.
  EXPECT_EQ(colors->GetMruColors()->GetEntry(1)->GetColorKey().flags, 0x18u);
  EXPECT_EQ(colors->GetMruColors()->GetEntry(0)->GetParent(), colors->GetMruColors());

  // The list writes what it does not model first, then its entries.
  const std::string expected =
      R"(<colors>)"
      R"(<indexedColors><extra a="b"/><rgbColor rgb="00000000"/><rgbColor rgb="00FFFFFF" x="1"/></indexedColors>)"
      R"(<mruColors><color rgb="FF00B050"/><color theme="3" tint="0.5"/></mruColors>)"
      R"(<themeColors><rgbColor rgb="FF112233"/><rgbColor rgb="FF445566"/></themeColors>)"
      R"(<other/>)"
      R"(</colors>)";
  // "extra" was read as the third child of its list and is written as the first; the entries keep
  // their order among themselves, and "other" stays behind the three lists.
  EXPECT_EQ(WriteStyleElement(*colors), expected);
}

}  // namespace
}  // namespace Tabulo
