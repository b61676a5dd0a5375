// Font elements of the styles part.
//
// A "font" holds its properties as child elements, each with its value in a
// "val" attribute (CT_COMMON_has_val_only), except "color", a colour element.
// CT_font reads its fifteen known children, keeps every other child in its
// place, and fills a CFontKey from them. It can also be built from a key: the
// children are then created in the order sz, color, name, family, charset,
// scheme, b, u, i, vertAlign, condense, extend, outline, shadow, strike.
//
// The key is never written back: a font read from a file is written with its
// children and their texts exactly as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/Colors.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

// A child element whose only known content is its "val" attribute.
class CT_COMMON_has_val_only : public CXlsxBase {
 public:
  // Empty: no name, no parent, no val.
  CT_COMMON_has_val_only();
  // Reads the node at once.
  CT_COMMON_has_val_only(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "val" bound, other attributes kept; children are not
  // read. 1, or 0 when an attribute cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  // The "val" text; none when the element has no "val" attribute (an empty
  // "val" is present and empty).
  const std::optional<std::string>& GetVal() const { return m_strVal; }
  // Gives the element a "val" attribute with this text (a new element only).
  void SetVal(std::string_view value);

 private:
  std::optional<std::string> m_strVal;
};

class CT_font : public CXlsxBase {
 public:
  // Empty, for building: no children, empty key, position -1.
  CT_font();
  // Reads the node at once.
  CT_font(const CXlsxNode* node, CXlsxBase* parent);

  // Reads the children and fills the key (below). Attributes of the font are
  // not read. 1, or 0 when a child cannot be fetched (the children read so
  // far stay; the key is then left empty).
  //
  // The key: name and charset, family (lenient integers) and sz (finite
  // double) from their val; b, i, condense, extend, outline, shadow and
  // strike as xsd:boolean val, on when the child has no val or a val that is
  // not a boolean; scheme and vertAlign the table index of a present val; u 1
  // ("single") without val, else the table index of its val (so "none" reads
  // -1); color the key of the colour child. An absent child leaves its field
  // at the constructor value.
  int32_t GetElementData(const CXlsxNode* node) override;

  // A new property child named `name` with a bound "val" of the given text
  // (no attribute without one), appended as the last child slot and kept in
  // the field of that name; marks the font modified. Null for a name that is
  // not one of the fourteen val-only properties.
  CT_COMMON_has_val_only* SetValChild(std::string_view name, std::optional<std::string_view> value);

  // Builds the children of an empty font from a copy of the key, in the order
  // sz (> 0), color (flags set), name (not empty), family (> 0), charset
  // (> 0), scheme, b, u, i, vertAlign, condense, extend, outline, shadow,
  // strike (each > 0). scheme, u and vertAlign are written by their table
  // name; u 1 is written without val; an index past its table writes no
  // child. The caller names the font ("font") and sets its parent. 1, or 0
  // when the font already has children.
  int32_t BuildFromKey(const CFontKey& key);

  const CFontKey& GetFontKey() const { return m_FontKey; }
  void SetFontKey(const CFontKey& key) { m_FontKey = key; }
  // Index of the font in its list; -1 until the list's find-or-add sets it.
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  CT_COMMON_has_val_only* GetB() const { return m_pB; }
  CT_COMMON_has_val_only* GetCharset() const { return m_pCharset; }
  CT_color* GetColor() const { return m_pColor; }
  CT_COMMON_has_val_only* GetCondense() const { return m_pCondense; }
  CT_COMMON_has_val_only* GetExtend() const { return m_pExtend; }
  CT_COMMON_has_val_only* GetFamily() const { return m_pFamily; }
  CT_COMMON_has_val_only* GetI() const { return m_pI; }
  CT_COMMON_has_val_only* GetNameChild() const { return m_pName; }
  CT_COMMON_has_val_only* GetOutline() const { return m_pOutline; }
  CT_COMMON_has_val_only* GetScheme() const { return m_pScheme; }
  CT_COMMON_has_val_only* GetShadow() const { return m_pShadow; }
  CT_COMMON_has_val_only* GetStrike() const { return m_pStrike; }
  CT_COMMON_has_val_only* GetSz() const { return m_pSz; }
  CT_COMMON_has_val_only* GetU() const { return m_pU; }
  CT_COMMON_has_val_only* GetVertAlign() const { return m_pVertAlign; }

 private:
  void Init();
  // The field that keeps the val-only child of this name, or null.
  CT_COMMON_has_val_only** ValField(std::string_view name);
  void FillKey();

  // Observing: the child slots own the children.
  CT_COMMON_has_val_only* m_pB = nullptr;
  CT_COMMON_has_val_only* m_pCharset = nullptr;
  CT_color* m_pColor = nullptr;
  CT_COMMON_has_val_only* m_pCondense = nullptr;
  CT_COMMON_has_val_only* m_pExtend = nullptr;
  CT_COMMON_has_val_only* m_pFamily = nullptr;
  CT_COMMON_has_val_only* m_pI = nullptr;
  CT_COMMON_has_val_only* m_pName = nullptr;
  CT_COMMON_has_val_only* m_pOutline = nullptr;
  CT_COMMON_has_val_only* m_pScheme = nullptr;
  CT_COMMON_has_val_only* m_pShadow = nullptr;
  CT_COMMON_has_val_only* m_pStrike = nullptr;
  CT_COMMON_has_val_only* m_pSz = nullptr;
  CT_COMMON_has_val_only* m_pU = nullptr;
  CT_COMMON_has_val_only* m_pVertAlign = nullptr;
  int32_t m_nPosition = -1;
  CFontKey m_FontKey;
};

}  // namespace Tabulo
