// bonus.h -- the timed bonus chance that opens at every fourth length.
#pragma once

namespace core {
class Controller;
}

namespace play {
void reset_bonus(core::Controller& g);             // the record's defaults (round reset)
void resolve_bonus_chance(core::Controller& g);    // pickup: settle an open chance
void start_bonus_chance(core::Controller& g);      // pickup: open one at lengths 4, 8, ...
bool chance_opens_reveal(const core::Controller& g);  // the art reveal comes with it
bool next_pickup_opens_chance(const core::Controller& g);
void fail_bonus_chance(core::Controller& g);       // the rival's theft
void advance_bonus_chance(core::Controller& g);    // first thing of a simulated frame
void advance_banner_timer(core::Controller& g);    // every frame of the play screen
void draw_bonus(core::Controller& g);              // banner, then panel (countdown over)
}  // namespace play
