/*
 * Checks the setters and getters of the page margins, page setup, print options and header and
 * footer elements of a sheet. The table tests load a small sheet, take the element from it or add
 * a new one with FindOrAdd, call the setter, save, and compare the element's whole XML, so
 * attribute order is tested along with the values. The getter tests load attributes and compare
 * the numbers read from them. A negative margin or page setup argument means "leave as it is", and
 * a missing attribute then gets its default. The print option and header mode setters take a set
 * of bits instead.
 */
#include "parts/sheet/PageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "parts/sheet/SheetHarness.h"

namespace Tabulo {
namespace {

using TabuloTest::SheetHarness;
using TabuloTest::SheetXml;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The element of that name in the loaded sheet, or a new one appended as the
// worksheet would create it when the sheet has none.
template <class T>
T* FindOrAdd(SheetHarness& sheet, const char* name) {
  // The harness takes over the new element, so the returned pointer is not the caller's to delete
  // and must not outlive the sheet.
  if (T* found = sheet.Find<T>(name)) return found;
  return sheet.Add(std::make_unique<T>());
}

// --- page margins ---------------------------------------------------------------------

TEST(PageMargins, SetPageMargins) {
  struct Case {
    const char* existing;  // the sheet's "pageMargins", or "" for none
    double left, right, top, bottom, header, footer;
    const char* written;
  };
  // With -1 a margin keeps its value or gets the default if missing. In the third case left stays
  // 2, right becomes 0, which counts as a real margin, top is 1/3 written with 15 significant
  // digits, bottom was missing and becomes 0.98425, and footer stays 0.1.
  const Case cases[] = {
      {"", -1, -1, -1, -1, -1, -1,
       "<pageMargins left=\"0.7874\" right=\"0.7874\" top=\"0.98425\" bottom=\"0.98425\" header=\"0.3\" "
       "footer=\"0.3\"/>"},
      // The template's margins: only "left" changes.
      {"<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>", 0.5,
       -1, -1, -1, -1, -1,
       "<pageMargins left=\"0.5\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"},
      // Attributes are rebuilt in the fixed order; others are dropped; the
      // missing ones get their defaults.
      {"<pageMargins footer=\"0.1\" top=\"1\" x=\"y\" left=\"2\"/>", -1, 0, 1.0 / 3, -1, 1e-20, -1,
       "<pageMargins left=\"2\" right=\"0\" top=\"0.333333333333333\" bottom=\"0.98425\" header=\"1e-20\" "
       "footer=\"0.1\"/>"},
      // Not a number, or infinite: unchanged.
      {"<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>", kNaN,
       kInf, -kInf, 2.5, 0.0, -1,
       "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"2.5\" header=\"0\" footer=\"0.3\"/>"},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<sheetData/>") + c.existing)));
    auto* margins = FindOrAdd<CT_pageMargins>(sheet, "pageMargins");
    EXPECT_EQ(margins->SetPageMargins(c.left, c.right, c.top, c.bottom, c.header, c.footer), 1);
    // The edit has to mark the root as modified too, not just the element.
    EXPECT_TRUE(sheet.Root().IsModified());
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("pageMargins"), c.written) << c.existing;
  }
}

TEST(PageMargins, GetPageMargins) {
  struct Case {
    const char* attributes;
    double left, right, top, bottom, header, footer;
  };
  // Reading never fails: leading blanks are skipped and the longest number at the start is used,
  // so " 1.5cm" gives 1.5. A missing or empty attribute gives 0, not the default that the setter
  // would write. Negative values come back as they are.
  const Case cases[] = {
      {"left=\"0.7\" right=\"0.25\" top=\"0.75\" bottom=\"1\" header=\"0.3\" footer=\"0\"", 0.7, 0.25, 0.75, 1, 0.3,
       0},
      {"", 0, 0, 0, 0, 0, 0},
      // Not a number reads 0; a number prefix is read; out of range reads 0.
      {"left=\"abc\" right=\" 1.5cm\" top=\"1e999\" bottom=\"-2\" header=\"\" footer=\".5\"", 0, 1.5, 0, -2, 0, 0.5},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<pageMargins ") + c.attributes + "/>")));
    // Starting from 9, which no case expects, shows that the getter stores all six values, zeros
    // included.
    double l = 9, r = 9, t = 9, b = 9, h = 9, f = 9;
    EXPECT_EQ(sheet.Find<CT_pageMargins>("pageMargins")->GetPageMargins(l, r, t, b, h, f), 1);
    EXPECT_EQ(l, c.left) << c.attributes;
    EXPECT_EQ(r, c.right) << c.attributes;
    EXPECT_EQ(t, c.top) << c.attributes;
    EXPECT_EQ(b, c.bottom) << c.attributes;
    EXPECT_EQ(h, c.header) << c.attributes;
    EXPECT_EQ(f, c.footer) << c.attributes;
  }
}

// --- page setup ---------------------------------------------------------------------

TEST(PageSetup, SetPageSetup) {
  struct Case {
    const char* existing;
    int32_t paperSize, scale, orientation, pageOrder;
    const char* written;
  };
  // Orientation is an index: 0 landscape, 1 default, 2 portrait. For pageOrder, 1 writes
  // "overThenDown" and 0 removes the attribute. A new element gets paper size 9, scale 100 and
  // portrait for arguments of -1, but no pageOrder. A scale of 0 is not negative, so it is
  // written. An orientation of 3 differs from -1: it replaces an existing "landscape" with
  // "portrait", where -1 would keep it.
  const Case cases[] = {
      {"", -1, -1, -1, 1,
       "<pageSetup paperSize=\"9\" pageOrder=\"overThenDown\" scale=\"100\" orientation=\"portrait\"/>"},
      {"", -1, -1, -1, -1, "<pageSetup paperSize=\"9\" scale=\"100\" orientation=\"portrait\"/>"},
      {"", -1, -1, 5, -1, "<pageSetup paperSize=\"9\" scale=\"100\" orientation=\"portrait\"/>"},
      {"", 8, 0, 1, 0, "<pageSetup paperSize=\"8\" scale=\"0\" orientation=\"default\"/>"},
      // Existing entries keep their place; "pageOrder" 0 removes it; missing
      // ones are appended; carried attributes stay as they were.
      {"<pageSetup paperSize=\"11\" orientation=\"portrait\" pageOrder=\"overThenDown\" horizontalDpi=\"300\" "
       "r:id=\"rId1\"/>",
       9, 100, 0, 0,
       "<pageSetup paperSize=\"9\" orientation=\"landscape\" horizontalDpi=\"300\" r:id=\"rId1\" scale=\"100\"/>"},
      // Negative arguments leave what the file had.
      {"<pageSetup orientation=\"landscape\" scale=\"55\" fitToWidth=\"2\" copies=\"3\"/>", -1, -1, -1, -1,
       "<pageSetup orientation=\"landscape\" scale=\"55\" fitToWidth=\"2\" copies=\"3\" paperSize=\"9\"/>"},
      // An orientation past the table falls back to "portrait".
      {"<pageSetup orientation=\"landscape\"/>", -1, -1, 3, -1,
       "<pageSetup orientation=\"portrait\" paperSize=\"9\" scale=\"100\"/>"},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<pageMargins left=\"1\"/>") + c.existing)));
    auto* setup = FindOrAdd<CT_pageSetup>(sheet, "pageSetup");
    EXPECT_EQ(setup->SetPageSetup(c.paperSize, c.scale, c.orientation, c.pageOrder), 1);
    EXPECT_TRUE(sheet.Root().IsModified());
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("pageSetup"), c.written) << c.existing << " " << c.orientation;
  }
}

