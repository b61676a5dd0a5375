/*
 * Checks the lookup from number format id to format code and back against a full table of the
 * built-in codes. The first test walks the table in both directions, the second asks for ids
 * around and far outside it, and the third shows that the way back compares codes byte for byte.
 * The tests share only the constant table.
 */
#include "parts/book/BuiltinNumFmt.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/TextUtil.h"

using namespace Tabulo;

namespace {

// The whole table as published for the Japanese locale: id, code (UTF-8,
// kanji spelled as bytes; backslashes are U+005C), length in UTF-16 units.
struct Row {
  int32_t id;
  // Null marks an id that has no code; the lookup must then return an empty optional, not an empty
  // string.
  const char* code;
  // Counted apart from the bytes because each kanji takes three bytes in UTF-8 but one UTF-16
  // unit: id 55 is 15 bytes long and 11 units.
  size_t units;
};

// A row's index equals its id, from 0 to 58, with the ids that have no code kept as rows. In row
// 13 the escaped question mark keeps the compiler from reading a trigraph, which would turn two
// question marks and a slash into a backslash.
const Row kTable[] = {
      {0, nullptr, 0},
      {1, "0", 1},
      {2, "0.00", 4},
      {3, "#,##0", 5},
      {4, "#,##0.00", 8},
      {5, "\"\\\"#,##0;\"\\\"\\-#,##0", 19},
      {6, "\"\\\"#,##0;[Red]\"\\\"\\-#,##0", 24},
      {7, "\"\\\"#,##0.00;\"\\\"\\-#,##0.00", 25},
      {8, "\"\\\"#,##0.00;[Red]\"\\\"\\-#,##0.00", 30},
      {9, "0%", 2},
      {10, "0.00%", 5},
      {11, "0.00E+00", 8},
      {12, "# ?/?", 5},
      {13, "# ?\?/??", 7},
      {14, "yyyy/m/d", 8},
      {15, "d-mmm-yy", 8},
      {16, "d-mmm", 5},
      {17, "mmm-yy", 6},
      {18, "h:mm AM/PM", 10},
      {19, "h:mm:ss AM/PM", 13},
      {20, "h:mm", 4},
      {21, "h:mm:ss", 7},
      {22, "yyyy/m/d h:mm", 13},
      {23, "\\$#,##0_);\\(\\$#,##0\\)", 21},
      {24, "\\$#,##0_);[Red]\\(\\$#,##0\\)", 26},
      {25, "\\$#,##0.00_);\\(\\$#,##0.00\\)", 27},
      {26, "\\$#,##0.00_);[Red]\\(\\$#,##0.00\\)", 32},
      {27, nullptr, 0},
      {28, nullptr, 0},
      {29, nullptr, 0},
      {30, "m/d/yy", 6},
      {31, "yyyy\"\xE5\xB9\xB4""\"m\"\xE6\x9C\x88""\"d\"\xE6\x97\xA5""\"", 15},
      {32, "h\"\xE6\x99\x82""\"mm\"\xE5\x88\x86""\"", 9},
      {33, "h\"\xE6\x99\x82""\"mm\"\xE5\x88\x86""\"ss\"\xE7\xA7\x92""\"", 14},
      {34, nullptr, 0},
      {35, nullptr, 0},
      {36, nullptr, 0},
      {37, "#,##0;-#,##0", 12},
      {38, "#,##0;[Red]-#,##0", 17},
      {39, "#,##0.00;-#,##0.00", 18},
      {40, "#,##0.00;[Red]-#,##0.00", 23},
      {41, "_ * #,##0_ ;_ * -#,##0_ ;_ * \"-\"_ ;_ @_ ", 40},
      {42, "_ \"\\\"* #,##0_ ;_ \"\\\"* \\-#,##0_ ;_ \"\\\"* \"-\"_ ;_ @_ ", 50},
      {43, "_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ ", 49},
      {44, "_ \"\\\"* #,##0.00_ ;_ \"\\\"* \\-#,##0.00_ ;_ \"\\\"* \"-\"??_ ;_ @_ ", 58},
      {45, "mm:ss", 5},
      {46, "[h]:mm:ss", 9},
      {47, "mm:ss.0", 7},
      {48, "##0.0E+0", 8},
      {49, "@", 1},
      {50, nullptr, 0},
      {51, nullptr, 0},
      {52, nullptr, 0},
      {53, nullptr, 0},
      {54, nullptr, 0},
      {55, "yyyy\"\xE5\xB9\xB4""\"m\"\xE6\x9C\x88""\"", 11},
      {56, "m\"\xE6\x9C\x88""\"d\"\xE6\x97\xA5""\"", 8},
      {57, "ge.m.d", 6},
      {58, "ggge\"\xE5\xB9\xB4""\"m\"\xE6\x9C\x88""\"d\"\xE6\x97\xA5""\"", 15},
};

}  // namespace

TEST(BuiltinNumFmt, EveryIdGivesItsTabulatedCode) {
  // Requires 59 rows, so an id added to the range without a row here fails before the loop.
  ASSERT_EQ(std::size(kTable), static_cast<size_t>(kBuiltinNumFmtMaxId + 1));
  for (const Row& row : kTable) {
    const auto code = GetBuiltinNumFmt(row.id);
    if (row.code == nullptr) {
      EXPECT_FALSE(code.has_value()) << row.id;
      continue;
    }
    // Has to stop the test, since the next lines dereference the optional.
    ASSERT_TRUE(code.has_value()) << row.id;
    EXPECT_EQ(*code, row.code) << row.id;
    EXPECT_EQ(Utf16Length(*code), row.units) << row.id;
    // Each code leads back to its own id.
    EXPECT_EQ(GetBuiltinNumFmtId(row.code), row.id) << row.id;
  }
}

TEST(BuiltinNumFmt, IdsOutsideTheTableHaveNoCode) {
  // -1 and 59 lie directly beside the two ends of the table; the extreme values catch a range
  // check that overflows.
  for (int32_t id : {-1, 59, 163, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max()}) {
    EXPECT_FALSE(GetBuiltinNumFmt(id).has_value()) << id;
  }
}

TEST(BuiltinNumFmt, CodeLookupIsExact) {
  const std::string id5(*GetBuiltinNumFmt(5));
  std::string id5Yen = id5;  // the same code with U+00A5 in place of U+005C
  // Ends because the two bytes put in contain no backslash, so each pass leaves one fewer; id 5
  // has three.
  for (size_t pos; (pos = id5Yen.find('\\')) != std::string::npos;) id5Yen.replace(pos, 1, "\xC2\xA5");
  const std::string id41(*GetBuiltinNumFmt(41));
  // Makes sure that the case cutting off the last character really removes a blank.
  ASSERT_EQ(id41.back(), ' ');

  struct Case {
    // A std::string and not a char pointer, so that the code of "0" plus a NUL keeps its length of
    // 2. As a C string it would end at the NUL and match id 1.
    std::string code;
    int32_t want;
  };
  const Case cases[] = {
      {"0.00", 2},
      {"0.00 ", -1},       // trailing blank
      {" 0.00", -1},       // leading blank
      {"General", -1},     // the general format has no code in the table
      {"", -1},
      {"H:MM", -1},        // case counts
      {"yyyy/m/d", 14},
      {"yyyy/m/d h:mm", 22},
      {"@", 49},
      {id41, 41},
      {id41.substr(0, id41.size() - 1), -1},  // without the final blank
      {id5Yen, -1},
      {std::string("0\0", 2), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetBuiltinNumFmtId(c.code), c.want) << c.code;
}
