// Border elements of the styles part.
//
// A "border" record holds up to seven edges ("left", "right", "top",
// "bottom", "diagonal", "vertical", "horizontal"; strict books write "start"
// and "end" for left and right), each a CT_COMMON_has_BorderStyle with a line
// style and a colour, and the two diagonal flags. CT_border fills a
// CBorderKey from them; it can also be built from a key. The key is never
// written back: a border read from a file is written with its attributes and
// edges exactly as read, in the order read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/Colors.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

// One border edge.
class CT_COMMON_has_BorderStyle : public CXlsxBase {
 public:
  // Empty: no name, no parent, edge key all zero.
  CT_COMMON_has_BorderStyle();
  // Reads the node at once.
  CT_COMMON_has_BorderStyle(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "style" bound, other attributes kept; the "color"
  // child typed, other children generic. When "style" is present (an empty
  // text included) the edge key gets its ST_BorderStyle index (-1 for a name
  // the table does not hold) and the colour child's key; without "style" the
  // edge key stays all zero, colour or not. 1, or 0 when an attribute or
  // child cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  const CBorderDefine& GetEdgeKey() const { return m_EdgeKey; }
  void SetEdgeKey(const CBorderDefine& key) { m_EdgeKey = key; }
  const std::optional<std::string>& GetStyle() const { return m_strStyle; }
  CT_color* GetColor() const { return m_pColor; }

 private:
  friend class CT_border;
  std::optional<std::string> m_strStyle;
  CT_color* m_pColor = nullptr;  // observing: its slot owns it
  CBorderDefine m_EdgeKey;
};

class CT_border : public CXlsxBase {
 public:
  // Empty, for building and for probes: no edges, key all zero, position -1.
  CT_border();
  // Reads the node at once.
  CT_border(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "diagonalDown" and "diagonalUp" bound, other
  // attributes ("outline" among them) kept; each edge child typed (when an
  // edge occurs twice, as "left" and "start", the later one feeds the key),
  // other children generic. Then the key: each edge's key into its slot, and
  // a diagonal flag for each diagonal attribute that is present and does not
  // read as xsd:boolean false. 1, or 0 when an attribute or child cannot be
  // fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  // A new edge named `name` with a copy of the definition, appended as the
  // last child slot and kept in the field of its edge ("start" is the left
  // edge, "end" the right one). With a style the table names (greater than
  // 0) it gets the bound "style" attribute and a "color" child built from the
  // definition's colour, even one without flags; otherwise it is an empty
  // element. Marks the border modified. Null for a name that is not an edge.
  CT_COMMON_has_BorderStyle* SetSide(std::string_view name, const CBorderDefine& edge);

  // Builds an empty border from a copy of the key: edges "left" and "right"
  // ("start" and "end" when strict is non-zero), "top", "bottom", "diagonal"
  // always; "vertical" and "horizontal" only with a style greater than 0;
  // then "diagonalDown" and "diagonalUp" with "1" for the flags set. The
  // caller names the border ("border") and sets its parent. 1, or 0 when the
  // border already has children.
  int32_t BuildFromKey(const CBorderKey& key, int32_t strict);

  const CBorderKey& GetBorderKey() const { return m_BorderKey; }
  void SetBorderKey(const CBorderKey& key) { m_BorderKey = key; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  const std::optional<std::string>& GetDiagonalDown() const { return m_strDiagonalDown; }
  const std::optional<std::string>& GetDiagonalUp() const { return m_strDiagonalUp; }
  CT_COMMON_has_BorderStyle* GetBottom() const { return m_pBottom; }
  CT_COMMON_has_BorderStyle* GetDiagonal() const { return m_pDiagonal; }
  CT_COMMON_has_BorderStyle* GetHorizontal() const { return m_pHorizontal; }
  CT_COMMON_has_BorderStyle* GetLeft() const { return m_pLeft; }
  CT_COMMON_has_BorderStyle* GetRight() const { return m_pRight; }
  CT_COMMON_has_BorderStyle* GetTop() const { return m_pTop; }
  CT_COMMON_has_BorderStyle* GetVertical() const { return m_pVertical; }

 private:
  void Init();
  // The field and key edge of an edge element name, or null / -1.
  CT_COMMON_has_BorderStyle** EdgeField(std::string_view name, int32_t* edge);

  std::optional<std::string> m_strDiagonalDown;
  std::optional<std::string> m_strDiagonalUp;
  // Observing: the child slots own the edges.
  CT_COMMON_has_BorderStyle* m_pBottom = nullptr;
  CT_COMMON_has_BorderStyle* m_pDiagonal = nullptr;
  CT_COMMON_has_BorderStyle* m_pHorizontal = nullptr;
  CT_COMMON_has_BorderStyle* m_pLeft = nullptr;
  CT_COMMON_has_BorderStyle* m_pRight = nullptr;
  CT_COMMON_has_BorderStyle* m_pTop = nullptr;
  CT_COMMON_has_BorderStyle* m_pVertical = nullptr;
  int32_t m_nPosition = -1;
  CBorderKey m_BorderKey;
};

}  // namespace Tabulo
