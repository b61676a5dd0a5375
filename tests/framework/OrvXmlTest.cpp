/*
 * Checks the streaming XML tokenizer by turning what it reads into one-line events and comparing
 * them with those of Python's expat parser, with hand-written expectations, or with its own events
 * for a shorter text. A run follows a fixed order: give the text, call Begin, then call Next until
 * it answers false, taking attributes from the node just read. Failed then tells a finished root
 * element from a reading that broke off. Real worksheet and shared-string parts from the fixtures
 * go through the expat comparison together with two hand-made parts. The later tests cover
 * reference decoding, malformed UTF-8, the depth and attribute limits, walking children by depth,
 * truncated text and randomly edited text.
 */
#include "framework/OrvXml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextUtil.h"
#include "framework/XmlDom.h"
#include "framework/XmlDomPugi.h"
#include "support/Fixtures.h"

namespace Tabulo {
namespace {

using Events = std::vector<std::string>;

// Bytes below 0x20 and the backslash as \xHH, so that one event is one line
// and tabs can separate its fields.
std::string Esc(std::string_view s) {
  // The escaping has to match esc() in the Python script byte for byte, since the two outputs are
  // compared as strings. A tab becomes \x09 and a backslash \x5c, so a literal backslash in the
  // data cannot be mistaken for an escape.
  std::string out;
  // The bytes are taken as unsigned char because a signed char would make 0xC3 negative, and so
  // less than 0x20.
  for (unsigned char c : s) {
    if (c < 0x20 || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Reads nodes with Next until it answers false, calling visit for each;
// true when it did so within one node per byte of the text (every node
// takes at least one byte), false when the reading did not end there.
template <class Visit>
bool ReadToTheEnd(COrvXml& xml, bool skipEndTags, Visit&& visit) {
  // The <= allows one call more than there are bytes, which leaves room for the final call that
  // answers false. An empty text still gets its one call.
  for (size_t nodes = 0; nodes <= xml.Text().size(); ++nodes) {
    if (!xml.Next(skipEndTags)) return true;
    visit(xml.Current());
  }
  return false;
}

// The tokenizer's events in the line form the expat script below prints:
// "S name\tattr=value...", "E name", "T text" (adjacent texts merged).
// Also checks that every node's depth agrees with the open elements, and
// that the reading ends.
Events TokenizerEvents(COrvXml& xml, bool* depthsOk = nullptr) {
  Events events;
  // Names of the start tags not yet closed, innermost last. Its size is the depth that the checks
  // below compare with.
  std::vector<std::string> open;
  bool ok = true;
  // Expat may deliver one run of text in several pieces, and the tokenizer splits it at its own
  // places, so both sides join neighbouring pieces before the comparison.
  auto text = [&](const std::string& t) {
    if (!events.empty() && events.back().starts_with("T ")) {
      events.back() += Esc(t);
    } else {
      events.push_back("T " + Esc(t));
    }
  };
  xml.Begin();
  const bool ended = ReadToTheEnd(xml, false, [&](const COrvXml::NodeRecord& node) {
    if (node.kind == COrvXml::kKindText) {
      // Text lies one level below the element around it: with worksheet, sheetData, c and v open,
      // the text of v has depth 5.
      ok = ok && node.depth == static_cast<int>(open.size()) + 1;
      text(node.nameText);
      return;
    }
    if (node.tagType == COrvXml::kTagEnd) {
      // An end tag carries the depth of its own start tag, so it is compared before the name is
      // popped. Its name is given with a leading slash, which is cut off for the event.
      ok = ok && !open.empty() && node.depth == static_cast<int>(open.size()) &&
           node.nameText == "/" + open.back();
      if (!open.empty()) open.pop_back();
      events.push_back("E " + Esc(node.nameText.substr(1)));
      return;
    }
    std::string line = "S " + Esc(node.nameText);
    // GetAttribute(i) also selects the attribute that AttributeName and AttributeValue then
    // return, and its false answer past the last one ends the loop.
    for (size_t i = 0; xml.GetAttribute(i); ++i) {
      line += '\t';
      line.append(Esc(xml.AttributeName())).append(1, '=').append(Esc(xml.AttributeValue()));
    }
    events.push_back(line);
    // An empty tag gives both a start and an end event, as expat reports <a/>. It is never pushed
    // on the stack, so its depth is the stack size plus one, whereas a start tag is pushed first
    // and compared with the size itself.
    if (node.tagType == COrvXml::kTagEmpty) {
      ok = ok && node.depth == static_cast<int>(open.size()) + 1;
      events.push_back("E " + Esc(node.nameText));
    } else {
      open.push_back(node.nameText);
      ok = ok && node.depth == static_cast<int>(open.size());
    }
  });
  EXPECT_TRUE(ended) << "the reading does not end: " << Esc(xml.Text().substr(0, 200));
  // The extra event makes a comparison by the caller fail too, instead of matching on what was
  // read before the limit.
  if (!ended) events.push_back("reading does not end");
  // Elements left open make this false as well, so it holds only for text whose root element was
  // closed.
  if (depthsOk) *depthsOk = ok && open.empty();
  return events;
}

// For callers that need no more than the events: the tokenizer is gone on return, so Failed() can
// only be asked through the other overload.
Events TokenizerEvents(std::string_view text, bool* depthsOk = nullptr) {
  COrvXml xml;
  EXPECT_TRUE(xml.SetText(text));
  return TokenizerEvents(xml, depthsOk);
}

// For each path the script prints an "F path" line and then that file's events. Text is collected
// and flushed at the next tag, which merges it across comments and CDATA sections. With
// ordered_attributes expat passes a flat list of name, value, name, value in document order, hence
// the steps of two. A file that does not parse ends with an "X" line holding the error.
constexpr const char* kExpatScript = R"PY(
import re, sys, xml.parsers.expat
out = sys.stdout.buffer
def esc(s):
    return re.sub(rb'[\x00-\x1f\\]', lambda m: b'\\x%02x' % m.group()[0], s.encode('utf-8'))
for path in sys.argv[1:]:
    lines, text = [], []
    def flush():
        if text:
            lines.append(b'T ' + esc(''.join(text)))
            text.clear()
    def start(name, attrs):
        flush()
        line = b'S ' + esc(name)
        for i in range(0, len(attrs), 2):
            line += b'\t' + esc(attrs[i]) + b'=' + esc(attrs[i + 1])
        lines.append(line)
    def end(name):
        flush()
        lines.append(b'E ' + esc(name))
    p = xml.parsers.expat.ParserCreate()
    p.ordered_attributes = True
    p.StartElementHandler = start
    p.EndElementHandler = end
    p.CharacterDataHandler = text.append
    try:
        with open(path, 'rb') as f:
            p.Parse(f.read(), True)
    except Exception as e:
        lines.append(b'X ' + str(e).encode())
    out.write(b'F ' + path.encode() + b'\n')
    for line in lines:
        out.write(line + b'\n')
)PY";

// Events of each part as Python's expat parser reports them.
std::map<std::string, Events> ExpatEvents(const std::vector<std::string>& parts) {
  // All parts go to a single Python process, and the result is keyed by the part's index written
  // as a string, "0", "1" and so on.
  TabuloTest::TempDir dir;
  std::vector<std::string> paths;
  std::string command = "/usr/bin/python3 " + dir.File("events.py");
  EXPECT_TRUE(TabuloTest::WriteFileBytes(dir.File("events.py"), kExpatScript));
  for (size_t i = 0; i < parts.size(); ++i) {
    paths.push_back(dir.File(std::string("p").append(std::to_string(i)).append(".xml")));
    EXPECT_TRUE(TabuloTest::WriteFileBytes(paths.back(), parts[i]));
    command.append(1, ' ').append(paths.back());
  }
  std::string output;
  EXPECT_EQ(TabuloTest::RunCommand(command, &output), 0);
  std::map<std::string, Events> byPath;
  std::istringstream in(output);
  // Points at the events of the file being read. Later insertions do not invalidate it, because a
  // std::map never moves its elements.
  Events* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("F ")) {
      current = &byPath[line.substr(2)];
    } else if (current) {
      current->push_back(line);
    }
  }
  std::map<std::string, Events> result;
  // A part the script printed nothing for gets an empty list here, which the calling test rejects
  // before it compares.
  for (size_t i = 0; i < parts.size(); ++i) result[std::to_string(i)] = byPath[paths[i]];
  return result;
}

void ExpectSameEvents(const Events& expected, const Events& actual, const std::string& what) {
  // Only the first difference is reported, since one lost or added event shifts all that follow.
  // When the shorter list is a prefix of the longer, the size check at the end catches it.
  const size_t n = std::min(expected.size(), actual.size());
  for (size_t i = 0; i < n; ++i) {
    if (expected[i] != actual[i]) {
      ADD_FAILURE() << what << ": event " << i << " differs\n  expat:     " << expected[i]
                    << "\n  tokenizer: " << actual[i];
      return;
    }
  }
  EXPECT_EQ(expected.size(), actual.size()) << what << ": event counts differ";
}

// A worksheet with each construct that a naive scanner misreads.
std::string HandMadeWorksheet() {
  // Gives a0="0" to a39="39". Together with r, the second row has 41 attributes.
  std::string attrs;
  for (int i = 0; i < 40; ++i) attrs += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  // Among the traps are a ">" inside quoted values, line breaks around "=", text interrupted by a
  // comment and a CDATA section, and a CDATA section whose content itself ends in "]]": of the
  // "]]]]>" the first two brackets are text. The tests after this one depend on the order of the
  // root's attributes and on the 40 generated ones.
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<!-- a comment before the root -->\n<?app data?>\n<!DOCTYPE worksheet>\n"
         "<worksheet xmlns=\"http://example.com/main\" a='single \"quoted\"'\tb\n=\r\n\"tab&gt;gt>\""
         "  c = \"&lt;&#x1F600;&#128512;&amp;amp;&#9;\"\n>"
         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a<!-- c -->b<![CDATA[<x>&amp;]]]]>"
         "c&#13;d\r\ne\rf&apos;&quot;</t></is></c>"
         "<c r=\"B1\"><v>1</v></c></row>\n  <row r=\"2\"" + attrs + "/>"
         "</sheetData><x><?pi inside?></x><y><!--only a comment--></y><z><![CDATA[]]></z>"
         "<e attr=\"line1&#10;line2\ttab\nnl\r\ncrlf\" other='>'/>"
         "<\xC3\xA9l\xC3\xA9ment \xC3\xA9=\"\xE2\x82\xAC\"/>"
         "</worksheet >\n<!-- a comment after the root -->\n";
}