TEST(PageSetup, RelationshipIdBoundBySetPageSetupIsWrittenWhenStoredLater) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<sheetData/>")));
  auto* setup = sheet.Add(std::make_unique<CT_pageSetup>());
  setup->SetPageSetup(-1, -1, -1, -1);
  // The id is set after SetPageSetup has built the attribute list. It still reaches the file
  // because the list refers to the member and its text is read at the save. While the id is empty
  // no r:id is written, as the table above shows.
  setup->m_strRId = "rId3";
  sheet.Save();
  EXPECT_EQ(sheet.ChildXml("pageSetup"),
            "<pageSetup paperSize=\"9\" scale=\"100\" orientation=\"portrait\" r:id=\"rId3\"/>");
}

TEST(PageSetup, GetPageSetup) {
  struct Case {
    const char* attributes;
    int32_t paperSize, scale, orientation, pageOrder;
  };
  // Missing numbers read 0 and an unknown or missing orientation reads -1, so the caller can tell
  // it from landscape, which is 0. Names must match in case: "Landscape" gives -1 and
  // "OverThenDown" gives 0. A number too large for 32 bits is capped at INT32_MAX.
  const Case cases[] = {
      {"paperSize=\"9\" scale=\"100\" orientation=\"landscape\" pageOrder=\"overThenDown\"", 9, 100, 0, 1},
      {"", 0, 0, -1, 0},
      {"orientation=\"default\" pageOrder=\"downThenOver\"", 0, 0, 1, 0},
      {"orientation=\"portrait\" pageOrder=\"OverThenDown\"", 0, 0, 2, 0},
      {"paperSize=\" 12x\" scale=\"99999999999\" orientation=\"Landscape\"", 12, INT32_MAX, -1, 0},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<pageSetup ") + c.attributes + "/>")));
    // No case expects 7, so a value the getter left alone would show up.
    int32_t paper = 7, scale = 7, orientation = 7, order = 7;
    EXPECT_EQ(sheet.Find<CT_pageSetup>("pageSetup")->GetPageSetup(paper, scale, orientation, order), 1);
    EXPECT_EQ(paper, c.paperSize) << c.attributes;
    EXPECT_EQ(scale, c.scale) << c.attributes;
    EXPECT_EQ(orientation, c.orientation) << c.attributes;
    EXPECT_EQ(order, c.pageOrder) << c.attributes;
  }
  // What SetPageSetup wrote reads back.
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml("<pageSetup pageOrder=\"overThenDown\"/>")));
  auto* setup = sheet.Find<CT_pageSetup>("pageSetup");
  // The sheet was loaded with "overThenDown", so reading 0 below shows that the setter removed it.
  setup->SetPageSetup(9, 100, 0, 0);
  int32_t paper = 0, scale = 0, orientation = 0, order = 0;
  setup->GetPageSetup(paper, scale, orientation, order);
  EXPECT_EQ((std::vector<int32_t>{paper, scale, orientation, order}), (std::vector<int32_t>{9, 100, 0, 0}));
}

