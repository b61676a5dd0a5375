/*
 * Checks the direct writer, which puts a CXlsxBase tree as XML text into a temporary file held by
 * a COrvXml. Cases build a small tree, SaveText or Body saves it and reads the file back, and the
 * bytes are compared with an exact expected text. Further tests cover strings added from an append
 * record, the declaration taken from the text read, the life of the temporary file and failing
 * saves. The last three compare with the document writer on fixture parts and read written texts
 * back through the streamed reader.
 */
#include "framework/DirectTextWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "framework/CellAddress.h"
#include "framework/OrvXml.h"
#include "framework/TempFile.h"
#include "framework/TextUtil.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

const std::string kDecl(kStandardXmlDeclaration);

// --- a typed class that keeps what it holds in fields of its own ------------------

// Its text follows a model (refreshed before writing), a value is kept as
// a pending child "p", and it may write itself whole.
class FieldElement : public CXlsxBase {
 public:
  explicit FieldElement(std::string name, std::optional<std::string> pending = std::nullopt)
      : m_pending(std::move(pending)) {
    SetName(std::move(name));
    if (m_pending) SetChildrenPending(true);
  }
  // Counts its calls so that a test can require exactly one refresh per save, also for an element
  // that writes itself whole.
  void RefreshBeforeWrite() override {
    ++m_refreshed;
    if (m_model) SetText(*m_model);
  }
  // Must spell what the child made by MakePendingChildren would give. The value goes out
  // unescaped, so the cases keep to values without markup.
  void AppendPendingChildren(std::string& out) const override {
    if (m_pending) out += "<p>" + *m_pending + "</p>";
  }
  // An unset m_whole returns false and leaves the writing to the usual path; a set but empty one
  // returns true, so the element is written as nothing.
  bool AppendWholeElement(std::string& out) const override {
    if (!m_whole) return false;
    out += *m_whole;
    return true;
  }
  int m_refreshed = 0;
  std::optional<std::string> m_model;
  std::optional<std::string> m_whole;

 protected:
  void MakePendingChildren() override {
    if (m_pending) AddNewChild("p")->SetText(*m_pending);
  }

 private:
  std::optional<std::string> m_pending;
};

class TestAppend : public CXlsxAppendRecord {
 public:
  TestAppend(int32_t flag, std::vector<std::string> texts, size_t loaded)
      : CXlsxAppendRecord(flag, nullptr, loaded), m_texts(std::move(texts)) {}
  // The view points into m_texts, so it holds as long as the record lives and the list is
  // unchanged. Past the end the answer is no value, not an empty string, because an empty string
  // is itself a text to be written.
  std::optional<std::string_view> GetPositionText(size_t position) const override {
    if (position >= m_texts.size()) return std::nullopt;
    return std::string_view(m_texts[position]);
  }

 private:
  std::vector<std::string> m_texts;
};

// --- helpers ----------------------------------------------------------------------

template <class T = CXlsxBase, class... Args>
T* Append(CXlsxBase& parent, Args&&... args) {
  auto child = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = child.get();
  child->SetParent(&parent);
  parent.InsertMainChild(std::move(child), -1);
  return raw;
}

CXlsxBase* Named(CXlsxBase* element, std::string name) {
  element->SetName(std::move(name));
  return element;
}

// The whole file SaveXmlText writes; empty with ok false on failure.
std::string SaveText(CXlsxBase& root, COrvXml& reader, bool* ok = nullptr) {
  bool saved = SaveXmlText(root, {}, reader);
  if (ok) *ok = saved;
  if (!saved || !reader.GetTemporaryFile()) return {};
  return TabuloTest::ReadFileBytes(reader.GetTemporaryFile()->GetPath());
}

// The part's text between the framing (declaration, CR LF ... CR LF).
std::string Body(CXlsxBase& root, COrvXml& reader) {
  std::string text = SaveText(root, reader);
  const std::string head = kDecl + "\r\n";
  // The size check keeps the two line ends apart: in a file of just the declaration and one CR LF,
  // the same two bytes would otherwise match as head and as tail, and the length given to substr
  // would wrap around.
  if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + 2 ||
      text.compare(text.size() - 2, 2, "\r\n") != 0) {
    return "unframed: " + text;
  }
  return text.substr(head.size(), text.size() - head.size() - 2);
}

