/*
 * Gives the style keys a fixed order, so that equal styles can be recognised and lists searched.
 * Colors, fonts, fills, borders, alignments and protections are written field by field into byte
 * images, and the images are compared; larger images embed the smaller ones. Names are compared as
 * UTF-16 text, and the numbers of a cell format as signed values. Each Compare answers -1, 0 or 1.
 * The setters of CColorDefine record in flags which values were given, and those flags take part
 * in the comparison.
 */
#include "parts/book/StyleKeys.h"

#include <bit>
#include <cassert>

#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

// Writes fields little-endian into a byte image, front to back.
class ByteWriter {
 public:
  // The writer does not know the size of the target. The caller provides an image large enough for
  // all its fields and checks Position at the end.
  explicit ByteWriter(uint8_t* out) : m_pOut(out) {}

  void U32(uint32_t v) {
    // The lowest byte goes first whatever the byte order of the machine: 0x01020304 becomes 04 03
    // 02 01.
    for (int k = 0; k < 4; ++k) *m_pOut++ = static_cast<uint8_t>(v >> (8 * k));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F64(double v) {
    // The bit pattern is stored, not the numeric value, so 0.0 and -0.0 give different images
    // although they compare equal as doubles.
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int k = 0; k < 8; ++k) *m_pOut++ = static_cast<uint8_t>(bits >> (8 * k));
  }
  template <size_t N>
  void Bytes(const std::array<uint8_t, N>& image) {
    for (uint8_t b : image) *m_pOut++ = b;
  }
  const uint8_t* Position() const { return m_pOut; }

 private:
  uint8_t* m_pOut;
};

// Gives a consistent order but not a numeric one, because the low byte is seen first: 256 (00 01
// 00 00) sorts before 1 (01 00 00 00). Equality is what the keys rely on here, so do not read a
// ranking of values into the result.
template <size_t N>
int CompareImages(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b) {
  for (size_t k = 0; k < N; ++k) {
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  }
  return 0;
}

template <typename T>
int CompareValues(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// First UTF-16 code unit of a code point.
uint32_t LeadUnit(char32_t cp) {
  // Above the 16-bit range this is the high surrogate. For U+1F600 the offset is 0xF600, shifted
  // right by 10 it is 0x3D, and the result is 0xD83D.
  return cp < 0x10000 ? static_cast<uint32_t>(cp) : 0xD800 + ((cp - 0x10000) >> 10);
}

}  // namespace

// Differs from plain code point order where surrogates are involved: U+1F600 starts with unit
// 0xD83D and so sorts before U+FF5E, although its code point is higher.
int CompareUtf16Units(std::string_view a, std::string_view b) {
  size_t pa = 0;
  size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    // Decoding moves pa and pb forward by whole sequences, so the two positions can differ even
    // while the texts agree.
    const char32_t ca = DecodeUtf8(a, pa);
    const char32_t cb = DecodeUtf8(b, pb);
    if (ca == cb) continue;
    const uint32_t la = LeadUnit(ca);
    const uint32_t lb = LeadUnit(cb);
    if (la != lb) return la < lb ? -1 : 1;
    // Same lead surrogate: the trail units order as the code points do.
    return ca < cb ? -1 : 1;
  }
  // One text is a prefix of the other, and the shorter sorts first: "Calc" before "Calculation".
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  // Equal as decoded text. Malformed sequences all decode to U+FFFD, so fall
  // back to the bytes to keep the order total and equality exact.
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

// --- CColorDefine -----------------------------------------------------------

void CColorDefine::Set_indexed(int32_t value) {
  // The flag makes a given 0 differ from a value never set. Flags accumulate: setting a theme
  // later does not clear the index.
  flags |= kColorIndexed;
  indexed = value;
}

void CColorDefine::Set_auto(int32_t value) {
  flags |= kColorAuto;
  automatic = value;
}

void CColorDefine::Set_rgb(uint32_t value) {
  flags |= kColorRgb;
  rgb = value;
}

void CColorDefine::Set_theme(int32_t value) {
  flags |= kColorTheme;
  theme = value;
}

