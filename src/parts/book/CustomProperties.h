// The custom document properties part "docProps/custom.xml": the root
// CT_Properties and its "property" entries, each holding its value as one
// child element whose name gives the type ("vt:lpwstr", "vt:i4" ...).
#pragma once

#include <cstdint>
#include <string>

#include "framework/XlsxBase.h"

namespace Tabulo {

class CT_property : public CXlsxBase {
 public:
  CT_property(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  // A modified property writes its first child with the current type as its
  // name and the current value as its text; otherwise as read.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  std::string m_strFmtid;       // "fmtid"
  std::string m_strPid;         // "pid"
  std::string m_strName;        // "name"
  std::string m_strLinkTarget;  // "linkTarget"
  // Name and text of the first child when its name begins with "vt:";
  // empty otherwise.
  std::string m_strType;
  std::string m_strValue;
};

// The root "Properties"; written only when modified.
class CT_Properties : public CXlsxBase {
 public:
  CT_Properties(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  int32_t GetPropertyCount() const { return GetMainChildCount(); }
  CT_property* GetProperty(int32_t index) const;
};

}  // namespace Tabulo
