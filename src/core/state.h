// state.h -- every variable and table the controller owns, with its start value.
// STATE_FIELDS lists them once, under their dump names; the dump and the state hash follow
// that list, so a new field is one line here and one in the list (a static_assert below
// fails the build when a field is missing from the list).
#pragma once

#include <array>
#include <string>

#include "core/tables.h"

namespace core {

template <class T, std::size_t N, std::size_t M>
using Grid = std::array<std::array<T, M>, N>;

struct State {
  // Frame driver and screen switch
  std::array<double, 101> menu{1};  // 1 while the screen of that number is on (core::Screen)
  double m_flag = 1;                // one-shot: the menu screen switched on runs its entry
  double r_flag = 1;                // one-shot: the round resets, or the language screen enters
  double timer = 0;                 // frames counted while not paused; 0 at every round reset
  double pause = 0;                 // 1 while the round (and the frame counter) is paused
  double wake_up = 1800;            // frames without input left before the idle message
  double wake_up_temp = 1800;       // what the idle count restarts from
  double shake = 0;                 // screen-shake strength; decays by a twentieth a frame
  double build = 0;                 // the build number in the footer
  double gradation = 0;             // lines in each band of the screen-edge fade
  double language_tmp = 0;          // the language of every text (core::language)
  double __main_character = 0;      // the chosen character: 0, 1 or 2

  // Settings
  Options option_database;  // music, effects, shake, steering, umbrel and developer modes, ...

  // Board, snake and stepping
  std::array<Segment, 102> character_database{};  // the snake, row 1 the head
  double map_tile_size = 0;                       // pixels per board cell (32)
  double game_speed = 0;                          // frames a step takes to slide (32)
  double tail_long = 0;                           // the snake's length
  double game_clear_tail_long = 60;               // the length that clears the round
  double master_direction = 0;                    // where the snake steers next (core::direction)
  double game_over = 0;                           // 1 once the round has ended
  double game_clear = 0;                          // 1 when it ended by reaching the clearing length

  // Placement
  Grid<double, 16, 16> root{};                        // marks over the board and its outer ring
  Grid<double, 16, 16> root2{};                       // candidate or walkable cells
  std::array<Candidate, 102> item_create_database{};  // the free cells a placement draws from
  double item_counter = 0;                            // how many free cells the list holds
  double search_counter = 0;  // occupied neighbours of the cell being filtered

  // Items and scoring
  ItemBox item_box;                     // the item on the board: cell, kind and its clock
  ItemCollection item_collect_box;      // the last five items eaten, and the power they grant
  double n_score = 0;                   // this round's score
  double h_score = 0;                   // the best score
  double combo = 0;                     // the score multiplier
  Grid<double, 5, 11> score_box{};      // nine-digit forms of the scores, shown and target
  double power_overwhelming_timer = 0;  // frames of invincibility left

  // Bonus chance
  Bonus bonus;                  // the timed chance at every fourth length
  double bonus_show = 0;        // 1 asks for the banner in this frame
  double bonus_get = 0;         // the banner says won (1) or lost (0)
  double bonus_show_timer = 0;  // banner frames left

  // Difficulty and hurdles
  double set_difficulty = 0;              // the level, 1 to 5
  DifficultyProfile difficulty_database;  // the level's rival, hurdle sets and darkness
  HurdleTable hurdle_database;            // the hurdles on the board, row 0 their count
  double c_hurdle = 1;                    // 1 while a new hurdle may be created at the next length
  double save_tail_long = 0;              // the length at which the last hurdle came
  double difficulty_alpha = 0;            // the darkness pulse's opacity
  double difficulty_back = 0;             // 1 while the pulse fades, 0 while it darkens
  double difficulty_temp = 0.01;          // the pulse's step per frame

  // Rival
  Segment ai_database;                 // the rival: cell, facing and sliding
  double delay = 0;                    // frames the rival still waits after a theft
  double delay_temp = 0;               // the wait after a theft (240)
  std::array<QueueSlot, 102> bfs_q{};  // the rival's path search: cells to visit
  Grid<double, 16, 16> bfs_root{};     // the rival's path search: cells seen, and from where

  // Round lifecycle
  double game_count_down = 0;             // 1 while the 3, 2, 1 before the round runs
  double start_timer = 0;                 // countdown frames left
  double count_down_num = 0;              // the number shown
  double start_scale = 0;                 // the number's size, shrinking each second
  double start_image_alpha = 0;           // the number's opacity
  double start_angle = 0;                 // the number's turn
  double pause_alpha = 0;                 // the pause veil's opacity
  double save_replay = 0;                 // 1 until the end-of-round block has run
  double key_press = 0;                   // 1 once this frame's press has been used
  std::array<BoxRow<12>, 5> pause_box{};  // the pause menu's boxes, row 0 their easing

