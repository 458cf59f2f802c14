// screen_switch.h -- the screens by number, the one way a screen hands over to another, the
// three modes of the play screen and the named numbers of the state (languages, directions).
//
// A screen is on while its entry in `menu` is 1; several can be on at once (the play screen
// beneath the main menu during the attract demo, the bonus art reveal beneath the play
// screen). A hand-over switches the old screen off and the new one on together with the new
// one's one-shot flag; the new screen's block finds the flag at its next turn, clears it and
// runs its entry -- in the same frame when it comes later in the order of the blocks.
#pragma once

#include "core/state.h"

namespace core {

// The number of each screen in `menu`.
enum class Screen : int {
  language_select = 0,
  tutorial = 1,
  main_menu = 2,
  play = 3,
  difficulty_select = 4,
  maker = 5,
  high_score = 6,
  options = 7,
  replay_viewer = 8,
  control_console = 10,
  system_console = 11,
  bonus_reveal = 13,
  lottery = 15,
};

inline bool screen_on(const State& g, Screen s) { return g.menu[static_cast<int>(s)] == 1; }

// The hand-over from `from` to `to`: `from` off, `to` on with its one-shot flag set (`m_flag`
// for the menu screens, `r_flag` for the play screen and the language screen, `a_flag` for
// the reveal). A block that switches itself off still finishes its pass in that frame.
void switch_screen(State& g, Screen from, Screen to);
// `s` on with its one-shot flag set, beside the screens that stay on (the play screen beneath
// the main menu's attract demo and beneath the viewer, the reveal beneath the play screen).
void open_screen(State& g, Screen s);
// `s` off, without a successor (the attract demo stopped, the reveal faded out).
void close_screen(State& g, Screen s);
// `s` off and its one-shot flag cleared, so that it neither runs nor starts.
void cancel_screen(State& g, Screen s);
// At the start of `s`'s block: true once after `s` was switched on, the flag then cleared;
// the block runs its entry.
bool screen_starts(State& g, Screen s);
// `s` has been switched on and its entry has not run yet.
bool screen_about_to_start(const State& g, Screen s);

// The play screen's modes, held in `background_process` and `replay`: live play takes input
// and records the journal; the attract demo (beneath the main menu) and the replay viewer
// play the saved journal back.
enum class Mode { live_play, attract_demo, replay_viewer };
void set_mode(State& g, Mode m);

// `language_tmp`: the language of every text; none until the player has chosen one.
namespace language {
inline constexpr double none = 0;
inline constexpr double korean = 1;
inline constexpr double japanese = 2;
}  // namespace language
inline bool in_korean(const State& g) { return g.language_tmp == language::korean; }
inline bool in_japanese(const State& g) { return g.language_tmp == language::japanese; }
inline bool language_chosen(const State& g) { return in_korean(g) || in_japanese(g); }

// Direction codes, for steering (`master_direction`), facing, sprite rows and the journal.
namespace direction {
inline constexpr double down = 0;
inline constexpr double left = 1;
inline constexpr double right = 2;
inline constexpr double up = 3;
}  // namespace direction

// Whether `code` is one of the four direction codes; a value from a damaged journal may be
// anything.
inline bool is_direction(double code) {
  return code == direction::down || code == direction::left || code == direction::right ||
         code == direction::up;
}

}  // namespace core
