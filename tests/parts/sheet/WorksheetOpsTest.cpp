// The worksheet's column, merged range and page break operations: the list
// is created where it belongs when missing, the getters create nothing, and
// what the lists answer comes back through the worksheet.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "package/PartTemplates.h"
#include "parts/sheet/Worksheet.h"

namespace Tabulo {
namespace {

// The worksheet is read from the document alone, with a null reader, so the sheet data comes from
// the document too. The document is kept beside it because Written has the worksheet write itself
// back into that same document. When the text does not parse, ws stays null, and Children and
// Written must not be called.
struct Sheet {
  CXmlDocument doc;
  DOMPARAM_t param;
  // Declared after doc, so it is destroyed before the document it was read from.
  std::unique_ptr<CT_worksheet> ws;

  explicit Sheet(std::string_view xml) {
    if (doc.Parse(xml) != 0) return;
    param = MakeDomParam(&doc);
    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    ws = std::make_unique<CT_worksheet>(&node, nullptr);
  }
  // Lists every slot, whether or not the list behind it would be written. A break list without
  // entries therefore appears here although it is absent from the written document.
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < ws->GetChildSlotCount(); ++i) names.push_back(ws->GetSlotElement(i)->GetName());
    return names;
  }
  // The document written back, parsed again; its root element.
  pugi::xml_node Written(CXmlDocument& out) {
    // SetElementData answers 1 for success while Parse answers 0, hence the two different
    // comparisons. Either failure gives an empty node, on which every child and attribute lookup
    // is empty too. The caller supplies the second document because the returned node points into
    // it and must not outlive it.
    if (ws->SetElementData(&param, nullptr) != 1 || out.Parse(doc.Serialize()) != 0) return {};
    return ToPugi(out.DocumentElement());
  }
};

// The children go under the default namespace without prefixes, so a test can pass plain element
// names.
std::string WithChildren(std::string_view children) {
  return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + std::string(children) +
         "</worksheet>";
}

// Each range of the list as "first-last width style" (0-based, texts as written).
std::vector<std::string> Ranges(const CT_worksheet& ws) {
  // "_" stands for a missing width or style. " hidden" marks that the attribute is there, whatever
  // its value: a range with hidden="0" is listed as hidden, in line with GetColWidth, which reads
  // such a column as width 0.
  std::vector<std::string> out;
  if (!ws.m_pCols) return out;
  for (int32_t i = 0; i < ws.m_pCols->GetMainChildCount(); ++i) {
    const auto* col = static_cast<const CT_col*>(ws.m_pCols->GetMainChild(i));
    out.push_back(std::to_string(col->m_nFirstCol) + "-" + std::to_string(col->m_nLastCol) + " " +
                  col->m_strWidth.value_or("_") + " " + col->m_strStyle.value_or("_") +
                  (col->m_strHidden ? " hidden" : ""));
  }
  return out;
}

TEST(WorksheetOps, TemplateGetsEachListAtItsPlace) {
  Sheet sheet(GetWorksheetXml2010());
  ASSERT_TRUE(sheet.ws);
  CT_worksheet& ws = *sheet.ws;
  // The arguments are column, row, column, row, all 0-based, then 0 to merge or 1 to unmerge: 0,
  // 0, 1, 1 gives "A1:B2". The four calls are made out of schema order on purpose, as "cols" is
  // asked for after "mergeCells" and still has to land before "sheetData".
  EXPECT_EQ(ws.SetMergeCell(0, 0, 1, 1, 0), 1);
  EXPECT_EQ(ws.SetColWidth(2, 14.5), 1);
  EXPECT_EQ(ws.SetRowBreak(10, 0), 1);
  EXPECT_EQ(ws.SetColBreak(4, 0), 1);
  EXPECT_EQ(sheet.Children(),
            (std::vector<std::string>{"dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "mergeCells",
                                      "phoneticPr", "pageMargins", "rowBreaks", "colBreaks"}));
  CXmlDocument out;
  pugi::xml_node root = sheet.Written(out);
  ASSERT_TRUE(root);
  // Column ranges are 1-based in the file, so column 2 is written as min="3".
  EXPECT_STREQ(root.child("cols").child("col").attribute("min").value(), "3");
  EXPECT_STREQ(root.child("cols").child("col").attribute("width").value(), "14.5");
  EXPECT_STREQ(root.child("cols").child("col").attribute("customWidth").value(), "1");
  EXPECT_STREQ(root.child("mergeCells").attribute("count").value(), "1");
  EXPECT_STREQ(root.child("mergeCells").child("mergeCell").attribute("ref").value(), "A1:B2");
  for (const char* name : {"rowBreaks", "colBreaks"}) {
    EXPECT_STREQ(root.child(name).attribute("count").value(), "1") << name;
    EXPECT_STREQ(root.child(name).attribute("manualBreakCount").value(), "1") << name;
  }
  // Break positions are written as given, without the shift that columns get: 10 stays "10". The
  // "max" of a row break is the last 0-based column, 16383, and that of a column break the last
  // 0-based row, 1048575.
  EXPECT_STREQ(root.child("rowBreaks").child("brk").attribute("id").value(), "10");
  EXPECT_STREQ(root.child("rowBreaks").child("brk").attribute("max").value(), "16383");
  EXPECT_STREQ(root.child("colBreaks").child("brk").attribute("id").value(), "4");
  EXPECT_STREQ(root.child("colBreaks").child("brk").attribute("max").value(), "1048575");
}

