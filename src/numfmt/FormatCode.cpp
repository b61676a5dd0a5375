/*
 * Cuts a number format code into its sections at the semicolons and each section into tokens that
 * carry a kind, text and flags. Parsing one section takes two passes over the same section record:
 * the first reads characters from left to right and notes whether a date or a number symbol came
 * first, the second uses that result to settle what the date letters mean. The second pass needs
 * the complete token list, because the meaning of an m run depends on what stands before and after
 * it. The numeral mode is found separately, by a scan of the whole code that uses no tokens.
 */
#include "numfmt/FormatCode.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

using Tk = FormatTokenKind;

// The position must not lie past the end of the text: the subtraction is unsigned and would wrap
// to a huge length.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  return EqualsIgnoreAsciiCase(s.substr(at, word.size()), word);
}

// Length of the UTF-8 sequence that starts at s[at] (1 for a stray byte).
size_t CodePointLength(std::string_view s, size_t at) {
  // The cast matters where char is signed, since bytes from 0x80 up would otherwise be negative
  // and fail every comparison below.
  const auto b = static_cast<unsigned char>(s[at]);
  size_t len = 1;
  if (b >= 0xF0) {
    len = 4;
  } else if (b >= 0xE0) {
    len = 3;
  } else if (b >= 0xC0) {
    len = 2;
  }
  // A sequence cut off by the end of the text is shortened to what is left, so callers never step
  // past the end.
  return std::min(len, s.size() - at);
}

// The colour table: [Black] 8 ... [Cyan] 15, [Color1] .. [Color56] 8 .. 63.
int ColorIndex(std::string_view name) {
  static constexpr std::string_view ColorTable[] = {"Black", "White",  "Red",     "Green",
                                                    "Blue",  "Yellow", "Magenta", "Cyan"};
  for (int i = 0; i < 8; ++i) {
    if (EqualsIgnoreAsciiCase(name, ColorTable[i])) return 8 + i;
  }
  if (name.size() > 5 && StartsWithNoCase(name, 0, "color")) {
    int n = 0;
    const auto digits = name.substr(5);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Digits must fill the whole rest of the name, so "Color12x" is no colour; "Color10" gives 10
    // + 7 = 17.
    if (ec == std::errc() && end == digits.data() + digits.size() && n >= 1 && n <= 56) return n + 7;
  }
  return -1;
}

// Reads one bracketed item (without its brackets) into a token.
FormatToken BracketToken(std::string_view item, FormatSection& sec) {
  // An item that matches no case below stays Ignored. The tests run in order: colours first, then
  // conditions, currency, numeral mode and elapsed time.
  FormatToken t;
  t.kind = Tk::Ignored;
  if (item.empty()) return t;
  if (const int color = ColorIndex(item); color >= 0) {
    t.kind = Tk::Color;
    // The first colour of a section wins; later ones still become Color tokens but leave the
    // section's colour alone.
    if (sec.color < 0) sec.color = color;
    return t;
  }
  if (item[0] == '<' || item[0] == '>' || item[0] == '=') {
    FormatCondition op = FormatCondition::Eq;
    size_t n = 1;
    // Two-character operators are tried before the single ones, or "<=5" would be read as "<" with
    // the operand "=5". For "[>=100]" the operator is Ge and the operand text "100".
    if (item.substr(0, 2) == "<=") {
      op = FormatCondition::Le, n = 2;
    } else if (item.substr(0, 2) == ">=") {
      op = FormatCondition::Ge, n = 2;
    } else if (item.substr(0, 2) == "<>") {
      op = FormatCondition::Ne, n = 2;
    } else if (item[0] == '<') {
      op = FormatCondition::Lt;
    } else if (item[0] == '>') {
      op = FormatCondition::Gt;
    }
    t.kind = Tk::Condition;
    if (sec.cond == FormatCondition::None) {
      sec.cond = op;
      sec.condValue = LenientDouble(item.substr(n));
    }
    return t;
  }
  if (item[0] == '$') {
    t.kind = Tk::Currency;
    const std::string_view rest = item.substr(1);
    // The symbol ends at the first hyphen: "[$€-407]" gives the text "€", while "[$-409]" gives an
    // empty text and is marked as a prefix. Without a hyphen the whole rest is the symbol.
    t.text = std::string(rest.substr(0, rest.find('-')));
    t.prefix = t.text.empty();
    return t;
  }
  if (StartsWithNoCase(item, 0, "dbnum")) {
    t.prefix = true;
    return t;
  }
  const char unit = AsciiLower(item[0]);
  if (unit == 'h' || unit == 'm' || unit == 's') {
    // Only a run of one letter counts as elapsed time: "[hh]" gives unit h and length 2, "[hm]"
    // stays Ignored.
    const bool same = std::all_of(item.begin(), item.end(), [&](char c) { return AsciiLower(c) == unit; });
    if (same) {
      t.kind = Tk::Elapsed;
      t.unit = unit;
      t.len = static_cast<int>(item.size());
      return t;
    }
  }
  return t;
}

