/*
 * Wraps a pugixml document so that elements can be created, filled and put into place in separate
 * steps. A new element waits at document level with an entry in `pending` that holds its
 * namespace; PlaceChild moves it under its parent and, once that parent hangs below the root,
 * DeclareNamespaces writes the xmlns attributes still needed and drops the entries. Elements that
 * are never placed are removed by CXlsxElement::Release or skipped by Serialize. The list classes
 * work on handles gathered in Init, so nodes added or removed elsewhere do not show up in them.
 * Entries must be forgotten before their nodes are removed, because the map is keyed by node
 * address.
 */
#include "framework/XmlDom.h"

#include <limits>
#include <unordered_map>

#include "framework/XmlDomPugi.h"

namespace Tabulo {

// The tree together with the bookkeeping of its unplaced elements. The map does not own the nodes,
// so each removal of a node has to clear its entry too, or a later node at the same address would
// inherit a foreign namespace.
struct CXmlDocumentImpl {
  pugi::xml_document doc;
  struct Pending {
    std::string uri;
    // Tells apart two elements that got the same address one after the other; DropUnplaced
    // compares it before touching the node.
    uint64_t serial;
  };
  // Elements created but not yet placed in the tree, with their namespace.
  std::unordered_map<pugi::xml_node_struct*, Pending> pending;
  // Starts at 1 because a serial of 0 in CXlsxElement means there is nothing to drop. Parse does
  // not reset it, so a serial handed out before a new Parse cannot match an element created after
  // it.
  uint64_t nextSerial = 1;

