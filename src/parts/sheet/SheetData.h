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
// through the streaming tokenizer (COrvXml). The text reader keeps a value
// that is a number's text in the cell itself (the compact value) instead of
// a "v" element; the writers put the "v" back.
//
// Input is untrusted. Rows and cells that arrive out of order or twice are
// put in order after the read (stable), duplicates merged, so that binary
// search stays correct and no position is ever written twice; a reference
// that is invalid counts as omitted; shared-formula groups are kept in a map
// keyed by their index, so no index read from the file sizes an allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"
#include "model/ModelServices.h"

namespace Tabulo {

class CT_sheetData;
class CT_row;
class CT_f;
class CXlsxCellValue;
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
  // Brings the formula text up to date from its parsed form.
  void RefreshBeforeWrite() override;

  // Shared index = si (-1 when si is empty) and the range of ref (all -1
  // when si is empty, first column -1 when ref does not parse).
  void ParseSiRef();

  // True for the master of a shared group: a shared index and a valid range.
  bool IsSharedMaster() const { return m_nSharedIndex >= 0 && m_nRefSx >= 0; }

  // --- formula analysis (CellValue.cpp) ----------------------------------
  // Parses the formula text with the sheet model and book of the worksheet
  // that holds the cell (none when the cell is not in a worksheet); 1.
  int32_t AnalysString();
  // Rebuilds the formula text from its parsed form; nothing when the text
  // was never parsed.
  void FlashString();
  // True when a reference of the parsed form changed since the analysis.
  bool HasPendingChange() const { return m_pFormula && m_pFormula->m_bChanged; }
  // The reference shift of row and column edits over the parsed form (the
  // text is parsed first when it never was); 1.
  int32_t AdjustRef(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                    int32_t columnDelta, int32_t rowDelta, int32_t force, int32_t ignoreSheet);
  // Marks the references to the sheet changed; 1.
  int32_t MarkSheet(int32_t sheetId);
  // The parsed form, or null before the first analysis.
  CFormulaAnalysis* GetFormulaCtrl() const { return m_pFormula.get(); }
  // The sheet data that holds the formula's cell, or null.
  CT_sheetData* GetSheetData() const;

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
  std::unique_ptr<CFormulaAnalysis> m_pFormula;  // made at the first analysis
};

// One cell "c".
//
// A cell read from text whose attributes are only r, s and t, in that order
// and in the form the writers give back (r a plain reference, s a decimal
// index, t a known type), keeps them in its fields only: its attribute
// entries and their texts are made when something asks for them (the
// attribute accessors, the document writer, a copy), and the text writer
// writes it from the fields.
//
// A value whose "v" element would hold only a number's text is kept in
// compact form, with no element: an integer (the value read or written, or
// a shared-string position), a double written into the cell, or the text
// as read when it is short and made of number characters only (so that it
// is written back byte for byte). The compact value stands for the cell's
// last child: the "v" element is made (as a pending child) when anything
// asks for the cell's child slots or its "v"; the text writer writes
// "<v>text</v>" from the value.
class CT_c : public CXlsxBase {
 public:
  // Type codes: the value of t.
  enum : uint8_t { kTypeNone, kTypeN, kTypeS, kTypeStr, kTypeB, kTypeE, kTypeInlineStr, kTypeD };
  // Room for the text of any compact value.
  static constexpr size_t kCompactValueCapacity = 32;

  CT_c() = default;
  CT_c(const CXlsxNode* node, CXlsxBase* parent);
  CT_c(COrvXml& reader, CXlsxBase* parent);
  ~CT_c() override;

  // Cells are many and all of one size: they come from blocks of a pool
  // carved out of large slabs (a slab goes back to the heap when its last
  // cell is freed), so that a sheet of cells costs no heap bookkeeping per
  // cell. Sanitizer builds take them from the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* cell, std::size_t size) noexcept;

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  void AppendPendingAttributes(std::string& out) const override;
  void AppendPendingChildren(std::string& out) const override;
  bool AppendWholeElement(std::string& out) const override;

  // The row that holds the cell, or null.
  CT_row* GetRow() const;