// Cuts one section into tokens and sets its flags; date letters stay
// Letters until ClassifyDateTokens.
FormatSection Tokenize(std::string_view s) {
  // At most one of dateMode and numberMode gets set, because each is set only while the other is
  // off. The first deciding symbol therefore fixes the section: in "ss.00" the zeros no longer
  // make it a number.
  FormatSection sec;
  std::vector<FormatToken>& out = sec.tokens;
  const auto literal = [&](std::string text) {
    FormatToken t;
    t.text = std::move(text);
    out.push_back(std::move(t));
  };
  const auto simple = [&](Tk kind) {
    FormatToken t;
    t.kind = kind;
    out.push_back(std::move(t));
  };
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    const char lc = AsciiLower(c);
    if (c == '"') {
      const size_t close = s.find('"', i + 1);
      // A quote that is never closed runs to the end of the section.
      const size_t end = close == std::string_view::npos ? n : close;
      literal(std::string(s.substr(i + 1, end - i - 1)));
      i = close == std::string_view::npos ? n : close + 1;
    } else if (c == '[') {
      const size_t close = s.find(']', i + 1);
      if (close == std::string_view::npos) {
        literal(std::string(s.substr(i)));
        break;
      }
      FormatToken t = BracketToken(s.substr(i + 1, close - i - 1), sec);
      if (t.kind == Tk::Elapsed && !sec.numberMode) sec.dateMode = true;
      out.push_back(std::move(t));
      i = close + 1;
    } else if (c == '\\' || c == '_' || c == '*') {
      if (i + 1 >= n) {
        // With nothing left to escape, a final backslash is dropped, while a final "_" or "*" is
        // kept as text.
        if (c != '\\') literal(std::string(1, c));
        ++i;
        continue;
      }
      const size_t len = CodePointLength(s, i + 1);
      FormatToken t;
      t.kind = c == '\\' ? Tk::Literal : c == '_' ? Tk::Space : Tk::Fill;
      t.text = std::string(s.substr(i + 1, len));
      out.push_back(std::move(t));
      i += 1 + len;
    } else if (StartsWithNoCase(s, i, "general")) {
      simple(Tk::General);
      sec.isGeneral = true;
      i += 7;
    } else if (StartsWithNoCase(s, i, "am/pm") || StartsWithNoCase(s, i, "a/p")) {
      const size_t len = StartsWithNoCase(s, i, "am/pm") ? 5 : 3;
      FormatToken t;
      t.kind = Tk::AmPm;
      t.text = std::string(s.substr(i, len));
      out.push_back(std::move(t));
      sec.twelveHour = true;
      if (!sec.numberMode) sec.dateMode = true;
      i += len;
    } else if (c == '0' || c == '?' || c == '#') {
      simple(c == '0' ? Tk::Zero : c == '?' ? Tk::Question : Tk::Hash);
      if (!sec.dateMode) sec.numberMode = true;
      ++i;
    } else if (c == '.' || c == ',' || c == '%' || c == '/' || c == '@') {
      simple(c == '.' ? Tk::Point : c == ',' ? Tk::Comma : c == '%' ? Tk::Percent : c == '/' ? Tk::Slash : Tk::At);
      if (c == '@') sec.hasAt = true;
      ++i;
    } else if (lc == 'e' && sec.numberMode && i + 1 < n && (s[i + 1] == '+' || s[i + 1] == '-')) {
      FormatToken t;
      t.kind = Tk::Exponent;
      t.text = std::string(1, c);
      t.plusSign = s[i + 1] == '+';
      out.push_back(std::move(t));
      i += 2;
    } else if (std::string_view("gynmdhsea").find(lc) != std::string_view::npos) {
      size_t end = i;
      while (end < n && AsciiLower(s[end]) == lc) ++end;
      FormatToken t;
      t.kind = Tk::Letters;
      t.unit = lc;
      t.len = static_cast<int>(end - i);
      t.text = std::string(s.substr(i, end - i));
      // A run of one or two a's does not make a date section; three or more are a weekday.
      if (!sec.numberMode && (lc != 'a' || t.len >= 3)) sec.dateMode = true;
      out.push_back(std::move(t));
      i = end;
    } else if (c >= '1' && c <= '9') {
      size_t end = i;
      while (end < n && s[end] >= '0' && s[end] <= '9') ++end;
      FormatToken t;
      t.text = std::string(s.substr(i, end - i));
      t.digits = true;
      out.push_back(std::move(t));
      i = end;
    } else {
      const size_t len = CodePointLength(s, i);
      literal(std::string(s.substr(i, len)));
      i += len;
    }
  }
  return sec;
}

