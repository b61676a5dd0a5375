/*
 * Checks how part names inside a spreadsheet package are split, resolved, normalised and
 * renumbered. Each test walks a table of literal inputs and expected strings, so a new case is
 * usually one more row. CInternalFileName is used both as a plain splitter and as a cursor: a
 * ResolveTarget that succeeds makes the result its current part, and the next target is read
 * relative to that part's folder. ResolveTarget and NormalizePartPath report refusal as an empty
 * string, so their tables need no separate flag.
 */
#include "framework/PartPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Tabulo;

// The folder keeps its trailing separator, and the rels name is folder + "_rels/" + file +
// ".rels". With folder and file both empty that gives "_rels/.rels", so the package itself and the
// refused name in the last row share one rels name. A drive prefix such as "C:" is left out of the
// folder.
TEST(PartPath, SplitAndRelsName) {
  struct Case {
    std::string path, folder, file, rels;
  };
  const Case cases[] = {
      {"xl/workbook.xml", "xl/", "workbook.xml", "xl/_rels/workbook.xml.rels"},
      {"xl/worksheets/sheet1.xml", "xl/worksheets/", "sheet1.xml",
       "xl/worksheets/_rels/sheet1.xml.rels"},
      {"[Content_Types].xml", "", "[Content_Types].xml", "_rels/[Content_Types].xml.rels"},
      {"", "", "", "_rels/.rels"},  // the package itself
      {"_rels/.rels", "_rels/", ".rels", "_rels/_rels/.rels.rels"},
      {"xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/_rels/", "sheet1.xml.rels",
       "xl/worksheets/_rels/_rels/sheet1.xml.rels.rels"},
      {"xl\\media\\image1.png", "xl\\media\\", "image1.png", "xl\\media\\_rels/image1.png.rels"},
      {"C:xl/styles.xml", "xl/", "styles.xml", "xl/_rels/styles.xml.rels"},
      {"xl/" + std::string(255, 'a') + ".xml", "xl/", std::string(255, 'a') + ".xml",
       "xl/_rels/" + std::string(255, 'a') + ".xml.rels"},
      // a name longer than a part name can be is refused
      {"xl/" + std::string(256, 'a') + ".xml", "", "", "_rels/.rels"},
  };
  for (const auto& c : cases) {
    const CInternalFileName name(c.path);
    // The path comes back as it was given, even where the split drops a drive prefix or refuses
    // the name; the refusal shows in the empty folder and file.
    EXPECT_EQ(name.GetPath(), c.path);
    EXPECT_EQ(name.GetFolder(), c.folder) << c.path;
    EXPECT_EQ(name.GetFileName(), c.file) << c.path;
    EXPECT_EQ(name.GetRelsName(), c.rels) << c.path;
    // A copy must carry the split pieces too, not just the path.
    const CInternalFileName copy(name);
    EXPECT_EQ(copy.GetFolder(), c.folder);
    EXPECT_EQ(copy.GetFileName(), c.file);
  }
}

