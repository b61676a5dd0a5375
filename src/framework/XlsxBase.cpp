/*
 * Builds, searches, edits and copies an in-memory tree of XML elements. Names point into one
 * shared pool, while text, attributes and child slots sit in a side block allocated on demand, so
 * readers must cope with its absence. Attributes and slots can also be pending, and the ordinary
 * accessors make them before looking at the block. A child enters through a placeholder slot that
 * may hold a typed element, and lookups then see that element instead of the placeholder. Edits
 * flagged with SetModify travel up the parent chain.
 */
#include "framework/XlsxBase.h"

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"

#include <mutex>
#include <unordered_set>

namespace Tabulo {

// --- CSortArray ----------------------------------------------------------------

int32_t CSortArray::Compare(const CSortArray*, const CSortArray*) const { return 0; }

// --- local-name match ------------------------------------------------------------

namespace {
// Cuts at the first colon only, so "a:b:c" gives "b:c".
std::string_view LocalPart(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

bool MatchLocalName(std::string_view nodeName, std::string_view knownName) {
  return nodeName == knownName || LocalPart(nodeName) == LocalPart(knownName);
}

// --- name pool ----------------------------------------------------------------------

namespace {
// The is_transparent marks here and in NameEqual let the pool be searched with a string_view, so a
// lookup that hits builds no std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
}  // namespace

// Elements start out pointing at this object, which lets GetName dereference its pointer without a
// null test.
const std::string* EmptyXlsxName() {
  static const std::string empty;
  return &empty;
}

const std::string* InternXlsxName(std::string_view name) {
  if (name.empty()) return EmptyXlsxName();
  // The pool is never shrunk: its strings are referred to by elements of
  // any thread. Nodes of an unordered set keep their address.
  static std::mutex lock;
  // The lock covers both the search and the insertion, so two threads asking for the same new name
  // get the same address. The pointer stays usable after the lock is released because entries are
  // neither changed nor erased.
  static std::unordered_set<std::string, NameHash, NameEqual> pool;
  std::lock_guard<std::mutex> guard(lock);
  auto it = pool.find(name);
  if (it == pool.end()) it = pool.emplace(name).first;
  return &*it;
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
  // The parent and name are set after InitMembers, which would otherwise clear the parent again.
  SetNameFromNode(node);
}

CXlsxBase::~CXlsxBase() { DeleteAll(); }

// Resets flags, parent and binding only; text, attributes, slots and main children stay as they
// are. The observing pointer is cleared before the owned element is destroyed, so it does not
// point at a dead object meanwhile.
void CXlsxBase::InitMembers() {
  m_bModified = 0;
  m_nWriteFlags = 0;
  if (m_pData) {
    m_pData->bound = nullptr;
    m_pData->owned.reset();
  }
  m_pParent = nullptr;
}

// Without a name the current one is kept. The parent's own lists are not touched, so placing the
// element there is the caller's task.
void CXlsxBase::SetParent(CXlsxBase* parent, const std::optional<std::string_view>& name) {
  m_pParent = parent;
  if (name) m_pName = InternXlsxName(*name);
}

void CXlsxBase::SetNameFromNode(const CXlsxNode* node) {
  if (node && node->Name()) m_pName = InternXlsxName(*node->Name());
}

// Main children go before the child slots. The text and any bound element remain until the side
// block itself is freed. Clearing the pending mark keeps the dropped attributes from being made
// again on the next access.
void CXlsxBase::DeleteAll() {
  m_arrMain.clear();
  if (m_pData) {
    m_pData->attributes.clear();
    m_pData->slots.clear();
  }
  m_bPendingAttr = 0;
}

const std::string& CXlsxBase::GetText() const { return m_pData ? m_pData->text : *EmptyXlsxName(); }

void CXlsxBase::SetText(std::string text) {
  // Empty text on an element without a side block is already the state GetText reports, so nothing
  // is allocated for it.
  if (!m_pData && text.empty()) return;
  Data().text = std::move(text);
}

void CXlsxBase::MakeAttributes() const {
  if (!m_bPendingAttr) return;
  // The entries are made on demand behind the accessors; to the caller the
  // element's attributes do not change.
  auto* self = const_cast<CXlsxBase*>(this);
  // The mark must be cleared before the hook runs: the hook adds entries through AddAttribute,
  // which comes back here by way of AttributeList and would otherwise recurse without end.
  self->m_bPendingAttr = 0;
  self->MakePendingAttributes();
}

void CXlsxBase::MakePendingAttributes() {}

void CXlsxBase::MakeChildrenNow() const {
  // As with the attributes: to the caller the element's children do not
  // change, they are only made now.
  auto* self = const_cast<CXlsxBase*>(this);
  // Cleared first for the same reason as the attribute mark, since adding a slot calls
  // MakeChildren again.
  self->m_bPendingChildren = 0;
  self->MakePendingChildren();
}

void CXlsxBase::MakePendingChildren() {}

bool CXlsxBase::AppendWholeElement(std::string&) const { return false; }

void CXlsxBase::AppendPendingAttributes(std::string&) const {}

void CXlsxBase::AppendPendingChildren(std::string&) const {}

const std::vector<std::unique_ptr<CXlsxBase>>& CXlsxBase::ChildSlotsAsTheyStand() const {
  static const std::vector<std::unique_ptr<CXlsxBase>> none;
  return m_pData ? m_pData->slots : none;
}

const std::vector<CXlsxBaseAttr>& CXlsxBase::Attributes() const {
  // This has to come before the null test, because making the entries may be what creates the side
  // block.
  MakeAttributes();
  static const std::vector<CXlsxBaseAttr> none;
  return m_pData ? m_pData->attributes : none;
}

std::vector<CXlsxBaseAttr>& CXlsxBase::AttributeList() {
  MakeAttributes();
  return Data().attributes;
}

const std::vector<std::unique_ptr<CXlsxBase>>& CXlsxBase::ChildSlotList() const {
  MakeChildren();
  static const std::vector<std::unique_ptr<CXlsxBase>> none;
  return m_pData ? m_pData->slots : none;
}

void CXlsxBase::RefreshBeforeWrite() {}

// --- attributes ----------------------------------------------------------------------

int32_t CXlsxBase::AddAttribute(std::string_view name, std::string_view value, CXlsxAttrMember member,
                                int32_t replace, int32_t position) {
  std::vector<CXlsxBaseAttr>& list = AttributeList();
  if (replace != 0) {
    for (CXlsxBaseAttr& entry : list) {
      if (entry.strName == name) {
        // On this path the passed value is not stored; for a bound entry CurrentValue reads the
        // text from the member.
        entry.member = member;
        return 1;
      }
    }
  }
  CXlsxBaseAttr entry{std::string(name), std::string(value), member};
  if (position < 0 || static_cast<size_t>(position) >= list.size()) {
    list.push_back(std::move(entry));
  } else {
    list.insert(list.begin() + position, std::move(entry));
  }
  return 1;
}

// Tests for the side block instead of using AttributeList, so that deleting from a bare element
// does not allocate one.
int32_t CXlsxBase::DeleteAttribute(std::string_view name) {
  MakeAttributes();
  if (!m_pData) return 0;
  std::vector<CXlsxBaseAttr>& list = m_pData->attributes;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->strName == name) {
      list.erase(it);
      return 1;
    }
  }
  return 0;
}

// The answer points into the attribute vector, so adding or deleting an attribute can invalidate
// it.
const CXlsxBaseAttr* CXlsxBase::FindAttribute(std::string_view name) const {
  for (const CXlsxBaseAttr& entry : Attributes()) {
    if (entry.strName == name) return &entry;
  }
  return nullptr;
}

// --- child slots -------------------------------------------------------------------

int32_t CXlsxBase::FindChildSlot(std::string_view name) const {
  if (name.empty()) return -1;
  const auto& slots = ChildSlotList();
  for (size_t i = 0; i < slots.size(); ++i) {
    const CXlsxBase* slot = slots[i].get();
    const CXlsxBase* bound = slot->GetBoundElement();
    // A placeholder made without a node has an empty name, as in AddNewChild, so the bound
    // element's name has to be the one compared.
    const CXlsxBase* element = bound ? bound : slot;
    if (element->GetName() == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CXlsxBase::PlaceSlot(std::unique_ptr<CXlsxBase> holder, int32_t position, int32_t after) {
  int64_t at = position;
  // Widened to 64 bits so that adding 1 to the largest position cannot overflow. With three slots,
  // position 1 and after 1 give index 2, while position 2 and after 1 give 3 and append. A
  // negative position ignores after.
  if (position >= 0 && after != 0) at = static_cast<int64_t>(position) + 1;
  std::vector<std::unique_ptr<CXlsxBase>>& slots = ChildSlots();
  if (at < 0 || static_cast<size_t>(at) >= slots.size()) {
    slots.push_back(std::move(holder));
  } else {
    slots.insert(slots.begin() + at, std::move(holder));
  }
  return 1;
}

int32_t CXlsxBase::AddChild(const CXlsxNode* node, std::unique_ptr<CXlsxBase> bound, int32_t position,
                            int32_t after) {
  // The placeholder's parent is this element. The bound element's parent is not set here, so it
  // must already have been given one.
  auto holder = std::make_unique<CXlsxBase>(node, this);
  if (bound) {
    holder->SetBoundElement(std::move(bound));
  } else if (node) {
    holder->ReadGeneric(node);
  }
  TakeNodeText(node, holder.get());
  return PlaceSlot(std::move(holder), position, after);
}

int32_t CXlsxBase::AddChildRef(const CXlsxNode* node, CXlsxBase* bound, int32_t position, int32_t after) {
  auto holder = std::make_unique<CXlsxBase>(node, this);
  if (bound) {
    // Only the observing pointer is set and owned stays null, so destroying the slot leaves the
    // element alive.
    holder->Data().bound = bound;
  } else if (node) {
    holder->ReadGeneric(node);
  }
  TakeNodeText(node, holder.get());
  return PlaceSlot(std::move(holder), position, after);
}

CXlsxBase* CXlsxBase::AddNewChild(std::string_view name) {
  auto element = std::make_unique<CXlsxBase>();
  // The name goes on the new element, not on its placeholder, which is made from a null node and
  // stays nameless.
  element->SetParent(this, name);
  return AddTypedChild(nullptr, std::move(element));
}

int32_t CXlsxBase::RemoveChildSlot(const CXlsxBase* element) {
  if (!element) return 0;
  MakeChildren();
  if (!m_pData) return 0;
  std::vector<std::unique_ptr<CXlsxBase>>& slots = m_pData->slots;
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    if (it->get() == element || (*it)->GetBoundElement() == element) {
      // Erasing the slot also destroys a child it owns, after which the element pointer passed in
      // must not be used. A child bound by AddChildRef survives.
      slots.erase(it);
      return 1;
    }
  }
  return 0;
}

CXlsxBase* CXlsxBase::GetChildSlot(int32_t index) const {
  // The count makes pending slots and is 0 without a side block, so an index that passes this test
  // guarantees that m_pData exists.
  if (index < 0 || index >= GetChildSlotCount()) return nullptr;
  return m_pData->slots[static_cast<size_t>(index)].get();
}

CXlsxBase* CXlsxBase::GetSlotElement(int32_t index) const {
  CXlsxBase* slot = GetChildSlot(index);
  if (!slot) return nullptr;
  CXlsxBase* bound = slot->GetBoundElement();
  return bound ? bound : slot;
}

void CXlsxBase::SetBoundElement(std::unique_ptr<CXlsxBase> bound) {
  if (!bound && !m_pData) return;
  CXlsxBaseData& data = Data();
  // The assignment deletes a previously owned element. One that was merely referenced is just let
  // go, as the next line overwrites its pointer.
  data.owned = std::move(bound);
  data.bound = data.owned.get();
}

// --- main children ------------------------------------------------------------------

CXlsxBase* CXlsxBase::GetMainChild(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrMain.size()) return nullptr;
  return m_arrMain[static_cast<size_t>(index)].get();
}

// Neither the parent nor the modified flag is set here; the caller sees to both.
int32_t CXlsxBase::InsertMainChild(std::unique_ptr<CXlsxBase> element, int32_t position) {
  return InsertAt(std::move(element), position, m_arrMain.Get());
}

// Order comes from this element's Compare, not the child's. With the default Compare everything is
// equal, no later entry is found, and the element is appended.
int32_t CXlsxBase::InsertMainChildSorted(std::unique_ptr<CXlsxBase> element) {
  return InsertSorted(std::move(element), m_arrMain.Get());
}

bool CXlsxBase::DeleteMainChildren(int32_t first, int32_t count) {
  const int64_t n = static_cast<int64_t>(m_arrMain.size());
  // The sum is taken in 64 bits so that a large count cannot wrap past the test. With 5 children,
  // first 3 and count 2 pass, while count 3 is refused.
  if (first < 0 || static_cast<int64_t>(first) + count > n) return false;
  if (count <= 0) return true;
  m_arrMain.erase(m_arrMain.begin() + first, m_arrMain.begin() + first + count);
  return true;
}

// For the names A, B, B, B, C, B and a search for B, first is 1, runStart is 2 and run is 2, so
// indices 2 and 3 are deleted. The scan ends at C, and the last B stays.
CXlsxBase* CXlsxBase::DeleteMainChildrenByName(std::string_view name) {
  if (m_arrMain.empty()) return nullptr;
  int32_t first = -1;
  int32_t runStart = -1;
  int32_t run = 0;
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    const CXlsxBase* child = m_arrMain[i].get();
    bool match = child && !child->GetName().empty() && child->GetName() == name;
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
  // Still valid after the deletion, since erasing moves the owning pointers in the vector and not
  // the elements.
  return kept;
}

// --- modification and copying ------------------------------------------------------------

void CXlsxBase::SetModify() {
  CXlsxBase* element = this;
  element->m_bModified = 1;
  // The climb stops at a marked parent, relying on the chain above it being marked too. This
  // element's own earlier mark does not stop it, so a marked element placed under an unmarked
  // parent still passes the flag up.
  while (element->m_pParent && element->m_pParent->m_bModified == 0) {
    element = element->m_pParent;
    element->m_bModified = 1;
  }
}

// The copy is always a plain CXlsxBase, whatever class the source has. Reading the source makes
// its pending attributes and slots, so that they are copied too.
std::unique_ptr<CXlsxBase> CXlsxBase::Clone(const CXlsxBase& source, CXlsxBase* parent) {
  auto copy = std::make_unique<CXlsxBase>();
  copy->m_bModified = source.m_bModified;
  copy->m_nWriteFlags = source.m_nWriteFlags;
  copy->m_pName = source.m_pName;
  copy->SetText(source.GetText());
  copy->m_pParent = parent;
  const std::vector<CXlsxBaseAttr>& attributes = source.Attributes();
  if (!attributes.empty()) {
    std::vector<CXlsxBaseAttr>& list = copy->Data().attributes;
    list.reserve(attributes.size());
    // Current values are frozen into the stored text and the binding is left empty, because it
    // would point at a member of the source.
    for (const CXlsxBaseAttr& entry : attributes) list.push_back({entry.strName, std::string(entry.CurrentValue()), {}});
  }
  // A bound typed child stands, in the copy, as a generic clone with the same
  // parent as its placeholder.
  if (const CXlsxBase* bound = source.GetBoundElement()) copy->SetBoundElement(Clone(*bound, parent));
  for (const auto& slot : source.ChildSlotList()) {
    if (slot) copy->ChildSlots().push_back(Clone(*slot, copy.get()));
  }
  for (const auto& child : source.m_arrMain) {
    if (child) copy->m_arrMain.push_back(Clone(*child, copy.get()));
  }
  return copy;
}

void CXlsxBase::CopyFrom(const CXlsxBase* source) {
  if (!source || source == this) return;
  m_bModified = source->m_bModified;
  m_pName = source->m_pName;
  SetText(source->GetText());
  m_pParent = nullptr;
  if (const CXlsxBase* bound = source->GetBoundElement()) SetBoundElement(Clone(*bound, nullptr));
  // Takes the stored value, unlike Clone, which takes the bound member's current one.
  for (const CXlsxBaseAttr& entry : source->Attributes()) AttributeList().push_back({entry.strName, entry.strValue, {}});
  for (const auto& slot : source->ChildSlotList()) {
    if (!slot) continue;
    std::unique_ptr<CXlsxBase> copy = Clone(*slot, this);
    if (CXlsxBase* bound = copy->GetBoundElement()) bound->m_pParent = this;
    ChildSlots().push_back(std::move(copy));
  }
}

// --- CXlsxDeleteTable ----------------------------------------------------------------

CXlsxDeleteTable::~CXlsxDeleteTable() {
  // Reset one by one because the order in which a vector destroys its elements is not specified by
  // the standard.
  for (auto& element : m_arrElements) element.reset();
  m_arrElements.clear();
}

CXlsxBase* CXlsxDeleteTable::Get(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrElements.size()) return nullptr;
  return m_arrElements[static_cast<size_t>(index)].get();
}

}  // namespace Tabulo
