// The built-in part templates. Each text is one string literal built at
// compile time from the fragments below, so a getter only hands out a view
// of static storage. The Japanese, Chinese and Korean names are written as
// UTF-8 literally.
#include "package/PartTemplates.h"

namespace Tabulo {

namespace {

// Declaration and namespace URIs.
#define TPL_DECL R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
// These are macros rather than constants because only adjacent string literals are joined at
// compile time. A constexpr string_view could not be pasted between two fragments. Names ending in
// _S hold the strict form of the same namespace, and a strict template has to take it for its root
// and its r, a and vt prefixes alike, since a reader matches names by the exact URI.
#define TPL_NS_MAIN "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
#define TPL_NS_MAIN_S "http://purl.oclc.org/ooxml/spreadsheetml/main"
#define TPL_NS_R "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
#define TPL_NS_R_S "http://purl.oclc.org/ooxml/officeDocument/relationships"
// Markup compatibility has a single URI here, shared by the transitional and the strict templates.
// The prefix must be bound wherever mc:Ignorable or mc:AlternateContent appears.
#define TPL_NS_MC "http://schemas.openxmlformats.org/markup-compatibility/2006"
// The extension namespaces from here to TPL_NS_X15AC have no strict twin either. A prefix listed
// in mc:Ignorable must itself be declared in scope, so the x14ac and x15 declarations have to stay
// beside the attribute that names them.
#define TPL_NS_X14AC "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"
#define TPL_NS_X14 "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"
#define TPL_NS_X15 "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"
#define TPL_NS_X15AC "http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac"
// Declared by the strict worksheet root alone; no element in that template uses the prefix.
#define TPL_NS_VML "urn:schemas-microsoft-com:vml"
#define TPL_NS_XDR "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
#define TPL_NS_XDR_S "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"
#define TPL_NS_A "http://schemas.openxmlformats.org/drawingml/2006/main"
#define TPL_NS_A_S "http://purl.oclc.org/ooxml/drawingml/main"
// Packaging namespaces, this one and the content types below, are the same for strict packages.
// That is why one kRelationships and one kContentTypes serve all four flavours.
#define TPL_NS_PKG_RELS "http://schemas.openxmlformats.org/package/2006/relationships"
#define TPL_NS_CT "http://schemas.openxmlformats.org/package/2006/content-types"
#define TPL_NS_EP "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"
#define TPL_NS_EP_S "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"
#define TPL_NS_VT "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"
#define TPL_NS_VT_S "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"
#define TPL_NS_THM15 "http://schemas.microsoft.com/office/thememl/2012/main"

// The font every new workbook uses, and the phonetic font.
#define TPL_MSPGOTHIC "ＭＳ Ｐゴシック"

// --- Package-level parts ---------------------------------------------------

constexpr std::string_view kContentTypes = TPL_DECL R"(<Types xmlns=")" TPL_NS_CT R"("/>)";

// The quoting works like this: the fragment that opens the root ends with the attribute's opening
// quote, the URI macro follows, and the last fragment begins with the closing quote. Dropping a
// quote still compiles but yields broken XML. The root is empty, so the text is a valid start for
// the relationships of any part; in a new package it becomes xl/_rels/workbook.xml.rels.
constexpr std::string_view kRelationships =
    TPL_DECL R"(<Relationships xmlns=")" TPL_NS_PKG_RELS R"("/>)";

// Shared by the transitional and strict root relationships. The id rId2 is fixed in here, so the
// lists that include it must keep clear of it; they use rId1 and rId3 around it, because ids have
// to be unique within one relationships part.
#define TPL_CORE_REL                                                                      \
  R"(<Relationship Id="rId2" )"                                                          \
  R"(Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" )" \
  R"(Target="docProps/core.xml"/>)"

// Serves the 2007, 2010 and 2013 flavours. The targets are relative to the package root and must
// stay equal to the part names in MakeParts: "xl/workbook.xml" here has to match "xl/workbook.xml"
// there, or a reader following rId1 finds no workbook.
constexpr std::string_view kPackageRels =
    TPL_DECL R"(<Relationships xmlns=")" TPL_NS_PKG_RELS R"(">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
    R"(Target="xl/workbook.xml"/>)"
    TPL_CORE_REL
    R"(<Relationship Id="rId3" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" )"
    R"(Target="docProps/app.xml"/>)"
    R"(</Relationships>)";

// Strict keeps the transitional core-properties type: it belongs to the
// packaging conventions, which have one namespace for both flavours.
constexpr std::string_view kPackageRelsStrict =
    TPL_DECL R"(<Relationships xmlns=")" TPL_NS_PKG_RELS R"(">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" )"
    R"(Target="xl/workbook.xml"/>)"
    TPL_CORE_REL
    R"(<Relationship Id="rId3" )"
    R"(Type="http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties" )"
    R"(Target="docProps/app.xml"/>)"
    R"(</Relationships>)";

