// voices.cpp -- the nine voice lines: babbled syllables from a pitched buzz shaped by vowel
// formants. Vessa speaks bright and mid-high, Lumo high and round, Kettrin low and breathy.
#include <cmath>
#include <string>

#include "image.h"
#include "synth.h"

namespace assetgen {

namespace {

struct Vowel {
  double f1, f2, f3;
};
// Formant centres (Hz) of a, e, i, o, u for an adult voice; each character scales them.
Vowel vowel(char v) {
  switch (v) {
    case 'a': return {730, 1090, 2440};
    case 'e': return {530, 1840, 2480};
    case 'i': return {300, 2290, 3010};
    case 'o': return {570, 840, 2410};
    default: return {320, 870, 2240};
  }
}

struct Voice {
  double pitch;      // Hz of the speaking tone
  double formants;   // scale of the vowel formants (smaller heads, higher formants)
  double breath;     // share of noise in the source
  double buzz;       // 0: round (sine-like) source, 1: bright (saw) source
  double syllable;   // seconds a syllable lasts
  double vibrato;    // depth in semitones
};

// A line: its syllables as consonant+vowel pairs ("ka", "ri", ...), a pitch shape over the
// line (semitones at the start and at the end) and a lift on the last syllable.
struct Line {
  const char* syllables;
  double start_semitones, end_semitones, last_lift;
};

std::vector<float> speak(const Voice& voice, const Line& line, std::uint64_t seed) {
  std::vector<std::string> syl;
  for (const char* p = line.syllables; *p;) {
    while (*p == ' ') ++p;
    std::string s;
    while (*p && *p != ' ') s += *p++;
    if (!s.empty()) syl.push_back(s);
  }
  const double gap = 0.035;
  const double total = syl.size() * (voice.syllable + gap) + 0.1;
  std::vector<float> out(std::size_t(synth::seconds(total)));
  Dice dice(seed);
  double phase = 0;
  for (std::size_t k = 0; k < syl.size(); ++k) {
    const std::string& s = syl[k];
    const Vowel v = vowel(s.back());
    const bool voiced_start = s.size() == 1 || std::string("mnlrwy").find(s[0]) != std::string::npos;
    const double len = voice.syllable * (k + 1 == syl.size() ? 1.35 : dice.range(0.8, 1.1));
    const double share = syl.size() > 1 ? double(k) / double(syl.size() - 1) : 0;
    double semis = line.start_semitones + (line.end_semitones - line.start_semitones) * share;
    if (k + 1 == syl.size()) semis += line.last_lift;
    semis += dice.range(-1.0, 1.0);
    synth::BandPass b1(v.f1 * voice.formants, 6), b2(v.f2 * voice.formants, 9), b3(v.f3 * voice.formants, 12);
    synth::BandPass hiss(4500, 2);
    const int first = synth::seconds(k * (voice.syllable + gap) + 0.02);
    const int count = synth::seconds(len);
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
      const double t = double(i) / sample_rate, u = double(i) / count;
      const double f = voice.pitch * std::pow(2.0, (semis + (u - 0.5) * 1.5 +
                                                   voice.vibrato * std::sin(6.283 * 5.5 * t)) / 12.0);
      phase += f / sample_rate;
      const double p = phase - std::floor(phase);
      const double saw = 2 * p - 1, round = std::sin(6.283185307 * p);
      const double src = (voice.buzz * saw + (1 - voice.buzz) * round) * (1 - voice.breath) +
                         voice.breath * dice.range(-1, 1);
      // Consonant: a short burst of hiss (or a soft onset for m, n, l, r, w, y).
      const double onset = voiced_start ? std::min(1.0, t / 0.03) : std::min(1.0, t / 0.05);
      double cons = 0;
      if (!voiced_start && t < 0.045) cons = hiss.step(float(dice.range(-1, 1))) * (1 - t / 0.045) * 1.6;
      const double env = onset * std::min(1.0, (len - t) / 0.06);
      const double formed = b1.step(float(src)) * 1.0 + b2.step(float(src)) * 0.7 + b3.step(float(src)) * 0.35;
      out[std::size_t(first + i)] += float(formed * env * (voiced_start || t > 0.03 ? 1 : 0.3) + cons * 0.5);
    }
  }
  synth::low_pass(out, 6000);
  // A gentle soft clip evens out the consonant bursts so the vowels carry the level.
  level(out, 1.0f, 1.0f);
  for (float& x : out) x = float(std::tanh(2.5 * x) / std::tanh(2.5));
  level(out, 0.17f, 0.9f);
  return out;
}

}  // namespace

std::vector<Clip> make_voices() {
  const Voice vessa{290, 1.12, 0.04, 0.8, 0.15, 0.2};
  const Voice lumo{430, 1.3, 0.02, 0.25, 0.11, 0.45};
  const Voice kettrin{185, 1.0, 0.3, 0.55, 0.19, 0.1};
  const struct {
    const char* name;
    const Voice* voice;
    Line line;
  } lines[] = {
      {"vessa1", &vessa, {"ha lo ve sa", 2, 0, 4}},          // a cheerful hello
      {"vessa2", &vessa, {"ya ta ne", 0, 3, 2}},             // pleased
      {"vessa3", &vessa, {"ma ka se te yo", 3, -1, 3}},      // leave it to me
      {"lumo1", &lumo, {"lu mo lu mo", 0, 4, 3}},            // its own name, bouncing
      {"lumo2", &lumo, {"pi pu i", 5, 2, 6}},                // a squeak of delight
      {"lumo3", &lumo, {"wa i wa i u", 2, 6, -3}},           // excited
      {"kettrin1", &kettrin, {"hm ke to ri n", 0, -3, 0}},   // a calm greeting
      {"kettrin2", &kettrin, {"fu u na ru ho do", -1, -4, 2}},  // "I see"
      {"kettrin3", &kettrin, {"sa a i ko u", 1, -2, -2}},    // "shall we go"
  };
  std::vector<Clip> out;
  std::uint64_t seed = 100;
  for (const auto& l : lines) out.push_back(Clip{l.name, speak(*l.voice, l.line, ++seed)});
  return out;
}

}  // namespace assetgen
