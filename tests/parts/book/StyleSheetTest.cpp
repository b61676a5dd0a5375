// The style sheet root, its lists, the count refresh, the lookup index and
// the find-or-add of every list.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/SchemaEnums.h"
#include "package/XlsxZip.h"
#include "parts/book/StyleSheet.h"
#include "parts/book/StyleSheetSupport.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::StylePart;
using TabuloTest::StyleSheetXml;

// The stated count of 2 disagrees with the three records on purpose of the checks below: a list
// written unmodified keeps 2, while a modified one must show the real number. The knownFonts
// attribute comes from another namespace and has to survive a rewrite.
constexpr const char* kFonts3 =
    R"(<fonts count="2" x14ac:knownFonts="1" xmlns:x14ac="urn:x14ac">)"
    R"(<font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font>)"
    R"(<font><i/><sz val="10"/><name val="Arial"/></font></fonts>)";

// Cuts out what stands between the root's start tag and its end tag, so that expectations need not
// repeat the declaration and the namespace. The search for '>' starts at the root's name, because
// the XML declaration before it ends in '>' too. It takes the first '>' found, so a root attribute
// with a raw '>' in its value would cut the tag short.
std::string Body(const std::string& document) {
  const size_t open = document.find("<styleSheet");
  const size_t start = document.find('>', open) + 1;
  const size_t end = document.rfind("</styleSheet>");
  return document.substr(start, end - start);
}

// In the input fills stands before fonts, the reverse of the schema's sequence. A writer that
// sorted the children by schema would therefore fail the last expectation, as would one that
// dropped children without a typed list, such as extLst.
TEST(StyleSheet, ReadsListsIntoMembersAndKeepsOrderAndOtherChildren) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(
      R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
      R"(<!-- dropped --><fonts count="1"><font><name val="A"/></font></fonts>)"
      R"(<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="1"><xf xfId="0"/></cellXfs>)"
      R"(<cellStyles><cellStyle name="Normal" xfId="0"/></cellStyles><dxfs count="0"/>)"
      R"(<tableStyles count="0" defaultTableStyle="T" defaultPivotStyle="P"/>)"
      R"(<colors><indexedColors><rgbColor rgb="FF000000"/></indexedColors></colors>)"
      R"(<extLst><ext uri="x"/></extLst>)")));
  CT_styleSheet& sheet = *part.root;
  ASSERT_NE(sheet.GetFills(), nullptr);
  ASSERT_NE(sheet.GetFonts(), nullptr);
  ASSERT_NE(sheet.GetCellStyleXfs(), nullptr);
  ASSERT_NE(sheet.GetCellXfs(), nullptr);
  // Both lists are of type CT_cellXfs, and this flag tells them apart: 1 for cellStyleXfs, 0 for
  // cellXfs. The handling of xfId in the tests further down differs between the two.
  EXPECT_EQ(sheet.GetCellStyleXfs()->GetStyleList(), 1);
  EXPECT_EQ(sheet.GetCellXfs()->GetStyleList(), 0);
  ASSERT_NE(sheet.GetCellStyles(), nullptr);
  ASSERT_NE(sheet.GetDxfs(), nullptr);
  ASSERT_NE(sheet.GetTableStyles(), nullptr);
  EXPECT_EQ(sheet.GetTableStyles()->GetDefaultTableStyle().value_or(""), "T");
  EXPECT_EQ(sheet.GetTableStyles()->GetDefaultPivotStyle().value_or(""), "P");
  ASSERT_NE(sheet.GetColors(), nullptr);
  // A list that the document lacks stays null; reading does not create it. Callers have to check
  // before use or call the matching create method.
  EXPECT_EQ(sheet.GetNumFmts(), nullptr);
  EXPECT_EQ(sheet.GetBorders(), nullptr);
  // Not modified: the document is left as it is.
  const std::string before = part.doc.Serialize();
  EXPECT_EQ(part.Write(), before);
  // Modified: written anew in the same order; only the comment is gone.
  sheet.SetModify();
  // Marking the root alone has its children written again with their own attributes as read, so
  // count="0" stays on dxfs and cellStyles still has no count.
  EXPECT_EQ(Body(part.Write()),
            R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
            R"(<fonts count="1"><font><name val="A"/></font></fonts>)"
            R"(<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="1"><xf xfId="0"/></cellXfs>)"
            R"(<cellStyles><cellStyle name="Normal" xfId="0"/></cellStyles><dxfs count="0"/>)"
            R"(<tableStyles count="0" defaultTableStyle="T" defaultPivotStyle="P"/>)"
            R"(<colors><indexedColors><rgbColor rgb="FF000000"/></indexedColors></colors>)"
            R"(<extLst><ext uri="x"/></extLst>)");
}