// The three arguments must be string literals or macros that expand to them, since they are pasted
// into the text. The numbers inside depend on each other: HeadingPairs has size 2 because it holds
// one pair, a heading and its count, and that count of 1 equals the size of TitlesOfParts with its
// one title, Sheet1. Listing a second sheet means raising both the count and that size to 2 as
// well as adding the title.
#define TPL_APP(ns_ep, ns_vt, version)                                                        \
  TPL_DECL R"(<Properties xmlns=")" ns_ep R"(" xmlns:vt=")" ns_vt R"(">)"                    \
  R"(<Application>Microsoft Excel</Application>)"                                            \
  R"(<DocSecurity>0</DocSecurity>)"                                                          \
  R"(<ScaleCrop>false</ScaleCrop>)"                                                          \
  R"(<HeadingPairs><vt:vector size="2" baseType="variant">)"                                 \
  R"(<vt:variant><vt:lpstr>ワークシート</vt:lpstr></vt:variant>)"                            \
  R"(<vt:variant><vt:i4>1</vt:i4></vt:variant>)"                                             \
  R"(</vt:vector></HeadingPairs>)"                                                           \
  R"(<TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>Sheet1</vt:lpstr>)"       \
  R"(</vt:vector></TitlesOfParts>)"                                                          \
  R"(<Company/>)"                                                                            \
  R"(<LinksUpToDate>false</LinksUpToDate>)"                                                  \
  R"(<SharedDoc>false</SharedDoc>)"                                                          \
  R"(<HyperlinksChanged>false</HyperlinksChanged>)"                                          \
  R"(<AppVersion>)" version R"(</AppVersion>)"                                               \
  R"(</Properties>)"

// The transitional flavours differ only in the version text: this one ends in an AppVersion of
// 12.0000, the next two in 14.0300 and 15.0300.
constexpr std::string_view kApp2007 = TPL_APP(TPL_NS_EP, TPL_NS_VT, "12.0000");
constexpr std::string_view kApp2010 = TPL_APP(TPL_NS_EP, TPL_NS_VT, "14.0300");
constexpr std::string_view kApp2013 = TPL_APP(TPL_NS_EP, TPL_NS_VT, "15.0300");
// Carries the same version as the 2013 text; only the two namespaces change to their strict forms.
constexpr std::string_view kAppStrict = TPL_APP(TPL_NS_EP_S, TPL_NS_VT_S, "15.0300");

// One text for all four flavours. The created and modified times are constants, so the template by
// itself gives every new package the same timestamps. The value of xsi:type is a prefixed name,
// which means that both the xsi and the dcterms declarations must remain on the root even if the
// elements are rearranged.
constexpr std::string_view kCore =
    TPL_DECL
    R"(<cp:coreProperties)"
    R"( xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")"
    R"( xmlns:dc="http://purl.org/dc/elements/1.1/")"
    R"( xmlns:dcterms="http://purl.org/dc/terms/")"
    R"( xmlns:dcmitype="http://purl.org/dc/dcmitype/")"
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
    R"(<dc:creator/>)"
    R"(<cp:lastModifiedBy/>)"
    R"(<dcterms:created xsi:type="dcterms:W3CDTF">2006-11-16T00:13:03Z</dcterms:created>)"
    R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2006-11-16T00:13:46Z</dcterms:modified>)"
    R"(</cp:coreProperties>)";

// --- Styles ----------------------------------------------------------------

