// synth.cpp -- oscillators, envelopes, filters and levels for the synthesised sounds.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "image.h"

namespace assetgen::synth {

namespace {

// Mixes notes and filtered noise into sample buffers, then filters, echoes, compresses and levels
// those buffers in place. Both add() functions sum into what is already there, so sounds are
// layered by repeated calls. The effects that take a loop flag go through over(), which carries
// their ringing across the seam. level() measures with momentary_loudness() and holds the peaks
// with limit(), so a later change of gain would undo its result.
constexpr double tau = 6.283185307179586;
constexpr double nyquist = sample_rate / 2.0;

// The polyBLEP residual of a unit step at phase 0, for a phase p in [0, 1) moving dt a sample.
double blep(double p, double dt) {
  // The residual nears +1/2 just before the step and starts at -1/2 just after it, so a jump from
  // 0 to 1 meets at 1/2 instead of aliasing as a hard edge.
  if (p < dt) {
    const double x = p / dt;
    return (2 * x - x * x - 1) / 2;
  }
  if (p > 1 - dt) {
    const double x = (p - 1) / dt;
    return (x * x + 2 * x + 1) / 2;
  }
  return 0;
}

// The polyBLAMP residual of a unit change of slope (per sample) at phase 0.
double blamp(double p, double dt) {
  // 2 stands for "away from the corner": from 1 upwards the residual is zero.
  double x = 2;
  if (p < dt) x = p / dt;
  if (p > 1 - dt) x = (1 - p) / dt;
  return x < 1 ? (1 - x) * (1 - x) * (1 - x) / 6 : 0;
}

double wrapped(double p) { return p - std::floor(p); }

// `p` is the phase within the turn, `turns` the whole phase since the note began (the bell's
// inharmonic partial runs on from it, not from the turn's start).
double oscillator(const Note& n, double p, double turns, double dt, double t) {
  switch (n.wave) {
    case Wave::sine: return std::sin(tau * p);
    // The saw drops from +1 to -1 at the wrap, a step of -2, hence minus twice the residual.
    case Wave::saw: return 2 * p - 1 - 2 * blep(p, dt);
    case Wave::pulse: {
      const double d = n.duty;
      const double v = (p < d ? 1.0 : -1.0) + 2 * blep(p, dt) - 2 * blep(wrapped(p - d), dt);
      // Takes off the pulse's own mean: at duty 0.25 that is -0.5, leaving levels of 1.5 and -0.5
      // that balance over a turn.
      return v - (2 * d - 1);
    }
    case Wave::triangle: {
      // Corners at phase 0 (slope -4 to +4 a turn) and 0.5 (back again).
      const double v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
      // A slope change of 8 a turn is 8 * dt a sample, the unit blamp() works in.
      return v + 8 * dt * (blamp(p, dt) - blamp(wrapped(p - 0.5), dt));
    }
    case Wave::bell: {
      const double f = dt * sample_rate;
      double v = std::sin(tau * p);
      // A partial at or above Nyquist would fold back as a false tone, so it is left out. The
      // octave can use p, since a whole multiple stays continuous when the phase wraps.
      if (f * 2 < nyquist) v += 0.35 * std::sin(tau * p * 2.0) * std::exp(-t * 12);
      if (f * 3.01 < nyquist) v += 0.2 * std::sin(tau * wrapped(turns * 3.01)) * std::exp(-t * 20);
      return v;
    }
  }
  return 0;
}

double envelope(double t, double length, double attack, double release, double decay) {
  // Attack and release multiply, so a note shorter than the two together does not reach full
  // level. Decay is a rate per second: 5 leaves about 37% after 0.2 s.
  double env = attack > 0 && t < attack ? t / attack : 1;
  const double left = length - t;
  if (left < release) env *= std::max(0.0, left / release);
  if (decay > 0) env *= std::exp(-decay * t);
  return env;
}

// Runs `pass` over the buffer; for a loop over two turns of it, keeping the second.
void over(std::vector<float>& buf, bool loop, const std::function<void(std::vector<float>&)>& pass) {
  if (!loop) {
    pass(buf);
    return;
  }
  // The first turn only fills the filter or delay memory, so the second starts with the end of the
  // loop still ringing. A pass must keep the buffer's length, or the copy back goes wrong.
  std::vector<float> twice(buf);
  twice.insert(twice.end(), buf.begin(), buf.end());
  pass(twice);
  std::copy(twice.begin() + std::ptrdiff_t(buf.size()), twice.end(), buf.begin());
}

// A second-order filter with coefficients already divided by a0. Its history is local to run(), so
// each call starts from silence.
struct Biquad {
  double b0, b1, b2, a1, a2;
  void run(std::vector<float>& buf) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : buf) {
      const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = s;
      y2 = y1;
      y1 = y;
      s = float(y);
    }
  }
};

