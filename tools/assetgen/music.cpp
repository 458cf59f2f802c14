// music.cpp -- the background tune: a 48-second winter song in C major, theme, a turn to the
// relative minor and the theme again with a second voice, on bells, a soft ocarina-like
// lead, a warm pad, bass and brushed sleigh-bell percussion. Every part is rendered round
// the loop point, so the tune repeats without a seam.
#include <sstream>
#include <string>

#include "synth.h"

namespace assetgen {

namespace {

using synth::Hiss;
using synth::Note;
using synth::Wave;

constexpr double bpm = 120;
constexpr double eighth = 60.0 / bpm / 2;
constexpr int bars = 24;
constexpr double bar = eighth * 8;

// The sections, eight bars each: the theme, its answer in A minor, the theme in two voices.
enum class Section { theme, answer, reprise };
Section section_of(int b) { return b < 8 ? Section::theme : b < 16 ? Section::answer : Section::reprise; }

// The lead, eight eighth-note slots a bar: a note name, "-" holds it, "." rests.
const char* const melody[bars] = {
    // theme
    "E5 - - D5 C5 - G4 -", "A4 - C5 - E5 - - -", "F5 - - E5 D5 - C5 -", "D5 - - - B4 - G4 -",
    "E5 - - D5 C5 - G4 -", "B4 - E5 - G5 - - -", "A5 - G5 F5 E5 - D5 -", "C5 - - - . . G4 -",
    // answer
    "A4 B4 C5 - E5 - A5 -", "G5 - E5 - B4 - E5 -", "F5 - E5 - D5 - C5 -", "E5 - - - G5 - - -",
    "F5 - E5 D5 A4 - D5 -", "D5 - B4 - G4 - B4 D5", "E5 - - G5 A5 - E5 -", "F5 - E5 - D5 - . G4",
    // reprise
    "E5 - - D5 C5 - G4 -", "A4 - C5 - E5 - - -", "F5 - - E5 D5 - C5 -", "D5 - - - B4 - G4 -",
    "E5 - G5 - C6 - - B5", "A5 - - G5 E5 - C5 -", "D5 - F5 - E5 - D5 -", "C5 - - - . . G4 -"};

// Two chords a bar (root, third, fifth as MIDI numbers in octave 4).
struct Chord {
  int root, third, fifth;
};
constexpr Chord C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59},
    Dm{50, 53, 57};
const Chord chords[bars][2] = {
    {C, C},   {Am, Am}, {F, F}, {G, G}, {C, C},   {Em, Em}, {F, G},   {C, C},
    {Am, Am}, {Em, Em}, {F, F}, {C, C}, {Dm, Dm}, {G, G},   {Em, Am}, {F, G},
    {C, C},   {Am, Am}, {F, F}, {G, G}, {C, C},   {Am, Am}, {F, G},   {C, G}};

int note_number(const std::string& name) {
  static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int step = steps[name[0] - 'A'];
  const int octave = name.back() - '0';
  const int sharp = name.find('#') != std::string::npos ? 1 : 0;
  return 12 * (octave + 1) + step + sharp;
}

// The note a third below in C major (the second voice of the reprise).
int third_below(int midi) {
  static const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
  const int pc = midi % 12, octave = midi / 12;
  int degree = 0;
  while (degree < 6 && scale[degree] < pc) ++degree;
  const int lower = degree - 2;
  return lower < 0 ? (octave - 1) * 12 + scale[lower + 7] : octave * 12 + scale[lower];
}

struct Slot {
  int midi;
  double at, length;  // seconds
};

std::vector<Slot> melody_notes() {
  std::vector<Slot> out;
  for (int b = 0; b < bars; ++b) {
    std::istringstream in(melody[b]);
    std::vector<std::string> slots;
    for (std::string s; in >> s;) slots.push_back(s);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] == "-" || slots[i] == ".") continue;
      std::size_t len = 1;
      while (i + len < slots.size() && slots[i + len] == "-") ++len;
      out.push_back({note_number(slots[i]), b * bar + double(i) * eighth, double(len) * eighth});
    }
  }
  return out;
}

