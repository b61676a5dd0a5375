/*
 * Sends whole drawing parts through the parser, the typed tree and the root writer, and compares
 * what comes out with what went in. RewriteDrawing is the common path; it marks the root modified,
 * since an unmodified one would leave the document alone and prove nothing. One test feeds it the
 * drawing parts of the fixture packages and another the constant kHandMade, whose typed members a
 * third test checks in detail, so a change to that constant affects both. The last two tests cover
 * a root that was not modified and a drawing without the usual prefixes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "drawing/Anchors.h"
#include "drawing/Geometry.h"
#include "drawing/Text.h"
#include "drawing/DrawingTestUtil.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

// The root's alternate content, the markers' numbers and a run's text are
// the classes the worksheet and the shared strings use for the same elements.
static_assert(std::is_same_v<decltype(CT_wsDr::m_pAlternateContent), CT_AlternateContent*>);
// These comparisons are made at compile time and need no object: decltype gives the declared type
// of the member.
static_assert(std::is_same_v<decltype(CT_from::m_pCol), CT_COMMON_has_int_only*>);
static_assert(std::is_same_v<decltype(CT_from::m_pRowOff), CT_COMMON_has_int_only*>);
static_assert(std::is_same_v<decltype(CT_r::m_pT), CT_t*>);

// Accepts "xl/drawings/drawing1.xml", but not "xl/drawings/_rels/drawing1.xml.rels", which has a
// further slash, nor "xl/drawings/vmlDrawing1.vml", which has another ending. The comparison is
// case-sensitive.
bool IsDrawingPart(const std::string& name) {
  const std::string prefix = "xl/drawings/";
  // compare() cuts the range to the length of the name, so a name shorter than the prefix simply
  // differs and does not throw.
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.find('/', prefix.size()) != std::string::npos) return false;  // _rels/
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// Reads the part into the typed tree, marks the root modified, writes it back
// through the root writer and answers the serialised document.
std::string RewriteDrawing(const std::string& xml, std::string* error, CT_wsDr** inspect = nullptr,
                           std::unique_ptr<CT_wsDr>* keep = nullptr) {
  // error is written only on failure and is not cleared here, so the caller has to pass in an
  // empty string to be able to tell success by it.
  CXmlDocument doc;
  if (doc.Parse(xml) != 0) {
    *error = "does not parse";
    return std::string();
  }
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  auto root = std::make_unique<CT_wsDr>(&node);
  // Without this the writer would leave the document as parsed, and a comparison with the input
  // would succeed without testing anything.
  root->SetModify();
  DOMPARAM_t param = MakeDomParam(&doc);
  if (root->SetElementData(&param, nullptr) != 1) {
    *error = "write failed";
    return std::string();
  }
  // The plain pointer is good after the return only if the caller also passes keep; otherwise root
  // is deleted when the function ends. It is taken before the move below, which empties root.
  if (inspect) *inspect = root.get();
  // The tree handed out outlives doc and node, which are local. The callers here look at its
  // members and do not write it again.
  if (keep) *keep = std::move(root);
  return doc.Serialize();
}

TEST(DrawingRoundTrip, EveryDrawingPartOfTheFixtures) {
  TabuloTest::FixtureParts walk(IsDrawingPart);
  // Without packages the loop would not run, and the comparisons in it would pass unseen.
  ASSERT_FALSE(walk.Packages().empty());
  size_t parts = 0;
  std::set<int32_t> kinds;
  for (const auto& [package, entry] : walk) {
    std::string error;
    std::unique_ptr<CT_wsDr> root;
    std::string written = RewriteDrawing(entry.data, &error, nullptr, &root);
    // A part that cannot be read or written ends the test, because root is then still null and is
    // used below. A mere difference in the next check is reported and the walk goes on.
    ASSERT_TRUE(error.empty()) << package << " " << entry.name << ": " << error;
    EXPECT_EQ(TabuloTest::XmlDifference(entry.data, written), "") << package << " " << entry.name;
    for (int32_t a = 0; a < root->GetMainChildCount(); ++a) {
      // Goes through the main children of the root, so objects of anchors inside alternate content
      // do not add to the kinds, nor do objects inside groups.
      const CXlsxBase* anchor = root->GetMainChild(a);
      for (int32_t o = 0; o < anchor->GetMainChildCount(); ++o) {
        // The cast picks out the drawing objects; an anchor's client data is a main child too, but
        // not one of them.
        if (auto* object = dynamic_cast<const CXlsxBaseDrw*>(anchor->GetMainChild(o))) kinds.insert(object->m_nKind);
      }
    }
    ++parts;
  }
  // The fixtures hold pictures, charts, and buttons in alternate content.
  EXPECT_GT(parts, 10u);
  EXPECT_TRUE(kinds.count(kDrwKindPicture) && kinds.count(kDrwKindGraphicFrame));
}

// The typed tree of a hand-made drawing: text runs around a line break and a
// field, an absolute anchor and alternate content among the anchors, and a
// group inside a group.
const std::string kHandMade = std::string("<xdr:wsDr") + DrawingTest::kNs + R"(>
<xdr:twoCellAnchor editAs="oneCell">
  <xdr:from><xdr:col extra="kept">3</xdr:col><xdr:colOff>12x</xdr:colOff><xdr:row> -4</xdr:row><xdr:rowOff></xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>99999999999</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="2" name="TextBox 1" descr=""/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr>
    <xdr:spPr><a:xfrm flipH="true"><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm>
      <a:prstGeom prst="rect"><a:avLst><a:gd name="adj1" fmla="val 100"/><a:gd name="adj2" fmla="val 200"/></a:avLst></a:prstGeom>
      <a:noFill foo="1"/><a:ln w="9525"><a:headEnd type="triangle"/><a:tailEnd type="none" w="med"/></a:ln></xdr:spPr>
    <xdr:txBody><a:bodyPr vertOverflow="clip" wrap="square"/><a:lstStyle/>
      <a:p><a:pPr algn="l"/><a:r><a:rPr lang="en-US" sz="1100"/><a:t>before</a:t></a:r><a:br><a:rPr lang="en-US"/></a:br>
        <a:fld id="{1}" type="slidenum"><a:rPr lang="en-US"/><a:t>7</a:t></a:fld><a:r><a:t>after</a:t></a:r><a:endParaRPr lang="en-US"/></a:p>
      <a:p><a:endParaRPr lang="ja-JP"/></a:p>
    </xdr:txBody>
  </xdr:sp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="1" cy="1"/><xdr:clientData/></xdr:absoluteAnchor>
<mc:AlternateContent xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main">
  <mc:Choice Requires="a14"><xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
    <xdr:to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
    <xdr:sp><xdr:nvSpPr><xdr:cNvPr id="9" name="Button 1"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr/></xdr:sp><xdr:clientData/></xdr:twoCellAnchor></mc:Choice>
  <mc:Fallback/>
</mc:AlternateContent>
<xdr:oneCellAnchor>
  <xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:ext cx="5" cy="6"/>
  <xdr:grpSp>
    <xdr:nvGrpSpPr><xdr:cNvPr id="3" name="Group 2"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
    <xdr:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="5" cy="6"/><a:chOff x="0" y="0"/><a:chExt cx="5" cy="6"/></a:xfrm></xdr:grpSpPr>
    <xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="4" name="Group 3"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/>
      <xdr:cxnSp macro=""><xdr:nvCxnSpPr><xdr:cNvPr id="5" name="Line 4"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr/></xdr:cxnSp>
    </xdr:grpSp>
    <xdr:pic><xdr:nvPicPr><xdr:cNvPr id="6" name="Picture 5"/><xdr:cNvPicPr><a:picLocks noChangeAspect="1"/></xdr:cNvPicPr></xdr:nvPicPr>
      <xdr:blipFill><a:blip xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships" rel:embed="rId1" cstate="print"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>
      <xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>
    <xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="7" name="Chart 6"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>
      <xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm>
      <a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rId2"><c:extra/></c:chart></a:graphicData></a:graphic></xdr:graphicFrame>
  </xdr:grpSp>
  <xdr:clientData fPrintsWithSheet="0"/>
</xdr:oneCellAnchor>
</xdr:wsDr>)";

TEST(DrawingRoundTrip, HandMadeDrawingKeepsTextAndOrder) {
  std::string error;
  std::unique_ptr<CT_wsDr> root;
  std::string written = RewriteDrawing(kHandMade, &error, nullptr, &root);
  ASSERT_TRUE(error.empty()) << error;
  // The equivalence check covers content; the searches that follow spell out the order of the
  // pieces that are easiest to misplace, those that sit in slots between main children.
  EXPECT_EQ(TabuloTest::XmlDifference(kHandMade, written), "");
  // The line break and the field stay between the two runs, the absolute
  // anchor and the alternate content between the anchors.
  EXPECT_LT(written.find("before"), written.find("<a:br>"));
  EXPECT_LT(written.find("<a:br>"), written.find("<a:fld"));
  // The 7 is the text of the field, so this puts the second run behind the field and not just
  // behind its opening tag.
  EXPECT_LT(written.find(">7</a:t>"), written.find("after"));
  EXPECT_LT(written.find("absoluteAnchor"), written.find("mc:AlternateContent"));
  EXPECT_LT(written.find("mc:AlternateContent"), written.find("xdr:oneCellAnchor"));
  // An empty but present attribute is written back.
  EXPECT_NE(written.find("descr=\"\""), std::string::npos);

  // Written again from the tree it was read into, it stays the same.
  std::string again = RewriteDrawing(written, &error);
  // Compared with the first input and not with the first output, so a small change made in each
  // pass could not go unnoticed.
  EXPECT_EQ(TabuloTest::XmlDifference(kHandMade, again), "");
}

TEST(DrawingRoundTrip, HandMadeDrawingReadsIntoTypedMembers) {
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(kHandMade), 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CT_wsDr root(&node);

  // Of the four children of the root, the two-cell and the one-cell anchor are main children. The
  // alternate content is reached through its own member.
  ASSERT_EQ(root.GetMainChildCount(), 2);  // the absolute anchor is generic
  ASSERT_NE(root.m_pAlternateContent, nullptr);
  auto* two = dynamic_cast<CT_twoCellAnchor*>(root.GetMainChild(0));
  // One class serves both kinds of anchor; the element name tells them apart, and a one-cell
  // anchor has no m_pTo.
  auto* one = dynamic_cast<CT_twoCellAnchor*>(root.GetMainChild(1));
  ASSERT_TRUE(two && one);
  EXPECT_EQ(one->GetName(), "xdr:oneCellAnchor");
  EXPECT_EQ(two->m_strEditAs, "oneCell");

  // Markers: digits up to the first other character, 0 for none, saturated.
  ASSERT_TRUE(two->m_pFrom && two->m_pTo);
  EXPECT_EQ(two->m_pFrom->m_nCol, 3);
  EXPECT_EQ(two->m_pFrom->m_nColOff, 12);
  // The text is " -4": a leading blank is skipped and the sign is taken.
  EXPECT_EQ(two->m_pFrom->m_nRow, -4);
  // The element is there but empty, which gives 0 and not the -1 of a marker that was never read.
  EXPECT_EQ(two->m_pFrom->m_nRowOff, 0);
  // 99999999999 is beyond the largest 32-bit value, 2147483647, and stops there instead of
  // wrapping around.
  EXPECT_EQ(two->m_pTo->m_nCol, INT32_MAX);
  // The number is derived for use, while the text stays as it was read. That is why "12x" is
  // written back unchanged although m_nColOff is 12.
  EXPECT_EQ(two->m_pFrom->m_pColOff->GetText(), "12x");
  ASSERT_NE(two->m_pFrom->m_pCol->FindAttribute("extra"), nullptr);  // carried, unbound
  EXPECT_EQ(one->m_pTo, nullptr);

  // Shape, its properties and text.
  ASSERT_EQ(two->GetMainChildCount(), 2);
  auto* sp = dynamic_cast<CT_sp*>(two->GetMainChild(0));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(two->GetMainChild(1)->GetName(), "xdr:clientData");
  ASSERT_TRUE(sp->m_pNvSpPr && sp->m_pNvSpPr->m_pCNvPr && sp->m_pNvSpPr->m_pCNvSpPr);
  // The attribute is present with an empty text, and has to stay so in order to be written back.
  EXPECT_EQ(sp->m_pNvSpPr->m_pCNvPr->m_strDescr, "");
  EXPECT_TRUE(DrwFlag(sp->m_pNvSpPr->m_pCNvSpPr->m_strTxBox));
  ASSERT_TRUE(sp->m_pSpPr && sp->m_pSpPr->m_pXfrm && sp->m_pSpPr->m_pXfrm->m_pOff);
  // The file has "true" here and "1" for txBox above; DrwFlag accepts both spellings.
  EXPECT_TRUE(DrwFlag(sp->m_pSpPr->m_pXfrm->m_strFlipH));
  EXPECT_EQ(sp->m_pSpPr->m_pXfrm->m_pExt->m_strCy, "4");
  ASSERT_TRUE(sp->m_pSpPr->m_pPrstGeom && sp->m_pSpPr->m_pPrstGeom->m_pAvLst);
  ASSERT_EQ(sp->m_pSpPr->m_pPrstGeom->m_pAvLst->GetMainChildCount(), 2);
  EXPECT_EQ(static_cast<CT_gd*>(sp->m_pSpPr->m_pPrstGeom->m_pAvLst->GetMainChild(1))->m_strFmla, "val 200");
  EXPECT_NE(sp->m_pSpPr->m_pNoFill, nullptr);
  ASSERT_TRUE(sp->m_pSpPr->m_pLn && sp->m_pSpPr->m_pLn->m_pHeadEnd && sp->m_pSpPr->m_pLn->m_pTailEnd);
  EXPECT_EQ(sp->m_pSpPr->m_pLn->m_pHeadEnd->GetName(), "a:headEnd");
  EXPECT_EQ(sp->m_pSpPr->m_pLn->m_pTailEnd->GetName(), "a:tailEnd");
  EXPECT_EQ(sp->m_pSpPr->m_pLn->m_pTailEnd->m_strW, "med");
  ASSERT_NE(sp->m_pTxBody, nullptr);
  ASSERT_EQ(sp->m_pTxBody->GetMainChildCount(), 2);
  auto* p = static_cast<CT_p*>(sp->m_pTxBody->GetMainChild(0));
  ASSERT_NE(p->m_pPPr, nullptr);
  EXPECT_EQ(p->m_pPPr->m_strAlgn, "l");
  // Runs and end-of-paragraph properties in one list; break and field in slots.
  ASSERT_EQ(p->GetMainChildCount(), 3);
  EXPECT_EQ(p->GetMainChild(0)->GetName(), "a:r");
  EXPECT_EQ(p->GetMainChild(1)->GetName(), "a:r");
  EXPECT_EQ(p->GetMainChild(2)->GetName(), "a:endParaRPr");
  EXPECT_EQ(static_cast<CT_r*>(p->GetMainChild(1))->m_pT->GetText(), "after");
  auto* endOnly = sp->m_pTxBody->GetMainChild(1);
  ASSERT_EQ(endOnly->GetMainChildCount(), 1);
  // The end-of-paragraph properties share the class of run properties, so code that walks a
  // paragraph must not take each main child for a run.
  EXPECT_NE(dynamic_cast<CT_rPr*>(endOnly->GetMainChild(0)), nullptr);

  // Group in a group, picture with its relationship under another prefix,
  // graphic frame with its chart reference.
  auto* group = dynamic_cast<CT_grpSp*>(one->GetMainChild(0));
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->m_pGrpSpPr && group->m_pGrpSpPr->m_pXfrm && group->m_pGrpSpPr->m_pXfrm->m_pOff);
  // The inner group, the picture and the graphic frame, in file order. The two property elements
  // ahead of them are not in the list.
  ASSERT_EQ(group->GetMainChildCount(), 3);
  auto* inner = dynamic_cast<CT_grpSp*>(group->GetMainChild(0));
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->GetMainChildCount(), 1);
  EXPECT_EQ(static_cast<CXlsxBaseDrw*>(inner->GetMainChild(0))->m_nKind, kDrwKindConnector);
  auto* pic = dynamic_cast<CT_pic*>(group->GetMainChild(1));
  ASSERT_TRUE(pic && pic->m_pBlipFill && pic->m_pBlipFill->m_pBlip);
  // The attribute is written rel:embed in the file, with the prefix declared on the element
  // itself.
  EXPECT_EQ(pic->m_pBlipFill->m_pBlip->m_strEmbed, "rId1");
  EXPECT_EQ(pic->m_pBlipFill->m_pBlip->m_strCstate, "print");
  ASSERT_TRUE(pic->m_pNvPicPr && pic->m_pNvPicPr->m_pCNvPicPr && pic->m_pNvPicPr->m_pCNvPicPr->m_pPicLocks);
  EXPECT_EQ(pic->m_pNvPicPr->m_pCNvPicPr->m_pPicLocks->m_strNoChangeAspect, "1");
  auto* frame = dynamic_cast<CT_graphicFrame*>(group->GetMainChild(2));
  ASSERT_TRUE(frame && frame->m_pGraphic && frame->m_pXfrm);
  // The chart is found by going down main children twice: a:graphic holds a:graphicData, which
  // holds c:chart.
  auto* data = dynamic_cast<CT_graphicData*>(frame->m_pGraphic->GetMainChild(0));
  ASSERT_NE(data, nullptr);
  auto* chart = dynamic_cast<CT_chart*>(data->GetMainChild(0));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->m_strId, "rId2");

  // The anchor inside the alternate content is typed too; it keeps its slot
  // among the choice's children.
  ASSERT_EQ(root.m_pAlternateContent->GetChildSlotCount(), 2);
  CXlsxBase* choice = root.m_pAlternateContent->GetSlotElement(0);
  ASSERT_EQ(choice->GetChildSlotCount(), 1);
  // Inside a choice the anchor is found by slot. Code that visits the root's main children alone
  // does not come across it.
  auto* altAnchor = dynamic_cast<CT_twoCellAnchor*>(choice->GetSlotElement(0));
  ASSERT_TRUE(altAnchor && altAnchor->m_pFrom);
  EXPECT_EQ(altAnchor->m_pFrom->m_nRow, 1);
}

TEST(DrawingRoundTrip, UnmodifiedRootLeavesTheDocument) {
  const std::string xml = std::string("<xdr:wsDr") + DrawingTest::kNs +
                          "><!-- kept --><xdr:twoCellAnchor><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(xml), 0);
  // Taken from the parsed document and not from xml, so that differences in how the serialiser
  // lays out the text do not matter.
  std::string before = doc.Serialize();
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CT_wsDr root(&node);
  DOMPARAM_t param = MakeDomParam(&doc);
  // SetModify is left out on purpose of this check. The call still answers 1, so that result does
  // not tell whether anything was written.
  EXPECT_EQ(root.SetElementData(&param, nullptr), 1);
  EXPECT_EQ(doc.Serialize(), before);
}

// Elements under other prefixes, or none, are carried generically.
TEST(DrawingRoundTrip, OtherPrefixesStayGeneric) {
  const std::string xml =
      "<wsDr xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
      " xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<twoCellAnchor><sp><spPr><d:xfrm><d:off x=\"1\" y=\"2\"/></d:xfrm></spPr></sp><clientData/></twoCellAnchor>"
      "</wsDr>";
  std::string error;
  CT_wsDr* root = nullptr;
  std::unique_ptr<CT_wsDr> keep;
  // Both out parameters are passed: keep holds the tree alive, and root is the pointer used to
  // look into it.
  std::string written = RewriteDrawing(xml, &error, &root, &keep);
  ASSERT_TRUE(error.empty());
  // The names are matched with their prefix: "twoCellAnchor" is not taken for "xdr:twoCellAnchor"
  // even though the default namespace is the same one. It becomes a single generic child in a
  // slot, and nothing below it is typed.
  EXPECT_EQ(root->GetMainChildCount(), 0);
  EXPECT_EQ(root->GetChildSlotCount(), 1);
  EXPECT_EQ(TabuloTest::XmlDifference(xml, written), "");
}

}  // namespace
}  // namespace Tabulo
