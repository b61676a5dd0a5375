// The services of the book model and the sheet model that the element
// classes of the workbook, styles and worksheet parts call, and the formula
// analysis they hold for formula texts.
//
// CXlsxBookData and CXlsxSheetData are abstract here: the element classes
// hold CXlsxBookData* / CXlsxSheetData* (observing, never owning) and call
// only the operations below; the real models derive from these classes and
// tests use fakes. Every operation is pure virtual, so a model that leaves
// one out does not compile instead of answering a constant. Results follow the core's conventions: 1 or 0, -1 for an
// entry not found or a missing argument, a null pointer for a missing
// object. Nothing throws.
//
// Types that belong to other parts of the library are only declared here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Tabulo {

// Package, document and streaming-reader types.
class CXlsxZip;
class CXlsxNode;
class COrvXml;
struct DOMPARAM_t;

// Element classes.
class CT_c;
class CT_worksheet;
class CT_numFmt;
class CT_rgbColor;
class CT_definedName;
class CT_definedNames;
class CT_Relationships;

// Style key records.
class CXFKey;
class CFontKey;
class CFillKey;
class CBorderKey;
class CNumFmtKey;
class CCellStyleKey;
class CAlignmentKey;
class CDefinedNameKey;

// Model-side records.
class CXlsxVarName;
class CXlsxDrawValue;
struct CXlsxPrinterSettingsBin;

class CXlsxSheetData;
class CXlsxBookData;
class CT_sheetFormatPr;

// What the cell grid of one worksheet needs from the worksheet that holds
// it: the book, the sheet model, the sheet id and the sheet format. The
// worksheet root element implements it; the sheet data asks its parent
// element for it (a sheet data without such a parent has no book: strings
// cannot be written and the calculation chain is not kept).
class CXlsxSheetContext {
 public:
  virtual ~CXlsxSheetContext();
  virtual CXlsxBookData* GetContextBook() const = 0;
  virtual CXlsxSheetData* GetContextSheet() const = 0;
  virtual int32_t GetContextSheetId() const = 0;
  // The worksheet's "sheetFormatPr" element, or null.
  virtual CT_sheetFormatPr* GetContextSheetFormat() const = 0;
};

// The analysis of one formula text into its references (cells, ranges,
// whole rows and columns, with or without a sheet prefix), which row,
// column and sheet edits move, delete or re-point and from which the text is
// rebuilt. The formula element "f" and every defined name hold one, made by
// NewFormulaAnalysis; the model's formula analyser implements it.
class CFormulaAnalysis {
 public:
  CFormulaAnalysis() = default;
  CFormulaAnalysis(const CFormulaAnalysis&) = delete;
  CFormulaAnalysis& operator=(const CFormulaAnalysis&) = delete;
  virtual ~CFormulaAnalysis();

  // Empties the analysis and splits the text into its references.
  // Unqualified references belong to the sheet model's sheet, or to no
  // sheet without one; sheet prefixes are resolved through the book. 1; 0
  // when the text is none.
  virtual int32_t AnalysString(const std::optional<std::string_view>& text, CXlsxSheetData* sheet,
                               CXlsxBookData* book) = 0;
  // Rebuilds the text analysed last into `text` (changed references in
  // their current form, deleted ones as "#REF!", everything else copied);
  // leaves it unchanged when the analysis holds no reference.
  virtual void FlashString(std::string& text) const = 0;
  // The area rule of row and column edits over every reference on the sheet
  // (an unqualified one is on the formula's own sheet, or on any sheet with
  // ignoreSheet non-zero); sets the changed and deleted flags. 1.
  virtual int32_t ShiftAreas(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount,
                             int32_t rowCount, int32_t columnDelta, int32_t rowDelta, int32_t force,
                             int32_t ignoreSheet) = 0;
  // Marks every reference qualified with the sheet changed, so that the next
  // rebuild writes the sheet's current name. 1.
  virtual int32_t MarkSheet(int32_t sheetId) = 0;

