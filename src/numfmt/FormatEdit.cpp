#include "numfmt/FormatEdit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "framework/TextUtil.h"
#include "numfmt/FormatCode.h"
#include "numfmt/KanjiNumerals.h"
#include "numfmt/KivDateTime.h"

namespace Tabulo {

namespace {

using Tk = FormatTokenKind;
using Token = FormatToken;
using Section = FormatSection;

// --- Decimal digits ----------------------------------------------------------

// A non-negative decimal 0.sig x 10^point; sig holds no trailing zeros and
// is empty for zero.
struct Digits {
  std::string sig;
  int point = 0;
  bool Zero() const { return sig.empty(); }
};

void TrimZeros(Digits& d) {
  while (!d.sig.empty() && d.sig.back() == '0') d.sig.pop_back();
  if (d.sig.empty()) d.point = 0;
}

// |value| rounded to `precision` significant digits.
Digits ToDigits(double value, int precision) {
  Digits d;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return d;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
  const std::string_view text(buf, res.ptr - buf);
  const size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.sig.push_back(c);
  }
  int exponent = 0;
  const std::string_view ex = text.substr(e + 1);
  std::from_chars(ex.data() + (ex[0] == '+' ? 1 : 0), ex.data() + ex.size(), exponent);
  d.point = exponent + 1;
  TrimZeros(d);
  return d;
}

// Rounds half away from zero to `decimals` places after the point
// (negative: to tens, hundreds, ...).
void RoundDigits(Digits& d, int decimals) {
  if (d.Zero()) return;
  const long keep = static_cast<long>(d.point) + decimals;
  if (keep >= static_cast<long>(d.sig.size())) return;
  if (keep < 0) {
    d.sig.clear();
    d.point = 0;
    return;
  }
  const bool up = d.sig[keep] >= '5';
  d.sig.resize(keep);
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.sig[i] == '9') d.sig[i--] = '0';
    if (i < 0) {
      d.sig.insert(d.sig.begin(), '1');
      ++d.point;
    } else {
      ++d.sig[i];
    }
  }
  TrimZeros(d);
}

// Digits before the point ("" below 1).
std::string IntegerDigits(const Digits& d) {
  if (d.Zero() || d.point <= 0) return {};
  std::string out = d.sig.substr(0, std::min<size_t>(d.point, d.sig.size()));
  out.append(d.point - out.size(), '0');
  return out;
}

// The first `count` digits after the point, without trailing zeros.
std::string FractionDigits(const Digits& d, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    const long pos = static_cast<long>(d.point) + k;
    out.push_back(pos >= 0 && pos < static_cast<long>(d.sig.size()) ? d.sig[pos] : '0');
  }
  while (!out.empty() && out.back() == '0') out.pop_back();
  return out;
}

double DigitsValue(const Digits& d) {
  if (d.Zero()) return 0.0;
  std::string text = "0." + d.sig + "e" + std::to_string(d.point);
  double v = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string ExponentText(int exponent, int minDigits) {
  std::string digits = std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string(exponent < 0 ? "E-" : "E+") + digits;
}

// |value| in the General manner: up to `precision` significant digits,
// fixed notation unless the value needs more integer digits than that, is
// below 1E-9, or (below 1E-4) would need more decimals than `precision`;
// then "1.5E+20" with an exponent of at least two digits.
std::string GeneralText(double value, int precision) {
  const Digits d = ToDigits(value, precision);
  if (d.Zero()) return "0";
  const int exponent = d.point - 1;
  const int count = static_cast<int>(d.sig.size());
  const bool scientific = exponent >= precision || exponent < -9 || (exponent < -4 && count - d.point > precision);
  if (scientific) {
    std::string out(1, d.sig[0]);
    if (count > 1) out += "." + d.sig.substr(1);
    return out + ExponentText(exponent, 2);
  }
  if (d.point <= 0) return "0." + std::string(-d.point, '0') + d.sig;
  std::string out = IntegerDigits(d);
  if (count > d.point) out += "." + d.sig.substr(d.point);
  return out;
}

// The number of an empty section: "%1.5E" above 1E+11, "%1.3E" below 1E-6,
// else the General digits.
std::string EmptySectionText(double value, int precision) {
  const Digits d = ToDigits(value, precision);
  if (d.Zero()) return "0";
  const int exponent = d.point - 1;
  if (exponent > 10 || exponent < -6) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, exponent > 10 ? 5 : 3);
    std::string_view text(buf, res.ptr - buf);
    const size_t e = text.find('e');
    int shown = 0;
    const std::string_view ex = text.substr(e + 1);
    std::from_chars(ex.data() + (ex[0] == '+' ? 1 : 0), ex.data() + ex.size(), shown);
    return std::string(text.substr(0, e)) + ExponentText(shown, 2);
  }
  return GeneralText(value, precision);
}

