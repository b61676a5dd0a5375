// Operations on a worksheet's column ranges, merged ranges, manual page
// breaks and row heights.
#include <cmath>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

namespace {

// Sets the 0-based span of a column range and its "min" / "max" texts.
void SetColSpan(CT_col& col, int32_t first, int32_t last) {
  if (col.m_nFirstCol != first || !col.m_strMin) {
    col.m_nFirstCol = first;
    SetBoundAttribute(col, "min", col.m_strMin, IntToText(static_cast<int64_t>(first) + 1));
  }
  if (col.m_nLastCol != last || !col.m_strMax) {
    col.m_nLastCol = last;
    SetBoundAttribute(col, "max", col.m_strMax, IntToText(static_cast<int64_t>(last) + 1));
  }
  col.SetModify();
}

// A copy of a column range (CT_col::CopyFrom: every attribute, the known
// ones bound to the copy's members, and every child), parent the list.
std::unique_ptr<CT_col> CopyCol(const CT_col& source, CXlsxBase* parent) {
  auto copy = std::make_unique<CT_col>();
  copy->CopyFrom(&source);
  copy->SetParent(parent);
  copy->SetModify();
  return copy;
}

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// --- CT_cols -------------------------------------------------------------------

int32_t CT_cols::ColumnInsert(int32_t column, int32_t count) {
  if (count <= 0 || column < 0) return 1;
  for (int32_t i = GetMainChildCount() - 1; i >= 0; --i) {
    auto* col = static_cast<CT_col*>(GetMainChild(i));
    int64_t first = col->m_nFirstCol;
    int64_t last = col->m_nLastCol;
    if (first >= column) {
      // Only a range that moves can be pushed off the sheet; one that starts
      // before the insertion point only widens.
      if (first + count > kSheetLastColumn) {
        DeleteMainChildren(i, 1);
        continue;
      }
      first += count;
    }
    if (last >= column) last = std::min<int64_t>(last + count, kSheetLastColumn);
    if (first != col->m_nFirstCol || last != col->m_nLastCol)
      SetColSpan(*col, static_cast<int32_t>(first), static_cast<int32_t>(last));
  }
  SetModify();
  return 1;
}

int32_t CT_cols::ColumnDelete(int32_t column, int32_t count, int32_t shift) {
  if (count <= 0 || column < 0) return 1;
  const int64_t first = column;
  const int64_t last = static_cast<int64_t>(column) + count - 1;
  // A last column that reaches the end of the sheet keeps reaching it.
  auto lowered = [&](int64_t value) { return value == kSheetLastColumn ? value : value - count; };
  for (int32_t i = 0; i < GetMainChildCount(); ++i) {
    auto* col = static_cast<CT_col*>(GetMainChild(i));
    int64_t a = col->m_nFirstCol;
    int64_t b = col->m_nLastCol;
    if (b < first) continue;
    if (a > last) {
      if (!shift) continue;
      a -= count;
      b = lowered(b);
    } else if (a >= first && b <= last) {
      DeleteMainChildren(i, 1);
      --i;
      continue;
    } else if (a < first && b > last) {
      if (shift) {
        b = lowered(b);
      } else {
        auto copy = CopyCol(*col, this);
        SetColSpan(*copy, static_cast<int32_t>(last + 1), col->m_nLastCol);
        InsertMainChild(std::move(copy), i + 1);
        b = first - 1;
        ++i;  // the copy is not examined again
      }
    } else if (a < first) {
      b = first - 1;
    } else {
      a = shift ? first : last + 1;
      if (shift) b = lowered(b);
    }
    SetColSpan(*col, static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  SetModify();
  return 1;
}

CT_col* CT_cols::GetCol(int32_t column) const {
  CT_col key;
  key.m_nFirstCol = column;
  key.m_nLastCol = column;
  const int32_t found = SearchMainChild(&key, 0);
  return found >= 0 ? static_cast<CT_col*>(GetMainChild(found)) : nullptr;
}

CT_col* CT_cols::SetCol(const CColumnKey* key) {
  if (!key) return nullptr;
  const int32_t first = std::min(key->m_nFirstCol, key->m_nLastCol);
  const int32_t last = std::max(key->m_nFirstCol, key->m_nLastCol);
  if (first < 0 || last > kSheetLastColumn) return nullptr;
  ColumnDelete(first, last - first + 1, 0);
  if (key->m_nClearOnly != 0) return nullptr;
  auto col = std::make_unique<CT_col>();
  col->SetParent(this, "col");
  col->m_nFirstCol = first;
  col->m_nLastCol = last;
  SetBoundAttribute(*col, "min", col->m_strMin, IntToText(static_cast<int64_t>(first) + 1));
  SetBoundAttribute(*col, "max", col->m_strMax, IntToText(static_cast<int64_t>(last) + 1));
  const bool width = key->m_dblWidth >= 0.0 && std::isfinite(key->m_dblWidth);
  SetBoundAttribute(*col, "width", col->m_strWidth,
                    width ? std::optional<std::string>(DoubleToText(key->m_dblWidth)) : std::nullopt);
  SetBoundAttribute(*col, "style", col->m_strStyle,
                    key->m_nStyle >= 0 ? std::optional<std::string>(IntToText(key->m_nStyle)) : std::nullopt);
  SetBoundAttribute(*col, "customWidth", col->m_strCustomWidth,
                    width ? std::optional<std::string>("1") : std::nullopt);
  CT_col* raw = col.get();
  InsertMainChildSorted(std::move(col));
  raw->SetModify();
  SetModify();
  return raw;
}

CT_col* CT_cols::SetColWidth(int32_t column, double width) {
  if (column < 0 || column > kSheetLastColumn || !(width >= 0.0) || !std::isfinite(width)) return nullptr;
  const CT_col* covering = GetCol(column);
  if (!covering) {
    CColumnKey key;
    key.m_nFirstCol = key.m_nLastCol = column;
    key.m_dblWidth = width;
    return SetCol(&key);
  }
  // Only the width changes: the column keeps whatever else its range gave it.
  std::unique_ptr<CT_col> col = CopyCol(*covering, this);
  ColumnDelete(column, 1, 0);
  SetColSpan(*col, column, column);
  SetBoundAttribute(*col, "width", col->m_strWidth, DoubleToText(width));
  SetBoundAttribute(*col, "customWidth", col->m_strCustomWidth, std::string("1"));
  CT_col* raw = col.get();
  InsertMainChildSorted(std::move(col));
  SetModify();
  return raw;
}

int32_t CT_cols::GetColWidth(int32_t column, double& width) const {
  const CT_col* col = GetCol(column);
  if (!col || !HasText(col->m_strWidth)) return 0;
  width = col->m_strHidden ? 0.0 : LenientDouble(*col->m_strWidth);
  return 1;
}

int32_t CT_cols::GetColXfNo(int32_t column) const {
  const CT_col* col = GetCol(column);
  if (!col || !HasText(col->m_strStyle)) return -1;
  return LenientInt(*col->m_strStyle);
}

// --- CT_mergeCells -------------------------------------------------------------------

int32_t CT_mergeCells::SetMergeCell(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t bDeleteThisData) {
  if (!NormalizeRange(sx, sy, ex, ey)) return 0;
  auto overlaps = [&](const CT_mergeCell& m) {
    return m.m_nFirstCol >= 0 &&
           IsRangeOverlap(m.m_nFirstCol, m.m_nFirstRow, m.m_nLastCol, m.m_nLastRow, sx, sy, ex, ey);
  };
  if (bDeleteThisData != 0) {
    for (int32_t i = GetMainChildCount() - 1; i >= 0; --i) {
      if (overlaps(*static_cast<CT_mergeCell*>(GetMainChild(i)))) {
        DeleteMainChildren(i, 1);
        SetModify();
      }
    }
    return 1;
  }
  if (sx == ex && sy == ey) return 0;
  for (const auto& entry : MainChildren()) {
    if (overlaps(*static_cast<const CT_mergeCell*>(entry.get()))) return 0;
  }
  auto merge = std::make_unique<CT_mergeCell>();
  merge->SetParent(this, "mergeCell");
  merge->m_nFirstCol = sx;
  merge->m_nFirstRow = sy;
  merge->m_nLastCol = ex;
  merge->m_nLastRow = ey;
  SetBoundAttribute(*merge, "ref", merge->m_strRef, XYtoA1Range(sx, sy, ex, ey));
  CT_mergeCell* raw = merge.get();
  InsertMainChildSorted(std::move(merge));
  raw->SetModify();
  SetModify();
  return 1;
}

// --- CT_colBreaks -------------------------------------------------------------------

int32_t CT_colBreaks::SetBrk(int32_t position, int32_t bDeleteThisData) {
  CT_brk key;
  key.m_nId = position;
  if (bDeleteThisData != 0) {
    if (position < 0) return 0;
    if (position == 0) {
      DeleteMainChildren(0, GetMainChildCount());
      SetModify();
      return 1;
    }
    const int32_t found = SearchMainChild(&key, 0);
    if (found < 0) return 0;
    DeleteMainChildren(found, 1);
    SetModify();
    return 1;
  }
  const int32_t limit = m_nRowBreaks ? kSheetLastRow : kSheetLastColumn;
  if (position < 1 || position > limit) return 0;
  if (SearchMainChild(&key, 0) >= 0) return 0;
  auto brk = std::make_unique<CT_brk>();
  brk->SetParent(this, "brk");
  brk->m_nId = position;
  SetBoundAttribute(*brk, "id", brk->m_strId, IntToText(position));
  SetBoundAttribute(*brk, "max", brk->m_strMax, std::string(m_nRowBreaks ? "16383" : "1048575"));
  SetBoundAttribute(*brk, "man", brk->m_strMan, std::string("1"));
  CT_brk* raw = brk.get();
  InsertMainChildSorted(std::move(brk));
  raw->SetModify();
  SetModify();
  return 1;
}

// --- CT_sheetData -------------------------------------------------------------------

int32_t CT_sheetData::SetRowHeight(int32_t row, double height) {
  if (!(height >= 0.0) || !std::isfinite(height) || row < 0 || row > kSheetLastRow) return 0;
  CT_row* r = GetRow(row, 1);
  if (!r) return 0;
  CT_row::CTexts& texts = r->EditTexts();
  if (height != 0.0 && !texts.hidden.empty()) {
    r->DeleteAttribute("hidden");
    texts.hidden.clear();
  }
  texts.ht = DoubleToText(height);
  r->AddAttribute("ht", texts.ht, &texts.ht, 1);
  texts.customHeight.assign(1, '1');  // assign from a literal trips a false -Wrestrict
  r->AddAttribute("customHeight", texts.customHeight, &texts.customHeight, 1);
  r->SetModify();
  return 1;
}

}  // namespace Tabulo