  uint8_t m_bChanged = 0;   // a reference was marked changed, moved or deleted since the analysis
  uint8_t m_bDeleted = 0;   // a reference was deleted
  int32_t m_nSheetId = -1;  // the formula's own sheet; -1 for none
};

// A new, empty formula analysis (the model's analyser).
std::unique_ptr<CFormulaAnalysis> NewFormulaAnalysis();

// The key handed to CXlsxSheetData::SetRangeStyle for one range kind; the
// empty alternative is the null key (which clears that component).
using CRangeStyleKey = std::variant<std::monostate, const CBorderKey*, const CFontKey*,
                                    const CFillKey*, const CNumFmtKey*, const CAlignmentKey*>;

// Range kinds of CXlsxSheetData::SetRangeStyle.
enum : int32_t {
  kRangeStyleBorder = 0,
  kRangeStyleFont = 1,
  kRangeStyleFill = 2,
  kRangeStyleNumFmt = 3,
  kRangeStyleAlignment = 5,
};

// The book model of one open book.
class CXlsxBookData {
 public:
  CXlsxBookData() = default;
  CXlsxBookData(const CXlsxBookData&) = delete;
  CXlsxBookData& operator=(const CXlsxBookData&) = delete;
  virtual ~CXlsxBookData();

  // --- Loading, attaching and saving -----------------------------------------

  // Builds the book from the package's parts; 1 on success, 0 on failure.
  virtual int32_t GetElementData(CXlsxZip* zip, int32_t mode) = 0;
  // Links a sheet model that has read its worksheet with the book: the
  // worksheet gets the book, the sheet model and its sheet id.
  virtual void AttachSheet(CXlsxSheetData* sheet) = 0;
  // Writes the modified workbook children and the book's parts back.
  virtual int32_t SetElementData() = 0;

  // --- Shared strings --------------------------------------------------------

  // The text of shared string `index`; none for a negative index, without a
  // shared strings root, or past the last position.
  virtual std::optional<std::string> GetSharedString(int32_t index) = 0;
  // The position of the text, added when it is new; creates the part when
  // the book has none; -1 when there is still no root.
  virtual int32_t GetSharedStringIndex(std::string_view text) = 0;
  // The larger of the number of items and of text-index positions; 0
  // without a part or root.
  virtual int32_t GetSharedStringCount() = 0;
  virtual int32_t CreateSharedStrings() = 0;

  // --- Calculation chain -----------------------------------------------------

  virtual int32_t CreateCalcChain() = 0;
  // Adds, links or removes the chain entry of one cell (creating the chain
  // when the book has none); -1 when there is still no root.
  virtual int32_t SetCalcChainCell(int32_t x, int32_t y, int32_t sheetId, int32_t deleteFlag,
                                   CT_c* cell) = 0;
  // Lets every formula of the book follow a row or column edit of the given
  // worksheet, then moves the edited sheet's chain entries; 1. The formulas
  // are those of every cell that holds one, found by walking each sheet's
  // cells (CXlsxSheetData::ForEachFormulaCell), not only the cells the chain
  // lists: many files carry formulas without a chain. Runs before the edit
  // moves any cell, so every cell still stands at its old position.
  virtual int32_t ShiftFormulaRefs(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                                   int32_t columnDelta, int32_t rowDelta,
                                   CT_worksheet* worksheet) = 0;
  // Removes the chain entries of a block of the worksheet; 1, or 0 when the
  // chain's search fails.
  virtual int32_t DeleteCalcChainRange(CT_worksheet* worksheet, int32_t sx, int32_t sy,
                                       int32_t ex, int32_t ey) = 0;

  // --- Styles: find-or-add by key; -1 without styles or the list ---------------

  virtual int32_t SearchXfNo(CXFKey* key) = 0;  // may adjust the key
  virtual int32_t SearchFontNo(const CFontKey* key) = 0;
  virtual int32_t SearchFillNo(const CFillKey* key) = 0;
  virtual int32_t SearchBorderNo(const CBorderKey* key) = 0;
  virtual int32_t SearchCellStyleNo(const CCellStyleKey* key) = 0;
  // Creates a missing "numFmts" list first; -1 only without styles.
  virtual int32_t SearchNumFmtNo(const CNumFmtKey* key) = 0;

