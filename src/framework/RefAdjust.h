// Adjustment of one reference (a cell, a range, whole rows or columns) after
// a row or column edit, as formulas, defined names, merged ranges,
// hyperlinks and template variables follow the edit.
//
// Results: 0 unchanged, 1 changed, 2 gone (the reference becomes "#REF!",
// or what holds the range is removed).
#pragma once

#include <cstdint>

namespace Tabulo {

// Moves one coordinate at or after start by delta. limit is the number of
// columns or rows (16384 or 1048576). A negative delta removes the band
// start..start-delta-1: a coordinate inside it lands on start-1 (raised to
// start for a first corner, isEnd 0). Past the sheet the coordinate is
// clamped to its last or first index and the result is 2. Coordinates
// below start (including -1 of a whole row or column) never move.
int32_t ShiftRefIndex(int32_t start, int32_t delta, int32_t* value, int32_t limit, int32_t isEnd);

// One corner: the column moves when force is set or the flags mark it
// relative (kColumnRelative), the row likewise (kRowRelative). 2 when either
// coordinate is gone.
int32_t ShiftRefCorner(int32_t x0, int32_t y0, int32_t columnDelta, int32_t rowDelta, int32_t* x,
                       int32_t* y, int32_t flags, int32_t force, int32_t isEnd);

// The band start..start+count-1 deleted from the ordered pair first..last:
// an area before it is unchanged, one cut by it shrinks, one behind it
// moves up by count, one wholly inside it is gone (the pair unchanged).
int32_t DeleteRefRange(int32_t start, int32_t count, int32_t* first, int32_t* last);

// The area rule of row and column edits. Counts 0 (move mode): both corners
// move by the deltas from the edit point (x, y); the area is gone when both
// corners are, or when a negative delta removed every row or column of it.
// A count (deletion mode): that many columns (or, with columnCount 0, rows)
// deleted from the edit point; only one direction per call, and the first
// corner's flags decide whether the area moves at all unless force is set.
// Flags 2 (column relative) and 1 (row relative).
int32_t AdjustAreaRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                      int32_t columnDelta, int32_t rowDelta, int32_t* sx, int32_t* sy,
                      int32_t sFlags, int32_t* ex, int32_t* ey, int32_t eFlags, int32_t force);

}  // namespace Tabulo
