// synth.h -- the small synthesiser the sounds are made with: band-limited oscillators,
// envelopes, filtered noise, filters, an echo and a room.
#pragma once

#include <cstdint>
#include <vector>

#include "sounds.h"

namespace assetgen::synth {

// Pulse, saw and triangle carry polyBLEP / polyBLAMP corrections at their corners, so no
// partial folds back below the Nyquist frequency; the bell's partials above it are left out.
enum class Wave { sine, triangle, pulse, saw, bell };

struct Note {
  double freq = 440;        // Hz at the start
  double freq_end = 0;      // Hz at the end (0: no glide)
  double length = 0.2;      // seconds, envelope included
  double volume = 0.5;
  Wave wave = Wave::pulse;
  double duty = 0.5;        // pulse waves; centred, so any duty has no DC
  double attack = 0.005;    // seconds
  double release = 0.05;    // seconds of fade at the end
  double decay = 0;         // exponential decay per second (0: none)
  double vibrato = 0;       // depth in semitones
  double vibrato_rate = 6;  // Hz
  double vibrato_delay = 0; // seconds before the vibrato has grown to its depth
};

// Band-passed white noise with an envelope: sleigh bells, brushes, the crunch of a crash.
struct Hiss {
  double centre = 6000;  // Hz
  double q = 1.5;
  double length = 0.1;
  double volume = 0.3;
  double attack = 0.002;
  double decay = 30;  // exponential decay per second
};

double midi_hz(double midi);
int seconds(double s);  // in samples

// Mixes a note into buf from `start` seconds; with wrap the note continues at the
// beginning of the buffer (for seamless loops), otherwise it is cut at the end.
void add(std::vector<float>& buf, double start, const Note& n, bool wrap = false);
void add(std::vector<float>& buf, double start, const Hiss& h, std::uint64_t seed, bool wrap = false);

// Two-pole resonant band-pass (constant peak gain).
class BandPass {
 public:
  BandPass(double centre, double q);
  float step(float x);

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filters over a whole buffer. With loop the buffer is taken as one turn of an endless loop:
// the filter runs round it twice and keeps the second turn, so nothing starts cold at the seam.
void low_pass(std::vector<float>& buf, double cutoff, bool loop = false);   // two poles
void high_pass(std::vector<float>& buf, double cutoff, bool loop = false);  // two poles
// A feedback echo.
void echo(std::vector<float>& buf, double delay, double feedback, double mix, bool loop = false);
// A small room (combs and all-passes); `size` scales its delays, `mix` the wet share.
void room(std::vector<float>& buf, double size, double decay, double mix, bool loop = false);
// Evens out a voice: above `threshold` (dB under the clip's peak) the level rises only by a
// `ratio`th, with a fast attack and a slower release, so syllables carry alike and peaks stay low.
void compress(std::vector<float>& buf, double threshold, double ratio);
// Fades the first `length` seconds in from silence, the last out to silence.
void fade_in(std::vector<float>& buf, double length);
void fade_out(std::vector<float>& buf, double length);
// Takes the mean out: a constant for a loop; for a clip, a smooth bump over its length, so
// neither end jumps.
void remove_dc(std::vector<float>& buf, bool loop = false);

}  // namespace assetgen::synth
