#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

bool IsXmlPartName(const std::string& name) {
  auto endsWith = [&](const char* suffix) {
    std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  return name.size() >= 5 && (endsWith(".xml") || endsWith(".rels"));
}

// Reads a document into a generic tree, marks the root modified, writes it
// back through the part-root writer and serialises it.
std::string RoundTrip(const std::string& xml, std::string* error) {
  CXmlDocument doc;
  if (int32_t status = doc.Parse(xml); status != 0) {
    *error = "does not parse (" + std::to_string(status) + ")";
    return std::string();
  }
  std::string ns = doc.NamespaceUri();
  DOMPARAM_t param = MakeDomParam(&doc, ns.find("purl.oclc.org") != std::string::npos ? 1 : 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CXlsxBase root;
  if (root.GetElementData(&node) != 1) {
    *error = "read failed";
    return std::string();
  }
  root.SetModify();
  if (root.SetRootElementData(&param, nullptr) != 1) {
    *error = "write failed";
    return std::string();
  }
  return doc.Serialize();
}

TEST(GenericRoundTrip, EveryXmlPartOfEveryFixture) {
  TabuloTest::FixtureParts walk(IsXmlPartName);
  ASSERT_FALSE(walk.Packages().empty()) << "no fixtures under " << TabuloTest::FixtureDir("excel");
  size_t parts = 0;
  int failures = 0;
  for (const auto& [package, entry] : walk) {
    ++parts;
    std::string error;
    std::string written = RoundTrip(entry.data, &error);
    std::string difference = error.empty() ? TabuloTest::XmlDifference(entry.data, written) : error;
    if (!difference.empty() && ++failures <= 20) {
      ADD_FAILURE() << package << " " << entry.name << ": " << difference;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(parts, walk.Packages().size());
}

// Written twice, a part gives the same text: nothing accumulates.
TEST(GenericRoundTrip, SecondRoundTripIsIdentical) {
  std::vector<TabuloTest::ZipEntry> entries;
  ASSERT_TRUE(TabuloTest::ReadZip(TabuloTest::FixtureDir("various") + "/sheet_visibility_strict.xlsx", entries));
  for (const TabuloTest::ZipEntry& entry : entries) {
    if (!IsXmlPartName(entry.name)) continue;
    std::string error;
    std::string once = RoundTrip(entry.data, &error);
    ASSERT_TRUE(error.empty()) << entry.name << ": " << error;
    std::string twice = RoundTrip(once, &error);
    EXPECT_EQ(once, twice) << entry.name;
  }
}


// A typed leaf: binds "k", keeps other attributes, reads no children.
class CT_leaf : public CXlsxBase {
 public:
  CT_leaf(const CXlsxNode* node, CXlsxBase* parent) {
    InitMembers();
    SetParent(parent);
    GetElementData(node);
  }
  int32_t GetElementData(const CXlsxNode* node) override {
    SetNameFromNode(node);
    CXlsxAttributeList attrs(node->Node());
    for (int32_t i = 0; i < attrs.Count(); ++i) {
      if (attrs.GetItem(i) != kDomOk) return 0;
      const CXlsxAttribute& a = attrs.Current();
      if (a.Name() == "k") BindAttribute(a.Name(), a.Value(), m_strK);
      else AddAttribute(a.Name(), a.Value());
    }
    return 1;
  }
  std::string m_strK;
};

// A typed holder: binds "a" and "c", models the children "known" and "v"
// (exact names) and "x14:ext" (local-name match); asks for the text of its
// children only when told to; may carry a worksheet cell's native value.
class CT_holder : public CXlsxBase {
 public:
  CT_holder(const CXlsxNode* node, int32_t wantText) : m_nWantText(wantText) {
    InitMembers();
    GetElementData(node);
  }
  int32_t GetElementData(const CXlsxNode* node) override {
    SetNameFromNode(node);
    CXlsxAttributeList attrs(node->Node());
    for (int32_t i = 0; i < attrs.Count(); ++i) {
      if (attrs.GetItem(i) != kDomOk) return 0;
      const CXlsxAttribute& a = attrs.Current();
      if (a.Name() == "a") BindAttribute(a.Name(), a.Value(), m_strA);
      else if (a.Name() == "c") BindAttribute(a.Name(), a.Value(), m_strC);
      else AddAttribute(a.Name(), a.Value());
    }
    CXlsxNodeList children(node->Node());
    for (int32_t i = 0; i < children.Count(); ++i) {
      if (children.GetItem(i, m_nWantText) != kDomOk) return 0;
      const CXlsxNode& c = children.Current();
      if (!c.IsElement()) continue;
      if (*c.Name() == "known" || *c.Name() == "v" || MatchLocalName(*c.Name(), "x14:ext")) {
        m_pKnown = AddTypedChild(&c, std::make_unique<CT_leaf>(&c, this));
      } else {
        AddChild(&c, nullptr, -1, 0);
      }
    }
    return 1;
  }
  int32_t m_nWantText;
  std::string m_strA;
  std::optional<std::string> m_strC;
  CT_leaf* m_pKnown = nullptr;
};

enum class Reader { Generic, TypedNoText, TypedWithText };

std::unique_ptr<CXlsxBase> ReadRoot(CXmlDocument& doc, Reader reader) {
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  if (reader == Reader::Generic) {
    auto root = std::make_unique<CXlsxBase>();
    root->GetElementData(&node);
    return root;
  }
  return std::make_unique<CT_holder>(&node, reader == Reader::TypedWithText ? 1 : 0);
}

std::string WriteBack(CXmlDocument& doc, CXlsxBase& root) {
  DOMPARAM_t param = MakeDomParam(&doc);
  root.SetModify();
  EXPECT_EQ(root.SetRootElementData(&param, nullptr), 1);
  return doc.Serialize();
}

TEST(GenericReadWrite, UnrecognisedContentIsCarried) {
  struct Case {
    const char* xml;
    Reader reader;
    const char* expected;  // null: same as the input
  };
  const Case cases[] = {
      // Unknown elements with attributes (order kept), grandchildren and text.
      {"<r xmlns='M'><u b='2' a='1'><g x='y'>txt</g><g2/><g3> </g3></u><only>text</only></r>", Reader::Generic, nullptr},
      {"<r xmlns='M'><u b='2' a='1'><g x='y'>txt</g></u><only>text</only></r>", Reader::TypedNoText, nullptr},
      // Below a reader that asks for no text, its own known child gets none.
      {"<r xmlns='M'><known k='1'>kt</known><only>text</only></r>", Reader::TypedNoText,
       "<r xmlns='M'><known k='1'/><only>text</only></r>"},
      {"<r xmlns='M'><known k='1'>kt</known><only>text</only></r>", Reader::TypedWithText, nullptr},
      // An inline string below a want-text reader keeps its structure.
      {"<c xmlns='M' r='A1' t='inlineStr'><is><t>hi</t><r><t xml:space='preserve'> x </t></r></is></c>",
       Reader::TypedWithText, nullptr},
      {"<c xmlns='M' r='A1'><v>42</v></c>", Reader::TypedWithText, nullptr},
      // Mixed text of an element with element children is not kept.
      {"<r xmlns='M'><u>a<b>c</b></u></r>", Reader::Generic, "<r xmlns='M'><u><b>c</b></u></r>"},
      // Comments inside a rewritten root are not kept.
      {"<r xmlns='M'><!-- note --><u/></r>", Reader::Generic, "<r xmlns='M'><u/></r>"},
      // The local-name match binds "a:ext" and "ext" alike to "x14:ext".
      {"<r xmlns='M' xmlns:y='Y'><y:ext k='1'/><ext k='2'/></r>", Reader::TypedNoText, nullptr},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse(c.xml), 0) << c.xml;
    auto root = ReadRoot(doc, c.reader);
    std::string written = WriteBack(doc, *root);
    EXPECT_EQ(TabuloTest::XmlDifference(c.expected ? c.expected : c.xml, written), "") << c.xml;
  }
}

TEST(GenericReadWrite, LocalNameMatchAndExactNames) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r xmlns:a='A' xmlns:x14='X'><a:ext/><x14:ext/><known/><a:known/></r>"), 0);
  CT_holder* holder = nullptr;
  auto root = ReadRoot(doc, Reader::TypedNoText);
  holder = static_cast<CT_holder*>(root.get());
  std::string typedSlots;
  for (int32_t i = 0; i < holder->GetChildSlotCount(); ++i) {
    if (holder->GetChildSlot(i)->GetBoundElement()) typedSlots += holder->GetSlotElement(i)->GetName() + " ";
  }
  EXPECT_EQ(typedSlots, "a:ext x14:ext known ");  // "a:known" is not "known"
}

TEST(GenericReadWrite, BoundAndEmptyAttributes) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r a='1' b='2' c='3'><u a='1' c='3'/><known k='v' e=''/><empty x=''/></r>"), 0);
  auto root = ReadRoot(doc, Reader::TypedNoText);
  auto* holder = static_cast<CT_holder*>(root.get());
  holder->m_strA.clear();        // root: the document keeps the old value
  holder->m_strC = "9";          // root: the new value is set
  holder->m_pKnown->m_strK.clear();  // fresh element: the attribute disappears
  std::string written = WriteBack(doc, *root);
  EXPECT_EQ(TabuloTest::XmlDifference("<r a='1' b='2' c='9'><u a='1' c='3'/><known e=''/><empty x=''/></r>", written),
            "");
}

TEST(GenericReadWrite, UnmodifiedRootLeavesTheDocument) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r a='1'><u/><!-- kept --></r>"), 0);
  const std::string before = doc.Serialize();
  auto root = ReadRoot(doc, Reader::Generic);
  root->AddNewChild("added");
  DOMPARAM_t param = MakeDomParam(&doc);
  EXPECT_EQ(root->SetRootElementData(&param, nullptr), 1);
  EXPECT_EQ(doc.Serialize(), before);
}

