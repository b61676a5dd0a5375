/*
 * Inserts and deletes rows and columns of a sheet and brings along the formulas, calculation
 * chain, names, merged ranges, hyperlinks and column records that depend on their positions. A
 * sheet-wide edit first clips its count or refuses, then drops chain entries at the old places,
 * shifts formulas, runs the adjusters, and only then deletes and renumbers stored rows and cells.
 * The adjusters answer 0, 1 or 2, and the merge and hyperlink lists remove an entry on 2. Binary
 * searches rely on rows and cells staying in ascending order, and the cached extent is invalidated
 * after cells have moved.
 */
#include "parts/sheet/RowColumnEdit.h"

#include <algorithm>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/Cells.h"
#include "framework/RefAdjust.h"
#include "framework/TextUtil.h"
#include "model/ModelServices.h"
#include "parts/book/DefinedNames.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"
#include "parts/sheet/Worksheet.h"
#include "parts/sheet/WorksheetExt.h"

namespace Tabulo {

namespace {

// These are counts, while the kSheetLast constants are 0-based indexes. The clipping below needs
// the counts.
constexpr int32_t kRowsInSheet = kSheetLastRow + 1;
constexpr int32_t kColumnsInSheet = kSheetLastColumn + 1;

void SetCellPosition(CT_c& cell, int32_t column, int32_t row) {
  cell.SetPosition(column, row);
  cell.SetModify();
}

// The row gets its new index and its cells their new position.
void MoveRow(CT_row& row, int32_t index) {
  row.SetRowIndex(index);
  row.SetModify();
  // A cell keeps its own row number beside that of its row, and the cursor and the chain calls
  // read the cell's copy. Every cell therefore has to follow, or it would report the old row.
  for (int32_t j = 0; j < row.GetCellCount(); ++j) {
    CT_c* cell = row.GetCellAt(j);
    SetCellPosition(*cell, cell->m_nCol, index);
  }
}

// Index of the first row at or after index (the row count when none).
int32_t FirstRowFrom(const CT_sheetData& data, int32_t index) {
  // The binary search needs rows in ascending m_nRow. With rows 2, 5 and 9 stored, index 5 gives
  // 1, index 6 gives 2 and index 10 gives 3, the row count.
  const auto& rows = data.MainChildren();
  auto it = std::partition_point(rows.begin(), rows.end(), [index](const std::unique_ptr<CXlsxBase>& r) {
    return static_cast<const CT_row*>(r.get())->m_nRow < index;
  });
  return static_cast<int32_t>(it - rows.begin());
}

// The same search within a row. The result is a position in the cell list, not a column: cells in
// columns 0, 3 and 7 searched from column 4 give 2.
int32_t FirstCellFrom(const CT_row& row, int32_t column) {
  const auto& cells = row.MainChildren();
  auto it = std::partition_point(cells.begin(), cells.end(), [column](const std::unique_ptr<CXlsxBase>& c) {
    return static_cast<const CT_c*>(c.get())->m_nCol < column;
  });
  return static_cast<int32_t>(it - cells.begin());
}

bool RowHasContent(const CT_row& row, int32_t fromColumn) {
  // Walks from the right, so the first cell left of fromColumn ends the search. Cells that carry
  // only a style do not count.
  for (int32_t i = row.GetCellCount() - 1; i >= 0; --i) {
    const CT_c* cell = row.GetCellAt(i);
    if (cell->m_nCol < fromColumn) break;
    if (CellHasContent(*cell)) return true;
  }
  return false;
}

// The adjusters of an edit, in their order: defined names, merged ranges,
// template variables.
void RunAdjusters(const CSheetEditLinks& links, int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                  int32_t columnDelta, int32_t rowDelta) {
  // Formulas are not handled here. The callers pass them to ShiftFormulaRefs before this runs.
  if (links.pBook) {
    if (CT_definedNames* names = links.pBook->GetDefinedNames())
      names->AdjustRef(x, y, columnCount, rowCount, columnDelta, rowDelta, links.nSheetId);
  }
  if (links.pMergeCells) links.pMergeCells->AdjustRef(x, y, columnCount, rowCount, columnDelta, rowDelta);
  if (links.pHyperlinks) links.pHyperlinks->AdjustRef(x, y, columnCount, rowCount, columnDelta, rowDelta);
  if (links.pSheet) links.pSheet->AdjustVarNames(x, y, columnCount, rowCount, columnDelta, rowDelta);
}

}  // namespace

// The links are borrowed pointers taken at this moment. A list the worksheet gains or replaces
// later is not seen, so take the links afresh for an edit.
CSheetEditLinks LinksOf(CT_worksheet& worksheet) {
  CSheetEditLinks links;
  links.pBook = worksheet.m_pBook;
  links.pSheet = worksheet.m_pSheet;
  links.pWorksheet = &worksheet;
  links.nSheetId = worksheet.m_nSheetId;
  links.pMergeCells = worksheet.m_pMergeCells;
  links.pHyperlinks = worksheet.m_pHyperlinks;
  links.pCols = worksheet.m_pCols;
  return links;
}

bool CellHasContent(const CT_c& cell) {
  return cell.HasCompactValue() || !cell.ChildSlotsAsTheyStand().empty();
}

// An empty visit function is allowed, and the call then only counts the formula cells.
int32_t ForEachFormulaCell(const CT_sheetData& sheetData, const std::function<void(CT_c&)>& visit) {
  int32_t visited = 0;
  for (const auto& rowEntry : sheetData.MainChildren()) {
    for (const auto& cellEntry : rowEntry->MainChildren()) {
      auto* cell = static_cast<CT_c*>(cellEntry.get());
      if (!cell->GetF()) continue;
      ++visited;
      if (visit) visit(*cell);
    }
  }
  return visited;
}

int32_t AdjustRefText(std::optional<std::string>& ref, int32_t x, int32_t y, int32_t columnCount,
                      int32_t rowCount, int32_t columnDelta, int32_t rowDelta) {
  if (!ref || ref->empty()) return 0;
  int32_t sx = -1, sy = -1, ex = -1, ey = -1;
  // The text is parsed into local corners, so every early return leaves ref as it was.
  if (!A1RangetoXY(*ref, sx, sy, ex, ey) || sx < 0 || sy < 0 || ex < 0 || ey < 0) return 0;
  if (!NormalizeRange(sx, sy, ex, ey)) return 0;
  const int32_t flags = kColumnRelative | kRowRelative;
  const int32_t result =
      AdjustAreaRef(x, y, columnCount, rowCount, columnDelta, rowDelta, &sx, &sy, flags, &ex, &ey, flags, 0);
  if (result != 1) return result;
  // Inserting 2 rows at row 2 turns B5:C6, corners (1,4) and (2,5), into (1,6) and (2,7), written
  // as B7:C8. When both corners meet, the single cell form is written.
  ref = (sx == ex && sy == ey) ? std::string(CCells(sx, sy, flags).Text()) : XYtoA1Range(sx, sy, ex, ey);
  return 1;
}

// --- CT_mergeCell / CT_mergeCells -------------------------------------------------------

int32_t CT_mergeCell::AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                                int32_t rowDelta) {
  // A negative first column means there are no usable corners to move. The corners are taken from
  // the fields, not parsed from the text again.
  if (!m_strRef || m_strRef->empty() || m_nFirstCol < 0) return 0;
  int32_t sx = m_nFirstCol, sy = m_nFirstRow, ex = m_nLastCol, ey = m_nLastRow;
  const int32_t flags = kColumnRelative | kRowRelative;
  const int32_t result =
      AdjustAreaRef(x, y, columnCount, rowCount, columnDelta, rowDelta, &sx, &sy, flags, &ex, &ey, flags, 0);
  if (result != 1) return result;
  // A1:B1 after the deletion of column B shrinks to A1 alone, and 2 tells the list to drop it. The
  // fields still hold the old corners at this point.
  if (sx == ex && sy == ey) return 2;  // a merged range of one cell goes
  // The four corner fields and the ref text describe the same range and must change together,
  // since the next edit starts from the fields and the file gets the text.
  m_nFirstCol = sx;
  m_nFirstRow = sy;
  m_nLastCol = ex;
  m_nLastRow = ey;
  SetBoundAttribute(*this, "ref", m_strRef, XYtoA1Range(sx, sy, ex, ey));
  SetModify();
  return 1;
}

