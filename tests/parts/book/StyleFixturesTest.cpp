// Every font, fill, border and colour element in the styles parts of the
// fixture workbooks: read into a key, written back unchanged, and rebuilt
// from its key into an element that reads into the same key.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "parts/book/Borders.h"
#include "parts/book/Colors.h"
#include "parts/book/Fills.h"
#include "parts/book/Fonts.h"
#include "parts/book/StyleXml.h"
#include "support/Fixtures.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::ReadStyleElement;
using TabuloTest::WriteStyleElement;

// Raw format adds no indentation or line breaks, so the text can be joined with other pieces and
// parsed again without gaining whitespace.
std::string Print(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// The sheet element with its attributes (namespace declarations among them)
// and no children, as "<styleSheet .../>" and as an open and close tag pair.
struct Shell {
  std::string empty;
  std::string open;
  std::string close;
};

// Copying the root's attributes keeps its namespace prefixes declared, so a single style element
// can be parsed on its own inside the shell.
Shell MakeShell(pugi::xml_node root) {
  pugi::xml_document doc;
  pugi::xml_node copy = doc.append_child(root.name());
  for (pugi::xml_attribute a : root.attributes()) copy.append_attribute(a.name()) = a.value();
  Shell shell;
  shell.empty = Print(copy);
  // The childless element ends in a slash and a bracket; cutting these two characters and adding
  // the bracket again turns it into an opening tag.
  shell.open = shell.empty.substr(0, shell.empty.size() - 2) + ">";
  shell.close = std::string("</") + root.name() + ">";
  return shell;
}

// One tally is passed to the checkers of all parts, so the counts and the limit on printed
// failures hold for the whole run.
struct Tally {
  int fonts = 0;
  int fills = 0;
  int borders = 0;
  int colors = 0;
  int failures = 0;
};

// Checks the elements of one styles part. It keeps references to the shell and the tally, so both
// must outlive it.
class StyleChecker {
 public:
  StyleChecker(std::string where, const Shell& shell, int32_t strict, Tally& tally)
      : m_where(std::move(where)), m_shell(shell), m_strict(strict), m_tally(tally) {}

  // Children are visited whether or not the element itself was checked, so a color inside a font
  // is tested twice: as part of the font and again by itself.
  void Walk(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view name = child.name();
      if (name == "font") CheckFont(child);
      else if (name == "fill") CheckFill(child);
      else if (name == "border") CheckBorder(child);
      else if (name == "color" || name == "fgColor" || name == "bgColor") CheckColor(child);
      Walk(child);
    }
  }

 private:
  // The object is returned even when the written text differs, so the caller can still run its key
  // check on the same element.
  template <class T>
  std::unique_ptr<T> Read(pugi::xml_node node) {
    CXlsxNode n;
    n.SetNode(FromPugi(node), 0);
    auto element = std::make_unique<T>(&n, nullptr);
    // Written back, the element is as it was read.
    std::string written = WriteStyleElement(*element, m_strict, m_shell.empty);
    // Both texts get the same surrounding tags, so that prefixes used inside them are declared and
    // only the element itself can differ.
    std::string difference = TabuloTest::XmlDifference(m_shell.open + Print(node) + m_shell.close,
                                                       m_shell.open + written + m_shell.close);
    if (!difference.empty()) Fail(node, "written back differently: " + difference);
    return element;
  }

  // Gives null when the written text does not parse, which the callers report as a failed rebuild.
  // The element is found as the first child of the shell.
  template <class T>
  std::unique_ptr<T> Reread(CXlsxBase& built) {
    std::string written = WriteStyleElement(built, m_strict, m_shell.empty);
    Tabulo::CXmlDocument doc;
    if (doc.Parse(m_shell.open + written + m_shell.close) != 0) return nullptr;
    CXlsxNode n;
    n.SetNode(FromPugi(ToPugi(doc.DocumentElement()).first_child()), 0);
    return std::make_unique<T>(&n, nullptr);
  }

  // Each failure is counted but only the first 20 are printed, so one broken rule does not flood
  // the log. The 21st raises the count to 21 and prints nothing.
  void Fail(pugi::xml_node node, const std::string& what) {
    if (++m_tally.failures <= 20) ADD_FAILURE() << m_where << ": " << Print(node) << ": " << what;
  }

  // The key read from the file is put into a new element, which is written, parsed and read again.
  // Only the two keys have to match; the rebuilt XML may be spelled differently from the file's.
  void CheckFont(pugi::xml_node node) {
    ++m_tally.fonts;
    auto font = Read<CT_font>(node);
    CT_font built;
    // The element is made without a node to take its tag name from, so the name is set before it
    // is written.
    built.SetName("font");
    built.BuildFromKey(font->GetFontKey());
    auto again = Reread<CT_font>(built);
    if (!again || !(again->GetFontKey() == font->GetFontKey())) Fail(node, "rebuilt font reads differently");
  }

  void CheckFill(pugi::xml_node node) {
    ++m_tally.fills;
    auto fill = Read<CT_fill>(node);
    CT_fill built;
    built.SetName("fill");
    built.BuildFromKey(fill->GetFillKey());
    auto again = Reread<CT_fill>(built);
    if (!again || !(again->GetFillKey() == fill->GetFillKey())) Fail(node, "rebuilt fill reads differently");
  }

  void CheckBorder(pugi::xml_node node) {
    ++m_tally.borders;
    auto border = Read<CT_border>(node);
    CT_border built;
    built.SetName("border");
    // Building a border needs the strict flag, unlike building a font or a fill.
    built.BuildFromKey(border->GetBorderKey(), m_strict);
    auto again = Reread<CT_border>(built);
    if (!again || !(again->GetBorderKey() == border->GetBorderKey())) Fail(node, "rebuilt border reads differently");
  }

  // The node's own name is passed on because color, fgColor and bgColor share one type, and the
  // rebuilt element should carry the same tag.
  void CheckColor(pugi::xml_node node) {
    ++m_tally.colors;
    auto color = Read<CT_color>(node);
    CXlsxBase holder;
    CT_color* built = AddColor(holder, &color->GetColorKey(), node.name());
    auto again = Reread<CT_color>(*built);
    if (!again || !(again->GetColorKey() == color->GetColorKey())) Fail(node, "rebuilt colour reads differently");
  }

  std::string m_where;
  const Shell& m_shell;
  int32_t m_strict;
  Tally& m_tally;
};

