// XML document layer: a parsed part document and the thin wrappers through
// which element classes read it (CXlsxNode, CXlsxAttributeList,
// CXlsxNodeList) and write into it (CXlsxElement with the write context
// DOMPARAM_t).
//
// pugixml holds the documents, behind this layer's own handles (CXmlNodeRef,
// CXmlAttributeRef): only the layer's sources see pugixml itself
// (framework/XmlDomPugi.h). The wrappers answer COM-style status values:
// 0 success, -1 a missing argument or object, any other non-zero value a
// failure of the document model (kDomFalse for an index past the end).
//
// Namespaces. pugixml keeps qualified names as written and has no notion of
// namespaces, so this layer tracks the namespace an element was created in
// and, when the element lands in the document tree, adds the xmlns
// declaration it needs:
//   - the five prefixes "a:", "c:", "vt:", "mc:", "a14:" are created in their
//     fixed namespace (flavour chosen by the strict flag); the declaration is
//     added unless the prefix is already bound to that URI where the element
//     lands (or the element declares the prefix itself);
//   - every other name is created in the namespace URI passed in; a
//     declaration of it is added only when the name's prefix (or the default
//     namespace, for a name without prefix) is not declared at all where the
//     element lands. A prefix that is in scope keeps its binding, so extension
//     content read generically ("x14:...", "x15ac:...") is written back in its
//     own namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace Tabulo {

// A handle to one node of a part document (element, text, comment, ...) or
// to one attribute of an element (CXmlNodeRef, CXmlAttributeRef), or the
// null handle. Copying it copies the handle; it stays valid while the
// document holds what it points at.
template <class Object>
class CXmlRef {
 public:
  CXmlRef() = default;
  explicit CXmlRef(Object* object) : m_object(object) {}
  explicit operator bool() const { return m_object != nullptr; }
  friend bool operator==(CXmlRef, CXmlRef) = default;
  Object* Raw() const { return m_object; }

 private:
  Object* m_object = nullptr;
};
using CXmlNodeRef = CXmlRef<pugi::xml_node_struct>;
using CXmlAttributeRef = CXmlRef<pugi::xml_attribute_struct>;

// Status values of the wrappers.
constexpr int32_t kDomOk = 0;
constexpr int32_t kDomMissing = -1;   // missing argument, node, list or document
constexpr int32_t kDomFalse = 1;      // "false" answer: no item at that index
constexpr int32_t kDomFailed = -2;    // the document model refused the operation

// Deepest element nesting a parsed document may have. Readers and writers of
// the element tree recurse per level, so deeper input is refused at parse.
constexpr int kMaxXmlDepth = 256;

// DOM node types as the element readers see them.
constexpr int32_t kNodeElement = 1;
constexpr int32_t kNodeText = 3;
constexpr int32_t kNodeCData = 4;
constexpr int32_t kNodeProcessingInstruction = 7;
constexpr int32_t kNodeComment = 8;
constexpr int32_t kNodeDocument = 9;

// The namespace URI a prefixed name is created in ("a:", "c:", "vt:", "mc:",
// "a14:" by the table, with the strict flag choosing the flavour), or the
// passed URI for every other name.
std::string_view NamespaceForName(std::string_view qualifiedName, std::string_view passedUri,
                                  int32_t strict);

// The text content of a node: the text of every text and CDATA node below it,
// concatenated in document order.
std::string NodeTextContent(CXmlNodeRef node);

// True when the node has at least one element child.
bool HasElementChild(CXmlNodeRef node);

struct CXmlDocumentImpl;

// One part's XML document.
class CXmlDocument {
 public:
  CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;
  ~CXmlDocument();

  // Parses the part's bytes (UTF-8, or UTF-16 with a byte order mark),
  // replacing what the document held. Keeps the declaration, comments,
  // processing instructions and whitespace-only text that is an element's
  // only content (<t xml:space="preserve"> </t>); drops whitespace between
  // elements. A document type declaration is skipped, never processed: no
  // entity beyond the five predefined ones and character references is
  // expanded. Answers 0, or non-zero when the bytes are not well-formed, have
  // no document element or nest deeper than kMaxXmlDepth.
  int32_t Parse(std::string_view bytes);

