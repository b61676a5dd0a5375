// Key records of the styles part.
//
// A key describes one style item (a colour, a font, a fill, a border, an
// alignment, a protection, a cell format, a number format, a cell style) in
// numeric form. Element classes fill a key when they read their node, the
// style collections compare keys to find an existing record, and the models
// read a cell's style as keys, change fields and ask for the matching record.
//
// Every field has its initial value where it is declared, because most keys
// are compared over all their fields, including those the XML did not give.
// The keys are aggregates: a key is made empty, or with the fields it names
// (CXFKey{.fontId = 1, .applyFlags = kXfApplyFont}; a CFillKey names them
// in its base, CFillKey{{.patternType = 2}}) and the others at their initial
// values.
//
// Fields that index a schema enumeration table hold the table's int32
// index: 0 is the empty first entry (not given), 1 and up the names in table
// order, -1 a name the table does not know. Boolean properties are int32: 1
// on, 0 off.
//
// Keys compared "byte by byte" have a fixed little-endian byte image (Bytes)
// that lays their fields out in declaration order with nothing between them;
// doubles take part by their bit patterns, so 0.0 and -0.0 differ. The image
// is built field by field, never by copying the struct's storage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tabulo {

// Order of two texts by UTF-16 code units (case-sensitive), the order in
// which style names are compared. Negative, zero or positive. Texts that are
// not valid UTF-8 still get a total order consistent with byte equality.
int CompareUtf16Units(std::string_view a, std::string_view b);

// --- Colour -----------------------------------------------------------------

// Which values of a CColorDefine are given.
enum : uint32_t {
  kColorIndexed = 0x01,
  kColorAuto = 0x02,
  kColorRgb = 0x04,
  kColorTheme = 0x08,
  kColorTint = 0x10,
};

// One colour (of a font, a fill or a border edge). Any combination of flags
// may be set; each value means something only with its flag, but all five
// values take part in comparisons whether or not their flags are set.
struct CColorDefine {
  static constexpr size_t kByteSize = 28;
  using ByteImage = std::array<uint8_t, kByteSize>;

  uint32_t flags = 0;      // kColor* bits
  int32_t indexed = 0;     // palette index ("indexed")
  int32_t automatic = 0;   // the "auto" attribute as a number
  uint32_t rgb = 0;        // 0xAARRGGBB ("rgb")
  int32_t theme = 0;       // theme colour index ("theme")
  double tint = 0.0;       // lightening or darkening ("tint")

  // Each setter ORs its own flag into flags and stores its value. No setter
  // clears another flag or value: a caller that changes the kind of a colour
  // starts from a fresh CColorDefine.
  void Set_indexed(int32_t value);
  void Set_auto(int32_t value);
  void Set_rgb(uint32_t value);
  void Set_theme(int32_t value);
  void Set_tint(double value);

  ByteImage Bytes() const;
  // Byte-wise order of the byte images.
  static int Compare(const CColorDefine& a, const CColorDefine& b);
  friend bool operator==(const CColorDefine& a, const CColorDefine& b) {
    return Compare(a, b) == 0;
  }
};

// --- Font -------------------------------------------------------------------

// The properties of a font other than its name, in the order of the byte
// image. Indexes: scheme into ST_FontScheme, u into ST_UnderlineValues
// (0 = no underline), vertAlign into ST_VerticalAlignRun.
struct CFontDefine {
  static constexpr size_t kByteSize = 84;
  using ByteImage = std::array<uint8_t, kByteSize>;

  int32_t b = 0;          // bold
  int32_t charset = 0;    // character set
  int32_t condense = 0;
  int32_t extend = 0;
  int32_t family = 0;     // font family number
  int32_t i = 0;          // italic
  int32_t outline = 0;
  int32_t scheme = 0;     // index
  int32_t shadow = 0;
  int32_t strike = 0;
  double sz = 0.0;        // size in points; 0.0 = not given
  int32_t u = 0;          // index
  int32_t vertAlign = 0;  // index
  CColorDefine color{};   // font colour

