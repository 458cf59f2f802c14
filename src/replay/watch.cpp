// watch.cpp -- the game opened straight on the replay viewer.
#include "replay/watch.h"

#include "assets/sound_rules.h"
#include "core/screen_switch.h"
#include "core/settings.h"

namespace replay {

void open_viewer_alone(core::Controller& g, std::optional<int> level) {
  core::settings::read_language_screen_settings(g);
  if (!core::language_chosen(g)) g.language_tmp = core::language::korean;
  core::settings::read_main_menu_settings(g);
  core::settings::read_sound_settings(g);
  if (level) core::settings::write_setting(g, core::settings::Key::difficulty, *level);
  g.option_database.developer = 0;
  core::cancel_screen(g, core::Screen::language_select);
  core::open_screen(g, core::Screen::replay_viewer);
}

void Watcher::frame() {
  ViewerControls::frame();
  auto& g = game();
  if (core::screen_on(g, core::Screen::replay_viewer)) return;
  // The viewer's cancel sound is heard out, as when the main menu ends the game.
  assets::hear_out(g, platform::Sound::cancel_bgm);
  g.io.end_application();
}

}  // namespace replay
