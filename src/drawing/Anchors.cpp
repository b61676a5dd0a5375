/*
 * Binds the elements of a spreadsheet drawing to classes and members, one static table per element
 * class, for the shared drawing base to work from. A table lists attribute names with their
 * members, then child element names with their classes; DRW_CHILD rows also name a member pointer,
 * DRW_MAIN rows do not. The tables chain from the root through anchors to shapes, pictures,
 * connectors, groups and frames, and on to their properties. Two classes add code of their own:
 * the root clears the old document children before writing, and the markers turn their children's
 * text into numbers after reading.
 */
#include "drawing/Anchors.h"

#include "drawing/DrawingTable.h"
#include "drawing/Geometry.h"
#include "drawing/Style.h"
#include "drawing/Text.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- root ---------------------------------------------------------------------------

const CDrwTable& CT_wsDr::ClassTable() {
  // Built on the first call and then shared by all objects of the class, so a table must not
  // depend on one instance; the other ClassTable methods work the same way. Both anchor names map
  // to CT_twoCellAnchor, so code that handles that class must not assume an end marker: a one-cell
  // anchor has only a start marker in the format.
  static const CDrwTable table{
      {},
      {DRW_CHILD(CT_wsDr, "mc:AlternateContent", CT_AlternateContent, m_pAlternateContent),
       DRW_MAIN("xdr:twoCellAnchor", CT_twoCellAnchor), DRW_MAIN("xdr:oneCellAnchor", CT_twoCellAnchor)}};
  return table;
}

int32_t CT_wsDr::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // An unmodified drawing reports success and leaves the document as it is, so SetModify has to
  // come before this call if a rewrite is wanted.
  if (!IsModified()) return 1;
  // Both checks stand before the removal below, so an early return leaves the existing children in
  // place.
  if (!param || !param->elemCurrent) return 0;
  CXlsxNodeList children(param->pDocument, param->elemCurrent);
  // The tree is written out afresh by the base class. Without clearing first, the old anchors
  // would stay in the document beside the new ones.
  children.RemoveChild(std::nullopt);
  return CXlsxDrwBase::SetElementData(param, target);
}

// --- anchors ----------------------------------------------------------------------------

// The object kinds that stand under an anchor and inside a group.
#define DRW_OBJECTS                                                                              \
  DRW_MAIN("xdr:graphicFrame", CT_graphicFrame), DRW_MAIN("xdr:grpSp", CT_grpSp),               \
      DRW_MAIN("xdr:pic", CT_pic), DRW_MAIN("xdr:sp", CT_sp), DRW_MAIN("xdr:cxnSp", CT_cxnSp)

const CDrwTable& CT_twoCellAnchor::ClassTable() {
  // The two markers have members of their own, while the drawn object has none and must be looked
  // up among the children. The object rows come from DRW_OBJECTS, so a kind added there becomes
  // known to anchors and groups alike.
  static const CDrwTable table{{DRW_ATTR(CT_twoCellAnchor, "editAs", m_strEditAs)},
                             {DRW_CHILD(CT_twoCellAnchor, "xdr:from", CT_from, m_pFrom),
                              DRW_CHILD(CT_twoCellAnchor, "xdr:to", CT_from, m_pTo), DRW_OBJECTS,
                              DRW_MAIN("xdr:clientData", CT_clientData)}};
  return table;
}

const CDrwTable& CT_from::ClassTable() {
  // Serves both xdr:from and xdr:to, which have the same four children.
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_from, "xdr:col", CT_COMMON_has_int_only, m_pCol),
                              DRW_CHILD(CT_from, "xdr:colOff", CT_COMMON_has_int_only, m_pColOff),
                              DRW_CHILD(CT_from, "xdr:row", CT_COMMON_has_int_only, m_pRow),
                              DRW_CHILD(CT_from, "xdr:rowOff", CT_COMMON_has_int_only, m_pRowOff)}};
  return table;
}

void CT_from::AfterRead() {
  // A missing child gives 0, the same as a written zero; test the pointer to tell them apart. With
  // xdr:col holding 3 and no xdr:colOff, m_nCol is 3 and m_nColOff is 0. Columns and rows count
  // from zero in this format, so 3 means column D; offsets are in EMU, 914400 to the inch.
  auto number = [](const CXlsxBase* child) { return child ? LenientInt(child->GetText()) : 0; };
  m_nCol = number(m_pCol);
  m_nColOff = number(m_pColOff);
  m_nRow = number(m_pRow);
  m_nRowOff = number(m_pRowOff);
}

const CDrwTable& CT_clientData::ClassTable() {
  // The format treats both flags as true when they are absent, so a missing attribute must not be
  // taken for false.
  static const CDrwTable table{{DRW_ATTR(CT_clientData, "fLocksWithSheet", m_strFLocksWithSheet),
                              DRW_ATTR(CT_clientData, "fPrintsWithSheet", m_strFPrintsWithSheet)},
                             {}};
  return table;
}

