// decimal.cpp -- see decimal.h.
#include "core/decimal.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace core {

#if defined(__cpp_lib_to_chars)

// Converts doubles to their shortest decimal text and back. Where the library has floating-point
// <charconv>, the two main functions use it directly; elsewhere they forward to the portable pair
// below, which is compiled in both cases. Both ways have to agree on every input, so a change to
// one needs the same change in the other.
void append_decimal(std::string& out, double v) {
  char buf[32];
  // `res.ec` needs no test: the longest shortest form of a double has 24 characters, as in
  // -2.2250738585072014e-308.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

std::optional<double> read_decimal(std::string_view text) {
  double v = 0;
  const char* last = text.data() + text.size();
  const auto res = std::from_chars(text.data(), last, v);
  // The pointer test refuses trailing text: "1.5x" parses as 1.5 but stops at the x.
  if (res.ec != std::errc{} || res.ptr != last) return std::nullopt;
  return v;
}

#else

void append_decimal(std::string& out, double v) { append_decimal_portably(out, v); }
std::optional<double> read_decimal(std::string_view text) { return read_decimal_portably(text); }

#endif

void append_decimal_portably(std::string& out, double v) {
  // The sign bit, unlike `v < 0`, also catches negative zero, which is written "-0".
  if (std::signbit(v)) out += '-';
  v = std::fabs(v);
  if (std::isnan(v) || std::isinf(v)) {
    out += std::isnan(v) ? "nan" : "inf";
    return;
  }
  if (v == 0) {
    out += '0';
    return;
  }
  // The shortest digits that read back: "d.ddde+XX" at rising precision.
  char sci[40];
  // Seventeen significant digits identify any double, so `sci` holds a text that reads back
  // exactly when the loop ends. 0.1 already passes with one digit, as "1e-01".
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  const std::string_view s = sci;
  const auto e = s.find('e');
  std::string mantissa(s.substr(0, 1));
  // "1e-01" has its e at index 1 and no fraction; "1.5e+00" has it at 3, which gives the mantissa
  // "15".
  if (e > 2) mantissa += s.substr(2, e - 2);
  const int exponent = std::atoi(sci + e + 1);
  const int n = static_cast<int>(mantissa.size());

  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number in fixed form is written out exactly, not padded with zeros.
    char whole[320];
    // 2^60 has the shortest digits 1152921504606847, but is written 1152921504606846976. The
    // largest double has 309 digits, so 320 characters are enough.
    std::snprintf(whole, sizeof whole, "%.0f", v);
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
  } else {
    // 0.00125 has mantissa "125" and exponent -3: two zeros go between the point and the digits.
    fixed = "0." + std::string(-exponent - 1, '0') + mantissa;
  }
  std::string scientific = mantissa.substr(0, 1);
  if (n > 1) scientific += "." + mantissa.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += tail;
  // 0.001 ties with 1e-03 at five characters and stays fixed; 100000 is longer than 1e+05 and
  // turns scientific.
  out += fixed.size() <= scientific.size() ? fixed : scientific;
}

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 lowers ASCII capitals in `text` only, so `word` must be given in lower case.
bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}
}  // namespace

std::optional<double> read_decimal_portably(std::string_view text) {
  std::string_view body = text;
  const bool negative = !body.empty() && body[0] == '-';
  if (negative) body.remove_prefix(1);
  if (same_word(body, "inf") || same_word(body, "infinity")) return negative ? -INFINITY : INFINITY;
  if (same_word(body, "nan")) return negative ? -NAN : NAN;
  // digits [. digits] [e [sign] digits], with a digit before or after the point
  std::size_t i = 0, mantissa_digits = 0;
  while (i < body.size() && is_digit(body[i])) ++i, ++mantissa_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && is_digit(body[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    const std::size_t first_digit = j;
    while (j < body.size() && is_digit(body[j])) ++j;
    if (j == first_digit) return std::nullopt;  // "1e" reads as 1 and leaves the "e"
    i = j;
  }
  if (i != body.size()) return std::nullopt;
  // `strtod` needs a terminated string, which a view does not promise. It would also take leading
  // blanks, a plus sign or hexadecimal, so the grammar check above has to come first.
  const std::string copy(text);
  // `strtod` sets errno on a range error but does not clear it on success; an old ERANGE would
  // refuse a good number.
  errno = 0;
  const double v = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

}  // namespace core
