// Cell addresses and value text: A1 references to 0-based column and row
// numbers and back, column letters, numbers as attribute text, hexadecimal
// text, a typed text formatter, the _xHHHH_ escaping of characters that XML
// cannot carry in shared and inline strings, and the rules for sheet names
// in formulas.
//
// All functions are free, keep no state and never throw. Text is UTF-8;
// limits counted in characters count UTF-16 units.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tabulo {

// Last 0-based column (XFD) and row of a sheet.
inline constexpr int32_t kSheetLastColumn = 16383;
inline constexpr int32_t kSheetLastRow = 1048575;

// Reference flags: bit value 2 = column relative (no "$" before the
// letters), bit value 1 = row relative (no "$" before the row number).
inline constexpr int32_t kColumnRelative = 2;
inline constexpr int32_t kRowRelative = 1;

// --- A1 references ---------------------------------------------------------

// Parses one A1 reference ("B3", "$B$3", "b$3", "C" for a whole column,
// "7" for a whole row) into a 0-based column and row; a whole-column
// reference gives row -1, a whole-row reference column -1. The parse stops
// at the first ":" (so "A1:B2" reads A1). Fails for anything else: blanks,
// a sheet prefix, a leading zero in the row, or a position past XFD1048576
// (the accumulation stops as soon as the value leaves the sheet). x, y and
// the flags are written even on failure, then holding partial values.
bool A1toXY(std::string_view text, int32_t& x, int32_t& y, int32_t* flags = nullptr);

// A reference or a range. Without ":" the end takes the start's position
// (the end flags are left as they were); with ":" the start is read from the
// text before the first ":" and the end from the text after the last one.
// No ordering is applied.
bool A1RangetoXY(std::string_view text, int32_t& sx, int32_t& sy, int32_t& ex, int32_t& ey,
                 int32_t* sflags = nullptr, int32_t* eflags = nullptr);

// Orders each pair (start <= end). Fails, changing nothing, when a value is
// negative or lies past the last column or row.
bool NormalizeRange(int32_t& sx, int32_t& sy, int32_t& ex, int32_t& ey);

// True when two ordered ranges share at least one cell.
bool IsRangeOverlap(int32_t sx1, int32_t sy1, int32_t ex1, int32_t ey1,
                    int32_t sx2, int32_t sy2, int32_t ex2, int32_t ey2);

// "A1:B2" form of a range, both corners relative and always joined by ":"
// (A1:A1 for one cell), after NormalizeRange; empty when that refuses.
std::string XYtoA1Range(int32_t sx, int32_t sy, int32_t ex, int32_t ey);

// Column letters (A..XFD), "$" first when relativeFlag is 0; empty for a
// column outside 0..16383.
std::string GetColumnStr(int32_t x, int32_t relativeFlag);

// --- Numbers as attribute text ----------------------------------------------

std::string iToBstr(int32_t value);
std::string i64ToBstr(int64_t value);

// At most 15 significant digits, trailing zeros of the fraction and a final
// decimal point dropped ("12", "0.5", "0.333333333333333"). NaN and
// infinities give the empty text.
std::string dblToBstr(double value);

// The hexadecimal number at the start of the text (optional leading blanks,
// optional "0x", digits of either case); 0 when no digit leads. A value past
// 32 bits saturates at 0xFFFFFFFF.
uint32_t hexToUint(std::string_view text);

// --- Typed formatter ----------------------------------------------------------
//
// FormatBstr takes a printf-style format that must be a compile-time
// constant; its conversions are checked against the argument types when the
// call is compiled, so no caller text can ever act as a format. Conversions:
// %d %i (any integer), %u %x %X (any integer; a negative value is shown in
// the two's complement of its own width), %c (char or char32_t), %s (text),
// %f %e %E %g %G (floating point), %%; flags "-", "+", " ", "0", "#" (the
// last with %x/%X only), a width and a precision; length modifiers (h, l, ll,
// z, j, t, L) are accepted and ignored, the argument type decides. Widths
// count UTF-16 units. Numbers are locale-free; a non-finite floating-point
// argument gives the empty text for its conversion. A result longer than
// kFormatBstrLimit UTF-16 units is refused with the empty text.

