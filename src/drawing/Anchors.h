// Drawing part root, anchors and their markers, alternate content (of
// drawing parts and of worksheet form controls), the five kinds of drawing
// object, their non-visual properties and locks, and the graphic frame's
// content.
//
// Members: one std::optional<std::string> per modelled attribute (m_str +
// the attribute's local name, absent while the attribute is), one observing
// pointer per typed child held in a member (m_p + the child's local name,
// null while absent, the last one read when there are several).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/DrawingBase.h"

namespace Tabulo {

class CT_twoCellAnchor;
class CT_from;
class CT_spPr;
class CT_grpSpPr;
class CT_xfrm;
class CT_blipFill;
class CT_style;
class CT_txBody;
class CT_nvSpPr;
class CT_nvPicPr;
class CT_nvCxnSpPr;
class CT_nvGrpSpPr;
class CT_nvGraphicFramePr;
class CT_cNvPr;
class CT_cNvSpPr;
class CT_cNvPicPr;
class CT_cNvCxnSpPr;
class CT_cNvGraphicFramePr;
class CT_spLocks;
class CT_picLocks;
class CT_graphic;
class CT_AlternateContent;

// "xdr:wsDr", the root of a drawing part; owned by the drawing part holder.
// Anchors are main children; "mc:AlternateContent" sits in a slot, in
// document order among them; an absolute anchor and everything else stays
// generic.
class CT_wsDr : public CXlsxDrwBase {
 public:
  CT_wsDr() { Init(); }
  // The document element of a drawing part; the root has no parent.
  explicit CT_wsDr(const CXlsxNode* node, CXlsxBase* parent = nullptr) {
    Init();
    SetParent(parent);
    GetElementData(node);
  }
  static const CDrwTable& ClassTable();
  const CDrwTable& Table() const override { return ClassTable(); }
  // The root writer: 1 and the document untouched while the root is not
  // modified; else every child node of the document's root element is
  // removed (the element keeps its own attributes and namespace
  // declarations) and the tree is written anew.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  CT_AlternateContent* m_pAlternateContent = nullptr;
};

// "xdr:twoCellAnchor" and "xdr:oneCellAnchor" (keeps the name it was read or
// built under). Objects and the client data are main children in document
// order; the extent of a one-cell anchor stays generic.
class CT_twoCellAnchor : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_twoCellAnchor, CXlsxDrwBase())
  std::optional<std::string> m_strEditAs;
  CT_from* m_pFrom = nullptr;
  CT_from* m_pTo = nullptr;
};

// "xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff" of an anchor marker: the
// number is the element's text, which its parent gives it; attributes and
// element children are carried as read.
class CT_COMMON_has_int_only : public CXlsxBase {
 public:
  CT_COMMON_has_int_only() = default;  // for builders: no name, no parent
  CT_COMMON_has_int_only(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

// "xdr:from" and "xdr:to": the four numbers are read from the children's
// text (leading digits, 0 when none, saturating); -1 while not read.
class CT_from : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_from, CXlsxDrwBase())
  CT_COMMON_has_int_only* m_pCol = nullptr;
  CT_COMMON_has_int_only* m_pColOff = nullptr;
  CT_COMMON_has_int_only* m_pRow = nullptr;
  CT_COMMON_has_int_only* m_pRowOff = nullptr;
  int32_t m_nCol = -1;
  int32_t m_nColOff = -1;
  int32_t m_nRow = -1;
  int32_t m_nRowOff = -1;

 protected:
  // A missing child gives 0.
  void AfterRead() override;
};

class CT_clientData : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_clientData, CXlsxDrwBase())
  std::optional<std::string> m_strFLocksWithSheet;
  std::optional<std::string> m_strFPrintsWithSheet;
};

class CT_sp : public CXlsxBaseDrw {
  TABULO_DRW_CLASS(CT_sp, CXlsxBaseDrw(kDrwKindShape))
  std::optional<std::string> m_strFLocksText;
  std::optional<std::string> m_strFPublished;
  std::optional<std::string> m_strMacro;
  std::optional<std::string> m_strTextlink;
  CT_nvSpPr* m_pNvSpPr = nullptr;
  CT_spPr* m_pSpPr = nullptr;
  CT_style* m_pStyle = nullptr;
  CT_txBody* m_pTxBody = nullptr;
};

