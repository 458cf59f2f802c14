// service_cards.h -- the achievements service's two cards (the trophy's achievements, the
// high score screen's leaderboard) in the player's language: both languages, one card after
// the other, while none is chosen.
#pragma once

namespace core {
class Controller;
}

namespace screens {

void show_achievements_card(core::Controller& g);
void show_leaderboard_card(core::Controller& g);

}  // namespace screens