int32_t CT_mergeCells::AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                                 int32_t columnDelta, int32_t rowDelta) {
  // Walks backwards because removing entry i moves only entries already visited.
  for (int32_t i = GetMainChildCount() - 1; i >= 0; --i) {
    auto* merge = static_cast<CT_mergeCell*>(GetMainChild(i));
    if (merge->AdjustRef(x, y, columnCount, rowCount, columnDelta, rowDelta) == 2) {
      DeleteMainChildren(i, 1);
      SetModify();
    }
  }
  return 1;
}

// --- CT_hyperlink / CT_hyperlinks ---------------------------------------------------

int32_t CT_hyperlink::AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                                int32_t rowDelta) {
  // Works on a copy, so that m_strRef changes only through SetBoundAttribute and stays as it was
  // when the link is gone or did not move.
  std::optional<std::string> ref = m_strRef;
  const int32_t result = AdjustRefText(ref, x, y, columnCount, rowCount, columnDelta, rowDelta);
  if (result == 1) {
    SetBoundAttribute(*this, "ref", m_strRef, std::move(ref));
    SetModify();
  }
  return result;
}

int32_t CT_hyperlinks::AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                                 int32_t columnDelta, int32_t rowDelta) {
  // Backwards for the same reason as the merged ranges: a removal must not shift entries still to
  // be visited.
  for (int32_t i = GetHyperlinkCount() - 1; i >= 0; --i) {
    CT_hyperlink* link = GetHyperlink(i);
    if (link && link->AdjustRef(x, y, columnCount, rowCount, columnDelta, rowDelta) == 2) {
      DeleteMainChildren(i, 1);
      SetModify();
    }
  }
  return 1;
}