std::string Body(CXlsxBase& root) {
  COrvXml reader;
  return Body(root, reader);
}

// --- element text --------------------------------------------------------------------

TEST(DirectTextWriter, ElementsAttributesAndTexts) {
  struct Case {
    const char* what;
    // A plain function pointer, so a lambda used here cannot capture; what it needs must be made
    // inside it or be static.
    void (*build)(CXlsxBase& root);
    const char* expected;
  };
  // Attributes and texts escape differently. In an attribute tab, LF and CR become numeric
  // references and a literal _x0041_ stays as it is; in a text tab and LF stay, CR becomes _x000D_
  // and the literal's first underscore becomes _x005F_, since decoding would otherwise turn it
  // into A. The split literal after \x01 stops the compiler from reading the following 5 as part
  // of the hex escape.
  const Case cases[] = {
      {"empty root", [](CXlsxBase&) {}, "<r/>"},
      {"markup in an attribute", [](CXlsxBase& r) { r.AddAttribute("a", "a<\"b&'>"); },
       "<r a=\"a&lt;&quot;b&amp;&apos;&gt;\"/>"},
      {"white space and controls in an attribute",
       [](CXlsxBase& r) { r.AddAttribute("a", "1\t2\n3\r4\x01" "5\xC2\x85" "6\x7F_x0041_"); },
       "<r a=\"1&#9;2&#10;3&#13;4_x0001_5_x0085_6\x7F_x0041_\"/>"},
      {"bound empty attribute left out, unbound empty one kept",
       [](CXlsxBase& r) {
         // Static because the attribute is bound through the variable's address and the save comes
         // after the lambda has returned.
         static std::optional<std::string> absent;
         r.AddAttribute("gone", "x", &absent);
         r.AddAttribute("kept", "");
       },
       "<r kept=\"\"/>"},
      {"bound attribute from its member",
       [](CXlsxBase& r) {
         static std::string member = "now";
         r.AddAttribute("a", "then", &member);
       },
       "<r a=\"now\"/>"},
      {"texts: controls, markup, CR, literal escape",
       [](CXlsxBase& r) { r.SetText("a\x01&b\r\n\t<_x0041_>"); },
       "<r>a_x0001_&amp;b_x000D_\n\t&lt;_x005F_x0041_&gt;</r>"},
      {"text: a literal escape before a CR", [](CXlsxBase& r) { r.SetText("_x0041\r_x0042\r\n"); },
       "<r>_x005F_x0041_x000D__x005F_x0042_x000D_\n</r>"},
      {"non-characters in a text and an attribute",
       [](CXlsxBase& r) {
         r.AddAttribute("a", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD");
         // U+FFFF is written as _xFFFF_, and its first underscore would close the _x0041 before it
         // into an escape for A, hence the _x005F_ in the expected text. U+FFFD is a valid XML
         // character and stays.
         r.SetText("\xEF\xBF\xBE_x0041\xEF\xBF\xBF\xEF\xBF\xBD");
       },
       "<r a=\"_xFFFE__xFFFF_\xEF\xBF\xBD\">_xFFFE__x005F_x0041_xFFFF_\xEF\xBF\xBD</r>"},
      {"UTF-8 names, attributes and text",
       [](CXlsxBase& r) {
         r.SetName("x:\xC3\xA9l");
         r.AddAttribute("\xC3\xA9", "\xE3\x81\x82");
         r.SetText("\xF0\x9F\x98\x80");
       },
       "<x:\xC3\xA9l \xC3\xA9=\"\xE3\x81\x82\">\xF0\x9F\x98\x80</x:\xC3\xA9l>"},
      {"malformed UTF-8 becomes U+FFFD", [](CXlsxBase& r) { r.SetText("a\xFF"); }, "<r>a\xEF\xBF\xBD</r>"},
      {"slots, then main children, then text",
       [](CXlsxBase& r) {
         r.AddNewChild("slot")->AddAttribute("n", "1");
         Named(Append(r), "main");
         r.SetText("t");
       },
       "<r><slot n=\"1\"/><main/>t</r>"},
      {"a slot left out while empty, written with main children",
       [](CXlsxBase& r) {
         r.AddNewChild("gone")->SetWriteFlags(kWriteOmitWhenEmpty);
         CXlsxBase* kept = r.AddNewChild("kept");
         kept->SetWriteFlags(kWriteOmitWhenEmpty);
         Named(Append(*kept), "item");
       },
       "<r><kept><item/></kept></r>"},
      {"a bound slot writes its bound element",
       [](CXlsxBase& r) {
         auto typed = std::make_unique<CXlsxBase>();
         typed->SetParent(&r, "typed");
         typed->SetText("x");
         r.AddChild(nullptr, std::move(typed), -1, 0);
       },
       "<r><typed>x</typed></r>"},
  };
  for (const Case& c : cases) {
    CXlsxBase root;
    root.SetName("r");
    c.build(root);
    EXPECT_EQ(Body(root), c.expected) << c.what;
  }
}

// --- shortcuts -------------------------------------------------------------------------

TEST(DirectTextWriter, ElementsWrittenFromTheirFields) {
  struct Case {
    const char* what;
    void (*build)(CXlsxBase& root);
    const char* expected;
  };
  const Case cases[] = {
      {"a pending child alone", [](CXlsxBase& r) { Append<FieldElement>(r, "e", "1"); }, "<r><e><p>1</p></e></r>"},
      {"a pending child after the slots made, before the main children",
       [](CXlsxBase& r) {
         FieldElement* e = Append<FieldElement>(r, "e", "2");
         e->AddAttribute("a", "x");
         e->ChildSlotsAsTheyStand();  // asking for the slots as they stand makes nothing
         Named(Append(*e), "main");
       },
       "<r><e a=\"x\"><p>2</p><main/></e></r>"},
      {"the text from the model, refreshed first",
       [](CXlsxBase& r) {
         FieldElement* e = Append<FieldElement>(r, "e");
         e->SetText("old");
         e->m_model = "new&";
       },
       "<r><e>new&amp;</e></r>"},
      {"an element written whole as it writes itself",
       [](CXlsxBase& r) {
         FieldElement* e = Append<FieldElement>(r, "e", "ignored");
         e->AddAttribute("a", "x");
         // Replaces the attribute and the pending child too: neither a nor the text "ignored"
         // reaches the output.
         e->m_whole = "<e b=\"y\"/>";
         Append<FieldElement>(r, "f")->m_whole = "";  // even as nothing
       },
       "<r><e b=\"y\"/></r>"},
  };
  for (const Case& c : cases) {
    CXlsxBase root;
    root.SetName("r");
    c.build(root);
    EXPECT_EQ(Body(root), c.expected) << c.what;
    for (const auto& child : root.MainChildren()) {
      // The cast holds because the cases here add main children to the root through the
      // FieldElement form of Append alone; a case adding a plain CXlsxBase there would break it.
      const auto* e = static_cast<const FieldElement*>(child.get());
      EXPECT_EQ(e->m_refreshed, 1) << c.what;
      EXPECT_TRUE(e->ChildSlotsAsTheyStand().empty()) << c.what << ": pending children stay pending";
    }
  }
}

TEST(DirectTextWriter, XmlTextAsTheWriterWritesTexts) {
  CXlsxBase root;
  root.SetName("r");
  // "_x0041" before a CR is escaped: the CR is written as an escape, which
  // would close one.
  const std::string text = "a\x01&b\r\n\t<_x0041_>\xFF\xC3\xA9_x0041\r\xEF\xBF\xBE";
  root.SetText(text);
  std::string appended = "<r>";
  AppendXmlText(appended, text);
  // Two checks tie both paths to one spelling: the writer must agree with AppendXmlText, and
  // AppendXmlText with the literal text below. The byte FF is not UTF-8 and becomes U+FFFD.
  EXPECT_EQ(Body(root), appended + "</r>");
  EXPECT_EQ(appended, "<r>a_x0001_&amp;b_x000D_\n\t&lt;_x005F_x0041_&gt;\xEF\xBF\xBD\xC3\xA9_x005F_x0041_x000D__xFFFE_");
}

TEST(DirectTextWriter, AppendModeWritesTheAddedStrings) {
  CXlsxBase root;
  root.SetName("sst");
  root.AddAttribute("count", "5");
  Named(Append(root), "si")->AddNewChild("t")->SetText("old");
  COrvXml reader;
  // With flag 1 and a loaded count of 1, position 0 ("old") is taken as already in the tree and
  // writing starts at position 1. The empty string gets a bare t element without phoneticPr, and
  // xml:space is added where a text starts or ends with white space.
  reader.SetAppendRecord(std::make_unique<TestAppend>(
      1, std::vector<std::string>{"old", "new", "", "trail ", "\tlead", "a\x01", "_x0041_"}, 1));
  EXPECT_EQ(Body(root, reader),
            "<sst count=\"5\"><si><t>old</t></si>"
            "<si><t>new</t><phoneticPr fontId=\"2\"/></si>"
            "<si><t></t></si>"
            "<si><t xml:space=\"preserve\">trail </t><phoneticPr fontId=\"2\"/></si>"
            "<si><t xml:space=\"preserve\">\tlead</t><phoneticPr fontId=\"2\"/></si>"
            "<si><t>a_x0001_</t><phoneticPr fontId=\"2\"/></si>"
            "<si><t>_x005F_x0041_</t><phoneticPr fontId=\"2\"/></si></sst>");

  // An empty root in append mode is never written as an empty element.
  CXlsxBase empty;
  empty.SetName("sst");
  reader.SetAppendRecord(std::make_unique<TestAppend>(1, std::vector<std::string>{"x", "y"}, 0));
  EXPECT_EQ(Body(empty, reader),
            "<sst><si><t>x</t><phoneticPr fontId=\"2\"/></si><si><t>y</t><phoneticPr fontId=\"2\"/></si></sst>");

  // Flag 0, or no strings past the loaded count: nothing is appended.
  reader.SetAppendRecord(std::make_unique<TestAppend>(0, std::vector<std::string>{"x"}, 0));
  EXPECT_EQ(Body(empty, reader), "<sst/>");
  // Flag 1 leaves the start tag open for strings to come, so with none to add the root ends as a
  // tag pair; flag 0 gave the short empty form.
  reader.SetAppendRecord(std::make_unique<TestAppend>(1, std::vector<std::string>{"x"}, 1));
  EXPECT_EQ(Body(empty, reader), "<sst></sst>");
  // The base record knows no strings.
  reader.SetAppendRecord(std::make_unique<CXlsxAppendRecord>(1, nullptr, 0));
  EXPECT_EQ(Body(empty, reader), "<sst></sst>");
}

// --- framing, declaration, temporary file --------------------------------------------

TEST(DirectTextWriter, DeclarationAndFraming) {
  struct Case {
    const char* text;  // given to the reader; null: no text
    std::string declaration;
  };
  // A declaration is carried over with its own spelling if it names UTF-8, in upper or lower case,
  // or names no encoding; otherwise the standard one is used, because the bytes written are UTF-8.
  // The byte order mark in the fourth case is not carried over.
  const Case cases[] = {
      {nullptr, kDecl},
      {"<r/>", kDecl},  // no declaration of its own
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<r/>", kDecl},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding='utf-8'?><r/>", "<?xml version=\"1.0\" encoding='utf-8'?>"},
      {"<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", kDecl},  // not what is written
  };
  for (const Case& c : cases) {
    COrvXml reader;
    if (c.text) {
      ASSERT_TRUE(reader.SetText(c.text));
      ASSERT_TRUE(reader.Begin());
    }
    CXlsxBase root;
    root.SetName("r");
    root.SetText("\xC3\xA9");
    bool ok = false;
    EXPECT_EQ(SaveText(root, reader, &ok), c.declaration + "\r\n<r>\xC3\xA9</r>\r\n") << (c.text ? c.text : "none");
    EXPECT_TRUE(ok);
  }
}

