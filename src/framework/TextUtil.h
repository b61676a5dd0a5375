// Text and number helpers shared by every layer of the library.
//
// All text is UTF-8. Length limits that the file format and the interface
// count in characters are counted in UTF-16 code units, as spreadsheet
// applications do (Utf16Length). Number <-> text conversions are locale-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tabulo {

// --- UTF-8 -----------------------------------------------------------------

// Decodes one code point starting at text[pos] and advances pos past it.
// Malformed sequences decode to U+FFFD and advance by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point. Surrogates and values above
// U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Number of UTF-16 code units the text would take (a code point above
// U+FFFF counts two).
size_t Utf16Length(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// --- ASCII -----------------------------------------------------------------

char AsciiUpper(char c);
char AsciiLower(char c);
// Case-insensitive comparison of identifiers (URIs, part names, tokens):
// folds ASCII letters only.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
int CompareIgnoreAsciiCase(std::string_view a, std::string_view b);

// --- Numbers from text -----------------------------------------------------

// The C runtime's lenient integer read: leading blanks, an optional sign,
// decimal digits up to the first other character; 0 when no digit leads.
// Saturates at the 32-bit (64-bit) limits instead of overflowing.
int32_t LenientInt(std::string_view text);
int64_t LenientInt64(std::string_view text);

// The C runtime's lenient floating-point read: leading blanks, then the
// longest prefix that forms a decimal number; 0 when none. Never locale
// dependent. Out-of-range values give +-HUGE_VAL (infinite) as strtod does;
// callers that store values check std::isfinite.
double LenientDouble(std::string_view text);

// Strict parses: the whole text must be the number (no blanks).
bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseDouble(std::string_view text, double& out);

// xsd:boolean: "1"/"true" are true, "0"/"false" are false (surrounding
// white space allowed); anything else gives no value.
std::optional<bool> ParseXsdBool(std::string_view text);
// ParseXsdBool with a fallback for absent or unreadable text.
bool XsdBoolOr(std::string_view text, bool fallback);
bool XsdBoolOr(const std::optional<std::string>& text, bool fallback);

// --- Numbers to text -------------------------------------------------------

std::string IntToText(int64_t value);
std::string UintToText(uint64_t value);

// The shortest text with at most 15 significant digits (the C runtime's
// _gcvt(x, 15) without a trailing decimal point); exponent notation as
// std::to_chars writes it. Non-finite values give the empty text.
std::string DoubleToText(double value);

// DoubleToText into a caller's buffer, without allocating: the length of
// the text, or 0 for a non-finite value or a buffer too small for the text
// (kDoubleTextCapacity bytes always suffice). No terminating NUL is written.
inline constexpr size_t kDoubleTextCapacity = 32;
size_t DoubleToChars(double value, char* out, size_t size);

// Fixed notation with the given number of decimals ("%.Nf"), grown to any
// length the value needs. Non-finite values give the empty text.
std::string DoubleToFixed(double value, int decimals);

// Upper-case hexadecimal with at least `width` digits ("%0NX").
std::string HexText(uint64_t value, int width);

}  // namespace Tabulo
