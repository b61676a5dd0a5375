/*
 * Pins the tables that map schema attribute values to row numbers and back. One test runs the same
 * checks over a list of tables through a common record of two callbacks, a row count and the end
 * rows. The others fix single positions, exact matching and the colours behind the scheme colour
 * rows. An unknown name gives -1 and an index outside the rows gives nullopt, while the empty text
 * is a real value in many tables.
 */
#include "framework/SchemaEnums.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

using namespace Tabulo;

namespace {

// Holds the lookups of one table as std::function, so that unrelated table types fit in a single
// array and one loop can check them.
struct TableCase {
  const char* table;
  std::function<std::optional<std::string_view>(int32_t)> getName;
  std::function<int32_t(std::optional<std::string_view>)> getIndex;
  int32_t rows;  // without the end marker
  const char* first;
  const char* last;
};

// Builds the record for table type T from its static GetName and GetIndex. `rows`, `first` and
// `last` are written by hand at the call, not read from T, so a row added to or lost from a table
// makes the test fail.
template <class T>
TableCase Table(const char* name, int32_t rows, const char* first, const char* last) {
  return {name, &T::GetName, [](std::optional<std::string_view> n) { return T::GetIndex(n); },
          rows, first, last};
}

}  // namespace

// Every table: size, first and last rows, name -> index -> name for every
// row, and no name outside the table.
TEST(SchemaEnums, EveryTableRoundTrips) {
  const TableCase tables[] = {
      Table<ST_BorderStyle>("ST_BorderStyle", 15, "", "slantDashDot"),
      Table<ST_VerticalAlignRun>("ST_VerticalAlignRun", 4, "", "subscript"),
      Table<ST_FontScheme>("ST_FontScheme", 4, "", "minor"),
      Table<ST_PatternType>("ST_PatternType", 20, "", "gray0625"),
      Table<ST_GradientType>("ST_GradientType", 3, "", "path"),
      Table<ST_Orientation>("ST_Orientation", 3, "landscape", "portrait"),
      Table<ST_HorizontalAlignment>("ST_HorizontalAlignment", 9, "", "distributed"),
      Table<ST_VerticalAlignment>("ST_VerticalAlignment", 6, "", "distributed"),
      Table<ST_UnderlineValues>("ST_UnderlineValues", 5, "", "doubleAccounting"),
      Table<ST_CompoundLine>("ST_CompoundLine", 6, "", "tri"),
      Table<ST_TextAnchoringType>("ST_TextAnchoringType", 6, "", "dist"),
      Table<ST_LineEndTypes>("ST_LineEndTypes", 6, "", "arrow"),
      Table<ST_LineEndSizes>("ST_LineEndSizes", 3, "sm", "lg"),
      Table<ST_PresetLineDashValues>("ST_PresetLineDashValues", 8, "", "lgDashDotDot"),
      Table<ST_TextAlignType>("ST_TextAlignType", 8, "", "thaiDist"),
      Table<ST_TextVerticalType>("ST_TextVerticalType", 8, "", "wordArtVertRtl"),
      Table<ST_ShapeType>("ST_ShapeType", 188, "", "chartPlus"),
      Table<ST_SchemeColorVal>("ST_SchemeColorVal", 18, "", "phClr"),
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.table);
    // An empty name must arrive as an optional that holds "", which is not equal to nullopt.
    EXPECT_EQ(t.getName(0), std::optional<std::string_view>(t.first));
    EXPECT_EQ(t.getName(t.rows - 1), std::optional<std::string_view>(t.last));
    EXPECT_EQ(t.getName(t.rows), std::nullopt);  // the end marker
    EXPECT_EQ(t.getName(t.rows + 1), std::nullopt);
    EXPECT_EQ(t.getName(-1), std::nullopt);
    EXPECT_EQ(t.getName(INT32_MIN), std::nullopt);
    // The set stores views, not copies, so it relies on the names staying valid while the loop
    // runs.
    std::set<std::string_view> seen;
    for (int32_t i = 0; i < t.rows; ++i) {
      const auto name = t.getName(i);
      // ASSERT leaves the test here, so the lines below never dereference an empty optional.
      ASSERT_TRUE(name.has_value()) << i;
      // Were a name to occur twice, one index could not lead back to both rows.
      EXPECT_TRUE(seen.insert(*name).second) << "duplicate " << *name;
      EXPECT_EQ(t.getIndex(*name), i) << *name;
    }
    // An absent attribute is not an empty one: nullopt gives -1 even in tables where "" finds row
    // 0.
    EXPECT_EQ(t.getIndex(std::nullopt), -1);
    EXPECT_EQ(t.getIndex("noSuchValue"), -1);
    // row 0 is the empty text exactly when the table has an empty row
    EXPECT_EQ(t.getIndex(""), std::string_view(t.first).empty() ? 0 : -1);
  }
}

