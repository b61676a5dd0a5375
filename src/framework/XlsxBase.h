// The element tree: CSortArray (binary search and sorted insert driven by a
// virtual Compare), CXlsxBase (one element of a part: name, text, ordered
// attributes, child slots in document order, main children, parent, modified
// flag), its attribute entries CXlsxBaseAttr, and the owning list
// CXlsxDeleteTable.
//
// Ownership
//   An element owns its attribute entries, its child slots and its main
//   children. A child slot is a placeholder: either the generic copy of a
//   child element the class does not model, or the holder of a typed child
//   (its bound element). The slot owns the typed child it holds; the typed
//   class keeps a plain pointer to it that only observes. To drop a typed
//   child, remove its slot (RemoveChildSlot) and clear the pointer.
//   AddChildRef binds a slot to an element owned elsewhere (a
//   CXlsxDeleteTable); that owner must outlive the slot's use.
//
// Writing a typed element class
//   Known attributes are held in text members, std::string or
//   std::optional<std::string> (absent and empty are both "not written"), and
//   bound to their attribute entry so that the entry keeps its place among
//   the attributes and is written from the member's current value. Known
//   children are typed objects placed in child slots in document order;
//   collection items are main children. Everything else is kept generically.
//
//     class CT_sheetPr : public CXlsxBase {
//      public:
//       CT_sheetPr() { Init(); }                       // for builders
//       CT_sheetPr(const CXlsxNode* node, CXlsxBase* parent) {
//         Init();
//         SetParent(parent);
//         GetElementData(node);                        // complete on return
//       }
//       int32_t GetElementData(const CXlsxNode* node) override {
//         SetNameFromNode(node);
//         CXlsxAttributeList attrs(node->Node());
//         for (int32_t i = 0; i < attrs.Count(); ++i) {
//           if (attrs.GetItem(i) != kDomOk) return 0;
//           const CXlsxAttribute& a = attrs.Current();
//           if (a.Name() == "codeName") BindAttribute(a.Name(), a.Value(), m_strCodeName);
//           else AddAttribute(a.Name(), a.Value());    // carried unchanged
//         }
//         CXlsxNodeList children(node->Node());
//         for (int32_t i = 0; i < children.Count(); ++i) {
//           if (children.GetItem(i, 0) != kDomOk) return 0;
//           const CXlsxNode& c = children.Current();
//           if (!c.IsElement()) continue;
//           if (*c.Name() == "tabColor")
//             m_pTabColor = AddTypedChild(&c, std::make_unique<CT_color>(&c, this));
//           else
//             AddChild(&c, nullptr, -1, 0);            // generic copy
//         }
//         return 1;
//       }
//       void SetCodeName(std::string name) {           // a setter
//         m_strCodeName = std::move(name);
//         AddAttribute("codeName", *m_strCodeName, &m_strCodeName, 1);
//         SetModify();
//       }
//      private:
//       void Init() { m_pTabColor = nullptr; InitMembers(); }
//       std::optional<std::string> m_strCodeName;
//       CT_color* m_pTabColor = nullptr;               // owned by its slot
//     };
//
//   Elements are neither copyable nor movable: entries point at members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/XmlDom.h"

namespace Tabulo {

// --- CSortArray ----------------------------------------------------------------

class CSortArray {
 public:
  virtual ~CSortArray() = default;

  // Negative when the table entry orders before the key, 0 when equal,
  // positive after. The default answers 0 for everything.
  virtual int32_t Compare(const CSortArray* entry, const CSortArray* key) const;

  // Binary search with this object's Compare. Mode 0: an index of an equal
  // entry, or -1. Mode 1: the first of the run of equal entries; without a
  // match, as mode 2. Mode 2 (and any other): the first entry, from the
  // stopping point on, that orders after the key; -1 when none (append).
  template <class Ptr>
  int32_t Search(const CSortArray* key, int32_t mode, const std::vector<Ptr>& array) const;

  // Inserts at the position and answers it; a negative position, or one at or
  // past the end, appends and answers the new last index.
  template <class Ptr>
  static int32_t InsertAt(std::type_identity_t<Ptr> element, int32_t position, std::vector<Ptr>& array);

