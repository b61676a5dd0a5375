// The A1 text of one cell position, as the formula code and the row and cell
// writers need it: column letters and the 1-based row, each with or without
// a "$", held in a small inline buffer (at most 12 characters, as in
// $XFD$1048576).
#pragma once

#include <cstdint>
#include <string_view>

namespace Tabulo {

class CCells {
 public:
  // The empty text.
  CCells() noexcept;
  // Builds the text through SetXY.
  CCells(int32_t x, int32_t y, int32_t RelativFlg) noexcept;

  // Sets and answers the A1 text of 0-based column x and row y. Bit value 2
  // of RelativFlg leaves out the "$" before the column, bit value 1 the one
  // before the row. -1 leaves that part out ((-1, 4, 0) gives "$5",
  // (2, -1, 3) gives "C"); a column outside -1..16383 or a row outside
  // -1..1048575 gives the empty text. The pointer stays valid until the next
  // call on this object.
  const char* SetXY(int32_t x, int32_t y, int32_t RelativFlg) noexcept;

  const char* GetText() const noexcept { return m_szText; }
  std::string_view Text() const noexcept { return std::string_view(m_szText, m_nLength); }

 private:
  // The text lives in the object itself (no pointer to it), so a copy of a
  // CCells holds its own valid text.
  char m_szText[13];
  uint8_t m_nLength;
};

}  // namespace Tabulo