// Gives the date letters of a date section their meaning, and turns the
// number symbols of a date section (or the date letters of a number
// section) into literals.
void ClassifyDateTokens(FormatSection& sec) {
  std::vector<FormatToken>& t = sec.tokens;
  if (!sec.dateMode) {
    for (FormatToken& k : t) {
      // The token keeps the text it was cut with, so the letters of a number section appear as
      // they were written.
      if (k.kind == Tk::Letters || k.kind == Tk::AmPm) k.kind = Tk::Literal;
      if (k.kind == Tk::Elapsed) k.kind = Tk::Ignored;
    }
    return;
  }
  // Minutes: an m run after an hour (until one m run has been taken as
  // minutes) or whose next y, d, h or s letter is an s.
  std::vector<char> nextUnit(t.size() + 1, 0);  // the first y, d, h or s letter from each token on
  // Filled from right to left, with the extra last entry as the end mark, so each m run finds its
  // next unit without a new search. In "mm:ss" the entry after mm is s, which makes mm minutes.
  for (size_t j = t.size(); j-- > 0;) {
    const char u = t[j].kind == Tk::Letters ? t[j].unit : 0;
    nextUnit[j] = (u == 'y' || u == 'd' || u == 'h' || u == 's') ? u : nextUnit[j + 1];
  }
  const auto nextIsSecond = [&](size_t from) { return nextUnit[from + 1] == 's'; };
  bool hour = false;
  for (size_t i = 0; i < t.size(); ++i) {
    FormatToken& k = t[i];
    if (k.kind == Tk::Elapsed) {
      // An elapsed hour counts like a plain one, so the mm in "[h]:mm" is minutes.
      if (k.unit == 'h') hour = true;
      continue;
    }
    if (k.kind != Tk::Letters) continue;
    switch (k.unit) {
      case 'y': k.kind = Tk::Year; break;
      case 'd': k.kind = Tk::Day; break;
      case 's': k.kind = Tk::Second; break;
      case 'g': k.kind = Tk::EraName; break;
      case 'e': k.kind = Tk::EraYear; break;
      case 'n': k.kind = Tk::Minute; break;
      case 'h':
        k.kind = Tk::Hour;
        hour = true;
        break;
      case 'm':
        if (hour || nextIsSecond(i)) {
          k.kind = Tk::Minute;
          // One hour accounts for one m run: in "h:mm mm" the first run is minutes and the second
          // a month. In "yyyy-mm-dd hh:mm" the first mm has no hour before it and a d next, so it
          // is a month.
          hour = false;
        } else {
          k.kind = Tk::Month;
        }
        break;
      case 'a': k.kind = k.len >= 3 ? Tk::WeekDayJa : Tk::Literal; break;
      default: k.kind = Tk::Literal; break;
    }
  }
  // The list is rebuilt because a point and its zeros shrink to one token; looking at the last
  // token already added shows what stands directly before the current one.
  std::vector<FormatToken> merged;
  merged.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    FormatToken k = t[i];
    // Only a year directly after an era name counts in era years; a separator between them
    // prevents it.
    if (k.kind == Tk::Year && !merged.empty() && merged.back().kind == Tk::EraName) k.eraYear = true;
    // Fractions of a second: a point and zeros right after seconds.
    if (k.kind == Tk::Point && !merged.empty() &&
        (merged.back().kind == Tk::Second || (merged.back().kind == Tk::Elapsed && merged.back().unit == 's')) &&
        i + 1 < t.size() && t[i + 1].kind == Tk::Zero) {
      size_t end = i + 1;
      while (end < t.size() && t[end].kind == Tk::Zero) ++end;
      FormatToken f;
      f.kind = Tk::FracSecond;
      // For "ss.00" the point is at i and end is i + 3, so the length is 2. This has to happen
      // before the switch below, which would turn the point and zeros into literals.
      f.len = static_cast<int>(end - i - 1);
      merged.push_back(std::move(f));
      i = end - 1;
      continue;
    }
    switch (k.kind) {
      case Tk::Zero: k = FormatToken{Tk::Literal, "0"}; break;
      case Tk::Question: k = FormatToken{Tk::Literal, "?"}; break;
      case Tk::Hash: k = FormatToken{Tk::Literal, "#"}; break;
      case Tk::Point: k = FormatToken{Tk::Literal, "."}; break;
      case Tk::Comma: k = FormatToken{Tk::Literal, ","}; break;
      case Tk::Percent: k = FormatToken{Tk::Literal, "%"}; break;
      case Tk::Slash: k = FormatToken{Tk::Literal, "/"}; break;
      case Tk::General: k = FormatToken{Tk::Ignored, {}}; break;
      default: break;
    }
    merged.push_back(std::move(k));
  }
  t = std::move(merged);
}

}  // namespace

