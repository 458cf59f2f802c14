// screen_blocks.cpp -- the one place that knows the order of the screen blocks.
#include "core/screen_blocks.h"

#include "core/controller.h"

namespace core {

void run_screen_blocks(Controller& g) {
  // Each flag is tested when its block's turn comes, so a screen switched on by an earlier
  // block starts in the same frame.
  if (g.menu[0] == 1) screens::language_select(g);
  if (g.menu[1] == 1) screens::tutorial(g);
  if (g.menu[13] == 1 && g.background_process == 0) screens::bonus_reveal(g);
  if (g.menu[3] == 1) play::play_screen(g);
  if (g.menu[2] == 1) screens::main_menu(g);
  if (g.menu[4] == 1) screens::difficulty_select(g);
  if (g.menu[5] == 1) screens::maker(g);
  if (g.menu[6] == 1) screens::high_score(g);
  if (g.menu[7] == 1) screens::options(g);
  if (g.menu[8] == 1) replay::replay_viewer(g);
  if (g.menu[10] == 1) screens::control_console(g);
  if (g.menu[11] == 1) screens::system_console(g);
  if (g.menu[15] == 1) screens::lottery(g);
}

}  // namespace core
