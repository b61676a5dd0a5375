/*
 * Checks the XML layer over pugixml: which namespace an element gets, who owns an element before
 * it is placed, how lists of nodes and attributes are walked and edited, and what parsing and
 * serialising preserve. Most tests follow one path: parse a document, take a DOMPARAM_t from it,
 * create an element with CreateFromParam, then place it through its parent or a node list. Until
 * it is placed, an element belongs to its wrapper and does not appear in the document. Results are
 * read through pugi nodes or the serialised text, so they do not rest on the wrappers being
 * tested.
 */
#include "framework/XmlDom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The prefix "a" stands for this namespace when strict is 0 and for the next one otherwise.
constexpr const char* kDrawT = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kDrawS = "http://purl.oclc.org/ooxml/drawingml/main";
constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kA14 = "http://schemas.microsoft.com/office/drawing/2010/main";
constexpr const char* kX14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";

// The namespace an element is in, resolved from the declarations in scope.
std::string ResolvedNamespace(pugi::xml_node element) {
  std::string name = element.name();
  size_t colon = name.find(':');
  // "a:ln" looks for "xmlns:a", while a name without a prefix looks for the default "xmlns".
  std::string decl = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
  // Going outwards from the element makes the nearest declaration win. The loop ends at the
  // document node, which is not an element.
  for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
    if (pugi::xml_attribute a = n.attribute(decl.c_str())) return a.value();
  }
  return "(undeclared)";
}

TEST(XmlDomNamespace, PrefixTable) {
  struct Case {
    const char* name;
    int32_t strict;
    const char* expected;
  };
  // A nonzero strict value, such as 5, selects the strict namespaces. mc and a14 are in the table
  // but have the same namespace in both forms. Prefixes must match exactly up to the colon, so
  // "a14x:y" and "A:ln" get the passed namespace.
  const Case cases[] = {
      {"a:ln", 0, kDrawT},
      {"a:ln", 1, kDrawS},
      {"c:chart", 0, "http://schemas.openxmlformats.org/drawingml/2006/chart"},
      {"c:chart", 5, "http://purl.oclc.org/ooxml/drawingml/chart"},
      {"vt:lpstr", 0, "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
      {"vt:lpstr", 1, "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"},
      {"mc:AlternateContent", 0, kMc},
      {"mc:AlternateContent", 1, kMc},
      {"a14:hiddenFill", 0, kA14},
      {"a14:hiddenFill", 1, kA14},
      // Outside the table: the namespace passed in.
      {"x14:sparklineGroups", 0, "PASSED"},
      {"x14:sparklineGroups", 1, "PASSED"},
      {"xm:f", 0, "PASSED"},
      {"sheetData", 1, "PASSED"},
      {"ab:x", 0, "PASSED"},     // "a" not followed by ":"
      {"a1:x", 0, "PASSED"},     // "a1" not followed by "4:"
      {"a14x:y", 0, "PASSED"},
      {"A:ln", 0, "PASSED"},     // case-sensitive
      {"a", 0, "PASSED"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamespaceForName(c.name, "PASSED", c.strict), c.expected) << c.name << " strict " << c.strict;
  }
}

// An element created with CreateFromParam and appended to the root lands in
// the namespace of the table, or in the passed one, or keeps the binding of
// its prefix in scope.
TEST(XmlDomNamespace, DeclarationWhereTheElementLands) {
  struct Case {
    const char* name;
    int32_t strict;
    const char* expectedNamespace;
    bool declaredOnElement;
  };
  // The passed namespace is that of the root, kMain. It is used for xm, which nothing declares,
  // but not for x14, whose declaration on the root wins. An element gets a declaration of its own
  // only where the scope does not already give the right meaning, so "row" and "mc:Choice" need
  // none.
  const Case cases[] = {
      {"a:ln", 0, kDrawT, true},
      {"a:ln", 1, kDrawS, true},
      {"mc:Choice", 0, kMc, false},          // root declares mc already
      {"mc:Choice", 1, kMc, false},
      {"a14:hiddenFill", 1, kA14, true},
      {"x14:sparklineGroups", 0, kX14, false},  // prefix in scope keeps its binding
      {"xm:sqref", 0, kMain, true},          // undeclared: the passed namespace
      {"row", 0, kMain, false},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:mc=\"" + kMc + "\" xmlns:x14=\"" +
                        kX14 + "\"/>"),
              0);
    DOMPARAM_t param = MakeDomParam(&doc, c.strict);
    // The namespace passed on to new elements comes from the document element.
    EXPECT_EQ(param.strNamespace, kMain);
    CXlsxElement root(&doc, param.elemCurrent);
    CXlsxElement element;
    ASSERT_EQ(element.CreateFromParam(&param, c.name), 0);
    ASSERT_EQ(root.AppendChild(element), 0);
    pugi::xml_node placed = ToPugi(doc.DocumentElement()).first_child();
    EXPECT_EQ(ResolvedNamespace(placed), c.expectedNamespace) << c.name;
    bool declared = false;
    for (pugi::xml_attribute a = placed.first_attribute(); a; a = a.next_attribute()) {
      // rfind with position 0 tests only the start of the name, so this covers both "xmlns" and
      // "xmlns:a".
      if (std::string(a.name()).rfind("xmlns", 0) == 0) declared = true;
    }
    EXPECT_EQ(declared, c.declaredOnElement) << c.name;
    // The serialised text reads back with the same meaning.
    CXmlDocument again;
    ASSERT_EQ(again.Parse(doc.Serialize()), 0);
    EXPECT_EQ(ResolvedNamespace(ToPugi(again.DocumentElement()).first_child()), c.expectedNamespace) << c.name;
  }
}

