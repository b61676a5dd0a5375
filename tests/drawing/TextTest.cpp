/*
 * Parses DrawingML text runs into typed elements, checks the members bound from their attributes
 * and children, and writes them back to compare the XML with the input. Each snippet and each
 * write target carry the same namespace declarations, so a difference can only come from the run's
 * own content. The last test goes the other way: it assembles a run from default-constructed
 * pieces and checks what that writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/Geometry.h"
#include "drawing/Text.h"
#include "drawing/DrawingTestUtil.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using DrawingTest::kNs;
using DrawingTest::ReadAs;
using DrawingTest::WriteInto;

// kNs begins with a space, so no separator is needed after the name. WriteInto parses the result
// as its target, so name has to be that of the element being written.
std::string Shell(const std::string& name) { return "<" + name + kNs + "/>"; }

TEST(DrawingRun, DrawingRunBindsPropertiesAndText) {
  const std::string xml = std::string("<a:r") + kNs +
                          "><a:rPr lang=\"ja-JP\" altLang=\"en-US\" sz=\"1100\" b=\"true\">"
                          "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                          "<a:latin typeface=\"Arial\" panose=\"020B0604020202020204\"/>"
                          "<a:ea typeface=\"MS Gothic\" pitchFamily=\"49\" charset=\"-128\"/></a:rPr>"
                          "<a:t>word</a:t></a:r>";
  auto r = ReadAs<CT_r>(xml);
  ASSERT_TRUE(r->ok);
  CT_r& run = *r->element;
  ASSERT_NE(run.m_pRPr, nullptr);
  EXPECT_EQ(run.m_pRPr->m_strLang, "ja-JP");
  EXPECT_EQ(run.m_pRPr->m_strAltLang, "en-US");
  EXPECT_EQ(run.m_pRPr->m_strSz, "1100");
  EXPECT_TRUE(DrwFlag(run.m_pRPr->m_strB));
  // The snippet has no i attribute, and the empty optional keeps that apart from an i that is
  // present but false.
  EXPECT_FALSE(run.m_pRPr->m_strI.has_value());
  ASSERT_NE(run.m_pRPr->m_pSolidFill, nullptr);
  ASSERT_NE(run.m_pRPr->m_pSolidFill->m_pSrgbClr, nullptr);
  EXPECT_EQ(run.m_pRPr->m_pSolidFill->m_pSrgbClr->m_strVal, "FF0000");
  ASSERT_NE(run.m_pRPr->m_pLatin, nullptr);
  ASSERT_NE(run.m_pRPr->m_pEa, nullptr);
  EXPECT_EQ(run.m_pRPr->m_pLatin->GetName(), "a:latin");
  EXPECT_EQ(run.m_pRPr->m_pEa->GetName(), "a:ea");
  EXPECT_EQ(run.m_pRPr->m_pEa->m_strTypeface, "MS Gothic");
  EXPECT_EQ(run.m_pRPr->m_pEa->m_strPitchFamily, "49");
  EXPECT_EQ(run.m_pRPr->m_pEa->m_strCharset, "-128");
  EXPECT_FALSE(run.m_pRPr->m_pLatin->m_strCharset.has_value());
  ASSERT_NE(run.m_pT, nullptr);
  EXPECT_EQ(run.m_pT->GetText(), "word");
  // An empty difference means equal documents. This has to run before the edits below, while the
  // run still matches xml.
  EXPECT_EQ(TabuloTest::XmlDifference(xml, WriteInto(run, Shell("a:r"))), "");

  // A member changed after reading is what gets written.
  run.m_pRPr->m_strSz = "1800";
  run.m_pRPr->m_strLang.reset();
  run.m_pT->SetText("other");
  std::string changed = WriteInto(run, Shell("a:r"));
  EXPECT_NE(changed.find("sz=\"1800\""), std::string::npos);
  EXPECT_EQ(changed.find("lang=\"ja-JP\""), std::string::npos);
  EXPECT_NE(changed.find(">other</a:t>"), std::string::npos);
}

// Children named for the other kind of run, and repeated children.
TEST(DrawingRun, MismatchedAndRepeatedChildren) {
  struct Case {
    const char* body;
    bool rPr;
    const char* text;  // of m_pT, or null when m_pT stays null
  } cases[] = {
      {"<rPr b=\"1\"/><t>plain</t>", false, nullptr},          // unprefixed inside a:r
      {"<a:rPr b=\"1\"/><a:rPr sz=\"900\"/><a:t>x</a:t>", true, "x"},  // the last rPr wins
      {"<a:t>first</a:t><a:t>second</a:t>", false, "second"},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    // kNs binds the default namespace to the spreadsheet one, so the unprefixed rPr and t of the
    // first case lie in another namespace than the a:r around them and must not reach the typed
    // members.
    const std::string xml = std::string("<a:r") + kNs + ">" + c.body + "</a:r>";
    auto r = ReadAs<CT_r>(xml);
    ASSERT_TRUE(r->ok) << c.body;
    CT_r& run = *r->element;
    EXPECT_EQ(run.m_pRPr != nullptr, c.rPr) << c.body;
    if (c.text) {
      ASSERT_NE(run.m_pT, nullptr) << c.body;
      EXPECT_EQ(run.m_pT->GetText(), c.text);
    } else {
      EXPECT_EQ(run.m_pT, nullptr) << c.body;
    }
    // Only the case with two rPr gets here. Its first rPr has b and no sz, so "900" shows that the
    // member points to the second.
    if (run.m_pRPr) {
      EXPECT_EQ(run.m_pRPr->m_strSz, "900");
    }
    // Everything, generic copies with their text included, is written back.
    EXPECT_EQ(TabuloTest::XmlDifference(xml, WriteInto(run, Shell("a:r"))), "") << c.body;
  }
}

TEST(DrawingRun, EmptyBuiltRunTakesBuilderChildren) {
  CT_r run;
  EXPECT_EQ(run.m_pRPr, nullptr);
  EXPECT_EQ(run.m_pT, nullptr);
  run.SetParent(nullptr, "a:r");
  auto props = std::make_unique<CT_rPr>();
  props->SetParent(&run, "a:rPr");
  props->m_strSz = "1000";
  // The attribute is tied to the address of m_strSz. Moving the unique_ptr on the next line hands
  // over ownership but leaves the object where it is, so that address stays valid.
  props->AddAttribute("sz", "", &props->m_strSz);
  // Children are appended in call order, so rPr has to be added before t to come out as in the
  // expected XML.
  run.m_pRPr = run.AddTypedChild(nullptr, std::move(props));
  run.m_pT = DrawingTest::AddBuiltChild<CT_t>(run, "a:t");
  run.m_pT->SetText("built");
  EXPECT_EQ(TabuloTest::XmlDifference(std::string("<a:r") + kNs + "><a:rPr sz=\"1000\"/><a:t>built</a:t></a:r>",
                                      WriteInto(run, Shell("a:r"))),
            "");
}

}  // namespace
}  // namespace Tabulo
