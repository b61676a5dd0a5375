// Finding, creating and deleting rows and cells by 0-based position, writing
// a value record into a cell, the reading-order cursor and the extent of the
// used area.
#include <algorithm>

#include "framework/CellAddress.h"
#include "framework/Cells.h"
#include "framework/TextUtil.h"
#include "parts/sheet/CellValue.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

namespace {

constexpr int32_t kPastEnd = 2147483647;

// Removes the calculation-chain entry of a formula cell about to be deleted,
// so that the chain never keeps an entry whose cell is gone.
void DropChainEntry(CT_sheetData* sheetData, CT_c* cell) {
  if (!sheetData || !cell || !cell->GetF()) return;
  if (CXlsxBookData* book = sheetData->GetBook())
    book->SetCalcChainCell(cell->m_nCol, cell->m_nRow, sheetData->GetSheetId(), 1, cell);
}

}  // namespace

// --- CT_row ------------------------------------------------------------------------------

int32_t CT_row::FindCell(int32_t x, int32_t mode) const {
  const int32_t n = GetCellCount();
  if (n == 0) return -1;
  // Fast paths: past the last cell (appending in order) and the last cell.
  const int32_t last = GetCellAt(n - 1)->m_nCol;
  if (x > last) return -1;
  if (x == last && mode == 0) return n - 1;
  CT_c key;
  key.m_nCol = x;
  return SearchMainChild(&key, mode == 0 ? 0 : 1);
}

CT_c* CT_row::GetCell(int32_t x, int32_t create) {
  int32_t index = FindCell(x, 0);
  if (index >= 0) return GetCellAt(index);
  return create ? CreateCell(x, nullptr, 1) : nullptr;
}

CT_c* CT_row::CreateCell(int32_t x, const CT_c* source, int32_t insert, std::unique_ptr<CT_c>* detached) {
  return CreateCellIn(x, source, insert, detached, GetSheetData());
}

CT_c* CT_row::CreateCellIn(int32_t x, const CT_c* source, int32_t insert, std::unique_ptr<CT_c>* detached,
                           CT_sheetData* sheetData) {
  if (!insert && !detached) return nullptr;
  auto cell = std::make_unique<CT_c>();
  cell->m_nStyle = 0;
  if (source) cell->CopyFrom(source);
  else cell->m_nHas = CT_c::kKeepFields;
  static const std::string* const kCellName = InternXlsxName("c");
  cell->SetParentInterned(this, kCellName);
  cell->SetPosition(x, m_nRow);
  if (insert) return InsertCellIn(std::move(cell), sheetData);
  // A copied formula is analysed again now that it knows its worksheet; its
  // chain entry waits until the cell is placed. Then the cell lets go of
  // the row: it belongs to no sheet until InsertCell places it (and
  // analyses it again), so that its writes reach no sheet and it may
  // outlive this row.
  CT_c* raw = cell.get();
  if (CT_f* f = raw->GetF()) f->AnalysString();
  raw->SetParentInterned(nullptr, kCellName);
  *detached = std::move(cell);
  SetModify();
  return raw;
}

CT_c* CT_row::InsertCell(std::unique_ptr<CT_c> cell) { return InsertCellIn(std::move(cell), GetSheetData()); }

CT_c* CT_row::InsertCellIn(std::unique_ptr<CT_c> cell, CT_sheetData* sheetData) {
  if (!cell || cell->m_nCol < 0 || cell->m_nCol > kSheetLastColumn) return nullptr;
  const int32_t x = cell->m_nCol;
  if (FindCell(x, 0) >= 0) DeleteCell(x);
  if (cell->GetParent() != this) cell->SetParent(this);
  if (cell->m_nRow != m_nRow) cell->SetPosition(x, m_nRow);
  CT_c* raw = cell.get();
  const int32_t n = GetCellCount();
  if (n == 0 || GetCellAt(n - 1)->m_nCol < x) MainChildren().push_back(std::move(cell));
  else InsertMainChildSorted(std::move(cell));
  if (sheetData) sheetData->NoteCell(x, m_nRow, raw->HoldsData());
  if (CT_f* f = raw->GetF()) {
    // Analysed again now that it knows its worksheet (a pending reference
    // change reaches the text first).
    if (f->HasPendingChange()) f->FlashString();
    f->AnalysString();
    if (sheetData) {
      if (CXlsxBookData* book = sheetData->GetBook()) book->SetCalcChainCell(x, m_nRow, sheetData->GetSheetId(), 0, raw);
    }
  }
  SetModify();
  return raw;
}

