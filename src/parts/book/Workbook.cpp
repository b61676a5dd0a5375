/*
 * Reads the workbook root into typed children, lets callers add sheet entries and a defined names
 * list, and writes changed children back into the document. Reading descends through constructors:
 * a parent creates a typed child, whose constructor reads its own subtree before the parent
 * attaches it. New sheet entries either join the main children at once or wait in m_arrPending
 * until InsertSheet places them. Saving covers four of the typed children, and ChildRank supplies
 * the schema position both for a list created in the tree and for an element missing from the
 * document.
 */
#include "parts/book/Workbook.h"

#include <array>

#include "framework/TextUtil.h"
#include "framework/ElementReading.h"

namespace Tabulo {

namespace {

// Carries every element child generically.
int32_t CarryChildren(CXlsxBase& element, const CXlsxNode* node) {
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { element.AddChild(&child, nullptr, -1, 0); });
}

// The children of a workbook in the order the schema gives them.
constexpr std::array<std::string_view, 19> kWorkbookChildOrder = {
    "fileVersion",  "fileSharing",    "workbookPr",    "workbookProtection",  "bookViews",
    "sheets",       "functionGroups", "externalReferences", "definedNames", "calcPr",
    "oleSize",      "customWorkbookViews", "pivotCaches", "smartTagPr",     "smartTagTypes",
    "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

// Cuts a namespace prefix at the first colon, so "x:calcPr" gives "calcPr", and a name without a
// colon comes back whole. The result is a view into the caller's text and must not outlive it.
std::string_view LocalName(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Rank of a workbook child in the schema order; -1 for one the schema does
// not list (markup-compatibility blocks and the like).
int32_t ChildRank(std::string_view name) {
  std::string_view local = LocalName(name);
  for (size_t i = 0; i < kWorkbookChildOrder.size(); ++i) {
    // The array index is the rank, so the order of the table is what places new elements: "sheets"
    // gives 5, "definedNames" 8 and "calcPr" 9.
    if (kWorkbookChildOrder[i] == local) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

// --- leaf classes -----------------------------------------------------------------

CT_fileVersion::CT_fileVersion(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  // The constructor has no way to report a failed read. The object exists either way, holding
  // whatever was read up to that point.
  GetElementData(node);
}

int32_t CT_fileVersion::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node,
                          {{"appName", &m_strAppName},
                           {"lastEdited", &m_strLastEdited},
                           {"lowestEdited", &m_strLowestEdited},
                           {"rupBuild", &m_strRupBuild},
                           {"typelibIID", &m_strTypelibIID}}) != 1) {
    return 0;
  }
  return CarryChildren(*this, node);
}

CT_workbookPr::CT_workbookPr(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_workbookPr::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The values stay as text in string members; nothing here converts or checks them, so code that
  // needs a flag or number has to interpret the text itself.
  if (ReadKnownAttributes(*this, node,
                          {{"allowRefreshQuery", &m_strAllowRefreshQuery},
                           {"audit", &m_strAudit},
                           {"backupFile", &m_strBackupFile},
                           {"checkCompatibility", &m_strCheckCompatibility},
                           {"date1904", &m_strDate1904},
                           {"defaultThemeVersion", &m_strDefaultThemeVersion},
                           {"filterPrivacy", &m_strFilterPrivacy},
                           {"hidePivotFieldList", &m_strHidePivotFieldList},
                           {"promptedSolutions", &m_strPromptedSolutions},
                           {"publishItems", &m_strPublishItems},
                           {"saveExternalLinkValues", &m_strSaveExternalLinkValues},
                           {"showBorderUnselectedTables", &m_strShowBorderUnselectedTables},
                           {"showInkAnnotation", &m_strShowInkAnnotation},
                           {"showObjects", &m_strShowObjects},
                           {"showPivotChartFilter", &m_strShowPivotChartFilter},
                           {"updateLinks", &m_strUpdateLinks},
                           {"vbName", &m_strVbName}}) != 1) {
    return 0;
  }
  return CarryChildren(*this, node);
}

CT_calcPr::CT_calcPr(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_calcPr::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node,
                          {{"calcCompleted", &m_strCalcCompleted},
                           {"calcId", &m_strCalcId},
                           {"calcMode", &m_strCalcMode},
                           {"calcOnSave", &m_strCalcOnSave},
                           {"concurrentCalc", &m_strConcurrentCalc},
                           {"concurrentManualCount", &m_strConcurrentManualCount},
                           {"fullCalcOnLoad", &m_strFullCalcOnLoad},
                           {"fullPrecision", &m_strFullPrecision},
                           {"iterate", &m_strIterate},
                           {"iterateCount", &m_strIterateCount},
                           {"iterateDelta", &m_strIterateDelta},
                           {"refMode", &m_strRefMode}}) != 1) {
    return 0;
  }
  return CarryChildren(*this, node);
}

