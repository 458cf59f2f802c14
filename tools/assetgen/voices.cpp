// voices.cpp -- the nine voice lines: each character says a short word or two in their own
// language, spoken by the eSpeak NG synthesiser into memory and shaped into the character's
// voice: a pitch, a size of speaker (formants and pitch moved together by resampling), a
// little vibrato, a softened top and a small room. Vessa speaks Japanese, bright and quick;
// Lumo Korean, small and high; Kettrin Japanese, low, calm and unhurried.
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "synth.h"

namespace assetgen {

namespace {

struct Voice {
  const char* espeak_voice;  // language and variant, as eSpeak names them
  int pitch, range, rate;    // eSpeak's base pitch and pitch range (0 to 100), words a minute
  double size;               // resampling: above 1 a smaller speaker (higher pitch and formants)
  double vibrato;            // semitones
  double vibrato_rate;       // Hz
  double top;                // Hz where the top is rolled off
  double room;               // wet share of the room
};

// eSpeak hands its samples to one callback; the line being spoken collects them.
std::vector<short>* spoken = nullptr;

int collect(short* wav, int count, espeak_EVENT*) {
  if (wav && spoken) spoken->insert(spoken->end(), wav, wav + count);
  return 0;
}

// Starts eSpeak once for the whole run; returns its sample rate.
int start_speech() {
  static const int rate = [] {
    const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (r <= 0)
      throw std::runtime_error("eSpeak NG could not start: install espeak-ng-data (Debian: espeak-ng)");
    espeak_SetSynthCallback(collect);
    return r;
  }();
  return rate;
}

std::vector<float> say(const Voice& v, const char* text) {
  static std::mutex speech;
  std::lock_guard lock(speech);
  const int rate = start_speech();
  if (espeak_SetVoiceByName(v.espeak_voice) != EE_OK)
    throw std::runtime_error(std::string("eSpeak NG has no voice ") + v.espeak_voice);
  espeak_SetParameter(espeakRATE, v.rate, 0);
  espeak_SetParameter(espeakPITCH, v.pitch, 0);
  espeak_SetParameter(espeakRANGE, v.range, 0);
  std::vector<short> raw;
  spoken = &raw;
  espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  spoken = nullptr;
  // The speech without the silence eSpeak puts round it.
  std::size_t first = 0, last = raw.size();
  while (first < last && std::abs(raw[first]) < 200) ++first;
  while (last > first && std::abs(raw[last - 1]) < 200) --last;
  std::vector<float> out;
  for (std::size_t i = first; i < last; ++i) out.push_back(float(raw[i]) / 32768.f);
  if (out.empty()) throw std::runtime_error(std::string("eSpeak NG said nothing for ") + text);
  // Resampled into the game's rate, `size` faster, with the vibrato as a wobble of the speed.
  if (v.size > 1) synth::low_pass(out, 0.45 * sample_rate / v.size);
  std::vector<float> shaped;
  const double step = v.size * rate / sample_rate;
  double at = 0;
  for (std::size_t j = 0; at + 2 < double(out.size()); ++j) {
    const std::size_t i = std::size_t(at);
    const double f = at - double(i);
    const double p0 = i ? out[i - 1] : out[i], p1 = out[i], p2 = out[i + 1], p3 = out[i + 2];
    // Catmull-Rom between p1 and p2.
    shaped.push_back(float(p1 + 0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)))));
    const double t = double(j) / sample_rate;
    at += step * std::pow(2.0, v.vibrato * std::sin(6.283185307179586 * v.vibrato_rate * t) / 12);
  }
  shaped.resize(shaped.size() + std::size_t(synth::seconds(0.25)), 0.f);  // the room's tail
  synth::high_pass(shaped, 90);
  synth::low_pass(shaped, v.top);
  synth::compress(shaped, 12, 3);
  synth::room(shaped, 0.45, 0.3, v.room);
  // eSpeak's silence is cut where the speech rises above a whisper: faded in, the first
  // sample is not a step.
  synth::fade_in(shaped, 0.004);
  synth::fade_out(shaped, 0.05);
  synth::remove_dc(shaped);
  level(shaped, Loudness::voice);
  return shaped;
}

}  // namespace

std::vector<Clip> make_voices() {
  const Voice vessa{"ja+f3", 62, 70, 175, 1.06, 0.2, 5.5, 5200, 0.12};
  const Voice lumo{"ko+f5", 78, 90, 165, 1.18, 0.35, 6.5, 5000, 0.1};
  const Voice kettrin{"ja+f1", 46, 45, 150, 0.95, 0.12, 4.8, 3200, 0.16};
  const struct {
    const char* name;
    const Voice* voice;
    const char* text;
  } lines[] = {
      {"vessa1", &vessa, "ヴェッサだよ!"},     // it's Vessa!
      {"vessa2", &vessa, "やったね!"},         // we did it!
      {"vessa3", &vessa, "まかせてよ!"},       // leave it to me!
      {"lumo1", &lumo, "루모 루모!"},          // its own name, bouncing
      {"lumo2", &lumo, "야호!"},               // yahoo!
      {"lumo3", &lumo, "신난다!"},             // this is fun!
      {"kettrin1", &kettrin, "ふむ、いいね。"},  // hm, nice
      {"kettrin2", &kettrin, "なるほどね。"},   // I see
      {"kettrin3", &kettrin, "さあ、いこうか。"},  // well, shall we go
  };
  std::vector<Clip> out;
  for (const auto& l : lines) out.push_back(Clip{l.name, say(*l.voice, l.text)});
  return out;
}

}  // namespace assetgen