// --- print options ---------------------------------------------------------------------

TEST(PrintOptions, SetPrintOptions) {
  struct Case {
    const char* existing;
    int32_t mode;
    const char* written;
    int32_t readBack;
  };
  // Bit 1 centres horizontally and bit 2 vertically, so 3 does both. Other bits are ignored: mode
  // 4 sets neither and reads back as 0. In the last case mode 1 removes verticalCentered and
  // changes horizontalCentered from "0" to "1" where it stands.
  const Case cases[] = {
      {"", 0, "<printOptions/>", 0},
      {"", 1, "<printOptions horizontalCentered=\"1\"/>", 1},
      {"", 2, "<printOptions verticalCentered=\"1\"/>", 2},
      {"", 3, "<printOptions horizontalCentered=\"1\" verticalCentered=\"1\"/>", 3},
      {"", 4, "<printOptions/>", 0},
      // Existing entries keep their place; a cleared bit removes its attribute.
      {"<printOptions verticalCentered=\"true\" gridLines=\"1\" horizontalCentered=\"0\"/>", 1,
       "<printOptions gridLines=\"1\" horizontalCentered=\"1\"/>", 1},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<sheetData/>") + c.existing + "<pageMargins left=\"1\"/>")));
    auto* options = FindOrAdd<CT_printOptions>(sheet, "printOptions");
    EXPECT_EQ(options->SetPrintOptions(c.mode), 1);
    EXPECT_TRUE(sheet.Root().IsModified());
    int32_t mode = -1;
    EXPECT_EQ(options->GetPrintOptions(mode), 1);
    EXPECT_EQ(mode, c.readBack) << c.existing << " " << c.mode;
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("printOptions"), c.written) << c.existing << " " << c.mode;
  }
}

