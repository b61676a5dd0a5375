// Reading and writing a cell's value through CXlsxCellValue, with the side
// effects of a write on shared strings, shared formulas and the
// calculation chain; the formula element's link to its parsed form.
#include "parts/sheet/CellValue.h"

#include <bit>
#include <cmath>

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"
#include "parts/sheet/SheetData.h"

namespace Tabulo {

namespace {

// Moves values between a cell and the CXlsxCellValue record, and links a formula element to its
// parsed form. A write first passes AcceptsValue, which can refuse it while the cell is still
// untouched; StoreValue then clears the old content, settles the style and stores the new value.
// Plain numbers and shared string indexes are kept in compact form, while formulas, their results
// and dates become child elements. Clearing also updates shared formulas and the calculation
// chain, and the sheet data is told when a cell gains or loses data.
bool KnownType(int32_t type) {
  switch (type) {
    case kCellValueEmpty:
    case kCellValueInt:
    case kCellValueInt64:
    case kCellValueDouble:
    case kCellValueString:
    case kCellValueFormulaNumber:
    case kCellValueFormulaText:
    case kCellValueClear:
    case kCellValueDate:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- CT_f: parsed form ---------------------------------------------------------------

CT_sheetData* CT_f::GetSheetData() const {
  // A formula whose parent is not a cell has no sheet data; AnalysString then parses it without a
  // sheet or book.
  const auto* cell = dynamic_cast<const CT_c*>(GetParent());
  return cell ? cell->GetSheetData() : nullptr;
}

int32_t CT_f::AnalysString() {
  // The parsed form is made once and reused, so calling this again after SetText refreshes the
  // same object.
  if (!m_pFormula) m_pFormula = NewFormulaAnalysis();
  CT_sheetData* sheetData = GetSheetData();
  CXlsxSheetData* sheet = sheetData ? sheetData->GetSheetModel() : nullptr;
  CXlsxBookData* book = sheetData ? sheetData->GetBook() : nullptr;
  m_pFormula->AnalysString(std::string_view(GetText()), sheet, book);
  // The control's own sheet follows the worksheet's sheet id when the sheet
  // model does not tell it.
  if (sheetData && m_pFormula->m_nSheetId < 0) m_pFormula->m_nSheetId = sheetData->GetSheetId();
  return 1;
}

void CT_f::FlashString() {
  // The reverse of AnalysString: the parsed form works on a copy of the text, which then replaces
  // the element's text. Without a parsed form the text is already current.
  if (!m_pFormula) return;
  std::string text = GetText();
  m_pFormula->FlashString(text);
  SetText(std::move(text));
}

int32_t CT_f::AdjustRef(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount, int32_t rowCount,
                        int32_t columnDelta, int32_t rowDelta, int32_t force, int32_t ignoreSheet) {
  // The formula is parsed on first need. The element's text is not set here; FlashString carries
  // the parsed form back into it.
  if (!m_pFormula) AnalysString();
  return m_pFormula->ShiftAreas(sheetId, x, y, columnCount, rowCount, columnDelta, rowDelta, force, ignoreSheet);
}

int32_t CT_f::MarkSheet(int32_t sheetId) {
  if (!m_pFormula) AnalysString();
  return m_pFormula->MarkSheet(sheetId);
}

// --- CT_c: values ----------------------------------------------------------------------

CT_sheetData* CT_c::GetSheetData() const {
  CT_row* row = GetRow();
  return row ? row->GetSheetData() : nullptr;
}

bool CT_c::HoldsData() const {
  if (HasCompactValue()) return true;  // a compact value is never empty
  // An empty "v" counts as no data, and so does a formula stored without a cached result.
  const CT_v* v = GetV();
  return v && !v->GetText().empty();
}

int32_t CT_c::GetCellValue(CXlsxCellValue* value) const {
  if (!value) return 0;
  value->Init();
  // Set ahead of the type branches, so that even an empty cell reports its style.
  value->m_nXfNo = m_nStyle;
  CT_sheetData* sheetData = nullptr;
  auto sharedString = [&](int32_t index) -> std::string {
    // The sheet data is looked up only when a shared string is really read. A missing book or an
    // unknown index gives an empty text.
    if (!sheetData) sheetData = GetSheetData();
    CXlsxBookData* book = sheetData ? sheetData->GetBook() : nullptr;
    if (!book) return {};
    return book->GetSharedString(index).value_or(std::string());
  };
  // The value text: of a compact value, else of the "v" element (none
  // when there is neither).
  char compact[kCompactValueCapacity];
  // This is only a view, into either the buffer above or the text of the "v" element, so the
  // buffer has to outlive the block that fills it.
  std::string_view v;
  bool hasValue = false;
  if (HasCompactValue()) {
    v = std::string_view(compact, CompactValueChars(compact));
    hasValue = true;
  } else if (const CT_v* pV = GetV()) {
    v = pV->GetText();
    hasValue = true;
  }
  const CT_f* pF = GetF();
  auto formulaText = [&]() -> std::string { return pF ? pF->GetText() : std::string(); };

  // The type is read from its code, so that a cell read with pending
  // attributes keeps them pending.
  if (!hasValue || v.empty()) {
    value->m_nType = kCellValueEmpty;
    value->m_strValue.clear();
    value->m_strResult.clear();
    return 1;
  }
  if (m_nType != kTypeNone) {
    if (m_nType == kTypeS) {
      value->m_nType = kCellValueString;
      value->m_strValue = sharedString(LenientInt(v));
      value->m_strResult.clear();
      return 1;
    }
    // Without a formula element the record still gets the formula text type, with an empty
    // m_strValue and the text in m_strResult.
    if (m_nType == kTypeStr || m_nType == kTypeE) {
      value->m_nType = kCellValueFormulaText;
      value->m_strValue = formulaText();
      value->m_strResult = v;
      return 1;
    }
    if (m_nType == kTypeB) {
      value->m_nType = kCellValueInt;
      value->m_strValue = formulaText();
      value->m_nValue = LenientInt(v);
      value->m_strResult.clear();
      return 1;
    }
    if (m_nType == kTypeInlineStr) {
      value->m_nType = kCellValueString;
      value->m_strValue = v;
      value->m_strResult.clear();
      return 1;
    }
    if (m_nType == kTypeD) {
      value->m_nType = kCellValueDate;
      value->m_strValue = v;
      value->m_strResult.clear();
      return 1;
    }
  }
  // A number, or a formula with its cached number (a shared-formula
  // dependent has an f without text and reads as a plain number).
  if (pF && !pF->GetText().empty()) {
    value->m_nType = kCellValueDouble;
    value->m_strValue = pF->GetText();
    value->m_dValue = LenientDouble(v);
    return 1;
  }
  value->m_strValue.clear();
  value->m_strResult = v;
  // Nine characters hold at most 999999999, which fits an int32_t. "1234567890" has ten and is
  // read as a double, as are "1.5" and "1E5".
  if (Utf16Length(v) <= 9 && v.find_first_of(".Ee") == std::string::npos) {
    value->m_nType = kCellValueInt;
    value->m_nValue = LenientInt(v);
  } else {
    value->m_nType = kCellValueDouble;
    value->m_dValue = LenientDouble(v);
  }
  return 1;
}

CT_v* CT_c::CreateV(int32_t slot) {
  // A cell holds its value either in compact form or in a "v" element, so the compact one goes
  // first.
  DropCompactValue();
  auto v = std::make_unique<CT_v>();
  v->SetParent(this, "v");
  CT_v* raw = v.get();
  // CopyFrom passes a slot to bind the new element to the placeholder already there, which keeps
  // the child order; without one the element is appended and the cell marked modified.
  CXlsxBase* holder = slot >= 0 ? GetChildSlot(slot) : nullptr;
  if (holder) {
    holder->SetBoundElement(std::move(v));
  } else {
    AddChild(nullptr, std::move(v), -1, 0);
    SetModify();
  }
  EditTexts().v = raw;
  return raw;
}

CT_f* CT_c::CreateF(int32_t slot) {
  auto f = std::make_unique<CT_f>();
  f->SetParent(this, "f");
  CT_f* raw = f.get();
  CXlsxBase* holder = slot >= 0 ? GetChildSlot(slot) : nullptr;
  if (holder) {
    holder->SetBoundElement(std::move(f));
  } else {
    AddChild(nullptr, std::move(f), -1, 0);
    SetModify();
  }
  // The slot owns the element; this pointer is only a shortcut to it and must be reset when the
  // slot is removed, as ClearValueIn does.
  EditTexts().f = raw;
  return raw;
}

void CT_c::ClearValue(const CXlsxCellValue* value) {
  CT_sheetData* sheetData = GetSheetData();
  // StoreValue calls ClearValueIn directly instead, since it compares the state before and after
  // the whole write and would otherwise report a loss for a value that is merely replaced.
  const bool hadData = sheetData && HoldsData();
  ClearValueIn(value, sheetData);
  if (hadData && !HoldsData()) sheetData->NoteCellLost(m_nCol, m_nRow, false);
}

void CT_c::ClearValueIn(const CXlsxCellValue* value, CT_sheetData* sheetData) {
  // The empty type is a style-only write, so value, formula and chain entry stay.
  if (!value || value->m_nType == kCellValueEmpty) return;
  const bool had = GetF() != nullptr;
  const bool gets = value->m_nType == kCellValueFormulaNumber || value->m_nType == kCellValueFormulaText;
  // Has to run while the cell still has its "f" element, which the slot removal below takes away.
  if (had && sheetData) {
    if (CXlsxSheetData* sheet = sheetData->GetSheetModel()) sheet->MoveSharedFormula(this, m_nCol, m_nRow, m_nCol, m_nRow);
  }
  DropCompactValue();  // without its element being made
  while (GetChildSlotCount() > 0) RemoveChildSlot(GetChildSlot(GetChildSlotCount() - 1));
  // Both pointers refer to elements of the slots just removed and would dangle.
  if (CTexts* texts = TextsBlock()) {
    texts->v = nullptr;
    texts->f = nullptr;
  }
  // A type left behind would change the meaning of the next value: a 7 written over a shared
  // string would read back as string number 7.
  if (m_nType != kTypeNone) SetT({});
  // The chain changes only when the cell starts or stops being a formula; replacing one formula
  // with another keeps its entry. The flag is 1 to remove and 0 to add.
  if (had != gets && sheetData) {
    if (CXlsxBookData* book = sheetData->GetBook())
      book->SetCalcChainCell(m_nCol, m_nRow, sheetData->GetSheetId(), had ? 1 : 0, this);
  }
}

int32_t CT_c::SetCellValue(const CXlsxCellValue* value) {
  CT_row* row = GetRow();
  return SetCellValueIn(value, row, row ? row->GetSheetData() : nullptr);
}

int32_t CT_c::SetCellValueIn(const CXlsxCellValue* value, CT_row* row, CT_sheetData* sheetData) {
  int32_t sharedIndex = -1;
  if (!AcceptsValue(value, sheetData, sharedIndex)) return 0;
  StoreValue(*value, row, sheetData, sharedIndex);
  return 1;
}

bool CT_c::AcceptsValue(const CXlsxCellValue* value, CT_sheetData* sheetData, int32_t& sharedIndex) {
  sharedIndex = -1;
  if (!value || !KnownType(value->m_nType)) return false;
  const int32_t type = value->m_nType;
  if (type == kCellValueDouble && !std::isfinite(value->m_dValue)) return false;
  // With m_bNoResult set the number is never written, so its value does not matter.
  if (type == kCellValueFormulaNumber && !value->m_bNoResult && !std::isfinite(value->m_dValue)) return false;
  if (type == kCellValueString) {
    CXlsxBookData* book = sheetData ? sheetData->GetBook() : nullptr;
    // A string is stored as an index into the book's shared strings, so it cannot be accepted
    // without a book.
    if (!book) return false;
    sharedIndex = book->GetSharedStringIndex(value->m_strValue);
    if (sharedIndex < 0) return false;
  }
  return true;
}

void CT_c::StoreValue(const CXlsxCellValue& value, CT_row* row, CT_sheetData* sheetData, int32_t sharedIndex) {
  const int32_t type = value.m_nType;
  // Taken before the clearing, for the comparison at the end.
  const bool hadData = HoldsData();

  ClearValueIn(&value, sheetData);

  // Style.
  if (!HasStyleText()) {
    // A cell without its own style takes the record's, else the row's, else the column's. With
    // m_nXfNo -1 and a row "s" of "4" it gets 4 and the column is not asked.
    int32_t candidate = value.m_nXfNo;
    if (candidate < 0 && row && !row->GetS().empty()) candidate = LenientInt(row->GetS());
    if (candidate < 0 && sheetData) {
      if (CXlsxSheetData* sheet = sheetData->GetSheetModel()) candidate = sheet->GetColXfNo(m_nCol);
    }
    if (candidate >= 0) SetStyle(candidate);
  } else if (value.m_nXfNo >= 0) {
    // A cell that has a style changes it only for an explicit index; an empty write with -1
    // removes it.
    SetStyle(value.m_nXfNo);
  } else if (type == kCellValueEmpty && value.m_nXfNo == -1) {
    ClearStyle();
  }

  // Value.
  switch (type) {
    case kCellValueInt:
      // Widening to 64 bits before the cast keeps the sign, so -5 is stored as a 64-bit -5.
      SetCompactValue(kValueInt, std::bit_cast<uint64_t>(static_cast<int64_t>(value.m_nValue)));
      break;
    case kCellValueInt64:
      SetCompactValue(kValueInt, std::bit_cast<uint64_t>(value.m_llValue));
      break;
    case kCellValueDouble:
      SetCompactValue(kValueDouble, std::bit_cast<uint64_t>(value.m_dValue));
      break;
    case kCellValueString:
      SetT("s");
      SetCompactValue(kValueInt, std::bit_cast<uint64_t>(static_cast<int64_t>(sharedIndex)));
      break;
    case kCellValueFormulaNumber:
    case kCellValueFormulaText: {
      // "f" is made before "v" because the schema puts the formula ahead of the value; the text
      // must be set before AnalysString parses it.
      CT_f* f = CreateF();
      f->SetText(value.m_strValue);
      f->AnalysString();
      if (!value.m_bNoResult) {
        CreateV()->SetText(type == kCellValueFormulaNumber ? dblToBstr(value.m_dValue) : value.m_strResult);
      }
      // This type makes GetCellValue return the result as text: a result "12" comes back in
      // m_strResult, not as a number.
      if (type == kCellValueFormulaText) SetT("str");
      break;
    }
    case kCellValueDate:
      SetT("d");
      CreateV()->SetText(value.m_strValue);
      break;
    default:  // 1: no value change; 11: cleared above
      break;
  }
  SetModify();
  // Only a change of state is reported: a number written over a number notifies nothing.
  if (sheetData) {
    const bool hasData = HoldsData();
    if (hadData && !hasData) sheetData->NoteCellLost(m_nCol, m_nRow, false);
    else if (hasData && !hadData) sheetData->NoteCell(m_nCol, m_nRow, true);
  }
}

}  // namespace Tabulo
