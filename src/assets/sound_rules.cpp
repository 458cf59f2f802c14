// sound_rules.cpp -- the sound-effect gate and the other sound rules.
#include "assets/sound_rules.h"

#include <array>

#include "core/controller.h"

namespace assets {

namespace {
// Puts each sound request through a test before it reaches `audio()`. The effect functions differ
// only in that test: the sound option alone, the option together with a mode of the play screen,
// or none. Music starts by its own option and stops without asking it. Options are read at the
// moment of the call.
bool effects_on(const core::Controller& g) { return g.option_database.sound == 1; }

std::array<Sound, 3> voice_lines(int character) {
  switch (character) {
    case 1: return {Sound::lumo1, Sound::lumo2, Sound::lumo3};
    case 2: return {Sound::kettrin1, Sound::kettrin2, Sound::kettrin3};
    // Character 0 lands here, as does every number other than 1 and 2.
    default: return {Sound::vessa1, Sound::vessa2, Sound::vessa3};
  }
}

bool any_playing(core::Controller& g, const std::array<Sound, 3>& lines) {
  for (Sound s : lines)
    if (g.audio().is_playing(s)) return true;
  return false;
}
}  // namespace

void play_effect(core::Controller& g, Sound s) {
  if (effects_on(g)) g.audio().play(s);
}

void play_round_effect(core::Controller& g, Sound s) {
  if (effects_on(g) && !g.attract_demo()) g.audio().play(s);
}

void play_live_effect(core::Controller& g, Sound s) {
  if (effects_on(g) && g.live_play()) g.audio().play(s);
}

void play_always(core::Controller& g, Sound s) { g.audio().play(s); }

bool shake_allowed(const core::Controller& g) {
  return !g.attract_demo() && g.option_database.vibration == 1;
}

void start_music(core::Controller& g) {
  if (g.option_database.music == 1) g.audio().play(Sound::bgm, true);
}

void stop_music(core::Controller& g) { g.audio().stop(Sound::bgm); }

bool in_voice_zone(double x, double y) {
  return -16 <= x && x <= core::room_width && 158 <= y && y <= core::room_height;
}

void voice_line_tap(core::Controller& g, bool only_when_character0_silent) {
  if (only_when_character0_silent && any_playing(g, voice_lines(0))) return;
  // Drawn before the effects test below, so a tap that gets this far uses a random number even
  // with effects off. `r` indexes three lines and has to stay within 0 to 2.
  const int r = static_cast<int>(g.rng().whole(2));
  const auto lines = voice_lines(static_cast<int>(g.__main_character));
  if (effects_on(g) && !any_playing(g, lines)) g.audio().play(lines[r]);
}

void cancel_sound_wait(core::Controller& g) {
  if (!effects_on(g)) return;
  g.audio().play(Sound::cancel_bgm);
  hear_out(g, Sound::cancel_bgm);
}

// Returns at once when `sound` is not playing.
void hear_out(core::Controller& g, Sound sound) {
  while (g.audio().is_playing(sound)) g.audio().idle_one_frame();
}

}  // namespace assets
