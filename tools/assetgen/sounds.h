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

// Scales a clip to the given loudness (root mean square), then down again if its loudest
// sample would pass `peak`, so that sounds sit at matching levels and none clips.
void level(std::vector<float>& samples, float rms, float peak);

}  // namespace assetgen