// Font 0 is the default cell font, font 1 the phonetic font that the
// worksheet template's phoneticPr names.
#define TPL_STYLE_FONTS                                                                       \
  R"(<font><sz val="11"/><color theme="1"/><name val=")" TPL_MSPGOTHIC R"("/>)"             \
  R"(<family val="2"/><charset val="128"/><scheme val="minor"/></font>)"                     \
  R"(<font><sz val="6"/><name val=")" TPL_MSPGOTHIC R"("/>)"                                \
  R"(<family val="2"/><charset val="128"/><scheme val="minor"/></font>)"                     \
  R"(</fonts>)"                                                                              \
  R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"                       \
  R"(<fill><patternFill patternType="gray125"/></fill></fills>)"

// One border with empty sides, meaning no lines. It is entry 0, the borderId that both xf records
// in TPL_STYLE_XFS refer to, and count must equal the number of border children.
#define TPL_STYLE_BORDERS R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
// The strict schema names the horizontal sides start and end where the transitional one has left
// and right; the rest of the border is identical. Mixing the two forms up would make the
// stylesheet invalid for its namespace.
#define TPL_STYLE_BORDERS_S R"(<borders count="1"><border><start/><end/><top/><bottom/><diagonal/></border></borders>)"

// Completes the stylesheet after the borders, in the order the schema demands. The references are
// zero-based indexes: the cell format's xfId 0 points to the single cellStyleXfs record, and both
// records use font 0, fill 0 and border 0 from the preceding tables. Inserting an entry at the
// front of one of those tables would therefore restyle every default cell. builtinId 0 marks the
// Normal style, whatever its localized name.
#define TPL_STYLE_XFS(default_table_style)                                                    \
  R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0">)"          \
  R"(<alignment vertical="center"/></xf></cellStyleXfs>)"                                    \
  R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0">)"      \
  R"(<alignment vertical="center"/></xf></cellXfs>)"                                         \
  R"(<cellStyles count="1"><cellStyle name="標準" xfId="0" builtinId="0"/></cellStyles>)"    \
  R"(<dxfs count="0"/>)"                                                                     \
  R"(<tableStyles count="0" defaultTableStyle=")" default_table_style                        \
  R"(" defaultPivotStyle="PivotStyleLight16"/>)"

// Opens the root and also the fonts element, leaving both unclosed: TPL_STYLE_FONTS must follow
// directly, as it supplies the font entries and the closing fonts tag. The count of 2 has to match
// the entries there. Because x14ac is listed as ignorable, a reader that does not know it may skip
// the knownFonts attribute instead of rejecting the part.
#define TPL_STYLE_ROOT_X14AC(ns_main)                                                         \
  R"(<styleSheet xmlns=")" ns_main R"(" xmlns:mc=")" TPL_NS_MC                               \
  R"(" mc:Ignorable="x14ac" xmlns:x14ac=")" TPL_NS_X14AC R"(">)"                             \
  R"(<fonts count="2" x14ac:knownFonts="1">)"

// The x14 prefix is declared on the ext element itself, so the stylesheet root does not need it.
// The uri tells a reader which extension the content belongs to and must stay paired with it. The
// fragment has to be placed inside an extLst, which the users write around it.
#define TPL_STYLE_EXT_X14                                                                     \
  R"(<ext uri="{EB79DEF2-80B8-43e5-95BD-54CBDDF9020C}" xmlns:x14=")" TPL_NS_X14 R"(">)"      \
  R"(<x14:slicerStyles defaultSlicerStyle="SlicerStyleLight1"/></ext>)"

// Same pattern as the x14 extension, for timeline styles. Only the 2013 and strict stylesheets
// include it.
#define TPL_STYLE_EXT_X15                                                                     \
  R"(<ext uri="{9260A510-F301-46a8-8635-F512D64BE5F5}" xmlns:x15=")" TPL_NS_X15 R"(">)"      \
  R"(<x15:timelineStyles defaultTimelineStyle="TimeSlicerStyleLight1"/></ext>)"

// The plain form without compatibility attributes or an extension list. It does not use
// TPL_STYLE_ROOT_X14AC, so it writes the opening fonts tag itself, which TPL_STYLE_FONTS then
// closes. Its default table style is also its own: TableStyleMedium9, against TableStyleMedium2 in
// the others.
constexpr std::string_view kStyles2007 =
    TPL_DECL R"(<styleSheet xmlns=")" TPL_NS_MAIN R"(">)"
    R"(<fonts count="2">)" TPL_STYLE_FONTS TPL_STYLE_BORDERS
    TPL_STYLE_XFS("TableStyleMedium9")
    R"(</styleSheet>)";

// Adds to the 2007 form the x14ac root and an extLst with one entry. The extLst must remain the
// last child of the styleSheet.
constexpr std::string_view kStyles2010 =
    TPL_DECL TPL_STYLE_ROOT_X14AC(TPL_NS_MAIN) TPL_STYLE_FONTS TPL_STYLE_BORDERS
    TPL_STYLE_XFS("TableStyleMedium2")
    R"(<extLst>)" TPL_STYLE_EXT_X14 R"(</extLst>)"
    R"(</styleSheet>)";

// Equal to the 2010 text except for the second extension entry.
constexpr std::string_view kStyles2013 =
    TPL_DECL TPL_STYLE_ROOT_X14AC(TPL_NS_MAIN) TPL_STYLE_FONTS TPL_STYLE_BORDERS
    TPL_STYLE_XFS("TableStyleMedium2")
    R"(<extLst>)" TPL_STYLE_EXT_X14 TPL_STYLE_EXT_X15 R"(</extLst>)"
    R"(</styleSheet>)";

// Two things separate it from the 2013 text, the strict main namespace and the start/end borders.
// They have to change together. The extension entries keep their usual namespaces.
constexpr std::string_view kStylesStrict =
    TPL_DECL TPL_STYLE_ROOT_X14AC(TPL_NS_MAIN_S) TPL_STYLE_FONTS TPL_STYLE_BORDERS_S
    TPL_STYLE_XFS("TableStyleMedium2")
    R"(<extLst>)" TPL_STYLE_EXT_X14 TPL_STYLE_EXT_X15 R"(</extLst>)"
    R"(</styleSheet>)";

// --- Workbook --------------------------------------------------------------

#define TPL_WB_2007_VIEWS                                                                     \
  R"(<bookViews><workbookView xWindow="600" yWindow="30" windowWidth="18135" windowHeight="11985"/></bookViews>)" \
  R"(<sheets/>)"

// The children from mc:AlternateContent to calcPr, shared by 2013 and strict.
#define TPL_WB_2013_BODY                                                                      \
  R"(<mc:AlternateContent xmlns:mc=")" TPL_NS_MC R"(">)"                                     \
  R"(<mc:Choice Requires="x15"><x15ac:absPath url="C:\" xmlns:x15ac=")" TPL_NS_X15AC R"("/>)" \
  R"(</mc:Choice></mc:AlternateContent>)"                                                    \
  R"(<bookViews><workbookView xWindow="0" yWindow="0" windowWidth="15780" windowHeight="7710"/></bookViews>)" \
  R"(<sheets/>)"                                                                             \
  R"(<calcPr calcId="152511"/>)"

// Repeats the x15 declaration that the workbook root already makes. Redeclaring a prefix with the
// same URI changes nothing in XML, and it lets the fragment stand on its own.
#define TPL_WB_EXT_X15                                                                        \
  R"(<ext uri="{140A7094-0E35-4892-8432-C4D2E57EDEB5}" xmlns:x15=")" TPL_NS_X15 R"(">)"      \
  R"(<x15:workbookPr chartTrackingRefBase="1"/></ext>)"

// The sheets element, which comes from TPL_WB_2007_VIEWS, is empty. Sheets have to be added to it
// later, and a sheet entry names its part through an r:id attribute. For that reason the r prefix
// is declared on the root although no attribute in this text uses it.
constexpr std::string_view kWorkbook2007 =
    TPL_DECL R"(<workbook xmlns=")" TPL_NS_MAIN R"(" xmlns:r=")" TPL_NS_R R"(">)"
    R"(<fileVersion appName="xl" lastEdited="4" lowestEdited="4" rupBuild="4505"/>)"
    R"(<workbookPr defaultThemeVersion="124226"/>)"
    TPL_WB_2007_VIEWS
    R"(<calcPr calcId="124519"/>)"
    R"(</workbook>)";

// Differs from the 2007 workbook only in the fileVersion numbers and the calcId; the theme
// version, window and empty sheet list are the same.
constexpr std::string_view kWorkbook2010 =
    TPL_DECL R"(<workbook xmlns=")" TPL_NS_MAIN R"(" xmlns:r=")" TPL_NS_R R"(">)"
    R"(<fileVersion appName="xl" lastEdited="5" lowestEdited="5" rupBuild="9302"/>)"
    R"(<workbookPr defaultThemeVersion="124226"/>)"
    TPL_WB_2007_VIEWS
    R"(<calcPr calcId="144525"/>)"
    R"(</workbook>)";

// The root binds x15 for two users: the mc:Ignorable attribute, and the Requires="x15" choice
// inside TPL_WB_2013_BODY, whose value is a prefix that must resolve from an enclosing element.
// Removing the declaration here would break the shared body even though nothing in the body
// mentions the root. The body goes between workbookPr and extLst to keep the schema's child order.
constexpr std::string_view kWorkbook2013 =
    TPL_DECL R"(<workbook xmlns=")" TPL_NS_MAIN R"(" xmlns:r=")" TPL_NS_R
    R"(" xmlns:mc=")" TPL_NS_MC R"(" mc:Ignorable="x15" xmlns:x15=")" TPL_NS_X15 R"(">)"
    R"(<fileVersion appName="xl" lastEdited="6" lowestEdited="6" rupBuild="14420"/>)"
    R"(<workbookPr defaultThemeVersion="153222"/>)"
    TPL_WB_2013_BODY
    R"(<extLst>)" TPL_WB_EXT_X15 R"(</extLst>)"
    R"(</workbook>)";