  // The document as text: the declaration
  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, CR LF, then the
  // content without indentation. A carriage return in a text is written as
  // "&#13;"; the characters XML cannot carry (C0 controls other than TAB, LF
  // and CR; U+FFFE, U+FFFF) as "_xHHHH_", in texts and attribute values as
  // elsewhere. Empty text for a document without element.
  std::string Serialize() const;

  // The document element (null handle when none was parsed).
  CXmlNodeRef DocumentElement() const { return m_root; }

  // The namespace URI of the document element, as declared on it for its
  // prefix (or the default namespace for a name without prefix); empty when
  // it declares none.
  std::string NamespaceUri() const;

  // --- used by the wrappers ---

  // A new element, not yet in the tree, to be created in namespace uri;
  // serial identifies it for DropUnplaced.
  CXmlNodeRef CreateElement(std::string_view qualifiedName, std::string_view uri, uint64_t* serial);
  // Removes the element made by CreateElement with this serial when it was
  // never placed in a parent; does nothing for any other node (also not for
  // a node that has since been freed and its memory reused).
  void DropUnplaced(CXmlNodeRef node, uint64_t serial);
  // True when the node is a part of the tree below the document element.
  bool IsInTree(CXmlNodeRef node) const;
  // Moves child into parent: appended last (before empty) or inserted before
  // `before`, then declares the namespaces the moved elements need when they
  // landed in the tree. Answers the status.
  int32_t PlaceChild(CXmlNodeRef parent, CXmlNodeRef child, CXmlNodeRef before = {});
  // Forgets the namespace bookkeeping of a subtree about to be removed.
  void ForgetSubtree(CXmlNodeRef node);

 private:
  friend pugi::xml_document& PugiDocument(CXmlDocument& document);
  // The pugixml document and the namespace bookkeeping of elements created
  // but not yet placed in the tree.
  std::unique_ptr<CXmlDocumentImpl> m_pImpl;
  CXmlNodeRef m_root;
};

// The write context of one part.
struct DOMPARAM_t {
  CXmlDocument* pDocument = nullptr;  // new nodes are created by it
  CXmlNodeRef elemCurrent;            // the part's root element
  std::string strNamespace;           // namespace URI of the root element
  int32_t nStrict = 0;                // 0 transitional, other values strict
};

// The write context of a parsed document: its root element and namespace.
DOMPARAM_t MakeDomParam(CXmlDocument* document, int32_t strict = 0);

// One element being built. A created element that was never placed in a
// parent is removed from the document when the wrapper creates the next one
// or dies; an element that was placed stays.
class CXlsxElement {
 public:
  CXlsxElement() = default;
  // Holds an element that already exists (a target to write into).
  CXlsxElement(CXmlDocument* document, CXmlNodeRef element);
  CXlsxElement(const CXlsxElement&) = delete;
  CXlsxElement& operator=(const CXlsxElement&) = delete;
  virtual ~CXlsxElement();

  // Releases the element held; with an empty name answers 0 and holds none.
  // Otherwise creates the element in the namespace chosen by
  // NamespaceForName and holds it. Answers the status.
  int32_t Create(CXmlDocument* document, std::string_view qualifiedName, std::string_view namespaceUri,
                 int32_t strict);
  // Create with the document, namespace and strict flag of the context.
  int32_t CreateFromParam(const DOMPARAM_t* param, std::string_view qualifiedName);
  // Appends a text node to the held element. -1 when the text is none or no
  // document or element is held. The text is stored as given (escaping is
  // the serialiser's).
  int32_t AppendText(CXmlDocument* document, const std::optional<std::string_view>& text);
  // Sets (adds or replaces) an attribute of the held element.
  int32_t SetAttribute(std::string_view name, std::string_view value);
  // Appends the element held by child as the last child of the held one.
  int32_t AppendChild(CXlsxElement& child);

  CXmlNodeRef Element() const { return m_element; }
  CXmlDocument* Document() const { return m_document; }
  void Release();

 private:
  CXmlDocument* m_document = nullptr;
  CXmlNodeRef m_element;
  uint64_t m_nSerial = 0;  // 0: an element this wrapper did not create
};

// The current node of a node list, or the node handed to an element reader.
class CXlsxNode {
 public:
  CXlsxNode() = default;
  virtual ~CXlsxNode() = default;

