// effects.cpp -- the short sound effects: chimes for confirming and going back, ticks for the
// clocks, jingles for pickups and prizes, buzzes for danger and the end of a round.
#include <cmath>
#include <functional>

#include "synth.h"

namespace assetgen {

namespace {

using synth::midi_hz;
using synth::Note;
using synth::Wave;

Note blip(double midi, double length, double volume, Wave wave = Wave::square) {
  Note n{midi_hz(midi), 0, length, volume, wave};
  n.duty = 0.25;
  n.release = length * 0.5;
  return n;
}

std::vector<float> clip(double length) { return std::vector<float>(std::size_t(synth::seconds(length))); }

// A run of notes, `step` seconds apart.
void run(std::vector<float>& buf, std::initializer_list<double> notes, double step, double length,
         double volume, Wave wave = Wave::square) {
  double at = 0;
  for (double m : notes) {
    synth::add(buf, at, blip(m, length, volume, wave));
    at += step;
  }
}

std::vector<float> ok() {  // a bright rising pair
  auto b = clip(0.26);
  run(b, {84, 91}, 0.08, 0.16, 0.5);
  return b;
}
std::vector<float> cancel() {  // a falling pair, well under half a second
  auto b = clip(0.24);
  run(b, {79, 72}, 0.08, 0.14, 0.5);
  return b;
}
std::vector<float> select() {  // a quick card flick
  auto b = clip(0.06);
  synth::add(b, 0, blip(88, 0.05, 0.45));
  return b;
}
std::vector<float> tick() {  // a wooden clock tick
  auto b = clip(0.09);
  Note n{1100, 700, 0.08, 0.7, Wave::sine};
  n.decay = 45;
  synth::add(b, 0, n);
  Note click{6000, 0, 0.015, 0.25, Wave::noise};
  synth::add(b, 0, click);
  return b;
}
std::vector<float> urgent_tick() {  // a higher, sharper beep for the last seconds
  auto b = clip(0.16);
  Note n = blip(93, 0.14, 0.45);
  n.duty = 0.5;
  n.decay = 8;
  synth::add(b, 0, n);
  return b;
}
std::vector<float> mission_fail() {  // three sinking notes with a wobble
  auto b = clip(0.8);
  double at = 0;
  for (double m : {76.0, 72.0, 67.0}) {
    Note n = blip(m, m == 67 ? 0.45 : 0.18, 0.42, Wave::triangle);
    n.vibrato = m == 67 ? 0.6 : 0;
    synth::add(b, at, n);
    at += 0.17;
  }
  return b;
}
std::vector<float> item_get() {  // a coin
  auto b = clip(0.3);
  synth::add(b, 0, blip(83, 0.07, 0.42));
  synth::add(b, 0.06, blip(88, 0.24, 0.42));
  return b;
}
std::vector<float> tail() {  // a soft pop as the snake grows
  auto b = clip(0.12);
  Note n{260, 700, 0.11, 0.6, Wave::sine};
  n.release = 0.05;
  synth::add(b, 0, n);
  return b;
}
std::vector<float> item_change() {  // a twinkle
  auto b = clip(0.3);
  run(b, {91, 95, 98, 103}, 0.045, 0.12, 0.3, Wave::bell);
  return b;
}
std::vector<float> danger() {  // two low buzzes
  auto b = clip(0.5);
  for (double at : {0.0, 0.24}) {
    Note n{140, 120, 0.2, 0.5, Wave::saw};
    n.vibrato = 1.5;
    n.vibrato_rate = 22;
    n.release = 0.04;
    synth::add(b, at, n);
  }
  synth::low_pass(b, 1800);
  return b;
}
std::vector<float> success() {  // a rising fanfare ending on a chord
  auto b = clip(0.85);
  run(b, {72, 76, 79}, 0.08, 0.12, 0.38);
  for (double m : {84.0, 88.0, 91.0}) {
    Note n = blip(m, 0.5, 0.22);
    n.vibrato = 0.15;
    n.release = 0.3;
    synth::add(b, 0.26, n);
  }
  return b;
}
std::vector<float> get() {  // the prize jingle
  auto b = clip(1.0);
  run(b, {84, 88, 91, 96}, 0.09, 0.5, 0.35, Wave::bell);
  for (int i = 0; i < 8; ++i) {
    Note sparkle{midi_hz(100 + (i % 3) * 3), 0, 0.1, 0.08, Wave::sine};
    sparkle.decay = 20;
    synth::add(b, 0.4 + i * 0.06, sparkle);
  }
  return b;
}
std::vector<float> ufo() {  // the set of five: a warbling rise
  auto b = clip(1.0);
  Note n{400, 1600, 0.95, 0.4, Wave::sine};
  n.vibrato = 2.5;
  n.vibrato_rate = 14;
  n.release = 0.2;
  synth::add(b, 0, n);
  Note under = n;
  under.wave = Wave::triangle;
  under.freq = 200;
  under.freq_end = 800;
  under.volume = 0.2;
  synth::add(b, 0, under);
  return b;
}
std::vector<float> die() {  // a falling glide and a crunch
  auto b = clip(0.9);
  Note n{700, 90, 0.8, 0.42, Wave::square};
  n.vibrato = 0.8;
  n.vibrato_rate = 9;
  n.release = 0.2;
  synth::add(b, 0, n);
  Note crunch{1500, 200, 0.35, 0.35, Wave::noise};
  crunch.decay = 8;
  synth::add(b, 0.02, crunch);
  synth::low_pass(b, 3000);
  return b;
}
std::vector<float> pause() {  // two soft notes
  auto b = clip(0.32);
  run(b, {76, 71}, 0.1, 0.2, 0.5, Wave::sine);
  return b;
}

}  // namespace

std::vector<Clip> make_effects() {
  const std::pair<const char*, std::function<std::vector<float>()>> table[] = {
      {"ok_bgm", ok},       {"cancel_bgm", cancel},          {"select_bgm", select},
      {"time_bgm", tick},   {"time2_bgm", urgent_tick},      {"mission_fail_bgm", mission_fail},
      {"item_get_bgm", item_get}, {"tail_bgm", tail},        {"item_change_bgm", item_change},
      {"danger_bgm", danger}, {"success_bgm", success},      {"get_bgm", get},
      {"ufo_bgm", ufo},     {"die_bgm", die},                {"pause_bgm", pause}};
  std::vector<Clip> out;
  for (auto& [name, make] : table) {
    Clip c{name, make()};
    level(c.samples, 0.22f, 0.8f);
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace assetgen