// Covers three outcomes for count: kept as read while the list is unmodified, refreshed when it is
// modified, and left alone for dxfs or where the attribute was absent.
TEST(StyleSheet, CountFollowsTheRecordsOfModifiedListsOnly) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(std::string(kFonts3) +
                                      R"(<cellXfs count="7"><xf/></cellXfs><dxfs count="5"><dxf/></dxfs>)"
                                      R"(<cellStyles><cellStyle name="N" xfId="0"/></cellStyles>)")));
  // This marks the root but none of its lists. The fonts therefore go out with the count of 2 that
  // was read, although three records follow it.
  part.root->SetModify();
  std::string body = Body(part.Write());
  EXPECT_NE(body.find(R"(<fonts count="2")"), std::string::npos) << body;

  CFontKey key{.name = "Meiryo"};
  // No SetModify follows on the fonts list: adding the record is enough to have its count
  // refreshed. Three records are read, the new one takes position 3, and the count becomes 4.
  EXPECT_EQ(part.root->GetFonts()->SearchFontNo(&key), 3);
  part.root->GetDxfs()->SetModify();
  part.root->GetCellXfs()->SetModify();
  part.root->GetCellStyles()->SetModify();
  body = Body(part.Write());
  EXPECT_NE(body.find(R"(<fonts count="4" x14ac:knownFonts="1")"), std::string::npos) << body;
  // The count of 7 is replaced by the number of records present, which is 1, rather than adjusted
  // by a difference.
  EXPECT_NE(body.find(R"(<cellXfs count="1">)"), std::string::npos) << body;
  // dxfs keeps its count; a list without count gets none.
  EXPECT_NE(body.find(R"(<dxfs count="5">)"), std::string::npos) << body;
  EXPECT_NE(body.find(R"(<cellStyles><cellStyle)"), std::string::npos) << body;
  // The new font is written after the three.
  EXPECT_NE(body.find(R"(<name val="Arial"/></font><font><name val="Meiryo"/></font></fonts>)"), std::string::npos)
      << body;
}

// The new list has to be written ahead of the fonts that were already there. No SetModify is
// called, so creating the list and adding to it must be enough to get the part written anew.
TEST(StyleSheet, CreatedNumberFormatListGoesFirstWithoutCount) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<fonts count="1"><font><name val="A"/></font></fonts>)")));
  CT_numFmts* list = part.root->CreateNumFmts();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(part.root->GetNumFmts(), list);
  // A second call answers null instead of the existing list, so a caller that wants whichever list
  // there is has to ask GetNumFmts first.
  EXPECT_EQ(part.root->CreateNumFmts(), nullptr);
  CNumFmtKey key{.formatCode = "0.000"};
  // Despite its name the method answers the position in the list, here 0. The id of the new record
  // is 176, as the written text shows.
  EXPECT_EQ(list->GetNumFmtId(&key), 0);
  EXPECT_EQ(Body(part.Write()),
            R"(<numFmts><numFmt numFmtId="176" formatCode="0.000"/></numFmts>)"
            R"(<fonts count="1"><font><name val="A"/></font></fonts>)");
}

// Within a rewritten list the order of the document is not kept as a whole: the extLst between the
// two fills moves ahead of them, and the records follow in their own order.
TEST(StyleSheet, ListChildrenOtherThanRecordsComeFirst) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<fills><fill/><extLst/><fill/></fills>)")));
  ASSERT_EQ(part.root->GetFills()->GetRecordCount(), 2);
  // Marking the list is enough here. The root is not marked by the test, yet the part is written
  // anew with the list's changed content.
  part.root->GetFills()->SetModify();
  EXPECT_EQ(Body(part.Write()), R"(<fills><extLst/><fill/><fill/></fills>)");
}

// The records of a list in the order of its lookup index, by position.
std::vector<int32_t> IndexPositions(const CXlsxStyleList& list, int32_t (*position)(const CXlsxBase*)) {
  // Reads the index as the list holds it and does not bring it up to date. The function passed in
  // casts each base record to its real type with static_cast, so it has to fit the list; nothing
  // checks that at run time.
  std::vector<int32_t> out;
  for (const CXlsxBase* record : list.GetLookupIndex()) out.push_back(position(record));
  return out;
}

// The order that sorted inserts of every record, in document order, give.
std::vector<int32_t> InsertOrder(const CXlsxStyleList& list, int32_t (*position)(const CXlsxBase*)) {
  // Builds a separate index by inserting one record at a time and leaves the list's own index
  // alone. The result is the reference that the order made by UpdateLookupIndex is held against.
  std::vector<CXlsxBase*> index;
  for (int32_t p = 0; p < list.GetRecordCount(); ++p) list.InsertMainChildSorted(list.GetMainChild(p), index);
  std::vector<int32_t> out;
  for (const CXlsxBase* record : index) out.push_back(position(record));
  return out;
}

