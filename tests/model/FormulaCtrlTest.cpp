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
  book.sheets[2] = "Data";
  ctrl.FlashString(out);
  EXPECT_EQ(out, "SUM(Data!$A$1:B2, Sheet1!C3)+Gone!A1");
  // A sheet that is gone from the book.
  ctrl.MarkSheet(1);
  book.sheets.erase(1);
  ctrl.FlashString(out);
  EXPECT_EQ(out, "SUM(Data!$A$1:B2, #REF!C3)+Gone!A1");
}

TEST(FormulaCtrl, ShiftMovesRelativePartsOnItsSheet) {
  Book book;
  struct Case {
    const char* text;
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

TEST(FormulaCtrl, AdjustAreaRefResults) {
  struct Case {
    int32_t x, y, columns, rows, dx, dy;
    int32_t sx, sy, ex, ey;
    int32_t result, rsx, rsy, rex, rey;
  } cases[] = {
      {0, 4, 0, 0, 0, 2, 1, 1, 3, 9, 1, 1, 1, 3, 11},         // insert rows inside: end moves
      {0, 4, 0, 0, 0, 2, 1, 1, 3, 2, 0, 1, 1, 3, 2},          // before the edit: unchanged
      {0, 1048570, 0, 0, 0, 10, 0, 1048572, 0, 1048574, 2, 0, 1048575, 0, 1048575},  // pushed off
      {0, 2, 0, 3, 0, 0, 0, 0, 0, 9, 1, 0, 0, 0, 6},          // block of rows inside the range
      {0, 2, 0, 3, 0, 0, 0, 3, 0, 4, 2, 0, 3, 0, 4},          // wholly inside: deleted
      {0, 2, 0, 3, 0, 0, 0, 3, 0, 9, 1, 0, 2, 0, 6},          // starts inside
      {0, 2, 0, 3, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 1},          // ends inside
      // Deletions written as moves (negative delta), as formulas get them.
      {0, 0, 0, 0, 0, -1, 2, 0, 2, 0, 2, 2, 0, 2, 0},         // the one cell of row 0 deleted
      {0, 5, 0, 0, 0, -2, 0, 5, 3, 6, 2, 0, 5, 3, 4},         // every row of the area deleted
      {0, 0, 0, 0, 0, -2, 0, 0, 0, 5, 1, 0, 0, 0, 3},         // first rows deleted: area shrinks
      {0, 5, 0, 0, 0, -2, 0, 2, 0, 9, 1, 0, 2, 0, 7},         // band inside the area
      {0, 5, 0, 0, 0, -2, 0, 8, 0, 9, 1, 0, 6, 0, 7},         // behind the band: moves up
      {3, 0, 0, 0, -2, 0, 4, 0, 6, 0, 1, 3, 0, 4, 0},         // first column inside the band lands at its start
      // Both counts: only the columns are deleted.
      {1, 1, 2, 5, 0, 0, 0, 0, 4, 9, 1, 0, 0, 2, 9},
  };
  for (const Case& c : cases) {
    int32_t sx = c.sx, sy = c.sy, ex = c.ex, ey = c.ey;
    EXPECT_EQ(AdjustAreaRef(c.x, c.y, c.columns, c.rows, c.dx, c.dy, &sx, &sy, 3, &ex, &ey, 3, 0), c.result)
        << c.sy << ":" << c.ey;
    EXPECT_EQ((std::vector<int32_t>{sx, sy, ex, ey}), (std::vector<int32_t>{c.rsx, c.rsy, c.rex, c.rey}))
        << c.sy << ":" << c.ey;
  }
}

TEST(FormulaCtrl, AdjustAreaRefHonoursFlags) {
  struct Case {
    int32_t x, y, columns, rows, dx, dy, sFlags, eFlags, force;
    int32_t result, rsx, rsy, rex, rey;  // from the area B3:D6
  } cases[] = {
      {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 2, 3, 5},     // absolute: no move
      {0, 0, 0, 0, 0, 2, 0, 0, 1, 1, 1, 4, 3, 7},     // forced
      {0, 0, 0, 0, 0, 2, 3, 0, 0, 1, 1, 4, 3, 5},     // only the first corner relative
      {0, 0, 0, 0, 2, 2, 1, 1, 0, 1, 1, 4, 3, 7},     // rows relative, columns absolute
      {0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 1, 2, 3, 5},     // column deletion needs the first corner's column flag
      {0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 2, 2, 5},
      {0, 3, 0, 1, 0, 0, 2, 3, 0, 0, 1, 2, 3, 5},     // row deletion needs its row flag
      {0, 0, 0, 0, 0, 0, 3, 3, 1, 0, 1, 2, 3, 5},     // no delta: unchanged
  };
  for (const Case& c : cases) {
    int32_t sx = 1, sy = 2, ex = 3, ey = 5;
    EXPECT_EQ(AdjustAreaRef(c.x, c.y, c.columns, c.rows, c.dx, c.dy, &sx, &sy, c.sFlags, &ex, &ey, c.eFlags,
                            c.force),
              c.result);
    EXPECT_EQ((std::vector<int32_t>{sx, sy, ex, ey}), (std::vector<int32_t>{c.rsx, c.rsy, c.rex, c.rey}))
        << c.columns << c.rows << c.dx << c.dy << c.sFlags << c.eFlags << c.force;
  }
  // Null corners are refused.
  int32_t v = 0;
  EXPECT_EQ(AdjustAreaRef(0, 0, 0, 0, 1, 1, nullptr, &v, 3, &v, &v, 3, 0), 0);
}

}  // namespace
}  // namespace Tabulo
