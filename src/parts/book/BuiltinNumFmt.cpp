/*
 * Translates between built-in number format ids and their code texts through one constant table
 * whose index is the id. Going from id to code is a single indexed read; going from code to id
 * walks the same table upwards and compares texts, so both directions share one set of data. Ids
 * without a code hold a null pointer, which both functions test before they treat an entry as
 * text. Nothing is built or changed at run time, so no set-up call is needed and calls do not
 * affect each other.
 */
#include "parts/book/BuiltinNumFmt.h"

#include <array>

namespace Tabulo {

namespace {

// Indexed by id; null where the id has no code. Raw literals keep the
// backslashes and double quotes of the codes as they stand. Codes 41 to 44
// end with a blank.
constexpr std::array<const char*, kBuiltinNumFmtMaxId + 1> kCodes = {
    nullptr,                                                          // 0
    "0",                                                              // 1
    "0.00",                                                           // 2
    "#,##0",                                                          // 3
    "#,##0.00",                                                       // 4
    R"nf("\"#,##0;"\"\-#,##0)nf",                                     // 5
    R"nf("\"#,##0;[Red]"\"\-#,##0)nf",                                // 6
    R"nf("\"#,##0.00;"\"\-#,##0.00)nf",                               // 7
    R"nf("\"#,##0.00;[Red]"\"\-#,##0.00)nf",                          // 8
    "0%",                                                             // 9
    "0.00%",                                                          // 10
    "0.00E+00",                                                       // 11
    "# ?/?",                                                          // 12
    "# ?\?/??",                                                      // 13
    "yyyy/m/d",                                                       // 14
    "d-mmm-yy",                                                       // 15
    "d-mmm",                                                          // 16
    "mmm-yy",                                                         // 17
    "h:mm AM/PM",                                                     // 18
    "h:mm:ss AM/PM",                                                  // 19
    "h:mm",                                                           // 20
    "h:mm:ss",                                                        // 21
    "yyyy/m/d h:mm",                                                  // 22
    R"nf(\$#,##0_);\(\$#,##0\))nf",                                   // 23
    R"nf(\$#,##0_);[Red]\(\$#,##0\))nf",                              // 24
    R"nf(\$#,##0.00_);\(\$#,##0.00\))nf",                             // 25
    R"nf(\$#,##0.00_);[Red]\(\$#,##0.00\))nf",                        // 26
    nullptr,                                                          // 27
    nullptr,                                                          // 28
    nullptr,                                                          // 29
    "m/d/yy",                                                         // 30
    R"nf(yyyy"年"m"月"d"日")nf",                                      // 31
    R"nf(h"時"mm"分")nf",                                             // 32
    R"nf(h"時"mm"分"ss"秒")nf",                                       // 33
    nullptr,                                                          // 34
    nullptr,                                                          // 35
    nullptr,                                                          // 36
    "#,##0;-#,##0",                                                   // 37
    "#,##0;[Red]-#,##0",                                              // 38
    "#,##0.00;-#,##0.00",                                             // 39
    "#,##0.00;[Red]-#,##0.00",                                        // 40
    R"nf(_ * #,##0_ ;_ * -#,##0_ ;_ * "-"_ ;_ @_ )nf",                // 41
    R"nf(_ "\"* #,##0_ ;_ "\"* \-#,##0_ ;_ "\"* "-"_ ;_ @_ )nf",      // 42
    R"nf(_ * #,##0.00_ ;_ * \-#,##0.00_ ;_ * "-"??_ ;_ @_ )nf",       // 43
    R"nf(_ "\"* #,##0.00_ ;_ "\"* \-#,##0.00_ ;_ "\"* "-"??_ ;_ @_ )nf",  // 44
    "mm:ss",                                                          // 45
    "[h]:mm:ss",                                                      // 46
    "mm:ss.0",                                                        // 47
    "##0.0E+0",                                                       // 48
    "@",                                                              // 49
    nullptr,                                                          // 50
    nullptr,                                                          // 51
    nullptr,                                                          // 52
    nullptr,                                                          // 53
    nullptr,                                                          // 54
    R"nf(yyyy"年"m"月")nf",                                           // 55
    R"nf(m"月"d"日")nf",                                              // 56
    "ge.m.d",                                                         // 57
    R"nf(ggge"年"m"月"d"日")nf",                                      // 58
};

}  // namespace

std::optional<std::string_view> GetBuiltinNumFmt(int32_t id) {
  // Must come before the indexed read: the array has 59 entries, its operator[] does not check the
  // index, and a negative id cast to size_t would become a huge number. Id 58 still passes, 59
  // does not.
  if (id < 0 || id > kBuiltinNumFmtMaxId) return std::nullopt;
  const char* code = kCodes[static_cast<size_t>(id)];
  // A gap in the table gives the same result as an id out of range, so a caller cannot tell the
  // two apart. Without this test a string_view would be built from a null pointer, which is
  // undefined. Id 14 gives "yyyy/m/d", id 27 gives none.
  if (code == nullptr) return std::nullopt;
  return std::string_view(code);
}

// A linear scan of the table. The codes are all different, so an id that has a code is found again
// from it: 22 gives "yyyy/m/d h:mm", and that text gives 22. If an equal text were added under a
// higher id, that id would never be returned.
int32_t GetBuiltinNumFmtId(std::string_view code) {
  // Starts at 1 because entry 0 is null; the upper bound is included because the table has an
  // entry for it.
  for (int32_t id = 1; id <= kBuiltinNumFmtMaxId; ++id) {
    const char* entry = kCodes[static_cast<size_t>(id)];
    if (entry != nullptr && code == entry) return id;
  }
  return -1;
}

}  // namespace Tabulo
