// Canonical comparison of XML documents for round-trip tests: elements and
// attributes by expanded name (namespace URI + local name), attributes in
// order, namespace declarations by the bindings they make (a redundant
// re-declaration counts for nothing), text of leaf elements exactly,
// non-blank text between elements as mixed content; comments, processing
// instructions and blank text between elements are left out.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace TabuloTest {

// The canonical text of a document, one line per element or text; false (and
// a reason in error) when the document does not parse.
bool CanonicalXml(std::string_view xml, std::string& canonical, std::string* error = nullptr);

// Empty when both documents are equivalent; else a description of the first
// difference.
std::string XmlDifference(std::string_view expected, std::string_view actual);

// The text with every attribute of the given names (` name="..."`) left out
// and each "_x000D_" (either case) spelt "&#13;": the forms in which the two
// writers may differ without differing for a reader.
std::string WithoutAttributesCrAsReference(std::string_view xml, std::initializer_list<std::string_view> names);

}  // namespace TabuloTest
