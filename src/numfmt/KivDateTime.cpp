/*
 * Converts between serial day numbers and calendar fields, and derives the Japanese era and era
 * year from the fields. Both SetDate overloads go through a static conversion first and write the
 * members only when it succeeds, so serial and fields change together. The two conversions share
 * one day count, in which 1 January of year 0 is day 0. EraRow reads the stored fields, and
 * GetWareki and GetNengo build on it, so a date has to be set before they are asked.
 */
#include "numfmt/KivDateTime.h"

#include <cmath>

namespace Tabulo {

// Entry m - 1 holds the days before month m, and the difference of neighbours is a month's length.
// The leap day is not in the table, so users add it themselves.
const int rgMonthDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

namespace {

constexpr double kEndSerial = 2958466.0;     // 1 January 10000
constexpr double kBeforeSerial = -657435.0;  // 31 December 99
constexpr double kHalfSecond = 1.0 / 172800.0;
constexpr long kDaysToSerialZero = 693959;  // days from 1 January of year 0 to 30 December 1899
constexpr double kDays1904 = 1462.0;        // 1 January 1904 in the 1900 system's OLE count

// The Japanese eras, newest first. A date belongs to the first era whose
// start is not after it.
struct NengoRow {
  int year, month, day;
  const char* letter;
  const char* kanji;
  const char* name;
};
constexpr NengoRow Nengo[] = {
    {2019, 5, 1, "R", "令", "令和"},  {1989, 1, 8, "H", "平", "平成"}, {1926, 12, 25, "S", "昭", "昭和"},
    {1912, 7, 30, "T", "大", "大正"}, {1868, 1, 1, "M", "明", "明治"},
};
constexpr int kNengoRows = sizeof(Nengo) / sizeof(Nengo[0]);

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

CKivDateTime::CKivDateTime() = default;

// The result of SetDate is dropped: a refused serial leaves the object as the default constructor
// makes it.
CKivDateTime::CKivDateTime(double serial) { SetDate(serial); }

CKivDateTime::CKivDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDate(year, month, day, hour, minute, second);
}

bool CKivDateTime::SetDate(double serial, bool b1904) {
  if (!std::isfinite(serial)) return false;
  if (b1904) {
    serial += kDays1904;
  } else if (serial < 60.0) {
    serial += 1.0;
  }
  Tm tm;
  if (!TmFromOleDate(serial, tm)) return false;
  // The moved serial is stored, not the argument: SetDate(1.0) keeps 2.0. Feeding Serial() back
  // into SetDate would therefore move a value below 60 a second time.
  m_dSerial = serial;
  m_wYear = static_cast<uint16_t>(tm.year);
  m_wMonth = static_cast<uint16_t>(tm.month);
  m_wDay = static_cast<uint16_t>(tm.day);
  m_wHour = static_cast<uint16_t>(tm.hour);
  m_wMinute = static_cast<uint16_t>(tm.minute);
  m_wSecond = static_cast<uint16_t>(tm.second);
  return true;
}

bool CKivDateTime::SetDate(int year, int month, int day, int hour, int minute, int second) {
  double serial = 0.0;
  if (!OleDateFromTm(year, month, day, hour, minute, second, serial)) return false;
  m_dSerial = serial;
  m_wYear = static_cast<uint16_t>(year);
  m_wMonth = static_cast<uint16_t>(month);
  m_wDay = static_cast<uint16_t>(day);
  m_wHour = static_cast<uint16_t>(hour);
  m_wMinute = static_cast<uint16_t>(minute);
  m_wSecond = static_cast<uint16_t>(second);
  return true;
}

bool CKivDateTime::TmFromOleDate(double serial, Tm& tm) {
  if (!std::isfinite(serial)) return false;
  // Rounding goes away from zero because the day is cut toward zero and the time is taken from the
  // absolute value.
  const double rounded = serial + (serial >= 0 ? kHalfSecond : -kHalfSecond);
  if (!(rounded < kEndSerial && rounded > kBeforeSerial)) return false;

  long days = static_cast<long>(rounded) + kDaysToSerialZero;  // integer part toward zero
  const double absolute = std::fabs(rounded);
  // For -1.25 the day is -1 and the fraction 0.25, which gives 21600 seconds, or 06:00.
  const long secondsOfDay = static_cast<long>((absolute - std::floor(absolute)) * 86400.0);

  // 400-year cycles of 146097 days; inside a cycle the first century has
  // 36525 days and the others 36524 (no leap day in their first year).
  const long cycles = days / 146097;
  days %= 146097;
  // The - 1 gives the first century its extra day. 1 January 1900 is day 693961: 4 cycles leave
  // 109573, then 109572 / 36524 = 3 and the day within the century is 0, so the year is 1600 +
  // 300.
  const long century = (days - 1) / 36524;
  long fourYears = 0;
  long dayOfFour = 0;
  bool firstOfFourIsLeap = true;
  if (century != 0) {
    days = (days - 1) % 36524;
    // The first four years of such a century have only 1460 days; adding 1 lines the later groups
    // up with 1461.
    fourYears = (days + 1) / 1461;
    if (fourYears != 0) {
      dayOfFour = (days + 1) % 1461;
    } else {
      firstOfFourIsLeap = false;
      dayOfFour = days;
    }
  } else {
    fourYears = days / 1461;
    dayOfFour = days % 1461;
  }
  // Inside four years the first year has 366 days unless it is a century
  // year not divisible by 400.
  long yearOfFour = 0;
  if (firstOfFourIsLeap) {
    yearOfFour = (dayOfFour - 1) / 365;
    if (yearOfFour != 0) dayOfFour = (dayOfFour - 1) % 365;
  } else {
    yearOfFour = dayOfFour / 365;
    dayOfFour %= 365;
  }
  tm.year = static_cast<int>(cycles * 400 + century * 100 + fourYears * 4 + yearOfFour);

  // dayOfFour is now the 0-based day of the year.
  bool done = false;
  if (yearOfFour == 0 && firstOfFourIsLeap) {
    if (dayOfFour == 59) {
      tm.month = 2;
      tm.day = 29;
      done = true;
    } else if (dayOfFour >= 60) {
      // Takes 29 February out again so that the common-year table fits: day 60 becomes 59, which
      // is 1 March.
      --dayOfFour;
    }
  }
  if (!done) {
    const long dayOfYear = dayOfFour + 1;
    int month = 1;
    while (month < 12 && dayOfYear > rgMonthDays[month]) ++month;
    tm.month = month;
    tm.day = static_cast<int>(dayOfYear - rgMonthDays[month - 1]);
  }
  tm.hour = static_cast<int>(secondsOfDay / 3600);
  tm.minute = static_cast<int>(secondsOfDay / 60 % 60);
  tm.second = static_cast<int>(secondsOfDay % 60);
  return true;
}

bool CKivDateTime::OleDateFromTm(int year, int month, int day, int hour, int minute, int second, double& serial) {
  if (year < 0 || year > 9999 || month < 1 || month > 12) return false;
  const bool leap = IsLeap(year);
  const int daysInMonth = rgMonthDays[month] - rgMonthDays[month - 1] + ((leap && month == 2) ? 1 : 0);
  if (day < 1 || day > daysInMonth || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return false;
  }
  long days = static_cast<long>(year) * 365 + year / 4 - year / 100 + year / 400 + rgMonthDays[month - 1] + day;
  // The year / 4 terms already count this year's leap day, which has not come yet in January and
  // February. 1 January 2000 gives 730486, then 730485, and finally serial 36526.
  if (month <= 2 && leap) --days;
  days -= kDaysToSerialZero;
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day 0 the time is subtracted, matching how TmFromOleDate reads it: 29 December 1899,
  // 06:00 is -1.25.
  serial = static_cast<double>(days) + (days >= 0 ? time : -time);
  return true;
}

int CKivDateTime::EraRow() const {
  for (int row = 0; row < kNengoRows; ++row) {
    const NengoRow& e = Nengo[row];
    // Compares year, then month, then day. 30 April 2019 fails the first row on its month and
    // matches 1989, so GetWareki gives 2019 - 1989 + 1 = 31.
    if (m_wYear != e.year ? m_wYear > e.year : (m_wMonth != e.month ? m_wMonth > e.month : m_wDay >= e.day)) {
      return row;
    }
  }
  return kNengoRows - 1;
}

int CKivDateTime::GetWareki() const { return static_cast<int>(m_wYear) - Nengo[EraRow()].year + 1; }

std::string CKivDateTime::GetNengo(int len) const {
  const NengoRow& e = Nengo[EraRow()];
  if (len == 1) return e.letter;
  if (len == 2) return e.kanji;
  return e.name;
}

}  // namespace Tabulo
