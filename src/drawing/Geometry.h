// Shape properties of drawing objects: transform, preset geometry with its
// adjust values, fills (none, solid, gradient, picture), colours with their
// transforms, and the line with its dash and ends. Values are held as the
// text the document gives; the code that uses them parses them.
#pragma once

#include <optional>
#include <string>

#include "drawing/DrawingBase.h"

namespace Tabulo {

class CT_xfrm;
class CT_off;
class CT_ext;
class CT_prstGeom;
class CT_avLst;
class CT_ln;
class CT_solidFill;
class CT_gradFill;
class CT_blipFill;
class CT_schemeClr;
class CT_scrgbClr;
class CT_shade;
class CT_gsLst;
class CT_lin;
class CT_path;
class CT_tileRect;
class CT_blip;
class CT_stretch;
class CT_COMMON_has_rect_only;
class CT_tile;
class CT_prstDash;
class CT_headEnd;
class CT_scene3d;
class CT_sp3d;

// "xdr:spPr". A non-null m_pNoFill (a plain "a:noFill" element) means no fill.
class CT_spPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_spPr, CXlsxDrwBase())
  std::optional<std::string> m_strBwMode;
  CT_xfrm* m_pXfrm = nullptr;
  CT_prstGeom* m_pPrstGeom = nullptr;
  CT_ln* m_pLn = nullptr;
  CT_solidFill* m_pSolidFill = nullptr;
  CXlsxBase* m_pNoFill = nullptr;
  CT_gradFill* m_pGradFill = nullptr;
  CT_blipFill* m_pBlipFill = nullptr;
  CT_scene3d* m_pScene3d = nullptr;
  CT_sp3d* m_pSp3d = nullptr;
};

// "xdr:grpSpPr": m_pXfrm is the group's transform.
class CT_grpSpPr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_grpSpPr, CXlsxDrwBase())
  std::optional<std::string> m_strBwMode;
  CXlsxBase* m_pNoFill = nullptr;
  CT_solidFill* m_pSolidFill = nullptr;
  CT_xfrm* m_pXfrm = nullptr;
  CT_blipFill* m_pBlipFill = nullptr;
};

// "a:xfrm" and "xdr:xfrm". A group's child offset and extent stay generic.
class CT_xfrm : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_xfrm, CXlsxDrwBase())
  std::optional<std::string> m_strFlipH;
  std::optional<std::string> m_strFlipV;
  std::optional<std::string> m_strRot;
  CT_ext* m_pExt = nullptr;
  CT_off* m_pOff = nullptr;
};

class CT_off : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_off, CXlsxDrwBase())
  std::optional<std::string> m_strX;
  std::optional<std::string> m_strY;
};

class CT_ext : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_ext, CXlsxDrwBase())
  std::optional<std::string> m_strCx;
  std::optional<std::string> m_strCy;
};

class CT_prstGeom : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_prstGeom, CXlsxDrwBase())
  std::optional<std::string> m_strPrst;
  CT_avLst* m_pAvLst = nullptr;
};

// "a:avLst": its "a:gd" guides are main children.
class CT_avLst : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_avLst, CXlsxDrwBase())
};

class CT_gd : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_gd, CXlsxDrwBase())
  std::optional<std::string> m_strFmla;
  std::optional<std::string> m_strName;
};

class CT_solidFill : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_solidFill, CXlsxDrwBase())
  CT_schemeClr* m_pHslClr = nullptr;
  CT_schemeClr* m_pPrstClr = nullptr;
  CT_schemeClr* m_pSchemeClr = nullptr;
  CT_scrgbClr* m_pScrgbClr = nullptr;
  CT_schemeClr* m_pSrgbClr = nullptr;
  CT_schemeClr* m_pSysClr = nullptr;
};

// Every colour choice but scRGB: "a:schemeClr", "a:srgbClr", "a:hslClr",
// "a:prstClr", "a:sysClr", each keeping its name. m_strVal is the scheme
// name, hex digits, preset or system colour name (absent for HSL).
class CT_schemeClr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_schemeClr, CXlsxDrwBase())
  std::optional<std::string> m_strVal;
  CT_shade* m_pShade = nullptr;
  CT_shade* m_pAlpha = nullptr;
  CT_shade* m_pLumMod = nullptr;
  CT_shade* m_pLumOff = nullptr;
};

class CT_scrgbClr : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_scrgbClr, CXlsxDrwBase())
  std::optional<std::string> m_strB;
  std::optional<std::string> m_strG;
  std::optional<std::string> m_strR;
  CT_shade* m_pAlpha = nullptr;
};