// Two ways of building the index must agree, ties included. If they differed, an index built in
// one go and one grown by adding records would answer different positions for equal keys.
TEST(StyleSheet, LookupIndexIsTheOrderOfSortedInserts) {
  StylePart part;
  // The data is chosen for ties and extremes: repeated names, nameless records, alignment with and
  // without applyAlignment, and ids at both ends of the 32-bit range.
  ASSERT_TRUE(part.Load(StyleSheetXml(
      R"(<fonts><font><name val="B"/></font><font/><font><name val="A"/></font><font><name val="B"/></font>)"
      R"(<font><sz val="1"/></font><font><name val="A"/><b/></font></fonts>)"
      R"(<cellXfs><xf fontId="1"/><xf/><xf fontId="1"/><xf applyAlignment="1"><alignment vertical="top"/></xf>)"
      R"(<xf><alignment vertical="top"/></xf><xf numFmtId="-2147483648"/></cellXfs>)"
      R"(<cellStyles><cellStyle name="Z" xfId="1"/><cellStyle xfId="2"/><cellStyle name="A" xfId="0"/>)"
      R"(<cellStyle xfId="7"/><cellStyle name="Z" xfId="3"/></cellStyles>)"
      R"(<numFmts><numFmt numFmtId="2147483647" formatCode="a"/><numFmt numFmtId="-5" formatCode="b"/>)"
      R"(<numFmt numFmtId="176" formatCode="c"/><numFmt numFmtId="176" formatCode="d"/></numFmts>)")));
  CT_styleSheet& s = *part.root;
  auto font = [](const CXlsxBase* r) { return static_cast<const CT_font*>(r)->GetPosition(); };
  auto xf = [](const CXlsxBase* r) { return static_cast<const CT_xf*>(r)->GetPosition(); };
  auto style = [](const CXlsxBase* r) { return static_cast<const CT_cellStyle*>(r)->GetPosition(); };
  auto numFmt = [](const CXlsxBase* r) { return static_cast<const CT_numFmt*>(r)->GetPosition(); };
  // The indexes are updated before any of them is read, since IndexPositions takes them as they
  // stand.
  s.GetFonts()->UpdateLookupIndex();
  s.GetCellXfs()->UpdateLookupIndex();
  s.GetCellStyles()->UpdateLookupIndex();
  s.GetNumFmts()->UpdateLookupIndex();
  EXPECT_EQ(IndexPositions(*s.GetFonts(), font), InsertOrder(*s.GetFonts(), font));
  EXPECT_EQ(IndexPositions(*s.GetCellXfs(), xf), InsertOrder(*s.GetCellXfs(), xf));
  EXPECT_EQ(IndexPositions(*s.GetCellStyles(), style), InsertOrder(*s.GetCellStyles(), style));
  EXPECT_EQ(IndexPositions(*s.GetNumFmts(), numFmt), InsertOrder(*s.GetNumFmts(), numFmt));
  // Nameless records first (later before earlier), equal ones in document order.
  EXPECT_EQ(IndexPositions(*s.GetFonts(), font), (std::vector<int32_t>{4, 1, 2, 5, 0, 3}));
  // Positions 3 and 1 are nameless and come first, the later one ahead. Then comes "A" at 2, then
  // the two "Z" at 0 and 4, which tie although their xfId values are 1 and 3, and so keep document
  // order.
  EXPECT_EQ(IndexPositions(*s.GetCellStyles(), style), (std::vector<int32_t>{3, 1, 2, 0, 4}));
  // Comparisons do not overflow: the lowest id sorts first, the highest last.
  EXPECT_EQ(IndexPositions(*s.GetNumFmts(), numFmt), (std::vector<int32_t>{1, 2, 3, 0}));
  // Position 5 holds the lowest numFmtId, -2147483648. Ordering by subtraction would overflow
  // here: 0 minus that value does not fit in 32 bits.
  EXPECT_EQ(xf(s.GetCellXfs()->GetLookupIndex().front()), 5);
  EXPECT_EQ(s.GetNumFmts()->GetMaxNumFmtId(), 2147483647);
  // The 7 belongs to a nameless style, so nameless records take part in the maximum. New styles
  // are numbered from it, and skipping them could hand out an xfId already in use.
  EXPECT_EQ(s.GetCellStyles()->GetMaxXfId(), 7);
}

// Compare takes the entry of the list first and the record looked for second. The two roles are
// not symmetric where names are missing, so swapping the arguments changes more than the sign.
TEST(StyleSheet, ComparisonsOfTheLists) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(
      R"(<numFmts><numFmt numFmtId="5" formatCode="a"/><numFmt numFmtId="5" formatCode="b"/></numFmts>)"
      R"(<fonts><font><name val="A"/></font><font/></fonts>)"
      R"(<cellXfs><xf><alignment vertical="top"/></xf><xf><alignment vertical="bottom"/></xf>)"
      R"(<xf applyAlignment="1"><alignment vertical="top"/></xf><xf applyAlignment="1"><alignment vertical="bottom"/></xf>)"
      R"(<xf numFmtId="-2147483648"/><xf numFmtId="2147483647"/></cellXfs>)"
      R"(<cellStyles><cellStyle name="A" xfId="0"/><cellStyle xfId="1"/></cellStyles>)"
      R"(<tableStyles><tableStyle name="x"/><tableStyle name="y"/></tableStyles>)")));
  CT_styleSheet& s = *part.root;
  const CT_numFmts& numFmts = *s.GetNumFmts();
  // Number formats compare by id alone. Both have id 5, so the different codes "a" and "b" do not
  // separate them.
  EXPECT_EQ(numFmts.Compare(numFmts.GetNumFmt(0), numFmts.GetNumFmt(1)), 0);
  const CT_fonts& fonts = *s.GetFonts();
  EXPECT_EQ(fonts.Compare(fonts.GetFont(0), fonts.GetFont(1)), 1);  // nameless probe
  // Even compared with itself a nameless record gives 1, so an exact search never meets it. The
  // same answer puts a nameless record before the entries already in the index, which is why later
  // ones come first there.
  EXPECT_EQ(fonts.Compare(fonts.GetFont(1), fonts.GetFont(1)), 1);
  EXPECT_LT(fonts.Compare(fonts.GetFont(1), fonts.GetFont(0)), 0);  // nameless entry is the empty name
  const CT_cellXfs& xfs = *s.GetCellXfs();
  // Without applyAlignment the alignment is left out of the comparison, so top and bottom are
  // equal here. The next pair sets the flag, and then top sorts before bottom.
  EXPECT_EQ(xfs.Compare(xfs.GetXf(0), xfs.GetXf(1)), 0);
  EXPECT_LT(xfs.Compare(xfs.GetXf(2), xfs.GetXf(3)), 0);
  // The difference of these two ids is 4294967295, beyond 32 bits. The sign has to come from
  // comparing the values, and it must hold in both directions, as the next line checks.
  EXPECT_LT(xfs.Compare(xfs.GetXf(4), xfs.GetXf(5)), 0);
  EXPECT_GT(xfs.Compare(xfs.GetXf(5), xfs.GetXf(4)), 0);
  const CT_cellStyles& styles = *s.GetCellStyles();
  EXPECT_EQ(styles.Compare(styles.GetCellStyle(0), styles.GetCellStyle(1)), 1);
  EXPECT_LT(styles.Compare(styles.GetCellStyle(1), styles.GetCellStyle(0)), 0);
  const CT_tableStyles& tables = *s.GetTableStyles();
  // Table styles with different names compare equal, so the comparison gives this list no order of
  // its own and cannot be used to find a style by name.
  EXPECT_EQ(tables.Compare(tables.GetMainChild(0), tables.GetMainChild(1)), 0);
}

