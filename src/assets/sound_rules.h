// sound_rules.h -- when a sound may play: the sound-effect gate, the music rules, the
// voice-line tap and the cancel-sound wait. Every screen plays its sounds through these.
#pragma once

#include "platform/platform.h"

namespace core {
class Controller;
}

namespace assets {

using platform::Sound;

// Screens other than the play screen: plays when sound effects are on.
void play_effect(core::Controller& g, Sound s);
// The play screen: plays when sound effects are on and the mode is not the attract demo.
void play_round_effect(core::Controller& g, Sound s);
// Ticks and the end-of-round sound: live play only, with sound effects on.
void play_live_effect(core::Controller& g, Sound s);
// Plays whatever the sound-effect option says (the language screen's ok, ...).
void play_always(core::Controller& g, Sound s);
// The screen shake of the play screen: not in the attract demo, with vibration on.
bool shake_allowed(const core::Controller& g);

void start_music(core::Controller& g);  // `bgm` looped, when the music option is on
void stop_music(core::Controller& g);   // whatever the option

// The voice-line tap (the caller has tested the voice zone). With
// `only_when_character0_silent` the tap is refused while a line of character 0 plays.
void voice_line_tap(core::Controller& g, bool only_when_character0_silent);
// With sound effects on: plays `cancel_bgm` and holds the frame until it has finished.
void cancel_sound_wait(core::Controller& g);
// Holds the frame until `sound` has finished, where it plays.
void hear_out(core::Controller& g, platform::Sound sound);

// The voice zone shared by the main menu, the high score and the options screens.
bool in_voice_zone(double x, double y);

}  // namespace assets
