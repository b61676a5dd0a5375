// The root element "worksheet" of a worksheet part: CT_worksheet.
//
// One object per worksheet of an open book, owned by its sheet model. It
// reads the part's document into a tree: the children the library edits or
// needs to recognise become typed objects (held in the member of their kind,
// the last one read when a kind occurs more than once, and in a child slot at
// their document position); every other child is generic and written back
// unchanged. With a streaming reader that holds the part's text, the sheet
// data comes from that text instead of the document.
//
// Writing: into the part's document (SetElementData) or as text into a
// temporary file of the part's reader (SaveXml); both write nothing while
// the worksheet is not marked modified.
//
// New children. Every child the worksheet creates is placed by one ordered
// list, the schema's sequence of the worksheet's children: it goes before the
// first existing child that comes later in that list, or at the end. Children
// whose names the list does not know (extension content of other
// applications) are passed over; "AlternateContent" (form controls and
// embedded objects wrapped for older readers) counts as "controls".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "parts/sheet/PageSettings.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/WorksheetExt.h"

namespace Tabulo {

class CXlsxBookData;
class CXlsxSheetData;
class CXmlsEntry;

// The position of a worksheet child in the schema's sequence, by local name
// (the prefix is ignored); -1 for a name the sequence does not hold.
int32_t WorksheetChildOrder(std::string_view name);

class CT_worksheet : public CXlsxBase, public CXlsxSheetContext {
 public:
  // An empty worksheet named "worksheet" (no children).
  CT_worksheet();
  // Reads the part's root element at once; reader, when it holds the part's
  // text, gives the sheet data. A text the sheet data was not read from
  // (there is no unprefixed "sheetData", or the text does not read as the
  // document does) is dropped from the reader (COrvXml::DropText): the part
  // is then to be written through its document.
  CT_worksheet(const CXlsxNode* node, CXlsxBase* parent, COrvXml* reader = nullptr);
  ~CT_worksheet() override;

  // The document reader without a text (the sheet data from its node).
  int32_t GetElementData(const CXlsxNode* node) override;
  // 1, or 0 when a step of the document model failed (what was read stays).
  int32_t GetElementData(const CXlsxNode* node, COrvXml* reader);
  // 1 and nothing written while not modified; else every child node of the
  // part's root element is removed and the tree written into it (into target
  // instead, when one is given). The generic writer's result.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // 1 and nothing written while not modified; else the counts of breaks and
  // merged ranges and the order of the header and footer children are
  // refreshed and the tree is written as text into a temporary file that
  // the reader holds. 1 when that file is complete, else 0.
  int32_t SaveXml(CXmlsEntry& entry, COrvXml& reader);

  void Init();
  void Dispose();

  // --- placing children ---
  // Places a new child by the schema order and answers it (the slot owns
  // it). Its name must be set; its parent becomes this worksheet. Marks the
  // worksheet modified.
  template <class T>
  T* PlaceChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    PlaceChildSlot(std::move(child));
    return raw;
  }
  // The slot index a new child of this name would take (-1: appended).
  int32_t ChildInsertPosition(std::string_view name) const;

  // The list containers, created empty and placed when missing (the column,
  // merge and break operations fill them).
  CT_cols* EnsureCols();
  CT_mergeCells* EnsureMergeCells();
  CT_colBreaks* EnsureRowBreaks();
  CT_colBreaks* EnsureColBreaks();

  // --- columns, merged ranges and page breaks (WorksheetOps.cpp) ---
  // Columns are 0-based. The setters create the missing list at its place
  // among the children and answer the list's result; a list they created
  // stays when the result is a refusal. The getters create nothing.

