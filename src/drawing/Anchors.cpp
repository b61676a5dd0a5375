#include "drawing/Anchors.h"

#include "drawing/DrawingSpec.h"
#include "drawing/Geometry.h"
#include "drawing/Style.h"
#include "drawing/Text.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- root ---------------------------------------------------------------------------

const CDrwSpec& CT_wsDr::ClassSpec() {
  static const CDrwSpec spec{
      {},
      {DRW_CHILD(CT_wsDr, "mc:AlternateContent", CXlsxDrwAltContent, m_pAlternateContent),
       DRW_MAIN("xdr:twoCellAnchor", CT_twoCellAnchor), DRW_MAIN("xdr:oneCellAnchor", CT_twoCellAnchor)}};
  return spec;
}

int32_t CT_wsDr::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!IsModified()) return 1;
  if (!param || !param->elemCurrent) return 0;
  CXlsxNodeList children(param->pDocument, param->elemCurrent);
  children.RemoveChild(std::nullopt);
  return CXlsxDrwBase::SetElementData(param, target);
}

// --- anchors ----------------------------------------------------------------------------

// The object kinds that stand under an anchor and inside a group.
#define DRW_OBJECTS                                                                              \
  DRW_MAIN("xdr:graphicFrame", CT_graphicFrame), DRW_MAIN("xdr:grpSp", CT_grpSp),               \
      DRW_MAIN("xdr:pic", CT_pic), DRW_MAIN("xdr:sp", CT_sp), DRW_MAIN("xdr:cxnSp", CT_cxnSp)

const CDrwSpec& CT_twoCellAnchor::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_twoCellAnchor, "editAs", m_strEditAs)},
                             {DRW_CHILD(CT_twoCellAnchor, "xdr:from", CT_from, m_pFrom),
                              DRW_CHILD(CT_twoCellAnchor, "xdr:to", CT_from, m_pTo), DRW_OBJECTS,
                              DRW_MAIN("xdr:clientData", CT_clientData)}};
  return spec;
}

const CDrwSpec& CT_from::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_PLAIN(CT_from, "xdr:col", m_pCol), DRW_PLAIN(CT_from, "xdr:colOff", m_pColOff),
                              DRW_PLAIN(CT_from, "xdr:row", m_pRow), DRW_PLAIN(CT_from, "xdr:rowOff", m_pRowOff)}};
  return spec;
}

void CT_from::AfterRead() {
  auto number = [](const CXlsxBase* child) { return child ? LenientInt(child->GetText()) : 0; };
  m_nCol = number(m_pCol);
  m_nColOff = number(m_pColOff);
  m_nRow = number(m_pRow);
  m_nRowOff = number(m_pRowOff);
}

const CDrwSpec& CT_clientData::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_clientData, "fLocksWithSheet", m_strFLocksWithSheet),
                              DRW_ATTR(CT_clientData, "fPrintsWithSheet", m_strFPrintsWithSheet)},
                             {}};
  return spec;
}

// --- objects ----------------------------------------------------------------------------

const CDrwSpec& CT_sp::ClassSpec() {
  static const CDrwSpec spec{
      {DRW_ATTR(CT_sp, "fLocksText", m_strFLocksText), DRW_ATTR(CT_sp, "fPublished", m_strFPublished),
       DRW_ATTR(CT_sp, "macro", m_strMacro), DRW_ATTR(CT_sp, "textlink", m_strTextlink)},
      {DRW_CHILD(CT_sp, "xdr:nvSpPr", CT_nvSpPr, m_pNvSpPr), DRW_CHILD(CT_sp, "xdr:spPr", CT_spPr, m_pSpPr),
       DRW_CHILD(CT_sp, "xdr:style", CT_style, m_pStyle), DRW_CHILD(CT_sp, "xdr:txBody", CT_txBody, m_pTxBody)}};
  return spec;
}

const CDrwSpec& CT_pic::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_CHILD(CT_pic, "xdr:blipFill", CT_blipFill, m_pBlipFill),
                              DRW_CHILD(CT_pic, "xdr:nvPicPr", CT_nvPicPr, m_pNvPicPr),
                              DRW_CHILD(CT_pic, "xdr:spPr", CT_spPr, m_pSpPr)}};
  return spec;
}

const CDrwSpec& CT_cxnSp::ClassSpec() {
  static const CDrwSpec spec{
      {DRW_ATTR(CT_cxnSp, "fPublished", m_strFPublished), DRW_ATTR(CT_cxnSp, "macro", m_strMacro)},
      {DRW_CHILD(CT_cxnSp, "xdr:nvCxnSpPr", CT_nvCxnSpPr, m_pNvCxnSpPr),
       DRW_CHILD(CT_cxnSp, "xdr:spPr", CT_spPr, m_pSpPr), DRW_CHILD(CT_cxnSp, "xdr:style", CT_style, m_pStyle)}};
  return spec;
}