  void DeclareNamespaces(pugi::xml_node top);
};

namespace {

struct PrefixNamespace {
  // The colon makes the comparison cover the whole prefix: "a:" matches "a:t" but not "a14:m".
  std::string_view prefix;  // with its colon
  std::string_view transitional;
  std::string_view strict;
};

// Prefixes whose namespace is fixed by the prefix itself, whatever URI the caller passes. The mc:
// and a14: rows hold the same URI twice because it does not depend on the strict flag.
constexpr PrefixNamespace kPrefixTable[] = {
    {"a:", "http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"},
    {"c:", "http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"},
    {"vt:", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
     "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"},
    {"mc:", "http://schemas.openxmlformats.org/markup-compatibility/2006",
     "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"a14:", "http://schemas.microsoft.com/office/drawing/2010/main",
     "http://schemas.microsoft.com/office/drawing/2010/main"},
};

// A name shorter than the prefix is no problem: substr from 0 cuts at the end of the name and the
// comparison fails.
bool IsTablePrefixed(std::string_view name) {
  for (const auto& entry : kPrefixTable) {
    if (name.substr(0, entry.prefix.size()) == entry.prefix) return true;
  }
  return false;
}

// The prefix of a qualified name: the text before its first colon, or empty.
std::string_view PrefixOf(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// An empty prefix gives "xmlns", the default namespace; "a" gives "xmlns:a".
std::string DeclarationName(std::string_view prefix) {
  return prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
}

int32_t ClampCount(size_t n) {
  return n > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                        : static_cast<int32_t>(n);
}

// nodeName as the DOM gives it.
std::string NodeName(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
      return node.name();
    case pugi::node_pcdata:
      return "#text";
    case pugi::node_cdata:
      return "#cdata-section";
    case pugi::node_comment:
      return "#comment";
    case pugi::node_document:
      return "#document";
    case pugi::node_declaration:
      return "xml";
    case pugi::node_doctype:
      return "#doctype";
    default:
      return std::string();
  }
}

// The XML declaration counts as a processing instruction, matching the name "xml" that NodeName
// gives it. Whatever has no case of its own, a null node included, ends up in the default.
int32_t NodeTypeOf(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element:
      return kNodeElement;
    case pugi::node_pcdata:
      return kNodeText;
    case pugi::node_cdata:
      return kNodeCData;
    case pugi::node_pi:
    case pugi::node_declaration:
      return kNodeProcessingInstruction;
    case pugi::node_comment:
      return kNodeComment;
    case pugi::node_document:
      return kNodeDocument;
    default:
      return 10;  // document type
  }
}

// Next node of a pre-order walk below `top` (never leaving it).
pugi::xml_node NextInSubtree(pugi::xml_node current, pugi::xml_node top) {
  // Goes down first, then to the next sibling, then climbs until an ancestor has one. The climb
  // stops at `top` before looking at its siblings, so a childless `top` ends the walk at once.
  if (pugi::xml_node child = current.first_child()) return child;
  while (current && current != top) {
    if (pugi::xml_node next = current.next_sibling()) return next;
    current = current.parent();
  }
  return pugi::xml_node();
}

// Collects the serialiser's output. pugixml writes a carriage return inside
// text as it is, and a reader would turn it into a line feed; it is written
// as a character reference instead so that the text reads back unchanged.
// (Attribute values already get theirs from pugixml; names cannot hold one.)
// Output that may hold a character XML cannot carry is marked for
// EscapeNonXmlCharacters.
struct StringWriter : pugi::xml_writer {
  std::string out;
  // Spares normal output the second pass; a false alarm costs time but does not change the text.
  bool suspect = false;
  // Called with successive chunks. Bytes are copied in runs between carriage returns, so "a\rb" is
  // appended as "a", "&#13;", "b".
  void write(const void* data, size_t size) override {
    const char* text = static_cast<const char*>(data);
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // An "&" at the very end of a chunk is marked as well, since its "#" may arrive with the
      // next chunk. 0xEF is the first UTF-8 byte of U+FFFE and U+FFFF but also of valid
      // characters; the later pass tells them apart.
      if ((c == '&' && (i + 1 == size || text[i + 1] == '#')) || c == 0xEF ||
          (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
        suspect = true;
      if (c != '\r') continue;
      out.append(text + start, i - start);
      out += "&#13;";
      start = i + 1;
    }
    out.append(text + start, size - start);
  }
};

void AppendEscapeCode(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "_x";
  // Four digits from the highest down: code 1 gives "_x0001_", 0xFFFE gives "_xFFFE_". Bits above
  // the lowest 16 would be lost.
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
  out.push_back('_');
}

// Appends bytes with the characters XML cannot carry (C0 controls other than
// TAB, LF, CR; U+FFFE, U+FFFF) written as "_xHHHH_".
void AppendEscapingRaw(std::string& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      AppendEscapeCode(out, c);
    } else if (c == 0xEF && i + 2 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(bytes[i + 2]) & 0xFE) == 0xBE) {
      // U+FFFE is EF BF BE in UTF-8 and U+FFFF is EF BF BF, so the mask 0xFE accepts both last
      // bytes. For BE the low six bits are 0x3E, and 0xFFC0 | 0x3E is 0xFFFE.
      AppendEscapeCode(out, 0xFFC0u | (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu));
      i += 2;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
}

// pugixml writes a C0 control character of a text or an attribute value as a
// two-digit character reference ("&#01;"), which XML does not allow, and
// U+FFFE and U+FFFF as they are. Both become "_xHHHH_", the escape the
// readers of texts undo; the references of TAB, LF and CR stay. Comments,
// CDATA sections and processing instructions, which pugixml writes as they
// are, only have their raw characters escaped.
std::string EscapeNonXmlCharacters(std::string_view xml) {
  std::string out;
  out.reserve(xml.size() + 16);
  const auto digit = [&](size_t i) { return xml[i] >= '0' && xml[i] <= '9'; };
  // Everything before `run` is already in `out`. Each special case first flushes the bytes from
  // `run` to `i`, then moves `run` past what it handled.
  size_t run = 0;  // start of the bytes not yet appended
  for (size_t i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    // Comments, CDATA sections and processing instructions are taken as a whole, because "&#01;"
    // inside them is plain text and not a reference.
    if (c == '<') {
      std::string_view close;
      const std::string_view rest = xml.substr(i);
      if (rest.starts_with("<![CDATA[")) close = "]]>";
      else if (rest.starts_with("<!--")) close = "-->";
      else if (rest.starts_with("<?")) close = "?>";
      // An ordinary tag is scanned on like text, since its attribute values can hold references.
      if (close.empty()) continue;
      AppendEscapingRaw(out, xml.substr(run, i - run));
      const size_t end = xml.find(close, i);
      // Without a closing mark the section runs to the end of the output.
      const size_t stop = end == std::string_view::npos ? xml.size() : end + close.size();
      AppendEscapingRaw(out, xml.substr(i, stop - i));
      run = stop;
      i = stop - 1;
    } else if (c == '&' && i + 4 < xml.size() && xml[i + 1] == '#' && digit(i + 2) && digit(i + 3) &&
               xml[i + 4] == ';') {
      const unsigned code = static_cast<unsigned>((xml[i + 2] - '0') * 10 + (xml[i + 3] - '0'));
      // "&#13;", which StringWriter produces, passes here, as do "&#09;" and "&#10;"; "&#01;" goes
      // on and becomes "_x0001_".
      if (code >= 0x20 || code == '\t' || code == '\n' || code == '\r') continue;
      AppendEscapingRaw(out, xml.substr(run, i - run));
      AppendEscapeCode(out, code);
      run = i + 5;
      // The loop adds one more, so scanning resumes at `run`, just behind the semicolon.
      i += 4;
    }
  }
  AppendEscapingRaw(out, xml.substr(run));
  return out;
}

}  // namespace