// An element holding a value in a field of its own as a pending child "v",
// after a slot "f" when it has one.
class CT_pending : public CXlsxBase {
 public:
  CT_pending(std::optional<std::string> value, bool withSlot) : m_value(std::move(value)) {
    SetName("c");
    if (withSlot) AddNewChild("f");
    if (m_value) SetChildrenPending(true);
  }

 protected:
  void MakePendingChildren() override { AddNewChild("v")->SetText(*m_value); }

 private:
  std::optional<std::string> m_value;
};

TEST(GenericReadWrite, PendingChildrenAreMadeForTheDocument) {
  struct Case {
    std::optional<std::string> value;
    bool withSlot;
    const char* expected;
  };
  const Case cases[] = {
      {"42", false, "<sd><c><v>42</v></c></sd>"},
      {"42", true, "<sd><c><f/><v>42</v></c></sd>"},  // after the slots made so far
      {std::nullopt, false, "<sd><c/></sd>"},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    ASSERT_EQ(doc.Parse("<sd/>"), 0);
    CXlsxBase root;
    root.SetName("sd");
    root.InsertMainChild(std::make_unique<CT_pending>(c.value, c.withSlot), -1);
    EXPECT_EQ(TabuloTest::XmlDifference(c.expected, WriteBack(doc, root)), "") << c.expected;
  }
}