TEST(XmlDomNamespace, ElementsBuiltBeforeLandingAreDeclaredOnce) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<xdr:wsDr xmlns:xdr=\"XDR\"/>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  // The root has a prefix, so the namespace bound to xdr is taken.
  EXPECT_EQ(param.strNamespace, "XDR");
  CXlsxElement sp, spPr, ln, fill;
  ASSERT_EQ(sp.CreateFromParam(&param, "xdr:sp"), 0);
  ASSERT_EQ(spPr.CreateFromParam(&param, "xdr:spPr"), 0);
  ASSERT_EQ(ln.CreateFromParam(&param, "a:ln"), 0);
  ASSERT_EQ(fill.CreateFromParam(&param, "a:solidFill"), 0);
  // The pieces are joined from the inside out before anything touches the document, so no scope is
  // known yet. After landing, xmlns:a must appear once, on a:ln; a:solidFill inherits it and the
  // xdr elements use the root's declaration.
  ASSERT_EQ(ln.AppendChild(fill), 0);
  ASSERT_EQ(spPr.AppendChild(ln), 0);
  ASSERT_EQ(sp.AppendChild(spPr), 0);
  CXlsxElement root(&doc, param.elemCurrent);
  ASSERT_EQ(root.AppendChild(sp), 0);
  EXPECT_EQ(doc.Serialize(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<xdr:wsDr xmlns:xdr=\"XDR\"><xdr:sp><xdr:spPr><a:ln xmlns:a=\"" +
                std::string(kDrawT) + "\"><a:solidFill/></a:ln></xdr:spPr></xdr:sp></xdr:wsDr>");
}