TEST(PrintOptions, CentringReadsAsXsdBoolean) {
  struct Case {
    const char* value;
    int32_t mode;  // both attributes carry the value
  };
  // Both attributes hold the same text, so the mode is 3 when it reads as true and 0 otherwise.
  // "1" and "true" count, even after a blank; other numbers such as "2" do not.
  for (const Case& c : {Case{"1", 3}, Case{"true", 3}, Case{" true", 3}, Case{"0", 0}, Case{"false", 0},
                        Case{"2", 0}, Case{"yes", 0}, Case{"", 0}}) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<printOptions horizontalCentered=\"") + c.value +
                                    "\" verticalCentered=\"" + c.value + "\"/>")));
    int32_t mode = -1;
    sheet.Find<CT_printOptions>("printOptions")->GetPrintOptions(mode);
    EXPECT_EQ(mode, c.mode) << c.value;
  }
}

// --- header and footer ---------------------------------------------------------------------

TEST(HeaderFooter, ReadsTextsAndKeepsFileOrderWhileUnchanged) {
  SheetHarness sheet;
  ASSERT_TRUE(sheet.Load(SheetXml(
      "<headerFooter differentFirst=\"false\" alignWithMargins=\"0\"><oddFooter>&amp;C&amp;P of &amp;N</oddFooter>"
      "<oddHeader x=\"1\">&amp;L&quot;Arial,Bold&quot;Left</oddHeader><firstHeader/>"
      "<oddHeader>second</oddHeader></headerFooter>")));
  auto* hf = sheet.Find<CT_headerFooter>("headerFooter");
  ASSERT_NE(hf, nullptr);
  // The flag is kept as the text from the file, not turned into a boolean, so it can be written
  // back unchanged.
  EXPECT_EQ(hf->m_strDifferentFirst, "false");
  ASSERT_NE(hf->m_pOddFooter, nullptr);
  EXPECT_EQ(hf->m_pOddFooter->GetText(), "&C&P of &N");
  ASSERT_NE(hf->m_pOddHeader, nullptr);
  EXPECT_EQ(hf->m_pOddHeader->GetText(), "second");  // the last of a name
  // The first argument is 0 for a header and 1 for a footer; the second is 0 for odd, 1 for even
  // and 2 for first pages. The even footer is null because the sheet has none, and mode 3 because
  // there is no such kind.
  EXPECT_EQ(hf->GetHeaderFooter(0, 0), hf->m_pOddHeader);
  EXPECT_EQ(hf->GetHeaderFooter(0, 2), hf->m_pFirstHeader);
  EXPECT_EQ(hf->GetHeaderFooter(1, 1), nullptr);
  EXPECT_EQ(hf->GetHeaderFooter(1, 3), nullptr);
  sheet.Save();
  // Nothing was set, so the children keep their file order, and both oddHeader elements are
  // written although the member points to the second. The quotes come back as plain characters,
  // since text content doesn't need them escaped, while the ampersands do.
  EXPECT_EQ(sheet.ChildXml("headerFooter"),
            "<headerFooter differentFirst=\"false\" alignWithMargins=\"0\"><oddFooter>&amp;C&amp;P of &amp;N</oddFooter>"
            "<oddHeader x=\"1\">&amp;L\"Arial,Bold\"Left</oddHeader><firstHeader/>"
            "<oddHeader>second</oddHeader></headerFooter>");
}

