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

#include "model/ModelServices.h"

namespace Tabulo {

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

// The formula analysis that the element classes hold (CFormulaAnalysis).
class CFormulaCtrl final : public CFormulaAnalysis {
 public:
  CFormulaCtrl() = default;

  // Empties the control and splits the text into areas. Unqualified areas
  // belong to the sheet model's sheet, or to no sheet without one. Sheet
  // prefixes are resolved through the book (kFormulaUnknownSheet when it
  // has no such sheet). 1; 0 when the text is none.
  int32_t AnalysString(const std::optional<std::string_view>& text, CXlsxSheetData* sheet,
                       CXlsxBookData* book) override;
  // Rebuilds the text analysed last: changed areas in their current form
  // (sheet prefix by the sheet's current name, "#REF" for a sheet the book
  // no longer has; "#REF!" for a deleted area), everything else copied.
  // Leaves the text unchanged when the control holds no area.
  void FlashString(std::string& text) const override;
  // Applies AdjustAreaRef to every area on the sheet (an unqualified area is
  // on the formula's own sheet, or on any sheet with ignoreSheet non-zero);
  // changes set the area's and the control's changed flags, a deletion the
  // deleted flags. 1.
  int32_t ShiftAreas(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                     int32_t columnDelta, int32_t rowDelta, int32_t force, int32_t ignoreSheet) override;
  // Marks every area qualified with the sheet changed (the control too when
  // any was), so that the next rebuild writes the sheet's current name. 1.
  int32_t MarkSheet(int32_t sheetId) override;

  int32_t GetAreaCount() const { return static_cast<int32_t>(m_arrArea.size()); }
  const CFormulaArea* GetArea(int32_t index) const;

  std::vector<std::unique_ptr<CFormulaArea>> m_arrArea;

 private:
  void Clear();

  CXlsxBookData* m_pBook = nullptr;
  // A copy of the text analysed last (a copy, so that replacing the owner's
  // text can never leave the control reading freed memory).
  std::string m_strText;
};

}  // namespace Tabulo
