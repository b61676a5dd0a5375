#include "parts/book/StyleSheet.h"

#include "framework/ElementReading.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"
#include "package/XlsxZip.h"
#include "parts/book/BuiltinNumFmt.h"

namespace Tabulo {

namespace {

// The next free number above `highest`, at least `first`; -1 when none is
// left.
int32_t NextNumber(int32_t highest, int32_t first) {
  if (highest < first) return first;
  if (highest == std::numeric_limits<int32_t>::max()) return -1;
  return highest + 1;
}

}  // namespace

// --- CXlsxStyleList --------------------------------------------------------------------

CXlsxStyleList::CXlsxStyleList(std::string_view recordName, bool counting)
    : m_strRecordName(recordName), m_bCounting(counting) {
  InitMembers();
}

int32_t CXlsxStyleList::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    if (a.Name() == "count") BindStyleAttribute(*this, a.Name(), a.Value(), m_strCount);
    else if (!BindExtraAttribute(a)) AddAttribute(a.Name(), a.Value());
  }
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    if (*c.Name() == m_strRecordName) InsertMainChild(MakeRecord(&c), -1);
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

int32_t CXlsxStyleList::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (m_bCounting && IsModified()) m_strCount = IntToText(GetMainChildCount());
  return CXlsxBase::SetElementData(param, target);
}

void CXlsxStyleList::UpdateLookupIndex() {
  if (m_arrIndex.size() == m_arrMain.size()) return;
  m_arrIndex.clear();
  m_arrIndex.reserve(m_arrMain.size());
  std::vector<CXlsxBase*> ordered;
  ordered.reserve(m_arrMain.size());
  for (size_t p = 0; p < m_arrMain.size(); ++p) {
    CXlsxBase* record = m_arrMain[p].get();
    IndexRecord(record, static_cast<int32_t>(p));
    if (IsUnordered(record)) m_arrIndex.push_back(record);
    else ordered.push_back(record);
  }
  // A record that compares after everything is inserted at the front, so
  // the later ones end up before the earlier ones.
  std::reverse(m_arrIndex.begin(), m_arrIndex.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [this](const CXlsxBase* a, const CXlsxBase* b) { return Compare(a, b) < 0; });
  m_arrIndex.insert(m_arrIndex.end(), ordered.begin(), ordered.end());
}

int32_t CXlsxStyleList::AppendRecord(std::unique_ptr<CXlsxBase> record) {
  const int32_t position = GetMainChildCount();
  CXlsxBase* raw = record.get();
  SetModify();
  InsertMainChild(std::move(record), -1);
  InsertMainChildSorted(raw, m_arrIndex);
  return position;
}

CXlsxBase* CXlsxStyleList::FindInIndex(const CXlsxBase* probe) const {
  const int32_t at = SearchMainChild(probe, 0, m_arrIndex);
  return at >= 0 ? m_arrIndex[static_cast<size_t>(at)] : nullptr;
}

// --- CT_numFmts ----------------------------------------------------------------------------

CT_numFmts::CT_numFmts() : CXlsxKeyedList("numFmt", true) {}