  // Steering
  double save_pressed_x = 0;  // where the swipe began
  double save_pressed_y = 0;
  double mouse_dir = 0;  // the joystick's angle in degrees

  // Play screen
  std::array<SnowLayer, 6> snow_database{};  // the falling-snow layers
  double snow_moving_speed = 0;              // pixels a frame the snow falls
  double snow_alpha = 0;                     // the snow's opacity
  std::array<std::string, 14> log{};         // the developer's debug log, the newest last

  // Replay
  ReplayDatabase replay_database;  // the journal: counts and cursors, then the rows
  double max_counter = 0;          // the length of the journal loaded for playback
  double background_process = 0;   // 1 in the attract demo (core::set_mode)
  double replay = 0;               // 1 while a journal plays back (demo or viewer)
  ReplayButton show_replay_box;    // the viewer's play/pause button

  // Language select, tutorial, daily lottery
  std::array<std::string, 101> string_database{};  // the texts of the boxes below
  std::array<BoxRow<101>, 101> box_database{};     // the language bars, the lottery's cards
  std::array<double, 5> tutor_box{0, 1, 1, 1, 0};  // each tutorial page's opacity
  double show_part = 0;                            // tutorial pages passed, 0 to 3
  double anime_speed = 0;                          // the easing divisor of those boxes

  // Main menu
  std::array<BoxRow<14>, 9> main_menu_box{};  // the buttons and the swipe hint
  std::array<double, 4> main_character{};     // 1 and 2 place the voice zone
  std::array<BoxRow<12>, 17> help_box{};      // the help panel, its rows and its button
  double version_select = 0;                  // the portrait's pose (frame of its sheet)
  double version_temp = 6;                    // the last pose of a character (seven, 0 to 6)
  double version_buffer = 0;                  // frames between new poses
  double rdy_change = 0;                      // 1 while a character swipe is under way
  double guesture_tutorial = 0;               // 1 once the swipe hint has been seen
  double character_num = 0;                   // the lottery's skin, shown in the corner
  double tmp_day = 0;                         // today's day of the month
  double tmp_save_day = 0;                    // the day of the last lottery

  // Difficulty select
  std::array<BoxRow<12>, 7> difficulty_select_box{};  // the level strips

  // High score and maker
  BoxRow<12> talvern_database;  // the maker screen's picture

  // Options
  std::array<BoxRow<14>, 10> option_menu_box{};  // the option rows

  // Consoles
  std::array<ConsoleBoxRow<101>, 101> console_box{};  // the rows, each a panel and a button
  double console_num = 0;                             // how many rows this console has
  double anime_cnt = 0;                               // the row sliding in now
  double log_view = 0;                                // lines of the console log shown
  std::array<std::string, 11> log_show{};             // the console log, the oldest first

  // Daily lottery
  double s_timer = 0;       // frames since the lottery opened
  double suffle_timer = 0;  // frames between draws, slowing down to the result
  double start_suffle = 0;  // 1 once the player has tapped to draw
  double anime_s = 0;       // 1 once the player has tapped to leave

  // Bonus art reveal
  double a_subimg = 0;                   // the picture revealed
  double a_f = 0;                        // tiles taken from the reveal's queue
  double a_r = 0;                        // tiles put into it
  double draw_counter = 0;               // the distance revealed so far
  double a_alpha = 0;                    // the picture's opacity as it fades
  double spell_anime_x = 0;              // the picture's slide in from the right
  double a_flag = 0;                     // one-shot: the reveal starts
  Grid<double, 15, 15> anime_bfs{};      // tiles reached by the reveal
  std::array<TileEntry, 147> anime_q{};  // the reveal's queue of tiles and distances
};

// The dump's list: every field under its exact name, in a stable order.
// clang-format off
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
// clang-format on

// A struct of the listed fields in the listed order has the state's size only when no field
// is left out of STATE_FIELDS (and so out of the dump and the hash); padding is alike on both
// sides on every target, the browser's 32-bit one included.
#define CORE_STATE_MIRROR_FIELD(name) decltype(State::name) name;
struct StateFieldsMirror {
  STATE_FIELDS(CORE_STATE_MIRROR_FIELD)
};
#undef CORE_STATE_MIRROR_FIELD
static_assert(sizeof(State) == sizeof(StateFieldsMirror),
              "a field of State is missing from STATE_FIELDS");

}  // namespace core
