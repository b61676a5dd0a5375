// Cell format records: reading xf, alignment and protection into keys, and
// writing new records from keys.
#include <gtest/gtest.h>

#include <string>

#include "parts/book/CellFormats.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

TEST(CellFormats, XfAttributesIntoTheKey) {
  struct Case {
    const char* xml;
    int32_t numFmtId, fontId, xfId;
    uint32_t applyFlags;
    int32_t pivotButton, quotePrefix;
  };
  const Case cases[] = {
      // No xfId reads as 0; ids are lenient integers.
      {R"(<xf numFmtId="176x" fontId=" 2" fillId="0" borderId="0"/>)", 176, 2, 0, 0, 0, 0},
      // Apply flags are xsd:boolean: "true" and "1" set the bit, "0" and
      // "false" do not; a text that is no boolean counts as its integer.
      {R"(<xf applyFont="true" applyFill="1" applyBorder="false" applyAlignment="0" xfId="3"/>)", 0, 0, 3,
       kXfApplyFont | kXfApplyFill, 0, 0},
      {R"(<xf applyNumberFormat="1" applyProtection="true" applyAlignment="2" applyBorder=" 1"/>)", 0, 0, 0,
       kXfApplyNumberFormat | kXfApplyProtection | kXfApplyBorder, 0, 0},
      {R"(<xf pivotButton="true" quotePrefix="1"/>)", 0, 0, 0, 0, 1, 1},
      {R"(<xf pivotButton="false" quotePrefix="0"/>)", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto xf = ReadStyleElement<CT_xf>(c.xml);
    const CXFKey& k = xf->GetXfKey();
    EXPECT_EQ(k.numFmtId, c.numFmtId);
    EXPECT_EQ(k.fontId, c.fontId);
    EXPECT_EQ(k.xfId, c.xfId);
    EXPECT_EQ(k.applyFlags, c.applyFlags);
    EXPECT_EQ(k.pivotButton, c.pivotButton);
    EXPECT_EQ(k.quotePrefix, c.quotePrefix);
    // Read records are written back as read.
    EXPECT_EQ(WriteStyleElement(*xf), c.xml);
  }
}

TEST(CellFormats, AlignmentAttributesIntoTheKey) {
  struct Case {
    const char* xml;
    CAlignmentKey key;
  };
  auto key = [](int32_t h, int32_t v, int32_t indent, int32_t rotation, int32_t wrap, int32_t shrink, int32_t merge,
                int32_t justify) {
    CAlignmentKey k;
    k.horizontal = h;
    k.vertical = v;
    k.indent = indent;
    k.textRotation = rotation;
    k.wrapText = wrap;
    k.shrinkToFit = shrink;
    k.mergeCell = merge;
    k.justifyLastLine = justify;
    return k;
  };
  const Case cases[] = {
      {R"(<alignment horizontal="center" vertical="top" wrapText="1"/>)", key(3, 1, 0, 0, 1, 0, 0, 0)},
      // Flags are xsd:boolean: "0" and "false" are off, "true" and an
      // unreadable text on.
      {R"(<alignment wrapText="0" shrinkToFit="true" mergeCell="false" justifyLastLine="yes"/>)",
       key(0, 0, 0, 0, 0, 1, 0, 1)},
      // Unknown names index -1; matching is case-sensitive.
      {R"(<alignment horizontal="Center" vertical="middle" indent="0" textRotation="90"/>)",
       key(-1, -1, 0, 90, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto alignment = ReadStyleElement<CT_alignment>(c.xml);
    EXPECT_EQ(alignment->GetAlignmentKey(), c.key);
    EXPECT_EQ(WriteStyleElement(*alignment), c.xml);
  }
}

TEST(CellFormats, ProtectionEntersTheKeyOnlyWhenApplied) {
  struct Case {
    const char* xml;
    int32_t locked, hidden, given;
  };
  const Case cases[] = {
      {R"(<xf applyProtection="1"><protection hidden="1"/></xf>)", 1, 1, 1},
      {R"(<xf><protection hidden="1"/></xf>)", 1, 0, 0},
      // xsd:boolean: locked "true" stays locked, "false" unlocks.
      {R"(<xf applyProtection="true"><protection locked="true" hidden="false"/></xf>)", 1, 0, 1},
      {R"(<xf applyProtection="1"><protection locked="false" hidden="true"/></xf>)", 0, 1, 1},
      {R"(<xf applyProtection="1"><protection locked="0"/></xf>)", 0, 0, 1},
      {R"(<xf applyProtection="1"/>)", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto xf = ReadStyleElement<CT_xf>(c.xml);
    const CProtectionKey& p = xf->GetXfKey().protection;
    EXPECT_EQ(p.locked, c.locked);
    EXPECT_EQ(p.hidden, c.hidden);
    EXPECT_EQ(p.given, c.given);
    EXPECT_EQ(WriteStyleElement(*xf), c.xml);
  }
}

TEST(CellFormats, AlignmentChildIsInTheKeyWithoutApplyAlignment) {
  auto xf = ReadStyleElement<CT_xf>(R"(<xf><alignment vertical="center"/><extLst><ext uri="u"/></extLst></xf>)");
  EXPECT_EQ(xf->GetXfKey().applyFlags, 0u);
  EXPECT_EQ(xf->GetXfKey().alignment.vertical, 2);
  EXPECT_EQ(WriteStyleElement(*xf), R"(<xf><alignment vertical="center"/><extLst><ext uri="u"/></extLst></xf>)");
}

CXFKey MakeKey(uint32_t flags) {
  CXFKey k;
  k.fontId = 2;
  k.borderId = 1;
  k.applyFlags = flags;
  return k;
}

TEST(CellFormats, NewXfWrittenFromItsKey) {
  struct Case {
    const char* name;
    CXFKey key;
    const char* xml;
  };
  CXFKey plain = MakeKey(kXfApplyFont | kXfApplyBorder);
  CXFKey aligned = MakeKey(kXfApplyAlignment);
  aligned.alignment.horizontal = 3;
  aligned.alignment.vertical = 2;
  aligned.alignment.wrapText = 1;
  CXFKey noHorizontal = aligned;
  noHorizontal.alignment.horizontal = 0;
  noHorizontal.alignment.indent = 2;
  CXFKey pivot = MakeKey(kXfApplyProtection | kXfApplyNumberFormat);
  pivot.pivotButton = 1;
  pivot.quotePrefix = 1;
  CXFKey styleList = MakeKey(0);
  styleList.xfId = -1;
  const Case cases[] = {
      {"apply font and border", plain,
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1"/>)"},
      {"alignment", aligned,
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1">)"
       R"(<alignment vertical="center" horizontal="center" wrapText="1"/></xf>)"},
      {"no horizontal", noHorizontal,
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1">)"
       R"(<alignment vertical="center" indent="2" wrapText="1"/></xf>)"},
      {"pivot button before quote prefix", pivot,
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyProtection="1" )"
       R"(pivotButton="1" quotePrefix="1"/>)"},
      {"negative xfId", styleList, R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CT_xf xf;
    xf.SetName("xf");
    xf.SetXfKey(c.key);
    xf.SetXf();
    EXPECT_EQ(WriteStyleElement(xf), c.xml);
  }
}

TEST(CellFormats, NewAlignmentGoesBeforeTheProtection) {
  CT_xf xf;
  xf.SetName("xf");
  CProtectionKey protection;
  protection.locked = 0;
  protection.given = 1;
  xf.CreateProtection(protection);
  CXFKey key = MakeKey(kXfApplyAlignment | kXfApplyProtection);
  key.alignment.vertical = 1;
  key.protection = protection;
  xf.SetXfKey(key);
  xf.SetXf();
  EXPECT_EQ(WriteStyleElement(xf),
            R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1" applyProtection="1">)"
            R"(<alignment vertical="top"/><protection locked="0"/></xf>)");
  EXPECT_TRUE(xf.IsModified());
}

TEST(CellFormats, AlignmentKeepsThePlaceOfExistingEntries) {
  auto alignment = ReadStyleElement<CT_alignment>(R"(<alignment wrapText="1" horizontal="left"/>)");
  CAlignmentKey key;
  key.horizontal = 4;
  key.vertical = 3;
  alignment->SetAlignmentKey(key);
  alignment->SetAlignment();
  // wrapText is now off and left out; horizontal keeps its place.
  EXPECT_EQ(WriteStyleElement(*alignment), R"(<alignment horizontal="right" vertical="bottom"/>)");
}

}  // namespace
}  // namespace Tabulo