// The colour transforms "a:shade", "a:alpha", "a:lumMod", "a:lumOff".
class CT_shade : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_shade, CXlsxDrwBase())
  std::optional<std::string> m_strVal;
};

class CT_gradFill : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_gradFill, CXlsxDrwBase())
  std::optional<std::string> m_strFlip;
  std::optional<std::string> m_strRotWithShape;
  CT_gsLst* m_pGsLst = nullptr;
  CT_lin* m_pLin = nullptr;
  CT_path* m_pPath = nullptr;
  CT_tileRect* m_pTileRect = nullptr;
};

// "a:gsLst": its "a:gs" stops are main children.
class CT_gsLst : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_gsLst, CXlsxDrwBase())
};

class CT_gs : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_gs, CXlsxDrwBase())
  std::optional<std::string> m_strPos;
  CT_schemeClr* m_pHslClr = nullptr;
  CT_schemeClr* m_pPrstClr = nullptr;
  CT_schemeClr* m_pSchemeClr = nullptr;
  CT_scrgbClr* m_pScrgbClr = nullptr;
  CT_schemeClr* m_pSrgbClr = nullptr;
  CT_schemeClr* m_pSysClr = nullptr;
};

class CT_lin : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_lin, CXlsxDrwBase())
  std::optional<std::string> m_strAng;
  std::optional<std::string> m_strScaled;
};

class CT_path : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_path, CXlsxDrwBase())
  std::optional<std::string> m_strPath;
  CT_tileRect* m_pFillToRect = nullptr;
};

// "a:tileRect" and "a:fillToRect".
class CT_tileRect : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_tileRect, CXlsxDrwBase())
  std::optional<std::string> m_strB;
  std::optional<std::string> m_strL;
  std::optional<std::string> m_strR;
  std::optional<std::string> m_strT;
};

// "a:blipFill" and "xdr:blipFill".
class CT_blipFill : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_blipFill, CXlsxDrwBase())
  std::optional<std::string> m_strDpi;
  std::optional<std::string> m_strRotWithShape;
  CT_blip* m_pBlip = nullptr;
  CT_stretch* m_pStretch = nullptr;
  CT_COMMON_has_rect_only* m_pSrcRect = nullptr;
  CT_tile* m_pTile = nullptr;
};

// "a:blip": the picture's relationship id binds m_strEmbed whatever prefix
// the attribute has ("r:embed", "rel:embed", "embed"); "r:link" binds only
// exactly. Effects and extensions stay generic.
class CT_blip : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_blip, CXlsxDrwBase())
  std::optional<std::string>* MatchAttribute(std::string_view name) override;
  std::optional<std::string> m_strCstate;
  std::optional<std::string> m_strEmbed;
  std::optional<std::string> m_strLink;
};

class CT_stretch : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_stretch, CXlsxDrwBase())
  CT_COMMON_has_rect_only* m_pFillRect = nullptr;
};

// "a:fillRect" and "a:srcRect".
class CT_COMMON_has_rect_only : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_COMMON_has_rect_only, CXlsxDrwBase())
  std::optional<std::string> m_strB;
  std::optional<std::string> m_strL;
  std::optional<std::string> m_strR;
  std::optional<std::string> m_strT;
};

class CT_tile : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_tile, CXlsxDrwBase())
  std::optional<std::string> m_strAlgn;
  std::optional<std::string> m_strFlip;
  std::optional<std::string> m_strSx;
  std::optional<std::string> m_strSy;
  std::optional<std::string> m_strTx;
  std::optional<std::string> m_strTy;
};

// "a:ln". Joins, custom dashes and pattern fills stay generic.
class CT_ln : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_ln, CXlsxDrwBase())
  std::optional<std::string> m_strAlgn;
  std::optional<std::string> m_strCap;
  std::optional<std::string> m_strCmpd;
  std::optional<std::string> m_strW;
  CT_solidFill* m_pSolidFill = nullptr;
  CT_prstDash* m_pPrstDash = nullptr;
  CT_headEnd* m_pHeadEnd = nullptr;
  CT_headEnd* m_pTailEnd = nullptr;
  CXlsxBase* m_pNoFill = nullptr;
  CT_gradFill* m_pGradFill = nullptr;
};

class CT_prstDash : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_prstDash, CXlsxDrwBase())
  std::optional<std::string> m_strVal;
};

// "a:headEnd" and "a:tailEnd".
class CT_headEnd : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_headEnd, CXlsxDrwBase())
  std::optional<std::string> m_strType;
  std::optional<std::string> m_strW;
  std::optional<std::string> m_strLen;
};

}  // namespace Tabulo