std::string HandMadeSharedStrings() {
  // No declaration: the root start tag must not be lost.
  return "<sst xmlns=\"http://example.com/main\" count=\"2\" uniqueCount=\"2\">"
         "<si><t xml:space='preserve'> x </t></si>"
         "<si><r><rPr><b/></rPr><t>bold</t></r><rPh sb=\"0\" eb=\"1\"><t>\xE3\x81\x82</t></rPh>"
         "<phoneticPr fontId=\"1\"/></si></sst>";
}

TEST(OrvXmlTest, EventsEqualExpatOnFixturePartsAndHandMadeParts) {
  std::vector<std::string> parts;
  std::vector<std::string> names;
  for (const auto& [file, entry] : TabuloTest::FixtureParts()) {
    // When the name has no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken.
    const std::string base = entry.name.substr(entry.name.rfind('/') + 1);
    if (base == "sharedStrings.xml" || (base.starts_with("sheet") && base.ends_with(".xml"))) {
      parts.push_back(entry.data);
      names.push_back(file + ":" + entry.name);
    }
  }
  // Keeps the test from passing on a missing or nearly empty fixture folder, where there would be
  // little to compare.
  ASSERT_GT(parts.size(), 300u);
  parts.push_back(HandMadeWorksheet());
  names.push_back("hand-made worksheet");
  parts.push_back(HandMadeSharedStrings());
  names.push_back("hand-made shared strings");

  const auto expat = ExpatEvents(parts);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Events& expected = expat.at(std::to_string(i));
    ASSERT_FALSE(expected.empty()) << names[i];
    // The script appends the "X" line after a failed parse, so looking at the last event is enough
    // to tell that expat refused the part.
    ASSERT_FALSE(expected.back().starts_with("X ")) << names[i] << ": " << expected.back();
    bool depthsOk = false;
    ExpectSameEvents(expected, TokenizerEvents(parts[i], &depthsOk), names[i]);
    EXPECT_TRUE(depthsOk) << names[i];
  }
}

