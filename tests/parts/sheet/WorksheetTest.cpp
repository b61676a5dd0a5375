// The worksheet root: every worksheet part of the fixtures read whole and
// written back through both paths, the typed reading of carried children,
// and the placing of new children by the schema order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/DirectTextWriter.h"
#include "framework/TempFile.h"
#include "framework/XmlDomPugi.h"
#include "package/PartTemplates.h"
#include "package/XlsxZip.h"
#include "parts/sheet/Worksheet.h"
#include "support/XmlCanon.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

// A worksheet part read into CT_worksheet, from its document alone or with
// its text giving the sheet data.
struct WorksheetPart {
  CXmlDocument doc;
  DOMPARAM_t param;
  CXmlsEntry entry;  // owns the reader and so the text writer's file
  // Declared last and so destroyed first, before the document and the reader it was built from.
  std::unique_ptr<CT_worksheet> ws;

  // On false ws is left null and the write methods must not be called. With fromText the same XML
  // is given twice: the document supplies the worksheet's children and the reader's text the sheet
  // data.
  bool Load(const std::string& xml, bool fromText) {
    if (doc.Parse(xml) != 0) return false;
    param = MakeDomParam(&doc);
    // The text has to be in the reader before the worksheet is built, because the constructor is
    // what reads the sheet data from it.
    if (fromText && !entry.GetXmlReader().SetText(xml)) return false;
    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    ws = std::make_unique<CT_worksheet>(&node, nullptr, fromText ? &entry.GetXmlReader() : nullptr);
    return true;
  }
  // Written through the document; "" when the writer failed.
  std::string WriteDocument() {
    if (ws->SetElementData(&param, nullptr) != 1) return {};
    return doc.Serialize();
  }
  // Written as text; "" when the writer failed.
  std::string WriteText() {
    // There are two ways to end with no text: the save fails, or it succeeds without making a
    // file, which is what happens for a worksheet that was not modified. Callers have to call
    // SetModify or a setter first.
    if (ws->SaveXml(entry, entry.GetXmlReader()) != 1 || !entry.GetXmlReader().GetTemporaryFile()) return {};
    return TabuloTest::ReadFileBytes(entry.GetXmlReader().GetTemporaryFile()->GetPath());
  }
  // The names of the worksheet's children, in order.
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < ws->GetChildSlotCount(); ++i) names.push_back(ws->GetSlotElement(i)->GetName());
    return names;
  }
};

// Row spans are recomputed from the cells by the text writer; a carriage
// return may come back as "_x000D_" (text writer) or "&#13;" (document
// writer): both spellings are brought to one before comparing.
std::string Normalized(const std::string& xml) {
  return TabuloTest::WithoutAttributesCrAsReference(xml, {"spans"});
}

bool IsWorksheetPart(const std::string& name) {
  // Accepts "xl/worksheets/sheet1.xml" and turns down whatever lies in the folder's "_rels"
  // directory.
  return name.rfind("xl/worksheets/", 0) == 0 && name.ends_with(".xml") && name.find("/_rels/") == std::string::npos;
}

TEST(Worksheet, EveryFixtureWorksheetRoundTripsWholeThroughBothPaths) {
  int failures = 0;
  size_t parts = 0;
  for (const auto& [package, e] : TabuloTest::FixtureParts(IsWorksheetPart)) {
    ++parts;
    for (bool fromText : {false, true}) {
      WorksheetPart part;
      // Each path gets a newly loaded part, so nothing the first writer does to the document can
      // reach the second.
      ASSERT_TRUE(part.Load(e.data, fromText)) << package << " " << e.name;
      // Needed because an unmodified worksheet writes nothing: the document would come back
      // untouched and the comparison would prove nothing about the writer.
      part.ws->SetModify();
      const std::string written = fromText ? part.WriteText() : part.WriteDocument();
      std::string difference =
          written.empty() ? "write failed" : TabuloTest::XmlDifference(Normalized(e.data), Normalized(written));
      // The count goes up for every difference, but only the first ten are reported in full, so
      // that a general fault does not flood the log. The check after the loop still fails on any
      // of them.
      if (!difference.empty() && ++failures <= 10)
        ADD_FAILURE() << package << " " << e.name << (fromText ? " (text)" : " (document)") << ": " << difference;
    }
  }
  EXPECT_EQ(failures, 0);
  // A floor on the number of parts, so that an empty or missing fixture folder cannot pass as a
  // success.
  EXPECT_GT(parts, 300u);
}