// A font key needs a name: null and nameless keys answer -1 and leave the part unmodified. This
// differs from cell styles, where a nameless key adds a record.
TEST(StyleSheet, FontFindOrAdd) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(kFonts3)));
  CT_fonts& fonts = *part.root->GetFonts();
  EXPECT_EQ(fonts.SearchFontNo(nullptr), -1);
  CFontKey nameless;
  EXPECT_EQ(fonts.SearchFontNo(&nameless), -1);
  EXPECT_FALSE(part.root->IsModified());
  // A key built by hand equal to a record read finds it.
  CFontKey bold{.name = "Calibri", .define = {.b = 1, .sz = 11}};
  // The fields not set in the key have to default to the values a record gets when the elements
  // are absent from the file. Otherwise this key would miss record 1 and add a duplicate.
  EXPECT_EQ(fonts.SearchFontNo(&bold), 1);
  EXPECT_FALSE(part.root->IsModified());
  bold.define.sz = 14;
  // Size 14 matches nothing, so a record is added at position 3, the former record count. The same
  // key then finds it, and the count stays at 4.
  EXPECT_EQ(fonts.SearchFontNo(&bold), 3);
  EXPECT_TRUE(part.root->IsModified());
  EXPECT_EQ(fonts.SearchFontNo(&bold), 3);
  EXPECT_EQ(fonts.GetRecordCount(), 4);
}

TEST(StyleSheet, EqualRecordsAnswerWhereTheExactSearchStops) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(
      R"(<fills><fill/><fill/><fill/><fill><patternFill patternType="solid"/></fill></fills>)")));
  CT_fills& fills = *part.root->GetFills();
  CFillKey empty;
  // Index [0 1 2 3]: the binary search meets position 2 first.
  EXPECT_EQ(fills.SearchFillNo(&empty), 2);
  EXPECT_EQ(fills.GetRecordCount(), 4);
}

TEST(StyleSheet, BorderFindOrAddNamesEdgesByFlavour) {
  // The flavour given to Load decides the element names of a record added later: left and right
  // when it is 0, start and end when it is 1. The key names its edges left and right in both
  // cases.
  for (int32_t strict : {0, 1}) {
    SCOPED_TRACE(strict);
    StylePart part;
    ASSERT_TRUE(part.Load(StyleSheetXml(R"(<borders count="1"><border/></borders>)"), strict));
    CBorderKey key{.flags = kBorderDiagonalDown | kBorderDiagonalUp,
                   .left = {.style = ST_BorderStyle::GetIndex("thin")}};
    // The first call adds the border at position 1, and the second has to find it there. That
    // works only if the key kept with the new record equals the key that asked for it.
    EXPECT_EQ(part.root->GetBorders()->SearchBorderNo(&key), 1);
    EXPECT_EQ(part.root->GetBorders()->SearchBorderNo(&key), 1);
    std::string body = Body(part.Write());
    // An edge with a style gets a color child even though the key sets no color, while edges
    // without a style are written as empty elements rather than left out.
    const std::string edges = strict ? R"(<start style="thin"><color/></start><end/>)"
                                     : R"(<left style="thin"><color/></left><right/>)";
    EXPECT_NE(body.find(R"(<border diagonalDown="1" diagonalUp="1">)" + edges + "<top/><bottom/><diagonal/></border>"),
              std::string::npos)
        << body;
  }
}