void CColorDefine::Set_tint(double value) {
  flags |= kColorTint;
  tint = value;
}

CColorDefine::ByteImage CColorDefine::Bytes() const {
  // Five 4-byte fields and one double make 28 bytes. A new field has to be written here and
  // counted in the size of ByteImage, or the assertion fails.
  ByteImage image{};
  ByteWriter w(image.data());
  w.U32(flags);
  w.I32(indexed);
  w.I32(automatic);
  w.U32(rgb);
  w.I32(theme);
  w.F64(tint);
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CColorDefine::Compare(const CColorDefine& a, const CColorDefine& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

// --- Fonts ------------------------------------------------------------------

CFontDefine::ByteImage CFontDefine::Bytes() const {
  // Twelve integers, the 8-byte size and the 28-byte color make 84 bytes. The order of the writes
  // is also the order of precedence in Compare.
  ByteImage image{};
  ByteWriter w(image.data());
  w.I32(b);
  w.I32(charset);
  w.I32(condense);
  w.I32(extend);
  w.I32(family);
  w.I32(i);
  w.I32(outline);
  w.I32(scheme);
  w.I32(shadow);
  w.I32(strike);
  w.F64(sz);
  w.I32(u);
  w.I32(vertAlign);
  w.Bytes(color.Bytes());
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CFontDefine::Compare(const CFontDefine& a, const CFontDefine& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

int CFontKey::Compare(const CFontKey& a, const CFontKey& b) {
  // The name decides first and is case-sensitive, so "Arial" and "arial" are different fonts. The
  // other properties matter only between equal names.
  const int byName = CompareUtf16Units(a.name, b.name);
  if (byName != 0) return byName;
  return CFontDefine::Compare(a.define, b.define);
}

// --- Fills ------------------------------------------------------------------

CFillDefine::ByteImage CFillDefine::Bytes() const {
  // Four integers, five doubles and two colors: 16 + 40 + 56 = 112 bytes.
  ByteImage image{};
  ByteWriter w(image.data());
  w.I32(patternType);
  w.I32(gradientType);
  w.I32(imageId);
  w.I32(texture);
  w.F64(left);
  w.F64(right);
  w.F64(top);
  w.F64(bottom);
  w.F64(degree);
  w.Bytes(fgColor.Bytes());
  w.Bytes(bgColor.Bytes());
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CFillDefine::Compare(const CFillDefine& a, const CFillDefine& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

// --- Borders ----------------------------------------------------------------

CBorderDefine::ByteImage CBorderDefine::Bytes() const {
  ByteImage image{};
  ByteWriter w(image.data());
  w.I32(style);
  w.Bytes(color.Bytes());
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CBorderDefine::Compare(const CBorderDefine& a, const CBorderDefine& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

CBorderDefine* CBorderKey::Edge(int32_t index) {
  // Casting const away is allowed because this object is not const; the edge table is thus kept in
  // one place.
  return const_cast<CBorderDefine*>(static_cast<const CBorderKey*>(this)->Edge(index));
}

const CBorderDefine* CBorderKey::Edge(int32_t index) const {
  switch (index) {
    case kBorderEdgeLeft: return &left;
    case kBorderEdgeRight: return &right;
    case kBorderEdgeTop: return &top;
    case kBorderEdgeBottom: return &bottom;
    case kBorderEdgeDiagonal: return &diagonal;
    case kBorderEdgeVertical: return &vertical;
    case kBorderEdgeHorizontal: return &horizontal;
    // Callers with an index from outside must expect null. Bytes does not check for it, so every
    // number below kBorderEdgeCount needs a case above.
    default: return nullptr;
  }
}

CBorderKey::ByteImage CBorderKey::Bytes() const {
  ByteImage image{};
  ByteWriter w(image.data());
  w.U32(flags);
  // Edges are written by index, so the numbering of the edge constants sets their order in the
  // image, after the flags.
  for (int32_t e = 0; e < kBorderEdgeCount; ++e) w.Bytes(Edge(e)->Bytes());
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CBorderKey::Compare(const CBorderKey& a, const CBorderKey& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

// --- Cell formats -----------------------------------------------------------

void CAlignmentKey::Init() {
  horizontal = 0;
  indent = 0;
  justifyLastLine = 0;
  mergeCell = 0;
  readingOrder = 0;
  relativeIndent = 0;
  shrinkToFit = 0;
  textRotation = 0;
  vertical = 0;
  wrapText = 0;
}

CAlignmentKey::ByteImage CAlignmentKey::Bytes() const {
  ByteImage image{};
  ByteWriter w(image.data());
  w.I32(horizontal);
  w.I32(indent);
  w.I32(justifyLastLine);
  w.I32(mergeCell);
  w.I32(readingOrder);
  w.I32(relativeIndent);
  w.I32(shrinkToFit);
  w.I32(textRotation);
  w.I32(vertical);
  w.I32(wrapText);
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CAlignmentKey::Compare(const CAlignmentKey& a, const CAlignmentKey& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

void CProtectionKey::Init() {
  // A cell counts as locked unless its format says otherwise, so the starting value is 1 and not
  // 0.
  locked = 1;
  hidden = 0;
  given = 0;
}

CProtectionKey::ByteImage CProtectionKey::Bytes() const {
  ByteImage image{};
  ByteWriter w(image.data());
  w.I32(locked);
  w.I32(hidden);
  // Part of the image too: two protections with the same locked and hidden values but different
  // given values are not equal.
  w.I32(given);
  assert(w.Position() == image.data() + image.size());
  return image;
}

int CProtectionKey::Compare(const CProtectionKey& a, const CProtectionKey& b) {
  return CompareImages(a.Bytes(), b.Bytes());
}

void CXFKey::Init() {
  numFmtId = 0;
  fontId = 0;
  fillId = 0;
  borderId = 0;
  xfId = 0;
  // The alignment and protection keep what they held. With no flags set Compare does not look at
  // them, so fill them before setting their flag.
  applyFlags = 0;
  pivotButton = 0;
  quotePrefix = 0;
}

int CXFKey::Compare(const CXFKey& a, const CXFKey& b) {
  // Compared as signed values (applyFlags only ever holds the six low bits),
  // by comparison rather than subtraction, which could overflow for values
  // read from a file at the 32-bit limits and break the order.
  const int32_t fa[] = {a.numFmtId, a.fontId, a.fillId, a.borderId, a.xfId,
                        static_cast<int32_t>(a.applyFlags), a.pivotButton, a.quotePrefix};
  const int32_t fb[] = {b.numFmtId, b.fontId, b.fillId, b.borderId, b.xfId,
                        static_cast<int32_t>(b.applyFlags), b.pivotButton, b.quotePrefix};
  // The first difference decides: with equal numFmtId, fontId 3 sorts before fontId 5 whatever the
  // later fields hold.
  for (size_t k = 0; k < std::size(fa); ++k) {
    if (const int c = CompareValues(fa[k], fb[k]); c != 0) return c;
  }
  // Both keys have the same applyFlags by now, as a difference would have returned above, so
  // testing one side is enough. Without the flag, differing alignments still count as equal.
  if (a.applyFlags & kXfApplyAlignment) {
    if (const int c = CAlignmentKey::Compare(a.alignment, b.alignment); c != 0) return c;
  }
  if (a.applyFlags & kXfApplyProtection) {
    return CProtectionKey::Compare(a.protection, b.protection);
  }
  return 0;
}

// --- Number formats and cell styles -----------------------------------------

void CNumFmtKey::Init() { numFmtId = 0; }

int CNumFmtKey::Compare(const CNumFmtKey& a, const CNumFmtKey& b) {
  // The format code is left out, so two keys with id 164 and different codes are equal, and a
  // probe needs only the id.
  return CompareValues(a.numFmtId, b.numFmtId);
}

int CCellStyleKey::Compare(const CCellStyleKey& a, const CCellStyleKey& b) {
  // The name alone identifies a cell style, case included; xfId, builtinId, hidden and iLevel do
  // not affect the result.
  return CompareUtf16Units(a.name, b.name);
}

}  // namespace Tabulo