TEST(Worksheet, UnmodifiedWorksheetWritesNothing) {
  WorksheetPart part;
  const std::string xml = std::string(GetWorksheetXml2010());
  ASSERT_TRUE(part.Load(xml, true));
  const std::string before = part.doc.Serialize();
  // Both writers answer 1 here: having nothing to write counts as success. What shows that nothing
  // was done is the unchanged document and, for the text path, the missing temporary file.
  EXPECT_EQ(part.ws->SetElementData(&part.param, nullptr), 1);
  EXPECT_EQ(part.doc.Serialize(), before);
  EXPECT_EQ(part.ws->SaveXml(part.entry, part.entry.GetXmlReader()), 1);
  EXPECT_EQ(part.entry.GetXmlReader().GetTemporaryFile(), nullptr);
}

// "mc" and "alt" are bound to the same namespace. An element written with either prefix is
// therefore the same element, which lets a test check that typing does not depend on the usual
// prefix.
constexpr const char* kNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" "
    "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\" "
    "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:alt=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

std::string Sheet(const std::string& children) { return std::string("<worksheet ") + kNs + ">" + children + "</worksheet>"; }

// Carried children of every kind: typed where the library reads them, and
// the whole part written back unchanged through both paths.
TEST(Worksheet, CarriedChildrenAreTypedAndKeptWhole) {
  // Several elements appear more than once, to show which one a typed member ends up pointing to.
  // The markers of the control hold odd values on purpose: a missing row offset, a negative
  // column, an offset too large for 32 bits and a row that is not a number.
  const std::string xml = Sheet(
      "<dimension ref=\"A1:C8\"/><sheetData><row r=\"8\"><c r=\"C8\"><v>1</v></c></row></sheetData>"
      "<sheetProtection algorithmName=\"SHA-512\" sheet=\"1\" objects=\"1\" spinCount=\"100000\"/>"
      "<autoFilter ref=\"A1:C8\"><filterColumn colId=\"1\"><filters blank=\"1\"><filter val=\"a\"/>"
      "<filter val=\"b\"/><dateGroupItem year=\"2020\" dateTimeGrouping=\"year\"/></filters></filterColumn>"
      "</autoFilter>"
      "<conditionalFormatting sqref=\"C8\"><cfRule type=\"expression\" priority=\"1\"><formula>C8&gt;1</formula>"
      "</cfRule><cfRule type=\"expression\" priority=\"2\"><formula>C8&lt;0</formula></cfRule></conditionalFormatting>"
      "<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" operator=\"equal\" priority=\"3\">"
      "<formula>1</formula></cfRule></conditionalFormatting>"
      "<conditionalFormatting sqref=\"B1\"><cfRule type=\"top10\" rank=\"3\" priority=\"4\"/></conditionalFormatting>"
      "<dataValidations count=\"1\"><dataValidation type=\"list\" allowBlank=\"1\" sqref=\"C8\">"
      "<formula1>\"a,b\"</formula1></dataValidation></dataValidations>"
      "<hyperlinks><hyperlink ref=\"C8\" r:id=\"rId1\" tooltip=\"t\"/></hyperlinks>"
      "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\" max=\"16383\" man=\"1\"/></rowBreaks>"
      "<drawing r:id=\"rId2\"/><legacyDrawing r:id=\"rId3\"/>"
      "<alt:AlternateContent><alt:Choice Requires=\"x14\"><controls><mc:AlternateContent><mc:Choice "
      "Requires=\"x14\"><control shapeId=\"1025\" r:id=\"rId4\" name=\"Button 1\"><controlPr defaultSize=\"0\">"
      "<anchor><from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>5</xdr:row></from>"
      "<to><xdr:col>-7</xdr:col><xdr:colOff>99999999999</xdr:colOff><xdr:row>x</xdr:row><xdr:rowOff>12</xdr:rowOff>"
      "</to></anchor></controlPr></control></mc:Choice></mc:AlternateContent></controls></alt:Choice>"
      "</alt:AlternateContent><alternatecontent/>"
      "<extLst><ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\"><x14:sparklineGroups>"
      "<x14:sparklineGroup displayEmptyCellsAs=\"gap\"><x14:colorSeries rgb=\"FF376092\"/><x14:sparklines>"
      "<x14:sparkline><f>Sheet1!A1:B1</f><xm:sqref>C1</xm:sqref></x14:sparkline></x14:sparklines>"
      "</x14:sparklineGroup></x14:sparklineGroups></ext>"
      "<ext uri=\"{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}\"><x14:dataValidations count=\"1\">"
      "<x14:dataValidation type=\"list\"><x14:formula1><xm:f>Sheet2!$A$1:$A$3</xm:f></x14:formula1>"
      "<xm:sqref>D1</xm:sqref></x14:dataValidation></x14:dataValidations></ext>"
      "<ext uri=\"{78C0D931-6437-407d-A8EE-F0AAD7539E65}\"><x14:conditionalFormattings/></ext></extLst>");
  // The typed reading must be the same whether the sheet data comes from the document or from the
  // text, so every check runs for both.
  for (bool fromText : {false, true}) {
    WorksheetPart part;
    ASSERT_TRUE(part.Load(xml, fromText));
    CT_worksheet& ws = *part.ws;
    ASSERT_TRUE(ws.m_pSheetData && ws.m_pDimension && ws.m_pPageMargins && ws.m_pDrawing);
    EXPECT_EQ(ws.m_pSheetData->GetRowCount(), 1);
    EXPECT_EQ(ws.m_pDrawing->m_strRId, "rId2");
    ASSERT_TRUE(ws.m_pSheetProtection);
    EXPECT_EQ(ws.m_pSheetProtection->m_strSheet, "1");
    // The last of three conditional formats, its rules and formula texts.
    ASSERT_TRUE(ws.m_pConditionalFormatting);
    // With repeated elements the member points to the last one, whereas FindChildSlot finds the
    // first. That is slot 4 here, after "dimension", "sheetData", "sheetProtection" and
    // "autoFilter".
    EXPECT_EQ(ws.m_pConditionalFormatting->FindAttribute("sqref")->strValue, "B1");
    EXPECT_EQ(ws.FindChildSlot("conditionalFormatting"), 4);
    auto* firstCf = static_cast<CT_conditionalFormatting*>(ws.GetSlotElement(4));
    ASSERT_TRUE(firstCf->m_pRule && firstCf->m_pRule->m_pFormula);
    // The last rule wins within a format too, so this is the second formula, and its "&lt;" has
    // been turned into "<".
    EXPECT_EQ(firstCf->m_pRule->m_pFormula->GetText(), "C8<0");
    ASSERT_TRUE(ws.m_pAutoFilter && ws.m_pAutoFilter->m_pFilterColumn && ws.m_pAutoFilter->m_pFilterColumn->m_pFilters);
    // The second of the two "filter" entries, again the last one; the "dateGroupItem" after it
    // does not take its place.
    EXPECT_EQ(ws.m_pAutoFilter->m_pFilterColumn->m_pFilters->m_pFilter->m_strVal, "b");
    ASSERT_TRUE(ws.m_pDataValidations);
    ASSERT_EQ(ws.m_pDataValidations->GetDataValidationCount(), 1);
    // The quotation marks belong to the formula and are kept in its text.
    EXPECT_EQ(ws.m_pDataValidations->GetDataValidation(0)->m_pFormula1->GetText(), "\"a,b\"");
    ASSERT_TRUE(ws.m_pHyperlinks);
    EXPECT_EQ(ws.m_pHyperlinks->GetHyperlink(0)->m_strRef, "C8");
    ASSERT_TRUE(ws.m_pRowBreaks);
    EXPECT_EQ(ws.m_pRowBreaks->m_nRowBreaks, 1);
    // Alternate content under another prefix is typed; a name differing in
    // case is generic.
    ASSERT_TRUE(ws.m_pAlternateContent);
    EXPECT_EQ(ws.m_pAlternateContent->GetName(), "alt:AlternateContent");
    EXPECT_EQ(ws.FindChildSlot("alternatecontent") >= 0 &&
                  dynamic_cast<CT_AlternateContent*>(ws.GetSlotElement(ws.FindChildSlot("alternatecontent"))),
              false);
    // The control's markers inside two levels of alternate content.
    CXlsxBase* choice = ws.m_pAlternateContent->GetSlotElement(0);
    // From the outer Choice down through "controls" and the inner AlternateContent to the inner
    // Choice. The next line goes on through "control" and "controlPr" to "anchor".
    CXlsxBase* inner = choice->GetSlotElement(0)->GetSlotElement(0)->GetSlotElement(0);
    CXlsxBase* anchor = inner->GetSlotElement(0)->GetSlotElement(0)->GetSlotElement(0);
    auto* holder = dynamic_cast<CT_AlternateContentBase*>(anchor);
    ASSERT_TRUE(holder && holder->m_pFrom && holder->m_pTo) << anchor->GetName();
    // The "from" marker has no "rowOff", and the missing value reads as 0.
    EXPECT_EQ((std::vector<int32_t>{holder->m_pFrom->m_nCol, holder->m_pFrom->m_nColOff, holder->m_pFrom->m_nRow,
                                    holder->m_pFrom->m_nRowOff}),
              (std::vector<int32_t>{3, 0, 5, 0}));
    // A negative column is kept as it is, 99999999999 is held at the largest 32-bit value,
    // 2147483647, and "x" reads as 0. The original texts are still expected back unchanged when
    // the part is written below.
    EXPECT_EQ((std::vector<int32_t>{holder->m_pTo->m_nCol, holder->m_pTo->m_nColOff, holder->m_pTo->m_nRow,
                                    holder->m_pTo->m_nRowOff}),
              (std::vector<int32_t>{-7, 2147483647, 0, 12}));
    // The extension list: sparklines with an unprefixed formula, the
    // extension data validation with its texts, the third ext generic.
    ASSERT_TRUE(ws.m_pExtLst && ws.m_pExtLst->m_pExt);
    EXPECT_EQ(ws.m_pExtLst->GetChildSlotCount(), 3);
    auto* sparkExt = static_cast<CT_SHEET_ext*>(ws.m_pExtLst->GetSlotElement(0));
    ASSERT_TRUE(sparkExt->m_pSparklineGroups);
    auto* group = static_cast<CT_sparklineGroup*>(sparkExt->m_pSparklineGroups->GetMainChild(0));
    ASSERT_TRUE(group && group->m_pSparklines);
    auto* sparkline = static_cast<CT_sparkline*>(group->m_pSparklines->GetMainChild(0));
    ASSERT_TRUE(sparkline && sparkline->m_pF && sparkline->m_pSqref);
    // The formula is found although its "f" has no prefix, while the "sqref" beside it is written
    // as "xm:sqref".
    EXPECT_EQ(sparkline->m_pF->GetText(), "Sheet1!A1:B1");
    EXPECT_EQ(sparkline->m_pSqref->GetText(), "C1");
    auto* dvExt = static_cast<CT_SHEET_ext*>(ws.m_pExtLst->GetSlotElement(1));
    ASSERT_TRUE(dvExt->m_pDataValidations);
    CT_dataValidation* dv = dvExt->m_pDataValidations->GetDataValidation(0);
    ASSERT_TRUE(dv && dv->m_pFormula1 && dv->m_pFormula1->m_pF && dv->m_pSqref);
    EXPECT_EQ(dv->m_pFormula1->m_pF->GetText(), "Sheet2!$A$1:$A$3");
    EXPECT_EQ(dv->m_pSqref->GetText(), "D1");
    // m_pExt is the last of the three extensions, and that one holds conditional formats, so it
    // has no sparkline groups. The sparklines are reached through slot 0 instead.
    EXPECT_EQ(ws.m_pExtLst->m_pExt->m_pSparklineGroups, nullptr);

    ws.SetModify();
    const std::string written = fromText ? part.WriteText() : part.WriteDocument();
    // Only the written side is normalized: the source has neither row spans nor carriage returns,
    // but the text writer adds spans of its own to the row.
    EXPECT_EQ(TabuloTest::XmlDifference(xml, Normalized(written)), "") << (fromText ? "text" : "document");
  }
}

