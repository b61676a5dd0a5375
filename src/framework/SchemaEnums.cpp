/*
 * Translates between schema attribute texts and numbers by position: each table is a constant
 * list, and a text's place in its list is its number. The Rows() functions hand a table out as a
 * span, and the CSchemaEnum base passes that span to the two shared lookups, SchemaEnumName and
 * SchemaEnumIndex. ST_CompoundLine widens this with one more accepted spelling, and
 * ST_SchemeColorVal with a default colour per row. The tables are compile-time constants with
 * static storage, so the spans and views stay valid for the whole run and calls may come in any
 * order.
 */
#include "framework/SchemaEnums.h"

#include <array>

namespace Tabulo {
namespace {

using namespace std::string_view_literals;

// The sv suffix lets std::array deduce string_view elements and the row count from the list; plain
// literals would deduce const char*, which does not fit the span that Rows() returns. A row put in
// the middle shifts the ones after it: one added before "thin" would turn its 2 into 3.
constexpr std::array kBorderStyle = {
    ""sv, "none"sv, "thin"sv, "medium"sv, "dashed"sv, "dotted"sv, "thick"sv, "double"sv,
    "hair"sv, "mediumDashed"sv, "dashDot"sv, "mediumDashDot"sv, "dashDotDot"sv,
    "mediumDashDotDot"sv, "slantDashDot"sv,
};
constexpr std::array kVerticalAlignRun = {""sv, "baseline"sv, "superscript"sv, "subscript"sv};
constexpr std::array kFontScheme = {""sv, "none"sv, "major"sv, "minor"sv};
constexpr std::array kPatternType = {
    ""sv, "none"sv, "solid"sv, "mediumGray"sv, "darkGray"sv, "lightGray"sv,
    "darkHorizontal"sv, "darkVertical"sv, "darkDown"sv, "darkUp"sv, "darkGrid"sv,
    "darkTrellis"sv, "lightHorizontal"sv, "lightVertical"sv, "lightDown"sv, "lightUp"sv,
    "lightGrid"sv, "lightTrellis"sv, "gray125"sv, "gray0625"sv,
};
constexpr std::array kGradientType = {""sv, "linear"sv, "path"sv};
// Index 0 is a real value here, so looking up an empty text gives -1, not 0 as in the tables that
// start with an empty row.
constexpr std::array kOrientation = {"landscape"sv, "default"sv, "portrait"sv};
constexpr std::array kHorizontalAlignment = {
    ""sv, "general"sv, "left"sv, "center"sv, "right"sv, "fill"sv, "justify"sv,
    "centerContinuous"sv, "distributed"sv,
};
constexpr std::array kVerticalAlignment = {""sv,        "top"sv,     "center"sv,
                                           "bottom"sv,  "justify"sv, "distributed"sv};
constexpr std::array kUnderlineValues = {""sv, "single"sv, "double"sv, "singleAccounting"sv,
                                         "doubleAccounting"sv};
// "none" is not a row of this table; ST_CompoundLine::GetIndex deals with it before the lookup.
constexpr std::array kCompoundLine = {""sv,          "sng"sv,       "dbl"sv,
                                      "thickThin"sv, "thinThick"sv, "tri"sv};
constexpr std::array kTextAnchoringType = {""sv, "t"sv, "ctr"sv, "b"sv, "just"sv, "dist"sv};
constexpr std::array kLineEndTypes = {""sv,        "triangle"sv, "stealth"sv,
                                      "diamond"sv, "oval"sv,     "arrow"sv};
// Without an empty row, as in kOrientation: "sm" is 0 and an empty text is not found.
constexpr std::array kLineEndSizes = {"sm"sv, "med"sv, "lg"sv};
constexpr std::array kPresetLineDashValues = {
    ""sv, "sysDot"sv, "sysDash"sv, "dash"sv, "dashDot"sv, "lgDash"sv, "lgDashDot"sv,
    "lgDashDotDot"sv,
};
constexpr std::array kTextAlignType = {""sv, "ctr"sv, "dist"sv, "just"sv,
                                       "justLow"sv, "l"sv, "r"sv, "thaiDist"sv};
constexpr std::array kTextVerticalType = {
    ""sv, "eaVert"sv, "horz"sv, "mongolianVert"sv, "vert"sv, "vert270"sv, "wordArtVert"sv,
    "wordArtVertRtl"sv,
};
// The element type is spelled out, so these literals need no sv suffix, and a plain array converts
// to the span in Rows() just as std::array does.
constexpr std::string_view kShapeType[] = {
    "", "line", "lineInv", "triangle", "rtTriangle", "rect", "diamond", "parallelogram",
    "trapezoid", "nonIsoscelesTrapezoid", "pentagon", "hexagon", "heptagon", "octagon",
    "decagon", "dodecagon", "star4", "star5", "star6", "star7", "star8", "star10", "star12",
    "star16", "star24", "star32", "roundRect", "round1Rect", "round2SameRect", "round2DiagRect",
    "snipRoundRect", "snip1Rect", "snip2SameRect", "snip2DiagRect", "plaque", "ellipse",
    "teardrop", "homePlate", "chevron", "pieWedge", "pie", "blockArc", "donut", "noSmoking",
    "rightArrow", "leftArrow", "upArrow", "downArrow", "stripedRightArrow", "notchedRightArrow",
    "bentUpArrow", "leftRightArrow", "upDownArrow", "leftUpArrow", "leftRightUpArrow",
    "quadArrow", "leftArrowCallout", "rightArrowCallout", "upArrowCallout", "downArrowCallout",
    "leftRightArrowCallout", "upDownArrowCallout", "quadArrowCallout", "bentArrow", "uturnArrow",
    "circularArrow", "leftCircularArrow", "leftRightCircularArrow", "curvedRightArrow",
    "curvedLeftArrow", "curvedUpArrow", "curvedDownArrow", "swooshArrow", "cube", "can",
    "lightningBolt", "heart", "sun", "moon", "smileyFace", "irregularSeal1", "irregularSeal2",
    "foldedCorner", "bevel", "frame", "halfFrame", "corner", "diagStripe", "chord", "arc",
    "leftBracket", "rightBracket", "leftBrace", "rightBrace", "bracketPair", "bracePair",
    "straightConnector1", "bentConnector2", "bentConnector3", "bentConnector4", "bentConnector5",
    "curvedConnector2", "curvedConnector3", "curvedConnector4", "curvedConnector5", "callout1",
    "callout2", "callout3", "accentCallout1", "accentCallout2", "accentCallout3",
    "borderCallout1", "borderCallout2", "borderCallout3", "accentBorderCallout1",
    "accentBorderCallout2", "accentBorderCallout3", "wedgeRectCallout", "wedgeRoundRectCallout",
    "wedgeEllipseCallout", "cloudCallout", "cloud", "ribbon", "ribbon2", "ellipseRibbon",
    "ellipseRibbon2", "leftRightRibbon", "verticalScroll", "horizontalScroll", "wave",
    "doubleWave", "plus", "flowChartProcess", "flowChartDecision", "flowChartInputOutput",
    "flowChartPredefinedProcess", "flowChartInternalStorage", "flowChartDocument",
    "flowChartMultidocument", "flowChartTerminator", "flowChartPreparation",
    "flowChartManualInput", "flowChartManualOperation", "flowChartConnector",
    "flowChartPunchedCard", "flowChartPunchedTape", "flowChartSummingJunction", "flowChartOr",
    "flowChartCollate", "flowChartSort", "flowChartExtract", "flowChartMerge",
    "flowChartOfflineStorage", "flowChartOnlineStorage", "flowChartMagneticTape",
    "flowChartMagneticDisk", "flowChartMagneticDrum", "flowChartDisplay", "flowChartDelay",
    "flowChartAlternateProcess", "flowChartOffpageConnector", "actionButtonBlank",
    "actionButtonHome", "actionButtonHelp", "actionButtonInformation", "actionButtonForwardNext",
    "actionButtonBackPrevious", "actionButtonEnd", "actionButtonBeginning", "actionButtonReturn",
    "actionButtonDocument", "actionButtonSound", "actionButtonMovie", "gear6", "gear9", "funnel",
    "mathPlus", "mathMinus", "mathMultiply", "mathDivide", "mathEqual", "mathNotEqual",
    "cornerTabs", "squareTabs", "plaqueTabs", "chartX", "chartStar", "chartPlus",
};

// Scheme colour names and their default colours; the rows of the light and
// dark system colours take the platform colours.
struct SchemeColorRow {
  std::string_view name;
  // An RGB value, one of the two markers below, or -2 in the phClr row. GetColorFromIndex replaces
  // the markers and passes the other values through.
  int32_t color;
};
// The lowest int32_t, -2147483648. It lies outside 0..0xFFFFFF, so it cannot be mistaken for a
// real colour.
constexpr int32_t kWindowMarker = static_cast<int32_t>(0x80000000u);
// The highest int32_t, which is also above 0xFFFFFF and so differs from every RGB value and from
// the other marker.
constexpr int32_t kWindowTextMarker = 0x7FFFFFFF;
// Name and colour share a row so that they cannot get out of step. The rows bg1, tx1, bg2 and tx2
// repeat the colours of lt1, dk1, lt2 and dk2, so index 13 gives the same colour as index 1.
constexpr SchemeColorRow kSchemeColor[] = {
    {"", 0},
    {"lt1", kWindowMarker},
    {"dk1", kWindowTextMarker},
    {"lt2", 0xEEECE1},
    {"dk2", 0x1F497D},
    {"accent1", 0x4F81BD},
    {"accent2", 0xC0504D},
    {"accent3", 0x9BBB59},
    {"accent4", 0x8064A2},
    {"accent5", 0x4BACC6},
    {"accent6", 0xF79646},
    {"hlink", 0x0000FF},
    {"folHlink", 0x800080},
    {"bg1", kWindowMarker},
    {"tx1", kWindowTextMarker},
    {"bg2", 0xEEECE1},
    {"tx2", 0x1F497D},
    {"phClr", -2},
};
constexpr int32_t kSchemeColorRows = static_cast<int32_t>(std::size(kSchemeColor));

// Copies the name column into an array of its own, because a span needs its string_views side by
// side and in kSchemeColor the colours lie between them. The size comes from kSchemeColor, so a
// new row is picked up without a change here.
constexpr std::array<std::string_view, std::size(kSchemeColor)> SchemeColorNames() {
  std::array<std::string_view, std::size(kSchemeColor)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kSchemeColor[i].name;
  return names;
}
// Has to be an object with static storage, since the span from ST_SchemeColorVal::Rows() points
// into it.
constexpr auto kSchemeColorNames = SchemeColorNames();

}  // namespace

// The view refers to the table's own text; no characters are copied. With kFontScheme, index 0
// gives the empty text, 3 gives "minor" and 4 gives nullopt, so an empty row and a missing row
// stay distinct.
std::optional<std::string_view> SchemaEnumName(std::span<const std::string_view> rows,
                                               int32_t index) {
  // The sign is tested before the cast, so the cast only sees values that size_t can hold.
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return std::nullopt;
  return rows[static_cast<size_t>(index)];
}

// An absent and an empty text differ: nullopt gives -1 in every table, while "" gives 0 in a table
// that starts with the empty row.
int32_t SchemaEnumIndex(std::span<const std::string_view> rows,
                        std::optional<std::string_view> name) {
  if (!name) return -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == *name) return static_cast<int32_t>(i);
  }
  return -1;
}

