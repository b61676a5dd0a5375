// The content types part "[Content_Types].xml": the root CT_Types with its
// "Default" entries (by extension) and "Override" entries (by part name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"

namespace Tabulo {

// One "Default" element.
class CT_Default : public CXlsxBase {
 public:
  CT_Default() = default;
  CT_Default(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strExtension;    // "Extension", without the dot
  std::string m_strContentType;  // "ContentType"
};

// One "Override" element.
class CT_Override : public CXlsxBase {
 public:
  CT_Override() = default;
  CT_Override(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strPartName;     // "PartName", beginning with "/"
  std::string m_strContentType;  // "ContentType"
};

// The root "Types". The "Default" entries (and unrecognised children) are
// child slots in document order, the "Override" entries main children; so a
// written part has every "Default" first. Written only when modified.
class CT_Types : public CXlsxBase {
 public:
  CT_Types(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Declares the content type of a part. When an entry for that part name
  // exists already (part names compared ignoring ASCII case, as package part
  // names are), it takes the content type and is answered; otherwise a new
  // entry is appended after the existing ones. The part is marked modified
  // when anything changed.
  CT_Override* AddOverride(std::string_view partName, std::string_view contentType);
  // AddOverride with "application/vnd.openxmlformats-officedocument" + suffix.
  CT_Override* AddOverrideContentType(std::string_view partName, std::string_view suffix);
  // Declares the content type of an extension. An existing entry for the
  // extension takes the content type (searched exactly when search is
  // non-zero; otherwise, so as never to add a second entry, ignoring ASCII
  // case as package extensions compare); else a new entry goes after the
  // existing ones. Answers the entry set or added.
  CT_Default* AddDefault(std::string_view extension, std::string_view contentType, int32_t search);
  // The first "Override" whose PartName equals the part name exactly; a name
  // without a leading "/" is compared with the PartName after its first
  // character. Its index goes to position when given; null when none.
  CT_Override* FindOverride(std::string_view partName, int32_t* position = nullptr) const;

  int32_t GetOverrideCount() const { return GetMainChildCount(); }
  CT_Override* GetOverride(int32_t index) const;
  int32_t GetDefaultCount() const { return m_tblDefaults.Count(); }
  CT_Default* GetDefault(int32_t index) const;

 private:
  CT_Default* FindDefault(std::string_view extension, bool ignoreCase) const;

  CXlsxDeleteTable m_tblDefaults;  // owns every CT_Default; slots refer to them
};

}  // namespace Tabulo
