// synth.cpp -- oscillators, envelopes and filters for the synthesised sounds.
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "image.h"

namespace assetgen::synth {

namespace {
constexpr double tau = 6.283185307179586;
}

double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
int seconds(double s) { return int(std::lround(s * sample_rate)); }

void add(std::vector<float>& buf, double start, const Note& n, bool wrap, std::uint64_t seed) {
  const int first = seconds(start), count = seconds(n.length);
  const int size = int(buf.size());
  Dice dice(seed);
  double phase = 0, held_noise = 0;
  for (int i = 0; i < count; ++i) {
    int at = first + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    const double t = double(i) / sample_rate, u = double(i) / count;
    double f = n.freq_end > 0 ? n.freq * std::pow(n.freq_end / n.freq, u) : n.freq;
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(tau * n.vibrato_rate * t) / 12.0);
    phase += f / sample_rate;
    const double p = phase - std::floor(phase);
    double v = 0;
    switch (n.wave) {
      case Wave::sine: v = std::sin(tau * p); break;
      case Wave::triangle: v = 4 * std::abs(p - 0.5) - 1; break;
      case Wave::square: v = p < n.duty ? 0.8 : -0.8; break;
      case Wave::saw: v = 2 * p - 1; break;
      case Wave::bell:
        v = std::sin(tau * p) + 0.35 * std::sin(tau * p * 2.0) * std::exp(-t * 12) +
            0.2 * std::sin(tau * p * 3.01) * std::exp(-t * 20);
        break;
      case Wave::noise:
        // Sample-and-hold noise: the pitch sets how often a new value is drawn.
        if (p < f / sample_rate || i == 0) held_noise = dice.range(-1, 1);
        v = held_noise;
        break;
    }
    double env = 1;
    if (t < n.attack) env = t / n.attack;
    const double left = n.length - t;
    if (left < n.release) env *= std::max(0.0, left / n.release);
    if (n.decay > 0) env *= std::exp(-n.decay * t);
    buf[std::size_t(at)] += float(v * env * n.volume);
  }
}

BandPass::BandPass(double centre, double q) {
  const double w = tau * centre / sample_rate, alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

float BandPass::step(float x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

void low_pass(std::vector<float>& buf, double cutoff) {
  const double k = 1 - std::exp(-tau * cutoff / sample_rate);
  double y = 0;
  for (float& s : buf) {
    y += k * (s - y);
    s = float(y);
  }
}

void echo(std::vector<float>& buf, double delay, double feedback, int repeats, bool wrap) {
  const std::vector<float> dry = buf;
  const int d = seconds(delay), size = int(buf.size());
  double gain = 1;
  for (int r = 1; r <= repeats; ++r) {
    gain *= feedback;
    for (int i = 0; i < size; ++i) {
      int at = i + r * d;
      if (at >= size) {
        if (!wrap) break;
        at %= size;
      }
      buf[std::size_t(at)] += float(dry[std::size_t(i)] * gain);
    }
  }
}

}  // namespace assetgen::synth

namespace assetgen {

void level(std::vector<float>& samples, float rms, float peak) {
  double sum = 0;
  float top = 0;
  for (float s : samples) {
    sum += double(s) * s;
    top = std::max(top, std::abs(s));
  }
  if (top <= 0) return;
  const double now = std::sqrt(sum / double(samples.size()));
  const double gain = std::min(rms / now, double(peak) / top);
  for (float& s : samples) s = float(s * gain);
}

}  // namespace assetgen