class CT_pic : public CXlsxBaseDrw {
  TABULO_DRW_CLASS(CT_pic, CXlsxBaseDrw(kDrwKindPicture))
  CT_blipFill* m_pBlipFill = nullptr;
  CT_nvPicPr* m_pNvPicPr = nullptr;
  CT_spPr* m_pSpPr = nullptr;
};

class CT_cxnSp : public CXlsxBaseDrw {
  TABULO_DRW_CLASS(CT_cxnSp, CXlsxBaseDrw(kDrwKindConnector))
  std::optional<std::string> m_strFPublished;
  std::optional<std::string> m_strMacro;
  CT_nvCxnSpPr* m_pNvCxnSpPr = nullptr;
  CT_spPr* m_pSpPr = nullptr;
  CT_style* m_pStyle = nullptr;
};

// A group: its objects, groups included, are main children to any depth.
class CT_grpSp : public CXlsxBaseDrw {
  TABULO_DRW_CLASS(CT_grpSp, CXlsxBaseDrw(kDrwKindGroup))
  CT_grpSpPr* m_pGrpSpPr = nullptr;
  CT_nvGrpSpPr* m_pNvGrpSpPr = nullptr;
};

class CT_graphicFrame : public CXlsxBaseDrw {
  TABULO_DRW_CLASS(CT_graphicFrame, CXlsxBaseDrw(kDrwKindGraphicFrame))
  std::optional<std::string> m_strMacro;
  CT_graphic* m_pGraphic = nullptr;
  CT_nvGraphicFramePr* m_pNvGraphicFramePr = nullptr;
  CT_xfrm* m_pXfrm = nullptr;
};

class CT_nvSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_nvSpPr, CXlsxDrwBase())
  CT_cNvPr* m_pCNvPr = nullptr;
  CT_cNvSpPr* m_pCNvSpPr = nullptr;
};

class CT_nvPicPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_nvPicPr, CXlsxDrwBase())
  CT_cNvPicPr* m_pCNvPicPr = nullptr;
  CT_cNvPr* m_pCNvPr = nullptr;
};

class CT_nvCxnSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_nvCxnSpPr, CXlsxDrwBase())
  CT_cNvCxnSpPr* m_pCNvCxnSpPr = nullptr;
  CT_cNvPr* m_pCNvPr = nullptr;
};

class CT_nvGraphicFramePr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_nvGraphicFramePr, CXlsxDrwBase())
  CT_cNvGraphicFramePr* m_pCNvGraphicFramePr = nullptr;
  CT_cNvPr* m_pCNvPr = nullptr;
};

class CT_nvGrpSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_nvGrpSpPr, CXlsxDrwBase())
  CT_cNvPr* m_pCNvPr = nullptr;
};

class CT_cNvPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_cNvPr, CXlsxDrwBase())
  std::optional<std::string> m_strDescr;
  std::optional<std::string> m_strHidden;
  std::optional<std::string> m_strId;
  std::optional<std::string> m_strName;
};

class CT_cNvSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_cNvSpPr, CXlsxDrwBase())
  std::optional<std::string> m_strTxBox;
  CT_spLocks* m_pSpLocks = nullptr;
};

class CT_cNvPicPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_cNvPicPr, CXlsxDrwBase())
  CT_picLocks* m_pPicLocks = nullptr;
};

class CT_cNvCxnSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_cNvCxnSpPr, CXlsxDrwBase())
};

class CT_cNvGraphicFramePr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_cNvGraphicFramePr, CXlsxDrwBase())
};

