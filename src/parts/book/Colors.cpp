/*
 * Reads, holds and builds the colour elements of the styles part and its palette lists. Reading
 * goes from node to attribute texts, and for CT_color on to a numeric key. AddColor goes the other
 * way, from a key to texts to attributes. The texts are bound to attribute entries by pointer, so
 * an element must stay at one address once read or filled. The lists turn recognised children into
 * typed objects owned by the list and hand the others to AddChild.
 */
#include "parts/book/Colors.h"

#include "framework/ElementReading.h"

#include <cmath>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"

namespace Tabulo {

double StyleDouble(std::string_view text) {
  double value = LenientDouble(text);
  return std::isfinite(value) ? value : 0.0;
}

void BindStyleAttribute(CXlsxBase& element, std::string_view name, std::string_view value,
                        std::optional<std::string>& member) {
  // The member becomes a present but empty string, so a getter can tell an empty attribute from a
  // missing one. HasText treats the two alike, so neither reaches a colour key.
  if (value.empty()) {
    member = std::string();
    element.AddAttribute(name, value);
  } else {
    element.BindAttribute(name, value, member);
  }
}

int32_t ReadStyleAttributes(CXlsxBase& element, const CXlsxNode* node, std::initializer_list<CStyleAttribute> known) {
  // The callback answers true once it has stored the attribute itself and false to leave it to
  // ForEachAttribute. The pointers in the list are used only during this call.
  return ForEachAttribute(element, node, [&](std::string_view name, std::string_view value) {
    for (const CStyleAttribute& k : known) {
      if (k.name == name) {
        BindStyleAttribute(element, name, value, *k.member);
        return true;
      }
    }
    return false;
  });
}

namespace {

bool HasText(const std::optional<std::string>& text) { return text.has_value() && !text->empty(); }

}  // namespace

// --- CT_color -------------------------------------------------------------------

CT_color::CT_color() { InitMembers(); }

// The result of the read is dropped, so a caller that must know whether it worked has to look at
// the object. The virtual call reaches this class's own version, as it does in any constructor.
CT_color::CT_color(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_color::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node,
                           {{"auto", &m_strAuto},
                            {"indexed", &m_strIndexed},
                            {"rgb", &m_strRgb},
                            {"theme", &m_strTheme},
                            {"tint", &m_strTint}}))
    return 0;
  ReadAttributes();
  return 1;
}

// Several entries can be set from one element, for instance theme together with tint. The key is
// not cleared first, so a missing text leaves its entry as it was.
void CT_color::ReadAttributes() {
  if (HasText(m_strIndexed)) m_ColorKey.Set_indexed(LenientInt(*m_strIndexed));
  if (HasText(m_strTheme)) m_ColorKey.Set_theme(LenientInt(*m_strTheme));
  if (HasText(m_strAuto)) {
    // "auto" is an xsd:boolean: "true" must not read as 0.
    std::optional<bool> on = ParseXsdBool(*m_strAuto);
    // "true" gives 1. A text such as "2" is no boolean, so it falls through to the integer read
    // and gives 2.
    m_ColorKey.Set_auto(on ? (*on ? 1 : 0) : LenientInt(*m_strAuto));
  }
  if (HasText(m_strRgb)) m_ColorKey.Set_rgb(hexToUint(*m_strRgb));
  if (HasText(m_strTint)) m_ColorKey.Set_tint(StyleDouble(*m_strTint));
}

void CT_color::SetAttributes() {
  // The flags alone decide what is written, so an entry holding 0 is still written when its flag
  // is set, and a value without its flag is ignored. Each text is assigned before its AddAttribute
  // call, which takes both the text and the member's address.
  const uint32_t flags = m_ColorKey.flags;
  if (flags & kColorIndexed) {
    m_strIndexed = IntToText(m_ColorKey.indexed);
    AddAttribute("indexed", *m_strIndexed, &m_strIndexed);
  }
  if (flags & kColorAuto) {
    m_strAuto = IntToText(m_ColorKey.automatic);
    AddAttribute("auto", *m_strAuto, &m_strAuto);
  }
  if (flags & kColorRgb) {
    // Padding to eight digits keeps the leading zeros: 0xFF8000 becomes "00FF8000".
    m_strRgb = HexText(m_ColorKey.rgb, 8);
    AddAttribute("rgb", *m_strRgb, &m_strRgb);
  }
  if (flags & kColorTheme) {
    m_strTheme = IntToText(m_ColorKey.theme);
    AddAttribute("theme", *m_strTheme, &m_strTheme);
  }
  if (flags & kColorTint) {
    // Seventeen decimals in a string that grows with the value; a tint that
    // is not finite gives the empty text, which is not written.
    m_strTint = DoubleToFixed(m_ColorKey.tint, 17);
    AddAttribute("tint", *m_strTint, &m_strTint);
  }
}