const CDrwSpec& CT_grpSp::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_CHILD(CT_grpSp, "xdr:grpSpPr", CT_grpSpPr, m_pGrpSpPr),
                              DRW_CHILD(CT_grpSp, "xdr:nvGrpSpPr", CT_nvGrpSpPr, m_pNvGrpSpPr), DRW_OBJECTS}};
  return spec;
}

const CDrwSpec& CT_graphicFrame::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_graphicFrame, "macro", m_strMacro)},
                             {DRW_CHILD(CT_graphicFrame, "a:graphic", CT_graphic, m_pGraphic),
                              DRW_CHILD(CT_graphicFrame, "xdr:nvGraphicFramePr", CT_nvGraphicFramePr,
                                        m_pNvGraphicFramePr),
                              DRW_CHILD(CT_graphicFrame, "xdr:xfrm", CT_xfrm, m_pXfrm)}};
  return spec;
}

// --- non-visual properties ------------------------------------------------------------------

const CDrwSpec& CT_nvSpPr::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_CHILD(CT_nvSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr),
                              DRW_CHILD(CT_nvSpPr, "xdr:cNvSpPr", CT_cNvSpPr, m_pCNvSpPr)}};
  return spec;
}

const CDrwSpec& CT_nvPicPr::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_CHILD(CT_nvPicPr, "xdr:cNvPicPr", CT_cNvPicPr, m_pCNvPicPr),
                              DRW_CHILD(CT_nvPicPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return spec;
}

const CDrwSpec& CT_nvCxnSpPr::ClassSpec() {
  static const CDrwSpec spec{{},
                             {DRW_CHILD(CT_nvCxnSpPr, "xdr:cNvCxnSpPr", CT_cNvCxnSpPr, m_pCNvCxnSpPr),
                              DRW_CHILD(CT_nvCxnSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return spec;
}

const CDrwSpec& CT_nvGraphicFramePr::ClassSpec() {
  static const CDrwSpec spec{
      {},
      {DRW_CHILD(CT_nvGraphicFramePr, "xdr:cNvGraphicFramePr", CT_cNvGraphicFramePr, m_pCNvGraphicFramePr),
       DRW_CHILD(CT_nvGraphicFramePr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return spec;
}

const CDrwSpec& CT_nvGrpSpPr::ClassSpec() {
  static const CDrwSpec spec{{}, {DRW_CHILD(CT_nvGrpSpPr, "xdr:cNvPr", CT_cNvPr, m_pCNvPr)}};
  return spec;
}

const CDrwSpec& CT_cNvPr::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_cNvPr, "descr", m_strDescr), DRW_ATTR(CT_cNvPr, "hidden", m_strHidden),
                              DRW_ATTR(CT_cNvPr, "id", m_strId), DRW_ATTR(CT_cNvPr, "name", m_strName)},
                             {}};
  return spec;
}

const CDrwSpec& CT_cNvSpPr::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_cNvSpPr, "txBox", m_strTxBox)},
                             {DRW_CHILD(CT_cNvSpPr, "a:spLocks", CT_spLocks, m_pSpLocks)}};
  return spec;
}

const CDrwSpec& CT_cNvPicPr::ClassSpec() {
  static const CDrwSpec spec{{}, {DRW_CHILD(CT_cNvPicPr, "a:picLocks", CT_picLocks, m_pPicLocks)}};
  return spec;
}

const CDrwSpec& CT_cNvCxnSpPr::ClassSpec() {
  static const CDrwSpec spec{};
  return spec;
}

const CDrwSpec& CT_cNvGraphicFramePr::ClassSpec() {
  static const CDrwSpec spec{};
  return spec;
}

#define DRW_LOCK(Cls, name, member) DRW_ATTR(Cls, name, member)

const CDrwSpec& CT_spLocks::ClassSpec() {
  static const CDrwSpec spec{{DRW_LOCK(CT_spLocks, "noAdjustHandles", m_strNoAdjustHandles),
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
  return spec;
}

const CDrwSpec& CT_picLocks::ClassSpec() {
  static const CDrwSpec spec{{DRW_LOCK(CT_picLocks, "noAdjustHandles", m_strNoAdjustHandles),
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
  return spec;
}

// --- graphic frame content ----------------------------------------------------------------

const CDrwSpec& CT_graphic::ClassSpec() {
  static const CDrwSpec spec{{}, {DRW_MAIN("a:graphicData", CT_graphicData)}};
  return spec;
}

const CDrwSpec& CT_graphicData::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_graphicData, "uri", m_strUri)}, {DRW_MAIN("c:chart", CT_chart)}};
  return spec;
}

const CDrwSpec& CT_chart::ClassSpec() {
  static const CDrwSpec spec{{DRW_ATTR(CT_chart, "r:id", m_strId)}, {}};
  return spec;
}

}  // namespace Tabulo