TEST(DirectTextWriter, TemporaryFileBelongsToTheReader) {
  CXlsxBase root;
  root.SetName("r");
  std::string first;
  {
    COrvXml reader;
    ASSERT_TRUE(SaveXmlText(root, {}, reader));
    ASSERT_NE(reader.GetTemporaryFile(), nullptr);
    first = reader.GetTemporaryFile()->GetPath();
    EXPECT_EQ(TabuloTest::ReadFileBytes(first), kDecl + "\r\n<r/>\r\n");

    // A second save replaces the file.
    ASSERT_TRUE(SaveXmlText(root, {}, reader));
    const std::string second = reader.GetTemporaryFile()->GetPath();
    EXPECT_NE(second, first);
    EXPECT_NE(access(first.c_str(), F_OK), 0);
    EXPECT_EQ(access(second.c_str(), F_OK), 0);

    // Releasing the text after streamed reading keeps it; a new text drops it.
    reader.ReleaseText();
    EXPECT_EQ(access(second.c_str(), F_OK), 0);
    ASSERT_TRUE(reader.SetText("<r/>"));
    EXPECT_EQ(reader.GetTemporaryFile(), nullptr);
    EXPECT_NE(access(second.c_str(), F_OK), 0);

    ASSERT_TRUE(SaveXmlText(root, {}, reader));
    first = reader.GetTemporaryFile()->GetPath();
  }
  EXPECT_NE(access(first.c_str(), F_OK), 0) << "gone with the reader";

  // In a directory of the caller's.
  TabuloTest::TempDir dir;
  COrvXml reader;
  ASSERT_TRUE(SaveXmlText(root, dir.path(), reader));
  EXPECT_EQ(reader.GetTemporaryFile()->GetPath().rfind(dir.path() + "/KWJ", 0), 0u);
}

