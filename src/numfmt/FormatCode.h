// Number-format codes read into sections of tokens, for FormatEdit.
//
// A code is split at every ";" outside quotes and escapes; each section is
// cut into tokens: quoted literals and escapes, bracketed items (colours,
// conditions, currency and locale prefixes, elapsed time, kanji prefixes),
// digit placeholders and number symbols, General, "@", and runs of date
// letters. A section is in number mode or date mode by whichever kind of
// token comes first; the date letters of a date section are given their
// meaning (month or minute, era year, fractions of a second), and the
// symbols that mean nothing in the section's mode become literals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tabulo {

enum class FormatTokenKind : uint8_t {
  Literal,    // text shown as it is
  Zero,       // digit placeholder 0
  Question,   // digit placeholder ?
  Hash,       // digit placeholder #
  Point,      // decimal point
  Comma,      // thousands separator or scaling comma
  Percent,    // %
  Slash,      // fraction bar
  Exponent,   // E+ E- (text: the letter as written)
  At,         // text placeholder @
  General,    // General
  Space,      // _x: a space as wide as x
  Fill,       // *x (text: x)
  Color,      // [Red], [Color5]
  Condition,  // [<=100]
  Currency,   // [$text-lcid] (text: what it shows)
  Ignored,    // other bracketed items ([DBNum1], [natnum1], ...)
  Elapsed,    // [h] [mm] [ss] (unit, len)
  Letters,    // a run of one date letter, classified per section (unit, len)
  Year,
  Month,
  Minute,
  Day,
  WeekDayJa,  // aaa, aaaa
  Hour,
  Second,
  FracSecond,  // .0 .00 .000 after seconds (len: the digit count)
  AmPm,        // AM/PM, A/P (text as written)
  EraName,     // g gg ggg
  EraYear,     // e ee
};

struct FormatToken {
  FormatTokenKind kind = FormatTokenKind::Literal;
  std::string text;       // what a literal, currency or fill shows; AM/PM and date runs as written
  int len = 0;            // letters of a date token or elapsed item; digits of a fraction of a second
  char unit = 0;          // Letters: the lower-case letter; Elapsed: h, m or s
  bool plusSign = false;  // Exponent written "E+"
  bool eraYear = false;   // Year that shows the era year (an era token stands just before it)
  bool digits = false;    // Literal of digits 1-9 and those after (a fixed denominator)
  bool prefix = false;    // [DBNumN] or a bare locale [$-411]: dropped with a kanji mode
};

enum class FormatCondition : uint8_t { None, Lt, Le, Gt, Ge, Eq, Ne };

struct FormatSection {
  std::vector<FormatToken> tokens;
  bool hasAt = false;                            // holds the text placeholder "@"
  bool isGeneral = false;                        // holds General
  bool dateMode = false;                         // a date or time section
  bool numberMode = false;                       // a digit placeholder came before any date token
  bool twelveHour = false;                       // holds AM/PM or A/P
  FormatCondition cond = FormatCondition::None;  // the section's first condition
  double condValue = 0.0;
  int color = -1;  // palette index of the section's first colour
};

inline bool IsDigitPlaceholder(FormatTokenKind k) {
  return k == FormatTokenKind::Zero || k == FormatTokenKind::Question || k == FormatTokenKind::Hash;
}

// The sections of a code (at least one, possibly empty).
std::vector<std::string_view> SplitFormatSections(std::string_view code);

// One section's tokens and flags.
FormatSection ParseFormatSection(std::string_view text);

// Kanji mode of a code: 1 or 2 for [DBNum1] / [DBNum2], 3 for any other
// DBNum item, 0 without one or with [$-FFFF].
int FormatKanjiMode(std::string_view code);

}  // namespace Tabulo
