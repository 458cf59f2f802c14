// seeded_random.h -- the game's random numbers, reproducible from --seed.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/event_log.h"
#include "platform/platform.h"

namespace platform {

// With a seed every draw and every reseed is reproducible; without, seeded from the clock.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::optional<std::uint64_t> seed, EventLog* log = nullptr);
  double whole(double n) override;
  double real(double x) override;
  void reseed() override;
  std::string saved_state() const override;
  void restore_state(const std::string& state) override;

 private:
  double unit();
  std::optional<std::uint64_t> seed_;
  std::uint64_t reseeds_ = 0;
  std::mt19937_64 engine_;
  EventLog* log_;
};

}  // namespace platform