// Alternate content nested deeper than the holders go is kept whole as
// generic copies.
TEST(Worksheet, DeeplyNestedAlternateContentIsCappedAndKept) {
  std::string nested;
  // Chosen to be far more than the typed holders go down, so that the cap is reached and most
  // levels have to be kept as generic copies.
  const int levels = 200;
  for (int i = 0; i < levels; ++i) nested += "<mc:Choice Requires=\"x14\">";
  nested += "<xdr:col>1</xdr:col>";
  for (int i = 0; i < levels; ++i) nested += "</mc:Choice>";
  const std::string xml = Sheet("<sheetData/><mc:AlternateContent>" + nested + "</mc:AlternateContent>");
  WorksheetPart part;
  ASSERT_TRUE(part.Load(xml, false));
  int holders = 0;
  CXlsxBase* element = part.ws->m_pAlternateContent;
  // Follows the first child at each level until one has no children. The outer AlternateContent is
  // where the walk starts and is not counted itself; only typed holders below it are.
  while (element && element->GetChildSlotCount() > 0) {
    element = element->GetSlotElement(0);
    if (dynamic_cast<CT_AlternateContentBase*>(element)) ++holders;
  }
  // Typing stops at exactly this depth, while the comparison at the end shows that the levels
  // beyond it are still written.
  EXPECT_EQ(holders, CT_AlternateContentBase::kMaxAlternateContentDepth);
  part.ws->SetModify();
  EXPECT_EQ(TabuloTest::XmlDifference(xml, part.WriteDocument()), "");
}

