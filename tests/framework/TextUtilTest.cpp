/*
 * Checks text conversions against worked values: UTF-8 and UTF-16, lenient integers and doubles,
 * xsd booleans, and doubles written as text. General15 is the shared reference for formatting: the
 * walk around the notation edges, the buffer test and the seeded random sweep compare DoubleToText
 * or DoubleToChars with it. DoubleToChars reports a length, and 0 means that no text was produced.
 * The last test stands apart and compares a walk over fixture packages with reading the packages
 * one by one.
 */
#include "framework/TextUtil.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Tabulo;

TEST(TextUtil, Utf8RoundTripAndUtf16Length) {
  const std::string s = "A\xC3\xA4\xE5\xA3\xB2\xF0\x9F\x98\x80";  // A, a-umlaut, CJK, emoji
  // One unit each for the first three characters and a surrogate pair for the emoji: 1 + 1 + 1 + 2
  // = 5.
  EXPECT_EQ(Utf16Length(s), 5u);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  size_t pos = 0;
  // A bad sequence consumes one byte, not the two present, so a decoding loop still moves forward
  // and looks at the next byte afresh.
  EXPECT_EQ(DecodeUtf8("\xE5\xA3", pos), 0xFFFDu);  // truncated sequence
  EXPECT_EQ(pos, 1u);
  std::string out;
  // A surrogate has no UTF-8 form of its own, so U+FFFD (EF BF BD) is written instead.
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(TextUtil, LenientIntSaturates) {
  struct Case { const char* text; int32_t want; };
  // Reading stops at the first character that is not a digit, and text without digits gives 0. The
  // 20-digit rows exceed 64 bits too, so parsing into an int64_t and clamping afterwards would not
  // be enough.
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
  // Overflow gives infinity here, while the integer parsers saturate.
  EXPECT_TRUE(std::isinf(LenientDouble("1e999")));
}

TEST(TextUtil, XsdBool) {
  EXPECT_EQ(ParseXsdBool("1"), true);
  EXPECT_EQ(ParseXsdBool("true"), true);
  EXPECT_EQ(ParseXsdBool("0"), false);
  EXPECT_EQ(ParseXsdBool(" false "), false);
  // Unknown text stays distinguishable from false; XsdBoolOr below turns a missing value into the
  // fallback.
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
  // 1e300 has 301 digits before the point, then come the point and 17 decimals.
  EXPECT_EQ(DoubleToFixed(1e300, 17).size(), 301u + 1 + 17);
  EXPECT_EQ(HexText(0xFF00FF, 8), "00FF00FF");
}

namespace {

// "%.15g" through the general format, the text DoubleToText must give.
std::string General15(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string out(buf, res.ptr);
  // to_chars keeps the sign of negative zero, but DoubleToText must give a plain "0".
  return out == "-0" ? "0" : out;
}

}  // namespace

TEST(TextUtil, DoubleToTextEdgeCases) {
  const double kMax = std::numeric_limits<double>::max();
  const double kMin = std::numeric_limits<double>::min();
  struct Case { double v; const char* want; };
  // With 15 digits the exponent form starts at 1e15 and below 1e-4, judged after rounding:
  // 999999999999999.4 rounds down and stays plain, while 999999999999999.5 rounds up to 1e+15.
  const Case cases[] = {
      {0.0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {-2.5, "-2.5"},
      {1e15, "1e+15"}, {1e14 + 0.5, "100000000000000"}, {1e14, "100000000000000"},
      {999999999999999.0, "999999999999999"}, {999999999999999.4, "999999999999999"},
      {999999999999999.5, "1e+15"}, {1e15 + 2, "1e+15"}, {123456789012345.0, "123456789012345"},
      {123456789012345678.0, "1.23456789012346e+17"}, {1e-5, "1e-05"}, {0.0001, "0.0001"},
      {0.00012345, "0.00012345"}, {0.000099999, "9.9999e-05"}, {1.5e-300, "1.5e-300"},
      {5e-324, "4.94065645841247e-324"}, {kMax, "1.79769313486232e+308"},
      {-kMin, "-2.2250738585072e-308"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"},
      {9007199254740993.0, "9.00719925474099e+15"}, {1e100, "1e+100"}, {-1.25e-100, "-1.25e-100"},
      {12.0, "12"}, {100.0, "100"}, {1234.5, "1234.5"}, {123456.5, "123456.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToText(c.v), c.want) << c.want;
  // Around the two places where the notation changes, a few ulps each way.
  std::vector<double> around;
  for (double edge : {1e15, 1e-4, 1e14, 1e-5, kMin, 1.0}) {
    double up = edge;
    double down = edge;
    // The first pass adds the edge itself, the next three add neighbours one ulp further out each
    // time. Below kMin these are subnormal.
    for (int i = 0; i < 4; ++i) {
      around.push_back(up);
      around.push_back(down);
      up = std::nextafter(up, HUGE_VAL);
      down = std::nextafter(down, 0.0);
    }
  }
  for (double v : around) {
    EXPECT_EQ(DoubleToText(v), General15(v)) << General15(v);
    EXPECT_EQ(DoubleToText(-v), General15(-v)) << General15(-v);
  }
}

TEST(TextUtil, DoubleToCharsWritesIntoTheCallersBuffer) {
  char buf[kDoubleTextCapacity];
  EXPECT_EQ(DoubleToChars(1234.5, buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), "1234.5");
  // Six characters fit in six bytes because no terminator is written; callers must use the
  // returned length.
  EXPECT_EQ(DoubleToChars(1234.5, buf, 6), 6u) << "an exact fit";
  EXPECT_EQ(DoubleToChars(1234.5, buf, 5), 0u) << "too small";
  EXPECT_EQ(DoubleToChars(1.0 / 3.0, buf, 10), 0u) << "too small on the general path";
  EXPECT_EQ(DoubleToChars(1.0, buf, 0), 0u);
  EXPECT_EQ(DoubleToChars(std::nan(""), buf, sizeof buf), 0u);
  EXPECT_EQ(DoubleToChars(-HUGE_VAL, buf, sizeof buf), 0u);
  EXPECT_EQ(DoubleToChars(1.0, nullptr, 8), 0u);
  // The longest texts fit the capacity.
  for (double v : {-1.23456789012345e-300, -2.2250738585072014e-308, -0.000123456789012345,
                   -4.9406564584124654e-324}) {
    const size_t n = DoubleToChars(v, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(buf, n), General15(v));
  }
}

TEST(TextUtil, DoubleToTextMatchesTheGeneralFormatOnASweep) {
  std::mt19937_64 random(20240611);
  int mismatches = 0;
  auto check = [&](double v) {
    // Random bits also produce infinities and NaNs, for which the two formats differ on purpose.
    if (!std::isfinite(v)) return;
    char buf[kDoubleTextCapacity];
    const size_t n = DoubleToChars(v, buf, sizeof buf);
    const std::string want = General15(v);
    // The count rises only when the texts differ, and messages stop after ten so that a broad
    // failure stays readable.
    if (std::string(buf, n) != want && ++mismatches <= 10) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint64_t>(v) << ": got " << std::string(buf, n)
                    << ", want " << want;
    }
  };
  // Random bit patterns: every exponent, mostly 17-digit values.
  for (int i = 0; i < 200000; ++i) check(std::bit_cast<double>(random()));
  // Random decimals of 1 to 17 digits over the whole range, and their
  // neighbours, which mostly need all 17 digits.
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    uint64_t mantissa = random() % 100000000000000000ull;
    // Keeps the leading part of a 17-digit number: for digits = 3 it divides 14 times, leaving at
    // most three digits.
    for (int d = digits; d < 17; ++d) mantissa /= 10;
    const int exponent = static_cast<int>(random() % 640) - 325;
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double v = 0;
    // When the decimal is out of range, from_chars leaves v untouched, so the 0 set above is what
    // gets checked.
    std::from_chars(text.data(), text.data() + text.size(), v);
    check(v);
    check(-v);
    if (i % 8 == 0) check(std::nextafter(v, HUGE_VAL));
  }
  // Numbers as spreadsheets hold them: whole numbers, halves, cents.
  for (int i = 0; i < 50000; ++i) {
    const auto n = static_cast<int64_t>(random() % 2000000000000ull) - 1000000000000;
    check(static_cast<double>(n));
    check(static_cast<double>(n) + 0.5);
    check(static_cast<double>(n % 10000000) / 100.0);
  }
  EXPECT_EQ(mismatches, 0);
}

#include "support/Fixtures.h"

// The walk over the fixture parts unzips every package (it reports those it
// cannot) and meets every entry of each, in archive order.
TEST(Fixtures, EveryPlainFixtureUnzips) {
  TabuloTest::FixtureParts walk;
  // An empty walk would equal an empty expectation, so a minimum number of packages is required
  // first.
  ASSERT_GT(walk.Packages().size(), 300u);
  std::vector<std::string> walked;
  for (const auto& [package, entry] : walk) walked.push_back(package + " " + entry.name);
  std::vector<std::string> expected;
  for (const std::string& package : walk.Packages()) {
    std::vector<TabuloTest::ZipEntry> entries;
    EXPECT_TRUE(TabuloTest::ReadZip(package, entries)) << package;
    EXPECT_FALSE(entries.empty()) << package;
    for (const TabuloTest::ZipEntry& entry : entries) expected.push_back(package + " " + entry.name);
  }
  // Comparing whole lists catches skipped, repeated and reordered entries alike.
  EXPECT_EQ(walked, expected);
}