// A child whose writer answers a fixed value.
class Answering : public CXlsxBase {
 public:
  Answering(std::string name, int32_t answer) : m_nAnswer(answer) { SetName(std::move(name)); }
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override {
    int32_t result = CXlsxBase::SetElementData(param, target);
    return result == 1 ? m_nAnswer : result;
  }
  int32_t m_nAnswer;
};

TEST(GenericReadWrite, WhatIsLeftOut) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<r/>"), 0);
  CXlsxBase root;
  root.SetName("r");
  CXlsxBase* emptyList = root.AddNewChild("mergeCells");
  emptyList->SetWriteFlags(kWriteOmitWhenEmpty);        // no items: left out
  CXlsxBase* list = root.AddNewChild("cols");
  list->SetWriteFlags(kWriteOmitWhenEmpty);
  list->InsertMainChild(std::make_unique<Answering>("col", 1), -1);
  root.AddTypedChild(nullptr, std::make_unique<Answering>("optional", 2));  // answers 2: left out
  root.AddNewChild("");                                                     // no name: left out
  root.AddNewChild("kept")->AddAttribute("a", "1");
  EXPECT_EQ(TabuloTest::XmlDifference("<r><cols><col/></cols><kept a='1'/></r>", WriteBack(doc, root)), "");

  // A main child without a name, or one whose writer fails, fails the write.
  for (int variant = 0; variant < 2; ++variant) {
    CXmlDocument again;
    ASSERT_EQ(again.Parse("<r/>"), 0);
    CXlsxBase parent;
    parent.SetName("r");
    parent.InsertMainChild(std::make_unique<Answering>(variant == 0 ? "" : "item", 0), -1);
    parent.SetModify();
    DOMPARAM_t param = MakeDomParam(&again);
    EXPECT_EQ(parent.SetRootElementData(&param, nullptr), 0) << variant;
  }
  // No target and no root element: nothing to write into.
  DOMPARAM_t none;
  CXlsxBase lone;
  EXPECT_EQ(lone.SetElementData(&none, nullptr), 0);
  EXPECT_EQ(lone.SetElementData(nullptr, nullptr), 0);
}


