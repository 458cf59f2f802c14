// items.h -- the item, the collection of five, the multiplier, invincibility and the scores.
#pragma once

namespace core {
class Controller;
}

namespace play {

inline constexpr double invincibility_off = -1;
inline constexpr double invincibility_armed = 180;

// The item's start values at a round reset: cell (5, 6), a random kind, a fresh clock.
void reset_item(core::Controller& g);
// Every `change_period` frames since `change_epoch`: a new random kind (or the journal's).
void change_item_kind(core::Controller& g);
// The item's animation frame, every `anim_period` frames of `timer`.
void animate_item(core::Controller& g);
// The head stands on the item at the start of a step: score, bonus chance, collection, a new
// item, growth. `tail_long` is still the length before growth.
void pick_up_item(core::Controller& g);
// Called for every segment the step's collision pass processes: a running invincibility
// falls by one and, at 0, ends and empties the collection.
void burn_invincibility(core::Controller& g);
// Whether a collision with the rival or the own body is absorbed (arming starts the run).
bool absorb_collision(core::Controller& g);
// The high score follows the current score upward.
void apply_high_score_rule(core::Controller& g);
// Both scores into nine digits each; ten digits or more show as 999999999.
void split_score_digits(core::Controller& g);

void draw_item(core::Controller& g);
void draw_invincibility_bar(core::Controller& g);
void draw_held_items(core::Controller& g);

}  // namespace play
