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
    case Loudness::chime: return -22;    // confirming, going back, pausing
    case Loudness::jingle: return -19;   // pickups, the item's change, danger, failure
    case Loudness::fanfare: return -16;  // a bonus opening or won, a set of five, a clear
    case Loudness::voice: return -18;
    case Loudness::music: return -24;    // the tune's loudest passage
  }
  return -30;
}
// No sample louder than -1 dB of full scale, so a mix of several sounds has room.
inline constexpr double highest_peak = 0.891;

double momentary_loudness(const std::vector<float>& samples);  // dB of full scale
// Scales a clip to its group's loudness, or less where its peak would pass highest_peak.
void level(std::vector<float>& samples, Loudness group);

}  // namespace assetgen
