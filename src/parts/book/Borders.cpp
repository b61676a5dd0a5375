/*
 * Turns border elements into plain keys and builds the elements back from such keys. Reading runs
 * bottom up: each side fills its own edge key from its style and colour, then the border copies
 * the keys of the sides it found into one combined key and adds the diagonal flags. Building runs
 * the other way and creates sides, attributes and colours from a key. The side pointers only refer
 * to children handed over to the element's child list.
 */
#include "parts/book/Borders.h"

#include "framework/ElementReading.h"

#include <memory>

#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"

namespace Tabulo {

// --- CT_COMMON_has_BorderStyle --------------------------------------------------------

CT_COMMON_has_BorderStyle::CT_COMMON_has_BorderStyle() { InitMembers(); }

CT_COMMON_has_BorderStyle::CT_COMMON_has_BorderStyle(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_COMMON_has_BorderStyle::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"style", &m_strStyle}})) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    if (*c.Name() == "color") m_pColor = AddTypedChild(&c, std::make_unique<CT_color>(&c, this));
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  // A colour without a line style draws nothing, so it stays out of the key.
  if (m_strStyle) {
    m_EdgeKey.style = ST_BorderStyle::GetIndex(*m_strStyle);
    if (m_pColor) m_EdgeKey.color = m_pColor->GetColorKey();
  }
  return 1;
}

// --- CT_border -----------------------------------------------------------------------

CT_border::CT_border() { Init(); }

CT_border::CT_border(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

void CT_border::Init() {
  m_pBottom = m_pDiagonal = m_pHorizontal = m_pLeft = m_pRight = m_pTop = m_pVertical = nullptr;
  m_nPosition = -1;
  m_BorderKey = CBorderKey();
  InitMembers();
}

// Returns the address of the member for a side, so that callers can assign through it. "left" and
// "start" share one member, as do "right" and "end", which lets the rest of the code ignore which
// spelling was used. An unknown name gives null and edge -1.
CT_COMMON_has_BorderStyle** CT_border::EdgeField(std::string_view name, int32_t* edge) {
  struct Row {
    std::string_view name;
    CT_COMMON_has_BorderStyle* CT_border::*field;
    int32_t edge;
  };
  static constexpr Row kRows[] = {
      {"left", &CT_border::m_pLeft, kBorderEdgeLeft},
      {"start", &CT_border::m_pLeft, kBorderEdgeLeft},
      {"top", &CT_border::m_pTop, kBorderEdgeTop},
      {"right", &CT_border::m_pRight, kBorderEdgeRight},
      {"end", &CT_border::m_pRight, kBorderEdgeRight},
      {"bottom", &CT_border::m_pBottom, kBorderEdgeBottom},
      {"vertical", &CT_border::m_pVertical, kBorderEdgeVertical},
      {"horizontal", &CT_border::m_pHorizontal, kBorderEdgeHorizontal},
      {"diagonal", &CT_border::m_pDiagonal, kBorderEdgeDiagonal},
  };
  for (const Row& row : kRows) {
    if (row.name == name) {
      if (edge) *edge = row.edge;
      return &(this->*row.field);
    }
  }
  if (edge) *edge = -1;
  return nullptr;
}

int32_t CT_border::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"diagonalDown", &m_strDiagonalDown}, {"diagonalUp", &m_strDiagonalUp}}))
    return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    // When a side occurs twice, the member ends up pointing to the later one, and so the key below
    // comes from that one.
    if (CT_COMMON_has_BorderStyle** field = EdgeField(*c.Name(), nullptr)) {
      *field = AddTypedChild(&c, std::make_unique<CT_COMMON_has_BorderStyle>(&c, this));
    } else {
      AddChild(&c, nullptr, -1, 0);
    }
  }))
    return 0;
  // These are copies, taken once all children are read. A missing side keeps the default edge set
  // by Init.
  if (m_pLeft) m_BorderKey.left = m_pLeft->GetEdgeKey();
  if (m_pRight) m_BorderKey.right = m_pRight->GetEdgeKey();
  if (m_pTop) m_BorderKey.top = m_pTop->GetEdgeKey();
  if (m_pBottom) m_BorderKey.bottom = m_pBottom->GetEdgeKey();
  if (m_pDiagonal) m_BorderKey.diagonal = m_pDiagonal->GetEdgeKey();
  if (m_pVertical) m_BorderKey.vertical = m_pVertical->GetEdgeKey();
  if (m_pHorizontal) m_BorderKey.horizontal = m_pHorizontal->GetEdgeKey();
  // xsd:boolean: "0" and "false" leave the flag clear; a text that is not a
  // boolean counts as present.
  if (m_strDiagonalDown && XsdBoolOr(m_strDiagonalDown, true)) m_BorderKey.flags |= kBorderDiagonalDown;
  if (m_strDiagonalUp && XsdBoolOr(m_strDiagonalUp, true)) m_BorderKey.flags |= kBorderDiagonalUp;
  return 1;
}

// Makes one side from an edge key and points the member at it; an unknown name returns null and
// changes nothing. m_BorderKey is not updated here, so the caller has to keep it in step.
CT_COMMON_has_BorderStyle* CT_border::SetSide(std::string_view name, const CBorderDefine& edge) {
  CT_COMMON_has_BorderStyle** field = EdgeField(name, nullptr);
  if (!field) return nullptr;
  auto side = std::make_unique<CT_COMMON_has_BorderStyle>();
  side->SetParent(this, name);
  side->m_EdgeKey = edge;
  std::optional<std::string_view> styleName;
  // With style 0 the side stays an element without style attribute or colour, though its edge key
  // still holds the full edge passed in.
  if (edge.style > 0) styleName = ST_BorderStyle::GetName(edge.style);
  if (styleName) {
    side->m_strStyle = std::string(*styleName);
    side->AddAttribute("style", *styleName, &side->m_strStyle);
    side->m_pColor = AddColor(*side, &side->m_EdgeKey.color, "color");
  }
  *field = AddTypedChild(nullptr, std::move(side));
  SetModify();
  return *field;
}

int32_t CT_border::BuildFromKey(const CBorderKey& key, int32_t strict) {
  // Builds only into an element without children, since SetSide adds a child on each call and
  // would double the sides.
  if (GetChildSlotCount() != 0) return 0;
  // The call order becomes the child order, which the schema fixes as a sequence. These five sides
  // are made even when their style is 0, while vertical and horizontal appear only with a style.
  SetSide(strict ? "start" : "left", key.left);
  SetSide(strict ? "end" : "right", key.right);
  SetSide("top", key.top);
  SetSide("bottom", key.bottom);
  SetSide("diagonal", key.diagonal);
  if (key.flags & kBorderDiagonalDown) {
    // Made in place: GCC 12 at -O3 takes an assignment of a literal to an
    // engaged text for overlapping copies (-Wrestrict).
    m_strDiagonalDown.emplace(1, '1');
    AddAttribute("diagonalDown", *m_strDiagonalDown, &m_strDiagonalDown, 1);
  }
  if (key.flags & kBorderDiagonalUp) {
    m_strDiagonalUp.emplace(1, '1');
    AddAttribute("diagonalUp", *m_strDiagonalUp, &m_strDiagonalUp, 1);
  }
  if (key.vertical.style > 0) SetSide("vertical", key.vertical);
  if (key.horizontal.style > 0) SetSide("horizontal", key.horizontal);
  // Taken whole, so a vertical edge with style 0 but a colour stays in the key although no element
  // was made for it.
  m_BorderKey = key;
  SetModify();
  return 1;
}

}  // namespace Tabulo
