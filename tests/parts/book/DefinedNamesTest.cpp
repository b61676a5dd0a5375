/*
 * Checks the defined names of a workbook: lookup by name and scope, adding and replacing, and how
 * names follow sheets that are renamed, inserted or deleted. A fixture loads a workbook with three
 * sheets, connects it to a small book model and analyses each name's formula. The tests then work
 * on the list and either search it again or save the part and compare the XML. Lookups return a
 * position in the list, which is the order in the file, while a separate index keeps the names
 * sorted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/book/BookPartsSupport.h"
#include "parts/book/Workbook.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

// The sheet ids 1, 4 and 7 differ from the sheet positions 0, 1 and 2, so a mix-up of the two
// shows: localSheetId is a position, whereas MarkSheet takes an id. The calcPr element behind the
// names shows where a newly created list has to go.
std::string Book(const std::string& names) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"My Data\" sheetId=\"4\" r:id=\"rId2\"/>"
         "<sheet name=\"Third\" sheetId=\"7\" r:id=\"rId3\"/></sheets>" +
         names + "<calcPr calcId=\"1\"/></workbook>";
}

// A workbook part read with a book that knows its three sheets, every name
// analysed as the book model does after loading.
struct NamesFixture {
  TypedPart<CT_workbook> part;
  // The workbook keeps a pointer to the book in here, so both have to stay in place as long as the
  // part is used.
  TabuloTest::SheetNamesBook sheets;

  explicit NamesFixture(const std::string& names) {
    EXPECT_TRUE(part.Load(Book(names)));
    sheets.sheets = {{1, "Sheet1"}, {4, "My Data"}, {7, "Third"}};
    // Set after loading, because the root exists only then, and after the sheet names are filled
    // in, which the formulas need to resolve their sheets.
    part.root->m_pBook = &sheets.book;
    // Null when the loaded text has no names, as in the test that adds the first one.
    if (CT_definedNames* list = part.root->m_pDefinedNames) {
      for (int32_t i = 0; i < list->GetDefinedNameCount(); ++i) {
        CT_definedName* name = list->GetDefinedName(i);
        name->m_formula->AnalysString(name->GetText(), nullptr, &sheets.book);
      }
    }
  }
  // Returns the list that was loaded if there is one, and otherwise creates an empty one.
  CT_definedNames& Names() { return *part.root->CreateDefinedNames(); }
  // Takes the key by value so that a test can pass a braced list, while the search itself needs an
  // address.
  int32_t Search(CDefinedNameKey key) { return Names().SearchDefinedNameNo(&key); }
  std::string Saved() {
    // The result is 1 even when nothing was modified, so it tells of success and not of a change.
    EXPECT_EQ(part.root->SaveModifiedChildren(&part.param), 1);
    return part.doc.Serialize();
  }
};

const std::string kNames =
    "<definedNames><definedName name=\"B\">Sheet1!$A$1</definedName>"
    "<definedName name=\"A\" hidden=\"1\" comment=\"c\">'My Data'!$B$2:$C$3</definedName>"
    "<definedName name=\"Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$E$6</definedName>"
    "<definedName name=\"Local\" localSheetId=\"2\">Third!$1:$2,Sheet1!$A:$B</definedName></definedNames>";

// A local sheet of -1 means the global scope. The scope has to match exactly: Print_Area belongs
// to sheet 0 and is found neither globally nor from sheet 1.
TEST(DefinedNames, LookupByScopeIgnoringCase) {
  NamesFixture f(kNames);
  struct Case {
    const char* name;
    int32_t local;
    int32_t position;
  } cases[] = {
      {"print_AREA", 0, 2}, {"Print_Area", -1, -1}, {"Print_Area", 1, -1}, {"a", -1, 1},
      {"B", -1, 0},         {"local", 2, 3},        {"Local", -1, -1},     {"", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Search({.name = c.name, .localSheetId = c.local}), c.position) << c.name << " " << c.local;
  }
  // Global names order before local ones; within a scope alphabetically.
  std::vector<std::string> order;
  for (CXlsxBase* entry : f.Names().GetIndex()) order.push_back(static_cast<CT_definedName*>(entry)->m_strName);
  // The global names A and B come first, then the name of sheet 0, then that of sheet 2, although
  // B stands before A in the file.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "Print_Area", "Local"}));
}

TEST(DefinedNames, NamelessEntriesHideNoOtherName) {
  // "definedName" elements without a name, global and local, around named ones.
  NamesFixture f(
      "<definedNames><definedName name=\"G\">Sheet1!$A$1</definedName>"
      "<definedName localSheetId=\"1\">Sheet1!$B$1</definedName>"
      "<definedName localSheetId=\"2\">Sheet1!$C$1</definedName>"
      "<definedName name=\"L\" localSheetId=\"1\">Sheet1!$D$1</definedName>"
      "<definedName>Sheet1!$E$1</definedName></definedNames>");
  // The empty name finds nothing in any of the three scopes, although each of them holds a
  // nameless entry.
  struct Case {
    const char* name;
    int32_t local;
    int32_t position;
  } cases[] = {{"g", -1, 0}, {"L", 1, 3}, {"L", 2, -1}, {"", -1, -1}, {"", 1, -1}, {"", 2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.Search({.name = c.name, .localSheetId = c.local}), c.position) << c.name << " " << c.local;
  }
  // A create request for a name that exists changes it instead of adding one.
  EXPECT_EQ(f.Search({.name = "G", .formula = "Sheet1!$F$1", .create = 1}), 0);
  EXPECT_EQ(f.Search({.name = "L", .formula = "Sheet1!$G$1", .localSheetId = 1, .create = 1}), 3);
  // Both create requests changed an existing entry, so the five loaded entries are still all there
  // are.
  EXPECT_EQ(f.Names().GetDefinedNameCount(), 5);
  EXPECT_EQ(f.Names().GetDefinedName(0)->GetText(), "Sheet1!$F$1");
  // The index orders by sheet, a nameless entry first of its sheet.
  std::vector<int32_t> order;
  for (CXlsxBase* entry : f.Names().GetIndex()) order.push_back(static_cast<CT_definedName*>(entry)->m_nPosition);
  // Global scope gives 4 (nameless) and 0 (G), sheet 1 gives 1 (nameless) and 3 (L), and sheet 2
  // gives 2.
  EXPECT_EQ(order, (std::vector<int32_t>{4, 0, 1, 3, 2}));
}

TEST(DefinedNames, AddAndReplace) {
  NamesFixture f(kNames);
  // A new name goes to the end of the list, so its position is the old count, 4.
  EXPECT_EQ(f.Search({.name = "C", .formula = "Sheet1!$C$1", .create = 1}), 4);
  EXPECT_EQ(f.Search({.name = "Area", .formula = "Third!$A$1:$B$2", .localSheetId = 2, .create = 1}), 5);
  EXPECT_EQ(f.Search({.name = "a", .formula = "Sheet1!$Z$9", .create = 1}), 1);   // replaces A's formula only
  EXPECT_EQ(f.Search({.name = "B", .create = 1}), 0);                              // no formula: nothing changes
  EXPECT_EQ(f.Search({.name = "", .formula = "Sheet1!$A$1", .create = 1}), -1);  // never a nameless name
  // Of the five requests only C and Area added an entry: 4 + 2 = 6.
  EXPECT_EQ(f.Names().GetDefinedNameCount(), 6);
  // New names are written in list order and not in index order. A keeps its spelling, its hidden
  // flag and its comment, since the request for "a" replaced only the formula.
  EXPECT_EQ(TabuloTest::XmlDifference(
                Book("<definedNames><definedName name=\"B\">Sheet1!$A$1</definedName>"
                     "<definedName name=\"A\" hidden=\"1\" comment=\"c\">Sheet1!$Z$9</definedName>"
                     "<definedName name=\"Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$E$6</definedName>"
                     "<definedName name=\"Local\" localSheetId=\"2\">Third!$1:$2,Sheet1!$A:$B</definedName>"
                     "<definedName name=\"C\">Sheet1!$C$1</definedName>"
                     "<definedName name=\"Area\" localSheetId=\"2\">Third!$A$1:$B$2</definedName></definedNames>"),
                f.Saved()),
            "");
}

TEST(DefinedNames, FirstNameOfABookWithoutNames) {
  NamesFixture f("");
  CDefinedNameKey key{.name = "Total", .comment = "sum", .formula = "'My Data'!$A$1", .create = 1};
  EXPECT_EQ(f.Names().SearchDefinedNameNo(&key), 0);
  const std::string saved = f.Saved();
  // The new list has to land between the sheets and calcPr, as the workbook schema wants it.
  EXPECT_EQ(TabuloTest::XmlDifference(
                Book("<definedNames><definedName name=\"Total\" comment=\"sum\">'My Data'!$A$1</definedName></definedNames>"),
                saved),
            "");
}

TEST(DefinedNames, LookupAfterNamesLeftTheListAlone) {
  NamesFixture f(kNames);
  // Searching once before the deletion matters: the later lookups then show that no position from
  // this one is still in use.
  ASSERT_EQ(f.Search({.name = "Local", .localSheetId = 2}), 3);
  // Removes entries 0 and 1, which are B and A, and moves the other two up by two places.
  f.Names().DeleteMainChildren(0, 2);  // the public interface's deletion
  EXPECT_EQ(f.Search({.name = "B"}), -1);
  EXPECT_EQ(f.Search({.name = "A"}), -1);
  EXPECT_EQ(f.Search({.name = "Local", .localSheetId = 2}), 1);
  EXPECT_EQ(f.Search({.name = "Print_Area", .localSheetId = 0}), 0);
}

TEST(DefinedNames, RenamedSheetFollows) {
  NamesFixture f(kNames);
  // The book model's rename: mark, rename, rebuild.
  f.Names().MarkSheet(4);
  // The name has to change between the two calls. MarkSheet with an id picks out the references to
  // that sheet while they can still be tied to it, and MarkSheet(-1) rebuilds their texts with the
  // name the book gives now.
  f.sheets.sheets[4] = "Sales";
  f.Names().MarkSheet(-1);
  f.Names().MarkSheet(1);
  f.sheets.sheets[1] = "First Sheet";
  f.Names().MarkSheet(-1);
  // Quotes follow the new name: Sales needs none and loses them, First Sheet has a blank and gains
  // them. In a formula with two areas only the one on the renamed sheet changes.
  EXPECT_EQ(TabuloTest::XmlDifference(
                Book("<definedNames><definedName name=\"B\">'First Sheet'!$A$1</definedName>"
                     "<definedName name=\"A\" hidden=\"1\" comment=\"c\">Sales!$B$2:$C$3</definedName>"
                     "<definedName name=\"Print_Area\" localSheetId=\"0\">'First Sheet'!$A$1:$E$6</definedName>"
                     "<definedName name=\"Local\" localSheetId=\"2\">Third!$1:$2,'First Sheet'!$A:$B</definedName>"
                     "</definedNames>"),
                f.Saved()),
            "");
}

TEST(DefinedNames, SheetsInsertedAndDeleted) {
  NamesFixture f(kNames);
  // Only scopes behind the insertion move: Local goes from 2 to 2 + 2 = 4, while Print_Area on
  // sheet 0 stays.
  f.Names().InsertSheet(1, 2);  // two sheets before the third: Local moves to 4
  EXPECT_EQ(f.Names().GetDefinedName(3)->m_strLocalSheetId, "4");
  EXPECT_EQ(f.Names().GetDefinedName(2)->m_strLocalSheetId, "0");
  EXPECT_EQ(f.Search({.name = "Local", .localSheetId = 4}), 3);
  // A name that is local to the deleted sheet goes with it, and scopes behind it drop by one, from
  // 4 to 3. Local also moves up in the list, from position 3 to 2.
  f.Names().DeleteSheet(0);  // Print_Area goes, Local moves to 3
  EXPECT_EQ(f.Names().GetDefinedNameCount(), 3);
  EXPECT_EQ(f.Search({.name = "Local", .localSheetId = 3}), 2);
  EXPECT_EQ(f.Search({.name = "Print_Area", .localSheetId = 0}), -1);
  EXPECT_EQ(f.Search({.name = "A"}), 1);
  std::string saved = f.Saved();
  // The moved scope has to reach the attribute in the file and not only the lookup.
  EXPECT_NE(saved.find("<definedName name=\"Local\" localSheetId=\"3\">"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Print_Area"), std::string::npos);
}

TEST(DefinedNames, SaveBringsMovedAndDeletedReferencesUpToDate) {
  NamesFixture f(kNames);
  // Rows 1 and 2 of Sheet1 deleted (a block of two rows from row 0): B's
  // single cell goes, Print_Area shrinks.
  for (int32_t i = 0; i < f.Names().GetDefinedNameCount(); ++i) {
    f.Names().GetDefinedName(i)->m_formula->ShiftAreas(1, 0, 0, 0, 2, 0, 0, 1, 0);
    // Shifting the areas is followed by marking the name, since names that are not modified are
    // not written.
    f.Names().GetDefinedName(i)->SetModify();
  }
  const std::string saved = f.Saved();
  // Print_Area loses two of its six rows and ends at row 4. B has no cell left, so the whole
  // element disappears. Local keeps its text, because its area on Sheet1 covers whole columns and
  // the other one lies on another sheet.
  EXPECT_EQ(TabuloTest::XmlDifference(
                Book("<definedNames>"
                     "<definedName name=\"A\" hidden=\"1\" comment=\"c\">'My Data'!$B$2:$C$3</definedName>"
                     "<definedName name=\"Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$E$4</definedName>"
                     "<definedName name=\"Local\" localSheetId=\"2\">Third!$1:$2,Sheet1!$A:$B</definedName>"
                     "</definedNames>"),
                saved),
            "");
}

TEST(DefinedNames, UnmodifiedListIsLeftAlone) {
  // Names analysed but unchanged are not written: the document stays as
  // loaded, with the comment a rewrite would drop.
  std::string names = kNames;
  // The blank at the end of the search text keeps it from matching the enclosing definedNames tag,
  // so the comment lands inside the list.
  names.insert(names.find("<definedName "), "<!-- as loaded -->");
  NamesFixture f(names);
  const std::string loaded = f.part.doc.Serialize();
  // Without this check the test would prove nothing if loading itself had already dropped the
  // comment.
  ASSERT_NE(loaded.find("<!-- as loaded -->"), std::string::npos);
  EXPECT_EQ(f.Saved(), loaded);
}

}  // namespace
}  // namespace Tabulo
