// Texts of elapsed times and dates.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "VxToolbox.h"

// Uses the largest unit that fits and drops the remainder: 90 seconds give "1 minute ago".
std::string ElapsedTimeText(double aSeconds) {
  const double t = aSeconds;
  const auto days = static_cast<std::int64_t>(std::floor(t / 86400.0));
  const auto hours = static_cast<std::int64_t>(std::floor(t / 3600.0));
  const auto minutes = static_cast<std::int64_t>(std::floor(t / 60.0));
  const auto seconds = static_cast<std::int64_t>(std::floor(t));
  std::int64_t count;
  const char* unit;
  // Months count as 30 days and start at day 31, weeks start at day 15: 30 days give "4 weeks
  // ago", 14 days "14 days ago".
  if (days > 30) {
    count = days / 30, unit = " month";
  } else if (days > 14) {
    count = days / 7, unit = " week";
  } else if (days > 0) {
    count = days, unit = " day";
  } else if (hours > 0) {
    count = hours, unit = " hour";
  } else if (minutes > 0) {
    count = minutes, unit = " minute";
  } else {
    count = seconds, unit = " second";
  }
  std::string text = std::to_string(count) + unit;
  if (count != 1) text += 's';
  return text + " ago";
}

// The date is that of the local time zone, so one time stamp can give different days on
// differently set machines.
std::string DateText(std::int64_t aSeconds) {
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const std::time_t t = static_cast<std::time_t>(aSeconds);
  std::tm tm{};
  // localtime_r returns null when the year does not fit; the month check guards the index into
  // kMonths.
  if (!localtime_r(&t, &tm) || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_year + 1900 > 9999) {
    throw std::out_of_range("time stamp has no local date: " + std::to_string(aSeconds));
  }
  // The day always has two digits, 5 becoming "05".
  char day[3] = {static_cast<char>('0' + tm.tm_mday / 10), static_cast<char>('0' + tm.tm_mday % 10), 0};
  char year[16];
  std::snprintf(year, sizeof year, "%04d", tm.tm_year + 1900);
  return std::string(day) + " " + kMonths[tm.tm_mon] + " " + year;
}
