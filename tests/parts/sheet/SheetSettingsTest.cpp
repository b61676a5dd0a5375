/*
 * Checks the worksheet settings classes by parsing small worksheet texts, and the fixtures'
 * worksheet parts, into a SheetHarness, then looking at members or changing elements and comparing
 * the XML that comes back. Load has to come first, because it builds the tree from which Find and
 * Typed hand out plain pointers; those pointers are good only while the harness lives. ChildXml
 * reads the document, not the tree, so a change shows there only after Save. Save marks just the
 * root as modified, so a test that wants a list's counts refreshed marks that list itself. Key
 * objects for the Compare tests are built by hand and never join a tree.
 */
#include "parts/sheet/SheetSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TextUtil.h"
#include "parts/sheet/SheetHarness.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::SheetHarness;
using TabuloTest::SheetXml;

// Accepts only parts directly in the folder. The size test asks for at least one character between
// the 14 of the folder and the 4 of ".xml", so "xl/worksheets/.xml" (18) fails and
// "xl/worksheets/sheet1.xml" (24) passes. It also runs first, which keeps the later size() - 4
// from wrapping on a short name.
bool IsWorksheetPart(const std::string& name) {
  const std::string folder = "xl/worksheets/";
  return name.size() > folder.size() + 4 && name.compare(0, folder.size(), folder) == 0 &&
         name.find('/', folder.size()) == std::string::npos && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// Every worksheet part of every fixture: the settings children read into
// their classes and are written back equivalent, untouched and also with every
// typed child marked modified (counts refreshed, header and footer sorted:
// the files' counts are right and their children in schema order).
TEST(SheetSettingsFixtures, EveryWorksheetChildRoundTrips) {
  std::map<std::string, int> seen;
  int failures = 0;
  for (const auto& [package, entry] : TabuloTest::FixtureParts(IsWorksheetPart)) {
    // Each pass loads the part afresh, so marks set in the modified pass cannot reach the
    // untouched one.
    for (bool modify : {false, true}) {
      SheetHarness sheet;
      if (!sheet.Load(entry.data)) {
        ADD_FAILURE() << package << " " << entry.name << ": does not read";
        continue;
      }
      for (CXlsxBase* child : sheet.Typed()) {
        // Counts both passes, so one element adds two; the check at the end only needs more than
        // zero.
        ++seen[child->GetName()];
        if (modify) child->SetModify();
      }
      std::string difference = TabuloTest::XmlDifference(entry.data, sheet.Save());
      // The short circuit makes ++failures run only for a real difference. Every difference is
      // counted but only the first 20 are printed, which keeps the log readable when one change
      // breaks many parts; the total then fails the test below.
      if (!difference.empty() && ++failures <= 20) {
        ADD_FAILURE() << package << " " << entry.name << (modify ? " (modified)" : "") << ": " << difference;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // The fixtures hold every kind these classes model.
  for (const char* name : {"dimension", "sheetViews", "sheetFormatPr", "cols", "mergeCells", "colBreaks",
                           "rowBreaks", "printOptions", "pageMargins", "pageSetup", "headerFooter"}) {
    // Indexing the map adds a missing name with 0, so a kind that no fixture holds fails here by
    // name.
    EXPECT_GT(seen[name], 0) << name;
  }
}

// --- sheet views ---------------------------------------------------------------------

TEST(SheetView, ReadsMembersAndKeepsOtherAttributesInPlace) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml(
      "<sheetViews x=\"dropped\"><sheetView showGridLines=\"0\" tabSelected=\"1\" zoomScale=\"80\" "
      "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" state=\"frozen\"/>"
      "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"><junk/></selection>"
      "<selection activeCell=\"B5\" sqref=\"B5 C6\"/></sheetView></sheetViews>")));
  auto* views = sheet.Find<CT_sheetViews>("sheetViews");
  ASSERT_NE(views, nullptr);
  CT_sheetView* view = views->FirstView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_strTabSelected, "1");
  EXPECT_EQ(view->m_strWorkbookViewId, "0");
  // The attribute is in the file and is written back below with its value, yet the member stays
  // empty: it sits in the attribute list without being tied to the member. Code that needs the
  // value has to use the accessor, as the next test does, and not the member.
  EXPECT_EQ(view->m_strShowGridLines, std::nullopt);  // held unbound until set
  EXPECT_EQ(view->m_strZoomScale, std::nullopt);
  EXPECT_EQ(view->m_strShowZeros, "1");               // the default, not from the file
  // Both selections stay in the tree and both are written; only this pointer moves on to the later
  // one.
  ASSERT_NE(view->m_pSelection, nullptr);
  EXPECT_EQ(view->m_pSelection->m_strActiveCell, "B5");  // the last one read
  EXPECT_EQ(view->m_pSelection->m_strSqref, "B5 C6");

  sheet.Save();
  // The container's attributes, the children of "selection" and the absent
  // "showZeros" do not come back.
  EXPECT_EQ(sheet.ChildXml("sheetViews"),
            "<sheetViews><sheetView showGridLines=\"0\" tabSelected=\"1\" zoomScale=\"80\" workbookViewId=\"0\">"
            "<pane ySplit=\"1\" topLeftCell=\"A2\" state=\"frozen\"/>"
            "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
            "<selection activeCell=\"B5\" sqref=\"B5 C6\"/></sheetView></sheetViews>");
}

