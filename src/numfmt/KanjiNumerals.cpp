/*
 * Rewrites the text of a formatted number in full-width or kanji digits, and finds a displayable
 * fraction for a value. SetDBNum takes its digits from the text alone and uses the double only to
 * choose between place names and plain digit replacement; SetDBNum3 does that replacement, both
 * for whole texts and for what follows the integer part. GetFraction is separate from the text
 * functions and reduces its result through GetGCD. No state is kept between calls.
 */
#include "numfmt/KanjiNumerals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tabulo {

namespace {

const char* const pszNum0[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const pszNum1[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const pszNum2[10] = {"〇", "壱", "弐", "参", "四", "伍", "六", "七", "八", "九"};

// Place names by place (0 = units); places 4, 8 and 12 name a whole group
// of four digits.
const char* const pszPlace1[16] = {"",   "十", "百", "千", "万", "十", "百", "千",
                                   "億", "十", "百", "千", "兆", "十", "百", "千"};
const char* const pszPlace2[16] = {"",   "拾", "百", "阡", "萬", "拾", "百", "阡",
                                   "億", "拾", "百", "阡", "兆", "拾", "百", "阡"};

const char* const* DigitTable(int nDBNum) {
  if (nDBNum == 1) return pszNum1;
  if (nDBNum == 2) return pszNum2;
  return pszNum0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SetDBNum3(std::string_view src, int nDBNum) {
  const char* const* digits = DigitTable(nDBNum);
  std::string out;
  // A digit takes three bytes in UTF-8, so this covers the longest result. Bytes of multi-byte
  // characters fail IsDigit and are copied one by one.
  out.reserve(src.size() * 3);
  for (char c : src) {
    if (IsDigit(c)) {
      out += digits[c - '0'];
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string SetDBNum(std::string_view src, double dbl, int nDBNum) {
  // Mode 3 writes its digits full-width.
  const int digitMode = nDBNum == 3 ? 0 : nDBNum;
  const double magnitude = std::fabs(dbl);
  if (dbl == 0 || src.find(',') != std::string_view::npos || (magnitude > 0 && magnitude < 1)) {
    return SetDBNum3(src, digitMode);
  }
  const size_t first = std::find_if(src.begin(), src.end(), IsDigit) - src.begin();
  size_t end = first;
  while (end < src.size() && IsDigit(src[end])) ++end;
  const size_t count = end - first;
  // The place tables have 16 entries, so a longer run of digits would index past their end.
  if (count == 0 || count > 16) return SetDBNum3(src, digitMode);

  const char* const* digits = DigitTable(digitMode);
  const char* const* places = nDBNum == 2 ? pszPlace2 : pszPlace1;
  const bool bareOne = nDBNum == 1 || nDBNum == 3;  // 十, not 一十

  std::string out(src.substr(0, first));
  for (size_t i = 0; i < count; ++i) {
    const int digit = src[first + i] - '0';
    const size_t place = count - 1 - i;
    const bool groupPlace = place % 4 == 0;
    if (digit == 0) {
      if (place > 0 && groupPlace) {
        // The group name stands when a digit of its group was not 0.
        bool any = false;
        // Looks back over the higher digits of the same group only. 100000 gives 十万, as the 1
        // stands just before place 4; 100000000 gives 一億 without 万, as the three digits before
        // place 4 are 0.
        for (size_t back = 1; back <= 3 && back <= i; ++back) any = any || src[first + i - back] != '0';
        if (any) out += places[place];
      }
    } else if (digit == 1 && !groupPlace && bareOne) {
      // With bareOne, 1110 becomes 千百十, while mode 2 writes 壱阡壱百壱拾. A group place keeps its digit:
      // 10000 is 一万.
      out += places[place];
    } else {
      out += digits[digit];
      out += places[place];
    }
  }
  out += SetDBNum3(src.substr(end), digitMode);
  return out;
}

int GetFraction(double dbl, int digit, int32_t* pden, int32_t* pnum) {
  // Nine digits give a largest denominator of 999999999, which still fits the int32_t results.
  digit = std::clamp(digit, 1, 9);
  int64_t maxDen = 1;
  for (int i = 0; i < digit; ++i) maxDen *= 10;
  maxDen -= 1;

  int64_t num = 0;
  int64_t den = 1;
  if (std::isfinite(dbl) && dbl > 0) {
    if (dbl >= 1) {
      num = 1;
    } else {
      // Continued fraction of dbl: the last convergent whose denominator
      // fits, and the best semiconvergent after it, are the only
      // candidates for the nearest fraction.
      int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
      long double x = dbl;
      for (int step = 0; step < 64; ++step) {
        const long double a = std::floor(x);
        // Tested before the cast, so that ai and q1 both stay within maxDen and their product fits
        // int64_t.
        if (a > static_cast<long double>(maxDen)) break;
        const int64_t ai = static_cast<int64_t>(a);
        const int64_t q2 = ai * q1 + q0;
        if (q2 > maxDen) break;
        const int64_t p2 = ai * p1 + p0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const long double rest = x - a;
        if (rest <= 0) break;
        x = 1 / rest;
      }
      num = p1, den = q1;
      if (q1 > 0) {
        // k is the largest multiple that keeps sq within maxDen. For 0.14159 and two digits the
        // loop stops at 1/7, since the next denominator would be 106; k = (99 - 1) / 7 = 14 gives
        // 14/99, which is nearer and replaces 1/7.
        const int64_t k = (maxDen - q0) / q1;
        const int64_t sp = p0 + k * p1;
        const int64_t sq = q0 + k * q1;
        const long double v = dbl;
        const long double errConvergent = std::fabs(v - static_cast<long double>(p1) / q1);
        const long double errSemi = std::fabs(v - static_cast<long double>(sp) / sq);
        if (k > 0 && (errSemi < errConvergent || (errSemi == errConvergent && sq < q1))) num = sp, den = sq;
      }
      // The neighbours 0 and 1 are candidates as well.
      const long double v = dbl;
      const long double err = std::fabs(v - static_cast<long double>(num) / den);
      if (v <= err) {
        num = 0, den = 1;
      } else if (1 - v <= err) {
        num = 1, den = 1;
      }
    }
  }
  // GetGCD answers 0 for a numerator of 0, so the division must stay behind the test for more than
  // 1.
  const int64_t gcd = GetGCD(num, den);
  if (gcd > 1) num /= gcd, den /= gcd;
  if (num == 0) den = 1;
  *pden = static_cast<int32_t>(den);
  *pnum = static_cast<int32_t>(num);
  return 0;
}

int64_t GetGCD(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude int64_t cannot hold.
  uint64_t x = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  uint64_t y = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  while (y != 0) {
    const uint64_t r = x % y;
    x = y;
    y = r;
  }
  // Only two most negative values have a divisor (2^63) beyond int64.
  return x > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(x);
}

}  // namespace Tabulo
