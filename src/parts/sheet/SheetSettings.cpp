/*
 * Turns the view, format, column, merge and page-break elements of an XLSX worksheet into typed
 * objects and keeps their attribute text in step with edits. A constructor given a node links the
 * parent and then calls GetElementData, which binds known attributes to string members, derives
 * integer indexes where lookups need them, and builds the children. Containers share one reading
 * routine, so their entries become main children, which are what the count attributes are computed
 * from. Their Compare methods work on the derived integers, not on the text, so entries must be
 * read before they can be matched.
 */
#include "parts/sheet/SheetSettings.h"

#include <limits>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- reading helpers --------------------------------------------------------------

namespace {

// Reads a container: its own known attributes (others dropped when
// keepOthers is false), then each child named entryName becomes an Entry main
// child in document order and every other element child a generic slot.
template <class Entry>
int32_t ReadContainer(CXlsxBase& container, const CXlsxNode* node, std::span<const CKnownAttribute> known,
                      bool keepOthers, std::string_view entryName) {
  container.SetNameFromNode(node);
  // Any result other than 1 stops here, so the container keeps its name but gets no children, and
  // the caller sees 0.
  if (ReadKnownAttributes(container, node, known, keepOthers) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    if (*child.Name() == entryName)
      container.InsertMainChild(std::make_unique<Entry>(&child, &container), -1);
    else
      container.AddChild(&child, nullptr, -1, 0);
  });
}

// A 1-based column number of "min" or "max" as 0-based (0 when absent).
int32_t ZeroBasedColumn(const std::optional<std::string>& text) {
  if (!text) return 0;
  // The subtraction runs in 64 bits because the 32-bit minimum minus one would overflow; the next
  // line clamps that case back to the minimum. Text "1" gives 0, the same as an absent attribute,
  // and "0" gives -1.
  const int64_t value = static_cast<int64_t>(LenientInt(*text)) - 1;
  return value < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                     : static_cast<int32_t>(value);
}

int32_t Sign(int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Refreshes a count attribute to the number of main children, binding it
// when the element did not have it yet.
void RefreshCount(CXlsxBase& element, std::string_view name, std::optional<std::string>& member) {
  // Generic slots made for unrecognised children are not main children, so they do not add to the
  // number written.
  SetBoundAttribute(element, name, member, IntToText(element.GetMainChildCount()));
}

}  // namespace

// --- CT_dimension -------------------------------------------------------------------

CT_dimension::CT_dimension(const CXlsxNode* node, CXlsxBase* parent) {
  // The parent is set before reading so that the chain upwards is already in place while
  // descendants are constructed. GetElementData is called from a constructor, so this class's own
  // version runs, even if a derived class overrides it.
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_dimension::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"ref", &m_strRef}};
  if (ReadKnownAttributes(*this, node, known) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

// --- CT_selection -------------------------------------------------------------------

CT_selection::CT_selection(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_selection::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"activeCell", &m_strActiveCell}, {"sqref", &m_strSqref}};
  // The reader's result is passed through as it is, whereas the elements that read children turn
  // anything but 1 into 0.
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

// --- CT_sheetView -------------------------------------------------------------------

CT_sheetView::CT_sheetView(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheetView::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // Only these three attributes are bound on reading. The members for showGridLines, zoomScale and
  // zoomScaleNormal stay unset until their setters bind them, so they cannot be used to learn what
  // the file said.
  const CKnownAttribute known[] = {
      {"showZeros", &m_strShowZeros}, {"tabSelected", &m_strTabSelected}, {"workbookViewId", &m_strWorkbookViewId}};
  if (ReadKnownAttributes(*this, node, known) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    // A view may hold several selection elements, one per pane. Each is added as a child, but
    // m_pSelection is overwritten each time and ends up referring to the last one in document
    // order.
    if (*child.Name() == "selection")
      m_pSelection = AddTypedChild(&child, std::make_unique<CT_selection>(&child, this));
    else
      AddChild(&child, nullptr, -1, 0);
  });
}

bool CT_sheetView::TabSelected() const { return XsdBoolOr(m_strTabSelected, false); }

bool CT_sheetView::ShowGridLines() const {
  // Held unbound as read until set: the entry has the current text either way.
  const CXlsxBaseAttr* entry = FindAttribute("showGridLines");
  return entry ? XsdBoolOr(entry->CurrentValue(), true) : true;
}

bool CT_sheetView::ShowZeros() const { return XsdBoolOr(m_strShowZeros, true); }

// Marks the element modified on each call, even when the new value equals the old one.
void CT_sheetView::SetTabSelected(std::optional<std::string> value) {
  SetBoundAttribute(*this, "tabSelected", m_strTabSelected, std::move(value));
  SetModify();
}

void CT_sheetView::SetShowGridLines(std::optional<std::string> value) {
  // Binding by name is what lets ShowGridLines see the new value, since it looks up the attribute
  // entry and not the member.
  SetBoundAttribute(*this, "showGridLines", m_strShowGridLines, std::move(value));
  SetModify();
}

