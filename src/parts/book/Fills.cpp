/*
 * Reads the fill elements of a workbook's styles into typed objects and builds such elements from
 * a CFillKey. When reading, a constructor hands its node to GetElementData, which binds the known
 * attributes, lets typed children read themselves the same way and passes other children on as
 * generic ones; CT_fill then condenses its kind children into its key. When building, BuildFromKey
 * takes the opposite path on an empty fill, through Create methods that append one kind child per
 * call. The kind pointers only observe children owned by the slots.
 */
#include "parts/book/Fills.h"

#include "framework/ElementReading.h"

#include <memory>

#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- CT_patternFill ------------------------------------------------------------------

CT_patternFill::CT_patternFill() { Init(); }

// Init has to come first, because it would clear the pointers that the read stores. The result of
// GetElementData is dropped here, so whoever constructs the element does not learn from it that
// the read stopped early.
CT_patternFill::CT_patternFill(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

void CT_patternFill::Init() {
  m_pBgColor = nullptr;
  m_pFgColor = nullptr;
  InitMembers();
}

int32_t CT_patternFill::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"patternType", &m_strPatternType}})) return 0;
  // Each colour has been read by its own constructor before AddTypedChild takes it over. If
  // fgColor or bgColor occurs twice, the pointer ends up on the last one.
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    if (*c.Name() == "fgColor") m_pFgColor = AddTypedChild(&c, std::make_unique<CT_color>(&c, this));
    else if (*c.Name() == "bgColor") m_pBgColor = AddTypedChild(&c, std::make_unique<CT_color>(&c, this));
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

// --- CT_stop ---------------------------------------------------------------------------

CT_stop::CT_stop(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_stop::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"position", &m_strPosition}})) return 0;
  // The colour gets no pointer of its own here, unlike those of a pattern fill, so code that needs
  // it goes through the main children.
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    if (*c.Name() == "color") InsertMainChild(std::make_unique<CT_color>(&c, this), -1);
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

// --- CT_gradientFill -------------------------------------------------------------------

CT_gradientFill::CT_gradientFill() { InitMembers(); }

CT_gradientFill::CT_gradientFill(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_gradientFill::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node,
                           {{"top", &m_strTop},
                            {"left", &m_strLeft},
                            {"right", &m_strRight},
                            {"bottom", &m_strBottom},
                            {"type", &m_strType},
                            {"degree", &m_strDegree}}))
    return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    if (*c.Name() == "stop") InsertMainChild(std::make_unique<CT_stop>(&c, this), -1);
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

// The cast gives null both for a null main child and for one that is not a CT_stop, so callers
// test the result. A gradient made by CreateGradientFill has no stops yet.
CT_stop* CT_gradientFill::GetStop(int32_t index) const { return dynamic_cast<CT_stop*>(GetMainChild(index)); }

// --- CT_imageFill ----------------------------------------------------------------------

CT_imageFill::CT_imageFill() { InitMembers(); }

CT_imageFill::CT_imageFill(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_imageFill::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"imageId", &m_strImageId}, {"texture", &m_strTexture}})) return 0;
  return 1;
}

// --- CT_fill ---------------------------------------------------------------------------

CT_fill::CT_fill() { Init(); }

CT_fill::CT_fill(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

void CT_fill::Init() {
  m_pGradientFill = nullptr;
  m_pImageFill = nullptr;
  m_pPatternFill = nullptr;
  m_nPosition = -1;
  // FillKey assigns only fields whose text or colour is present, so this reset supplies the values
  // that all other fields keep after a read.
  m_FillKey = CFillKey();
  InitMembers();
}

int32_t CT_fill::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  // The three kinds do not exclude each other: an element that holds both a patternFill and a
  // gradientFill sets both pointers, and both then feed the key.
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    const std::string& name = *c.Name();
    if (name == "gradientFill") {
      m_pGradientFill = AddTypedChild(&c, std::make_unique<CT_gradientFill>(&c, this));
    } else if (name == "imageFill") {
      m_pImageFill = AddTypedChild(&c, std::make_unique<CT_imageFill>(&c, this));
    } else if (name == "patternFill") {
      m_pPatternFill = AddTypedChild(&c, std::make_unique<CT_patternFill>(&c, this));
    } else {
      AddChild(&c, nullptr, -1, 0);
    }
  }))
    return 0;
  // Must follow the loop, since the key is taken from members that the kind children filled while
  // they were constructed.
  FillKey();
  return 1;
}

void CT_fill::FillKey() {
  CFillKey& k = m_FillKey;
  if (CT_patternFill* p = m_pPatternFill) {
    // An absent text leaves 0 and a name outside the table gives -1. Both fail the greater-than-0
    // test in CreatePatternFill, so neither is written as a patternType when a fill is built from
    // this key.
    if (p->m_strPatternType) k.patternType = ST_PatternType::GetIndex(*p->m_strPatternType);
    if (p->m_pBgColor) k.bgColor = p->m_pBgColor->GetColorKey();
    if (p->m_pFgColor) k.fgColor = p->m_pFgColor->GetColorKey();
  }
  if (CT_imageFill* img = m_pImageFill) {
    if (img->m_strTexture) k.texture = LenientInt(*img->m_strTexture);
    if (img->m_strImageId) k.imageId = LenientInt(*img->m_strImageId);
  }
  if (CT_gradientFill* g = m_pGradientFill) {
    if (g->m_strType) k.gradientType = ST_GradientType::GetIndex(*g->m_strType);
    if (g->m_strLeft) k.left = StyleDouble(*g->m_strLeft);
    if (g->m_strRight) k.right = StyleDouble(*g->m_strRight);
    if (g->m_strTop) k.top = StyleDouble(*g->m_strTop);
    if (g->m_strBottom) k.bottom = StyleDouble(*g->m_strBottom);
    if (g->m_strDegree) k.degree = StyleDouble(*g->m_strDegree);
  }
}