  // InsertAt at Search(element, 2): after every entry equal to it.
  template <class Ptr>
  int32_t InsertSorted(std::type_identity_t<Ptr> element, std::vector<Ptr>& array) const;

 protected:
  static const CSortArray* Raw(const CSortArray* p) { return p; }
  template <class T>
  static const CSortArray* Raw(const std::unique_ptr<T>& p) {
    return p.get();
  }
};

// --- attribute entries -------------------------------------------------------------

// The text member an attribute entry is bound to: none, a std::string or a
// std::optional<std::string> of the owning element.
class CXlsxAttrMember {
 public:
  CXlsxAttrMember() = default;
  CXlsxAttrMember(std::nullptr_t) {}
  CXlsxAttrMember(std::string* member) : m_pText(member) {}
  CXlsxAttrMember(std::optional<std::string>* member) : m_pOptional(member) {}

  bool IsBound() const { return m_pText != nullptr || m_pOptional != nullptr; }
  // The member's current text; empty for an absent optional or no member.
  std::string_view Value() const;
  bool Refers(const void* member) const { return member && (member == m_pText || member == m_pOptional); }

 private:
  std::string* m_pText = nullptr;
  std::optional<std::string>* m_pOptional = nullptr;
};

struct CXlsxBaseAttr {
  std::string strName;    // qualified name as in the document ("r:id")
  std::string strValue;   // value as read, or as passed when added
  CXlsxAttrMember member; // when bound, what gets written

  // The text the writer uses: the member's when bound, else the stored value.
  std::string_view CurrentValue() const { return member.IsBound() ? member.Value() : std::string_view(strValue); }
};

// Local-name match, for the known names a class matches regardless of
// prefix: true when the node name equals the known name, or when their local
// parts (the text after the first colon, or the whole name) are equal. So
// "x14:sparklineGroups", "sparklineGroups" and "y:sparklineGroups" all match
// the known name "x14:sparklineGroups". Other names compare exactly.
bool MatchLocalName(std::string_view nodeName, std::string_view knownName);

// Write-flags bit 0: leave the element out while it has no main children.
constexpr uint8_t kWriteOmitWhenEmpty = 1;

// --- lazily allocated storage ---------------------------------------------------------

// A vector that costs one pointer while it is empty: the vector itself is
// made on the first insertion and freed by clear(). It answers the members
// of std::vector that element classes use; Get() gives the vector itself.
template <class T>
class CXlsxLazyVector {
 public:
  using Vector = std::vector<T>;
  using value_type = T;
  using size_type = typename Vector::size_type;
  using iterator = typename Vector::iterator;
  using const_iterator = typename Vector::const_iterator;
  using reference = T&;
  using const_reference = const T&;

  CXlsxLazyVector() = default;
  CXlsxLazyVector(const CXlsxLazyVector&) = delete;
  CXlsxLazyVector& operator=(const CXlsxLazyVector&) = delete;
  CXlsxLazyVector& operator=(Vector&& items) {
    if (items.empty()) m_p.reset();
    else Get() = std::move(items);
    return *this;
  }

  Vector& Get() {
    if (!m_p) m_p = std::make_unique<Vector>();
    return *m_p;
  }
  const Vector& Get() const { return m_p ? *m_p : Empty(); }
  operator Vector&() { return Get(); }
  operator const Vector&() const { return Get(); }

  bool empty() const { return !m_p || m_p->empty(); }
  size_type size() const { return m_p ? m_p->size() : 0; }
  iterator begin() { return m_p ? m_p->begin() : iterator(); }
  iterator end() { return m_p ? m_p->end() : iterator(); }
  const_iterator begin() const { return Get().begin(); }
  const_iterator end() const { return Get().end(); }
  T& operator[](size_type i) { return (*m_p)[i]; }
  const T& operator[](size_type i) const { return (*m_p)[i]; }
  T& front() { return m_p->front(); }
  const T& front() const { return m_p->front(); }
  T& back() { return m_p->back(); }
  const T& back() const { return m_p->back(); }
  void push_back(T&& item) { Get().push_back(std::move(item)); }
  void push_back(const T& item) { Get().push_back(item); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return Get().emplace_back(std::forward<Args>(args)...);
  }
  iterator insert(const_iterator at, T&& item) { return Get().insert(at, std::move(item)); }
  iterator erase(const_iterator at) { return m_p->erase(at); }
  iterator erase(const_iterator first, const_iterator last) { return m_p->erase(first, last); }
  void reserve(size_type n) { Get().reserve(n); }
  void clear() { m_p.reset(); }