  ByteImage Bytes() const;
  static int Compare(const CFontDefine& a, const CFontDefine& b);
  friend bool operator==(const CFontDefine& a, const CFontDefine& b) {
    return Compare(a, b) == 0;
  }
};

// A font: its name and its other properties. An empty name means no name.
struct CFontKey {
  std::string name{};
  CFontDefine define{};

  // By name (UTF-16 code units), then by the byte images of the definitions.
  static int Compare(const CFontKey& a, const CFontKey& b);
  friend bool operator==(const CFontKey& a, const CFontKey& b) {
    return Compare(a, b) == 0;
  }
};

// --- Fill -------------------------------------------------------------------

// A fill. patternType indexes ST_PatternType, gradientType ST_GradientType.
// Gradient stops are not part of it.
struct CFillDefine {
  static constexpr size_t kByteSize = 112;
  using ByteImage = std::array<uint8_t, kByteSize>;

  int32_t patternType = 0;   // index, of the "patternFill" child
  int32_t gradientType = 0;  // index, "type" of the "gradientFill" child
  int32_t imageId = 0;       // of the "imageFill" child
  int32_t texture = 0;       // of the "imageFill" child
  double left = 0.0;         // gradient position
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  double degree = 0.0;       // gradient angle
  CColorDefine fgColor{};    // pattern foreground
  CColorDefine bgColor{};    // pattern background

  ByteImage Bytes() const;
  static int Compare(const CFillDefine& a, const CFillDefine& b);
  friend bool operator==(const CFillDefine& a, const CFillDefine& b) {
    return Compare(a, b) == 0;
  }
};

// A fill as a key: the same fields and byte image as CFillDefine, all zero
// after construction.
struct CFillKey : CFillDefine {};

// --- Border -----------------------------------------------------------------

// One border edge: line style (index into ST_BorderStyle, 0 = not given) and
// its colour.
struct CBorderDefine {
  static constexpr size_t kByteSize = 4 + CColorDefine::kByteSize;
  using ByteImage = std::array<uint8_t, kByteSize>;

  int32_t style = 0;
  CColorDefine color{};

  ByteImage Bytes() const;
  static int Compare(const CBorderDefine& a, const CBorderDefine& b);
  friend bool operator==(const CBorderDefine& a, const CBorderDefine& b) {
    return Compare(a, b) == 0;
  }
};

// Diagonal flags of a CBorderKey.
enum : uint32_t {
  kBorderDiagonalDown = 0x01,
  kBorderDiagonalUp = 0x02,
};

// Edge numbers of a CBorderKey, in the order of its fields.
enum : int32_t {
  kBorderEdgeLeft = 0,
  kBorderEdgeRight = 1,
  kBorderEdgeTop = 2,
  kBorderEdgeBottom = 3,
  kBorderEdgeDiagonal = 4,
  kBorderEdgeVertical = 5,
  kBorderEdgeHorizontal = 6,
  kBorderEdgeCount = 7,
};

// A border: diagonal flags and seven edges. The left edge is also the one
// written "start", the right edge the one written "end".
struct CBorderKey {
  static constexpr size_t kByteSize = 4 + kBorderEdgeCount * CBorderDefine::kByteSize;
  using ByteImage = std::array<uint8_t, kByteSize>;

  uint32_t flags = 0;  // kBorderDiagonal* bits
  CBorderDefine left{};
  CBorderDefine right{};
  CBorderDefine top{};
  CBorderDefine bottom{};
  CBorderDefine diagonal{};
  CBorderDefine vertical{};
  CBorderDefine horizontal{};

  // The edge with the given number (kBorderEdge*), or null outside 0 to 6.
  CBorderDefine* Edge(int32_t index);
  const CBorderDefine* Edge(int32_t index) const;

  ByteImage Bytes() const;
  static int Compare(const CBorderKey& a, const CBorderKey& b);
  friend bool operator==(const CBorderKey& a, const CBorderKey& b) {
    return Compare(a, b) == 0;
  }
};

// --- Cell format ------------------------------------------------------------

