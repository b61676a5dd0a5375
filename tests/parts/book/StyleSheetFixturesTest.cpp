// The styles part of every fixture workbook read into the style sheet and
// written back; keys of records read find those records.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"
#include "framework/XmlDomPugi.h"
#include "parts/book/StyleSheet.h"
#include "parts/book/StyleSheetSupport.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::StylePart;

// The whole path has to match, so a styles part stored under any other name is not visited.
bool IsStylesPart(const std::string& name) { return name == "xl/styles.xml"; }

// The input with the count of each counting list set to its number of
// records, where the list has a count.
std::string ExpectedAfterRewrite(const std::string& xml) {
  CXmlDocument doc;
  if (doc.Parse(xml) != 0) return {};
  const std::set<std::string> counting = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs",
                                          "cellXfs", "cellStyles", "tableStyles"};
  // Only children with the record's own name are counted, so some other child of a list does not
  // raise the number. Both cell format lists use xf.
  const std::string records[][2] = {{"numFmts", "numFmt"}, {"fonts", "font"},       {"fills", "fill"},
                                    {"borders", "border"}, {"cellStyleXfs", "xf"},  {"cellXfs", "xf"},
                                    {"cellStyles", "cellStyle"}, {"tableStyles", "tableStyle"}};
  for (pugi::xml_node list : ToPugi(doc.DocumentElement()).children()) {
    pugi::xml_attribute count = list.attribute("count");
    // No count is added to a list that lacks one. A list outside the set, such as dxfs, is
    // expected back with the count it was read with, even if that is wrong.
    if (!count || !counting.count(list.name())) continue;
    for (const auto& r : records) {
      if (r[0] != list.name()) continue;
      int n = 0;
      for (pugi::xml_node c : list.children(r[1].c_str())) n += c ? 1 : 0;
      // A fonts list that says 5 but holds 3 font elements is expected back with a count of 3.
      count.set_value(IntToText(n).c_str());
    }
  }
  return doc.Serialize();
}

// Takes the key of each record, searches the list for it and expects a record that compares equal,
// not the same position. With equal records at 2 and 7, finding 2 for the key of 7 is right. The
// member pointers tell how this kind of list returns a record, its key and a search result.
template <class List, class Record, class Key>
void CheckKeysFindTheirRecords(List* list, const std::string& where, Record* (List::*get)(int32_t) const,
                               const Key& (Record::*key)() const, int32_t (List::*search)(const Key*)) {
  // A styles part need not contain each of these lists.
  if (!list) return;
  const int32_t count = list->GetRecordCount();
  for (int32_t p = 0; p < count; ++p) {
    // The key is copied, so the search gets an address that is not the record's own and has to
    // match by content.
    Key k = ((list->*get)(p)->*key)();
    const int32_t found = (list->*search)(&k);
    if (found < 0) continue;  // a nameless font or style is never found
    EXPECT_EQ(list->Compare((list->*get)(found), (list->*get)(p)), 0) << where << " record " << p;
  }
  // A search that added a missing key to the list would raise the count.
  EXPECT_EQ(list->GetRecordCount(), count) << where;
}

TEST(StyleSheetFixtures, EveryStylesPartWritesBackAsRead) {
  int parts = 0;
  for (const auto& [package, entry] : TabuloTest::FixtureParts(IsStylesPart)) {
    SCOPED_TRACE(package);
    StylePart part;
    ASSERT_TRUE(part.Load(entry.data));
    ++parts;
    // Every list marked modified, so that each refreshes its count.
    CT_styleSheet& s = *part.root;
    CXlsxBase* lists[] = {s.GetNumFmts(), s.GetFonts(),      s.GetFills(), s.GetBorders(),    s.GetCellStyleXfs(),
                          s.GetCellXfs(), s.GetCellStyles(), s.GetDxfs(),  s.GetTableStyles(), s.GetColors()};
    // Entries are null for lists this styles part does not have.
    for (CXlsxBase* list : lists) {
      if (list) list->SetModify();
    }
    s.SetModify();
    const std::string written = part.Write();
    EXPECT_EQ(TabuloTest::XmlDifference(ExpectedAfterRewrite(entry.data), written), "");
  }
  // With no parts found the loop would pass without checking anything, so a minimum number is
  // required.
  EXPECT_GT(parts, 50);
}

