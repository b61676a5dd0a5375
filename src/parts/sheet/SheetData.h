// The cell grid of a worksheet part: the sheet data element (CT_sheetData),
// its rows (CT_row), their cells (CT_c) and a cell's value (CT_v) and
// formula (CT_f).
//
// Rows are the main children of the sheet data, sorted by row index; cells
// are the main children of their row, sorted by column, so that cells are
// found by binary search. Every class binds the attributes it models to text
// members and carries everything else along unchanged.
//
// Each class is read either from a document node or from the part's text
// through the streaming tokenizer (COrvXml). The text reader keeps a plain
// integer value, or a shared-string position, in the cell itself (the native
// value) instead of a "v" element; the writers put the "v" back.
//
// Input is untrusted. Rows and cells that arrive out of order or twice are
// put in order after the read (stable), duplicates merged, so that binary
// search stays correct and no position is ever written twice; a reference
// that is invalid counts as omitted; shared-formula groups are kept in a map
// keyed by their index, so no index read from the file sizes an allocation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

class CT_sheetData;
class CT_row;
class CT_f;
struct CSheetEditLinks;

// The value element "v": its text is the value text.
class CT_v : public CXlsxBase {
 public:
  CT_v() = default;
  CT_v(const CXlsxNode* node, CXlsxBase* parent);
  CT_v(COrvXml& reader, CXlsxBase* parent);
  // Attributes only, all carried along unbound.
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
};

// The formula element "f": its text is the formula.
class CT_f : public CXlsxBase {
 public:
  CT_f() = default;
  CT_f(const CXlsxNode* node, CXlsxBase* parent);
  CT_f(COrvXml& reader, CXlsxBase* parent);
  ~CT_f() override;

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  // Without a write context only refreshes the formula text and answers 1;
  // otherwise the generic writer.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Shared index = si (-1 when si is empty) and the range of ref (all -1
  // when si is empty, first column -1 when ref does not parse).
  void ParseSiRef();

  // True for the master of a shared group: a shared index and a valid range.
  bool IsSharedMaster() const { return m_nSharedIndex >= 0 && m_nRefSx >= 0; }

  std::string m_strT;
  std::string m_strRef;
  std::string m_strSi;
  int32_t m_nSharedIndex = -1;
  int32_t m_nRefSx = -1;
  int32_t m_nRefSy = -1;
  int32_t m_nRefEx = -1;
  int32_t m_nRefEy = -1;

 private:
  friend class CT_sheetData;
  // Registers this formula with the sheet data above when it is a master.
  void RegisterShared();
  CT_sheetData* m_pRegistered = nullptr;  // the sheet data whose map holds this formula
};

// One cell "c".
class CT_c : public CXlsxBase {
 public:
  CT_c() = default;
  CT_c(const CXlsxNode* node, CXlsxBase* parent);
  CT_c(COrvXml& reader, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  bool GetNativeCellValue(int64_t* value) const override;
  int32_t GetCellColumn() const override { return m_nCol; }

  // The row that holds the cell, or null.
  CT_row* GetRow() const;

  std::string m_strR;
  std::string m_strS;
  std::string m_strT;
  CT_v* m_pV = nullptr;  // owned by its child slot
  CT_f* m_pF = nullptr;  // owned by its child slot
  int32_t m_nRow = -1;
  int32_t m_nCol = -1;
  int32_t m_nStyle = -1;    // integer of s; -1 when read without s
  uint8_t m_bNative = 0;    // the value is m_nNative (no "v" child)
  int32_t m_nNative = 0;    // plain integer, or shared-string position when t is "s"

 private:
  void ReadChild(const CXlsxNode& node);
  // Position from r; false when r is absent or invalid.
  bool PositionFromR();
};

// One row "row".
class CT_row : public CXlsxBase {
 public:
  CT_row() = default;
  CT_row(const CXlsxNode* node, CXlsxBase* parent);
  CT_row(COrvXml& reader, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  // Cells by column.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;
  std::optional<std::string>* GetSpansMember() override { return &m_strSpans; }

  CT_sheetData* GetSheetData() const;
  CT_c* GetCellAt(int32_t index) const;  // the cell at position index, or null
  int32_t GetCellCount() const { return GetMainChildCount(); }

  // --- column edits (RowColumnEdit.cpp) ---
  // count columns inserted at column: the cells at or after it move right,
  // those pushed past column 16383 are deleted. 1; 0 when the row has no
  // cell at or after the column.
  int32_t InsertColumns(int32_t column, int32_t count);
  // The cells of columns column..column+count-1 are deleted; with shift the
  // later cells move left. 1; 0 when the row has no cell at or after the
  // column.
  int32_t DeleteColumns(int32_t column, int32_t count, int32_t shift);

  // Puts the cells in column order (stable); of two cells with one column
  // the later one read stays. Answers true when anything changed.
  bool NormalizeCells();

  std::string m_strCollapsed;
  std::string m_strCustomFormat;
  std::string m_strCustomHeight;
  std::string m_strHidden;
  std::string m_strHt;
  std::string m_strOutlineLevel;
  std::string m_strPh;
  std::string m_strR;
  std::string m_strS;
  std::optional<std::string> m_strSpans;
  std::string m_strThickBot;
  std::string m_strThickTop;
  int32_t m_nRow = -1;        // 0-based
  int32_t m_nLastColumn = -1; // while reading: column of the last cell read

 private:
  friend class CT_c;
  friend class CT_sheetData;
  bool BindKnown(std::string_view name, std::string_view value);
  // Gives a cell its position: from r, or after the previous cell.
  void PlaceCell(CT_c& cell, bool fromR);
};

// The sheet data "sheetData".
class CT_sheetData : public CXlsxBase {
 public:
  CT_sheetData() = default;
  CT_sheetData(const CXlsxNode* node, CXlsxBase* parent);
  // Reads the rows from the part's text (ReadText).
  CT_sheetData(COrvXml& reader, CXlsxBase* parent);
  ~CT_sheetData() override;