TEST(DirectTextWriter, FailuresAnswerFalseAndLeaveNoFile) {
  CXlsxBase root;
  root.SetName("r");
  // Makes the file long enough for the size limit below. An item takes 12 bytes plus its digits,
  // and the 5000 numbers have 18890 digits, so the items come to 78890 bytes.
  for (int i = 0; i < 5000; ++i) Named(Append(root), "item")->AddAttribute("v", std::to_string(i));

  // The file cannot be made.
  COrvXml reader;
  ASSERT_TRUE(SaveXmlText(root, {}, reader));
  const std::string before = reader.GetTemporaryFile()->GetPath();
  EXPECT_FALSE(SaveXmlText(root, "/nonexistent-directory/for-tabulo", reader));
  EXPECT_EQ(reader.GetTemporaryFile(), nullptr);
  EXPECT_NE(access(before.c_str(), F_OK), 0);

  // A write fails part way (the file-size limit stops it after 20000 bytes).
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which ends the process by default; ignored, the write
  // call fails instead and the writer can report it.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked after the limit and the handler are restored, because the limit
  // holds for the whole process and would also hit the output of the test run.
  const bool saved20k = SaveXmlText(root, {}, reader);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved20k);
  EXPECT_EQ(reader.GetTemporaryFile(), nullptr);

  // An element without a name cannot be written.
  Append(root);
  EXPECT_FALSE(SaveXmlText(root, {}, reader));
  EXPECT_EQ(reader.GetTemporaryFile(), nullptr);

  // SaveXmlElement needs an open file.
  COrvXml none;
  EXPECT_FALSE(SaveXmlElement(root, none, 0));
  CXlsxBase leaf;
  leaf.SetName("leaf");
  ASSERT_TRUE(SaveXmlText(leaf, {}, none));
  EXPECT_FALSE(SaveXmlElement(leaf, none, 0)) << "closed after the part was written";
}