int32_t CT_row::DeleteCell(int32_t x) {
  int32_t index = FindCell(x, 0);
  if (index < 0) return 0;
  CT_sheetData* sheetData = GetSheetData();
  CT_c* cell = GetCellAt(index);
  DropChainEntry(sheetData, cell);
  SetModify();
  DeleteMainChildren(index, 1);
  if (sheetData) sheetData->NoteCellLost(x, m_nRow, true);
  return 1;
}

int32_t CT_row::WriteValue(int32_t x, const CXlsxCellValue* value) {
  if (x < 0 || x > kSheetLastColumn) return 0;
  CT_sheetData* sheetData = GetSheetData();
  int32_t sharedIndex = -1;
  if (!CT_c::AcceptsValue(value, sheetData, sharedIndex)) return 0;
  WriteValueIn(x, *value, sheetData, sharedIndex);
  return 1;
}

void CT_row::WriteValueIn(int32_t x, const CXlsxCellValue& value, CT_sheetData* sheetData, int32_t sharedIndex) {
  const int32_t index = FindCell(x, 0);
  CT_c* cell = index >= 0 ? GetCellAt(index) : CreateCellIn(x, nullptr, 1, nullptr, sheetData);
  if (cell) cell->StoreValue(value, this, sheetData, sharedIndex);
}

// --- CT_sheetData: rows ---------------------------------------------------------------------

int32_t CT_sheetData::FindRow(int32_t y, int32_t mode) const {
  const int32_t n = GetRowCount();
  if (n == 0) return -1;
  const int32_t last = GetRowAt(n - 1)->m_nRow;
  if (y > last) return -1;
  if (y == last && mode == 0) return n - 1;
  CT_row key;
  key.m_nRow = y;
  return SearchMainChild(&key, mode == 0 ? 0 : 1);
}

CT_row* CT_sheetData::GetRow(int32_t y, int32_t create) {
  int32_t index = FindRow(y, 0);
  if (index >= 0) return GetRowAt(index);
  return create ? NewRow(y, nullptr) : nullptr;
}

CT_row* CT_sheetData::NewRow(int32_t y, const CT_row* templateRow) {
  auto row = std::make_unique<CT_row>();
  if (templateRow) row->CopyFrom(templateRow);
  static const std::string* const kRowName = InternXlsxName("row");
  row->SetParentInterned(this, kRowName);
  row->m_nRow = y;
  const CXlsxSheetContext* context = GetContext();
  const CT_sheetFormatPr* format = context ? context->GetContextSheetFormat() : nullptr;
  const bool customHeight = format && format->CustomHeight();
  if (!templateRow && !customHeight) {
    // The common new row has only r and spans: kept in the fields, as a row
    // read from text keeps them, until something asks for the entries.
    row->m_nHas = CT_row::kHasR | CT_row::kHasSpans;
    row->SetAttributesPending(true);
  } else {
    CT_row::CTexts& texts = row->EditTexts();
    texts.r = IntToText(static_cast<int64_t>(y) + 1);
    row->AddAttribute("r", texts.r, &texts.r, 1, 0);
    // A bound spans entry lets the text writer fill it in; empty, it is not written.
    row->AddAttribute("spans", row->m_strSpans.value_or(std::string()), &row->m_strSpans, 1);
    if (customHeight) {
      if (texts.ht.empty()) texts.ht = format->m_strDefaultRowHeight.value_or(std::string());
      row->AddAttribute("ht", texts.ht, &texts.ht, 1);
      texts.customHeight.assign(1, '1');
      row->AddAttribute("customHeight", texts.customHeight, &texts.customHeight, 1);
    }
  }
  CT_row* raw = row.get();
  const int32_t n = GetRowCount();
  if (n == 0 || GetRowAt(n - 1)->m_nRow < y) {
    // Rows written top to bottom tend to be as wide as the one before:
    // room for as many cells saves the vector's regrowth on every row.
    const int32_t previousWidth = n > 0 ? GetRowAt(n - 1)->GetCellCount() : 0;
    if (!templateRow && previousWidth > 0) raw->MainChildren().reserve(static_cast<size_t>(previousWidth));
    MainChildren().push_back(std::move(row));
  } else {
    InsertMainChildSorted(std::move(row));
  }
  StampLastPos();
  SetModify();
  return raw;
}

