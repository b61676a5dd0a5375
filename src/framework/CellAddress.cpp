#include "framework/CellAddress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "framework/Cells.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

constexpr int32_t kColumnCount = kSheetLastColumn + 1;  // 16384
constexpr int32_t kRowCount = kSheetLastRow + 1;        // 1048576

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

uint32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return static_cast<uint32_t>(c - 'a' + 10);
}

}  // namespace

// --- A1 references ---------------------------------------------------------

bool A1toXY(std::string_view text, int32_t& x, int32_t& y, int32_t* pFlags) {
  const size_t n = text.size();
  int32_t flags = kColumnRelative | kRowRelative;
  int32_t column = 0;  // 1-based while the letters are read
  int32_t row = 0;     // 1-based while the digits are read
  size_t i = 0;

  auto answer = [&](bool ok) {
    x = column - 1;
    y = row - 1;
    if (pFlags != nullptr) *pFlags = flags;
    return ok;
  };

  bool columnDollar = false;
  if (n > 0 && text[0] == '$') {
    i = 1;
    flags &= ~kColumnRelative;
    columnDollar = true;
  }

  size_t letters = 0;
  while (i < n && static_cast<unsigned char>(text[i]) >= 0x41) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return answer(false);  // "[", "_", any non-ASCII byte
    column = column * 26 + (c - 'A' + 1);
    if (column > kColumnCount) return answer(false);  // past XFD: stop before overflow
    ++letters;
    ++i;
  }

  if (letters > 0 && (i == n || text[i] == ':')) {
    row = 0;  // whole column: row -1
    return answer(true);
  }

  if (columnDollar && letters == 0) {
    // The "$" belongs to the row.
    i = 0;
    flags |= kColumnRelative;
  }
  if (i < n && text[i] == '$') {
    ++i;
    flags &= ~kRowRelative;
  }

  if (i >= n || text[i] < '1' || text[i] > '9') return answer(false);
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    row = row * 10 + (text[i] - '0');
    if (row > kRowCount) return answer(false);  // past row 1048576: stop before overflow
  }
  if (i < n && text[i] != ':') return answer(false);
  // No letters leave column 0, which answers -1: a whole-row reference.
  return answer(true);
}

bool A1RangetoXY(std::string_view text, int32_t& sx, int32_t& sy, int32_t& ex, int32_t& ey,
                 int32_t* sflags, int32_t* eflags) {
  if (text.empty()) return false;
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    const bool ok = A1toXY(text, sx, sy, sflags);
    ex = sx;
    ey = sy;
    return ok;
  }
  if (!A1toXY(text, sx, sy, sflags)) return false;
  return A1toXY(text.substr(colon + 1), ex, ey, eflags);
}

bool NormalizeRange(int32_t& sx, int32_t& sy, int32_t& ex, int32_t& ey) {
  if (sx < 0 || sy < 0 || ex < 0 || ey < 0) return false;
  if (sx > kSheetLastColumn || ex > kSheetLastColumn) return false;
  if (sy > kSheetLastRow || ey > kSheetLastRow) return false;
  if (ex < sx) std::swap(sx, ex);
  if (ey < sy) std::swap(sy, ey);
  return true;
}

bool IsRangeOverlap(int32_t sx1, int32_t sy1, int32_t ex1, int32_t ey1,
                    int32_t sx2, int32_t sy2, int32_t ex2, int32_t ey2) {
  return sx1 <= ex2 && sx2 <= ex1 && sy1 <= ey2 && sy2 <= ey1;
}

std::string XYtoA1Range(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  if (!NormalizeRange(sx, sy, ex, ey)) return {};
  const CCells start(sx, sy, kColumnRelative | kRowRelative);
  const CCells end(ex, ey, kColumnRelative | kRowRelative);
  std::string out;
  out.reserve(start.Text().size() + 1 + end.Text().size());
  out.append(start.Text());
  out.push_back(':');
  out.append(end.Text());
  return out;
}

std::string GetColumnStr(int32_t x, int32_t relativeFlag) {
  if (x < 0 || x > kSheetLastColumn) return {};
  // Row -1 leaves the row out; the row bit only keeps CCells from adding "$".
  const int32_t flags = (relativeFlag != 0 ? kColumnRelative : 0) | kRowRelative;
  return std::string(CCells(x, -1, flags).Text());
}

