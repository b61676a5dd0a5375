// Formula text split into its references, so that row, column and sheet
// edits can move, delete or re-point them and the text can be rebuilt.
//
// This is the reduced analyser the defined names need: it recognises plain
// A1 references (cells, ranges, whole columns "A:C" and whole rows "1:3"),
// each with or without a sheet prefix (Sheet1!, 'My sheet'!), and skips
// quoted strings and bracketed text (structured table references, external
// book indexes), which it never changes. Function names, defined names,
// R1C1 references and 3-D sheet ranges are not references to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tabulo {

class CXlsxBookData;
class CXlsxSheetData;

// Sheet id of an area whose sheet prefix names no sheet of the book (an
// external book, a 3-D range, a sheet that is gone): never moved or
// re-pointed, always copied unchanged.
inline constexpr int32_t kFormulaUnknownSheet = -2;

// One reference of a formula.
struct CFormulaArea {
  size_t nStart = 0;        // offset of the reference (its prefix included) in the text
  size_t nLength = 0;       // its length in the text
  bool bQualified = false;  // written with a sheet prefix
  int32_t nSheetId = -1;    // the prefix's sheet; the formula's own sheet when unqualified
  bool bRange = false;      // written as two corners
  int32_t nSx = 0, nSy = 0, nEx = 0, nEy = 0;  // 0-based corners; -1 for a whole row / column part
  int32_t nSFlags = 0, nEFlags = 0;            // kColumnRelative | kRowRelative per corner
  bool bChanged = false;    // moved or re-pointed since the analysis
  bool bDeleted = false;    // its area disappeared: written "#REF!"
};

class CFormulaCtrl {
 public:
  CFormulaCtrl() = default;
  CFormulaCtrl(const CFormulaCtrl&) = delete;
  CFormulaCtrl& operator=(const CFormulaCtrl&) = delete;

  // Empties the control and splits the text into areas. Unqualified areas
  // belong to the sheet model's sheet, or to no sheet without one. Sheet
  // prefixes are resolved through the book (kFormulaUnknownSheet when it
  // has no such sheet). 1; 0 when the text is none.
  int32_t AnalysString(const std::optional<std::string_view>& text, CXlsxSheetData* sheet,
                       CXlsxBookData* book);
  // Rebuilds the text analysed last: changed areas in their current form
  // (sheet prefix by the sheet's current name, "#REF" for a sheet the book
  // no longer has; "#REF!" for a deleted area), everything else copied.
  // Leaves the text unchanged when the control holds no area.
  void FlashString(std::string& text) const;
  // Applies AdjustAreaRef to every area on the sheet (an unqualified area is
  // on the formula's own sheet, or on any sheet with ignoreSheet non-zero);
  // changes set the area's and the control's changed flags, a deletion the
  // deleted flags. 1.
  int32_t ShiftAreas(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                     int32_t columnDelta, int32_t rowDelta, int32_t force, int32_t ignoreSheet);
  // Marks every area qualified with the sheet changed (the control too when
  // any was), so that the next rebuild writes the sheet's current name. 1.
  int32_t MarkSheet(int32_t sheetId);

  int32_t GetAreaCount() const { return static_cast<int32_t>(m_arrArea.size()); }
  const CFormulaArea* GetArea(int32_t index) const;

  uint8_t m_bChanged = 0;   // any area marked changed, moved or deleted since the analysis
  uint8_t m_bDeleted = 0;   // an area was deleted
  int32_t m_nSheetId = -1;  // the formula's own sheet; -1 for none
  std::vector<std::unique_ptr<CFormulaArea>> m_arrArea;

 private:
  void Clear();

  CXlsxBookData* m_pBook = nullptr;
  // A copy of the text analysed last (a copy, so that replacing the owner's
  // text can never leave the control reading freed memory).
  std::string m_strText;
};

// --- Adjustment of one reference after a row or column edit ---------------
//
// Results: 0 unchanged, 1 changed, 2 gone (the reference becomes "#REF!",
// or what holds the range is removed).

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