// A prefix from the table overrides the passed URI: "a:t" gets the drawing namespace even if the
// caller passes that of the sheet, while "row" keeps the passed one. The result may point into the
// memory of `passedUri`, so it must not outlive it; CreateElement copies it.
std::string_view NamespaceForName(std::string_view qualifiedName, std::string_view passedUri, int32_t strict) {
  std::string_view uri = passedUri;
  for (const auto& entry : kPrefixTable) {
    if (qualifiedName.substr(0, entry.prefix.size()) == entry.prefix) {
      uri = strict != 0 ? entry.strict : entry.transitional;
    }
  }
  return uri;
}

namespace {

// Joins text and CDATA of all levels in document order and leaves comments out: <a>x<b>y</b></a>
// gives "xy". A text or CDATA node gives its own value.
std::string TextContentOf(pugi::xml_node node) {
  std::string out;
  if (!node) return out;
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  for (pugi::xml_node cur = node.first_child(); cur; cur = NextInSubtree(cur, node)) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
  }
  return out;
}

}  // namespace

std::string NodeTextContent(CXmlNodeRef node) { return TextContentOf(ToPugi(node)); }

// Looks at direct children and stops at the first element; text and comments do not count.
bool HasElementChild(CXmlNodeRef node) {
  for (pugi::xml_node child = ToPugi(node).first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// Changes made through this reference bypass `pending` and `m_root`. Removing a node this way
// leaves its entry behind unless ForgetSubtree ran first.
pugi::xml_document& PugiDocument(CXmlDocument& document) { return document.m_pImpl->doc; }

// --- CXmlDocument -------------------------------------------------------------

CXmlDocument::CXmlDocument() : m_pImpl(std::make_unique<CXmlDocumentImpl>()) {}

// Defined here because unique_ptr needs the complete CXmlDocumentImpl to delete it.
CXmlDocument::~CXmlDocument() = default;

// Returns kDomOk, the pugixml status of a syntax error, or kDomFailed for a missing root or too
// deep a tree. Node handles from an earlier parse are invalid afterwards, even on failure, which
// leaves the document empty and without a root.
int32_t CXmlDocument::Parse(std::string_view bytes) {
  pugi::xml_document& doc = m_pImpl->doc;
  m_pImpl->pending.clear();
  m_root = CXmlNodeRef();
  doc.reset();
  // With parse_ws_pcdata_single, blank text survives if it is the sole child of its element: the
  // space in <t> </t> is kept, while indentation between elements is dropped.
  const unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single |
                         pugi::parse_comments | pugi::parse_pi;
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), flags, pugi::encoding_auto);
  if (!result) {
    doc.reset();
    return result.status != pugi::status_ok ? static_cast<int32_t>(result.status) : kDomFailed;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    doc.reset();
    return kDomFailed;
  }
  // Depth check without recursion.
  int depth = 0;
  // The root has depth 0, so an element at depth kMaxXmlDepth is refused. For
  // <a><b><c/></b><d/></a> the depth runs 0, 1, 2, back to 1 for d, and the walk ends on climbing
  // to a.
  for (pugi::xml_node cur = root; cur;) {
    if (cur.type() == pugi::node_element && depth >= kMaxXmlDepth) {
      doc.reset();
      return kDomFailed;
    }
    if (pugi::xml_node child = cur.first_child()) {
      cur = child;
      ++depth;
      continue;
    }
    while (cur && cur != root && !cur.next_sibling()) {
      cur = cur.parent();
      --depth;
    }
    if (!cur || cur == root) break;
    cur = cur.next_sibling();
  }
  // Set last, so a root exists only for a document that passed all checks.
  m_root = FromPugi(root);
  return kDomOk;
}