  // The cell holds its value in compact form.
  bool HasCompactValue() const { return m_nValueForm != kValueNone; }
  // The text of the compact value written into out, which has room for
  // kCompactValueCapacity bytes; its length, 0 when there is none.
  size_t CompactValueChars(char* out) const;
  // The compact value when it is held as an integer.
  std::optional<int64_t> CompactInt() const;

  // --- cell values (CellValue.cpp) ---------------------------------------
  // Fills the record from the cell; 0 for a null record, else 1.
  int32_t GetCellValue(CXlsxCellValue* value) const;
  // Stores the record in the cell: old value cleared, style rules applied,
  // shared strings and calculation chain kept in step, cell marked
  // modified. 1; 0 with the cell unchanged for a null record, an unknown
  // type code, a number that is not finite, or a string whose
  // shared-string position cannot be had.
  int32_t SetCellValue(const CXlsxCellValue* value);
  // The first step of SetCellValue: for any code but 1, the formula's
  // shared group handed on, every child and the compact value deleted, t
  // cleared; the calculation-chain entry added or removed.
  void ClearValue(const CXlsxCellValue* value);
  // A new empty "v" or "f" child, parent this cell, stored as the cell's
  // value or formula child. With slot -1 it goes into a new child slot
  // appended to the cell (marked modified); with the index of an existing
  // slot it replaces what that slot held. CreateV also drops the compact
  // value.
  CT_v* CreateV(int32_t slot = -1);
  CT_f* CreateF(int32_t slot = -1);
  // The cell holds data: a compact value, or a "v" child with text.
  bool HoldsData() const;
  // The sheet data that holds the cell, or null.
  CT_sheetData* GetSheetData() const;

  // --- block copy (BlockCopy.cpp) ----------------------------------------
  // This (empty) cell becomes a deep copy of the source, with value and
  // formula children of its own; no parent. A compact value is copied as
  // it stands (the source's element is not made).
  void CopyFrom(const CT_c* source);

  // The texts of r, s and t (empty when absent) and the value and formula
  // elements (null when none; owned by their child slots).
  const std::string& GetR() const { return Texts().r; }
  const std::string& GetS() const { return Texts().s; }
  const std::string& GetT() const { return Texts().t; }
  CT_v* GetV() const {
    MakeChildren();
    return m_pTexts ? m_pTexts->v : nullptr;
  }
  CT_f* GetF() const { return m_pTexts ? m_pTexts->f : nullptr; }
  // The cell has an s that is written (without making pending entries).
  bool HasStyleText() const;

  // Setters of the modelled attributes. Each makes the pending entries
  // first and changes the field and the bound entry together.
  // t to the text (the type code follows it); an empty text removes the entry.
  void SetT(std::string_view t);
  // s to the style index, written.
  void SetStyle(int32_t style);
  // s emptied, so not written, with the style 0; the entry stays bound.
  void ClearStyle();
  // The position and r; a new r entry goes first among the attributes. A
  // pending r follows the position, so it stays pending.
  void SetPosition(int32_t x, int32_t y);

  int32_t m_nRow = -1;
  int32_t m_nCol = -1;
  int32_t m_nStyle = -1;    // integer of s; -1 when read without s
  uint8_t m_nType = kTypeNone;

 protected:
  void MakePendingAttributes() override;
  // Makes the "v" element of a compact value.
  void MakePendingChildren() override;

 private:
  friend class CT_row;
  friend class CT_sheetData;
  struct CTexts {
    std::string r;
    std::string s;
    std::string t;
    CT_v* v = nullptr;
    CT_f* f = nullptr;
  };
  // kKeepFields: a cell made by a write, whose writes keep r, s and t in
  // the fields (a cell read keeps them there only until its first write).
  enum : uint8_t { kHasR = 1, kHasS = 2, kHasT = 4, kKeepFields = 8 };
  // The forms of the compact value in m_nCompact: none, the bits of an
  // int64_t, of a double, or a packed text (PackValueText).
  enum : uint8_t { kValueNone, kValueInt, kValueDouble, kValueText };

