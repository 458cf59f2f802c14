// screen_blocks.cpp -- the one place that knows the order of the screen blocks.
#include "core/screen_blocks.h"

#include "core/controller.h"

namespace core {

void run_screen_blocks(Controller& g) {
  // Each flag is tested when its block's turn comes, so a screen switched on by an earlier
  // block starts in the same frame.
  // The reveal lies beneath a round, never beneath the attract demo.
  if (screen_on(g, Screen::language_select)) screens::language_select(g);
  if (screen_on(g, Screen::tutorial)) screens::tutorial(g);
  if (screen_on(g, Screen::bonus_reveal) && !g.attract_demo()) screens::bonus_reveal(g);
  if (screen_on(g, Screen::play)) play::play_screen(g);
  if (screen_on(g, Screen::main_menu)) screens::main_menu(g);
  if (screen_on(g, Screen::difficulty_select)) screens::difficulty_select(g);
  if (screen_on(g, Screen::maker)) screens::maker(g);
  if (screen_on(g, Screen::high_score)) screens::high_score(g);
  if (screen_on(g, Screen::options)) screens::options(g);
  if (screen_on(g, Screen::replay_viewer)) replay::replay_viewer(g);
  if (screen_on(g, Screen::control_console)) screens::control_console(g);
  if (screen_on(g, Screen::system_console)) screens::system_console(g);
  if (screen_on(g, Screen::lottery)) screens::lottery(g);
}

}  // namespace core
