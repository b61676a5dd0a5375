/*
 * Checks how a calculation chain is read, searched, changed and written back. Each test parses a
 * short chain, builds the part from its root node, calls SetCell to find, add or remove an entry,
 * and compares the answers and the rewritten XML. A lookup leaves the part unmodified, and an
 * unmodified part leaves the document alone; a modified one is rewritten sorted by sheet id, with
 * the id left out where it repeats the previous entry's.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/XmlDom.h"
#include "parts/sheet/CalcChain.h"

namespace Tabulo {
namespace {

struct Chain {
  CXmlDocument doc;
  std::unique_ptr<CT_calcChain> root;
  explicit Chain(const std::string& entries) {
    EXPECT_EQ(doc.Parse("<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + entries +
                        "</calcChain>"),
              0);
    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    root = std::make_unique<CT_calcChain>(&node, nullptr);
  }
  // Needs at least one entry in the chain: with none, find gives npos and substr throws.
  std::string Written() {
    DOMPARAM_t param = MakeDomParam(&doc);
    EXPECT_EQ(root->SetElementData(&param, nullptr), 1);
    std::string xml = doc.Serialize();
    const size_t start = xml.find("<c ");
    return xml.substr(start, xml.rfind("</calcChain>") - start);
  }
};

// The second entry has no i and takes 2 from the one before it, so the ids are 2, 2, 1.
const char* kRead = "<c r=\"B1\" i=\"2\"/><c r=\"A1\"/><c r=\"A1\" i=\"1\" s=\"1\"/>";

TEST(CalcChain, IndexCarriesSheetIdsAndLooksUpWithoutChange) {
  Chain chain(kRead);
  EXPECT_EQ(chain.root->SetCell(0, 0, 0, 0, nullptr), -1) << "sheet id 0 only builds the index";
  ASSERT_TRUE(chain.root->IsIndexBuilt());
  const int32_t ids[] = {2, 2, 1};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(chain.root->GetEntry(i)->m_nSheetId, ids[i]);
  EXPECT_EQ(chain.root->SetCell(0, 0, 1, 0, nullptr), 2);
  EXPECT_FALSE(chain.root->IsModified());
  // Unchanged: nothing written.
  DOMPARAM_t param = MakeDomParam(&chain.doc);
  EXPECT_EQ(chain.root->SetElementData(&param, nullptr), 1);
  EXPECT_NE(chain.doc.Serialize().find("s=\"1\""), std::string::npos);
}

TEST(CalcChain, AddRemoveAndSortedWrite) {
  struct Case {
    int32_t x, y, sheet, del;
    int32_t answer;
    const char* written;
  } cases[] = {
      {0, 0, 1, 0, 2, "<c r=\"A1\" i=\"1\"/><c r=\"A1\" i=\"2\"/><c r=\"B1\"/>"},  // found: no change, still sorted
      {2, 4, 1, 0, 3, "<c r=\"A1\" i=\"1\"/><c r=\"C5\"/><c r=\"A1\" i=\"2\"/><c r=\"B1\"/>"},
      {0, 0, 1, 1, -1, "<c r=\"A1\" i=\"2\"/><c r=\"B1\"/>"},
      {5, 5, 3, 1, -1, "<c r=\"A1\" i=\"1\"/><c r=\"A1\" i=\"2\"/><c r=\"B1\"/>"},  // nothing to remove
  };
  for (const Case& c : cases) {
    Chain chain(kRead);
    EXPECT_EQ(chain.root->SetCell(c.x, c.y, c.sheet, c.del, nullptr), c.answer);
    // Without this the found case, which changes nothing, would show the entries in the order they
    // were read.
    chain.root->SetModify();
    EXPECT_EQ(chain.Written(), c.written) << c.x << "," << c.y << " sheet " << c.sheet;
  }
  // Removing twice: the second call answers -1 and adds nothing.
  Chain chain(kRead);
  EXPECT_EQ(chain.root->SetCell(0, 0, 1, 1, nullptr), -1);
  EXPECT_EQ(chain.root->SetCell(0, 0, 1, 1, nullptr), -1);
  EXPECT_EQ(chain.root->Index().size(), 2u);
  // Add, then find by the same cell; the cell gets linked.
  EXPECT_EQ(chain.root->SetCell(3, 0, 2, 0, nullptr), 3);
  EXPECT_EQ(chain.root->SetCell(3, 0, 2, 0, nullptr), 3);
  EXPECT_EQ(chain.Written(), "<c r=\"A1\" i=\"2\"/><c r=\"B1\"/><c r=\"D1\"/>");
  // Written twice: the same text.
  chain.root->SetModify();
  EXPECT_EQ(chain.Written(), "<c r=\"A1\" i=\"2\"/><c r=\"B1\"/><c r=\"D1\"/>");
}

}  // namespace
}  // namespace Tabulo
