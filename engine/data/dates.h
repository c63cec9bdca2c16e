// Calendar dates for date fields: today, days added or taken away, and the two printed forms,
// 2026/12/30 and the Japanese era form 令和8年12月30日 (Shift-JIS).
#pragma once
#include <cstddef>
#include <cstdint>

// A date of the Gregorian calendar, also before its adoption (proleptic).
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the length of the month
};

// The environment variable that sets today: MOK_TODAY=YYYY-MM-DD.
inline constexpr char kTodayVariable[] = "MOK_TODAY";

// Room for either printed form of any date of years 1 to 9999, and its zero.
constexpr size_t kDateTextSize = 32;

// True for a leap year: every fourth, except centuries that 400 does not divide (2000 is, 2100
// is not).
bool is_leap_year(int year);
// Days of the month of that year: 28 to 31.
int days_in_month(int year, int month);
// True when the date names a day of the calendar, years 1 to 9999.
bool is_valid_date(const CivilDate& date);

// Days from 1970-01-01 to the date (negative before it), and back.
int64_t day_number(const CivilDate& date);
CivilDate date_of_day_number(int64_t days);
// The date `days` days later (earlier when negative), across months, years and leap days.
CivilDate add_days(const CivilDate& date, int64_t days);

// Reads exactly YYYY-MM-DD (four, two and two digits, a real date of years 1 to 9999); anything
// else (blanks, signs, other separators, 2026-2-3, 2026-02-30) gives false and leaves date alone.
bool parse_iso_date(const char* text, CivilDate& date);

enum class TodayFrom {
  kClock,       // MOK_TODAY is not set: the local date of the system clock
  kSetting,     // MOK_TODAY set it
  kBadSetting,  // MOK_TODAY is set but not in the form YYYY-MM-DD (date is left alone)
};
// Today's date, from MOK_TODAY when it is set, else from the clock in local time.
TodayFrom find_today(CivilDate& date);

// Writes the date as YYYY/MM/DD (month and day of two digits: 2027/01/05) with its zero.
// Returns the length (as snprintf, cut to `size`).
size_t format_slash_date(const CivilDate& date, char* out, size_t size);

// Writes the date in the Japanese era, Shift-JIS, no leading zeros: 令和8年12月30日; the first
// year of an era is 元年 (令和元年5月1日). 令和 from 2019-05-01, 平成 from 1989-01-08, 昭和
// from 1926-12-25; a date before 1926-12-25 has no era and is written with its Gregorian year,
// 1926年12月24日. Returns the length, as format_slash_date.
size_t format_era_date(const CivilDate& date, char* out, size_t size);
