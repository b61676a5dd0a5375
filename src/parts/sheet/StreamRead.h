// Reading element trees from a part's text with the streaming tokenizer
// (COrvXml), for the two largest kinds of part: the cell grid of worksheets
// and the shared strings part.
//
// A streamed reader is positioned on the start tag of its element (the
// tokenizer's current node), reads that tag's attributes, then its children
// one by one until the tokenizer meets a node that is not one of them; that
// node is pushed back so that it stays current for the reader one level up.
// Elements a class does not model are read generically and keep their
// attributes, children and text. Nesting is bounded by the tokenizer's depth
// cap, which also bounds the recursion here.
#pragma once

#include <memory>
#include <string_view>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

// Names the element after the reader's current node when it has no name yet.
void SetNameFromReader(CXlsxBase& element, const COrvXml& reader);

// Passes every attribute of the current node to bind(name, value); an
// attribute it does not take (answers false) is kept unbound.
template <class Bind>
void ReadAttributesFromText(CXlsxBase& element, COrvXml& reader, Bind&& bind) {
  for (size_t i = 0; reader.GetAttribute(i); ++i) {
    if (!bind(reader.AttributeName(), reader.AttributeValue()))
      element.AddAttribute(reader.AttributeName(), reader.AttributeValue());
  }
}

// Calls fn(node) for each child node (tag or text) of the current node,
// which must be a start tag; the node passed is the tokenizer's current node.
template <class Fn>
void ForEachChildFromText(COrvXml& reader, Fn&& fn) {
  const COrvXml::NodeRecord& self = reader.Current();
  if (self.kind != COrvXml::kKindTag || self.tagType != COrvXml::kTagStart) return;
  const int depth = self.depth + 1;
  if (depth > COrvXml::kMaxDepth + 1) return;
  while (reader.Next(true)) {
    const COrvXml::NodeRecord& node = reader.Current();
    if (node.depth != depth) {
      reader.PushBack();
      return;
    }
    fn(node);
  }
}

// The generic streamed reader: name, every attribute unbound, children and
// text (ReadChildrenFromText).
void ReadTextGeneric(CXlsxBase& element, COrvXml& reader);
// Child tags become generic child slots; a text node, decoded from its
// _xHHHH_ escapes, becomes the element's text (a later one replaces an
// earlier one).
void ReadChildrenFromText(CXlsxBase& element, COrvXml& reader);
// A generic child slot read from the reader's current tag; answers it.
CXlsxBase* AddChildFromText(CXlsxBase& parent, COrvXml& reader);

}  // namespace Tabulo
