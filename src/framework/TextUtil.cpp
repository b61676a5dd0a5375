/*
 * Converts between UTF-8 and UTF-16 and between numbers and text, without depending on the locale.
 * The UTF conversions go through DecodeUtf8 and AppendUtf8, which put U+FFFD in place of malformed
 * input instead of failing. Numbers are read in two ways: the Lenient functions skip leading
 * blanks, stop at the first unsuitable character and give 0 when nothing was read, while the Parse
 * functions need the whole text to be a number and report failure. Numbers are written with
 * std::to_chars, where DoubleToChars tries a layout of the shortest digits before a 15-digit one.
 * No state is kept between calls.
 */
#include "framework/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace Tabulo {

// Needs pos < s.size(), as the first byte is read without a check. Malformed input consumes one
// byte only, so a caller's loop moves on and text after a bad lead byte is kept: the bytes E2 41
// give U+FFFD and then "A".
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs the sequence length at hand. It exposes overlong forms: C0
  // 80 decodes to 0, which is below 0x80 and is refused.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The last continuation byte sits at pos + extra, so that index must lie inside the text before
  // the loop reads it.
  if (pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Uses the same decoder as Utf8ToUtf16, so the count matches the length of its result for
// malformed text too.
size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size();) {
    n += DecodeUtf8(text, pos) > 0xFFFF ? 2 : 1;
  }
  return n;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // The byte count is an upper bound: a sequence of one to three bytes gives one unit, and four
  // bytes give two.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = DecodeUtf8(text, pos);
    if (cp > 0xFFFF) {
      // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its low ten bits 0x200
      // give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, cp);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return CompareIgnoreAsciiCase(a, b) == 0;
}

// Lowered bytes are compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not
// char is signed. When one text begins the other, the shorter comes first: "ab" sorts before
// "ABC".
int CompareIgnoreAsciiCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Takes blanks, one optional sign and digits, and ignores the rest: " -12px" gives -12 and "px"
// gives 0. Values beyond the type's range stop at its limits.
template <typename T>
T LenientIntT(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  // Accumulate as a negative number so that the minimum is reachable.
  T value = 0;
  constexpr T kMin = std::numeric_limits<T>::min();
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const T d = static_cast<T>(text[i] - '0');
    if (saturated) continue;
    // Tested before multiplying, because signed overflow is undefined. For int32_t with value
    // -214748364, digit 8 gives a bound of -214748364 and the step reaches the minimum exactly;
    // digit 9 gives -214748363, so the value saturates.
    if (value < (kMin + d) / 10) {
      saturated = true;
      continue;
    }
    value = static_cast<T>(value * 10 - d);
  }
  if (saturated) return neg ? kMin : std::numeric_limits<T>::max();
  if (neg) return value;
  // The minimum has no positive counterpart, so "2147483648" read as int32_t gives 2147483647.
  return value == kMin ? std::numeric_limits<T>::max() : static_cast<T>(-value);
}

}  // namespace

int32_t LenientInt(std::string_view text) { return LenientIntT<int32_t>(text); }
int64_t LenientInt64(std::string_view text) { return LenientIntT<int64_t>(text); }

// Trailing text is ignored, so " 1.5pt" gives 1.5. from_chars also accepts "inf" and "nan", so the
// result need not be finite.
double LenientDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t start = i;
  if (i < text.size() && text[i] == '+') start = ++i;  // from_chars takes no '+'
  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  auto res = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars leaves value unchanged in this case, so the result is made here: "1e999" gives
  // infinity and "-1e-999" gives -0.0.
  if (res.ec == std::errc::result_out_of_range) {
    // Keep the sign and the magnitude class, as strtod does.
    const bool neg = start < text.size() && text[start] == '-';
    bool tiny = false;
    // Decide between underflow and overflow by the exponent's sign.
    for (const char* p = first; p < res.ptr; ++p) {
      if ((*p == 'e' || *p == 'E') && p + 1 < res.ptr && p[1] == '-') tiny = true;
    }
    if (tiny) return neg ? -0.0 : 0.0;
    return neg ? -HUGE_VAL : HUGE_VAL;
  }
  if (res.ec != std::errc()) return 0.0;
  return value;
}

