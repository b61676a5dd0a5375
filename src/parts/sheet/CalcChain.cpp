// The calculation chain: reading, the sorted index, adding and removing
// entries by cell, and the sorted write.
#include "parts/sheet/CalcChain.h"

#include <algorithm>

#include "framework/CellAddress.h"
#include "framework/Cells.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

// Reads, edits and writes the chain entries in order of sheet id, then row, then column. The
// constructors fill the main child list as read; the first SetCell, or a modified write, runs
// BuildIndex, which resolves sheet ids and sorts pointers to the entries. SetCell then updates the
// index at once but leaves removed entries flagged in the main list, so that stored positions stay
// valid. SetElementData frees those, renumbers the rest and refills the index to match.
int32_t CompareEntries(const C2_c& a, const C2_c& b) {
  if (a.m_nSheetId != b.m_nSheetId) return a.m_nSheetId < b.m_nSheetId ? -1 : 1;
  if (a.m_nRow != b.m_nRow) return a.m_nRow < b.m_nRow ? -1 : 1;
  if (a.m_nCol != b.m_nCol) return a.m_nCol < b.m_nCol ? -1 : 1;
  return 0;
}

}  // namespace

// --- C2_c ---------------------------------------------------------------------------

C2_c::C2_c(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t C2_c::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  CXlsxAttributeList attrs(node->Node());
  int32_t result = 1;
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) {
      result = 0;
      break;
    }
    const std::string& name = attrs.Current().Name();
    const std::string& value = attrs.Current().Value();
    if (name == "r") BindAttribute(name, value, m_strR);
    else if (name == "s") BindAttribute(name, value, m_strS);
    else if (name == "a") BindAttribute(name, value, m_strA);
    else if (name == "i") BindAttribute(name, value, m_strI);
    else if (name == "l") BindAttribute(name, value, m_strL);
    else if (name == "t") BindAttribute(name, value, m_strT);
    else AddAttribute(name, value);
  }
  int32_t x = 0;
  int32_t y = 0;
  // A missing or unreadable reference leaves row and column at their initial 0; the entry itself
  // is kept.
  if (!m_strR.empty() && A1toXY(m_strR, x, y) && x >= 0 && y >= 0) {
    m_nCol = x;
    m_nRow = y;
  }
  // 0 stands for "no sheet id given"; BuildIndex replaces it with the id carried from an earlier
  // entry.
  m_nSheetId = m_strI.empty() ? 0 : LenientInt(m_strI);
  return result;
}

// --- CT_calcChain ---------------------------------------------------------------------

CT_calcChain::CT_calcChain(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_calcChain::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    AddAttribute(attrs.Current().Name(), attrs.Current().Value());
  }
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) return 0;
    const CXlsxNode& child = children.Current();
    if (!child.IsElement()) continue;
    // Only C2_c objects may enter m_arrMain, because BuildIndex and SetElementData cast its
    // members without a check.
    if (*child.Name() == "c") m_arrMain.push_back(std::make_unique<C2_c>(&child, this));
    else AddChild(&child, nullptr, -1, 0);
  }
  return 1;
}

int32_t CT_calcChain::Compare(const CSortArray* entry, const CSortArray* key) const {
  return CompareEntries(*static_cast<const C2_c*>(entry), *static_cast<const C2_c*>(key));
}

void CT_calcChain::BuildIndex() {
  m_arrIndex.clear();
  m_arrIndex.reserve(m_arrMain.size());
  int32_t carried = 0;
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    auto* entry = static_cast<C2_c*>(m_arrMain[i].get());
    entry->m_nPosition = static_cast<int32_t>(i);
    // Ids read as 1, 0, 2, 0 become 1, 1, 2, 2. The carry runs before the deleted test, so a
    // flagged entry still passes its id on. Entries ahead of the first id stay at 0, which SetCell
    // cannot match because it refuses ids below 1.
    if (entry->m_nSheetId != 0) carried = entry->m_nSheetId;
    entry->m_nSheetId = carried;
    if (!entry->m_bDeleted) m_arrIndex.push_back(entry);
  }
  // One stable sort: equal entries keep the order they were read in.
  std::stable_sort(m_arrIndex.begin(), m_arrIndex.end(),
                   [](const C2_c* a, const C2_c* b) { return CompareEntries(*a, *b) < 0; });
  m_bIndexBuilt = 1;
}

