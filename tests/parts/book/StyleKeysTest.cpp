/*
 * Checks the plain key records for fonts, fills, borders, cell formats, number formats and cell
 * styles: their start values, their byte images and how they compare. Small helpers read integers
 * back out of an image, so the tests can pin where a field's bytes land. Equality and order are
 * then checked, partly by tables that change one thing at a time and partly by ExpectTotalOrder,
 * which tries the pairs and triples of a key list. No XML is involved, and each test builds its
 * own keys, so the tests share no changing state.
 */
#include "parts/book/StyleKeys.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace Tabulo;

namespace {

// The limits serve to catch a comparison made by subtraction, since kMin minus 1 does not fit in
// 32 bits.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The value is put together by shifts, so the result does not depend on the byte order of the
// host: bytes 0D 0C 0B 8A give 0x8A0B0C0D. An offset too near the end makes at() throw instead of
// reading outside the image.
template <size_t N>
uint32_t U32At(const std::array<uint8_t, N>& image, size_t offset) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(image.at(offset + k)) << (8 * k);
  return v;
}

// Each byte is widened to 64 bits before it is shifted, because shifts of up to 56 would not fit a
// 32-bit type.
template <size_t N>
uint64_t U64At(const std::array<uint8_t, N>& image, size_t offset) {
  uint64_t v = 0;
  for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(image.at(offset + k)) << (8 * k);
  return v;
}

template <size_t N>
bool AllZero(const std::array<uint8_t, N>& image) {
  for (uint8_t b : image) {
    if (b != 0) return false;
  }
  return true;
}

// Every byte of the image is zero except the four at `offset`, which hold
// `value` little-endian.
template <size_t N>
void ExpectOnlyU32(const std::array<uint8_t, N>& image, size_t offset, uint32_t value) {
  EXPECT_EQ(U32At(image, offset), value) << "offset " << offset;
  // The four expected bytes are cleared in a copy, so any other byte that is set makes the zero
  // check fail.
  std::array<uint8_t, N> rest = image;
  for (size_t k = 0; k < 4; ++k) rest.at(offset + k) = 0;
  EXPECT_TRUE(AllZero(rest)) << "offset " << offset;
}

// Only the sign of a Compare result carries meaning, so results are reduced to -1, 0 or 1 before
// two of them are compared. For -7 this gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Compare must be a total order whose zero is exactly operator==.
template <typename Key>
void ExpectTotalOrder(const std::vector<Key>& keys) {
  // The work grows with the cube of the list length, 216 triples for six keys, so the lists passed
  // in should stay short.
  for (const Key& a : keys) {
    EXPECT_EQ(Key::Compare(a, a), 0);
    for (const Key& b : keys) {
      const int ab = Key::Compare(a, b);
      // Swapping the arguments must turn the sign round; otherwise the order would depend on which
      // key is named first.
      EXPECT_EQ(Sign(ab), -Sign(Key::Compare(b, a)));
      // This works in both directions: equal keys must compare as 0, and a result of 0 must mean
      // equal keys.
      EXPECT_EQ(ab == 0, a == b);
      for (const Key& c : keys) {
        // Transitivity: when a is not above b and b is not above c, a must not be above c. Sorting
        // and binary search rely on this.
        if (ab <= 0 && Key::Compare(b, c) <= 0) {
          EXPECT_LE(Key::Compare(a, c), 0);
        }
      }
    }
  }
}

}  // namespace