class CT_spLocks : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_spLocks, CXlsxDrwBase())
  std::optional<std::string> m_strNoAdjustHandles;
  std::optional<std::string> m_strNoChangeArrowheads;
  std::optional<std::string> m_strNoChangeAspect;
  std::optional<std::string> m_strNoChangeShapeType;
  std::optional<std::string> m_strNoEditPoints;
  std::optional<std::string> m_strNoGrp;
  std::optional<std::string> m_strNoMove;
  std::optional<std::string> m_strNoResize;
  std::optional<std::string> m_strNoRot;
  std::optional<std::string> m_strNoSelect;
  std::optional<std::string> m_strNoTextEdit;
};

class CT_picLocks : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_picLocks, CXlsxDrwBase())
  std::optional<std::string> m_strNoAdjustHandles;
  std::optional<std::string> m_strNoChangeArrowheads;
  std::optional<std::string> m_strNoChangeAspect;
  std::optional<std::string> m_strNoChangeShapeType;
  std::optional<std::string> m_strNoCrop;
  std::optional<std::string> m_strNoEditPoints;
  std::optional<std::string> m_strNoGrp;
  std::optional<std::string> m_strNoMove;
  std::optional<std::string> m_strNoResize;
  std::optional<std::string> m_strNoSelect;
  std::optional<std::string> m_strNoRot;
};

// "a:graphic": its "a:graphicData" is a main child.
class CT_graphic : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_graphic, CXlsxDrwBase())
};

// "a:graphicData": a chart reference is a main child; other graphic kinds
// stay generic.
class CT_graphicData : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_graphicData, CXlsxDrwBase())
  std::optional<std::string> m_strUri;
};

// "c:chart": the relationship id of the chart part.
class CT_chart : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_chart, CXlsxDrwBase())
  std::optional<std::string> m_strId;
};

// --- alternate content ---------------------------------------------------------------

// "xdr:from", "from", "xdr:to", "to" inside alternate content: the four
// coordinates parsed from the children's text (0 for a missing child,
// saturating), -1 before reading.
class CT_Alt_from : public CXlsxBase {
 public:
  CT_Alt_from(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_COMMON_has_int_only* m_pCol = nullptr;
  CT_COMMON_has_int_only* m_pColOff = nullptr;
  CT_COMMON_has_int_only* m_pRow = nullptr;
  CT_COMMON_has_int_only* m_pRowOff = nullptr;
  int32_t m_nCol = -1;
  int32_t m_nColOff = -1;
  int32_t m_nRow = -1;
  int32_t m_nRowOff = -1;
};

// Holder of one element inside alternate content ("mc:Choice",
// "mc:Fallback" and everything below them): attributes carried, anchors
// ("xdr:twoCellAnchor", "xdr:oneCellAnchor") typed as CT_twoCellAnchor,
// from and to markers typed, every other element a nested holder, all in
// child slots in document order.
//
// Nesting is capped: below kMaxAlternateContentDepth holders, elements are
// kept as generic copies (still written back whole) instead of holders.
class CT_AlternateContentBase : public CXlsxBase {
 public:
  static constexpr int32_t kMaxAlternateContentDepth = 64;

  CT_AlternateContentBase() = default;
  // Names the holder after the node and attaches it to the parent; the
  // content is read by ReadElement.
  CT_AlternateContentBase(const CXlsxNode* node, CXlsxBase* parent);

  // A holder for the node, placed in the child slots (at position, plus one
  // with after set; appended for a negative position or one past the end)
  // and read with ReadElement when no bound element is given (with one, the
  // slot holds it instead). A node without element children gives the
  // holder its text. Always 1.
  int32_t CreateChild(const CXlsxNode* node, CXlsxBase* bound, int32_t position, int32_t after);
  // Reads the node's attributes and children into this holder. 1, or 0 when
  // a step of the document model fails (what was read stays).
  int32_t ReadElement(const CXlsxNode* node);

  CT_Alt_from* m_pFrom = nullptr;
  CT_Alt_from* m_pTo = nullptr;
  int32_t m_nDepth = 0;  // holders above this one
};

// "mc:AlternateContent" (under any prefix): every element child becomes a
// holder. The drawing part root reads its "mc:AlternateContent" children
// with it, the worksheet its form controls.
class CT_AlternateContent : public CT_AlternateContentBase {
 public:
  CT_AlternateContent(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
};

}  // namespace Tabulo