int32_t CT_sheetData::DeleteRow(int32_t y) {
  int32_t index = FindRow(y, 0);
  if (index < 0) return 0;
  CT_row* row = GetRowAt(index);
  for (int32_t i = 0; i < row->GetCellCount(); ++i) DropChainEntry(this, row->GetCellAt(i));
  const bool hadCells = row->GetCellCount() > 0;
  SetModify();
  DeleteMainChildren(index, 1);
  if (hadCells) InvalidateLastPos();
  else StampLastPos();
  return 1;
}

int32_t CT_sheetData::WriteValue(int32_t x, int32_t y, const CXlsxCellValue* value) {
  // A position outside the sheet or a record the cell would refuse makes
  // no row or cell and adds no shared string.
  if (x < 0 || x > kSheetLastColumn || y < 0 || y > kSheetLastRow) return 0;
  int32_t sharedIndex = -1;
  if (!CT_c::AcceptsValue(value, this, sharedIndex)) return 0;
  CT_row* row = GetRow(y, 1);
  if (!row) return 0;
  row->WriteValueIn(x, *value, this, sharedIndex);
  return 1;
}

CT_c* CT_sheetData::SelectCell(int32_t x, int32_t y) const {
  int32_t index = FindRow(y, 0);
  if (index < 0) return nullptr;
  CT_row* row = GetRowAt(index);
  int32_t cell = row->FindCell(x, 0);
  return cell < 0 ? nullptr : row->GetCellAt(cell);
}

// --- CT_sheetData: cursor ---------------------------------------------------------------------

int32_t CT_sheetData::start(int32_t x, int32_t y) {
  int32_t index = FindRow(y, 1);
  if (index < 0) {
    m_nCursorRow = kPastEnd;
    m_nCursorCell = 0;
    return 0;
  }
  m_nCursorRow = index;
  int32_t cell = GetRowAt(index)->FindCell(x, 1);
  m_nCursorCell = cell < 0 ? kPastEnd : cell;
  return 1;
}

int32_t CT_sheetData::next(int32_t* x, int32_t* y, CT_row** row, CT_c** cell) {
  while (m_nCursorRow >= 0 && m_nCursorRow < GetRowCount()) {
    CT_row* current = GetRowAt(m_nCursorRow);
    if (m_nCursorCell < 0 || m_nCursorCell >= current->GetCellCount()) {
      m_nCursorCell = 0;
      ++m_nCursorRow;
      continue;
    }
    CT_c* c = current->GetCellAt(m_nCursorCell++);
    if (x) *x = c->m_nCol;
    if (y) *y = c->m_nRow;
    if (row) *row = current;
    if (cell) *cell = c;
    return 1;
  }
  return 0;
}

// --- CT_sheetData: extent of the used area ---------------------------------------------------

