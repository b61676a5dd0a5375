/*
 * Keeps the workbook's defined names, finds or adds them by sheet and name, and adjusts them when
 * sheets come or go. The names live in file order as main children, and m_arrIndex points to the
 * same objects sorted by Compare, with m_nPosition leading from there back to the list. The index
 * is built on the first search and rebuilt when the two sizes differ. Formulas and sheet scopes
 * are updated separately: MarkSheet and FlashDefinedNames handle formulas, InsertSheet and
 * DeleteSheet the scopes.
 */
#include "parts/book/DefinedNames.h"

#include <memory>

#include "framework/TextUtil.h"
#include "framework/ElementReading.h"
#include "parts/book/Workbook.h"

namespace Tabulo {

// --- CT_definedName ------------------------------------------------------------

CT_definedName::CT_definedName(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_definedName::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  int32_t result = ReadKnownAttributes(*this, node,
                                       {{"builtIn", &m_strBuiltIn},
                                        {"comment", &m_strComment},
                                        {"complex", &m_strComplex},
                                        {"customMenu", &m_strCustomMenu},
                                        {"description", &m_strDescription},
                                        {"function", &m_strFunction},
                                        {"functionGroupId", &m_strFunctionGroupId},
                                        {"help", &m_strHelp},
                                        {"hidden", &m_strHidden},
                                        {"localSheetId", &m_strLocalSheetId},
                                        {"name", &m_strName},
                                        {"publishToServer", &m_strPublishToServer},
                                        {"shortcutKey", &m_strShortcutKey},
                                        {"statusBar", &m_strStatusBar},
                                        {"vbProcedure", &m_strVbProcedure},
                                        {"workbookParameter", &m_strWorkbookParameter},
                                        {"xlm", &m_strXlm}});
  if (!m_strLocalSheetId.empty()) {
    // Leading digits only; a sign would make a global name local to nothing.
    const char c = m_strLocalSheetId[0];
    // "2" gives 2, while "-1" gives 0. Without the attribute the member keeps its initial value.
    m_nLocalSheet = (c >= '0' && c <= '9') ? LenientInt(m_strLocalSheetId) : 0;
  }
  return result;
}

// --- CT_definedNames -------------------------------------------------------------

CT_definedNames::CT_definedNames() { Init(); }

CT_definedNames::CT_definedNames(const CXlsxNode* node, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  GetElementData(node);
}

CT_definedNames::~CT_definedNames() { m_arrIndex.clear(); }

void CT_definedNames::Init() {
  InitMembers();
  SetWriteFlags(kWriteOmitWhenEmpty);
}

int32_t CT_definedNames::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  return ForEachChildElement(node, 1, [&](const CXlsxNode& child) {
    if (*child.Name() == "definedName") {
      auto name = std::make_unique<CT_definedName>(&child, this);
      // The text is the formula, which the element's own read does not fetch. AnalysString is not
      // called here; MarkSheet with a negative id calls it for each name.
      if (child.Text()) name->SetText(*child.Text());
      InsertMainChild(std::move(name), -1);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

// Orders by sheet first, then by name ignoring case, so "TOTAL" finds "Total" on the same sheet,
// while equal names on different sheets stay distinct. Names with a negative sheet number, which
// belong to no sheet, come first.
int32_t CT_definedNames::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* e = static_cast<const CT_definedName*>(entry);
  const auto* k = static_cast<const CT_definedName*>(key);
  // A name without text compares as empty text: first among the names of its
  // sheet, so that it keeps the order of the index total.
  const int64_t d = static_cast<int64_t>(e->m_nLocalSheet) - k->m_nLocalSheet;
  if (d != 0) return d < 0 ? -1 : 1;
  return CompareIgnoreAsciiCase(e->m_strName, k->m_strName);
}

int32_t CT_definedNames::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // Nothing is written for an unmodified list, and the call still reports success.
  if (!IsModified()) return 1;
  return CXlsxBase::SetElementData(param, target);
}

CT_definedName* CT_definedNames::GetDefinedName(int32_t index) const {
  return static_cast<CT_definedName*>(GetMainChild(index));
}

// Null when the parent is not a CT_workbook; the formula parser is then handed a null book.
CXlsxBookData* CT_definedNames::Book() const {
  auto* workbook = dynamic_cast<CT_workbook*>(GetParent());
  return workbook ? workbook->m_pBook : nullptr;
}

// Drops only the index, not the names. The next search finds the sizes unequal and rebuilds it.
void CT_definedNames::Clear() { m_arrIndex.clear(); }

void CT_definedNames::Reindex() {
  m_arrIndex.clear();
  for (int32_t i = 0; i < GetDefinedNameCount(); ++i) {
    CT_definedName* name = GetDefinedName(i);
    // The position must match the place in the list, since a search returns it to the caller as
    // the index for GetDefinedName.
    name->m_nPosition = i;
    InsertMainChildSorted(name, m_arrIndex);
  }
}

int32_t CT_definedNames::SearchDefinedNameNo(const CDefinedNameKey* key) {
  // After loading five names the index is still empty, so 0 against 5 triggers the rebuild. Only
  // counts are compared: code that changes a name or its sheet in place must keep the sorted order
  // itself. This runs before the key is checked, so a null key can be used just to refresh the
  // index.
  if (m_arrIndex.size() != MainChildren().size()) Reindex();
  // A key without a name is never found (nameless entries are not
  // addressable) and never added.
  if (!key || key->name.empty()) return -1;

  // Only the two fields that Compare reads need filling in.
  CT_definedName probe;
  probe.m_strName = key->name;
  probe.m_nLocalSheet = key->localSheetId;
  const int32_t found = SearchMainChild(&probe, 0, m_arrIndex);
  if (found >= 0) {
    // found counts places in the sorted index, not in the list, so the result has to go through
    // m_nPosition.
    auto* name = static_cast<CT_definedName*>(m_arrIndex[static_cast<size_t>(found)]);
    // An existing name gets a new formula only when create is set and the formula is not empty.
    // Its comment stays as it is.
    if (key->create != 0 && !key->formula.empty()) {
      CT_definedName* entry = GetDefinedName(name->m_nPosition);
      entry->SetText(key->formula);
      entry->m_formula->AnalysString(entry->GetText(), nullptr, Book());
      entry->SetModify();
      SetModify();
    }
    return name->m_nPosition;
  }
  if (key->create == 0) return -1;

  auto entry = std::make_unique<CT_definedName>();
  entry->SetParent(this, "definedName");
  entry->m_strName = key->name;
  entry->m_strComment = key->comment;
  entry->SetText(key->formula);
  entry->AddAttribute("name", entry->m_strName, &entry->m_strName, 0, -1);
  entry->AddAttribute("comment", entry->m_strComment, &entry->m_strComment, 0, -1);
  // A negative sheet number means a name for the whole workbook, which gets no localSheetId
  // attribute.
  if (key->localSheetId >= 0) {
    entry->m_nLocalSheet = key->localSheetId;
    entry->m_strLocalSheetId = IntToText(key->localSheetId);
    entry->AddAttribute("localSheetId", entry->m_strLocalSheetId, &entry->m_strLocalSheetId, 0, -1);
  }
  entry->m_formula->AnalysString(entry->GetText(), nullptr, Book());
  // Taken before the insertion, when the count equals the index the new name will get: with five
  // names present it is 5.
  const int32_t position = GetDefinedNameCount();
  entry->m_nPosition = position;
  CT_definedName* raw = entry.get();
  SetModify();
  InsertMainChild(std::move(entry), -1);
  // Adding to the index as well keeps both sizes equal, which saves a rebuild on the next search.
  InsertMainChildSorted(raw, m_arrIndex);
  return position;
}

// Works in two ways. An id of 0 or more passes the sheet to each formula and marks the names whose
// formula has changed; their text stays old until FlashDefinedNames runs. A negative id writes
// each formula out to its text and parses it again, without marking anything modified.
int32_t CT_definedNames::MarkSheet(int32_t sheetId) {
  CXlsxBookData* book = Book();
  for (int32_t i = 0; i < GetDefinedNameCount(); ++i) {
    CT_definedName* name = GetDefinedName(i);
    if (sheetId >= 0) {
      name->m_formula->MarkSheet(sheetId);
      if (name->m_formula->m_bChanged) name->SetModify();
    } else {
      std::string text = name->GetText();
      name->m_formula->FlashString(text);
      name->SetText(std::move(text));
      name->m_formula->AnalysString(name->GetText(), nullptr, book);
    }
  }
  return 1;
}

int32_t CT_definedNames::FlashDefinedNames() {
  CXlsxBookData* book = Book();
  for (int32_t i = 0; i < GetDefinedNameCount();) {
    CT_definedName* name = GetDefinedName(i);
    if (!name->m_formula->m_bChanged) {
      ++i;
      continue;
    }
    if (name->m_formula->m_bDeleted) {
      // Out of the list only; the index is brought into step by its next user.
      DeleteMainChildren(i, 1);
      SetModify();
      // i is not advanced, because the next name has moved into this place.
      continue;
    }
    std::string text = name->GetText();
    name->m_formula->FlashString(text);
    // A reference that has lost its sheet is cut down to the bare error: "#REF!$A$1" becomes
    // "#REF!".
    if (text.rfind("#REF!", 0) == 0) text = "#REF!";
    name->SetText(std::move(text));
    // Parsed again so that the formula object agrees with the text just stored.
    name->m_formula->AnalysString(name->GetText(), nullptr, book);
    name->SetModify();
    ++i;
  }
  return 1;
}

int32_t CT_definedNames::InsertSheet(int32_t index, int32_t count) {
  for (int32_t i = 0; i < GetDefinedNameCount(); ++i) {
    CT_definedName* name = GetDefinedName(i);
    // Inserting one sheet at index 2 turns local sheets 1, 2 and 3 into 1, 3 and 4. Workbook-wide
    // names are skipped. With a positive count the shift keeps the names in the same relative
    // order, so the sorted index needs no change.
    if (name->m_nLocalSheet < 0 || name->m_nLocalSheet < index) continue;
    name->m_nLocalSheet += count;
    name->m_strLocalSheetId = IntToText(name->m_nLocalSheet);
    name->AddAttribute("localSheetId", name->m_strLocalSheetId, &name->m_strLocalSheetId, 1, -1);
    name->SetModify();
  }
  return 1;
}

int32_t CT_definedNames::DeleteSheet(int32_t index) {
  // The null key makes the search rebuild the index and return. The positions adjusted below must
  // be current before the first removal.
  if (m_arrIndex.size() != MainChildren().size()) SearchDefinedNameNo(nullptr);
  for (int32_t i = 0; i < GetDefinedNameCount();) {
    CT_definedName* name = GetDefinedName(i);
    if (name->m_nLocalSheet == index) {
      // The pointer has to leave the index before DeleteMainChildren removes the name, and the
      // loop still reads the name's position. Removing position 1 of four moves positions 2 and 3
      // down to 1 and 2.
      for (auto it = m_arrIndex.begin(); it != m_arrIndex.end();) {
        if (*it == name) {
          it = m_arrIndex.erase(it);
          continue;
        }
        auto* other = static_cast<CT_definedName*>(*it);
        if (other->m_nPosition >= name->m_nPosition) --other->m_nPosition;
        ++it;
      }
      SetModify();
      DeleteMainChildren(i, 1);
      continue;
    }
    // Deleting sheet 1 drops its own names and turns sheet 2 into 1, while names on sheet 0 and
    // workbook-wide names stay as they are. Formulas are not touched here.
    if (name->m_nLocalSheet > index) {
      --name->m_nLocalSheet;
      name->m_strLocalSheetId = IntToText(name->m_nLocalSheet);
      name->AddAttribute("localSheetId", name->m_strLocalSheetId, &name->m_strLocalSheetId, 1, -1);
      name->SetModify();
    }
    ++i;
  }
  return 1;
}

}  // namespace Tabulo
