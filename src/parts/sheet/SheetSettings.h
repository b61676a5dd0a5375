// Element classes of the worksheet children that describe the sheet's
// extent, views, default sizes, column ranges, merged ranges and manual page
// breaks: CT_dimension, CT_sheetViews / CT_sheetView / CT_selection,
// CT_sheetFormatPr, CT_cols / CT_col, CT_mergeCells / CT_mergeCell and
// CT_colBreaks / CT_brk (one class for "colBreaks" and "rowBreaks"), with the
// column request record CColumnKey.
//
// Every class reads its element at construction: known attributes into text
// members bound to their attribute entries (so they keep their place and are
// written from the member), other attributes unbound and written back as
// read, unknown element children as generic children. The list containers
// keep their entries as main children in document order; the generic writer
// puts main children after the child slots.
//
// Members are public: the worksheet, the list operations on columns, merged
// ranges and breaks and the sheet model read and set them directly. A member
// set directly is written only when it is bound (read from the file, or bound
// by one of the Set... helpers); use the helpers to change an attribute the
// element may not hold yet.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/ElementReading.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// --- CT_dimension -------------------------------------------------------------------

// "dimension": the used range, carried as read (never recomputed).
class CT_dimension : public CXlsxBase {
 public:
  CT_dimension(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strRef;
};

// --- sheet views -------------------------------------------------------------------

// "selection": the active cell and the selected ranges of a view.
class CT_selection : public CXlsxBase {
 public:
  CT_selection(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strActiveCell;
  std::optional<std::string> m_strSqref;
};

// "sheetView". "showGridLines", "zoomScale" and "zoomScaleNormal" are held
// unbound as read until a setter binds them; "showZeros" starts as "1"
// unbound (so nothing is written unless the file had it or it is set).
class CT_sheetView : public CXlsxBase {
 public:
  CT_sheetView(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // xsd:boolean reads of the view's flags, with the schema defaults for an
  // absent or unreadable value.
  bool TabSelected() const;    // default false
  bool ShowGridLines() const;  // default true
  bool ShowZeros() const;      // default true

  // Set the member, bind it with replacement, mark the view modified.
  void SetTabSelected(std::optional<std::string> value);
  void SetShowGridLines(std::optional<std::string> value);
  void SetZoomScale(std::optional<std::string> value);
  void SetZoomScaleNormal(std::optional<std::string> value);

  std::optional<std::string> m_strShowGridLines;
  std::optional<std::string> m_strShowZeros = std::string("1");
  std::optional<std::string> m_strTabSelected;
  std::optional<std::string> m_strWorkbookViewId;
  std::optional<std::string> m_strZoomScale;
  std::optional<std::string> m_strZoomScaleNormal;
  CT_selection* m_pSelection = nullptr;  // the last "selection" read; owned by its slot
};

// "sheetViews": its "sheetView" entries are main children in document order;
// its own attributes are dropped.
class CT_sheetViews : public CXlsxBase {
 public:
  CT_sheetViews(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // The first view (the one the sheet model works on), or null.
  CT_sheetView* FirstView() const;
};

// --- CT_sheetFormatPr -------------------------------------------------------------------

// "sheetFormatPr": default row height and column width of the sheet.
class CT_sheetFormatPr : public CXlsxBase {
 public:
  CT_sheetFormatPr(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // xsd:boolean reads, default false.
  bool ZeroHeight() const;
  bool CustomHeight() const;

  std::optional<std::string> m_strBaseColWidth;
  std::optional<std::string> m_strCustomHeight;
  std::optional<std::string> m_strDefaultColWidth;
  std::optional<std::string> m_strDefaultRowHeight;
  std::optional<std::string> m_strOutlineLevelCol;
  std::optional<std::string> m_strOutlineLevelRow;
  std::optional<std::string> m_strThickBottom;
  std::optional<std::string> m_strThickTop;
  std::optional<std::string> m_strZeroHeight;
};

// --- columns -----------------------------------------------------------------------------

struct CColumnKey;

// "col": one column range. m_nFirstCol and m_nLastCol are the 0-based forms
// of "min" and "max" (0 when the attribute is absent); the list operations
// keep both forms in step.
class CT_col : public CXlsxBase {
 public:
  CT_col();
  CT_col(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strBestFit;
  std::optional<std::string> m_strCollapsed;
  std::optional<std::string> m_strCustomWidth;
  std::optional<std::string> m_strHidden;
  std::optional<std::string> m_strMax;
  std::optional<std::string> m_strMin;
  std::optional<std::string> m_strOutlineLevel;
  std::optional<std::string> m_strPhonetic;
  std::optional<std::string> m_strStyle;
  std::optional<std::string> m_strWidth;
  int32_t m_nLastCol = 0;
  int32_t m_nFirstCol = 0;

  // --- block copy (BlockCopy.cpp) ----------------------------------------
  // This (empty) range becomes a copy of the source: attributes, generic
  // children and first and last column; no parent.
  void CopyFrom(const CT_col* source);
};

// "cols": column ranges as main children; left out of the file while empty.
class CT_cols : public CXlsxBase {
 public:
  CT_cols();
  CT_cols(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // Two CT_col: -1 when the entry ends before the key's first column, 1 when
  // it starts after the key's first column, 0 when it covers it.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  // --- column range operations (ColumnOps.cpp) ---
  // Columns are 0-based. Each answers 1 unless said otherwise and marks the
  // list modified.

  // count columns inserted at column: ranges at or after it move right (one
  // pushed wholly past the last column is deleted), a range that holds the
  // column widens; a last column is clamped to 16383.
  int32_t ColumnInsert(int32_t column, int32_t count);
  // count columns from column deleted (shift non-zero: what follows moves
  // left) or cleared (shift 0: nothing moves, a range across the band is
  // split around it). A range reaching the last column keeps reaching it.
  int32_t ColumnDelete(int32_t column, int32_t count, int32_t shift);
  // The range that holds the column, or null.
  CT_col* GetCol(int32_t column) const;
  // Clears the key's span of earlier ranges; unless the key only clears,
  // adds a range for the span with the key's width (and "customWidth" "1")
  // and style. The new range, or null.
  CT_col* SetCol(const CColumnKey* key);
  // The width of one column: a range for that column alone, keeping every
  // other setting (style, hidden, outline level) of the range that covered
  // it; "width" and "customWidth" "1" set. Null for a negative or
  // non-finite width or a column outside 0..16383.
  CT_col* SetColWidth(int32_t column, double width);
  // 1 with the width of the covering range (0.0 when the range is hidden),
  // 0 without a covering range or without its "width".
  int32_t GetColWidth(int32_t column, double& width) const;
  // The "style" of the covering range, -1 without one.
  int32_t GetColXfNo(int32_t column) const;
};

// The request for a column range handed to the column list operations.
struct CColumnKey {
  CColumnKey() { Init(); }
  void Init();