// --- AddColor ------------------------------------------------------------------------

CT_color* AddColor(CXlsxBase& parent, const CColorDefine* key, std::optional<std::string_view> name) {
  if (!key) return nullptr;
  // The element is created on the heap because SetAttributes binds entries to its members. Moving
  // the unique_ptr below leaves those addresses unchanged.
  auto color = std::make_unique<CT_color>();
  color->SetParent(&parent, name.value_or("color"));
  color->SetColorKey(*key);
  // Must follow SetColorKey, since the attributes are derived from the key.
  color->SetAttributes();
  // There is no source node, hence the null. The parent owns the element from here on, and the
  // pointer returned to the caller only observes it.
  CT_color* added = parent.AddTypedChild(nullptr, std::move(color));
  parent.SetModify();
  return added;
}

// --- CT_rgbColor -------------------------------------------------------------------

CT_rgbColor::CT_rgbColor(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_rgbColor::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  // The text is stored as read and is not converted to a number, unlike the rgb of a CT_color.
  if (!ReadStyleAttributes(*this, node, {{"rgb", &m_strRgb}})) return 0;
  return 1;
}

// --- CT_indexedColors / CT_themeColors ---------------------------------------------------

CT_indexedColors::CT_indexedColors() { InitMembers(); }

CT_indexedColors::CT_indexedColors(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_indexedColors::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    // Only these entries become main children, so an index passed to GetEntry counts them alone
    // and skips other elements standing between them.
    if (*c.Name() == "rgbColor") InsertMainChild(std::make_unique<CT_rgbColor>(&c, this), -1);
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

CT_rgbColor* CT_indexedColors::GetEntry(int32_t index) const {
  // A dynamic_cast of a null pointer is null, so a null from GetMainChild passes straight through.
  return dynamic_cast<CT_rgbColor*>(GetMainChild(index));
}

CT_themeColors::CT_themeColors(const CXlsxNode* node, CXlsxBase* parent) {
  // The default constructor of CT_indexedColors has already run InitMembers, so it is not repeated
  // here.
  SetParent(parent);
  CT_indexedColors::GetElementData(node);
}

// --- CT_mruColors ------------------------------------------------------------------------

CT_mruColors::CT_mruColors(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_mruColors::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    // Entries are full CT_color objects, so each one also has a key, which the entries of the
    // other two lists lack.
    if (*c.Name() == "color") InsertMainChild(std::make_unique<CT_color>(&c, this), -1);
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

CT_color* CT_mruColors::GetEntry(int32_t index) const { return dynamic_cast<CT_color*>(GetMainChild(index)); }

// --- CT_colors ---------------------------------------------------------------------------

CT_colors::CT_colors(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

// Runs before the read, so a list missing from the file leaves its pointer null, and callers of
// the getters must expect that.
void CT_colors::Init() {
  m_pIndexedColors = nullptr;
  m_pMruColors = nullptr;
  m_pThemeColors = nullptr;
  InitMembers();
}

int32_t CT_colors::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    const std::string& name = *c.Name();
    if (name == "indexedColors") {
      // If an element name occurs twice, both objects are added as children and the pointer ends
      // on the later one.
      m_pIndexedColors = AddTypedChild(&c, std::make_unique<CT_indexedColors>(&c, this));
    } else if (name == "mruColors") {
      m_pMruColors = AddTypedChild(&c, std::make_unique<CT_mruColors>(&c, this));
    } else if (name == "themeColors") {
      m_pThemeColors = AddTypedChild(&c, std::make_unique<CT_themeColors>(&c, this));
    } else {
      AddChild(&c, nullptr, -1, 0);
    }
  }))
    return 0;
  return 1;
}

}  // namespace Tabulo