// Builds the entries the column, merge and break operations would add.
void AddListEntries(CT_worksheet& ws) {
  auto merge = std::make_unique<CT_mergeCell>();
  SetBoundAttribute(*merge, "ref", merge->m_strRef, std::string("B2:C3"));
  // The index -1 puts the entry at the end of the list.
  ws.EnsureMergeCells()->InsertMainChild(std::move(merge), -1);
  ws.m_pMergeCells->SetModify();
  // The entries are made through the Ensure methods and not through the setters, so the numbers
  // beside the texts are not filled in. Nothing here compares them, as each list gets just one
  // entry. Neither "count" is set either: the writer has to supply it.
  for (auto [breaks, id, max] : {std::tuple{ws.EnsureRowBreaks(), "10", "16383"}, {ws.EnsureColBreaks(), "3", "1048575"}}) {
    auto brk = std::make_unique<CT_brk>();
    SetBoundAttribute(*brk, "id", brk->m_strId, std::string(id));
    SetBoundAttribute(*brk, "max", brk->m_strMax, std::string(max));
    SetBoundAttribute(*brk, "man", brk->m_strMan, std::string("1"));
    breaks->InsertMainChild(std::move(brk), -1);
    breaks->SetModify();
  }
  auto col = std::make_unique<CT_col>();
  // Each tuple pairs an attribute name with the member bound to it and the text that both receive.
  for (auto [name, member, value] : {std::tuple{"min", &col->m_strMin, "2"}, {"max", &col->m_strMax, "2"},
                                     {"width", &col->m_strWidth, "25.5"}, {"customWidth", &col->m_strCustomWidth, "1"}})
    SetBoundAttribute(*col, name, *member, std::string(value));
  // Asked for last although "cols" belongs before "sheetData", so its place has to come from the
  // schema order and not from the order of the calls.
  ws.EnsureCols()->InsertMainChild(std::move(col), -1);
}

