// Rows and cells by position: lookup, creation in sorted place, deletion,
// the reading-order cursor and the extent of the used area.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "framework/TextUtil.h"
#include "parts/sheet/CalcChain.h"
#include "parts/sheet/CellValue.h"
#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"
#include "support/TestBook.h"

namespace Tabulo {
namespace {

using TabuloTest::TestBook;
using TabuloTest::TestWorksheet;

CXlsxCellValue Num(double d) {
  CXlsxCellValue v;
  v.m_nType = kCellValueDouble;
  v.m_dValue = d;
  return v;
}

std::string Refs(const CT_sheetData& sd) {
  std::string out;
  for (int32_t r = 0; r < sd.GetRowCount(); ++r) {
    const CT_row* row = sd.GetRowAt(r);
    out += "[" + row->GetR() + ":";
    for (int32_t c = 0; c < row->GetCellCount(); ++c) out += " " + row->GetCellAt(c)->GetR();
    out += "]";
  }
  return out;
}

TEST(RowAccess, CellsAndRowsAreCreatedAtTheirSortedPlace) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  const CXlsxCellValue v = Num(1);
  ASSERT_EQ(sd.WriteValue(3, 9, &v), 1);
  EXPECT_EQ(Refs(sd), "[10: D10]");
  ASSERT_EQ(sd.WriteValue(1, 9, &v), 1);
  ASSERT_EQ(sd.WriteValue(0, 2, &v), 1);
  ASSERT_EQ(sd.WriteValue(27, 2, &v), 1);
  ASSERT_EQ(sd.WriteValue(2, 4, &v), 1);
  ASSERT_EQ(sd.WriteValue(2, 9, &v), 1);
  EXPECT_EQ(Refs(sd), "[3: A3 AB3][5: C5][10: B10 C10 D10]");
  EXPECT_EQ(sd.WriteValue(0, 0, nullptr), 0);
  // Lookups by every path find what is there and nothing else.
  for (auto [x, y, found] : {std::tuple{0, 2, true}, {27, 2, true}, {1, 2, false}, {2, 4, true}, {2, 3, false},
                             {3, 9, true}, {4, 9, false}, {0, 100, false}}) {
    EXPECT_EQ(sd.SelectCell(x, y) != nullptr, found) << x << "," << y;
  }
  EXPECT_EQ(Refs(sd), "[3: A3 AB3][5: C5][10: B10 C10 D10]");
  EXPECT_EQ(sd.DeleteRow(4), 1);
  EXPECT_EQ(sd.DeleteRow(4), 0);
  EXPECT_EQ(sd.GetRow(9, 0)->DeleteCell(2), 1);
  EXPECT_EQ(sd.GetRow(9, 0)->DeleteCell(2), 0);
  EXPECT_EQ(Refs(sd), "[3: A3 AB3][10: B10 D10]");
}

TEST(RowAccess, NewRowTakesTheSheetsCustomDefaultHeight) {
  TestBook book;
  TestWorksheet ws(&book);
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse("<sheetFormatPr defaultRowHeight='18' customHeight='1'/>"), 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CT_sheetFormatPr format(&node, nullptr);
  CT_row* plain = ws.sheetData->GetRow(0, 1);
  EXPECT_EQ(plain->Texts().ht, "");
  EXPECT_EQ(plain->Texts().customHeight, "");
  ws.sheetFormat = &format;
  CT_row* custom = ws.sheetData->GetRow(1, 1);
  EXPECT_EQ(custom->Texts().ht, "18");
  EXPECT_EQ(custom->Texts().customHeight, "1");
  ASSERT_NE(custom->FindAttribute("ht"), nullptr);
  EXPECT_EQ(custom->FindAttribute("ht")->CurrentValue(), "18");
}

TEST(RowAccess, CursorWalksInReadingOrderFromItsStart) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  int32_t x = -1, y = -1;
  EXPECT_EQ(sd.start(0, 0), 0);
  EXPECT_EQ(sd.next(&x, &y, nullptr, nullptr), 0);
  const CXlsxCellValue v = Num(1);
  for (auto [cx, cy] : {std::pair{0, 3}, {4, 3}, {0, 6}, {1, 6}, {1, 8}, {5, 8}}) sd.WriteValue(cx, cy, &v);
  const struct {
    int32_t x, y;
    const char* walk;
  } cases[] = {
      {0, 0, "A4 E4 A7 B7 B9 F9"},
      {2, 5, "B9 F9"},  // row 6 has no cell in column C or later
      {1, 6, "B7 B9 F9"},
      {3, 3, "E4 A7 B7 B9 F9"},
      {0, 9, ""},
  };
  for (const auto& k : cases) {
    std::string walk;
    sd.start(k.x, k.y);
    CT_c* cell = nullptr;
    CT_row* row = nullptr;
    while (sd.next(&x, &y, &row, &cell)) {
      EXPECT_EQ(cell->m_nCol, x);
      EXPECT_EQ(row->m_nRow, y);
      walk += (walk.empty() ? "" : " ") + cell->GetR();
    }
    EXPECT_EQ(walk, k.walk) << k.x << "," << k.y;
  }
}