// The strict namespaces for the main and r prefixes go along with conformance="strict"; a change
// to one needs the other. Beyond the 2013 text it also sets dateCompatibility to 0 and puts an x14
// entry ahead of the shared x15 one in the extension list.
constexpr std::string_view kWorkbookStrict =
    TPL_DECL R"(<workbook xmlns=")" TPL_NS_MAIN_S R"(" xmlns:r=")" TPL_NS_R_S
    R"(" xmlns:mc=")" TPL_NS_MC R"(" mc:Ignorable="x15" xmlns:x15=")" TPL_NS_X15
    R"(" conformance="strict">)"
    R"(<fileVersion appName="xl" lastEdited="6" lowestEdited="6" rupBuild="14420"/>)"
    R"(<workbookPr dateCompatibility="0" defaultThemeVersion="153222"/>)"
    TPL_WB_2013_BODY
    R"(<extLst>)"
    R"(<ext uri="{79F54976-1DA5-4618-B147-4CDE4B953A38}" xmlns:x14=")" TPL_NS_X14 R"(">)"
    R"(<x14:workbookPr/></ext>)"
    TPL_WB_EXT_X15
    R"(</extLst>)"
    R"(</workbook>)";

// --- Theme -----------------------------------------------------------------

#define TPL_THEME_ROOT(ns_a)                                                                  \
  TPL_DECL R"(<a:theme xmlns:a=")" ns_a R"(" name="Office テーマ"><a:themeElements>)"

// Takes ten colours as six hex digits in RRGGBB order, without a number sign. The arguments are
// positional and all of one kind, so a swapped pair compiles and merely shows wrong colours. The
// first dark and light slots are not parameters: they follow the system's window colours, with
// lastClr as the recorded value. The schema fixes the slot order, and styles address slots by
// number, as the default cell font does with theme="1".
#define TPL_CLR_SCHEME(dk2, lt2, ac1, ac2, ac3, ac4, ac5, ac6, hlink, folhlink)               \
  R"(<a:clrScheme name="Office">)"                                                           \
  R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"                          \
  R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"                              \
  R"(<a:dk2><a:srgbClr val=")" dk2 R"("/></a:dk2>)"                                         \
  R"(<a:lt2><a:srgbClr val=")" lt2 R"("/></a:lt2>)"                                         \
  R"(<a:accent1><a:srgbClr val=")" ac1 R"("/></a:accent1>)"                                 \
  R"(<a:accent2><a:srgbClr val=")" ac2 R"("/></a:accent2>)"                                 \
  R"(<a:accent3><a:srgbClr val=")" ac3 R"("/></a:accent3>)"                                 \
  R"(<a:accent4><a:srgbClr val=")" ac4 R"("/></a:accent4>)"                                 \
  R"(<a:accent5><a:srgbClr val=")" ac5 R"("/></a:accent5>)"                                 \
  R"(<a:accent6><a:srgbClr val=")" ac6 R"("/></a:accent6>)"                                 \
  R"(<a:hlink><a:srgbClr val=")" hlink R"("/></a:hlink>)"                                   \
  R"(<a:folHlink><a:srgbClr val=")" folhlink R"("/></a:folHlink>)"                          \
  R"(</a:clrScheme>)"

// Read by position: 1F497D is the second dark colour, EEECE1 the second light one, 4F81BD to
// F79646 are accents 1 to 6, and the last two are the link and followed-link colours. The 2007 and
// 2010 themes share it.
#define TPL_CLR_2007 \
  TPL_CLR_SCHEME("1F497D", "EEECE1", "4F81BD", "C0504D", "9BBB59", "8064A2", "4BACC6", "F79646", "0000FF", "800080")
// Same argument order, used by both the 2013 and the strict theme; a colour needs no strict
// spelling.
#define TPL_CLR_2013 \
  TPL_CLR_SCHEME("44546A", "E7E6E6", "5B9BD5", "ED7D31", "A5A5A5", "FFC000", "4472C4", "70AD47", "0563C1", "954F72")

// One font collection (major or minor). `latin` is the whole a:latin
// element; `hang` the Korean typeface; `complex` the typeface of the
// Arabic, Hebrew and Vietnamese scripts; `khmer` the Khmer typeface; `geor`
// either empty or the Georgian a:font element.
#define TPL_FONT_COLLECTION(tag, latin, hang, complex, khmer, geor)                           \
  "<a:" tag ">" latin R"(<a:ea typeface=""/><a:cs typeface=""/>)"                            \
  R"(<a:font script="Jpan" typeface=")" TPL_MSPGOTHIC R"("/>)"                               \
  R"(<a:font script="Hang" typeface=")" hang R"("/>)"                                        \
  R"(<a:font script="Hans" typeface="宋体"/>)"                                               \
  R"(<a:font script="Hant" typeface="新細明體"/>)"                                           \
  R"(<a:font script="Arab" typeface=")" complex R"("/>)"                                     \
  R"(<a:font script="Hebr" typeface=")" complex R"("/>)"                                     \
  R"(<a:font script="Thai" typeface="Tahoma"/>)"                                             \
  R"(<a:font script="Ethi" typeface="Nyala"/>)"                                              \
  R"(<a:font script="Beng" typeface="Vrinda"/>)"                                             \
  R"(<a:font script="Gujr" typeface="Shruti"/>)"                                             \
  R"(<a:font script="Khmr" typeface=")" khmer R"("/>)"                                       \
  R"(<a:font script="Knda" typeface="Tunga"/>)"                                              \
  R"(<a:font script="Guru" typeface="Raavi"/>)"                                              \
  R"(<a:font script="Cans" typeface="Euphemia"/>)"                                           \
  R"(<a:font script="Cher" typeface="Plantagenet Cherokee"/>)"                               \
  R"(<a:font script="Yiii" typeface="Microsoft Yi Baiti"/>)"                                 \
  R"(<a:font script="Tibt" typeface="Microsoft Himalaya"/>)"                                 \
  R"(<a:font script="Thaa" typeface="MV Boli"/>)"                                            \
  R"(<a:font script="Deva" typeface="Mangal"/>)"                                             \
  R"(<a:font script="Telu" typeface="Gautami"/>)"                                            \
  R"(<a:font script="Taml" typeface="Latha"/>)"                                              \
  R"(<a:font script="Syrc" typeface="Estrangelo Edessa"/>)"                                  \
  R"(<a:font script="Orya" typeface="Kalinga"/>)"                                            \
  R"(<a:font script="Mlym" typeface="Kartika"/>)"                                            \
  R"(<a:font script="Laoo" typeface="DokChampa"/>)"                                          \
  R"(<a:font script="Sinh" typeface="Iskoola Pota"/>)"                                       \
  R"(<a:font script="Mong" typeface="Mongolian Baiti"/>)"                                    \
  R"(<a:font script="Viet" typeface=")" complex R"("/>)"                                     \
  R"(<a:font script="Uigh" typeface="Microsoft Uighur"/>)"                                   \
  geor "</a:" tag ">"

// A whole element rather than a typeface name, so that a theme can leave it out: the 2007 theme
// passes an empty literal, which adds nothing when the fragments are joined.
#define TPL_GEOR R"(<a:font script="Geor" typeface="Sylfaen"/>)"
// Goes into the typeface attribute of the Hang entry, for the heading and the body collection
// alike, in the 2007 and 2010 themes.
#define TPL_HANG_2007 "ハングル"
// Malgun Gothic, the Korean UI font of Office 2013.
#define TPL_HANG_2013 "맑은 고딕"

// Expands the collection twice, first for headings and then for body text. Hangul and Georgian
// entries are common to both; the Latin font, the font for Arabic, Hebrew and Vietnamese, and the
// Khmer font differ. Cell fonts marked scheme="minor" in the stylesheet resolve through the second
// collection, and its Japanese entry comes from TPL_MSPGOTHIC just as the font name there does.
// Changing that macro keeps the two in step.
#define TPL_FONT_SCHEME(major_latin, minor_latin, hang, geor)                                 \
  R"(<a:fontScheme name="Office">)"                                                          \
  TPL_FONT_COLLECTION("majorFont", major_latin, hang, "Times New Roman", "MoolBoran", geor)  \
  TPL_FONT_COLLECTION("minorFont", minor_latin, hang, "Arial", "DaunPenh", geor)             \
  R"(</a:fontScheme>)"

// Headings and body use different families in this pair, without a panose value. Both are complete
// a:latin elements because the collection macro inserts them as they are.
#define TPL_LATIN_2007_MAJOR R"(<a:latin typeface="Cambria"/>)"
#define TPL_LATIN_2007_MINOR R"(<a:latin typeface="Calibri"/>)"
// The 2013 pair adds a panose classification, which describes the typeface so that a substitute
// can be matched. It belongs to the font named beside it and has to change with the name.
#define TPL_LATIN_2013_MAJOR R"(<a:latin typeface="Calibri Light" panose="020F0302020204030204"/>)"
#define TPL_LATIN_2013_MINOR R"(<a:latin typeface="Calibri" panose="020F0502020204030204"/>)"

// phClr is a placeholder: when a shape's style refers to an entry of the format scheme, the colour
// given in that reference takes its place. The same entry can therefore paint in any accent
// colour.
#define TPL_PH_SOLID R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
// A gradient stop of the placeholder colour with its modifiers.
#define TPL_GS(pos, mods) R"(<a:gs pos=")" pos R"("><a:schemeClr val="phClr">)" mods R"(</a:schemeClr></a:gs>)"
// Builds one colour modifier: TPL_MOD("tint", "50000") gives an a:tint element with val 50000,
// which is 50 percent. Several calls written side by side without a comma form a single mods
// argument of TPL_GS. Modifiers apply in the order written, so swapping two of them can change the
// resulting colour.
#define TPL_MOD(name, val) "<a:" name R"( val=")" val R"("/>)"

#define TPL_FMT_2007                                                                           \
  R"(<a:fmtScheme name="Office"><a:fillStyleLst>)" TPL_PH_SOLID                               \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS("0", TPL_MOD("tint", "50000") TPL_MOD("satMod", "300000"))                           \
  TPL_GS("35000", TPL_MOD("tint", "37000") TPL_MOD("satMod", "300000"))                       \
  TPL_GS("100000", TPL_MOD("tint", "15000") TPL_MOD("satMod", "350000"))                      \
  R"(</a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill>)"                              \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS("0", TPL_MOD("shade", "51000") TPL_MOD("satMod", "130000"))                          \
  TPL_GS("80000", TPL_MOD("shade", "93000") TPL_MOD("satMod", "130000"))                      \
  TPL_GS("100000", TPL_MOD("shade", "94000") TPL_MOD("satMod", "135000"))                     \
  R"(</a:gsLst><a:lin ang="16200000" scaled="0"/></a:gradFill>)"                              \
  R"(</a:fillStyleLst><a:lnStyleLst>)"                                                        \
  R"(<a:ln w="9525" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr">)" \
  TPL_MOD("shade", "95000") TPL_MOD("satMod", "105000")                                       \
  R"(</a:schemeClr></a:solidFill><a:prstDash val="solid"/></a:ln>)"                           \
  R"(<a:ln w="25400" cap="flat" cmpd="sng" algn="ctr">)" TPL_PH_SOLID                         \
  R"(<a:prstDash val="solid"/></a:ln>)"                                                       \
  R"(<a:ln w="38100" cap="flat" cmpd="sng" algn="ctr">)" TPL_PH_SOLID                         \
  R"(<a:prstDash val="solid"/></a:ln>)"                                                       \
  R"(</a:lnStyleLst><a:effectStyleLst>)"                                                      \
  R"(<a:effectStyle><a:effectLst>)"                                                           \
  R"(<a:outerShdw blurRad="40000" dist="20000" dir="5400000" rotWithShape="0">)"              \
  R"(<a:srgbClr val="000000"><a:alpha val="38000"/></a:srgbClr></a:outerShdw>)"               \
  R"(</a:effectLst></a:effectStyle>)"                                                         \
  R"(<a:effectStyle><a:effectLst>)"                                                           \
  R"(<a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">)"              \
  R"(<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw>)"               \
  R"(</a:effectLst></a:effectStyle>)"                                                         \
  R"(<a:effectStyle><a:effectLst>)"                                                           \
  R"(<a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">)"              \
  R"(<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw>)"               \
  R"(</a:effectLst>)"                                                                         \
  R"(<a:scene3d><a:camera prst="orthographicFront"><a:rot lat="0" lon="0" rev="0"/></a:camera>)" \
  R"(<a:lightRig rig="threePt" dir="t"><a:rot lat="0" lon="0" rev="1200000"/></a:lightRig>)"  \
  R"(</a:scene3d><a:sp3d><a:bevelT w="63500" h="25400"/></a:sp3d>)"                           \
  R"(</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>)" TPL_PH_SOLID                     \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS("0", TPL_MOD("tint", "40000") TPL_MOD("satMod", "350000"))                           \
  TPL_GS("40000", TPL_MOD("tint", "45000") TPL_MOD("shade", "99000") TPL_MOD("satMod", "350000")) \
  TPL_GS("100000", TPL_MOD("shade", "20000") TPL_MOD("satMod", "255000"))                     \
  R"(</a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path>)" \
  R"(</a:gradFill>)"                                                                          \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS("0", TPL_MOD("tint", "80000") TPL_MOD("satMod", "300000"))                           \
  TPL_GS("100000", TPL_MOD("shade", "30000") TPL_MOD("satMod", "200000"))                     \
  R"(</a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path>)" \
  R"(</a:gradFill></a:bgFillStyleLst></a:fmtScheme>)"