// --- the document writer's output, on every worksheet and shared strings part ---------

bool IsTextPart(const std::string& name) {
  const std::string file = name.substr(name.rfind('/') + 1);
  return file == "sharedStrings.xml" ||
         (file.rfind("sheet", 0) == 0 && file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0);
}

// The streamed readers hold texts decoded ("_x000D_" of the file as CR);
// the generic reader keeps them as written. This turns a generic tree's
// texts into the decoded form the text writer expects.
void DecodeTexts(CXlsxBase& element) {
  // Decoding has to happen before the direct writer sees the tree: it would take a stored _x000D_
  // for literal text and write _x005F_x000D_.
  if (!element.GetText().empty()) element.SetText(EscapeXString(element.GetText(), false));
  for (int32_t i = 0; i < element.GetChildSlotCount(); ++i) DecodeTexts(*element.GetSlotElement(i));
  for (auto& child : element.MainChildren()) DecodeTexts(*child);
}

// A text means what its decoded form says: "_x000D_" and a CR character are
// the same text. Each text of the document is brought to one spelling
// (decoded, then encoded with CR as "_x000D_") so that documents compare by
// meaning.
std::string OneSpelling(const std::string& xml) {
  pugi::xml_document doc;
  // parse_ws_pcdata keeps texts of white space alone, which pugixml drops by default, so a lost
  // blank text shows up in the comparison.
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration)) {
    return "does not parse: " + xml.substr(0, 200);
  }
  std::vector<pugi::xml_node> stack{doc};
  while (!stack.empty()) {
    pugi::xml_node node = stack.back();
    stack.pop_back();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata) {
        // A CR character and _x000D_ both end as _x000D_: decoding turns both into CR, and the
        // loop spells out any CR left after encoding. The search can resume at the same place
        // since the replacement holds no CR.
        std::string text = EscapeXString(EscapeXString(c.value(), false), true);
        for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) text.replace(at, 1, "_x000D_");
        c.set_value(text.c_str());
      } else if (c.type() == pugi::node_element) {
        stack.push_back(c);
      }
    }
  }
  struct Sink : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
  } sink;
  // format_raw adds no indentation or line breaks, which would count as texts in the comparison.
  doc.save(sink, "", pugi::format_raw, pugi::encoding_utf8);
  return sink.out;
}