 private:
  static const Vector& Empty() {
    static const Vector empty;
    return empty;
  }
  std::unique_ptr<Vector> m_p;
};

class CXlsxBase;

// What an element holds besides its name, parent and main children; made
// only for an element that has text, attributes, child slots or a bound
// element, so that a bare element costs a few pointers.
struct CXlsxBaseData {
  std::string text;
  std::vector<CXlsxBaseAttr> attributes;
  std::vector<std::unique_ptr<CXlsxBase>> slots;  // child slots
  CXlsxBase* bound = nullptr;                     // in a placeholder
  std::unique_ptr<CXlsxBase> owned;               // when the slot owns it
};

// Element and attribute names are few and repeat in every element: each is
// kept once, process-wide, and elements point at it. Answers the stable copy
// of the name (the same object for equal names; empty names share one).
const std::string* InternXlsxName(std::string_view name);
// The shared empty name.
const std::string* EmptyXlsxName();

// --- CXlsxBase -----------------------------------------------------------------

class CXlsxBase : public CSortArray {
 public:
  CXlsxBase();
  // A placeholder: parent set, name taken from the node; nothing read.
  CXlsxBase(const CXlsxNode* node, CXlsxBase* parent);
  ~CXlsxBase() override;
  CXlsxBase(const CXlsxBase&) = delete;
  CXlsxBase& operator=(const CXlsxBase&) = delete;

  // Reads the element from its node: the generic reader keeps every
  // attribute and child element in document order. 1, or 0 when a step of the
  // document model failed (what was read so far stays).
  virtual int32_t GetElementData(const CXlsxNode* node);
  // Writes attributes, child slots, main children and text into the element
  // held by target, or into the part's root element when target is null
  // (the root then keeps its own attributes; only bound ones are set).
  // A bound attribute whose member is empty is left out; an unbound one is
  // written as stored, an empty value included. A child slot whose element
  // answers other than 1 is left out, a main child answering 0 fails the
  // write. 1, or 0 on failure.
  virtual int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target);
  // --- hooks of the text writer of large parts (DirectTextWriter.h) ---
  // Classes whose elements are many (cells, rows, shared-string items)
  // override them to be written from their own fields; the defaults suit
  // every other element.
  //
  // Run by the text writer on each element right before it writes it: an
  // element whose text or attributes follow a model of its own brings them
  // up to date. Default: nothing.
  virtual void RefreshBeforeWrite();
  // An element that can write its whole text form from its fields alone
  // appends exactly what the text writer would write for it and answers
  // true; the writer then takes it as it stands. Default: false, nothing
  // appended.
  virtual bool AppendWholeElement(std::string& out) const;

  // The generic reader into an element that already has its name.
  int32_t ReadGeneric(const CXlsxNode* node);
  // Writer of part roots: 1 and nothing written when not modified; else every
  // child node of the root element is removed and the generic writer runs.
  int32_t SetRootElementData(const DOMPARAM_t* param, CXlsxElement* target);

  // --- construction and naming ---
  void InitMembers();
  void SetParent(CXlsxBase* parent, const std::optional<std::string_view>& name = std::nullopt);
  // The same with a name already interned (InternXlsxName), for the paths
  // that make many elements of one name.
  void SetParentInterned(CXlsxBase* parent, const std::string* name) {
    m_pParent = parent;
    m_pName = name;
  }
  void SetNameFromNode(const CXlsxNode* node);
  void DeleteAll();

