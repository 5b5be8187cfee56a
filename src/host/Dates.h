#pragma once
// Dates and moments as the game writes them, "2026-12-25" and "2026-12-25 14:03:07": one form
// for the player, the store and the exported history alike, since it reads the same in every
// language. And how many days lie between two dates.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/GameRecord.h"

namespace host {

namespace dates_detail {

inline bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int DaysInMonth(int year, int month) {
  constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// The digits of text[at, at + count) as a number; nothing unless they are all digits.
inline std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

inline std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace dates_detail

/// Whether the date is a day of the calendar, years 1 to 9999.
inline bool IsRealDate(CalendarDate date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= dates_detail::DaysInMonth(date.year, date.month);
}

/// "YYYY-MM-DD".
inline std::string DateText(CalendarDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-", date.year);
  return text + dates_detail::TwoDigits(date.month) + "-" + dates_detail::TwoDigits(date.day);
}

/// "YYYY-MM-DD HH:MM:SS".
inline std::string DateTimeText(const LocalDateTime& moment) {
  using dates_detail::TwoDigits;
  return DateText(moment.date) + " " + TwoDigits(moment.hour) + ":" + TwoDigits(moment.minute) +
         ":" + TwoDigits(moment.second);
}

/// A date as DateText writes it; nothing for any other text, or for a day the calendar lacks
/// (2027-02-29).
inline std::optional<CalendarDate> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  using dates_detail::Digits;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  const CalendarDate date{*year, *month, *day};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

/// A moment as DateTimeText writes it; nothing for any other text.
inline std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
  if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  using dates_detail::Digits;
  const auto date = ParseDate(text.substr(0, 10));
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  if (!date || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  return LocalDateTime{*date, *hour, *minute, *second};
}

/// Days from 1970-01-01 to `date`, negative before it.
inline std::int64_t DayNumber(CalendarDate date) {
  // Howard Hinnant's days_from_civil: exact for every Gregorian date, no tables.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month;
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

/// The date `days` days from 1970-01-01: the inverse of DayNumber.
inline CalendarDate DateOfDay(std::int64_t days) {
  // Howard Hinnant's civil_from_days.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

/// `moment` and `seconds` more (not negative), across midnights, months and years.
inline LocalDateTime SecondsLater(const LocalDateTime& moment, std::int64_t seconds) {
  const std::int64_t total =
      moment.hour * 3600 + moment.minute * 60 + std::min(moment.second, 59) + seconds;
  const std::int64_t day = DayNumber(moment.date) + total / 86400;
  const std::int64_t inDay = total % 86400;
  return {DateOfDay(day), static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
          static_cast<int>(inDay % 60)};
}

}  // namespace host
