// The calculation chain part ("calcChain"): one entry "c" per formula cell
// of the book, with its cell reference and sheet id, and the sorted index
// through which entries are found by (sheet id, row, column).
//
// Entries are the main children in document order; new ones are appended.
// The writer puts them into index order, with "i" on the first entry of
// each sheet's run only and no "s".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/XlsxBase.h"

namespace Tabulo {

class CT_c;

// One entry "c".
class C2_c : public CXlsxBase {
 public:
  C2_c() = default;
  C2_c(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strA;
  std::string m_strI;
  std::string m_strL;
  std::string m_strR;
  std::string m_strS;
  std::string m_strT;
  int32_t m_nPosition = -1;  // index among the main children when indexed; -1 once deleted
  int32_t m_bDeleted = 0;
  CT_c* m_pCell = nullptr;   // the linked worksheet cell, not owned
  int32_t m_nRow = 0;
  int32_t m_nCol = 0;
  int32_t m_nSheetId = 0;
};

// The root "calcChain".
class CT_calcChain : public CXlsxBase {
 public:
  CT_calcChain() = default;
  CT_calcChain(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  // 1 and nothing written when not modified; else the children of the
  // part's root element replaced by the entries in index order.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // By sheet id, then row, then column.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  // Builds the index when needed (entries without "i" take the sheet id of
  // the nearest earlier entry that has one); then, for sheet id >= 1, finds
  // (linking the cell when one is given), adds or with deleteFlag removes
  // the entry of the cell. Answers the entry's position, or -1 (sheet id
  // below 1, an entry removed, or none to remove).
  int32_t SetCell(int32_t x, int32_t y, int32_t sheetId, int32_t deleteFlag, CT_c* cell);

  bool IsIndexBuilt() const { return m_bIndexBuilt != 0; }
  const std::vector<C2_c*>& Index() const { return m_arrIndex; }
  C2_c* GetEntry(int32_t index) const { return static_cast<C2_c*>(GetMainChild(index)); }

 private:
  void BuildIndex();
  std::vector<C2_c*> m_arrIndex;  // entries not deleted, in Compare order
  int32_t m_bIndexBuilt = 0;
};

}  // namespace Tabulo
