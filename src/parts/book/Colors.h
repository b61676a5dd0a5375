// Colour elements of the styles part and the palette lists under "colors".
//
// CT_color serves every colour element of the styles part whatever its name
// ("color" of a font, a border edge or a gradient stop, "fgColor" and
// "bgColor" of a pattern fill, the entries of "mruColors"). It keeps the five
// colour attributes as text, bound to their entries so that a colour read
// from a file is written back exactly as read, and mirrors them in a
// CColorDefine. A colour the library adds is built from a CColorDefine
// (AddColor), which writes its attributes in the order indexed, auto, rgb,
// theme, tint.
//
// The palette lists "indexedColors", "themeColors" (CT_rgbColor entries) and
// "mruColors" (CT_color entries) keep their entries as main children in
// document order and are written back unchanged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

// A floating-point attribute text as the style elements read it: the lenient
// C-runtime read (0.0 when the text is not a number), and 0.0 as well for a
// value that is not finite ("inf", "nan", "1e999"), so that no key ever holds
// an infinity or a NaN.
double StyleDouble(std::string_view text);

// Reading a known attribute of a style element: the member takes the text
// and the entry is bound to it. An empty text is present all the same (an
// empty "val" of an underline is not the same as none), and the writer leaves
// out bound entries whose member is empty, so an empty text is kept in an
// unbound entry and written back as read.
void BindStyleAttribute(CXlsxBase& element, std::string_view name, std::string_view value,
                        std::optional<std::string>& member);

// A known attribute of a style element and the member it is read into.
struct CStyleAttribute {
  std::string_view name;
  std::optional<std::string>* member;
};
// Walks the node's attributes in document order: a known name is read with
// BindStyleAttribute, any other is carried unbound with its text. 1, or 0
// when an attribute cannot be read.
int32_t ReadStyleAttributes(CXlsxBase& element, const CXlsxNode* node, std::initializer_list<CStyleAttribute> known);

class CT_color : public CXlsxBase {
 public:
  // Empty, for colours the library adds: no name, no parent, empty key.
  CT_color();
  // Reads the node at once.
  CT_color(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "auto", "indexed", "rgb", "theme" and "tint" bound,
  // other attributes kept; children are not read. Then ReadAttributes. 1, or
  // 0 when an attribute cannot be fetched (the key then stays empty).
  int32_t GetElementData(const CXlsxNode* node) override;

  // Fills the key from the texts, each only when present and not empty:
  // indexed and theme as lenient integers, auto as xsd:boolean (1 or 0; a
  // text that is not a boolean as a lenient integer), rgb as hexadecimal,
  // tint as a finite double.
  void ReadAttributes();
  // Writes the key into the texts and appends one bound attribute per flag,
  // in the order indexed, auto, rgb ("%08X"), theme, tint ("%.17f"). For a
  // new colour element without attribute entries.
  void SetAttributes();

  const CColorDefine& GetColorKey() const { return m_ColorKey; }
  void SetColorKey(const CColorDefine& key) { m_ColorKey = key; }

  const std::optional<std::string>& GetAuto() const { return m_strAuto; }
  const std::optional<std::string>& GetIndexed() const { return m_strIndexed; }
  const std::optional<std::string>& GetRgb() const { return m_strRgb; }
  const std::optional<std::string>& GetTheme() const { return m_strTheme; }
  const std::optional<std::string>& GetTint() const { return m_strTint; }

 private:
  std::optional<std::string> m_strAuto;
  std::optional<std::string> m_strIndexed;
  std::optional<std::string> m_strRgb;
  std::optional<std::string> m_strTheme;
  std::optional<std::string> m_strTint;
  CColorDefine m_ColorKey;
};

// A new colour element named `name` ("color" when none) built from a copy of
// the key, appended to the parent in a new slot; marks the parent modified.
// Null, and nothing added, without a key.
CT_color* AddColor(CXlsxBase& parent, const CColorDefine* key,
                   std::optional<std::string_view> name = std::nullopt);

// An entry of "indexedColors" or "themeColors".
class CT_rgbColor : public CXlsxBase {
 public:
  CT_rgbColor(const CXlsxNode* node, CXlsxBase* parent);
  // Name from the node; "rgb" bound, other attributes kept; children are not
  // read.
  int32_t GetElementData(const CXlsxNode* node) override;
  const std::optional<std::string>& GetRgb() const { return m_strRgb; }

 private:
  std::optional<std::string> m_strRgb;
};

// "indexedColors": CT_rgbColor entries as main children, any other element
// child as a generic slot. Attributes of the list are not read.
class CT_indexedColors : public CXlsxBase {
 public:
  CT_indexedColors();
  CT_indexedColors(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // The entry at index, or null.
  CT_rgbColor* GetEntry(int32_t index) const;
};

// "themeColors": read and written as an indexed colour list under its own
// name.
class CT_themeColors : public CT_indexedColors {
 public:
  CT_themeColors(const CXlsxNode* node, CXlsxBase* parent);
};

// "mruColors": CT_color entries as main children.
class CT_mruColors : public CXlsxBase {
 public:
  CT_mruColors(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  CT_color* GetEntry(int32_t index) const;
};

// "colors" of the style sheet: the three palette lists as typed children,
// anything else generic. Attributes are not read.
class CT_colors : public CXlsxBase {
 public:
  CT_colors(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_indexedColors* GetIndexedColors() const { return m_pIndexedColors; }
  CT_mruColors* GetMruColors() const { return m_pMruColors; }
  CT_themeColors* GetThemeColors() const { return m_pThemeColors; }

 private:
  void Init();
  // Observing: the child slots own them.
  CT_indexedColors* m_pIndexedColors = nullptr;
  CT_mruColors* m_pMruColors = nullptr;
  CT_themeColors* m_pThemeColors = nullptr;
};

}  // namespace Tabulo
