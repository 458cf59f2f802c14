// screens_fixture.h -- opening one menu screen directly, as the screen before it would, and
// the touches, keys and file reads the screen tests use.
#pragma once

#include "core/settings.h"
#include "game_fixture.h"

namespace screens_test {

using testing_support::Game;

// Starts the game and hands over to `screen` with its one-shot flag, the language chosen.
inline void open_screen(Game& game, int screen, double language = 1) {
  game.start();
  auto& g = game.g();
  g.menu.fill(0);
  g.r_flag = 0;
  g.language_tmp = language;
  g.menu[screen] = 1;
  g.m_flag = 1;
}

inline void press(Game& game, double x, double y) {
  game.frame([&](platform::ScriptedInput& in) { in.press(x, y); });
}
// A tap: pressed in one frame, released in the next.
inline void tap(Game& game, double x, double y) {
  press(game, x, y);
  game.frame([&](platform::ScriptedInput& in) { in.release(x, y); });
}
inline void back_key(Game& game) {
  game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
  game.frame([](platform::ScriptedInput& in) { in.key_up(platform::key_back); });
}

inline double stored(Game& game, const char* file, const char* section, const char* key,
                     double fallback = -1) {
  return core::settings::read_number(game.g(), file, section, key, fallback);
}
inline double setting(Game& game, const char* section, const char* key, double fallback = -1) {
  return stored(game, core::settings::setting_ini, section, key, fallback);
}

}  // namespace screens_test