// A soft, breathy lead: a triangle with a little saw, its vibrato growing on long notes.
Note lead_note(int midi, double length, double volume) {
  Note n{synth::midi_hz(midi), 0, length * 0.94, volume, Wave::triangle};
  n.attack = 0.025;
  n.release = 0.09;
  n.vibrato = length > eighth * 1.5 ? 0.14 : 0;
  n.vibrato_rate = 5.2;
  n.vibrato_delay = 0.25;
  return n;
}

void add_lead(std::vector<float>& buf) {
  std::vector<float> lead(buf.size());
  for (const Slot& s : melody_notes()) {
    const bool reprise = section_of(int(s.at / bar)) == Section::reprise;
    synth::add(lead, s.at, lead_note(s.midi, s.length, 0.2), true);
    Note edge = lead_note(s.midi, s.length, 0.04);
    edge.wave = Wave::saw;
    synth::add(lead, s.at, edge, true);
    if (reprise) synth::add(lead, s.at, lead_note(third_below(s.midi), s.length, 0.1), true);
  }
  synth::low_pass(lead, 3200, true);
  synth::echo(lead, eighth * 3, 0.35, 0.3, true);
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += lead[i];
}

void add_harmony(std::vector<float>& buf) {
  std::vector<float> pad(buf.size());
  for (int b = 0; b < bars; ++b)
    for (int half = 0; half < 2; ++half) {
      const Chord c = chords[b][half];
      const Section part = section_of(b);
      const double at = b * bar + half * bar / 2;
      // Bells arpeggiate the chord, root-fifth-octave-third; the answer rings on the beat only.
      const int arp[4] = {c.root + 12, c.fifth + 12, c.root + 24, c.third + 12};
      for (int k = 0; k < 4; ++k) {
        if (part == Section::answer && k % 2) continue;
        Note n{synth::midi_hz(arp[k]), 0, eighth * 3, part == Section::answer ? 0.08 : 0.06, Wave::bell};
        n.decay = 4;
        n.release = 0.1;
        synth::add(buf, at + k * eighth, n, true);
      }
      // Bass: root on the beat, fifth on the off-beat.
      for (int k = 0; k < 2; ++k) {
        Note low{synth::midi_hz((k ? c.fifth : c.root) - 24), 0, eighth * 1.9, 0.3, Wave::triangle};
        low.decay = 1.2;
        low.attack = 0.008;
        low.release = 0.06;
        synth::add(buf, at + k * eighth * 2, low, true);
      }
      // A pad of two slightly detuned saws on each chord tone, under the answer and the reprise.
      if (part == Section::theme) continue;
      for (int tone : {c.root, c.third, c.fifth})
        for (double cents : {-7.0, 7.0}) {
          Note p{synth::midi_hz(tone + cents / 100), 0, bar / 2 + 0.05, 0.022, Wave::saw};
          p.attack = 0.25;
          p.release = 0.25;
          synth::add(pad, at, p, true);
        }
    }
  synth::low_pass(pad, 1400, true);
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += pad[i];
}

void add_percussion(std::vector<float>& buf) {
  std::uint64_t seed = 7;
  for (int b = 0; b < bars; ++b) {
    const Section part = section_of(b);
    for (int e = 0; e < 8; ++e) {
      const double at = b * bar + e * eighth;
      // Sleigh bells: quarters in the theme, eighths after, stronger on the beat.
      if (part != Section::theme || e % 2 == 0)
        synth::add(buf, at, Hiss{7200, 3, 0.08, e % 2 ? 0.03 : 0.05, 0.003, 35}, ++seed, true);
      if (e == 0 || e == 4) {  // a soft kick
        Note kick{120, 45, 0.16, 0.4, Wave::sine};
        kick.attack = 0.002;
        kick.release = 0.05;
        synth::add(buf, at, kick, true);
      }
      if (part != Section::theme && (e == 2 || e == 6))  // a brushed snare
        synth::add(buf, at, Hiss{2600, 0.7, 0.14, 0.08, 0.004, 18}, ++seed, true);
    }
  }
}

}  // namespace

std::vector<Clip> make_music() {
  std::vector<float> buf(std::size_t(synth::seconds(bars * bar)));
  add_harmony(buf);
  add_lead(buf);
  add_percussion(buf);
  synth::room(buf, 1.3, 1.4, 0.18, true);
  synth::high_pass(buf, 35, true);
  synth::remove_dc(buf, true);
  level(buf, Loudness::music);
  return {Clip{"bgm", std::move(buf)}};
}

}  // namespace assetgen
