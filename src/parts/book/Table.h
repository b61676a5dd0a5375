// Table parts (root "table"): CT_table with its auto filter and columns.
// A table part is read into a CT_table when the sheet model needs it,
// changed, written back into the same document (every child of the root
// removed, then the tree's writer with no target) and deleted.
#pragma once

#include <cstdint>
#include <string>

#include "framework/XlsxBase.h"

namespace Tabulo {

// "autoFilter"; its children are carried.
class CT_autoFilter : public CXlsxBase {
 public:
  CT_autoFilter(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strRef;  // "ref"
};

// "tableColumn"; its children (column formulas with their text, extension
// lists) are carried.
class CT_tableColumn : public CXlsxBase {
 public:
  CT_tableColumn() = default;  // for a column the sheet model adds
  CT_tableColumn(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strId;    // "id"
  std::string m_strName;  // "name"
};

// "tableColumns": the columns are main children, left to right, written
// after any other child.
class CT_tableColumns : public CXlsxBase {
 public:
  CT_tableColumns(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  int32_t GetColumnCount() const { return GetMainChildCount(); }
  CT_tableColumn* GetColumn(int32_t index) const;

  std::string m_strCount;  // "count"
};

class CT_table : public CXlsxBase {
 public:
  CT_table(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strId;              // "id"
  std::string m_strName;            // "name"
  std::string m_strDisplayName;     // "displayName"
  std::string m_strRef;             // "ref", header and totals rows included
  std::string m_strTotalsRowShown;  // "totalsRowShown"
  // The schema defaults stand here when the attributes are absent; they
  // then have no attribute entry and are not written.
  std::string m_strHeaderRowCount = "1";  // "headerRowCount"
  std::string m_strTotalsRowCount = "0";  // "totalsRowCount"
  CT_autoFilter* m_pAutoFilter = nullptr;      // owned by its slot
  CT_tableColumns* m_pTableColumns = nullptr;  // owned by its slot
};

}  // namespace Tabulo
