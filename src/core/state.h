// state.h -- every variable and table the controller owns, with its start value.
// STATE_FIELDS lists them once, under their dump names; the dump, equality and the
// state hash all follow that list, so a new field is one line here and one in the list.
#pragma once

#include <array>
#include <string>

#include "core/tables.h"

namespace core {

template <class T, std::size_t N, std::size_t M>
using Grid = std::array<std::array<T, M>, N>;

struct State {
  // Frame driver and screen switch
  std::array<double, 101> menu{1};  // the language screen alone at start-up
  double m_flag = 1, r_flag = 1;
  double timer = 0, pause = 0;
  double wake_up = 1800, wake_up_temp = 1800;
  double shake = 0, build = 0;
  double gradation = 0;
  double language_tmp = 0;
  double __main_character = 0;

  // Settings
  Options option_database;

  // Board, snake and stepping
  std::array<Segment, 102> character_database{};
  double map_tile_size = 0, game_speed = 0;
  double tail_long = 0, game_clear_tail_long = 60, master_direction = 0;
  double game_over = 0, game_clear = 0;

  // Placement
  Grid<double, 16, 16> root{}, root2{};
  std::array<Candidate, 102> item_create_database{};
  double item_counter = 0, search_counter = 0;

  // Items and scoring
  ItemBox item_box;
  ItemCollection item_collect_box;
  double n_score = 0, h_score = 0, combo = 0;
  Grid<double, 5, 11> score_box{};
  double power_overwhelming_timer = 0;

  // Bonus chance
  Bonus bonus;
  double bonus_show = 0, bonus_get = 0, bonus_show_timer = 0;

  // Difficulty and hurdles
  double set_difficulty = 0;
  DifficultyProfile difficulty_database;
  HurdleTable hurdle_database;
  double c_hurdle = 1, save_tail_long = 0;
  double difficulty_alpha = 0, difficulty_back = 0, difficulty_temp = 0.01;

  // Rival
  Segment ai_database;
  double delay = 0, delay_temp = 0;
  std::array<QueueSlot, 102> bfs_q{};
  Grid<double, 16, 16> bfs_root{};

  // Round lifecycle
  double game_count_down = 0, start_timer = 0, count_down_num = 0, start_scale = 0,
         start_image_alpha = 0, start_angle = 0;
  double pause_alpha = 0, save_replay = 0, key_press = 0;
  std::array<BoxRow<12>, 5> pause_box{};

  // Steering
  double save_pressed_x = 0, save_pressed_y = 0, mouse_dir = 0;

  // Play screen
  std::array<SnowLayer, 6> snow_database{};
  double snow_moving_speed = 0, snow_alpha = 0;
  std::array<std::string, 14> log{};

  // Replay
  ReplayDatabase replay_database;
  double max_counter = 0;
  double background_process = 0, replay = 0;
  ReplayButton show_replay_box;

  // Language select, tutorial, daily lottery
  std::array<std::string, 101> string_database{};
  std::array<BoxRow<101>, 101> box_database{};
  std::array<double, 5> tutor_box{0, 1, 1, 1, 0};
  double show_part = 0, anime_speed = 0;

  // Main menu
  std::array<BoxRow<14>, 9> main_menu_box{};
  std::array<double, 4> main_character{};
  std::array<BoxRow<12>, 17> help_box{};
  double version_select = 0, version_temp = 6, version_buffer = 0, rdy_change = 0;
  double guesture_tutorial = 0, character_num = 0, tmp_day = 0, tmp_save_day = 0;

  // Difficulty select
  std::array<BoxRow<12>, 7> difficulty_select_box{};

  // High score and maker
  BoxRow<12> talvern_database;

  // Options
  std::array<BoxRow<14>, 10> option_menu_box{};

  // Consoles
  std::array<ConsoleBoxRow<101>, 101> console_box{};
  double console_num = 0, anime_cnt = 0, log_view = 0;
  std::array<std::string, 11> log_show{};

  // Daily lottery
  double s_timer = 0, suffle_timer = 0, start_suffle = 0, anime_s = 0;

  // Bonus art reveal
  double a_subimg = 0, a_f = 0, a_r = 0, draw_counter = 0, a_alpha = 0, spell_anime_x = 0,
         a_flag = 0;
  Grid<double, 15, 15> anime_bfs{};
  std::array<TileEntry, 147> anime_q{};
};

// The dump's list: every field under its exact name, in a stable order.
#define STATE_FIELDS(X)                                                                       \
  X(menu) X(m_flag) X(r_flag) X(timer) X(pause) X(wake_up) X(wake_up_temp) X(shake) X(build)  \
  X(gradation) X(language_tmp) X(__main_character) X(option_database)                         \
  X(character_database) X(map_tile_size) X(game_speed) X(tail_long) X(game_clear_tail_long)   \
  X(master_direction) X(game_over) X(game_clear)                                              \
  X(root) X(root2) X(item_create_database) X(item_counter) X(search_counter)                  \
  X(item_box) X(item_collect_box) X(n_score) X(h_score) X(combo) X(score_box)                 \
  X(power_overwhelming_timer)                                                                 \
  X(bonus) X(bonus_show) X(bonus_get) X(bonus_show_timer)                                     \
  X(set_difficulty) X(difficulty_database) X(hurdle_database) X(c_hurdle) X(save_tail_long)   \
  X(difficulty_alpha) X(difficulty_back) X(difficulty_temp)                                   \
  X(ai_database) X(delay) X(delay_temp) X(bfs_q) X(bfs_root)                                  \
  X(game_count_down) X(start_timer) X(count_down_num) X(start_scale) X(start_image_alpha)     \
  X(start_angle) X(pause_alpha) X(save_replay) X(key_press) X(pause_box)                      \
  X(save_pressed_x) X(save_pressed_y) X(mouse_dir)                                            \
  X(snow_database) X(snow_moving_speed) X(snow_alpha) X(log)                                  \
  X(replay_database) X(max_counter) X(background_process) X(replay) X(show_replay_box)        \
  X(string_database) X(box_database) X(tutor_box) X(show_part) X(anime_speed)                 \
  X(main_menu_box) X(main_character) X(help_box) X(version_select) X(version_temp)            \
  X(version_buffer) X(rdy_change) X(guesture_tutorial) X(character_num) X(tmp_day)            \
  X(tmp_save_day) X(difficulty_select_box) X(talvern_database) X(option_menu_box)             \
  X(console_box) X(console_num) X(anime_cnt) X(log_view) X(log_show)                          \
  X(s_timer) X(suffle_timer) X(start_suffle) X(anime_s)                                       \
  X(a_subimg) X(a_f) X(a_r) X(draw_counter) X(a_alpha) X(spell_anime_x) X(a_flag)             \
  X(anime_bfs) X(anime_q)

}  // namespace core