  // The "numFmt" record with that numFmtId, or null.
  virtual CT_numFmt* GetNumFmtId(int32_t numFmtId) = 0;
  // Entry `index` of the custom palette ("indexedColors"), or null.
  virtual CT_rgbColor* GetPalette(int32_t index) = 0;

  // --- Defined names -------------------------------------------------------------

  // Finds, replaces or adds the defined name the key names (creating the
  // workbook's definedNames list when missing); its position or -1.
  virtual int32_t SearchDefinedNameNo(CDefinedNameKey* key) = 0;
  virtual CT_definedName* GetDefinedName(int32_t index) = 0;
  // The workbook's definedNames list, or null when it has none.
  virtual CT_definedNames* GetDefinedNames() = 0;

  // --- Sheets ------------------------------------------------------------------

  // name and sourceName may be absent (a default name; an empty sheet).
  virtual int32_t CreateNewSheet(const std::optional<std::string>& name, int32_t position,
                                 const std::optional<std::string>& sourceName) = 0;
  virtual int32_t RenameSheet(std::string_view oldName, std::string_view newName) = 0;
  virtual int32_t DeleteSheet(int32_t index, int32_t count) = 0;
  // "activeTab" / "firstSheet" of the first workbook view.
  virtual int32_t GetActiveSheet() = 0;
  virtual int32_t SetActiveSheet(int32_t index) = 0;
  virtual int32_t GetFirstSheet() = 0;
  virtual int32_t SetFirstSheet(int32_t index) = 0;

  // --- Book settings and ids ---------------------------------------------------------

  // Sets "fullCalcOnLoad" of the workbook's "calcPr"; 1.
  virtual int32_t FullCalcOnLoad() = 0;
  // The next free table id of the book.
  virtual int32_t GetNewTableId() = 0;

  // --- Sheet names for formula analysis ------------------------------------------------

  // The sheet id of the sheet with that name (sheet names compare ignoring
  // case and width); -1 when the book has none.
  virtual int32_t GetSheetIdByName(std::string_view name) = 0;
  // The current name of the sheet with that id; none when the book has no
  // such sheet.
  virtual std::optional<std::string> GetSheetNameById(int32_t sheetId) = 0;
};

// The sheet model of one worksheet.
class CXlsxSheetData {
 public:
  CXlsxSheetData() = default;
  CXlsxSheetData(const CXlsxSheetData&) = delete;
  CXlsxSheetData& operator=(const CXlsxSheetData&) = delete;
  virtual ~CXlsxSheetData();

  // --- Loading and saving --------------------------------------------------------

  // Builds the sheet's worksheet element from the part's root element and
  // the part's streaming reader (or none); 1.
  virtual int32_t GetElementData(const CXlsxNode& root, COrvXml* reader) = 0;
  // Saves the drawing, the sheet relationships and the worksheet, as text
  // through the reader when one is given.
  virtual int32_t SetElementData(COrvXml* reader) = 0;

  // The sheet's template variables.
  virtual CXlsxVarName* GetVarName() = 0;
  // Moves the positions of the sheet's template variables after a row or
  // column edit (the six numbers of the adjusters: first column, first row,
  // column count, row count, column delta, row delta); a variable whose cell
  // is gone is removed. 1 when any position changed or went, else 0 (a
  // sheet without variables answers 0).
  virtual int32_t AdjustVarNames(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                                 int32_t columnDelta, int32_t rowDelta) = 0;
  // Calls visit for every cell of the sheet that holds a formula, in row
  // and column order, whether the calculation chain lists it or not; the
  // number of cells visited. The visitor must not add or remove rows or
  // cells.
  virtual int32_t ForEachFormulaCell(const std::function<void(CT_c&)>& visit) = 0;
  // The sheet id of the worksheet (its "sheetId" in the workbook part).
  virtual int32_t GetSheetId() = 0;

  // --- Related parts -------------------------------------------------------------