TEST(XmlDomElement, UnplacedElementsLeaveNoTrace) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r/>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  {
    CXlsxElement element;
    ASSERT_EQ(element.CreateFromParam(&param, "first"), 0);
    // Creating again on the same wrapper discards the element it still owned.
    ASSERT_EQ(element.CreateFromParam(&param, "second"), 0);  // drops "first"
    CXlsxElement inner;
    ASSERT_EQ(inner.CreateFromParam(&param, "inner"), 0);
    // Appending to an unplaced parent does not place the child; both vanish when the wrappers
    // leave the block.
    ASSERT_EQ(element.AppendChild(inner), 0);
  }
  EXPECT_EQ(doc.Serialize(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<r/>");
  // The serialised text alone might hide a leftover, so the raw document is also checked for a
  // node beside the root.
  EXPECT_EQ(PugiDocument(doc).first_child().next_sibling(), pugi::xml_node());
}

TEST(XmlDomElement, StaleWrapperNeverDropsAnotherElement) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r/>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  CXlsxElement root(&doc, doc.DocumentElement());
  CXlsxElement placed;
  ASSERT_EQ(placed.CreateFromParam(&param, "gone"), 0);
  ASSERT_EQ(root.AppendChild(placed), 0);
  CXlsxNodeList list(&doc, doc.DocumentElement());
  // Removes the node behind the back of placed, which still refers to it.
  ASSERT_EQ(list.RemoveChild(std::string_view("gone")), 0);  // its memory may be reused now
  std::vector<std::unique_ptr<CXlsxElement>> fresh;
  // Many new elements make it likely that one of them takes over the memory of the removed node,
  // so that the stale wrapper would point at a live element.
  for (int i = 0; i < 50; ++i) {
    fresh.push_back(std::make_unique<CXlsxElement>());
    ASSERT_EQ(fresh.back()->CreateFromParam(&param, std::string("n").append(std::to_string(i))), 0);
  }
  // Releasing must not trust the old address alone. If it dropped a new element, an append below
  // would fail or the count would fall short of 50.
  placed.Release();  // must not touch any of the new elements
  for (auto& element : fresh) ASSERT_EQ(root.AppendChild(*element), 0);
  int count = 0;
  for (pugi::xml_node c = ToPugi(doc.DocumentElement()).first_child(); c; c = c.next_sibling()) ++count;
  EXPECT_EQ(count, 50);
}

TEST(XmlDomElement, MissingArguments) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r/>"), 0);
  CXlsxElement element;
  // Success does not guarantee an element: callers have to test Element() when the name may be
  // empty.
  EXPECT_EQ(element.Create(&doc, "", "ns", 0), 0);  // no name: success, but no element
  EXPECT_FALSE(element.Element());
  EXPECT_EQ(element.AppendText(&doc, std::string_view("x")), -1);
  EXPECT_EQ(element.SetAttribute("a", "b"), -1);
  EXPECT_EQ(element.Create(nullptr, "x", "ns", 0), -1);
  EXPECT_EQ(element.CreateFromParam(nullptr, "x"), -1);
  // The failed calls leave the wrapper usable, and a later Create succeeds.
  ASSERT_EQ(element.Create(&doc, "x", "ns", 0), 0);
  // Either missing argument, the text or the document, makes the call fail even though an element
  // now exists.
  EXPECT_EQ(element.AppendText(&doc, std::nullopt), -1);
  EXPECT_EQ(element.AppendText(nullptr, std::string_view("x")), -1);

  CXlsxNode node;
  // An empty node reference is accepted by the constructors below, but reading through it fails.
  EXPECT_EQ(node.SetNode(CXmlNodeRef(), 1), -1);
  CXlsxAttributeList attrs(CXmlNodeRef{});
  EXPECT_EQ(attrs.GetItem(0), -1);
  CXlsxNodeList list(CXmlNodeRef{});
  EXPECT_EQ(list.GetItem(0, 0), -1);
}

