// effects.cpp -- the short sound effects: chimes for confirming and going back, ticks for the
// clocks, jingles for pickups and prizes, buzzes for danger and the end of a round. Each is
// levelled to the loudness of its group (sounds.h).
#include <functional>

#include "synth.h"

namespace assetgen {

namespace {

using synth::Hiss;
using synth::midi_hz;
using synth::Note;
using synth::Wave;

Note tone(double midi, double length, double volume, Wave wave = Wave::pulse) {
  Note n{midi_hz(midi), 0, length, volume, wave};
  n.duty = 0.3;
  n.release = length * 0.5;
  return n;
}

std::vector<float> clip(double length) { return std::vector<float>(std::size_t(synth::seconds(length))); }

// A small room whose ringing dies away before the clip ends: the last tenth of a second fades
// it out, so a tail is never cut off at the clip's end.
void ring_out(std::vector<float>& buf, double decay, double mix) {
  synth::room(buf, 0.8, decay, mix);
  synth::fade_out(buf, 0.1);
}

// A run of notes, `step` seconds apart, each with a soft sine an octave up for shine.
void run(std::vector<float>& buf, std::initializer_list<double> notes, double step, double length,
         double volume, Wave wave = Wave::pulse) {
  double at = 0;
  for (double m : notes) {
    Note n = tone(m, length, volume, wave);
    n.decay = 4 / length;
    synth::add(buf, at, n);
    Note shine = tone(m + 12, length, volume * 0.25, Wave::sine);
    shine.decay = 6 / length;
    synth::add(buf, at, shine);
    at += step;
  }
}

std::vector<float> ok() {  // a bright rising pair
  auto b = clip(0.3);
  run(b, {84, 91}, 0.08, 0.2, 0.5);
  synth::low_pass(b, 5000);
  return b;
}
std::vector<float> cancel() {  // a falling pair, well under half a second
  auto b = clip(0.28);
  run(b, {79, 72}, 0.08, 0.18, 0.5, Wave::triangle);
  return b;
}
std::vector<float> select() {  // a quick card flick
  auto b = clip(0.08);
  synth::add(b, 0, Hiss{2800, 1.5, 0.04, 0.12, 0.003, 60}, 11);
  Note n = tone(88, 0.07, 0.4, Wave::triangle);
  n.decay = 40;
  synth::add(b, 0, n);
  return b;
}
std::vector<float> tick() {  // a wooden clock tick
  auto b = clip(0.09);
  Note n{1100, 700, 0.08, 0.7, Wave::sine};
  n.attack = 0.001;
  n.decay = 45;
  synth::add(b, 0, n);
  synth::add(b, 0, Hiss{2500, 2, 0.015, 0.25, 0.0005, 150}, 12);
  return b;
}
std::vector<float> urgent_tick() {  // a higher, sharper beep for the last seconds
  auto b = clip(0.16);
  Note n = tone(93, 0.14, 0.45);
  n.duty = 0.5;
  n.decay = 14;
  n.attack = 0.002;
  synth::add(b, 0, n);
  synth::low_pass(b, 4500);
  return b;
}
std::vector<float> mission_fail() {  // three sinking notes with a wobble
  auto b = clip(0.85);
  double at = 0;
  for (double m : {76.0, 72.0, 67.0}) {
    Note n = tone(m, m == 67 ? 0.5 : 0.18, 0.42, Wave::triangle);
    n.vibrato = m == 67 ? 0.6 : 0;
    n.vibrato_delay = 0.1;
    synth::add(b, at, n);
    Note under = tone(m - 12, n.length, 0.15, Wave::saw);
    synth::add(b, at, under);
    at += 0.17;
  }
  synth::low_pass(b, 3000);
  return b;
}
std::vector<float> item_get() {  // a coin
  auto b = clip(0.34);
  synth::add(b, 0, tone(83, 0.07, 0.42));
  Note high = tone(88, 0.26, 0.42);
  high.decay = 6;
  synth::add(b, 0.06, high);
  synth::low_pass(b, 6000);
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
  auto b = clip(0.36);
  double at = 0;
  for (double m : {91.0, 95.0, 98.0, 103.0}) {
    Note n{midi_hz(m), 0, 0.16, 0.3, Wave::bell};
    n.decay = 14;
    synth::add(b, at, n);
    at += 0.045;
  }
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
    Note fifth = n;
    fifth.freq *= 1.5;
    fifth.freq_end *= 1.5;
    fifth.volume = 0.25;
    synth::add(b, at, fifth);
  }
  synth::low_pass(b, 1800);
  return b;
}
std::vector<float> success() {  // a rising fanfare ending on a chord
  auto b = clip(0.95);
  run(b, {72, 76, 79}, 0.08, 0.14, 0.38);
  for (double m : {84.0, 88.0, 91.0}) {
    Note n = tone(m, 0.6, 0.2);
    n.vibrato = 0.15;
    n.vibrato_delay = 0.15;
    n.release = 0.35;
    synth::add(b, 0.26, n);
  }
  synth::low_pass(b, 5500);
  ring_out(b, 0.5, 0.2);
  return b;
}
std::vector<float> get() {  // the prize jingle
  auto b = clip(1.1);
  double at = 0;
  for (double m : {84.0, 88.0, 91.0, 96.0}) {
    Note n{midi_hz(m), 0, 0.6, 0.35, Wave::bell};
    n.decay = 3;
    synth::add(b, at, n);
    Note body = tone(m - 12, 0.5, 0.12, Wave::triangle);
    body.decay = 4;
    synth::add(b, at, body);
    at += 0.09;
  }
  for (int i = 0; i < 8; ++i) {
    Note sparkle{midi_hz(100 + (i % 3) * 3), 0, 0.1, 0.08, Wave::sine};
    sparkle.decay = 20;
    synth::add(b, 0.4 + i * 0.06, sparkle);
  }
  ring_out(b, 0.6, 0.2);
  return b;
}
std::vector<float> ufo() {  // the set of five: a warbling rise
  auto b = clip(1.0);
  Note n{400, 1600, 0.85, 0.4, Wave::sine};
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
  ring_out(b, 0.5, 0.15);
  return b;
}
std::vector<float> die() {  // a falling glide and a crunch
  auto b = clip(0.9);
  Note n{700, 90, 0.8, 0.42, Wave::pulse};
  n.vibrato = 0.8;
  n.vibrato_rate = 9;
  n.release = 0.2;
  synth::add(b, 0, n);
  synth::add(b, 0.02, Hiss{900, 0.8, 0.35, 0.4, 0.002, 9}, 13);
  synth::low_pass(b, 2500);
  return b;
}
std::vector<float> pause() {  // two soft notes
  auto b = clip(0.34);
  run(b, {76, 71}, 0.1, 0.22, 0.5, Wave::sine);
  return b;
}

}  // namespace

std::vector<Clip> make_effects() {
  using L = Loudness;
  const struct {
    const char* name;
    std::function<std::vector<float>()> make;
    Loudness group;
  } table[] = {
      {"ok_bgm", ok, L::chime},           {"cancel_bgm", cancel, L::chime},
      {"select_bgm", select, L::click},   {"time_bgm", tick, L::click},
      {"time2_bgm", urgent_tick, L::click}, {"mission_fail_bgm", mission_fail, L::jingle},
      {"item_get_bgm", item_get, L::jingle}, {"tail_bgm", tail, L::click},
      {"item_change_bgm", item_change, L::jingle}, {"danger_bgm", danger, L::jingle},
      {"success_bgm", success, L::fanfare}, {"get_bgm", get, L::fanfare},
      {"ufo_bgm", ufo, L::fanfare},       {"die_bgm", die, L::jingle},
      {"pause_bgm", pause, L::chime}};
  std::vector<Clip> out;
  for (const auto& e : table) {
    Clip c{e.name, e.make()};
    synth::fade_out(c.samples, 0.01);  // a tail cut by the clip's end must not click
    synth::remove_dc(c.samples);
    level(c.samples, e.group);
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace assetgen
