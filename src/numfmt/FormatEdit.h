// Number-format display: a cell value and a number-format code give the
// text that a spreadsheet application shows, and the colour the format
// names.
//
// The format language is SpreadsheetML's: up to four sections separated by
// ";" (positive, negative, zero, text), conditions ("[<=100]", "[<>0]"),
// colours ("[Red]", "[Color12]"), General, the text placeholder "@", digit
// placeholders 0 ? #, thousands separators and scaling commas, percent,
// scientific and engineering notation, fractions, quoted and escaped
// literals, "_x" spacing and "*x" fill, currency and locale prefixes
// ("[$€-407]", "[$-411]"), dates and times with elapsed forms and Japanese
// eras, and kanji numerals ("[DBNum1]" to "[DBNum3]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tabulo {

// How the display text came about.
enum class FormatKind : int32_t {
  Nothing = 0,  // the display text is empty
  Number = 1,   // a number shown by a section without "@"
  Text = 2,     // a text, or a value shown by a section with "@"
};

// Precedes a fill character ("*x") in the display text; whoever lays the
// text out repeats the character after it to fill the cell, or drops both.
inline constexpr char kFillMarker = '\x04';

// The value to show: a number, or a text (UTF-8).
struct FormatValue {
  bool isNumber = false;
  double number = 0.0;
  std::string_view text;

  static FormatValue Number(double value) { return {true, value, {}}; }
  static FormatValue Text(std::string_view value) { return {false, 0.0, value}; }
};

struct FormatResult {
  FormatKind kind = FormatKind::Nothing;
  std::string text;    // UTF-8
  int32_t color = -1;  // palette index named by the chosen section, or -1
};

// Formats the value with the format code (UTF-8, any length). An empty
// section shows a number as an unformatted cell does ("1.23457E+11" above
// 1E+11, "1.000E-07" below 1E-6); the empty code is one empty section.
// bMode false takes numbers with 12 significant digits, true with 15, the
// last one rounded. b1904: the workbook counts dates in the 1904 system.
// Never fails: a code it cannot read shows what it can.
FormatResult FormatEdit(const FormatValue& value, std::string_view format, bool bMode, bool b1904 = false);

}  // namespace Tabulo