TEST(WorksheetOps, ColumnBreakAloneLeavesAnUnwrittenRowList) {
  Sheet sheet(WithChildren("<sheetData/><pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" header=\"0\" "
                           "footer=\"0\"/><ignoredErrors/>"));
  CT_worksheet& ws = *sheet.ws;
  EXPECT_EQ(ws.SetColBreak(3, 0), 1);
  ASSERT_NE(ws.m_pRowBreaks, nullptr);
  // Setting only a column break creates the row list as well, with no entries. It holds a slot
  // before "colBreaks", but the writer leaves it out, as the check on the written root shows.
  EXPECT_EQ(ws.m_pRowBreaks->GetMainChildCount(), 0);
  EXPECT_EQ(sheet.Children(),
            (std::vector<std::string>{"sheetData", "pageMargins", "rowBreaks", "colBreaks", "ignoredErrors"}));
  CXmlDocument out;
  pugi::xml_node root = sheet.Written(out);
  EXPECT_FALSE(root.child("rowBreaks"));
  EXPECT_STREQ(root.child("colBreaks").attribute("count").value(), "1");
  // A refused break keeps the list it created; a second call reuses it.
  Sheet other(WithChildren("<sheetData/>"));
  // Position 0 cannot take a break, so the answer is 0, yet the list is created before the
  // position is refused.
  EXPECT_EQ(other.ws->SetRowBreak(0, 0), 0);
  CT_colBreaks* created = other.ws->m_pRowBreaks;
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(other.ws->SetRowBreak(7, 0), 1);
  EXPECT_EQ(other.ws->m_pRowBreaks, created);
  EXPECT_EQ(other.Children(), (std::vector<std::string>{"sheetData", "rowBreaks"}));
}