TEST(DirectTextWriter, FixturePartsEqualTheDocumentWriter) {
  TabuloTest::FixtureParts walk(IsTextPart);
  ASSERT_FALSE(walk.Packages().empty());
  size_t parts = 0;
  size_t sharedStrings = 0;
  int failures = 0;
  for (const auto& [package, entry] : walk) {
    const std::string where = package + " " + entry.name;
    CXmlDocument doc;
    if (doc.Parse(entry.data) != 0) continue;  // a part the package drops at load
    ++parts;
    if (entry.name.find("sharedStrings") != std::string::npos) ++sharedStrings;

    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    CXlsxBase root;
    ASSERT_EQ(root.GetElementData(&node), 1) << where;
    root.SetModify();
    const std::string ns = doc.NamespaceUri();
    DOMPARAM_t param = MakeDomParam(&doc, ns.find("purl.oclc.org") != std::string::npos ? 1 : 0);
    ASSERT_EQ(root.SetRootElementData(&param, nullptr), 1) << where;
    const std::string viaDocument = doc.Serialize();

    COrvXml reader;
    ASSERT_TRUE(reader.SetText(entry.data));
    ASSERT_TRUE(reader.Begin());
    // Comes after Serialize because the document writer works on texts as the file spells them,
    // the direct writer on decoded ones.
    DecodeTexts(root);
    bool ok = false;
    const std::string direct = SaveText(root, reader, &ok);
    ASSERT_TRUE(ok) << where;

    const std::string declaration = reader.Declaration().size() > 4 ? reader.Declaration() : kDecl;
    const std::string tail = "</" + root.GetName() + ">\r\n";
    EXPECT_EQ(direct.compare(0, declaration.size() + 2 + root.GetName().size() + 1,
                             declaration + "\r\n<" + root.GetName()),
              0)
        << where;
    EXPECT_TRUE(direct.size() > tail.size() && direct.compare(direct.size() - tail.size(), tail.size(), tail) == 0)
        << where;

    std::string difference = TabuloTest::XmlDifference(OneSpelling(viaDocument), OneSpelling(direct));
    if (!difference.empty() && ++failures <= 10) ADD_FAILURE() << where << ": " << difference;
  }
  EXPECT_EQ(failures, 0);
  // Guards against a pass by skipping: parts that do not parse are passed over above, so a minimum
  // number must really have been compared.
  EXPECT_GT(parts, walk.Packages().size() / 2);
  EXPECT_GT(sharedStrings, 0u);
}

