/*
 * Checks the text conversions around cells: A1 references and ranges to zero-based coordinates and
 * back, number and hex texts, a typed printf-like formatter, _xHHHH_ escapes, and the checking and
 * quoting of sheet names. Most tests walk a table of inputs and expected results and print the
 * input of a failed case. Column letters and escapes are also run through their inverse, over each
 * column of the sheet and over every short text of a small alphabet. The formatter is covered
 * twice: static_assert decides which formats fit which argument types, and run-time tests compare
 * the text produced.
 */
#include "framework/CellAddress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/Cells.h"
#include "framework/TextUtil.h"

using namespace Tabulo;

namespace {

// CheckSheetName refuses a name that starts with this quote, and GetSheetNameString doubles it
// inside a quoted name as it does an apostrophe.
const std::string kRightQuote = "\xE2\x80\x99";  // U+2019
// Four bytes in UTF-8 but two UTF-16 units (a surrogate pair), so it tells limits counted in units
// from limits counted in bytes or characters.
const std::string kEmoji = "\xF0\x9F\x98\x80";    // U+1F600

// The fill constructor of std::string repeats a single char only, which cannot repeat a multi-byte
// character such as kEmoji.
std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// --- A1 references ---------------------------------------------------------

TEST(CellAddress, EveryColumnRoundTripsThroughItsLetters) {
  std::string previous;
  for (int32_t c = 0; c <= kSheetLastColumn; ++c) {
    const std::string letters = GetColumnStr(c, 1);
    ASSERT_FALSE(letters.empty()) << c;
    // Letters grow in (length, alphabet) order, so no two columns share them.
    if (c > 0) {
      ASSERT_TRUE(letters.size() > previous.size() ||
                  (letters.size() == previous.size() && letters > previous))
          << c << " " << letters << " after " << previous;
    }
    previous = letters;

    // No valid result is -7 (a missing row or column is -1), so an output that the call leaves
    // unwritten shows up in the checks below.
    int32_t x = -7, y = -7, flags = -7;
    ASSERT_TRUE(A1toXY(letters, x, y, &flags)) << letters;
    EXPECT_EQ(x, c) << letters;
    EXPECT_EQ(y, -1) << letters;
    EXPECT_EQ(flags, 3) << letters;

    // With 0 as second argument GetColumnStr puts a $ before the letters, so column 0 gives "$A1"
    // here: the column is fixed and only the row bit stays in flags.
    ASSERT_TRUE(A1toXY(GetColumnStr(c, 0) + "1", x, y, &flags)) << letters;
    EXPECT_EQ(x, c);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(flags, kRowRelative);
  }
  // Pins the upper end of the loop: the last column visited has to be XFD, index 16383.
  EXPECT_EQ(previous, "XFD");
}

TEST(CellAddress, A1toXYReferences) {
  struct Case {
    std::string text;
    bool ok;
    // In flags, 1 stands for a relative row and 2 for a relative column: "$A1" gives 1, "b$3"
    // gives 2, "A1" gives 3. A missing row or column has -1 as its coordinate and still counts as
    // relative, so "$C" gives 1 and "$7" gives 2. The numbers of refused texts are placeholders
    // and are not compared.
    int32_t x, y, flags;
  };
  // The limits lie between neighbouring cases. XFD is 24*676 + 6*26 + 4 = 16384, index 16383, the
  // last column, and XFE is one past it. A colon ends the reference and what follows is ignored,
  // but other trailing text, even a space, refuses it. A row may not start with 0. "A4294967297"
  // is 2^32 + 1 and would become row 1 in wrapped 32-bit arithmetic.
  const Case cases[] = {
      {"A1", true, 0, 0, 3},
      {"$B$2", true, 1, 1, 0},
      {"b$3", true, 1, 2, 2},
      {"$A1", true, 0, 0, 1},
      {"a1", true, 0, 0, 3},
      {"XFD1048576", true, 16383, 1048575, 3},
      {"$XFD$1048576", true, 16383, 1048575, 0},
      {"XFE1", false, 0, 0, 0},
      {"A1048577", false, 0, 0, 0},
      {"A0", false, 0, 0, 0},
      {"A01", false, 0, 0, 0},
      {"C", true, 2, -1, 3},
      {"$C", true, 2, -1, 1},
      {"XFD", true, 16383, -1, 3},
      {"XFE", false, 0, 0, 0},
      {"7", true, -1, 6, 3},
      {"$7", true, -1, 6, 2},
      {"1048576", true, -1, 1048575, 3},
      {"1048577", false, 0, 0, 0},
      {"A1:B2", true, 0, 0, 3},  // parses the first reference only
      {"A:B", true, 0, -1, 3},
      {"A1 ", false, 0, 0, 0},
      {" A1", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"\xC3\x84" "1", false, 0, 0, 0},  // A-umlaut
      {"Sheet1!A1", false, 0, 0, 0},
      {"A1B", false, 0, 0, 0},
      {"1A", false, 0, 0, 0},
      {"A-1", false, 0, 0, 0},
      {"_A1", false, 0, 0, 0},
      {"[1]A1", false, 0, 0, 0},
      {"$", false, 0, 0, 0},
      {"$$1", false, 0, 0, 0},
      {"A$", false, 0, 0, 0},
      {"A$0", false, 0, 0, 0},
      // Overlong input: the accumulation stops at the sheet's limits, so a
      // value that would wrap round into the sheet is still refused.
      {"AAAAAAAA1", false, 0, 0, 0},
      {"FXSHRXX1", false, 0, 0, 0},  // 2^31 + 1 in letters
      {"A4294967297", false, 0, 0, 0},
      {"A" + std::string(40, '9'), false, 0, 0, 0},
      {std::string(200, 'Z') + "1", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t x = -9, y = -9, flags = -9;
    EXPECT_EQ(A1toXY(c.text, x, y, &flags), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(x, c.x) << c.text;
      EXPECT_EQ(y, c.y) << c.text;
      EXPECT_EQ(flags, c.flags) << c.text;
    }
    // The flags pointer is optional, and leaving it out must not change which texts are accepted.
    int32_t x2 = 0, y2 = 0;
    EXPECT_EQ(A1toXY(c.text, x2, y2), c.ok) << c.text << " (no flags pointer)";
  }
}

TEST(CellAddress, A1RangetoXYRanges) {
  struct Case {
    std::string text;
    bool ok;
    // Start and end corner, zero-based. -1 marks the missing axis, so "A:C" runs from column 0 to
    // 2 with both rows -1. The corners stay in the order written; sorting them is left to
    // NormalizeRange.
    int32_t sx, sy, ex, ey;
  };
  const Case cases[] = {
      {"A1:C3", true, 0, 0, 2, 2},
      {"B2", true, 1, 1, 1, 1},
      {"A:C", true, 0, -1, 2, -1},
      {"1:3", true, -1, 0, -1, 2},
      {"A1:B2:C3", true, 0, 0, 2, 2},  // first and last corner
      {"C3:A1", true, 2, 2, 0, 0},     // no ordering
      {"A1:", false, 0, 0, 0, 0},
      {":A1", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"A1:XFE1", false, 0, 0, 0, 0},
      {"A0:B2", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t sx = -9, sy = -9, ex = -9, ey = -9;
    EXPECT_EQ(A1RangetoXY(c.text, sx, sy, ex, ey), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(sx, c.sx) << c.text;
      EXPECT_EQ(sy, c.sy) << c.text;
      EXPECT_EQ(ex, c.ex) << c.text;
      EXPECT_EQ(ey, c.ey) << c.text;
    }
  }

  int32_t sx, sy, ex, ey, sf = -1, ef = -1;
  // "$A$1" has both parts fixed, giving 0, while "B$2" has a relative column and a fixed row,
  // giving 2.
  ASSERT_TRUE(A1RangetoXY("$A$1:B$2", sx, sy, ex, ey, &sf, &ef));
  EXPECT_EQ(sf, 0);
  EXPECT_EQ(ef, 2);
  // 99 cannot come from a parsed reference, so finding it afterwards proves that the call did not
  // write to ef.
  ef = 99;
  ASSERT_TRUE(A1RangetoXY("$C7", sx, sy, ex, ey, &sf, &ef));
  EXPECT_EQ(sf, 1);
  EXPECT_EQ(ef, 99) << "a single reference leaves the end flags alone";
}

TEST(CellAddress, NormalizeRangeAndOverlap) {
  struct Norm {
    int32_t in[4];
    bool ok;
    int32_t out[4];
  };
  // Values are start x, start y, end x, end y. A refused range must come back unchanged, not half
  // swapped. Since -1 is refused, a whole-column or whole-row range from A1RangetoXY does not pass
  // here as it stands.
  const Norm norms[] = {
      {{5, 9, 2, 3}, true, {2, 3, 5, 9}},
      {{0, 0, 0, 0}, true, {0, 0, 0, 0}},
      {{16383, 1048575, 0, 0}, true, {0, 0, 16383, 1048575}},
      {{16384, 0, 0, 0}, false, {16384, 0, 0, 0}},
      {{0, 0, 16384, 0}, false, {0, 0, 16384, 0}},
      {{0, -1, 0, 0}, false, {0, -1, 0, 0}},
      {{0, 0, 0, 1048576}, false, {0, 0, 0, 1048576}},
  };
  for (const auto& n : norms) {
    // NormalizeRange works in place on its arguments, so it gets a copy and the table keeps the
    // input for the message.
    int32_t v[4] = {n.in[0], n.in[1], n.in[2], n.in[3]};
    EXPECT_EQ(NormalizeRange(v[0], v[1], v[2], v[3]), n.ok) << n.in[0] << "," << n.in[1];
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], n.out[k]) << k;
  }

  struct Overlap {
    const char* a;
    const char* b;
    bool want;
  };
  // In the cross, B1:B10 covers column 1 and rows 0 to 9, and A5:C5 covers columns 0 to 2 and row
  // 4. They share only B5, which a test for corners lying inside the other range would miss.
  const Overlap overlaps[] = {
      {"B1:B10", "A5:C5", true},   // a cross: neither holds a corner of the other
      {"A1:B2", "C3:D4", false},
      {"A1:D4", "B2:C3", true},    // nested
      {"A1:B2", "B2:C3", true},    // one shared corner cell
      {"A1:A2", "B1:B2", false},   // side by side
      {"A1:C1", "A2:C2", false},   // one above the other
  };
  for (const auto& o : overlaps) {
    int32_t a[4], b[4];
    ASSERT_TRUE(A1RangetoXY(o.a, a[0], a[1], a[2], a[3]));
    ASSERT_TRUE(A1RangetoXY(o.b, b[0], b[1], b[2], b[3]));
    // Overlap does not depend on the order of the two ranges, so each pair is tried both ways.
    // That also covers the nested pair with the inner range first.
    EXPECT_EQ(IsRangeOverlap(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]), o.want)
        << o.a << " " << o.b;
    EXPECT_EQ(IsRangeOverlap(b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3]), o.want)
        << o.b << " " << o.a;
  }
}