TEST(XmlDomNode, TextOnlyWhenAskedAndNotEmpty) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r><a>x<b>y</b><![CDATA[z]]></a><e/><!--c--></r>"), 0);
  CXlsxNodeList list(doc.DocumentElement());
  // Comments count as children, which gives a, e and the comment.
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.GetItem(0, 1), 0);
  EXPECT_EQ(list.Current().Name(), "a");
  EXPECT_EQ(list.Current().NodeType(), kNodeElement);
  // Text is gathered from all levels, including the nested element and the CDATA section.
  EXPECT_EQ(list.Current().Text(), "xyz");  // everything below, in order
  ASSERT_EQ(list.GetItem(0, 2), 0);         // only 1 asks for text
  EXPECT_EQ(list.Current().Text(), std::nullopt);
  ASSERT_EQ(list.GetItem(1, 1), 0);
  EXPECT_EQ(list.Current().Text(), std::nullopt);  // empty content: none, not ""
  ASSERT_EQ(list.GetItem(2, 1), 0);
  EXPECT_EQ(list.Current().NodeType(), kNodeComment);
  EXPECT_EQ(list.Current().Name(), "#comment");
  // Past the end: the count itself and negative indexes are "false", beyond is -1.
  EXPECT_EQ(list.GetItem(3, 0), kDomFalse);
  EXPECT_EQ(list.GetItem(-1, 0), kDomFalse);
  EXPECT_EQ(list.GetItem(4, 0), -1);
}

TEST(XmlDomAttributes, WalkInDocumentOrder) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r z=\"1\" r:id=\"rId1\" a=\"&lt;&amp;\" xmlns:r=\"R\"/>"), 0);
  CXlsxAttributeList attrs(doc.DocumentElement());
  // A namespace declaration is counted as an ordinary attribute and takes its place in the order.
  ASSERT_EQ(attrs.Count(), 4);
  const char* names[] = {"z", "r:id", "a", "xmlns:r"};
  // Values come back with their entities resolved: "&lt;&amp;" reads as "<&".
  const char* values[] = {"1", "rId1", "<&", "R"};
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    ASSERT_EQ(attrs.GetItem(i), 0);
    EXPECT_EQ(attrs.Current().Name(), names[i]);
    EXPECT_EQ(attrs.Current().Value(), values[i]);
  }
  // As with node lists, an index equal to the count means a normal end of the walk, and one beyond
  // it is an error.
  EXPECT_EQ(attrs.GetItem(4), kDomFalse);
  EXPECT_EQ(attrs.GetItem(5), -1);
}

// Joins the child names with commas, so one comparison covers both content and order.
std::string Children(const CXmlDocument& doc) {
  std::string out;
  for (pugi::xml_node c = ToPugi(doc.DocumentElement()).first_child(); c; c = c.next_sibling()) {
    if (!out.empty()) out += ",";
    out += c.name();
  }
  return out;
}

TEST(XmlDomNodeList, InsertChildAfter) {
  struct Case {
    const char* xml;
    std::optional<std::string_view> name;
    int32_t after;
    const char* expected;
  };
  // after = 1 puts the new element behind the named child and 0 puts it in front. If the name is
  // absent or not given, the element is appended, and the call still succeeds.
  const Case cases[] = {
      {"<w><a/><sheets/></w>", "sheets", 1, "a,sheets,new"},      // last child: append
      {"<w><a/><sheets/><b/></w>", "sheets", 1, "a,sheets,new,b"},
      {"<w><a/><sheets/></w>", "sheets", 0, "a,new,sheets"},
      {"<w><a/><b/></w>", "sheets", 1, "a,b,new"},                // absent: append
      {"<w><a/><b/></w>", "sheets", 0, "a,b,new"},
      {"<w><a/></w>", std::nullopt, 0, "a,new"},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(c.xml), 0);
    DOMPARAM_t param = MakeDomParam(&doc);
    CXlsxElement fresh;
    ASSERT_EQ(fresh.CreateFromParam(&param, "new"), 0);
    CXlsxNodeList list(&doc, doc.DocumentElement());
    EXPECT_EQ(list.InsertChildAfter(fresh, c.name, c.after), 0);
    EXPECT_EQ(Children(doc), c.expected) << c.xml;
  }
}