// Sets out only on success, so a caller's preset value survives a failure. Blanks and a leading
// plus are not accepted: "12 " and "+12" both fail.
bool ParseInt32(std::string_view text, int32_t& out) {
  int32_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

bool ParseInt64(std::string_view text, int64_t& out) {
  int64_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

// Unlike the integer versions, this drops one leading plus. The emptiness test below runs after
// that, so "+" alone fails.
bool ParseDouble(std::string_view text, double& out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

// Blanks around the text are allowed, but the words are case-sensitive: " true " gives true and
// "TRUE" gives nullopt.
std::optional<bool> ParseXsdBool(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  return std::nullopt;
}

bool XsdBoolOr(std::string_view text, bool fallback) { return ParseXsdBool(text).value_or(fallback); }

bool XsdBoolOr(const std::optional<std::string>& text, bool fallback) {
  // The explicit string_view picks the other overload; a plain std::string would convert equally
  // well to either parameter type and make the call ambiguous.
  return text ? XsdBoolOr(std::string_view(*text), fallback) : fallback;
}

std::string IntToText(int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code is not checked.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string UintToText(uint64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

namespace {

// The general-format reference: "%.15g" through std::to_chars.
size_t DoubleToCharsGeneral15(double value, char* buf, size_t size) {
  auto res = std::to_chars(buf, buf + size, value, std::chars_format::general, 15);
  if (res.ec != std::errc()) return 0;
  size_t n = static_cast<size_t>(res.ptr - buf);
  if (n == 2 && buf[0] == '-' && buf[1] == '0') {
    buf[0] = '0';
    n = 1;
  }
  return n;
}

// Lays out the shortest round-trip digits of a normal double by the "%.15g"
// rules when there are at most 15 of them; 0 when the general path must be
// taken. Any decimal of up to 15 significant digits survives the trip to a
// normal double and back to 15 digits, so these digits are exactly those
// that rounding to 15 digits would give. Subnormals carry fewer bits than
// that guarantee needs and always take the general path.
size_t DoubleToCharsShortest(double value, char* buf) {
  char sci[kDoubleTextCapacity];
  auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  if (res.ec != std::errc()) return 0;
  const char* p = sci;
  const char* const end = res.ptr;
  char* out = buf;
  if (*p == '-') *out++ = *p++;
  // Mantissa "d" or "d.ddd", then "e", a sign and at least two digits.
  char digits[24];
  size_t count = 0;
  digits[count++] = *p++;
  if (*p == '.') {
    ++p;
    while (p < end && *p != 'e') {
      // For example 0.30000000000000004 has 17 digits; it is left to the general path, which
      // rounds it to 0.3.
      if (count == 15) return 0;  // more than 15 significant digits
      digits[count++] = *p++;
    }
  }
  if (p + 2 >= end || *p != 'e') return 0;
  ++p;
  const bool negativeExponent = *p++ == '-';
  int exponent = 0;
  for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (negativeExponent) exponent = -exponent;
  // The shortest digits never end in zero, except the single digit of 0.
  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      // An exponent of 2 means three digits before the point: 1.234e+02 becomes "123.4". Missing
      // places are filled with zeros, so 5e+03 becomes "5000".
      const size_t whole = static_cast<size_t>(exponent) + 1;
      for (size_t i = 0; i < whole; ++i) *out++ = i < count ? digits[i] : '0';
      if (count > whole) {
        *out++ = '.';
        for (size_t i = whole; i < count; ++i) *out++ = digits[i];
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      // For 1.5e-03 the loop runs for -1 and -2, giving two zeros after the point and "0.0015".
      for (int i = -1; i > exponent; --i) *out++ = '0';
      for (size_t i = 0; i < count; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      for (size_t i = 1; i < count; ++i) *out++ = digits[i];
    }
    *out++ = 'e';
    *out++ = negativeExponent ? '-' : '+';
    const int magnitude = negativeExponent ? -exponent : exponent;
    // The exponent has at least two digits, as in printf: "1e-07", "1e+20", "1e+100".
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
  }
  return static_cast<size_t>(out - buf);
}

}  // namespace

// Returns the length and adds no terminating null. 0 means that nothing was written: the value is
// not finite, out is null, or the text is longer than size.
size_t DoubleToChars(double value, char* out, size_t size) {
  if (!std::isfinite(value) || !out) return 0;
  // %.15g: fixed or exponent notation as printf chooses, trailing zeros of
  // the fraction dropped, no trailing decimal point; "-0" written as "0".
  char buf[kDoubleTextCapacity];
  size_t n = 0;
  // -0.0 compares equal to 0 and is caught here too, which drops its sign.
  if (value == 0) {
    buf[0] = '0';
    n = 1;
  } else if (std::fabs(value) >= std::numeric_limits<double>::min()) {
    n = DoubleToCharsShortest(value, buf);
  }
  if (n == 0) n = DoubleToCharsGeneral15(value, buf, sizeof buf);
  if (n == 0 || n > size) return 0;
  std::memcpy(out, buf, n);
  return n;
}

std::string DoubleToText(double value) {
  char buf[kDoubleTextCapacity];
  return std::string(buf, DoubleToChars(value, buf, sizeof buf));
}

// Rounds the exact binary value, not the decimal as typed: 2.675 is stored slightly below that, so
// two decimals give "2.67". A value that is not finite gives an empty text.
std::string DoubleToFixed(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  if (decimals < 0) decimals = 0;
  std::string out(64 + static_cast<size_t>(decimals), '\0');
  for (;;) {
    auto res = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
    if (res.ec == std::errc()) {
      out.resize(static_cast<size_t>(res.ptr - out.data()));
      return out;
    }
    // With 0 decimals, 1e300 needs 301 characters, so the room grows from 64 over 128 and 256 to
    // 512.
    out.resize(out.size() * 2);
  }
}

// width is a minimum: 0xAB with width 4 gives "00AB", while 0x12345 keeps its five digits.
std::string HexText(uint64_t value, int width) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
  std::string digits(buf, res.ptr);
  for (char& c : digits) c = AsciiUpper(c);
  if (width > 0 && digits.size() < static_cast<size_t>(width)) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  }
  return digits;
}

}  // namespace Tabulo