TEST(CellAddress, RangeAndColumnTexts) {
  EXPECT_EQ(XYtoA1Range(0, 0, 0, 0), "A1:A1");
  // The corners are sorted on the way out: x from 3 to 1 and y from 4 to 2 become B3:D5. A single
  // cell is still written as two corners, and a coordinate off the sheet gives an empty text.
  EXPECT_EQ(XYtoA1Range(3, 4, 1, 2), "B3:D5");
  EXPECT_EQ(XYtoA1Range(16383, 1048575, 16383, 1048575), "XFD1048576:XFD1048576");
  EXPECT_EQ(XYtoA1Range(-1, 0, 0, 0), "");
  EXPECT_EQ(XYtoA1Range(0, 0, 16384, 0), "");

  struct Col {
    int32_t x, rel;
    const char* want;
  };
  // Column letters have no digit for zero, so the length changes at uneven places: 26 single
  // letters end at index 25, the 676 pairs end at 26 + 676 - 1 = 701 (ZZ), and 702 starts the
  // triples.
  const Col cols[] = {
      {0, 1, "A"},    {25, 1, "Z"},   {26, 1, "AA"},     {27, 1, "AB"},  {27, 0, "$AB"},
      {701, 1, "ZZ"}, {702, 1, "AAA"}, {16383, 0, "$XFD"}, {16384, 1, ""}, {-1, 1, ""},
  };
  for (const auto& c : cols) EXPECT_EQ(GetColumnStr(c.x, c.rel), c.want) << c.x;
}