// --- CT_definedNames ----------------------------------------------------------------

int32_t CT_definedNames::AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                                   int32_t columnDelta, int32_t rowDelta, int32_t sheetId) {
  // No name is removed here, whatever becomes of its area, and each one is marked modified without
  // a look at whether its formula changed.
  for (int32_t i = 0; i < GetDefinedNameCount(); ++i) {
    CT_definedName* name = GetDefinedName(i);
    if (!name) continue;
    name->m_formula->ShiftAreas(sheetId, x, y, columnCount, rowCount, columnDelta, rowDelta, 1, 0);
    name->SetModify();
  }
  return 1;
}

// --- CT_row -------------------------------------------------------------------------

namespace {

// Adds (deleteFlag 0) or removes the chain entries of the formula cells at
// positions first..end-1 of the row, at the cells' current places.
void SetChainEntries(CT_sheetData* sheetData, CT_row& row, int32_t first, int32_t end, int32_t deleteFlag) {
  // Without sheet data or a book there is no chain to keep in step, and the row edit goes on
  // without it.
  CXlsxBookData* book = sheetData ? sheetData->GetBook() : nullptr;
  if (!book) return;
  const int32_t sheetId = sheetData->GetSheetId();
  for (int32_t i = first; i < end && i < row.GetCellCount(); ++i) {
    CT_c* cell = row.GetCellAt(i);
    // An entry is addressed by the cell's current column and row. Removal therefore has to run
    // before the cells get new positions and adding after it.
    if (cell->GetF()) book->SetCalcChainCell(cell->m_nCol, cell->m_nRow, sheetId, deleteFlag, deleteFlag ? nullptr : cell);
  }
}

}  // namespace

// Edits this one row and keeps the chain itself. ColumnInsert and ColumnDelete pass false because
// they call the book's chain and formula services once for the whole sheet.
int32_t CT_row::InsertColumns(int32_t column, int32_t count) { return InsertColumnsIn(column, count, true); }

int32_t CT_row::DeleteColumns(int32_t column, int32_t count, int32_t shift) {
  return DeleteColumnsIn(column, count, shift, true);
}

int32_t CT_row::InsertColumnsIn(int32_t column, int32_t count, bool keepChain) {
  const int32_t first = FirstCellFrom(*this, column);
  if (first >= GetCellCount()) return 0;
  CT_sheetData* sheetData = GetSheetData();
  // Every cell from the first on moves or goes: their entries leave first
  // and those that stay come back at their new places.
  if (keepChain) SetChainEntries(sheetData, *this, first, GetCellCount(), 1);
  for (int32_t i = first; i < GetCellCount(); ++i) {
    CT_c* cell = GetCellAt(i);
    // Cells are in column order, so once one would pass the last column all those behind it would
    // too. With count 2 a cell at kSheetLastColumn - 2 still fits and the next column is the first
    // to go. The 64-bit sum cannot overflow.
    if (static_cast<int64_t>(cell->m_nCol) + count > kSheetLastColumn) {
      DeleteMainChildren(i, GetCellCount() - i);
      break;
    }
    SetCellPosition(*cell, cell->m_nCol + count, m_nRow);
  }
  if (keepChain) SetChainEntries(sheetData, *this, first, GetCellCount(), 0);
  // The cells moved without NoteCell or NoteCellLost, so the cached extent no longer holds.
  if (sheetData) sheetData->InvalidateLastPos();
  SetModify();
  return 1;
}