// The steps behind the table: a given id is looked up first; a built-in id without a record ends
// the search with -1, even if a code is given, while a custom one falls back to the code. A code
// not found is added, under its built-in id if that is free, else under the next custom id.
TEST(StyleSheet, NumberFormatFindOrAdd) {
  struct Case {
    const char* name;
    const char* list;
    int32_t id;
    const char* code;
    int32_t answer;      // position, or -1
    int32_t newId;       // numFmtId of the record added, 0 when none
  };
  // Custom ids are one above the highest in the list, but at least 176: a highest of 170 gives
  // 176, and 180 gives 181. With 2147483647 taken there is no next id, and nothing is added. A
  // requested id of 200 that has no record is not kept; the new record gets 176.
  const Case cases[] = {
      {"built-in code gets its id", "", 0, "#,##0.00", 0, 4},
      {"custom code numbered from 176", R"(<numFmt numFmtId="170" formatCode="x"/>)", 0, "0.000", 1, 176},
      {"after the highest id", R"(<numFmt numFmtId="180" formatCode="x"/>)", 0, "0.000", 1, 181},
      {"found by code", R"(<numFmt numFmtId="180" formatCode="x"/><numFmt numFmtId="181" formatCode="0.000"/>)", 0,
       "0.000", 1, 0},
      {"found by id", R"(<numFmt numFmtId="180" formatCode="x"/><numFmt numFmtId="14" formatCode="y"/>)", 14, "", 1, 0},
      {"built-in id without record", "", 14, "", -1, 0},
      {"built-in id without record and a code", "", 14, "0.000", -1, 0},
      {"custom id without record or code", "", 200, "", -1, 0},
      {"custom id without record goes by code", "", 200, "0.0000", 0, 176},
      {"empty code", "", 0, "", -1, 0},
      // The list already gives id 4 another code: the custom numbering.
      {"built-in id taken", R"(<numFmt numFmtId="4" formatCode="0.0"/>)", 0, "#,##0.00", 1, 176},
      // No id is left above the highest.
      {"no id left", R"(<numFmt numFmtId="2147483647" formatCode="x"/>)", 0, "0.000", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StylePart part;
    ASSERT_TRUE(part.Load(StyleSheetXml(std::string("<numFmts>") + c.list + "</numFmts>")));
    CT_numFmts& list = *part.root->GetNumFmts();
    // Taken before the call, so that a case which must add nothing is told from one that adds a
    // record, whatever position is answered.
    const int32_t before = list.GetRecordCount();
    CNumFmtKey key{.numFmtId = c.id, .formatCode = c.code};
    EXPECT_EQ(list.GetNumFmtId(&key), c.answer);
    EXPECT_EQ(list.GetRecordCount(), before + (c.newId ? 1 : 0));
    if (c.newId) {
      EXPECT_EQ(list.GetNumFmt(c.answer)->GetId(), c.newId);
      EXPECT_EQ(list.GetNumFmt(c.answer)->GetNumFmtKey().formatCode, c.code);
      EXPECT_TRUE(part.root->IsModified());
      // Asked again, by code or by its id, the same record.
      EXPECT_EQ(list.GetNumFmtId(&key), c.answer);
      CNumFmtKey byId{.numFmtId = c.newId};
      // The key has no code, so the record is found by its id alone. For "#,##0.00" that id is 4:
      // once a record exists, a built-in id is found like any other.
      EXPECT_EQ(list.GetNumFmtId(&byId), c.answer);
      EXPECT_EQ(list.GetRecordCount(), before + 1);
    } else {
      // A lookup that adds nothing must not mark the part, or merely asking for a format would
      // cause the styles to be written anew.
      EXPECT_FALSE(part.root->IsModified());
    }
  }
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml("<numFmts/>")));
  EXPECT_EQ(part.root->GetNumFmts()->GetNumFmtId(nullptr), -1);
}

// Styles are found by name. For a new record the xfId is one above the highest in the list, so the
// test follows that number through named, nameless, empty and full lists.
TEST(StyleSheet, CellStyleFindOrAdd) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(
      R"(<cellStyles count="2"><cellStyle name="Normal" xfId="0" builtinId="0"/><cellStyle xfId="3"/>)"
      R"(</cellStyles>)")));
  CT_cellStyles& styles = *part.root->GetCellStyles();
  EXPECT_EQ(styles.SearchCellStyleNo(nullptr), -1);
  CCellStyleKey normal{.name = "Normal", .xfId = 5};  // the xfId takes no part in the comparison
  // The answer is the position of the existing style; the 5 in the key is ignored.
  EXPECT_EQ(styles.SearchCellStyleNo(&normal), 0);
  CCellStyleKey mine{.name = "Mine", .builtinId = 0};
  // The builtinId equals that of "Normal", but the name differs, so this is a new style.
  EXPECT_EQ(styles.SearchCellStyleNo(&mine), 2);
  // The highest xfId so far is 3, held by the nameless record, so the new style gets 4. The two
  // nameless styles added below get 5 and 6.
  EXPECT_EQ(styles.GetCellStyle(2)->GetXfIdValue(), 4);
  EXPECT_EQ(styles.SearchCellStyleNo(&mine), 2);
  // A nameless key is never found: it adds a record each time.
  CCellStyleKey nameless;
  EXPECT_EQ(styles.SearchCellStyleNo(&nameless), 3);
  EXPECT_EQ(styles.SearchCellStyleNo(&nameless), 4);
  EXPECT_EQ(styles.GetCellStyle(4)->GetXfIdValue(), 6);
  // Named keys are still found among the nameless records.
  EXPECT_EQ(styles.SearchCellStyleNo(&normal), 0);
  EXPECT_EQ(styles.SearchCellStyleNo(&mine), 2);
  part.root->GetCellStyles()->SetModify();
  const std::string body = Body(part.Write());
  EXPECT_NE(body.find(R"(<cellStyles count="5">)"), std::string::npos) << body;
  EXPECT_NE(body.find(R"(<cellStyle name="Mine" xfId="4" builtinId="0"/>)"), std::string::npos) << body;

  StylePart empty;
  ASSERT_TRUE(empty.Load(StyleSheetXml("<cellStyles/>")));
  EXPECT_EQ(empty.root->GetCellStyles()->SearchCellStyleNo(&mine), 0);
  // With no record to count from, numbering starts at 0 rather than 1.
  EXPECT_EQ(empty.root->GetCellStyles()->GetCellStyle(0)->GetXfIdValue(), 0);

  StylePart full;
  ASSERT_TRUE(full.Load(StyleSheetXml(R"(<cellStyles><cellStyle name="A" xfId="2147483647"/></cellStyles>)")));
  // Above 2147483647 there is no next xfId. The request fails with -1 before anything is added, so
  // the list keeps its one record.
  EXPECT_EQ(full.root->GetCellStyles()->SearchCellStyleNo(&mine), -1);
  EXPECT_EQ(full.root->GetCellStyles()->GetRecordCount(), 1);
}

