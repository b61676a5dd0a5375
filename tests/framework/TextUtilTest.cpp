#include "framework/TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tabulo;

TEST(TextUtil, Utf8RoundTripAndUtf16Length) {
  const std::string s = "A\xC3\xA4\xE5\xA3\xB2\xF0\x9F\x98\x80";  // A, a-umlaut, CJK, emoji
  EXPECT_EQ(Utf16Length(s), 5u);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  size_t pos = 0;
  EXPECT_EQ(DecodeUtf8("\xE5\xA3", pos), 0xFFFDu);  // truncated sequence
  EXPECT_EQ(pos, 1u);
  std::string out;
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(TextUtil, LenientIntSaturates) {
  struct Case { const char* text; int32_t want; };
  const Case cases[] = {
      {"  42abc", 42}, {"-17", -17}, {"+5", 5}, {"true", 0}, {"", 0},
      {"2147483647", 2147483647}, {"2147483648", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"-99999999999999999999", std::numeric_limits<int32_t>::min()},
      {"99999999999999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(LenientInt(c.text), c.want) << c.text;
  EXPECT_EQ(LenientInt64("9223372036854775808"), std::numeric_limits<int64_t>::max());
}

TEST(TextUtil, LenientDouble) {
  EXPECT_DOUBLE_EQ(LenientDouble(" 1.5e2x"), 150.0);
  EXPECT_DOUBLE_EQ(LenientDouble("+0.25"), 0.25);
  EXPECT_DOUBLE_EQ(LenientDouble("abc"), 0.0);
  EXPECT_TRUE(std::isinf(LenientDouble("1e999")));
}

TEST(TextUtil, XsdBool) {
  EXPECT_EQ(ParseXsdBool("1"), true);
  EXPECT_EQ(ParseXsdBool("true"), true);
  EXPECT_EQ(ParseXsdBool("0"), false);
  EXPECT_EQ(ParseXsdBool(" false "), false);
  EXPECT_EQ(ParseXsdBool("yes"), std::nullopt);
  EXPECT_TRUE(XsdBoolOr(std::optional<std::string>{}, true));
}

TEST(TextUtil, DoubleToText) {
  struct Case { double v; const char* want; };
  const Case cases[] = {
      {0.5, "0.5"}, {12, "12"}, {100, "100"}, {-0.25, "-0.25"}, {1.0 / 3, "0.333333333333333"},
      {0.7874, "0.7874"}, {1e20, "1e+20"}, {-3, "-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToText(c.v), c.want);
  EXPECT_EQ(DoubleToText(std::nan("")), "");
  EXPECT_EQ(DoubleToText(HUGE_VAL), "");
  EXPECT_EQ(DoubleToFixed(1e300, 17).size(), 301u + 1 + 17);
  EXPECT_EQ(HexText(0xFF00FF, 8), "00FF00FF");
}

#include "support/Fixtures.h"

TEST(Fixtures, EveryPlainFixtureUnzips) {
  const auto files = TabuloTest::AllPlainFixtures();
  ASSERT_GT(files.size(), 300u);
  for (const auto& f : files) {
    std::vector<TabuloTest::ZipEntry> entries;
    EXPECT_TRUE(TabuloTest::ReadZip(f, entries)) << f;
    EXPECT_FALSE(entries.empty()) << f;
  }
}
