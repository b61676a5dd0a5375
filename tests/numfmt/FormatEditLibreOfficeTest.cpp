// FormatEdit against LibreOffice: every (value, format code) pair of the
// table is written with openpyxl into a cell of that number format, one
// LibreOffice run converts the books to CSV with the cells as shown, and
// each cell must read as FormatEdit shows it (fill characters dropped, as
// LibreOffice drops them). Where the library shows something else on
// purpose, the row says what it shows and why.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "numfmt/FormatEdit.h"
#include "support/Fixtures.h"
#include "support/Interop.h"

namespace Tabulo {
namespace {

// One row of the table. The members with defaults come last, so a plain row stops after the code,
// and a row for the 1904 system has to spell out two nullptrs to reach b1904.
struct Case {
  double number;
  const char* text;  // a text value, or nullptr for the number
  const char* code;
  // Null means that LibreOffice supplies the expected text. An empty string is not null: the row
  // for serial 2958466 uses "" to demand that nothing is shown.
  const char* kept = nullptr;  // what the library shows where it differs from LibreOffice on purpose
  const char* why = nullptr;
  bool b1904 = false;
};

// Reasons shared by several rows.
constexpr const char* kJapaneseNumerals =
    "kanji numerals as Japanese spreadsheets write them: no 一 before 十 百 千, digit by digit outside General, "
    "the decimal point kept as '.' (LibreOffice writes 一千, 一万一千, ・)";
// Serial 59 is 1900-02-28 here, while 59 days after 1899-12-30 is 1900-02-27. The rows for 60 and
// 61 carry no kept text, so from there on both sides must agree.
constexpr const char* kSerials1900 =
    "1900 date system: serial 1 is 1900-01-01 and 0 the day before (LibreOffice counts from 1899-12-30 below 61)";
// For -1234.5678 the whole part is -1234 and the time is 0.5678 of a day, 13:37. Counting 1234
// days back from 1899-12-31, which is 1899-12-30 moved on by one, gives 1896-08-14.
constexpr const char* kNegativeSerials =
    "a negative serial counts whole days toward zero and its time of day from the fraction's absolute value, as "
    "OLE dates do, one day on for the 1900 convention (LibreOffice counts days down from 1899-12-30)";
// 0.999999 of a day is 86399.91 seconds, which rounds to a full 86400 and so shows 0:00. The
// 0.5678 of serial 1234.5678 is 49057.92 seconds, rounded to 49058, hence 38 seconds and not 37.
constexpr const char* kRoundSeconds =
    "times are rounded to the second shown (LibreOffice cuts them when the day would change)";
// A run of exactly five m is not covered: the row for mmmmm-yy has no kept text and must match
// LibreOffice.
constexpr const char* kLongRuns =
    "yyy and longer show the four-digit year, mmmmmm and longer the month name, ddddd and longer the day name";
// -0.0001 is -0.01 percent, which 0.0% rounds to -0.0%. Without decimals the two programs agree,
// so -0.001 under the code 0 needs no kept text.
constexpr const char* kMinusZero =
    "a value that rounds to zero keeps its minus when decimals are shown; LibreOffice drops it";
// The sign goes in front of the whole section, literals included: -5 under [<0]"neg"0 reads -neg5.
// The reason is needed where the value meets a stated condition; -5 falling through to the plain
// second section of [>100]0;0 has no kept text.
constexpr const char* kConditionSign =
    "a section chosen by its condition shows the value's own sign; LibreOffice drops it";
// 1e20 reads 1E+20 here against 1E+020 in the CSV. Negative exponents such as 1.5e-7 already agree
// and have no kept text. The mantissa is held to 15 significant digits, so 123456789012345678
// becomes 1.23456789012346E+17.
constexpr const char* kGeneralExponent =
    "General writes exponents with at least two digits (LibreOffice's CSV writes three for positive exponents)";
// Serial 43586 is a Wednesday, so ddd must give Wed even with the Japanese prefix, whereas aaa on
// the same day is compared with LibreOffice directly.
constexpr const char* kEnglishNames =
    "month and day names and AM/PM stay English under [$-411]; aaa and aaaa give the Japanese day names";

const std::vector<Case>& Cases() {
  // Built once on the first call and constant afterwards. A row's position is its identity on the
  // way through the workbook and back, so both walks have to see the same order; rows may be added
  // or moved freely between runs.
  static const std::vector<Case> cases = {
      // Grouping.
      {1234.5, nullptr, "#,##0.00"},
      {123456789, nullptr, "#,##0"},
      {123456789, nullptr, "#,###,##0"},
      {-1234567, nullptr, "#,##0"},
      {12, nullptr, "0,000"},
      {1234567.891, nullptr, "#,##0.000"},
      {0, nullptr, "#,##0"},
      {999.5, nullptr, "#,##0"},
      {1e20, nullptr, "#,##0"},
      {1234, nullptr, "#,##0 \"円\""},
      {1234567, nullptr, "000-0000"},
      // Scaling commas.
      {1234567, nullptr, "0.0,"},
      {1234, nullptr, "0.0,\"K\""},
      {1234567, nullptr, "#,##0,,\"M\""},
      {1234567.891, nullptr, "#,##0.00,,"},
      {12, nullptr, "#,"},
      {1234, nullptr, "0,"},
      {-1500, nullptr, "0.0,"},
      // Percent.
      {0.5, nullptr, "0%"},
      {0.1234, nullptr, "0.0%"},
      {-0.1234, nullptr, "0.00%"},
      {100, nullptr, "0.0%;-0.0%"},
      {0.5, nullptr, "0%%"},
      {0.00005, nullptr, "0.00%"},
      {-0.0001, nullptr, "0.0%", "-0.0%", kMinusZero},
      // Exponents and engineering form.
      {0.000123, nullptr, "0.00E+00"},
      {12345, nullptr, "##0.0E+0"},
      {12345.678, nullptr, "0.000E+00"},
      {-0.000001234, nullptr, "##0.00E+00"},
      {0.5, nullptr, "##0.0E+0"},
      {123, nullptr, "0.0E-0"},
      {0.123, nullptr, "0E+0"},
      {999.96, nullptr, "0.00E+00"},
      {0, nullptr, "0.00E+00"},
      {-12345, nullptr, "0.00E+00"},
      {1e-300, nullptr, "0.00E+00"},
      {1e300, nullptr, "0.00E+00"},
      {1e-100, nullptr, "0.00E+00"},
      {12345, nullptr, "00.0E+0"},
      {12345, nullptr, "#0.0E+0"},
      {123456789012, nullptr, "0.00E+0"},
      {1, nullptr, "0.0E+0"},
      {-1e-9, nullptr, "0.00E+00"},
      // Fractions.
      {1.5, nullptr, "# ?/?"},
      {0.04, nullptr, "# ?/?"},
      {2, nullptr, "# ?/?"},
      {0.66, nullptr, "# ?/?"},
      {0.99, nullptr, "# ?/?"},
      {0.06, nullptr, "# ?/?"},
      {0.95, nullptr, "# ?/?"},
      {0.1, nullptr, "# ?\?/??"},
      {3.14159, nullptr, "# ??\?/???"},
      {100.5, nullptr, "# ??\?/???"},
      {0.001, nullptr, "# ??\?/???"},
      {0.5, nullptr, "?/4"},
      {0.3, nullptr, "# ?/8"},
      {3.75, nullptr, "# ?\?/16"},
      {0.3333, nullptr, "# ?/3"},
      {5.25, nullptr, "0 ?/?"},
      {-5.25, nullptr, "# ?/?"},
      {0.001, nullptr, "# ?/?"},
      {-0.5, nullptr, "# ?/?"},
      {-0.99, nullptr, "# ?/?"},
      {0, nullptr, "# ?/?"},
      {3, nullptr, "?/?"},
      {1.5, nullptr, "?/?"},
      {-0.25, nullptr, "?/?"},
      {0.75, nullptr, "?\?/??"},
      {0.5, nullptr, "0/0"},
      {0, nullptr, "0/0"},
      {0, nullptr, "?/?"},
      {7.5, nullptr, "0 0/0"},
      {7, nullptr, "0 0/0"},
      {0.2, nullptr, "#\" \"?/?"},
      {1, nullptr, "# ?/?"},
      {7, nullptr, "# ?/?\" kg\""},
      {0, nullptr, "# ?/?\" kg\""},
      {0, nullptr, "# ?\?/??"},
      {2, nullptr, "# ?\?/??"},
      {-0.04, nullptr, "# ?/?", "-0    ", "a negative value whose fraction rounds to 0 keeps its minus"},
      {0.99, nullptr, "# ?/8", "1    ", "a fixed denominator is blanked in its full width"},
      // Conditions with each operator.
      {100, nullptr, "[<=100]\"low\";[>100]\"high\""},
      {101, nullptr, "[<=100]\"low\";[>100]\"high\""},
      {5, nullptr, "[=5]\"five\";0"},
      {5, nullptr, "[<>5]\"not\";0"},
      {6, nullptr, "[<>5]\"not\";0"},
      {4, nullptr, "[<=5]\"le\";[>=10]\"ge\";0"},
      {10, nullptr, "[<=5]\"le\";[>=10]\"ge\";0"},
      {7, nullptr, "[<=5]\"le\";[>=10]\"ge\";0"},
      {3, nullptr, "[<5]\"small\";0"},
      {1500, nullptr, "[>=1000]#,##0,\"K\";0"},
      {5, nullptr, "[>100]0;[<-100]0;0"},
      {200, nullptr, "[<100]0"},
      {-5, nullptr, "[>100]0;0"},
      {-5, nullptr, "[<0]0;0", "-5", kConditionSign},
      {-5, nullptr, "[<0]\"neg\"0;0", "-neg5", kConditionSign},
      {-200, nullptr, "[>100]0;[<-100]0", "-200", kConditionSign},
      // Colours (the colour itself is checked without LibreOffice).
      {-1234.5678, nullptr, "#,##0.00_);[Red](#,##0.00)"},
      {1234.5678, nullptr, "#,##0.00_);[Red](#,##0.00)"},
      {5, nullptr, "[Red]0;[Blue]-0"},
      {-5, nullptr, "[Red]0;[Blue]-0"},
      {5, nullptr, "[Color10]0"},
      {5, nullptr, "[Magenta]0"},
      {5, nullptr, "[Red]"},
      // Four sections, text sections and "@".
      {5, nullptr, "0;-0;\"zero\";@"},
      {-3, nullptr, "0;-0;\"zero\";@"},
      {0, nullptr, "0;-0;\"zero\";@"},
      {0, "abc", "0;-0;\"zero\";@"},
      {0, "abc", "0;-0;0;\"txt\""},
      {0, "abc", "0.00"},
      {0, "abc", "General"},
      {0, "abc", "@"},
      {0, "abc", "\"<\"@\">\""},
      {0, "abc", "0;-0;0;[Red]@\" !\""},
      {0, "abc", "@@"},
      {0, "abc", "* @"},
      {0, "abc", "_(@_)"},
      {0, "abc", "yyyy-mm-dd"},
      {0, "abc", "0;-0"},
      {1234.5, nullptr, "@"},
      {-1234.5, nullptr, "@"},
      {1e20, nullptr, "@", "1E+20", "a number under \"@\" is shown in the General manner"},
      {-1, nullptr, "\"TEL:\"@", "TEL:-1", "a number under \"@\" keeps the section's literals"},
      {0, nullptr, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
      {-12, nullptr, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
      {1234.5, nullptr, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
      {0, "abc", "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
      {-5, nullptr, "0;;"},
      {0, nullptr, "0;;"},
      {5, nullptr, ";0", "5",
       "an empty first section shows the number in the General manner (the code of a General cell is empty)"},
      // Literals, escapes, currency and locale prefixes.
      {5, nullptr, "\\$0"},
      {5, nullptr, "\"$\"0"},
      {-5, nullptr, "\"abc\"0"},
      {-5, nullptr, "$0"},
      {-5, nullptr, "000"},
      {-5, nullptr, "(0)"},
      {-5, nullptr, "\"neg\""},
      {1234, nullptr, "0 \\k\\g"},
      {5, nullptr, "0\\;0"},
      {5, nullptr, "\"a;b\"0"},
      {12.5, nullptr, "0.0\" pts\""},
      {5, nullptr, "[$USD]0"},
      {1234, nullptr, "[$$-409]#,##0.00"},
      {5, nullptr, "[$€-407]0"},
      {5, nullptr, "[$-411]0"},
      {-1234.5678, nullptr, "$#,##0.00"},
      // Fill and padding.
      {1234.5, nullptr, "* #,##0"},
      {1234.5, nullptr, "0*-"},
      {1234.5, nullptr, "_(0_)"},
      {5, nullptr, "0_)"},
      {5, nullptr, "#,##0.00_);(#,##0.00);\"-\"??_)"},
      {0, nullptr, "#,##0.00_);(#,##0.00);\"-\"??_)"},
      // Rounding, digits, huge and tiny values, integers above 2^53.
      {123.456, nullptr, "0"},
      {2.5, nullptr, "0"},
      {-2.5, nullptr, "0"},
      {0.125, nullptr, "0.00"},
      {1.005, nullptr, "0.00"},
      {2.675, nullptr, "0.00"},
      {1234567890123456789.0, nullptr, "0"},
      {1234567890123456789.0, nullptr, "#,##0"},
      {12345678901234.5, nullptr, "0.00"},
      {9007199254740994.0, nullptr, "0"},
      {1152921504606846976.0, nullptr, "#,##0"},
      {1.23456789, nullptr, "0.0000000000"},
      {0.123, nullptr, "0.0?"},
      {12.3, nullptr, "00.00?"},
      {1e-5, nullptr, "0.00000"},
      {1e-10, nullptr, "0.00"},
      {0, nullptr, "?"},
      {0, nullptr, "0.??"},
      {-0.4, nullptr, "0"},
      {-0.001, nullptr, "0"},
      {-0.001, nullptr, "#"},
      {-0.001, nullptr, "0;(0)"},
      {0.5, nullptr, "#.##"},
      {0, nullptr, "#"},
      {12, nullptr, "00000"},
      {1.5, nullptr, ".00"},
      {-1.5, nullptr, ".00"},
      {0.5, nullptr, ".00"},
      {123.456, nullptr, ".0%"},
      {-0.001, nullptr, "0.00", "-0.00", kMinusZero},
      {0, nullptr, "#.##", ".", "the decimal point is always shown"},
      // General.
      {2.0 / 3.0, nullptr, "General"},
      {-2.0 / 3.0, nullptr, "General"},
      {123456789012, nullptr, "General"},
      {1e-100, nullptr, "General"},
      {1.5e-7, nullptr, "General"},
      {1e-10, nullptr, "General"},
      {1.23456789012345e-5, nullptr, "General"},
      {0.0001, nullptr, "General"},
      {123.456, nullptr, "General"},
      {1.5, nullptr, "General;-General"},
      {-1.5, nullptr, "General;(General)"},
      {-1.5, nullptr, "[Red]General"},
      {123456789012, nullptr, "General\" x\""},
      {1e20, nullptr, "General", "1E+20", kGeneralExponent},
      {123456789012345678.0, nullptr, "General", "1.23456789012346E+17", kGeneralExponent},
      // Dates.
      {43586, nullptr, "yyyy-mm-dd"},
      {43586.54321, nullptr, "yyyy/mm/dd hh:mm:ss"},
      {43586, nullptr, "dddd, mmmm d, yyyy"},
      {43586, nullptr, "d-mmm-yy"},
      {43586, nullptr, "mmm-yy"},
      {43586, nullptr, "mmmmm-yy"},
      {43586, nullptr, "dd/mm/yyyy"},
      {43586, nullptr, "yy"},
      {43586, nullptr, "d\\-mmm"},
      {43586, nullptr, "ddd"},
      {43586, nullptr, "mmmm"},
      {61, nullptr, "yyyy-mm-dd ddd"},
      {60, nullptr, "yyyy-mm-dd"},
      {2958465, nullptr, "yyyy-mm-dd"},
      {2958465.99999, nullptr, "yyyy-mm-dd hh:mm:ss"},
      {43586.54321, nullptr, "m/d/yy h:mm", "5/1/19 13:02",
       "yy is the two-digit year (LibreOffice's en-US date shows four)"},
      {2958466, nullptr, "yyyy-mm-dd", "", "serials after 31 December 9999 are no dates"},
      {43586, nullptr, "yyy", "2019", kLongRuns},
      {43586, nullptr, "yyyyy", "2019", kLongRuns},
      {43586, nullptr, "mmmmmm", "May", kLongRuns},
      {43586, nullptr, "ddddd", "Wednesday", kLongRuns},
      {1, nullptr, "yyyy-mm-dd", "1900-01-01", kSerials1900},
      {59, nullptr, "yyyy-mm-dd", "1900-02-28", kSerials1900},
      {0, nullptr, "yyyy-mm-dd hh:mm", "1899-12-31 00:00", kSerials1900},
      {-1, nullptr, "yyyy-mm-dd", "1899-12-30", kSerials1900},
      {-1234.5678, nullptr, "yyyy-mm-dd hh:mm", "1896-08-14 13:37", kNegativeSerials},
      // Times, AM/PM and elapsed forms.
      {0.75, nullptr, "h:mm AM/PM"},
      {0, nullptr, "h AM/PM"},
      {0.5, nullptr, "h:mm:ss AM/PM"},
      {0, nullptr, "h:mm AM/PM"},
      {0.75, nullptr, "h:mm am/pm", "6:00 pm", "AM/PM keeps the letter case of the code"},
      {0.75, nullptr, "h:mm a/p"},
      {0.5, nullptr, "hh:mm"},
      {0.54321, nullptr, "mm:ss"},
      {0.54321, nullptr, "h:mm:ss.0"},
      {0.5, nullptr, "h:mm:ss.00"},
      {0.123456, nullptr, "h:mm:ss.000"},
      {2.5, nullptr, "d h", "2 12", kSerials1900},
      {43586.5, nullptr, "yyyy-mm-dd hh:mm AM/PM"},
      {1.5, nullptr, "[h]:mm"},
      {36.75, nullptr, "[hh]:mm:ss"},
      {36.75, nullptr, "[mm]:ss"},
      {36.75, nullptr, "[s]"},
      {45, nullptr, "[m]"},
      {-1.5, nullptr, "[h]:mm"},
      {1.999999, nullptr, "[h]:mm:ss"},
      {0.5, nullptr, "[h]:mm:ss.00"},
      {0.999999, nullptr, "h:mm", "0:00", kRoundSeconds},
      {0.9999999, nullptr, "h:mm:ss", "0:00:00", kRoundSeconds},
      {1234.5678, nullptr, "h\"時\"mm\"分\"ss\"秒\"", "13時37分38秒", kRoundSeconds},
      // Japanese eras and day names.
      {32516, nullptr, "[$-411]ggge"},
      {32515, nullptr, "[$-411]ggge"},
      {32516, nullptr, "[$-411]ge"},
      {32516, nullptr, "[$-411]gge"},
      {32515, nullptr, "[$-411]ge.m.d"},
      {32516, nullptr, "[$-411]ge.m.d"},
      {43585, nullptr, "[$-411]ggge\"年\"m\"月\"d\"日\""},
      {43586, nullptr, "[$-411]ggge\"年\"m\"月\"d\"日\""},
      {43585, nullptr, "[$-411]gggee\"年\""},
      {43830, nullptr, "[$-411]ggge\"年\"m\"月\"d\"日\""},
      {4594, nullptr, "[$-411]ggge"},
      {4595, nullptr, "[$-411]ggge"},
      {9855, nullptr, "[$-411]gggee"},
      {9856, nullptr, "[$-411]gggee"},
      {2000, nullptr, "[$-411]ggge"},
      {2.7, nullptr, "[$-411]aaaa"},
      {43586, nullptr, "[$-411]aaa"},
      {1, nullptr, "[$-411]ggge", "明治33", kSerials1900},
      {43586, nullptr, "[$-411]ddd", "Wed", kEnglishNames},
      {43586, nullptr, "[$-411]mmm", "May", kEnglishNames},
      {0.75, nullptr, "[$-411]h:mm AM/PM", "6:00 PM", kEnglishNames},
      {0.25, nullptr, "[$-411]h:mm A/P", "6:00 A", "A/P keeps the letter case of the code"},
      // Kanji numerals.
      {100000000, nullptr, "[$-411][DBNum1]General"},
      {20000, nullptr, "[$-411][DBNum2]General"},
      {1111, nullptr, "[$-411][DBNum3]General"},
      {1111, nullptr, "[$-411][DBNum3]0"},
      {43586, nullptr, "[$-411][DBNum1]yyyy年m月d日"},
      {43830, nullptr, "[$-411][DBNum3]yyyy年m月d日"},
      {1111, nullptr, "[$-411][DBNum1]General", "千百十一", kJapaneseNumerals},
      {1111, nullptr, "[$-411][DBNum2]General", "壱阡壱百壱拾壱", kJapaneseNumerals},
      {1111, nullptr, "[$-411][DBNum1]0", "一一一一", kJapaneseNumerals},
      {11000, nullptr, "[$-411][DBNum1]General", "一万千", kJapaneseNumerals},
      {1234.5, nullptr, "[$-411][DBNum1]General", "千二百三十四.五", kJapaneseNumerals},
      {0.5, nullptr, "[$-411][DBNum1]General", "〇.五", kJapaneseNumerals},
      {43830, nullptr, "[$-411][DBNum2]yyyy年mm月dd日", "弐〇壱九年壱拾弐月参拾壱日",
       "formal kanji write 0 as 〇 and 1 before a place name as 壱 (LibreOffice: 零, 拾)"},
      {43830, nullptr, "[$-411][DBNum1]ggge年m月d日", "令和一年十二月三十一日",
       "the first year of an era is 一年 (LibreOffice writes 元年)"},
      // The two system formats stand for the Japanese system settings.
      {43586, nullptr, "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", "2019年5月1日",
       "the system long date of a Japanese system"},
      {0.5, nullptr, "[$-F400]h:mm:ss\\ AM/PM", "12:00:00", "the system time of a Japanese system"},
      // A code longer than 255 units.
      {5, nullptr,
       "0\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
      // The 1904 date system.
      {0, nullptr, "yyyy-mm-dd", nullptr, nullptr, true},
      {1, nullptr, "yyyy-mm-dd ddd", nullptr, nullptr, true},
      {43586, nullptr, "yyyy-mm-dd", nullptr, nullptr, true},
      {-1, nullptr, "yyyy-mm-dd", nullptr, nullptr, true},
      {1.5, nullptr, "[h]:mm", nullptr, nullptr, true},
      {100, nullptr, "[$-411]ggge", nullptr, nullptr, true},
      {59.5, nullptr, "yyyy-mm-dd hh:mm ddd", nullptr, nullptr, true},
  };
  return cases;
}

// Turns a string into a Python literal in double quotes. Backslashes and quotes get a backslash in
// front, so the code \$0 is written as "\\$0". Other bytes pass unchanged, which suits the kanji
// because the script reads the file as UTF-8. A line break would end the literal early, so texts
// and codes must not contain one.
std::string PyString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// Writes the shortest decimal form that reads back as the same double, so Python stores exactly
// the value FormatEdit is given. It does not depend on the locale. 43586 comes out without a point
// and becomes a Python int, 1e-300 becomes a float.
std::string PyNumber(double v) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and its error code needs no test.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero; the end pointer it returns marks the length.
  return std::string(buf, res.ptr);
}

// One CSV line of LibreOffice's output into its fields.
std::vector<std::string> CsvFields(const std::string& line) {
  // Starting with one empty field means that an empty line yields one field, not none, and that a
  // comma only has to open the next one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Within quotes a doubled quote stands for one quote character. This test has to come before
      // the one for a closing quote, or the first of the pair would end the field. The line
      // "a""b",7 gives the fields a"b and 7.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back().push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Commas land here while the field is quoted, so "1,234.50" stays one field.
        fields.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // A comma at the end of the line still opens a field, which then stays empty.
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

// Drops each fill marker together with the one character after it, the character that would be
// repeated to fill the cell. That character is UTF-8 and may take several bytes, so removing a
// single byte could leave a broken sequence behind.
std::string WithoutFills(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kFillMarker) {
      // Steps onto the first byte of the fill character; the loop below then takes its
      // continuation bytes, those of the form 10xxxxxx. A three-byte character thus costs one step
      // here and two there. When the marker is the last byte, the bounds checks end both loops.
      ++i;
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// LibreOffice's display text of every case, by index; empty when the tools
// are missing (with the reason in skip).
std::map<size_t, std::string> LibreOfficeTexts(const TabuloTest::TempDir& dir, std::string* skip) {
  // Keyed by the row's position in Cases(). A case whose cell never came back has no entry, which
  // the caller can tell apart from a cell that shows nothing.
  std::map<size_t, std::string> shown;
  // A missing tool fills skip and records no failure, so the test is skipped. Once both tools are
  // found, anything that goes wrong is a test failure and skip stays empty.
  if (TabuloTest::RunCommand("command -v soffice >/dev/null 2>&1") != 0) {
    *skip = "LibreOffice (soffice) is not installed";
    return shown;
  }
  // The probe names the same interpreter that later runs the script, since openpyxl installed for
  // another Python would be of no use to it.
  if (TabuloTest::RunCommand("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) {
    *skip = "openpyxl is not installed";
    return shown;
  }
  // The cases travel as Python source that the script executes. The first row becomes (0, 1234.5,
  // "#,##0.00", False).
  std::string data = "CASES = [\n";
  const auto& cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // A text takes precedence over the number, the same choice the comparison makes, so the number
    // in a text row has no effect.
    data += "  (" + std::to_string(i) + ", " + (c.text ? PyString(c.text) : PyNumber(c.number)) + ", " +
            PyString(c.code) + ", " + (c.b1904 ? "True" : "False") + "),\n";
  }
  data += "]\n";
  // The date system belongs to a whole workbook, so the cases are split over two books by their
  // b1904 flag. Rows are numbered afresh in each book and no longer match the table, which is why
  // column 2 carries the case index beside the formatted value in column 1.
  const std::string script =
      "import sys, warnings\n"
      "warnings.simplefilter('ignore')\n"
      "import openpyxl\n"
      "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
      "exec(open(sys.argv[1], encoding='utf-8').read())\n"
      "for name, mac in (('book1900.xlsx', False), ('book1904.xlsx', True)):\n"
      "    wb = openpyxl.Workbook()\n"
      "    if mac:\n"
      "        wb.epoch = CALENDAR_MAC_1904\n"
      "    ws = wb.active\n"
      "    row = 1\n"
      "    for index, value, code, b1904 in CASES:\n"
      "        if b1904 != mac:\n"
      "            continue\n"
      "        cell = ws.cell(row=row, column=1, value=value)\n"
      "        cell.number_format = code\n"
      "        ws.cell(row=row, column=2, value=index)\n"
      "        row += 1\n"
      "    wb.save(sys.argv[2] + '/' + name)\n";
  // A failed write is recorded but does not stop the function; the HasFailure check in the test
  // ends the run before any comparison.
  EXPECT_TRUE(TabuloTest::WriteFileBytes(dir.File("cases.py"), data));
  EXPECT_TRUE(TabuloTest::WriteFileBytes(dir.File("write.py"), script));
  std::string log;
  // The script takes the case file first and the output directory second. Its error output is
  // folded into log so that a Python traceback appears in the failure message.
  if (TabuloTest::RunCommand("/usr/bin/python3 " + TabuloTest::ShellQuote(dir.File("write.py")) + " " +
                                 TabuloTest::ShellQuote(dir.File("cases.py")) + " " +
                                 TabuloTest::ShellQuote(dir.path()) + " 2>&1",
                             &log) != 0) {
    // ADD_FAILURE with an explicit return is used because the fatal macros, FAIL and ASSERT_*,
    // return without a value and do not compile in a function that returns a map.
    ADD_FAILURE() << "openpyxl could not write the books: " << log;
    return shown;
  }
  // One run for both books; the filter options ask for UTF-8 and for the
  // cells as shown.
  const std::string command = "cd " + TabuloTest::ShellQuote(dir.path()) +
                              " && timeout 300 soffice -env:UserInstallation=file://" + dir.path() +
                              "/lo-profile --headless --convert-to "
                              "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true' --outdir " +
                              TabuloTest::ShellQuote(dir.File("out")) + " book1900.xlsx book1904.xlsx 2>&1";
  // The profile lies in the temporary directory, so the user's own settings and a LibreOffice
  // already open do not take part. A run that exceeds 300 seconds is ended by timeout with a
  // nonzero status and is reported here too.
  if (TabuloTest::RunCommand(command, &log) != 0) {
    ADD_FAILURE() << "soffice failed: " << log;
    return shown;
  }
  // Both files fill the same map. Their indexes cannot collide because the script puts each case
  // into exactly one book.
  for (const char* name : {"out/book1900.csv", "out/book1904.csv"}) {
    const std::string csv = TabuloTest::ReadFileBytes(dir.File(name));
    // soffice can end with status 0 and still leave no CSV, so the content is checked as well, and
    // its log is shown.
    EXPECT_FALSE(csv.empty()) << name << ": " << log;
    size_t start = 0;
    while (start < csv.size()) {
      size_t end = csv.find('\n', start);
      // The last line may lack a line break; it then runs to the end of the text, and start moves
      // past the end, which stops the loop.
      if (end == std::string::npos) end = csv.size();
      std::string line = csv.substr(start, end - start);
      // With CRLF line ends the carriage return would otherwise stick to the last field.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      start = end + 1;
      const std::vector<std::string> fields = CsvFields(line);
      // A line without a second column names no case and is passed over. If a case is lost this
      // way, the lookup in the test reports it.
      if (fields.size() < 2) continue;
      size_t index = 0;
      // Column 2 was written without a number format of its own, so the index appears as plain
      // digits.
      std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), index);
      // The line "1,234.50",0 sets shown[0] to 1,234.50, the text for the first row of the table.
      shown[index] = fields[0];
    }
  }
  return shown;
}

// Runs the conversion once and then compares case by case. A mismatch is not fatal, so one run
// lists all the rows that differ.
TEST(FormatEditLibreOffice, CellsShowWhatLibreOfficeShows) {
  // A lower bound, not the exact size: it catches a table that was cut down by accident while
  // leaving room to add rows.
  ASSERT_GE(Cases().size(), 150u);
  TabuloTest::TempDir dir;
  std::string skip;
  const std::map<size_t, std::string> shown = LibreOfficeTexts(dir, &skip);
  // GTEST_SKIP returns from the test body, so an empty map is never compared when a tool is
  // missing.
  if (!skip.empty()) GTEST_SKIP() << skip;
  // The helper cannot abort the test itself. Without this stop, a failed conversion would be
  // followed by a misleading message about a missing cell.
  ASSERT_FALSE(HasFailure());

  const auto& cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const FormatValue value = c.text ? FormatValue::Text(c.text) : FormatValue::Number(c.number);
    // FormatEdit marks fills in its text while the CSV has no trace of them, so they are removed
    // before comparing. The row's date system is passed on, since the same serial means another
    // day in a 1904 book.
    const std::string ours = WithoutFills(FormatEdit(value, c.code, true, c.b1904).text);
    const auto it = shown.find(i);
    // Fatal, because the iterator is dereferenced below and must not be the end of the map.
    ASSERT_NE(it, shown.end()) << "no cell for case " << i << " (" << c.code << ")";
    // The temporary string from PyNumber lives until the end of this statement, long enough for
    // std::string to copy the characters behind c_str().
    const std::string label =
        std::string(c.text ? c.text : PyNumber(c.number).c_str()) + " with " + c.code + (c.b1904 ? " (1904)" : "");
    // A deliberate difference is checked from both sides: 1e20 under General must read 1E+20 here
    // and must not read so in LibreOffice.
    if (c.kept) {
      EXPECT_EQ(ours, c.kept) << label;
      // The row stays only while LibreOffice really shows something else.
      EXPECT_NE(it->second, c.kept) << label << ": LibreOffice now agrees; the row can lose its reason";
    } else {
      // No expected text is stored for these rows; the installed LibreOffice decides, down to the
      // padding blanks.
      EXPECT_EQ(ours, it->second) << label;
    }
  }
}

}  // namespace
}  // namespace Tabulo
