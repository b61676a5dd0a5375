// Reading helpers shared by the typed element classes: the attribute walk that
// binds known names to text members and carries every other attribute, and
// the walk over a node's element children.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// A known attribute of an element class and the text member it is bound to.
struct CKnownAttribute {
  CKnownAttribute(std::string_view attributeName, std::string* text) : name(attributeName), member(text) {}
  CKnownAttribute(std::string_view attributeName, std::optional<std::string>* text)
      : name(attributeName), member(text) {}
  std::string_view name;
  std::variant<std::string*, std::optional<std::string>*> member;
};

// Walks the node's attributes in document order: a known name (exact,
// case-sensitive) is stored in its member and bound; any other is held
// unbound with its text (keepOthers) or dropped. 1, or 0 when an attribute
// cannot be read (those read so far stay).
int32_t ReadKnownAttributes(CXlsxBase& element, const CXlsxNode* node, std::span<const CKnownAttribute> known,
                            bool keepOthers = true);
inline int32_t ReadKnownAttributes(CXlsxBase& element, const CXlsxNode* node,
                                   std::initializer_list<CKnownAttribute> known, bool keepOthers = true) {
  return ReadKnownAttributes(element, node, std::span<const CKnownAttribute>(known.begin(), known.size()),
                             keepOthers);
}

// Sets a member and binds it: an entry of that name keeps its place and takes
// the member; a missing one is appended. Empty text is not written.
void SetBoundAttribute(CXlsxBase& element, std::string_view name, std::optional<std::string>& member,
                       std::optional<std::string> value);

// Calls visit(child) for each named element child of the node in document
// order (text, comments and processing instructions are skipped); wantText 1
// loads each child's text content. 1, or 0 when a child cannot be read (the
// walk stops there).
template <class Visit>
int32_t ForEachChildElement(const CXlsxNode* node, int32_t wantText, Visit&& visit) {
  if (!node || !node->Node()) return 0;
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, wantText) != kDomOk) return 0;
    const CXlsxNode& child = children.Current();
    if (child.IsElement() && child.Name()) visit(child);
  }
  return 1;
}

// Passes every attribute of the node to bind(name, value) in document order;
// one it does not take (answers false) is held unbound with its text. 1, or
// 0 when an attribute cannot be read.
template <class Bind>
int32_t ForEachAttribute(CXlsxBase& element, const CXlsxNode* node, Bind&& bind) {
  if (!node || !node->Node()) return 0;
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    if (!bind(a.Name(), a.Value())) element.AddAttribute(a.Name(), a.Value());
  }
  return 1;
}

// A bind for ForEachAttribute that takes nothing: every attribute unbound.
inline bool Unbound(std::string_view, std::string_view) { return false; }

}  // namespace Tabulo
