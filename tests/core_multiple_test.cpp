// core_multiple_test.cpp -- the rules' "every N frames" test in whole numbers gives what fmod
// gives, for every kind of value a damaged or odd state can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/multiple.h"

TEST(EveryNFrames, WholeNumberTestAgreesWithFmodEverywhere) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0,
                           -0.0,
                           1,
                           7,
                           8,
                           24000,
                           23999,
                           -16,
                           -15,
                           0.5,
                           7.5,
                           1e15,
                           9007199254740992.0,
                           9007199254740994.0,
                           1e300,
                           -1e300,
                           inf,
                           -inf,
                           nan};
  const double periods[] = {1,     2,   3,  8, 60, -4, 0, -0.0, 0.5, 2.5, 1e15, 9007199254740992.0,
                            1e300, inf, nan};
  for (double v : values)
    for (double p : periods) {
      SCOPED_TRACE(testing::Message() << v << " every " << p);
      EXPECT_EQ(core::is_multiple(v, p), std::fmod(v, p) == 0);
    }
}
