// Style references of shapes (line, fill, effect and font references into
// the theme, each with a colour) and 3-D settings (scene: camera, light rig,
// backdrop; shape: bevels, extrusion, contour, material).
#pragma once

#include <optional>
#include <string>

#include "drawing/DrawingBase.h"

namespace Tabulo {

class CT_lnRef;
class CT_schemeClr;
class CT_scrgbClr;
class CT_backdrop;
class CT_camera;
class CT_lightRig;
class CT_rot;
class CT_bevelB;

// "xdr:style".
class CT_style : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_style, CXlsxDrwBase())
  CT_lnRef* m_pLnRef = nullptr;
  CT_lnRef* m_pEffectRef = nullptr;
  CT_lnRef* m_pFillRef = nullptr;
  CT_lnRef* m_pFontRef = nullptr;
};

// "a:lnRef", "a:fillRef", "a:effectRef", "a:fontRef". m_strIdx is a style
// matrix index, or a font collection name ("minor") for the font reference.
class CT_lnRef : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_lnRef, CXlsxDrwBase())
  std::optional<std::string> m_strIdx;
  CT_schemeClr* m_pSchemeClr = nullptr;
  CT_scrgbClr* m_pScrgbClr = nullptr;
  CT_schemeClr* m_pSrgbClr = nullptr;
  CT_schemeClr* m_pHslClr = nullptr;
  CT_schemeClr* m_pPrstClr = nullptr;
  CT_schemeClr* m_pSysClr = nullptr;
};

// "a:scene3d" of shape properties and of body properties.
class CT_scene3d : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_scene3d, CXlsxDrwBase())
  CT_backdrop* m_pBackdrop = nullptr;
  CT_camera* m_pCamera = nullptr;
  CT_lightRig* m_pLightRig = nullptr;
};

class CT_camera : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_camera, CXlsxDrwBase())
  std::optional<std::string> m_strFov;
  std::optional<std::string> m_strPrst;
  std::optional<std::string> m_strZoom;
  CT_rot* m_pRot = nullptr;
};

// "a:rot" of the camera and of the light rig.
class CT_rot : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_rot, CXlsxDrwBase())
  std::optional<std::string> m_strLat;
  std::optional<std::string> m_strLon;
  std::optional<std::string> m_strRev;
};

class CT_lightRig : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_lightRig, CXlsxDrwBase())
  std::optional<std::string> m_strDir;
  std::optional<std::string> m_strRig;
  CT_rot* m_pRot = nullptr;
};

// "a:backdrop": every child stays generic.
class CT_backdrop : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_backdrop, CXlsxDrwBase())
};

class CT_sp3d : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_sp3d, CXlsxDrwBase())
  std::optional<std::string> m_strContourW;
  std::optional<std::string> m_strExtrusionH;
  std::optional<std::string> m_strPrstMaterial;
  CT_bevelB* m_pBevelB = nullptr;
  CT_bevelB* m_pBevelT = nullptr;
};

// "a:bevelT" and "a:bevelB".
class CT_bevelB : public CXlsxDrwBase {
  TABULO_DRW_CLASS(CT_bevelB, CXlsxDrwBase())
  std::optional<std::string> m_strPrst;
  std::optional<std::string> m_strW;
  std::optional<std::string> m_strH;
};

}  // namespace Tabulo
