/*
 * Reads custom document properties and writes changed values back. Each property keeps its value
 * in its first child element, which is copied into a type and a value string on reading. Edits are
 * made to those strings, and they go back into the child only when the property is written and
 * marked modified.
 */
#include "parts/book/CustomProperties.h"

#include <memory>

#include "framework/ElementReading.h"

namespace Tabulo {

CT_property::CT_property(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_property::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node,
                          {{"fmtid", &m_strFmtid},
                           {"pid", &m_strPid},
                           {"name", &m_strName},
                           {"linkTarget", &m_strLinkTarget}}) != 1) {
    return 0;
  }
  int32_t result = ForEachChildElement(node, 1, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
  if (GetChildSlotCount() > 0) {
    const CXlsxBase* first = GetSlotElement(0);
    // A prefix test: a first child vt:i4 with the text 42 gives the type "vt:i4" and the value
    // "42". Later children are not looked at.
    if (first->GetName().rfind("vt:", 0) == 0) {
      m_strType = first->GetName();
      m_strValue = first->GetText();
    }
  }
  return result;
}

int32_t CT_property::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // Changing m_strType or m_strValue is not enough, as the caller must also mark the property
  // modified. A property without children gets no value element here.
  if (IsModified() && GetChildSlotCount() > 0 && !m_strType.empty()) {
    CXlsxBase* first = GetSlotElement(0);
    // The value element is created from the slot's name when the generic
    // writer below reaches it. A property whose first child is no "vt:"
    // value keeps it as read rather than getting a nameless element.
    first->SetName(m_strType);
    first->SetText(m_strValue);
  }
  return CXlsxBase::SetElementData(param, target);
}

CT_Properties::CT_Properties(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Properties::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    if (*child.Name() == "property") {
      // GetProperty relies on this being the only type inserted as a main child, since it casts
      // without a check.
      InsertMainChild(std::make_unique<CT_property>(&child, this), -1);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

int32_t CT_Properties::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  return SetRootElementData(param, target);
}

CT_property* CT_Properties::GetProperty(int32_t index) const {
  return static_cast<CT_property*>(GetMainChild(index));
}

}  // namespace Tabulo