  // -1 for a null node (the wrapper unchanged). Otherwise takes the node's
  // name and type; with wantText exactly 1 and an element node also its text
  // content (none when that is empty). Answers 0.
  int32_t SetNode(CXmlNodeRef node, int32_t wantText);
  void Clear();

  // nodeName: the qualified name as written; "#text", "#cdata-section",
  // "#comment" for those nodes; none after Clear.
  const std::optional<std::string>& Name() const { return m_strName; }
  // The text content, only when SetNode was asked for it; else none.
  const std::optional<std::string>& Text() const { return m_strText; }
  int32_t NodeType() const { return m_nType; }
  CXmlNodeRef Node() const { return m_node; }
  bool IsElement() const { return m_nType == kNodeElement; }

 private:
  std::optional<std::string> m_strName;
  std::optional<std::string> m_strText;
  int32_t m_nType = 0;
  CXmlNodeRef m_node;
};

// The current attribute of an attribute list.
class CXlsxAttribute {
 public:
  virtual ~CXlsxAttribute() = default;
  int32_t SetNode(CXmlAttributeRef attribute);
  const std::string& Name() const { return m_strName; }
  const std::string& Value() const { return m_strValue; }
  CXmlAttributeRef Node() const { return m_node; }

 private:
  CXmlAttributeRef m_node;
  std::string m_strName;
  std::string m_strValue;
};

// The attributes of one node, taken once when the list is built so that an
// index walk is linear.
class CXlsxAttributeList {
 public:
  CXlsxAttributeList() = default;
  explicit CXlsxAttributeList(CXmlNodeRef node) { Init(node); }
  virtual ~CXlsxAttributeList() = default;

  int32_t Init(CXmlNodeRef node);
  int32_t Count() const { return m_nCount; }
  // -1 without a list or for an index greater than the count; kDomFalse for
  // the index equal to the count or a negative one; else 0 with the current
  // attribute loaded.
  int32_t GetItem(int32_t index);
  const CXlsxAttribute& Current() const { return m_current; }

 private:
  bool m_bValid = false;
  int32_t m_nCount = 0;
  std::vector<CXmlAttributeRef> m_items;
  CXlsxAttribute m_current;
};

// The children of one node (elements, text, comments, processing
// instructions), taken once when the list is built: walking by index is
// linear. The count is taken once; later insertions through the list are not
// counted, removed children leave the walk.
class CXlsxNodeList {
 public:
  CXlsxNodeList() = default;
  // A list for reading only (ReplaceChild and InsertChildAfter answer -1).
  explicit CXlsxNodeList(CXmlNodeRef parent) { Init(nullptr, parent); }
  // A list that can also edit: the document places and removes children.
  CXlsxNodeList(CXmlDocument* document, CXmlNodeRef parent) { Init(document, parent); }
  virtual ~CXlsxNodeList() = default;

  int32_t Init(CXmlDocument* document, CXmlNodeRef parent);
  int32_t Count() const { return m_nCount; }
  // -1 without a list or for an index greater than the count; kDomFalse for
  // an index equal to the count, negative, or past the children left after a
  // removal; else loads the current node (text only when wantText is 1).
  int32_t GetItem(int32_t index, int32_t wantText);
  const CXlsxNode& Current() const { return m_current; }

  // Replaces the first child named exactly `name` by the element held in
  // newNode. -1 when no child has that name.
  int32_t ReplaceChild(std::string_view name, CXlsxElement& newNode);
  // With a name: removes the first child of that name (-1 when none). With
  // none: removes every child, last first; 0 when all were removed.
  int32_t RemoveChild(const std::optional<std::string_view>& name);
  // Places newNode: appended when name is none or no child has the name;
  // before the named child (after 0); after it (after non-zero), which is an
  // append when it is the last child.
  int32_t InsertChildAfter(CXlsxElement& newNode, const std::optional<std::string_view>& name,
                           int32_t after);

 private:
  int32_t FindByName(std::string_view name);

  CXmlDocument* m_document = nullptr;
  bool m_bValid = false;
  int32_t m_nCount = 0;
  std::vector<CXmlNodeRef> m_items;
  CXlsxNode m_current;
  CXmlNodeRef m_parent;
};

}  // namespace Tabulo
