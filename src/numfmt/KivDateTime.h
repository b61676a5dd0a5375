// Calendar fields of spreadsheet serial dates, with the Japanese eras.
//
// A serial is an OLE Automation date: days since 30 December 1899 (day 0)
// with the time of day as the fraction; a negative serial counts whole days
// backwards while its fraction still runs forward from midnight (-1.25 is
// 29 December 1899, 06:00). Spreadsheets count serial 1 as 1 January 1900
// and treat 1900 as a leap year; SetDate applies that convention, or the
// 1904 date system of books that use it.
#pragma once

#include <cstdint>
#include <string>

namespace Tabulo {

class CKivDateTime {
 public:
  // Broken-down time of the static conversions.
  struct Tm {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
  };

  // Serial 0.0 with the fields unset (all 0).
  CKivDateTime();
  // SetDate of the serial (1900 date system).
  explicit CKivDateTime(double serial);
  // SetDate of the fields.
  CKivDateTime(int year, int month, int day, int hour, int minute, int second);

  // Stores the spreadsheet serial and fills the fields; false (fields left
  // as they were) when the serial is before 1 January 100 or after the last
  // second of 31 December 9999. In the 1900 system a serial below 60 is moved one day forward
  // first, so that 1 is 1900-01-01, 59 is 1900-02-28 and 60 (the leap day
  // 1900 never had) shows 1900-02-28 again; from 61 on serials are OLE
  // dates. In the 1904 system the serial counts from 1 January 1904, 1462
  // days after the 1900 system's day 0.
  bool SetDate(double serial, bool b1904 = false);
  // Stores the OLE serial of the fields; false when a field is invalid.
  bool SetDate(int year, int month, int day, int hour, int minute, int second);

  // The stored serial (an OLE date after the conventions of SetDate).
  explicit operator double() const { return m_dSerial; }
  double Serial() const { return m_dSerial; }

  // OLE date to fields: the serial is rounded to the nearest second (half a
  // second away from zero); false when that is before 1 January 100
  // (-657434) or after 31 December 9999 23:59:59 (2958465.99999).
  static bool TmFromOleDate(double serial, Tm& tm);
  // Fields to OLE date: false (serial unchanged) for a year outside
  // 0 .. 9999, or a month, day, hour, minute or second out of range.
  static bool OleDateFromTm(int year, int month, int day, int hour, int minute, int second, double& serial);

  // Year within the era of the stored date (1 in the era's first year).
  // Dates before the first era (1 January 1868) count in the first era, so
  // their era year is 0 or negative.
  int GetWareki() const;
  // The era's name: len 1 the Latin letter ("R"), 2 the one kanji ("令"),
  // any other len the two-kanji name ("令和").
  std::string GetNengo(int len) const;

  uint16_t m_wYear = 0;
  uint16_t m_wMonth = 0;
  uint16_t m_wDay = 0;
  uint16_t m_wHour = 0;
  uint16_t m_wMinute = 0;
  uint16_t m_wSecond = 0;

 private:
  // Row of the era table for the stored fields.
  int EraRow() const;

  double m_dSerial = 0.0;
};

// Cumulative days before each month of a common year (13 entries).
extern const int rgMonthDays[13];

}  // namespace Tabulo
