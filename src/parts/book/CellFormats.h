// Cell format records of the styles part: "xf" with its "alignment" and
// "protection" children.
//
// The same record fills "cellXfs" (the formats cells point to by their style
// index) and "cellStyleXfs" (the formats of named cell styles). CT_xf keeps
// its thirteen attributes as text, bound so that a record read from a file is
// written back exactly as read, and mirrors them in a CXFKey: the record's
// identity when its list looks for an equal format. A new record is written
// from a key (SetXf).
//
// Boolean attributes (the apply flags, pivotButton, quotePrefix, the
// protection's locked and hidden, the alignment's wrapText, shrinkToFit,
// mergeCell and justifyLastLine) are read as xsd:boolean, so "true" counts
// as on and "0" as off.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

class CT_alignment : public CXlsxBase {
 public:
  // Empty, for building: no name, no parent, key all zero.
  CT_alignment();
  // Reads the node at once.
  CT_alignment(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; the ten known attributes bound, others kept; child
  // elements are not read. Then MakeKey. 1, or 0 when an attribute cannot be
  // fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  // The key from the texts: horizontal and vertical their table index (-1
  // for a name the table does not hold), indent, textRotation, readingOrder
  // and relativeIndent lenient integers, the four flags 1 when present
  // unless the text reads as xsd:boolean false. Absent attributes give 0.
  void MakeKey();
  // The key into the texts: names for table indexes of 1 and more, decimal
  // text for numbers of 1 and more, "1" for flags that are on; every other
  // text empty (not written). The attributes are bound in the order
  // vertical, horizontal, indent, textRotation, wrapText, shrinkToFit,
  // readingOrder, mergeCell, justifyLastLine, relativeIndent; an entry that
  // already exists keeps its place.
  void SetAlignment();
  // Sets the vertical text and binds the "vertical" attribute to it (kept in
  // its place when the entry exists).
  void SetVerticalText(std::string_view text);

  const CAlignmentKey& GetAlignmentKey() const { return m_AlignmentKey; }
  void SetAlignmentKey(const CAlignmentKey& key) { m_AlignmentKey = key; }

  const std::optional<std::string>& GetHorizontal() const { return m_strHorizontal; }
  const std::optional<std::string>& GetIndent() const { return m_strIndent; }
  const std::optional<std::string>& GetJustifyLastLine() const { return m_strJustifyLastLine; }
  const std::optional<std::string>& GetMergeCell() const { return m_strMergeCell; }
  const std::optional<std::string>& GetReadingOrder() const { return m_strReadingOrder; }
  const std::optional<std::string>& GetRelativeIndent() const { return m_strRelativeIndent; }
  const std::optional<std::string>& GetShrinkToFit() const { return m_strShrinkToFit; }
  const std::optional<std::string>& GetTextRotation() const { return m_strTextRotation; }
  const std::optional<std::string>& GetVertical() const { return m_strVertical; }
  const std::optional<std::string>& GetWrapText() const { return m_strWrapText; }

 private:
  std::optional<std::string> m_strHorizontal;
  std::optional<std::string> m_strIndent;
  std::optional<std::string> m_strJustifyLastLine;
  std::optional<std::string> m_strMergeCell;
  std::optional<std::string> m_strReadingOrder;
  std::optional<std::string> m_strRelativeIndent;
  std::optional<std::string> m_strShrinkToFit;
  std::optional<std::string> m_strTextRotation;
  std::optional<std::string> m_strVertical;
  std::optional<std::string> m_strWrapText;
  CAlignmentKey m_AlignmentKey;
};

class CT_protection : public CXlsxBase {
 public:
  CT_protection();
  // Reads the node at once.
  CT_protection(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "hidden" and "locked" bound, others kept; child
  // elements are not read. 1, or 0 when an attribute cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  // Set the text and append the bound attribute (a new element only).
  void SetLocked(std::string_view text);
  void SetHidden(std::string_view text);

  const std::optional<std::string>& GetHidden() const { return m_strHidden; }
  const std::optional<std::string>& GetLocked() const { return m_strLocked; }

 private:
  std::optional<std::string> m_strHidden;
  std::optional<std::string> m_strLocked;
};

class CT_xf : public CXlsxBase {
 public:
  // Empty, for probes and new records: constructed key, no children,
  // position -1.
  CT_xf();
  // Reads the node at once.
  CT_xf(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; the thirteen known attributes bound, others kept;
  // "alignment" and "protection" typed, other children generic. Then
  // MakeKey. 1, or 0 when an attribute or child cannot be fetched (the key
  // then stays in its constructed state).
  int32_t GetElementData(const CXlsxNode* node) override;

  // The key from the texts and children: ids and pivotButton, quotePrefix
  // (0 when absent); an apply bit for each apply attribute that reads as
  // true; the alignment child's key whether or not alignment is applied;
  // with the protection bit and a protection child, the protection key
  // given, locked and hidden from the child's texts when present.
  void MakeKey();
  // A new empty alignment child in the alignment member. With attach set it
  // gets a child slot before the protection child (at the end when there is
  // none) and the xf is marked modified; without, the xf keeps it unplaced.
  CT_alignment* CreateAlignment(int32_t attach);
  // A new protection child written from a protection key: "locked" always,
  // "hidden" when not 0. Appended as the last child slot; marks the xf
  // modified.
  CT_protection* CreateProtection(const CProtectionKey& key);
  // Writes the key of a new, empty xf into its attributes in the order
  // numFmtId, fontId, fillId, borderId, xfId (when 0 or more), the set apply
  // flags as "1" (applyNumberFormat, applyFont, applyFill, applyBorder,
  // applyAlignment, applyProtection), pivotButton and quotePrefix (when not
  // 0); with the alignment bit, the alignment child from the key.
  void SetXf();

  const CXFKey& GetXfKey() const { return m_XfKey; }
  void SetXfKey(const CXFKey& key) { m_XfKey = key; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  CT_alignment* GetAlignment() const { return m_pAlignment; }
  CT_protection* GetProtection() const { return m_pProtection; }

  const std::optional<std::string>& GetApplyAlignment() const { return m_strApplyAlignment; }
  const std::optional<std::string>& GetApplyBorder() const { return m_strApplyBorder; }
  const std::optional<std::string>& GetApplyFill() const { return m_strApplyFill; }
  const std::optional<std::string>& GetApplyFont() const { return m_strApplyFont; }
  const std::optional<std::string>& GetApplyNumberFormat() const { return m_strApplyNumberFormat; }
  const std::optional<std::string>& GetApplyProtection() const { return m_strApplyProtection; }
  const std::optional<std::string>& GetBorderId() const { return m_strBorderId; }
  const std::optional<std::string>& GetFillId() const { return m_strFillId; }
  const std::optional<std::string>& GetFontId() const { return m_strFontId; }
  const std::optional<std::string>& GetNumFmtId() const { return m_strNumFmtId; }
  const std::optional<std::string>& GetPivotButton() const { return m_strPivotButton; }
  const std::optional<std::string>& GetQuotePrefix() const { return m_strQuotePrefix; }
  const std::optional<std::string>& GetXfId() const { return m_strXfId; }

 private:
  std::optional<std::string>* AttributeField(std::string_view name);

  std::optional<std::string> m_strApplyAlignment;
  std::optional<std::string> m_strApplyBorder;
  std::optional<std::string> m_strApplyFill;
  std::optional<std::string> m_strApplyFont;
  std::optional<std::string> m_strApplyNumberFormat;
  std::optional<std::string> m_strApplyProtection;
  std::optional<std::string> m_strBorderId;
  std::optional<std::string> m_strFillId;
  std::optional<std::string> m_strFontId;
  std::optional<std::string> m_strNumFmtId;
  std::optional<std::string> m_strPivotButton;
  std::optional<std::string> m_strQuotePrefix;
  std::optional<std::string> m_strXfId;
  // Observing: the child slots own them (or m_pUnplacedAlignment does).
  CT_alignment* m_pAlignment = nullptr;
  CT_protection* m_pProtection = nullptr;
  std::unique_ptr<CT_alignment> m_pUnplacedAlignment;
  int32_t m_nPosition = -1;
  CXFKey m_XfKey;
};

// The value of a boolean attribute of the style records: absent 0; a text
// that reads as xsd:boolean 1 or 0; any other text its lenient integer.
int32_t StyleBoolValue(const std::optional<std::string>& text);

}  // namespace Tabulo