std::string Padded(long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// --- Rendering -----------------------------------------------------------------

struct Context {
  const FormatValue& value;
  int precision;
  double magnitude;           // the number shown, without its sign
  bool signedTokens = false;  // General and "@" show the number's minus (no digit placeholder does)
};

// What a token that is neither a placeholder nor a date field shows.
std::string LiteralText(const Token& k, const Context& ctx) {
  switch (k.kind) {
    case Tk::Literal:
    case Tk::Currency: return k.text;
    case Tk::Space: return " ";
    case Tk::Fill: return std::string(1, kFillMarker) + k.text;
    case Tk::Percent: return "%";
    case Tk::Point: return ".";
    case Tk::Slash: return "/";
    case Tk::Comma: return {};
    case Tk::Exponent: return k.text + (k.plusSign ? "+" : "-");
    case Tk::Zero: return "0";
    case Tk::Question: return "?";
    case Tk::Hash: return "#";
    case Tk::General:
    case Tk::At:
      if (!ctx.value.isNumber) return k.kind == Tk::At ? std::string(ctx.value.text) : std::string();
      return (ctx.signedTokens ? "-" : "") + GeneralText(ctx.magnitude, ctx.precision);
    default: return {};
  }
}

// Tokens [b, e) right-aligned against the integer digits: each placeholder
// takes one digit from the right, the leftmost all that remain; used up, 0
// shows "0", ? a space and # nothing. With grouping a "," separates every
// three places shown.
std::string RenderInteger(const std::vector<Token>& t, size_t b, size_t e, const std::string& digits, bool grouping,
                          const Context& ctx) {
  size_t leftmost = e;
  for (size_t i = b; i < e; ++i) {
    if (IsDigitPlaceholder(t[i].kind)) {
      leftmost = i;
      break;
    }
  }
  std::vector<std::string> chunks;  // right to left
  size_t left = digits.size();
  int shown = 0;
  const auto put = [&](char c) {
    if (grouping && shown > 0 && shown % 3 == 0) chunks.emplace_back(",");
    chunks.emplace_back(1, c);
    ++shown;
  };
  for (size_t i = e; i-- > b;) {
    const Token& k = t[i];
    if (IsDigitPlaceholder(k.kind)) {
      if (left > 0) {
        put(digits[--left]);
        if (i == leftmost) {
          while (left > 0) put(digits[--left]);
        }
      } else if (k.kind == Tk::Zero) {
        put('0');
      } else if (k.kind == Tk::Question) {
        put(' ');
      }
    } else {
      chunks.push_back(LiteralText(k, ctx));
    }
  }
  std::string out;
  for (size_t i = chunks.size(); i-- > 0;) out += chunks[i];
  return out;
}

// Tokens [b, e) left-aligned against digits: each placeholder takes the
// next digit; used up, 0 shows "0", ? a space and # nothing. With takeRest
// the last placeholder takes every digit left.
std::string RenderLeft(const std::vector<Token>& t, size_t b, size_t e, const std::string& digits, bool takeRest,
                       const Context& ctx) {
  size_t last = e;
  for (size_t i = b; i < e; ++i) {
    if (IsDigitPlaceholder(t[i].kind)) last = i;
  }
  std::string out;
  size_t next = 0;
  for (size_t i = b; i < e; ++i) {
    const Token& k = t[i];
    if (!IsDigitPlaceholder(k.kind)) {
      out += LiteralText(k, ctx);
    } else if (next < digits.size()) {
      out.push_back(digits[next++]);
      if (takeRest && i == last) {
        out.append(digits, next);
        next = digits.size();
      }
    } else if (k.kind == Tk::Zero) {
      out.push_back('0');
    } else if (k.kind == Tk::Question) {
      out.push_back(' ');
    }
  }
  return out;
}

size_t CountPlaceholders(const std::vector<Token>& t, size_t b, size_t e) {
  size_t n = 0;
  for (size_t i = b; i < e && i < t.size(); ++i) n += IsDigitPlaceholder(t[i].kind) ? 1 : 0;
  return n;
}

long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where the parts of a number section stand: integer placeholders in
// [0, intEnd), then the decimals after `point`, or the exponent after
// `exponent`, or a fraction whose numerator runs from `numerator` to
// `slash`; each is n when absent.
struct NumberLayout {
  size_t n = 0;
  size_t intEnd = 0;
  size_t point = 0;
  size_t exponent = 0;
  size_t slash = 0;
  size_t numerator = 0;
  bool grouping = false;
  int scale = 0;  // scaling commas: the value is divided by 1000 for each
  bool percent = false;
};

NumberLayout Layout(const std::vector<Token>& t) {
  NumberLayout L;
  const size_t n = L.n = t.size();
  L.point = L.exponent = L.slash = L.numerator = n;
  // Scaling commas: those after the last digit placeholder.
  size_t lastPlaceholder = n;
  for (size_t i = n; i-- > 0;) {
    if (IsDigitPlaceholder(t[i].kind)) {
      lastPlaceholder = i;
      break;
    }
    if (t[i].kind == Tk::Comma) ++L.scale;
  }
  for (size_t i = 0; i < n; ++i) {
    if (t[i].kind == Tk::Point && L.point == n && L.exponent == n) L.point = i;
    if (t[i].kind == Tk::Exponent && L.exponent == n) L.exponent = i;
    // A fraction bar stands between placeholders (or before a fixed
    // denominator).
    if (t[i].kind == Tk::Slash && L.slash == n && i > 0 && IsDigitPlaceholder(t[i - 1].kind) && i + 1 < n &&
        (IsDigitPlaceholder(t[i + 1].kind) || t[i + 1].digits)) {
      L.slash = i;
    }
    if (t[i].kind == Tk::Percent) L.percent = true;
  }
  if (L.exponent < n) L.slash = n;
  L.intEnd = std::min(L.point, L.exponent);
  if (L.slash < n) {
    L.numerator = L.slash;
    while (L.numerator > 0 && IsDigitPlaceholder(t[L.numerator - 1].kind)) --L.numerator;
    L.intEnd = L.numerator;
    L.point = n;
  }
  // Any other comma among the integer places turns grouping on.
  for (size_t i = 0; i < L.intEnd; ++i) {
    if (t[i].kind == Tk::Comma && i < lastPlaceholder) L.grouping = true;
  }
  return L;
}

// Integer and decimal places: the value rounded to the shown decimals.
std::string RenderPlain(const std::vector<Token>& t, const NumberLayout& L, const Context& ctx, bool& shownZero) {
  const int decimals = L.point < L.n ? static_cast<int>(CountPlaceholders(t, L.point + 1, L.n)) : 0;
  Digits d = ToDigits(ctx.magnitude, ctx.precision);
  RoundDigits(d, decimals);
  shownZero = d.Zero();
  std::string body = RenderInteger(t, 0, L.intEnd, IntegerDigits(d), L.grouping, ctx);
  // Without an integer placeholder the integer digits still stand before
  // the decimals.
  if (decimals > 0 && CountPlaceholders(t, 0, L.intEnd) == 0) body += IntegerDigits(d);
  if (L.point < L.n) body += "." + RenderLeft(t, L.point + 1, L.n, FractionDigits(d, decimals), false, ctx);
  return body;
}

// Scientific notation; with more than one integer placeholder the shown
// exponent is a multiple of their count (engineering form).
std::string RenderScientific(const std::vector<Token>& t, const NumberLayout& L, const Context& ctx, bool& shownZero) {
  const long intCount = static_cast<long>(CountPlaceholders(t, 0, L.intEnd));
  const int decimals = L.point < L.exponent ? static_cast<int>(CountPlaceholders(t, L.point + 1, L.exponent)) : 0;
  const Digits d = ToDigits(ctx.magnitude, ctx.precision);
  Digits m = d;
  long shown = 0;
  if (!d.Zero()) {
    const auto shownFor = [&](long e) { return intCount <= 0 ? e + 1 : FloorDiv(e, intCount) * intCount; };
    long e10 = d.point - 1;
    for (int pass = 0; pass < 2; ++pass) {
      shown = shownFor(e10);
      m = d;
      RoundDigits(m, decimals - static_cast<int>(shown));
      if (m.Zero() || m.point - 1 == e10) break;
      e10 = m.point - 1;  // rounding carried into a new digit
      if (shownFor(e10) == shown) break;
    }
    m.point -= static_cast<int>(shown);
  }
  shownZero = m.Zero();
  std::string body = RenderInteger(t, 0, L.intEnd, IntegerDigits(m), L.grouping, ctx);
  if (L.point < L.exponent) {
    body += "." + RenderLeft(t, L.point + 1, L.exponent, FractionDigits(m, decimals), false, ctx);
  }
  const Token& e = t[L.exponent];
  body += e.text + (shown < 0 ? "-" : (e.plusSign ? "+" : ""));
  body += RenderInteger(t, L.exponent + 1, L.n, std::to_string(shown < 0 ? -shown : shown), false, ctx);
  return body;
}

// A fraction: the nearest fraction with as many denominator digits as the
// code has placeholders (or the fixed denominator). With integer
// placeholders the whole part stands before it, else the fraction holds
// the whole value.
std::string RenderFraction(const std::vector<Token>& t, const NumberLayout& L, const Context& ctx, bool& shownZero) {
  const size_t n = L.n, slash = L.slash, numerator = L.numerator;
  const bool hasInt = CountPlaceholders(t, 0, numerator) > 0;
  const bool fixed = t[slash + 1].digits;
  size_t denEnd = slash + 1;
  int width = 0;
  int64_t fixedDen = 1;
  if (fixed) {
    denEnd = slash + 2;
    width = static_cast<int>(t[slash + 1].text.size());
    fixedDen = LenientInt64(t[slash + 1].text);
    if (fixedDen <= 0 || width > 9) fixedDen = 999999999, width = 9;
  } else {
    while (denEnd < n && IsDigitPlaceholder(t[denEnd].kind)) ++denEnd;
    width = static_cast<int>(denEnd - slash - 1);
  }

  const Digits rounded = ToDigits(ctx.magnitude, ctx.precision);
  const double x = DigitsValue(rounded);
  std::string whole = IntegerDigits(rounded);
  int64_t num = 0;
  int64_t den = fixed ? fixedDen : 1;
  std::string numText;
  constexpr double kExact = 1e15;  // below this a fraction of the value is left to show
  if (x < kExact) {
    const double ip = std::floor(x);
    const double f = x - ip;
    if (fixed) {
      num = static_cast<int64_t>(std::floor(f * static_cast<double>(den) + 0.5));
    } else {
      int32_t d32 = 1, n32 = 0;
      GetFraction(f, width, &d32, &n32);
      den = d32, num = n32;
    }
    int64_t ipi = static_cast<int64_t>(ip);
    if (num >= den && (hasInt || !fixed)) ++ipi, num -= den;  // the fraction rounded up to 1
    if (hasInt) {
      whole = ipi == 0 ? std::string() : std::to_string(ipi);
      numText = num == 0 ? std::string() : std::to_string(num);
    } else {
      const long double total = static_cast<long double>(ipi) * den + num;
      whole.clear();
      num = total < 9e18L ? static_cast<int64_t>(total) : 1;
      numText = total < 9e18L ? std::to_string(num) : IntegerDigits(ToDigits(x * den, ctx.precision));
    }
  } else {
    numText = hasInt ? std::string() : IntegerDigits(ToDigits(x * static_cast<double>(den), ctx.precision));
    num = numText.empty() ? 0 : 1;
  }
  const bool zeroFraction = num == 0;
  shownZero = whole.empty() && zeroFraction;
  bool numeratorHasZero = false;
  for (size_t i = numerator; i < slash; ++i) numeratorHasZero = numeratorHasZero || t[i].kind == Tk::Zero;

  // The whole part; "0" when nothing else would show.
  std::string body =
      RenderInteger(t, 0, numerator, hasInt && whole.empty() && zeroFraction ? "0" : whole, hasInt && L.grouping, ctx);
  if (zeroFraction && hasInt && !numeratorHasZero) {
    // A whole number: the fraction's place stays blank, ? as a space, # as
    // nothing; the bar is a space when a ? follows it.
    for (size_t i = numerator; i < slash; ++i) body += t[i].kind == Tk::Question ? " " : "";
    if (fixed) {
      body.append(1 + width, ' ');
    } else {
      body += t[slash + 1].kind == Tk::Question ? " " : "";
      for (size_t i = slash + 1; i < denEnd; ++i) body += t[i].kind == Tk::Question ? " " : "";
    }
  } else {
    if (zeroFraction) numText = "0", den = fixed ? fixedDen : 1;
    body += RenderInteger(t, numerator, slash, numText, false, ctx);
    body += "/";
    body += fixed ? t[slash + 1].text : RenderLeft(t, slash + 1, denEnd, std::to_string(den), true, ctx);
  }
  body += RenderLeft(t, denEnd, n, std::string(), false, ctx);
  return body;
}

// A section in number mode (or with no placeholder at all); `negative`
// says whether the value's minus is to be shown.
std::string RenderNumber(const Section& sec, double magnitude, bool negative, const Context& base) {
  const std::vector<Token>& t = sec.tokens;
  const NumberLayout L = Layout(t);
  if (L.percent) magnitude *= 100;
  for (int i = 0; i < L.scale; ++i) magnitude /= 1000;

  Context ctx = base;
  ctx.magnitude = magnitude;
  const bool placeholders = CountPlaceholders(t, 0, L.n) > 0;
  // With digit placeholders the minus leads the section's text; General and
  // "@" alone carry it in front of the number they show.
  ctx.signedTokens = negative && !placeholders && magnitude != 0;
  bool shownZero = false;
  std::string body;
  if (L.slash < L.n) {
    body = RenderFraction(t, L, ctx, shownZero);
  } else if (L.exponent < L.n) {
    body = RenderScientific(t, L, ctx, shownZero);
  } else {
    body = RenderPlain(t, L, ctx, shownZero);
  }
  // A value shown as zero carries no minus unless its decimals or a fraction
  // are shown.
  const bool fraction = L.slash < L.n;
  const bool sign = negative && placeholders && !(shownZero && L.point == L.n && !fraction);
  return sign ? "-" + body : body;
}

std::string DateNumber(long value, int width, int kanji) {
  const std::string text = Padded(value, width);
  if (kanji == 1 || kanji == 2) return SetDBNum(text, static_cast<double>(value), kanji);
  if (kanji == 3) return SetDBNum3(text, 0);
  return text;
}

const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
// Week days, 0 = Saturday.
const char* const kWeekJaShort[7] = {"土", "日", "月", "火", "水", "木", "金"};
const char* const kWeekJaLong[7] = {"土曜日", "日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日"};
const char* const kWeekShort[7] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
const char* const kWeekLong[7] = {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// A date section; false when the value is no date.
bool RenderDate(const Section& sec, double serial, bool b1904, int kanji, const Context& ctx, std::string& out) {
  if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return false;
  int fracDigits = 0;
  for (const Token& k : sec.tokens) {
    if (k.kind == Tk::FracSecond) fracDigits = std::max(fracDigits, k.len);
  }
  // The time is rounded to the smallest unit shown: the second, or its
  // fraction.
  const int roundDigits = std::min(fracDigits, 6);
  int64_t unitsPerSecond = 1;
  for (int i = 0; i < roundDigits; ++i) unitsPerSecond *= 10;
  const long double units = std::fabs(static_cast<long double>(serial)) * 86400.0L * unitsPerSecond;
  const int64_t total = static_cast<int64_t>(std::floor(units + 0.5L));
  const int64_t seconds = total / unitsPerSecond;
  const int64_t subUnits = total % unitsPerSecond;
  const double rounded = (serial < 0 ? -1.0 : 1.0) * static_cast<double>(seconds) / 86400.0;

  CKivDateTime dt;
  if (!dt.SetDate(rounded, b1904)) return false;
  long days = static_cast<long>(rounded);
  if (b1904) days += 1462;
  const int weekDay = static_cast<int>((days % 7 + 7) % 7);
  int hour12 = dt.m_wHour % 12;
  if (hour12 == 0) hour12 = 12;
  const int hour = sec.twelveHour ? hour12 : dt.m_wHour;
  bool elapsedSign = serial < 0 && seconds > 0;

  for (const Token& k : sec.tokens) {
    switch (k.kind) {
      case Tk::Year:
        if (k.eraYear) {
          out += DateNumber(dt.GetWareki(), k.len == 1 ? 1 : 2, kanji);
        } else {
          const std::string year = k.len <= 2 ? Padded(dt.m_wYear % 100, 2) : Padded(dt.m_wYear, 4);
          out += kanji == 1 || kanji == 2 ? SetDBNum3(year, kanji) : kanji == 3 ? SetDBNum3(year, 0) : year;
        }
        break;
      case Tk::Month:
        if (k.len <= 2) {
          out += DateNumber(dt.m_wMonth, k.len, kanji);
        } else if (k.len == 3) {
          out += kMonthShort[dt.m_wMonth - 1];
        } else if (k.len == 5) {
          out += std::string(1, kMonthLong[dt.m_wMonth - 1][0]);
        } else {
          out += kMonthLong[dt.m_wMonth - 1];
        }
        break;
      case Tk::Day:
        if (k.len <= 2) {
          out += DateNumber(dt.m_wDay, k.len, kanji);
        } else {
          out += k.len == 3 ? kWeekShort[weekDay] : kWeekLong[weekDay];
        }
        break;
      case Tk::WeekDayJa: out += k.len == 3 ? kWeekJaShort[weekDay] : kWeekJaLong[weekDay]; break;
      case Tk::Hour: out += DateNumber(hour, std::min(k.len, 2), kanji); break;
      case Tk::Minute: out += DateNumber(dt.m_wMinute, std::min(k.len, 2), kanji); break;
      case Tk::Second: out += DateNumber(dt.m_wSecond, std::min(k.len, 2), kanji); break;
      case Tk::FracSecond: {
        std::string digits = Padded(static_cast<long>(subUnits), roundDigits);
        digits.resize(k.len, '0');
        out += "." + digits;
        break;
      }
      case Tk::AmPm: {
        const size_t bar = k.text.find('/');
        if (dt.m_wHour < 12) {
          out += k.text.substr(0, bar == 1 ? 1 : 2);
        } else {
          out += k.text.substr(bar + 1);
        }
        break;
      }
      case Tk::EraName: out += dt.GetNengo(k.len); break;
      case Tk::EraYear: out += DateNumber(dt.GetWareki(), k.len == 1 ? 1 : 2, kanji); break;
      case Tk::Elapsed: {
        const int64_t value = k.unit == 'h' ? seconds / 3600 : k.unit == 'm' ? seconds / 60 : seconds;
        if (elapsedSign) out += "-";
        elapsedSign = false;
        out += Padded(static_cast<long>(value), k.len);
        break;
      }
      default: out += LiteralText(k, ctx); break;
    }
  }
  return true;
}

bool Holds(FormatCondition op, double v, double limit) {
  switch (op) {
    case FormatCondition::Lt: return v < limit;
    case FormatCondition::Le: return v <= limit;
    case FormatCondition::Gt: return v > limit;
    case FormatCondition::Ge: return v >= limit;
    case FormatCondition::Eq: return v == limit;
    case FormatCondition::Ne: return v != limit;
    case FormatCondition::None: break;
  }
  return false;
}

constexpr std::string_view kSystemLongDate = "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy";
constexpr std::string_view kSystemTime = "[$-F400]h:mm:ss\\ AM/PM";

}  // namespace

FormatResult FormatEdit(const FormatValue& value, std::string_view format, bool bMode, bool b1904) {
  FormatResult result;
  // The system formats stand for the Japanese system settings.
  std::string code(format);
  if (code == kSystemLongDate) {
    code = "yyyy\"年\"m\"月\"d\"日\";@";
  } else if (code == kSystemTime) {
    code = "h:mm:ss;@";
  }
  const int kanji = value.isNumber ? FormatKanjiMode(code) : 0;

  const std::vector<std::string_view> parts = SplitFormatSections(code);
  std::vector<Section> sections;
  sections.reserve(std::max<size_t>(parts.size(), 4));
  int textSection = -1;
  bool anyCondition = false;
  for (std::string_view part : parts) {
    sections.push_back(ParseFormatSection(part));
    if (sections.back().hasAt) textSection = static_cast<int>(sections.size()) - 1;
    anyCondition = anyCondition || sections.back().cond != FormatCondition::None;
  }
  const size_t count = sections.size();

  const Context base{value, bMode ? 15 : 12, 0.0};
  size_t chosen = 0;
  bool byCondition = false;
  double v = 0.0;
  if (value.isNumber) {
    v = value.number;
    if (!std::isfinite(v)) return result;
    if (anyCondition) {
      chosen = count - 1;
      for (size_t i = 0; i < count; ++i) {
        if (sections[i].cond != FormatCondition::None && Holds(sections[i].cond, v, sections[i].condValue)) {
          chosen = i;
          byCondition = true;
          break;
        }
      }
    } else if (v < 0 && count >= 2) {
      chosen = 1;
    } else if (v == 0 && count >= 3) {
      chosen = 2;
    }
  } else {
    if (textSection >= 0) {
      chosen = static_cast<size_t>(textSection);
    } else {
      chosen = 3;
      if (count <= 3) {
        sections.resize(4);
        sections[3] = ParseFormatSection("@");
      }
    }
  }
  const Section& sec = sections[chosen];
  result.color = sec.color;
  // The negative section shows its own sign.
  const bool dropSign = value.isNumber && !byCondition && chosen == 1;
  const bool negative = v < 0 && !dropSign;

  std::string text;
  if (!value.isNumber) {
    Context ctx = base;
    for (const Token& k : sec.tokens) text += LiteralText(k, ctx);
  } else if (std::all_of(sec.tokens.begin(), sec.tokens.end(),
                         [&](const Token& k) { return kanji != 0 && k.prefix; })) {
    // An empty section (the kanji prefix does not count).
    const bool hidden = (v == 0 && chosen != 0) || (v < 0 && count >= 2);
    if (!hidden) {
      text = EmptySectionText(v, base.precision);
      if (v < 0) text.insert(0, "-");
      if (kanji == 1 || kanji == 2) text = SetDBNum3(text, kanji);
      if (kanji == 3) text = SetDBNum3(text, 0);
    }
  } else if (sec.dateMode) {
    if (!RenderDate(sec, dropSign ? std::fabs(v) : v, b1904, kanji, base, text)) text.clear();
  } else {
    text = RenderNumber(sec, std::fabs(v), negative, base);
    if (kanji == 1 || kanji == 2) {
      text = sec.isGeneral ? SetDBNum(text, v, kanji) : SetDBNum3(text, kanji);
    } else if (kanji == 3) {
      text = SetDBNum3(text, 0);
    }
  }
  result.text = std::move(text);
  if (result.text.empty()) {
    result.kind = FormatKind::Nothing;
  } else {
    result.kind = (!value.isNumber || sec.hasAt) ? FormatKind::Text : FormatKind::Number;
  }
  return result;
}

}  // namespace Tabulo