CT_workbookView::CT_workbookView(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_workbookView::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node,
                          {{"activeTab", &m_strActiveTab},
                           {"autoFilterDateGrouping", &m_strAutoFilterDateGrouping},
                           {"firstSheet", &m_strFirstSheet},
                           {"minimized", &m_strMinimized},
                           {"showHorizontalScroll", &m_strShowHorizontalScroll},
                           {"showSheetTabs", &m_strShowSheetTabs},
                           {"showVerticalScroll", &m_strShowVerticalScroll},
                           {"tabRatio", &m_strTabRatio},
                           {"visibility", &m_strVisibility},
                           {"windowHeight", &m_strWindowHeight},
                           {"windowWidth", &m_strWindowWidth},
                           {"xWindow", &m_strXWindow},
                           {"yWindow", &m_strYWindow}}) != 1) {
    return 0;
  }
  // An extension list of the view survives a rewrite of "bookViews".
  return CarryChildren(*this, node);
}

// --- bookViews ------------------------------------------------------------------------

CT_bookViews::CT_bookViews(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_bookViews::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The list of known attributes is empty because no member here is bound to one. The call still
  // has to return 1 before the views are read.
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    if (*child.Name() == "workbookView") {
      InsertMainChild(std::make_unique<CT_workbookView>(&child, this), -1);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

CT_workbookView* CT_bookViews::GetWorkbookView(int32_t index) const {
  // Unchecked cast, valid as long as the main children are all CT_workbookView, which is what
  // GetElementData inserts.
  return static_cast<CT_workbookView*>(GetMainChild(index));
}

// --- sheets ---------------------------------------------------------------------------

CT_sheet::CT_sheet(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheet::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  int32_t result = ReadKnownAttributes(*this, node,
                                       {{"name", &m_strName},
                                        {"sheetId", &m_strSheetId},
                                        {"state", &m_strState},
                                        {"type", &m_strType},
                                        {"r:id", &m_strRid}});
  // Derives the number from the text, and tells a missing attribute from an unusable one. Without
  // "sheetId" it is -1; text that is empty or does not start with a digit, such as "-3" or "abc",
  // gives 0; otherwise LenientInt converts it. This must follow ReadKnownAttributes, which fills
  // the text, and comes before the result test so that the number is set even when the read fails.
  if (FindAttribute("sheetId")) {
    const bool digit = !m_strSheetId.empty() && m_strSheetId[0] >= '0' && m_strSheetId[0] <= '9';
    m_nSheetNo = digit ? LenientInt(m_strSheetId) : 0;
  } else {
    m_nSheetNo = -1;
  }
  if (result != 1) return 0;
  return CarryChildren(*this, node);
}

CT_sheets::CT_sheets(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheets::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The schema gives "sheets" no attributes; whatever stands there
  // (namespace declarations) is carried rather than lost at a rewrite.
  int32_t result = ReadKnownAttributes(*this, node, {});
  if (result == 1) {
    result = ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
      if (*child.Name() == "sheet") {
        InsertMainChild(std::make_unique<CT_sheet>(&child, this), -1);
      } else {
        AddChild(&child, nullptr, -1, 0);
      }
    });
  }
  // Recomputed from the entries just read, and also when reading failed. Starting from 0 means
  // that entries numbered -1 or 0 never lower it: sheets numbered 1, 5 and 3 give 5, and an empty
  // list gives 0.
  m_nMaxSheetId = 0;
  for (int32_t i = 0; i < GetSheetCount(); ++i) {
    if (GetSheet(i)->m_nSheetNo > m_nMaxSheetId) m_nMaxSheetId = GetSheet(i)->m_nSheetNo;
  }
  return result;
}