// Any folder and any name with this ending match. The length is tested first, because the
// subtraction would wrap around for a name shorter than the suffix.
bool IsStylesPart(const std::string& name) {
  const std::string suffix = "styles.xml";
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(StyleFixtures, EveryStyleElementRoundTripsThroughItsKey) {
  TabuloTest::FixtureParts walk(IsStylesPart);
  ASSERT_FALSE(walk.Packages().empty());
  Tally tally;
  int parts = 0;
  for (const auto& [package, entry] : walk) {
    CXmlDocument doc;
    if (doc.Parse(entry.data) != 0) {
      ADD_FAILURE() << package << " " << entry.name << ": does not parse";
      // An unreadable part is reported and left out, so the remaining parts are still checked.
      continue;
    }
    ++parts;
    const int32_t strict = doc.NamespaceUri().find("purl.oclc.org") != std::string::npos ? 1 : 0;
    Shell shell = MakeShell(ToPugi(doc.DocumentElement()));
    StyleChecker checker(package + " " + entry.name, shell, strict, tally);
    checker.Walk(ToPugi(doc.DocumentElement()));
  }
  // Failures past the first 20 were not printed, but they still show in this count.
  EXPECT_EQ(tally.failures, 0);
  // The fixtures hold every kind of element.
  EXPECT_GT(parts, 0);
  // A walk that checked nothing would also end with zero failures, so each kind must have been
  // seen at least once.
  EXPECT_GT(tally.fonts, 0);
  EXPECT_GT(tally.fills, 0);
  EXPECT_GT(tally.borders, 0);
  EXPECT_GT(tally.colors, 0);
}

}  // namespace
}  // namespace Tabulo