// The 2013 format scheme. `P(n)` writes a percentage-valued attribute: the
// transitional form counts thousandths of a percent ("50000"), the strict
// form writes a percentage ("50%").
#define TPL_FMT_2013(P0, P50, P100, P63, P67, P73, P81, P94, P78, P93, P95, P98, P90,        \
                     P99, P102, P103, P105, P109, P110, P120, P130, P150, P170, P800)          \
  R"(<a:fmtScheme name="Office"><a:fillStyleLst>)" TPL_PH_SOLID                               \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS(P0, TPL_MOD("lumMod", P110) TPL_MOD("satMod", P105) TPL_MOD("tint", P67))            \
  TPL_GS(P50, TPL_MOD("lumMod", P105) TPL_MOD("satMod", P103) TPL_MOD("tint", P73))           \
  TPL_GS(P100, TPL_MOD("lumMod", P105) TPL_MOD("satMod", P109) TPL_MOD("tint", P81))          \
  R"(</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)"                               \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS(P0, TPL_MOD("satMod", P103) TPL_MOD("lumMod", P102) TPL_MOD("tint", P94))            \
  TPL_GS(P50, TPL_MOD("satMod", P110) TPL_MOD("lumMod", P100) TPL_MOD("shade", P100))         \
  TPL_GS(P100, TPL_MOD("lumMod", P99) TPL_MOD("satMod", P120) TPL_MOD("shade", P78))          \
  R"(</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)"                               \
  R"(</a:fillStyleLst><a:lnStyleLst>)"                                                        \
  R"(<a:ln w="6350" cap="flat" cmpd="sng" algn="ctr">)" TPL_PH_SOLID                          \
  R"(<a:prstDash val="solid"/><a:miter lim=")" P800 R"("/></a:ln>)"                          \
  R"(<a:ln w="12700" cap="flat" cmpd="sng" algn="ctr">)" TPL_PH_SOLID                         \
  R"(<a:prstDash val="solid"/><a:miter lim=")" P800 R"("/></a:ln>)"                          \
  R"(<a:ln w="19050" cap="flat" cmpd="sng" algn="ctr">)" TPL_PH_SOLID                         \
  R"(<a:prstDash val="solid"/><a:miter lim=")" P800 R"("/></a:ln>)"                          \
  R"(</a:lnStyleLst><a:effectStyleLst>)"                                                      \
  R"(<a:effectStyle><a:effectLst/></a:effectStyle>)"                                          \
  R"(<a:effectStyle><a:effectLst/></a:effectStyle>)"                                          \
  R"(<a:effectStyle><a:effectLst>)"                                                           \
  R"(<a:outerShdw blurRad="57150" dist="19050" dir="5400000" algn="ctr" rotWithShape="0">)"   \
  R"(<a:srgbClr val="000000"><a:alpha val=")" P63 R"("/></a:srgbClr></a:outerShdw>)"         \
  R"(</a:effectLst></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>)" TPL_PH_SOLID       \
  R"(<a:solidFill><a:schemeClr val="phClr">)" TPL_MOD("tint", P95) TPL_MOD("satMod", P170)  \
  R"(</a:schemeClr></a:solidFill>)"                                                           \
  R"(<a:gradFill rotWithShape="1"><a:gsLst>)"                                                 \
  TPL_GS(P0, TPL_MOD("tint", P93) TPL_MOD("satMod", P150) TPL_MOD("shade", P98) TPL_MOD("lumMod", P102)) \
  TPL_GS(P50, TPL_MOD("tint", P98) TPL_MOD("satMod", P130) TPL_MOD("shade", P90) TPL_MOD("lumMod", P103)) \
  TPL_GS(P100, TPL_MOD("shade", P63) TPL_MOD("satMod", P120))                                 \
  R"(</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)"                               \
  R"(</a:bgFillStyleLst></a:fmtScheme>)"

// The 24 values are matched to the parameters by position, and a parameter's number is its
// percentage: P63 receives 63000, P102 receives 102000. The list is not sorted throughout; 94000
// comes before 78000 and 98000 before 90000. A value put in ascending order would compile and
// silently land in the wrong attribute.
#define TPL_FMT_2013_T                                                                          \
  TPL_FMT_2013("0", "50000", "100000", "63000", "67000", "73000", "81000", "94000", "78000",  \
               "93000", "95000", "98000", "90000", "99000", "102000", "103000", "105000",     \
               "109000", "110000", "120000", "130000", "150000", "170000", "800000")
// The same 24 positions with percent signs. Only percentages change form; widths, angles and
// shadow distances are written inside TPL_FMT_2013 and stay plain integers in both variants. A new
// percentage in that macro needs a parameter and a value in both lists.
#define TPL_FMT_2013_S                                                                          \
  TPL_FMT_2013("0%", "50%", "100%", "63%", "67%", "73%", "81%", "94%", "78%", "93%", "95%",   \
               "98%", "90%", "99%", "102%", "103%", "105%", "109%", "110%", "120%", "130%",   \
               "150%", "170%", "800%")

// Closes the themeElements and theme tags that TPL_THEME_ROOT opened, so a theme text is complete
// only when it starts with that macro and ends with one of the two tails.
#define TPL_THEME_TAIL_2007 \
  R"(</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>)"

// Adds the theme family entry after the empty extraClrSchemeLst, where the schema expects an
// extension list. The thm15 prefix is bound on the element that uses it, so the theme root stays
// the same for all flavours apart from its namespace.
#define TPL_THEME_TAIL_2013                                                                    \
  R"(</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/>)"                            \
  R"(<a:extLst><a:ext uri="{05A4C25C-085E-4340-85A3-A5531E510DB2}">)"                         \
  R"(<thm15:themeFamily xmlns:thm15=")" TPL_NS_THM15 R"(" name="Office Theme")"               \
  R"( id="{62F939B6-93AF-4DB8-9C6B-D6C7DFDC589F}" vid="{4A3C46E8-61CC-4603-A589-7422A47A8E4A}"/>)" \
  R"(</a:ext></a:extLst></a:theme>)"

// Colours, fonts and formats must follow each other in this order, as themeElements is a fixed
// sequence. The empty last argument of the font scheme leaves out the Georgian entry.
constexpr std::string_view kTheme2007 =
    TPL_THEME_ROOT(TPL_NS_A) TPL_CLR_2007
    TPL_FONT_SCHEME(TPL_LATIN_2007_MAJOR, TPL_LATIN_2007_MINOR, TPL_HANG_2007, "")
    TPL_FMT_2007 TPL_THEME_TAIL_2007;

// The Georgian font entry, added to both collections, is the only difference from the 2007 theme.
constexpr std::string_view kTheme2010 =
    TPL_THEME_ROOT(TPL_NS_A) TPL_CLR_2007
    TPL_FONT_SCHEME(TPL_LATIN_2007_MAJOR, TPL_LATIN_2007_MINOR, TPL_HANG_2007, TPL_GEOR)
    TPL_FMT_2007 TPL_THEME_TAIL_2007;

// Has its own colours, Latin and Korean fonts, format scheme and tail; the other script fonts come
// from the same collection macro as before.
constexpr std::string_view kTheme2013 =
    TPL_THEME_ROOT(TPL_NS_A) TPL_CLR_2013
    TPL_FONT_SCHEME(TPL_LATIN_2013_MAJOR, TPL_LATIN_2013_MINOR, TPL_HANG_2013, TPL_GEOR)
    TPL_FMT_2013_T TPL_THEME_TAIL_2013;

// Made of the same pieces as the 2013 theme, with the strict drawing namespace and the
// percent-sign format scheme. Those two belong together: the strict schema does not accept the
// thousandths form.
constexpr std::string_view kThemeStrict =
    TPL_THEME_ROOT(TPL_NS_A_S) TPL_CLR_2013
    TPL_FONT_SCHEME(TPL_LATIN_2013_MAJOR, TPL_LATIN_2013_MINOR, TPL_HANG_2013, TPL_GEOR)
    TPL_FMT_2013_S TPL_THEME_TAIL_2013;

// --- Worksheet and the other parts made later ------------------------------

#define TPL_WS_BODY(dy_descent)                                                                \
  R"(<dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>)"          \
  R"(<sheetFormatPr defaultRowHeight="13.5")" dy_descent R"(/>)"                              \
  R"(<sheetData/><phoneticPr fontId="1"/>)"                                                   \
  R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)" \
  R"(</worksheet>)"

