#include "drawing/Geometry.h"

#include "drawing/DrawingTable.h"
#include "drawing/Style.h"

namespace Tabulo {

const CDrwTable& CT_spPr::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_spPr, "bwMode", m_strBwMode)},
                             {DRW_CHILD(CT_spPr, "a:xfrm", CT_xfrm, m_pXfrm),
                              DRW_CHILD(CT_spPr, "a:prstGeom", CT_prstGeom, m_pPrstGeom),
                              DRW_CHILD(CT_spPr, "a:ln", CT_ln, m_pLn),
                              DRW_CHILD(CT_spPr, "a:solidFill", CT_solidFill, m_pSolidFill),
                              DRW_PLAIN(CT_spPr, "a:noFill", m_pNoFill),
                              DRW_CHILD(CT_spPr, "a:gradFill", CT_gradFill, m_pGradFill),
                              DRW_CHILD(CT_spPr, "a:blipFill", CT_blipFill, m_pBlipFill),
                              DRW_CHILD(CT_spPr, "a:scene3d", CT_scene3d, m_pScene3d),
                              DRW_CHILD(CT_spPr, "a:sp3d", CT_sp3d, m_pSp3d)}};
  return table;
}

const CDrwTable& CT_grpSpPr::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_grpSpPr, "bwMode", m_strBwMode)},
                             {DRW_PLAIN(CT_grpSpPr, "a:noFill", m_pNoFill),
                              DRW_CHILD(CT_grpSpPr, "a:solidFill", CT_solidFill, m_pSolidFill),
                              DRW_CHILD(CT_grpSpPr, "a:xfrm", CT_xfrm, m_pXfrm),
                              DRW_CHILD(CT_grpSpPr, "a:blipFill", CT_blipFill, m_pBlipFill)}};
  return table;
}

const CDrwTable& CT_xfrm::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_xfrm, "flipH", m_strFlipH), DRW_ATTR(CT_xfrm, "flipV", m_strFlipV),
                              DRW_ATTR(CT_xfrm, "rot", m_strRot)},
                             {DRW_CHILD(CT_xfrm, "a:ext", CT_ext, m_pExt), DRW_CHILD(CT_xfrm, "a:off", CT_off, m_pOff)}};
  return table;
}

const CDrwTable& CT_off::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_off, "x", m_strX), DRW_ATTR(CT_off, "y", m_strY)}, {}};
  return table;
}

const CDrwTable& CT_ext::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_ext, "cx", m_strCx), DRW_ATTR(CT_ext, "cy", m_strCy)}, {}};
  return table;
}

const CDrwTable& CT_prstGeom::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_prstGeom, "prst", m_strPrst)},
                             {DRW_CHILD(CT_prstGeom, "a:avLst", CT_avLst, m_pAvLst)}};
  return table;
}

const CDrwTable& CT_avLst::ClassTable() {
  static const CDrwTable table{{}, {DRW_MAIN("a:gd", CT_gd)}};
  return table;
}

const CDrwTable& CT_gd::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_gd, "fmla", m_strFmla), DRW_ATTR(CT_gd, "name", m_strName)}, {}};
  return table;
}

// The colour choices of a fill, a stop and a style reference.
#define DRW_COLOURS(Cls)                                                                        \
  DRW_CHILD(Cls, "a:hslClr", CT_schemeClr, m_pHslClr), DRW_CHILD(Cls, "a:prstClr", CT_schemeClr, m_pPrstClr), \
      DRW_CHILD(Cls, "a:schemeClr", CT_schemeClr, m_pSchemeClr),                                \
      DRW_CHILD(Cls, "a:scrgbClr", CT_scrgbClr, m_pScrgbClr),                                   \
      DRW_CHILD(Cls, "a:srgbClr", CT_schemeClr, m_pSrgbClr), DRW_CHILD(Cls, "a:sysClr", CT_schemeClr, m_pSysClr)

const CDrwTable& CT_solidFill::ClassTable() {
  static const CDrwTable table{{}, {DRW_COLOURS(CT_solidFill)}};
  return table;
}

const CDrwTable& CT_schemeClr::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_schemeClr, "val", m_strVal)},
                             {DRW_CHILD(CT_schemeClr, "a:shade", CT_shade, m_pShade),
                              DRW_CHILD(CT_schemeClr, "a:alpha", CT_shade, m_pAlpha),
                              DRW_CHILD(CT_schemeClr, "a:lumMod", CT_shade, m_pLumMod),
                              DRW_CHILD(CT_schemeClr, "a:lumOff", CT_shade, m_pLumOff)}};
  return table;
}

const CDrwTable& CT_scrgbClr::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_scrgbClr, "b", m_strB), DRW_ATTR(CT_scrgbClr, "g", m_strG),
                              DRW_ATTR(CT_scrgbClr, "r", m_strR)},
                             {DRW_CHILD(CT_scrgbClr, "a:alpha", CT_shade, m_pAlpha)}};
  return table;
}

const CDrwTable& CT_shade::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_shade, "val", m_strVal)}, {}};
  return table;
}

