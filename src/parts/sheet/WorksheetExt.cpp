/*
 * Turns the nodes of a worksheet's less central children (drawing reference, protection,
 * hyperlinks, auto filter, conditional formats, data validations, extension list and controls)
 * into typed objects. Each constructor sets the parent and calls its GetElementData, which takes
 * the name and attributes and then usually sorts the element children by name. A recognised child
 * is built from its own node, so reading descends recursively; the rest go to AddChild and stay in
 * the tree as generic children. Members set through Typed point at the last child of their kind,
 * while repeated items of a list go through InsertMainChild and get no member.
 */
#include "parts/sheet/WorksheetExt.h"

#include <memory>

#include "drawing/Anchors.h"
#include "framework/TextUtil.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

// The one place that spells this name; CT_controls picks its wrapped child through it.
bool IsAlternateContentName(std::string_view name) { return MatchLocalName(name, "mc:AlternateContent"); }

namespace {

// Every attribute of the node held unbound, in document order.
int32_t ReadAllAttributes(CXlsxBase& element, const CXlsxNode* node) {
  // The empty table binds no name to a member, so values such as a rule's "type" or "priority" can
  // be reached only through the element's attribute list.
  return ReadKnownAttributes(element, node, {});
}

// Name, the known attributes, then each element child through visit
// (wantText 1 loads the children's text for the typed children that need it).
template <class Visit>
int32_t ReadTyped(CXlsxBase& element, const CXlsxNode* node, std::span<const CKnownAttribute> known,
                  int32_t wantText, Visit&& visit) {
  // The name is set before anything can fail, so an element whose attributes could not be read
  // still has one.
  element.SetNameFromNode(node);
  // A failure here ends the read before the first child is visited, leaving the element without
  // children from this node.
  if (ReadKnownAttributes(element, node, known) != 1) return 0;
  // The text request covers direct children only. Each level that owns a text element has to pass
  // 1 itself; passing it further up does not reach down.
  return ForEachChildElement(node, wantText, visit);
}

// A typed child in a new slot at the end.
template <class T>
T* Typed(CXlsxBase& parent, const CXlsxNode& child) {
  // The child's constructor reads its whole subtree before AddTypedChild is called, so the parent
  // receives a finished object. Ownership goes to the parent with the unique_ptr; the pointer
  // answered here only observes and must not be deleted.
  return parent.AddTypedChild(&child, std::make_unique<T>(&child, &parent));
}

}  // namespace

// --- plain holders ---------------------------------------------------------------------

CT_xm_f::CT_xm_f(const CXlsxNode* node, CXlsxBase* parent) {
  // The parent is set first so that it is already known while the node is read. Inside a
  // constructor the call reaches this class's own GetElementData, even if a further derived class
  // overrides it. The result is not passed on: a failed read still leaves a constructed object.
  // The other node constructors below work the same way.
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_xm_f::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadAllAttributes(*this, node) != 1) return 0;
  // The 0 concerns elements below this one. The formula text itself is asked for by the parent's
  // walk, which is why CT_formula and CT_sparkline pass 1.
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

