/*
 * Checks digit conversion, nearest fractions and common divisors against tables of expected
 * results. SetDBNum3 replaces digits one for one, while SetDBNum also writes place names and falls
 * back to plain digits for some numbers. GetFraction is held against a search over all
 * denominators as well, so its table is not the sole evidence. The tests share no state and can
 * run in any order.
 */
#include "numfmt/KanjiNumerals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tabulo {
namespace {

// Mode 0 gives full-width digits, 1 plain kanji and 2 formal kanji, with 〇 for zero in both kanji
// modes. Signs, points, commas, letters and kanji already present pass through.
TEST(KanjiNumerals, DigitByDigit) {
  const struct {
    const char* src;
    int mode;
    const char* want;
  } cases[] = {
      {"2019", 1, "二〇一九"},   {"2019", 0, "２０１９"}, {"2019", 2, "弐〇壱九"},    {"-3.5%", 1, "-三.五%"},
      {"1,234", 2, "壱,弐参四"}, {"abc", 1, "abc"},       {"令和1年", 0, "令和１年"}, {"", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SetDBNum3(c.src, c.mode), c.want) << c.src << " mode " << c.mode;
}

// Digits are named in groups of four from the right: 230000405 splits into 2, 3000 and 0405,
// giving 二億, 三千万 and 四百五. Modes 1 and 3 drop a one before 十, 百 and 千 but keep it before 万 and
// above; mode 2 always writes it.
TEST(KanjiNumerals, PlaceNames) {
  const struct {
    const char* src;
    double value;
    int mode;
    const char* want;
  } cases[] = {
      {"1111", 1111, 1, "千百十一"},
      {"1111", 1111, 2, "壱阡壱百壱拾壱"},
      {"1111", 1111, 3, "千百十１"},
      {"100000000", 1e8, 1, "一億"},
      {"11000", 11000, 3, "１万千"},
      {"20000", 20000, 2, "弐萬"},
      {"10円", 10, 1, "十円"},
      {"10000", 10000, 1, "一万"},
      {"100000", 1e5, 1, "十万"},
      {"1001000", 1001000, 1, "百万千"},
      {"230000405", 230000405, 1, "二億三千万四百五"},
      {"1000000000000", 1e12, 1, "一兆"},
      {"9999999999999999", 9999999999999999.0, 1, "九千九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九"},
      {"-1234", -1234, 1, "-千二百三十四"},
      {"1234.5", 1234.5, 1, "千二百三十四.五"},
      {"12", 12, 2, "壱拾弐"},
      {"05", 5, 1, "五"},
      // Digit by digit: zero, |value| below 1, thousands separators, more
      // than 16 integer digits.
      {"0", 0, 1, "〇"},
      {"0.5", 0.5, 1, "〇.五"},
      {"1,234", 1234, 1, "一,二三四"},
      {"0.25", 0.25, 3, "０.２５"},
      {"12345678901234567", 12345678901234567.0, 1, "一二三四五六七八九〇一二三四五六七"},
      {"1E+20", 1e20, 1, "一E+二〇"},
  };
  for (const auto& c : cases) EXPECT_EQ(SetDBNum(c.src, c.value, c.mode), c.want) << c.src << " mode " << c.mode;
}

// The nearest fraction with the placeholder's number of denominator
// digits; 1/1 when the value is nearest to 1.
TEST(Fractions, NearestFraction) {
  const struct {
    double value;
    int digits;
    int32_t num, den;
  } cases[] = {
      {0.5, 1, 1, 2},        {0.3333, 1, 1, 3},  {0.04, 1, 0, 1},   {0.06, 1, 1, 9},
      {0.75, 2, 3, 4},       {0.66, 1, 2, 3},    {0.99, 1, 1, 1},   {0.95, 1, 1, 1},
      {0.14159, 3, 16, 113}, {0.001, 3, 1, 999}, {0.0001, 3, 0, 1}, {0.1, 2, 1, 10},
      {0.0, 1, 0, 1},        {0.625, 1, 5, 8},   {0.999, 2, 1, 1},  {0.7071067811865476, 2, 70, 99},
      {0.5, 12, 1, 2},       {1.5, 1, 1, 1},     {-0.5, 1, 0, 1},   {std::numeric_limits<double>::quiet_NaN(), 2, 0, 1},
  };
  for (const auto& c : cases) {
    int32_t den = -1, num = -1;
    // The denominator comes before the numerator in the call, the reverse of the table. Values
    // outside 0 to 1 are clamped and NaN gives 0/1, still with result 0.
    EXPECT_EQ(GetFraction(c.value, c.digits, &den, &num), 0);
    EXPECT_EQ(num, c.num) << c.value << " with " << c.digits << " digits";
    EXPECT_EQ(den, c.den) << c.value << " with " << c.digits << " digits";
  }
  // Nine digits, the widest: close to the value and no overflow.
  for (double x : {0.3141592653589793, 0.999999999, 1e-9, 0.5000000001}) {
    int32_t den = 0, num = 0;
    GetFraction(x, 9, &den, &num);
    EXPECT_GE(den, 1);
    EXPECT_LE(den, 999999999);
    EXPECT_LE(std::fabs(x - static_cast<double>(num) / den), 1.0 / (2.0 * den) + 1e-15) << x;
  }
  // Against a plain search over every denominator: nothing nearer exists.
  for (int digits = 1; digits <= 3; ++digits) {
    const int maxDen = digits == 1 ? 9 : digits == 2 ? 99 : 999;
    for (int step = 1; step < 1000; ++step) {
      // The offset keeps x off every candidate: over 1000000 the numerator ends in 3, so nothing
      // cancels.
      const double x = step / 1000.0 + 0.000123;
      int32_t den = 0, num = 0;
      GetFraction(x, digits, &den, &num);
      ASSERT_GE(den, 1);
      ASSERT_LE(den, maxDen);
      const double err = std::fabs(x - static_cast<double>(num) / den);
      for (int d = 1; d <= maxDen; ++d) {
        // Rounding x * d gives the best numerator for d, so one candidate per denominator is
        // enough.
        const double n = std::floor(x * d + 0.5);
        ASSERT_LE(err, std::fabs(x - n / d) + 1e-15) << x << " " << num << "/" << den << " vs " << n << "/" << d;
      }
    }
  }
}

// A zero argument gives 0, not the other number, and signs are ignored.
TEST(Fractions, GreatestCommonDivisor) {
  EXPECT_EQ(GetGCD(12, 18), 6);
  EXPECT_EQ(GetGCD(0, 5), 0);
  EXPECT_EQ(GetGCD(5, 0), 0);
  EXPECT_EQ(GetGCD(17, 5), 1);
  EXPECT_EQ(GetGCD(-12, 18), 6);
  EXPECT_EQ(GetGCD(1215752192, 1000000), 64);
  // 2^31 does not fit in int32_t, so the result must be 64 bits wide.
  EXPECT_EQ(GetGCD(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()), int64_t{1} << 31);
  EXPECT_EQ(GetGCD(std::numeric_limits<int64_t>::min(), 6), 2);
  // The true divisor, 2^63, is one more than int64_t holds, so the result is capped.
  EXPECT_EQ(GetGCD(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()),
            std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace Tabulo