CT_numFmts::CT_numFmts(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("numFmt", true) {
  SetParent(parent);
  GetElementData(node);
}

void CT_numFmts::IndexRecord(CXlsxBase* record, int32_t position) {
  CXlsxKeyedList::IndexRecord(record, position);
  m_nMaxNumFmtId = std::max(m_nMaxNumFmtId, static_cast<CT_numFmt*>(record)->GetNumFmtKey().numFmtId);
}

int32_t CT_numFmts::GetNumFmtId(const CNumFmtKey* key) {
  UpdateLookupIndex();
  if (!key) return -1;
  auto findId = [this](int32_t id) {
    CNumFmtKey k;
    k.numFmtId = id;
    return FindRecord(k);
  };
  if (key->numFmtId > 0) {
    if (CT_numFmt* found = findId(key->numFmtId)) return found->GetPosition();
    if (key->numFmtId <= kBuiltinNumFmtMaxId) return -1;
  }
  if (key->formatCode.empty()) return -1;
  for (const auto& record : m_arrMain) {
    auto* numFmt = static_cast<CT_numFmt*>(record.get());
    if (numFmt->GetFormatCode() && *numFmt->GetFormatCode() == key->formatCode) return numFmt->GetPosition();
  }
  // The built-in id of the code, unless the list already gives that id
  // another code; then the custom numbering.
  int32_t id = GetBuiltinNumFmtId(key->formatCode);
  if (id > 0 && findId(id)) id = -1;
  if (id <= 0) {
    id = NextNumber(m_nMaxNumFmtId, 176);
    if (id < 0) return -1;
  }
  m_nMaxNumFmtId = std::max(m_nMaxNumFmtId, id);
  return AddRecord([&](CT_numFmt& record) { record.SetNumFmt(id, key->formatCode); });
}

// --- CT_fonts ------------------------------------------------------------------------------

CT_fonts::CT_fonts(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("font", true) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_fonts::SearchFontNo(const CFontKey* key) {
  // A nameless font is never found nor added.
  return FindOrAddRecord(key && !key->name.empty() ? key : nullptr,
                         [&](CT_font& record) { record.BuildFromKey(*key); });
}

// --- CT_fills ------------------------------------------------------------------------------

CT_fills::CT_fills(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("fill", true) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_fills::SearchFillNo(const CFillKey* key) {
  return FindOrAddRecord(key, [&](CT_fill& record) { record.BuildFromKey(*key); });
}

// --- CT_borders ----------------------------------------------------------------------------

CT_borders::CT_borders(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("border", true) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_borders::SearchBorderNo(const CBorderKey* key) {
  return FindOrAddRecord(key, [&](CT_border& record) {
    const auto* sheet = dynamic_cast<const CT_styleSheet*>(GetParent());
    record.BuildFromKey(*key, sheet ? sheet->GetStrict() : 0);
  });
}

// --- CT_cellXfs ----------------------------------------------------------------------------

CT_cellXfs::CT_cellXfs(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("xf", true) {
  SetParent(parent);
  // Set before the records are read: they key a missing xfId by it.
  if (node && node->Name() == "cellStyleXfs") m_nStyleList = 1;
  GetElementData(node);
}

std::unique_ptr<CXlsxBase> CT_cellXfs::MakeRecord(const CXlsxNode* node) {
  auto xf = std::make_unique<CT_xf>(node, this);
  // A cell style format without xfId keys as one this list adds (-1), so
  // that a request finds the same record whether it was added in this
  // session or read back from a saved file.
  if (m_nStyleList && !xf->GetXfId()) {
    CXFKey key = xf->GetXfKey();
    key.xfId = -1;
    xf->SetXfKey(key);
  }
  return xf;
}

const std::string& CT_cellXfs::DefaultVertical() {
  if (!m_strDefaultVertical) {
    if (m_arrIndex.empty()) {
      m_strDefaultVertical = "center";
    } else {
      const CT_alignment* alignment = static_cast<const CT_xf*>(m_arrIndex.front())->GetAlignment();
      m_strDefaultVertical = alignment && alignment->GetVertical() ? *alignment->GetVertical() : std::string();
    }
  }
  return *m_strDefaultVertical;
}

int32_t CT_cellXfs::SearchXfNo(CXFKey* key) {
  UpdateLookupIndex();
  if (!key) return -1;
  // The default vertical alignment goes into the key before the search, so
  // the request that added a record finds it again.
  std::string vertical;
  if (key->alignment.vertical == 0) {
    vertical = DefaultVertical();
    if (!vertical.empty()) key->alignment.vertical = ST_VerticalAlignment::GetIndex(vertical);
  }
  if (CT_xf* found = FindRecord(*key)) return found->GetPosition();
  // The record the request would add is keyed as it reads back: the
  // cell-style list writes it without xfId (-1), whatever the request's
  // xfId, and keys so the records it reads without xfId; "cellXfs" writes a
  // negative xfId as 0. A request whose xfId differs then finds the record it
  // would add, whether the same request added it or it came from a file.
  CXFKey written = *key;
  if (m_nStyleList) written.xfId = -1;
  else if (written.xfId < 0) written.xfId = 0;
  if (written.xfId != key->xfId) {
    if (CT_xf* found = FindRecord(written)) return found->GetPosition();
  }
  return AddRecord([&](CT_xf& record) {
    if (!vertical.empty()) record.CreateAlignment(1)->SetVerticalText(vertical);
    if (written.protection.given != 0) record.CreateProtection(written.protection);
    record.SetXfKey(written);
    record.SetXf();
  });
}

// --- CT_cellStyles -------------------------------------------------------------------------

CT_cellStyles::CT_cellStyles(const CXlsxNode* node, CXlsxBase* parent) : CXlsxKeyedList("cellStyle", true) {
  SetParent(parent);
  GetElementData(node);
}

void CT_cellStyles::IndexRecord(CXlsxBase* record, int32_t position) {
  CXlsxKeyedList::IndexRecord(record, position);
  m_nMaxXfId = std::max(m_nMaxXfId, static_cast<CT_cellStyle*>(record)->GetXfIdValue());
}

int32_t CT_cellStyles::SearchCellStyleNo(const CCellStyleKey* key) {
  UpdateLookupIndex();
  if (!key) return -1;
  if (CT_cellStyle* found = FindRecord(*key)) return found->GetPosition();
  const int32_t xfId = NextNumber(m_nMaxXfId, 0);
  if (xfId < 0) return -1;
  m_nMaxXfId = xfId;
  return AddRecord([&](CT_cellStyle& record) { record.SetCellStyle(*key, xfId); });
}

// --- CT_tableStyles ------------------------------------------------------------------------

CT_tableStyles::CT_tableStyles(const CXlsxNode* node, CXlsxBase* parent) : CXlsxStyleList("tableStyle", true) {
  SetParent(parent);
  GetElementData(node);
}

std::unique_ptr<CXlsxBase> CT_tableStyles::MakeRecord(const CXlsxNode* node) {
  return std::make_unique<CT_tableStyle>(node, this);
}

bool CT_tableStyles::BindExtraAttribute(const CXlsxAttribute& a) {
  if (a.Name() == "defaultPivotStyle") BindStyleAttribute(*this, a.Name(), a.Value(), m_strDefaultPivotStyle);
  else if (a.Name() == "defaultTableStyle") BindStyleAttribute(*this, a.Name(), a.Value(), m_strDefaultTableStyle);
  else return false;
  return true;
}

void CT_tableStyles::IndexRecord(CXlsxBase* record, int32_t position) {
  static_cast<CT_tableStyle*>(record)->SetPosition(position);
}

int32_t CT_tableStyles::Compare(const CSortArray*, const CSortArray*) const { return 0; }

// --- CT_dxfs -------------------------------------------------------------------------------

CT_dxfs::CT_dxfs(const CXlsxNode* node, CXlsxBase* parent) : CXlsxStyleList("dxf", false) {
  SetParent(parent);
  GetElementData(node);
}

std::unique_ptr<CXlsxBase> CT_dxfs::MakeRecord(const CXlsxNode* node) { return std::make_unique<CT_dxf>(node, this); }

CT_dxf* CT_dxfs::GetDxf(int32_t position) const { return static_cast<CT_dxf*>(GetMainChild(position)); }

// --- CT_styleSheet -------------------------------------------------------------------------

CT_styleSheet::CT_styleSheet(const CXlsxNode* node, CXlsxBase* parent, int32_t strict) : m_nStrict(strict) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_styleSheet::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 1;
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) break;
    const CXlsxNode& c = children.Current();
    if (!c.IsElement()) continue;
    const std::string& name = *c.Name();
    if (name == "numFmts") m_pNumFmts = AddTypedChild(&c, std::make_unique<CT_numFmts>(&c, this));
    else if (name == "fonts") m_pFonts = AddTypedChild(&c, std::make_unique<CT_fonts>(&c, this));
    else if (name == "fills") m_pFills = AddTypedChild(&c, std::make_unique<CT_fills>(&c, this));
    else if (name == "borders") m_pBorders = AddTypedChild(&c, std::make_unique<CT_borders>(&c, this));
    else if (name == "cellStyleXfs") m_pCellStyleXfs = AddTypedChild(&c, std::make_unique<CT_cellXfs>(&c, this));
    else if (name == "cellXfs") m_pCellXfs = AddTypedChild(&c, std::make_unique<CT_cellXfs>(&c, this));
    else if (name == "cellStyles") m_pCellStyles = AddTypedChild(&c, std::make_unique<CT_cellStyles>(&c, this));
    else if (name == "dxfs") m_pDxfs = AddTypedChild(&c, std::make_unique<CT_dxfs>(&c, this));
    else if (name == "colors") m_pColors = AddTypedChild(&c, std::make_unique<CT_colors>(&c, this));
    else if (name == "tableStyles") m_pTableStyles = AddTypedChild(&c, std::make_unique<CT_tableStyles>(&c, this));
    else AddChild(&c, nullptr, -1, 0);
  }
  return 1;
}

int32_t CT_styleSheet::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  return SetRootElementData(param, target);
}

CT_numFmts* CT_styleSheet::CreateNumFmts() {
  if (m_pNumFmts) return nullptr;
  auto list = std::make_unique<CT_numFmts>();
  list->SetParent(this, "numFmts");
  m_pNumFmts = AddTypedChild(nullptr, std::move(list), 0, 0);
  SetModify();
  return m_pNumFmts;
}

// --- CXlsxStyles ---------------------------------------------------------------------------

CXlsxStyles::CXlsxStyles(int32_t strict, CXmlsEntry* entry) : m_pEntry(entry) {
  if (!entry || !entry->GetDocument() || !entry->GetDocument()->DocumentElement()) return;
  CXlsxNode node;
  node.SetNode(entry->GetDocument()->DocumentElement(), 0);
  m_pStyleSheet = std::make_unique<CT_styleSheet>(&node, nullptr, strict);
}

int32_t CXlsxStyles::SearchFontNo(const CFontKey* key) {
  CT_fonts* list = m_pStyleSheet ? m_pStyleSheet->GetFonts() : nullptr;
  return list ? list->SearchFontNo(key) : -1;
}

int32_t CXlsxStyles::SearchFillNo(const CFillKey* key) {
  CT_fills* list = m_pStyleSheet ? m_pStyleSheet->GetFills() : nullptr;
  return list ? list->SearchFillNo(key) : -1;
}

int32_t CXlsxStyles::SearchBorderNo(const CBorderKey* key) {
  CT_borders* list = m_pStyleSheet ? m_pStyleSheet->GetBorders() : nullptr;
  return list ? list->SearchBorderNo(key) : -1;
}

int32_t CXlsxStyles::SearchXfNo(CXFKey* key) {
  CT_cellXfs* list = m_pStyleSheet ? m_pStyleSheet->GetCellXfs() : nullptr;
  return list ? list->SearchXfNo(key) : -1;
}

int32_t CXlsxStyles::SearchCellStyleXfNo(CXFKey* key) {
  CT_cellXfs* list = m_pStyleSheet ? m_pStyleSheet->GetCellStyleXfs() : nullptr;
  return list ? list->SearchXfNo(key) : -1;
}

int32_t CXlsxStyles::SearchCellStyleNo(const CCellStyleKey* key) {
  CT_cellStyles* list = m_pStyleSheet ? m_pStyleSheet->GetCellStyles() : nullptr;
  return list ? list->SearchCellStyleNo(key) : -1;
}

int32_t CXlsxStyles::SearchNumFmtNo(const CNumFmtKey* key) {
  if (!m_pStyleSheet) return -1;
  CT_numFmts* list = m_pStyleSheet->GetNumFmts();
  if (!list) list = m_pStyleSheet->CreateNumFmts();
  return list ? list->GetNumFmtId(key) : -1;
}

CT_numFmt* CXlsxStyles::GetNumFmtId(int32_t numFmtId) {
  if (numFmtId < 1 || !m_pStyleSheet || !m_pStyleSheet->GetNumFmts()) return nullptr;
  CT_numFmts* list = m_pStyleSheet->GetNumFmts();
  if (list->GetRecordCount() < 10) {
    for (int32_t p = 0; p < list->GetRecordCount(); ++p) {
      if (list->GetNumFmt(p)->GetNumFmtKey().numFmtId == numFmtId) return list->GetNumFmt(p);
    }
  }
  CNumFmtKey key;
  key.numFmtId = numFmtId;
  const int32_t position = list->GetNumFmtId(&key);
  return position >= 0 ? list->GetNumFmt(position) : nullptr;
}

CT_rgbColor* CXlsxStyles::GetPalette(int32_t index) const {
  if (index < 0 || !m_pStyleSheet || !m_pStyleSheet->GetColors()) return nullptr;
  CT_indexedColors* palette = m_pStyleSheet->GetColors()->GetIndexedColors();
  return palette ? palette->GetEntry(index) : nullptr;
}

int32_t CXlsxStyles::SetElementData() {
  if (!m_pStyleSheet || !m_pEntry || !m_pEntry->GetDocument()) return 0;
  return m_pStyleSheet->SetElementData(&m_pEntry->GetDomParam(), nullptr);
}

}  // namespace Tabulo