CT_sheet* CT_sheets::GetSheet(int32_t index) const { return static_cast<CT_sheet*>(GetMainChild(index)); }

// Looks up a sheet by its relationship id among the main children, so entries still waiting in
// m_arrPending are not found. If two entries share an id, the first wins. The position is written
// only on success; on a null result the caller's variable keeps its old value.
CT_sheet* CT_sheets::FindSheet(std::string_view rid, int32_t* position) const {
  for (int32_t i = 0; i < GetSheetCount(); ++i) {
    CT_sheet* sheet = GetSheet(i);
    // Without this test an entry that has no "r:id" and an empty m_strRid would match an empty id.
    if (!sheet->FindAttribute("r:id")) continue;
    if (sheet->m_strRid == rid) {
      if (position) *position = i;
      return sheet;
    }
  }
  return nullptr;
}

// Creates an empty entry whose five attributes are bound to its members, for the caller to fill in
// through the returned pointer. A nonzero append puts it last among the sheets; zero parks it in
// m_arrPending, where GetSheet and FindSheet do not see it until InsertSheet is called. The list
// keeps ownership in both cases, so the caller must not delete the entry.
CT_sheet* CT_sheets::AddSheet(int32_t append) {
  auto entry = std::make_unique<CT_sheet>();
  entry->SetParent(this, "sheet");
  entry->AddAttribute("name", "", &entry->m_strName, 0, -1);
  entry->AddAttribute("sheetId", "", &entry->m_strSheetId, 0, -1);
  entry->AddAttribute("state", "", &entry->m_strState, 0, -1);
  entry->AddAttribute("type", "", &entry->m_strType, 0, -1);
  entry->AddAttribute("r:id", "", &entry->m_strRid, 0, -1);
  // Taken before the move, since the unique_ptr is empty afterwards.
  CT_sheet* raw = entry.get();
  if (append != 0) InsertMainChild(std::move(entry), -1);
  else m_arrPending.push_back(std::move(entry));
  SetModify();
  return raw;
}

// Moves a parked entry to its place among the sheets and returns the index InsertMainChild
// reports. The entry must come from AddSheet with append 0. One that is not parked, including one
// already inserted, gives -1 and changes nothing.
int32_t CT_sheets::InsertSheet(CT_sheet* entry, int32_t position) {
  for (auto it = m_arrPending.begin(); it != m_arrPending.end(); ++it) {
    if (it->get() != entry) continue;
    // Ownership has to leave the vector before the erase, which would otherwise destroy the entry.
    // The erase also invalidates the iterator, so the function returns from inside the loop
    // instead of continuing it.
    std::unique_ptr<CT_sheet> owned = std::move(*it);
    m_arrPending.erase(it);
    const int32_t index = InsertMainChild(std::move(owned), position);
    SetModify();
    return index;
  }
  return -1;
}

// --- workbook -------------------------------------------------------------------------