int32_t CT_fill::BuildFromKey(const CFillKey& key) {
  if (GetChildSlotCount() != 0) return 0;
  // The Create methods read this copy and never change it. A caller that uses one of them directly
  // has to call SetFillKey as well if the key is to match the children.
  m_FillKey = key;
  // Colours given without a pattern type still need their pattern fill, or
  // the built fill would lose them (conditional-format fills are written so).
  if (key.patternType > 0 || key.fgColor.flags != 0 || key.bgColor.flags != 0) CreatePatternFill(m_FillKey);
  if (key.gradientType > 0) CreateGradientFill(m_FillKey);
  if (key.imageId > 0) CreateImageFill(m_FillKey);
  // Needed for a key that asks for no child at all: no Create method runs then, yet the fill is
  // still marked modified and the answer is 1.
  SetModify();
  return 1;
}

// With patternType 0, fgColor.flags set and bgColor.flags 0, the result is a pattern fill without
// a patternType attribute and with one fgColor child.
CT_patternFill* CT_fill::CreatePatternFill(const CFillKey& key) {
  auto pattern = std::make_unique<CT_patternFill>();
  pattern->SetParent(this, "patternFill");
  // Stays empty for 0, for negative indexes and for an index the table does not name. The
  // attribute is then left out, but the element is still made.
  std::optional<std::string_view> typeName;
  if (key.patternType > 0) typeName = ST_PatternType::GetName(key.patternType);
  if (typeName) {
    pattern->m_strPatternType = std::string(*typeName);
    // The member's address is handed over for binding. It stays valid after the std::move below,
    // because moving the unique_ptr does not move the object it owns.
    pattern->AddAttribute("patternType", *typeName, &pattern->m_strPatternType);
  }
  if (key.fgColor.flags != 0) pattern->m_pFgColor = AddColor(*pattern, &key.fgColor, "fgColor");
  if (key.bgColor.flags != 0) pattern->m_pBgColor = AddColor(*pattern, &key.bgColor, "bgColor");
  // After the move the local pointer is null, so everything the child needs is set before this
  // line and the observing pointer comes from the call's result.
  m_pPatternFill = AddTypedChild(nullptr, std::move(pattern));
  SetModify();
  return m_pPatternFill;
}

CT_gradientFill* CT_fill::CreateGradientFill(const CFillKey& key) {
  auto gradient = std::make_unique<CT_gradientFill>();
  gradient->SetParent(this, "gradientFill");
  // BuildFromKey has made this test already; a direct call with gradientType 0 appends a
  // gradientFill without attributes.
  if (key.gradientType > 0) {
    CT_gradientFill& g = *gradient;
    auto put = [&g](std::string_view name, std::optional<std::string>& member, std::string text) {
      // The text is moved into the member first, so the attribute below takes its value from the
      // member and not from the moved-from parameter.
      member = std::move(text);
      g.AddAttribute(name, *member, &member);
    };
    std::optional<std::string_view> typeName = ST_GradientType::GetName(key.gradientType);
    if (typeName) put("type", g.m_strType, std::string(*typeName));
    // The four sides are written even when they are 0, unlike the degree. With left 0.5, right 0
    // and degree 0, left becomes "0.500000000", right "0.000000000", and there is no degree
    // attribute.
    put("left", g.m_strLeft, DoubleToFixed(key.left, 9));
    put("right", g.m_strRight, DoubleToFixed(key.right, 9));
    put("top", g.m_strTop, DoubleToFixed(key.top, 9));
    put("bottom", g.m_strBottom, DoubleToFixed(key.bottom, 9));
    if (key.degree != 0.0) put("degree", g.m_strDegree, DoubleToFixed(key.degree, 9));
  }
  m_pGradientFill = AddTypedChild(nullptr, std::move(gradient));
  SetModify();
  return m_pGradientFill;
}

// Nothing looks for an earlier image fill: a second call appends another child and moves
// m_pImageFill to it.
CT_imageFill* CT_fill::CreateImageFill(const CFillKey& key) {
  auto image = std::make_unique<CT_imageFill>();
  image->SetParent(this, "imageFill");
  if (key.imageId > 0) {
    image->m_strImageId = IntToText(key.imageId);
    image->AddAttribute("imageId", *image->m_strImageId, &image->m_strImageId);
  }
  // Negative values count too, whereas imageId has to be above 0: imageId 2 with texture -1 gives
  // the attributes "2" and "-1".
  if (key.texture != 0) {
    image->m_strTexture = IntToText(key.texture);
    image->AddAttribute("texture", *image->m_strTexture, &image->m_strTexture);
  }
  m_pImageFill = AddTypedChild(nullptr, std::move(image));
  SetModify();
  return m_pImageFill;
}

}  // namespace Tabulo