// Without a root the result is empty, not a bare declaration. The header is always the same; a
// declaration read by Parse is skipped so that the output does not carry two. Comments and
// processing instructions beside the root are kept in their order.
std::string CXmlDocument::Serialize() const {
  if (!m_root) return std::string();
  StringWriter writer;
  writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  const pugi::xml_node root = ToPugi(m_root);
  for (pugi::xml_node child = m_pImpl->doc.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_declaration || child.type() == pugi::node_doctype) continue;
    if (child.type() == pugi::node_element && child != root) continue;  // never placed
    child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  }
  if (writer.suspect) return EscapeNonXmlCharacters(writer.out);
  // A member of a local object is not moved implicitly on return; without std::move the whole
  // output would be copied.
  return std::move(writer.out);
}

// Looks up the declaration for the root's own prefix: "x:worksheet" reads xmlns:x, "worksheet"
// reads xmlns. If the root does not declare it, the result is empty.
std::string CXmlDocument::NamespaceUri() const {
  if (!m_root) return std::string();
  const pugi::xml_node root = ToPugi(m_root);
  return root.attribute(DeclarationName(PrefixOf(root.name())).c_str()).value();
}

// The element is appended to the document node as a waiting place, since a pugixml node needs a
// parent. The name and URI are copied. On failure the result is a null reference and `serial` is
// left as it was.
CXmlNodeRef CXmlDocument::CreateElement(std::string_view qualifiedName, std::string_view uri, uint64_t* serial) {
  if (qualifiedName.empty()) return CXmlNodeRef();
  pugi::xml_document& doc = m_pImpl->doc;
  pugi::xml_node node = doc.append_child(pugi::node_element);
  if (!node) return CXmlNodeRef();
  if (!node.set_name(std::string(qualifiedName).c_str())) {
    doc.remove_child(node);
    return CXmlNodeRef();
  }
  const uint64_t id = m_pImpl->nextSerial++;
  m_pImpl->pending[node.internal_object()] = CXmlDocumentImpl::Pending{std::string(uri), id};
  if (serial) *serial = id;
  return FromPugi(node);
}

void CXmlDocument::DropUnplaced(CXmlNodeRef ref, uint64_t serial) {
  // Only elements this document made and that are still pending are alive
  // for certain; anything else is left alone.
  if (!ref) return;
  // The reference may point to a node long gone, so until address and serial both match it serves
  // merely as a map key and is not followed.
  auto found = m_pImpl->pending.find(ref.Raw());
  if (found == m_pImpl->pending.end() || found->second.serial != serial) return;
  const pugi::xml_node node = ToPugi(ref);
  // An element that already sits inside another unplaced element is left there; it now belongs to
  // that parent.
  if (node.parent() != m_pImpl->doc || ref == m_root) return;
  ForgetSubtree(ref);
  m_pImpl->doc.remove_child(node);
}

// Climbs to the ancestor just below the document node and compares it with the root. Anything
// inside an unplaced element therefore counts as outside the tree.
bool CXmlDocument::IsInTree(CXmlNodeRef ref) const {
  if (!ref || !m_root) return false;
  pugi::xml_node node = ToPugi(ref);
  while (node.parent() && node.parent().type() != pugi::node_document) node = node.parent();
  return FromPugi(node) == m_root;
}

int32_t CXmlDocument::PlaceChild(CXmlNodeRef parentRef, CXmlNodeRef child, CXmlNodeRef before) {
  if (!parentRef || !child) return kDomMissing;
  pugi::xml_node parent = ToPugi(parentRef);
  // The node is moved, not copied, so its address, and with it its `pending` entry and existing
  // handles, stays valid. Without `before` it becomes the last child.
  pugi::xml_node moved =
      before ? parent.insert_move_before(ToPugi(child), ToPugi(before)) : parent.append_move(ToPugi(child));
  if (!moved) return kDomFailed;
  // Which declarations are needed depends on the ancestors, and these are known only once the
  // parent is in the tree. Until then the entries stay, and placing the outer element handles its
  // whole subtree.
  if (!m_pImpl->pending.empty() && IsInTree(parentRef)) m_pImpl->DeclareNamespaces(moved);
  return kDomOk;
}