// --- Numbers as attribute text ----------------------------------------------

std::string iToBstr(int32_t value) { return IntToText(value); }

std::string i64ToBstr(int64_t value) { return IntToText(value); }

std::string dblToBstr(double value) { return DoubleToText(value); }

uint32_t hexToUint(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      IsHexDigit(text[i + 2])) {
    i += 2;
  }
  uint64_t value = 0;
  for (; i < n && IsHexDigit(text[i]); ++i) {
    value = value * 16 + HexValue(text[i]);
    if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

// --- Typed formatter ----------------------------------------------------------

namespace FormatDetail {

void FormatDoesNotMatchArguments() {}

namespace {

void Pad(std::string& out, std::string_view body, const Spec& spec, bool numeric,
         size_t signLength) {
  const size_t length = Utf16Length(body);
  const size_t width = static_cast<size_t>(spec.width);
  if (length >= width) {
    out.append(body);
    return;
  }
  const size_t fill = width - length;
  if (spec.left) {
    out.append(body);
    out.append(fill, ' ');
  } else if (numeric && spec.zero) {
    out.append(body.substr(0, signLength));
    out.append(fill, '0');
    out.append(body.substr(signLength));
  } else {
    out.append(fill, ' ');
    out.append(body);
  }
}

void FormatInteger(std::string& out, const Spec& spec, const Arg& arg) {
  // The sign or the hexadecimal prefix: a literal, so that no text is
  // assigned into a string here.
  std::string_view sign;
  std::string digits;
  const char conv = spec.conversion;
  if (conv == 'd' || conv == 'i') {
    if (arg.kind == ArgKind::Signed) {
      if (arg.i < 0) sign = "-";
      // Magnitude without overflow, also for the most negative value.
      const uint64_t magnitude = arg.i < 0 ? uint64_t{0} - static_cast<uint64_t>(arg.i)
                                           : static_cast<uint64_t>(arg.i);
      digits = UintToText(magnitude);
    } else {
      digits = UintToText(arg.u);
    }
    if (sign.empty() && spec.plus) sign = "+";
    else if (sign.empty() && spec.space) sign = " ";
  } else if (conv == 'u') {
    digits = UintToText(arg.u);
  } else {
    digits = HexText(arg.u, 0);
    if (conv == 'x') {
      for (char& c : digits) c = AsciiLower(c);
    }
    if (spec.alt && arg.u != 0) sign = conv == 'x' ? "0x" : "0X";
  }
  Spec padSpec = spec;
  if (spec.precision >= 0) {
    // A precision is the least number of digits; 0 with value 0 prints none.
    if (spec.precision == 0 && digits == "0") digits.clear();
    if (digits.size() < static_cast<size_t>(spec.precision)) {
      digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
    }
    padSpec.zero = false;
  }
  std::string body;
  body.reserve(sign.size() + digits.size());
  body.append(sign).append(digits);
  Pad(out, body, padSpec, true, sign.size());
}

void FormatFloating(std::string& out, const Spec& spec, const Arg& arg) {
  if (!std::isfinite(arg.d)) return;  // never "inf" or "nan"
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  std::string body;
  const char conv = spec.conversion;
  if (conv == 'f') {
    body = DoubleToFixed(arg.d, precision);
  } else {
    const auto format = (conv == 'e' || conv == 'E') ? std::chars_format::scientific
                                                     : std::chars_format::general;
    const int digits = (conv == 'g' || conv == 'G') && precision == 0 ? 1 : precision;
    std::string buf(static_cast<size_t>(digits) + 32, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), arg.d, format, digits);
    if (res.ec != std::errc()) return;
    body.assign(buf.data(), res.ptr);
    if (conv == 'E' || conv == 'G') {
      for (char& c : body) c = AsciiUpper(c);
    }
  }
  size_t signLength = 0;
  if (!body.empty() && body[0] == '-') {
    signLength = 1;
  } else if (spec.plus || spec.space) {
    body.insert(0, 1, spec.plus ? '+' : ' ');
    signLength = 1;
  }
  Pad(out, body, spec, true, signLength);
}

void FormatTextArg(std::string& out, const Spec& spec, std::string_view text) {
  if (spec.precision >= 0) {
    // At most `precision` UTF-16 units, never cutting a character in two.
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t next = pos;
      const char32_t cp = DecodeUtf8(text, next);
      const size_t width = cp > 0xFFFF ? 2 : 1;
      if (units + width > static_cast<size_t>(spec.precision)) break;
      units += width;
      pos = next;
    }
    text = text.substr(0, pos);
  }
  Pad(out, text, spec, false, 0);
}

}  // namespace

