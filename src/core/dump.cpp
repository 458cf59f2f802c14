// dump.cpp -- writes every field of the state under its name, tables indexed from 0.
#include "core/dump.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

using Json = nlohmann::ordered_json;

// Turns the state into one JSON object and derives the text and the hash from it. `STATE_FIELDS`
// supplies the names, and the type of each field picks a `to_json` overload, so a field of a new
// type needs an overload here. Numbers pass through `number`, which keeps their form uniform. The
// hash covers the text itself: a different field order or number form changes it even when the
// values are equal.
Json number(double v) {
  // Whole values are stored as integers, so 3.0 prints as 3. The limit lies below 2^53, where
  // doubles still hold every integer, and the finite test must come first because casting NaN or
  // infinity to an integer is undefined.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}

template <class Row>
Json row_json(const Row& row, double unnamed = 0) {
  // Columns that `each` does not visit keep the value of `unnamed`.
  std::vector<double> cols(Columns<Row>::width, unnamed);
  Columns<Row>::each(row, [&](int c, const double& v) {
    if (c < Columns<Row>::width) cols[c] = v;
  });
  Json out = Json::array();
  for (double v : cols) out.push_back(number(v));
  return out;
}

Json to_json(double v) { return number(v); }

template <std::size_t N>
Json to_json(const std::array<double, N>& a) {
  Json out = Json::array();
  for (double v : a) out.push_back(number(v));
  return out;
}

template <std::size_t N>
Json to_json(const std::array<std::string, N>& a) {
  Json out = Json::array();
  for (const auto& v : a) out.push_back(v);
  return out;
}

template <std::size_t N, std::size_t M>
Json to_json(const Grid<double, N, M>& g) {
  Json out = Json::array();
  for (const auto& row : g) out.push_back(to_json(row));
  return out;
}

template <class Row, std::size_t N>
  requires requires { Columns<Row>::width; }
Json to_json(const std::array<Row, N>& rows) {
  Json out = Json::array();
  for (const auto& r : rows) out.push_back(row_json(r));
  return out;
}

template <class Row>
  requires requires { Columns<Row>::width; }
Json to_json(const Row& row) {
  return row_json(row);
}

Json to_json(const ItemCollection& c) {
  // Slot 0 is the count, 1 to 5 the held kinds, 6 to 10 the tallies; slot 11 stays 0.
  std::array<double, 12> slots{};
  slots[0] = c.held_count;
  for (int i = 1; i <= 5; ++i) slots[i] = c.held_kind[i];
  for (int k = 0; k < 5; ++k) slots[6 + k] = c.tally[k];
  return to_json(slots);
}

Json to_json(const HurdleTable& t) {
  Json out = Json::array();
  out.push_back(Json::array({0, number(t.interval_1), number(t.interval_2), number(t.hurdle_num), 0}));
  // Starts at 1 because the row pushed above stands in for row 0.
  for (std::size_t r = 1; r < t.rows.size(); ++r) out.push_back(row_json(t.rows[r]));
  return out;
}

Json to_json(const DifficultyProfile& d) {
  return to_json(std::array<double, 5>{0, d.rival_on, d.hurdle_sets, d.darkness_on, 0});
}

// Entries 1 to 19 start at 1; those without a meaning never change.
Json to_json(const Options& o) {
  std::array<double, 21> e{};
  for (int i = 1; i <= 19; ++i) e[i] = 1;
  // `f` and `r` are used by name inside the macro expansion below, so renaming either breaks it.
  auto f = [&](int c, double v) { e[c] = v; };
  const Options& r = o;
  OPTION_COLUMNS(CORE_COLUMN)
  return to_json(e);
}

// Rows 0 to the largest number of row 0 (clipped to the rows that exist).
Json to_json(const ReplayDatabase& db) {
  // Starting from 0 means that counts of all zeros dump only the counts row; a largest count of 3
  // adds rows 1 to 3.
  double largest = 0;
  Columns<JournalCounts>::each(db.counts, [&](int, double v) { largest = std::max(largest, v); });
  const auto last = static_cast<std::size_t>(
      std::min<double>(largest, static_cast<double>(db.rows.size()) - 1));
  Json out = Json::array();
  out.push_back(row_json(db.counts));
  for (std::size_t r = 1; r <= last; ++r) out.push_back(row_json(db.rows[r]));
  return out;
}

}  // namespace

nlohmann::ordered_json dump_json(const State& s) {
  Json out = Json::object();
#define CORE_DUMP_FIELD(name) out[#name] = to_json(s.name);
  STATE_FIELDS(CORE_DUMP_FIELD)
#undef CORE_DUMP_FIELD
  return out;
}

std::string dump_text(const State& s) { return dump_json(s).dump(); }

std::uint64_t dump_hash(std::string_view dump) {
  // FNV-1a: stable across runs and builds.
  std::uint64_t h = 1469598103934665603ull;
  // Read as unsigned so that bytes above 0x7F, as in Korean text, hash alike whether or not plain
  // char is signed.
  for (unsigned char ch : dump) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t state_hash(const State& s) { return dump_hash(dump_text(s)); }

}  // namespace core