// Has to run before the nodes are removed, as it walks them. It clears map entries and leaves the
// tree alone.
void CXmlDocument::ForgetSubtree(CXmlNodeRef ref) {
  auto& pending = m_pImpl->pending;
  if (pending.empty() || !ref) return;
  const pugi::xml_node node = ToPugi(ref);
  pending.erase(node.internal_object());
  for (pugi::xml_node cur = node.first_child(); cur; cur = NextInSubtree(cur, node)) {
    pending.erase(cur.internal_object());
  }
}

void CXmlDocumentImpl::DeclareNamespaces(pugi::xml_node top) {
  // Parents come before their children, so a declaration just added is found by the elements
  // below: placing a:p with an a:r inside adds xmlns:a at most to a:p when both want the same URI.
  for (pugi::xml_node cur = top; cur; cur = NextInSubtree(cur, top)) {
    if (cur.type() != pugi::node_element) continue;
    auto found = pending.find(cur.internal_object());
    if (found == pending.end()) continue;
    // Taken out before erase destroys the entry. From here on the element counts as placed, and
    // DropUnplaced no longer touches it.
    std::string uri = std::move(found->second.uri);
    pending.erase(found);

    std::string_view name = cur.name();
    std::string_view prefix = PrefixOf(name);
    // XML reserves these two prefixes; they need no declaration.
    if (prefix == "xml" || prefix == "xmlns") continue;
    std::string declName = DeclarationName(prefix);
    if (cur.attribute(declName.c_str())) continue;  // the element declares it itself

    bool bound = false;
    std::string_view boundUri;
    // The nearest declaration decides, as in XML scoping; one further up is hidden by it.
    for (pugi::xml_node up = cur.parent(); up && up.type() == pugi::node_element; up = up.parent()) {
      if (pugi::xml_attribute decl = up.attribute(declName.c_str())) {
        bound = true;
        boundUri = decl.value();
        break;
      }
    }
    bool declare;
    // A table prefix must mean its own namespace, so it is declared again when an ancestor binds
    // it to another URI. Any other name accepts the binding it finds and is declared just when
    // there is none and a URI is known.
    if (IsTablePrefixed(name)) {
      declare = !bound || boundUri != uri;
    } else {
      declare = !bound && !uri.empty();
    }
    // Put in front, so the declaration precedes the attributes set before placing.
    if (declare) cur.prepend_attribute(declName.c_str()).set_value(uri.c_str());
  }
}

// Takes root and namespace as they are now, so it has to be called after Parse and again after
// another one. With a null document both keep their defaults.
DOMPARAM_t MakeDomParam(CXmlDocument* document, int32_t strict) {
  DOMPARAM_t param;
  param.pDocument = document;
  param.nStrict = strict;
  if (document) {
    param.elemCurrent = document->DocumentElement();
    param.strNamespace = document->NamespaceUri();
  }
  return param;
}

// --- CXlsxElement -------------------------------------------------------------

CXlsxElement::CXlsxElement(CXmlDocument* document, CXmlNodeRef element)
    : m_document(document), m_element(element) {}

CXlsxElement::~CXlsxElement() { Release(); }

// Removes the element from the document if it was never placed; for a placed one DropUnplaced
// finds no match or another parent and does nothing. Since the destructor calls this, the document
// must outlive an object that still holds a created element.
void CXlsxElement::Release() {
  if (m_document && m_element && m_nSerial != 0) m_document->DropUnplaced(m_element, m_nSerial);
  m_element = CXmlNodeRef();
  m_nSerial = 0;
}

int32_t CXlsxElement::Create(CXmlDocument* document, std::string_view qualifiedName, std::string_view namespaceUri,
                             int32_t strict) {
  Release();
  // An empty name is not an error, but it leaves the object without an element, and SetAttribute,
  // AppendText and AppendChild then answer kDomMissing.
  if (qualifiedName.empty()) return kDomOk;
  if (!document) return kDomMissing;
  m_document = document;
  m_element = document->CreateElement(qualifiedName, NamespaceForName(qualifiedName, namespaceUri, strict), &m_nSerial);
  return m_element ? kDomOk : kDomFailed;
}

