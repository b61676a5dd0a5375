// The built-in number formats: the codes that spreadsheet applications know
// for number format ids 0 to 58 without a "numFmt" record in the styles
// part, in the flavour of the Japanese locale (dates as "yyyy/m/d", the yen
// sign stored as the backslash U+005C, era and kanji date formats).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tabulo {

// Highest id of the built-in table; ids run from 0 to this.
inline constexpr int32_t kBuiltinNumFmtMaxId = 58;

// The UTF-8 code of a built-in id, or none when the id is below 0, above 58,
// or has no code (0, the general format, has none; nor have 27 to 29, 34 to
// 36 and 50 to 54). The text belongs to the table and lives for the program.
std::optional<std::string_view> GetBuiltinNumFmt(int32_t id);

// The first id from 1 to 58 whose code equals the given code exactly
// (case-sensitive, every character counts), or -1 when the code is not
// built-in.
int32_t GetBuiltinNumFmtId(std::string_view code);

}  // namespace Tabulo