int32_t CT_row::DeleteColumnsIn(int32_t column, int32_t count, int32_t shift, bool keepChain) {
  const int32_t first = FirstCellFrom(*this, column);
  if (first >= GetCellCount()) return 0;
  CT_sheetData* sheetData = GetSheetData();
  // One past the last deleted column, in 64 bits so that a large count cannot overflow. For column
  // 2 and count 3 it is 5: cells in columns 2 to 4 go, and with shift a cell in column 7 moves to
  // 4.
  const int64_t end = static_cast<int64_t>(column) + count;
  int32_t last = first;
  while (last < GetCellCount() && GetCellAt(last)->m_nCol < end) ++last;
  // The cells that go lose their entries, and with shift those that move
  // have them again at their new places.
  if (keepChain) SetChainEntries(sheetData, *this, first, shift ? GetCellCount() : last, 1);
  // The range may be empty when the deleted columns held no cells. The cells to the right still
  // have to move.
  DeleteMainChildren(first, last - first);
  if (shift) {
    for (int32_t i = first; i < GetCellCount(); ++i) {
      CT_c* cell = GetCellAt(i);
      SetCellPosition(*cell, cell->m_nCol - count, m_nRow);
    }
    if (keepChain) SetChainEntries(sheetData, *this, first, GetCellCount(), 0);
  }
  if (sheetData) sheetData->InvalidateLastPos();
  SetModify();
  return 1;
}

// --- CT_sheetData -------------------------------------------------------------------

int32_t CT_sheetData::RowInsert(int32_t row, int32_t count, const CSheetEditLinks& links) {
  if (count < 1 || row < 0 || row > kSheetLastRow) return 0;
  // Rows at or after this index are pushed off the sheet.
  const int32_t offFrom = static_cast<int32_t>(std::max<int64_t>(row, static_cast<int64_t>(kRowsInSheet) - count));
  // Inserting 3 rows pushes off those from kRowsInSheet - 3 on, since that one would land on
  // kRowsInSheet, one past the last index. The maximum with row keeps rows above the insertion
  // out, because they do not move.
  const int32_t firstOff = FirstRowFrom(*this, offFrom);
  for (int32_t i = firstOff; i < GetRowCount(); ++i) {
    if (RowHasContent(*GetRowAt(i), 0)) return -1;  // refused: nothing changes
  }
  // The chain must not keep entries of cells about to be dropped.
  if (firstOff < GetRowCount() && links.pBook)
    links.pBook->DeleteCalcChainRange(links.pWorksheet, 0, offFrom, kSheetLastColumn, kSheetLastRow);
  // References are shifted before the early return below, because formulas, names and merged
  // ranges can point at rows that are not stored.
  if (links.pBook) links.pBook->ShiftFormulaRefs(0, row, 0, 0, 0, count, links.pWorksheet);
  RunAdjusters(links, 0, row, 0, 0, 0, count);

  const int32_t first = FirstRowFrom(*this, row);
  // This 0 means that no stored row had to move. The references have been adjusted all the same.
  if (first >= GetRowCount()) return 0;
  // No row was added or removed since firstOff was found, so it still fits. What goes here holds
  // at most styles, as the check above refused anything else.
  if (firstOff < GetRowCount()) DeleteMainChildren(firstOff, GetRowCount() - firstOff);
  // From the bottom up, so that a row moves into a place already vacated and no two rows share an
  // index in between.
  for (int32_t i = GetRowCount() - 1; i >= first; --i) {
    CT_row* r = GetRowAt(i);
    MoveRow(*r, r->m_nRow + count);
  }
  InvalidateLastPos();  // cells moved or went without the extent's notes
  SetModify();
  return 1;
}

