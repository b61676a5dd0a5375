/*
 * Reads sst parts built as strings, through the text reader or the document reader, and checks the
 * items, counts and index that result. Sst builds the XML, ReadSharedStrings fills a ReadPart, and
 * its table is then inspected, added to and written back for comparison with the input or an
 * expected text. Order matters: asking an item for its children ends its compact form, and
 * BuildIndex finds nothing until the index is enabled. The last test drives CS_sst directly and
 * takes its expected positions from a plain map.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "package/XlsxZip.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/RichTextRun.h"
#include "SheetTestUtil.h"

namespace Tabulo {
namespace {

using TabuloTest::Body;
using TabuloTest::ReadPart;
using TabuloTest::ReadSharedStrings;

// Wraps the items in a complete part. The attributes are joined straight onto the closing quote of
// the namespace, so a non-empty attrs must begin with a space.
std::string Sst(const std::string& attrs, const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"" + attrs + ">" + items + "</sst>";
}

// An item is held compactly, as a string and a font id, when it is one t followed by a phoneticPr
// that carries only fontId. The t may have xml:space="preserve" and nothing else. Another
// attribute, a further child or a missing phoneticPr makes the reader build elements instead.
TEST(SharedStrings, CompactItemsFromText) {
  struct Case {
    const char* item;
    uint8_t compact;
    // The decoded text, not the source: "a&amp;_x0001_" is expected as a, an ampersand and the
    // byte 1. For the kElements cases this field and fontId are placeholders that the test does
    // not compare.
    const char* text;
    int32_t fontId;
  } cases[] = {
      {"<si><t>abc</t><phoneticPr fontId=\"1\"/></si>", CT_si::kCompactPlain, "abc", 1},
      {"<si><t xml:space=\"preserve\"> abc</t><phoneticPr fontId=\"4\"/></si>", CT_si::kCompactPreserve, " abc", 4},
      {"<si><t>a&amp;_x0001_</t><phoneticPr fontId=\"1\"/></si>", CT_si::kCompactPlain, "a&\x01", 1},
      // A literal escape before a CR, a non-character.
      {"<si><t>_x005F_x0041_x000D__xFFFE_</t><phoneticPr fontId=\"1\"/></si>", CT_si::kCompactPlain,
       "_x0041\r\xEF\xBF\xBE", 1},
      {"<si><t>abc</t></si>", CT_si::kElements, "", 0},  // one child slot
      {"<si><t>abc</t><phoneticPr fontId=\"1\" type=\"noConversion\"/></si>", CT_si::kElements, "", 0},
      {"<si><t>abc</t><phoneticPr fontId=\"1\"/><x/></si>", CT_si::kElements, "", 0},
      {"<si><t foo=\"1\">abc</t><phoneticPr fontId=\"1\"/></si>", CT_si::kElements, "", 0},
      {"<si><t>abc</t><phoneticPr type=\"Hiragana\"/></si>", CT_si::kElements, "", 0},
  };
  for (const Case& c : cases) {
    ReadPart part;
    ASSERT_TRUE(ReadSharedStrings(Sst("", c.item), true, part)) << c.item;
    ASSERT_EQ(part.sst->GetItemCount(), 1);
    CT_si* item = part.sst->GetItem(0);
    EXPECT_EQ(item->m_nCompact, c.compact) << c.item;
    if (c.compact != CT_si::kElements) {
      EXPECT_EQ(item->m_strCompact, c.text) << c.item;
      EXPECT_EQ(item->m_nCompactFontId, c.fontId) << c.item;
      // ChildSlotsAsTheyStand shows the slots without making them. GetChildSlotCount in its place
      // would turn the item into elements and defeat the compact checks that follow.
      EXPECT_TRUE(item->ChildSlotsAsTheyStand().empty()) << c.item;
    }
    // Either form is written back as read (references in their one form),
    // the compact one without making its elements.
    std::string expected = std::string(c.item);
    EXPECT_NE(TabuloTest::WriteText(part).find(expected), std::string::npos) << c.item;
    EXPECT_EQ(item->m_nCompact, c.compact) << c.item;
    // Asked for its children, a compact item makes them, written alike.
    const int32_t slots = item->GetChildSlotCount();
    EXPECT_GE(slots, 1) << c.item;
    EXPECT_EQ(item->m_nCompact, CT_si::kElements) << c.item;
    if (c.compact != CT_si::kElements) {
      // The two slots are the t and the phoneticPr that the compact form stood for.
      ASSERT_EQ(slots, 2) << c.item;
      ASSERT_NE(item->m_pT, nullptr);
      EXPECT_EQ(item->m_pT->GetText(), c.text) << c.item;
      EXPECT_EQ(item->GetItemText(), c.text) << c.item;
    }
    EXPECT_NE(TabuloTest::WriteText(part).find(expected), std::string::npos) << c.item;
  }
}

// Runs the same lookups on a table from each reader, then saves it by the writer that goes with
// that reader. The four loaded items take positions 0 to 3, so the first text added gets 4 and the
// next 5.
TEST(SharedStrings, FindAndAddTexts) {
  for (bool fromText : {true, false}) {
    ReadPart part;
    // The counts differ by 10 - 4 = 6, and this surplus is carried over when texts are added: 6
    // unique texts later give a count of 12.
    ASSERT_TRUE(ReadSharedStrings(
        Sst(" count=\"10\" uniqueCount=\"4\"",
            "<si><t>a</t></si><si><t>b</t><phoneticPr fontId=\"1\"/></si>"
            "<si><t/><r><rPr><b/></rPr><t>rich</t></r></si>"
            "<si><t/><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si>"),
        fromText, part));
    CT_sst& sst = *part.sst;
    EXPECT_EQ(sst.BuildIndex("a"), -1) << "not enabled";
    sst.Index().m_nEnabled = 1;
    EXPECT_EQ(sst.BuildIndex("b"), 1);
    EXPECT_EQ(sst.BuildIndex("a"), 0);
    // Item 2 has an empty t as well, but its r makes it rich, so the lookup passes over it and
    // answers 3.
    EXPECT_EQ(sst.BuildIndex(""), 3) << "an empty t with only phonetic runs is plain";
    EXPECT_EQ(sst.BuildIndex("rich"), 4) << "a rich item is not matched by a plain lookup";
    EXPECT_EQ(sst.BuildIndex("new"), 5);
    // The second lookup finds the plain entry added at 4 and does not add another.
    EXPECT_EQ(sst.BuildIndex("rich"), 4);
    EXPECT_EQ(sst.BuildIndex(std::nullopt), -1);
    // Four loaded entries and two added ones; the lookup of nullopt left no entry behind.
    EXPECT_EQ(sst.Index().Count(), 6);
    EXPECT_EQ(sst.GetItem(2)->GetItemText(), "rich");

    // Two added texts after the four items: uniqueCount 6, count 6 + 6.
    sst.SetModify();
    // The table must already be marked modified here, because SaveXml on an unmodified one reports
    // success without making the temporary file that this branch reads.
    if (fromText) {
      // The part's text writer refreshes the counts and appends the added
      // texts itself, as the document writer does.
      CXmlsEntry entry;
      ASSERT_EQ(sst.SaveXml(entry, part.reader), 1);
      ASSERT_NE(part.reader.GetTemporaryFile(), nullptr);
      std::string text = TabuloTest::ReadFileBytes(part.reader.GetTemporaryFile()->GetPath());
      EXPECT_NE(text.find(" count=\"12\" uniqueCount=\"6\">"), std::string::npos) << text;
      // The text writer gives added texts a phoneticPr, while the document writer in the other
      // branch writes the t alone, so the two expected strings differ.
      EXPECT_NE(text.find("</si><si><t>rich</t><phoneticPr fontId=\"2\"/></si><si><t>new</t><phoneticPr fontId=\"2\"/></si></sst>"),
                std::string::npos)
          << text;
    } else {
      // A root read from the document writes its added texts too.
      DOMPARAM_t param = MakeDomParam(&part.doc);
      ASSERT_EQ(sst.SetElementData(&param, nullptr), 1);
      std::string xml = part.doc.Serialize();
      EXPECT_NE(xml.find("count=\"12\" uniqueCount=\"6\""), std::string::npos) << xml;
      EXPECT_NE(xml.find("<si><t>rich</t></si><si><t>new</t></si></sst>"), std::string::npos) << xml;
    }
  }
}

// A return of 1 with no temporary file means there was nothing to write, not that the save failed.
TEST(SharedStrings, TextWriterWritesNothingWhileUnmodified) {
  ReadPart part;
  ASSERT_TRUE(ReadSharedStrings(Sst(" count=\"3\" uniqueCount=\"1\"", "<si><t>a</t></si>"), true, part));
  CXmlsEntry entry;
  EXPECT_EQ(part.sst->SaveXml(entry, part.reader), 1);
  EXPECT_EQ(part.reader.GetTemporaryFile(), nullptr);
}

// The surplus is count less uniqueCount, kept between 0 and INT64_MAX. So 2 less 4 gives 0, a
// missing count gives 0, and a count too long for 64 bits is read as INT64_MAX instead of wrapping
// round.
TEST(SharedStrings, CountsAreReadWithSaturation) {
  struct Case {
    const char* attrs;
    int64_t surplus;
  } cases[] = {
      {" count=\"10\" uniqueCount=\"4\"", 6},
      {" uniqueCount=\"4\"", 0},
      {" count=\"2\" uniqueCount=\"4\"", 0},
      {" count=\"99999999999999999999999\" uniqueCount=\"1\"", INT64_MAX - 1},
      {" count=\"99999999999999999999999\" uniqueCount=\"-99999999999999999999999\"", INT64_MAX},
  };
  for (const Case& c : cases) {
    ReadPart part;
    ASSERT_TRUE(ReadSharedStrings(Sst(c.attrs, "<si><t>a</t></si>"), true, part));
    EXPECT_EQ(part.sst->m_nSurplus, c.surplus) << c.attrs;
    part.sst->RefreshCounts();
    // The unique count comes from the one item really present, whatever the attribute declared;
    // the total is then that 1 plus the surplus.
    EXPECT_EQ(part.sst->m_strUniqueCount, "1");
    // Adding 1 to INT64_MAX would be signed overflow, so that case is kept apart. A surplus of
    // INT64_MAX - 1 still fits and gives exactly INT64_MAX.
    const int64_t count = c.surplus == INT64_MAX ? INT64_MAX : c.surplus + 1;
    EXPECT_EQ(part.sst->m_strCount, std::to_string(count)) << c.attrs;
  }
}

// Starts from an empty table, so positions count from 0. The four texts cover the written forms:
// plain, preserved because of the trailing space, empty with a bare t and no phoneticPr, and one
// with a control character and a reference.
TEST(SharedStrings, AppendedStringsAndCompactItemsInText) {
  ReadPart part;
  ASSERT_TRUE(ReadSharedStrings(Sst("", ""), true, part));
  CT_sst& sst = *part.sst;
  sst.Index().m_nEnabled = 1;
  EXPECT_EQ(sst.BuildIndex("a"), 0);
  EXPECT_EQ(sst.BuildIndex("tail "), 1);
  EXPECT_EQ(sst.BuildIndex(""), 2);
  EXPECT_EQ(sst.BuildIndex("x\x01<"), 3);
  part.reader.SetAppendRecord(std::make_unique<CXlsxSstAppendRecord>(&sst.Index(), 0));
  EXPECT_EQ(Body(TabuloTest::WriteText(part)),
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<si><t>a</t><phoneticPr fontId=\"2\"/></si>"
            "<si><t xml:space=\"preserve\">tail </t><phoneticPr fontId=\"2\"/></si>"
            "<si><t></t></si>"
            "<si><t>x_x0001_&lt;</t><phoneticPr fontId=\"2\"/></si></sst>");
  // Without append mode an empty root is an empty element.
  part.reader.SetAppendRecord(nullptr);
  // The index still holds its four texts at this point; they reach the output only through the
  // append record.
  EXPECT_EQ(Body(TabuloTest::WriteText(part)),
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
}

// Slots list the children in document order, t included, while m_arrRuns holds just the r and rPh
// elements, also in order. Hence three slots but two runs.
TEST(SharedStrings, DocumentReaderKeepsRunsInOrder) {
  ReadPart part;
  ASSERT_TRUE(ReadSharedStrings(Sst("", "<si><t>ab</t><r><t>c</t></r><rPh sb=\"0\" eb=\"1\"><t>k</t></rPh></si>"), false, part));
  CT_si* item = part.sst->GetItem(0);
  ASSERT_EQ(item->GetChildSlotCount(), 3);
  EXPECT_EQ(item->GetSlotElement(0)->GetName(), "t");
  EXPECT_EQ(item->GetSlotElement(1)->GetName(), "r");
  EXPECT_EQ(item->GetSlotElement(2)->GetName(), "rPh");
  ASSERT_EQ(item->m_arrRuns.size(), 2u);
  EXPECT_EQ(item->m_arrRuns[0]->GetName(), "r");
  auto* rph = dynamic_cast<CT_rPh*>(item->m_arrRuns[1]);
  ASSERT_NE(rph, nullptr);
  EXPECT_EQ(rph->m_strEb, "1");
  EXPECT_EQ(rph->m_pT->GetText(), "k");
}

// Rich-text runs are typed runs with typed run properties through both
// readers (the properties' children and the text's attributes as read), and
// write back as they were read.
TEST(SharedStrings, RichRunsAreTypedThroughBothReaders) {
  // Serves as both the input and the expected output, so it has to stay in the exact form the
  // writer produces.
  const std::string item =
      "<si><r><rPr><b/><sz val=\"11\"/><color theme=\"1\"/><rFont val=\"Body\"/><family val=\"2\"/></rPr>"
      "<t>bold</t></r><r><t xml:space=\"preserve\"> plain</t></r></si>";
  for (bool fromText : {false, true}) {
    SCOPED_TRACE(fromText ? "text" : "document");
    ReadPart part;
    ASSERT_TRUE(ReadSharedStrings(Sst("", item), fromText, part));
    CT_si* si = part.sst->GetItem(0);
    ASSERT_NE(si, nullptr);
    ASSERT_EQ(si->m_arrRuns.size(), 2u);
    auto* first = dynamic_cast<CT_RElt*>(si->m_arrRuns[0]);
    auto* second = dynamic_cast<CT_RElt*>(si->m_arrRuns[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->m_pRPr, nullptr);
    EXPECT_EQ(first->m_pRPr->GetChildSlotCount(), 5);
    EXPECT_EQ(first->m_pRPr->GetSlotElement(3)->GetName(), "rFont");
    ASSERT_NE(first->m_pT, nullptr);
    EXPECT_EQ(first->m_pT->GetText(), "bold");
    EXPECT_EQ(second->m_pRPr, nullptr);
    ASSERT_NE(second->m_pT, nullptr);
    ASSERT_NE(second->m_pT->FindAttribute("xml:space"), nullptr);
    // The attribute is kept as read but is not tied to a field of the text element, so it has to
    // be looked up by name.
    EXPECT_FALSE(second->m_pT->FindAttribute("xml:space")->member.IsBound());
    // The item's text is that of its runs joined in order; the space between the words comes from
    // the second run.
    EXPECT_EQ(si->GetItemText(), "bold plain");
    part.root->SetModify();
    EXPECT_NE(WriteText(part).find(item), std::string::npos) << WriteText(part);
  }
}

TEST(SharedStrings, IndexOfManyTextsAnswersTheFirstPositions) {
  // Loaded entries: 200,000 texts, every tenth a repeat of an earlier one,
  // every 97th rich (not indexed), one empty text. The expected answers come
  // from a plain map: the first plain entry of a text, else a new position.
  constexpr int kLoaded = 200000;
  std::vector<std::string> texts(kLoaded);
  std::vector<std::unique_ptr<CXlsxSStr>> entries;
  std::unordered_map<std::string, int32_t> model;
  for (int i = 0; i < kLoaded; ++i) {
    // i / 2 is below i, so the text copied is already set. Repeats can chain: 19 copies 9, which
    // copied 4, so all three hold "text 4" and the answer for each is 4.
    texts[i] = i % 10 == 9 ? texts[i / 2] : i == 5 ? std::string() : "text " + std::to_string(i);
    auto entry = std::make_unique<CXlsxSStr>();
    entry->strText = texts[i];
    entry->nRich = i % 97 == 96 ? 1 : 0;
    // emplace leaves an existing key alone, so the map keeps the first plain position of a
    // repeated text.
    if (!entry->nRich) model.emplace(texts[i], i);
    entries.push_back(std::move(entry));
  }
  CS_sst index;
  index.Reset(std::move(entries));
  ASSERT_EQ(index.Count(), kLoaded);

  int32_t next = kLoaded;
  std::vector<int32_t> answer(kLoaded);
  for (int i = 0; i < kLoaded; ++i) {
    // The map is stepped alongside the index, in the same order. "text 96" was loaded only as a
    // rich entry, so both sides add it here, as the first new position, 200000.
    auto [it, added] = model.emplace(texts[i], next);
    if (added) ++next;
    answer[i] = index.FindOrAdd(texts[i]);
    ASSERT_EQ(answer[i], it->second) << texts[i];
  }
  // Guards the test data: without an added text, the rule that rich entries are not matched would
  // go untested.
  ASSERT_GT(next, kLoaded) << "some rich texts were added as plain entries";
  ASSERT_EQ(index.Count(), next);
  // 200,000 new texts, each added once and then found.
  for (int i = 0; i < 200000; ++i) {
    ASSERT_EQ(index.FindOrAdd("new " + std::to_string(i)), next + i);
  }
  for (int i = 0; i < 200000; i += 7) ASSERT_EQ(index.FindOrAdd("new " + std::to_string(i)), next + i);
  const int32_t total = index.Count();
  ASSERT_EQ(total, next + 200000);

  // Rebuilt in one pass, the index answers the same positions and adds nothing.
  index.Sort();
  // Sort leaves the entries where they are; positions handed out earlier must stay valid, since
  // answer was filled before it.
  for (int i = 0; i < kLoaded; ++i) ASSERT_EQ(index.FindOrAdd(texts[i]), answer[i]) << texts[i];
  for (int i = 0; i < 200000; i += 3) ASSERT_EQ(index.FindOrAdd("new " + std::to_string(i)), next + i);
  EXPECT_EQ(index.Count(), total);
  EXPECT_EQ(index.GetEntry(answer[5])->strText, "");
  EXPECT_EQ(index.GetEntry(next + 199999)->strText, "new 199999");

  index.Init();
  // Checked before the next lookup, because "text 0" was at position 0 before Init too and that
  // answer alone would not show that the index was emptied.
  EXPECT_EQ(index.Count(), 0);
  EXPECT_EQ(index.FindOrAdd("text 0"), 0);
  EXPECT_EQ(index.FindOrAdd(std::nullopt), -1);
  index.Dispose();
  EXPECT_EQ(index.Count(), 0);
  // The index can still be used after Dispose, with positions starting again at 0.
  EXPECT_EQ(index.FindOrAdd(""), 0);
}

}  // namespace
}  // namespace Tabulo
