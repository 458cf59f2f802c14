// multiple.h -- the rules' "every N frames" test, fmod(value, period) == 0, in whole numbers
// where both are whole: the timers run to tens of thousands, and fmod's loop over a large
// value is the costliest part of many frames.
#pragma once

#include <cmath>
#include <cstdint>

namespace core {

// Exactly std::fmod(value, period) == 0, for every value and period (NaN, infinities and a
// period of 0 included).
inline bool is_multiple(double value, double period) {
  constexpr double whole_limit = 9007199254740992.0;  // 2^53: every whole double below it is exact
  if (std::fabs(value) < whole_limit && std::fabs(period) < whole_limit) {
    const auto v = static_cast<std::int64_t>(value), p = static_cast<std::int64_t>(period);
    if (static_cast<double>(v) == value && static_cast<double>(p) == period && p != 0)
      return v % p == 0;
  }
  return std::fmod(value, period) == 0;
}

}  // namespace core