TEST(XmlDomNodeList, ReplaceAndRemoveMatchExactNames) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<w><sparklineGroups/><x14:sparklineGroups/><c/><c/></w>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  CXlsxNodeList list(&doc, doc.DocumentElement());
  CXlsxElement fresh;
  ASSERT_EQ(fresh.CreateFromParam(&param, "new"), 0);
  // Names are compared with their prefix, unlike in MatchLocalName, so the plain "sparklineGroups"
  // in front is not touched.
  EXPECT_EQ(list.ReplaceChild("x14:sparklineGroups", fresh), 0);
  EXPECT_EQ(Children(doc), "sparklineGroups,new,c,c");
  // Replacing a missing name fails and leaves the children as they are; it does not append.
  EXPECT_EQ(list.ReplaceChild("x14:missing", fresh), -1);
  EXPECT_EQ(list.RemoveChild(std::string_view("x14:sparklineGroups")), -1);
  // Removal by name takes only the first match, so one of the two c elements remains.
  EXPECT_EQ(list.RemoveChild(std::string_view("c")), 0);
  EXPECT_EQ(Children(doc), "sparklineGroups,new,c");
  // The walk goes on over what is left, never over a removed child.
  ASSERT_EQ(list.GetItem(2, 0), 0);
  EXPECT_EQ(list.Current().Name(), "c");
  EXPECT_EQ(list.GetItem(3, 0), kDomFalse);
  // Without a name, all children are removed.
  EXPECT_EQ(list.RemoveChild(std::nullopt), 0);
  EXPECT_EQ(Children(doc), "");
  // Nothing to remove is success.
  CXlsxNodeList empty(&doc, doc.DocumentElement());
  EXPECT_EQ(empty.RemoveChild(std::nullopt), 0);
}

TEST(XmlDocument, ParseAndSerialize) {
  struct Case {
    std::string input;
    bool parses;
    std::string serialized;  // content after the declaration line
  };
  // The same declaration is written whatever the input had, even if it had none.
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  // Serialising uses references where a parser would otherwise change the character: tabs and line
  // breaks in attributes would be read as spaces, and a raw carriage return in text as a newline.
  // A newline in text can stay as it is. The byte order mark of the input is not written back.
  const Case cases[] = {
      // Whitespace that is the content of an element stays; indentation goes.
      {"<?xml version=\"1.0\"?>\n<sst>\n  <si>\n    <t xml:space=\"preserve\"> </t>\n  </si>\n</sst>", true,
       "<sst><si><t xml:space=\"preserve\"> </t></si></sst>"},
      {"<r a=\"x&#9;y&#10;z&#13;\">a&#13;b\n&lt;&amp;&gt;</r>", true,
       "<r a=\"x&#09;y&#10;z&#13;\">a&#13;b\n&lt;&amp;&gt;</r>"},
      // Characters XML cannot carry are written as the escapes texts undo,
      // never raw nor as references; a comment keeps its text.
      {"<r a=\"&#1;&#xFFFE;&#9;\">&#31;&#xFFFF;&#xFFFD;<!--&#01;--><![CDATA[&#02;]]></r>", true,
       "<r a=\"_x0001__xFFFE_&#09;\">_x001F__xFFFF_\xEF\xBF\xBD<!--&#01;--><![CDATA[&#02;]]></r>"},
      // A document type is skipped; its entities are never expanded.
      {"<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>", true, "<r>&amp;e;</r>"},
      {"\xEF\xBB\xBF<r>\xC3\xA9</r>", true, "<r>\xC3\xA9</r>"},
      {"<r><a></r>", false, ""},
      {"", false, ""},
      {"just text", false, ""},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    EXPECT_EQ(doc.Parse(c.input) == 0, c.parses) << c.input;
    if (c.parses) EXPECT_EQ(doc.Serialize(), decl + c.serialized) << c.input;
    else EXPECT_EQ(doc.Serialize(), "");
  }
}