  // The sheet data of a worksheet part: from the reader's text when it holds
  // a "sheetData" element, else from the document node (which may be null:
  // an empty sheet data). Null only when neither is given.
  static std::unique_ptr<CT_sheetData> FromPart(COrvXml* reader, const CXlsxNode* node,
                                                CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  // Keeps the reader, names the element "sheetData", then ReadRows.
  int32_t ReadText(COrvXml& reader);
  // False without a kept reader, or when the text holds no "sheetData"
  // start tag (nothing is read then). Otherwise reads the rows, releases
  // the reader's text and forgets the reader.
  bool ReadRows();
  // Rows by row index.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  CT_row* GetRowAt(int32_t index) const;
  int32_t GetRowCount() const { return GetMainChildCount(); }

  // Rows and their cells in order, duplicates merged; true when anything
  // changed. Run by both readers at their end.
  bool Normalize();

  // --- row and column insertion and deletion (RowColumnEdit.cpp) ---
  // Rows and columns of the sheet are inserted, deleted (shift non-zero:
  // what follows closes up) or cleared (shift 0: emptied in place); the
  // links name the book, the sheet model and the worksheet's lists that
  // follow the edit. Before anything moves, the calculation-chain entries
  // of cells that go are removed, then formulas, defined names, merged
  // ranges, hyperlinks and template variables follow; column ranges follow
  // a column edit. Results: 1; 0 for a row edit when no row lies at or after
  // the first row (the adjusters have run); -1 when an insertion would push
  // a cell that holds a value or formula past the last row or column
  // (nothing is changed then; empty rows and cells pushed off are dropped);
  // 0 for a count below 1 or a start outside the sheet.
  int32_t RowInsert(int32_t row, int32_t count, const CSheetEditLinks& links);
  int32_t RowDelete(int32_t row, int32_t count, int32_t shift, const CSheetEditLinks& links);
  int32_t ColumnInsert(int32_t column, int32_t count, const CSheetEditLinks& links);
  int32_t ColumnDelete(int32_t column, int32_t count, int32_t shift, const CSheetEditLinks& links);

  // --- row heights (ColumnOps.cpp) ---
  // Height in points of row 0..1048575 (the row created when missing): "ht"
  // and "customHeight" "1"; a non-zero height unhides the row. 1, or 0 for
  // a negative or non-finite height or a row outside the sheet.
  int32_t SetRowHeight(int32_t row, double height);

  // The master formula of shared group si, or null.
  CT_f* GetSharedFormula(int32_t si) const;
  const std::map<int32_t, CT_f*>& SharedFormulas() const { return m_mapShared; }
  int32_t GetMaxSharedIndex() const { return m_nMaxSharedIndex; }

  int32_t m_nCursorRow = 0;
  int32_t m_nCursorCell = 0;
  int32_t m_nLastRow = -1;  // while reading: index of the last row read

 private:
  friend class CT_f;
  friend class CT_row;
  void AddShared(CT_f* formula);
  void RemoveShared(CT_f* formula);
  void PlaceRow(CT_row& row, bool fromR);

  COrvXml* m_pReader = nullptr;
  int32_t m_nMaxSharedIndex = 0;
  std::map<int32_t, CT_f*> m_mapShared;  // masters by shared index (first one read)
};

}  // namespace Tabulo
