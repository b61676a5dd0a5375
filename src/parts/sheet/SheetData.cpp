// Sheet data, rows, cells, values and formulas: reading from a document node
// and from the part's text, ordering, and the shared-formula map.
#include "parts/sheet/SheetData.h"

#include <algorithm>

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"
#include "model/Cells.h"
#include "parts/sheet/StreamRead.h"

namespace Tabulo {

namespace {

constexpr int32_t kLastRow = 1048575;
constexpr int32_t kLastColumn = 16383;

// A row reference: the decimal number 1..1048576 and nothing else.
bool ParseRowRef(std::string_view text, int32_t& row) {
  int32_t value = 0;
  if (!ParseInt32(text, value) || value < 1 || value > kLastRow + 1) return false;
  row = value - 1;
  return true;
}

// A native integer: at most 8 characters, an optional "-" and digits, in the
// form the writer gives back ("007" and "+5" keep their "v" element).
bool ParseNativeValue(std::string_view text, int32_t& value) {
  if (text.empty() || text.size() >= 9) return false;
  if (!ParseInt32(text, value)) return false;
  return IntToText(value) == text;
}

// Reads the element children of a node with their text: fn(child node).
template <class Fn>
int32_t ForEachElementChild(const CXlsxNode* node, int32_t wantText, Fn&& fn) {
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, wantText) != kDomOk) return 0;
    const CXlsxNode& child = children.Current();
    if (child.IsElement()) fn(child);
  }
  return 1;
}

template <class Bind>
int32_t ForEachAttribute(CXlsxBase& element, const CXlsxNode* node, Bind&& bind) {
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    if (!bind(a.Name(), a.Value())) element.AddAttribute(a.Name(), a.Value());
  }
  return 1;
}

}  // namespace

// --- CT_v ------------------------------------------------------------------------

CT_v::CT_v(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_v::CT_v(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_v::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  return ForEachAttribute(*this, node, [](std::string_view, std::string_view) { return false; });
}

int32_t CT_v::ReadText(COrvXml& reader) {
  ReadTextGeneric(*this, reader);
  return 1;
}

// --- CT_f ------------------------------------------------------------------------

CT_f::CT_f(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_f::CT_f(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_f::~CT_f() {
  if (m_pRegistered) m_pRegistered->RemoveShared(this);
}

int32_t CT_f::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
    if (name == "t") BindAttribute(name, value, m_strT);
    else if (name == "ref") BindAttribute(name, value, m_strRef);
    else if (name == "si") BindAttribute(name, value, m_strSi);
    else return false;
    return true;
  });
  ParseSiRef();
  RegisterShared();
  return result;
}

int32_t CT_f::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view name, std::string_view value) {
    if (name == "t") BindAttribute(name, value, m_strT);
    else if (name == "ref") BindAttribute(name, value, m_strRef);
    else if (name == "si") BindAttribute(name, value, m_strSi);
    else return false;
    return true;
  });
  ReadChildrenFromText(*this, reader);
  ParseSiRef();
  RegisterShared();
  return 1;
}

int32_t CT_f::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // Reference changes made since the analysis reach the text first.
  if (HasPendingChange()) {
    FlashString();
    AnalysString();
  }
  if (!param) return 1;
  return CXlsxBase::SetElementData(param, target);
}

void CT_f::ParseSiRef() {
  m_nSharedIndex = m_nRefSx = m_nRefSy = m_nRefEx = m_nRefEy = -1;
  if (m_strSi.empty()) return;
  m_nSharedIndex = LenientInt(m_strSi);
  if (!A1RangetoXY(m_strRef, m_nRefSx, m_nRefSy, m_nRefEx, m_nRefEy)) m_nRefSx = -1;
}

void CT_f::RegisterShared() {
  if (m_pRegistered || !IsSharedMaster()) return;
  CXlsxBase* cell = GetParent();
  CXlsxBase* row = cell ? cell->GetParent() : nullptr;
  auto* sheetData = row ? dynamic_cast<CT_sheetData*>(row->GetParent()) : nullptr;
  if (sheetData) sheetData->AddShared(this);
}

// --- CT_c ------------------------------------------------------------------------