TEST(XmlDocument, TextReadsBackUnchanged) {
  // Carriage returns, tabs and markup characters survive serialising.
  const std::string text = "a\r\nb\rc\td<&>\"'";
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r/>"), 0);
  CXlsxElement root(&doc, doc.DocumentElement());
  ASSERT_EQ(root.SetAttribute("v", text), 0);
  ASSERT_EQ(root.AppendText(&doc, std::string_view(text)), 0);
  CXmlDocument again;
  ASSERT_EQ(again.Parse(doc.Serialize()), 0);
  EXPECT_EQ(std::string(ToPugi(again.DocumentElement()).attribute("v").value()), text);
  EXPECT_EQ(NodeTextContent(again.DocumentElement()), text);
}

TEST(XmlDocument, NestingDepthIsCapped) {
  // Builds depth nested elements around one character: nested(2) gives "<e><e>x</e></e>".
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<e>";
    s += "x";
    for (int i = 0; i < depth; ++i) s += "</e>";
    return s;
  };
  CXmlDocument doc;
  EXPECT_EQ(doc.Parse(nested(kMaxXmlDepth)), 0);
  // The limit itself is allowed and one level more is refused.
  EXPECT_NE(doc.Parse(nested(kMaxXmlDepth + 1)), 0);
  // The successful parse before this one leaves nothing behind: after a failure there is no
  // document element.
  EXPECT_FALSE(doc.DocumentElement());
  // Far beyond the limit the parse must still return an error and not run out of stack on the way
  // down.
  EXPECT_NE(doc.Parse(nested(200000)), 0);
}

TEST(XmlDocument, NamespaceOfTheDocumentElement) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  // The prefix of the root decides: xdr picks "X" although a default namespace is present. An
  // undeclared prefix gives an empty result and does not fall back to the default "D".
  const Case cases[] = {
      {"<worksheet xmlns=\"M\" xmlns:r=\"R\"/>", "M"},
      {"<xdr:wsDr xmlns=\"D\" xmlns:xdr=\"X\"/>", "X"},
      {"<r:root xmlns=\"D\"/>", ""},
      {"<plain/>", ""},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(c.xml), 0);
    EXPECT_EQ(doc.NamespaceUri(), c.expected) << c.xml;
  }
}

TEST(XmlCanon, ComparesByMeaning) {
  struct Case {
    const char* a;
    const char* b;
    bool equivalent;
  };
  // The order of namespace declarations, repeated declarations, comments and indentation between
  // elements do not count, and CDATA equals the same text written with entities. Attribute order
  // does count, and so does a blank that is the whole content of an element, as in "<t> </t>".
  const Case cases[] = {
      {"<p:r xmlns:p=\"U\" xmlns:q=\"Q\"><p:c/></p:r>", "<p:r xmlns:q=\"Q\" xmlns:p=\"U\"><p:c/></p:r>", true},
      // Another prefix for the same namespace changes what QName values mean.
      {"<p:r xmlns:p=\"U\"><p:c/></p:r>", "<r xmlns=\"U\"><c/></r>", false},
      {"<r xmlns=\"U\"><c xmlns=\"U\"/></r>", "<r xmlns=\"U\"><c/></r>", true},
      {"<r xmlns=\"U\"><c/></r>", "<r xmlns=\"V\"><c/></r>", false},
      {"<r a=\"1\" b=\"2\"/>", "<r b=\"2\" a=\"1\"/>", false},
      {"<r>\n  <c/>\n</r>", "<r><c/></r>", true},
      {"<r><t> </t></r>", "<r><t/></r>", false},
      {"<r><!--x--><c/></r>", "<r><c/></r>", true},
      {"<r><![CDATA[<]]></r>", "<r>&lt;</r>", true},
  };
  for (const Case& c : cases) {
    // XmlDifference describes the first argument against the second, and an empty result means
    // they are equivalent.
    EXPECT_EQ(TabuloTest::XmlDifference(c.a, c.b).empty(), c.equivalent) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace Tabulo
