// journal.cpp -- the replay journal (to be filled in).
#include "replay/journal.h"

#include "core/controller.h"

namespace replay {
void reset_journal(core::Controller&) {}
void take_step_direction(core::Controller&) {}
void record_step_direction(core::Controller&) {}
bool take_item_cell(core::Controller&) { return false; }
void take_item_kind(core::Controller&) {}
void take_item_row(core::Controller&) {}
void record_item(core::Controller&) {}
void record_item_after_theft(core::Controller&) {}
bool take_hurdle_cell(core::Controller&, core::Hurdle&) { return false; }
void take_hurdle_kind(core::Controller&, core::Hurdle&) {}
void record_hurdle(core::Controller&, const core::Hurdle&) {}
void take_rival_direction(core::Controller&) {}
void record_rival_direction(core::Controller&) {}
double rival_count(const core::Controller& g) { return g.replay_database.counts.rival_count; }
void save_replay_file(core::Controller&) {}
void draw_memory_meter(core::Controller&) {}
}  // namespace replay