int32_t CXlsxElement::CreateFromParam(const DOMPARAM_t* param, std::string_view qualifiedName) {
  if (!param) {
    Release();
    return kDomMissing;
  }
  return Create(param->pDocument, qualifiedName, param->strNamespace, param->nStrict);
}

// Adds a further text node and does not replace text already there. The length is passed along
// because a string_view need not end in a zero byte.
int32_t CXlsxElement::AppendText(CXmlDocument* document, const std::optional<std::string_view>& text) {
  if (!text || !document || !m_element) return kDomMissing;
  pugi::xml_node node = ToPugi(m_element).append_child(pugi::node_pcdata);
  if (!node) return kDomFailed;
  if (!node.set_value(text->data(), text->size())) return kDomFailed;
  return kDomOk;
}

int32_t CXlsxElement::SetAttribute(std::string_view name, std::string_view value) {
  if (!m_element || name.empty()) return kDomMissing;
  std::string key(name);
  pugi::xml_node element = ToPugi(m_element);
  // An existing attribute is overwritten in place and keeps its position; a new one goes to the
  // end. This keeps the attribute order when a root element is rewritten.
  pugi::xml_attribute attr = element.attribute(key.c_str());
  if (!attr) attr = element.append_attribute(key.c_str());
  if (!attr || !attr.set_value(value.data(), value.size())) return kDomFailed;
  return kDomOk;
}

// The child object keeps its handle after the move, so it can still be filled; its destructor then
// leaves the placed element alone.
int32_t CXlsxElement::AppendChild(CXlsxElement& child) {
  if (!m_element || !child.m_element || !m_document) return kDomMissing;
  return m_document->PlaceChild(m_element, child.m_element);
}

// --- CXlsxNode ----------------------------------------------------------------

int32_t CXlsxNode::SetNode(CXmlNodeRef ref, int32_t wantText) {
  // On a null reference the previous contents stay.
  if (!ref) return kDomMissing;
  const pugi::xml_node node = ToPugi(ref);
  m_strName = NodeName(node);
  m_strText.reset();
  m_nType = NodeTypeOf(node);
  // Text is gathered for elements and just when `wantText` is exactly 1. An element without text
  // leaves m_strText unset, which lets TakeNodeText tell it from one with text.
  if (wantText == 1 && m_nType == kNodeElement) {
    std::string text = TextContentOf(node);
    if (!text.empty()) m_strText = std::move(text);
  }
  m_node = ref;
  return kDomOk;
}

void CXlsxNode::Clear() {
  m_strName.reset();
  m_strText.reset();
  m_nType = 0;
  m_node = CXmlNodeRef();
}

// --- attributes -----------------------------------------------------------------

int32_t CXlsxAttribute::SetNode(CXmlAttributeRef ref) {
  if (!ref) return kDomMissing;
  const pugi::xml_attribute attribute = ToPugi(ref);
  m_node = ref;
  m_strName = attribute.name();
  m_strValue = attribute.value();
  return kDomOk;
}

int32_t CXlsxAttributeList::Init(CXmlNodeRef node) {
  m_items.clear();
  m_nCount = 0;
  m_bValid = false;
  if (!node) return kDomMissing;
  for (pugi::xml_attribute attr = ToPugi(node).first_attribute(); attr; attr = attr.next_attribute())
    m_items.push_back(FromPugi(attr));
  m_nCount = ClampCount(m_items.size());
  m_bValid = true;
  return kDomOk;
}

int32_t CXlsxAttributeList::GetItem(int32_t index) {
  // An index equal to the count gives kDomFalse, one beyond it kDomMissing: with three attributes,
  // 3 gives the former and 4 the latter. Negative indexes give kDomFalse.
  if (!m_bValid || index > m_nCount) return kDomMissing;
  if (index < 0 || index >= m_nCount) return kDomFalse;
  return m_current.SetNode(m_items[static_cast<size_t>(index)]);
}

// --- CXlsxNodeList --------------------------------------------------------------