TEST(SheetView, FlagsReadAsXsdBoolean) {
  struct Case {
    const char* attributes;
    bool tabSelected, showGridLines, showZeros;
  };
  // The defaults differ: tabSelected is false when absent, the other two are true. That lets the
  // last row tell a fallback to the default from a plain reading as false: "no" and "2" both give
  // true. Blanks around a value are ignored, as XSD does for booleans.
  const Case cases[] = {
      {"", false, true, true},
      {"tabSelected=\"1\" showGridLines=\"1\" showZeros=\"1\"", true, true, true},
      {"tabSelected=\"true\" showGridLines=\"true\" showZeros=\"true\"", true, true, true},
      {"tabSelected=\"0\" showGridLines=\"0\" showZeros=\"0\"", false, false, false},
      {"tabSelected=\"false\" showGridLines=\"false\" showZeros=\"false\"", false, false, false},
      {"tabSelected=\" true \" showGridLines=\" false\" showZeros=\"0 \"", true, false, false},
      // Not a boolean: the schema default.
      {"tabSelected=\"yes\" showGridLines=\"no\" showZeros=\"2\"", false, true, true},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<sheetViews><sheetView ") + c.attributes +
                                    " workbookViewId=\"0\"/></sheetViews>")));
    CT_sheetView* view = sheet.Find<CT_sheetViews>("sheetViews")->FirstView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TabSelected(), c.tabSelected) << c.attributes;
    // The accessor sees the file's value although m_strShowGridLines is empty after reading.
    EXPECT_EQ(view->ShowGridLines(), c.showGridLines) << c.attributes;
    EXPECT_EQ(view->ShowZeros(), c.showZeros) << c.attributes;
  }
}

TEST(SheetView, SettersBindInPlaceOrAppendAndEmptyRemoves) {
  struct Case {
    const char* attributes;
    // A pointer to member lets one table drive several setters of the same signature.
    void (CT_sheetView::*setter)(std::optional<std::string>);
    std::optional<std::string> value;
    const char* written;
  };
  // An empty string and nullopt both remove the attribute. A value for an absent attribute goes to
  // the end, so zoomScale lands after workbookViewId and not in schema order.
  const Case cases[] = {
      // An attribute held unbound keeps its place and takes the value.
      {"showGridLines=\"1\" workbookViewId=\"0\"", &CT_sheetView::SetShowGridLines, "0",
       "<sheetView showGridLines=\"0\" workbookViewId=\"0\"/>"},
      {"showGridLines=\"0\" workbookViewId=\"0\"", &CT_sheetView::SetShowGridLines, "",
       "<sheetView workbookViewId=\"0\"/>"},
      {"workbookViewId=\"0\"", &CT_sheetView::SetZoomScale, "150",
       "<sheetView workbookViewId=\"0\" zoomScale=\"150\"/>"},
      {"zoomScale=\"80\" zoomScaleNormal=\"80\" workbookViewId=\"0\"", &CT_sheetView::SetZoomScaleNormal,
       std::nullopt, "<sheetView zoomScale=\"80\" workbookViewId=\"0\"/>"},
      {"tabSelected=\"1\" workbookViewId=\"0\"", &CT_sheetView::SetTabSelected, "",
       "<sheetView workbookViewId=\"0\"/>"},
      {"workbookViewId=\"0\"", &CT_sheetView::SetTabSelected, "1",
       "<sheetView workbookViewId=\"0\" tabSelected=\"1\"/>"},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<sheetViews><sheetView ") + c.attributes + "/></sheetViews>")));
    CT_sheetView* view = sheet.Find<CT_sheetViews>("sheetViews")->FirstView();
    (view->*c.setter)(c.value);
    // Both marks are checked before Save, because Save marks the root itself and would hide a
    // setter that fails to pass the change up to its parents.
    EXPECT_TRUE(view->IsModified());
    EXPECT_TRUE(sheet.Root().IsModified());
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("sheetViews"), std::string("<sheetViews>") + c.written + "</sheetViews>")
        << c.attributes;
  }
}

