// A counted byte buffer: holds a NUL-terminated text (size = length + 1) or
// any run of bytes. Used to hand names to C libraries that want a char
// pointer and a size. Text is UTF-8; wide (UTF-16) input is converted, with
// unpaired surrogates becoming U+FFFD.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Tabulo {

class CXString {
 public:
  CXString() = default;
  // SetFromWide of the text.
  explicit CXString(std::u16string_view wide);
  // SetStr of the text.
  explicit CXString(std::string_view text);

  // Stores the UTF-8 form of the text with a terminating NUL.
  void SetFromWide(std::u16string_view wide);

  // Stores the text followed by a NUL (size = length + 1) and answers the
  // length; when the memory cannot be had the buffer is left empty and 0 is
  // answered.
  size_t SetStr(std::string_view text);

  // Resizes the buffer to `bytes`. With zeroFill every byte becomes 0;
  // otherwise the first min(old, new) bytes are kept and any new ones are 0.
  // Answers the writable bytes, or null when none are held (0 bytes, or the
  // memory cannot be had, which leaves the buffer as it was).
  char* SetSize(size_t bytes, bool zeroFill);

  // The bytes, or a shared empty NUL-terminated text while none are held:
  // never null.
  const char* GetData() const;
  size_t GetSize() const { return m_data.size(); }

  void Free() { SetSize(0, false); }

 private:
  std::vector<char> m_data;
};

}  // namespace Tabulo
