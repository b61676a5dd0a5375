// Kanji numerals of the [DBNum1], [DBNum2] and [DBNum3] format prefixes,
// and the fraction search of fraction formats ("# ?/?").
//
// Modes: 0 full-width digits (０..９), 1 ordinary kanji (〇 一 二 ... with
// 十 百 千 万 億 兆), 2 formal kanji (〇 壱 弐 参 ... with 拾 百 阡 萬 億 兆),
// 3 place names of mode 1 with full-width digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tabulo {

// The text with every ASCII digit replaced by the digit of mode nDBNum
// (0, 1 or 2); other characters are copied unchanged.
std::string SetDBNum3(std::string_view src, int nDBNum);

// The formatted number src (whose value is dbl) with the first run of
// digits, its integer part, written as a numeral with place names in mode
// nDBNum (1, 2 or 3); the rest of the text is converted digit by digit. A
// value of 0, a value strictly between -1 and 1, a text with a thousands
// separator, and an integer part of more than 16 digits are converted digit
// by digit throughout.
std::string SetDBNum(std::string_view src, double dbl, int nDBNum);

// The fraction nearest to dbl (0 <= dbl < 1) among those whose denominator
// has at most `digit` digits (1 to 9; other widths are clamped): num/den in
// lowest terms, 0/1 when 0 is nearest and 1/1 when 1 is. Of two equally
// near fractions the one with the smaller denominator wins. Returns 0.
int GetFraction(double dbl, int digit, int32_t* pden, int32_t* pnum);

// Greatest common divisor of |a| and |b|; 0 when either is 0. (The one
// divisor beyond int64, 2^63 of two most negative values, gives INT64_MAX.)
int64_t GetGCD(int64_t a, int64_t b);

}  // namespace Tabulo