TEST(WorksheetOps, BreakAndMergeAnswersComeThroughTheWorksheet) {
  Sheet sheet(WithChildren("<sheetData/>"));
  CT_worksheet& ws = *sheet.ws;
  struct Step {
    const char* what;
    int32_t result;
    int32_t (*run)(CT_worksheet&);
  };
  // The steps run in order on one worksheet and build on each other: "row break again" is refused
  // only because an earlier step set that break, and the overlap steps need A1:B2 and A4:D4 to be
  // there. Moving or removing a step changes the answers of later ones and the counts checked
  // after the loop.
  const Step steps[] = {
      {"row break at 0", 0, [](CT_worksheet& w) { return w.SetRowBreak(0, 0); }},
      {"row break at last row", 1, [](CT_worksheet& w) { return w.SetRowBreak(1048575, 0); }},
      {"row break past last row", 0, [](CT_worksheet& w) { return w.SetRowBreak(1048576, 0); }},
      {"row break again", 0, [](CT_worksheet& w) { return w.SetRowBreak(1048575, 0); }},
      {"column break at last column", 1, [](CT_worksheet& w) { return w.SetColBreak(16383, 0); }},
      {"column break past last column", 0, [](CT_worksheet& w) { return w.SetColBreak(16384, 0); }},
      {"column break", 1, [](CT_worksheet& w) { return w.SetColBreak(2, 0); }},
      {"remove absent column break", 0, [](CT_worksheet& w) { return w.SetColBreak(5, 1); }},
      {"remove column break", 1, [](CT_worksheet& w) { return w.SetColBreak(2, 1); }},
      {"remove negative", 0, [](CT_worksheet& w) { return w.SetRowBreak(-1, 1); }},
      {"merge A1:B2", 1, [](CT_worksheet& w) { return w.SetMergeCell(0, 0, 1, 1, 0); }},
      {"merge B2:C3 overlaps", 0, [](CT_worksheet& w) { return w.SetMergeCell(1, 1, 2, 2, 0); }},
      {"merge A4:D4", 1, [](CT_worksheet& w) { return w.SetMergeCell(3, 3, 0, 3, 0); }},  // corners swapped
      {"merge B3:B5 crosses", 0, [](CT_worksheet& w) { return w.SetMergeCell(1, 2, 1, 4, 0); }},
      {"merge one cell", 0, [](CT_worksheet& w) { return w.SetMergeCell(5, 5, 5, 5, 0); }},
      {"merge past last column", 0, [](CT_worksheet& w) { return w.SetMergeCell(16383, 0, 16384, 1, 0); }},
      {"merge at the sheet's corner", 1,
       [](CT_worksheet& w) { return w.SetMergeCell(16382, 1048574, 16383, 1048575, 0); }},
  };
  for (const Step& s : steps) EXPECT_EQ(s.run(ws), s.result) << s.what;
  ASSERT_NE(ws.m_pColBreaks, nullptr);
  // Of the two column breaks added, 16383 and 2, the second was removed again, which leaves one.
  EXPECT_EQ(ws.m_pColBreaks->GetMainChildCount(), 1);
  EXPECT_EQ(ws.m_pRowBreaks->GetMainChildCount(), 1);
  std::vector<std::string> refs;
  for (int32_t i = 0; i < ws.m_pMergeCells->GetMainChildCount(); ++i)
    refs.push_back(*static_cast<CT_mergeCell*>(ws.m_pMergeCells->GetMainChild(i))->m_strRef);
  // Only the accepted merges are listed, in the order they were made. Swapped corners come out
  // sorted, so columns 3 to 0 of row 3 give "A4:D4", and the last one shows the limits: column
  // 16383 is XFD and row 1048575 is written as 1048576.
  EXPECT_EQ(refs, (std::vector<std::string>{"A1:B2", "A4:D4", "XFC1048575:XFD1048576"}));

  // Unmerging over a block removes every range it touches; position 0
  // clears a break list.
  EXPECT_EQ(ws.SetMergeCell(1, 1, 0, 3, 1), 1);
  // The block spans columns 0 to 1 and rows 1 to 3, that is A2:B4. It meets A1:B2 in row 2 and
  // A4:D4 in row 4, so both go and only the range at the sheet's corner is left.
  EXPECT_EQ(ws.m_pMergeCells->GetMainChildCount(), 1);
  EXPECT_EQ(ws.SetRowBreak(0, 1), 1);
  EXPECT_EQ(ws.m_pRowBreaks->GetMainChildCount(), 0);
  CXmlDocument out;
  pugi::xml_node root = sheet.Written(out);
  EXPECT_FALSE(root.child("rowBreaks"));
  EXPECT_STREQ(root.child("colBreaks").attribute("count").value(), "1");
  EXPECT_STREQ(root.child("mergeCells").attribute("count").value(), "1");
}

TEST(WorksheetOps, ColumnGettersWithoutAListCreateNothing) {
  Sheet sheet(WithChildren("<sheetData/>"));
  CT_worksheet& ws = *sheet.ws;
  // A value no getter would produce here, so that finding it unchanged proves the output was not
  // touched.
  double width = 7.25;
  EXPECT_EQ(ws.GetCol(0), nullptr);
  EXPECT_EQ(ws.GetColWidth(0, width), 0);
  EXPECT_EQ(width, 7.25);
  EXPECT_EQ(ws.GetColXfNo(0), -1);
  // Refused widths create nothing either.
  const struct {
    int32_t column;
    double width;
  } refused[] = {{16384, 10.0}, {-1, 10.0}, {3, -0.5}, {3, std::nan("")},
                 {3, std::numeric_limits<double>::infinity()}};
  // Widths are checked before the list is created, unlike breaks, where a refused position leaves
  // an empty list behind. Column 16384 is one past the last, 16383.
  for (const auto& r : refused) EXPECT_EQ(ws.SetColWidth(r.column, r.width), 0) << r.column << " " << r.width;
  EXPECT_EQ(ws.m_pCols, nullptr);
  EXPECT_EQ(sheet.Children(), (std::vector<std::string>{"sheetData"}));
  EXPECT_FALSE(ws.IsModified());
}

