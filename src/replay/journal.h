// journal.h -- the replay journal: live play records every decision, playback takes it back.
// Each operation checks the mode itself and does nothing in the other one.
#pragma once

#include <optional>
#include <string>

namespace core {
class Controller;
struct Hurdle;
struct ReplayDatabase;
}

namespace replay {

// Round reset: clear rows 0 to 999; live play records the first item; playback loads
// replay.txt, reads the level it was played at into set_difficulty and takes the first item
// row (the round then sets the level's profile).
void reset_journal(core::Controller& g);

void take_step_direction(core::Controller& g);    // playback: next `dir` into master_direction
void record_step_direction(core::Controller& g);  // live: while fewer than 999 are held

// Placement accepted (playback): the next item row's cell. Returns whether one was taken.
bool take_item_cell(core::Controller& g);
// Playback: the item's kind from the row at `item_cursor`, whether or not it moved.
void take_item_kind(core::Controller& g);
// Playback, kind change: the next item row sets the item's cell and kind.
void take_item_row(core::Controller& g);
void record_item(core::Controller& g);               // live: after eating, kind changes
void record_item_after_theft(core::Controller& g);   // live: only below 999 item rows

bool take_hurdle_cell(core::Controller& g, core::Hurdle& h);  // playback, on acceptance
void take_hurdle_kind(core::Controller& g, core::Hurdle& h);  // playback
void record_hurdle(core::Controller& g, const core::Hurdle& h);

void take_rival_direction(core::Controller& g);    // playback: replaces the search's facing
void record_rival_direction(core::Controller& g);  // live
double rival_count(const core::Controller& g);

// End of a live round: the overflow message, then replay.txt if it exists.
void save_replay_file(core::Controller& g);
void draw_memory_meter(core::Controller& g);

}  // namespace replay