CT_workbook::CT_workbook(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_workbook::~CT_workbook() {
  // The typed children die with their slots in the base destructor.
  m_pRelationships.reset();
}

int32_t CT_workbook::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadKnownAttributes(*this, node, {{"name", &m_strName}, {"conformance", &m_strConformance}})) return 0;
  // Each typed child is taken from its first occurrence; a repeated one is
  // carried generically.
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    if (name == "sheets" && !m_pSheets) {
      // The argument is built first, so the whole "sheets" subtree is read before AddTypedChild
      // attaches it. During that time the child holds a parent pointer to a workbook that is still
      // being constructed and must not rely on its other children.
      m_pSheets = AddTypedChild(&child, std::make_unique<CT_sheets>(&child, this));
    } else if (name == "bookViews" && !m_pBookViews) {
      m_pBookViews = AddTypedChild(&child, std::make_unique<CT_bookViews>(&child, this));
    } else if (name == "calcPr" && !m_pCalcPr) {
      m_pCalcPr = AddTypedChild(&child, std::make_unique<CT_calcPr>(&child, this));
    } else if (name == "definedNames" && !m_pDefinedNames) {
      m_pDefinedNames = AddTypedChild(&child, std::make_unique<CT_definedNames>(&child, this));
    } else if (name == "workbookPr" && !m_pWorkbookPr) {
      m_pWorkbookPr = AddTypedChild(&child, std::make_unique<CT_workbookPr>(&child, this));
    } else if (name == "fileVersion" && !m_pFileVersion) {
      m_pFileVersion = AddTypedChild(&child, std::make_unique<CT_fileVersion>(&child, this));
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

// Returns the existing list, or creates an empty one in its schema position, so calling it again
// is harmless and yields the same object.
CT_definedNames* CT_workbook::CreateDefinedNames() {
  if (m_pDefinedNames) return m_pDefinedNames;
  auto names = std::make_unique<CT_definedNames>();
  names->SetParent(this, "definedNames");
  const int32_t rank = ChildRank("definedNames");
  int32_t position = -1;
  for (int32_t i = 0; i < GetChildSlotCount(); ++i) {
    // Stops at the first slot that ranks after "definedNames" (8). With slots "workbookPr" (2),
    // "sheets" (5) and "calcPr" (9), the position becomes 2, just before "calcPr". Children the
    // schema does not list rank -1 and never stop the search. If no slot ranks higher, the
    // position stays -1.
    if (ChildRank(GetSlotElement(i)->GetName()) > rank) {
      position = i;
      break;
    }
  }
  m_pDefinedNames = AddTypedChild(nullptr, std::move(names), position, 0);
  return m_pDefinedNames;
}

// Writes the modified children among these four into the current document element and returns 1,
// or 0 at the first failure. Children handled before a failure stay written, as nothing is rolled
// back. The workbook's own attributes, m_pWorkbookPr and m_pFileVersion are not written here, so a
// change to them needs another path.
int32_t CT_workbook::SaveModifiedChildren(const DOMPARAM_t* param) {
  if (!param || !param->pDocument || !param->elemCurrent) return 0;
  CXlsxBase* const children[] = {m_pSheets, m_pDefinedNames, m_pBookViews, m_pCalcPr};
  for (CXlsxBase* child : children) {
    if (!child || !child->IsModified()) continue;
    const std::string name = child->GetName();
    CXlsxNodeList list(param->pDocument, param->elemCurrent);
    if (child == m_pDefinedNames) {
      // Must come before the count is read, so that the choice between writing and removing rests
      // on the state this call leaves behind.
      m_pDefinedNames->FlashDefinedNames();
      if (m_pDefinedNames->GetDefinedNameCount() == 0) {
        // An empty list is taken out of the document instead of being written as an empty element.
        // The result is ignored, so a list that was never in the document does not make the save
        // fail.
        list.RemoveChild(std::string_view(name));
        continue;
      }
    }
    // The new element is filled completely before it touches the existing one, so a failure in
    // SetElementData leaves the old element in place.
    CXlsxElement element;
    if (element.CreateFromParam(param, name) != kDomOk) return 0;
    if (child->SetElementData(param, &element) == 0) return 0;
    if (list.ReplaceChild(name, element) == kDomOk) continue;
    // Not in the document (a list made while the book was open, or one an
    // earlier save removed): before the first child the schema puts after it.
    const int32_t rank = ChildRank(name);
    std::optional<std::string> before;
    for (int32_t i = 0; list.GetItem(i, 0) == kDomOk; ++i) {
      const CXlsxNode& n = list.Current();
      // Text and comment nodes are passed over, as are elements ranked -1. For "definedNames" (8)
      // in a document holding "sheets" (5), "calcPr" (9) and "extLst" (18), the search stops at
      // "calcPr".
      if (n.IsElement() && ChildRank(*n.Name()) > rank) {
        before = *n.Name();
        break;
      }
    }
    // The anchor is a view into the string held by before, so that string has to live until the
    // insert is done. With no later sibling found, the anchor stays empty.
    std::optional<std::string_view> anchor;
    if (before) anchor = std::string_view(*before);
    if (list.InsertChildAfter(element, anchor, 0) != kDomOk) return 0;
  }
  return 1;
}

}  // namespace Tabulo