// --- objects ----------------------------------------------------------------------------

const CDrwTable& CT_sp::ClassTable() {
  static const CDrwTable table{
      {DRW_ATTR(CT_sp, "fLocksText", m_strFLocksText), DRW_ATTR(CT_sp, "fPublished", m_strFPublished),
       DRW_ATTR(CT_sp, "macro", m_strMacro), DRW_ATTR(CT_sp, "textlink", m_strTextlink)},
      {DRW_CHILD(CT_sp, "xdr:nvSpPr", CT_nvSpPr, m_pNvSpPr), DRW_CHILD(CT_sp, "xdr:spPr", CT_spPr, m_pSpPr),
       DRW_CHILD(CT_sp, "xdr:style", CT_style, m_pStyle), DRW_CHILD(CT_sp, "xdr:txBody", CT_txBody, m_pTxBody)}};
  return table;
}

const CDrwTable& CT_pic::ClassTable() {
  // These rows are in name order, not file order: the schema puts xdr:nvPicPr before xdr:blipFill.
  // Do not take the sequence of a table for the sequence of elements in a part.
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_pic, "xdr:blipFill", CT_blipFill, m_pBlipFill),
                              DRW_CHILD(CT_pic, "xdr:nvPicPr", CT_nvPicPr, m_pNvPicPr),
                              DRW_CHILD(CT_pic, "xdr:spPr", CT_spPr, m_pSpPr)}};
  return table;
}

const CDrwTable& CT_cxnSp::ClassTable() {
  static const CDrwTable table{
      {DRW_ATTR(CT_cxnSp, "fPublished", m_strFPublished), DRW_ATTR(CT_cxnSp, "macro", m_strMacro)},
      {DRW_CHILD(CT_cxnSp, "xdr:nvCxnSpPr", CT_nvCxnSpPr, m_pNvCxnSpPr),
       DRW_CHILD(CT_cxnSp, "xdr:spPr", CT_spPr, m_pSpPr), DRW_CHILD(CT_cxnSp, "xdr:style", CT_style, m_pStyle)}};
  return table;
}

const CDrwTable& CT_grpSp::ClassTable() {
  // DRW_OBJECTS contains xdr:grpSp itself, so groups can nest. Code that walks the objects has to
  // recurse, for example from an anchor to a group to an inner group to a picture.
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_grpSp, "xdr:grpSpPr", CT_grpSpPr, m_pGrpSpPr),
                              DRW_CHILD(CT_grpSp, "xdr:nvGrpSpPr", CT_nvGrpSpPr, m_pNvGrpSpPr), DRW_OBJECTS}};
  return table;
}

const CDrwTable& CT_graphicFrame::ClassTable() {
  // A chart is reached from here through a:graphic, a:graphicData and c:chart. The names carry
  // their prefixes, and this table mixes a: with xdr:.
  static const CDrwTable table{{DRW_ATTR(CT_graphicFrame, "macro", m_strMacro)},
                             {DRW_CHILD(CT_graphicFrame, "a:graphic", CT_graphic, m_pGraphic),
                              DRW_CHILD(CT_graphicFrame, "xdr:nvGraphicFramePr", CT_nvGraphicFramePr,
                                        m_pNvGraphicFramePr),
                              DRW_CHILD(CT_graphicFrame, "xdr:xfrm", CT_xfrm, m_pXfrm)}};
  return table;
}

// --- non-visual properties ------------------------------------------------------------------

const CDrwTable& CT_nvSpPr::ClassTable() {
  // Pairs the properties common to all object kinds, CT_cNvPr, with those special to shapes;
  // pictures, connectors and frames follow the same pattern below.
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_nvSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr),
                              DRW_CHILD(CT_nvSpPr, "xdr:cNvSpPr", CT_cNvSpPr, m_pCNvSpPr)}};
  return table;
}

const CDrwTable& CT_nvPicPr::ClassTable() {
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_nvPicPr, "xdr:cNvPicPr", CT_cNvPicPr, m_pCNvPicPr),
                              DRW_CHILD(CT_nvPicPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return table;
}

const CDrwTable& CT_nvCxnSpPr::ClassTable() {
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_nvCxnSpPr, "xdr:cNvCxnSpPr", CT_cNvCxnSpPr, m_pCNvCxnSpPr),
                              DRW_CHILD(CT_nvCxnSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return table;
}