CT_c::CT_c(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_c::CT_c(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_row* CT_c::GetRow() const { return dynamic_cast<CT_row*>(GetParent()); }

bool CT_c::GetNativeCellValue(int64_t* value) const {
  if (!m_bNative) return false;
  if (value) *value = m_nNative;
  return true;
}

bool CT_c::PositionFromR() {
  if (m_strR.empty()) return false;
  int32_t x = -1;
  int32_t y = -1;
  if (!A1toXY(m_strR, x, y) || x < 0 || y < 0) return false;
  m_nCol = x;
  m_nRow = y;
  return true;
}

void CT_c::ReadChild(const CXlsxNode& node) {
  const std::string& name = *node.Name();
  if (name == "v" && !m_pV) m_pV = AddTypedChild(&node, std::make_unique<CT_v>(&node, this));
  else if (name == "f" && !m_pF) m_pF = AddTypedChild(&node, std::make_unique<CT_f>(&node, this));
  else AddChild(&node, nullptr, -1, 0);
}

int32_t CT_c::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  m_arrAttr.reserve(2);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
    if (name == "r") BindAttribute(name, value, m_strR);
    else if (name == "s") BindAttribute(name, value, m_strS);
    else if (name == "t") BindAttribute(name, value, m_strT);
    else return false;
    return true;
  });
  if (result) result = ForEachElementChild(node, 1, [this](const CXlsxNode& child) { ReadChild(child); });
  CT_row* row = GetRow();
  if (row) row->PlaceCell(*this, PositionFromR());
  else PositionFromR();
  m_nStyle = m_strS.empty() ? -1 : LenientInt(m_strS);
  return result;
}

int32_t CT_c::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  m_arrAttr.reserve(2);
  ReadAttributesFromText(*this, reader, [this](std::string_view name, std::string_view value) {
    if (name == "r") BindAttribute(name, value, m_strR);
    else if (name == "s") BindAttribute(name, value, m_strS);
    else if (name == "t") BindAttribute(name, value, m_strT);
    else return false;
    return true;
  });
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "v" && !m_pV) m_pV = AddTypedChild(nullptr, std::make_unique<CT_v>(reader, this));
    else if (node.nameText == "f" && !m_pF) m_pF = AddTypedChild(nullptr, std::make_unique<CT_f>(reader, this));
    else AddChildFromText(*this, reader);
  });
  CT_row* row = GetRow();
  if (row) row->PlaceCell(*this, PositionFromR());
  else PositionFromR();
  m_nStyle = m_strS.empty() ? -1 : LenientInt(m_strS);

  // A plain integer, or a shared-string position, is kept in the cell. Only
  // a number type may be: a "str" or "inlineStr" cell keeps its text.
  const bool numberType = m_strT.empty() || m_strT == "n" || m_strT == "s";
  int32_t value = 0;
  if (numberType && m_pV && GetChildSlotCount() == 1 && GetSlotElement(0) == m_pV &&
      m_pV->GetChildSlotCount() == 0 && m_pV->Attributes().empty() &&
      ParseNativeValue(m_pV->GetText(), value)) {
    m_bNative = 1;
    m_nNative = value;
    RemoveChildSlot(m_pV);
    m_pV = nullptr;
  }
  return 1;
}

// --- CT_row ----------------------------------------------------------------------