TEST(StyleKeys, ConstructedKeysHaveTheirDefinedState) {
  EXPECT_TRUE(AllZero(CColorDefine().Bytes()));
  EXPECT_TRUE(AllZero(CFontDefine().Bytes()));
  EXPECT_TRUE(AllZero(CFontKey().define.Bytes()));
  EXPECT_TRUE(CFontKey().name.empty());
  EXPECT_TRUE(AllZero(CFillKey().Bytes()));
  EXPECT_TRUE(AllZero(CBorderDefine().Bytes()));
  EXPECT_TRUE(AllZero(CBorderKey().Bytes()));
  EXPECT_TRUE(AllZero(CAlignmentKey().Bytes()));
  ExpectOnlyU32(CProtectionKey().Bytes(), 0, 1);  // locked 1, hidden 0, given 0

  const CXFKey xf;
  // The xfId of a cell format starts at 0, while the one in a cell style key starts at -1, as
  // checked further down.
  for (int32_t v : {xf.numFmtId, xf.fontId, xf.fillId, xf.borderId, xf.xfId, xf.pivotButton,
                    xf.quotePrefix}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(xf.applyFlags, 0u);
  EXPECT_EQ(xf.alignment, CAlignmentKey());
  EXPECT_EQ(xf.protection.Bytes(), CProtectionKey().Bytes());

  const CNumFmtKey numFmt;
  EXPECT_EQ(numFmt.numFmtId, 0);
  EXPECT_TRUE(numFmt.formatCode.empty());

  const CCellStyleKey style;
  EXPECT_TRUE(style.name.empty());
  EXPECT_EQ(style.xfId, -1);
  EXPECT_EQ(style.builtinId, -1);
  EXPECT_EQ(style.hidden, -1);
  EXPECT_EQ(style.iLevel, -1);
}

// Init on a cell format resets its integers but leaves the alignment and protection records, which
// have an Init of their own. A key that is used again needs all three calls to be like new.
TEST(StyleKeys, InitResetsOnlyItsOwnFields) {
  CXFKey xf;
  xf.numFmtId = 14, xf.fontId = 2, xf.fillId = 3, xf.borderId = 4, xf.xfId = 5;
  xf.applyFlags = kXfApplyAlignment | kXfApplyProtection, xf.pivotButton = 1, xf.quotePrefix = 1;
  xf.alignment.vertical = 2;
  xf.protection.hidden = 1;
  xf.Init();
  // This holds although alignment and protection still differ from a new key: Init has cleared
  // applyFlags, and without the apply bits those two records are left out of the comparison.
  EXPECT_EQ(xf, CXFKey());
  EXPECT_EQ(xf.alignment.vertical, 2);
  EXPECT_EQ(xf.protection.hidden, 1);
  xf.alignment.Init();
  xf.protection.Init();
  EXPECT_TRUE(AllZero(xf.alignment.Bytes()));
  EXPECT_EQ(xf.protection.Bytes(), CProtectionKey().Bytes());

  CNumFmtKey numFmt;
  numFmt.numFmtId = 176;
  numFmt.formatCode = "0.000";
  // Only the number is reset here, so a key that is used again keeps its old format text until a
  // new one is assigned.
  numFmt.Init();
  EXPECT_EQ(numFmt.numFmtId, 0);
  EXPECT_EQ(numFmt.formatCode, "0.000");
}

// Each setter stores its value and adds its own bit to flags; it does not clear what another
// setter stored before.
TEST(StyleKeys, ColourSettersAddFlagsAndKeepEarlierValues) {
  CColorDefine c;
  c.Set_indexed(64);
  c.Set_rgb(0xFF00FF00u);
  EXPECT_EQ(c.flags, kColorIndexed | kColorRgb);  // 0x05
  EXPECT_EQ(c.indexed, 64);
  EXPECT_EQ(c.rgb, 0xFF00FF00u);

  c.Set_auto(1);
  c.Set_theme(3);
  c.Set_tint(-0.25);
  // Indexed and rgb gave 0x05, and auto, theme and tint add the remaining 0x1A, which makes 0x1F.
  EXPECT_EQ(c.flags, 0x1Fu);
  EXPECT_EQ(c.automatic, 1);
  EXPECT_EQ(c.theme, 3);
  EXPECT_EQ(c.tint, -0.25);
  EXPECT_EQ(c.indexed, 64);
}

TEST(StyleKeys, ByteImagesLayFieldsOutLittleEndianInOrder) {
  // Each case sets one field of a fresh record to a value whose bytes are
  // all distinct and names where its four bytes must land.
  constexpr uint32_t v = 0x8A0B0C0Du;
  // The top bit of v is set, so the signed copy is negative and the signed fields are tested with
  // a negative value too.
  const int32_t iv = static_cast<int32_t>(v);
  // The image is a function and not a finished vector, so each record is built inside the loop,
  // where the trace already names its field. The size is that of the whole image.
  struct Case {
    const char* field;
    std::function<std::vector<uint8_t>()> image;
    size_t size;
    size_t offset;
  };
  // The images are arrays of different lengths and so of different types; copying them into
  // vectors lets one table hold them all.
  auto bytesOf = [](const auto& image) { return std::vector<uint8_t>(image.begin(), image.end()); };
  // Like the helpers after it, this takes a setter and returns a function that builds a fresh
  // record, applies the setter and takes the image. The setter is captured by value because the
  // returned function runs after the helper has ended.
  auto color = [&](std::function<void(CColorDefine&)> set) {
    return [=] {
      CColorDefine c;
      set(c);
      return bytesOf(c.Bytes());
    };
  };
  auto font = [&](std::function<void(CFontDefine&)> set) {
    return [=] {
      CFontDefine f;
      set(f);
      return bytesOf(f.Bytes());
    };
  };
  auto fill = [&](std::function<void(CFillKey&)> set) {
    return [=] {
      CFillKey f;
      set(f);
      return bytesOf(f.Bytes());
    };
  };
  auto border = [&](std::function<void(CBorderKey&)> set) {
    return [=] {
      CBorderKey k;
      set(k);
      return bytesOf(k.Bytes());
    };
  };
  auto align = [&](std::function<void(CAlignmentKey&)> set) {
    return [=] {
      CAlignmentKey a;
      set(a);
      return bytesOf(a.Bytes());
    };
  };
  auto prot = [&](std::function<void(CProtectionKey&)> set) {
    return [=] {
      CProtectionKey p;
      // A new protection key has locked at 1, which would put a nonzero byte outside the field
      // under test.
      p.locked = 0;
      set(p);
      return bytesOf(p.Bytes());
    };
  };
  // Offsets of nested records add up. The color in a font starts at 56, so its theme lies at 56 +
  // 16 = 72. A border edge takes 4 bytes for the style and 28 for the color, so the edges start at
  // 4, 36, 68 and so on in steps of 32, and the image ends at 4 + 7 * 32 = 228.
  const Case cases[] = {
      {"color.flags", color([&](auto& c) { c.flags = v; }), 28, 0},
      {"color.indexed", color([&](auto& c) { c.indexed = iv; }), 28, 4},
      {"color.auto", color([&](auto& c) { c.automatic = iv; }), 28, 8},
      {"color.rgb", color([&](auto& c) { c.rgb = v; }), 28, 12},
      {"color.theme", color([&](auto& c) { c.theme = iv; }), 28, 16},
      {"font.b", font([&](auto& f) { f.b = iv; }), 84, 0},
      {"font.charset", font([&](auto& f) { f.charset = iv; }), 84, 4},
      {"font.family", font([&](auto& f) { f.family = iv; }), 84, 16},
      {"font.i", font([&](auto& f) { f.i = iv; }), 84, 20},
      {"font.scheme", font([&](auto& f) { f.scheme = iv; }), 84, 28},
      {"font.strike", font([&](auto& f) { f.strike = iv; }), 84, 36},
      {"font.u", font([&](auto& f) { f.u = iv; }), 84, 48},
      {"font.vertAlign", font([&](auto& f) { f.vertAlign = iv; }), 84, 52},
      {"font.color.flags", font([&](auto& f) { f.color.flags = v; }), 84, 56},
      {"font.color.theme", font([&](auto& f) { f.color.theme = iv; }), 84, 72},
      {"fill.patternType", fill([&](auto& f) { f.patternType = iv; }), 112, 0},
      {"fill.gradientType", fill([&](auto& f) { f.gradientType = iv; }), 112, 4},
      {"fill.imageId", fill([&](auto& f) { f.imageId = iv; }), 112, 8},
      {"fill.texture", fill([&](auto& f) { f.texture = iv; }), 112, 12},
      {"fill.fgColor.flags", fill([&](auto& f) { f.fgColor.flags = v; }), 112, 56},
      {"fill.bgColor.flags", fill([&](auto& f) { f.bgColor.flags = v; }), 112, 84},
      {"fill.bgColor.theme", fill([&](auto& f) { f.bgColor.theme = iv; }), 112, 100},
      {"border.flags", border([&](auto& k) { k.flags = v; }), 228, 0},
      {"border.left.style", border([&](auto& k) { k.left.style = iv; }), 228, 4},
      {"border.left.color.flags", border([&](auto& k) { k.left.color.flags = v; }), 228, 8},
      {"border.right.style", border([&](auto& k) { k.right.style = iv; }), 228, 36},
      {"border.top.style", border([&](auto& k) { k.top.style = iv; }), 228, 68},
      {"border.bottom.style", border([&](auto& k) { k.bottom.style = iv; }), 228, 100},
      {"border.diagonal.style", border([&](auto& k) { k.diagonal.style = iv; }), 228, 132},
      {"border.vertical.style", border([&](auto& k) { k.vertical.style = iv; }), 228, 164},
      {"border.horizontal.style", border([&](auto& k) { k.horizontal.style = iv; }), 228, 196},
      {"border.horizontal.color.theme",
       border([&](auto& k) { k.horizontal.color.theme = iv; }), 228, 216},
      {"align.horizontal", align([&](auto& a) { a.horizontal = iv; }), 40, 0},
      {"align.indent", align([&](auto& a) { a.indent = iv; }), 40, 4},
      {"align.justifyLastLine", align([&](auto& a) { a.justifyLastLine = iv; }), 40, 8},
      {"align.mergeCell", align([&](auto& a) { a.mergeCell = iv; }), 40, 12},
      {"align.readingOrder", align([&](auto& a) { a.readingOrder = iv; }), 40, 16},
      {"align.relativeIndent", align([&](auto& a) { a.relativeIndent = iv; }), 40, 20},
      {"align.shrinkToFit", align([&](auto& a) { a.shrinkToFit = iv; }), 40, 24},
      {"align.textRotation", align([&](auto& a) { a.textRotation = iv; }), 40, 28},
      {"align.vertical", align([&](auto& a) { a.vertical = iv; }), 40, 32},
      {"align.wrapText", align([&](auto& a) { a.wrapText = iv; }), 40, 36},
      {"prot.locked", prot([&](auto& p) { p.locked = iv; }), 12, 0},
      {"prot.hidden", prot([&](auto& p) { p.hidden = iv; }), 12, 4},
      {"prot.given", prot([&](auto& p) { p.given = iv; }), 12, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::vector<uint8_t> image = c.image();
    ASSERT_EQ(image.size(), c.size);
    const uint8_t want[] = {0x0D, 0x0C, 0x0B, 0x8A};
    for (size_t k = 0; k < image.size(); ++k) {
      // For font.family at offset 16, bytes 16 to 19 must hold the value and the other 80 must be
      // zero. A field written to a second place as well would show up here.
      const bool inField = k >= c.offset && k < c.offset + 4;
      EXPECT_EQ(image[k], inField ? want[k - c.offset] : 0) << "byte " << k;
    }
  }

  // Doubles by their bit patterns.
  const double d = -1234.5678;
  // Comparing the 64 bits leaves no room for rounding, and it tells apart values that are
  // numerically equal, such as 0.0 and -0.0.
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  CColorDefine c;
  c.tint = d;
  EXPECT_EQ(U64At(c.Bytes(), 20), bits);
  CFontDefine f;
  f.sz = d;
  EXPECT_EQ(U64At(f.Bytes(), 40), bits);
  CFillKey fl;
  // Each field gets a different value, so two fields that changed places would be noticed.
  fl.left = 1.0, fl.right = 2.0, fl.top = 3.0, fl.bottom = 4.0, fl.degree = d;
  EXPECT_EQ(U64At(fl.Bytes(), 16), std::bit_cast<uint64_t>(1.0));
  EXPECT_EQ(U64At(fl.Bytes(), 24), std::bit_cast<uint64_t>(2.0));
  EXPECT_EQ(U64At(fl.Bytes(), 32), std::bit_cast<uint64_t>(3.0));
  EXPECT_EQ(U64At(fl.Bytes(), 40), std::bit_cast<uint64_t>(4.0));
  EXPECT_EQ(U64At(fl.Bytes(), 48), bits);
  fl.fgColor.tint = d;
  // The foreground color starts at byte 56 of the fill, and the tint lies 20 bytes into a color.
  EXPECT_EQ(U64At(fl.Bytes(), 56 + 20), bits);
}

TEST(StyleKeys, BorderEdgesByNumber) {
  CBorderKey k;
  CBorderDefine* const named[] = {&k.left, &k.right, &k.top, &k.bottom,
                                  &k.diagonal, &k.vertical, &k.horizontal};
  // The list above is in edge-number order, from 0 for left to 6 for horizontal. A new edge has to
  // be added there too, or this loop would run past its end.
  for (int32_t e = 0; e < kBorderEdgeCount; ++e) {
    EXPECT_EQ(k.Edge(e), named[e]) << e;
    // The const overload must return the address of the same member, not of a copy.
    EXPECT_EQ(std::as_const(k).Edge(e), named[e]) << e;
  }
  // Numbers outside the range give null; 7 is the first one past the last edge.
  for (int32_t e : {-1, 7, kMin, kMax}) EXPECT_EQ(k.Edge(e), nullptr) << e;
}

TEST(StyleKeys, WhichDifferencesMakeKeysDifferent) {
  struct Case {
    const char* what;
    bool equal;
    std::function<bool()> compare;  // true when the two keys compare equal
  };
  // Both keys start with the same name and size, so only the given change can separate them. A
  // case expected to be equal needs both Compare and operator== to say so.
  auto fonts = [](std::function<void(CFontKey&)> change) {
    return [=] {
      CFontKey a;
      a.name = "Serif One";
      a.define.sz = 11.0;
      CFontKey b = a;
      change(b);
      return CFontKey::Compare(a, b) == 0 && a == b;
    };
  };
  // The apply flags are set before the key is copied, so both keys carry the same bits and the
  // case shows what those bits let through.
  auto xfs = [](uint32_t applyFlags, std::function<void(CXFKey&)> change) {
    return [=] {
      CXFKey a;
      a.applyFlags = applyFlags;
      CXFKey b = a;
      change(b);
      return CXFKey::Compare(a, b) == 0 && a == b;
    };
  };
  // A color value counts even while its flag is clear. In a cell format, alignment and protection
  // count only when their apply bit is set. A number format is identified by its id alone, and a
  // cell style by its name alone, with case mattering.
  const Case cases[] = {
      {"font: same", true, fonts([](auto&) {})},
      {"font: tint with its flag clear", false, fonts([](auto& k) { k.define.color.tint = 0.5; })},
      {"font: rgb with its flag clear", false, fonts([](auto& k) { k.define.color.rgb = 1; })},
      {"font: size -0.0 vs 0.0", false,
       [] {
         // As doubles, -0.0 and 0.0 are equal, so this case would fail if the sizes were compared
         // as numbers.
         CFontKey a, b;
         a.name = b.name = "Mono";
         b.define.sz = -0.0;
         return a == b;
       }},
      {"font: name case", false, fonts([](auto& k) { k.name = "serif one"; })},
      {"font: strike", false, fonts([](auto& k) { k.define.strike = 1; })},
      {"fill: same", true, [] { return CFillKey() == CFillKey(); }},
      {"fill: bgColor auto with its flag clear", false,
       [] {
         CFillKey a, b;
         b.bgColor.automatic = 1;
         return a == b;
       }},
      {"fill: degree", false,
       [] {
         CFillKey a, b;
         b.degree = 90.0;
         return a == b;
       }},
      {"border: horizontal colour", false,
       [] {
         CBorderKey a, b;
         b.horizontal.color.rgb = 0xFF000000u;
         return a == b;
       }},
      {"border: diagonal flags", false,
       [] {
         CBorderKey a, b;
         b.flags = kBorderDiagonalUp;
         return a == b;
       }},
      {"xf: alignment, not applied", true, xfs(0, [](auto& k) { k.alignment.vertical = 2; })},
      {"xf: alignment, applied", false,
       xfs(kXfApplyAlignment, [](auto& k) { k.alignment.vertical = 2; })},
      {"xf: protection, not applied", true,
       xfs(kXfApplyAlignment, [](auto& k) { k.protection.locked = 0; })},
      {"xf: protection, applied", false,
       xfs(kXfApplyProtection, [](auto& k) { k.protection.given = 1; })},
      {"xf: quotePrefix", false, xfs(0, [](auto& k) { k.quotePrefix = 1; })},
      {"xf: xfId", false, xfs(0, [](auto& k) { k.xfId = -1; })},
      {"numFmt: same id, other code", true,
       [] {
         CNumFmtKey a, b;
         a.numFmtId = b.numFmtId = 176;
         a.formatCode = "0.000";
         b.formatCode = "0.0000";
         return a == b;
       }},
      {"numFmt: other id, same code", false,
       [] {
         CNumFmtKey a, b;
         a.numFmtId = 176;
         b.numFmtId = 177;
         a.formatCode = b.formatCode = "0.000";
         return a == b;
       }},
      {"cellStyle: same name, other integers", true,
       [] {
         CCellStyleKey a, b;
         a.name = b.name = "Heading";
         b.xfId = 3, b.builtinId = 1, b.hidden = 0, b.iLevel = 2;
         return a == b;
       }},
      {"cellStyle: name case", false,
       [] {
         CCellStyleKey a, b;
         a.name = "Heading";
         b.name = "heading";
         return a == b;
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.compare(), c.equal) << c.what;
}

TEST(StyleKeys, CellFormatOrder) {
  // The eight integers decide in field order, by signed value, before the
  // alignment; values at the 32-bit limits must not wrap around.
  CXFKey low, high;
  // Subtracting 1 from kMin would wrap to a large positive number and turn the order round.
  low.numFmtId = kMin;
  high.numFmtId = 1;
  EXPECT_LT(CXFKey::Compare(low, high), 0);
  EXPECT_GT(CXFKey::Compare(high, low), 0);
  low.numFmtId = high.numFmtId = 0;
  // Taken as unsigned, -1 would be 0xFFFFFFFF and come out above kMax.
  low.fontId = -1;
  high.fontId = kMax;
  EXPECT_LT(CXFKey::Compare(low, high), 0);

  CXFKey a, b;
  a.numFmtId = 1;
  b.fontId = 9;  // numFmtId decides before fontId
  EXPECT_GT(CXFKey::Compare(a, b), 0);

  // Alignments compare by their byte images: the first differing byte,
  // unsigned, decides; integers lie little-endian.
  CXFKey x, y;
  x.applyFlags = y.applyFlags = kXfApplyAlignment;
  x.alignment.horizontal = 1;
  y.alignment.horizontal = -1;  // first byte 0xFF
  // As a number -1 is below 1, but here the first bytes decide, and 0x01 is below 0xFF.
  EXPECT_LT(CXFKey::Compare(x, y), 0);
  x.alignment.horizontal = y.alignment.horizontal = 0;
  x.alignment.indent = 256;  // first byte 0x00
  y.alignment.indent = 1;
  // The horizontal values are equal again, so the indent decides. 256 is stored as 00 01 00 00 and
  // 1 as 01 00 00 00, so 256 comes first.
  EXPECT_LT(CXFKey::Compare(x, y), 0);

  // The apply flags are among the eight integers, so two keys reach the alignment or protection
  // only with the same flags. This keeps the order total although some keys leave those records
  // out.
  std::vector<CXFKey> keys(6);
  keys[1].numFmtId = kMin;
  keys[2].numFmtId = kMax;
  keys[3].applyFlags = kXfApplyAlignment;
  keys[4].applyFlags = kXfApplyAlignment;
  keys[4].alignment.wrapText = 1;
  keys[5].applyFlags = kXfApplyProtection;
  keys[5].protection.given = 1;
  ExpectTotalOrder(keys);
}

TEST(StyleKeys, OrdersAreTotalAndMatchEquality) {
  // The first font keeps its empty name. The next three share a name, so the remaining fields have
  // to separate them.
  std::vector<CFontKey> fonts(5);
  fonts[1].name = "Sans";
  fonts[2].name = "Sans";
  fonts[2].define.color.Set_theme(1);
  fonts[3].name = "Sans";
  fonts[3].define.sz = -0.0;
  fonts[4].name = "\xEF\xBC\xA1";  // U+FF21
  ExpectTotalOrder(fonts);

  std::vector<CFillKey> fills(4);
  fills[1].patternType = 2;
  fills[2].fgColor.Set_rgb(0xFFFF0000u);
  // Where a negative pattern type sorts is left open here; it only has to be consistent with the
  // other keys.
  fills[3].patternType = -1;
  ExpectTotalOrder(fills);

  std::vector<CBorderKey> borders(4);
  borders[1].left.style = 1;
  borders[2].flags = kBorderDiagonalDown | kBorderDiagonalUp;
  borders[3].horizontal.color.Set_indexed(64);
  ExpectTotalOrder(borders);

  std::vector<CNumFmtKey> numFmts(4);
  numFmts[1].numFmtId = kMin;
  numFmts[2].numFmtId = kMax;
  numFmts[3].numFmtId = 176;
  ExpectTotalOrder(numFmts);
  // A reversed order would be total as well, so the direction is checked separately.
  EXPECT_LT(CNumFmtKey::Compare(numFmts[1], numFmts[2]), 0);

  std::vector<CCellStyleKey> styles(3);
  styles[1].name = "Normal";
  styles[2].name = "Good";
  ExpectTotalOrder(styles);
}

TEST(StyleKeys, NamesOrderByUtf16CodeUnits) {
  const char* const smile = "\xF0\x9F\x98\x80";   // U+1F600, lead unit D83D
  const char* const fullA = "\xEF\xBC\xA1";       // U+FF21
  const char* const frown = "\xF0\x9F\x98\xA6";   // U+1F626, same lead unit
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // U+1F600 begins with unit D83D, which is below FF21, although the code point is above it.
  // Comparing UTF-8 bytes would fail as well, since F0 is above EF. The two faces share their lead
  // unit, so the second units, DE00 and DE26, decide.
  const Case cases[] = {
      {"", "", 0},
      {"", "A", -1},
      {"Arial", "Arial", 0},
      {"Arial", "arial", -1},
      {"Ari", "Arial", -1},
      {smile, fullA, -1},  // code points would order them the other way
      {smile, frown, -1},
      {"\xFF", "\xFE", 1},  // malformed bytes still order and differ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareUtf16Units(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareUtf16Units(c.b, c.a)), -c.sign) << c.a << " / " << c.b;
  }

  // Font keys and cell style keys must use this same order for their names, so the pair that tells
  // the orders apart is tried through both.
  CFontKey a, b;
  a.name = smile;
  b.name = fullA;
  EXPECT_LT(CFontKey::Compare(a, b), 0);
  CCellStyleKey s, t;
  s.name = smile;
  t.name = fullA;
  EXPECT_LT(CCellStyleKey::Compare(s, t), 0);
}

TEST(StyleKeys, CopiesOwnTheirText) {
  auto font = std::make_unique<CFontKey>();
  font->name = "Serif Two";
  font->define.b = 1;
  font->define.color.Set_tint(0.4);
  CFontKey copy(*font);
  CFontKey assigned;
  assigned = *font;
  // The source is destroyed before the copies are read, so they must hold text of their own. One
  // was made by the copy constructor and the other by assignment, so both ways are covered.
  font.reset();
  EXPECT_EQ(copy.name, "Serif Two");
  EXPECT_EQ(assigned, copy);
  EXPECT_EQ(copy.define.color.flags, kColorTint);

  auto style = std::make_unique<CCellStyleKey>();
  style->name = "Total";
  style->builtinId = 25;
  CCellStyleKey styleCopy;
  styleCopy = *style;
  style.reset();
  EXPECT_EQ(styleCopy.name, "Total");
  EXPECT_EQ(styleCopy.builtinId, 25);
}