std::string Format(std::string_view format, const Arg* args, size_t count) {
  std::string out;
  out.reserve(format.size() + 16 * count);
  size_t used = 0;
  for (size_t pos = 0; pos < format.size();) {
    const char c = format[pos++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (pos < format.size() && format[pos] == '%') {
      out.push_back('%');
      ++pos;
      continue;
    }
    Spec spec;
    // The format was checked when the call was compiled; a failure here
    // can only mean a mismatch between the check and this walk.
    if (!ParseSpec(format, pos, spec) || used >= count) return {};
    const Arg& arg = args[used++];
    switch (spec.conversion) {
      case 'd': case 'i': case 'u': case 'x': case 'X':
        FormatInteger(out, spec, arg);
        break;
      case 'c': {
        std::string one;
        if (arg.byteChar) one.push_back(static_cast<char>(arg.c));
        else AppendUtf8(one, arg.c);
        Pad(out, one, spec, false, 0);
        break;
      }
      case 's':
        FormatTextArg(out, spec, arg.s);
        break;
      default:
        FormatFloating(out, spec, arg);
        break;
    }
  }
  if (Utf16Length(out) > kFormatBstrLimit) return {};
  return out;
}

}  // namespace FormatDetail

// --- Escaped text ------------------------------------------------------------

namespace {

// Byte length of the character at text[i] when it is one to escape
// (U+0000..U+001F other than TAB, LF, CR; U+0080..U+009F; U+FFFE, U+FFFF),
// else 0.
size_t EscapedLength(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x20) return (b == '\t' || b == '\n' || b == '\r') ? 0 : 1;
  if (b == 0xC2 && i + 1 < text.size()) {
    const auto b2 = static_cast<unsigned char>(text[i + 1]);
    if (b2 >= 0x80 && b2 <= 0x9F) return 2;
  }
  if (b == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF) {
    const auto b3 = static_cast<unsigned char>(text[i + 2]);
    if (b3 == 0xBE || b3 == 0xBF) return 3;
  }
  return 0;
}

// True when text[i..i+6] is an escape "_xHHHH_".
bool IsEscapeAt(std::string_view text, size_t i) {
  if (i + 6 >= text.size()) return false;
  if (text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
  }
  return true;
}

// True when a literal "_" at text[i] must be written as "_x005F_": it is
// followed by "xHHHH" and then by "_" or by a character whose escape will
// begin with "_"; written plainly, the decoder would read an escape there.
bool UnderscoreNeedsEscape(std::string_view text, size_t i) {
  if (i + 6 >= text.size()) return false;
  if (text[i + 1] != 'x') return false;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
  }
  return text[i + 6] == '_' || EscapedLength(text, i + 6) > 0;
}

uint32_t EscapeCode(std::string_view text, size_t i) {
  uint32_t code = 0;
  for (size_t k = i + 2; k < i + 6; ++k) code = code * 16 + HexValue(text[k]);
  return code;
}

