// Fill elements of the styles part.
//
// A "fill" holds one kind of fill: a "patternFill" (pattern type with
// foreground and background colours), a "gradientFill" (type, position or
// angle, and "stop" children with a colour each) or an "imageFill" (image id
// and texture). CT_fill fills a CFillKey from them (gradient stops do not
// enter the key) and can be built from a key. The key is never written back:
// a fill read from a file is written exactly as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/Colors.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

class CT_patternFill : public CXlsxBase {
 public:
  CT_patternFill();
  CT_patternFill(const CXlsxNode* node, CXlsxBase* parent);
  // Name from the node; "patternType" bound, other attributes kept;
  // "fgColor" and "bgColor" typed, other children generic.
  int32_t GetElementData(const CXlsxNode* node) override;

  const std::optional<std::string>& GetPatternType() const { return m_strPatternType; }
  CT_color* GetBgColor() const { return m_pBgColor; }
  CT_color* GetFgColor() const { return m_pFgColor; }

 private:
  friend class CT_fill;
  void Init();
  std::optional<std::string> m_strPatternType;
  CT_color* m_pBgColor = nullptr;  // observing: the slots own the colours
  CT_color* m_pFgColor = nullptr;
};

// A gradient stop: "position", and its "color" children as main children.
class CT_stop : public CXlsxBase {
 public:
  CT_stop(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  const std::optional<std::string>& GetPosition() const { return m_strPosition; }

 private:
  std::optional<std::string> m_strPosition;
};

// A gradient: "type", "left", "right", "top", "bottom", "degree", and its
// "stop" children as main children.
class CT_gradientFill : public CXlsxBase {
 public:
  CT_gradientFill();
  CT_gradientFill(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  const std::optional<std::string>& GetType() const { return m_strType; }
  const std::optional<std::string>& GetLeft() const { return m_strLeft; }
  const std::optional<std::string>& GetRight() const { return m_strRight; }
  const std::optional<std::string>& GetTop() const { return m_strTop; }
  const std::optional<std::string>& GetBottom() const { return m_strBottom; }
  const std::optional<std::string>& GetDegree() const { return m_strDegree; }
  CT_stop* GetStop(int32_t index) const;

 private:
  friend class CT_fill;
  std::optional<std::string> m_strBottom;
  std::optional<std::string> m_strDegree;
  std::optional<std::string> m_strLeft;
  std::optional<std::string> m_strRight;
  std::optional<std::string> m_strTop;
  std::optional<std::string> m_strType;
};

class CT_imageFill : public CXlsxBase {
 public:
  CT_imageFill();
  CT_imageFill(const CXlsxNode* node, CXlsxBase* parent);
  // Name from the node; "imageId" and "texture" bound, other attributes
  // kept; children are not read.
  int32_t GetElementData(const CXlsxNode* node) override;

  const std::optional<std::string>& GetImageId() const { return m_strImageId; }
  const std::optional<std::string>& GetTexture() const { return m_strTexture; }

 private:
  friend class CT_fill;
  std::optional<std::string> m_strImageId;
  std::optional<std::string> m_strTexture;
};

class CT_fill : public CXlsxBase {
 public:
  // Empty, for building and for probes: no children, key all zero,
  // position -1.
  CT_fill();
  // Reads the node at once.
  CT_fill(const CXlsxNode* node, CXlsxBase* parent);

  // Reads the kind children (others generic; attributes of the fill are not
  // read), then the key: patternType (table index of a present text, -1 for
  // a name the table does not hold) and the pattern colours; imageId and
  // texture (lenient integers of present texts); gradientType (table index)
  // and left, right, top, bottom, degree (finite doubles of present texts).
  // 1, or 0 when a child cannot be fetched (the key then stays empty).
  int32_t GetElementData(const CXlsxNode* node) override;

  // Builds the kind children of an empty fill from a copy of the key: a
  // pattern fill when patternType is greater than 0 or a pattern colour is
  // given, a gradient fill when gradientType is greater than 0, an image fill
  // when imageId is greater than 0, in this order. The caller names the fill
  // ("fill") and sets its parent. 1, or 0 when the fill already has children.
  int32_t BuildFromKey(const CFillKey& key);

  // "patternFill" with the bound "patternType" (the table's name, when the
  // index is one the table names) and the colours "fgColor" and "bgColor"
  // that have flags, appended as the last child slot; marks the fill
  // modified.
  CT_patternFill* CreatePatternFill(const CFillKey& key);
  // "gradientFill" with the bound attributes "type", "left", "right", "top",
  // "bottom" (each "%.9f") and "degree" (only when not 0), in this order; no
  // stops. Appended as the last child slot; marks the fill modified.
  CT_gradientFill* CreateGradientFill(const CFillKey& key);
  // "imageFill" with "imageId" (when greater than 0) and "texture" (when not
  // 0). Appended as the last child slot; marks the fill modified.
  CT_imageFill* CreateImageFill(const CFillKey& key);

  const CFillKey& GetFillKey() const { return m_FillKey; }
  void SetFillKey(const CFillKey& key) { m_FillKey = key; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  CT_gradientFill* GetGradientFill() const { return m_pGradientFill; }
  CT_imageFill* GetImageFill() const { return m_pImageFill; }
  CT_patternFill* GetPatternFill() const { return m_pPatternFill; }

 private:
  void Init();
  void FillKey();

  // Observing: the child slots own them.
  CT_gradientFill* m_pGradientFill = nullptr;
  CT_imageFill* m_pImageFill = nullptr;
  CT_patternFill* m_pPatternFill = nullptr;
  int32_t m_nPosition = -1;
  CFillKey m_FillKey;
};

}  // namespace Tabulo
