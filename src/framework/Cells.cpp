/*
 * Formats a cell position into the object's inline buffer: SetXY rejects out-of-range input,
 * appends the column and row parts, then stores terminator and length together.
 */
#include "framework/Cells.h"

#include "framework/CellAddress.h"

namespace Tabulo {

CCells::CCells() noexcept : m_szText{}, m_nLength(0) {}

CCells::CCells(int32_t x, int32_t y, int32_t RelativFlg) noexcept : m_szText{}, m_nLength(0) {
  SetXY(x, y, RelativFlg);
}

const char* CCells::SetXY(int32_t x, int32_t y, int32_t RelativFlg) noexcept {
  m_nLength = 0;
  m_szText[0] = '\0';
  if (x < -1 || x > kSheetLastColumn || y < -1 || y > kSheetLastRow) return m_szText;

  size_t n = 0;
  if (x >= 0) {
    if ((RelativFlg & kColumnRelative) == 0) m_szText[n++] = '$';
    // Three letters start at 702, after 26 one-letter and 676 two-letter columns; 16383 gives 23,
    // 5 and 3, hence XFD.
    if (x >= 702) m_szText[n++] = static_cast<char>('A' + (x - 702) / 676);
    if (x >= 26) m_szText[n++] = static_cast<char>('A' + ((x / 26) - 1) % 26);
    m_szText[n++] = static_cast<char>('A' + x % 26);
  }
  if (y >= 0) {
    if ((RelativFlg & kRowRelative) == 0) m_szText[n++] = '$';
    // y + 1 has at most 7 digits; written from the end.
    char digits[8];
    size_t d = 0;
    // Adding 1 keeps v above zero at the start, so row 0 still yields the digit 1.
    for (uint32_t v = static_cast<uint32_t>(y) + 1; v != 0; v /= 10) {
      digits[d++] = static_cast<char>('0' + v % 10);
    }
    while (d > 0) m_szText[n++] = digits[--d];
  }
  m_szText[n] = '\0';
  m_nLength = static_cast<uint8_t>(n);
  return m_szText;
}

}  // namespace Tabulo
