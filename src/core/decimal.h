// decimal.h -- numbers as decimal text, alike on every build of the game: the shortest text
// that reads back as the same number, and a strict reader that takes a number and nothing
// else. The standard library's floating-point to_chars/from_chars do this where they exist;
// the browser's library lacks them, and its build gets the same results another way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Appends `v` as std::to_chars writes it: the fewest digits that read back exactly, in
// fixed or scientific form, whichever is shorter (fixed on a tie).
void append_decimal(std::string& out, double v);

// The number the whole of `text` spells as std::from_chars reads it ("-1.5", "2e3", "inf");
// nothing for anything else, a leading '+' or blank included, or a number out of range.
std::optional<double> read_decimal(std::string_view text);

// The same two without the standard library's conversions (what the browser's build uses;
// compiled everywhere so that they can be checked against the standard library).
void append_decimal_portably(std::string& out, double v);
std::optional<double> read_decimal_portably(std::string_view text);

}  // namespace core