// Each Rows() reduces its table to a pointer and a count, so arrays of different lengths reach the
// shared lookups as one type.
std::span<const std::string_view> ST_BorderStyle::Rows() { return kBorderStyle; }
std::span<const std::string_view> ST_VerticalAlignRun::Rows() { return kVerticalAlignRun; }
std::span<const std::string_view> ST_FontScheme::Rows() { return kFontScheme; }
std::span<const std::string_view> ST_PatternType::Rows() { return kPatternType; }
std::span<const std::string_view> ST_GradientType::Rows() { return kGradientType; }
std::span<const std::string_view> ST_Orientation::Rows() { return kOrientation; }
std::span<const std::string_view> ST_HorizontalAlignment::Rows() { return kHorizontalAlignment; }
std::span<const std::string_view> ST_VerticalAlignment::Rows() { return kVerticalAlignment; }
std::span<const std::string_view> ST_UnderlineValues::Rows() { return kUnderlineValues; }
std::span<const std::string_view> ST_CompoundLine::Rows() { return kCompoundLine; }
std::span<const std::string_view> ST_TextAnchoringType::Rows() { return kTextAnchoringType; }
std::span<const std::string_view> ST_LineEndTypes::Rows() { return kLineEndTypes; }
std::span<const std::string_view> ST_LineEndSizes::Rows() { return kLineEndSizes; }
std::span<const std::string_view> ST_PresetLineDashValues::Rows() { return kPresetLineDashValues; }
std::span<const std::string_view> ST_TextAlignType::Rows() { return kTextAlignType; }
std::span<const std::string_view> ST_TextVerticalType::Rows() { return kTextVerticalType; }
std::span<const std::string_view> ST_ShapeType::Rows() { return kShapeType; }
// Keeps the row order of kSchemeColor, so an index found by name also fits GetColorFromIndex:
// "accent1" gives 5, and 5 gives 0x4F81BD.
std::span<const std::string_view> ST_SchemeColorVal::Rows() { return kSchemeColorNames; }

// Hides the base class version when called through ST_CompoundLine. The way back is not symmetric:
// "none" gives 0, but GetName(0) gives the empty text.
int32_t ST_CompoundLine::GetIndex(std::optional<std::string_view> name) {
  if (name && *name == "none") return 0;
  return SchemaEnumIndex(Rows(), name);
}

// 18 rows plus the end marker make 19. Index 18 therefore has a colour, 0, but no name:
// GetName(18) gives nullopt.
int32_t ST_SchemeColorVal::GetCount() { return kSchemeColorRows + 1; }

// No row holds -1, so that result can only mean an index out of range. Index 13 finds
// kWindowMarker and returns 0xFFFFFF.
int32_t ST_SchemeColorVal::GetColorFromIndex(int32_t index) {
  if (index < 0 || index > kSchemeColorRows) return -1;
  // Has to come before the array access, because the last element of kSchemeColor is at 17.
  if (index == kSchemeColorRows) return 0;  // the end marker
  const int32_t color = kSchemeColor[index].color;
  if (color == kWindowMarker) return kSysColorWindow;
  if (color == kWindowTextMarker) return kSysColorWindowText;
  return color;
}

}  // namespace Tabulo
