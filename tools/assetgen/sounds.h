// sounds.h -- every sound of the game, synthesised: the looping tune, the effects, the voices.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int sample_rate = 22050;

struct Clip {
  std::string name;
  std::vector<float> samples;  // mono, -1 .. 1
};

std::vector<Clip> make_music();    // bgm
std::vector<Clip> make_effects();  // the short effects
std::vector<Clip> make_voices();   // three lines for each of the three characters

// How loud each kind of sound is made, as momentary loudness: the root mean square of the
// loudest 400 ms, in dB of full scale (a shorter clip counts as padded with silence, since a
// short sound is heard as softer). Ticks and clicks sit well under the jingles, the jingles
// under the fanfares of a success or a clear, and the music under every effect that marks
// something happening, so a pickup is never lost in the tune.
enum class Loudness { click, chime, jingle, fanfare, voice, music };
inline constexpr double loudness_window = 0.4;  // seconds
constexpr double target_loudness(Loudness group) {
  switch (group) {
    case Loudness::click: return -26;    // clock ticks, card flicks, the tail's pop
    case Loudness::chime: return -21;    // confirming, going back, pausing
    case Loudness::jingle: return -18;   // pickups, the item's change, danger, failure
    case Loudness::fanfare: return -15;  // a bonus opening or won, a set of five, a clear
    case Loudness::voice: return -17;
    case Loudness::music: return -23.5;  // the tune's loudest passage
  }
  return -30;
}
// The highest sample of a sound, in full scale. Effects and voices stop at -6 dB, so the
// music, two effects and a voice line together need little turning down; the music, never
// louder than its passages, at -1 dB.
constexpr double peak_ceiling(Loudness group) { return group == Loudness::music ? 0.891 : 0.5; }

double momentary_loudness(const std::vector<float>& samples);  // dB of full scale
// Scales a clip to its group's loudness; a look-ahead limiter keeps its peaks under the
// group's ceiling.
void level(std::vector<float>& samples, Loudness group);

}  // namespace assetgen