  // --- attributes ---
  // Always 1. With replace non-zero and an entry of exactly this name: only
  // its binding is replaced (value and place kept). Otherwise a new entry is
  // inserted at the position, appended when it is negative or outside.
  int32_t AddAttribute(std::string_view name, std::string_view value, CXlsxAttrMember member = {},
                       int32_t replace = 0, int32_t position = -1);
  // 1 when the first entry of this name was deleted, 0 when there is none.
  int32_t DeleteAttribute(std::string_view name);
  // Reading a known attribute: stores the value in the member and binds it.
  template <class Member>
  void BindAttribute(std::string_view name, std::string_view value, Member& member) {
    member = std::string(value);
    AddAttribute(name, value, &member, 0, -1);
  }
  const std::vector<CXlsxBaseAttr>& Attributes() const;
  const CXlsxBaseAttr* FindAttribute(std::string_view name) const;

  // --- child slots ---
  // Index of the first slot whose element (bound, else the placeholder) has
  // exactly this name; -1 when none or the name is empty.
  int32_t FindChildSlot(std::string_view name) const;
  // Always 1. A placeholder named after the node holds `bound` (the slot owns
  // it) or, without one, reads the node generically. It goes at position + 1
  // when position >= 0 and after != 0, else at position; appended when that is
  // negative or outside. A node without element children gives its text to
  // the bound element (when the caller asked for text) or to the generic copy.
  int32_t AddChild(const CXlsxNode* node, std::unique_ptr<CXlsxBase> bound, int32_t position, int32_t after);
  // As AddChild, binding an element owned elsewhere.
  int32_t AddChildRef(const CXlsxNode* node, CXlsxBase* bound, int32_t position, int32_t after);
  // AddChild for a typed child; answers it for the class's member pointer.
  template <class T>
  T* AddTypedChild(const CXlsxNode* node, std::unique_ptr<T> child, int32_t position = -1, int32_t after = 0) {
    T* raw = child.get();
    AddChild(node, std::move(child), position, after);
    return raw;
  }
  // A new plain element with this parent and name, appended in a new slot.
  CXlsxBase* AddNewChild(std::string_view name);
  // Removes the slot that is or holds the element; 1 when found, else 0.
  int32_t RemoveChildSlot(const CXlsxBase* element);
  int32_t GetChildSlotCount() const {
    MakeChildren();
    return m_pData ? static_cast<int32_t>(m_pData->slots.size()) : 0;
  }
  // The placeholder at index, or null.
  CXlsxBase* GetChildSlot(int32_t index) const;
  // The element a slot stands for: its bound element, else the placeholder.
  CXlsxBase* GetSlotElement(int32_t index) const;
  CXlsxBase* GetBoundElement() const { return m_pData ? m_pData->bound : nullptr; }
  // Makes this placeholder hold a new bound element (the old one, if owned,
  // is deleted).
  void SetBoundElement(std::unique_ptr<CXlsxBase> bound);

  // --- main children ---
  int32_t GetMainChildCount() const { return static_cast<int32_t>(m_arrMain.size()); }
  CXlsxBase* GetFirstChild() const { return m_arrMain.empty() ? nullptr : m_arrMain.front().get(); }
  CXlsxBase* GetMainChild(int32_t index) const;
  std::vector<std::unique_ptr<CXlsxBase>>& MainChildren() { return m_arrMain.Get(); }
  const std::vector<std::unique_ptr<CXlsxBase>>& MainChildren() const { return m_arrMain.Get(); }
  // Search and insert with this element's Compare, over the main children or
  // over a lookup index of the same element (not owning).
  int32_t SearchMainChild(const CXlsxBase* key, int32_t mode) const { return Search(key, mode, m_arrMain.Get()); }
  int32_t SearchMainChild(const CXlsxBase* key, int32_t mode, const std::vector<CXlsxBase*>& index) const {
    return Search(key, mode, index);
  }
  int32_t InsertMainChild(std::unique_ptr<CXlsxBase> element, int32_t position);
  int32_t InsertMainChild(CXlsxBase* element, int32_t position, std::vector<CXlsxBase*>& index) {
    return InsertAt(element, position, index);
  }
  int32_t InsertMainChildSorted(std::unique_ptr<CXlsxBase> element);
  int32_t InsertMainChildSorted(CXlsxBase* element, std::vector<CXlsxBase*>& index) const {
    return InsertSorted(element, index);
  }
  // false and nothing changed when first < 0 or first + count passes the end;
  // else deletes count children from first (none when count <= 0). Does not
  // mark the element modified.
  bool DeleteMainChildren(int32_t first, int32_t count);
  // Keeps the first main child of this name and deletes the run of equally
  // named children directly after it; marks this element modified when one
  // matched. Answers the first match, or null.
  CXlsxBase* DeleteMainChildrenByName(std::string_view name);