// The parts are views into the code, so its text must outlive them. There is always at least one
// part: an empty code gives one empty section, and "0;;" gives "0" and two empty ones.
std::vector<std::string_view> SplitFormatSections(std::string_view code) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Moves to the last byte of the escaped character and the loop steps past it, so an escaped
      // semicolon does not cut and an escaped quote does not open a string.
      if (i + 1 < code.size()) i += CodePointLength(code, i + 1);
    } else if (c == ';') {
      parts.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(code.substr(start));
  return parts;
}

// Expects a single section as the splitter returns it; a semicolon in the text would just become a
// literal.
FormatSection ParseFormatSection(std::string_view text) {
  FormatSection sec = Tokenize(text);
  ClassifyDateTokens(sec);
  return sec;
}

int FormatKanjiMode(std::string_view code) {
  int mode = 0;
  for (size_t i = 0; i + 5 <= code.size(); ++i) {
    // This mark overrides any numeral mode, even one found earlier, which is why the scan goes on
    // after the mode is set.
    if (StartsWithNoCase(code, i, "[$-ffff]")) return 0;
    if (mode == 0 && StartsWithNoCase(code, i, "dbnum")) {
      const char next = i + 5 < code.size() ? code[i + 5] : 0;
      // The first "dbnum" decides: "[DBNum1]" gives 1, "[DBNum2]" gives 2, and any other following
      // character, or the end of the code, gives 3. A code without it gives 0.
      mode = next == '1' ? 1 : next == '2' ? 2 : 3;
    }
  }
  return mode;
}

}  // namespace Tabulo