TEST(HeaderFooter, SetHeaderFooterWritesChildrenInSchemaOrder) {
  // One SetHeaderFooter call and its expected result; footer and mode select the element as in
  // GetHeaderFooter.
  struct Step {
    const char* text;  // null: no text
    int32_t footer, mode, result;
  };
  struct Case {
    const char* existing;
    std::vector<Step> steps;
    const char* written;
  };
  // The second case adds all six elements backwards, each text being its place in the written
  // order. Modes 3 and -1 are refused, which leaves the empty element that FindOrAdd added. A call
  // without text still creates its element, written as an empty tag.
  const Case cases[] = {
      {"", {{"F", 1, 0, 1}, {"H", 0, 0, 1}}, "<headerFooter><oddHeader>H</oddHeader><oddFooter>F</oddFooter></headerFooter>"},
      {"",
       {{"6", 1, 2, 1}, {"5", 0, 2, 1}, {"4", 1, 1, 1}, {"3", 0, 1, 1}, {"2", 1, 0, 1}, {"1", 0, 0, 1}},
       "<headerFooter><oddHeader>1</oddHeader><oddFooter>2</oddFooter><evenHeader>3</evenHeader>"
       "<evenFooter>4</evenFooter><firstHeader>5</firstHeader><firstFooter>6</firstFooter></headerFooter>"},
      {"", {{"x", 0, 3, 0}, {"x", 1, -1, 0}}, "<headerFooter/>"},
      {"", {{nullptr, 0, 1, 1}}, "<headerFooter><evenHeader/></headerFooter>"},
      // A changed element is sorted, file children included; a child that is
      // not a header or footer goes last.
      {"<headerFooter scaleWithDoc=\"0\"><x/><oddFooter>F</oddFooter><oddHeader>H</oddHeader></headerFooter>",
       {{"new", 0, 0, 1}},
       "<headerFooter scaleWithDoc=\"0\"><oddHeader>new</oddHeader><oddFooter>F</oddFooter><x/></headerFooter>"},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<pageMargins left=\"1\"/>") + c.existing)));
    auto* hf = FindOrAdd<CT_headerFooter>(sheet, "headerFooter");
    for (const Step& s : c.steps) {
      std::optional<std::string> text;
      if (s.text) text = s.text;
      EXPECT_EQ(hf->SetHeaderFooter(text, s.footer, s.mode), s.result) << c.written;
      // A refused call has no element to look at, as its mode is out of range. For the others the
      // assertion stops the test before a null pointer is used.
      if (s.result == 1) {
        ASSERT_NE(hf->GetHeaderFooter(s.footer, s.mode), nullptr);
        EXPECT_TRUE(hf->GetHeaderFooter(s.footer, s.mode)->IsModified());
        EXPECT_TRUE(sheet.Root().IsModified());
      }
    }
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("headerFooter"), c.written);
  }
}

TEST(HeaderFooter, WriterWithoutDocumentOnlySorts) {
  CT_headerFooter hf;
  hf.SetHeaderFooter(std::string("b"), 1, 2);
  hf.SetHeaderFooter(std::string("a"), 0, 1);
  // Until it is written, the element holds its children in the order of the calls, so the first
  // footer comes first.
  EXPECT_EQ(hf.GetSlotElement(0)->GetName(), "firstFooter");
  // With both arguments null this call sorts the children and numbers them by kind: 3 for the even
  // header and 6 for the first footer, the same places as in the test above. The numbers don't
  // close up when other kinds are absent.
  EXPECT_EQ(hf.SetElementData(nullptr, nullptr), 1);
  EXPECT_EQ(hf.GetSlotElement(0)->GetName(), "evenHeader");
  EXPECT_EQ(hf.m_pEvenHeader->m_nOrder, 3);
  EXPECT_EQ(hf.m_pFirstFooter->m_nOrder, 6);
}

TEST(HeaderFooter, SetHeaderFooterMode) {
  struct Case {
    const char* existing;
    int32_t mode;
    const char* written;
  };
  // Bit 1 stands for differentOddEven and bit 2 for differentFirst. A cleared bit removes its
  // attribute, even one that held "false", and a set bit overwrites the old text with "1". The
  // header elements are left as they are.
  const Case cases[] = {
      {"", 0, "<headerFooter/>"},
      {"", 1, "<headerFooter differentOddEven=\"1\"/>"},
      {"", 2, "<headerFooter differentFirst=\"1\"/>"},
      {"", 3, "<headerFooter differentOddEven=\"1\" differentFirst=\"1\"/>"},
      {"<headerFooter differentFirst=\"false\" differentOddEven=\"false\"><oddHeader>h</oddHeader></headerFooter>", 2,
       "<headerFooter differentFirst=\"1\"><oddHeader>h</oddHeader></headerFooter>"},
  };
  for (const Case& c : cases) {
    SheetHarness sheet;
    ASSERT_TRUE(sheet.Load(SheetXml(std::string("<pageSetup paperSize=\"9\"/>") + c.existing)));
    auto* hf = FindOrAdd<CT_headerFooter>(sheet, "headerFooter");
    EXPECT_EQ(hf->SetHeaderFooterMode(c.mode), 1);
    // The element counts as modified even for mode 0 on a new element, where no attribute is
    // written.
    EXPECT_TRUE(hf->IsModified());
    sheet.Save();
    EXPECT_EQ(sheet.ChildXml("headerFooter"), c.written) << c.mode;
  }
}

}  // namespace
}  // namespace Tabulo