// --- Numbers as attribute text ----------------------------------------------

TEST(CellAddress, NumberTexts) {
  // The minimum has no positive counterpart in its type, so a conversion that negates first would
  // overflow here.
  EXPECT_EQ(iToBstr(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(iToBstr(0), "0");
  EXPECT_EQ(i64ToBstr(int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(i64ToBstr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");

  struct Dbl {
    double value;
    const char* want;
  };
  // A third is cut to 15 significant digits, and whole numbers carry no decimal point. NaN and the
  // infinities have no number text and give an empty string.
  const Dbl dbls[] = {
      {100, "100"},
      {-0.25, "-0.25"},
      {0.5, "0.5"},
      {12, "12"},
      {-3, "-3"},
      {1.0 / 3, "0.333333333333333"},
      {0.7874, "0.7874"},
      {std::nan(""), ""},
      {std::numeric_limits<double>::infinity(), ""},
      {-std::numeric_limits<double>::infinity(), ""},
  };
  for (const auto& d : dbls) EXPECT_EQ(dblToBstr(d.value), d.want) << d.value;

  struct Hex {
    const char* text;
    uint32_t want;
  };
  // Leading spaces and one 0x prefix are skipped, and reading stops at the first character that is
  // not a hex digit, so "12g" gives 0x12. A value above 32 bits is held at the maximum instead of
  // wrapping: "100000000" is 2^32 and would otherwise give 0. A text without digits gives 0 as
  // well, so the result cannot tell "zz" from "0".
  const Hex hexes[] = {
      {"FF00FF", 0xFF00FFu}, {"ff00ff", 0xFF00FFu}, {"zz", 0},         {"", 0},
      {"  0x1A", 0x1Au},     {"0X1a", 0x1Au},       {"0x", 0},         {"0xg", 0},
      {"12g", 0x12u},        {"FFFFFFFF", 0xFFFFFFFFu}, {"100000000", 0xFFFFFFFFu},
      {"FFFFFFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFFu},
  };
  for (const auto& h : hexes) EXPECT_EQ(hexToUint(h.text), h.want) << h.text;
}

// --- Typed formatter ----------------------------------------------------------

namespace {

// Runs the format check as a constant expression, so that the static_asserts below can test
// refused formats without a call that fails to compile.
template <class... Args>
constexpr bool FormatAccepts(std::string_view format) {
  // The extra Text entry keeps the array from having zero length when Args is empty, as for
  // "100%%". The count passed on is sizeof...(Args), so the check does not take it for an
  // argument.
  constexpr FormatDetail::ArgKind kinds[] = {FormatDetail::KindOf<Args>()...,
                                             FormatDetail::ArgKind::Text};
  return FormatDetail::CheckFormat(format, kinds, sizeof...(Args));
}

}  // namespace

// A format that does not fit its arguments does not compile; these are the
// checks that decide it.
static_assert(FormatAccepts<const char*, int>("%s_%d_1"));
static_assert(FormatAccepts<unsigned>("_x00%02X_"));
static_assert(FormatAccepts<double>("%.17f"));
static_assert(FormatAccepts<>("100%%"));
// The conversion letter has to fit the type of the argument. %c refuses an int, which printf would
// take; the run-time test below passes char and char32_t instead.
static_assert(!FormatAccepts<const char*>("%d"));
static_assert(!FormatAccepts<int>("%s"));
static_assert(!FormatAccepts<int>("%f"));
static_assert(!FormatAccepts<double>("%d"));
static_assert(!FormatAccepts<int>("%c"));
// The number of conversions has to match the number of arguments both ways. printf would silently
// ignore a surplus argument.
static_assert(!FormatAccepts<int>("%d %d"));
static_assert(!FormatAccepts<int, int>("%d"));
static_assert(!FormatAccepts<int>("%q"));
static_assert(!FormatAccepts<int>("%"));
static_assert(!FormatAccepts<int>("%#d"));
// In printf the star takes its width from the argument list, which would leave nothing for the d
// here.
static_assert(!FormatAccepts<int>("%*d"));

TEST(CellAddress, FormatBstrFormatsTypedArguments) {
  EXPECT_EQ(FormatBstr("%s_%d_1", "Table1", 3), "Table1_3_1");
  EXPECT_EQ(FormatBstr("%s_%d_1", std::string("Tbl"), 12), "Tbl_12_1");
  EXPECT_EQ(FormatBstr("_x00%02X_", 0x1Fu), "_x001F_");
  EXPECT_EQ(FormatBstr("%08X", 0xFF00FFu), "00FF00FF");
  EXPECT_EQ(FormatBstr("%06X", 0xABCDEF), "ABCDEF");
  // As in printf, # adds no prefix to a zero value, hence "0" for the last one.
  EXPECT_EQ(FormatBstr("%x %#x %#X", 255, 255, 0), "ff 0xff 0");
  // A signed value is reinterpreted as unsigned in its own width: int -1 becomes 2^32 - 1, and
  // int16_t -1 becomes FFFF, where printf would promote it to int and print FFFFFFFF.
  EXPECT_EQ(FormatBstr("%u %X", -1, int16_t{-1}), "4294967295 FFFF");
  EXPECT_EQ(FormatBstr("%d", std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(FormatBstr("%lld", std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  // %d needs no length prefix for a 64-bit argument and does not take the top bit of an unsigned
  // one for a sign.
  EXPECT_EQ(FormatBstr("%d", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  // The sign counts towards the width, so %05d of -42 has two zeros after the minus. A precision,
  // as in %.3d, is a minimum number of digits.
  EXPECT_EQ(FormatBstr("[%5d|%-5d|%05d|%+d|% d|%.3d]", 42, 42, -42, 5, 5, 7),
            "[   42|42   |-0042|+5| 5|007]");
  EXPECT_EQ(FormatBstr("%.17f", 0.5), "0.50000000000000000");
  EXPECT_EQ(FormatBstr("%.9f", -1.25), "-1.250000000");
  EXPECT_EQ(FormatBstr("%f", 2.5), "2.500000");
  EXPECT_EQ(FormatBstr("%1.12e", 12345.678), "1.234567800000e+04");
  EXPECT_EQ(FormatBstr("%1.5E", 0.000123), "1.23000E-04");
  EXPECT_EQ(FormatBstr("%g|%G", 0.0001, 1e-10), "0.0001|1E-10");
  EXPECT_EQ(FormatBstr("%08.2f", -3.14159), "-0003.14");
  // NaN formats as nothing, in line with dblToBstr above.
  EXPECT_EQ(FormatBstr("[%f]", std::nan("")), "[]");
  EXPECT_EQ(FormatBstr("%c%c", 'A', U'\u3042'), "A\xE3\x81\x82");
  EXPECT_EQ(FormatBstr("%d%%", 50), "50%");
  EXPECT_EQ(FormatBstr("\xE5\x9B\xB3 %d", 2), "\xE5\x9B\xB3 2");  // "図 2"
  // Declared as const char* so that the formatter sees a text argument; a bare nullptr has a type
  // of its own. The null is formatted as an empty text.
  const char* none = nullptr;
  EXPECT_EQ(FormatBstr("[%s]", none), "[]");
  // Widths and precisions of texts count UTF-16 units.
  EXPECT_EQ(FormatBstr("%4s|%-3s|", "\xE3\x81\x82", "ab"), "   \xE3\x81\x82|ab |");
  // Each of these characters is three bytes but one UTF-16 unit, so a precision of 2 keeps six
  // bytes.
  EXPECT_EQ(FormatBstr("%.2s", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86"), "\xE3\x81\x82\xE3\x81\x84");
  EXPECT_EQ(FormatBstr("%.1s", kEmoji + "x"), "") << "a surrogate pair is never cut";
}

TEST(CellAddress, FormatBstrTakesCallerTextOnlyAsArgument) {
  // Conversion letters inside an argument are plain text.
  EXPECT_EQ(FormatBstr("%s", "%d%s%n%%"), "%d%s%n%%");
  // The result limit: 4097 UTF-16 units pass, one more is refused.
  EXPECT_EQ(FormatBstr("%s", std::string(4097, 'a')).size(), 4097u);
  // An overlong result is refused as a whole, not cut, and the empty string returned is the same
  // as for formatting an empty text.
  EXPECT_EQ(FormatBstr("%s", std::string(4098, 'a')), "");
  EXPECT_EQ(FormatBstr("%s", Repeat(kEmoji, 2049)), "") << "4098 UTF-16 units";
}

// --- Escaped text ------------------------------------------------------------

TEST(CellAddress, EscapeXStringEncodeAndDecode) {
  struct Case {
    // The literal "A\x01" "B" is split because B would be read as another hex digit. The NUL text
    // is built with a length, since a plain "\0" literal would convert to an empty string.
    std::string text;
    bool encode;
    std::string want;
  };
  // Encoding escapes an underscore, as _x005F_, only where the text after it would read back as an
  // escape. "_x0041" alone stays as it is, but followed by \x01 it does not: the escape for \x01
  // starts with an underscore, which would complete "_x0041_". Tab, LF, CR and 0x7F pass
  // unescaped, while 0x85 is escaped.
  const Case cases[] = {
      {"A\x01" "B", true, "A_x0001_B"},
      {"\t\n\r", true, "\t\n\r"},
      {"\x1F", true, "_x001F_"},
      {std::string(1, '\0'), true, "_x0000_"},
      {"\x7F", true, "\x7F"},
      {"\xC2\x85", true, "_x0085_"},  // C1 control NEL
      {"\xC2\xA0", true, "\xC2\xA0"},  // no-break space: not a control
      {"_x0041_", true, "_x005F_x0041_"},
      {"_x0041", true, "_x0041"},
      {"_x0041\x01", true, "_x005F_x0041_x0001_"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", true, "_xFFFE__xFFFF_\xEF\xBF\xBD"},  // not XML characters
      {"_x0041\xEF\xBF\xBE", true, "_x005F_x0041_xFFFE_"},
      {"a_b_xyz_", true, "a_b_xyz_"},
      {kEmoji, true, kEmoji},
      {"plain text", true, "plain text"},
      {"_x000D_", false, "\r"},
      {"_x005F_", false, "_"},
      {"_x3042_", false, "\xE3\x81\x82"},
      {"_x00e9_", false, "\xC3\xA9"},
      {"_xZZZZ_", false, "_xZZZZ_"},
      {"_x00zz_", false, "_x00zz_"},
      {"_x0041", false, "_x0041"},
      {"_X0041_", false, "_X0041_"},
      {"__x0041_", false, "_A"},
      {"_x0041_x0042_", false, "Ax0042_"},
      {"_xD83D__xDE00_", false, kEmoji},
      {"_xD800_", false, "\xEF\xBF\xBD"},
      {"_xDE00_", false, "\xEF\xBF\xBD"},
  };
  // Decoding takes the closing underscore with the escape, so in "_x0041_x0042_" the first becomes
  // A and "x0042_" is left as plain text. The x must be lower case, though the hex digits may be
  // of either case. Two escaped surrogate halves join into one character, and a lone half becomes
  // U+FFFD.
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeXString(c.text, c.encode), c.want)
        << (c.encode ? "encode " : "decode ") << c.text;
  }
}

TEST(CellAddress, EscapeXStringRoundTrips) {
  std::vector<std::string> texts = {
      "\t", "\n", "\r", "\t\n\r mixed", "_x0041_", "_x005F_", "_x0041\x01", "__x0041__",
      kEmoji, "x" + kEmoji + "_x1234_" + kEmoji, "_xD83D__xDE00_", "\xE3\x81\x82_x3042_",
  };
  for (unsigned c = 0; c < 0x20; ++c) texts.push_back(std::string("a") + char(c) + "b");
  // From 0x80 on these code points take two bytes in UTF-8, so they go through AppendUtf8; a
  // single char, as in the loop above, would not be valid UTF-8.
  for (unsigned c = 0x7F; c <= 0x9F; ++c) {
    std::string t;
    AppendUtf8(t, c);
    texts.push_back(t);
  }
  // Only encode followed by decode is an identity. The other order is not: "_x0041_" decodes to
  // "A", which encodes to "A".
  for (const auto& t : texts) {
    EXPECT_EQ(EscapeXString(EscapeXString(t, true), false), t) << t;
  }

  // Every text of up to 9 characters over an alphabet that can form escapes
  // reads back unchanged.
  const char alphabet[] = {'_', 'x', '0', '\x01'};
  std::string t;
  size_t failures = 0;
  for (size_t len = 0; len <= 9; ++len) {
    // total becomes 4^len, the number of texts of that length. Summed over lengths 0 to 9 this
    // makes 349525 round trips.
    size_t total = 1;
    for (size_t k = 0; k < len; ++k) total *= 4;
    t.assign(len, ' ');
    for (size_t code = 0; code < total; ++code) {
      size_t v = code;
      // Reads code as a base-4 number, lowest digit first. For length 2, code 6 has the digits 2
      // and 1 and gives "0x".
      for (size_t k = 0; k < len; ++k, v /= 4) t[k] = alphabet[v % 4];
      // failures is counted only when the texts differ, and only the first four are reported. The
      // rest still count and fail the check after the loop.
      if (EscapeXString(EscapeXString(t, true), false) != t && ++failures < 5) {
        ADD_FAILURE() << "round trip changed a text of length " << len << ": code " << code;
      }
    }
  }
  EXPECT_EQ(failures, 0u);
}

// --- Sheet names in formulas ---------------------------------------------------

TEST(CellAddress, CheckSheetName) {
  struct Case {
    std::string name;
    // 0 is a name that is refused, 1 a name that can stand in a formula as it is, and 2 a name
    // that needs quotes. GetSheetNameString below shows the same three outcomes.
    int32_t want;
  };
  // Quotes are needed where a name could be read as a cell, so the sheet's limits decide:
  // XFD1048576 exists and gives 2, XFE1 does not and gives 1. R1C1 forms count too, up to R1048576
  // and C16384. C9999999 exceeds both the last column and the last row, so it is plain again. An
  // apostrophe is refused at either end, but inside a name it only forces quotes.
  const Case cases[] = {
      {"Sheet1", 1},
      {"\xE5\xA3\xB2\xE4\xB8\x8A", 1},  // 売上
      {"2024", 2},
      {"My Sheet", 2},
      {"A1", 2},
      {"AB12", 2},
      {"XFD1048576", 2},
      {"XFE1", 1},
      {"A0", 1},
      {"ABC", 1},
      {"XFD", 1},
      {"R1C1", 2},
      {"r1", 2},
      {"R1048576", 2},
      {"R1048577", 1},
      {"C16384", 2},
      {"C16385", 2},  // not R1C1-like, but the A1 cell C16385
      {"C9999999", 1},
      {"c99999999999999999999", 1},  // stops at the limit, never overflows
      {"R0", 1},
      {"RC", 1},
      {"Sheet:1", 0},
      {"a*b", 0},
      {"a?b", 0},
      {"a/b", 0},
      {"a\\b", 0},
      {"[x]", 0},
      {"'Data", 0},
      {"Data'", 0},
      {kRightQuote + "Data", 0},
      {"It's", 2},
      {"a" + kRightQuote + "b", 1},
      {"-x", 2},
      {"Data\xE3\x80\x80", 2},  // ideographic space
      {std::string(31, 'a'), 1},
      {std::string(32, 'a'), 0},
      {Repeat(kEmoji, 15) + "a", 1},  // 31 UTF-16 units
      {Repeat(kEmoji, 16), 0},        // 32 UTF-16 units
      {"", 0},
      // Full-width forms count as their ASCII twins.
      {"\xEF\xBC\xB3\xEF\xBD\x88\xEF\xBD\x85\xEF\xBD\x85\xEF\xBD\x94\xEF\xBC\x91", 1},  // Ｓｈｅｅｔ１
      {"Sheet\xEF\xBC\x91", 1},                                                           // Sheet１
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\x9A", 0},                                        // ＡＢ：
      {"\xEF\xBC\xA1\xEF\xBC\x91", 2},                                                    // Ａ１
      {"\xEF\xBC\xB2\xEF\xBC\x91", 2},                                                    // Ｒ１
      {"\xEF\xBC\x87" "Data", 0},                                                         // ＇Data
  };
  for (const auto& c : cases) EXPECT_EQ(CheckSheetName(c.name), c.want) << c.name;
}

TEST(CellAddress, GetSheetNameString) {
  struct Case {
    std::string name;
    std::string want;
  };
  // Both kinds of quote are doubled once the name is quoted. U+2019 does not force quotes by
  // itself ("a’b" gives 1 above); here the space does. A refused name gives an empty text, so
  // callers can detect it.
  const Case cases[] = {
      {"It's", "'It''s'"},
      {"Data", "Data"},
      {"Bad/Name", ""},
      {"My Sheet", "'My Sheet'"},
      {"2024", "'2024'"},
      {"A1", "'A1'"},
      {"a" + kRightQuote + "b c", "'a" + kRightQuote + kRightQuote + "b c'"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSheetNameString(c.name), c.want) << c.name;
}
