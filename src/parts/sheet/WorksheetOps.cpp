// The worksheet's column, merged range and page break operations: each one
// creates the list it needs when the sheet has none (placed in schema order
// by the Ensure helpers) and hands over to the list's own operation.
#include <cmath>

#include "framework/CellAddress.h"
#include "framework/ElementReading.h"
#include "parts/sheet/Worksheet.h"

namespace Tabulo {

namespace {

// A fresh breaks or merged-ranges list starts with its counts at "1"; the
// list's writer sets the real number once it holds an entry (an empty list
// is not written at all).
void InitCount(CXlsxBase& list, std::optional<std::string>& member, std::string_view name) {
  if (!member) SetBoundAttribute(list, name, member, std::string("1"));
}

}  // namespace

CT_col* CT_worksheet::GetCol(int32_t column) const { return m_pCols ? m_pCols->GetCol(column) : nullptr; }

CT_col* CT_worksheet::SetCol(const CColumnKey& key) { return EnsureCols()->SetCol(&key); }

int32_t CT_worksheet::GetColWidth(int32_t column, double& width) const {
  return m_pCols ? m_pCols->GetColWidth(column, width) : 0;
}

int32_t CT_worksheet::GetColXfNo(int32_t sx) const { return m_pCols ? m_pCols->GetColXfNo(sx) : -1; }

int32_t CT_worksheet::SetColWidth(int32_t column, double width) {
  // Refused before the list is created, so a bad call leaves the tree alone.
  if (column < 0 || column > kSheetLastColumn || !(width >= 0.0) || !std::isfinite(width)) return 0;
  return EnsureCols()->SetColWidth(column, width) ? 1 : 0;
}

int32_t CT_worksheet::SetRowBreak(int32_t sy, int32_t bDeleteThisData) {
  const bool created = !m_pRowBreaks;
  CT_colBreaks* breaks = EnsureRowBreaks();
  if (created) {
    InitCount(*breaks, breaks->m_strCount, "count");
    InitCount(*breaks, breaks->m_strManualBreakCount, "manualBreakCount");
  }
  return breaks->SetBrk(sy, bDeleteThisData);
}

int32_t CT_worksheet::SetColBreak(int32_t sx, int32_t bDeleteThisData) {
  if (!m_pColBreaks && !m_pRowBreaks) SetRowBreak(0, 0);  // only creates the row list
  const bool created = !m_pColBreaks;
  CT_colBreaks* breaks = EnsureColBreaks();
  if (created) {
    InitCount(*breaks, breaks->m_strCount, "count");
    InitCount(*breaks, breaks->m_strManualBreakCount, "manualBreakCount");
  }
  return breaks->SetBrk(sx, bDeleteThisData);
}

int32_t CT_worksheet::SetMergeCell(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t bDeleteThisData) {
  const bool created = !m_pMergeCells;
  CT_mergeCells* merges = EnsureMergeCells();
  if (created) InitCount(*merges, merges->m_strCount, "count");
  return merges->SetMergeCell(sx, sy, ex, ey, bDeleteThisData);
}

}  // namespace Tabulo
