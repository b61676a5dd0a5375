// Row and column insertion, deletion and clearing inside one worksheet, and
// the adjusters that make what points into the sheet follow such an edit.
//
// An edit is handed to every adjuster as six numbers: first column, first
// row, column count, row count, column delta, row delta (0-based). Counts 0:
// everything at or after the first column or row moves by the delta (an
// insertion). A count: that many columns or rows are gone and what follows
// closes up (a deletion). The formula shift of the book gets deletions as
// moves with a negative delta instead.
//
// The edits themselves are members of CT_sheetData and CT_row (declared in
// SheetData.h); the adjusters of merged ranges and defined names are members
// of their classes (SheetSettings.h, DefinedNames.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Tabulo {

class CXlsxBookData;
class CXlsxSheetData;
class CT_worksheet;
class CT_mergeCells;
class CT_hyperlinks;
class CT_cols;
class CT_sheetData;
class CT_c;

// What a row or column edit of one sheet brings into step with it. Any
// pointer may be null: that part is then left alone.
struct CSheetEditLinks {
  CXlsxBookData* pBook = nullptr;      // formulas, calculation chain, defined names
  CXlsxSheetData* pSheet = nullptr;    // block clear, template variables
  CT_worksheet* pWorksheet = nullptr;  // handed to the book's services
  int32_t nSheetId = -1;               // the sheet's id for the defined names
  CT_mergeCells* pMergeCells = nullptr;
  CT_hyperlinks* pHyperlinks = nullptr;
  CT_cols* pCols = nullptr;
};

// The links of a worksheet: its book, sheet model, sheet id and lists.
CSheetEditLinks LinksOf(CT_worksheet& worksheet);

// A cell or range reference held as text (a hyperlink's "ref") following an
// edit given by the six numbers: both corners move as relative references.
// 0 unchanged or unreadable text, 1 moved (the text rewritten: the cell, or
// the range when the corners differ), 2 gone (the text left as it was).
int32_t AdjustRefText(std::optional<std::string>& ref, int32_t x, int32_t y, int32_t columnCount,
                      int32_t rowCount, int32_t columnDelta, int32_t rowDelta);

// Calls visit for every cell of the sheet data that holds a formula, in row
// and column order, walking only the rows and cells that exist. The number
// of cells visited. The visitor must not add or remove rows or cells.
int32_t ForEachFormulaCell(const CT_sheetData& sheetData, const std::function<void(CT_c&)>& visit);

// True when the cell holds a value, a formula or an inline string (a cell
// that carries only a style is empty).
bool CellHasContent(const CT_c& cell);

}  // namespace Tabulo
