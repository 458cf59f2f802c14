// decimal_test.cpp -- the browser's decimal text (no floating-point to_chars/from_chars in its
// library) against the standard library's, which the desktop's replay and input files use:
// a replay written on one must read the same on the other, and write the same bytes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/decimal.h"

namespace {

std::string standard_text(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string portable_text(double v) {
  std::string out;
  core::append_decimal_portably(out, v);
  return out;
}

TEST(Decimal, WritesWhatTheStandardLibraryWrites) {
  // Whole numbers of the journal, the fixed/scientific switch (100000 is "1e+05"), ties
  // (10000 and "1e+04" are as long: fixed), fractions, signs and the ends of the range.
  std::vector<double> values = {0, -0.0, 1, -1, 7, 10, 99, 100, 1000, 10000, 100000, 123456,
                                1e15, 1e16, 1e21, 1e22, 0.5, 0.1, 0.01, 0.001, 1e-5, 1.5e-7,
                                2.5, -3.75, 1.0 / 3, 2.0 / 3, 1e300, 5e-324, 1.7976931348623157e308,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(17);
  for (int i = 0; i < 2000; ++i) {
    values.push_back(std::floor(std::ldexp(double(random() >> 11), -int(random() % 53))));
    values.push_back(std::ldexp(double(random() >> 11), int(random() % 200) - 150));
  }
  for (double v : values) EXPECT_EQ(portable_text(v), standard_text(v)) << v;
}

TEST(Decimal, ReadsWhatTheStandardLibraryReads) {
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"0", true},     {"-0", true},   {"12", true},    {"-12", true},   {"1.5", true},
      {".5", true},    {"5.", true},   {"1e3", true},   {"1E+3", true},  {"2e-2", true},
      {"1e-400", false}, {"1e400", false}, {"inf", true}, {"-Infinity", true}, {"nan", true},
      {"", false},     {"-", false},   {"+1", false},   {" 1", false},   {"1 ", false},
      {"1e", false},   {"1e+", false}, {"0x10", false}, {".", false},    {"1..2", false},
      {"1,5", false},  {"e3", false},  {"--1", false},  {"12a", false},  {"infinite", false},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    double standard = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), standard);
    const bool standard_read = res.ec == std::errc{} && res.ptr == text.data() + text.size();
    EXPECT_EQ(standard_read, c.read) << "the standard library on \"" << c.text << "\"";
    const auto portable = core::read_decimal_portably(text);
    ASSERT_EQ(portable.has_value(), c.read) << c.text;
    if (c.read && !std::isnan(standard)) {
      EXPECT_EQ(*portable, standard) << c.text;
      EXPECT_EQ(std::signbit(*portable), std::signbit(standard)) << c.text;
    }
  }
}

}  // namespace