TEST(SheetFormatPr, BindsItsAttributesAndReadsZeroHeightAsXsdBoolean) {
  struct Case {
    const char* zeroHeight;
    bool expected;
  };
  // A null entry leaves the attribute out altogether, which is a different case from a value that
  // is no boolean; both give false.
  const Case cases[] = {{nullptr, false}, {"1", true}, {"true", true}, {"0", false}, {"false", false}, {"x", false}};
  for (const Case& c : cases) {
    std::string attrs = "defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"";
    if (c.zeroHeight) attrs += std::string(" zeroHeight=\"") + c.zeroHeight + "\"";
    SheetHarness sheet;
    // SheetXml declares only the main and the "r" namespaces, so the x14ac prefix is declared on
    // the element.
    ASSERT_TRUE(sheet.Load(SheetXml("<sheetFormatPr xmlns:x14ac=\"urn:x14ac\" " + attrs + "/>")));
    auto* format = sheet.Find<CT_sheetFormatPr>("sheetFormatPr");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->ZeroHeight(), c.expected) << attrs;
    EXPECT_EQ(format->m_strDefaultRowHeight, "15");
  }
}

// --- columns ---------------------------------------------------------------------

TEST(Col, MinAndMaxGiveZeroBasedColumns) {
  struct Case {
    const char* attributes;
    int32_t first, last;
  };
  // The file counts columns from 1 and the members from 0, so min 3 gives 2. An absent attribute
  // leaves 0, while text without digits reads as 0 and then becomes -1. Numbers too large for 32
  // bits are clamped before the 1 is taken off: the upper one gives INT32_MAX - 1, and the lower
  // one stays at INT32_MIN instead of overflowing.
  const Case cases[] = {
      {"min=\"3\" max=\"5\"", 2, 4},
      {"min=\"1\" max=\"16384\"", 0, 16383},
      {"", 0, 0},                          // absent: 0
      {"min=\"x\" max=\"0\"", -1, -1},     // no digit reads as 0
      {"min=\" 7abc\" max=\"+8\"", 6, 7},  // lenient read
      {"min=\"-99999999999\" max=\"99999999999\"", INT32_MIN, INT32_MAX - 1},  // saturated
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<cols><col ") + c.attributes + "/></cols>")));
    auto* col = dynamic_cast<CT_col*>(sheet.Find<CT_cols>("cols")->GetFirstChild());
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->m_nFirstCol, c.first) << c.attributes;
    EXPECT_EQ(col->m_nLastCol, c.last) << c.attributes;
  }
}