std::string Encode(std::string_view text) {
  // First pass: the length, so that the result is allocated once.
  size_t length = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t esc = EscapedLength(text, i);
    if (esc > 0) {
      length += 7;
      i += esc;
    } else {
      length += (text[i] == '_' && UnderscoreNeedsEscape(text, i)) ? 7 : 1;
      ++i;
    }
  }
  if (length == text.size()) return std::string(text);

  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < text.size();) {
    const size_t esc = EscapedLength(text, i);
    if (esc > 0) {
      const auto last = static_cast<unsigned char>(text[i + esc - 1]);
      const uint32_t code = esc == 3 ? (0xFFC0u | (last & 0x3Fu)) : last;  // a C0, a C1, U+FFFE or U+FFFF
      out.append("_x");
      out.append(HexText(code, 4));
      out.push_back('_');
      i += esc;
    } else if (text[i] == '_' && UnderscoreNeedsEscape(text, i)) {
      out.append("_x005F_");
      ++i;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (!IsEscapeAt(text, i)) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    char32_t code = EscapeCode(text, i);
    i += 7;
    if (code >= 0xD800 && code <= 0xDBFF && IsEscapeAt(text, i)) {
      const char32_t low = EscapeCode(text, i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += 7;
      }
    }
    AppendUtf8(out, code);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

}  // namespace

std::string EscapeXString(std::string_view text, bool encode) {
  return encode ? Encode(text) : Decode(text);
}

// --- Sheet names in formulas ---------------------------------------------------

int32_t CheckSheetName(std::string_view name) {
  if (name.empty() || Utf16Length(name) > 31) return 0;

  // Working copy with U+FF00..U+FFFF folded to (low byte + 0x20), so that
  // the full-width forms count as their ASCII twins.
  std::u32string copy;
  copy.reserve(name.size());
  for (size_t pos = 0; pos < name.size();) {
    char32_t cp = DecodeUtf8(name, pos);
    if (cp >= 0xFF00 && cp <= 0xFFFF) cp = (cp & 0xFF) + 0x20;
    copy.push_back(cp);
  }

  constexpr std::u32string_view kForbidden = U":\\/?*[]";
  for (char32_t cp : copy) {
    if (kForbidden.find(cp) != std::u32string_view::npos) return 0;
  }
  auto isQuote = [](char32_t cp) { return cp == U'\'' || cp == 0x2019; };
  if (isQuote(copy.front()) || isQuote(copy.back())) return 0;

  if (copy.front() >= U'0' && copy.front() <= U'9') return 2;

  constexpr std::u32string_view kNeedQuotes = U" !\"#$%&'()+,-.;<=>@^`{|}~\u3000";
  for (char32_t cp : copy) {
    if (kNeedQuotes.find(cp) != std::u32string_view::npos) return 2;
  }

  // R1C1-like start: "R" or "C" and a number inside the sheet.
  const char32_t first = copy.front();
  if (first == U'R' || first == U'r' || first == U'C' || first == U'c') {
    const int32_t limit = (first == U'R' || first == U'r') ? kRowCount : kColumnCount;
    int32_t value = 0;
    bool inside = true;
    for (size_t k = 1; k < copy.size() && copy[k] >= U'0' && copy[k] <= U'9'; ++k) {
      value = value * 10 + static_cast<int32_t>(copy[k] - U'0');
      if (value > limit) {  // past the sheet: stop before overflow
        inside = false;
        break;
      }
    }
    if (inside && value > 0) return 2;
  }

  // An A1 reference with a row (a whole-column match such as "ABC" does not
  // count). Only an all-ASCII copy can be one.
  std::string narrow;
  narrow.reserve(copy.size());
  for (char32_t cp : copy) {
    if (cp >= 0x80) return 1;
    narrow.push_back(static_cast<char>(cp));
  }
  int32_t x = 0;
  int32_t y = 0;
  if (A1toXY(narrow, x, y) && y >= 0) return 2;
  return 1;
}

std::string GetSheetNameString(std::string_view name) {
  const int32_t check = CheckSheetName(name);
  if (check == 0) return {};
  if (check == 1) return std::string(name);
  constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // U+2019
  std::string out;
  out.reserve(name.size() + 4);
  out.push_back('\'');
  for (size_t i = 0; i < name.size();) {
    if (name[i] == '\'') {
      out.append("''");
      ++i;
    } else if (name.substr(i, kRightQuote.size()) == kRightQuote) {
      out.append(kRightQuote);
      out.append(kRightQuote);
      i += kRightQuote.size();
    } else {
      out.push_back(name[i]);
      ++i;
    }
  }
  out.push_back('\'');
  return out;
}

}  // namespace Tabulo