TEST(XmlRewriteExample, RewritesAndFailsCleanly) {
  const std::string program = std::string(TABULO_BINARY_DIR) + "/tabulo-xmlrewrite";
  if (TabuloTest::ReadFileBytes(program).empty()) GTEST_SKIP() << "example not built";
  TabuloTest::TempDir dir;
  // Built-in worksheet.
  EXPECT_EQ(TabuloTest::RunCommand("'" + program + "' '" + dir.File("a.xml") + "'"), 0);
  CXmlDocument builtin;
  EXPECT_EQ(builtin.Parse(TabuloTest::ReadFileBytes(dir.File("a.xml"))), 0);
  // A worksheet of a fixture comes back equivalent.
  std::vector<TabuloTest::ZipEntry> entries;
  ASSERT_TRUE(TabuloTest::ReadZip(TabuloTest::FixtureDir("various") + "/sheet_visibility_strict.xlsx", entries));
  std::string sheet;
  for (const auto& e : entries) {
    if (e.name.find("worksheets/sheet1.xml") != std::string::npos) sheet = e.data;
  }
  ASSERT_FALSE(sheet.empty());
  ASSERT_TRUE(TabuloTest::WriteFileBytes(dir.File("in.xml"), sheet));
  EXPECT_EQ(TabuloTest::RunCommand("'" + program + "' '" + dir.File("b.xml") + "' '" + dir.File("in.xml") + "'"), 0);
  EXPECT_EQ(TabuloTest::XmlDifference(sheet, TabuloTest::ReadFileBytes(dir.File("b.xml"))), "");
  // Bad input: non-zero, and the output is not touched.
  ASSERT_TRUE(TabuloTest::WriteFileBytes(dir.File("bad.xml"), "<a><b></a>"));
  EXPECT_NE(TabuloTest::RunCommand("'" + program + "' '" + dir.File("b.xml") + "' '" + dir.File("bad.xml") + "' 2>/dev/null"), 0);
  EXPECT_NE(TabuloTest::RunCommand("'" + program + "' '" + dir.File("c.xml") + "' '" + dir.File("missing.xml") + "' 2>/dev/null"), 0);
  EXPECT_EQ(TabuloTest::XmlDifference(sheet, TabuloTest::ReadFileBytes(dir.File("b.xml"))), "");
}


TEST(GenericReadWrite, DeepestDocumentRoundTrips) {
  std::string xml;
  for (int i = 0; i < kMaxXmlDepth; ++i) xml += "<e a='" + std::to_string(i) + "'>";
  xml += "leaf";
  for (int i = 0; i < kMaxXmlDepth; ++i) xml += "</e>";
  std::string error;
  std::string written = RoundTrip(xml, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(TabuloTest::XmlDifference(xml, written), "");
}

}  // namespace
}  // namespace Tabulo
