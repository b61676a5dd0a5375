/*
 * Reads a font element and its property children into typed objects, and builds such children from
 * a CFontKey. ValField ties the two directions together: it maps an element name to the pointer
 * field for that property, and both the reader and SetValChild store through it. After a complete
 * read FillKey turns the children's val texts into key values; BuildFromKey reverses this on an
 * empty font, choosing forms that FillKey reads back as the same value. Colour has its own type
 * and therefore its own branch on both paths.
 */
#include "parts/book/Fonts.h"

#include "framework/ElementReading.h"

#include <cmath>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- CT_COMMON_has_val_only -----------------------------------------------------------

CT_COMMON_has_val_only::CT_COMMON_has_val_only() { InitMembers(); }

CT_COMMON_has_val_only::CT_COMMON_has_val_only(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_COMMON_has_val_only::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"val", &m_strVal}})) return 0;
  return 1;
}

void CT_COMMON_has_val_only::SetVal(std::string_view value) {
  // The parameter is read again below, after m_strVal has been replaced, so it must not be a view
  // of m_strVal itself.
  m_strVal = std::string(value);
  AddAttribute("val", value, &m_strVal, 1);  // rebinds an existing entry, else appends
}

// --- CT_font -------------------------------------------------------------------------

namespace {

// A boolean property: on when the child has no val, off only for a val that
// reads as xsd:boolean false.
int32_t BoolProperty(const CT_COMMON_has_val_only* child) {
  const std::optional<std::string>& val = child->GetVal();
  if (!val) return 1;
  // "0" and "false" give 0, "1" gives 1, and a text such as "abc" falls back to true and gives 1.
  return XsdBoolOr(std::string_view(*val), true) ? 1 : 0;
}

// A missing val and an empty one look the same to the caller. The view points into the child's own
// string, so it must be used before that val changes.
std::string_view ValText(const CT_COMMON_has_val_only* child) {
  const std::optional<std::string>& val = child->GetVal();
  return val ? std::string_view(*val) : std::string_view();
}

}  // namespace

CT_font::CT_font() { Init(); }

CT_font::CT_font(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

// The key is not reset here; it keeps its constructed values, and FillKey overwrites only the
// fields of children that are present.
void CT_font::Init() {
  m_pB = m_pCharset = m_pCondense = m_pExtend = m_pFamily = m_pI = m_pName = nullptr;
  m_pOutline = m_pScheme = m_pShadow = m_pStrike = m_pSz = m_pU = m_pVertAlign = nullptr;
  m_pColor = nullptr;
  m_nPosition = -1;
  InitMembers();
}

// Answers the address of the field, not the child, so that the caller can store a new child there.
// "color" gives null because its field has another type. A further val-only property needs a line
// here and in Init, FillKey and BuildFromKey.
CT_COMMON_has_val_only** CT_font::ValField(std::string_view name) {
  if (name == "name") return &m_pName;
  if (name == "charset") return &m_pCharset;
  if (name == "sz") return &m_pSz;
  if (name == "family") return &m_pFamily;
  if (name == "b") return &m_pB;
  if (name == "u") return &m_pU;
  if (name == "i") return &m_pI;
  if (name == "scheme") return &m_pScheme;
  if (name == "vertAlign") return &m_pVertAlign;
  if (name == "condense") return &m_pCondense;
  if (name == "extend") return &m_pExtend;
  if (name == "outline") return &m_pOutline;
  if (name == "shadow") return &m_pShadow;
  if (name == "strike") return &m_pStrike;
  return nullptr;
}

int32_t CT_font::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    const std::string& name = *c.Name();
    // ValField does not know this name, so without this branch a colour would end up among the
    // generic children and never reach the key.
    if (name == "color") {
      m_pColor = AddTypedChild(&c, std::make_unique<CT_color>(&c, this));
    } else if (CT_COMMON_has_val_only** field = ValField(name)) {
      *field = AddTypedChild(&c, std::make_unique<CT_COMMON_has_val_only>(&c, this));
    } else {
      AddChild(&c, nullptr, -1, 0);
    }
  }))
    return 0;
  FillKey();
  return 1;
}