int32_t CT_calcChain::SetCell(int32_t x, int32_t y, int32_t sheetId, int32_t deleteFlag, CT_c* cell) {
  const int32_t n = GetMainChildCount();
  if (!m_bIndexBuilt) BuildIndex();
  if (sheetId < 1) return -1;
  C2_c key;
  key.m_nSheetId = sheetId;
  key.m_nRow = y;
  key.m_nCol = x;
  int32_t found = Search(&key, 0, m_arrIndex);
  if (found >= 0) {
    C2_c* entry = m_arrIndex[static_cast<size_t>(found)];
    // The object stays in m_arrMain until the next write: erasing it there would shift the later
    // entries away from their m_nPosition. With its pointer gone from the index, setting the same
    // cell again makes a fresh entry.
    if (deleteFlag) {
      entry->m_bDeleted = 1;
      entry->m_nPosition = -1;
      m_arrIndex.erase(m_arrIndex.begin() + found);
      SetModify();
    }
    if (cell) entry->m_pCell = cell;
    return entry->m_nPosition;
  }
  if (deleteFlag) return -1;
  auto entry = std::make_unique<C2_c>();
  entry->SetParent(this, "c");
  entry->m_nCol = x;
  entry->m_nRow = y;
  entry->m_nSheetId = sheetId;
  entry->m_strR = CCells(x, y, 3).Text();
  entry->m_strI = IntToText(sheetId);
  entry->m_nPosition = n;
  // The attributes are bound to the addresses of the members; the entry lives on the heap, so
  // moving the unique_ptr into the list keeps them valid.
  entry->AddAttribute("r", entry->m_strR, &entry->m_strR);
  entry->AddAttribute("i", entry->m_strI, &entry->m_strI);
  entry->m_pCell = cell;
  C2_c* raw = entry.get();
  m_arrMain.push_back(std::move(entry));
  InsertSorted(raw, m_arrIndex);
  SetModify();
  return n;
}

int32_t CT_calcChain::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!m_bModified) return 1;
  if (!param || !param->elemCurrent) return 0;
  // Needed when the part was marked modified without SetCell: entries read without "i" would
  // otherwise sort under sheet 0.
  if (!m_bIndexBuilt) BuildIndex();
  // Deleted entries die; the rest are put into index order.
  std::vector<std::unique_ptr<CXlsxBase>> live;
  live.reserve(m_arrIndex.size());
  for (auto& child : m_arrMain) {
    if (static_cast<C2_c*>(child.get())->m_bDeleted) child.reset();
    else live.push_back(std::move(child));
  }
  m_arrMain.clear();
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    return CompareEntries(*static_cast<const C2_c*>(a.get()), *static_cast<const C2_c*>(b.get())) < 0;
  });
  m_arrMain = std::move(live);
  m_arrIndex.clear();
  int32_t previous = 0;
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    auto* entry = static_cast<C2_c*>(m_arrMain[i].get());
    entry->m_nPosition = static_cast<int32_t>(i);
    m_arrIndex.push_back(entry);
    // With sheet ids 1, 1, 2 the entries get "1", nothing and "2". The attribute is added here
    // because an entry read without "i" may now head its sheet's run.
    if (entry->m_nSheetId != previous) {
      entry->m_strI = IntToText(entry->m_nSheetId);
      entry->AddAttribute("i", entry->m_strI, &entry->m_strI, 1);
    } else {
      entry->m_strI.clear();
    }
    previous = entry->m_nSheetId;
    entry->m_strS.clear();
  }
  // The old elements must go before the base class writes the entries, or the document would hold
  // both sets.
  CXlsxNodeList children(param->pDocument, param->elemCurrent);
  children.RemoveChild(std::nullopt);
  return CXlsxBase::SetElementData(param, target);
}

}  // namespace Tabulo