  virtual int32_t CreateDrawData(CXlsxDrawValue* value, int32_t unused) = 0;
  // Creates drawing part number n, from the source drawing part when given.
  virtual int32_t CreateDrawingPart(int32_t n, DOMPARAM_t* source) = 0;
  // Creates an empty relationships part for the sheet and answers its root.
  virtual CT_Relationships* CreateRels() = 0;
  virtual int32_t CopySheetParts(CXlsxSheetData* source) = 0;
  // Tables and charts follow inserted (positive change) or deleted
  // (negative change) rows or columns.
  virtual int32_t TableModify(int32_t x, int32_t columnChange, int32_t y, int32_t rowChange) = 0;

  // --- Page settings, merged ranges and breaks (passed to the worksheet) ----------

  virtual int32_t GetPageMargins(double& Left, double& Right, double& Top, double& Bottom,
                                 double& Header, double& Footer) = 0;
  virtual int32_t SetPageMargins(double Left, double Right, double Top, double Bottom,
                                 double Header, double Footer) = 0;
  virtual int32_t GetPageSetup(int32_t& PaperSize, int32_t& Scale, int32_t& Orientation,
                               int32_t& PageOrder) = 0;
  virtual int32_t SetPageSetup(int32_t PaperSize, int32_t Scale, int32_t Orientation,
                               int32_t PageOrder) = 0;
  virtual int32_t GetPrintOptions(int32_t& CenterMode) = 0;
  virtual int32_t SetPrintOptions(int32_t CenterMode) = 0;
  virtual int32_t SetHeaderFooterMode(int32_t Mode) = 0;
  // text may be absent; Mode 0 odd pages, 1 even pages, 2 first page.
  virtual int32_t SetHeaderFooter(const std::optional<std::string>& text, int32_t bFooterMode,
                                  int32_t Mode) = 0;
  virtual int32_t SetMergeCell(int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                               int32_t bDeleteThisData) = 0;
  virtual int32_t SetColBreak(int32_t sx, int32_t bDeleteThisData) = 0;
  virtual int32_t SetRowBreak(int32_t sy, int32_t bDeleteThisData) = 0;
  // The style index of the column range holding the column, -1 when none.
  virtual int32_t GetColXfNo(int32_t sx) = 0;

  // --- Widths, heights and views -----------------------------------------------------

  // Column or row -1 sets the sheet's default.
  virtual int32_t SetColWidth(int32_t x, double width) = 0;
  virtual int32_t SetRowHeight(int32_t y, double height) = 0;
  virtual int32_t GetTabSelected() = 0;
  virtual int32_t SetTabSelected(int32_t flag) = 0;
  virtual int32_t GetShowZeros() = 0;
  virtual int32_t SetZoom(int32_t zoom) = 0;
  virtual int32_t SetShowGridLines(int32_t flag) = 0;
  virtual int32_t GetPrinterSettingsBin(CXlsxPrinterSettingsBin* settings) = 0;
  virtual int32_t SetPrinterSettingsBin(const CXlsxPrinterSettingsBin* settings) = 0;

  // --- Cells, formulas and formats ----------------------------------------------------

  // Hands a shared-formula group on before its master cell loses its
  // formula in the block; 1 when the group was handed on, else 0.
  virtual int32_t MoveSharedFormula(CT_c* cell, int32_t sx, int32_t sy, int32_t ex,
                                    int32_t ey) = 0;
  // Deletes every cell of a block (and its calculation-chain entries).
  virtual int32_t BlockClear(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Changes one component (kind kRangeStyle...) of every cell of a range; a
  // last column or row of -1 stands for the first one.
  virtual int32_t SetRangeStyle(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t kind,
                                CRangeStyleKey key) = 0;
  virtual int32_t ChangeXfNumFmt(CXFKey* xfKey, const CNumFmtKey* numFmtKey) = 0;
  virtual int32_t ChangeXfStyle(CXFKey* xfKey, const CCellStyleKey* cellStyleKey) = 0;
};

}  // namespace Tabulo