  // --- modification and copying ---
  // Marks this element and its ancestors up to the first already marked.
  void SetModify();
  // Makes this element a copy of the source: modified flag, name, text,
  // attribute names and stored values (unbound; the typed caller rebinds),
  // child slots cloned deeply. Main children and write flags are not copied.
  // The copy holds no pointer into the source tree: its parent is none (the
  // caller places it), cloned slots belong to the copy, and a slot bound to a
  // typed child holds a generic clone of that child (attributes at their
  // current values, children and main children included).
  void CopyFrom(const CXlsxBase* source);

  // --- fields ---
  const std::string& GetName() const { return *m_pName; }
  void SetName(std::string name) { m_pName = InternXlsxName(name); }
  const std::string& GetText() const;
  void SetText(std::string text);
  CXlsxBase* GetParent() const { return m_pParent; }
  bool IsModified() const { return m_bModified != 0; }
  uint8_t GetWriteFlags() const { return m_nWriteFlags; }
  void SetWriteFlags(uint8_t flags) { m_nWriteFlags = flags; }

  // --- attributes kept in a class's own fields ---
  // A class may keep the attributes of an element in plain fields and make
  // the entries only when something asks for them: it marks the element
  // with SetAttributesPending(true), and MakePendingAttributes is run (once)
  // before any access to the entries. The text writer asks such an element
  // for the attribute text instead (AppendPendingAttributes).
  bool HasPendingAttributes() const { return m_bPendingAttr != 0; }
  // Makes the entries of a pending element now; nothing when none pending.
  void MakeAttributes() const;
  // The attributes of a pending element as markup, each " name=\"value\""
  // with its value escaped, appended to out. Default: nothing.
  virtual void AppendPendingAttributes(std::string& out) const;

  // --- children kept in a class's own fields ---
  // In the same way a class may hold what its child slots would be in its
  // fields: it marks the element with SetChildrenPending(true), and
  // MakePendingChildren is run (once) before any access to the slots.
  bool HasPendingChildren() const { return m_bPendingChildren != 0; }
  // Makes the slots of a pending element now; nothing when none pending.
  void MakeChildren() const {
    if (m_bPendingChildren) MakeChildrenNow();
  }
  // The markup of the pending children, appended to out: what the slots
  // MakePendingChildren would add (after the slots already made) would be
  // written as. The text writer asks for it instead of making the slots.
  // Default: nothing.
  virtual void AppendPendingChildren(std::string& out) const;
  // The child slots made so far, without making pending ones.
  const std::vector<std::unique_ptr<CXlsxBase>>& ChildSlotsAsTheyStand() const;

 protected:
  // Creates the entries of a pending element; runs with the pending mark
  // already cleared. Default: nothing.
  virtual void MakePendingAttributes();
  void SetAttributesPending(bool pending) { m_bPendingAttr = pending ? 1 : 0; }
  // Creates the child slots of a pending element; runs with the pending mark
  // already cleared. Default: nothing.
  virtual void MakePendingChildren();
  void SetChildrenPending(bool pending) { m_bPendingChildren = pending ? 1 : 0; }
  // The attribute entries and the child slots for classes that rearrange
  // them (made when absent).
  std::vector<CXlsxBaseAttr>& AttributeList();
  std::vector<std::unique_ptr<CXlsxBase>>& ChildSlots() {
    MakeChildren();
    return Data().slots;
  }
  // The child slots as they stand (empty when none).
  const std::vector<std::unique_ptr<CXlsxBase>>& ChildSlotList() const;