TEST(OrvXmlTest, HandMadeWorksheetDetails) {
  COrvXml xml;
  ASSERT_TRUE(xml.SetText(HandMadeWorksheet()));
  ASSERT_EQ(xml.Begin(), 3u);  // past the byte-order mark
  EXPECT_EQ(xml.Declaration(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  // The comment, the processing instruction and the DOCTYPE before the root give no nodes, so the
  // first one is already worksheet.
  ASSERT_TRUE(xml.Next(true));
  EXPECT_EQ(xml.Current().nameText, "worksheet");
  EXPECT_EQ(xml.GetDepth(), 1);
  // Index 3 follows xmlns, a and b. In the value, 0x1F600 and 128512 are the same character,
  // "&amp;amp;" is decoded just once to "&amp;", and the tab written as "&#9;" stays a tab.
  ASSERT_TRUE(xml.GetAttribute(3));
  EXPECT_EQ(xml.AttributeName(), "c");
  EXPECT_EQ(xml.AttributeValue(), "<\xF0\x9F\x98\x80\xF0\x9F\x98\x80&amp;\t");
  // The row with 40 attributes keeps every one in order.
  for (size_t nodes = 0; nodes < 100 && xml.Next(true); ++nodes) {
    // The first row is a start tag with children. Asking for the empty tag skips it and stops at
    // the one with the generated attributes; the limit of 100 nodes keeps the loop finite.
    if (xml.Current().nameText == "row" && xml.Current().tagType == COrvXml::kTagEmpty) break;
  }
  ASSERT_EQ(xml.Current().nameText, "row");
  // r is at index 0, so a39 is at index 40 and index 41 is the first one past the end.
  ASSERT_EQ(xml.Current().attributeCount, 41u);
  ASSERT_TRUE(xml.GetAttribute(40));
  EXPECT_EQ(xml.AttributeName(), "a39");
  EXPECT_EQ(xml.AttributeValue(), "39");
  EXPECT_FALSE(xml.GetAttribute(41));
}

TEST(OrvXmlTest, DepthsAndAttributeCountsOfACell) {
  COrvXml xml;
  ASSERT_TRUE(xml.SetText("<?xml version=\"1.0\"?><worksheet><sheetData>"
                          "<c r=\"A1\" s=\"1\" t=\"n\"><v>42</v></c></sheetData></worksheet>"));
  // Begin answers an optional position, so this tests that there is one; a position of 0 would
  // pass as well.
  ASSERT_TRUE(xml.Begin());
  struct Step {
    int16_t kind;
    int16_t tagType;
    const char* name;
    int depth;
    size_t attributes;
  };
  // An end tag repeats the depth of its start tag and has no attributes, and a text node has tag
  // type 0. The text 42 is at depth 5 because it sits inside v at depth 4.
  const Step steps[] = {
      {COrvXml::kKindTag, COrvXml::kTagStart, "worksheet", 1, 0},
      {COrvXml::kKindTag, COrvXml::kTagStart, "sheetData", 2, 0},
      {COrvXml::kKindTag, COrvXml::kTagStart, "c", 3, 3},
      {COrvXml::kKindTag, COrvXml::kTagStart, "v", 4, 0},
      {COrvXml::kKindText, 0, "42", 5, 0},
      {COrvXml::kKindTag, COrvXml::kTagEnd, "/v", 4, 0},
      {COrvXml::kKindTag, COrvXml::kTagEnd, "/c", 3, 0},
      {COrvXml::kKindTag, COrvXml::kTagEnd, "/sheetData", 2, 0},
      {COrvXml::kKindTag, COrvXml::kTagEnd, "/worksheet", 1, 0},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(xml.Next(false)) << step.name;
    const auto& node = xml.Current();
    EXPECT_EQ(node.kind, step.kind) << step.name;
    EXPECT_EQ(node.tagType, step.tagType) << step.name;
    EXPECT_EQ(node.nameText, step.name);
    EXPECT_EQ(node.depth, step.depth) << step.name;
    EXPECT_EQ(node.attributeCount, step.attributes) << step.name;
    // The record also holds where the name stands in the text. The raw span equals the decoded
    // name here because none of these names contains a reference.
    EXPECT_EQ(xml.Span(node.name, node.nameLength), node.nameText);
  }
  EXPECT_FALSE(xml.Next(false));
}

TEST(OrvXmlTest, BeginKeepsTheRootWhenThereIsNoDeclaration) {
  struct Case {
    std::string text;
    std::string declaration;
    std::string firstName;
  };
  // An empty expected declaration means that Begin found none and consumed nothing of the root.
  // "<?xml-stylesheet" starts with the same five characters as a declaration, so matching those
  // alone would not do.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?>", "a"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\n<a/>", "<?xml version='1.0' encoding='UTF-8'?>", "a"},
      {"<a x=\"1\"><b/></a>", "", "a"},
      {"\xEF\xBB\xBF<a/>", "", "a"},
      {"<?xml-stylesheet href=\"s\"?><a/>", "", "a"},  // a processing instruction is no declaration
      {"<!-- c --><a/>", "", "a"},
  };
  for (const Case& c : cases) {
    COrvXml xml;
    ASSERT_TRUE(xml.SetText(c.text));
    ASSERT_TRUE(xml.Begin().has_value()) << c.text;
    EXPECT_EQ(xml.Declaration(), c.declaration) << c.text;
    ASSERT_TRUE(xml.Next(true)) << c.text;
    EXPECT_EQ(xml.Current().nameText, c.firstName) << c.text;
    EXPECT_EQ(xml.GetDepth(), 1) << c.text;
  }
}

TEST(OrvXmlTest, MakeStringDecodesReferences) {
  const int kRef = COrvXml::kFlagReference;
  struct Case {
    const char* span;
    int flags;
    std::string expected;
  };
  // The flags say which kinds of decoding a span needs. Code points that XML cannot hold, namely
  // 0, surrogates and values above 0x10FFFF, become U+FFFD, and so does a number too long for 64
  // bits. For line ends, "\r\n" counts as one and a lone "\r" as another. In an attribute, literal
  // white space turns into spaces, while the tab from "&#9;" survives.
  const Case cases[] = {
      {"&#65;", kRef, "A"},
      {"&#x41;&#x4a;", kRef, "AJ"},
      {"&#X41;", kRef, "&#X41;"},                // upper-case X is no hexadecimal mark
      // What is no complete reference stays as written, the byte after it
      // included.
      {"a&#65", kRef, "a&#65"},
      {"&#65 x", kRef, "&#65 x"},
      {"&#65\xE2\x82\xAC", kRef, "&#65\xE2\x82\xAC"},
      {"&lt\xC3\xA9", kRef, "&lt\xC3\xA9"},
      {"&#x;&#;&amp", kRef, "&#x;&#;&amp"},
      {"&#0;", kRef, "\xEF\xBF\xBD"},
      {"&#xD800;&#xDFFF;", kRef, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#x110000;&#99999999999999999999;", kRef, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#x1F600;", kRef, "\xF0\x9F\x98\x80"},
      {"&#x10FFFF;", kRef, "\xF4\x8F\xBF\xBF"},
      {"&#233;", kRef, "\xC3\xA9"},
      {"&lt;b&gt;", kRef, "<b>"},
      {"&amp;amp;", kRef, "&amp;"},
      {"&apos;&quot;", kRef, "'\""},
      {"&copy; &nbsp;", kRef, "&copy; &nbsp;"},
      {"a&", kRef, "a&"},
      {"&#6", kRef, "&#6"},
      {"&lt", kRef, "&lt"},
      {"&lt;", 0, "&lt;"},  // flags 0: taken unchanged
      {"a\r\nb\rc\n", COrvXml::kFlagLineEnd, "a\nb\nc\n"},
      {"a\tb\r\nc\nd&#9;", kRef | COrvXml::kFlagAttrSpace, "a b c d\t"},
      {"a<![CDATA[<&amp;\r\n]]>b<!-- x -->c<?p q?>d", COrvXml::kFlagMarkup, "a<&amp;\nbcd"},
      {"<![CDATA[unterminated", COrvXml::kFlagMarkup, "unterminated"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(COrvXml::MakeString(c.span, c.flags), c.expected) << c.span;
  }
}

// The streamed reader and the document reader decode the same text and
// attribute values, and what they give is valid UTF-8: an "&" that begins no
// complete reference is kept with the bytes that follow it.
TEST(OrvXmlTest, ReferencesReadAsTheDocumentReadsThem) {
  const std::string values[] = {
      "&lt\xC3\xA9",          // "&lt" before a two-byte character
      "&#65\xE2\x82\xAC",     // digits before a three-byte character
      "&#x41\xF0\x9F\x98\x80;",
      "&amp\xC3\xA9x",
      "&#X41;", "&#;", "&#x;", "&#65x", "a&", "&foo;", "&amp", "&#",
      "&lt;&#233;&#xE9;&amp;&apos;&quot;&gt;",
  };
  // DecodeUtf8 answers U+FFFD for malformed bytes, but also for a correctly encoded U+FFFD.
  // Comparing the three source bytes tells the two apart.
  auto validUtf8 = [](std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
      const size_t at = pos;
      if (DecodeUtf8(s, pos) == 0xFFFD && s.substr(at, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
  };
  for (const std::string& value : values) {
    // The value is placed both in an attribute and in text, so both ways of decoding are compared.
    // The values hold no line ends or quotes, so the same result is expected in both places.
    const std::string xml = "<t a=\"" + value + "\">" + value + "</t>";
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(xml), 0) << value;
    COrvXml reader;
    ASSERT_TRUE(reader.SetText(xml));
    ASSERT_TRUE(reader.Begin());
    ASSERT_TRUE(reader.Next(true)) << value;
    ASSERT_TRUE(reader.GetAttribute(0)) << value;
    EXPECT_EQ(reader.AttributeValue(), ToPugi(doc.DocumentElement()).attribute("a").value()) << value;
    EXPECT_TRUE(validUtf8(reader.AttributeValue())) << value;
    ASSERT_TRUE(reader.Next(true)) << value;
    EXPECT_EQ(reader.Current().nameText, ToPugi(doc.DocumentElement()).child_value()) << value;
    EXPECT_TRUE(validUtf8(reader.Current().nameText)) << value;
    // With end tags skipped nothing is left after the text, and Failed being false shows that the
    // end of the root was reached.
    EXPECT_FALSE(reader.Next(true));
    EXPECT_FALSE(reader.Failed()) << value;
  }
}

TEST(OrvXmlTest, EscapeUtf8AndCopyAscii) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Malformed input is replaced, not dropped: the stray 0xFF and the 0xC3 cut off at the end each
  // become one U+FFFD. Sequences that are well formed pass through unescaped.
  const Case cases[] = {
      {"a<b", "a&lt;b"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"", ""},
      {"\"&'<>", "&quot;&amp;&apos;&lt;&gt;"},
      {"\xE2\x82\xAC & \xF0\x9F\x98\x80", "\xE2\x82\xAC &amp; \xF0\x9F\x98\x80"},
      {"bad\xFFutf8\xC3", "bad\xEF\xBF\xBDutf8\xEF\xBF\xBD"},
      {"tab\tand\x01", "tab\tand\x01"},  // control characters are the caller's to escape
  };
  COrvXml xml;
  for (const Case& c : cases) {
    EXPECT_EQ(xml.EscapeUtf8(c.text), c.expected) << c.text;
  }
  // The buffer is reused: a shorter result after a longer one stands alone.
  xml.EscapeUtf8(std::string(1000, '<'));
  EXPECT_EQ(xml.EscapeUtf8("x"), "x");
  EXPECT_EQ(xml.CopyAscii("sheetData"), "sheetData");
  EXPECT_EQ(xml.CopyAscii(""), "");
}

TEST(OrvXmlTest, TextLifecycle) {
  COrvXml xml;
  EXPECT_FALSE(xml.HasText());
  // Without a text each call answers no; none of them needs a check by the caller first.
  EXPECT_FALSE(xml.Begin().has_value());
  EXPECT_FALSE(xml.Next(false));
  EXPECT_FALSE(xml.ReleaseText());

  ASSERT_TRUE(xml.SetText("<a><b/></a>"));
  EXPECT_TRUE(xml.HasText());
  // State is 1 while a text is held and 2 once it has been released.
  EXPECT_EQ(xml.State(), 1);
  EXPECT_FALSE(xml.Next(false));  // nothing is read before Begin
  ASSERT_TRUE(xml.Begin());
  ASSERT_TRUE(xml.Next(false));
  ASSERT_TRUE(xml.Next(false));
  EXPECT_EQ(xml.Current().nameText, "b");

  EXPECT_TRUE(xml.ReleaseText());
  EXPECT_FALSE(xml.ReleaseText());
  // HasText stays true after the release, so it does not tell whether there is something to read;
  // State and the empty Text do.
  EXPECT_TRUE(xml.HasText());
  EXPECT_EQ(xml.State(), 2);
  EXPECT_TRUE(xml.Text().empty());
  EXPECT_FALSE(xml.Begin().has_value());
  EXPECT_FALSE(xml.Next(false));
  EXPECT_FALSE(xml.GetAttribute(0));

  // A new text replaces the old and can be read again, twice over.
  std::string owned = "<c x=\"1\"/>";
  ASSERT_TRUE(xml.SetText(std::move(owned)));
  EXPECT_EQ(xml.State(), 1);
  // Begin goes back to the start, so one text can be read again without setting it anew.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(xml.Begin());
    ASSERT_TRUE(xml.Next(false));
    EXPECT_EQ(xml.Current().nameText, "c");
    ASSERT_TRUE(xml.GetAttribute(0));
    EXPECT_EQ(xml.AttributeValue(), "1");
    EXPECT_FALSE(xml.Next(false));
  }
}

TEST(OrvXmlTest, SetTextReplacesMalformedUtf8) {
  COrvXml xml;
  ASSERT_TRUE(xml.SetText("<t>ok \xC3\xA9 \xEF\xBF\xBD</t>"));
  EXPECT_EQ(xml.Text(), "<t>ok \xC3\xA9 \xEF\xBF\xBD</t>");
  // Replacement goes byte by byte: the overlong pair C0 AF gives two U+FFFD, the encoded surrogate
  // ED A0 80 gives three and F8 gives one. A U+FFFD already in the text, as above, is left alone.
  ASSERT_TRUE(xml.SetText("<t a=\"\xC0\xAF\">\xED\xA0\x80x\xF8</t>"));
  xml.Begin();
  ASSERT_TRUE(xml.Next(false));
  ASSERT_TRUE(xml.GetAttribute(0));
  EXPECT_EQ(xml.AttributeValue(), "\xEF\xBF\xBD\xEF\xBF\xBD");
  ASSERT_TRUE(xml.Next(false));
  EXPECT_EQ(xml.Current().nameText, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(OrvXmlTest, ReadingEndsWithTheRootAndOnMalformedText) {
  struct Case {
    std::string text;
    Events expected;
    bool failed;  // ended before the end of the root element
  };
  // Whatever follows the closed root is ignored and is no failure. Otherwise the node that cannot
  // be completed is not reported at all: "<a>text" gives only "S a", because the text is not ended
  // by a "<".
  const Case cases[] = {
      {"<a/><b/>", {"S a", "E a"}, false},
      {"<a></a>trailing<b>", {"S a", "E a"}, false},
      {"<a>text", {"S a"}, true},                       // text with no following "<"
      {"<a><b", {"S a"}, true},                          // unterminated tag
      {"<a><b x=\"1>", {"S a"}, true},
      {"</a><a/>", {}, true},                            // end tag before any start tag
      {"text<a/>", {}, true},                            // text outside the root
      {"", {}, true},
      {"<a><![CDATA[x</a>", {"S a"}, true},              // unterminated CDATA section
      {"<a><!-- x</a>", {"S a"}, true},
      {"<a><!ENTITY x></a>", {"S a"}, true},
      {"<a>< b/></a>", {"S a"}, true},
      {"<a><></a>", {"S a"}, true},
      {"<a></></a>", {"S a"}, true},
      {"<?xml version=\"1.0\"", {}, true},              // unterminated declaration
      // A malformed attribute ends the reading at its tag: read on, the
      // text after it would give another tree than a document reader's.
      {"<a><b x=1 y=\"2\"/></a>", {"S a"}, true},
      {"<a><b y=\"2\" x/></a>", {"S a"}, true},
      {"<a><b y=\"2\"x=\"3\"/></a>", {"S a"}, true},    // no space between attributes
      {"<a><b y=\"2\" x=\"<\"/></a>", {"S a"}, true},
      {"<sst a=\"<si><t>hidden</t></si>\"><si><t>shown</t></si></sst>", {}, true},
      {"<a></a x></a>", {"S a"}, true},
  };
  for (const Case& c : cases) {
    COrvXml xml;
    ASSERT_TRUE(xml.SetText(c.text));
    EXPECT_EQ(TokenizerEvents(xml), c.expected) << c.text;
    EXPECT_EQ(xml.Failed(), c.failed) << c.text;
    // The end is final: further calls, with or without end tags, neither resume the reading nor
    // change what Failed answers.
    EXPECT_FALSE(xml.Next(false)) << c.text;
    EXPECT_FALSE(xml.Next(true)) << c.text;
    EXPECT_EQ(xml.Failed(), c.failed) << c.text;
  }
}

// Text in another encoding than UTF-8 is not read as if it were UTF-8.
TEST(OrvXmlTest, ADeclaredEncodingOtherThanUtf8IsRefused) {
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xE9</t>", false},
      {"<?xml version='1.0' encoding='windows-1252'?><t/>", false},
      {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><t/>", true},
      {"<?xml version=\"1.0\"?><t/>", true},
  };
  for (const Case& c : cases) {
    COrvXml xml;
    ASSERT_TRUE(xml.SetText(c.text));
    // Begin succeeds even for a refused encoding; the refusal shows at the first Next. The name is
    // accepted in lower case, and a declaration without an encoding is read.
    ASSERT_TRUE(xml.Begin().has_value());
    EXPECT_EQ(xml.Next(true), c.read) << c.text;
    EXPECT_EQ(xml.Failed(), !c.read) << c.text;
  }
}

TEST(OrvXmlTest, NestingDepthIsCapped) {
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<d>";
    s += "x";
    for (int i = 0; i < depth; ++i) s += "</d>";
    return s;
  };
  COrvXml xml;
  ASSERT_TRUE(xml.SetText(nested(COrvXml::kMaxDepth)));
  xml.Begin();
  int nodes = 0;
  ASSERT_TRUE(ReadToTheEnd(xml, false, [&](const COrvXml::NodeRecord&) { ++nodes; }));
  // One start and one end tag for each level, plus the text "x". The text inside the deepest
  // element is still read, so the limit counts elements only.
  EXPECT_EQ(nodes, 2 * COrvXml::kMaxDepth + 1);
  EXPECT_FALSE(xml.Failed());

  ASSERT_TRUE(xml.SetText(nested(100000)));
  xml.Begin();
  int deepest = 0;
  nodes = 0;
  ASSERT_TRUE(ReadToTheEnd(xml, false, [&](const COrvXml::NodeRecord& node) {
    ++nodes;
    deepest = std::max(deepest, node.depth);
  }));
  // The start tag that would go one level too deep ends the reading, so only the start tags up to
  // the limit are seen, and no text or end tag.
  EXPECT_EQ(nodes, COrvXml::kMaxDepth);
  EXPECT_EQ(deepest, COrvXml::kMaxDepth);
  EXPECT_TRUE(xml.Failed());
}

TEST(OrvXmlTest, TooManyAttributesEndTheReading) {
  std::string text = "<a><b";
  // The <= writes one attribute more than the limit. The names are numbered so that they differ,
  // which leaves the count as the only thing wrong with the tag.
  for (size_t i = 0; i <= COrvXml::kMaxAttributes; ++i) text += " x" + std::to_string(i) + "=\"\"";
  text += "/></a>";
  COrvXml xml;
  ASSERT_TRUE(xml.SetText(text));
  EXPECT_EQ(TokenizerEvents(xml), Events{"S a"});
  EXPECT_TRUE(xml.Failed());
}

TEST(OrvXmlTest, NextChildWalksOneLevelAndPushesBackTheRest) {
  COrvXml xml;
  ASSERT_TRUE(xml.SetText("<?xml version=\"1.0\"?><sst count=\"2\"><si><t>one</t></si>"
                          "<si><t>two</t><phoneticPr fontId=\"1\"/></si></sst>"));
  ASSERT_TRUE(xml.Begin());
  ASSERT_TRUE(xml.Next(true));
  ASSERT_EQ(xml.Current().nameText, "sst");
  // NextChild takes the depth of the children wanted, so each nested loop asks for one level more:
  // 2 for si, 3 for t and phoneticPr, 4 for the text.
  const int itemDepth = xml.GetDepth() + 1;
  COrvXml::NodeRecord item;
  std::vector<std::string> read;
  while (xml.NextChild(itemDepth, item)) {
    ASSERT_EQ(item.nameText, "si");
    std::string line = "si:";
    COrvXml::NodeRecord child;
    while (xml.NextChild(itemDepth + 1, child)) {
      line += " " + child.nameText;
      // The attributes must be read before the loop below, which moves the tokenizer on to other
      // nodes.
      for (size_t i = 0; xml.GetAttribute(i); ++i) line += " " + xml.AttributeName() + "=" + xml.AttributeValue();
      COrvXml::NodeRecord grandchild;
      // This loop ends when it meets a node that is not deep enough. After "two" that is
      // phoneticPr at depth 3, which is pushed back and so comes out of the child loop next;
      // without that it would be lost.
      while (xml.NextChild(itemDepth + 2, grandchild)) {
        if (xml.Current().kind == COrvXml::kKindText) line += "[" + xml.Current().nameText + "]";
      }
    }
    read.push_back(line);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"si: t[one]", "si: t[two] phoneticPr fontId=1"}));
  EXPECT_FALSE(xml.Next(true));
}

TEST(OrvXmlTest, NodeRecordCopyKeepsEveryAttribute) {
  std::string text = "<a><b";
  for (int i = 0; i < 35; ++i) text += " x" + std::to_string(i) + "='" + std::to_string(i) + "'";
  text += "/></a>";
  COrvXml xml;
  ASSERT_TRUE(xml.SetText(text));
  xml.Begin();
  ASSERT_TRUE(xml.Next(true));
  COrvXml::NodeRecord record;
  ASSERT_TRUE(xml.NextChild(2, record));
  ASSERT_EQ(record.attributeCount, 35u);
  // The record keeps positions and lengths, not strings, so they have to be resolved with Span on
  // the tokenizer that still holds the text.
  const COrvXml::Attribute& last = record.AttributeAt(34);
  EXPECT_EQ(xml.Span(last.name, last.nameLength), "x34");
  EXPECT_EQ(xml.Span(last.value, last.valueLength), "34");
}

// Every prefix of a part reads as a prefix of the part's events (the last
// text may be cut short), and nothing reads outside the text.
TEST(OrvXmlTest, TruncatedTextReadsAPrefixOfTheEvents) {
  const std::string full = HandMadeWorksheet();
  const Events all = TokenizerEvents(full);
  for (size_t length = 0; length < full.size(); ++length) {
    const Events part = TokenizerEvents(std::string_view(full).substr(0, length));
    // Must hold before the loop, which uses the same index into the full list.
    ASSERT_LE(part.size(), all.size()) << length;
    for (size_t i = 0; i < part.size(); ++i) {
      // Only the last event may be a shortened text, as "T a" is of "T ab". Tags have to match in
      // full, since a cut tag gives no event.
      if (i + 1 == part.size() && part[i].starts_with("T ")) {
        EXPECT_TRUE(all[i].starts_with(part[i])) << length;
      } else {
        ASSERT_EQ(part[i], all[i]) << length;
      }
    }
  }
}

TEST(OrvXmlTest, MutatedTextNeverReadsOutOfBounds) {
  const std::string base = HandMadeWorksheet() + HandMadeSharedStrings();
  // Mostly characters with a meaning in markup, plus the lead bytes C3 and EF, which usually make
  // malformed UTF-8 where they land. The "sizeof - 1" below leaves out the terminating null.
  const char alphabet[] = "<>/=\"'&#;x![]-?\r\n\t a0\xC3\xEF";
  // The fixed seed gives the same edits in every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string text = base;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        // erase stops at the end of the string when fewer bytes remain than asked for.
        case 1: text.erase(at, 1 + random() % 16); break;
        default: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
      }
      // Keeps the text from being empty, because the next edit takes a remainder by its size.
      if (text.empty()) text.assign(1, '<');
    }
    COrvXml xml;
    ASSERT_TRUE(xml.SetText(text));
    xml.Begin();
    size_t nodes = 0;
    // Rounds alternate between skipping and reporting end tags. The events are not compared with
    // anything; the loops visit all nodes and attributes and check that the reading ends.
    while (xml.Next(round % 2 == 0)) {
      for (size_t i = 0; xml.GetAttribute(i); ++i) {
      }
      ASSERT_LE(++nodes, text.size());
    }
  }
}

}  // namespace
}  // namespace Tabulo