// Every setting the page and list operations make.
void ApplyAllSettings(CT_worksheet& ws) {
  ws.SetPageMargins(0.5, 0.6, 1.25, 1.5, 0.2, 0.25);
  ws.SetPageSetup(8, 75, 0, 1);
  ws.SetPrintOptions(3);
  ws.SetHeaderFooterMode(3);
  // Texts are set for modes 2, 1 and 0, footer before header, which is the reverse of the order in
  // the file. The writers have to sort them.
  for (int32_t mode = 2; mode >= 0; --mode) {
    ws.SetHeaderFooter("&CFooter " + std::to_string(mode), 1, mode);
    ws.SetHeaderFooter("&CHeader " + std::to_string(mode), 0, mode);
  }
  // Set before the merged range and the breaks, although "drawing" comes after all of them in the
  // sheet.
  ws.SetDrawing("rId99");
  AddListEntries(ws);
}

// The children a worksheet starts with, and the names of all its children, in order, after every
// setting has been made.
struct PlacingCase {
  const char* children;
  std::vector<std::string> expected;
};

TEST(Worksheet, NewChildrenFollowTheSchemaOrder) {
  const std::vector<PlacingCase> cases = {
      // Nothing but sheet data.
      {"<sheetData/>",
       {"cols", "sheetData", "mergeCells", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks",
        "colBreaks", "drawing"}},
      // The children that the per-setter rules of old put things after.
      {"<sheetViews/><sheetData/><conditionalFormatting sqref=\"A1\"/><hyperlinks><hyperlink ref=\"A1\"/></hyperlinks>"
       "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
       "<legacyDrawing r:id=\"rId1\"/><tableParts count=\"1\"><tablePart r:id=\"rId2\"/></tableParts><extLst/>",
       {"sheetViews", "cols", "sheetData", "mergeCells", "conditionalFormatting", "hyperlinks", "printOptions",
        "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "drawing", "legacyDrawing",
        "tableParts", "extLst"}},
      // Unknown extension children are passed over (what follows them is
      // placed after them); alternate content counts as controls.
      {"<sheetPr/><dimension ref=\"A1\"/><sheetData/><x14ac:foo xmlns:x14ac=\"urn:x\"/><ignoredErrors/>"
       "<mc:AlternateContent/><tableParts count=\"0\"/>",
       {"sheetPr", "dimension", "cols", "sheetData", "x14ac:foo", "mergeCells", "printOptions", "pageMargins",
        "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "ignoredErrors", "drawing", "mc:AlternateContent",
        "tableParts"}},
  };
  for (const PlacingCase& c : cases) {
    for (bool fromText : {false, true}) {
      WorksheetPart part;
      ASSERT_TRUE(part.Load(Sheet(c.children), fromText));
      // A child that is already there is reused and not added again: in the second case
      // "pageMargins" is given in the XML and still appears once in the expected names.
      ApplyAllSettings(*part.ws);
      EXPECT_EQ(part.Children(), c.expected) << c.children;
      EXPECT_TRUE(part.ws->IsModified());
      // Both writers put them into the file in that order, counts refreshed
      // and the header and footer children sorted.
      const std::string written = fromText ? part.WriteText() : part.WriteDocument();
      CXmlDocument out;
      // The written XML is parsed again, so the names compared next come from the file's content
      // and not from the worksheet in memory.
      ASSERT_EQ(out.Parse(written), 0);
      std::vector<std::string> names;
      for (pugi::xml_node n : ToPugi(out.DocumentElement()).children()) names.push_back(n.name());
      EXPECT_EQ(names, c.expected) << c.children;
      pugi::xml_node root = ToPugi(out.DocumentElement());
      // Neither count was set by the test, so "1" shows that the writer worked it out from the
      // list. "manualBreakCount" is 1 as well because the one break carries man="1".
      EXPECT_STREQ(root.child("rowBreaks").attribute("count").value(), "1");
      EXPECT_STREQ(root.child("rowBreaks").attribute("manualBreakCount").value(), "1");
      EXPECT_STREQ(root.child("mergeCells").attribute("count").value(), "1");
      EXPECT_STREQ(root.child("drawing").attribute("r:id").value(), "rId99");
      std::vector<std::string> hf;
      for (pugi::xml_node n : root.child("headerFooter").children()) hf.push_back(n.name());
      // Header before footer, and odd, even, first: modes 0, 1 and 2 in that order, though they
      // were set the other way round.
      EXPECT_EQ(hf, (std::vector<std::string>{"oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader",
                                              "firstFooter"}));
    }
  }
}