const CDrwTable& CT_nvGraphicFramePr::ClassTable() {
  static const CDrwTable table{
      {},
      {DRW_CHILD(CT_nvGraphicFramePr, "xdr:cNvGraphicFramePr", CT_cNvGraphicFramePr, m_pCNvGraphicFramePr),
       DRW_CHILD(CT_nvGraphicFramePr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return table;
}

const CDrwTable& CT_nvGrpSpPr::ClassTable() {
  static const CDrwTable table{{}, {DRW_CHILD(CT_nvGrpSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return table;
}

const CDrwTable& CT_cNvPr::ClassTable() {
  // Shared by the five non-visual wrappers above, so a row added here applies to shapes, pictures,
  // connectors, frames and groups together.
  static const CDrwTable table{{DRW_ATTR(CT_cNvPr, "descr", m_strDescr), DRW_ATTR(CT_cNvPr, "hidden", m_strHidden),
                              DRW_ATTR(CT_cNvPr, "id", m_strId), DRW_ATTR(CT_cNvPr, "name", m_strName)},
                             {}};
  return table;
}

const CDrwTable& CT_cNvSpPr::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_cNvSpPr, "txBox", m_strTxBox)},
                             {DRW_CHILD(CT_cNvSpPr, "a:spLocks", CT_spLocks, m_pSpLocks)}};
  return table;
}

const CDrwTable& CT_cNvPicPr::ClassTable() {
  static const CDrwTable table{{}, {DRW_CHILD(CT_cNvPicPr, "a:picLocks", CT_picLocks, m_pPicLocks)}};
  return table;
}

const CDrwTable& CT_cNvCxnSpPr::ClassTable() {
  // An empty table binds no attribute or child of this element to a member.
  static const CDrwTable table{};
  return table;
}

const CDrwTable& CT_cNvGraphicFramePr::ClassTable() {
  static const CDrwTable table{};
  return table;
}

// Expands to a plain DRW_ATTR row; the separate name only marks the lock flags in the two tables
// below.
#define DRW_LOCK(Cls, name, member) DRW_ATTR(Cls, name, member)

const CDrwTable& CT_spLocks::ClassTable() {
  static const CDrwTable table{{DRW_LOCK(CT_spLocks, "noAdjustHandles", m_strNoAdjustHandles),
                              DRW_LOCK(CT_spLocks, "noChangeArrowheads", m_strNoChangeArrowheads),
                              DRW_LOCK(CT_spLocks, "noChangeAspect", m_strNoChangeAspect),
                              DRW_LOCK(CT_spLocks, "noChangeShapeType", m_strNoChangeShapeType),
                              DRW_LOCK(CT_spLocks, "noEditPoints", m_strNoEditPoints),
                              DRW_LOCK(CT_spLocks, "noGrp", m_strNoGrp), DRW_LOCK(CT_spLocks, "noMove", m_strNoMove),
                              DRW_LOCK(CT_spLocks, "noResize", m_strNoResize),
                              DRW_LOCK(CT_spLocks, "noRot", m_strNoRot),
                              DRW_LOCK(CT_spLocks, "noSelect", m_strNoSelect),
                              DRW_LOCK(CT_spLocks, "noTextEdit", m_strNoTextEdit)},
                             {}};
  return table;
}

const CDrwTable& CT_picLocks::ClassTable() {
  // Ten of these flags also occur in CT_spLocks. The difference is noCrop here against noTextEdit
  // there, so a change to a common flag has to be made in both tables.
  static const CDrwTable table{{DRW_LOCK(CT_picLocks, "noAdjustHandles", m_strNoAdjustHandles),
                              DRW_LOCK(CT_picLocks, "noChangeArrowheads", m_strNoChangeArrowheads),
                              DRW_LOCK(CT_picLocks, "noChangeAspect", m_strNoChangeAspect),
                              DRW_LOCK(CT_picLocks, "noChangeShapeType", m_strNoChangeShapeType),
                              DRW_LOCK(CT_picLocks, "noCrop", m_strNoCrop),
                              DRW_LOCK(CT_picLocks, "noEditPoints", m_strNoEditPoints),
                              DRW_LOCK(CT_picLocks, "noGrp", m_strNoGrp), DRW_LOCK(CT_picLocks, "noMove", m_strNoMove),
                              DRW_LOCK(CT_picLocks, "noResize", m_strNoResize),
                              DRW_LOCK(CT_picLocks, "noSelect", m_strNoSelect),
                              DRW_LOCK(CT_picLocks, "noRot", m_strNoRot)},
                             {}};
  return table;
}

// --- graphic frame content ----------------------------------------------------------------

const CDrwTable& CT_graphic::ClassTable() {
  static const CDrwTable table{{}, {DRW_MAIN("a:graphicData", CT_graphicData)}};
  return table;
}

const CDrwTable& CT_graphicData::ClassTable() {
  // The uri attribute tells what kind of content the frame holds; a chart is the one kind given a
  // class here.
  static const CDrwTable table{{DRW_ATTR(CT_graphicData, "uri", m_strUri)}, {DRW_MAIN("c:chart", CT_chart)}};
  return table;
}

const CDrwTable& CT_chart::ClassTable() {
  // Holds only a relationship id. The chart itself is a separate part, found by looking the id up
  // in the relationships of the drawing part, so the id must stay in step with them.
  static const CDrwTable table{{DRW_ATTR(CT_chart, "r:id", m_strId)}, {}};
  return table;
}

}  // namespace Tabulo