TEST(RowAccess, ReadOnlyWalkLeavesTheTreeUnmodified) {
  TestBook book;
  TestWorksheet ws(&book);
  ASSERT_TRUE(ws.LoadSheetData("<sheetData><row r='1'><c r='A1'><v>1</v></c></row></sheetData>"));
  CT_sheetData& sd = *ws.sheetData;
  ASSERT_FALSE(sd.IsModified());
  sd.start(0, 0);
  while (sd.next(nullptr, nullptr, nullptr, nullptr)) {
  }
  int32_t x = 0, y = 0;
  EXPECT_EQ(sd.GetLastPos(&x, &y, 1, 0), 1);
  EXPECT_EQ(sd.SelectCell(5, 5), nullptr);
  EXPECT_EQ(sd.GetRow(7, 0), nullptr);
  EXPECT_FALSE(sd.IsModified());
  EXPECT_FALSE(ws.IsModified());
  EXPECT_EQ(sd.GetRowCount(), 1);
}

TEST(RowAccess, LastPositionOfTheUsedArea) {
  TestBook book;
  TestWorksheet ws(&book);
  ASSERT_TRUE(ws.LoadSheetData(
      "<sheetData><row r='1'><c r='A1' t='s'><v>0</v></c><c r='C1'><v></v></c></row>"
      "<row r='2'><c r='B2'><v>5</v></c></row></sheetData>"));
  const struct {
    int32_t dataOnly, xOnly, x, y;
  } cases[] = {{1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 1, 2, 1}};
  for (const auto& k : cases) {
    int32_t x = -9, y = -9;
    EXPECT_EQ(ws.sheetData->GetLastPos(&x, &y, k.dataOnly, k.xOnly), 1);
    EXPECT_EQ(x, k.x) << k.dataOnly << k.xOnly;
    EXPECT_EQ(y, k.y) << k.dataOnly << k.xOnly;
  }
  EXPECT_EQ(ws.sheetData->GetLastPos(nullptr, nullptr, 1, 1), 1);
  TestWorksheet empty(&book);
  int32_t x = 0, y = 0;
  EXPECT_EQ(empty.sheetData->GetLastPos(&x, &y, 0, 0), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

// The kept extent always equals a full scan, and the calculation chain
// lists exactly the formula cells at their places, through writes, clears,
// deletions, column edits of single rows and cells placed after being made
// detached, in any order.
TEST(RowAccess, LastPositionAndChainStayCurrentThroughEdits) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  std::mt19937 random(7);
  auto scan = [&](int32_t dataOnly, int32_t xOnly, int32_t& sx, int32_t& sy) {
    sx = sy = -1;
    sd.start(0, 0);
    CT_c* c = nullptr;
    while (sd.next(nullptr, nullptr, nullptr, &c)) {
      if (dataOnly && !c->HoldsData()) continue;
      sy = c->m_nRow;
      sx = xOnly ? std::max(sx, c->m_nCol) : c->m_nCol;
    }
  };
  // (cell, column, row) of every formula cell, and of every chain entry.
  using Place = std::tuple<const CT_c*, int32_t, int32_t>;
  auto formulaCells = [&] {
    std::vector<Place> out;
    sd.start(0, 0);
    CT_c* c = nullptr;
    while (sd.next(nullptr, nullptr, nullptr, &c)) {
      if (c->GetF()) out.emplace_back(c, c->m_nCol, c->m_nRow);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  auto chainEntries = [&] {
    std::vector<Place> out;
    if (book.chain.root) {
      for (const C2_c* entry : book.chain.root->Index()) out.emplace_back(entry->m_pCell, entry->m_nCol, entry->m_nRow);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  CXlsxCellValue formula;
  formula.m_nType = kCellValueFormulaNumber;
  formula.m_strValue = "1+1";
  formula.m_dValue = 2;
  CXlsxCellValue clear;
  clear.m_nType = kCellValueClear;
  for (int step = 0; step < 3000; ++step) {
    const int32_t x = static_cast<int32_t>(random() % 12);
    const int32_t y = static_cast<int32_t>(random() % 12);
    const int op = static_cast<int>(random() % 11);
    CXlsxCellValue v = Num(step);
    CT_row* row = sd.GetRow(y, 0);
    CT_c* cell = sd.SelectCell(x, y);
    if (op == 0 || op == 1) {
      sd.WriteValue(x, y, &v);
    } else if (op == 2) {
      sd.WriteValue(x, y, &clear);
    } else if (op == 3) {
      if (row) row->DeleteCell(x);
    } else if (op == 4) {
      if (random() % 4 == 0) sd.DeleteRow(y);
    } else if (op == 5) {
      sd.GetRow(y, 1)->GetCell(x, 1);
    } else if (op == 6) {
      sd.WriteValue(x, y, &formula);
    } else if (op == 7) {
      if (cell) cell->ClearValue(&clear);  // the cell stays, its value goes
    } else if (op == 8) {
      // Now and then far enough to push cells off the sheet.
      const int32_t count = random() % 8 == 0 ? 16380 : static_cast<int32_t>(1 + random() % 3);
      if (row) row->InsertColumns(x, count);
    } else if (op == 9) {
      if (row) row->DeleteColumns(x, static_cast<int32_t>(1 + random() % 3), static_cast<int32_t>(random() % 2));
    } else {
      // A copy made detached from a cell, then placed into a row (maybe
      // another one, maybe over a cell that is there).
      if (cell) {
        std::unique_ptr<CT_c> detached;
        row->CreateCell(static_cast<int32_t>(random() % 12), cell, 0, &detached);
        sd.GetRow(static_cast<int32_t>(random() % 12), 1)->InsertCell(std::move(detached));
      }
    }
    for (int32_t dataOnly = 0; dataOnly < 2; ++dataOnly) {
      for (int32_t xOnly = 0; xOnly < 2; ++xOnly) {
        int32_t ex = 0, ey = 0, gx = 0, gy = 0;
        scan(dataOnly, xOnly, ex, ey);
        sd.GetLastPos(&gx, &gy, dataOnly, xOnly);
        ASSERT_EQ(gx, ex) << "step " << step << " op " << op << " dataOnly " << dataOnly << " xOnly " << xOnly;
        ASSERT_EQ(gy, ey) << "step " << step << " op " << op;
      }
    }
    ASSERT_EQ(chainEntries(), formulaCells()) << "step " << step << " op " << op;
  }
}

// A cell made detached gets no chain entry until it is placed; placed, it
// takes this row's index and replaces a cell of its column.
TEST(RowAccess, DetachedCellIsPlacedIntoARow) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  CXlsxCellValue f;
  f.m_nType = kCellValueFormulaNumber;
  f.m_strValue = "1+1";
  f.m_dValue = 2;
  ASSERT_EQ(sd.WriteValue(0, 0, &f), 1);
  const CXlsxCellValue v = Num(5);
  ASSERT_EQ(sd.WriteValue(3, 4, &v), 1);
  std::unique_ptr<CT_c> detached;
  CT_c* loose = sd.GetRow(0, 0)->CreateCell(3, sd.SelectCell(0, 0), 0, &detached);
  ASSERT_EQ(loose, detached.get());
  EXPECT_EQ(book.ChainCount(), 1);
  EXPECT_EQ(sd.GetRow(4, 0)->InsertCell(std::move(detached)), loose);
  EXPECT_EQ(sd.SelectCell(3, 4), loose);
  EXPECT_EQ(loose->GetR(), "D5");
  EXPECT_EQ(sd.GetRow(4, 0)->GetCellCount(), 1);
  EXPECT_EQ(book.ChainCount(), 2);
  EXPECT_EQ(sd.GetRow(4, 0)->InsertCell(nullptr), nullptr);
  auto outside = std::make_unique<CT_c>();
  EXPECT_EQ(sd.GetRow(4, 0)->InsertCell(std::move(outside)), nullptr);  // no column
  EXPECT_EQ(Refs(sd), "[1: A1][5: D5]");
  // Placed into a row above the last one, past the largest column: the
  // extent follows.
  int32_t x = 0, y = 0;
  ASSERT_EQ(sd.GetLastPos(&x, &y, 1, 1), 1);
  EXPECT_EQ(x, 3);
  sd.GetRow(0, 0)->CreateCell(7, sd.SelectCell(3, 4), 0, &detached);
  ASSERT_NE(sd.GetRow(0, 0)->InsertCell(std::move(detached)), nullptr);
  for (int32_t dataOnly : {0, 1}) {
    ASSERT_EQ(sd.GetLastPos(&x, &y, dataOnly, 1), 1);
    EXPECT_EQ(x, 7) << dataOnly;
    EXPECT_EQ(y, 4) << dataOnly;
  }
  EXPECT_EQ(book.ChainCount(), 3);
}

// A detached cell belongs to no sheet: what is written into it makes or
// drops no chain entry of the sheet (not even of the cell it was copied
// from), and once placed it has exactly one entry, its own.
TEST(RowAccess, DetachedCellWritesReachNoSheet) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  CXlsxCellValue f;
  f.m_nType = kCellValueFormulaNumber;
  f.m_strValue = "1+1";
  f.m_dValue = 2;
  CXlsxCellValue clear;
  clear.m_nType = kCellValueClear;
  ASSERT_EQ(sd.WriteValue(0, 0, &f), 1);
  ASSERT_EQ(book.ChainCount(), 1);
  CT_c* a1 = sd.SelectCell(0, 0);

  // A copy of A1, cleared: A1 keeps its entry.
  std::unique_ptr<CT_c> copy;
  sd.GetRow(0, 0)->CreateCell(0, a1, 0, &copy);
  copy->ClearValue(&clear);
  EXPECT_EQ(copy->GetF(), nullptr);
  EXPECT_EQ(book.ChainCount(), 1) << "A1 still holds its formula";
  copy.reset();

  // A new cell given a formula: no entry while detached, nor in the extent.
  std::unique_ptr<CT_c> loose;
  sd.GetRow(0, 0)->CreateCell(9, nullptr, 0, &loose);
  ASSERT_EQ(loose->SetCellValue(&f), 1);
  EXPECT_EQ(book.ChainCount(), 1) << "an entry for J1, a cell the sheet does not hold";
  int32_t x = 0, y = 0;
  ASSERT_EQ(sd.GetLastPos(&x, &y, 1, 1), 1);
  EXPECT_EQ(x, 0);
  // Placed in another row: one entry, for the placed cell.
  CT_c* placed = sd.GetRow(2, 1)->InsertCell(std::move(loose));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(book.ChainCount(), 2);
  for (const C2_c* entry : book.chain.root->Index())
    EXPECT_EQ(entry->m_pCell, sd.SelectCell(entry->m_nCol, entry->m_nRow)) << entry->m_nCol << "," << entry->m_nRow;

  // Given a formula and dropped: the chain holds no entry for it.
  sd.GetRow(0, 0)->CreateCell(4, nullptr, 0, &loose);
  ASSERT_EQ(loose->SetCellValue(&f), 1);
  loose.reset();
  EXPECT_EQ(book.ChainCount(), 2);
}

// A detached cell outlives the row that made it: clearing, writing and
// marking it modified after the row is deleted reach no sheet (the
// sanitizer build catches a walk up through the deleted row).
TEST(RowAccess, DetachedCellOutlivesItsRow) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  CXlsxCellValue f;
  f.m_nType = kCellValueFormulaNumber;
  f.m_strValue = "1+1";
  f.m_dValue = 2;
  CXlsxCellValue clear;
  clear.m_nType = kCellValueClear;
  ASSERT_EQ(sd.WriteValue(0, 3, &f), 1);
  std::unique_ptr<CT_c> detached;
  sd.GetRow(3, 0)->CreateCell(2, sd.SelectCell(0, 3), 0, &detached);
  ASSERT_EQ(sd.DeleteRow(3), 1);
  ASSERT_EQ(book.ChainCount(), 0);
  detached->ClearValue(&clear);
  EXPECT_EQ(detached->GetF(), nullptr);
  ASSERT_EQ(detached->SetCellValue(&f), 1);
  detached->SetModify();
  EXPECT_EQ(book.ChainCount(), 0);
  ASSERT_NE(sd.GetRow(1, 1)->InsertCell(std::move(detached)), nullptr);
  EXPECT_EQ(book.ChainCount(), 1);
  EXPECT_EQ(Refs(sd), "[2: C2]");
}

// A write to a position outside the sheet answers 0 and changes nothing:
// no row, no cell, no shared string, for the sheet data's and the row's
// WriteValue alike.
TEST(RowAccess, WriteOutsideTheSheetChangesNothing) {
  CXlsxCellValue number = Num(7);
  CXlsxCellValue text;
  text.m_nType = kCellValueString;
  text.m_strValue = "orphan";
  const std::pair<int32_t, int32_t> outside[] = {{-1, 2}, {16384, 2}, {0, -1}, {0, 1048576}};
  for (const CXlsxCellValue* value : {&number, &text}) {
    for (auto [x, y] : outside) {
      TestBook book;
      TestWorksheet ws(&book);
      CT_sheetData& sd = *ws.sheetData;
      EXPECT_EQ(sd.WriteValue(x, y, value), 0) << x << "," << y;
      EXPECT_EQ(sd.GetRowCount(), 0) << x << "," << y;
      EXPECT_EQ(sd.SelectCell(x, y), nullptr);
      if (y >= 0 && y <= 1048575) {
        CT_row* row = sd.GetRow(y, 1);
        EXPECT_EQ(row->WriteValue(x, value), 0) << x;
        EXPECT_EQ(row->GetCellCount(), 0) << x;
      }
      EXPECT_EQ(book.GetSharedStringCount(), 0) << x << "," << y;
      EXPECT_EQ(book.sharedStringsCreated, 0) << x << "," << y;
    }
  }
}

TEST(RowAccess, DeletedFormulaCellsLeaveTheChain) {
  TestBook book;
  TestWorksheet ws(&book);
  CT_sheetData& sd = *ws.sheetData;
  CXlsxCellValue f;
  f.m_nType = kCellValueFormulaNumber;
  f.m_strValue = "1+1";
  f.m_dValue = 2;
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) sd.WriteValue(x, y, &f);
  EXPECT_EQ(book.ChainCount(), 4);
  sd.GetRow(0, 0)->DeleteCell(1);
  EXPECT_EQ(book.ChainCount(), 3);
  sd.DeleteRow(1);
  EXPECT_EQ(book.ChainCount(), 1);
  for (const C2_c* entry : book.chain.root->Index()) EXPECT_EQ(entry->m_pCell, sd.SelectCell(0, 0));
}

}  // namespace
}  // namespace Tabulo
