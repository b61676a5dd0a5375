// The workbook part "xl/workbook.xml": the root CT_workbook and its typed
// children (file version, workbook properties, book views, sheets,
// calculation properties; the defined names are in DefinedNames.h).
// Everything else of the part is carried as read, in document order.
//
// The part is saved by SaveModifiedChildren: only the children "sheets",
// "definedNames", "bookViews" and "calcPr" that are marked modified are
// written, each replacing its element in the document; the root element,
// its attributes and every other child stay as loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/XlsxBase.h"
#include "parts/book/DefinedNames.h"
#include "parts/book/Relationships.h"

namespace Tabulo {

class CXlsxBookData;

class CT_fileVersion : public CXlsxBase {
 public:
  CT_fileVersion(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strAppName, m_strLastEdited, m_strLowestEdited, m_strRupBuild, m_strTypelibIID;
};

class CT_workbookPr : public CXlsxBase {
 public:
  CT_workbookPr(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strAllowRefreshQuery, m_strAudit, m_strBackupFile, m_strCheckCompatibility,
      m_strDate1904, m_strDefaultThemeVersion, m_strFilterPrivacy, m_strHidePivotFieldList,
      m_strPromptedSolutions, m_strPublishItems, m_strSaveExternalLinkValues,
      m_strShowBorderUnselectedTables, m_strShowInkAnnotation, m_strShowObjects,
      m_strShowPivotChartFilter, m_strUpdateLinks, m_strVbName;
};

class CT_calcPr : public CXlsxBase {
 public:
  CT_calcPr(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strCalcCompleted, m_strCalcId, m_strCalcMode, m_strCalcOnSave, m_strConcurrentCalc,
      m_strConcurrentManualCount, m_strFullCalcOnLoad, m_strFullPrecision, m_strIterate,
      m_strIterateCount, m_strIterateDelta, m_strRefMode;
};

// One "workbookView". Its child elements (an extension list) are carried.
class CT_workbookView : public CXlsxBase {
 public:
  CT_workbookView(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strActiveTab, m_strAutoFilterDateGrouping, m_strFirstSheet, m_strMinimized,
      m_strShowHorizontalScroll, m_strShowSheetTabs, m_strShowVerticalScroll, m_strTabRatio,
      m_strVisibility, m_strWindowHeight, m_strWindowWidth, m_strXWindow, m_strYWindow;
};

// "bookViews": the views are main children in document order.
class CT_bookViews : public CXlsxBase {
 public:
  CT_bookViews(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_workbookView* GetWorkbookView(int32_t index) const;
};

// One "sheet" entry of the sheet list.
class CT_sheet : public CXlsxBase {
 public:
  CT_sheet() = default;  // for CT_sheets::AddSheet
  CT_sheet(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strName;     // "name"
  std::string m_strSheetId;  // "sheetId"
  std::string m_strState;    // "state"
  std::string m_strType;     // "type"
  std::string m_strRid;      // "r:id"
  // sheetId as a number: -1 when absent, else the value of its leading
  // digits (0 when there are none).
  int32_t m_nSheetNo = -1;
};

// "sheets": the entries are main children in tab order.
class CT_sheets : public CXlsxBase {
 public:
  CT_sheets(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // The first entry whose "r:id" equals the text exactly; its index goes to
  // position when given (untouched when nothing matches).
  CT_sheet* FindSheet(std::string_view rid, int32_t* position = nullptr) const;
  // A new entry with five empty, bound attributes ("name", "sheetId",
  // "state", "type", "r:id"), appended when append is non-zero; the sheet
  // list is marked modified either way. An entry not appended is held aside
  // (in no list) until InsertSheet places it, or dies with the list.
  CT_sheet* AddSheet(int32_t append);
  // Places an entry made by AddSheet (0) at the position, appended when the
  // position is outside the list; answers its index, -1 (nothing changed)
  // for an entry that is not held aside. Marks the list modified.
  int32_t InsertSheet(CT_sheet* entry, int32_t position);

  int32_t GetSheetCount() const { return GetMainChildCount(); }
  CT_sheet* GetSheet(int32_t index) const;

  int32_t m_nMaxSheetId = 0;  // the largest sheet number read

 private:
  std::vector<std::unique_ptr<CT_sheet>> m_arrPending;  // from AddSheet (0)
};

class CT_workbook : public CXlsxBase {
 public:
  CT_workbook(const CXlsxNode* node, CXlsxBase* parent);
  ~CT_workbook() override;

  int32_t GetElementData(const CXlsxNode* node) override;

  // The defined-name list, made (named, parented, placed among the child
  // slots where the schema puts it) when the book has none.
  CT_definedNames* CreateDefinedNames();

  // Writes the modified children "sheets", "definedNames", "bookViews" and
  // "calcPr" into the part's document, each replacing its element. The
  // defined names are brought up to date first; a list without names is
  // removed from the document; an element the document lacks is inserted
  // where the schema puts it (a new "definedNames" after "sheets",
  // "functionGroups" and "externalReferences", before whatever follows
  // them). 1, or 0 when a write fails.
  int32_t SaveModifiedChildren(const DOMPARAM_t* param);

  std::string m_strName;                        // "name"
  std::optional<std::string> m_strConformance;  // "conformance": present means strict
  CT_bookViews* m_pBookViews = nullptr;         // the typed children, owned by their slots
  CT_calcPr* m_pCalcPr = nullptr;
  CT_definedNames* m_pDefinedNames = nullptr;
  CT_fileVersion* m_pFileVersion = nullptr;
  CT_sheets* m_pSheets = nullptr;
  CT_workbookPr* m_pWorkbookPr = nullptr;
  std::unique_ptr<CT_Relationships> m_pRelationships;  // "xl/_rels/workbook.xml.rels"
  CXlsxBookData* m_pBook = nullptr;                    // not owned
};

}  // namespace Tabulo