const CDrwTable& CT_gradFill::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_gradFill, "flip", m_strFlip),
                              DRW_ATTR(CT_gradFill, "rotWithShape", m_strRotWithShape)},
                             {DRW_CHILD(CT_gradFill, "a:gsLst", CT_gsLst, m_pGsLst),
                              DRW_CHILD(CT_gradFill, "a:lin", CT_lin, m_pLin),
                              DRW_CHILD(CT_gradFill, "a:path", CT_path, m_pPath),
                              DRW_CHILD(CT_gradFill, "a:tileRect", CT_tileRect, m_pTileRect)}};
  return table;
}

const CDrwTable& CT_gsLst::ClassTable() {
  static const CDrwTable table{{}, {DRW_MAIN("a:gs", CT_gs)}};
  return table;
}

const CDrwTable& CT_gs::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_gs, "pos", m_strPos)}, {DRW_COLOURS(CT_gs)}};
  return table;
}

const CDrwTable& CT_lin::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_lin, "ang", m_strAng), DRW_ATTR(CT_lin, "scaled", m_strScaled)}, {}};
  return table;
}

const CDrwTable& CT_path::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_path, "path", m_strPath)},
                             {DRW_CHILD(CT_path, "a:fillToRect", CT_tileRect, m_pFillToRect)}};
  return table;
}

#define DRW_RECT(Cls)                                                                            \
  DRW_ATTR(Cls, "b", m_strB), DRW_ATTR(Cls, "l", m_strL), DRW_ATTR(Cls, "r", m_strR), DRW_ATTR(Cls, "t", m_strT)

const CDrwTable& CT_tileRect::ClassTable() {
  static const CDrwTable table{{DRW_RECT(CT_tileRect)}, {}};
  return table;
}

const CDrwTable& CT_blipFill::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_blipFill, "dpi", m_strDpi),
                              DRW_ATTR(CT_blipFill, "rotWithShape", m_strRotWithShape)},
                             {DRW_CHILD(CT_blipFill, "a:blip", CT_blip, m_pBlip),
                              DRW_CHILD(CT_blipFill, "a:stretch", CT_stretch, m_pStretch),
                              DRW_CHILD(CT_blipFill, "a:srcRect", CT_COMMON_has_rect_only, m_pSrcRect),
                              DRW_CHILD(CT_blipFill, "a:tile", CT_tile, m_pTile)}};
  return table;
}

const CDrwTable& CT_blip::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_blip, "cstate", m_strCstate), DRW_ATTR(CT_blip, "r:embed", m_strEmbed),
                              DRW_ATTR(CT_blip, "r:link", m_strLink)},
                             {}};
  return table;
}

std::optional<std::string>* CT_blip::MatchAttribute(std::string_view name) {
  if (name == "cstate") return &m_strCstate;
  if (name == "r:embed") return &m_strEmbed;
  size_t colon = name.find(':');
  std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
  if (local == "embed") return &m_strEmbed;
  if (name == "r:link") return &m_strLink;
  return nullptr;
}

const CDrwTable& CT_stretch::ClassTable() {
  static const CDrwTable table{{}, {DRW_CHILD(CT_stretch, "a:fillRect", CT_COMMON_has_rect_only, m_pFillRect)}};
  return table;
}

const CDrwTable& CT_COMMON_has_rect_only::ClassTable() {
  static const CDrwTable table{{DRW_RECT(CT_COMMON_has_rect_only)}, {}};
  return table;
}

const CDrwTable& CT_tile::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_tile, "algn", m_strAlgn), DRW_ATTR(CT_tile, "flip", m_strFlip),
                              DRW_ATTR(CT_tile, "sx", m_strSx), DRW_ATTR(CT_tile, "sy", m_strSy),
                              DRW_ATTR(CT_tile, "tx", m_strTx), DRW_ATTR(CT_tile, "ty", m_strTy)},
                             {}};
  return table;
}

const CDrwTable& CT_ln::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_ln, "algn", m_strAlgn), DRW_ATTR(CT_ln, "cap", m_strCap),
                              DRW_ATTR(CT_ln, "cmpd", m_strCmpd), DRW_ATTR(CT_ln, "w", m_strW)},
                             {DRW_CHILD(CT_ln, "a:solidFill", CT_solidFill, m_pSolidFill),
                              DRW_CHILD(CT_ln, "a:prstDash", CT_prstDash, m_pPrstDash),
                              DRW_CHILD(CT_ln, "a:headEnd", CT_headEnd, m_pHeadEnd),
                              DRW_CHILD(CT_ln, "a:tailEnd", CT_headEnd, m_pTailEnd),
                              DRW_PLAIN(CT_ln, "a:noFill", m_pNoFill),
                              DRW_CHILD(CT_ln, "a:gradFill", CT_gradFill, m_pGradFill)}};
  return table;
}

const CDrwTable& CT_prstDash::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_prstDash, "val", m_strVal)}, {}};
  return table;
}

const CDrwTable& CT_headEnd::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_headEnd, "type", m_strType), DRW_ATTR(CT_headEnd, "w", m_strW),
                              DRW_ATTR(CT_headEnd, "len", m_strLen)},
                             {}};
  return table;
}

}  // namespace Tabulo