int32_t CT_sheetData::RowDelete(int32_t row, int32_t count, int32_t shift, const CSheetEditLinks& links) {
  if (count < 1 || row < 0 || row > kSheetLastRow) return 0;
  // Clips the count at the sheet's end: from kRowsInSheet - 2 a count of 5 becomes 2. Everything
  // below uses height, not count.
  const int32_t height = static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(kRowsInSheet) - row));
  const int32_t lastRow = row + height - 1;
  // The whole width of the rows: the last column's cells go too.
  if (links.pSheet) links.pSheet->BlockClear(0, row, kColumnsInSheet, height);
  if (links.pBook) links.pBook->DeleteCalcChainRange(links.pWorksheet, 0, row, kSheetLastColumn, lastRow);
  if (shift) {
    if (links.pBook) links.pBook->ShiftFormulaRefs(0, row, 0, 0, 0, -height, links.pWorksheet);
    RunAdjusters(links, 0, row, 0, height, 0, 0);
  }
  // Searched after BlockClear, so that the positions fit the row list as that call left it.
  const int32_t first = FirstRowFrom(*this, row);
  if (first >= GetRowCount()) return 0;
  // With rows 3, 4 and 8 stored, deleting 3 rows at row 4 gives first 1 and behind 2. Row 4 goes
  // and row 8 becomes 5.
  const int32_t behind = FirstRowFrom(*this, lastRow + 1);
  DeleteMainChildren(first, behind - first);
  // Without shift the rows are still removed from the list, but those below keep their numbers and
  // a gap stays.
  if (shift) {
    for (int32_t i = first; i < GetRowCount(); ++i) {
      CT_row* r = GetRowAt(i);
      MoveRow(*r, r->m_nRow - height);
    }
  }
  InvalidateLastPos();  // cells moved or went without the extent's notes
  SetModify();
  return 1;
}

int32_t CT_sheetData::ColumnInsert(int32_t column, int32_t count, const CSheetEditLinks& links) {
  if (count < 1 || column < 0 || column > kSheetLastColumn) return 0;
  const int32_t offFrom =
      static_cast<int32_t>(std::max<int64_t>(column, static_cast<int64_t>(kColumnsInSheet) - count));
  bool anyOff = false;
  // Every row is checked before anything changes, since a refusal halfway would leave some rows
  // shifted.
  for (int32_t i = 0; i < GetRowCount(); ++i) {
    const CT_row* r = GetRowAt(i);
    if (RowHasContent(*r, offFrom)) return -1;  // refused: nothing changes
    // Reached only when what would fall off has no content, so anyOff records style-only cells
    // that InsertColumnsIn is going to drop.
    if (r->GetCellCount() > 0 && r->GetCellAt(r->GetCellCount() - 1)->m_nCol >= offFrom) anyOff = true;
  }
  if (anyOff && links.pBook)
    links.pBook->DeleteCalcChainRange(links.pWorksheet, offFrom, 0, kSheetLastColumn, kSheetLastRow);
  if (links.pBook) links.pBook->ShiftFormulaRefs(column, 0, 0, 0, count, 0, links.pWorksheet);
  RunAdjusters(links, column, 0, 0, 0, count, 0);
  // Rows without cells at or after the column return 0 here, which does not matter: the edit as a
  // whole still answers 1.
  for (int32_t i = GetRowCount() - 1; i >= 0; --i) GetRowAt(i)->InsertColumnsIn(column, count, false);
  if (links.pCols) links.pCols->ColumnInsert(column, count);
  InvalidateLastPos();  // cells moved or went without the extent's notes
  SetModify();
  return 1;
}

int32_t CT_sheetData::ColumnDelete(int32_t column, int32_t count, int32_t shift, const CSheetEditLinks& links) {
  if (count < 1 || column < 0 || column > kSheetLastColumn) return 0;
  // Clipped so that column + width - 1 is at most the last column. The column records get the
  // clipped width too.
  const int32_t width =
      static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(kColumnsInSheet) - column));
  // The entries go even without shift, because the cells in these columns are deleted in either
  // case.
  if (links.pBook)
    links.pBook->DeleteCalcChainRange(links.pWorksheet, column, 0, column + width - 1, kSheetLastRow);
  if (shift) {
    if (links.pBook) links.pBook->ShiftFormulaRefs(column, 0, 0, 0, -width, 0, links.pWorksheet);
    RunAdjusters(links, column, 0, width, 0, 0, 0);
  }
  for (int32_t i = GetRowCount() - 1; i >= 0; --i) GetRowAt(i)->DeleteColumnsIn(column, width, shift, false);
  if (links.pCols) links.pCols->ColumnDelete(column, width, shift);
  InvalidateLastPos();  // cells moved or went without the extent's notes
  SetModify();
  return 1;
}

}  // namespace Tabulo
