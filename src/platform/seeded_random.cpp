// seeded_random.cpp -- random numbers reproducible from --seed, reseeds included.
#include "platform/seeded_random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace platform {

namespace {
std::uint64_t mix(std::uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
std::uint64_t clock_seed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

// Nearby seeds such as 1 and 2 pass through mix, so they start unrelated sequences; log may be
// null.
SeededRandom::SeededRandom(std::optional<std::uint64_t> seed, EventLog* log)
    : seed_(seed), engine_(mix(seed.value_or(clock_seed()))), log_(log) {}

double SeededRandom::unit() {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53: the result can
  // be 0 but never 1.
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

double SeededRandom::whole(double n) {
  // Written negated so that NaN also gives 0.
  if (!(n > 0)) return 0;
  // Both ends are included: n = 2.7 scales by 3 and yields 0, 1 or 2.
  const double r = std::floor(unit() * (std::floor(n) + 1));
  return std::min(r, std::floor(n));
}

double SeededRandom::real(double x) { return unit() * x; }

void SeededRandom::reseed() {
  ++reseeds_;
  const std::uint64_t base = seed_ ? *seed_ : clock_seed();
  // With a seed, the new state depends on the seed and the reseed count alone, not on how many
  // draws came before.
  engine_.seed(mix(base ^ mix(reseeds_)));
  if (log_) log_->add({{"event", "reseed"}});
}

std::string SeededRandom::saved_state() const {
  std::ostringstream out;
  out << reseeds_ << ' ' << engine_;
  return out.str();
}

void SeededRandom::restore_state(const std::string& state) {
  std::istringstream in(state);
  std::uint64_t reseeds = 0;
  std::mt19937_64 engine;
  // Parsed into locals first, so malformed text leaves the current sequence untouched.
  if (in >> reseeds >> engine) {
    reseeds_ = reseeds;
    engine_ = engine;
  }
}

}  // namespace platform