TEST(Col, CompareFindsTheRangeCoveringTheKeysFirstColumn) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<cols><col min=\"3\" max=\"5\" width=\"12\" customWidth=\"1\"/></cols>")));
  auto* cols = sheet.Find<CT_cols>("cols");
  const CT_col* entry = dynamic_cast<CT_col*>(cols->GetFirstChild());
  struct Case {
    int32_t keyFirst;
    int32_t expected;
  };
  // The entry covers columns 2 to 4 counted from 0. Keys 2 and 4 are its two ends and match; key 5
  // gives -1 because the entry lies before it, and key 1 gives 1 because the entry lies after it.
  for (const Case& c : {Case{4, 0}, Case{2, 0}, Case{5, -1}, Case{1, 1}}) {
    CT_col key;
    key.m_nFirstCol = key.m_nLastCol = c.keyFirst;
    EXPECT_EQ(cols->Compare(entry, &key), c.expected) << c.keyFirst;
  }
  CT_col key;
  key.m_nFirstCol = key.m_nLastCol = 3;
  EXPECT_EQ(cols->SearchMainChild(&key, 0), 0);
}

TEST(ColumnKey, StartsWithNothingRequested) {
  CColumnKey key;
  // Two fields are given other values first, so the test shows that Init resets a key that has
  // been used.
  key.m_nFirstCol = 4;
  key.m_nClearOnly = 1;
  key.Init();
  EXPECT_EQ(key.m_nFirstCol, -1);
  EXPECT_EQ(key.m_nLastCol, -1);
  EXPECT_EQ(key.m_nStyle, -1);
  EXPECT_EQ(key.m_dblWidth, -1.0);
  EXPECT_EQ(key.m_nClearOnly, 0);
}

// --- merged ranges ---------------------------------------------------------------------

TEST(MergeCell, ParseRangeRef) {
  struct Case {
    const char* attributes;
    int32_t result, firstCol, firstRow, lastCol, lastRow;
  };
  // Indices count from 0. XFD is 24 * 676 + 6 * 26 + 4 = 16384, hence 16383, the last column
  // allowed; XFE is one beyond and is refused. Dollar signs make no difference, a single cell
  // fills both corners, and a sheet name in front makes the reference invalid.
  const Case cases[] = {
      {"ref=\"B2:C3\"", 1, 1, 1, 2, 2},
      {"ref=\"$B$2:$C$3\"", 1, 1, 1, 2, 2},
      {"ref=\"D4\"", 1, 3, 3, 3, 3},
      {"ref=\"XFD1048576\"", 1, 16383, 1048575, 16383, 1048575},
      {"", 0, -1, -1, -1, -1},
      {"ref=\"\"", 0, -1, -1, -1, -1},
      {"ref=\"Sheet1!A1\"", 0, -1, -1, -1, -1},
      {"ref=\"XFE1\"", 0, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<mergeCells><mergeCell ") + c.attributes + "/></mergeCells>")));
    auto* cell = dynamic_cast<CT_mergeCell*>(sheet.Find<CT_mergeCells>("mergeCells")->GetFirstChild());
    ASSERT_NE(cell, nullptr);
    // These fields are compared before ParseRangeRef is called here, so they show that loading has
    // already parsed the reference.
    EXPECT_EQ(cell->m_nFirstCol, c.firstCol) << c.attributes;
    // For a refused reference only the first column is compared; its -1 marks the range as not
    // set.
    if (c.result == 1) {
      EXPECT_EQ(cell->m_nFirstRow, c.firstRow) << c.attributes;
      EXPECT_EQ(cell->m_nLastCol, c.lastCol) << c.attributes;
      EXPECT_EQ(cell->m_nLastRow, c.lastRow) << c.attributes;
    }
    EXPECT_EQ(cell->ParseRangeRef(), c.result) << c.attributes;
  }
}

TEST(MergeCells, CompareByTopLeftCellAndFileOrderKept) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml(
      "<mergeCells count=\"3\"><mergeCell ref=\"E5:F6\"/><mergeCell ref=\"B2:C3\"><x/></mergeCell>"
      "<mergeCell ref=\"A9\"/></mergeCells>")));
  auto* merges = sheet.Find<CT_mergeCells>("mergeCells");
  ASSERT_EQ(merges->GetMainChildCount(), 3);
  // Index 1 in file order, although E5:F6 stands before it and would sort after it.
  const CXlsxBase* b2 = merges->GetMainChild(1);
  struct Case {
    const char* key;
    int32_t expected;
  };
  // B2:C3 covers rows 1 to 2 and columns 1 to 2 counted from 0. Any cell inside gives 0, not just
  // the top left one. The row decides first: A4 gives -1 because its row 3 is below the range,
  // even though its column is to the left. D2 and Z3 share a row with the range, so their columns
  // decide.
  for (const Case& c : {Case{"C3", 0}, Case{"B2", 0}, Case{"A1", 1}, Case{"D2", -1}, Case{"A4", -1}, Case{"Z3", -1}}) {
    CT_mergeCell key;
    key.m_strRef = c.key;
    // Setting m_strRef changes only the text; the numeric corners come from this call.
    key.ParseRangeRef();
    EXPECT_EQ(merges->Compare(b2, &key), c.expected) << c.key;
  }
  sheet.Save();
  // Not sorted on reading; the child of a "mergeCell" is dropped.
  EXPECT_EQ(sheet.ChildXml("mergeCells"),
            "<mergeCells count=\"3\"><mergeCell ref=\"E5:F6\"/><mergeCell ref=\"B2:C3\"/>"
            "<mergeCell ref=\"A9\"/></mergeCells>");
}

