// Defined names: the list element "definedNames" of the workbook part with
// its sorted lookup index, the entries "definedName" (each with its formula
// analysed into a CFormulaAnalysis), and the request record CDefinedNameKey.
//
// The list (the main children) is authoritative and keeps document order,
// new names appended; it is the order of writing. The index holds the same
// names sorted by local sheet number, then by name ignoring the case of
// A-Z. It is in step when it holds as many entries as the list; names
// removed from the list alone leave it behind, and every user that reads it
// first brings it into step (SearchDefinedNameNo with or without a key).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/XlsxBase.h"
#include "model/ModelServices.h"

namespace Tabulo {

// What the book model and the public interface ask for; made with the fields
// it names, CDefinedNameKey{.name = "Total", .formula = "Sheet1!$A$1", .create = 1}.
class CDefinedNameKey {
 public:
  void Init() {
    localSheetId = -1;
    create = 0;
  }

  std::string name{};         // the name looked for or added
  std::string comment{};      // comment of a name that is added
  std::string formula{};      // formula text to set or add; empty: none given
  int32_t localSheetId = -1;  // 0-based sheet index of a local name; -1 global
  int32_t create = 0;         // 0 look up only; else replace the formula or add the name
};

// One "definedName" element; its text is the formula.
class CT_definedName : public CXlsxBase {
 public:
  CT_definedName() = default;
  // Reads the attributes; the list's reader sets the formula text.
  CT_definedName(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strBuiltIn, m_strComment, m_strComplex, m_strCustomMenu, m_strDescription,
      m_strFunction, m_strFunctionGroupId, m_strHelp, m_strHidden, m_strLocalSheetId, m_strName,
      m_strPublishToServer, m_strShortcutKey, m_strStatusBar, m_strVbProcedure,
      m_strWorkbookParameter, m_strXlm;
  int32_t m_nLocalSheet = -1;  // localSheetId as a number; -1 for a global name
  int32_t m_nPosition = -1;    // index in the list while the index is in step
  // The analysis of the text.
  std::unique_ptr<CFormulaAnalysis> m_formula = NewFormulaAnalysis();
};

// The "definedNames" element.
class CT_definedNames : public CXlsxBase {
 public:
  CT_definedNames();  // empty; the caller names it and sets its parent
  CT_definedNames(const CXlsxNode* node, CXlsxBase* parent);
  ~CT_definedNames() override;

  int32_t GetElementData(const CXlsxNode* node) override;
  // Order of two names: by local sheet number, then by name ignoring the
  // case of A-Z; a name without text is empty text, first of its sheet.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;
  // 1 and nothing written unless marked modified; else the generic writer.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Brings the index into step, then finds the name of the key (name and
  // localSheetId): with create and a formula, the found name takes it; not
  // found with create, the name is added. A key without a name is never
  // found nor added: -1. Answers the name's position, or -1.
  int32_t SearchDefinedNameNo(const CDefinedNameKey* key);
  // sheetId >= 0: marks the names that refer to that sheet (before it gets
  // a new name); below 0: rebuilds every text from its control and analyses
  // it again (after the new name is in place). 1.
  int32_t MarkSheet(int32_t sheetId);
  // Empties the index; the names stay in the list.
  void Clear();

  // Before the workbook part is written: rebuilds the text of every name
  // whose formula changed; deletes a name whose reference was deleted; a
  // rebuilt text beginning "#REF!" becomes exactly "#REF!". 1.
  int32_t FlashDefinedNames();
  // count sheets inserted at index: local sheet numbers from index on grow.
  int32_t InsertSheet(int32_t index, int32_t count);
  // The sheet at index deleted: its local names go, later ones move down.
  int32_t DeleteSheet(int32_t index);

  // --- row and column edits (RowColumnEdit.cpp) ---
  // Every name's references on the sheet follow the edit (the six numbers
  // of the adjusters; absolute references move too); each name is marked
  // modified. No name is removed here: a reference whose area went is
  // written "#REF!" when the text is next rebuilt. 1.
  int32_t AdjustRef(int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
                    int32_t rowDelta, int32_t sheetId);

  int32_t GetDefinedNameCount() const { return GetMainChildCount(); }
  CT_definedName* GetDefinedName(int32_t index) const;
  const std::vector<CXlsxBase*>& GetIndex() const { return m_arrIndex; }

 private:
  void Init();
  CXlsxBookData* Book() const;
  void Reindex();

  std::vector<CXlsxBase*> m_arrIndex;  // not owning
};

}  // namespace Tabulo
