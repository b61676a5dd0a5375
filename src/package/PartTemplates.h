// Built-in part templates of a new package.
//
// A new workbook starts as eight parts made from fixed texts (content types,
// package relationships, extended and core properties, styles, workbook,
// workbook relationships, theme) in one of four flavours: 2007, 2010, 2013
// and 2013 strict. The same collection holds the templates of parts that
// the models add later (worksheet, drawing, shared strings, calculation
// chain, empty relationships) and the content type of printer settings.
//
// Every getter returns static UTF-8 text: the XML declaration
// <?xml version="1.0" encoding="UTF-8" standalone="yes"?> followed at once
// by the root element, with no whitespace between elements. The texts are
// the format: element and attribute order, namespace declarations and
// their placement are what a new workbook contains.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Tabulo {

// --- Package-level parts ---------------------------------------------------

std::string_view GetContentTypesXml();        // empty Types
std::string_view GetPackageRelsXml();         // _rels/.rels, transitional
std::string_view GetPackageRelsXmlStrict();   // _rels/.rels, strict
std::string_view GetAppXml2007();             // docProps/app.xml
std::string_view GetAppXml2010();
std::string_view GetAppXml2013();
std::string_view GetAppXmlStrict();
std::string_view GetCoreXml();                // docProps/core.xml, every flavour
std::string_view GetRelationshipsXml();       // empty Relationships

// --- Workbook-level parts --------------------------------------------------

std::string_view GetStylesXml2007();
std::string_view GetStylesXml2010();
std::string_view GetStylesXml2013();
std::string_view GetStylesXmlStrict();
std::string_view GetWorkbookXml2007();
std::string_view GetWorkbookXml2010();
std::string_view GetWorkbookXml2013();
std::string_view GetWorkbookXmlStrict();
// Also used when a loaded package has no theme part.
std::string_view GetThemeXml2007();
std::string_view GetThemeXml2010();
std::string_view GetThemeXml2013();
std::string_view GetThemeXmlStrict();

// --- Parts added later by the models ---------------------------------------

std::string_view GetWorksheetXml2007();
std::string_view GetWorksheetXml2010();
std::string_view GetWorksheetXml2013();       // the same text as 2010
std::string_view GetWorksheetXmlStrict();
std::string_view GetDrawingXml();
std::string_view GetDrawingXmlStrict();
std::string_view GetSharedStringsXml();
std::string_view GetSharedStringsXmlStrict();
std::string_view GetCalcChainXml();
std::string_view GetCalcChainXmlStrict();

// "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings"
std::string_view GetPrinterSettingsContentType();

// --- The parts of a new package --------------------------------------------

enum class PackageFlavour : int32_t { V2007, V2010, V2013, Strict };

// -2013 is strict, 2010 is 2010, 2013 is 2013; every other value is 2007.
PackageFlavour FlavourOfVersion(int32_t version);

struct NewPackagePart {
  std::string_view name;  // part name inside the package, no leading "/"
  std::string_view xml;   // template text
};

inline constexpr size_t kNewPackagePartCount = 8;

// The eight parts of a new package of the given version, in the order in
// which they are created (and later saved): "[Content_Types].xml",
// "_rels/.rels", "docProps/app.xml", "docProps/core.xml", "xl/styles.xml",
// "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml".
const std::array<NewPackagePart, kNewPackagePartCount>& NewPackageParts(int32_t version);
const std::array<NewPackagePart, kNewPackagePartCount>& NewPackageParts(PackageFlavour flavour);

}  // namespace Tabulo
