// rival.cpp -- the rival (to be filled in).
#include "round/rival.h"

#include "core/controller.h"
#include "replay/journal.h"

namespace play {
bool rival_in_round(const core::Controller& g) {
  return g.difficulty_database.rival_on == 1 || replay::rival_count(g) != 0;
}
void place_rival(core::Controller&) {}
void advance_rival(core::Controller&) {}
void find_rival_path(core::Controller&) {}
void draw_rival(core::Controller&) {}
}  // namespace play
