// Element classes of the worksheet children that the library carries through
// a load and a save: the drawing reference, sheet protection, hyperlinks, the
// auto filter, conditional formatting, data validations (also their extension
// form), the extension list with sparklines, and form controls (held in
// CT_AlternateContent, drawing/Anchors.h).
//
// Each class reads its element at construction: the attributes that mean
// something to the library into text members bound to their entries (so they
// keep their place and are written from the member), every other attribute
// unbound and written back as read; the children that mean something become
// typed objects, everything else is kept as a generic child. All of them are
// written by the generic writer, so attributes and children keep their order
// and their names (prefixes included).
//
// Typed children held in a member pointer sit in a child slot at their
// document position; when a kind occurs more than once, each keeps its slot
// and the member points at the last one read. Collection entries (hyperlinks,
// data validations, sparkline groups, sparklines) are main children in
// document order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/Anchors.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// "xm:f" (a formula of an extension element) and "xm:sqref" (a reference
// list): their text is given by the parent; attributes and children carried.
class CT_xm_f : public CXlsxBase {
 public:
  CT_xm_f(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

class CT_xm_sqref : public CXlsxBase {
 public:
  CT_xm_sqref(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

// "drawing": the relationship identifier of the sheet's drawing part.
class CT_drawing : public CXlsxBase {
 public:
  // Named "drawing", no attribute yet (the worksheet binds "r:id").
  CT_drawing();
  CT_drawing(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strRId;
};

// "sheetProtection": the protection flags and the legacy password hash are
// bound; newer attributes (hash algorithm, salt, spin count) are carried.
class CT_sheetProtection : public CXlsxBase {
 public:
  CT_sheetProtection(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strAutoFilter;
  std::optional<std::string> m_strDeleteColumns;
  std::optional<std::string> m_strDeleteRows;
  std::optional<std::string> m_strFormatCells;
  std::optional<std::string> m_strFormatColumns;
  std::optional<std::string> m_strFormatRows;
  std::optional<std::string> m_strInsertColumns;
  std::optional<std::string> m_strInsertHyperlinks;
  std::optional<std::string> m_strInsertRows;
  std::optional<std::string> m_strObjects;
  std::optional<std::string> m_strPassword;
  std::optional<std::string> m_strPivotTables;
  std::optional<std::string> m_strScenarios;
  std::optional<std::string> m_strSelectLockedCells;
  std::optional<std::string> m_strSelectUnlockedCells;
  std::optional<std::string> m_strSheet;
  std::optional<std::string> m_strSort;
};

// --- hyperlinks ----------------------------------------------------------------------

// "hyperlink": "r:id" and any other attribute are carried unbound.
class CT_hyperlink : public CXlsxBase {
 public:
  CT_hyperlink(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // --- row and column edits (RowColumnEdit.cpp) ---
  // "ref" follows an edit given by the six numbers of the adjusters (a
  // range moves both corners): 0 unchanged, 1 moved, 2 to be removed.
  int32_t AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                    int32_t rowDelta);

  std::optional<std::string> m_strDisplay;
  std::optional<std::string> m_strLocation;
  std::optional<std::string> m_strRef;
  std::optional<std::string> m_strTooltip;
};

// "hyperlinks": hyperlinks as main children; left out of the file once none
// is left.
class CT_hyperlinks : public CXlsxBase {
 public:
  CT_hyperlinks(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // --- row and column edits (RowColumnEdit.cpp) ---
  // Every hyperlink follows the edit; those whose cell went are removed. 1.
  int32_t AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                    int32_t rowDelta);

  int32_t GetHyperlinkCount() const { return GetMainChildCount(); }
  CT_hyperlink* GetHyperlink(int32_t index) const { return static_cast<CT_hyperlink*>(GetMainChild(index)); }
};

// --- auto filter ---------------------------------------------------------------------

class CT_filter : public CXlsxBase {
 public:
  CT_filter(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strVal;
};

// "filters": each "filter" typed in its slot. The slots keep document
// order, so "filter" entries stay ahead of the "dateGroupItem" entries that
// follow them in the schema.
class CT_filters : public CXlsxBase {
 public:
  CT_filters(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_filter* m_pFilter = nullptr;  // the last one read; owned by its slot
};

class CT_filterColumn : public CXlsxBase {
 public:
  CT_filterColumn(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strColId;
  CT_filters* m_pFilters = nullptr;
};

// "autoFilter" of a worksheet.
class CT_SHEET_autoFilter : public CXlsxBase {
 public:
  CT_SHEET_autoFilter(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strRef;
  CT_filterColumn* m_pFilterColumn = nullptr;
};

// --- conditional formats and data validations ----------------------------------------

// "formula", "formula1", "formula2" and their extension forms
// ("x14:formula1", ...), whose formula is an "xm:f" child.
class CT_formula : public CXlsxBase {
 public:
  CT_formula(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_xm_f* m_pF = nullptr;
};

class CT_cfRule : public CXlsxBase {
 public:
  CT_cfRule(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_formula* m_pFormula = nullptr;  // the last "formula" read
};

class CT_conditionalFormatting : public CXlsxBase {
 public:
  CT_conditionalFormatting(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_cfRule* m_pRule = nullptr;  // the last "cfRule" read
};

// "dataValidation" and "x14:dataValidation": the main form keeps its
// formulas as the text of "formula1"/"formula2" and its range in "sqref";
// the extension form keeps them in "xm:f" children and an "xm:sqref" child.
class CT_dataValidation : public CXlsxBase {
 public:
  CT_dataValidation(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::optional<std::string> m_strType;
  std::optional<std::string> m_strOperator;
  std::optional<std::string> m_strAllowBlank;
  std::optional<std::string> m_strShowInputMessage;
  std::optional<std::string> m_strShowErrorMessage;
  std::optional<std::string> m_strErrorTitle;
  std::optional<std::string> m_strError;
  std::optional<std::string> m_strPromptTitle;
  std::optional<std::string> m_strPrompt;
  std::optional<std::string> m_strSqref;
  CT_formula* m_pFormula1 = nullptr;
  CT_formula* m_pFormula2 = nullptr;
  CT_xm_sqref* m_pSqref = nullptr;
};

// "dataValidations" and "x14:dataValidations": entries as main children.
class CT_dataValidations : public CXlsxBase {
 public:
  CT_dataValidations(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  int32_t GetDataValidationCount() const { return GetMainChildCount(); }
  CT_dataValidation* GetDataValidation(int32_t index) const {
    return static_cast<CT_dataValidation*>(GetMainChild(index));
  }
};

// --- extension list and sparklines ----------------------------------------------------

class CT_sparkline : public CXlsxBase {
 public:
  CT_sparkline(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_xm_f* m_pF = nullptr;
  CT_xm_sqref* m_pSqref = nullptr;
};

class CT_sparklines : public CXlsxBase {
 public:
  CT_sparklines(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

// "x14:sparklineGroup": every attribute is carried unbound.
class CT_sparklineGroup : public CXlsxBase {
 public:
  CT_sparklineGroup(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_sparklines* m_pSparklines = nullptr;
};

class CT_sparklineGroups : public CXlsxBase {
 public:
  CT_sparklineGroups(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

// One "ext" of an extension list; "uri" is carried unbound. Sparkline
// groups and extension data validations are typed; any other extension
// content is generic.
class CT_SHEET_ext : public CXlsxBase {
 public:
  CT_SHEET_ext(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_sparklineGroups* m_pSparklineGroups = nullptr;
  CT_dataValidations* m_pDataValidations = nullptr;
};

class CT_extLst : public CXlsxBase {
 public:
  CT_extLst(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_SHEET_ext* m_pExt = nullptr;  // the last "ext" read
};

// --- controls ---------------------------------------------------------------------------

// "controls": form controls, each inside alternate content.
class CT_controls : public CXlsxBase {
 public:
  CT_controls(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_AlternateContent* m_pAlternateContent = nullptr;
};

// True for "AlternateContent" under any prefix or none (case-sensitive).
bool IsAlternateContentName(std::string_view name);

}  // namespace Tabulo
