// The value record exchanged between the models and a worksheet cell
// (CT_c::SetCellValue / CT_c::GetCellValue), with its type codes.
#pragma once

#include <cstdint>
#include <string>

namespace Tabulo {

// Type codes of CXlsxCellValue::m_nType. Codes 2 to 4 are not used.
enum : int32_t {
  kCellValueEmpty = 1,          // a write changes only the style
  kCellValueInt = 5,            // m_nValue
  kCellValueInt64 = 6,          // m_llValue
  kCellValueDouble = 7,         // m_dValue
  kCellValueString = 8,         // m_strValue, through the shared strings
  kCellValueFormulaNumber = 9,  // m_strValue formula, m_dValue result
  kCellValueFormulaText = 10,   // m_strValue formula, m_strResult result
  kCellValueClear = 11,         // value removed, cell and style kept
  kCellValueDate = 12,          // m_strValue: ISO 8601 text, t "d"
};

class CXlsxCellValue {
 public:
  CXlsxCellValue() { Init(); }
  // The numeric fields to their initial values; the texts are left alone.
  void Init() {
    m_nType = kCellValueEmpty;
    m_dValue = -1.0;
    m_nValue = -1;
    m_llValue = -1;
    m_nXfNo = -1;
    m_bNoResult = 0;
  }

  int32_t m_nType;
  std::string m_strValue;   // string, formula text or date text
  std::string m_strResult;  // a formula's text result; the raw v text of a number read back
  double m_dValue;
  int32_t m_nValue;
  int64_t m_llValue;
  int32_t m_nXfNo;          // style index (an xf of cellXfs); -1 = none given
  int32_t m_bNoResult;      // codes 9 and 10: write no cached result
};

}  // namespace Tabulo
