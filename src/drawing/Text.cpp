/*
 * Binds the XML names of drawing text to the members declared in Text.h, from the text body
 * through paragraphs and runs down to the characters. Most classes only supply a table; a DRW_MAIN
 * entry in it names a class but no member, for children kept in the main list. CT_t has no table
 * and reads its node itself.
 */
#include "drawing/Text.h"

#include "drawing/DrawingTable.h"
#include "drawing/Geometry.h"
#include "drawing/Style.h"

namespace Tabulo {

// The parent is linked before the node is read, so code reached by the read can already see it. A
// null node still gives an object with its parent set, and the 0 from GetElementData is dropped.
CT_t::CT_t(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_t::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  // The name must come from the node because this class serves both "a:t" and "t".
  SetNameFromNode(node);
  return ReadGeneric(node);
}

const CDrwTable& CT_r::ClassTable() {
  static const CDrwTable table{
      {}, {DRW_CHILD(CT_r, "a:rPr", CT_rPr, m_pRPr), DRW_CHILD(CT_r, "a:t", CT_t, m_pT)}};
  return table;
}

// Serves "a:endParaRPr" too, so a change here affects both elements. Flags stay optional text,
// which keeps a missing b apart from b="0". "a:noFill" has no class of its own: only its presence
// counts.
const CDrwTable& CT_rPr::ClassTable() {
  static const CDrwTable table{
      {DRW_ATTR(CT_rPr, "altLang", m_strAltLang), DRW_ATTR(CT_rPr, "b", m_strB),
       DRW_ATTR(CT_rPr, "baseline", m_strBaseline), DRW_ATTR(CT_rPr, "cap", m_strCap),
       DRW_ATTR(CT_rPr, "dirty", m_strDirty), DRW_ATTR(CT_rPr, "err", m_strErr), DRW_ATTR(CT_rPr, "i", m_strI),
       DRW_ATTR(CT_rPr, "kern", m_strKern), DRW_ATTR(CT_rPr, "kumimoji", m_strKumimoji),
       DRW_ATTR(CT_rPr, "lang", m_strLang), DRW_ATTR(CT_rPr, "noProof", m_strNoProof),
       DRW_ATTR(CT_rPr, "normalizeH", m_strNormalizeH), DRW_ATTR(CT_rPr, "smtClean", m_strSmtClean),
       DRW_ATTR(CT_rPr, "smtId", m_strSmtId), DRW_ATTR(CT_rPr, "spc", m_strSpc),
       DRW_ATTR(CT_rPr, "strike", m_strStrike), DRW_ATTR(CT_rPr, "sz", m_strSz), DRW_ATTR(CT_rPr, "u", m_strU)},
      {DRW_CHILD(CT_rPr, "a:latin", CT_latin, m_pLatin), DRW_CHILD(CT_rPr, "a:ea", CT_latin, m_pEa),
       DRW_CHILD(CT_rPr, "a:solidFill", CT_solidFill, m_pSolidFill), DRW_CHILD(CT_rPr, "a:ln", CT_ln, m_pLn),
       DRW_PLAIN(CT_rPr, "a:noFill", m_pNoFill), DRW_CHILD(CT_rPr, "a:gradFill", CT_gradFill, m_pGradFill),
       DRW_CHILD(CT_rPr, "a:blipFill", CT_blipFill, m_pBlipFill)}};
  return table;
}

const CDrwTable& CT_latin::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_latin, "typeface", m_strTypeface),
                              DRW_ATTR(CT_latin, "pitchFamily", m_strPitchFamily),
                              DRW_ATTR(CT_latin, "charset", m_strCharset)},
                             {}};
  return table;
}

// Paragraphs repeat, so they go to the main list; a single pointer member could not hold them all.
const CDrwTable& CT_txBody::ClassTable() {
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_txBody, "a:bodyPr", CT_bodyPr, m_pBodyPr),
                              DRW_CHILD(CT_txBody, "a:lstStyle", CT_lstStyle, m_pLstStyle), DRW_MAIN("a:p", CT_p)}};
  return table;
}