// --- counts and empty containers ---------------------------------------------------------

TEST(ListCounts, RefreshedOnlyWhenTheContainerIsModified) {
  // The counts are wrong on purpose (5 for two ranges, 9 and 8 for one break), so a kept count
  // cannot be mistaken for a refreshed one.
  const std::string xml = SheetXml(
      "<mergeCells count=\"5\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"C3:D4\"/></mergeCells>"
      "<rowBreaks count=\"9\" manualBreakCount=\"8\"><brk id=\"4\" max=\"16383\" man=\"1\"/></rowBreaks>");
  {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(xml));
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("mergeCells"),
              "<mergeCells count=\"5\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"C3:D4\"/></mergeCells>");
    EXPECT_EQ(sheet.ChildXml("rowBreaks"),
              "<rowBreaks count=\"9\" manualBreakCount=\"8\"><brk id=\"4\" max=\"16383\" man=\"1\"/></rowBreaks>");
  }
  {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(xml));
    auto* merges = sheet.Find<CT_mergeCells>("mergeCells");
    auto added = std::make_unique<CT_mergeCell>();
    added->m_strRef = "E5:F6";
    // Passing the member's address ties the attribute to it. A cell made without a node starts
    // with no attributes, so setting m_strRef alone would leave nothing named "ref" to write.
    added->AddAttribute("ref", "E5:F6", &added->m_strRef);
    added->SetParent(merges);
    // The list takes ownership, and -1 as the position puts the cell last, as the saved XML shows.
    merges->InsertMainChild(std::move(added), -1);
    merges->SetModify();
    sheet.Find<CT_colBreaks>("rowBreaks")->SetModify();
    // The refresh without a document, as before a save from text.
    EXPECT_EQ(merges->SetElementData(nullptr, nullptr), 1);
    // The new count, two read plus one added, is in the member before anything is written to the
    // document.
    EXPECT_EQ(merges->m_strCount, "3");
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("mergeCells"),
              "<mergeCells count=\"3\"><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"C3:D4\"/>"
              "<mergeCell ref=\"E5:F6\"/></mergeCells>");
    EXPECT_EQ(sheet.ChildXml("rowBreaks"),
              "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"4\" max=\"16383\" man=\"1\"/></rowBreaks>");
  }
}

TEST(ListCounts, NewBreaksGetBothCounts) {
  SheetHarness sheet;
  // The harness needs a parsed document to save into, even though the list under test is made from
  // scratch.
  ASSERT_TRUE(sheet.Load(SheetXml("<sheetData/>")));
  auto* breaks = sheet.Add(std::make_unique<CT_colBreaks>(1));
  EXPECT_EQ(breaks->GetName(), "rowBreaks");
  EXPECT_EQ(breaks->m_nRowBreaks, 1);
  for (const char* id : {"3", "7"}) {
    auto brk = std::make_unique<CT_brk>();
    brk->m_strId = id;
    brk->AddAttribute("id", id, &brk->m_strId);
    // No node is read here, so the number has to be set by hand, and before the sorted insert,
    // since Compare orders breaks by id.
    brk->m_nId = LenientInt(id);
    brk->SetParent(breaks);
    breaks->InsertMainChildSorted(std::move(brk));
  }
  breaks->SetModify();
  sheet.Save();
  // Neither break carries "man", yet manualBreakCount is 2: it follows the number of entries, not
  // their flags.
  EXPECT_EQ(sheet.ChildXml("rowBreaks"),
            "<rowBreaks count=\"2\" manualBreakCount=\"2\"><brk id=\"3\"/><brk id=\"7\"/></rowBreaks>");
}

