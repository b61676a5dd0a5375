// Reading helpers shared by the element classes of the package-level parts:
// the attribute walk that binds known names to text members and carries every
// other attribute unbound, and the walk over a node's element children.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// A known attribute name and the text member it is bound to.
using KnownAttribute = std::pair<std::string_view, std::string*>;

// Walks the node's attributes in document order: a name of the list (exact,
// case-sensitive) is copied into its member and bound; every other attribute
// is registered unbound with its text. 1, or 0 when an attribute cannot be
// fetched (what was read so far stays).
inline int32_t ReadKnownAttributes(CXlsxBase& element, const CXlsxNode* node,
                                   std::initializer_list<KnownAttribute> known) {
  if (!node || !node->Node()) return 0;
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    std::string* member = nullptr;
    for (const KnownAttribute& k : known) {
      if (k.first == a.Name()) {
        member = k.second;
        break;
      }
    }
    if (member) element.BindAttribute(a.Name(), a.Value(), *member);
    else element.AddAttribute(a.Name(), a.Value());
  }
  return 1;
}

// Calls visit(child) for every element child of the node in document order
// (text, comments and processing instructions are skipped). wantText 1 loads
// each child's text content. 1, or 0 when a child cannot be fetched.
template <class Visit>
int32_t ForEachElementChild(const CXlsxNode* node, int32_t wantText, Visit&& visit) {
  if (!node || !node->Node()) return 0;
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, wantText) != kDomOk) return 0;
    const CXlsxNode& child = children.Current();
    if (!child.IsElement() || !child.Name()) continue;
    visit(child);
  }
  return 1;
}

}  // namespace Tabulo
