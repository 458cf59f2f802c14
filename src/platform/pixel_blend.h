// pixel_blend.h -- SDL's arithmetic for one pixel blended over another, shared by the
// renderer's own drawing paths.
#pragma once

#include <SDL.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// x / 255 for x up to 255 * 255, without a division.
[[gnu::always_inline]] inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// The pixel SDL's generic blitter gives for an ARGB8888 source pixel blended over an
// ARGB8888 one with a colour and alpha modulation (the arithmetic of its per-pixel code, so
// that both ways give the same pixels): the modulated colour is premultiplied by the
// modulated alpha (which changes nothing at 255) and the rest of the destination is kept
// (all of it where the source is transparent).
[[gnu::always_inline]] inline Uint32 blend_pixel(Uint32 s, Uint32 d, unsigned mr, unsigned mg,
                                               unsigned mb, unsigned ma) {
  const unsigned sa = div255((s >> 24) * ma);
  const unsigned sr = div255(div255(((s >> 16) & 0xFF) * mr) * sa);
  const unsigned sg = div255(div255(((s >> 8) & 0xFF) * mg) * sa);
  const unsigned sb = div255(div255((s & 0xFF) * mb) * sa);
  const unsigned keep = 255 - sa;
  return (sa + div255(keep * (d >> 24))) << 24 | (sr + div255(keep * ((d >> 16) & 0xFF))) << 16 |
         (sg + div255(keep * ((d >> 8) & 0xFF))) << 8 | (sb + div255(keep * (d & 0xFF)));
}

// blend_pixel without a colour (x * 255 / 255 is x): the common fade, in half the work.
[[gnu::always_inline]] inline Uint32 fade_pixel(Uint32 s, Uint32 d, unsigned ma) {
  const unsigned sa = div255((s >> 24) * ma), keep = 255 - sa;
  return (sa + div255(keep * (d >> 24))) << 24 |
         (div255(((s >> 16) & 0xFF) * sa) + div255(keep * ((d >> 16) & 0xFF))) << 16 |
         (div255(((s >> 8) & 0xFF) * sa) + div255(keep * ((d >> 8) & 0xFF))) << 8 |
         (div255((s & 0xFF) * sa) + div255(keep * (d & 0xFF)));
}

// A pixel's four channels side by side in 16-bit lanes of one 64-bit number (each product
// of a channel and an alpha stays under 65536), to blend them all at once.
[[gnu::always_inline]] inline std::uint64_t channel_lanes(Uint32 p) {
  std::uint64_t t = p;
  t = (t | t << 16) & 0x0000FFFF0000FFFFull;
  return (t | t << 8) & 0x00FF00FF00FF00FFull;
}
[[gnu::always_inline]] inline std::uint64_t div255_lanes(std::uint64_t x) {
  return ((x + 0x0001000100010001ull + ((x >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
}
[[gnu::always_inline]] inline Uint32 lanes_pixel(std::uint64_t t) {
  t = (t | t >> 8) & 0x0000FFFF0000FFFFull;
  return static_cast<Uint32>(t | t >> 16);
}
// fade_pixel in lanes: short runs of a pixel or two blend in a third of the work.
[[gnu::always_inline]] inline Uint32 fade_pixel_in_lanes(Uint32 s, Uint32 d, unsigned ma) {
  const unsigned sa = div255((s >> 24) * ma), keep = 255 - sa;
  // The source's alpha lane made 255: 255 * sa / 255 is sa.
  return lanes_pixel(div255_lanes(channel_lanes(s | 0xFF000000u) * sa) + div255_lanes(channel_lanes(d) * keep));
}

// blend_pixel(s, d, ...) from over = blend_pixel(s, 0, ...) (fade_pixel likewise): the
// source's share of each channel is over's, and keep * d / 255 of the destination's is added,
// keep = 255 - the source's share of the alpha. No channel carries into the next: the two
// shares come to 255 at most.
[[gnu::always_inline]] inline Uint32 over_pixel(Uint32 over, Uint32 d) {
#if defined(__SSE2__)
  // The channels in 16-bit lanes of a vector, where (x + 1) * 257 / 65536 is div255(x) for
  // every x up to 255 * 255, in one multiplication.
  const __m128i zero = _mm_setzero_si128();
  const __m128i channels = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - (over >> 24)));
  const __m128i kept = _mm_add_epi16(_mm_mullo_epi16(channels, keep), _mm_set1_epi16(1));
  const __m128i shares = _mm_mulhi_epu16(kept, _mm_set1_epi16(257));
  return over + static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(shares, zero)));
#else
  return over + lanes_pixel(div255_lanes(channel_lanes(d) * (255 - (over >> 24))));
#endif
}

// The pixel SDL's own per-pixel alpha blitter gives (a copy with neither a colour nor an
// alpha to apply): each channel, the alpha too, is s * a / 256 + d * (255 - a) / 256.
[[gnu::always_inline]] inline Uint32 plain_blend_pixel(Uint32 s, Uint32 d) {
  const unsigned a = s >> 24, keep = 255 - a;
  const unsigned oa = ((a * 255) >> 8) + (((d >> 24) * keep) >> 8);
  const unsigned r = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * keep) >> 8);
  const unsigned g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * keep) >> 8);
  const unsigned b = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * keep) >> 8);
  const Uint32 mixed = oa << 24 | r << 16 | g << 8 | b;
  return a == 0 ? d : a == 255 ? s : mixed;
}

// plain_blend_pixel of `n` pixels of `over` over those of `under`, onto `to` (which may be
// `under`); blend_row likewise of blend_pixel.
void plain_blend_row(const Uint32* over, const Uint32* under, Uint32* to, int n);
void blend_row(const Uint32* over, const Uint32* under, Uint32* to, int n, unsigned mr, unsigned mg, unsigned mb,
               unsigned ma);

}  // namespace platform