// A missing inset must stay distinct from "0": DrawingML defaults lIns to 91440 EMU, a tenth of an
// inch.
const CDrwTable& CT_bodyPr::ClassTable() {
  static const CDrwTable table{
      {DRW_ATTR(CT_bodyPr, "anchor", m_strAnchor), DRW_ATTR(CT_bodyPr, "anchorCtr", m_strAnchorCtr),
       DRW_ATTR(CT_bodyPr, "bIns", m_strBIns), DRW_ATTR(CT_bodyPr, "compatLnSpc", m_strCompatLnSpc),
       DRW_ATTR(CT_bodyPr, "forceAA", m_strForceAA), DRW_ATTR(CT_bodyPr, "fromWordArt", m_strFromWordArt),
       DRW_ATTR(CT_bodyPr, "horzOverflow", m_strHorzOverflow), DRW_ATTR(CT_bodyPr, "lIns", m_strLIns),
       DRW_ATTR(CT_bodyPr, "numCol", m_strNumCol), DRW_ATTR(CT_bodyPr, "rIns", m_strRIns),
       DRW_ATTR(CT_bodyPr, "rot", m_strRot), DRW_ATTR(CT_bodyPr, "rtlCol", m_strRtlCol),
       DRW_ATTR(CT_bodyPr, "spcCol", m_strSpcCol), DRW_ATTR(CT_bodyPr, "spcFirstLastPara", m_strSpcFirstLastPara),
       DRW_ATTR(CT_bodyPr, "tIns", m_strTIns), DRW_ATTR(CT_bodyPr, "upright", m_strUpright),
       DRW_ATTR(CT_bodyPr, "vert", m_strVert), DRW_ATTR(CT_bodyPr, "vertOverflow", m_strVertOverflow),
       DRW_ATTR(CT_bodyPr, "wrap", m_strWrap)},
      {DRW_CHILD(CT_bodyPr, "a:sp3d", CT_sp3d, m_pSp3d), DRW_CHILD(CT_bodyPr, "a:scene3d", CT_scene3d, m_pScene3d)}};
  return table;
}

const CDrwTable& CT_lstStyle::ClassTable() {
  static const CDrwTable table{};
  return table;
}

// Code that walks the main list must check each child's class: two runs followed by end properties
// give CT_r, CT_r, CT_rPr.
const CDrwTable& CT_p::ClassTable() {
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_p, "a:pPr", CT_pPr, m_pPPr), DRW_MAIN("a:r", CT_r),
                              DRW_MAIN("a:endParaRPr", CT_rPr)}};
  return table;
}

// An indent can be negative, so its text needs a signed parse: marL "342900" with indent "-342900"
// starts the first line at 0 and the others at 342900.
const CDrwTable& CT_pPr::ClassTable() {
  static const CDrwTable table{
      {DRW_ATTR(CT_pPr, "algn", m_strAlgn), DRW_ATTR(CT_pPr, "defTabSz", m_strDefTabSz),
       DRW_ATTR(CT_pPr, "eaLnBrk", m_strEaLnBrk), DRW_ATTR(CT_pPr, "fontAlgn", m_strFontAlgn),
       DRW_ATTR(CT_pPr, "hangingPunct", m_strHangingPunct), DRW_ATTR(CT_pPr, "indent", m_strIndent),
       DRW_ATTR(CT_pPr, "latinLnBrk", m_strLatinLnBrk), DRW_ATTR(CT_pPr, "lvl", m_strLvl),
       DRW_ATTR(CT_pPr, "marL", m_strMarL), DRW_ATTR(CT_pPr, "marR", m_strMarR), DRW_ATTR(CT_pPr, "rtl", m_strRtl)},
      {}};
  return table;
}

}  // namespace Tabulo