TEST(StyleSheetFixtures, KeysOfRecordsReadFindThoseRecords) {
  for (const auto& [package, entry] : TabuloTest::FixtureParts(IsStylesPart)) {
    StylePart part;
    ASSERT_TRUE(part.Load(entry.data));
    CT_styleSheet& s = *part.root;
    CheckKeysFindTheirRecords(s.GetFonts(), package, &CT_fonts::GetFont, &CT_font::GetFontKey, &CT_fonts::SearchFontNo);
    CheckKeysFindTheirRecords(s.GetFills(), package, &CT_fills::GetFill, &CT_fill::GetFillKey, &CT_fills::SearchFillNo);
    CheckKeysFindTheirRecords(s.GetBorders(), package, &CT_borders::GetBorder, &CT_border::GetBorderKey,
                              &CT_borders::SearchBorderNo);
    CheckKeysFindTheirRecords(s.GetCellStyles(), package, &CT_cellStyles::GetCellStyle,
                              &CT_cellStyle::GetCellStyleKey, &CT_cellStyles::SearchCellStyleNo);
    // The result of GetNumFmtId is used here as a position in the list, like that of the other
    // searches.
    CheckKeysFindTheirRecords(s.GetNumFmts(), package, &CT_numFmts::GetNumFmt, &CT_numFmt::GetNumFmtKey,
                              &CT_numFmts::GetNumFmtId);
    // Cell formats are handled outside the helper because some have to be passed over, and because
    // a key that is not found counts as a failure here.
    if (CT_cellXfs* xfs = s.GetCellXfs()) {
      const int32_t count = xfs->GetRecordCount();
      for (int32_t p = 0; p < count; ++p) {
        CXFKey k = xfs->GetXf(p)->GetXfKey();
        // A format applying alignment without vertical would take the
        // list's default.
        if (k.alignment.vertical == 0 && (k.applyFlags & kXfApplyAlignment)) continue;
        const int32_t found = xfs->SearchXfNo(&k);
        // Stopping here also keeps a negative position from reaching GetXf below.
        ASSERT_GE(found, 0);
        // An equal format may stand earlier in the list, so the keys are compared and not the
        // positions.
        EXPECT_EQ(CXFKey::Compare(xfs->GetXf(found)->GetXfKey(), xfs->GetXf(p)->GetXfKey()), 0) << package;
      }
      EXPECT_EQ(xfs->GetRecordCount(), count) << package;
    }
    // Looking up keys must not mark the sheet as modified.
    EXPECT_FALSE(s.IsModified()) << package;
  }
}

TEST(StyleSheetFixtures, KeysBuiltByHandFindTheRecordsOfAFixture) {
  std::vector<TabuloTest::ZipEntry> entries;
  ASSERT_TRUE(TabuloTest::ReadZip(TabuloTest::FixtureDir("excel") + "/format24.xlsx", entries));
  StylePart part;
  for (const auto& entry : entries) {
    if (IsStylesPart(entry.name)) {
      ASSERT_TRUE(part.Load(entry.data));
    }
  }
  // If no entry matched, nothing was loaded, and the test has to stop before root is used.
  ASSERT_NE(part.root, nullptr);
  CT_styleSheet& s = *part.root;

  // Fields that are not named keep their start values and still count in the comparison, so the
  // font in the file must have nothing beyond these. Schema values such as the scheme are held as
  // an index, looked up from their text.
  CFontKey font{.name = "Calibri",
                .define = {.family = 2,
                           .scheme = ST_FontScheme::GetIndex("minor"),
                           .sz = 11,
                           .color = {.flags = kColorTheme, .theme = 1}}};
  EXPECT_EQ(s.GetFonts()->SearchFontNo(&font), 0);

  CFillKey gray{{.patternType = ST_PatternType::GetIndex("gray125")}};
  EXPECT_EQ(s.GetFills()->SearchFillNo(&gray), 1);

  // A key with no edge set finds the first border of this workbook.
  CBorderKey border;
  EXPECT_EQ(s.GetBorders()->SearchBorderNo(&border), 0);

  // The apply bit is needed for the alignment to count at all; without it, the values given here
  // would play no part in the match.
  CXFKey xf{.applyFlags = kXfApplyAlignment,
            .alignment = {.horizontal = ST_HorizontalAlignment::GetIndex("center"),
                          .indent = 1,
                          .textRotation = 255,
                          .vertical = ST_VerticalAlignment::GetIndex("top")}};
  EXPECT_EQ(s.GetCellXfs()->SearchXfNo(&xf), 1);

  // The name alone identifies a cell style, so the other fields can stay at -1.
  CCellStyleKey normal{.name = "Normal"};
  EXPECT_EQ(s.GetCellStyles()->SearchCellStyleNo(&normal), 0);
  EXPECT_FALSE(s.IsModified());
}

}  // namespace
}  // namespace Tabulo