  const CTexts& Texts() const;
  // The text block, or null when there is none.
  CTexts* TextsBlock() const { return m_pTexts.get(); }
  // The compact value: it stands for the pending "v" child.
  void SetCompactValue(uint8_t form, uint64_t bits);
  // Drops the compact value, if any, without making its element.
  void DropCompactValue();
  // SetCellValue and ClearValue with the row and sheet data that hold the
  // cell already known (either may be null), as the write path has them.
  int32_t SetCellValueIn(const CXlsxCellValue* value, CT_row* row, CT_sheetData* sheetData);
  void ClearValueIn(const CXlsxCellValue* value, CT_sheetData* sheetData);
  // The refusals of SetCellValue, checked before anything changes, so that
  // the writers can make no row or cell for a record the cell would refuse:
  // false for a null record, an unknown type code, a number that is not
  // finite, or a string whose shared-string position cannot be had (the
  // position of a string is handed back; a new text is added to the shared
  // strings then).
  static bool AcceptsValue(const CXlsxCellValue* value, CT_sheetData* sheetData, int32_t& sharedIndex);
  // SetCellValue of a record AcceptsValue took, with the shared-string
  // position it gave.
  void StoreValue(const CXlsxCellValue& value, CT_row* row, CT_sheetData* sheetData, int32_t sharedIndex);
  // True when r, s and t can be kept in the fields (pending, or no entries).
  bool CanKeepInFields() const;
  // The block as it stands (made when absent), without making pending
  // entries: for the readers and for the value and formula children.
  CTexts& EditTexts();
  void ReadChild(const CXlsxNode& node);
  // Position from the r text; false when it is absent or invalid.
  bool PositionFromR(std::string_view r);
  // Reads a "v" start tag that has no attributes: a compact value when it
  // holds just a text the compact form keeps and the cell's type allows
  // one, else a value element as the generic reader makes it.
  void ReadValueFromText(COrvXml& reader);

  uint8_t m_nHas = 0;  // kHasR, kHasS, kHasT of a cell with pending attributes
  uint8_t m_nValueForm = kValueNone;
  std::unique_ptr<CTexts> m_pTexts;
  // The compact value's bits: an int64_t, a double or a packed text, as
  // m_nValueForm tells.
  uint64_t m_nCompact = 0;
};

