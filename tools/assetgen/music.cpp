// music.cpp -- the background tune: a 32-second winter tune of bells, pulse lead, bass and
// sleigh bells in C major, rendered round its own loop point so it repeats without a seam.
#include <sstream>
#include <string>

#include "synth.h"

namespace assetgen {

namespace {

using synth::Note;
using synth::Wave;

constexpr double bpm = 120;
constexpr double eighth = 60.0 / bpm / 2;
constexpr int bars = 16;
constexpr double bar = eighth * 8;

// The lead, eight eighth-note slots a bar: a note name, "-" holds it, "." rests.
const char* const melody[bars] = {
    "E5 - G5 - E5 D5 C5 -", "A4 - C5 - E5 - D5 -", "C5 - A4 - F4 - A4 C5", "D5 - - - B4 - G4 -",
    "E5 - G5 - C6 - B5 A5", "G5 - E5 - C5 - E5 -", "F5 - E5 - D5 - B4 -", "C5 - - - . . G4 -",
    "A4 - C5 - F5 - E5 D5", "D5 - B4 - G4 - B4 D5", "E5 - G5 - B5 - G5 -", "A5 - - - E5 - C5 -",
    "F5 - A5 - G5 F5 E5 D5", "D5 - G5 - F5 E5 D5 B4", "C5 - E5 - G5 - E5 C5", "D5 - - - B4 - G4 -"};

// Two chords a bar (root, third, fifth as MIDI numbers in octave 4).
struct Chord {
  int root, third, fifth;
};
constexpr Chord C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59};
const Chord chords[bars][2] = {{C, C},   {Am, Am}, {F, F}, {G, G},   {C, C},   {Am, Am}, {F, G}, {C, C},
                               {F, F},   {G, G},   {Em, Em}, {Am, Am}, {F, F}, {G, G}, {C, C}, {G, G}};

int note_number(const std::string& name) {
  static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int step = steps[name[0] - 'A'];
  const int octave = name.back() - '0';
  const int sharp = name.find('#') != std::string::npos ? 1 : 0;
  return 12 * (octave + 1) + step + sharp;
}

void add_lead(std::vector<float>& buf) {
  std::vector<float> lead(buf.size());
  for (int b = 0; b < bars; ++b) {
    std::istringstream in(melody[b]);
    std::vector<std::string> slots;
    for (std::string s; in >> s;) slots.push_back(s);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] == "-" || slots[i] == ".") continue;
      std::size_t len = 1;
      while (i + len < slots.size() && slots[i + len] == "-") ++len;
      Note n;
      n.freq = synth::midi_hz(note_number(slots[i]));
      n.length = len * eighth * 0.95;
      n.volume = 0.16;
      n.wave = Wave::square;
      n.duty = 0.25;
      n.attack = 0.01;
      n.release = 0.06;
      n.vibrato = len > 1 ? 0.12 : 0;
      n.vibrato_rate = 5.5;
      synth::add(lead, b * bar + i * eighth, n, true);
      Note shine = n;  // a soft sine an octave up gives the lead its glassy top
      shine.wave = Wave::sine;
      shine.freq *= 2;
      shine.volume = 0.05;
      synth::add(lead, b * bar + i * eighth, shine, true);
    }
  }
  synth::echo(lead, eighth * 3, 0.3, 3, true);
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += lead[i];
}

void add_harmony(std::vector<float>& buf) {
  for (int b = 0; b < bars; ++b)
    for (int half = 0; half < 2; ++half) {
      const Chord c = chords[b][half];
      const double at = b * bar + half * bar / 2;
      // Bells arpeggiate the chord in eighths, root-fifth-octave-third.
      const int arp[4] = {c.root + 12, c.fifth + 12, c.root + 24, c.third + 12};
      for (int k = 0; k < 4; ++k) {
        Note n{synth::midi_hz(arp[k]), 0, eighth * 2.5, 0.07, Wave::bell};
        n.decay = 5;
        n.release = 0.1;
        synth::add(buf, at + k * eighth, n, true);
      }
      // Bass: root on the beat, fifth on the off-beat.
      Note low{synth::midi_hz(c.root - 24), 0, eighth * 1.8, 0.32, Wave::triangle};
      low.decay = 1.5;
      low.release = 0.05;
      synth::add(buf, at, low, true);
      Note low2 = low;
      low2.freq = synth::midi_hz(c.fifth - 24);
      synth::add(buf, at + eighth * 2, low2, true);
      // A soft pad holds the third and fifth.
      for (int tone : {c.third, c.fifth}) {
        Note pad{synth::midi_hz(tone), 0, bar / 2, 0.035, Wave::triangle};
        pad.attack = 0.15;
        pad.release = 0.2;
        synth::add(buf, at, pad, true);
      }
    }
}

void add_percussion(std::vector<float>& buf) {
  std::uint64_t seed = 7;
  for (int b = 0; b < bars; ++b)
    for (int e = 0; e < 8; ++e) {
      const double at = b * bar + e * eighth;
      // Sleigh bells on every eighth, stronger on the beat.
      Note jingle{9000, 0, 0.07, e % 2 ? 0.035 : 0.06, Wave::noise};
      jingle.decay = 40;
      jingle.release = 0.02;
      synth::add(buf, at, jingle, true, ++seed);
      if (e == 0 || e == 4) {  // a soft kick
        Note kick{130, 45, 0.16, 0.45, Wave::sine};
        kick.release = 0.04;
        synth::add(buf, at, kick, true);
      }
      if (e == 2 || e == 6) {  // a brushed snare
        Note snare{3000, 0, 0.12, 0.09, Wave::noise};
        snare.decay = 25;
        synth::add(buf, at, snare, true, ++seed);
      }
    }
}

}  // namespace

std::vector<Clip> make_music() {
  std::vector<float> buf(std::size_t(synth::seconds(bars * bar)));
  add_harmony(buf);
  add_lead(buf);
  add_percussion(buf);
  level(buf, 0.15f, 0.8f);
  return {Clip{"bgm", std::move(buf)}};
}

}  // namespace assetgen
