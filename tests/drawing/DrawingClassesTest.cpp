/*
 * Checks the typed drawing element classes both ways: XML snippets are read into objects and
 * written back, and a tree assembled by hand is written into an empty document. The first three
 * tests run on ReadWriteCheck, which parses a snippet, lets a lambda look at the typed members and
 * then compares the rewritten XML with the input. The later tests work on the classes directly,
 * because they are about object kinds, ownership and nesting depth. Where they write a root
 * through SetElementData, they call SetModify on it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/Anchors.h"
#include "drawing/Geometry.h"
#include "drawing/Style.h"
#include "drawing/Text.h"
#include "drawing/DrawingTestUtil.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using DrawingTest::kNs;
using DrawingTest::ReadAs;
using DrawingTest::WriteInto;

// Reads <name ...>body</name> as T, checks that it writes back equivalent and
// hands the element to the checks.
template <class T, class Check>
void ReadWriteCheck(const std::string& name, const std::string& attrs, const std::string& body, Check check) {
  // kNs and attrs are pasted directly after the name, so each has to bring its own leading blank;
  // attrs may also be empty.
  const std::string xml = "<" + name + kNs + attrs + ">" + body + "</" + name + ">";
  auto r = ReadAs<T>(xml);
  // A failing ASSERT leaves this helper and not the test that called it, so the test goes on with
  // its next snippet.
  ASSERT_TRUE(r->ok) << xml;
  // Likewise, an ASSERT that fails inside the lambda ends just the lambda; the comparison below
  // still runs.
  check(*r->element);
  // The target is an empty element that has the name and the namespace text but not attrs, so
  // attributes and children found in the output must have come from the object. XmlDifference
  // answers an empty string when the two are equivalent.
  EXPECT_EQ(TabuloTest::XmlDifference(xml, WriteInto(*r->element, "<" + name + kNs + "/>")), "") << xml;
}

TEST(DrawingClasses, Colours) {
  ReadWriteCheck<CT_solidFill>("a:solidFill", "", "<a:srgbClr val=\"00FF00\"><a:alpha val=\"50000\"/><a:lumMod val=\"75000\"/></a:srgbClr>",
                               [](CT_solidFill& fill) {
                                 ASSERT_NE(fill.m_pSrgbClr, nullptr);
                                 EXPECT_EQ(fill.m_pSrgbClr->m_strVal, "00FF00");
                                 ASSERT_NE(fill.m_pSrgbClr->m_pAlpha, nullptr);
                                 EXPECT_EQ(fill.m_pSrgbClr->m_pAlpha->m_strVal, "50000");
                                 EXPECT_NE(fill.m_pSrgbClr->m_pLumMod, nullptr);
                                 // Members whose element is not in the snippet stay null, both for
                                 // colour adjustments (a:shade, a:lumOff) and for the colour kinds
                                 // not used.
                                 EXPECT_EQ(fill.m_pSrgbClr->m_pShade, nullptr);
                                 EXPECT_EQ(fill.m_pSrgbClr->m_pLumOff, nullptr);
                                 EXPECT_EQ(fill.m_pSchemeClr, nullptr);
                               });
  ReadWriteCheck<CT_solidFill>("a:solidFill", "", "<a:sysClr val=\"windowText\" lastClr=\"000000\"/>",
                               [](CT_solidFill& fill) {
                                 ASSERT_NE(fill.m_pSysClr, nullptr);
                                 EXPECT_EQ(fill.m_pSysClr->GetName(), "a:sysClr");
                                 EXPECT_EQ(fill.m_pSysClr->m_strVal, "windowText");
                                 // An attribute without a member is still found by name. It is
                                 // merely not bound, and the write-back comparison shows that it
                                 // is kept.
                                 ASSERT_NE(fill.m_pSysClr->FindAttribute("lastClr"), nullptr);
                                 EXPECT_FALSE(fill.m_pSysClr->FindAttribute("lastClr")->member.IsBound());
                               });
  ReadWriteCheck<CT_solidFill>("a:solidFill", "", "<a:hslClr hue=\"1\" sat=\"2\" lum=\"3\"/>", [](CT_solidFill& fill) {
    ASSERT_NE(fill.m_pHslClr, nullptr);
    // The element has no "val", and the member then holds no value at all, which is different from
    // holding an empty text.
    EXPECT_FALSE(fill.m_pHslClr->m_strVal.has_value());
  });
  ReadWriteCheck<CT_solidFill>("a:solidFill", "", "<a:scrgbClr r=\"1\" g=\"2\" b=\"3\"><a:alpha val=\"9\"/></a:scrgbClr>",
                               [](CT_solidFill& fill) {
                                 ASSERT_NE(fill.m_pScrgbClr, nullptr);
                                 // The three components have different values, so a member bound
                                 // to the wrong attribute would show "1" or "3" here.
                                 EXPECT_EQ(fill.m_pScrgbClr->m_strG, "2");
                                 EXPECT_NE(fill.m_pScrgbClr->m_pAlpha, nullptr);
                               });
}

TEST(DrawingClasses, GradientLineAndPicture) {
  ReadWriteCheck<CT_gradFill>(
      "a:gradFill", " rotWithShape=\"1\"",
      "<a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"accent1\"/></a:gs><a:gs pos=\"50000\"><a:srgbClr val=\"FFFFFF\"/></a:gs>"
      "<a:gs pos=\"100000\"><a:prstClr val=\"black\"/></a:gs></a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"1\"/></a:path>"
      "<a:tileRect r=\"2\"/>",
      [](CT_gradFill& grad) {
        EXPECT_EQ(grad.m_strRotWithShape, "1");
        ASSERT_NE(grad.m_pGsLst, nullptr);
        // Stops are main children in document order: index 1 is the one at 50000 and index 2 the
        // one with a:prstClr. The count is asserted first because the lines below dereference the
        // results of GetMainChild.
        ASSERT_EQ(grad.m_pGsLst->GetMainChildCount(), 3);
        EXPECT_EQ(static_cast<CT_gs*>(grad.m_pGsLst->GetMainChild(1))->m_strPos, "50000");
        EXPECT_NE(static_cast<CT_gs*>(grad.m_pGsLst->GetMainChild(2))->m_pPrstClr, nullptr);
        // The && matters: m_pFillToRect is looked at only once m_pPath is known to be set.
        ASSERT_TRUE(grad.m_pPath && grad.m_pPath->m_pFillToRect);
        EXPECT_EQ(grad.m_pPath->m_pFillToRect->GetName(), "a:fillToRect");
        ASSERT_NE(grad.m_pTileRect, nullptr);
        EXPECT_EQ(grad.m_pTileRect->m_strR, "2");
      });
  ReadWriteCheck<CT_ln>("a:ln", " w=\"12700\" cap=\"rnd\"",
                        "<a:noFill/><a:prstDash val=\"dash\"/><a:round/><a:headEnd type=\"arrow\" len=\"lg\"/>", [](CT_ln& ln) {
                          EXPECT_EQ(ln.m_strW, "12700");
                          EXPECT_NE(ln.m_pNoFill, nullptr);
                          ASSERT_NE(ln.m_pPrstDash, nullptr);
                          EXPECT_EQ(ln.m_pPrstDash->m_strVal, "dash");
                          ASSERT_NE(ln.m_pHeadEnd, nullptr);
                          EXPECT_EQ(ln.m_pHeadEnd->m_strLen, "lg");
                          EXPECT_EQ(ln.m_pTailEnd, nullptr);
                          // Typed children take a slot just as generic ones do: a:noFill,
                          // a:prstDash, a:round and a:headEnd make four, and the absent a:tailEnd
                          // takes none.
                          EXPECT_EQ(ln.GetChildSlotCount(), 4);  // a:round is a generic copy
                        });
  // The picture's relationship id binds under any prefix; the link only as r:link.
  struct Case {
    const char* attrs;
    const char* embed;
    bool link;
  } cases[] = {
      {" r:embed=\"rId1\" r:link=\"rId2\"", "rId1", true},
      {" xmlns:o=\"urn:x\" o:embed=\"rId3\" o:link=\"rId4\"", "rId3", false},
      {" embed=\"rId5\" cstate=\"email\"", "rId5", false},
      {" r:embed=\"rId6\" embed=\"rId7\"", "rId7", false},
  };
  // In the second case o:embed fills m_strEmbed while o:link leaves m_strLink without a value. In
  // the last case two attributes match, and the later one, rId7, is expected in the member; rId6
  // must still be in the output, or the comparison in ReadWriteCheck fails.
  for (const Case& c : cases) {
    ReadWriteCheck<CT_blip>("a:blip", c.attrs, "<a:extLst><a:ext uri=\"{x}\"/></a:extLst>", [&](CT_blip& blip) {
      EXPECT_EQ(blip.m_strEmbed, c.embed) << c.attrs;
      EXPECT_EQ(blip.m_strLink.has_value(), c.link) << c.attrs;
    });
  }
}

TEST(DrawingClasses, StyleAndThreeD) {
  ReadWriteCheck<CT_style>("xdr:style", "",
                           "<a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/></a:schemeClr></a:lnRef>"
                           "<a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef>"
                           "<a:effectRef idx=\"0\"><a:scrgbClr r=\"0\" g=\"0\" b=\"0\"/></a:effectRef>"
                           "<a:fontRef idx=\"minor\"><a:schemeClr val=\"dk1\"/></a:fontRef>",
                           [](CT_style& style) {
                             ASSERT_TRUE(style.m_pLnRef && style.m_pFillRef && style.m_pEffectRef && style.m_pFontRef);
                             EXPECT_EQ(style.m_pFillRef->GetName(), "a:fillRef");
                             // The index is held as text: the other three references have numbers
                             // here, but a font reference names its font with a word.
                             EXPECT_EQ(style.m_pFontRef->m_strIdx, "minor");
                             ASSERT_NE(style.m_pFontRef->m_pSchemeClr, nullptr);
                             EXPECT_EQ(style.m_pFontRef->m_pSchemeClr->m_strVal, "dk1");
                             EXPECT_NE(style.m_pLnRef->m_pSchemeClr->m_pShade, nullptr);
                             EXPECT_NE(style.m_pEffectRef->m_pScrgbClr, nullptr);
                           });
  ReadWriteCheck<CT_spPr>(
      "xdr:spPr", "",
      "<a:scene3d><a:camera prst=\"orthographicFront\"><a:rot lat=\"1\" lon=\"2\" rev=\"3\"/></a:camera>"
      "<a:lightRig rig=\"threePt\" dir=\"t\"><a:rot lat=\"4\" lon=\"5\" rev=\"6\"/></a:lightRig>"
      "<a:backdrop><a:anchor x=\"0\" y=\"0\" z=\"0\"/><a:norm dx=\"0\" dy=\"0\" dz=\"1\"/><a:up dx=\"0\" dy=\"1\" dz=\"0\"/></a:backdrop></a:scene3d>"
      "<a:sp3d extrusionH=\"10\"><a:bevelT w=\"1\" h=\"2\"/><a:extrusionClr><a:srgbClr val=\"000000\"/></a:extrusionClr></a:sp3d>",
      [](CT_spPr& pr) {
        ASSERT_TRUE(pr.m_pScene3d && pr.m_pScene3d->m_pCamera && pr.m_pScene3d->m_pLightRig && pr.m_pScene3d->m_pBackdrop);
        ASSERT_TRUE(pr.m_pScene3d->m_pCamera->m_pRot && pr.m_pScene3d->m_pLightRig->m_pRot);
        // Camera and light rig each have an a:rot of their own. The numbers differ (rev 3 and rev
        // 6), so the next line would notice if the light rig had been given the camera's.
        EXPECT_NE(pr.m_pScene3d->m_pCamera->m_pRot, pr.m_pScene3d->m_pLightRig->m_pRot);
        EXPECT_EQ(pr.m_pScene3d->m_pLightRig->m_pRot->m_strRev, "6");
        // One slot each for a:anchor, a:norm and a:up.
        EXPECT_EQ(pr.m_pScene3d->m_pBackdrop->GetChildSlotCount(), 3);
        ASSERT_NE(pr.m_pSp3d, nullptr);
        EXPECT_EQ(pr.m_pSp3d->m_pBevelB, nullptr);
        ASSERT_NE(pr.m_pSp3d->m_pBevelT, nullptr);
        EXPECT_EQ(pr.m_pSp3d->m_pBevelT->GetName(), "a:bevelT");
        EXPECT_EQ(pr.m_pSp3d->m_pBevelT->m_strH, "2");
      });
}

// Kinds of the five objects, read or built.
TEST(DrawingClasses, ObjectKinds) {
  struct Case {
    const char* name;
    // Makes the object in one of two ways: a null node picks the constructor for an empty object,
    // any other node the reading constructor. The lambdas below capture nothing, which is what
    // lets them convert to this plain function pointer.
    std::unique_ptr<CXlsxBaseDrw> (*make)(const CXlsxNode*);
    int32_t kind;
  } cases[] = {
      {"xdr:pic", [](const CXlsxNode* n) -> std::unique_ptr<CXlsxBaseDrw> { return n ? std::make_unique<CT_pic>(n, nullptr) : std::make_unique<CT_pic>(); }, 1},
      {"xdr:sp", [](const CXlsxNode* n) -> std::unique_ptr<CXlsxBaseDrw> { return n ? std::make_unique<CT_sp>(n, nullptr) : std::make_unique<CT_sp>(); }, 2},
      {"xdr:cxnSp", [](const CXlsxNode* n) -> std::unique_ptr<CXlsxBaseDrw> { return n ? std::make_unique<CT_cxnSp>(n, nullptr) : std::make_unique<CT_cxnSp>(); }, 3},
      {"xdr:grpSp", [](const CXlsxNode* n) -> std::unique_ptr<CXlsxBaseDrw> { return n ? std::make_unique<CT_grpSp>(n, nullptr) : std::make_unique<CT_grpSp>(); }, 4},
      {"xdr:graphicFrame", [](const CXlsxNode* n) -> std::unique_ptr<CXlsxBaseDrw> { return n ? std::make_unique<CT_graphicFrame>(n, nullptr) : std::make_unique<CT_graphicFrame>(); }, 5},
  };
  for (const Case& c : cases) {
    // The kind has to be there straight after construction, before the object has been given a
    // parent or any content.
    EXPECT_EQ(c.make(nullptr)->m_nKind, c.kind) << c.name;
    CXmlDocument doc;
    // The element has no children, so the kind cannot depend on what the object contains.
    ASSERT_EQ(doc.Parse(std::string("<") + c.name + kNs + "/>"), 0);
    CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    auto read = c.make(&node);
    EXPECT_EQ(read->m_nKind, c.kind) << c.name;
    EXPECT_EQ(read->GetName(), c.name);
  }
}

// A tree built empty, filled as a builder does and destroyed: every object is
// deleted once (the sanitizer build checks for leaks and double deletes).
TEST(DrawingClasses, BuiltTreeOwnsItsObjects) {
  auto root = std::make_unique<CT_wsDr>();
  root->SetParent(nullptr, "xdr:wsDr");
  auto anchor = std::make_unique<CT_twoCellAnchor>();
  anchor->SetParent(root.get(), "xdr:twoCellAnchor");
  // The plain pointer is taken before the move, since anchor is null afterwards. The object itself
  // stays at its address, so pointers to it remain valid.
  CT_twoCellAnchor* a = anchor.get();
  root->InsertMainChild(std::move(anchor), -1);

  auto from = std::make_unique<CT_from>();
  // A marker that was not read holds -1, which keeps it apart from column 0 and from the 0 that an
  // empty element reads as.
  EXPECT_EQ(from->m_nCol, -1);
  EXPECT_EQ(from->m_nRowOff, -1);
  EXPECT_EQ(from->m_pCol, nullptr);
  from->SetParent(a, "xdr:from");
  from->m_pCol = DrawingTest::AddBuiltChild<CT_COMMON_has_int_only>(*from, "xdr:col");
  // The test sets the text and leaves m_nCol alone; the expected XML has 4, so it is the text that
  // reaches the file.
  from->m_pCol->SetText("4");
  // Ownership passes to the parent, and the returned pointer is stored in the member as a mere
  // shortcut. Both halves are needed: the child is written and deleted through its parent, but
  // found by other code through the member.
  a->m_pFrom = a->AddTypedChild(nullptr, std::move(from));

  auto group = std::make_unique<CT_grpSp>();
  // A parent may be named while it is still held by a local pointer, because moving the unique_ptr
  // later does not change the address.
  group->SetParent(a, "xdr:grpSp");
  auto sp = std::make_unique<CT_sp>();
  sp->SetParent(group.get(), "xdr:sp");
  auto pr = std::make_unique<CT_spPr>();
  pr->SetParent(sp.get(), "xdr:spPr");
  // AddNewChild creates and attaches the element in one call, so there is no pointer to move.
  pr->m_pNoFill = pr->AddNewChild("a:noFill");
  sp->m_pSpPr = sp->AddTypedChild(nullptr, std::move(pr));
  auto body = std::make_unique<CT_txBody>();
  body->SetParent(sp.get(), "xdr:txBody");
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<CT_p>();
    p->SetParent(body.get(), "a:p");
    auto run = std::make_unique<CT_r>();
    run->SetParent(p.get(), "a:r");
    run->m_pT = DrawingTest::AddBuiltChild<CT_t>(*run, "a:t");
    run->m_pT->SetText("line");
    p->InsertMainChild(std::move(run), -1);
    body->InsertMainChild(std::move(p), -1);
  }
  // Attached after the shape properties, and so written after them. Typed children are expected in
  // the order in which they were added.
  sp->m_pTxBody = sp->AddTypedChild(nullptr, std::move(body));
  group->InsertMainChild(std::move(sp), -1);
  auto inner = std::make_unique<CT_grpSp>();
  inner->SetParent(group.get(), "xdr:grpSp");
  group->InsertMainChild(std::move(inner), -1);
  a->InsertMainChild(std::move(group), -1);
  auto client = std::make_unique<CT_clientData>();
  client->SetParent(a, "xdr:clientData");
  // With -1 as the index, each new main child goes behind the earlier ones: the client data
  // follows the group in the expected XML.
  a->InsertMainChild(std::move(client), -1);

  // Deleting paragraphs after the first, as replacing a text box's text does.
  auto* body2 = static_cast<CT_sp*>(a->GetMainChild(0)->GetMainChild(0))->m_pTxBody;
  // Of the three paragraphs those at index 1 and 2 go, which leaves the single a:p expected below.
  // The pointers to the runs inside them are gone as well.
  EXPECT_TRUE(body2->DeleteMainChildren(1, 2));

  // Written into a drawing part document, the built tree gives the anchor.
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(std::string("<xdr:wsDr") + kNs + "/>"), 0);
  DOMPARAM_t param = MakeDomParam(&doc);
  // Marks the tree as changed so that the writer puts it into the document; a root that was read
  // and not marked leaves its document as it was.
  root->SetModify();
  ASSERT_EQ(root->SetElementData(&param, nullptr), 1);
  EXPECT_EQ(TabuloTest::XmlDifference(std::string("<xdr:wsDr") + kNs +
                                          "><xdr:twoCellAnchor><xdr:from><xdr:col>4</xdr:col></xdr:from>"
                                          "<xdr:grpSp><xdr:sp><xdr:spPr><a:noFill/></xdr:spPr><xdr:txBody>"
                                          "<a:p><a:r><a:t>line</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:grpSp/></xdr:grpSp>"
                                          "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>",
                                      doc.Serialize()),
            "");
  // Deletes the whole tree at once. From here on a and body2 point at deleted objects.
  root.reset();

  // An object built empty and never attached deletes only itself.
  auto lone = std::make_unique<CT_pic>();
  lone.reset();
}

// Deep nesting: a drawing nested past the document depth limit does not load;
// one just inside it reads and writes back.
TEST(DrawingClasses, DeepGroupsAreBounded) {
  // depth counts the groups alone; the root and the anchor add two more levels around them.
  auto nest = [](int depth) {
    std::string xml = std::string("<xdr:wsDr") + kNs + "><xdr:twoCellAnchor>";
    for (int i = 0; i < depth; ++i) xml += "<xdr:grpSp>";
    for (int i = 0; i < depth; ++i) xml += "</xdr:grpSp>";
    return xml + "</xdr:twoCellAnchor></xdr:wsDr>";
  };
  CXmlDocument deep;
  EXPECT_NE(deep.Parse(nest(kMaxXmlDepth + 10)), 0);

  // With a limit of 100, for example, this gives 96 groups and 98 nested elements, close to the
  // limit but inside it.
  const std::string xml = nest(kMaxXmlDepth - 4);
  CXmlDocument doc;
  ASSERT_EQ(doc.Parse(xml), 0);
  CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  CT_wsDr root(&node);
  int depth = 0;
  // Follows the first main child downwards and counts the elements that have one. The anchor
  // counts, the innermost group does not, so the result equals the number of groups: for three
  // groups it counts the anchor and the two outer groups.
  for (const CXlsxBase* e = root.GetMainChild(0); e && e->GetMainChildCount() > 0; e = e->GetMainChild(0)) ++depth;
  EXPECT_EQ(depth, kMaxXmlDepth - 4);
  root.SetModify();
  DOMPARAM_t param = MakeDomParam(&doc);
  ASSERT_EQ(root.SetElementData(&param, nullptr), 1);
  EXPECT_EQ(TabuloTest::XmlDifference(xml, doc.Serialize()), "");
}

}  // namespace
}  // namespace Tabulo