// Texts that XML readers would change (CR, control characters) or that look
// like escapes survive the text writer and come back through the streamed
// reader's decoding exactly.
TEST(DirectTextWriter, TextsComeBackThroughTheStreamedReader) {
  struct Case {
    std::string text;
    std::string attribute;  // as an attribute value reads back
  };
  // The attribute column differs where an escape was written: the reader's attribute value is not
  // decoded, so \x01 comes back as the seven characters _x0001_, while tab, LF and CR come back
  // whole because they were written as numeric references.
  const std::vector<Case> cases = {
      {"a\r\nb\rc\td", "a\r\nb\rc\td"},
      {"\x01\x1F\xC2\x80\x7F", "_x0001__x001F__x0080_\x7F"},
      {"_x000D_ and _x005F_", "_x000D_ and _x005F_"},
      {"_x0041\r", "_x0041\r"},
      {"_x0041\xEF\xBF\xBE.\xEF\xBF\xBF", "_x0041_xFFFE_._xFFFF_"},
      {" ", " "},
      {"&<>\"'", "&<>\"'"},
  };
  CXlsxBase root;
  root.SetName("sst");
  for (const Case& c : cases) {
    CXlsxBase* si = Named(Append(root), "si");
    si->AddAttribute("a", c.text);
    si->AddNewChild("t")->SetText(c.text);
  }
  COrvXml writer;
  bool ok = false;
  std::string text = SaveText(root, writer, &ok);
  ASSERT_TRUE(ok);
  COrvXml reader;
  ASSERT_TRUE(reader.SetText(text));
  ASSERT_TRUE(reader.Begin());
  ASSERT_TRUE(reader.Next(true));  // sst
  for (const Case& c : cases) {
    ASSERT_TRUE(reader.Next(true));  // si
    ASSERT_TRUE(reader.GetAttribute(0));
    EXPECT_EQ(reader.AttributeValue(), c.attribute);
    ASSERT_TRUE(reader.Next(true));  // t
    // Next stops at start tags and texts here, not at end tags, so after the text the following
    // call reaches the next si.
    ASSERT_TRUE(reader.Next(true));  // its text
    EXPECT_EQ(EscapeXString(reader.Current().nameText, false), c.text);
  }
}

// Every text over characters that take part in escapes (up to 7 of them)
// is written so that the streamed reader and the undoing of the escapes
// give it back exactly, and only as characters XML can carry.
TEST(DirectTextWriter, EveryTextComesBackExactly) {
  // Chosen so that pieces can join into escapes: seven of them are the fewest that can spell a
  // whole one, as in _x0000_. CR, U+0001 and U+FFFE are written as escapes themselves, so their
  // underscores may complete what stands before them.
  const std::string alphabet[] = {"_", "x", "0", "\r", "\x01", "\xEF\xBF\xBE"};
  constexpr size_t kLetters = std::size(alphabet);
  std::vector<std::string> texts;
  // total is 6 to the power of length, which gives 6 + 36 + 216 + 1296 + 7776 + 46656 + 279936 =
  // 335922 texts.
  for (size_t length = 1, total = kLetters; length <= 7; ++length, total *= kLetters) {
    for (size_t code = 0; code < total; ++code) {
      std::string text;
      // Reads code as a number in base 6, lowest digit first. For length 2 and code 8, 8 % 6 = 2
      // picks "0" and 8 / 6 = 1 picks "x", so the text is "0x".
      for (size_t k = 0, v = code; k < length; ++k, v /= kLetters) text += alphabet[v % kLetters];
      texts.push_back(std::move(text));
    }
  }
  CXlsxBase root;
  root.SetName("sst");
  for (const std::string& text : texts) Named(Append(root), "t")->SetText(text);
  COrvXml writer;
  bool ok = false;
  const std::string written = SaveText(root, writer, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(written.find("\xEF\xBF\xBE"), std::string::npos);
  EXPECT_EQ(written.find('\x01'), std::string::npos);
  // Searched in Body, because the framing of the whole file has CR LF of its own.
  EXPECT_EQ(Body(root).find('\r'), std::string::npos);

  COrvXml reader;
  ASSERT_TRUE(reader.SetText(written));
  ASSERT_TRUE(reader.Begin());
  ASSERT_TRUE(reader.Next(true));  // sst
  auto printable = [](std::string_view text) {
    std::string out;
    for (unsigned char c : text) out += c < 0x20 || c >= 0x80 ? "\\x" + HexText(c, 2) : std::string(1, char(c));
    return out;
  };
  size_t failures = 0;
  for (const std::string& text : texts) {
    ASSERT_TRUE(reader.Next(true));  // t
    ASSERT_TRUE(reader.Next(true));  // its text
    // The counter is raised for every changed text, but messages stop after five so that one cause
    // cannot print thousands.
    if (EscapeXString(reader.Current().nameText, false) != text && ++failures <= 5) {
      ADD_FAILURE() << "changed: " << printable(text) << " read back as "
                    << printable(EscapeXString(reader.Current().nameText, false));
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace Tabulo