// Butterworth sections (q = 1/sqrt 2) from the usual bilinear-transform recipes.
Biquad butterworth(double cutoff, bool high) {
  // At Nyquist alpha would be zero and above it negative, which makes the filter unstable; the cap
  // keeps the cutoff below that.
  const double w = tau * std::min(cutoff, nyquist * 0.95) / sample_rate;
  const double alpha = std::sin(w) / (2 * 0.7071067811865476), c = std::cos(w), a0 = 1 + alpha;
  const double k = high ? (1 + c) / 2 : (1 - c) / 2;
  return {k / a0, (high ? -2 : 2) * k / a0, k / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
// Turns a time into a count of samples: 0.5 gives 11025.
int seconds(double s) { return int(std::lround(s * sample_rate)); }

void add(std::vector<float>& buf, double start, const Note& n, bool wrap) {
  const int first = seconds(start), count = seconds(n.length);
  const int size = int(buf.size());
  double phase = 0, turns = 0;
  for (int i = 0; i < count; ++i) {
    int at = first + i;
    if (at >= size) {
      if (!wrap) break;
      // With wrap, a 0.3 s note starting at 0.9 s in a 1 s loop puts its last 0.2 s at the loop's
      // start.
      at %= size;
    }
    const double t = double(i) / sample_rate, u = double(i) / count;
    // The glide is even in pitch, not in Hz: from 200 to 800 it passes 400 halfway.
    double f = n.freq_end > 0 ? n.freq * std::pow(n.freq_end / n.freq, u) : n.freq;
    if (n.vibrato > 0) {
      const double grown = n.vibrato_delay > 0 ? std::min(1.0, t / n.vibrato_delay) : 1;
      f *= std::pow(2.0, grown * n.vibrato * std::sin(tau * n.vibrato_rate * t) / 12.0);
    }
    // Half a turn a sample is Nyquist; the cap also keeps the correction zones on either side of a
    // step from overlapping.
    const double dt = std::min(f / sample_rate, 0.5);
    const double v = oscillator(n, phase, turns, dt, t);
    // The phase is summed step by step rather than computed from t, so glides and vibrato bend the
    // pitch without a jump in the wave.
    phase = wrapped(phase + dt);
    turns += dt;
    buf[std::size_t(at)] += float(v * envelope(t, n.length, n.attack, n.release, n.decay) * n.volume);
  }
}

void add(std::vector<float>& buf, double start, const Hiss& h, std::uint64_t seed, bool wrap) {
  const int first = seconds(start), count = seconds(h.length);
  const int size = int(buf.size());
  Dice dice(seed);
  BandPass band(h.centre, h.q);
  for (int i = 0; i < count; ++i) {
    int at = first + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    const double t = double(i) / sample_rate;
    const double env = envelope(t, h.length, h.attack, std::min(0.02, h.length / 2), h.decay);
    // The envelope comes after the filter, so it fades the filter's ringing as well and the hiss
    // ends without a click.
    buf[std::size_t(at)] += float(band.step(float(dice.range(-1, 1))) * env * h.volume * 2);
  }
}

BandPass::BandPass(double centre, double q) {
  const double w = tau * std::min(centre, nyquist * 0.95) / sample_rate, alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  // This form has a gain of 1 at the centre whatever q is, and its b1 is zero, which is why step()
  // has no x1_ term.
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

// The history lives in the object, so one BandPass serves one stream, fed in order.
float BandPass::step(float x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

void low_pass(std::vector<float>& buf, double cutoff, bool loop) {
  over(buf, loop, [&](std::vector<float>& b) { butterworth(cutoff, false).run(b); });
}

void high_pass(std::vector<float>& buf, double cutoff, bool loop) {
  over(buf, loop, [&](std::vector<float>& b) { butterworth(cutoff, true).run(b); });
}

void echo(std::vector<float>& buf, double delay, double feedback, double mix, bool loop) {
  over(buf, loop, [&](std::vector<float>& b) {
    // The line holds only the repeats. With feedback 0.5 and mix 0.4 they come at 0.4, 0.2, 0.1 of
    // the dry sound, which keeps its full level. A delay longer than the buffer adds nothing.
    const std::size_t d = std::size_t(seconds(delay));
    std::vector<float> line(b.size(), 0.f);
    for (std::size_t i = d; i < b.size(); ++i)
      line[i] = float(b[i - d] + feedback * line[i - d]);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += float(mix * line[i]);
  });
}

void room(std::vector<float>& buf, double size, double decay, double mix, bool loop) {
  over(buf, loop, [&](std::vector<float>& b) {
    // Four parallel combs with damped feedback, then two all-passes in series.
    static constexpr double comb_ms[4] = {29.7, 37.1, 41.1, 43.7};
    // Unlike the comb delays, these do not scale with the room's size.
    static constexpr double pass_ms[2] = {5.0, 1.7};
    std::vector<float> wet(b.size(), 0.f);
    for (double ms : comb_ms) {
      const std::size_t d = std::max<std::size_t>(1, std::size_t(seconds(ms * size / 1000)));
      // A 37.1 ms comb at size 1 and a decay of 0.5 s gets g of about 0.6; some 13.5 trips round
      // it then reach 0.001.
      const double g = std::pow(0.001, ms * size / 1000 / decay);  // -60 dB after `decay` s
      std::vector<float> line(d, 0.f);
      double damp = 0;
      for (std::size_t i = 0; i < b.size(); ++i) {
        // The slot is read before it is overwritten, which makes the delay exactly d samples. The
        // damping passes low tones in full and weakens high ones on each trip, so the highs die
        // sooner than `decay`.
        const float out = line[i % d];
        damp = 0.6 * out + 0.4 * damp;
        line[i % d] = float(b[i] + g * damp);
        wet[i] += out * 0.25f;
      }
    }
    for (double ms : pass_ms) {
      const std::size_t d = std::max<std::size_t>(1, std::size_t(seconds(ms / 1000)));
      std::vector<float> line(d, 0.f);
      for (std::size_t i = 0; i < b.size(); ++i) {
        const float delayed = line[i % d];
        const float in = wet[i];
        line[i % d] = float(in + 0.5 * delayed);
        wet[i] = float(delayed - 0.5 * in);
      }
    }
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = float(b[i] * (1 - mix) + wet[i] * mix);
  });
}

void compress(std::vector<float>& buf, double threshold, double ratio) {
  float top = 0;
  for (float s : buf) top = std::max(top, std::abs(s));
  if (top <= 0) return;
  // The threshold is in dB below the clip's own peak, so the effect does not depend on how loud
  // the clip is: 12 under a peak of 0.8 puts the knee near 0.2.
  const double knee = top * std::pow(10.0, -threshold / 20);
  const double attack = 1 - std::exp(-1.0 / (0.004 * sample_rate));
  const double release = 1 - std::exp(-1.0 / (0.08 * sample_rate));
  double env = 0;
  for (float& s : buf) {
    const double a = std::abs(s);
    env += (a > env ? attack : release) * (a - env);
    // At ratio 4, a level 6 dB over the knee comes out 1.5 dB over. Nothing is added back for the
    // loss.
    if (env > knee) s = float(s * std::pow(knee / env, 1 - 1 / ratio));
  }
}

void fade_in(std::vector<float>& buf, double length) {
  const std::size_t n = std::min(buf.size(), std::size_t(seconds(length)));
  for (std::size_t i = 0; i < n; ++i) buf[i] *= float(double(i) / double(n));
}

void fade_out(std::vector<float>& buf, double length) {
  const std::size_t n = std::min(buf.size(), std::size_t(seconds(length)));
  // Counts from the end, so the very last sample is multiplied by zero.
  for (std::size_t i = 0; i < n; ++i) buf[buf.size() - 1 - i] *= float(double(i) / double(n));
}

void remove_dc(std::vector<float>& buf, bool loop) {
  if (buf.empty()) return;
  double sum = 0;
  for (float s : buf) sum += s;
  if (loop) {
    // A loop has no silent ends to protect, so a constant shift makes no step at the seam.
    const float mean = float(sum / double(buf.size()));
    for (float& s : buf) s -= mean;
    return;
  }
  // A sine-squared bump has a known sum (half the length); scaled to the clip's sum and taken
  // off, it leaves the mean at zero and both ends where they were.
  const double n = double(buf.size()), scale = sum / (n / 2);
  for (std::size_t i = 0; i < buf.size(); ++i) {
    const double w = std::sin(3.141592653589793 * (double(i) + 0.5) / n);
    buf[i] -= float(scale * w * w);
  }
}

}  // namespace assetgen::synth

namespace assetgen {

double momentary_loudness(const std::vector<float>& samples) {
  const std::size_t window = std::size_t(synth::seconds(loudness_window));
  std::vector<double> squares(samples.size() + 1, 0);
  // Running sums of squares make any window's energy a single subtraction.
  for (std::size_t i = 0; i < samples.size(); ++i) squares[i + 1] = squares[i] + double(samples[i]) * samples[i];
  double loudest = 0;
  if (samples.size() <= window) {
    // The division below is still by the full window, so 0.1 s at an RMS of 0.5 reads about -12 dB
    // rather than -6.
    loudest = squares.back();
  } else {
    for (std::size_t i = 0; i + window <= samples.size(); i += 64)
      loudest = std::max(loudest, squares[i + window] - squares[i]);
  }
  // The floor makes silence read -120 dB instead of minus infinity.
  return 10 * std::log10(std::max(loudest / double(window), 1e-12));
}

namespace {

// Gain that dips smoothly round every sample above `ceiling`: the least gain any sample within
// 2 ms needs, averaged over 2 ms, recovering over about 40 ms.
void limit(std::vector<float>& samples, double ceiling) {
  // The minimum reaches twice as far as the average below. Every value averaged at a peak
  // therefore already allows for that peak, and the mean cannot exceed the gain it needs; widening
  // only the average would let peaks through.
  const int reach = synth::seconds(0.002), n = int(samples.size());
  std::vector<double> needed(samples.size()), least(samples.size());
  for (int i = 0; i < n; ++i)
    needed[std::size_t(i)] = std::min(1.0, ceiling / std::max(1e-9, double(std::abs(samples[std::size_t(i)]))));
  for (int i = 0; i < n; ++i) {
    double m = 1;
    for (int j = std::max(0, i - reach); j <= std::min(n - 1, i + reach); ++j) m = std::min(m, needed[std::size_t(j)]);
    least[std::size_t(i)] = m;
  }
  const double recover = 1 - std::exp(-1.0 / (0.04 * sample_rate));
  double gain = 1;
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    int count = 0;
    for (int j = std::max(0, i - reach / 2); j <= std::min(n - 1, i + reach / 2); ++j, ++count)
      sum += least[std::size_t(j)];
    // Gain follows a dip at once but climbs back gradually; the average has already sloped the way
    // down.
    gain = std::min(sum / count, gain + (1 - gain) * recover);
    samples[std::size_t(i)] = float(samples[std::size_t(i)] * gain);
  }
}

}  // namespace

void level(std::vector<float>& samples, Loudness group) {
  // Twice: what the limiter takes off the loudness is made up by the second round.
  for (int round = 0; round < 2; ++round) {
    // 6 dB too quiet gives a gain of about 2. Silence gets a large but finite gain and stays zero.
    const double gain = std::pow(10.0, (target_loudness(group) - momentary_loudness(samples)) / 20);
    if (!std::isfinite(gain)) return;
    for (float& s : samples) s = float(s * gain);
    // Limiting is the last step of each round, so the peak ceiling wins where a clip cannot meet
    // both it and the loudness target.
    limit(samples, peak_ceiling(group) * 0.995);
  }
}

}  // namespace assetgen
