// watch.cpp -- the game opened straight on the replay viewer.
#include "replay/watch.h"

#include "core/settings.h"

namespace replay {

void open_viewer_alone(core::Controller& g, std::optional<int> level) {
  core::settings::read_language_screen_settings(g);
  if (g.language_tmp != 1 && g.language_tmp != 2) g.language_tmp = 1;
  core::settings::read_main_menu_settings(g);
  core::settings::read_sound_settings(g);
  if (level) core::settings::write_number(g, core::settings::setting_ini, "game", "difficulty", *level);
  g.option_database.developer = 0;
  g.menu[0] = 0;
  g.r_flag = 0;
  g.menu[8] = 1;
  g.m_flag = 1;
}

}  // namespace replay