// Segments are applied from left to right to the folder of `from`. For "xl/a/b/c/d.xml" and
// "../../../x.xml" the folder xl/a/b/c/ loses three levels, which leaves xl/ and gives "xl/x.xml".
// Reaching the package root is allowed, as "a/../../x.xml" does from xl/, but one more ".." is
// refused.
TEST(PartPath, ResolveTarget) {
  struct Case {
    const char* from;
    const char* target;
    const char* want;  // "" when refused
  };
  const Case cases[] = {
      {"xl/workbook.xml", "worksheets/sheet2.xml", "xl/worksheets/sheet2.xml"},
      {"xl/worksheets/sheet2.xml", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
      {"xl/drawings/drawing1.xml", "../media/image1.png", "xl/media/image1.png"},
      {"xl/worksheets/sheet1.xml", "../printerSettings/printerSettings1.bin",
       "xl/printerSettings/printerSettings1.bin"},
      {"", "xl/workbook.xml", "xl/workbook.xml"},  // from the package's own rels
      // ".." leaves the folder of the owning part, however many there are
      {"xl/workbook.xml", "../customXml/item1.xml", "customXml/item1.xml"},
      {"xl/worksheets/sheet1.xml", "../../docProps/app.xml", "docProps/app.xml"},
      {"xl/a/b/c/d.xml", "../../../x.xml", "xl/x.xml"},
      {"xl/workbook.xml", "a/../../x.xml", "x.xml"},
      // "/" starts at the package root
      {"xl/worksheets/sheet1.xml", "/xl/media/image1.png", "xl/media/image1.png"},
      {"xl/workbook.xml", "/docProps/core.xml", "docProps/core.xml"},
      {"", "/xl/workbook.xml", "xl/workbook.xml"},
      // "." and empty segments vanish; "\" separates as "/" does
      {"xl/workbook.xml", "./theme/./theme1.xml", "xl/theme/theme1.xml"},
      {"xl/workbook.xml", "worksheets//sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/worksheets/sheet1.xml", "..\\media\\image1.png", "xl/media/image1.png"},
      // refused: above the package root, or a folder instead of a part
      {"", "../x.xml", ""},
      {"xl/workbook.xml", "../../x.xml", ""},
      {"xl/a/b/c.xml", "../../../../x.xml", ""},
      {"xl/workbook.xml", "a/../../../x.xml", ""},
      {"xl/workbook.xml", "/../x.xml", ""},
      {"xl/workbook.xml", "worksheets/", ""},
      {"xl/workbook.xml", "..", ""},
      {"xl/workbook.xml", "/", ""},
  };
  for (const auto& c : cases) {
    // A fresh object for each row, because a successful resolve changes the object's own path and
    // would shift the base of the next row.
    CInternalFileName name(c.from);
    const std::string got = name.ResolveTarget(std::string_view(c.target));
    EXPECT_EQ(got, c.want) << c.from << " -> " << c.target;
    if (got.empty()) {
      // A refusal must leave the object on its old part, so it is compared with a new object built
      // from the same path.
      const CInternalFileName unchanged(c.from);
      EXPECT_EQ(name.GetPath(), unchanged.GetPath()) << c.target;
      EXPECT_EQ(name.GetFolder(), unchanged.GetFolder()) << c.target;
      EXPECT_EQ(name.GetFileName(), unchanged.GetFileName()) << c.target;
    } else {
      EXPECT_EQ(name.GetPath(), got);
      EXPECT_EQ(name.GetFolder() + name.GetFileName(), got);
      // Splitting the result from scratch must agree with the folder kept after the resolve;
      // otherwise the next relative target would start in the wrong place.
      EXPECT_EQ(name.GetFolder(), CInternalFileName(got).GetFolder());
    }
  }
}

TEST(PartPath, ResolveTargetFollowsAChainAndTreatsNoTargetAsNone) {
  // workbook -> sheet -> drawing -> image, each step from where the last left off
  CInternalFileName name("xl/workbook.xml");
  // The steps cannot be reordered, since each one moves `name`: "../drawings/drawing1.xml" read
  // from xl/workbook.xml would land in drawings/ at the root.
  EXPECT_EQ(name.ResolveTarget("worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(name.GetRelsName(), "xl/worksheets/_rels/sheet1.xml.rels");
  EXPECT_EQ(name.ResolveTarget("../drawings/drawing1.xml"), "xl/drawings/drawing1.xml");
  EXPECT_EQ(name.ResolveTarget("../media/image1.png"), "xl/media/image1.png");

  // No target, be it a null optional or an empty text, differs from a refused one: folder and file
  // name are cleared while the path stays. The refused target below keeps its folder.
  for (const std::optional<std::string_view> none : {std::optional<std::string_view>{},
                                                      std::optional<std::string_view>{""}}) {
    CInternalFileName n("xl/workbook.xml");
    EXPECT_EQ(n.ResolveTarget(none), "");
    EXPECT_EQ(n.GetFolder(), "");
    EXPECT_EQ(n.GetFileName(), "");
    EXPECT_EQ(n.GetPath(), "xl/workbook.xml");
  }
  // an over-long target is refused like any other it cannot hold
  CInternalFileName n("xl/workbook.xml");
  EXPECT_EQ(n.ResolveTarget(std::string(300, 'a') + ".xml"), "");
  EXPECT_EQ(n.GetPath(), "xl/workbook.xml");
  EXPECT_EQ(n.GetFolder(), "xl/");
}

// A leading "../" is read as if from a folder one level below xl/, so the first one lands in xl/,
// a second reaches the package root and a third is refused. That is how "../../docProps/app.xml"
// becomes "docProps/app.xml".
TEST(PartPath, NormalizePartPath) {
  struct Case {
    const char* path;
    const char* plain;    // leadingSlash false
    const char* slashed;  // leadingSlash true
  };
  const Case cases[] = {
      {"../drawings/drawing1.xml", "xl/drawings/drawing1.xml", "/xl/drawings/drawing1.xml"},
      {"../media/image1.png", "xl/media/image1.png", "/xl/media/image1.png"},
      {"xl/styles.xml", "xl/styles.xml", "/xl/styles.xml"},
      {"/xl/styles.xml", "xl/styles.xml", "/xl/styles.xml"},
      {"/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml"},
      // without a leading "../" the path is relative to xl/ itself
      {"worksheets/sheet1.xml", "xl/worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml"},
      {"styles.xml", "xl/styles.xml", "/xl/styles.xml"},
      // "xl/" counts only at the start
      {"customXml/xl/item1.xml", "xl/customXml/xl/item1.xml", "/xl/customXml/xl/item1.xml"},
      // a family prefix without number and extension
      {"../charts/chart", "xl/charts/chart", "/xl/charts/chart"},
      // further ".." segments climb on; rooted paths stay rooted
      {"../../docProps/app.xml", "docProps/app.xml", "/docProps/app.xml"},
      {"/docProps/app.xml", "docProps/app.xml", "/docProps/app.xml"},
      {"../media/./sub/../image2.png", "xl/media/image2.png", "/xl/media/image2.png"},
      {"..\\media\\image1.png", "xl/media/image1.png", "/xl/media/image1.png"},
      // refused
      {"../../../x.xml", "", ""},
      {"/../x.xml", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizePartPath(c.path, false), c.plain) << c.path;
    // The slash goes only in front of a usable path: a refused one stays empty here too, not "/".
    EXPECT_EQ(NormalizePartPath(c.path, true), c.slashed) << c.path;
  }
}

// The digits at the end of the name, before its last extension, are replaced as one run:
// "sheet10.xml" with 11 becomes "sheet11.xml", not "sheet111.xml". A name without such digits gets
// the number appended. The work is purely textual, so a leading "../" is kept and nothing is
// resolved.
TEST(PartPath, MakeNumberedPartName) {
  struct Case {
    const char* path;
    int32_t number;
    const char* want;
  };
  const Case cases[] = {
      {"xl/worksheets/sheet3.xml", 7, "xl/worksheets/sheet7.xml"},
      {"xl/worksheets/sheet10.xml", 11, "xl/worksheets/sheet11.xml"},
      {"xl/worksheets/sheet9.xml", 10, "xl/worksheets/sheet10.xml"},
      {"xl/drawings/drawing.xml", 2, "xl/drawings/drawing2.xml"},
      {"../media/image1.png", 7, "../media/image7.png"},
      {"xl/worksheets/sheet1.xml", 2147483647, "xl/worksheets/sheet2147483647.xml"},
      {"xl/printerSettings/printerSettings12.bin", 3, "xl/printerSettings/printerSettings3.bin"},
      {"xl/a1b22.v2.xml", 9, "xl/a1b22.v9.xml"},  // only the name's own trailing digits
      {"xl/123.xml", 5, "xl/1235.xml"},            // a name of digits only keeps them
      {"xl/sheet2", 3, "xl/sheet3"},
      // 0 or less: the family prefix, without digits and extension
      {"xl/charts/chart.xml", 0, "xl/charts/chart"},
      {"xl/worksheets/sheet3.xml", 0, "xl/worksheets/sheet"},
      {"../charts/chart2.xml", -1, "../charts/chart"},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeNumberedPartName(c.path, c.number), c.want) << c.path << " " << c.number;
  }
  // The length limit applies here as well, and a name over it gives an empty string instead of a
  // cut one.
  EXPECT_EQ(MakeNumberedPartName("xl/" + std::string(256, 'a') + "1.xml", 2), "");
}
