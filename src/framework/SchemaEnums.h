// Tables of schema enumerations: each attribute value that the library keeps
// as a number (border styles, pattern types, alignments, preset shapes, scheme
// colours ...) is an index into a fixed table named after the schema simple
// type. The indexes are stored in style records and drawing values, so the
// order of every table is fixed. In each table that begins with the empty
// text, index 0 stands for an absent or empty attribute.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tabulo {

// Shared lookups over one table (its rows, without the end marker).
// SchemaEnumName: the row's text; none for a negative index or one at or past
// the end. SchemaEnumIndex: the first row equal to the text (exact,
// case-sensitive); -1 for no text or no match.
std::optional<std::string_view> SchemaEnumName(std::span<const std::string_view> rows,
                                               int32_t index);
int32_t SchemaEnumIndex(std::span<const std::string_view> rows,
                        std::optional<std::string_view> name);

// GetName / GetIndex for a table class that provides Rows().
template <class Table>
class CSchemaEnum {
 public:
  static std::optional<std::string_view> GetName(int32_t index) {
    return SchemaEnumName(Table::Rows(), index);
  }
  static int32_t GetIndex(std::optional<std::string_view> name) {
    return SchemaEnumIndex(Table::Rows(), name);
  }
};

// 0 "", 1 "none", 2 "thin", ... 14 "slantDashDot"
class ST_BorderStyle : public CSchemaEnum<ST_BorderStyle> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "baseline", 2 "superscript", 3 "subscript"
class ST_VerticalAlignRun : public CSchemaEnum<ST_VerticalAlignRun> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "none", 2 "major", 3 "minor"
class ST_FontScheme : public CSchemaEnum<ST_FontScheme> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "none", 2 "solid", ... 18 "gray125", 19 "gray0625"
class ST_PatternType : public CSchemaEnum<ST_PatternType> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "linear", 2 "path"
class ST_GradientType : public CSchemaEnum<ST_GradientType> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "landscape", 1 "default", 2 "portrait" (no empty row)
class ST_Orientation : public CSchemaEnum<ST_Orientation> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "general", 2 "left", 3 "center", 4 "right", 5 "fill", 6 "justify",
// 7 "centerContinuous", 8 "distributed"
class ST_HorizontalAlignment : public CSchemaEnum<ST_HorizontalAlignment> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "top", 2 "center", 3 "bottom", 4 "justify", 5 "distributed"
class ST_VerticalAlignment : public CSchemaEnum<ST_VerticalAlignment> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "single", 2 "double", 3 "singleAccounting", 4 "doubleAccounting"
class ST_UnderlineValues : public CSchemaEnum<ST_UnderlineValues> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "sng", 2 "dbl", 3 "thickThin", 4 "thinThick", 5 "tri"
class ST_CompoundLine : public CSchemaEnum<ST_CompoundLine> {
 public:
  static std::span<const std::string_view> Rows();
  // As the other tables, and "none" also answers 0.
  static int32_t GetIndex(std::optional<std::string_view> name);
};

// 0 "", 1 "t", 2 "ctr", 3 "b", 4 "just", 5 "dist"
class ST_TextAnchoringType : public CSchemaEnum<ST_TextAnchoringType> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "triangle", 2 "stealth", 3 "diamond", 4 "oval", 5 "arrow"
class ST_LineEndTypes : public CSchemaEnum<ST_LineEndTypes> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "sm", 1 "med", 2 "lg" (no empty row)
class ST_LineEndSizes : public CSchemaEnum<ST_LineEndSizes> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "sysDot", 2 "sysDash", 3 "dash", 4 "dashDot", 5 "lgDash",
// 6 "lgDashDot", 7 "lgDashDotDot"
class ST_PresetLineDashValues : public CSchemaEnum<ST_PresetLineDashValues> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "ctr", 2 "dist", 3 "just", 4 "justLow", 5 "l", 6 "r", 7 "thaiDist"
class ST_TextAlignType : public CSchemaEnum<ST_TextAlignType> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", 1 "eaVert", 2 "horz", 3 "mongolianVert", 4 "vert", 5 "vert270",
// 6 "wordArtVert", 7 "wordArtVertRtl"
class ST_TextVerticalType : public CSchemaEnum<ST_TextVerticalType> {
 public:
  static std::span<const std::string_view> Rows();
};

// 0 "", then the DrawingML preset shapes in schema order: 1 "line" ...
// 5 "rect" ... 187 "chartPlus"
class ST_ShapeType : public CSchemaEnum<ST_ShapeType> {
 public:
  static std::span<const std::string_view> Rows();
};

// The platform colours that stand for the theme's light and dark system
// colours (window background and window text), as 0x00RRGGBB.
constexpr int32_t kSysColorWindow = 0xFFFFFF;
constexpr int32_t kSysColorWindowText = 0x000000;

// 0 "", 1 "lt1", 2 "dk1", 3 "lt2", 4 "dk2", 5..10 "accent1".."accent6",
// 11 "hlink", 12 "folHlink", 13 "bg1", 14 "tx1", 15 "bg2", 16 "tx2",
// 17 "phClr"; row 18 is the end marker.
class ST_SchemeColorVal : public CSchemaEnum<ST_SchemeColorVal> {
 public:
  static std::span<const std::string_view> Rows();
  // 19: the rows with the end marker.
  static int32_t GetCount();
  // Default colour of a scheme colour as 0x00RRGGBB: the window colour for
  // lt1 and bg1, the window text colour for dk1 and tx1, -2 for phClr (no
  // colour of its own), 0 for the empty row and the end marker; -1 for an
  // index outside 0..18.
  static int32_t GetColorFromIndex(int32_t index);
};

}  // namespace Tabulo
