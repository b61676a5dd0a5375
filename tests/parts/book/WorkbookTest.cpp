/*
 * Loads small workbook parts, changes them through the typed children of the root, saves with
 * SaveModifiedChildren and compares the serialized document with the expected XML. A change
 * reaches the document in two steps: the child is marked modified, then the root saves its marked
 * children. Content outside the model has to survive that rewrite, and new elements have to land
 * at their place in the schema's order. Since XmlDifference passes over comments, the test of
 * selective writing looks for them in the saved text itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/book/BookPartsSupport.h"
#include "parts/book/Workbook.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

// A non-empty rootAttributes has to begin with a space, as it follows the last namespace
// declaration directly. The "r" prefix is declared for the "r:id" of the sheets.
std::string Book(const std::string& content, const std::string& rootAttributes = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"" +
         rootAttributes + ">" + content + "</workbook>";
}

// The sheet number is taken from the leading digits: "7x" gives 7, while "x" and an empty text
// give 0. A missing attribute gives -1, and a number too large for 32 bits stops at 2147483647.
TEST(Workbook, SheetNumbers) {
  struct Case {
    const char* sheetId;  // null: absent
    int32_t number;
  } cases[] = {{nullptr, -1}, {"7x", 7}, {"x", 0}, {"", 0}, {"12", 12}, {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    // The tag is left open so that sheetId can be added or left out; the "/>" follows when the
    // part is loaded.
    std::string sheet = "<sheet name=\"S\" r:id=\"rId1\"";
    if (c.sheetId) sheet += std::string(" sheetId=\"") + c.sheetId + "\"";
    TypedPart<CT_workbook> part;
    ASSERT_TRUE(part.Load(Book("<sheets>" + sheet + "/></sheets>")));
    ASSERT_NE(part.root->m_pSheets, nullptr);
    EXPECT_EQ(part.root->m_pSheets->GetSheet(0)->m_nSheetNo, c.number) << (c.sheetId ? c.sheetId : "absent");
    // The maximum starts at 0, so a sheet without a number, at -1, does not lower it.
    EXPECT_EQ(part.root->m_pSheets->m_nMaxSheetId, c.number < 0 ? 0 : c.number);
  }
}

TEST(Workbook, AddSheetAndFindSheet) {
  TypedPart<CT_workbook> part;
  ASSERT_TRUE(part.Load(Book("<bookViews><workbookView/></bookViews><sheets>"
                             "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"5\" r:id=\"rId2\"/>"
                             "<sheet name=\"C\" sheetId=\"3\" r:id=\"rId3\"/></sheets><calcPr calcId=\"1\"/>")));
  CT_sheets* sheets = part.root->m_pSheets;
  // The ids are 1, 5 and 3, so neither the number of sheets nor the last id would give the right
  // maximum.
  EXPECT_EQ(sheets->m_nMaxSheetId, 5);
  int32_t position = -1;
  // Relationship ids are compared with case. On a miss the result is null and the position is -1.
  EXPECT_EQ(sheets->FindSheet("RID2", &position), nullptr);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(sheets->FindSheet("rId2", &position), sheets->GetSheet(1));
  EXPECT_EQ(position, 1);

  // What the book model does for a new sheet: an entry in no list first.
  CT_sheet* entry = sheets->AddSheet(0);
  EXPECT_EQ(sheets->GetSheetCount(), 3);
  // With the argument 0 the new entry stays out of the list, so the count is still 3, but the list
  // is already marked for saving.
  EXPECT_TRUE(sheets->IsModified());
  entry->m_strRid = "rId9";
  // The caller keeps the maximum up to date: raising it first gives 6 here and makes sure that the
  // next sheet does not get the same id.
  entry->m_strSheetId = IntToText(++sheets->m_nMaxSheetId);
  entry->m_strName = "New";
  // The result is the position taken: 1 puts the entry between "A" and "B".
  EXPECT_EQ(sheets->InsertSheet(entry, 1), 1);
  EXPECT_EQ(sheets->InsertSheet(entry, 1), -1);  // placed once only
  ASSERT_EQ(part.root->SaveModifiedChildren(&part.param), 1);
  EXPECT_EQ(TabuloTest::XmlDifference(
                Book("<bookViews><workbookView/></bookViews><sheets>"
                     "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"New\" sheetId=\"6\" r:id=\"rId9\"/>"
                     "<sheet name=\"B\" sheetId=\"5\" r:id=\"rId2\"/><sheet name=\"C\" sheetId=\"3\" r:id=\"rId3\"/>"
                     "</sheets><calcPr calcId=\"1\"/>"),
                part.doc.Serialize()),
            "");
  // An appended entry after two deletions still gets a fresh number.
  sheets->DeleteMainChildren(2, 1);
  // With the argument 1 the entry is appended at once. The deletion at position 2 left three of
  // the four entries, so the new one is at position 3.
  CT_sheet* appended = sheets->AddSheet(1);
  EXPECT_EQ(appended, sheets->GetSheet(3));
  // Neither the deletion nor AddSheet touched the maximum, so it goes from 6 to 7 although the
  // list has only four entries.
  EXPECT_EQ(++sheets->m_nMaxSheetId, 7);
}

TEST(Workbook, RewrittenChildrenKeepWhatTheyDoNotModel) {
  // Each level holds something outside the model: an AlternateContent block, the attributes
  // "custom", "extra" and "odd", and extension lists. They have to come through a save that
  // rewrites their parents.
  const std::string before =
      "<fileVersion appName=\"xl\" lastEdited=\"5\"/><mc:AlternateContent xmlns:mc=\"urn:mc\"><x/></mc:AlternateContent>"
      "<bookViews><workbookView xWindow=\"1\" activeTab=\"0\" custom=\"c\"><extLst><ext uri=\"u\"><v>1</v></ext></extLst>"
      "</workbookView></bookViews>"
      "<sheets><sheet name=\"A\" sheetId=\"1\" state=\"hidden\" r:id=\"rId1\" extra=\"e\"/></sheets>"
      "<calcPr calcId=\"124519\" odd=\"o\"/><extLst><ext uri=\"z\"/></extLst>";
  TypedPart<CT_workbook> part;
  ASSERT_TRUE(part.Load(Book(before, " name=\"n\" foo=\"bar\"")));
  CT_workbook& wb = *part.root;
  EXPECT_EQ(wb.m_strName, "n");
  EXPECT_FALSE(wb.m_strConformance.has_value());
  EXPECT_EQ(wb.m_pFileVersion->m_strLastEdited, "5");
  EXPECT_EQ(wb.m_pSheets->GetSheet(0)->m_strState, "hidden");
  // Set the active tab and the full recalculation as the book model does.
  CT_workbookView* view = wb.m_pBookViews->GetWorkbookView(0);
  view->m_strActiveTab = "2";
  // The attribute is already in the source, so the result must be one activeTab with the new
  // value, not a second one.
  view->AddAttribute("activeTab", view->m_strActiveTab, &view->m_strActiveTab, 1);
  view->SetModify();
  wb.m_pCalcPr->m_strFullCalcOnLoad = "1";
  // This attribute is not in the source, so it is added behind those that were read, after "odd".
  wb.m_pCalcPr->AddAttribute("fullCalcOnLoad", "1", &wb.m_pCalcPr->m_strFullCalcOnLoad, 1);
  wb.m_pCalcPr->SetModify();
  // Nothing in the sheets was changed. Marking them forces a rewrite, which has to keep the state
  // and the unknown attribute.
  wb.m_pSheets->SetModify();
  ASSERT_EQ(wb.SaveModifiedChildren(&part.param), 1);
  std::string expected = before;
  // 13 and 7 are the lengths of the replaced texts, activeTab="0" and odd="o".
  expected.replace(expected.find("activeTab=\"0\""), 13, "activeTab=\"2\"");
  expected.replace(expected.find("odd=\"o\""), 7, "odd=\"o\" fullCalcOnLoad=\"1\"");
  EXPECT_EQ(TabuloTest::XmlDifference(Book(expected, " name=\"n\" foo=\"bar\""), part.doc.Serialize()), "");
}

// Saving writes only the children marked modified. Each child of the part
// holds a comment, which a rewrite drops: the comments show which children
// were written.
TEST(Workbook, OnlyModifiedChildrenAreWritten) {
  // Each comment bears the name of the element it stands in, so the saved text can be searched for
  // it by that name.
  const std::string content =
      "<fileVersion appName=\"xl\"><!--fileVersion--></fileVersion>"
      "<workbookPr date1904=\"1\"><!--workbookPr--></workbookPr>"
      "<bookViews><!--bookViews--><workbookView activeTab=\"0\"/></bookViews>"
      "<sheets><!--sheets--><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
      "<definedNames><!--definedNames--><definedName name=\"N\">A!$A$1</definedName></definedNames>"
      "<calcPr calcId=\"1\"><!--calcPr--></calcPr>";
  const char* const children[] = {"fileVersion", "workbookPr", "bookViews", "sheets", "definedNames", "calcPr"};
  struct Case {
    const char* modified;  // the child marked modified, or null
  } cases[] = {{nullptr}, {"fileVersion"}, {"workbookPr"}, {"bookViews"}, {"sheets"}, {"definedNames"}, {"calcPr"}};
  for (const Case& c : cases) {
    const std::string what = c.modified ? c.modified : "none";
    TypedPart<CT_workbook> part;
    ASSERT_TRUE(part.Load(Book(content)));
    CT_workbook& wb = *part.root;
    // In the same order as the names above: the loop pairs both arrays by index, so a new child
    // has to be added to both at the same place.
    CXlsxBase* const members[] = {wb.m_pFileVersion, wb.m_pWorkbookPr, wb.m_pBookViews,
                                  wb.m_pSheets,      wb.m_pDefinedNames, wb.m_pCalcPr};
    for (size_t k = 0; k < std::size(children); ++k) {
      ASSERT_NE(members[k], nullptr) << children[k];
      if (c.modified && std::string(c.modified) == children[k]) members[k]->SetModify();
    }
    ASSERT_EQ(wb.SaveModifiedChildren(&part.param), 1) << what;
    const std::string saved = part.doc.Serialize();
    // Holds for every case, as a rewrite loses only the comment and the comparison ignores
    // comments.
    EXPECT_EQ(TabuloTest::XmlDifference(Book(content), saved), "") << what;
    // The book model writes back the four children it changes; the file
    // version and the workbook properties stay as read even when marked.
    const bool writable = c.modified && std::string(c.modified) != "fileVersion" && std::string(c.modified) != "workbookPr";
    for (const char* child : children) {
      const bool written = writable && std::string(c.modified) == child;
      // Both sides are truth values: the comment must be missing exactly when the child was
      // written. With "sheets" marked, only its comment is gone and the other five are still
      // there.
      EXPECT_EQ(saved.find(std::string("<!--") + child + "-->") == std::string::npos, written) << what << ": " << child;
    }
  }
}

TEST(Workbook, ConformanceMarksStrict) {
  TypedPart<CT_workbook> part;
  ASSERT_TRUE(part.Load(Book("<sheets/>", " conformance=\"\"")));
  // An empty attribute still counts as present: the optional has a value, unlike in a workbook
  // without the attribute.
  EXPECT_TRUE(part.root->m_strConformance.has_value());
}

// A new "definedNames" lands where the schema puts it, also after a save
// removed the last name.
TEST(Workbook, NewDefinedNamesFollowTheSchemaOrder) {
  // The "@" in "after" marks where the new element is expected; it is replaced by the names before
  // the comparison.
  struct Case {
    const char* what;
    std::string before;
    std::string after;  // the document children with the new names in place
  } cases[] = {
      {"after sheets", "<sheets/><calcPr/>", "<sheets/>@<calcPr/>"},
      {"after externalReferences", "<sheets/><externalReferences><externalReference r:id=\"rId9\"/></externalReferences><calcPr/>",
       "<sheets/><externalReferences><externalReference r:id=\"rId9\"/></externalReferences>@<calcPr/>"},
      {"after functionGroups", "<sheets/><functionGroups/><pivotCaches/>", "<sheets/><functionGroups/>@<pivotCaches/>"},
      {"appended", "<bookViews/><sheets/>", "<bookViews/><sheets/>@"},
      {"before extLst", "<sheets/><extLst/>", "<sheets/>@<extLst/>"},
  };
  const std::string names = "<definedNames><definedName name=\"N\">Sheet1!$A$1</definedName></definedNames>";
  for (const Case& c : cases) {
    TypedPart<CT_workbook> part;
    ASSERT_TRUE(part.Load(Book(c.before)));
    CT_definedNames* list = part.root->CreateDefinedNames();
    // A second call gives back the same list, so callers need not check whether there is one.
    EXPECT_EQ(part.root->CreateDefinedNames(), list);
    // With create set, the search adds a name it does not find. In the new list it gets position
    // 0.
    CDefinedNameKey key{.name = "N", .formula = "Sheet1!$A$1", .create = 1};
    ASSERT_EQ(list->SearchDefinedNameNo(&key), 0);
    ASSERT_EQ(part.root->SaveModifiedChildren(&part.param), 1);
    std::string expected = c.after;
    expected.replace(expected.find('@'), 1, names);
    EXPECT_EQ(TabuloTest::XmlDifference(Book(expected), part.doc.Serialize()), "") << c.what;

    // The last name deleted: the element leaves the document; a later name
    // brings it back at the same place.
    list->DeleteMainChildren(0, 1);
    // The list has to be marked for the save to deal with it. As no name is left, the save takes
    // the element out instead of writing an empty one, and the document equals its first state
    // again.
    list->SetModify();
    ASSERT_EQ(part.root->SaveModifiedChildren(&part.param), 1);
    EXPECT_EQ(TabuloTest::XmlDifference(Book(c.before), part.doc.Serialize()), "") << c.what;
    // The same list object is used on after its element has left the document, and the name gets
    // position 0 as before.
    ASSERT_EQ(list->SearchDefinedNameNo(&key), 0);
    ASSERT_EQ(part.root->SaveModifiedChildren(&part.param), 1);
    EXPECT_EQ(TabuloTest::XmlDifference(Book(expected), part.doc.Serialize()), "") << c.what;
  }
}

TEST(Workbook, RepeatedTypedChildIsOwnedOnce) {
  TypedPart<CT_workbook> part;
  ASSERT_TRUE(part.Load(Book("<sheets><sheet name=\"A\"/></sheets><sheets><sheet name=\"B\"/></sheets>")));
  // The typed pointer stays with the first "sheets". The second one still takes a slot among the
  // root's children, so there are two slots.
  EXPECT_EQ(part.root->m_pSheets->GetSheet(0)->m_strName, "A");
  EXPECT_EQ(part.root->GetChildSlotCount(), 2);
}

}  // namespace
}  // namespace Tabulo
