/*
 * Builds the object tree of a table part from its XML. The root reads its own attributes, then
 * passes the children it has classes for to constructors that read their subtrees in the same way.
 * Other children go in through AddChild as generic copies. Where ReadKnownAttributes returns
 * anything but 1, GetElementData stops with 0 and leaves the children unread, and the constructors
 * drop that result.
 */
#include "parts/book/Table.h"

#include <memory>

#include "framework/ElementReading.h"

namespace Tabulo {

namespace {

int32_t CarryChildren(CXlsxBase& element, const CXlsxNode* node) {
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { element.AddChild(&child, nullptr, -1, 0); });
}

}  // namespace

CT_autoFilter::CT_autoFilter(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  // A virtual call made in a constructor runs this class's own version, so an override in a class
  // derived from this one would not be reached here.
  GetElementData(node);
}

int32_t CT_autoFilter::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {{"ref", &m_strRef}}) != 1) return 0;
  return CarryChildren(*this, node);
}

CT_tableColumn::CT_tableColumn(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_tableColumn::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {{"id", &m_strId}, {"name", &m_strName}}) != 1) return 0;
  // Generic copies keep the text of leaf children, so "calculatedColumnFormula"
  // and "totalsRowFormula" come back with their formulas.
  return CarryChildren(*this, node);
}

CT_tableColumns::CT_tableColumns(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_tableColumns::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {{"count", &m_strCount}}) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    if (*child.Name() == "tableColumn") {
      InsertMainChild(std::make_unique<CT_tableColumn>(&child, this), -1);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

CT_tableColumn* CT_tableColumns::GetColumn(int32_t index) const {
  // The cast is unchecked. It holds because GetElementData puts only CT_tableColumn objects among
  // the main children, and code that inserts others must keep to that.
  return static_cast<CT_tableColumn*>(GetMainChild(index));
}

CT_table::CT_table(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_table::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node,
                          {{"id", &m_strId},
                           {"name", &m_strName},
                           {"displayName", &m_strDisplayName},
                           {"ref", &m_strRef},
                           {"totalsRowShown", &m_strTotalsRowShown},
                           {"headerRowCount", &m_strHeaderRowCount},
                           {"totalsRowCount", &m_strTotalsRowCount}}) != 1) {
    return 0;
  }
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    // The null test lets the first "autoFilter" take the typed pointer; a second one falls through
    // to AddChild and is kept as a generic copy.
    if (name == "autoFilter" && !m_pAutoFilter) {
      m_pAutoFilter = AddTypedChild(&child, std::make_unique<CT_autoFilter>(&child, this));
    } else if (name == "tableColumns" && !m_pTableColumns) {
      m_pTableColumns = AddTypedChild(&child, std::make_unique<CT_tableColumns>(&child, this));
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

}  // namespace Tabulo