TEST(Worksheet, PageSettingGettersAndSetters) {
  WorksheetPart part;
  ASSERT_TRUE(part.Load(Sheet("<sheetData/>"), false));
  CT_worksheet& ws = *part.ws;
  // Filled with 9 so that a getter that left an output alone would be noticed; on missing elements
  // every output has to be set to 0.
  double m[6] = {9, 9, 9, 9, 9, 9};
  int32_t paper = 9, scale = 9, orientation = 9, order = 9, center = 9;
  // Missing elements: 0 with every output at 0, nothing created.
  EXPECT_EQ(ws.GetPageMargins(m[0], m[1], m[2], m[3], m[4], m[5]), 0);
  EXPECT_EQ(ws.GetPageSetup(paper, scale, orientation, order), 0);
  EXPECT_EQ(ws.GetPrintOptions(center), 0);
  EXPECT_EQ((std::vector<double>(m, m + 6)), std::vector<double>(6, 0.0));
  EXPECT_EQ((std::vector<int32_t>{paper, scale, orientation, order, center}), std::vector<int32_t>(5, 0));
  // Still only "sheetData": the getters have not created the elements they looked for.
  EXPECT_EQ(ws.GetChildSlotCount(), 1);
  EXPECT_FALSE(ws.IsModified());

  // A negative margin takes its default. Only the first value is given, so 0.5 is stored and the
  // other five read back as 0.7874, 0.98425, 0.98425, 0.3 and 0.3.
  EXPECT_EQ(ws.SetPageMargins(0.5, -1, -1, -1, -1, -1), 1);
  EXPECT_EQ(ws.GetPageMargins(m[0], m[1], m[2], m[3], m[4], m[5]), 1);
  EXPECT_EQ((std::vector<double>(m, m + 6)), (std::vector<double>{0.5, 0.7874, 0.98425, 0.98425, 0.3, 0.3}));
  // All four at -1 give paper 9, scale 100, orientation 2 and order 0. Orientation 2 is written as
  // "portrait", and the default order gets no attribute in the XML checked below.
  EXPECT_EQ(ws.SetPageSetup(-1, -1, -1, -1), 1);
  EXPECT_EQ(ws.GetPageSetup(paper, scale, orientation, order), 1);
  EXPECT_EQ((std::vector<int32_t>{paper, scale, orientation, order}), (std::vector<int32_t>{9, 100, 2, 0}));
  EXPECT_EQ(ws.SetPrintOptions(2), 1);
  EXPECT_EQ(ws.GetPrintOptions(center), 1);
  EXPECT_EQ(center, 2);
  // The modes are 0 to 2, so 3 is refused with 0.
  EXPECT_EQ(ws.SetHeaderFooter("x", 0, 3), 0);
  EXPECT_NE(ws.m_pHeaderFooter, nullptr);  // created before the mode was refused
  // Printer settings: the identifier stored after the page setup exists is
  // written.
  ws.m_pPageSetup->m_strRId = "rId7";
  const std::string written = part.WriteDocument();
  // Compared as one piece of text, so the order of the attributes counts too, with "r:id" last.
  EXPECT_NE(written.find("<pageSetup paperSize=\"9\" scale=\"100\" orientation=\"portrait\" r:id=\"rId7\"/>"),
            std::string::npos)
      << written;
  // The value 2 sets the vertical bit alone, so no attribute for horizontal centring is written.
  EXPECT_NE(written.find("<printOptions verticalCentered=\"1\"/>"), std::string::npos) << written;
}

}  // namespace
}  // namespace Tabulo
