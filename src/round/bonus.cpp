// bonus.cpp -- the bonus chance (to be filled in).
#include "round/bonus.h"

#include "core/controller.h"

namespace play {
void reset_bonus(core::Controller&) {}
void resolve_bonus_chance(core::Controller&) {}
void start_bonus_chance(core::Controller&) {}
void fail_bonus_chance(core::Controller&) {}
void advance_bonus_chance(core::Controller&) {}
void advance_banner_timer(core::Controller&) {}
void draw_bonus(core::Controller&) {}
}  // namespace play