int32_t CXlsxNodeList::Init(CXmlDocument* document, CXmlNodeRef parent) {
  m_document = document;
  m_items.clear();
  m_nCount = 0;
  m_bValid = false;
  m_parent = parent;
  m_current.Clear();
  if (!parent) return kDomMissing;
  // Takes children of every type, so indexes also count text and comments; ReadGeneric filters for
  // elements itself.
  for (pugi::xml_node child = ToPugi(parent).first_child(); child; child = child.next_sibling())
    m_items.push_back(FromPugi(child));
  m_nCount = ClampCount(m_items.size());
  m_bValid = true;
  return kDomOk;
}

int32_t CXlsxNodeList::GetItem(int32_t index, int32_t wantText) {
  if (!m_bValid || index > m_nCount) return kDomMissing;
  // RemoveChild shortens m_items but not m_nCount, so the size is checked too: after one of three
  // children is removed, index 2 gives kDomFalse.
  if (index < 0 || index >= m_nCount || static_cast<size_t>(index) >= m_items.size()) return kDomFalse;
  return m_current.SetNode(m_items[static_cast<size_t>(index)], wantText);
}

// The first match wins. Names are those of NodeName, so "#text" finds the first text child.
int32_t CXlsxNodeList::FindByName(std::string_view name) {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (NodeName(ToPugi(m_items[i])) == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CXlsxNodeList::ReplaceChild(std::string_view name, CXlsxElement& newNode) {
  if (!m_bValid || !m_document) return kDomMissing;
  int32_t index = FindByName(name);
  if (index < 0) return kDomMissing;
  CXmlNodeRef old = m_items[static_cast<size_t>(index)];
  CXmlNodeRef fresh = newNode.Element();
  if (!fresh) return kDomMissing;
  // The new element goes in front of the old one before that is removed. This keeps the position,
  // and if placing fails the old child is still there.
  int32_t status = m_document->PlaceChild(m_parent, fresh, old);
  if (status != kDomOk) return status;
  m_document->ForgetSubtree(old);
  if (!ToPugi(m_parent).remove_child(ToPugi(old))) return kDomFailed;
  m_items[static_cast<size_t>(index)] = fresh;
  return kDomOk;
}

// With a name, removes the first child of that name; without one, removes every child, text and
// comments included, which is how SetRootElementData empties the root. Attributes stay.
int32_t CXlsxNodeList::RemoveChild(const std::optional<std::string_view>& name) {
  if (!m_bValid) return kDomMissing;
  if (name) {
    int32_t index = FindByName(*name);
    if (index < 0) return kDomMissing;
    CXmlNodeRef node = m_items[static_cast<size_t>(index)];
    if (m_document) m_document->ForgetSubtree(node);
    if (!ToPugi(m_parent).remove_child(ToPugi(node))) return kDomFailed;
    m_items.erase(m_items.begin() + index);
    return kDomOk;
  }
  // Works from the back and shortens the list after each removal, so after a failure m_items still
  // matches the children left.
  while (!m_items.empty()) {
    CXmlNodeRef node = m_items.back();
    if (m_document) m_document->ForgetSubtree(node);
    if (!ToPugi(m_parent).remove_child(ToPugi(node))) return kDomFailed;
    m_items.pop_back();
  }
  return kDomOk;
}

int32_t CXlsxNodeList::InsertChildAfter(CXlsxElement& newNode, const std::optional<std::string_view>& name,
                                        int32_t after) {
  if (!m_bValid || !m_document || !newNode.Element()) return kDomMissing;
  CXmlNodeRef fresh = newNode.Element();
  size_t position = m_items.size();  // append
  if (name) {
    int32_t index = FindByName(*name);
    // For children a, b, c and the name "b", a nonzero `after` gives position 2, in front of c,
    // and 0 gives position 1, in front of b. A name that is not found falls back to appending.
    if (index >= 0) position = static_cast<size_t>(index) + (after != 0 ? 1 : 0);
  }
  CXmlNodeRef before = position < m_items.size() ? m_items[position] : CXmlNodeRef();
  int32_t status = m_document->PlaceChild(m_parent, fresh, before);
  if (status != kDomOk) return status;
  // The list follows the tree so that later name lookups and insert positions stay right.
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), fresh);
  return kDomOk;
}

}  // namespace Tabulo