CT_xm_sqref::CT_xm_sqref(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

// Same scheme as CT_xm_f: CT_dataValidation and CT_sparkline, which create this object, walk their
// children with text.
int32_t CT_xm_sqref::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadAllAttributes(*this, node) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

// --- drawing and protection ---------------------------------------------------------------

CT_drawing::CT_drawing() { SetName("drawing"); }

CT_drawing::CT_drawing(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_drawing::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The relationship identifier is the one value bound to a member, as SetDrawing of the worksheet
  // has to change it; the name is matched with its "r:" prefix.
  const CKnownAttribute known[] = {{"r:id", &m_strRId}};
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

CT_sheetProtection::CT_sheetProtection(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sheetProtection::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The flags and the password stay in their written form; nothing is converted to a number or a
  // truth value here. Attributes outside this table, such as "algorithmName" or "hashValue", are
  // not bound to a member.
  const CKnownAttribute known[] = {{"autoFilter", &m_strAutoFilter},
                                   {"deleteColumns", &m_strDeleteColumns},
                                   {"deleteRows", &m_strDeleteRows},
                                   {"formatCells", &m_strFormatCells},
                                   {"formatColumns", &m_strFormatColumns},
                                   {"formatRows", &m_strFormatRows},
                                   {"insertColumns", &m_strInsertColumns},
                                   {"insertHyperlinks", &m_strInsertHyperlinks},
                                   {"insertRows", &m_strInsertRows},
                                   {"objects", &m_strObjects},
                                   {"password", &m_strPassword},
                                   {"pivotTables", &m_strPivotTables},
                                   {"scenarios", &m_strScenarios},
                                   {"selectLockedCells", &m_strSelectLockedCells},
                                   {"selectUnlockedCells", &m_strSelectUnlockedCells},
                                   {"sheet", &m_strSheet},
                                   {"sort", &m_strSort}};
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

// --- hyperlinks ---------------------------------------------------------------------------

CT_hyperlink::CT_hyperlink(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_hyperlink::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // A link to an outside target carries its relationship in "r:id". That name is not in the table,
  // so code that needs it has to look among the unbound attributes.
  const CKnownAttribute known[] = {
      {"display", &m_strDisplay}, {"location", &m_strLocation}, {"ref", &m_strRef}, {"tooltip", &m_strTooltip}};
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

CT_hyperlinks::CT_hyperlinks(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  // Of the constructors here only this one sets a write flag; it does so before reading, so the
  // flag is in place whether or not the node has links.
  SetWriteFlags(kWriteOmitWhenEmpty);
  GetElementData(node);
}

int32_t CT_hyperlinks::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // The comparison is exact, so a prefixed "x:hyperlink" takes the generic branch. The -1 asks
    // for the end of the list, which keeps the links in document order.
    if (*child.Name() == "hyperlink") InsertMainChild(std::make_unique<CT_hyperlink>(&child, this), -1);
    else AddChild(&child, nullptr, -1, 0);
  });
}

// --- auto filter ----------------------------------------------------------------------------

CT_filter::CT_filter(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_filter::GetElementData(const CXlsxNode* node) {
  const CKnownAttribute known[] = {{"val", &m_strVal}};
  return ReadTyped(*this, node, known, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

CT_filters::CT_filters(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_filters::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // With the values "A", "B" and "C" listed, all three get a slot and m_pFilter ends on "C";
    // walk the children to see every value.
    if (*child.Name() == "filter") m_pFilter = Typed<CT_filter>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_filterColumn::CT_filterColumn(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_filterColumn::GetElementData(const CXlsxNode* node) {
  const CKnownAttribute known[] = {{"colId", &m_strColId}};
  return ReadTyped(*this, node, known, 0, [&](const CXlsxNode& child) {
    // Only a list of values is typed. Other criteria, such as "customFilters" or "top10", take the
    // generic branch and do not touch m_pFilters.
    if (*child.Name() == "filters") m_pFilters = Typed<CT_filters>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_SHEET_autoFilter::CT_SHEET_autoFilter(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_SHEET_autoFilter::GetElementData(const CXlsxNode* node) {
  const CKnownAttribute known[] = {{"ref", &m_strRef}};
  return ReadTyped(*this, node, known, 0, [&](const CXlsxNode& child) {
    // For filtered columns with "colId" 0 and 2, both are placed and m_pFilterColumn ends on the
    // one with 2. A "sortState" stays generic.
    if (*child.Name() == "filterColumn") m_pFilterColumn = Typed<CT_filterColumn>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

// --- conditional formats and data validations --------------------------------------------------

CT_formula::CT_formula(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_formula::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 1, [&](const CXlsxNode& child) {
    // Only the extension form has this child. For a main-form formula such as A1>5 the walk meets
    // no element, and m_pF is not assigned.
    if (MatchLocalName(*child.Name(), "xm:f")) m_pF = Typed<CT_xm_f>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_cfRule::CT_cfRule(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_cfRule::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 1, [&](const CXlsxNode& child) {
    // A "between" rule has two formulas: the first is placed too, but m_pFormula ends on the
    // second, the upper bound. Parts such as "colorScale" or "dataBar" stay generic.
    if (*child.Name() == "formula") m_pFormula = Typed<CT_formula>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_conditionalFormatting::CT_conditionalFormatting(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_conditionalFormatting::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // Exact match again: an "x14:cfRule" is not typed here. No text is asked for, since the
    // formulas are children of the rule, whose own walk loads them.
    if (*child.Name() == "cfRule") m_pRule = Typed<CT_cfRule>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_dataValidation::CT_dataValidation(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_dataValidation::GetElementData(const CXlsxNode* node) {
  // The covered cells have two homes: the main form gives them in the "sqref" attribute
  // (m_strSqref), the extension form in an "xm:sqref" child (m_pSqref). Code that needs the range
  // must look at both.
  const CKnownAttribute known[] = {{"type", &m_strType},
                                   {"operator", &m_strOperator},
                                   {"allowBlank", &m_strAllowBlank},
                                   {"showInputMessage", &m_strShowInputMessage},
                                   {"showErrorMessage", &m_strShowErrorMessage},
                                   {"errorTitle", &m_strErrorTitle},
                                   {"error", &m_strError},
                                   {"promptTitle", &m_strPromptTitle},
                                   {"prompt", &m_strPrompt},
                                   {"sqref", &m_strSqref}};
  // The main form's "formula1" holds its formula as text, the extension
  // form's "x14:formula1" an "xm:f" child; a node with element children
  // gives no text, so one walk with text serves both.
  return ReadTyped(*this, node, known, 1, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    if (MatchLocalName(name, "formula1")) m_pFormula1 = Typed<CT_formula>(*this, child);
    else if (MatchLocalName(name, "formula2")) m_pFormula2 = Typed<CT_formula>(*this, child);
    else if (MatchLocalName(name, "xm:sqref")) m_pSqref = Typed<CT_xm_sqref>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_dataValidations::CT_dataValidations(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_dataValidations::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // Matched by local name because this class serves both the worksheet's own list and the
    // "x14:dataValidations" of an extension, whose items are prefixed.
    if (MatchLocalName(*child.Name(), "dataValidation"))
      InsertMainChild(std::make_unique<CT_dataValidation>(&child, this), -1);
    else
      AddChild(&child, nullptr, -1, 0);
  });
}

// --- extension list and sparklines ------------------------------------------------------------------

CT_sparkline::CT_sparkline(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sparkline::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 1, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    // One sparkline pairs the range its data comes from (m_pF) with the cell it is drawn in
    // (m_pSqref); either member is left unassigned when its element is missing.
    if (MatchLocalName(name, "xm:f")) m_pF = Typed<CT_xm_f>(*this, child);
    else if (MatchLocalName(name, "xm:sqref")) m_pSqref = Typed<CT_xm_sqref>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_sparklines::CT_sparklines(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sparklines::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    if (MatchLocalName(*child.Name(), "x14:sparkline"))
      InsertMainChild(std::make_unique<CT_sparkline>(&child, this), -1);
    else
      AddChild(&child, nullptr, -1, 0);
  });
}

CT_sparklineGroup::CT_sparklineGroup(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sparklineGroup::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // The group's colour elements, such as "x14:colorSeries", come before the sparklines and take
    // the generic branch, so they keep their place in front.
    if (MatchLocalName(*child.Name(), "x14:sparklines")) m_pSparklines = Typed<CT_sparklines>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_sparklineGroups::CT_sparklineGroups(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_sparklineGroups::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    if (MatchLocalName(*child.Name(), "x14:sparklineGroup"))
      InsertMainChild(std::make_unique<CT_sparklineGroup>(&child, this), -1);
    else
      AddChild(&child, nullptr, -1, 0);
  });
}

CT_SHEET_ext::CT_SHEET_ext(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_SHEET_ext::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // The kind of extension is told by the name of its content; the "uri" attribute is not
    // consulted. Other content, "x14:conditionalFormattings" for instance, stays generic.
    const std::string& name = *child.Name();
    if (MatchLocalName(name, "x14:sparklineGroups")) m_pSparklineGroups = Typed<CT_sparklineGroups>(*this, child);
    else if (MatchLocalName(name, "x14:dataValidations"))
      m_pDataValidations = Typed<CT_dataValidations>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

CT_extLst::CT_extLst(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_extLst::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // A sheet often has several "ext" elements. With data validations in the first and sparklines
    // in the second, m_pExt gives only the second, so a search for one kind of content has to go
    // through all children.
    if (MatchLocalName(*child.Name(), "ext")) m_pExt = Typed<CT_SHEET_ext>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

// --- controls ------------------------------------------------------------------------------------------

CT_controls::CT_controls(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_controls::GetElementData(const CXlsxNode* node) {
  return ReadTyped(*this, node, {}, 0, [&](const CXlsxNode& child) {
    // Form controls are commonly wrapped one by one, so m_pAlternateContent may stand for the last
    // of several. An unwrapped "control" stays generic.
    if (IsAlternateContentName(*child.Name())) m_pAlternateContent = Typed<CT_AlternateContent>(*this, child);
    else AddChild(&child, nullptr, -1, 0);
  });
}

}  // namespace Tabulo