  // The column range that covers the column; null without a "cols" list.
  CT_col* GetCol(int32_t column) const;
  // The key's span cleared of earlier ranges and, unless the key only
  // clears, a new range with its width and style (the answer; else null).
  CT_col* SetCol(const CColumnKey& key);
  // 1 with the covering range's width (0.0 when the range is hidden); 0
  // without a "cols" list, a covering range or its "width".
  int32_t GetColWidth(int32_t column, double& width) const;
  // The covering range's "style", -1 without one.
  int32_t GetColXfNo(int32_t sx) const;
  // The width of one column, every other setting of the range that covered
  // it kept. 0 for a negative or non-finite width or a column outside
  // 0..16383 (then nothing is created), else 1.
  int32_t SetColWidth(int32_t column, double width);
  // Adds (bDeleteThisData 0) or removes a manual break before the row or
  // column; the answer of CT_colBreaks::SetBrk. A column break on a sheet
  // without breaks creates the (empty, unwritten) "rowBreaks" too.
  int32_t SetRowBreak(int32_t sy, int32_t bDeleteThisData);
  int32_t SetColBreak(int32_t sx, int32_t bDeleteThisData);
  // Merges (bDeleteThisData 0) or unmerges the range of the two corners;
  // the answer of CT_mergeCells::SetMergeCell.
  int32_t SetMergeCell(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t bDeleteThisData);

  // --- drawing reference ---
  // Creates "drawing" with "r:id" set to the identifier (when the sheet has
  // one already, only its identifier changes). Always 1.
  int32_t SetDrawing(std::string_view relationshipId);

  // --- page settings ---
  // The getters answer 0 with every output at 0 when the element is
  // missing, and create nothing; the setters create the element when it is
  // missing and answer the element's result.
  int32_t GetPageMargins(double& Left, double& Right, double& Top, double& Bottom, double& Header,
                         double& Footer) const;
  int32_t SetPageMargins(double Left, double Right, double Top, double Bottom, double Header, double Footer);
  int32_t GetPageSetup(int32_t& PaperSize, int32_t& Scale, int32_t& Orientation, int32_t& PageOrder) const;
  int32_t SetPageSetup(int32_t PaperSize, int32_t Scale, int32_t Orientation, int32_t PageOrder);
  int32_t GetPrintOptions(int32_t& pCenterMode) const;
  int32_t SetPrintOptions(int32_t CenterMode);
  int32_t SetHeaderFooterMode(int32_t Mode);
  // text: the header or footer with its section and field codes (none: the
  // element keeps no text). 0 for a Mode other than 0, 1, 2.
  int32_t SetHeaderFooter(const std::optional<std::string>& text, int32_t bFooterMode, int32_t Mode);

  // --- typed children (observing; each owned by its slot) ---
  CT_sheetData* m_pSheetData = nullptr;
  CT_dimension* m_pDimension = nullptr;
  CT_sheetViews* m_pSheetViews = nullptr;
  CT_sheetFormatPr* m_pSheetFormatPr = nullptr;
  CT_cols* m_pCols = nullptr;
  CT_phoneticPr* m_pPhoneticPr = nullptr;
  CT_printOptions* m_pPrintOptions = nullptr;
  CT_pageMargins* m_pPageMargins = nullptr;
  CT_pageSetup* m_pPageSetup = nullptr;
  CT_headerFooter* m_pHeaderFooter = nullptr;
  CT_drawing* m_pDrawing = nullptr;
  CT_mergeCells* m_pMergeCells = nullptr;
  CT_colBreaks* m_pColBreaks = nullptr;
  CT_colBreaks* m_pRowBreaks = nullptr;
  CT_sheetProtection* m_pSheetProtection = nullptr;
  CT_hyperlinks* m_pHyperlinks = nullptr;
  CT_extLst* m_pExtLst = nullptr;
  CT_controls* m_pControls = nullptr;
  CT_AlternateContent* m_pAlternateContent = nullptr;
  CT_SHEET_autoFilter* m_pAutoFilter = nullptr;
  CT_conditionalFormatting* m_pConditionalFormatting = nullptr;
  CT_dataValidations* m_pDataValidations = nullptr;

  // Set by the book model right after construction.
  CXlsxBookData* m_pBook = nullptr;    // not owned
  CXlsxSheetData* m_pSheet = nullptr;  // not owned
  int32_t m_nSheetId = -1;

  // --- what the cell grid reaches through its worksheet ---
  CXlsxBookData* GetContextBook() const override { return m_pBook; }
  CXlsxSheetData* GetContextSheet() const override { return m_pSheet; }
  int32_t GetContextSheetId() const override { return m_nSheetId; }
  CT_sheetFormatPr* GetContextSheetFormat() const override { return m_pSheetFormatPr; }

 private:
  void ClearChildren();
  void ReadChild(const CXlsxNode& child, COrvXml* reader);
  void PlaceChildSlot(std::unique_ptr<CXlsxBase> child);
};

}  // namespace Tabulo
