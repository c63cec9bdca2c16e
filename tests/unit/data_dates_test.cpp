// Dates: the calendar worked by hand around era changes, month ends and leap days, MOK_TODAY,
// and the date and serial words of a layout item.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/data/dates.h"
#include "engine/data/field_words.h"
#include "tests/unit/sjis_literal.h"

namespace {

// Builds a date from year, month and day in this order without checking it.
CivilDate date(int y, int m, int d) {
  CivilDate c;
  c.year = y;
  c.month = m;
  c.day = d;
  return c;
}

// Writes the numbers without leading zeros, as in 2019-4-30. The tests compare dates in this form
// so that a failure shows both of them readably.
std::string text(const CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Takes the text by the returned length, so a wrong length shows up as a wrong string.
std::string slash(const CivilDate& d) {
  char out[kDateTextSize];
  const size_t n = format_slash_date(d, out, sizeof out);
  return std::string(out, n);
}

// The same for the era form; the result is in Shift-JIS, so expected texts have to be converted
// before comparing.
std::string era(const CivilDate& d) {
  char out[kDateTextSize];
  const size_t n = format_era_date(d, out, sizeof out);
  return std::string(out, n);
}

// The cases stand on both sides of each era change. The first year of an era is written 元 instead
// of 1, the count goes up on 1 January, and dates before 25 December 1926 keep the western year.
// For Reiwa the year is the western one less 2018: 2026 gives 8 and 9999 gives 7981.
TEST(Dates, PrintedForms) {
  const struct {
    CivilDate date;
    const char* slash;
    const char* era;  // UTF-8
  } cases[] = {
      {date(2026, 12, 30), "2026/12/30", "令和8年12月30日"},
      {date(2027, 1, 5), "2027/01/05", "令和9年1月5日"},
      {date(2019, 4, 30), "2019/04/30", "平成31年4月30日"},
      {date(2019, 5, 1), "2019/05/01", "令和元年5月1日"},
      {date(2019, 12, 31), "2019/12/31", "令和元年12月31日"},
      {date(2020, 1, 1), "2020/01/01", "令和2年1月1日"},
      {date(1989, 1, 7), "1989/01/07", "昭和64年1月7日"},
      {date(1989, 1, 8), "1989/01/08", "平成元年1月8日"},
      {date(1989, 12, 31), "1989/12/31", "平成元年12月31日"},
      {date(1990, 1, 1), "1990/01/01", "平成2年1月1日"},
      {date(1926, 12, 25), "1926/12/25", "昭和元年12月25日"},
      {date(1927, 1, 1), "1927/01/01", "昭和2年1月1日"},
      {date(1926, 12, 24), "1926/12/24", "1926年12月24日"},
      {date(1900, 2, 28), "1900/02/28", "1900年2月28日"},
      {date(2024, 2, 29), "2024/02/29", "令和6年2月29日"},
      {date(9999, 12, 31), "9999/12/31", "令和7981年12月31日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.date));
    EXPECT_EQ(slash(c.date), c.slash);
    EXPECT_EQ(era(c.date), utf8_to_sjis(c.era));
  }
}

// 1461 days are four years with one leap day, which leads from 29 February 2024 to 29 February
// 2028. From 2096 the same count ends on 1 March, one day later in the calendar, because 2100 is
// not a leap year.
TEST(Dates, DaysAddedAndTakenAway) {
  const struct {
    CivilDate from;
    int64_t days;
    CivilDate to;
  } cases[] = {
      {date(2026, 12, 30), 0, date(2026, 12, 30)},
      {date(2026, 12, 30), 1, date(2026, 12, 31)},
      {date(2026, 12, 30), 2, date(2027, 1, 1)},
      {date(2027, 1, 1), -1, date(2026, 12, 31)},
      {date(2026, 1, 31), 1, date(2026, 2, 1)},
      {date(2026, 4, 30), 1, date(2026, 5, 1)},
      {date(2026, 3, 1), -1, date(2026, 2, 28)},
      {date(2024, 2, 28), 1, date(2024, 2, 29)},
      {date(2024, 2, 28), 2, date(2024, 3, 1)},
      {date(2024, 3, 1), -1, date(2024, 2, 29)},
      {date(2023, 2, 28), 1, date(2023, 3, 1)},
      {date(2100, 2, 28), 1, date(2100, 3, 1)},
      {date(2000, 2, 28), 1, date(2000, 2, 29)},
      {date(1900, 2, 28), 1, date(1900, 3, 1)},
      {date(2019, 4, 30), 1, date(2019, 5, 1)},
      {date(1989, 1, 8), -1, date(1989, 1, 7)},
      {date(2026, 12, 30), 365, date(2027, 12, 30)},
      {date(2024, 1, 1), 366, date(2025, 1, 1)},
      {date(2023, 1, 1), 365, date(2024, 1, 1)},
      {date(2026, 12, 30), 30, date(2027, 1, 29)},
      {date(2026, 12, 30), -30, date(2026, 11, 30)},
      {date(2024, 2, 29), 365, date(2025, 2, 28)},
      {date(2024, 2, 29), 1461, date(2028, 2, 29)},
      {date(2096, 2, 29), 1461, date(2100, 3, 1)},  // 2100 has no 29 February
      {date(2026, 12, 30), 99999, date(2300, 10, 14)},
      {date(2026, 12, 30), -99999, date(1753, 3, 17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.from) + " + " + std::to_string(c.days));
    const CivilDate got = add_days(c.from, c.days);
    EXPECT_EQ(text(got), text(c.to));
    // The way back must reach the day it started from: 29 February 2024 plus 365 days is 28
    // February 2025, and 365 days less is the 29th again. Only the day of the month is compared.
    EXPECT_EQ(add_days(got, -c.days).day, c.from.day);
  }
}

// Days are counted from 1 January 1970 as 0, with negative numbers before it.
TEST(Dates, DayNumbersAndLeapYears) {
  EXPECT_EQ(day_number(date(1970, 1, 1)), 0);
  EXPECT_EQ(day_number(date(1969, 12, 31)), -1);
  EXPECT_EQ(day_number(date(2000, 1, 1)), 10957);  // 30 years, 7 leap days
  // The 31 days of January and the 29 of February 2000, a leap year because 400 divides it.
  EXPECT_EQ(day_number(date(2000, 3, 1)), 10957 + 31 + 29);
  // The other direction, down to the first day of year 1, the earliest date that the parser's
  // cases accept.
  EXPECT_EQ(text(date_of_day_number(-719162)), "1-1-1");
  // Years divisible by 4 are leap years, full centuries only when 400 divides them: 2000 and 2400
  // are, 1900 and 2100 are not.
  const struct {
    int year;
    bool leap;
  } years[] = {{2024, true},  {2023, false}, {2000, true}, {2100, false},
               {1900, false}, {2400, true},  {1996, true}};
  for (const auto& y : years) EXPECT_EQ(is_leap_year(y.year), y.leap) << y.year;
  EXPECT_EQ(days_in_month(2024, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2026, 4), 30);
  EXPECT_EQ(days_in_month(2026, 12), 31);
}

// The text must be exactly four, two and two digits with hyphens between them, and name a day that
// exists. Blanks, signs, a line end or a missing zero are refused.
TEST(Dates, TodayIsStrictlyYearMonthDay) {
  const struct {
    const char* text;
    std::optional<CivilDate> date;
  } cases[] = {
      {"2026-12-30", date(2026, 12, 30)},
      {"2024-02-29", date(2024, 2, 29)},
      {"0001-01-01", date(1, 1, 1)},
      {"2023-02-29", std::nullopt},
      {"2100-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"2026-12-32", std::nullopt},
      {"2026-04-31", std::nullopt},
      {"2026-12-00", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2026-1-05", std::nullopt},
      {"26-12-30", std::nullopt},
      {" 2026-12-30", std::nullopt},
      {"2026-12-30 ", std::nullopt},
      {"2026-12-30\n", std::nullopt},
      {"2026/12/30", std::nullopt},
      {"20261230", std::nullopt},
      {"+026-12-30", std::nullopt},
      {"2026-+1-30", std::nullopt},
      {"2026-12-3x", std::nullopt},
      {"", std::nullopt},
      {"today", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A recognisable date is put in first: when the text is refused, it must still be there
    // afterwards.
    CivilDate got = date(1111, 11, 11);
    EXPECT_EQ(parse_iso_date(c.text, got), c.date.has_value());
    EXPECT_EQ(text(got), text(c.date.value_or(date(1111, 11, 11))));
  }
}

// A setting that is present decides alone, even when it is bad; the clock is asked only when the
// variable is not set at all.
TEST(Dates, TodayFromTheSettingOrTheClock) {
  const char* saved = getenv(kTodayVariable);
  // Copied into a string because the pointer from getenv may no longer hold the old value after
  // setenv.
  const std::string kept = saved != nullptr ? saved : "";
  CivilDate today;
  setenv(kTodayVariable, "2019-04-30", 1);
  EXPECT_EQ(find_today(today), TodayFrom::kSetting);
  EXPECT_EQ(text(today), "2019-4-30");
  // The month has one digit, which the strict form refuses. The date set on the next line must
  // then stay as it is.
  setenv(kTodayVariable, "2019-4-30", 1);
  today = date(2000, 1, 1);
  EXPECT_EQ(find_today(today), TodayFrom::kBadSetting);
  EXPECT_EQ(text(today), "2000-1-1");
  // An empty value counts as a bad setting, not as an absent one.
  setenv(kTodayVariable, "", 1);
  EXPECT_EQ(find_today(today), TodayFrom::kBadSetting);
  unsetenv(kTodayVariable);
  EXPECT_EQ(find_today(today), TodayFrom::kClock);
  // The day of the clock cannot be known in advance, so only its validity is checked.
  EXPECT_TRUE(is_valid_date(today));
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (saved != nullptr) setenv(kTodayVariable, kept.c_str(), 1);
}

// Text that does not start with the half-width # is no word at all, so 品名 or a full-width ＃ gives
// kNone. Text that starts with it but does not match a word exactly is kBad with 0 days. A day
// count needs a sign and digits and is accepted up to 99999; the serial word takes none.
TEST(FieldWords, WordsAndDayCounts) {
  const struct {
    const char* text;  // UTF-8
    FieldWordKind kind;
    int32_t days;
  } cases[] = {
      {"#日付", FieldWordKind::kDate, 0},
      {"#日付+30", FieldWordKind::kDate, 30},
      {"#日付-7", FieldWordKind::kDate, -7},
      {"#日付+0", FieldWordKind::kDate, 0},
      {"#日付+99999", FieldWordKind::kDate, 99999},
      {"#和暦", FieldWordKind::kEraDate, 0},
      {"#和暦+1", FieldWordKind::kEraDate, 1},
      {"#和暦-365", FieldWordKind::kEraDate, -365},
      {"#連番", FieldWordKind::kSerial, 0},
      {"1", FieldWordKind::kNone, 0},
      {"NON", FieldWordKind::kNone, 0},
      {"品名", FieldWordKind::kNone, 0},
      {"", FieldWordKind::kNone, 0},
      {"#", FieldWordKind::kBad, 0},
      {"#日付+", FieldWordKind::kBad, 0},
      {"#日付-", FieldWordKind::kBad, 0},
      {"#日付+100000", FieldWordKind::kBad, 0},
      {"#日付 +3", FieldWordKind::kBad, 0},
      {"#日付+3 ", FieldWordKind::kBad, 0},
      {"#日付+3x", FieldWordKind::kBad, 0},
      {"#日付3", FieldWordKind::kBad, 0},
      {"#日付+-3", FieldWordKind::kBad, 0},
      {"#連番+1", FieldWordKind::kBad, 0},
      {"#日", FieldWordKind::kBad, 0},
      {"#date", FieldWordKind::kBad, 0},
      {"＃日付", FieldWordKind::kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The parser works on Shift-JIS bytes, so the literals are converted and passed with their
    // converted length.
    const std::string sjis = utf8_to_sjis(c.text);
    const FieldWord word = parse_field_word(sjis.data(), sjis.size());
    EXPECT_EQ(word.kind, c.kind);
    EXPECT_EQ(word.days, c.days);
  }
}

// Best-before dates as the words print them, from one today.
TEST(FieldWords, DateWordsPrintTheirDay) {
  const struct {
    const char* word;  // UTF-8
    CivilDate today;
    const char* text;  // UTF-8
  } cases[] = {
      {"#日付", date(2026, 12, 30), "2026/12/30"},
      {"#日付+2", date(2026, 12, 30), "2027/01/01"},
      {"#日付-30", date(2026, 12, 30), "2026/11/30"},
      {"#日付+1", date(2024, 2, 28), "2024/02/29"},
      {"#和暦", date(2026, 12, 30), "令和8年12月30日"},
      {"#和暦+1", date(2019, 4, 30), "令和元年5月1日"},
      {"#和暦-1", date(2019, 5, 1), "平成31年4月30日"},
      {"#和暦-1", date(1989, 1, 8), "昭和64年1月7日"},
      {"#連番", date(2026, 12, 30), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string sjis = utf8_to_sjis(c.word);
    // Filled beforehand so that the serial case shows that the terminating zero is written even
    // when the length is 0.
    char out[kDateTextSize] = "junk";
    const size_t n =
        format_date_word(parse_field_word(sjis.data(), sjis.size()), c.today, out, sizeof out);
    EXPECT_EQ(std::string(out, n), utf8_to_sjis(c.text));
    EXPECT_EQ(out[n], 0);
  }
}

// A word takes only its own bytes: the caller's text need not end after it.
TEST(FieldWords, LengthBoundsTheWord) {
  const std::string sjis = utf8_to_sjis("#日付+12]");
  // Without the last byte, the bracket, the word is complete and gives 12 days; with it the same
  // text is a bad word.
  EXPECT_EQ(parse_field_word(sjis.data(), sjis.size() - 1).days, 12);
  EXPECT_EQ(parse_field_word(sjis.data(), sjis.size()).kind, FieldWordKind::kBad);
}

}  // namespace
