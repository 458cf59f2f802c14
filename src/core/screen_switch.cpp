// screen_switch.cpp -- screen flags, one-shot flags and the play screen's modes.
#include "core/screen_switch.h"

namespace core {
namespace {

// Flags are shared: after one menu screen is opened, screen_starts returns true for whichever
// m_flag screen asks first.
double& one_shot_flag(State& g, Screen s) {
  switch (s) {
    case Screen::language_select:
    case Screen::play: return g.r_flag;
    case Screen::bonus_reveal: return g.a_flag;
    default: return g.m_flag;
  }
}

// The cast only reuses the lookup above; returning by value keeps g unchanged.
double one_shot_flag(const State& g, Screen s) { return one_shot_flag(const_cast<State&>(g), s); }

double& flag(State& g, Screen s) { return g.menu[static_cast<int>(s)]; }

}  // namespace

void switch_screen(State& g, Screen from, Screen to) {
  flag(g, from) = 0;
  open_screen(g, to);
}

void open_screen(State& g, Screen s) {
  flag(g, s) = 1;
  one_shot_flag(g, s) = 1;
}

void close_screen(State& g, Screen s) { flag(g, s) = 0; }

void cancel_screen(State& g, Screen s) {
  flag(g, s) = 0;
  // Because flags are shared, this also drops a pending entry of another screen using the same
  // one.
  one_shot_flag(g, s) = 0;
}

bool screen_starts(State& g, Screen s) {
  double& shot = one_shot_flag(g, s);
  if (shot != 1) return false;
  shot = 0;
  return true;
}

bool screen_about_to_start(const State& g, Screen s) { return one_shot_flag(g, s) == 1; }

void set_mode(State& g, Mode m) {
  // As background_process and replay: live play 0 and 0, the demo 1 and 1, the viewer 0 and 1.
  g.background_process = m == Mode::attract_demo ? 1 : 0;
  g.replay = m == Mode::live_play ? 0 : 1;
}

}  // namespace core
