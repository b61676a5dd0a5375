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

// Compares the whole key, so an attribute that a case does not mention must leave its field at the
// default. Numbers are read up to the first character that does not fit: "176x" gives 176 and " 2"
// gives 2.
TEST(CellFormats, XfAttributesIntoTheKey) {
  struct Case {
    const char* xml;
    CXFKey expected;
  };
  // In the third case applyAlignment "2" counts as the integer 2 and leaves its bit clear, while
  // applyBorder " 1" counts as 1 and sets it.
  const Case cases[] = {
      // No xfId reads as 0; ids are lenient integers.
      {R"(<xf numFmtId="176x" fontId=" 2" fillId="0" borderId="0"/>)", {.numFmtId = 176, .fontId = 2}},
      // Apply flags are xsd:boolean: "true" and "1" set the bit, "0" and
      // "false" do not; a text that is no boolean counts as its integer.
      {R"(<xf applyFont="true" applyFill="1" applyBorder="false" applyAlignment="0" xfId="3"/>)",
       {.xfId = 3, .applyFlags = kXfApplyFont | kXfApplyFill}},
      {R"(<xf applyNumberFormat="1" applyProtection="true" applyAlignment="2" applyBorder=" 1"/>)",
       {.applyFlags = kXfApplyNumberFormat | kXfApplyProtection | kXfApplyBorder}},
      {R"(<xf pivotButton="true" quotePrefix="1"/>)", {.pivotButton = 1, .quotePrefix = 1}},
      {R"(<xf pivotButton="false" quotePrefix="0"/>)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto xf = ReadStyleElement<CT_xf>(c.xml);
    EXPECT_EQ(xf->GetXfKey(), c.expected);
    // Read records are written back as read.
    EXPECT_EQ(WriteStyleElement(*xf), c.xml);
  }
}

// Horizontal and vertical names become indexes, such as 3 for a centred horizontal and 1 for a top
// vertical. An absent attribute leaves 0, which is distinct from the -1 of an unknown name.
TEST(CellFormats, AlignmentAttributesIntoTheKey) {
  struct Case {
    const char* xml;
    CAlignmentKey key;
  };
  // The rule for odd flag texts differs from that of the apply flags on xf: here "yes" turns the
  // flag on, there "2" leaves the bit clear. Sharing one parser between them would break one of
  // the two tests.
  const Case cases[] = {
      {R"(<alignment horizontal="center" vertical="top" wrapText="1"/>)",
       {.horizontal = 3, .vertical = 1, .wrapText = 1}},
      // Flags are xsd:boolean: "0" and "false" are off, "true" and an
      // unreadable text on.
      {R"(<alignment wrapText="0" shrinkToFit="true" mergeCell="false" justifyLastLine="yes"/>)",
       {.justifyLastLine = 1, .shrinkToFit = 1}},
      // Unknown names index -1; matching is case-sensitive.
      {R"(<alignment horizontal="Center" vertical="middle" indent="0" textRotation="90"/>)",
       {.horizontal = -1, .textRotation = 90, .vertical = -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto alignment = ReadStyleElement<CT_alignment>(c.xml);
    EXPECT_EQ(alignment->GetAlignmentKey(), c.key);
    // An unknown name such as "middle" is only -1 in the key, so the text has to come from the
    // stored attribute or it would be lost.
    EXPECT_EQ(WriteStyleElement(*alignment), c.xml);
  }
}

// The protection child counts only if applyProtection is on and the child exists; given is 1 in
// just that case. Otherwise the key holds the defaults, locked 1 and hidden 0, whatever the child
// says.
TEST(CellFormats, ProtectionEntersTheKeyOnlyWhenApplied) {
  struct Case {
    const char* xml;
    CProtectionKey expected;
  };
  // The second case has hidden "1" but no apply flag, so hidden stays 0. The last has the flag but
  // no child, so given stays 0. The fifth shows that "0" unlocks just as "false" does.
  const Case cases[] = {
      {R"(<xf applyProtection="1"><protection hidden="1"/></xf>)", {.locked = 1, .hidden = 1, .given = 1}},
      {R"(<xf><protection hidden="1"/></xf>)", {.locked = 1, .hidden = 0, .given = 0}},
      // xsd:boolean: locked "true" stays locked, "false" unlocks.
      {R"(<xf applyProtection="true"><protection locked="true" hidden="false"/></xf>)",
       {.locked = 1, .hidden = 0, .given = 1}},
      {R"(<xf applyProtection="1"><protection locked="false" hidden="true"/></xf>)",
       {.locked = 0, .hidden = 1, .given = 1}},
      {R"(<xf applyProtection="1"><protection locked="0"/></xf>)", {.locked = 0, .hidden = 0, .given = 1}},
      {R"(<xf applyProtection="1"/>)", {.locked = 1, .hidden = 0, .given = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto xf = ReadStyleElement<CT_xf>(c.xml);
    EXPECT_EQ(xf->GetXfKey().protection, c.expected);
    // A protection that the key ignores is still written, so leaving it out of the key must not
    // drop the element.
    EXPECT_EQ(WriteStyleElement(*xf), c.xml);
  }
}

// Alignment follows another rule than protection: the child enters the key even though no apply
// flag is set. The extension list has no part in the key but has to survive the writing.
TEST(CellFormats, AlignmentChildIsInTheKeyWithoutApplyAlignment) {
  auto xf = ReadStyleElement<CT_xf>(R"(<xf><alignment vertical="center"/><extLst><ext uri="u"/></extLst></xf>)");
  EXPECT_EQ(xf->GetXfKey().applyFlags, 0u);
  EXPECT_EQ(xf->GetXfKey().alignment.vertical, 2);
  EXPECT_EQ(WriteStyleElement(*xf), R"(<xf><alignment vertical="center"/><extLst><ext uri="u"/></extLst></xf>)");
}

// SetXfKey stores the key and SetXf turns it into attributes and children, so SetXf has to run
// before the record is written. The four ids appear even when they are 0, an apply flag only when
// its bit is set, and xfId only when it is not negative.
TEST(CellFormats, NewXfWrittenFromItsKey) {
  struct Case {
    const char* name;
    CXFKey key;
    const char* xml;
  };
  // The written order is fixed and does not follow the key: vertical comes before horizontal, and
  // applyNumberFormat before applyProtection however the bits were combined. An index of 0, as in
  // the case without horizontal, writes no attribute.
  const Case cases[] = {
      {"apply font and border", {.fontId = 2, .borderId = 1, .applyFlags = kXfApplyFont | kXfApplyBorder},
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1"/>)"},
      {"alignment",
       {.fontId = 2,
        .borderId = 1,
        .applyFlags = kXfApplyAlignment,
        .alignment = {.horizontal = 3, .vertical = 2, .wrapText = 1}},
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1">)"
       R"(<alignment vertical="center" horizontal="center" wrapText="1"/></xf>)"},
      {"no horizontal",
       {.fontId = 2,
        .borderId = 1,
        .applyFlags = kXfApplyAlignment,
        .alignment = {.indent = 2, .vertical = 2, .wrapText = 1}},
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1">)"
       R"(<alignment vertical="center" indent="2" wrapText="1"/></xf>)"},
      {"pivot button before quote prefix",
       {.fontId = 2,
        .borderId = 1,
        .applyFlags = kXfApplyProtection | kXfApplyNumberFormat,
        .pivotButton = 1,
        .quotePrefix = 1},
       R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyProtection="1" )"
       R"(pivotButton="1" quotePrefix="1"/>)"},
      {"negative xfId", {.fontId = 2, .borderId = 1, .xfId = -1}, R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CT_xf xf;
    // This record is built by hand and not read, so it has to be given the element name that the
    // expected text starts with.
    xf.SetName("xf");
    xf.SetXfKey(c.key);
    xf.SetXf();
    EXPECT_EQ(WriteStyleElement(xf), c.xml);
  }
}

// The protection child is created first and the alignment only in SetXf, yet the alignment must
// come out in front, because the spreadsheet schema fixes that order of children.
TEST(CellFormats, NewAlignmentGoesBeforeTheProtection) {
  CT_xf xf;
  xf.SetName("xf");
  // locked 0 differs from the default and is written; hidden keeps its default and is left out.
  const CProtectionKey protection{.locked = 0, .given = 1};
  xf.CreateProtection(protection);
  xf.SetXfKey({.fontId = 2,
               .borderId = 1,
               .applyFlags = kXfApplyAlignment | kXfApplyProtection,
               .alignment = {.vertical = 1},
               .protection = protection});
  xf.SetXf();
  EXPECT_EQ(WriteStyleElement(xf),
            R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyAlignment="1" applyProtection="1">)"
            R"(<alignment vertical="top"/><protection locked="0"/></xf>)");
  // Building the record also has to mark it as modified.
  EXPECT_TRUE(xf.IsModified());
}

TEST(CellFormats, AlignmentKeepsThePlaceOfExistingEntries) {
  auto alignment = ReadStyleElement<CT_alignment>(R"(<alignment wrapText="1" horizontal="left"/>)");
  // Every field not named here falls back to its default, so the new key switches wrapText off
  // instead of leaving it as read.
  alignment->SetAlignmentKey({.horizontal = 4, .vertical = 3});
  // The attributes already there are updated in place and new ones follow: horizontal stays first
  // and vertical comes after it, although a new alignment writes vertical first.
  alignment->SetAlignment();
  // wrapText is now off and left out; horizontal keeps its place.
  EXPECT_EQ(WriteStyleElement(*alignment), R"(<alignment horizontal="right" vertical="bottom"/>)");
}

}  // namespace
}  // namespace Tabulo