  CXlsxBaseData& Data() {
    if (!m_pData) m_pData = std::make_unique<CXlsxBaseData>();
    return *m_pData;
  }

  CXlsxBase* m_pParent = nullptr;
  const std::string* m_pName = EmptyXlsxName();
  CXlsxLazyVector<std::unique_ptr<CXlsxBase>> m_arrMain;  // main children
  std::unique_ptr<CXlsxBaseData> m_pData;                // text, attributes, slots, bound element
  uint8_t m_bModified = 0;
  uint8_t m_nWriteFlags = 0;

 private:
  uint8_t m_bPendingAttr = 0;
  uint8_t m_bPendingChildren = 0;
  void MakeChildrenNow() const;
  int32_t PlaceSlot(std::unique_ptr<CXlsxBase> holder, int32_t position, int32_t after);
  void TakeNodeText(const CXlsxNode* node, CXlsxBase* holder);
  static std::unique_ptr<CXlsxBase> Clone(const CXlsxBase& source, CXlsxBase* parent);
};

// --- CXlsxDeleteTable -----------------------------------------------------------------

// Owns elements that are written through some other structure (a slot bound
// with AddChildRef) but must die with their holder; deletes them in the order
// they were added.
class CXlsxDeleteTable {
 public:
  CXlsxDeleteTable() = default;
  CXlsxDeleteTable(const CXlsxDeleteTable&) = delete;
  CXlsxDeleteTable& operator=(const CXlsxDeleteTable&) = delete;
  virtual ~CXlsxDeleteTable();

  template <class T>
  T* Add(std::unique_ptr<T> element) {
    T* raw = element.get();
    m_arrElements.push_back(std::move(element));
    return raw;
  }
  int32_t Count() const { return static_cast<int32_t>(m_arrElements.size()); }
  CXlsxBase* Get(int32_t index) const;

 private:
  std::vector<std::unique_ptr<CXlsxBase>> m_arrElements;
};

// --- CSortArray templates ---------------------------------------------------------------

template <class Ptr>
int32_t CSortArray::Search(const CSortArray* key, int32_t mode, const std::vector<Ptr>& array) const {
  const int64_t n = static_cast<int64_t>(array.size());
  if (n <= 0) return -1;
  int64_t lo = 0;
  int64_t hi = n;
  int64_t mid = (lo + hi) / 2;
  bool found = false;
  while (mid != lo) {
    int32_t c = Compare(Raw(array[static_cast<size_t>(mid)]), key);
    if (c == 0) {
      found = true;
      break;
    }
    if (c < 0) lo = mid;
    else hi = mid;
    mid = (lo + hi) / 2;
  }
  if (!found && Compare(Raw(array[static_cast<size_t>(mid)]), key) == 0) found = true;
  if (mode == 0) return found ? static_cast<int32_t>(mid) : -1;
  if (mode == 1 && found) {
    int64_t first = mid;
    for (int64_t i = mid - 1; i >= 0 && Compare(Raw(array[static_cast<size_t>(i)]), key) == 0; --i) first = i;
    return static_cast<int32_t>(first);
  }
  for (int64_t i = mid; i < n; ++i) {
    if (Compare(Raw(array[static_cast<size_t>(i)]), key) > 0) return static_cast<int32_t>(i);
  }
  return -1;
}

template <class Ptr>
int32_t CSortArray::InsertAt(std::type_identity_t<Ptr> element, int32_t position, std::vector<Ptr>& array) {
  if (position < 0 || static_cast<size_t>(position) >= array.size()) {
    array.push_back(std::move(element));
    return static_cast<int32_t>(array.size() - 1);
  }
  array.insert(array.begin() + position, std::move(element));
  return position;
}

template <class Ptr>
int32_t CSortArray::InsertSorted(std::type_identity_t<Ptr> element, std::vector<Ptr>& array) const {
  int32_t position = Search(Raw(element), 2, array);
  return InsertAt<Ptr>(std::move(element), position, array);
}

}  // namespace Tabulo