// The "alignment" child of a cell format. horizontal indexes
// ST_HorizontalAlignment, vertical ST_VerticalAlignment; 0 = not set.
struct CAlignmentKey {
  static constexpr size_t kByteSize = 40;
  using ByteImage = std::array<uint8_t, kByteSize>;

  int32_t horizontal = 0;
  int32_t indent = 0;
  int32_t justifyLastLine = 0;
  int32_t mergeCell = 0;
  int32_t readingOrder = 0;
  int32_t relativeIndent = 0;
  int32_t shrinkToFit = 0;
  int32_t textRotation = 0;
  int32_t vertical = 0;
  int32_t wrapText = 0;

  // Sets all ten fields to 0.
  void Init();

  ByteImage Bytes() const;
  static int Compare(const CAlignmentKey& a, const CAlignmentKey& b);
  friend bool operator==(const CAlignmentKey& a, const CAlignmentKey& b) {
    return Compare(a, b) == 0;
  }
};

// The "protection" child of a cell format. given is 1 when the cell format
// applies protection and has a protection child.
struct CProtectionKey {
  static constexpr size_t kByteSize = 12;
  using ByteImage = std::array<uint8_t, kByteSize>;

  int32_t locked = 1;
  int32_t hidden = 0;
  int32_t given = 0;

  // locked 1, hidden 0, given 0.
  void Init();

  ByteImage Bytes() const;
  static int Compare(const CProtectionKey& a, const CProtectionKey& b);
  friend bool operator==(const CProtectionKey& a, const CProtectionKey& b) {
    return Compare(a, b) == 0;
  }
};

// Apply flags of a CXFKey.
enum : uint32_t {
  kXfApplyAlignment = 0x01,
  kXfApplyBorder = 0x02,
  kXfApplyFill = 0x04,
  kXfApplyFont = 0x08,
  kXfApplyNumberFormat = 0x10,
  kXfApplyProtection = 0x20,
};

// A cell format ("xf").
struct CXFKey {
  int32_t numFmtId = 0;
  int32_t fontId = 0;      // index into the fonts list
  int32_t fillId = 0;      // index into the fills list
  int32_t borderId = 0;    // index into the borders list
  int32_t xfId = 0;        // index into the cell-style formats; negative: not written
  uint32_t applyFlags = 0; // kXfApply* bits
  int32_t pivotButton = 0;
  int32_t quotePrefix = 0;
  CAlignmentKey alignment{};
  CProtectionKey protection{};

  // Sets the eight integers to 0; leaves alignment and protection alone.
  void Init();

  // By the eight integers in field order; then, when applyFlags has
  // kXfApplyAlignment, by the alignments; then, when it has
  // kXfApplyProtection, by the protections. A component that is not applied
  // does not take part. This order decides which format sorts first.
  static int Compare(const CXFKey& a, const CXFKey& b);
  friend bool operator==(const CXFKey& a, const CXFKey& b) {
    return Compare(a, b) == 0;
  }
};

// --- Number format and cell style -------------------------------------------

// A number format. Keys are equal when their ids are; the codes do not take
// part. An empty formatCode means no code.
struct CNumFmtKey {
  int32_t numFmtId = 0;
  std::string formatCode{};

  // Sets numFmtId to 0; the code stays.
  void Init();

  static int Compare(const CNumFmtKey& a, const CNumFmtKey& b);
  friend bool operator==(const CNumFmtKey& a, const CNumFmtKey& b) {
    return Compare(a, b) == 0;
  }
};

// A cell style ("cellStyle"). The integers are -1 when not given. Keys are
// equal when their names are (case-sensitive); the integers do not take part.
struct CCellStyleKey {
  std::string name{};
  int32_t xfId = -1;
  int32_t builtinId = -1;
  int32_t hidden = -1;
  int32_t iLevel = -1;

  static int Compare(const CCellStyleKey& a, const CCellStyleKey& b);
  friend bool operator==(const CCellStyleKey& a, const CCellStyleKey& b) {
    return Compare(a, b) == 0;
  }
};

}  // namespace Tabulo