void CT_font::FillKey() {
  CFontDefine& d = m_FontKey.define;
  if (m_pName) m_FontKey.name = std::string(ValText(m_pName));
  if (m_pCharset) d.charset = LenientInt(ValText(m_pCharset));
  if (m_pSz) d.sz = StyleDouble(ValText(m_pSz));
  if (m_pFamily) d.family = LenientInt(ValText(m_pFamily));
  if (m_pB) d.b = BoolProperty(m_pB);
  if (m_pI) d.i = BoolProperty(m_pI);
  if (m_pCondense) d.condense = BoolProperty(m_pCondense);
  if (m_pExtend) d.extend = BoolProperty(m_pExtend);
  if (m_pOutline) d.outline = BoolProperty(m_pOutline);
  if (m_pShadow) d.shadow = BoolProperty(m_pShadow);
  if (m_pStrike) d.strike = BoolProperty(m_pStrike);
  if (m_pScheme && m_pScheme->GetVal()) d.scheme = ST_FontScheme::GetIndex(*m_pScheme->GetVal());
  // A u child without val means 1, while scheme and vertAlign without val leave their fields
  // untouched.
  if (m_pU) d.u = m_pU->GetVal() ? ST_UnderlineValues::GetIndex(*m_pU->GetVal()) : 1;
  if (m_pVertAlign && m_pVertAlign->GetVal()) {
    d.vertAlign = ST_VerticalAlignRun::GetIndex(*m_pVertAlign->GetVal());
  }
  if (m_pColor) d.color = m_pColor->GetColorKey();
}

// No earlier child of the same name is looked for: a second call appends another one and moves the
// field to it. The font's key is not updated.
CT_COMMON_has_val_only* CT_font::SetValChild(std::string_view name, std::optional<std::string_view> value) {
  CT_COMMON_has_val_only** field = ValField(name);
  if (!field) return nullptr;
  auto child = std::make_unique<CT_COMMON_has_val_only>();
  child->SetParent(this, name);
  // An empty text still creates a val attribute; only a missing value leaves it out.
  if (value) child->SetVal(*value);
  *field = AddTypedChild(nullptr, std::move(child));
  SetModify();
  return *field;
}

int32_t CT_font::BuildFromKey(const CFontKey& key) {
  if (GetChildSlotCount() != 0) return 0;
  m_FontKey = key;
  const CFontDefine& d = m_FontKey.define;
  // An off flag leaves no trace: a b child with val "0" is read as 0, and building from that key
  // writes no b child. A value of 1 becomes a child without val, which BoolProperty reads as 1
  // again.
  auto flag = [this](std::string_view name, int32_t value) {
    if (value > 0) SetValChild(name, std::nullopt);
  };
  // A table index is written by its name; an index the table does not hold
  // writes no child (a child without val would read as something else).
  auto named = [this](std::string_view name, std::optional<std::string_view> text) {
    if (text) SetValChild(name, *text);
  };

  // Each call appends a child, so the order of these statements is the order of the children. The
  // comparison already rejects NaN; isfinite is there for infinity.
  if (d.sz > 0.0 && std::isfinite(d.sz)) SetValChild("sz", dblToBstr(d.sz));
  if (d.color.flags != 0) m_pColor = AddColor(*this, &d.color, "color");
  if (!m_FontKey.name.empty()) SetValChild("name", m_FontKey.name);
  if (d.family > 0) SetValChild("family", IntToText(d.family));
  if (d.charset > 0) SetValChild("charset", IntToText(d.charset));
  if (d.scheme > 0) named("scheme", ST_FontScheme::GetName(d.scheme));
  flag("b", d.b);
  // 1 is written without val because FillKey reads a missing val as 1. A u of -1, from a name
  // outside the table, meets neither condition and writes nothing.
  if (d.u == 1) SetValChild("u", std::nullopt);
  else if (d.u > 1) named("u", ST_UnderlineValues::GetName(d.u));
  flag("i", d.i);
  if (d.vertAlign > 0) named("vertAlign", ST_VerticalAlignRun::GetName(d.vertAlign));
  flag("condense", d.condense);
  flag("extend", d.extend);
  flag("outline", d.outline);
  flag("shadow", d.shadow);
  flag("strike", d.strike);
  // SetValChild marks the font only when it adds something, so this covers a key that yields no
  // children.
  SetModify();
  return 1;
}

}  // namespace Tabulo
