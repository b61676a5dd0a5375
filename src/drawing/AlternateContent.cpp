// Alternate content and the integer elements of anchor markers: element
// classes read with the shared child-element walk, written by the generic
// writer.
#include <memory>

#include "drawing/Anchors.h"
#include "framework/ElementReading.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

// A typed child in a new slot at the end.
template <class T>
T* Typed(CXlsxBase& parent, const CXlsxNode& child) {
  // The constructor of T gets the node and the parent before the slot exists. Ownership then
  // passes to AddTypedChild, so callers keep the returned pointer in a member without deleting it.
  return parent.AddTypedChild(&child, std::make_unique<T>(&child, &parent));
}

}  // namespace

// --- marker numbers ------------------------------------------------------------------

CT_COMMON_has_int_only::CT_COMMON_has_int_only(const CXlsxNode* node, CXlsxBase* parent) {
  // The element is read during construction, so this call runs this class's own GetElementData; an
  // override in a subclass would not be reached from here.
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_COMMON_has_int_only::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  return ReadGeneric(node);
}

// --- alternate content -----------------------------------------------------------------

CT_Alt_from::CT_Alt_from(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Alt_from::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  int32_t result = ReadKnownAttributes(*this, node, {});
  // Children are walked only after the attributes were read. A repeated name adds another child
  // and moves the member to the last one: xdr:col 2 followed by xdr:col 5 leaves m_nCol at 5.
  if (result == 1) {
    result = ForEachChildElement(node, 1, [&](const CXlsxNode& child) {
      const std::string& name = *child.Name();
      if (name == "xdr:col") m_pCol = Typed<CT_COMMON_has_int_only>(*this, child);
      else if (name == "xdr:colOff") m_pColOff = Typed<CT_COMMON_has_int_only>(*this, child);
      else if (name == "xdr:row") m_pRow = Typed<CT_COMMON_has_int_only>(*this, child);
      else if (name == "xdr:rowOff") m_pRowOff = Typed<CT_COMMON_has_int_only>(*this, child);
      else AddChild(&child, nullptr, -1, 0);
    });
  }
  // Runs after the walk has set the pointers, and also when reading failed; a marker element that
  // was not found counts as 0.
  auto number = [](const CXlsxBase* element) { return element ? LenientInt(element->GetText()) : 0; };
  m_nCol = number(m_pCol);
  m_nColOff = number(m_pColOff);
  m_nRow = number(m_pRow);
  m_nRowOff = number(m_pRowOff);
  return result;
}

CT_AlternateContentBase::CT_AlternateContentBase(const CXlsxNode* node, CXlsxBase* parent)
    : CXlsxBase(node, parent) {}

int32_t CT_AlternateContentBase::CreateChild(const CXlsxNode* node, CXlsxBase* bound, int32_t position,
                                             int32_t after) {
  if (bound) return AddChildRef(node, bound, position, after);
  // Ends the recursion between CreateChild and ReadElement: at the depth limit the child is added
  // without a typed holder.
  if (m_nDepth >= kMaxAlternateContentDepth) return AddChild(node, nullptr, position, after);  // generic copy
  auto holder = std::make_unique<CT_AlternateContentBase>(node, this);
  // The depth must be set before ReadElement, which calls CreateChild on the holder and so tests
  // this value. That is why the constructor does not read the children itself.
  holder->m_nDepth = m_nDepth + 1;
  holder->ReadElement(node);
  // Text is stored here only for a leaf. The node's own text is preferred, with the document
  // node's content used when there is none.
  if (node && node->Node() && !HasElementChild(node->Node()))
    holder->SetText(node->Text() ? *node->Text() : NodeTextContent(node->Node()));
  return AddChild(node, std::move(holder), position, after);
}

int32_t CT_AlternateContentBase::ReadElement(const CXlsxNode* node) {
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    // Anchors take a slot rather than a main child, so that they keep their
    // place among the holder's other children.
    if (name == "xdr:twoCellAnchor" || name == "xdr:oneCellAnchor") Typed<CT_twoCellAnchor>(*this, child);
    else if (name == "xdr:from" || name == "from") m_pFrom = Typed<CT_Alt_from>(*this, child);
    else if (name == "xdr:to" || name == "to") m_pTo = Typed<CT_Alt_from>(*this, child);
    else CreateChild(&child, nullptr, -1, 0);
  });
}

CT_AlternateContent::CT_AlternateContent(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_AlternateContent::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  // Names are not tested at this level; the search for anchors and markers starts in ReadElement,
  // inside the holders made here.
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { CreateChild(&child, nullptr, -1, 0); });
}

}  // namespace Tabulo