// Case, surrounding spaces and shortened names all count as a mismatch. The numbers fix the order
// of rows inside a table, which the round trip alone would not notice if two middle rows changed
// places.
TEST(SchemaEnums, LookupsAreExact) {
  struct Case {
    std::function<int32_t(std::optional<std::string_view>)> getIndex;
    const char* name;
    int32_t want;
  };
  const Case cases[] = {
      {ST_BorderStyle::GetIndex, "thin", 2},
      {ST_BorderStyle::GetIndex, "Thin", -1},
      {ST_BorderStyle::GetIndex, " thin", -1},
      {ST_BorderStyle::GetIndex, "thin ", -1},
      {ST_BorderStyle::GetIndex, "thi", -1},
      {ST_BorderStyle::GetIndex, "mediumDashDotDot", 13},
      {ST_Orientation::GetIndex, "portrait", 2},
      {ST_Orientation::GetIndex, "default", 1},
      {ST_CompoundLine::GetIndex, "none", 0},
      {ST_CompoundLine::GetIndex, "dbl", 2},
      {ST_CompoundLine::GetIndex, "None", -1},
      {ST_PatternType::GetIndex, "gray125", 18},
      {ST_HorizontalAlignment::GetIndex, "centerContinuous", 7},
      {ST_VerticalAlignment::GetIndex, "center", 2},
      {ST_UnderlineValues::GetIndex, "singleAccounting", 3},
      {ST_TextAnchoringType::GetIndex, "ctr", 2},
      {ST_TextAlignType::GetIndex, "r", 6},
      {ST_ShapeType::GetIndex, "line", 1},
      {ST_ShapeType::GetIndex, "rect", 5},
      {ST_ShapeType::GetIndex, "roundRect", 26},
      {ST_ShapeType::GetIndex, "ellipse", 35},
      {ST_ShapeType::GetIndex, "straightConnector1", 96},
      {ST_ShapeType::GetIndex, "wedgeRectCallout", 117},
      {ST_ShapeType::GetIndex, "flowChartProcess", 132},
      {ST_ShapeType::GetIndex, "actionButtonBlank", 161},
      {ST_ShapeType::GetIndex, "chartPlus", 187},
      {ST_ShapeType::GetIndex, "Rect", -1},
      {ST_SchemeColorVal::GetIndex, "accent3", 7},
      {ST_SchemeColorVal::GetIndex, "phClr", 17},
      {ST_SchemeColorVal::GetIndex, "tx2", 16},
  };
  for (const auto& c : cases) EXPECT_EQ(c.getIndex(c.name), c.want) << c.name;

  // With 15 rows the last index is 14; 15 is the end marker and 16 lies beyond it, and both give
  // nullopt.
  EXPECT_EQ(ST_BorderStyle::GetName(14), std::optional<std::string_view>("slantDashDot"));
  EXPECT_EQ(ST_BorderStyle::GetName(15), std::nullopt);
  EXPECT_EQ(ST_BorderStyle::GetName(16), std::nullopt);
  EXPECT_EQ(ST_LineEndSizes::GetName(0), std::optional<std::string_view>("sm"));
  // Two names lead to this row: "none" above finds index 0 as "" does, but the way back gives only
  // the empty text.
  EXPECT_EQ(ST_CompoundLine::GetName(0), std::optional<std::string_view>(""));
  // absent attribute values arrive as an empty optional<std::string>
  const std::optional<std::string> absent;
  EXPECT_EQ(ST_BorderStyle::GetIndex(absent), -1);
  // The temporary strings live until the end of the full expression, so a view into them is still
  // valid during the lookup.
  EXPECT_EQ(ST_BorderStyle::GetIndex(std::optional<std::string>("double")), 7);
  EXPECT_EQ(ST_BorderStyle::GetIndex(std::string("hair")), 8);
}

// The count includes the end marker, so it is one more than the 18 rows. Colours are written
// 0xRRGGBB: accent3 is row 7 and gives 0x9BBB59. The placeholder phClr, row 17, has no colour of
// its own and gives -2, and indexes outside the table give -1. Zero is the answer for the empty
// row and the end marker as well as for black, so the colour alone does not tell them apart.
TEST(SchemaEnums, SchemeColours) {
  EXPECT_EQ(ST_SchemeColorVal::GetCount(), 19);
  // lt1 and bg1 (1, 13) are the window background, white; dk1 and tx1 (2,
  // 14) the window text, black.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},         {1, 0xFFFFFF},  {2, 0x000000},  {3, 0xEEECE1},  {4, 0x1F497D},
      {5, 0x4F81BD},  {6, 0xC0504D},  {7, 0x9BBB59},  {8, 0x8064A2},  {9, 0x4BACC6},
      {10, 0xF79646}, {11, 0x0000FF}, {12, 0x800080}, {13, 0xFFFFFF}, {14, 0x000000},
      {15, 0xEEECE1}, {16, 0x1F497D}, {17, -2},       {18, 0},        {19, -1},
      {-1, -1},       {INT32_MAX, -1},
  };
  for (const auto& [index, colour] : cases) {
    EXPECT_EQ(ST_SchemeColorVal::GetColorFromIndex(index), colour) << index;
  }
}