// Begins with an attribute and no space before it, and ends by closing the start tag. The text
// ahead of it must therefore finish with a blank, and no further attribute of the root can come
// after it.
#define TPL_WS_X14AC R"(xmlns:mc=")" TPL_NS_MC R"(" mc:Ignorable="x14ac" xmlns:x14ac=")" TPL_NS_X14AC R"(">)"

// Passing an empty literal leaves the row height as the only attribute of sheetFormatPr. The root
// closes its own tag here, since without x14ac there is nothing to declare or ignore.
constexpr std::string_view kWorksheet2007 =
    TPL_DECL R"(<worksheet xmlns=")" TPL_NS_MAIN R"(" xmlns:r=")" TPL_NS_R R"(">)"
    TPL_WS_BODY("");

// The argument starts with a blank because it is pasted right behind the closing quote of
// defaultRowHeight; the result reads defaultRowHeight="13.5" x14ac:dyDescent="0.15". That
// attribute is legal only with the x14ac declaration from TPL_WS_X14AC, so the two go together.
// GetWorksheetXml2013 hands out this text too.
constexpr std::string_view kWorksheet2010 =
    TPL_DECL R"(<worksheet xmlns=")" TPL_NS_MAIN R"(" xmlns:r=")" TPL_NS_R R"(" )" TPL_WS_X14AC
    TPL_WS_BODY(R"( x14ac:dyDescent="0.15")");

// Follows the 2010 worksheet with strict main and r namespaces and the additional v prefix. The
// row height and descent are the same.
constexpr std::string_view kWorksheetStrict =
    TPL_DECL R"(<worksheet xmlns=")" TPL_NS_MAIN_S R"(" xmlns:r=")" TPL_NS_R_S
    R"(" xmlns:v=")" TPL_NS_VML R"(" )" TPL_WS_X14AC
    TPL_WS_BODY(R"( x14ac:dyDescent="0.15")");

