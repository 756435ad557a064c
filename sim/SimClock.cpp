/*
 * Keeps the processor's clock as a count of local calendar seconds since 2000-01-01 00:00:00,
 * found by running the host's local wall time through chrono's civil calendar. CivilSeconds
 * validates a date and time and counts whole days from 2000 before adding the time of day. Set
 * stores the difference between the requested seconds and the host's seconds, and Seconds in the
 * header adds it back, so the clock runs with the host. FieldsOf is the inverse of SecondsOf.
 * MicrosOfDay ignores the offset and reports the host's own time of day.
 */
#include "SimClock.h"

#include <ctime>

namespace qv::sim {

namespace {

using namespace std::chrono;

constexpr int64_t kDay = 86400;

std::optional<int64_t> CivilSeconds(int year, unsigned month, unsigned day, unsigned hour,
                                    unsigned minute, unsigned second) {
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                           std::chrono::day{day}};
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // The day count is taken relative to 2000-01-01, so earlier dates come out negative: 1999-12-31
  // gives -1.
  const int64_t days = (sys_days{ymd} - sys_days{2000y / January / 1}).count();
  return days * kDay + hour * 3600 + minute * 60 + second;
}

}  // namespace

bool SimClock::Set(const Fields& fields, TimePoint now) {
  const std::optional<int64_t> seconds = SecondsOf(fields);
  if (!seconds) return false;
  // For example, requested fields worth 86400 (2000-01-02 00:00:00) against a host reading of 100
  // store 86300, which Seconds then adds to every later host reading.
  offset_ = *seconds - HostLocalSeconds(now);
  return true;
}

std::optional<int64_t> SimClock::SecondsOf(const Fields& f) {
  // f[0] counts years after 2000, so a byte of 24 means 2024.
  return CivilSeconds(2000 + f[0], f[1], f[2], f[3], f[4], f[5]);
}

SimClock::Fields SimClock::FieldsOf(int64_t seconds) {
  int64_t days = seconds / kDay;
  int64_t rest = seconds % kDay;
  // Flooring rather than truncating keeps negative counts on the right day: -1 gives days -1 and
  // rest 86399, which is 1999-12-31 23:59:59.
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  const year_month_day ymd{sys_days{2000y / January / 1} + std::chrono::days{days}};
  return {static_cast<uint8_t>(static_cast<int>(ymd.year()) - 2000),
          static_cast<uint8_t>(static_cast<unsigned>(ymd.month())),
          static_cast<uint8_t>(static_cast<unsigned>(ymd.day())),
          static_cast<uint8_t>(rest / 3600),
          static_cast<uint8_t>(rest / 60 % 60),
          static_cast<uint8_t>(rest % 60)};
}

int64_t SimClock::MicrosOfDay(TimePoint now) {
  const int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  // The second modulo moves a negative remainder into [0, kDay).
  const int64_t seconds = (HostLocalSeconds(now) % kDay + kDay) % kDay;
  // micros comes from a remainder that is negative for times before the epoch, so it is moved into
  // [0, 1000000) the same way.
  return seconds * 1000000 + (micros + 1000000) % 1000000;
}

int64_t SimClock::HostLocalSeconds(TimePoint now) {
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // A date CivilSeconds rejects falls back to 0.
  return CivilSeconds(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_hour),
                      static_cast<unsigned>(local.tm_min),
                      // A leap second reads as the second before it.
                      static_cast<unsigned>(local.tm_sec > 59 ? 59 : local.tm_sec))
      .value_or(0);
}

}  // namespace qv::sim
