// Text of shapes and text boxes (text body, body properties, list styles,
// paragraphs, runs, run properties, fonts), and the text element that also
// serves the items and rich-text runs of shared strings ("t").
#pragma once

#include <optional>
#include <string>

#include "drawing/DrawingBase.h"

namespace Tabulo {

class CT_bodyPr;
class CT_lstStyle;
class CT_pPr;
class COrvXml;
class CT_rPr;
class CT_latin;
class CT_solidFill;
class CT_ln;
class CT_gradFill;
class CT_blipFill;
class CT_scene3d;
class CT_sp3d;

// A text element: "a:t" of a run, "t" of a SpreadsheetML run, of a shared
// string item and of a phonetic run. Its text is the element's characters;
// its attributes ("xml:space" among them) are carried unbound and any
// element children as generic copies.
class CT_t : public CXlsxBase {
 public:
  CT_t() = default;
  CT_t(const CXlsxNode* node, CXlsxBase* parent);
  // Read from a part's text: name, attributes, children and text.
  CT_t(COrvXml& reader, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
};

// A run "a:r" of a paragraph: "a:rPr" and "a:t" are typed, any other child
// (an unprefixed one too) is a generic copy. The run's characters are m_pT's
// text. The rich-text run of shared strings is CT_RElt.
class CT_r : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_r, CXlsxDrwBase())
  CT_rPr* m_pRPr = nullptr;
  CT_t* m_pT = nullptr;
};

// Run properties: "a:rPr" and "a:endParaRPr".
class CT_rPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_rPr, CXlsxDrwBase())
  std::optional<std::string> m_strAltLang;
  std::optional<std::string> m_strB;
  std::optional<std::string> m_strBaseline;
  std::optional<std::string> m_strCap;
  std::optional<std::string> m_strDirty;
  std::optional<std::string> m_strErr;
  std::optional<std::string> m_strI;
  std::optional<std::string> m_strKern;
  std::optional<std::string> m_strKumimoji;
  std::optional<std::string> m_strLang;
  std::optional<std::string> m_strNoProof;
  std::optional<std::string> m_strNormalizeH;
  std::optional<std::string> m_strSmtClean;
  std::optional<std::string> m_strSmtId;
  std::optional<std::string> m_strSpc;
  std::optional<std::string> m_strStrike;
  std::optional<std::string> m_strSz;
  std::optional<std::string> m_strU;
  CT_latin* m_pLatin = nullptr;
  CT_latin* m_pEa = nullptr;
  CT_solidFill* m_pSolidFill = nullptr;
  CT_ln* m_pLn = nullptr;
  CXlsxBase* m_pNoFill = nullptr;
  CT_gradFill* m_pGradFill = nullptr;
  CT_blipFill* m_pBlipFill = nullptr;
};

// "a:latin" and "a:ea".
class CT_latin : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_latin, CXlsxDrwBase())
  std::optional<std::string> m_strTypeface;
  std::optional<std::string> m_strPitchFamily;
  std::optional<std::string> m_strCharset;
};

// "xdr:txBody": paragraphs are main children.
class CT_txBody : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_txBody, CXlsxDrwBase())
  CT_bodyPr* m_pBodyPr = nullptr;
  CT_lstStyle* m_pLstStyle = nullptr;
};

class CT_bodyPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_bodyPr, CXlsxDrwBase())
  std::optional<std::string> m_strAnchor;
  std::optional<std::string> m_strAnchorCtr;
  std::optional<std::string> m_strBIns;
  std::optional<std::string> m_strCompatLnSpc;
  std::optional<std::string> m_strForceAA;
  std::optional<std::string> m_strFromWordArt;
  std::optional<std::string> m_strHorzOverflow;
  std::optional<std::string> m_strLIns;
  std::optional<std::string> m_strNumCol;
  std::optional<std::string> m_strRIns;
  std::optional<std::string> m_strRot;
  std::optional<std::string> m_strRtlCol;
  std::optional<std::string> m_strSpcCol;
  std::optional<std::string> m_strSpcFirstLastPara;
  std::optional<std::string> m_strTIns;
  std::optional<std::string> m_strUpright;
  std::optional<std::string> m_strVert;
  std::optional<std::string> m_strVertOverflow;
  std::optional<std::string> m_strWrap;
  CT_sp3d* m_pSp3d = nullptr;
  CT_scene3d* m_pScene3d = nullptr;
};

// "a:lstStyle": every level style stays generic.
class CT_lstStyle : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_lstStyle, CXlsxDrwBase())
};

// "a:p": runs ("a:r", CT_r) and the end-of-paragraph properties
// ("a:endParaRPr", CT_rPr) are one main list in document order; line breaks
// and fields stay generic and keep their place among them.
class CT_p : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_p, CXlsxDrwBase())
  CT_pPr* m_pPPr = nullptr;
};

class CT_pPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_pPr, CXlsxDrwBase())
  std::optional<std::string> m_strAlgn;
  std::optional<std::string> m_strDefTabSz;
  std::optional<std::string> m_strEaLnBrk;
  std::optional<std::string> m_strFontAlgn;
  std::optional<std::string> m_strHangingPunct;
  std::optional<std::string> m_strIndent;
  std::optional<std::string> m_strLatinLnBrk;
  std::optional<std::string> m_strLvl;
  std::optional<std::string> m_strMarL;
  std::optional<std::string> m_strMarR;
  std::optional<std::string> m_strRtl;
};

}  // namespace Tabulo
