/*
 * Checks the built-in XML part templates as raw text, as parsed trees and as parts of a working
 * package. One table of templates drives the tests on roots, nested namespaces and strict URIs,
 * while XPath lookups check single values and exact code points. Another test rebuilds later
 * flavours from earlier ones by text replacement, which shows that nothing else differs between
 * them. The same replacement helper then fills the empty templates for packages that openpyxl has
 * to open. The tests share no mutable state and can run in any order.
 */
#include "package/PartTemplates.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "framework/TextUtil.h"
#include "support/Fixtures.h"

namespace {

using namespace Tabulo;

// The root element must follow these bytes directly, without a line break, as the first test
// compares the text at that offset.
constexpr std::string_view kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Namespace URIs, spelled out here independently of the library's text.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// A trailing capital S marks the strict form of the constant of the same name. kMc, kX14ac, kX15
// and kPkgRels have no such partner and appear in rows of both kinds.
constexpr const char* kMainS = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelS = "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kX14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
constexpr const char* kX15 = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main";
constexpr const char* kVml = "urn:schemas-microsoft-com:vml";
constexpr const char* kXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kXdrS = "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing";
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kAS = "http://purl.oclc.org/ooxml/drawingml/main";
constexpr const char* kPkgRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kCt = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kEp = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
constexpr const char* kEpS = "http://purl.oclc.org/ooxml/officeDocument/extendedProperties";
constexpr const char* kVt = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr const char* kVtS = "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes";

using Attrs = std::vector<std::pair<std::string, std::string>>;

// One row per getter. The label is also a lookup key: the test on nested declarations finds its
// expected list by it, so renaming a label means changing both places.
struct TemplateCase {
  const char* label;
  std::string_view (*get)();
  // Written with its prefix, as in a:theme, because it is matched against the raw text as well as
  // the parsed name.
  const char* root;
  Attrs rootAttrs;  // every attribute of the root, in order
  // False also for templates that the strict package shares with the others, such as ContentTypes
  // and Core. For those the URI test merely demands that purl.oclc.org does not occur.
  bool strict;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and the label pointers.
const std::vector<TemplateCase>& AllTemplates() {
  // Shared by the 2010 and 2013 worksheets, whose texts a later test requires to be identical. The
  // order of the pairs is significant.
  static const Attrs ws2010 = {{"xmlns", kMain}, {"xmlns:r", kRel}, {"xmlns:mc", kMc},
                               {"mc:Ignorable", "x14ac"}, {"xmlns:x14ac", kX14ac}};
  static const Attrs styles2010 = {{"xmlns", kMain}, {"xmlns:mc", kMc},
                                   {"mc:Ignorable", "x14ac"}, {"xmlns:x14ac", kX14ac}};
  static const Attrs core = {
      {"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
      {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
      {"xmlns:dcterms", "http://purl.org/dc/terms/"},
      {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
      {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}};
  // The escapes turn into bytes of the compiler's execution character set, which has to be UTF-8
  // for them to equal what pugixml returns.
  static const std::string themeName = "Office \u30C6\u30FC\u30DE";
  static const std::vector<TemplateCase> cases = {
      {"ContentTypes", GetContentTypesXml, "Types", {{"xmlns", kCt}}, false},
      {"PackageRels", GetPackageRelsXml, "Relationships", {{"xmlns", kPkgRels}}, false},
      {"PackageRelsStrict", GetPackageRelsXmlStrict, "Relationships", {{"xmlns", kPkgRels}}, true},
      {"Relationships", GetRelationshipsXml, "Relationships", {{"xmlns", kPkgRels}}, false},
      {"App2007", GetAppXml2007, "Properties", {{"xmlns", kEp}, {"xmlns:vt", kVt}}, false},
      {"App2010", GetAppXml2010, "Properties", {{"xmlns", kEp}, {"xmlns:vt", kVt}}, false},
      {"App2013", GetAppXml2013, "Properties", {{"xmlns", kEp}, {"xmlns:vt", kVt}}, false},
      {"AppStrict", GetAppXmlStrict, "Properties", {{"xmlns", kEpS}, {"xmlns:vt", kVtS}}, true},
      {"Core", GetCoreXml, "cp:coreProperties", core, false},
      {"Styles2007", GetStylesXml2007, "styleSheet", {{"xmlns", kMain}}, false},
      {"Styles2010", GetStylesXml2010, "styleSheet", styles2010, false},
      {"Styles2013", GetStylesXml2013, "styleSheet", styles2010, false},
      {"StylesStrict", GetStylesXmlStrict, "styleSheet",
       {{"xmlns", kMainS}, {"xmlns:mc", kMc}, {"mc:Ignorable", "x14ac"}, {"xmlns:x14ac", kX14ac}},
       true},
      {"Workbook2007", GetWorkbookXml2007, "workbook", {{"xmlns", kMain}, {"xmlns:r", kRel}}, false},
      {"Workbook2010", GetWorkbookXml2010, "workbook", {{"xmlns", kMain}, {"xmlns:r", kRel}}, false},
      {"Workbook2013", GetWorkbookXml2013, "workbook",
       {{"xmlns", kMain}, {"xmlns:r", kRel}, {"xmlns:mc", kMc}, {"mc:Ignorable", "x15"},
        {"xmlns:x15", kX15}},
       false},
      {"WorkbookStrict", GetWorkbookXmlStrict, "workbook",
       {{"xmlns", kMainS}, {"xmlns:r", kRelS}, {"xmlns:mc", kMc}, {"mc:Ignorable", "x15"},
        {"xmlns:x15", kX15}, {"conformance", "strict"}},
       true},
      {"Theme2007", GetThemeXml2007, "a:theme", {{"xmlns:a", kA}, {"name", themeName}}, false},
      {"Theme2010", GetThemeXml2010, "a:theme", {{"xmlns:a", kA}, {"name", themeName}}, false},
      {"Theme2013", GetThemeXml2013, "a:theme", {{"xmlns:a", kA}, {"name", themeName}}, false},
      {"ThemeStrict", GetThemeXmlStrict, "a:theme", {{"xmlns:a", kAS}, {"name", themeName}}, true},
      {"Worksheet2007", GetWorksheetXml2007, "worksheet", {{"xmlns", kMain}, {"xmlns:r", kRel}}, false},
      {"Worksheet2010", GetWorksheetXml2010, "worksheet", ws2010, false},
      {"Worksheet2013", GetWorksheetXml2013, "worksheet", ws2010, false},
      {"WorksheetStrict", GetWorksheetXmlStrict, "worksheet",
       {{"xmlns", kMainS}, {"xmlns:r", kRelS}, {"xmlns:v", kVml}, {"xmlns:mc", kMc},
        {"mc:Ignorable", "x14ac"}, {"xmlns:x14ac", kX14ac}},
       true},
      {"Drawing", GetDrawingXml, "xdr:wsDr", {{"xmlns:xdr", kXdr}, {"xmlns:a", kA}}, false},
      {"DrawingStrict", GetDrawingXmlStrict, "xdr:wsDr", {{"xmlns:xdr", kXdrS}, {"xmlns:a", kAS}}, true},
      {"SharedStrings", GetSharedStringsXml, "sst",
       {{"xmlns", kMain}, {"count", "0"}, {"uniqueCount", "0"}}, false},
      {"SharedStringsStrict", GetSharedStringsXmlStrict, "sst",
       {{"xmlns", kMainS}, {"count", "0"}, {"uniqueCount", "0"}}, true},
      {"CalcChain", GetCalcChainXml, "calcChain", {{"xmlns", kMain}}, false},
      {"CalcChainStrict", GetCalcChainXmlStrict, "calcChain", {{"xmlns", kMainS}}, true},
  };
  return cases;
}

bool Parse(pugi::xml_document& doc, std::string_view text) {
  // The length is passed along, so the view needs no terminating null. By default pugixml drops
  // whitespace-only text; parse_ws_pcdata keeps it, and without that flag the whitespace check in
  // CheckTree could never fail. parse_declaration keeps the XML declaration as a node beside the
  // root.
  return doc.load_buffer(text.data(), text.size(),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata,
                         pugi::encoding_utf8);
}

std::string PrefixOf(std::string_view qname) {
  // a:theme gives a; a name without a colon, such as worksheet, gives an empty string, which
  // CheckTree accepts as needing no declaration.
  size_t colon = qname.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(qname.substr(0, colon));
}

// Walks the tree checking that no whitespace-only text sits between
// elements and that every prefix used on an element or attribute is
// declared on it or an ancestor. Failures are reported with the path.
void CheckTree(pugi::xml_node node, std::vector<std::string> prefixes, const std::string& path) {
  // Declarations are gathered before any name is checked, because an element may use a prefix that
  // it declares itself, as xdr:wsDr does with xmlns:xdr.
  for (pugi::xml_attribute a : node.attributes()) {
    std::string_view name = a.name();
    if (name.substr(0, 6) == "xmlns:") prefixes.emplace_back(name.substr(6));
  }
  // The xml prefix is bound by the XML standard without a declaration, and xmlns is the prefix of
  // the declarations themselves.
  auto declared = [&](const std::string& p) {
    return p.empty() || p == "xml" || p == "xmlns" ||
           std::find(prefixes.begin(), prefixes.end(), p) != prefixes.end();
  };
  std::string here = path + "/" + node.name();
  EXPECT_TRUE(declared(PrefixOf(node.name()))) << "undeclared prefix on " << here;
  for (pugi::xml_attribute a : node.attributes())
    EXPECT_TRUE(declared(PrefixOf(a.name()))) << "undeclared prefix on " << here << "/@" << a.name();
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      // The child receives its own copy of the list, so a prefix declared on one element does not
      // become visible to its siblings.
      CheckTree(child, prefixes, here);
    } else if (child.type() == pugi::node_pcdata) {
      std::string_view v = child.value();
      // npos means that no character other than a blank was found. Text with real content passes,
      // even with blanks around it.
      EXPECT_NE(v.find_first_not_of(" \t\r\n"), std::string_view::npos)
          << "whitespace between elements in " << here;
    } else {
      // With the flags used in Parse a CDATA section ends up here. Comments and processing
      // instructions are dropped by the parser and are not noticed.
      ADD_FAILURE() << "unexpected node type in " << here;
    }
  }
}

TEST(PartTemplates, EachParsesWithItsRootAndNamespaces) {
  for (const TemplateCase& c : AllTemplates()) {
    SCOPED_TRACE(c.label);
    std::string_view text = c.get();
    // substr shortens the count when the text is too short, so a truncated template fails the
    // comparison rather than reading past the end.
    ASSERT_EQ(text.substr(0, kDecl.size()), kDecl);
    std::string open(1, '<');
    open += c.root;
    ASSERT_EQ(text.substr(kDecl.size(), open.size()), open);
    // Matching the opening text alone would accept a longer name: workbookPr also begins with
    // workbook. The next character proves that the name ends there.
    char after = text[kDecl.size() + open.size()];
    EXPECT_TRUE(after == ' ' || after == '/' || after == '>');

    // DecodeUtf8 moves pos forward, which is what ends the loop. U+FFFD is taken as the sign of
    // malformed bytes, so a template may not contain that character on purpose either.
    size_t pos = 0;
    while (pos < text.size()) EXPECT_NE(DecodeUtf8(text, pos), U'\uFFFD');

    pugi::xml_document doc;
    ASSERT_TRUE(Parse(doc, text));
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), c.root);
    Attrs got;
    for (pugi::xml_attribute a : root.attributes()) got.emplace_back(a.name(), a.value());
    // Comparing the full lists catches additional and reordered attributes as well as wrong
    // values.
    EXPECT_EQ(got, c.rootAttrs);
    // Starting with no prefixes means that the root has to declare whatever it uses. The empty
    // path makes reports begin like /worksheet.
    CheckTree(root, {}, "");
  }
}

// The namespace declarations below the root, as "element@xmlns:prefix" in
// document order.
void InnerDeclarations(pugi::xml_node parent, std::vector<std::string>& out) {
  // Attributes are read from the children, not from the node passed in, so calling this with the
  // root leaves out the root's own declarations. An element is listed before its descendants,
  // which gives document order.
  for (pugi::xml_node child : parent.children()) {
    for (pugi::xml_attribute a : child.attributes()) {
      std::string_view name = a.name();
      if (name == "xmlns" || name.substr(0, 6) == "xmlns:")
        out.push_back(std::string(child.name()) + "@" + a.name());
    }
    InnerDeclarations(child, out);
  }
}

TEST(PartTemplates, NestedNamespaceDeclarationsSitWhereTheyBelong) {
  using List = std::vector<std::string>;
  const List x14 = {"ext@xmlns:x14"};
  const List x14x15 = {"ext@xmlns:x14", "ext@xmlns:x15"};
  // mc is declared again on AlternateContent although the root already declares it; the repetition
  // is part of the expected text.
  const List wb2013 = {"mc:AlternateContent@xmlns:mc", "x15ac:absPath@xmlns:x15ac", "ext@xmlns:x15"};
  const List wbStrict = {"mc:AlternateContent@xmlns:mc", "x15ac:absPath@xmlns:x15ac", "ext@xmlns:x14",
                         "ext@xmlns:x15"};
  const List thm15 = {"thm15:themeFamily@xmlns:thm15"};
  // Templates without an entry here are expected to have no nested declarations. The pointers
  // refer to the lists above, which outlive the loop.
  const std::vector<std::pair<std::string_view, const List*>> nested = {
      {"Styles2010", &x14},       {"Styles2013", &x14x15},       {"StylesStrict", &x14x15},
      {"Workbook2013", &wb2013},  {"WorkbookStrict", &wbStrict}, {"Theme2013", &thm15},
      {"ThemeStrict", &thm15}};
  for (const TemplateCase& c : AllTemplates()) {
    SCOPED_TRACE(c.label);
    List expected;
    // The comparison is by content, since label is a string_view. A mistyped label would leave
    // expected empty, and the template's own declarations would then show up as a mismatch.
    for (const auto& [label, list] : nested)
      if (label == c.label) expected = *list;
    pugi::xml_document doc;
    ASSERT_TRUE(Parse(doc, c.get()));
    List got;
    InnerDeclarations(doc.document_element(), got);
    EXPECT_EQ(got, expected);
  }
}

// Collects every attribute value of the document (namespace declarations,
// relationship types, ...).
void AttributeValues(pugi::xml_node node, std::vector<std::string>& out) {
  // The test passes the document itself, so the values of the XML declaration are collected too;
  // they match neither URI pattern.
  for (pugi::xml_attribute a : node.attributes()) out.emplace_back(a.value());
  for (pugi::xml_node child : node.children()) AttributeValues(child, out);
}

TEST(PartTemplates, StrictTemplatesUseStrictNamespacesOnly) {
  // The packaging conventions and markup compatibility have one namespace
  // for both flavours; everything else must be the strict form.
  auto allowed = [](std::string_view uri) {
    // The first condition accepts the whole family of package URIs by prefix, the second a single
    // exact URI.
    return uri.rfind("http://schemas.openxmlformats.org/package/2006/", 0) == 0 || uri == kMc;
  };
  for (const TemplateCase& c : AllTemplates()) {
    SCOPED_TRACE(c.label);
    pugi::xml_document doc;
    ASSERT_TRUE(Parse(doc, c.get()));
    std::vector<std::string> values;
    AttributeValues(doc, values);
    for (const std::string& v : values) {
      if (c.strict) {
        // Relationship types go through the same check as namespaces, because both arrive as plain
        // attribute values.
        if (v.rfind("http://schemas.openxmlformats.org/", 0) == 0) {
          EXPECT_TRUE(allowed(v)) << "transitional URI in strict template: " << v;
        }
      } else {
        // Searches the whole value, not just its start, so a strict URI embedded in a longer
        // attribute is found as well.
        EXPECT_EQ(v.find("purl.oclc.org"), std::string::npos) << "strict URI: " << v;
      }
    }
  }
  // The strict package relationships keep the one core-properties type.
  pugi::xml_document rels;
  // The loop above cannot tell whether a relationship is missing or out of order; this compares
  // the complete list. The second type lies under package/2006/, which is why the loop lets it
  // pass.
  ASSERT_TRUE(Parse(rels, GetPackageRelsXmlStrict()));
  std::vector<std::string> types;
  for (pugi::xml_node r : rels.document_element().children("Relationship"))
    types.emplace_back(r.attribute("Type").value());
  EXPECT_EQ(types, (std::vector<std::string>{
                       "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
                       "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                       "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"}));
}

TEST(PartTemplates, NewPackagePartsFollowTheVersion) {
  // Names and getters are parallel lists: position i of each describes the same part.
  const std::vector<std::string> names = {
      "[Content_Types].xml", "_rels/.rels",    "docProps/app.xml",           "docProps/core.xml",
      "xl/styles.xml",       "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml"};
  using Getter = std::string_view (*)();
  struct Flavour {
    PackageFlavour flavour;
    std::vector<Getter> getters;
  };
  // The content types, core properties and workbook relationships come from the same getter in all
  // four flavours; the package relationships differ only for strict.
  const Flavour v2007{PackageFlavour::V2007,
                      {GetContentTypesXml, GetPackageRelsXml, GetAppXml2007, GetCoreXml,
                       GetStylesXml2007, GetWorkbookXml2007, GetRelationshipsXml, GetThemeXml2007}};
  const Flavour v2010{PackageFlavour::V2010,
                      {GetContentTypesXml, GetPackageRelsXml, GetAppXml2010, GetCoreXml,
                       GetStylesXml2010, GetWorkbookXml2010, GetRelationshipsXml, GetThemeXml2010}};
  const Flavour v2013{PackageFlavour::V2013,
                      {GetContentTypesXml, GetPackageRelsXml, GetAppXml2013, GetCoreXml,
                       GetStylesXml2013, GetWorkbookXml2013, GetRelationshipsXml, GetThemeXml2013}};
  const Flavour strict{PackageFlavour::Strict,
                       {GetContentTypesXml, GetPackageRelsXmlStrict, GetAppXmlStrict, GetCoreXml,
                        GetStylesXmlStrict, GetWorkbookXmlStrict, GetRelationshipsXml,
                        GetThemeXmlStrict}};
  // Only 2010, 2013 and -2013 leave the 2007 flavour. 2012 and 2014 are not rounded to a
  // neighbour, and -2010 shows that a minus sign alone does not mean strict. INT32_MIN is the
  // value whose negation would overflow.
  const std::vector<std::pair<int32_t, const Flavour*>> cases = {
      {2007, &v2007}, {0, &v2007},      {2012, &v2007},    {2014, &v2007},   {-2010, &v2007},
      {-2007, &v2007}, {INT32_MIN, &v2007}, {INT32_MAX, &v2007}, {2010, &v2010}, {2013, &v2013},
      {-2013, &strict}};
  for (const auto& [version, expected] : cases) {
    SCOPED_TRACE(version);
    EXPECT_EQ(FlavourOfVersion(version), expected->flavour);
    const auto& parts = NewPackageParts(version);
    // names and getters are indexed without a bounds check, so the parts may not outnumber their
    // eight entries.
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].name, names[i]);
      // The same static text the getter hands out, not a copy.
      EXPECT_EQ(parts[i].xml.data(), expected->getters[i]().data()) << names[i];
      // Equal start addresses say nothing about length; comparing the contents also catches a view
      // that ends too early or too late.
      EXPECT_EQ(parts[i].xml, expected->getters[i]()) << names[i];
    }
  }
}

std::u32string CodePoints(std::string_view text) {
  // Comparing code points instead of bytes keeps the expected texts independent of how narrow
  // string literals are encoded.
  std::u32string out;
  size_t pos = 0;
  while (pos < text.size()) out.push_back(DecodeUtf8(text, pos));
  return out;
}

// The value an XPath query selects: an attribute's value or an element's
// text; "<absent>" when it selects nothing.
std::string Select(std::string_view text, const char* xpath) {
  pugi::xml_document doc;
  // The angle brackets keep the markers from being mistaken for template values, and a parse
  // failure then appears as a plain mismatch in the caller.
  if (!Parse(doc, text)) return "<unparsed>";
  // XPath in pugixml compares qualified names literally and ignores namespaces. That is why
  // /styleSheet works despite its default namespace, and why a:theme has to be written with the
  // prefix the template uses. Of several matches the first in document order is returned.
  pugi::xpath_node n = doc.select_node(xpath);
  // An attribute result has no node set, so attributes are tried first. The value is copied into
  // the returned string before doc is destroyed.
  if (n.attribute()) return n.attribute().value();
  // An element that exists without text gives an empty string, which differs from the marker for
  // an absent one.
  if (n.node()) return n.node().text().get();
  return "<absent>";
}

TEST(PartTemplates, JapaneseAndAsianTextsHaveExactCodePoints) {
  // The letters are full-width (U+FF2D, U+FF33, U+FF30) while the space is the plain U+0020, so a
  // look-alike in either place fails.
  const std::u32string msPGothic = U"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
  const std::u32string hyojun = U"\u6A19\u6E96";
  const std::u32string worksheet = U"\u30EF\u30FC\u30AF\u30B7\u30FC\u30C8";
  const std::u32string themeName = U"Office \u30C6\u30FC\u30DE";
  // Expected for the Hang script in the 2007 and 2010 themes; the 2013 and strict themes use the
  // next string instead.
  const std::u32string hangul = U"\u30CF\u30F3\u30B0\u30EB";
  const std::u32string malgunGothic = U"\uB9D1\uC740 \uACE0\uB515";
  const std::u32string song = U"\u5B8B\u4F53";
  const std::u32string mingLiu = U"\u65B0\u7D30\u660E\u9AD4";

  struct Case {
    std::string_view (*get)();
    // Owns its text because the theme paths are put together in a loop; a pointer into those
    // temporaries would dangle by the time the cases run.
    std::string xpath;
    const std::u32string* expected;
  };
  std::vector<Case> cases;
  for (auto styles : {GetStylesXml2007, GetStylesXml2010, GetStylesXml2013, GetStylesXmlStrict}) {
    // XPath positions start at 1, so these are the first two fonts.
    cases.push_back({styles, "/styleSheet/fonts/font[1]/name/@val", &msPGothic});
    cases.push_back({styles, "/styleSheet/fonts/font[2]/name/@val", &msPGothic});
    cases.push_back({styles, "/styleSheet/cellStyles/cellStyle/@name", &hyojun});
  }
  for (auto app : {GetAppXml2007, GetAppXml2010, GetAppXml2013, GetAppXmlStrict})
    cases.push_back({app, "/Properties/HeadingPairs/vt:vector/vt:variant[1]/vt:lpstr", &worksheet});
  struct Theme {
    std::string_view (*get)();
    const std::u32string* hang;
  };
  // Each theme adds its name plus four scripts for two fonts, 1 + 2 * 4 = 9 cases, or 36 for the
  // four themes. With 12 from the styles and 4 from the app properties, 52 cases run.
  for (Theme t : {Theme{GetThemeXml2007, &hangul}, Theme{GetThemeXml2010, &hangul},
                  Theme{GetThemeXml2013, &malgunGothic}, Theme{GetThemeXmlStrict, &malgunGothic}}) {
    cases.push_back({t.get, "/a:theme/@name", &themeName});
    for (const char* font : {"majorFont", "minorFont"}) {
      std::string base = std::string("/a:theme/a:themeElements/a:fontScheme/a:") + font;
      // For majorFont and Jpan the path becomes
      // /a:theme/a:themeElements/a:fontScheme/a:majorFont/a:font[@script='Jpan']/@typeface. The
      // pairs must all have one type, or the braced list would not compile.
      for (auto [script, expected] : {std::pair{"Jpan", &msPGothic}, std::pair{"Hang", t.hang},
                                      std::pair{"Hans", &song}, std::pair{"Hant", &mingLiu}})
        cases.push_back({t.get, base + "/a:font[@script='" + script + "']/@typeface", expected});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xpath);
    // A path that selects nothing yields the marker text, whose code points differ from the
    // expected ones, so a missing element fails here.
    EXPECT_EQ(CodePoints(Select(c.get(), c.xpath.c_str())), *c.expected);
  }
}

TEST(PartTemplates, FlavourSpecificValues) {
  struct Case {
    std::string_view (*get)();
    const char* xpath;
    // May be one of the markers of Select. An empty string requires the element to exist without
    // text, whereas <absent> requires that nothing matches.
    const char* expected;
  };
  // Pairs of rows pin down where flavours part. The same gradient stop is 50000 in the 2013 theme
  // and 50% in the strict one, as thousandths of a percent become a percentage (50000 / 1000 =
  // 50), while the line width stays the plain number 12700. A step such as *[3] also fixes the
  // position of the element among its siblings, and the strict border row avoids naming the first
  // child, which is start there and left elsewhere.
  const std::vector<Case> cases = {
      {GetAppXml2007, "/Properties/AppVersion", "12.0000"},
      {GetAppXml2010, "/Properties/AppVersion", "14.0300"},
      {GetAppXml2013, "/Properties/AppVersion", "15.0300"},
      {GetAppXmlStrict, "/Properties/AppVersion", "15.0300"},
      {GetAppXml2007, "/Properties/TitlesOfParts/vt:vector/vt:lpstr", "Sheet1"},
      {GetCoreXml, "/cp:coreProperties/dcterms:created/@xsi:type", "dcterms:W3CDTF"},
      {GetCoreXml, "/cp:coreProperties/dcterms:modified", "2006-11-16T00:13:46Z"},
      {GetStylesXml2007, "/styleSheet/fonts/@x14ac:knownFonts", "<absent>"},
      {GetStylesXml2010, "/styleSheet/fonts/@x14ac:knownFonts", "1"},
      {GetStylesXml2007, "/styleSheet/tableStyles/@defaultTableStyle", "TableStyleMedium9"},
      {GetStylesXml2010, "/styleSheet/tableStyles/@defaultTableStyle", "TableStyleMedium2"},
      {GetStylesXml2007, "/styleSheet/extLst", "<absent>"},
      {GetStylesXml2010, "/styleSheet/extLst/ext[2]", "<absent>"},
      {GetStylesXml2013, "/styleSheet/extLst/ext[2]/x15:timelineStyles/@defaultTimelineStyle",
       "TimeSlicerStyleLight1"},
      {GetStylesXmlStrict, "/styleSheet/borders/border/*[1]", ""},
      {GetStylesXml2013, "/styleSheet/cellXfs/xf/alignment/@vertical", "center"},
      {GetWorkbookXml2007, "/workbook/fileVersion/@rupBuild", "4505"},
      {GetWorkbookXml2010, "/workbook/fileVersion/@rupBuild", "9302"},
      {GetWorkbookXml2013, "/workbook/fileVersion/@rupBuild", "14420"},
      {GetWorkbookXml2007, "/workbook/calcPr/@calcId", "124519"},
      {GetWorkbookXml2010, "/workbook/calcPr/@calcId", "144525"},
      {GetWorkbookXmlStrict, "/workbook/calcPr/@calcId", "152511"},
      {GetWorkbookXml2010, "/workbook/bookViews/workbookView/@windowHeight", "11985"},
      {GetWorkbookXml2013, "/workbook/bookViews/workbookView/@windowHeight", "7710"},
      {GetWorkbookXml2010, "/workbook/mc:AlternateContent", "<absent>"},
      {GetWorkbookXml2013, "/workbook/*[3]/mc:Choice/x15ac:absPath/@url", "C:\\"},
      {GetWorkbookXmlStrict, "/workbook/workbookPr/@dateCompatibility", "0"},
      {GetWorkbookXmlStrict, "/workbook/extLst/ext[1]/@uri", "{79F54976-1DA5-4618-B147-4CDE4B953A38}"},
      {GetWorkbookXmlStrict, "/workbook/extLst/ext[2]/x15:workbookPr/@chartTrackingRefBase", "1"},
      {GetThemeXml2007, "//a:dk2/a:srgbClr/@val", "1F497D"},
      {GetThemeXml2013, "//a:dk2/a:srgbClr/@val", "44546A"},
      {GetThemeXml2013, "//a:folHlink/a:srgbClr/@val", "954F72"},
      {GetThemeXml2007, "//a:majorFont/a:font[@script='Geor']", "<absent>"},
      {GetThemeXml2010, "//a:minorFont/a:font[last()]/@typeface", "Sylfaen"},
      {GetThemeXml2007, "//a:majorFont/a:latin/@typeface", "Cambria"},
      {GetThemeXml2013, "//a:majorFont/a:latin/@panose", "020F0302020204030204"},
      {GetThemeXml2007, "//a:minorFont/a:font[@script='Khmr']/@typeface", "DaunPenh"},
      {GetThemeXml2007, "//a:majorFont/a:font[@script='Viet']/@typeface", "Times New Roman"},
      {GetThemeXml2007, "//a:bgFillStyleLst/a:gradFill[1]//a:fillToRect/@t", "-80000"},
      {GetThemeXml2013, "//a:fillStyleLst/a:gradFill[1]/a:gsLst/a:gs[2]/@pos", "50000"},
      {GetThemeXmlStrict, "//a:fillStyleLst/a:gradFill[1]/a:gsLst/a:gs[2]/@pos", "50%"},
      {GetThemeXmlStrict, "//a:lnStyleLst/a:ln[3]/a:miter/@lim", "800%"},
      {GetThemeXmlStrict, "//a:effectStyle[3]//a:alpha/@val", "63%"},
      {GetThemeXmlStrict, "//a:lnStyleLst/a:ln[2]/@w", "12700"},
      {GetThemeXml2010, "/a:theme/a:extLst", "<absent>"},
      {GetThemeXml2013, "/a:theme/a:extLst/a:ext/thm15:themeFamily/@vid",
       "{4A3C46E8-61CC-4603-A589-7422A47A8E4A}"},
      {GetWorksheetXml2007, "/worksheet/sheetFormatPr/@x14ac:dyDescent", "<absent>"},
      {GetWorksheetXmlStrict, "/worksheet/sheetFormatPr/@x14ac:dyDescent", "0.15"},
      {GetWorksheetXml2010, "/worksheet/pageMargins/@top", "0.75"},
      {GetWorksheetXml2010, "/worksheet/phoneticPr/@fontId", "1"},
  };
  // Select returns a std::string, so this compares contents and not pointers.
  for (const Case& c : cases) EXPECT_EQ(Select(c.get(), c.xpath), c.expected) << c.xpath;
  EXPECT_EQ(GetPrinterSettingsContentType(),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings");
}

// Replaces every occurrence of `from`, which must occur.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t pos = text.find(from);
  // Not fatal: the text comes back unchanged and the caller continues. The check matters because a
  // replacement that silently did nothing would hide a changed template.
  EXPECT_NE(pos, std::string::npos) << "missing: " << from;
  // The search resumes behind the inserted text, so `to` may contain `from`, as it does when
  // something is put before </extLst>. `from` must not be empty, or the loop would never end.
  for (; pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

TEST(PartTemplates, LaterFlavoursDifferOnlyAsListed) {
  EXPECT_EQ(GetWorksheetXml2013(), GetWorksheetXml2010());

  // These comparisons are byte for byte, so attribute order and spacing count as well as content.
  std::string ws = ReplaceAll(std::string(GetWorksheetXml2010()), kMain, kMainS);
  // The replacement closes the attribute after the strict URI and opens xmlns:v, whose closing
  // quote is the one that already followed kRel. This adds a declaration without a second edit,
  // and relies on kRel occurring once.
  ws = ReplaceAll(ws, kRel, std::string(kRelS) + "\" xmlns:v=\"" + kVml);
  EXPECT_EQ(ws, GetWorksheetXmlStrict());

  std::string x15Ext = std::string("<ext uri=\"{9260A510-F301-46a8-8635-F512D64BE5F5}\" xmlns:x15=\"") +
                       kX15 + "\"><x15:timelineStyles defaultTimelineStyle=\"TimeSlicerStyleLight1\"/></ext>";
  // Inserted right before the closing tag, the element becomes the second ext, where
  // FlavourSpecificValues looks for it.
  EXPECT_EQ(ReplaceAll(std::string(GetStylesXml2010()), "</extLst>", x15Ext + "</extLst>"),
            GetStylesXml2013());
  std::string styles = ReplaceAll(std::string(GetStylesXml2013()), kMain, kMainS);
  // Strict borders name their sides start and end instead of left and right; apart from this and
  // the main namespace the two texts must agree.
  styles = ReplaceAll(styles, "<left/><right/>", "<start/><end/>");
  EXPECT_EQ(styles, GetStylesXmlStrict());

  const std::string geor = R"(<a:font script="Geor" typeface="Sylfaen"/>)";
  // The font goes to the end of both lists, which is why the last minor font of the 2010 theme is
  // Sylfaen.
  std::string theme = ReplaceAll(std::string(GetThemeXml2007()), "</a:majorFont>", geor + "</a:majorFont>");
  theme = ReplaceAll(theme, "</a:minorFont>", geor + "</a:minorFont>");
  EXPECT_EQ(theme, GetThemeXml2010());

  EXPECT_EQ(ReplaceAll(std::string(GetAppXml2007()), "12.0000", "14.0300"), GetAppXml2010());
  std::string app = ReplaceAll(std::string(GetAppXml2013()), kEp, kEpS);
  // Both replacements start from the 2013 text, so the version 15.0300 has to be common to the
  // two.
  EXPECT_EQ(ReplaceAll(app, kVt, kVtS), GetAppXmlStrict());
}

// --- A package assembled from the transitional templates opens -------------

// Fills the empty content types, workbook relationships and sheets the way
// the workbook model will, and adds one worksheet from its template.
std::vector<std::pair<std::string, std::string>> CompletedPackage(PackageFlavour flavour,
                                                                  std::string_view worksheet) {
  const std::string office = "application/vnd.openxmlformats-officedocument.";
  // override is a keyword only in certain places of a declaration, so it can serve as a variable
  // name here.
  auto override = [](const std::string& part, const std::string& type) {
    return "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
  };
  const std::string types =
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)" +
      override("/xl/workbook.xml", office + "spreadsheetml.sheet.main+xml") +
      override("/xl/worksheets/sheet1.xml", office + "spreadsheetml.worksheet+xml") +
      override("/xl/theme/theme1.xml", office + "theme+xml") +
      override("/xl/styles.xml", office + "spreadsheetml.styles+xml") +
      override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml") +
      override("/docProps/app.xml", office + "extended-properties+xml");

  const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  auto relationship = [&](const char* id, const char* type, const char* target) {
    // Starting with a std::string makes each + a string concatenation; two char pointers cannot be
    // added.
    return std::string("<Relationship Id=\"") + id + "\" Type=\"" + relType + type + "\" Target=\"" +
           target + "\"/>";
  };
  // The worksheet has to keep rId1, because the sheet element inserted below refers to that id.
  const std::string rels = relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                           relationship("rId2", "theme", "theme/theme1.xml") +
                           relationship("rId3", "styles", "styles.xml");

  std::vector<std::pair<std::string, std::string>> entries;
  for (const NewPackagePart& part : NewPackageParts(flavour)) {
    std::string text(part.xml);
    if (part.name == "[Content_Types].xml") {
      // Turns the self-closed root into an open one: <Types xmlns="..."/> becomes <Types
      // xmlns="...">, the entries, then </Types>. It works because the template ends its only
      // element with these characters. The inserted entries end the same way but stay untouched,
      // since ReplaceAll continues behind them.
      text = ReplaceAll(text, "\"/>", "\">" + types + "</Types>");
    } else if (part.name == "xl/_rels/workbook.xml.rels") {
      text = ReplaceAll(text, "\"/>", "\">" + rels + "</Relationships>");
    } else if (part.name == "xl/workbook.xml") {
      text = ReplaceAll(text, "<sheets/>",
                        R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>)");
    }
    // Five of the eight parts pass through unchanged. Appending in template order keeps
    // [Content_Types].xml first.
    entries.emplace_back(part.name, text);
  }
  // Becomes the ninth entry. The cell has no type and no style attribute, so it is a number and
  // takes cell format 0 of the styles part.
  entries.emplace_back("xl/worksheets/sheet1.xml",
                       ReplaceAll(std::string(worksheet), "<sheetData/>",
                                  R"(<sheetData><row r="1"><c r="A1"><v>42</v></c></row></sheetData>)"));
  return entries;
}

TEST(PartTemplates, TransitionalPackagesOpenInOpenpyxl) {
  TabuloTest::TempDir dir;
  const std::string script = dir.File("check.py");
  ASSERT_TRUE(TabuloTest::WriteFileBytes(script,
      "import sys, openpyxl\n"
      "for path in sys.argv[1:]:\n"
      "    wb = openpyxl.load_workbook(path)\n"
      "    ws = wb.active\n"
      "    print(','.join(wb.sheetnames), ws['A1'].value, ws['A1'].font.name == "
      "'\\uff2d\\uff33 \\uff30\\u30b4\\u30b7\\u30c3\\u30af', ws['A1'].alignment.vertical)\n"));
  struct Case {
    PackageFlavour flavour;
    std::string_view worksheet;
    const char* file;
  };
  // The views point to the static template texts, so storing them here is enough. The order of the
  // rows is the order of the output lines.
  const Case cases[] = {{PackageFlavour::V2007, GetWorksheetXml2007(), "v2007.xlsx"},
                        {PackageFlavour::V2010, GetWorksheetXml2010(), "v2010.xlsx"},
                        {PackageFlavour::V2013, GetWorksheetXml2013(), "v2013.xlsx"}};
  std::string args;
  for (const Case& c : cases) {
    ASSERT_TRUE(TabuloTest::WriteZip(dir.File(c.file), CompletedPackage(c.flavour, c.worksheet))) << c.file;
    // Each path gets a leading space and single quotes, so the list can be appended directly to
    // the command.
    args += " '" + dir.File(c.file) + "'";
  }
  std::string output;
  // stderr goes into output too, which shows a Python traceback on failure but also makes any
  // warning break the comparison below.
  ASSERT_EQ(TabuloTest::RunCommand("/usr/bin/python3 '" + script + "'" + args + " 2>&1", &output), 0)
      << output;
  // One identical line per package: sheet name, value of A1, whether the font name matched, and
  // the vertical alignment.
  EXPECT_EQ(output, "Sheet1 42 True center\nSheet1 42 True center\nSheet1 42 True center\n");
}

}  // namespace