// One row "row". A row read from text whose attributes are only r and
// spans, in that order and in the writers' form, keeps them in its fields
// until something asks for its entries, as a cell does.
class CT_row : public CXlsxBase {
 public:
  CT_row() = default;
  CT_row(const CXlsxNode* node, CXlsxBase* parent);
  CT_row(COrvXml& reader, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  // Cells by column.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;
  // Sets spans to the 1-based columns of the first and last cell before
  // the text writer writes the row.
  void RefreshBeforeWrite() override;

  CT_sheetData* GetSheetData() const;
  CT_c* GetCellAt(int32_t index) const;  // the cell at position index, or null

  // --- row and cell access (RowAccess.cpp) -------------------------------
  // Position of the cell of column x among the cells: mode 0 exact (-1 when
  // none), mode 1 the first cell at column x or later (-1 when none).
  int32_t FindCell(int32_t x, int32_t mode) const;
  // The cell of column x; created (CreateCell) when missing and create is
  // non-zero, else null.
  CT_c* GetCell(int32_t x, int32_t create);
  // A new cell of column x in this row, copied from the source when given,
  // inserted at its sorted place when insert is non-zero (InsertCell; a
  // cell already at column x is replaced). Else the caller owns it: it is
  // handed back through `detached`, when given, with no parent (a copied
  // formula is analysed against this row's sheet first), so that what is
  // done to it reaches no sheet and it gets no chain entry until it is
  // placed with InsertCell.
  CT_c* CreateCell(int32_t x, const CT_c* source, int32_t insert,
                   std::unique_ptr<CT_c>* detached = nullptr);
  // Places a cell the caller owns (one CreateCell handed back) at its
  // column in this row: it becomes the row's child at this row's index,
  // replacing a cell already at that column (DeleteCell), the used extent
  // notes it and a formula is analysed anew and gets its calculation-chain
  // entry. The cell, or null (and the cell dropped) for a null cell or a
  // column outside the sheet.
  CT_c* InsertCell(std::unique_ptr<CT_c> cell);
  // Deletes the cell of column x (its chain entry first); 1, or 0 when none.
  int32_t DeleteCell(int32_t x);
  // GetCell with create, then SetCellValue; 0 for a null record or a column
  // outside 0..16383. A record the cell would refuse or a column outside
  // the sheet makes no cell and adds no shared string.
  int32_t WriteValue(int32_t x, const CXlsxCellValue* value);

  // --- block copy (BlockCopy.cpp) ----------------------------------------
  // This (empty) row gets the source's attributes and generic children,
  // not its cells; no parent.
  void CopyFrom(const CT_row* source);
  int32_t GetCellCount() const { return GetMainChildCount(); }

  // --- column edits (RowColumnEdit.cpp) ---
  // Both keep the used extent of the sheet data and the calculation chain in
  // step: a formula cell that goes loses its entry, one that moves has it
  // at its new place. Formula references are left alone (the sheet data's
  // column edits move them).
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

  // The texts of the attributes the class models other than spans (empty
  // when absent). EditTexts makes the entries of a row read with pending
  // attributes first, so that a changed text is written.
  struct CTexts {
    std::string collapsed;
    std::string customFormat;
    std::string customHeight;
    std::string hidden;
    std::string ht;
    std::string outlineLevel;
    std::string ph;
    std::string r;
    std::string s;
    std::string thickBot;
    std::string thickTop;
  };
  const CTexts& Texts() const;
  CTexts& EditTexts();
  const std::string& GetR() const { return Texts().r; }
  // The s text; a row with pending entries has none, and none are made.
  const std::string& GetS() const;
  // The 0-based index and r, as SetPosition of a cell does.
  void SetRowIndex(int32_t index);
  void AppendPendingAttributes(std::string& out) const override;

  int32_t m_nRow = -1;        // 0-based
  int32_t m_nLastColumn = -1; // while reading: column of the last cell read
  std::optional<std::string> m_strSpans;

 protected:
  void MakePendingAttributes() override;

 private:
  friend class CT_c;
  friend class CT_sheetData;
  enum : uint8_t { kHasR = 1, kHasSpans = 2 };
  uint8_t m_nHas = 0;  // kHasR, kHasSpans of a row with pending attributes
  std::unique_ptr<CTexts> m_pTexts;
  bool BindKnown(std::string_view name, std::string_view value);
  // CreateCell, InsertCell and WriteValue with the sheet data that holds the
  // row already known (may be null); WriteValueIn takes a record
  // CT_c::AcceptsValue accepted, with the shared-string position it gave.
  CT_c* CreateCellIn(int32_t x, const CT_c* source, int32_t insert, std::unique_ptr<CT_c>* detached,
                     CT_sheetData* sheetData);
  CT_c* InsertCellIn(std::unique_ptr<CT_c> cell, CT_sheetData* sheetData);
  void WriteValueIn(int32_t x, const CXlsxCellValue& value, CT_sheetData* sheetData, int32_t sharedIndex);
  // The column edits; with keepChain the calculation-chain entries of the
  // formula cells that move or go follow them (the sheet data's edits leave
  // that to the book, which moves the whole sheet's entries).
  int32_t InsertColumnsIn(int32_t column, int32_t count, bool keepChain);
  int32_t DeleteColumnsIn(int32_t column, int32_t count, int32_t shift, bool keepChain);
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
  // a "sheetData" element that reads to its end, else from the document node
  // (which may be null: an empty sheet data). A text that holds none or
  // ends the reading part way is dropped from the reader (DropText), so the
  // part is written through its document too. Null only when neither is
  // given.
  static std::unique_ptr<CT_sheetData> FromPart(COrvXml* reader, const CXlsxNode* node,
                                                CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  // Keeps the reader, names the element "sheetData", then ReadRows.
  int32_t ReadText(COrvXml& reader);
  // False without a kept reader, or when the text holds no "sheetData"
  // start tag (nothing is read then), or when the reading ended part way
  // (COrvXml::Failed; what was read is deleted). Otherwise reads the rows.
  // Either way the kept reader's text is released and the reader
  // forgotten.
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
  // Height in points of row 0..1048575 (the row made by NewRow when
  // missing): "ht" and "customHeight" "1"; a non-zero height unhides the row. 1, or 0 for
  // a negative or non-finite height or a row outside the sheet.
  int32_t SetRowHeight(int32_t row, double height);

  // The master formula of shared group si, or null.
  CT_f* GetSharedFormula(int32_t si) const;
  const std::map<int32_t, CT_f*>& SharedFormulas() const { return m_mapShared; }
  int32_t GetMaxSharedIndex() const { return m_nMaxSharedIndex; }

  // --- row and cell access and cursor (RowAccess.cpp) ----------------------
  // Position of the row y among the rows: mode 0 exact (-1 when none), mode
  // 1 the first row at y or later (-1 when none). Appending in order takes a
  // fast path.
  int32_t FindRow(int32_t y, int32_t mode) const;
  // The row y; made (NewRow) when missing and create is non-zero, else null.
  CT_row* GetRow(int32_t y, int32_t create);
  // A new row y at its sorted place, with the attributes of the template
  // row when given (not its cells).
  CT_row* NewRow(int32_t y, const CT_row* templateRow);
  // Deletes row y with its cells (their chain entries first); 1, or 0.
  int32_t DeleteRow(int32_t y);
  // Writes the record into the cell (x, y), making row and cell; 1, or 0
  // when (x, y) lies outside the sheet, the row cannot be had or the cell
  // refuses the record (CT_c::SetCellValue), in which case no row, cell or
  // shared string is made.
  int32_t WriteValue(int32_t x, int32_t y, const CXlsxCellValue* value);
  // The cell (x, y) or null; creates nothing.
  CT_c* SelectCell(int32_t x, int32_t y) const;
  // The cursor: start at the first row at y or later (its first cell at x or
  // later); 1 when positioned on a row. next delivers the cells in reading
  // order; 1 with a cell, 0 at the end. Walking changes nothing in the tree.
  int32_t start(int32_t x, int32_t y);
  int32_t next(int32_t* x, int32_t* y, CT_row** row, CT_c** cell);
  // The last row and last column of the used area (of cells holding data
  // with bDataOnly); the last column is the one of the last cell in reading
  // order, or with bXOnly the largest. 1 when a last row was found. Kept
  // current as cells are written; does not move the cursor.
  int32_t GetLastPos(int32_t* sx, int32_t* sy, int32_t bDataOnly, int32_t bXOnly);
  // Edits that add, move or remove rows or cells other than through the
  // operations above call this so that GetLastPos recomputes.
  void InvalidateLastPos();
  // A cell at (x, y) now exists; data: it now holds data.
  void NoteCell(int32_t x, int32_t y, bool data);
  // A cell at (x, y) lost its data (removed: the cell is gone as well).
  void NoteCellLost(int32_t x, int32_t y, bool removed);

  // What the grid needs from its worksheet (the parent element), or null.
  const CXlsxSheetContext* GetContext() const;
  CXlsxBookData* GetBook() const;
  CXlsxSheetData* GetSheetModel() const;
  int32_t GetSheetId() const;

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

  // The extent GetLastPos answers, for all cells and for cells with data.
  struct CLastPos {
    bool bValid = false;
    int32_t nRow = -1;
    int32_t nCol = -1;     // column of the last cell of the last row
    int32_t nMaxCol = -1;  // largest column
  };
  void ComputeLastPos(CLastPos& pos, bool dataOnly) const;
  bool LastPosStale() const;
  void StampLastPos();
  CLastPos m_lastAll;
  CLastPos m_lastData;
  // What the extents were computed over: a cheap check that no edit
  // bypassed the operations that keep them current.
  int32_t m_nStampRows = -1;
  const CXlsxBase* m_pStampLastRow = nullptr;
  int32_t m_nStampLastRowCells = -1;
  mutable const CXlsxBase* m_pContextParent = nullptr;
  mutable const CXlsxSheetContext* m_pContext = nullptr;
  std::map<int32_t, CT_f*> m_mapShared;  // masters by shared index (first one read)
};

}  // namespace Tabulo