TEST(WorksheetOps, ColumnRangesReadAndSetThroughTheWorksheet) {
  Sheet sheet(WithChildren(
      "<cols><col min=\"1\" max=\"1\" width=\"9\" hidden=\"0\"/><col min=\"2\" max=\"2\" width=\"11.5\"/>"
      "<col min=\"3\" max=\"3\" style=\"12\"/><col min=\"4\" max=\"9\" width=\"20\" style=\"3\" hidden=\"1\" "
      "outlineLevel=\"1\"/></cols><sheetData/>"));
  CT_worksheet& ws = *sheet.ws;
  // Columns are 0-based here and 1-based in the XML above, so column 8 is the end of the range
  // min="4" max="9". Where hasWidth is 0 the width given is not compared.
  const struct {
    int32_t column;
    int32_t hasWidth;
    double width;
    int32_t style;
  } reads[] = {
      {0, 1, 0.0, -1},    // any "hidden" reads as width 0
      {1, 1, 11.5, -1},   // no "style"
      {2, 0, 0.0, 12},    // no "width"
      {8, 1, 0.0, 3},     // the last column of a range
      {9, 0, 0.0, -1},    // no range
  };
  for (const auto& r : reads) {
    double width = -1.0;
    EXPECT_EQ(ws.GetColWidth(r.column, width), r.hasWidth) << r.column;
    if (r.hasWidth) {
      EXPECT_EQ(width, r.width) << r.column;
    }
    EXPECT_EQ(ws.GetColXfNo(r.column), r.style) << r.column;
  }
  ASSERT_NE(ws.GetCol(5), nullptr);
  // Any column inside a range finds the whole range: column 5 gives the one that starts at 3.
  EXPECT_EQ(ws.GetCol(5)->m_nFirstCol, 3);

  // A width inside a range splits it; the column keeps the range's style,
  // hidden state and outline level.
  EXPECT_EQ(ws.SetColWidth(5, 30.0), 1);
  // The range 3-8 is cut into 3-4, 5-5 and 6-8, and only the middle piece takes the new width.
  EXPECT_EQ(Ranges(ws), (std::vector<std::string>{"0-0 9 _ hidden", "1-1 11.5 _", "2-2 _ 12", "3-4 20 3 hidden",
                                                  "5-5 30 3 hidden", "6-8 20 3 hidden"}));
  // Ranges does not show the outline level, so it is checked on its own.
  EXPECT_EQ(*ws.GetCol(5)->m_strOutlineLevel, "1");
  EXPECT_EQ(*ws.GetCol(5)->m_strCustomWidth, "1");

  // A key replaces what covered its span; a clear-only key leaves it bare.
  CColumnKey key;
  key.m_nFirstCol = 2;
  key.m_nLastCol = 1;  // swapped
  key.m_nStyle = 4;
  // A negative width means that the key carries none, so the new range has a style but no "width"
  // attribute.
  key.m_dblWidth = -1.0;
  CT_col* col = ws.SetCol(key);
  ASSERT_NE(col, nullptr);
  // The swapped ends 2 and 1 are put in order and written 1-based, as "2" and "3".
  EXPECT_EQ(*col->m_strMin, "2");
  EXPECT_EQ(*col->m_strMax, "3");
  EXPECT_FALSE(col->m_strWidth);
  EXPECT_EQ(ws.GetColXfNo(1), 4);
  CColumnKey clear;
  clear.m_nFirstCol = 4;
  clear.m_nLastCol = 6;
  clear.m_nClearOnly = 1;
  // Nothing is put in place of the cleared span, so there is no range to return.
  EXPECT_EQ(ws.SetCol(clear), nullptr);
  // Clearing columns 4 to 6 shortens 3-4 to 3-3, removes 5-5 and cuts 6-8 down to 7-8. The key
  // before it replaced 1-1 and 2-2 by one range, whose old width 11.5 and old style 12 are gone.
  EXPECT_EQ(Ranges(ws), (std::vector<std::string>{"0-0 9 _ hidden", "1-2 _ 4", "3-3 20 3 hidden", "7-8 20 3 hidden"}));

  // A sheet without a list gets one from SetCol.
  Sheet bare(WithChildren("<sheetData/>"));
  CColumnKey widthKey;
  widthKey.m_nFirstCol = widthKey.m_nLastCol = 16383;
  widthKey.m_dblWidth = 8.0;
  ASSERT_NE(bare.ws->SetCol(widthKey), nullptr);
  EXPECT_EQ(bare.Children(), (std::vector<std::string>{"cols", "sheetData"}));
  double width = 0.0;
  EXPECT_EQ(bare.ws->GetColWidth(16383, width), 1);
  EXPECT_EQ(width, 8.0);
}

}  // namespace
}  // namespace Tabulo
