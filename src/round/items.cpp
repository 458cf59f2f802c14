// items.cpp -- the item's clocks, the pickup with its collection and sets, invincibility,
// the high score rule, the score digits and the item's drawing.
#include "round/items.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/bonus.h"
#include "round/hurdles.h"
#include "round/placement.h"

namespace play {

using platform::Sound;
using platform::Sprite;

namespace {

// Turns a pickup into points, a bonus chance, a collected kind and one more segment, and keeps the
// invincibility timer and the score digits. A pickup passes through collect, which recounts the
// tallies, drops a mixed collection and grants a set for the fifth item. Some sets arm
// power_overwhelming_timer; the first absorbed collision starts its countdown, and its end empties
// the collection.
constexpr double held_max = 5;
constexpr double set_bonus_points = 3000;

bool every(double value, double period) { return period > 0 && core::is_multiple(value, period); }

// Old entries stay in held_kind, and the tallies stay until the next recount; readers must go by
// the count.
void empty_collection(core::Controller& g) { g.item_collect_box.held_count = 0; }

int held(const core::Controller& g) {
  return static_cast<int>(std::clamp(g.item_collect_box.held_count, 0.0, held_max));
}

void recount_tallies(core::Controller& g) {
  auto& c = g.item_collect_box;
  c.tally.fill(0);
  for (int i = 1; i <= held(g); ++i) {
    const int k = static_cast<int>(c.held_kind[i]);
    if (k >= 0 && k <= 4) c.tally[k] += 1;
  }
}

// A collection holds either one kind only or all different kinds.
void enforce_validity(core::Controller& g) {
  // Kinds 2, 2, 3 give tallies of 2 and 1, so all three items go, the new one included; 2, 2, 2
  // and 2, 3, 4 may stay.
  const auto& t = g.item_collect_box.tally;
  const bool repeated = std::any_of(t.begin(), t.end(), [](double n) { return n > 1; });
  const auto kinds = std::count_if(t.begin(), t.end(), [](double n) { return n > 0; });
  if (repeated && kinds > 1) empty_collection(g);
}

void grant_set(core::Controller& g) {
  const auto& t = g.item_collect_box.tally;
  const auto five = std::find(t.begin(), t.end(), held_max);
  const int kind = five == t.end() ? -1 : static_cast<int>(five - t.begin());
  switch (kind) {
    case 0:
    case 3:
      g.combo += 1;
      empty_collection(g);
      break;
    case 1:
      empty_collection(g);
      remove_newest_hurdle(g);
      break;
    case 2:
      // The collection stays full here, since the invincibility bar is drawn only with five items
      // held; burn_invincibility empties it at the end. Until then collect adds nothing, so the
      // set is not granted twice.
      g.power_overwhelming_timer = invincibility_armed;
      break;
    case 4:
      g.n_score += set_bonus_points;
      empty_collection(g);
      break;
    default:  // five different kinds
      g.n_score += set_bonus_points;
      g.combo += 2;
      remove_newest_hurdle(g);
      g.power_overwhelming_timer = invincibility_armed;
      break;
  }
}

void collect(core::Controller& g, double kind) {
  auto& c = g.item_collect_box;
  bool added_fifth = false;
  if (c.held_count <= held_max - 1) {
    c.held_count = std::max(0.0, c.held_count) + 1;
    c.held_kind[held(g)] = kind;
    added_fifth = c.held_count == held_max;
  }
  recount_tallies(g);
  enforce_validity(g);
  // Both tests are needed: enforce_validity may just have emptied the collection, and a collection
  // that was already full must not pay out again.
  if (c.held_count == held_max && added_fifth) {
    assets::play_round_effect(g, Sound::ufo_bgm);
    grant_set(g);
  }
}

}  // namespace

void reset_item(core::Controller& g) {
  auto& item = g.item_box;
  item.cell_x = 5;
  item.cell_y = 6;
  item.kind = g.rng().whole(4);
  item.anim_period = 30;
  item.anim_frame = 0;
  item.change_period = 120;
  // Kind changes are counted from here, and a pickup restarts the count: with an epoch of 1000
  // they fall on 1120, 1240 and so on.
  item.change_epoch = g.timer;
}

void change_item_kind(core::Controller& g) {
  auto& item = g.item_box;
  if (!every(g.timer - item.change_epoch, item.change_period)) return;
  item.kind = g.rng().whole(4);
  assets::play_round_effect(g, Sound::item_change_bgm);
  replay::record_item(g);
  replay::take_item_row(g);
  g.append_log("change item");
}

void animate_item(core::Controller& g) {
  auto& item = g.item_box;
  if (every(g.timer, item.anim_period)) item.anim_frame = item.anim_frame >= 3 ? 0 : item.anim_frame + 1;
}

// The points use the length before growth: length 4 with combo 2 scores 4 * 3 * 2 = 24.
void pick_up_item(core::Controller& g) {
  g.n_score += g.tail_long * 3 * g.combo;
  // The open chance is settled before a new one starts; in the other order the new window would be
  // resolved at once as a success.
  resolve_bonus_chance(g);
  start_bonus_chance(g);
  assets::play_round_effect(g, Sound::item_get_bgm);
  assets::play_round_effect(g, Sound::tail_bgm);
  if (assets::shake_allowed(g)) g.shake = 20;
  g.item_box.change_epoch = g.timer;
  // Must run before the new kind is drawn below, or the wrong item would be collected.
  collect(g, g.item_box.kind);

  place_item_after_pickup(g);
  g.item_box.kind = g.rng().whole(4);
  replay::take_item_kind(g);
  replay::record_item(g);

  g.tail_long += 1;
  // Only the skin is set here; shift_body, later in the same step, supplies the cell and the
  // facing.
  g.character_database[static_cast<int>(g.tail_long)].skin = g.rng().whole(135);
  g.append_log("item_create");
}

// Called once per segment in the collision pass, so a full pass at length 10 takes off 10 and a
// longer snake uses the time up faster. An armed timer does not burn.
void burn_invincibility(core::Controller& g) {
  double& t = g.power_overwhelming_timer;
  if (t < 1 || t >= invincibility_armed) return;
  t -= 1;
  if (t <= 0) {
    empty_collection(g);
    t = invincibility_off;
  }
}

// The first hit takes the timer one below the armed value, which lets it burn; further hits are
// absorbed at no extra cost while it is at least 1.
bool absorb_collision(core::Controller& g) {
  double& t = g.power_overwhelming_timer;
  if (t == invincibility_armed) {
    t = invincibility_armed - 1;
    return true;
  }
  return t >= 1 && t < invincibility_armed;
}

void apply_high_score_rule(core::Controller& g) {
  // A later deduction from n_score leaves h_score at its peak.
  if (g.h_score < g.n_score) g.h_score = g.n_score;
}

// Digit i of nine is (score / 10^(9 - i)) % 10; entry 0, the rest still to split, ends at 0.
// Whole numbers below 10^9 split the same in integers, without pow and division of doubles.
void split_score_digits(core::Controller& g) {
  const double scores[2] = {g.n_score, g.h_score};
  for (int row = 1; row <= 2; ++row) {
    auto& digits = g.score_box[row];
    const double shown = std::clamp(std::floor(scores[row - 1]), 0.0, 999999999.0);
    // NaN compares false with both bounds and so passes through clamp; casting it to an integer
    // would be undefined.
    if (std::isnan(shown)) {
      std::fill(std::begin(digits), std::begin(digits) + 10, shown);
      continue;
    }
    // Nine digits at most: 32-bit divisions, the quickest.
    auto rest = static_cast<std::uint32_t>(shown);
    // Fills from the right: 305 puts 5 in entry 9, 0 in entry 8, 3 in entry 7 and zeros in the
    // rest.
    for (int i = 9; i >= 1; --i) {
      digits[i] = static_cast<double>(rest % 10);
      rest /= 10;
    }
    digits[0] = 0;
  }
}

void draw_item(core::Controller& g) {
  const auto& item = g.item_box;
  g.draw().draw_sprite_part(Sprite::item_sheet, static_cast<int>(item.kind), item.anim_frame * 32,
                            0, 31, 31, cell_px(item.cell_x), cell_px(item.cell_y));
}

void draw_invincibility_bar(core::Controller& g) {
  const double t = g.power_overwhelming_timer;
  // The armed value itself is included, so the bar stands at full width until the first hit.
  if (t < 1 || t > invincibility_armed || g.item_collect_box.held_count != held_max) return;
  g.draw().stretch_pixel(Sprite::pixel, 1, 0, core::room_width, t * 2, 16, platform::white, 0.5);
}

void draw_held_items(core::Controller& g) {
  const auto w = platform::white;
  // Half-size pictures 8 pixels apart overlap, with the newer item on top.
  for (int i = 1; i <= held(g); ++i)
    g.draw().draw_sprite_general(Sprite::item_sheet,
                                 static_cast<int>(g.item_collect_box.held_kind[i]), 0, 0, 31, 31,
                                 (i - 1) * 8 + 20, core::room_width, 0.5, 0.5, 0, w, w, w, w, 1);
}

}  // namespace play
