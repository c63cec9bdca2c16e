// Calendar arithmetic on day numbers (the civil-from-days method: eras of 400 years of 146097
// days, years counted from March so that the leap day ends the year).
#include "engine/data/dates.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "texts.h"

namespace {

constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysFrom0000To1970 = 719468;  // 0000-03-01 to 1970-01-01
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// The eras, newest first, each with its first day.
struct Era {
  CivilDate first;
  const char* name;
};
constexpr Era kEras[] = {
    {{2019, 5, 1}, texts::kEraReiwa},
    {{1989, 1, 8}, texts::kEraHeisei},
    {{1926, 12, 25}, texts::kEraShowa},
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal value of n digits at text, -1 when one of them is no digit.
int digits_value(const char* text, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool is_valid_date(const CivilDate& date) {
  return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

int64_t day_number(const CivilDate& date) {
  const int64_t y = date.month <= 2 ? date.year - 1 : date.year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;                                    // 0 to 399
  const int64_t month_from_march = (date.month + 9) % 12;                       // March is 0
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;  // 0 to 365
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPer400Years + day_of_era - kDaysFrom0000To1970;
}

CivilDate date_of_day_number(int64_t days) {
  const int64_t z = days + kDaysFrom0000To1970;
  const int64_t era = (z >= 0 ? z : z - (kDaysPer400Years - 1)) / kDaysPer400Years;
  const int64_t day_of_era = z - era * kDaysPer400Years;  // 0 to 146096
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  date.month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

CivilDate add_days(const CivilDate& date, int64_t days) {
  return date_of_day_number(day_number(date) + days);
}

bool parse_iso_date(const char* text, CivilDate& date) {
  // Exactly ten bytes: YYYY-MM-DD.
  for (int i = 0; i < 10; ++i) {
    if (text[i] == 0) return false;
  }
  if (text[10] != 0 || text[4] != '-' || text[7] != '-') return false;
  CivilDate read;
  read.year = digits_value(text, 4);
  read.month = digits_value(text + 5, 2);
  read.day = digits_value(text + 8, 2);
  if (read.year < 0 || read.month < 0 || read.day < 0 || !is_valid_date(read)) return false;
  date = read;
  return true;
}

TodayFrom find_today(CivilDate& date) {
  const char* setting = std::getenv(kTodayVariable);
  if (setting != nullptr)
    return parse_iso_date(setting, date) ? TodayFrom::kSetting : TodayFrom::kBadSetting;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  date.year = local.tm_year + 1900;
  date.month = local.tm_mon + 1;
  date.day = local.tm_mday;
  return TodayFrom::kClock;
}

size_t format_slash_date(const CivilDate& date, char* out, size_t size) {
  const int n = std::snprintf(out, size, "%04d/%02d/%02d", date.year, date.month, date.day);
  if (n < 0) return 0;
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : (size == 0 ? 0 : size - 1);
}

size_t format_era_date(const CivilDate& date, char* out, size_t size) {
  const int64_t day = day_number(date);
  const Era* era = nullptr;
  for (const Era& e : kEras) {
    if (day >= day_number(e.first)) {
      era = &e;
      break;
    }
  }
  int n;
  if (era == nullptr) {
    n = std::snprintf(out, size, "%d%s%d%s%d%s", date.year, texts::kDateYear, date.month,
                      texts::kDateMonth, date.day, texts::kDateDay);
  } else if (date.year == era->first.year) {
    n = std::snprintf(out, size, "%s%s%d%s%d%s", era->name, texts::kEraFirstYear, date.month,
                      texts::kDateMonth, date.day, texts::kDateDay);
  } else {
    n = std::snprintf(out, size, "%s%d%s%d%s%d%s", era->name, date.year - era->first.year + 1,
                      texts::kDateYear, date.month, texts::kDateMonth, date.day, texts::kDateDay);
  }
  if (n < 0) return 0;
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : (size == 0 ? 0 : size - 1);
}
