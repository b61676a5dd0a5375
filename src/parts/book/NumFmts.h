// Records of four lists of the styles part: custom number formats
// ("numFmt"), named cell styles ("cellStyle"), differential formats ("dxf")
// and table styles ("tableStyle").
//
// Number formats and cell styles carry a key that their lists compare and
// that new records are written from; a record read from a file is written
// back exactly as read. Differential formats and table styles are read and
// written back, never searched or added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

class CT_alignment;
class CT_border;
class CT_fill;
class CT_font;
class CT_protection;

class CT_numFmt : public CXlsxBase {
 public:
  // Empty, for probes and new records: key id 0 without code, id -1,
  // position -1.
  CT_numFmt();
  // Reads the node at once.
  CT_numFmt(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "formatCode" and "numFmtId" bound, others kept;
  // child elements are not read. id and the key's id: the lenient integer of
  // numFmtId (0 when absent); the key's code: the formatCode text. 1, or 0
  // when an attribute cannot be fetched (the key is then not built).
  int32_t GetElementData(const CXlsxNode* node) override;

  // Writes a new, empty record: bound "numFmtId" (decimal text of the id)
  // and "formatCode", in this order; the key and id follow.
  void SetNumFmt(int32_t id, std::string_view formatCode);

  const CNumFmtKey& GetNumFmtKey() const { return m_NumFmtKey; }
  void SetNumFmtKey(const CNumFmtKey& key) { m_NumFmtKey = key; }
  int32_t GetId() const { return m_nId; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  const std::optional<std::string>& GetFormatCode() const { return m_strFormatCode; }
  const std::optional<std::string>& GetNumFmtIdText() const { return m_strNumFmtId; }

 private:
  std::optional<std::string> m_strFormatCode;
  std::optional<std::string> m_strNumFmtId;
  CNumFmtKey m_NumFmtKey;
  int32_t m_nId = -1;
  int32_t m_nPosition = -1;
};

class CT_cellStyle : public CXlsxBase {
 public:
  // Empty: key without name, its numbers -1; xfId value 0; position -1.
  CT_cellStyle();
  // Reads the node at once.
  CT_cellStyle(const CXlsxNode* node, CXlsxBase* parent);

  // Name from the node; "hidden", "iLevel", "name", "xfId", "builtinId"
  // bound, others kept; child elements generic. The key: name, xfId (0 when
  // absent), builtinId and iLevel as lenient integers and hidden as
  // xsd:boolean when present (-1 when absent). 1, or 0 when an attribute or
  // child cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  // Writes a new, empty record from the key with the given xfId: "name",
  // "xfId", then "builtinId", "hidden", "iLevel" each when the key's value is
  // 0 or more. The record's key takes the key with that xfId.
  void SetCellStyle(const CCellStyleKey& key, int32_t xfId);

  const CCellStyleKey& GetCellStyleKey() const { return m_CellStyleKey; }
  void SetCellStyleKey(const CCellStyleKey& key) { m_CellStyleKey = key; }
  int32_t GetXfIdValue() const { return m_nXfId; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

  const std::optional<std::string>& GetBuiltinId() const { return m_strBuiltinId; }
  const std::optional<std::string>& GetHidden() const { return m_strHidden; }
  const std::optional<std::string>& GetILevel() const { return m_strILevel; }
  const std::optional<std::string>& GetStyleName() const { return m_strName; }
  const std::optional<std::string>& GetXfId() const { return m_strXfId; }

 private:
  std::optional<std::string> m_strHidden;
  std::optional<std::string> m_strILevel;
  std::optional<std::string> m_strName;
  std::optional<std::string> m_strXfId;
  std::optional<std::string> m_strBuiltinId;
  int32_t m_nPosition = -1;
  int32_t m_nXfId = 0;
  CCellStyleKey m_CellStyleKey;
};

// A differential format: up to six typed children read by their own
// classes; anything else generic. The element's attributes are not read.
class CT_dxf : public CXlsxBase {
 public:
  CT_dxf(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  CT_alignment* GetAlignment() const { return m_pAlignment; }
  CT_border* GetBorder() const { return m_pBorder; }
  CT_fill* GetFill() const { return m_pFill; }
  CT_font* GetFont() const { return m_pFont; }
  CT_numFmt* GetNumFmt() const { return m_pNumFmt; }
  CT_protection* GetProtection() const { return m_pProtection; }

 private:
  // Observing: the child slots own them.
  CT_alignment* m_pAlignment = nullptr;
  CT_border* m_pBorder = nullptr;
  CT_fill* m_pFill = nullptr;
  CT_font* m_pFont = nullptr;
  CT_numFmt* m_pNumFmt = nullptr;
  CT_protection* m_pProtection = nullptr;
};

// A table style: "dxfId", "size" and "type" bound, other attributes kept,
// children generic.
class CT_tableStyle : public CXlsxBase {
 public:
  CT_tableStyle(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  const std::optional<std::string>& GetDxfId() const { return m_strDxfId; }
  const std::optional<std::string>& GetSize() const { return m_strSize; }
  const std::optional<std::string>& GetType() const { return m_strType; }
  int32_t GetPosition() const { return m_nPosition; }
  void SetPosition(int32_t position) { m_nPosition = position; }

 private:
  std::optional<std::string> m_strDxfId;
  std::optional<std::string> m_strSize;
  std::optional<std::string> m_strType;
  int32_t m_nPosition = -1;
};

}  // namespace Tabulo