// The search also writes to its key: a vertical alignment that was not set is filled in with the
// list's default. The new record carries that value, without applyAlignment being set.
TEST(StyleSheet, CellFormatDefaultVerticalAlignment) {
  struct Case {
    const char* name;
    const char* list;
    int32_t vertical;          // of the key afterwards
    const char* writtenRecord; // the record added
  };
  // The default is the vertical of the record that sorts first, not of the first in the document.
  // In the second case position 1 has fontId 0 and sorts before fontId 3, so its top, 1, is used.
  // An empty list gives center, 2. If the first record has no alignment the value stays 0, and no
  // alignment element is written.
  const Case cases[] = {
      {"empty list: center", "", 2, R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1">)"
                                     R"(<alignment vertical="center"/></xf>)"},
      {"first by key order is top", R"(<xf fontId="3"/><xf><alignment vertical="top"/></xf>)", 1,
       R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"><alignment vertical="top"/></xf>)"},
      {"first has no alignment", R"(<xf/><xf fontId="3"><alignment vertical="top"/></xf>)", 0,
       R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StylePart part;
    ASSERT_TRUE(part.Load(StyleSheetXml(std::string("<cellXfs>") + c.list + "</cellXfs>")));
    CT_cellXfs& xfs = *part.root->GetCellXfs();
    CXFKey key{.fontId = 1, .applyFlags = kXfApplyFont};
    const int32_t position = xfs.SearchXfNo(&key);
    // Being the last position shows that the record was added and that no existing one was
    // matched.
    EXPECT_EQ(position, xfs.GetRecordCount() - 1);
    EXPECT_EQ(key.alignment.vertical, c.vertical);
    const std::string body = Body(part.Write());
    EXPECT_NE(body.find(c.writtenRecord), std::string::npos) << body;
  }
}

TEST(StyleSheet, EqualCellFormatRequestsFindTheRecordTheyAdded) {
  // A range format: one request per cell, each from a fresh key that applies
  // alignment without a vertical. The default vertical goes into the key
  // before the search, so the first request adds and the others find it.
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<cellXfs count="1"><xf xfId="0"><alignment vertical="center"/></xf></cellXfs>)")));
  CT_cellXfs& xfs = *part.root->GetCellXfs();
  // Without the default filled in before the search, the first key would be looked up with
  // vertical 0 but stored with 2. The next cell would then miss that record, and five cells would
  // add five formats.
  for (int cell = 0; cell < 5; ++cell) {
    CXFKey key{.fontId = 2, .applyFlags = kXfApplyFont | kXfApplyAlignment, .alignment = {.horizontal = 3}};
    EXPECT_EQ(xfs.SearchXfNo(&key), 1);
    EXPECT_EQ(key.alignment.vertical, 2);
  }
  EXPECT_EQ(xfs.GetRecordCount(), 2);
  // A new format sorting first does not change the default of the list.
  CXFKey first{.numFmtId = -1, .applyFlags = kXfApplyAlignment, .alignment = {.vertical = 1}};
  // The numFmtId of -1 puts this format at the front of the index with vertical top, while it is
  // appended to the list at position 2.
  EXPECT_EQ(xfs.SearchXfNo(&first), 2);
  CXFKey again{.fontId = 2, .applyFlags = kXfApplyFont | kXfApplyAlignment, .alignment = {.horizontal = 3}};
  // If the default were read from the front of the index at each call, this key would now get top
  // instead of center, miss record 1 and add a fourth record.
  EXPECT_EQ(xfs.SearchXfNo(&again), 1);
  EXPECT_EQ(xfs.GetRecordCount(), 3);
}

// The same kind of key goes to both lists, and xfId is treated differently: cellXfs writes it,
// cellStyleXfs drops it from the records it adds.
TEST(StyleSheet, CellFormatProtectionAndStyleList) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
                                      R"(</cellStyleXfs><cellXfs count="1"><xf xfId="0"/></cellXfs>)")));
  CXFKey key{.fontId = 1, .applyFlags = kXfApplyProtection, .protection = {.locked = 0, .hidden = 0, .given = 1}};
  EXPECT_EQ(part.root->GetCellXfs()->SearchXfNo(&key), 1);
  EXPECT_EQ(part.root->GetCellXfs()->SearchXfNo(&key), 1);
  // In cellStyleXfs the record has no xfId, and the same request finds it
  // again; so does one without xfId.
  CXFKey style{.fontId = 1, .xfId = 3};
  EXPECT_EQ(part.root->GetCellStyleXfs()->SearchXfNo(&style), 1);
  // The request asked for xfId 3, but -1, meaning none, is stored. The search must therefore let a
  // record without xfId match the request, or the next call would add a duplicate.
  EXPECT_EQ(part.root->GetCellStyleXfs()->GetXf(1)->GetXfKey().xfId, -1);
  EXPECT_EQ(part.root->GetCellStyleXfs()->SearchXfNo(&style), 1);
  style.xfId = -1;
  EXPECT_EQ(part.root->GetCellStyleXfs()->SearchXfNo(&style), 1);
  EXPECT_EQ(part.root->GetCellStyleXfs()->GetRecordCount(), 2);
  const std::string body = Body(part.Write());
  // Only locked="0" is written; hidden="0" is left out. The xfId of 0 comes from the key's
  // default, as the request sets none.
  EXPECT_NE(body.find(R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyProtection="1">)"
                      R"(<protection locked="0"/></xf>)"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find(R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0"/></cellStyleXfs>)"), std::string::npos)
      << body;
  EXPECT_EQ(part.root->GetCellXfs()->SearchXfNo(nullptr), -1);
}