TEST(ListContainers, EmptyOnesAreLeftOut) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml(
      "<cols><col min=\"1\" max=\"1\" width=\"3\"/></cols><sheetData/>"
      "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
      "<colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"2\"/></colBreaks>")));
  for (const char* name : {"cols", "mergeCells", "colBreaks"}) {
    CXlsxBase* list = nullptr;
    for (CXlsxBase* element : sheet.Typed()) {
      if (element->GetName() == name) list = element;
    }
    ASSERT_NE(list, nullptr) << name;
    // Each list was loaded with a single entry, so this empties it.
    ASSERT_TRUE(list->DeleteMainChildren(0, 1));
    list->SetModify();
  }
  sheet.Save();
  // ChildXml gives "" only when the element is absent; an empty element would still print as a
  // tag.
  for (const char* name : {"cols", "mergeCells", "colBreaks"}) EXPECT_EQ(sheet.ChildXml(name), "") << name;
  // An empty generic element stays, so being left out is particular to these lists.
  EXPECT_NE(sheet.ChildXml("sheetData"), "");
  // New containers without entries are left out as well.
  SheetHarness fresh;
  ASSERT_TRUE(fresh.Load(SheetXml("<sheetData/>")));
  fresh.Add(std::make_unique<CT_cols>());
  fresh.Add(std::make_unique<CT_mergeCells>());
  fresh.Add(std::make_unique<CT_colBreaks>());
  // Compares the whole document, so a stray tag from any of the three new lists would show.
  EXPECT_EQ(TabuloTest::XmlDifference(SheetXml("<sheetData/>"), fresh.Save()), "");
}

TEST(Brk, IdAndCompare) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml(
      "<colBreaks><brk id=\"2147483647\" man=\"1\"><x/></brk><brk id=\"-2147483648\"/><brk max=\"5\"/>"
      "<brk id=\"99999999999\"/></colBreaks>")));
  auto* breaks = sheet.Find<CT_colBreaks>("colBreaks");
  ASSERT_EQ(breaks->GetMainChildCount(), 4);
  // Takes the position in file order; the ids here are not sorted on reading.
  auto id = [&](int i) { return dynamic_cast<CT_brk*>(breaks->GetMainChild(i))->m_nId; };
  EXPECT_EQ(id(0), INT32_MAX);
  EXPECT_EQ(id(1), INT32_MIN);
  EXPECT_EQ(id(2), 0);
  EXPECT_EQ(id(3), INT32_MAX);
  // Extreme ids order without overflow.
  EXPECT_GT(breaks->Compare(breaks->GetMainChild(0), breaks->GetMainChild(1)), 0);
  // Comparing by subtraction would fail on this pair: INT32_MIN - INT32_MAX does not fit in 32
  // bits and could come out with the wrong sign.
  EXPECT_LT(breaks->Compare(breaks->GetMainChild(1), breaks->GetMainChild(0)), 0);
  // Different texts, but 99999999999 is clamped to INT32_MAX, so the two count as equal.
  EXPECT_EQ(breaks->Compare(breaks->GetMainChild(0), breaks->GetMainChild(3)), 0);
  sheet.Save();
  // The clamped id is written with its original digits, because the text is kept apart from m_nId.
  // No counts appear either, since the list had none and was not marked modified.
  EXPECT_EQ(sheet.ChildXml("colBreaks"),
            "<colBreaks><brk id=\"2147483647\" man=\"1\"/><brk id=\"-2147483648\"/><brk max=\"5\"/>"
            "<brk id=\"99999999999\"/></colBreaks>");
}

}  // namespace
}  // namespace Tabulo