  int32_t m_nFirstCol;   // 0-based; swapped with m_nLastCol when greater
  int32_t m_nLastCol;
  int32_t m_nStyle;      // cell format index; negative: no "style"
  double m_dblWidth;     // negative: neither "width" nor "customWidth"
  int32_t m_nClearOnly;  // non-zero: only clear the span
};

// --- merged ranges -----------------------------------------------------------------------------

// "mergeCell": one merged range, "ref" with its 0-based corners.
class CT_mergeCell : public CXlsxBase {
 public:
  CT_mergeCell();
  CT_mergeCell(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // Fills the corners from "ref" (a cell gives a one-cell range, "$" marks
  // are ignored); all four -1 first, and the first column -1 when "ref" is
  // absent or not a reference. 1 when it parsed, else 0.
  int32_t ParseRangeRef();

  // --- row and column edits (RowColumnEdit.cpp) ---
  // Follows an edit given by the six numbers of the adjusters (first column,
  // first row, column count, row count, column delta, row delta): 0
  // unchanged, 1 moved ("ref" rewritten), 2 to be removed (gone, or shrunk
  // to one cell).
  int32_t AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                    int32_t rowDelta);

  std::optional<std::string> m_strRef;
  int32_t m_nFirstCol = -1;
  int32_t m_nFirstRow = -1;
  int32_t m_nLastCol = -1;
  int32_t m_nLastRow = -1;
};

// "mergeCells": merged ranges as main children; left out while empty.
class CT_mergeCells : public CXlsxBase {
 public:
  CT_mergeCells();
  CT_mergeCells(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // When modified, "count" becomes the number of entries; then written
  // through the generic writer, or only refreshed (answering 1) without a
  // document.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // Two CT_mergeCell, by rows then columns: 0 when the entry covers the key's
  // top-left cell.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  // --- merged range operations (ColumnOps.cpp) ---
  // Add (bDeleteThisData 0): the range, corners put in order, unless it is a
  // single cell, lies outside the sheet or shares a cell with a merged range
  // already there (0). Remove: every merged range that shares a cell with
  // the range goes (1 also when none did); 0 for a range outside the sheet.
  int32_t SetMergeCell(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t bDeleteThisData);

  // --- row and column edits (RowColumnEdit.cpp) ---
  // Every merged range follows the edit; those that go are removed. 1.
  int32_t AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                    int32_t rowDelta);

  std::optional<std::string> m_strCount;
};

// --- page breaks ---------------------------------------------------------------------------------

// "brk": one manual break; m_nId is "id" as an integer (0 when absent).
class CT_brk : public CXlsxBase {
 public:
  CT_brk();
  CT_brk(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strId;
  std::optional<std::string> m_strMan;
  std::optional<std::string> m_strMax;
  std::optional<std::string> m_strMin;
  std::optional<std::string> m_strPt;
  int32_t m_nId = 0;
};

// "colBreaks" and "rowBreaks": breaks as main children; left out while
// empty. m_nRowBreaks (1 for "rowBreaks") is set by the worksheet after
// reading, or by the empty constructor.
class CT_colBreaks : public CXlsxBase {
 public:
  // An empty "rowBreaks" (rowBreaks non-zero) or "colBreaks".
  explicit CT_colBreaks(int32_t rowBreaks = 0);
  CT_colBreaks(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // When modified, "count" and "manualBreakCount" become the number of
  // breaks; then as CT_mergeCells::SetElementData.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // Two CT_brk by id.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  // --- break operations (ColumnOps.cpp) ---
  // Add (bDeleteThisData 0): a manual break before row or column position
  // 1..1048575 (row breaks) or 1..16383 (column breaks); 0 when outside or
  // already present. Remove: position 0 removes every break (1); another
  // removes the break there (1) or answers 0 when there is none; a negative
  // position answers 0.
  int32_t SetBrk(int32_t position, int32_t bDeleteThisData);

  std::optional<std::string> m_strCount;
  std::optional<std::string> m_strManualBreakCount;
  int32_t m_nRowBreaks = 0;
};

}  // namespace Tabulo
