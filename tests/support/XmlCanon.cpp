/*
 * Turns XML into a line-based text and finds differences by comparing those lines. CanonicalXml
 * parses with pugixml, and Emit walks the tree from the root, handing each child element the
 * namespace bindings in force so that Expanded can put URIs in place of prefixes.
 * WithoutAttributesCrAsReference works on the raw text instead, without parsing it.
 */
#include "support/XmlCanon.h"

#include <map>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

namespace TabuloTest {

namespace {

using Bindings = std::map<std::string, std::string>;  // prefix ("" default) -> URI

// With p bound to urn:a, "p:c" becomes "{urn:a}c". An attribute without a prefix stays bare,
// because a default namespace applies to elements only. An empty URI counts as no binding.
std::string Expanded(std::string_view qname, const Bindings& scope, bool isAttribute) {
  size_t colon = qname.find(':');
  std::string prefix = colon == std::string_view::npos ? std::string() : std::string(qname.substr(0, colon));
  std::string local(colon == std::string_view::npos ? qname : qname.substr(colon + 1));
  if (prefix == "xml") return "{http://www.w3.org/XML/1998/namespace}" + local;
  if (prefix.empty() && isAttribute) return local;
  auto found = scope.find(prefix);
  if (found == scope.end() || found->second.empty()) {
    return prefix.empty() ? local : "{?" + prefix + "}" + local;  // undeclared prefix
  }
  return "{" + found->second + "}" + local;
}

// Escaping line breaks keeps each record on one line, which the line-by-line comparison relies on.
// The backslash is escaped too, so a real line break and a literal "\n" stay distinct.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Declarations are gathered in a first pass because they also apply to the element's own name and
// to attributes written before them. scope is a copy, so they reach the descendants but not the
// siblings.
void Emit(pugi::xml_node element, const Bindings& outer, int depth, std::ostringstream& out) {
  Bindings scope = outer;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    if (name == "xmlns") scope[""] = a.value();
    else if (name.substr(0, 6) == "xmlns:") scope[std::string(name.substr(6))] = a.value();
  }
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out << indent << "<" << Expanded(element.name(), scope, false);
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
    out << " " << Expanded(name, scope, true) << "=" << Quote(a.value());
  }
  // Bindings whose meaning changed here.
  for (const auto& [prefix, uri] : scope) {
    // A prefix bound again to the same URI prints nothing; one newly bound to urn:b prints
    // ns(r)="urn:b". The map is sorted by prefix, so the order of declarations does not show.
    auto before = outer.find(prefix);
    if (before == outer.end() || before->second != uri) out << " ns(" << prefix << ")=" << Quote(uri);
  }
  for (const auto& [prefix, uri] : outer) {
    if (scope.find(prefix) == scope.end()) out << " ns(" << prefix << ") removed";
  }
  out << "\n";

  bool hasElement = false;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) hasElement = true;
  }
  // Leaf text is joined from its pieces: "ab" followed by a CDATA section "cd" gives text="abcd".
  // White space counts here, unlike between elements.
  if (!hasElement) {
    std::string text;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    if (!text.empty()) out << indent << "  text=" << Quote(text) << "\n";
    return;
  }
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      Emit(c, scope, depth + 1, out);
    } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !IsBlank(c.value())) {
      out << indent << "  mixed=" << Quote(c.value()) << "\n";
    }
  }
}

}  // namespace

bool CanonicalXml(std::string_view xml, std::string& canonical, std::string* error) {
  pugi::xml_document doc;
  // pugixml drops text nodes of white space alone by default; without parse_ws_pcdata a leaf
  // holding one space would look like an empty one.
  pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
  if (!result || !doc.document_element()) {
    if (error) *error = result ? "no document element" : result.description();
    return false;
  }
  std::ostringstream out;
  Emit(doc.document_element(), Bindings(), 0, out);
  canonical = out.str();
  return true;
}

std::string XmlDifference(std::string_view expected, std::string_view actual) {
  std::string a, b, error;
  if (!CanonicalXml(expected, a, &error)) return "expected document does not parse: " + error;
  if (!CanonicalXml(actual, b, &error)) return "actual document does not parse: " + error;
  if (a == b) return std::string();
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    // Both streams are read in each round to stay in step. The reported number counts lines of the
    // canonical text, not of the XML source.
    bool ga = static_cast<bool>(std::getline(sa, la));
    bool gb = static_cast<bool>(std::getline(sb, lb));
    if (!ga && !gb) break;
    if (!ga) la = "(end)";
    if (!gb) lb = "(end)";
    if (la != lb) {
      return "line " + std::to_string(line) + ": expected " + la + "\n        actual   " + lb;
    }
  }
  return "documents differ";
}

std::string WithoutAttributesCrAsReference(std::string_view xml, std::initializer_list<std::string_view> names) {
  std::string out;
  out.reserve(xml.size());
  for (size_t pos = 0; pos < xml.size();) {
    if (xml[pos] == ' ') {
      bool skipped = false;
      for (std::string_view name : names) {
        const std::string_view rest = xml.substr(pos + 1);
        if (rest.size() > name.size() + 1 && rest.substr(0, name.size()) == name &&
            rest.substr(name.size(), 2) == "=\"") {
          const size_t close = xml.find('"', pos + 1 + name.size() + 2);
          if (close == std::string_view::npos) break;
          // The leading space goes with the attribute: leaving out r turns ' r="A1" s="2"' into '
          // s="2"', and the scan resumes at the next space, so neighbouring attributes can go too.
          pos = close + 1;
          skipped = true;
          break;
        }
      }
      if (skipped) continue;
    }
    // compare clamps at the end of the text, so a tail shorter than seven characters just fails to
    // match.
    if (xml.compare(pos, 7, "_x000D_") == 0 || xml.compare(pos, 7, "_x000d_") == 0) {
      out += "&#13;";
      pos += 7;
      continue;
    }
    out.push_back(xml[pos++]);
  }
  return out;
}

}  // namespace TabuloTest
