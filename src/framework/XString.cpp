/*
 * Wide text is converted to UTF-8 and then stored like narrow text, through one resize step that
 * reports a failed allocation as null instead of throwing.
 */
#include "framework/XString.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "framework/TextUtil.h"

namespace Tabulo {

CXString::CXString(std::u16string_view wide) { SetFromWide(wide); }

CXString::CXString(std::string_view text) { SetStr(text); }

void CXString::SetFromWide(std::u16string_view wide) { SetStr(Utf16ToUtf8(wide)); }

size_t CXString::SetStr(std::string_view text) {
  char* data = SetSize(text.size() + 1, false);
  // The size asked for is at least 1, so null here means that the memory was refused.
  if (data == nullptr) {
    Free();
    return 0;
  }
  std::copy(text.begin(), text.end(), data);
  data[text.size()] = '\0';
  return text.size();
}

char* CXString::SetSize(size_t bytes, bool zeroFill) {
  try {
    if (bytes == 0) {
      // Swapping with a temporary releases the capacity, which clear() would keep.
      std::vector<char>().swap(m_data);
      return nullptr;
    }
    if (zeroFill) {
      m_data.assign(bytes, '\0');
    } else {
      m_data.resize(bytes, '\0');
    }
    return m_data.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

const char* CXString::GetData() const {
  static const char kEmpty[1] = {'\0'};
  return m_data.empty() ? kEmpty : m_data.data();
}

}  // namespace Tabulo
