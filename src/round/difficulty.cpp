// difficulty.cpp -- level to profile: rival, hurdle intervals, darkness.
#include "round/difficulty.h"

#include "core/controller.h"

namespace play {

// Matches the level by exact equality, so 2.5 finds no row and keeps the zeros assigned first;
// level 4 yields no rival, both hurdle intervals and the darkness.
void set_difficulty_profile(core::Controller& g, double level) {
  struct Row {
    double level, rival_on, hurdle_sets, darkness_on;
  };
  static constexpr Row profiles[] = {
      {1, 0, 0, 0}, {2, 0, 1, 0}, {3, 0, 2, 0}, {4, 0, 2, 1}, {5, 1, 2, 1}};
  g.difficulty_database = {};
  for (const Row& r : profiles)
    if (r.level == level) g.difficulty_database = {r.rival_on, r.hurdle_sets, r.darkness_on};
}

}  // namespace play