inline constexpr size_t kFormatBstrLimit = 4097;

namespace FormatDetail {

enum class ArgKind : uint8_t { Signed, Unsigned, Floating, Text, Char };

template <class T>
using Plain = std::remove_cvref_t<T>;

template <class T>
concept CharArgument = std::same_as<Plain<T>, char> || std::same_as<Plain<T>, char32_t>;

template <class T>
concept IntegerArgument = std::integral<Plain<T>> && !CharArgument<T> &&
                          !std::same_as<Plain<T>, bool> && !std::same_as<Plain<T>, char8_t> &&
                          !std::same_as<Plain<T>, char16_t> && !std::same_as<Plain<T>, wchar_t>;

template <class T>
concept TextArgument = std::convertible_to<const T&, std::string_view>;

template <class T>
concept Argument = CharArgument<T> || IntegerArgument<T> || std::floating_point<Plain<T>> ||
                   TextArgument<T>;

template <Argument T>
consteval ArgKind KindOf() {
  if constexpr (CharArgument<T>) {
    return ArgKind::Char;
  } else if constexpr (IntegerArgument<T>) {
    return std::is_signed_v<Plain<T>> ? ArgKind::Signed : ArgKind::Unsigned;
  } else if constexpr (std::floating_point<Plain<T>>) {
    return ArgKind::Floating;
  } else {
    return ArgKind::Text;
  }
}

// One parsed conversion of a format.
struct Spec {
  bool left = false;     // "-"
  bool plus = false;     // "+"
  bool space = false;    // " "
  bool zero = false;     // "0"
  bool alt = false;      // "#"
  int width = 0;
  int precision = -1;    // -1: none
  char conversion = 0;   // d i u x X c s f e E g G
};

// Reads the conversion that follows the "%" at format[pos - 1]; pos ends
// after the conversion letter. False for a malformed or unsupported one.
constexpr bool ParseSpec(std::string_view format, size_t& pos, Spec& spec) {
  const size_t n = format.size();
  for (; pos < n; ++pos) {
    const char c = format[pos];
    if (c == '-') spec.left = true;
    else if (c == '+') spec.plus = true;
    else if (c == ' ') spec.space = true;
    else if (c == '0') spec.zero = true;
    else if (c == '#') spec.alt = true;
    else break;
  }
  for (; pos < n && format[pos] >= '0' && format[pos] <= '9'; ++pos) {
    spec.width = spec.width * 10 + (format[pos] - '0');
    if (spec.width > 4096) return false;
  }
  if (pos < n && format[pos] == '.') {
    ++pos;
    spec.precision = 0;
    for (; pos < n && format[pos] >= '0' && format[pos] <= '9'; ++pos) {
      spec.precision = spec.precision * 10 + (format[pos] - '0');
      if (spec.precision > 4096) return false;
    }
  }
  while (pos < n && (format[pos] == 'h' || format[pos] == 'l' || format[pos] == 'z' ||
                     format[pos] == 'j' || format[pos] == 't' || format[pos] == 'L')) {
    ++pos;
  }
  if (pos >= n) return false;
  spec.conversion = format[pos++];
  switch (spec.conversion) {
    case 'd': case 'i': case 'u': case 'c': case 's':
    case 'f': case 'e': case 'E': case 'g': case 'G':
      return !spec.alt;
    case 'x': case 'X':
      return true;
    default:
      return false;
  }
}

constexpr bool Accepts(char conversion, ArgKind kind) {
  switch (conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X':
      return kind == ArgKind::Signed || kind == ArgKind::Unsigned;
    case 'c':
      return kind == ArgKind::Char;
    case 's':
      return kind == ArgKind::Text;
    default:
      return kind == ArgKind::Floating;
  }
}

// True when the format is well formed and its conversions take exactly the
// given kinds, in order.
constexpr bool CheckFormat(std::string_view format, const ArgKind* kinds, size_t count) {
  size_t used = 0;
  for (size_t pos = 0; pos < format.size();) {
    if (format[pos++] != '%') continue;
    if (pos < format.size() && format[pos] == '%') {
      ++pos;
      continue;
    }
    Spec spec;
    if (!ParseSpec(format, pos, spec)) return false;
    if (used >= count || !Accepts(spec.conversion, kinds[used])) return false;
    ++used;
  }
  return used == count;
}

// Called only when a format fails its check; being not constexpr, it turns
// the failed check into a compile error.
void FormatDoesNotMatchArguments();

// One argument, type-erased after the compile-time check.
struct Arg {
  ArgKind kind = ArgKind::Text;
  int64_t i = 0;
  uint64_t u = 0;  // also the two's-complement bits of a signed value
  double d = 0.0;
  std::string_view s;
  char32_t c = 0;
  bool byteChar = false;  // a char argument: appended as the byte itself
};

template <class T>
Arg MakeArg(const T& value) {
  Arg a;
  a.kind = KindOf<T>();
  if constexpr (CharArgument<T>) {
    a.c = static_cast<char32_t>(static_cast<std::make_unsigned_t<Plain<T>>>(value));
    a.byteChar = std::same_as<Plain<T>, char>;
  } else if constexpr (IntegerArgument<T>) {
    if constexpr (std::is_signed_v<Plain<T>>) {
      a.i = static_cast<int64_t>(value);
      a.u = static_cast<uint64_t>(static_cast<std::make_unsigned_t<Plain<T>>>(value));
    } else {
      a.u = static_cast<uint64_t>(value);
    }
  } else if constexpr (std::floating_point<Plain<T>>) {
    a.d = static_cast<double>(value);
  } else if constexpr (std::is_pointer_v<Plain<T>>) {
    if (value != nullptr) a.s = std::string_view(value);
  } else {
    a.s = std::string_view(value);
  }
  return a;
}

std::string Format(std::string_view format, const Arg* args, size_t count);

}  // namespace FormatDetail

