/*
 * Formula text is parsed into the cell areas it names, which are then renamed, dropped or shifted
 * and written back. AnalysString records where each area sits, MarkSheet or ShiftAreas changes the
 * record, and FlashString patches the caller's string, so they run in that order, starting from
 * the text that was analysed. A three-sheet book supplies names and ids, and editing its sheets
 * map stands for a rename or a removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FormulaCtrl.h"
#include "parts/book/BookPartsSupport.h"

namespace Tabulo {
namespace {

struct Book : TabuloTest::SheetNamesBook {
  Book() { sheets = {{1, "Sheet1"}, {2, "My Data"}, {3, "Top10"}}; }
};

// The areas found, each as "sheet:text" (sheet -1 unqualified, -2 unknown).
std::vector<std::string> Areas(const std::string& text) {
  Book book;
  CFormulaCtrl ctrl;
  EXPECT_EQ(ctrl.AnalysString(text, nullptr, &book.book), 1);
  std::vector<std::string> out;
  for (int32_t i = 0; i < ctrl.GetAreaCount(); ++i) {
    const CFormulaArea* a = ctrl.GetArea(i);
    // nStart and nLength count from the start of the formula and take in the sheet prefix, so the
    // second area of 'My Data'!B2,sheet1!$1:$3 comes out as 1:sheet1!$1:$3.
    out.push_back(std::to_string(a->nSheetId) + ":" + text.substr(a->nStart, a->nLength));
  }
  return out;
}

TEST(FormulaCtrl, FindsPlainReferences) {
  struct Case {
    const char* text;
    std::vector<std::string> areas;
  } cases[] = {
      {"Sheet1!$A$1:$E$6", {"1:Sheet1!$A$1:$E$6"}},
      {"'My Data'!B2,sheet1!$1:$3", {"2:'My Data'!B2", "1:sheet1!$1:$3"}},
      {"SUM(A1:B2)+LOG10(C3)", {"-1:A1:B2", "-1:C3"}},
      {"\"A1\"&B1", {"-1:B1"}},                       // quoted text skipped
      {"Table1[#All]+Table1[[#Data],[A1]]", {}},      // structured references left alone
      {"[1]Sheet1!$A$1", {"-2:Sheet1!$A$1"}},         // another book's sheet
      {"Gone!A1+'Top10'!$C:$D", {"-2:Gone!A1", "3:'Top10'!$C:$D"}},
      {"0.98+A+7+TRUE+XFE1+A1048577", {}},            // numbers, names, past the sheet
      {"Sales2020*Rate", {}},
      {"'It''s'!A1", {"-2:'It''s'!A1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Areas(c.text), c.areas) << c.text;
  CFormulaCtrl ctrl;
  EXPECT_EQ(ctrl.AnalysString(std::nullopt, nullptr, nullptr), 0);
}

TEST(FormulaCtrl, RebuildsOnlyWhatChanged) {
  Book book;
  CFormulaCtrl ctrl;
  const std::string text = "SUM('My Data'!$A$1:B2, Sheet1!C3)+Gone!A1";
  ctrl.AnalysString(text, nullptr, &book.book);
  std::string out = text;
  ctrl.FlashString(out);
  EXPECT_EQ(out, text);
  ctrl.MarkSheet(2);
  EXPECT_EQ(ctrl.m_bChanged, 1);
  // The name is looked up when the text is written, so the rename may follow the mark. Data has no
  // space, so the quotes go too.
  book.sheets[2] = "Data";
  ctrl.FlashString(out);
  EXPECT_EQ(out, "SUM(Data!$A$1:B2, Sheet1!C3)+Gone!A1");
  // A sheet that is gone from the book.
  ctrl.MarkSheet(1);
  // Id 1 now has no name, so its prefix becomes #REF! while C3 stays.
  book.sheets.erase(1);
  ctrl.FlashString(out);
  EXPECT_EQ(out, "SUM(Data!$A$1:B2, #REF!C3)+Gone!A1");
}

TEST(FormulaCtrl, ShiftMovesRelativePartsOnItsSheet) {
  Book book;
  struct Case {
    const char* text;
    // x and y are zero-based, columns and rows size a deleted block, dx and dy move what follows.
    // With x 1 and columns 2, B:C go and D becomes B, so A1:D4 ends as A1:B4.
    int32_t sheet, x, y, columns, rows, dx, dy, force;
    const char* result;
  } cases[] = {
      {"Sheet1!A1:B5", 1, 0, 2, 0, 0, 0, 3, 0, "Sheet1!A1:B8"},       // rows inserted inside
      {"Sheet1!$A$3", 1, 0, 2, 0, 0, 0, 3, 0, "Sheet1!$A$3"},         // absolute: stays
      {"Sheet1!$A$3", 1, 0, 2, 0, 0, 0, 3, 1, "Sheet1!$A$6"},         // forced
      {"'My Data'!C1", 1, 0, 0, 0, 0, 2, 0, 0, "'My Data'!C1"},       // another sheet
      {"Sheet1!A1:D4", 1, 1, 0, 2, 0, 0, 0, 1, "Sheet1!A1:B4"},       // columns B:C deleted
      {"Sheet1!B1:C4", 1, 1, 0, 2, 0, 0, 0, 1, "#REF!"},              // wholly deleted
      {"Sheet1!A1048575", 1, 0, 0, 0, 0, 0, 5, 0, "#REF!"},           // pushed off the sheet
      {"A1:A1048575", -1, 0, 3, 0, 0, 0, 5, 0, "A1:A1048576"},        // own sheet; end clamped
  };
  for (const Case& c : cases) {
    CFormulaCtrl ctrl;
    ctrl.AnalysString(c.text, nullptr, &book.book);
    EXPECT_EQ(ctrl.ShiftAreas(c.sheet, c.x, c.y, c.columns, c.rows, c.dx, c.dy, c.force, 0), 1);
    std::string out = c.text;
    ctrl.FlashString(out);
    EXPECT_EQ(out, c.result) << c.text;
  }
}

}  // namespace
}  // namespace Tabulo