void CT_sheetData::ComputeLastPos(CLastPos& pos, bool dataOnly) const {
  pos = CLastPos();
  pos.bValid = true;
  for (int32_t r = GetRowCount() - 1; r >= 0; --r) {
    const CT_row* row = GetRowAt(r);
    for (int32_t c = row->GetCellCount() - 1; c >= 0; --c) {
      const CT_c* cell = row->GetCellAt(c);
      if (dataOnly && !cell->HoldsData()) continue;
      if (pos.nRow < 0) {
        pos.nRow = cell->m_nRow;
        pos.nCol = cell->m_nCol;
      }
      pos.nMaxCol = std::max(pos.nMaxCol, cell->m_nCol);
      break;  // the rest of the row lies to the left
    }
  }
}

bool CT_sheetData::LastPosStale() const {
  const int32_t n = GetRowCount();
  const CT_row* last = n > 0 ? GetRowAt(n - 1) : nullptr;
  return m_nStampRows != n || m_pStampLastRow != last || m_nStampLastRowCells != (last ? last->GetCellCount() : -1);
}

void CT_sheetData::StampLastPos() {
  const int32_t n = GetRowCount();
  const CT_row* last = n > 0 ? GetRowAt(n - 1) : nullptr;
  m_nStampRows = n;
  m_pStampLastRow = last;
  m_nStampLastRowCells = last ? last->GetCellCount() : -1;
}

void CT_sheetData::InvalidateLastPos() {
  m_lastAll.bValid = false;
  m_lastData.bValid = false;
}

void CT_sheetData::NoteCell(int32_t x, int32_t y, bool data) {
  auto extend = [x, y](CLastPos& pos) {
    if (!pos.bValid) return;
    if (y > pos.nRow) {
      pos.nRow = y;
      pos.nCol = x;
    } else if (y == pos.nRow) {
      pos.nCol = std::max(pos.nCol, x);
    }
    pos.nMaxCol = std::max(pos.nMaxCol, x);
  };
  extend(m_lastAll);
  if (data) extend(m_lastData);
  StampLastPos();
}

void CT_sheetData::NoteCellLost(int32_t x, int32_t y, bool removed) {
  auto shrink = [x, y](CLastPos& pos) {
    if (pos.bValid && (y >= pos.nRow || x >= pos.nMaxCol)) pos.bValid = false;
  };
  shrink(m_lastData);
  if (removed) shrink(m_lastAll);
  StampLastPos();
}

int32_t CT_sheetData::GetLastPos(int32_t* sx, int32_t* sy, int32_t bDataOnly, int32_t bXOnly) {
  if (LastPosStale()) InvalidateLastPos();
  CLastPos& pos = bDataOnly ? m_lastData : m_lastAll;
  if (!pos.bValid) {
    ComputeLastPos(pos, bDataOnly != 0);
    StampLastPos();
  }
  if (sx) *sx = bXOnly ? pos.nMaxCol : pos.nCol;
  if (sy) *sy = pos.nRow;
  return pos.nRow >= 0 ? 1 : 0;
}

// --- CT_sheetData: the worksheet's services ----------------------------------------------------

const CXlsxSheetContext* CT_sheetData::GetContext() const {
  const CXlsxBase* parent = GetParent();
  if (parent != m_pContextParent) {
    m_pContextParent = parent;
    m_pContext = dynamic_cast<const CXlsxSheetContext*>(parent);
  }
  return m_pContext;
}

CXlsxBookData* CT_sheetData::GetBook() const {
  const CXlsxSheetContext* context = GetContext();
  return context ? context->GetContextBook() : nullptr;
}

CXlsxSheetData* CT_sheetData::GetSheetModel() const {
  const CXlsxSheetContext* context = GetContext();
  return context ? context->GetContextSheet() : nullptr;
}

int32_t CT_sheetData::GetSheetId() const {
  const CXlsxSheetContext* context = GetContext();
  return context ? context->GetContextSheetId() : 0;
}

}  // namespace Tabulo