// An empty root, ready for anchors. The a prefix is declared in advance because the shapes placed
// in a drawing use DrawingML elements.
constexpr std::string_view kDrawing =
    TPL_DECL R"(<xdr:wsDr xmlns:xdr=")" TPL_NS_XDR R"(" xmlns:a=")" TPL_NS_A R"("/>)";
// Both namespaces switch to strict at once; anchors added to this root have to be in the strict
// namespaces as well.
constexpr std::string_view kDrawingStrict =
    TPL_DECL R"(<xdr:wsDr xmlns:xdr=")" TPL_NS_XDR_S R"(" xmlns:a=")" TPL_NS_A_S R"("/>)";

// count stands for all string references in the workbook and uniqueCount for the distinct entries
// in the table. Both are 0 to agree with the empty table, and both need updating when strings are
// added: the text "a" in three cells and "b" in one make a count of 4 and a uniqueCount of 2.
constexpr std::string_view kSharedStrings =
    TPL_DECL R"(<sst xmlns=")" TPL_NS_MAIN R"(" count="0" uniqueCount="0"/>)";
constexpr std::string_view kSharedStringsStrict =
    TPL_DECL R"(<sst xmlns=")" TPL_NS_MAIN_S R"(" count="0" uniqueCount="0"/>)";

// Only the root; the entries naming formula cells in calculation order go inside it.
constexpr std::string_view kCalcChain = TPL_DECL R"(<calcChain xmlns=")" TPL_NS_MAIN R"("/>)";
constexpr std::string_view kCalcChainStrict =
    TPL_DECL R"(<calcChain xmlns=")" TPL_NS_MAIN_S R"("/>)";

// A content type, not a part text. Printer settings are opaque binary data, so there is no XML to
// provide for them.
constexpr std::string_view kPrinterSettingsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings";

// --- The eight parts of a new package, per flavour -------------------------

using PartList = std::array<NewPackagePart, kNewPackagePartCount>;

// Takes the five texts that vary by flavour; content types, core properties and workbook
// relationships are the same in every list and are filled in here. All the parameters have one
// type, so exchanging two arguments compiles and stores a text under the wrong part name. Being
// constexpr, it lets the tables below be built by the compiler, with no initialization order to
// worry about at startup.
constexpr PartList MakeParts(std::string_view packageRels, std::string_view app,
                             std::string_view styles, std::string_view workbook,
                             std::string_view theme) {
  // The outer braces belong to std::array and the second pair to the array inside it; each row is
  // then a part name followed by its text. Names are written without a leading slash and are
  // case-sensitive as shown. Rows beyond kNewPackagePartCount do not compile, but a missing row
  // would leave an empty entry at the end without an error. The content types and workbook
  // relationships start out empty, so entries for the other parts still have to be added.
  return PartList{{
      {"[Content_Types].xml", kContentTypes},
      {"_rels/.rels", packageRels},
      {"docProps/app.xml", app},
      {"docProps/core.xml", kCore},
      {"xl/styles.xml", styles},
      {"xl/workbook.xml", workbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/theme/theme1.xml", theme},
  }};
}

// The four tables are constants with static storage, which is what allows NewPackageParts to
// return a reference. They hold views, so the shared texts exist once however many tables mention
// them.
constexpr PartList kParts2007 =
    MakeParts(kPackageRels, kApp2007, kStyles2007, kWorkbook2007, kTheme2007);
constexpr PartList kParts2010 =
    MakeParts(kPackageRels, kApp2010, kStyles2010, kWorkbook2010, kTheme2010);
constexpr PartList kParts2013 =
    MakeParts(kPackageRels, kApp2013, kStyles2013, kWorkbook2013, kTheme2013);
// The one table that takes kPackageRelsStrict. All five arguments must be strict texts, because
// the relationship types in the root have to agree with the namespaces in the parts they lead to.
constexpr PartList kPartsStrict =
    MakeParts(kPackageRelsStrict, kAppStrict, kStylesStrict, kWorkbookStrict, kThemeStrict);

}  // namespace

// Like the getters after it, this returns a view of a literal that lives as long as the program,
// so the result may be kept. Its size is the number of UTF-8 bytes, not of characters: a Japanese
// kana such as those in the theme name counts as three. The terminating zero is not included.
std::string_view GetContentTypesXml() { return kContentTypes; }
// Valid for the three transitional flavours; the strict package needs the next getter.
std::string_view GetPackageRelsXml() { return kPackageRels; }
std::string_view GetPackageRelsXmlStrict() { return kPackageRelsStrict; }
std::string_view GetAppXml2007() { return kApp2007; }
std::string_view GetAppXml2010() { return kApp2010; }
std::string_view GetAppXml2013() { return kApp2013; }
std::string_view GetAppXmlStrict() { return kAppStrict; }
// There is no strict counterpart, as the core properties belong to the packaging conventions.
std::string_view GetCoreXml() { return kCore; }
// The same empty list that MakeParts stores for the workbook, usable for any other part that needs
// relationships of its own.
std::string_view GetRelationshipsXml() { return kRelationships; }

std::string_view GetStylesXml2007() { return kStyles2007; }
std::string_view GetStylesXml2010() { return kStyles2010; }
std::string_view GetStylesXml2013() { return kStyles2013; }
std::string_view GetStylesXmlStrict() { return kStylesStrict; }
std::string_view GetWorkbookXml2007() { return kWorkbook2007; }
std::string_view GetWorkbookXml2010() { return kWorkbook2010; }
std::string_view GetWorkbookXml2013() { return kWorkbook2013; }
std::string_view GetWorkbookXmlStrict() { return kWorkbookStrict; }
std::string_view GetThemeXml2007() { return kTheme2007; }
std::string_view GetThemeXml2010() { return kTheme2010; }
std::string_view GetThemeXml2013() { return kTheme2013; }
std::string_view GetThemeXmlStrict() { return kThemeStrict; }

std::string_view GetWorksheetXml2007() { return kWorksheet2007; }
std::string_view GetWorksheetXml2010() { return kWorksheet2010; }
// Returns the 2010 text on purpose of sharing: there is no separate 2013 worksheet, so an edit to
// kWorksheet2010 changes both flavours.
std::string_view GetWorksheetXml2013() { return kWorksheet2010; }
std::string_view GetWorksheetXmlStrict() { return kWorksheetStrict; }
// Drawings, shared strings and the calculation chain come in just two forms, this transitional one
// for 2007 to 2013 and the strict one.
std::string_view GetDrawingXml() { return kDrawing; }
std::string_view GetDrawingXmlStrict() { return kDrawingStrict; }
std::string_view GetSharedStringsXml() { return kSharedStrings; }
std::string_view GetSharedStringsXmlStrict() { return kSharedStringsStrict; }
std::string_view GetCalcChainXml() { return kCalcChain; }
std::string_view GetCalcChainXmlStrict() { return kCalcChainStrict; }

std::string_view GetPrinterSettingsContentType() { return kPrinterSettingsContentType; }

// Total over all integers: a number without a case of its own is answered with a flavour, never
// with an error.
PackageFlavour FlavourOfVersion(int32_t version) {
  switch (version) {
    // A negative year selects strict, and only for 2013; -2010, for example, goes to the default.
    case -2013: return PackageFlavour::Strict;
    case 2010: return PackageFlavour::V2010;
    case 2013: return PackageFlavour::V2013;
    // Catches 2007 itself along with everything unknown, so 0 and 2016 both give the 2007 flavour.
    // Supporting another version takes a new case here and, if its texts differ, another
    // enumerator and parts table.
    default: return PackageFlavour::V2007;
  }
}

// The reference points to a constant table that is never destroyed, so callers can hold it without
// copying. The switch has no default, which lets a compiler warn when an enumerator is added
// without a case.
const std::array<NewPackagePart, kNewPackagePartCount>& NewPackageParts(PackageFlavour flavour) {
  switch (flavour) {
    case PackageFlavour::V2010: return kParts2010;
    case PackageFlavour::V2013: return kParts2013;
    case PackageFlavour::Strict: return kPartsStrict;
    // Leaves the switch for the final return, which also covers a value that matches no
    // enumerator. Every path thus ends in a valid table.
    case PackageFlavour::V2007: break;
  }
  return kParts2007;
}

// Joins the two steps: -2013 becomes Strict and yields kPartsStrict, 2010 yields kParts2010, and
// an unknown number such as 1999 yields kParts2007. The mapping rules stay in FlavourOfVersion
// alone.
const std::array<NewPackagePart, kNewPackagePartCount>& NewPackageParts(int32_t version) {
  return NewPackageParts(FlavourOfVersion(version));
}

}  // namespace Tabulo
