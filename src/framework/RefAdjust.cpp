/*
 * Rewrites the coordinates of a reference in place to follow a row or column edit. AdjustAreaRef
 * takes one of two paths: a nonzero count sends one axis of both corners to DeleteRefRange,
 * otherwise each corner goes through ShiftRefCorner, which applies ShiftRefIndex per axis. Nothing
 * is kept between calls; the result code and the caller's integers carry the outcome.
 */
#include "framework/RefAdjust.h"

#include <algorithm>

#include "framework/CellAddress.h"

namespace Tabulo {

int32_t ShiftRefIndex(int32_t start, int32_t delta, int32_t* value, int32_t limit, int32_t isEnd) {
  if (!value || *value < start || delta == 0) return 0;
  int64_t moved = static_cast<int64_t>(*value) + delta;
  if (delta < 0) {
    // A deletion written as a move: a coordinate inside the removed band
    // lands just before it, one behind it moves by the whole band.
    const int64_t k = std::min<int64_t>(-static_cast<int64_t>(delta), static_cast<int64_t>(*value) - start + 1);
    // With start 5 and delta -3, index 6 gives k = 2 and lands on 4, while index 9 gives k = 3 and
    // lands on 6.
    moved = static_cast<int64_t>(*value) - k;
  }
  if (moved < 0) {
    *value = start;
    return 2;
  }
  if (moved >= limit) {
    *value = limit - 1;
    return 2;
  }
  // A last corner stays at start-1, which lets AdjustAreaRef see that the whole area was removed.
  if (isEnd == 0 && moved < start) moved = start;
  *value = static_cast<int32_t>(moved);
  return 1;
}

int32_t ShiftRefCorner(int32_t x0, int32_t y0, int32_t columnDelta, int32_t rowDelta, int32_t* x,
                       int32_t* y, int32_t flags, int32_t force, int32_t isEnd) {
  if (!x || !y) return 0;
  int32_t cx = 0;
  int32_t cy = 0;
  if (force != 0 || (flags & kColumnRelative)) cx = ShiftRefIndex(x0, columnDelta, x, kSheetLastColumn + 1, isEnd);
  if (force != 0 || (flags & kRowRelative)) cy = ShiftRefIndex(y0, rowDelta, y, kSheetLastRow + 1, isEnd);
  // Both axes are already written here, so 2 can come with the other coordinate moved.
  if (cx == 2 || cy == 2) return 2;
  return cx == 0 && cy == 0 ? 0 : 1;
}

int32_t DeleteRefRange(int32_t start, int32_t count, int32_t* first, int32_t* last) {
  if (!first || !last || count <= 0 || *first < 0 || *last < 0) return 0;
  const int64_t bandEnd = static_cast<int64_t>(start) + count - 1;
  if (*last < start) return 0;
  const bool lastInside = *last <= bandEnd;
  // Deleting 5..7 turns 3..6 into 3..4, and 6..9 into 5..6.
  if (*first < start) {
    *last = lastInside ? start - 1 : *last - count;
    return 1;
  }
  if (lastInside) return 2;
  *first = *first <= bandEnd ? start : *first - count;
  *last -= count;
  return 1;
}

int32_t AdjustAreaRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                      int32_t rowDelta, int32_t* sx, int32_t* sy, int32_t sFlags, int32_t* ex,
                      int32_t* ey, int32_t eFlags, int32_t force) {
  if (!sx || !sy || !ex || !ey) return 0;
  if (columnCount != 0) {
    if (force == 0 && !(sFlags & kColumnRelative)) return 0;
    return DeleteRefRange(x, columnCount, sx, ex);
  }
  if (rowCount != 0) {
    if (force == 0 && !(sFlags & kRowRelative)) return 0;
    return DeleteRefRange(y, rowCount, sy, ey);
  }
  // Taken before the shifts overwrite the corners, so that a pair reversed on entry is not
  // mistaken for a removed area.
  const bool orderedX = *ex < 0 || *sx <= *ex;
  const bool orderedY = *ey < 0 || *sy <= *ey;
  const int32_t first = ShiftRefCorner(x, y, columnDelta, rowDelta, sx, sy, sFlags, force, 0);
  const int32_t last = ShiftRefCorner(x, y, columnDelta, rowDelta, ex, ey, eFlags, force, 1);
  // A single corner with result 2 was clamped, so the area survives as changed.
  if (first == 2 && last == 2) return 2;
  if (first == 0 && last == 0) return 0;
  // A move that removed a band holding every row (or column) of the area
  // leaves the last corner before the first: the area is gone, not a
  // reversed range.
  if ((orderedX && *ex >= 0 && *ex < *sx) || (orderedY && *ey >= 0 && *ey < *sy)) return 2;
  return 1;
}

}  // namespace Tabulo