// Leaving out xfId on added records does not make the field irrelevant. A record that was read
// with xfId 5 keeps it, and a request with another xfId must not be given that record.
TEST(StyleSheet, CellStyleFormatsAreFoundByTheirWholeKey) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<cellStyleXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
                                      R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="5"/></cellStyleXfs>)")));
  CT_cellXfs& xfs = *part.root->GetCellStyleXfs();
  // Each record read is found by its own key, xfId included.
  for (int32_t position = 0; position < 2; ++position) {
    CXFKey own = xfs.GetXf(position)->GetXfKey();
    EXPECT_EQ(xfs.SearchXfNo(&own), position);
  }
  EXPECT_EQ(xfs.GetRecordCount(), 2);
  // A key that differs from the second record only by xfId is another format.
  CXFKey other = xfs.GetXf(1)->GetXfKey();
  other.xfId = 0;
  // Record 1 has the same font but xfId 5, and no record without xfId has that font, so a third
  // one is added.
  EXPECT_EQ(xfs.SearchXfNo(&other), 2);
  EXPECT_EQ(xfs.GetRecordCount(), 3);
}

// Cell style formats are written without xfId. A request answers the same
// record before and after a save and a reload, and also finds the record
// without xfId that the file had (as Excel writes them).
TEST(StyleSheet, CellStyleFormatRequestsFindTheSameRecordAfterAReload) {
  // The values stand for a request with some style index, with the default 0, and with none. All
  // three have to reach the same record, since the file does not keep the difference.
  for (int32_t xfId : {3, 0, -1}) {
    SCOPED_TRACE(xfId);
    StylePart fresh;
    ASSERT_TRUE(fresh.Load(StyleSheetXml(
        R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)")));
    const CXFKey request{.fontId = 1, .xfId = xfId};
    // The request is copied before each call because a search may fill in its key. Reusing the
    // changed key could hide a request that no longer finds its record.
    CXFKey k = request;
    ASSERT_EQ(fresh.root->GetCellStyleXfs()->SearchXfNo(&k), 1);
    k = request;
    EXPECT_EQ(fresh.root->GetCellStyleXfs()->SearchXfNo(&k), 1);

    StylePart reloaded;
    ASSERT_TRUE(reloaded.Load(fresh.Write()));
    CT_cellXfs& xfs = *reloaded.root->GetCellStyleXfs();
    ASSERT_EQ(xfs.GetRecordCount(), 2);
    k = request;
    EXPECT_EQ(xfs.SearchXfNo(&k), 1);
    // Apart from xfId the key has its default values, which equal the zeros of the record at
    // position 0. That record has no xfId, so all three requests match it.
    CXFKey fromFile{.xfId = xfId};
    EXPECT_EQ(xfs.SearchXfNo(&fromFile), 0);
    EXPECT_EQ(xfs.GetRecordCount(), 2);
  }
}

// A cell format written without xfId reads back as xfId 0: a request with a
// negative xfId finds such a record, the one it added included, also after a
// save and a reload.
TEST(StyleSheet, CellFormatRequestWithoutXfIdFindsTheSameRecordAfterAReload) {
  StylePart fresh;
  ASSERT_TRUE(fresh.Load(StyleSheetXml(R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs>)")));
  // In cellXfs a missing xfId counts as 0, whereas a cell style format keeps it as -1. The search
  // has to treat a negative xfId as 0 here, or the record would be missed after the reload.
  const CXFKey request{.fontId = 1, .xfId = -1};
  CXFKey k = request;
  ASSERT_EQ(fresh.root->GetCellXfs()->SearchXfNo(&k), 1);
  k = request;
  EXPECT_EQ(fresh.root->GetCellXfs()->SearchXfNo(&k), 1);

  StylePart reloaded;
  ASSERT_TRUE(reloaded.Load(fresh.Write()));
  CT_cellXfs& xfs = *reloaded.root->GetCellXfs();
  ASSERT_EQ(xfs.GetRecordCount(), 2);
  k = request;
  EXPECT_EQ(xfs.SearchXfNo(&k), 1);
  CXFKey fromFile{.xfId = -1};
  EXPECT_EQ(xfs.SearchXfNo(&fromFile), 0);
  EXPECT_EQ(xfs.GetRecordCount(), 2);
}

// After SetXfKey the search has to go by the new key and not by the fontId of 2 that was read;
// otherwise this request would add a third record. The 9 still sorts after the first record's 1,
// so the test does not cover a change that moves a record within the index.
TEST(StyleSheet, ComparisonsUseTheKeyKeptWithTheRecord) {
  StylePart part;
  ASSERT_TRUE(part.Load(StyleSheetXml(R"(<cellXfs><xf fontId="1"/><xf fontId="2"/></cellXfs>)")));
  CT_cellXfs& xfs = *part.root->GetCellXfs();
  CXFKey changed = xfs.GetXf(1)->GetXfKey();
  changed.fontId = 9;
  xfs.GetXf(1)->SetXfKey(changed);
  EXPECT_EQ(xfs.SearchXfNo(&changed), 1);
  EXPECT_EQ(xfs.GetRecordCount(), 2);
}

// Without a styles part the wrapper has no style sheet, and its lookups have to answer "not found"
// instead of reaching through null. SetElementData answers 0 here, where a root that is written
// answers 1.
TEST(StyleSheet, WrapperLookupsWithoutListsOrStyles) {
  CXlsxStyles none(0, nullptr);
  CFontKey font{.name = "A"};
  CXFKey xf;
  CNumFmtKey numFmt{.formatCode = "0.0"};
  EXPECT_EQ(none.GetStyleSheet(), nullptr);
  EXPECT_EQ(none.SearchFontNo(&font), -1);
  EXPECT_EQ(none.SearchXfNo(&xf), -1);
  EXPECT_EQ(none.SearchNumFmtNo(&numFmt), -1);
  EXPECT_EQ(none.GetNumFmtId(176), nullptr);
  EXPECT_EQ(none.GetPalette(0), nullptr);
  EXPECT_EQ(none.SetElementData(), 0);
}

// The book's wrapper over a styles part of a package.
TEST(StyleSheet, WrapperLookupsOnALoadedStyleSheet) {
  // Number formats are found by id: by a scan in a short list, through the
  // lookup index in a long one; a missing id finds nothing and adds nothing.
  for (int32_t records : {3, 12}) {
    SCOPED_TRACE(records);
    std::string numFmts = "<numFmts count=\"" + std::to_string(records) + "\">";
    // The ids are even from 164 up, and record k has k + 1 decimal zeros: id 166 has "0.00". The
    // odd ids are gaps within the range, so 165 tests a miss between two records.
    for (int32_t k = 0; k < records; ++k)
      numFmts += "<numFmt numFmtId=\"" + std::to_string(164 + 2 * k) + "\" formatCode=\"0." + std::string(k + 1, '0') + "\"/>";
    numFmts += "</numFmts>";
    // Declared before the wrapper, the container is destroyed after it, so the part it created is
    // still there for as long as the wrapper is used.
    CXlsxZip container;
    CXlsxStyles styles(0, container.CreateXmlPart("xl/styles.xml", std::nullopt, StyleSheetXml(numFmts)));
    ASSERT_NE(styles.GetStyleSheet(), nullptr);
    const int32_t last = 164 + 2 * (records - 1);
    for (int32_t id : {164, 166, last}) {
      // Here the method answers the record itself, unlike the method of the same name on the list,
      // which answers a position and may add a record.
      CT_numFmt* record = styles.GetNumFmtId(id);
      ASSERT_NE(record, nullptr) << id;
      EXPECT_EQ(record->GetId(), id);
      EXPECT_EQ(record->GetFormatCode(), "0." + std::string((id - 164) / 2 + 1, '0'));
    }
    // The misses cover a gap, an id past the end, a built-in id without a record, zero and a
    // negative id. None of them may add a record or mark the part.
    for (int32_t id : {165, last + 2, 14, 0, -1}) EXPECT_EQ(styles.GetNumFmtId(id), nullptr) << id;
    EXPECT_EQ(styles.GetStyleSheet()->GetNumFmts()->GetRecordCount(), records);
    EXPECT_FALSE(styles.GetStyleSheet()->IsModified());
  }

  CXlsxZip container;
  CXlsxStyles styles(0, container.CreateXmlPart(
                            "xl/styles.xml", std::nullopt,
                            StyleSheetXml(R"(<cellStyleXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
                                          R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="5"/></cellStyleXfs>)"
                                          R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                                          R"(</cellXfs><colors><indexedColors><rgbColor rgb="FF000000"/>)"
                                          R"(<rgbColor rgb="FFFF0000"/></indexedColors></colors>)")));
  ASSERT_NE(styles.GetStyleSheet(), nullptr);
  // The palette: its entries by index, nothing outside them.
  ASSERT_NE(styles.GetPalette(1), nullptr);
  EXPECT_EQ(styles.GetPalette(1)->GetRgb(), "FFFF0000");
  EXPECT_EQ(styles.GetPalette(0)->GetRgb(), "FF000000");
  EXPECT_EQ(styles.GetPalette(2), nullptr);
  EXPECT_EQ(styles.GetPalette(-1), nullptr);
  // Cell style formats come from their own list, not from the cell formats.
  CT_styleSheet& sheet = *styles.GetStyleSheet();
  CXFKey own = sheet.GetCellStyleXfs()->GetXf(1)->GetXfKey();
  EXPECT_EQ(styles.SearchCellStyleXfNo(&own), 1);
  CXFKey bold{.fontId = 2, .applyFlags = kXfApplyFont};
  // The key is new to both lists. It is added here at position 2 of the cell style formats, and
  // the cell formats must stay at one record until SearchXfNo asks for it there.
  EXPECT_EQ(styles.SearchCellStyleXfNo(&bold), 2);
  EXPECT_EQ(sheet.GetCellStyleXfs()->GetRecordCount(), 3);
  EXPECT_EQ(sheet.GetCellXfs()->GetRecordCount(), 1);
  EXPECT_EQ(styles.SearchXfNo(&bold), 1);
  EXPECT_EQ(sheet.GetCellXfs()->GetRecordCount(), 2);
  EXPECT_EQ(sheet.GetCellStyleXfs()->GetRecordCount(), 3);
}

}  // namespace
}  // namespace Tabulo
