#include "framework/XlsxBase.h"

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- CSortArray ----------------------------------------------------------------

int32_t CSortArray::Compare(const CSortArray*, const CSortArray*) const { return 0; }

// --- local-name match ------------------------------------------------------------

namespace {
std::string_view LocalPart(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

bool MatchLocalName(std::string_view nodeName, std::string_view knownName) {
  return nodeName == knownName || LocalPart(nodeName) == LocalPart(knownName);
}

// --- CXlsxAttrMember -------------------------------------------------------------

std::string_view CXlsxAttrMember::Value() const {
  if (m_pText) return *m_pText;
  if (m_pOptional && m_pOptional->has_value()) return **m_pOptional;
  return std::string_view();
}

// --- CXlsxBase: construction -------------------------------------------------------

CXlsxBase::CXlsxBase() { InitMembers(); }

CXlsxBase::CXlsxBase(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  SetNameFromNode(node);
}

CXlsxBase::~CXlsxBase() { DeleteAll(); }

void CXlsxBase::InitMembers() {
  m_bModified = 0;
  m_nWriteFlags = 0;
  m_pBoundElement = nullptr;
  m_pOwnedBound.reset();
  m_pParent = nullptr;
}

void CXlsxBase::SetParent(CXlsxBase* parent, const std::optional<std::string_view>& name) {
  m_pParent = parent;
  if (name) m_strName = std::string(*name);
}

void CXlsxBase::SetNameFromNode(const CXlsxNode* node) {
  if (node && node->Name()) m_strName = *node->Name();
}

void CXlsxBase::DeleteAll() {
  m_arrMain.clear();
  m_arrAttr.clear();
  m_arrChild.clear();
}

bool CXlsxBase::GetNativeCellValue(int64_t*) const { return false; }

void CXlsxBase::RefreshBeforeWrite() {}

int32_t CXlsxBase::GetCompactSharedString(std::string_view*, int32_t*) const { return 0; }

std::optional<std::string>* CXlsxBase::GetSpansMember() { return nullptr; }

int32_t CXlsxBase::GetCellColumn() const {
  const CXlsxBaseAttr* r = FindAttribute("r");
  if (!r) return -1;
  int32_t x = 0;
  int32_t y = 0;
  return A1toXY(r->CurrentValue(), x, y) ? x : -1;
}

// --- attributes ----------------------------------------------------------------------

int32_t CXlsxBase::AddAttribute(std::string_view name, std::string_view value, CXlsxAttrMember member,
                                int32_t replace, int32_t position) {
  if (replace != 0) {
    for (CXlsxBaseAttr& entry : m_arrAttr) {
      if (entry.strName == name) {
        entry.member = member;
        return 1;
      }
    }
  }
  CXlsxBaseAttr entry{std::string(name), std::string(value), member};
  if (position < 0 || static_cast<size_t>(position) >= m_arrAttr.size()) {
    m_arrAttr.push_back(std::move(entry));
  } else {
    m_arrAttr.insert(m_arrAttr.begin() + position, std::move(entry));
  }
  return 1;
}

int32_t CXlsxBase::DeleteAttribute(std::string_view name) {
  for (auto it = m_arrAttr.begin(); it != m_arrAttr.end(); ++it) {
    if (it->strName == name) {
      m_arrAttr.erase(it);
      return 1;
    }
  }
  return 0;
}

const CXlsxBaseAttr* CXlsxBase::FindAttribute(std::string_view name) const {
  for (const CXlsxBaseAttr& entry : m_arrAttr) {
    if (entry.strName == name) return &entry;
  }
  return nullptr;
}

// --- child slots -------------------------------------------------------------------

int32_t CXlsxBase::FindChildSlot(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < m_arrChild.size(); ++i) {
    const CXlsxBase* slot = m_arrChild[i].get();
    const CXlsxBase* element = slot->m_pBoundElement ? slot->m_pBoundElement : slot;
    if (element->m_strName == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CXlsxBase::PlaceSlot(std::unique_ptr<CXlsxBase> holder, int32_t position, int32_t after) {
  int64_t at = position;
  if (position >= 0 && after != 0) at = static_cast<int64_t>(position) + 1;
  if (at < 0 || static_cast<size_t>(at) >= m_arrChild.size()) {
    m_arrChild.push_back(std::move(holder));
  } else {
    m_arrChild.insert(m_arrChild.begin() + at, std::move(holder));
  }
  return 1;
}

int32_t CXlsxBase::AddChild(const CXlsxNode* node, std::unique_ptr<CXlsxBase> bound, int32_t position,
                            int32_t after) {
  auto holder = std::make_unique<CXlsxBase>(node, this);
  if (bound) {
    holder->m_pOwnedBound = std::move(bound);
    holder->m_pBoundElement = holder->m_pOwnedBound.get();
  } else if (node) {
    holder->ReadGeneric(node);
  }
  TakeNodeText(node, holder.get());
  return PlaceSlot(std::move(holder), position, after);
}

int32_t CXlsxBase::AddChildRef(const CXlsxNode* node, CXlsxBase* bound, int32_t position, int32_t after) {
  auto holder = std::make_unique<CXlsxBase>(node, this);
  if (bound) {
    holder->m_pBoundElement = bound;
  } else if (node) {
    holder->ReadGeneric(node);
  }
  TakeNodeText(node, holder.get());
  return PlaceSlot(std::move(holder), position, after);
}

CXlsxBase* CXlsxBase::AddNewChild(std::string_view name) {
  auto element = std::make_unique<CXlsxBase>();
  element->SetParent(this, name);
  return AddTypedChild(nullptr, std::move(element));
}

int32_t CXlsxBase::RemoveChildSlot(const CXlsxBase* element) {
  if (!element) return 0;
  for (auto it = m_arrChild.begin(); it != m_arrChild.end(); ++it) {
    if (it->get() == element || (*it)->m_pBoundElement == element) {
      m_arrChild.erase(it);
      return 1;
    }
  }
  return 0;
}

CXlsxBase* CXlsxBase::GetChildSlot(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrChild.size()) return nullptr;
  return m_arrChild[static_cast<size_t>(index)].get();
}

CXlsxBase* CXlsxBase::GetSlotElement(int32_t index) const {
  CXlsxBase* slot = GetChildSlot(index);
  if (!slot) return nullptr;
  return slot->m_pBoundElement ? slot->m_pBoundElement : slot;
}

void CXlsxBase::SetBoundElement(std::unique_ptr<CXlsxBase> bound) {
  m_pOwnedBound = std::move(bound);
  m_pBoundElement = m_pOwnedBound.get();
}

// --- main children ------------------------------------------------------------------

CXlsxBase* CXlsxBase::GetMainChild(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrMain.size()) return nullptr;
  return m_arrMain[static_cast<size_t>(index)].get();
}

int32_t CXlsxBase::InsertMainChild(std::unique_ptr<CXlsxBase> element, int32_t position) {
  return InsertAt(std::move(element), position, m_arrMain);
}

int32_t CXlsxBase::InsertMainChildSorted(std::unique_ptr<CXlsxBase> element) {
  return InsertSorted(std::move(element), m_arrMain);
}

bool CXlsxBase::DeleteMainChildren(int32_t first, int32_t count) {
  const int64_t n = static_cast<int64_t>(m_arrMain.size());
  if (first < 0 || static_cast<int64_t>(first) + count > n) return false;
  if (count <= 0) return true;
  m_arrMain.erase(m_arrMain.begin() + first, m_arrMain.begin() + first + count);
  return true;
}

CXlsxBase* CXlsxBase::DeleteMainChildrenByName(std::string_view name) {
  if (m_arrMain.empty()) return nullptr;
  int32_t first = -1;
  int32_t runStart = -1;
  int32_t run = 0;
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    const CXlsxBase* child = m_arrMain[i].get();
    bool match = child && !child->m_strName.empty() && child->m_strName == name;
    if (match) {
      if (first < 0) {
        first = static_cast<int32_t>(i);
      } else {
        if (run == 0) runStart = static_cast<int32_t>(i);
        ++run;
      }
    } else if (first >= 0) {
      break;
    }
  }
  if (first < 0) return nullptr;
  CXlsxBase* kept = m_arrMain[static_cast<size_t>(first)].get();
  SetModify();
  if (run > 0) DeleteMainChildren(runStart, run);
  return kept;
}

// --- modification and copying ------------------------------------------------------------

void CXlsxBase::SetModify() {
  CXlsxBase* element = this;
  element->m_bModified = 1;
  while (element->m_pParent && element->m_pParent->m_bModified == 0) {
    element = element->m_pParent;
    element->m_bModified = 1;
  }
}

std::unique_ptr<CXlsxBase> CXlsxBase::Clone(const CXlsxBase& source, CXlsxBase* parent) {
  auto copy = std::make_unique<CXlsxBase>();
  copy->m_bModified = source.m_bModified;
  copy->m_nWriteFlags = source.m_nWriteFlags;
  copy->m_strName = source.m_strName;
  copy->m_strText = source.m_strText;
  copy->m_pParent = parent;
  copy->m_arrAttr.reserve(source.m_arrAttr.size());
  for (const CXlsxBaseAttr& entry : source.m_arrAttr) {
    copy->m_arrAttr.push_back({entry.strName, std::string(entry.CurrentValue()), {}});
  }
  // A bound typed child stands, in the copy, as a generic clone with the same
  // parent as its placeholder.
  if (source.m_pBoundElement) copy->SetBoundElement(Clone(*source.m_pBoundElement, parent));
  for (const auto& slot : source.m_arrChild) {
    if (slot) copy->m_arrChild.push_back(Clone(*slot, copy.get()));
  }
  for (const auto& child : source.m_arrMain) {
    if (child) copy->m_arrMain.push_back(Clone(*child, copy.get()));
  }
  // A cell's native value lives in the typed class; give the clone its "v".
  int64_t native = 0;
  if (copy->m_strText.empty() && copy->m_arrMain.empty() && source.m_strName == "c" &&
      source.GetNativeCellValue(&native)) {
    CXlsxBase* v = copy->AddNewChild("v");
    v->m_strText = IntToText(native);
  }
  return copy;
}

void CXlsxBase::CopyFrom(const CXlsxBase* source) {
  if (!source || source == this) return;
  m_bModified = source->m_bModified;
  m_strName = source->m_strName;
  m_strText = source->m_strText;
  m_pParent = nullptr;
  if (source->m_pBoundElement) SetBoundElement(Clone(*source->m_pBoundElement, nullptr));
  for (const CXlsxBaseAttr& entry : source->m_arrAttr) m_arrAttr.push_back({entry.strName, entry.strValue, {}});
  for (const auto& slot : source->m_arrChild) {
    if (!slot) continue;
    std::unique_ptr<CXlsxBase> copy = Clone(*slot, this);
    if (copy->m_pBoundElement) copy->m_pBoundElement->m_pParent = this;
    m_arrChild.push_back(std::move(copy));
  }
}

// --- CXlsxDeleteTable ----------------------------------------------------------------

CXlsxDeleteTable::~CXlsxDeleteTable() {
  for (auto& element : m_arrElements) element.reset();
  m_arrElements.clear();
}

CXlsxBase* CXlsxDeleteTable::Get(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrElements.size()) return nullptr;
  return m_arrElements[static_cast<size_t>(index)].get();
}

}  // namespace Tabulo
