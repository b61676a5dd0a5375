/*
 * Checks how a zero-based column and row become an A1 reference and back. A table pins the
 * spelling at the limits of the sheet, for left-out parts and for refused positions; a grid of
 * positions then goes through A1toXY, and the last test reuses and copies one object.
 */
#include "framework/Cells.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/CellAddress.h"

using namespace Tabulo;

TEST(CCells, SetXYTexts) {
  struct Case {
    int32_t x, y, flags;
    const char* want;
  };
  // The value 1 in flags drops the row's dollar sign, the value 2 the column's. A coordinate of -1
  // leaves its part out, while lower or too large ones give an empty text. Column 701 is 26 + 676
  // - 1, the last with two letters.
  const Case cases[] = {
      {16383, 1048575, 0, "$XFD$1048576"},
      {16384, 0, 3, ""},
      {701, 0, 3, "ZZ1"},
      {702, 0, 3, "AAA1"},
      {2, 6, 3, "C7"},
      {0, 0, 0, "$A$1"},
      {0, 0, 1, "$A1"},
      {0, 0, 2, "A$1"},
      {25, 9, 3, "Z10"},
      {26, 99, 3, "AA100"},
      {-1, 4, 0, "$5"},
      {-1, 4, 3, "5"},
      {2, -1, 3, "C"},
      {2, -1, 0, "$C"},
      {-1, -1, 0, ""},
      {-2, 0, 3, ""},
      {0, -2, 3, ""},
      {0, 1048576, 3, ""},
      {-2147483647 - 1, 0, 3, ""},
  };
  for (const auto& c : cases) {
    CCells cells;
    EXPECT_STREQ(cells.SetXY(c.x, c.y, c.flags), c.want) << c.x << "," << c.y << "," << c.flags;
    EXPECT_EQ(cells.Text(), c.want);
    EXPECT_EQ(std::string(CCells(c.x, c.y, c.flags).GetText()), c.want);
  }
}

TEST(CCells, TextsReadBackThroughA1toXY) {
  const int32_t columns[] = {0, 25, 26, 701, 702, 16383};
  const int32_t rows[] = {0, 9, 99999, 1048575};
  for (int32_t x : columns) {
    for (int32_t y : rows) {
      for (int32_t flags = 0; flags <= 3; ++flags) {
        const CCells cells(x, y, flags);
        // -9 is no expected result, so an output left unset fails.
        int32_t rx = -9, ry = -9, rf = -9;
        ASSERT_TRUE(A1toXY(cells.Text(), rx, ry, &rf)) << cells.Text();
        EXPECT_EQ(rx, x) << cells.Text();
        EXPECT_EQ(ry, y) << cells.Text();
        EXPECT_EQ(rf, flags) << cells.Text();
      }
    }
  }
}

TEST(CCells, ReuseAndCopies) {
  CCells cells;
  EXPECT_STREQ(cells.GetText(), "");
  cells.SetXY(16383, 1048575, 0);
  EXPECT_STREQ(cells.SetXY(0, 0, 3), "A1") << "a shorter text replaces a longer one";
  EXPECT_STREQ(cells.SetXY(-5, 0, 3), "") << "a refused position empties the text";

  CCells original(3, 4, 3);
  CCells copy = original;
  original.SetXY(5, 5, 0);
  EXPECT_EQ(copy.Text(), "D5") << "a copy keeps its own text";
  EXPECT_EQ(original.Text(), "$F$6");
}
