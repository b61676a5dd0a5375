/*
 * Binds the XML names of shape style references and 3-D settings to the members declared in
 * Style.h. Each ClassTable returns a constant table of two lists: attribute names with their text
 * members, then child element names with a class and a pointer member. The tables chain through
 * those classes: the scene names CT_camera, whose own table names CT_rot. Nothing here parses a
 * value.
 */
#include "drawing/Style.h"

#include "drawing/DrawingTable.h"
#include "drawing/Geometry.h"

namespace Tabulo {

const CDrwTable& CT_style::ClassTable() {
  // Built once, on the first call, then shared by all CT_style objects. The four entries have the
  // same class, so a swapped member would still compile and file a fill reference as a line
  // reference.
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_style, "a:lnRef", CT_lnRef, m_pLnRef),
                              DRW_CHILD(CT_style, "a:effectRef", CT_lnRef, m_pEffectRef),
                              DRW_CHILD(CT_style, "a:fillRef", CT_lnRef, m_pFillRef),
                              DRW_CHILD(CT_style, "a:fontRef", CT_lnRef, m_pFontRef)}};
  return table;
}

// Only scRGB needs a colour class of its own, since it has r, g and b instead of one value.
// CT_solidFill and CT_gs hold the same six choices.
const CDrwTable& CT_lnRef::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_lnRef, "idx", m_strIdx)},
                             {DRW_CHILD(CT_lnRef, "a:schemeClr", CT_schemeClr, m_pSchemeClr),
                              DRW_CHILD(CT_lnRef, "a:scrgbClr", CT_scrgbClr, m_pScrgbClr),
                              DRW_CHILD(CT_lnRef, "a:srgbClr", CT_schemeClr, m_pSrgbClr),
                              DRW_CHILD(CT_lnRef, "a:hslClr", CT_schemeClr, m_pHslClr),
                              DRW_CHILD(CT_lnRef, "a:prstClr", CT_schemeClr, m_pPrstClr),
                              DRW_CHILD(CT_lnRef, "a:sysClr", CT_schemeClr, m_pSysClr)}};
  return table;
}

const CDrwTable& CT_scene3d::ClassTable() {
  static const CDrwTable table{{},
                             {DRW_CHILD(CT_scene3d, "a:backdrop", CT_backdrop, m_pBackdrop),
                              DRW_CHILD(CT_scene3d, "a:camera", CT_camera, m_pCamera),
                              DRW_CHILD(CT_scene3d, "a:lightRig", CT_lightRig, m_pLightRig)}};
  return table;
}

const CDrwTable& CT_camera::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_camera, "fov", m_strFov), DRW_ATTR(CT_camera, "prst", m_strPrst),
                              DRW_ATTR(CT_camera, "zoom", m_strZoom)},
                             {DRW_CHILD(CT_camera, "a:rot", CT_rot, m_pRot)}};
  return table;
}

// DrawingML angles are 60000ths of a degree: a lat of "5400000" is 90 degrees.
const CDrwTable& CT_rot::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_rot, "lat", m_strLat), DRW_ATTR(CT_rot, "lon", m_strLon),
                              DRW_ATTR(CT_rot, "rev", m_strRev)},
                             {}};
  return table;
}

const CDrwTable& CT_lightRig::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_lightRig, "dir", m_strDir), DRW_ATTR(CT_lightRig, "rig", m_strRig)},
                             {DRW_CHILD(CT_lightRig, "a:rot", CT_rot, m_pRot)}};
  return table;
}

// Both lists are empty, so no attribute or child is bound to a member.
const CDrwTable& CT_backdrop::ClassTable() {
  static const CDrwTable table{};
  return table;
}

// A top bevel is also a CT_bevelB object; only the member tells top from bottom.
const CDrwTable& CT_sp3d::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_sp3d, "contourW", m_strContourW),
                              DRW_ATTR(CT_sp3d, "extrusionH", m_strExtrusionH),
                              DRW_ATTR(CT_sp3d, "prstMaterial", m_strPrstMaterial)},
                             {DRW_CHILD(CT_sp3d, "a:bevelB", CT_bevelB, m_pBevelB),
                              DRW_CHILD(CT_sp3d, "a:bevelT", CT_bevelB, m_pBevelT)}};
  return table;
}

const CDrwTable& CT_bevelB::ClassTable() {
  static const CDrwTable table{{DRW_ATTR(CT_bevelB, "prst", m_strPrst), DRW_ATTR(CT_bevelB, "w", m_strW),
                              DRW_ATTR(CT_bevelB, "h", m_strH)},
                             {}};
  return table;
}

}  // namespace Tabulo