CT_row::CT_row(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_row::CT_row(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_row::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* a = static_cast<const CT_c*>(entry);
  const auto* b = static_cast<const CT_c*>(key);
  return a->m_nCol < b->m_nCol ? -1 : (a->m_nCol > b->m_nCol ? 1 : 0);
}

CT_sheetData* CT_row::GetSheetData() const { return dynamic_cast<CT_sheetData*>(GetParent()); }

CT_c* CT_row::GetCellAt(int32_t index) const { return static_cast<CT_c*>(GetMainChild(index)); }

bool CT_row::BindKnown(std::string_view name, std::string_view value) {
  if (name == "r") BindAttribute(name, value, m_strR);
  else if (name == "s") BindAttribute(name, value, m_strS);
  else if (name == "spans") BindAttribute(name, value, m_strSpans);
  else if (name == "collapsed") BindAttribute(name, value, m_strCollapsed);
  else if (name == "customFormat") BindAttribute(name, value, m_strCustomFormat);
  else if (name == "customHeight") BindAttribute(name, value, m_strCustomHeight);
  else if (name == "hidden") BindAttribute(name, value, m_strHidden);
  else if (name == "ht") BindAttribute(name, value, m_strHt);
  else if (name == "outlineLevel") BindAttribute(name, value, m_strOutlineLevel);
  else if (name == "ph") BindAttribute(name, value, m_strPh);
  else if (name == "thickBot") BindAttribute(name, value, m_strThickBot);
  else if (name == "thickTop") BindAttribute(name, value, m_strThickTop);
  else return false;
  return true;
}

void CT_row::PlaceCell(CT_c& cell, bool fromR) {
  if (fromR) {
    m_nLastColumn = cell.m_nCol;
    return;
  }
  // An omitted or invalid reference follows the previous cell of the row.
  cell.m_nRow = m_nRow;
  cell.m_nCol = m_nLastColumn < kLastColumn ? m_nLastColumn + 1 : kLastColumn;
  m_nLastColumn = cell.m_nCol;
  if (!cell.m_strR.empty()) cell.m_strR = CCells(cell.m_nCol, cell.m_nRow, 3).Text();
}

int32_t CT_row::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view n, std::string_view v) {
    return BindKnown(n, v);
  });
  bool fromR = ParseRowRef(m_strR, m_nRow);
  if (CT_sheetData* sheetData = GetSheetData()) sheetData->PlaceRow(*this, fromR);
  else if (!fromR) m_nRow = -1;
  m_nLastColumn = -1;
  if (result) {
    result = ForEachElementChild(node, 0, [this](const CXlsxNode& child) {
      if (*child.Name() == "c") m_arrMain.push_back(std::make_unique<CT_c>(&child, this));
      else AddChild(&child, nullptr, -1, 0);
    });
  }
  return result;
}

int32_t CT_row::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view n, std::string_view v) { return BindKnown(n, v); });
  bool fromR = ParseRowRef(m_strR, m_nRow);
  if (CT_sheetData* sheetData = GetSheetData()) sheetData->PlaceRow(*this, fromR);
  else if (!fromR) m_nRow = -1;
  m_nLastColumn = -1;
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "c") m_arrMain.push_back(std::make_unique<CT_c>(reader, this));
    else AddChildFromText(*this, reader);
  });
  return 1;
}

bool CT_row::NormalizeCells() {
  auto col = [](const std::unique_ptr<CXlsxBase>& p) { return static_cast<const CT_c*>(p.get())->m_nCol; };
  bool ordered = true;
  for (size_t i = 1; i < m_arrMain.size() && ordered; ++i) ordered = col(m_arrMain[i - 1]) < col(m_arrMain[i]);
  if (ordered) return false;
  std::stable_sort(m_arrMain.begin(), m_arrMain.end(),
                   [&](const auto& a, const auto& b) { return col(a) < col(b); });
  // Of a run of cells with one column the last one read stays.
  std::vector<std::unique_ptr<CXlsxBase>> kept;
  kept.reserve(m_arrMain.size());
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    if (i + 1 < m_arrMain.size() && col(m_arrMain[i]) == col(m_arrMain[i + 1])) continue;
    kept.push_back(std::move(m_arrMain[i]));
  }
  m_arrMain.clear();  // the dropped duplicates die here
  m_arrMain = std::move(kept);
  return true;
}

// --- CT_sheetData ----------------------------------------------------------------------

CT_sheetData::CT_sheetData(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_sheetData::CT_sheetData(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_sheetData::~CT_sheetData() {
  for (auto& [si, formula] : m_mapShared) formula->m_pRegistered = nullptr;
  m_mapShared.clear();
  DeleteAll();
}

std::unique_ptr<CT_sheetData> CT_sheetData::FromPart(COrvXml* reader, const CXlsxNode* node,
                                                     CXlsxBase* parent) {
  if (reader && reader->State() == 1) {
    auto sheetData = std::make_unique<CT_sheetData>();
    sheetData->SetParent(parent);
    if (sheetData->ReadText(*reader)) return sheetData;
  }
  // No text, or a text without an unprefixed "sheetData" (x:sheetData):
  // the document gives the cells.
  if (node) return std::make_unique<CT_sheetData>(node, parent);
  if (!reader) return nullptr;
  auto empty = std::make_unique<CT_sheetData>();
  empty->SetParent(parent, "sheetData");
  return empty;
}

int32_t CT_sheetData::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* a = static_cast<const CT_row*>(entry);
  const auto* b = static_cast<const CT_row*>(key);
  return a->m_nRow < b->m_nRow ? -1 : (a->m_nRow > b->m_nRow ? 1 : 0);
}

CT_row* CT_sheetData::GetRowAt(int32_t index) const { return static_cast<CT_row*>(GetMainChild(index)); }

void CT_sheetData::PlaceRow(CT_row& row, bool fromR) {
  if (!fromR) {
    // An omitted or invalid reference follows the previous row.
    row.m_nRow = m_nLastRow < kLastRow ? m_nLastRow + 1 : kLastRow;
    if (!row.m_strR.empty()) row.m_strR = IntToText(static_cast<int64_t>(row.m_nRow) + 1);
  }
  m_nLastRow = row.m_nRow;
}

int32_t CT_sheetData::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  m_nLastRow = -1;
  int32_t result = ForEachElementChild(node, 0, [this](const CXlsxNode& child) {
    if (*child.Name() == "row") m_arrMain.push_back(std::make_unique<CT_row>(&child, this));
    else AddChild(&child, nullptr, -1, 0);
  });
  Normalize();
  return result;
}