// A format checked at compile time against the argument types Args.
template <class... Args>
class BasicFormatText {
 public:
  template <class S>
    requires std::convertible_to<const S&, std::string_view>
  consteval BasicFormatText(const S& text) : m_text(text) {
    constexpr FormatDetail::ArgKind kinds[] = {FormatDetail::KindOf<Args>()...,
                                               FormatDetail::ArgKind::Text};
    if (!FormatDetail::CheckFormat(m_text, kinds, sizeof...(Args))) {
      FormatDetail::FormatDoesNotMatchArguments();
    }
  }
  constexpr std::string_view Text() const { return m_text; }

 private:
  std::string_view m_text;
};

template <class... Args>
using FormatText = BasicFormatText<std::type_identity_t<Args>...>;

template <FormatDetail::Argument... Args>
std::string FormatBstr(FormatText<Args...> format, const Args&... args) {
  const FormatDetail::Arg list[] = {FormatDetail::MakeArg(args)..., FormatDetail::Arg{}};
  return FormatDetail::Format(format.Text(), list, sizeof...(Args));
}

// --- Escaped text ------------------------------------------------------------

// encode: every control character other than TAB, LF, CR and DEL (U+0000 to
// U+001F and U+0080 to U+009F) and the non-characters U+FFFE and U+FFFF,
// which XML cannot carry, become "_xHHHH_" (upper-case hexadecimal),
// and a "_" that would otherwise read back as the start of such an escape
// becomes "_x005F_", so that decoding gives back the caller's text exactly.
// !encode: every "_xHHHH_" (digits of either case) becomes the character of
// that code; an escaped UTF-16 surrogate pair becomes its one code point and
// a lone surrogate U+FFFD. Characters above U+FFFF are never escaped.
std::string EscapeXString(std::string_view text, bool encode);

// --- Sheet names in formulas ---------------------------------------------------

// 0: not a valid sheet name (empty, over 31 UTF-16 units, one of : \ / ? * [ ],
// or an apostrophe first or last); 2: valid, but needs quotes in a formula
// (a digit first, a blank or punctuation, or a name that reads as an A1 or
// R1C1 reference); 1: plain. Full-width forms U+FF01..U+FF5E count as their
// ASCII twins.
int32_t CheckSheetName(std::string_view name);

// The name as written before "!" in a formula: empty for an invalid name,
// the name itself for a plain one, else in apostrophes with every apostrophe
// and right single quotation mark doubled.
std::string GetSheetNameString(std::string_view name);

}  // namespace Tabulo
