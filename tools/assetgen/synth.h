// synth.h -- the small synthesiser the sounds are made with: oscillators, envelopes, filters.
#pragma once

#include <cstdint>
#include <vector>

#include "sounds.h"

namespace assetgen::synth {

enum class Wave { sine, triangle, square, saw, noise, bell };

struct Note {
  double freq = 440;        // Hz at the start
  double freq_end = 0;      // Hz at the end (0: no glide)
  double length = 0.2;      // seconds, envelope included
  double volume = 0.5;
  Wave wave = Wave::square;
  double duty = 0.5;        // square waves
  double attack = 0.005;    // seconds
  double release = 0.05;    // seconds of fade at the end
  double decay = 0;         // exponential decay per second (0: none)
  double vibrato = 0;       // depth in semitones
  double vibrato_rate = 6;  // Hz
};

double midi_hz(double midi);
int seconds(double s);  // in samples

// Mixes a note into buf from `start` seconds; with wrap the note continues at the
// beginning of the buffer (for seamless loops), otherwise it is cut at the end.
void add(std::vector<float>& buf, double start, const Note& n, bool wrap = false,
         std::uint64_t seed = 1);

// Two-pole resonant band-pass (constant peak gain), used for voice formants.
class BandPass {
 public:
  BandPass(double centre, double q);
  float step(float x);

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass over the whole buffer.
void low_pass(std::vector<float>& buf, double cutoff);
// A feedback echo; with wrap it runs round the loop point.
void echo(std::vector<float>& buf, double delay, double feedback, int repeats, bool wrap);

}  // namespace assetgen::synth
