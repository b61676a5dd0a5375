// Number format, cell style, differential format and table style records.
#include <gtest/gtest.h>

#include <string>

#include "framework/SchemaEnums.h"
#include "parts/book/Borders.h"
#include "parts/book/Fills.h"
#include "parts/book/Fonts.h"
#include "parts/book/NumFmts.h"
#include "parts/book/StyleXml.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

TEST(NumFmts, NumberFormatKey) {
  struct Case {
    const char* xml;
    int32_t id;
    const char* code;
  };
  // The id is read leniently: "176abc" gives 176, a missing id gives 0 and 99999999999 is held at
  // 2147483647. A missing code gives an empty string. The text written back is still the original,
  // including the attribute from another namespace.
  const Case cases[] = {
      {R"(<numFmt numFmtId="176" formatCode="0.000"/>)", 176, "0.000"},
      {R"(<numFmt numFmtId="176abc" formatCode="#,##0"/>)", 176, "#,##0"},
      {R"(<numFmt formatCode="@"/>)", 0, "@"},
      {R"(<numFmt numFmtId="99999999999" x:other="1" xmlns:x="urn:x"/>)", 2147483647, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto numFmt = ReadStyleElement<CT_numFmt>(c.xml);
    EXPECT_EQ(numFmt->GetId(), c.id);
    EXPECT_EQ(numFmt->GetNumFmtKey().numFmtId, c.id);
    EXPECT_EQ(numFmt->GetNumFmtKey().formatCode, c.code);
    EXPECT_EQ(numFmt->GetPosition(), -1);
    EXPECT_EQ(WriteStyleElement(*numFmt), c.xml);
  }
  CT_numFmt built;
  // An element created without a parent has no tag until it is named, so the name is set before
  // writing.
  built.SetName("numFmt");
  // The quotes inside the format code must be escaped in the attribute, while the other characters
  // pass through unchanged.
  built.SetNumFmt(180, "yyyy\"年\"");
  EXPECT_EQ(WriteStyleElement(built), R"(<numFmt numFmtId="180" formatCode="yyyy&quot;年&quot;"/>)");
  EXPECT_EQ(built.GetNumFmtKey().numFmtId, 180);
}

TEST(NumFmts, CellStyleKey) {
  struct Case {
    const char* xml;
    const char* name;
    int32_t xfId, builtinId, hidden, iLevel;
  };
  // A missing xfId reads as 0, but builtinId, hidden and iLevel read as -1, because 0 is a real
  // value for them: "Normal" has builtinId 0, while style A has none and gives -1. The last case
  // has content that the key does not hold, customBuiltin and extLst, which must still be written
  // back.
  const Case cases[] = {
      {R"(<cellStyle name="Normal" xfId="0" builtinId="0"/>)", "Normal", 0, 0, -1, -1},
      {R"(<cellStyle name="A" xfId="3"/>)", "A", 3, -1, -1, -1},
      // hidden is xsd:boolean: "true" hides.
      {R"(<cellStyle name="B" hidden="true" iLevel="2"/>)", "B", 0, -1, 1, 2},
      {R"(<cellStyle name="C" hidden="0"/>)", "C", 0, -1, 0, -1},
      {R"(<cellStyle xfId="4" customBuiltin="1"><extLst><ext uri="u"/></extLst></cellStyle>)", "", 4, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto style = ReadStyleElement<CT_cellStyle>(c.xml);
    const CCellStyleKey& k = style->GetCellStyleKey();
    EXPECT_EQ(k.name, c.name);
    EXPECT_EQ(k.xfId, c.xfId);
    EXPECT_EQ(style->GetXfIdValue(), c.xfId);
    EXPECT_EQ(k.builtinId, c.builtinId);
    EXPECT_EQ(k.hidden, c.hidden);
    EXPECT_EQ(k.iLevel, c.iLevel);
    EXPECT_EQ(WriteStyleElement(*style), c.xml);
  }
}

TEST(NumFmts, NewCellStyleWritesOnlyGivenNumbers) {
  CCellStyleKey key{.name = "Mine", .xfId = 9, .builtinId = 0};  // the xfId is not used: the list gives it
  CT_cellStyle style;
  style.SetName("cellStyle");
  // The second argument wins over the key: 9 is given in the key, 4 is passed, and 4 is both
  // written and kept in the style's own key.
  style.SetCellStyle(key, 4);
  EXPECT_EQ(WriteStyleElement(style), R"(<cellStyle name="Mine" xfId="4" builtinId="0"/>)");
  EXPECT_EQ(style.GetCellStyleKey().xfId, 4);
  key.hidden = 1;
  // Zero is written here, since only -1 counts as not given. This differs from font keys, where
  // zero leaves the child out.
  key.iLevel = 0;
  CT_cellStyle all;
  all.SetName("cellStyle");
  all.SetCellStyle(key, 0);
  EXPECT_EQ(WriteStyleElement(all), R"(<cellStyle name="Mine" xfId="0" builtinId="0" hidden="1" iLevel="0"/>)");
}

TEST(NumFmts, DifferentialFormatChildrenAreTypedAndKeptInOrder) {
  // Holds every child that has a getter below, plus an extLst that is only carried along. The
  // whole text is compared at the end, so a child that was moved or dropped would show.
  const char* xml =
      R"(<dxf><font><b/><color rgb="FF9C0006"/></font><numFmt numFmtId="180" formatCode="0.0"/>)"
      R"(<fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill>)"
      R"(<alignment horizontal="left"/><border><left style="thin"/></border><protection locked="0"/>)"
      R"(<extLst><ext uri="u"/></extLst></dxf>)";
  auto dxf = ReadStyleElement<CT_dxf>(xml);
  ASSERT_NE(dxf->GetFont(), nullptr);
  // The nested font gives the same kind of key as a font read by itself, so a bare b counts as 1
  // here too.
  EXPECT_EQ(dxf->GetFont()->GetFontKey().define.b, 1);
  ASSERT_NE(dxf->GetNumFmt(), nullptr);
  EXPECT_EQ(dxf->GetNumFmt()->GetId(), 180);
  ASSERT_NE(dxf->GetFill(), nullptr);
  ASSERT_NE(dxf->GetAlignment(), nullptr);
  ASSERT_NE(dxf->GetBorder(), nullptr);
  // The expected number is looked up by name, so the test does not depend on the order of the
  // border style table.
  EXPECT_EQ(dxf->GetBorder()->GetBorderKey().left.style, ST_BorderStyle::GetIndex("thin"));
  ASSERT_NE(dxf->GetProtection(), nullptr);
  EXPECT_EQ(WriteStyleElement(*dxf), xml);
}

TEST(NumFmts, TableStyleKeepsItsElementsAndAttributes) {
  const char* xml =
      R"(<tableStyle name="My Style" pivot="0" count="2" dxfId="1">)"
      R"(<tableStyleElement type="wholeTable" dxfId="1"/><tableStyleElement type="headerRow" dxfId="0"/></tableStyle>)";
  auto style = ReadStyleElement<CT_tableStyle>(xml);
  // The attribute is optional and is checked before it is dereferenced. Its value is the text "1",
  // not a number.
  ASSERT_TRUE(style->GetDxfId());
  EXPECT_EQ(*style->GetDxfId(), "1");
  // Both tableStyleElement children take a slot. This is the number of children found, not the
  // count attribute, which is only written back as read.
  EXPECT_EQ(style->GetChildSlotCount(), 2);
  EXPECT_EQ(WriteStyleElement(*style), xml);
}

}  // namespace
}  // namespace Tabulo
