/*
 * Checks the calendar functions: reading and writing dates and moments, numbering days, and adding
 * seconds to a moment. Where two functions are inverses, they are run against each other as well
 * as against fixed values. The samples crowd around the places where calendars go wrong: month
 * ends, leap days, new year and midnight.
 */
#include "host/Dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using host::CalendarDate;

struct DateCase {
  const char* text;
  // Empty when the text must be refused.
  std::optional<CalendarDate> date;
};

class ParseDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTest, ReadsRealDatesAndRefusesTheRest) {
  EXPECT_EQ(host::ParseDate(GetParam().text), GetParam().date) << GetParam().text;
  // Accepted texts must also come back unchanged, which checks the zero padding: year 1 is written
  // "0001".
  if (GetParam().date) {
    EXPECT_EQ(host::DateText(*GetParam().date), GetParam().text);
  }
}

// The shape is strict as well as the calendar. "+026-12-25" has the right length but a sign where
// a digit belongs, and a trailing space or a one-digit month is refused rather than tolerated.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTest,
    ::testing::Values(DateCase{"2026-12-25", CalendarDate{2026, 12, 25}},
                      DateCase{"2028-02-29", CalendarDate{2028, 2, 29}},  // leap year
                      DateCase{"2000-02-29", CalendarDate{2000, 2, 29}},  // divisible by 400
                      DateCase{"0001-01-01", CalendarDate{1, 1, 1}},
                      DateCase{"2027-02-29", std::nullopt},  // no leap year
                      DateCase{"1900-02-29", std::nullopt},  // century, no leap
                      DateCase{"2026-04-31", std::nullopt},  // April has 30
                      DateCase{"2026-13-01", std::nullopt}, DateCase{"2026-00-10", std::nullopt},
                      DateCase{"2026-12-00", std::nullopt}, DateCase{"0000-01-01", std::nullopt},
                      DateCase{"2026-1-5", std::nullopt}, DateCase{"2026/12/25", std::nullopt},
                      DateCase{"2026-12-25 ", std::nullopt}, DateCase{"+026-12-25", std::nullopt},
                      DateCase{"", std::nullopt}));

TEST(DateTimeTextTest, WritesAndReadsBackAMoment) {
  const host::LocalDateTime moment{{2026, 3, 7}, 9, 5, 0};
  EXPECT_EQ(host::DateTimeText(moment), "2026-03-07 09:05:00");
  EXPECT_EQ(host::ParseDateTime("2026-03-07 09:05:00"), moment);
  // Each text breaks one thing: the hour, the minute, the separator, the date or the padding.
  for (const char* bad : {"2026-03-07 24:00:00", "2026-03-07 09:60:00", "2026-03-07T09:05:00",
                          "2026-02-30 09:05:00", "2026-03-07 9:05:00"}) {
    EXPECT_EQ(host::ParseDateTime(bad), std::nullopt) << bad;
  }
}

TEST(DayNumberTest, CountsDaysAcrossMonthsYearsAndLeapDays) {
  struct Gap {
    CalendarDate from, to;
    int days;
  };
  // From 28 February to 1 March is 2 days in 2028, a leap year, and 1 day in 2027.
  for (const Gap& gap : {Gap{{1970, 1, 1}, {1970, 1, 1}, 0}, Gap{{2026, 12, 31}, {2027, 1, 1}, 1},
                         Gap{{2028, 2, 28}, {2028, 3, 1}, 2}, Gap{{2027, 2, 28}, {2027, 3, 1}, 1},
                         Gap{{2026, 1, 1}, {2027, 1, 1}, 365}, Gap{{2028, 1, 1}, {2029, 1, 1}, 366},
                         Gap{{1969, 12, 31}, {1970, 1, 1}, 1}}) {
    EXPECT_EQ(host::DayNumber(gap.to) - host::DayNumber(gap.from), gap.days)
        << host::DateText(gap.from) << " to " << host::DateText(gap.to);
  }
  // The differences above would hold with any starting point; this fixes day 0.
  EXPECT_EQ(host::DayNumber({1970, 1, 1}), 0);
}

TEST(DayNumberTest, DateOfDayUndoesDayNumber) {
  // The range runs from before year 1 to beyond year 9999, so negative day numbers are covered
  // too. The step of 997 days shares no rhythm with months or years, so the samples land on varied
  // dates.
  for (std::int64_t day = -800000; day <= 3000000; day += 997) {
    EXPECT_EQ(host::DayNumber(host::DateOfDay(day)), day) << day;
  }
  EXPECT_EQ(host::DateOfDay(host::DayNumber({2028, 2, 29})), (CalendarDate{2028, 2, 29}));
}

TEST(SecondsLaterTest, CarriesAcrossMidnightMonthsAndYears) {
  struct Case {
    host::LocalDateTime from;
    std::int64_t seconds;
    host::LocalDateTime to;
  };
  // In the third case 23:59:30 plus 45 seconds passes midnight by 15, and that one carry changes
  // the day, the month and the year.
  for (const Case& c : {Case{{{2026, 12, 25}, 9, 0, 0}, 0, {{2026, 12, 25}, 9, 0, 0}},
                        Case{{{2026, 12, 25}, 9, 0, 0}, 61, {{2026, 12, 25}, 9, 1, 1}},
                        Case{{{2026, 12, 31}, 23, 59, 30}, 45, {{2027, 1, 1}, 0, 0, 15}},
                        Case{{{2028, 2, 28}, 12, 0, 0}, 86400, {{2028, 2, 29}, 12, 0, 0}}}) {
    EXPECT_EQ(host::SecondsLater(c.from, c.seconds), c.to) << host::DateTimeText(c.from);
  }
}

}  // namespace
