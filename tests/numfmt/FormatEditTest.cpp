// FormatEdit cases that LibreOffice cannot judge: the result kind and the
// colour, the 12-digit mode, empty sections, kanji modes, the fill marker,
// codes and results of any length and codes that are not well formed.
#include "numfmt/FormatEdit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Tabulo {
namespace {

struct Case {
  double number;
  const char* text;  // a text value, or nullptr for the number
  const char* code;
  const char* shown;
  FormatKind kind;
  int color = -1;
  bool bMode = true;
};

std::string NumberText(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

FormatResult Format(const Case& c) {
  return FormatEdit(c.text ? FormatValue::Text(c.text) : FormatValue::Number(c.number), c.code, c.bMode);
}

void Check(const Case& c) {
  const FormatResult r = Format(c);
  const std::string label =
      (c.text ? std::string(c.text) : NumberText(c.number)) + " with " + c.code + (c.bMode ? "" : " (12 digits)");
  EXPECT_EQ(r.text, c.shown) << label;
  EXPECT_EQ(r.kind, c.kind) << label;
  EXPECT_EQ(r.color, c.color) << label;
}

constexpr FormatKind kNum = FormatKind::Number;
constexpr FormatKind kText = FormatKind::Text;
constexpr FormatKind kNone = FormatKind::Nothing;

TEST(FormatEdit, KindAndColourOfTheChosenSection) {
  const Case cases[] = {
      {1234.5, nullptr, "#,##0.00", "1,234.50", kNum},
      {-1234.5, nullptr, "#,##0;[Red]-#,##0", "-1,235", kNum, 10},
      {1234.5, nullptr, "#,##0;[Red]-#,##0", "1,235", kNum},
      {0, nullptr, "0;-0;", "", kNone},
      {0, "abc", "0;-0;0;@", "abc", kText},
      {0, "abc", "0;-0", "abc", kText},
      {0, "abc", "@", "abc", kText},
      {0, "abc", "0;0;0;[Blue]@", "abc", kText, 12},
      {0, "abc", "0;0;0;\"\"", "", kNone},
      {0, "", "@", "", kNone},
      {5, nullptr, "[Red]0;[Blue]-0", "5", kNum, 10},
      {-5, nullptr, "[Red]0;[Blue]-0", "-5", kNum, 12},
      {0, nullptr, "[Red]0;[Blue]-0", "0", kNum, 10},
      {5, nullptr, "[Color1]0", "5", kNum, 8},
      {5, nullptr, "[COLOR56]0", "5", kNum, 63},
      {5, nullptr, "[Color57]0", "5", kNum},
      {5, nullptr, "[black]0;[WHITE]0", "5", kNum, 8},
      {5, nullptr, "[Yellow]", "", kNone, 13},
      {5, nullptr, "[Cyan][>3]0;[Green]0", "5", kNum, 15},
      {2, nullptr, "[Cyan][>3]0;[Green]0", "2", kNum, 11},
      {1234.5, nullptr, "@", "1234.5", kText},
      {-5, nullptr, "\"x\"General\"y\"", "x-5y", kNum},
      {-5, nullptr, "\"x\"@", "x-5", kText},
      {-5, nullptr, "\"x\"0", "-x5", kNum},
      {100, nullptr, "[<=100]\"low\";[>100]\"high\"", "low", kNum},
      {101, nullptr, "[<=100]\"low\";[>100]\"high\"", "high", kNum},
      // No condition holds: the last section.
      {50, nullptr, "[>100]\"big\";[<0]\"neg\";\"mid\"", "mid", kNum},
      {-50, nullptr, "[<-100]0;[>100]0", "50", kNum},  // the negative section drops the sign
      {0.75, nullptr, "h:mm AM/PM", "6:00 PM", kNum},
      {0.5, nullptr, "[$€-407]0.00", "€0.50", kNum},
      {0.5, nullptr, "[$-411]0.00", "0.50", kNum},
      {std::numeric_limits<double>::quiet_NaN(), nullptr, "0", "", kNone},
      {std::numeric_limits<double>::infinity(), nullptr, "[Red]0", "", kNone},
  };
  for (const Case& c : cases) Check(c);
}

// Numbers are taken with 12 significant digits (mode false) or 15 (mode
// true), the last one rounded; every size keeps its true exponent.
TEST(FormatEdit, DigitsExponentsAndEmptySections) {
  const Case cases[] = {
      {2.0 / 3.0, nullptr, "General", "0.666666666667", kNum, -1, false},
      {2.0 / 3.0, nullptr, "General", "0.666666666666667", kNum},
      {9007199254740994.0, nullptr, "0", "9007199254740990", kNum},
      {9007199254740994.0, nullptr, "0", "9007199254740000", kNum, -1, false},
      {123456789012, nullptr, "General", "123456789012", kNum, -1, false},
      {1234567890123, nullptr, "General", "1.23456789012E+12", kNum, -1, false},
      {1e-100, nullptr, "General", "1E-100", kNum},
      {1e-100, nullptr, "0.00E+00", "1.00E-100", kNum},
      {-1e-300, nullptr, "General", "-1E-300", kNum},
      {1e300, nullptr, "General", "1E+300", kNum},
      {1e-300, nullptr, "0.00", "0.00", kNum},
      {0.5, nullptr, "0", "1", kNum},
      {0.049999999999999996, nullptr, "0.0", "0.1", kNum},  // 15 digits first: 0.0500000000000000
      {0.049999999999999996, nullptr, "0.0", "0.1", kNum, -1, false},
      // An empty section shows the number with "%1.5E" above 1E+11 and
      // "%1.3E" below 1E-6, else in the General manner; an empty code is
      // one empty section.
      {123456789012, nullptr, ";0", "1.23457E+11", kNum},
      {123456789012, nullptr, "", "1.23457E+11", kNum},
      {1e-7, nullptr, "", "1.000E-07", kNum},
      {1e-100, nullptr, "", "1.000E-100", kNum},
      {-1234.5, nullptr, "", "-1234.5", kNum},
      {0, nullptr, "", "0", kNum},
      {0, nullptr, "0;0;", "", kNone},
      {-5, nullptr, "0;", "", kNone},
      {0, "abc", "", "abc", kText},
      {0, "abc", "0;0;0;", "", kNone},
  };
  for (const Case& c : cases) Check(c);
}

// A scaling comma scales without grouping; [<>] is a condition; fractions
// are the nearest with the placeholders' denominator digits.
TEST(FormatEdit, ScalingConditionsAndFractions) {
  const Case cases[] = {
      {1234567, nullptr, "0.0,", "1234.6", kNum},
      {1234567, nullptr, "#,##0.0,", "1,234.6", kNum},
      {1234567890, nullptr, "0,,\\M", "1235M", kNum},
      {5, nullptr, "[<>5]\\x;0", "5", kNum},
      {6, nullptr, "[<>5]\\x;0", "x", kNum},
      {-6, nullptr, "[<>5]0;\\x", "-6", kNum},
      {0.66, nullptr, "# ?/?", " 2/3", kNum},
      {0.99, nullptr, "# ?/?", "1    ", kNum},
      {-0.99, nullptr, "# ?/?", "-1    ", kNum},
      {2.9999, nullptr, "?/?", "3/1", kNum},
      {0.7071067811865476, nullptr, "# ???\?/????", " 5741/8119", kNum},
      {1e20, nullptr, "# ?/?", "100000000000000000000    ", kNum},
      {1e20, nullptr, "?/?", "100000000000000000000/1", kNum},
      {12345678.5, nullptr, "#,##0 ?/?", "12,345,678 1/2", kNum},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FormatEdit, KanjiModes) {
  const Case cases[] = {
      {1111, nullptr, "[DBNum1]General", "千百十一", kNum},
      {1111, nullptr, "[DBNum2]General", "壱阡壱百壱拾壱", kNum},
      {1111, nullptr, "[DBNum3]General", "１１１１", kNum},
      {1111, nullptr, "[DBNum1]0", "一一一一", kNum},
      {1111, nullptr, "[DBNum4]0", "１１１１", kNum},
      {10, nullptr, "[DBNum1]General\"円\"", "十円", kNum},
      {-12345, nullptr, "[DBNum1]#,##0", "-一二,三四五", kNum},
      // The prefix items are read, wherever they stand, not cut off by
      // their length.
      {1111, nullptr, "[Red][DBNum1]General", "千百十一", kNum, 10},
      {1111, nullptr, "[DBNum2][$-411]General", "壱阡壱百壱拾壱", kNum},
      {1111, nullptr, "[DBNum1][$-FFFF]General", "1111", kNum},
      {0, "12", "[DBNum1]@", "12", kText},
      {123456789012, nullptr, "[DBNum1];0", "一.二三四五七E+一一", kNum},
      // Date fields: years digit by digit, other numbers with place names
      // in modes 1 and 2, full-width digits in mode 3; names unchanged.
      {43830.78125, nullptr, "[DBNum1]yyyy年m月d日 h時mm分", "二〇一九年十二月三十一日 十八時四十五分", kNum},
      {43830.75, nullptr, "[DBNum1]h時mm分", "十八時〇〇分", kNum},
      {43830.75, nullptr, "[DBNum2]yy/mm/dd", "壱九/壱拾弐/参拾壱", kNum},
      {43830.78125, nullptr, "[DBNum3]yyyy年m月d日 h:mm", "２０１９年１２月３１日 １８:４５", kNum},
      {43585, nullptr, "[DBNum1][$-411]ggge年", "平成三十一年", kNum},
      {43830, nullptr, "[DBNum1]mmm aaa", "Dec 火", kNum},
      {43830.5, nullptr, "[DBNum1][h]", "1051932", kNum},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FormatEdit, FillMarkerStaysInTheText) {
  EXPECT_EQ(FormatEdit(FormatValue::Number(1234.5), "0*-", true).text, "1235\x04-");
  const std::string dot = "\xE3\x83\xBB";  // a fill character of three bytes
  EXPECT_EQ(FormatEdit(FormatValue::Number(5), "*" + dot + "0", true).text, "\x04" + dot + "5");
  EXPECT_EQ(FormatEdit(FormatValue::Text("abc"), "* @", true).text, "\x04 abc");
  EXPECT_EQ(FormatEdit(FormatValue::Number(0), "_(* \"-\"_)", true).text, " \x04 - ");
}

// Codes of any length (a cell style can hold one over 255 units), results
// and texts over 32767 units; the caller's code is left as it was.
TEST(FormatEdit, CodesAndResultsOfAnyLength) {
  const std::string longLiteral(40000, 'x');
  const std::string code = "[Red]#,##0.00\"" + longLiteral + "\";-0";
  const std::string before = code;
  FormatResult r = FormatEdit(FormatValue::Number(1234.5), code, true);
  EXPECT_EQ(r.text, "1,234.50" + longLiteral);
  EXPECT_EQ(r.color, 10);
  EXPECT_EQ(code, before);

  const std::string longText(70000, 'y');
  r = FormatEdit(FormatValue::Text(longText), "\"<\"@\">\"", true);
  EXPECT_EQ(r.text, "<" + longText + ">");
  EXPECT_EQ(r.kind, FormatKind::Text);

  r = FormatEdit(FormatValue::Number(1e300), "#,##0", true);
  EXPECT_EQ(r.text.size(), 301u + 100u);
  EXPECT_EQ(r.text.substr(0, 8), "1,000,00");
  r = FormatEdit(FormatValue::Number(7), std::string(300, '0'), true);
  EXPECT_EQ(r.text, std::string(299, '0') + "7");

  // Many sections: only the first four take part.
  r = FormatEdit(FormatValue::Number(-1), "0;\"neg\";\"zero\";@;\"fifth\"", true);
  EXPECT_EQ(r.text, "neg");
}

// Codes that are not well formed show what they can and never fail.
TEST(FormatEdit, CodesThatAreNotWellFormed) {
  const struct {
    const char* code;
    const char* shown;
  } cases[] = {
      {"0\"abc", "5abc"}, {"[Red", "[Red"}, {"0\\", "5"}, {"0_", "5_"},  {"0*", "5*"},       {"0.0E+0E+0", "5.0E+0E+0"},
      {".0E+0", ".5E+1"}, {"0E+", "5E+"},   {"[", "["},   {"]0", "]5"},  {"[<]0", "5"},      {"[=abc]0;\"x\"", "x"},
      {"0/", "5/"},       {"/0", "/5"},     {"\"", ""},   {";;;;", "5"}, {"0.0.0", "5.0.0"}, {"#?0,.,%", " 0.%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatEdit(FormatValue::Number(5), c.code, true).text, c.shown) << c.code;
  }
  // Invalid UTF-8 in a code is copied through byte by byte.
  EXPECT_EQ(FormatEdit(FormatValue::Number(5), "0\xE3\x81", true).text, "5\xE3\x81");
}

}  // namespace
}  // namespace Tabulo