void CT_sheetView::SetZoomScale(std::optional<std::string> value) {
  SetBoundAttribute(*this, "zoomScale", m_strZoomScale, std::move(value));
  SetModify();
}

// Independent of SetZoomScale: neither setter touches the other's attribute, so a caller that
// wants both changed must call both.
void CT_sheetView::SetZoomScaleNormal(std::optional<std::string> value) {
  SetBoundAttribute(*this, "zoomScaleNormal", m_strZoomScaleNormal, std::move(value));
  SetModify();
}

// --- CT_sheetViews -------------------------------------------------------------------

CT_sheetViews::CT_sheetViews(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheetViews::GetElementData(const CXlsxNode* node) {
  // With an empty table and false for keepOthers, attributes found on the container element itself
  // are dropped; only its children are kept.
  return ReadContainer<CT_sheetView>(*this, node, {}, false, "sheetView");
}

// The cast gives null when there is no first child or when it is not a CT_sheetView, so callers
// must check the result.
CT_sheetView* CT_sheetViews::FirstView() const { return dynamic_cast<CT_sheetView*>(GetFirstChild()); }

// --- CT_sheetFormatPr -------------------------------------------------------------------

CT_sheetFormatPr::CT_sheetFormatPr(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheetFormatPr::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {
      {"baseColWidth", &m_strBaseColWidth},       {"customHeight", &m_strCustomHeight},
      {"defaultColWidth", &m_strDefaultColWidth}, {"defaultRowHeight", &m_strDefaultRowHeight},
      {"outlineLevelCol", &m_strOutlineLevelCol}, {"outlineLevelRow", &m_strOutlineLevelRow},
      {"thickBottom", &m_strThickBottom},         {"thickTop", &m_strThickTop},
      {"zeroHeight", &m_strZeroHeight}};
  if (ReadKnownAttributes(*this, node, known) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

bool CT_sheetFormatPr::ZeroHeight() const { return XsdBoolOr(m_strZeroHeight, false); }
bool CT_sheetFormatPr::CustomHeight() const { return XsdBoolOr(m_strCustomHeight, false); }

// --- CT_col -------------------------------------------------------------------

CT_col::CT_col() { SetName("col"); }

CT_col::CT_col(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_col::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {
      {"bestFit", &m_strBestFit},           {"collapsed", &m_strCollapsed}, {"customWidth", &m_strCustomWidth},
      {"hidden", &m_strHidden},             {"max", &m_strMax},             {"min", &m_strMin},
      {"outlineLevel", &m_strOutlineLevel}, {"phonetic", &m_strPhonetic},   {"style", &m_strStyle},
      {"width", &m_strWidth}};
  // The result is held back so that both column bounds are derived even when attribute reading
  // fails; only then does the method return 0.
  int32_t result = ReadKnownAttributes(*this, node, known);
  // The file counts columns from 1 and the members from 0, both ends inclusive: min="3" max="5"
  // becomes 2 to 4.
  m_nFirstCol = ZeroBasedColumn(m_strMin);
  m_nLastCol = ZeroBasedColumn(m_strMax);
  if (result != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

// --- CT_cols -------------------------------------------------------------------

CT_cols::CT_cols() {
  SetName("cols");
  // The schema requires at least one col inside cols. Neither constructor delegates to the other,
  // so each has to set this flag itself.
  SetWriteFlags(kWriteOmitWhenEmpty);
}

CT_cols::CT_cols(const CXlsxNode* node, CXlsxBase* parent) {
  SetWriteFlags(kWriteOmitWhenEmpty);
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_cols::GetElementData(const CXlsxNode* node) {
  return ReadContainer<CT_col>(*this, node, {}, false, "col");
}

// Tests whether the entry's range holds the key's first column; the key's last column is ignored.
// For an entry covering 2 to 4, a key starting at 3 gives 0, at 5 gives -1 and at 1 gives 1.
// Argument order matters, because swapping entry and key can change the answer by more than its
// sign.
int32_t CT_cols::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* e = dynamic_cast<const CT_col*>(entry);
  const auto* k = dynamic_cast<const CT_col*>(key);
  // A null or differently typed argument compares as equal.
  if (!e || !k) return 0;
  if (e->m_nLastCol < k->m_nFirstCol) return -1;
  if (e->m_nFirstCol > k->m_nFirstCol) return 1;
  return 0;
}

// --- CColumnKey -------------------------------------------------------------------

void CColumnKey::Init() {
  // Zero is a real column and a real style index, so -1 stands for "not set" in these fields.
  m_nFirstCol = -1;
  m_nLastCol = -1;
  m_nStyle = -1;
  m_dblWidth = -1.0;
  m_nClearOnly = 0;
}

// --- CT_mergeCell -------------------------------------------------------------------

CT_mergeCell::CT_mergeCell() { SetName("mergeCell"); }

CT_mergeCell::CT_mergeCell(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_mergeCell::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"ref", &m_strRef}};
  int32_t result = ReadKnownAttributes(*this, node, known);
  // Runs whatever the reader returned, so the indexes are always assigned. A malformed ref does
  // not show in the return value, only in m_nFirstCol being -1.
  ParseRangeRef();
  return result;  // the schema gives no children
}

int32_t CT_mergeCell::ParseRangeRef() {
  m_nFirstCol = m_nFirstRow = m_nLastCol = m_nLastRow = -1;
  if (m_strRef && A1RangetoXY(*m_strRef, m_nFirstCol, m_nFirstRow, m_nLastCol, m_nLastRow)) return 1;
  // The parser may have written some outputs before failing, so this restores the one field that
  // marks the range as invalid. After a failure test m_nFirstCol, not the other three.
  m_nFirstCol = -1;
  return 0;
}

// --- CT_mergeCells -------------------------------------------------------------------

CT_mergeCells::CT_mergeCells() {
  SetName("mergeCells");
  SetWriteFlags(kWriteOmitWhenEmpty);
}

CT_mergeCells::CT_mergeCells(const CXlsxNode* node, CXlsxBase* parent) {
  SetWriteFlags(kWriteOmitWhenEmpty);
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_mergeCells::GetElementData(const CXlsxNode* node) {
  const CKnownAttribute known[] = {{"count", &m_strCount}};
  // Unlike cols, this container keeps attributes it does not know.
  return ReadContainer<CT_mergeCell>(*this, node, known, true, "mergeCell");
}

int32_t CT_mergeCells::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // The count is recomputed only after a modification, so an untouched element keeps the text it
  // was read with, even if that disagrees with its children. This comes before the null check, so
  // a call with a null param still brings the count up to date, and before the base call so that
  // it works with the new value.
  if (IsModified()) RefreshCount(*this, "count", m_strCount);
  if (!param) return 1;
  return CXlsxBase::SetElementData(param, target);
}

// Returns 0 when the entry's range holds the key's top-left cell, deciding by rows first and by
// columns only when the rows match. For an entry with rows 1 to 3 and columns 1 to 2, a key
// starting at row 2, column 2 gives 0; row 2, column 5 gives -1; row 0 gives 1 whatever the
// column.
int32_t CT_mergeCells::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* e = dynamic_cast<const CT_mergeCell*>(entry);
  const auto* k = dynamic_cast<const CT_mergeCell*>(key);
  if (!e || !k) return 0;
  if (e->m_nLastRow < k->m_nFirstRow) return -1;
  if (e->m_nFirstRow > k->m_nFirstRow) return 1;
  if (e->m_nLastCol < k->m_nFirstCol) return -1;
  if (e->m_nFirstCol > k->m_nFirstCol) return 1;
  return 0;
}

// --- CT_brk -------------------------------------------------------------------

CT_brk::CT_brk() { SetName("brk"); }

CT_brk::CT_brk(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_brk::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {
      {"id", &m_strId}, {"man", &m_strMan}, {"max", &m_strMax}, {"min", &m_strMin}, {"pt", &m_strPt}};
  int32_t result = ReadKnownAttributes(*this, node, known);
  // The id is used as written, without the shift by one that columns get. A break with no id takes
  // 0 and so compares equal to one whose id is 0.
  m_nId = m_strId ? LenientInt(*m_strId) : 0;
  return result;  // the schema gives no children
}

// --- CT_colBreaks -------------------------------------------------------------------

CT_colBreaks::CT_colBreaks(int32_t rowBreaks) : m_nRowBreaks(rowBreaks != 0 ? 1 : 0) {
  // One class serves both elements, and the flag, reduced to 0 or 1 above, picks the name.
  SetName(m_nRowBreaks ? "rowBreaks" : "colBreaks");
  SetWriteFlags(kWriteOmitWhenEmpty);
}

CT_colBreaks::CT_colBreaks(const CXlsxNode* node, CXlsxBase* parent) {
  SetWriteFlags(kWriteOmitWhenEmpty);
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_colBreaks::GetElementData(const CXlsxNode* node) {
  const CKnownAttribute known[] = {{"count", &m_strCount}, {"manualBreakCount", &m_strManualBreakCount}};
  return ReadContainer<CT_brk>(*this, node, known, true, "brk");
}

int32_t CT_colBreaks::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // As with merged cells, the attributes are refreshed only after a modification and before the
  // null check.
  if (IsModified()) {
    RefreshCount(*this, "count", m_strCount);
    RefreshCount(*this, "manualBreakCount", m_strManualBreakCount);
  }
  if (!param) return 1;
  return CXlsxBase::SetElementData(param, target);
}

int32_t CT_colBreaks::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* e = dynamic_cast<const CT_brk*>(entry);
  const auto* k = dynamic_cast<const CT_brk*>(key);
  if (!e || !k) return 0;
  // Breaks are points, not ranges, so only equal ids give 0: 5 against 8 gives -1. Widening to 64
  // bits keeps the difference from overflowing, as 2147483647 minus -1 would in 32 bits, which
  // would flip the order.
  return Sign(static_cast<int64_t>(e->m_nId) - k->m_nId);
}

}  // namespace Tabulo
