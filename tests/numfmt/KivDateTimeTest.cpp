#include "numfmt/KivDateTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "numfmt/FormatEdit.h"

namespace Tabulo {
namespace {

// Civil date of a day count from 1970-01-01 on the proleptic Gregorian
// calendar (era arithmetic of 400-year cycles, March-based years).
struct Civil {
  long year;
  int month;
  int day;
};
Civil CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

const char* const kWeekDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// 1970-01-01 (a Thursday) is serial 25569.
constexpr long kSerial1970 = 25569;

std::string Expected(long serial, long secondOfDay) {
  const Civil c = CivilFromDays(serial - kSerial1970);
  const long z = serial - kSerial1970;
  const int weekDay = static_cast<int>(((z % 7) + 7 + 4) % 7);  // 0 = Sunday
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04ld-%02d-%02d %02ld:%02ld:%02ld %s", c.year, c.month, c.day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60, kWeekDays[weekDay]);
  return buf;
}

// Every serial from 61 (1900-03-01) to 2958465 (9999-12-31), each with a
// different time of day a quarter of a second off a whole second (on
// either side, so that the rounding to the second is seen carrying into
// the next day too), against the civil calendar computed independently.
TEST(KivDateTime, SweepMatchesTheCivilCalendar) {
  long mismatches = 0;
  for (long serial = 61; serial <= 2958465; ++serial) {
    const bool last = serial == 2958465;  // ends on the last second of 9999
    const long second = last ? 86399 : (serial * 7919) % 86400;
    const bool up = !last && serial % 2 == 0;
    const double value = static_cast<double>(serial) + (static_cast<double>(second) + (up ? 0.75 : 0.25)) / 86400.0;
    long wantSerial = serial;
    long wantSecond = second + (up ? 1 : 0);
    if (wantSecond == 86400) wantSecond = 0, ++wantSerial;
    const Civil c = CivilFromDays(wantSerial - kSerial1970);

    CKivDateTime dt;
    ASSERT_TRUE(dt.SetDate(value)) << serial;
    if (dt.m_wYear != c.year || dt.m_wMonth != c.month || dt.m_wDay != c.day || dt.m_wHour != wantSecond / 3600 ||
        dt.m_wMinute != wantSecond / 60 % 60 || dt.m_wSecond != wantSecond % 60) {
      if (++mismatches < 10)
        ADD_FAILURE() << "serial " << value << " gave " << dt.m_wYear << "-" << dt.m_wMonth << "-" << dt.m_wDay << " "
                      << dt.m_wHour << ":" << dt.m_wMinute << ":" << dt.m_wSecond;
    }
    // The display engine on every 61st serial, week day included.
    if (serial % 61 == 0 || serial == 2958465 || serial == 61) {
      const FormatResult r = FormatEdit(FormatValue::Number(value), "yyyy-mm-dd hh:mm:ss dddd", true);
      EXPECT_EQ(r.text, Expected(wantSerial, wantSecond)) << value;
      EXPECT_EQ(r.kind, FormatKind::Number);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Serials 1 to 60 follow the 1900 convention: serial 1 is 1900-01-01 (a
// Sunday, as spreadsheets count), 60 is the leap day 1900 never had and
// shows 1900-02-28 again; 0 is the day before 1900-01-01.
TEST(KivDateTime, Serials1To60FollowThe1900Convention) {
  const struct {
    double serial;
    const char* shown;
  } cases[] = {
      {0, "1899-12-31 Sat"},     {1, "1900-01-01 Sun"},    {2, "1900-01-02 Mon"},  {31, "1900-01-31 Tue"},
      {32, "1900-02-01 Wed"},    {59, "1900-02-28 Tue"},   {60, "1900-02-28 Wed"}, {61, "1900-03-01 Thu"},
      {59.75, "1900-02-28 Tue"}, {60.5, "1900-02-28 Wed"}, {-1, "1899-12-30 Fri"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatEdit(FormatValue::Number(c.serial), "yyyy-mm-dd ddd", true).text, c.shown) << c.serial;
  }
  EXPECT_EQ(FormatEdit(FormatValue::Number(1), "[$-411]aaa", true).text, "日");
  EXPECT_EQ(FormatEdit(FormatValue::Number(59.75), "h:mm", true).text, "18:00");
}

TEST(KivDateTime, ConversionsAndLimits) {
  CKivDateTime::Tm tm;
  ASSERT_TRUE(CKivDateTime::TmFromOleDate(-1.25, tm));
  EXPECT_EQ(tm.year, 1899);
  EXPECT_EQ(tm.month, 12);
  EXPECT_EQ(tm.day, 29);
  EXPECT_EQ(tm.hour, 6);
  CKivDateTime dt;
  ASSERT_TRUE(dt.SetDate(-1.25));  // moved to -0.25 by the 1900 convention
  EXPECT_EQ(dt.m_wDay, 30);
  EXPECT_EQ(dt.m_wHour, 6);
  EXPECT_DOUBLE_EQ(dt.Serial(), -0.25);

  double serial = 7.0;
  EXPECT_FALSE(CKivDateTime::OleDateFromTm(2019, 2, 29, 0, 0, 0, serial));
  EXPECT_FALSE(CKivDateTime::OleDateFromTm(1900, 2, 29, 0, 0, 0, serial));
  EXPECT_FALSE(CKivDateTime::OleDateFromTm(2020, 13, 1, 0, 0, 0, serial));
  EXPECT_FALSE(CKivDateTime::OleDateFromTm(2020, 1, 1, 24, 0, 0, serial));
  EXPECT_FALSE(CKivDateTime::OleDateFromTm(10000, 1, 1, 0, 0, 0, serial));
  EXPECT_EQ(serial, 7.0);
  ASSERT_TRUE(CKivDateTime::OleDateFromTm(2000, 2, 29, 18, 0, 0, serial));
  EXPECT_DOUBLE_EQ(serial, 36585.75);
  ASSERT_TRUE(CKivDateTime::OleDateFromTm(1899, 12, 29, 6, 0, 0, serial));
  EXPECT_DOUBLE_EQ(serial, -1.25);

  // The first and last days are whole, to their last second.
  EXPECT_TRUE(CKivDateTime::TmFromOleDate(-657434.99999, tm));
  EXPECT_EQ(tm.year, 100);
  EXPECT_TRUE(CKivDateTime::TmFromOleDate(2958465.99999, tm));
  EXPECT_EQ(tm.second, 59);
  EXPECT_FALSE(CKivDateTime::TmFromOleDate(2958465.999999, tm));  // rounds into the year 10000
  EXPECT_FALSE(CKivDateTime::TmFromOleDate(2958466.0, tm));
  EXPECT_FALSE(CKivDateTime::TmFromOleDate(-657435.0, tm));
  dt = CKivDateTime(43586.5);
  EXPECT_FALSE(dt.SetDate(3e6));
  EXPECT_EQ(dt.m_wYear, 2019);  // fields left as they were
  EXPECT_EQ(FormatEdit(FormatValue::Number(2958466), "yyyy", true).kind, FormatKind::Nothing);
}

// Era boundaries: each era's first day and the day before it, through the
// display engine where the serial is a spreadsheet date and through the
// field constructor for 1868.
TEST(KivDateTime, EraBoundaries) {
  const struct {
    double serial;
    const char* ge;
    const char* gge;
    const char* ggge;
  } cases[] = {
      {4594, "M45", "明45", "明治45"},     {4595, "T1", "大1", "大正1"},
      {9855, "T15", "大15", "大正15"},     {9856, "S1", "昭1", "昭和1"},
      {32515, "S64", "昭64", "昭和64"},    {32516, "H1", "平1", "平成1"},
      {43585, "H31", "平31", "平成31"},    {43586, "R1", "令1", "令和1"},
      {43585.99, "H31", "平31", "平成31"}, {2958465, "R7981", "令7981", "令和7981"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatEdit(FormatValue::Number(c.serial), "[$-411]ge", true).text, c.ge) << c.serial;
    EXPECT_EQ(FormatEdit(FormatValue::Number(c.serial), "[$-411]gge", true).text, c.gge) << c.serial;
    EXPECT_EQ(FormatEdit(FormatValue::Number(c.serial), "[$-411]ggge", true).text, c.ggge) << c.serial;
  }
  EXPECT_EQ(FormatEdit(FormatValue::Number(43585), "[$-411]gggee\"年\"mm\"月\"dd\"日\"", true).text,
            "平成31年04月30日");
  EXPECT_EQ(FormatEdit(FormatValue::Number(43586), "[$-411]ggggyy", true).text, "令和01");

  const CKivDateTime meiji(1868, 1, 1, 0, 0, 0);
  EXPECT_EQ(meiji.GetNengo(3), "明治");
  EXPECT_EQ(meiji.GetWareki(), 1);
  EXPECT_EQ(meiji.GetNengo(1), "M");
  // Before the first era the era year counts on below 1.
  const CKivDateTime before(1867, 12, 31, 23, 59, 59);
  EXPECT_EQ(before.GetNengo(2), "明");
  EXPECT_EQ(before.GetWareki(), 0);
  // 1868-01-01 is OLE day -11686, spreadsheet serial -11687 in the 1900
  // convention (which counts serial 0 as the day before 1900-01-01).
  EXPECT_EQ(FormatEdit(FormatValue::Number(-11687), "[$-411]ggge yyyy-mm-dd", true).text, "明治1 1868-01-01");
  EXPECT_EQ(FormatEdit(FormatValue::Number(-11687.75), "[$-411]ggge hh:mm", true).text, "明治1 18:00");
  EXPECT_EQ(FormatEdit(FormatValue::Number(-11688), "[$-411]ggge yyyy-mm-dd", true).text, "明治0 1867-12-31");
  EXPECT_EQ(FormatEdit(FormatValue::Number(-50000), "[$-411]ggge", true).text, "明治-104");
}

// Books in the 1904 date system count from 1 January 1904, 1462 days after
// the 1900 system's day 0, with no fictitious leap day.
TEST(KivDateTime, DateSystem1904) {
  const struct {
    double serial;
    const char* shown;
  } cases[] = {
      {0, "1904-01-01 Fri 明治37"},         {1, "1904-01-02 Sat 明治37"},     {59, "1904-02-29 Mon 明治37"},
      {60, "1904-03-01 Tue 明治37"},        {-1, "1903-12-31 Thu 明治36"},    {43586, "2023-05-02 Tue 令和5"},
      {2957003, "9999-12-31 Fri 令和7981"}, {26297, "1975-12-31 Wed 昭和50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatEdit(FormatValue::Number(c.serial), "yyyy-mm-dd ddd [$-411]ggge", true, true).text, c.shown)
        << c.serial;
    CKivDateTime dt;
    ASSERT_TRUE(dt.SetDate(c.serial, true));
    EXPECT_DOUBLE_EQ(dt.Serial(), c.serial + 1462);
  }
  EXPECT_EQ(FormatEdit(FormatValue::Number(2957004), "yyyy-mm-dd", true, true).kind, FormatKind::Nothing);
  // Elapsed time does not depend on the date system.
  EXPECT_EQ(FormatEdit(FormatValue::Number(1.5), "[h]:mm", true, true).text, "36:00");
}

}  // namespace
}  // namespace Tabulo
