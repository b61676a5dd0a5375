#include "framework/RefAdjust.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tabulo {
namespace {

TEST(RefAdjust, AdjustAreaRefResults) {
  struct Case {
    int32_t x, y, columns, rows, dx, dy;
    int32_t sx, sy, ex, ey;
    int32_t result, rsx, rsy, rex, rey;
  } cases[] = {
      {0, 4, 0, 0, 0, 2, 1, 1, 3, 9, 1, 1, 1, 3, 11},         // insert rows inside: end moves
      {0, 4, 0, 0, 0, 2, 1, 1, 3, 2, 0, 1, 1, 3, 2},          // before the edit: unchanged
      {0, 1048570, 0, 0, 0, 10, 0, 1048572, 0, 1048574, 2, 0, 1048575, 0, 1048575},  // pushed off
      {0, 2, 0, 3, 0, 0, 0, 0, 0, 9, 1, 0, 0, 0, 6},          // block of rows inside the range
      {0, 2, 0, 3, 0, 0, 0, 3, 0, 4, 2, 0, 3, 0, 4},          // wholly inside: deleted
      {0, 2, 0, 3, 0, 0, 0, 3, 0, 9, 1, 0, 2, 0, 6},          // starts inside
      {0, 2, 0, 3, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 1},          // ends inside
      // Deletions written as moves (negative delta), as formulas get them.
      {0, 0, 0, 0, 0, -1, 2, 0, 2, 0, 2, 2, 0, 2, 0},         // the one cell of row 0 deleted
      {0, 5, 0, 0, 0, -2, 0, 5, 3, 6, 2, 0, 5, 3, 4},         // every row of the area deleted
      {0, 0, 0, 0, 0, -2, 0, 0, 0, 5, 1, 0, 0, 0, 3},         // first rows deleted: area shrinks
      {0, 5, 0, 0, 0, -2, 0, 2, 0, 9, 1, 0, 2, 0, 7},         // band inside the area
      {0, 5, 0, 0, 0, -2, 0, 8, 0, 9, 1, 0, 6, 0, 7},         // behind the band: moves up
      {3, 0, 0, 0, -2, 0, 4, 0, 6, 0, 1, 3, 0, 4, 0},         // first column inside the band lands at its start
      // Both counts: only the columns are deleted.
      {1, 1, 2, 5, 0, 0, 0, 0, 4, 9, 1, 0, 0, 2, 9},
  };
  for (const Case& c : cases) {
    int32_t sx = c.sx, sy = c.sy, ex = c.ex, ey = c.ey;
    EXPECT_EQ(AdjustAreaRef(c.x, c.y, c.columns, c.rows, c.dx, c.dy, &sx, &sy, 3, &ex, &ey, 3, 0), c.result)
        << c.sy << ":" << c.ey;
    EXPECT_EQ((std::vector<int32_t>{sx, sy, ex, ey}), (std::vector<int32_t>{c.rsx, c.rsy, c.rex, c.rey}))
        << c.sy << ":" << c.ey;
  }
}

TEST(RefAdjust, AdjustAreaRefHonoursFlags) {
  struct Case {
    int32_t x, y, columns, rows, dx, dy, sFlags, eFlags, force;
    int32_t result, rsx, rsy, rex, rey;  // from the area B3:D6
  } cases[] = {
      {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 2, 3, 5},     // absolute: no move
      {0, 0, 0, 0, 0, 2, 0, 0, 1, 1, 1, 4, 3, 7},     // forced
      {0, 0, 0, 0, 0, 2, 3, 0, 0, 1, 1, 4, 3, 5},     // only the first corner relative
      {0, 0, 0, 0, 2, 2, 1, 1, 0, 1, 1, 4, 3, 7},     // rows relative, columns absolute
      {0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 1, 2, 3, 5},     // column deletion needs the first corner's column flag
      {0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 2, 2, 5},
      {0, 3, 0, 1, 0, 0, 2, 3, 0, 0, 1, 2, 3, 5},     // row deletion needs its row flag
      {0, 0, 0, 0, 0, 0, 3, 3, 1, 0, 1, 2, 3, 5},     // no delta: unchanged
  };
  for (const Case& c : cases) {
    int32_t sx = 1, sy = 2, ex = 3, ey = 5;
    EXPECT_EQ(AdjustAreaRef(c.x, c.y, c.columns, c.rows, c.dx, c.dy, &sx, &sy, c.sFlags, &ex, &ey, c.eFlags,
                            c.force),
              c.result);
    EXPECT_EQ((std::vector<int32_t>{sx, sy, ex, ey}), (std::vector<int32_t>{c.rsx, c.rsy, c.rex, c.rey}))
        << c.columns << c.rows << c.dx << c.dy << c.sFlags << c.eFlags << c.force;
  }
  // Null corners are refused.
  int32_t v = 0;
  EXPECT_EQ(AdjustAreaRef(0, 0, 0, 0, 1, 1, nullptr, &v, 3, &v, &v, 3, 0), 0);
}

}  // namespace
}  // namespace Tabulo