int32_t CT_sheetData::ReadText(COrvXml& reader) {
  m_pReader = &reader;
  if (m_strName.empty()) m_strName = "sheetData";
  return ReadRows() ? 1 : 0;
}

bool CT_sheetData::ReadRows() {
  if (!m_pReader) return false;
  COrvXml& reader = *m_pReader;
  bool found = false;
  if (reader.Begin()) {
    while (reader.Next(true)) {
      const COrvXml::NodeRecord& node = reader.Current();
      if (node.kind == COrvXml::kKindTag && node.nameText == "sheetData") {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    m_pReader = nullptr;
    return false;
  }
  m_strName = reader.Current().nameText;
  ReadAttributesFromText(*this, reader, [](std::string_view, std::string_view) { return false; });
  m_nLastRow = -1;
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "row") m_arrMain.push_back(std::make_unique<CT_row>(reader, this));
    else AddChildFromText(*this, reader);
  });
  Normalize();
  reader.ReleaseText();
  m_pReader = nullptr;
  return true;
}

bool CT_sheetData::Normalize() {
  bool changed = false;
  for (auto& row : m_arrMain) changed |= static_cast<CT_row*>(row.get())->NormalizeCells();
  auto index = [](const std::unique_ptr<CXlsxBase>& p) { return static_cast<const CT_row*>(p.get())->m_nRow; };
  bool ordered = true;
  for (size_t i = 1; i < m_arrMain.size() && ordered; ++i) ordered = index(m_arrMain[i - 1]) < index(m_arrMain[i]);
  if (ordered) return changed;
  std::stable_sort(m_arrMain.begin(), m_arrMain.end(),
                   [&](const auto& a, const auto& b) { return index(a) < index(b); });
  // Rows with one index become one: the first keeps its attributes and
  // takes the cells of the others, then the cells are put in order again.
  std::vector<std::unique_ptr<CXlsxBase>> kept;
  kept.reserve(m_arrMain.size());
  for (auto& row : m_arrMain) {
    if (!kept.empty() && index(kept.back()) == index(row)) {
      auto* into = static_cast<CT_row*>(kept.back().get());
      for (auto& cell : row->MainChildren()) {
        cell->SetParent(into);
        into->MainChildren().push_back(std::move(cell));
      }
      row->MainChildren().clear();
      into->NormalizeCells();
      row.reset();
    } else {
      kept.push_back(std::move(row));
    }
  }
  m_arrMain = std::move(kept);
  return true;
}

CT_f* CT_sheetData::GetSharedFormula(int32_t si) const {
  auto it = m_mapShared.find(si);
  return it == m_mapShared.end() ? nullptr : it->second;
}

void CT_sheetData::AddShared(CT_f* formula) {
  if (formula->m_nSharedIndex > m_nMaxSharedIndex) m_nMaxSharedIndex = formula->m_nSharedIndex;
  if (m_mapShared.emplace(formula->m_nSharedIndex, formula).second) formula->m_pRegistered = this;
}

void CT_sheetData::RemoveShared(CT_f* formula) {
  auto it = m_mapShared.find(formula->m_nSharedIndex);
  if (it != m_mapShared.end() && it->second == formula) m_mapShared.erase(it);
  formula->m_pRegistered = nullptr;
}

}  // namespace Tabulo
