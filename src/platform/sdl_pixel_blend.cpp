// sdl_pixel_blend.cpp -- rows of pixels blended with SDL's arithmetic, many pixels at a time.
#include <cstdint>
#include <cstring>

#include "platform/pixel_blend.h"
#include "platform/vectorised.h"

namespace platform {

// Eight pixels at a time as sixteen 16-bit lanes, a channel in each lane's low or high byte:
// the products stay under 65536, and each pixel's alpha is spread over its two lanes.
SNAKE_VECTORISED
void plain_blend_row(const Uint32* over, const Uint32* under, Uint32* to, int n) {
  int i = 0;
#if defined(__GNUC__) && !defined(__clang__)
  using Lanes = std::uint16_t __attribute__((vector_size(32)));
  const Lanes alpha_lane = {1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15};
  const Lanes full_alpha = {0, 0xFF00, 0, 0xFF00, 0, 0xFF00, 0, 0xFF00, 0, 0xFF00, 0, 0xFF00, 0, 0xFF00, 0, 0xFF00};
  for (; i + 8 <= n; i += 8) {
    Lanes s, d;
    std::memcpy(&s, over + i, sizeof s);
    std::memcpy(&d, under + i, sizeof d);
    const Lanes a = __builtin_shuffle(s, alpha_lane) >> 8, keep = 255 - a;
    const Lanes s_full = s | full_alpha;  // the alpha channel blends a * 255
    const Lanes low = (((s_full & 0xFF) * a) >> 8) + (((d & 0xFF) * keep) >> 8);
    const Lanes high = (((s_full >> 8) * a) >> 8) + (((d >> 8) * keep) >> 8);
    const Lanes mixed = low | high << 8;
    const Lanes shown = a == 0 ? d : a == 255 ? s : mixed;
    std::memcpy(to + i, &shown, sizeof shown);
  }
#endif
  for (; i < n; ++i) to[i] = plain_blend_pixel(over[i], under[i]);
}

// The same lanes for blend_pixel: a lane's colour modulation is the one of the channel in its
// low byte or its high byte (blue and red, green and the alpha's 255).
SNAKE_VECTORISED
void blend_row(const Uint32* over, const Uint32* under, Uint32* to, int n, unsigned mr, unsigned mg, unsigned mb,
               unsigned ma) {
  int i = 0;
#if defined(__GNUC__) && !defined(__clang__)
  using Lanes = std::uint16_t __attribute__((vector_size(32)));
  const Lanes alpha_lane = {1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15};
  Lanes low_mod, high_mod, alpha_byte;
  for (int k = 0; k < 16; k += 2) {
    low_mod[k] = static_cast<std::uint16_t>(mb), low_mod[k + 1] = static_cast<std::uint16_t>(mr);
    high_mod[k] = static_cast<std::uint16_t>(mg), high_mod[k + 1] = 255;
    alpha_byte[k] = 0, alpha_byte[k + 1] = 0xFF;
  }
  const auto alpha = static_cast<std::uint16_t>(ma);
  for (; i + 8 <= n; i += 8) {
    Lanes s, d;
    std::memcpy(&s, over + i, sizeof s);
    std::memcpy(&d, under + i, sizeof d);
    Lanes sa = (__builtin_shuffle(s, alpha_lane) >> 8) * alpha;
    sa = (sa + 1 + (sa >> 8)) >> 8;
    const Lanes keep = 255 - sa;
    // The alpha channel's share is sa itself: 255 * sa / 255.
    Lanes low = (s & 0xFF) * low_mod, high = ((s >> 8) | alpha_byte) * high_mod;
    low = ((low + 1 + (low >> 8)) >> 8) * sa;
    high = ((high + 1 + (high >> 8)) >> 8) * sa;
    Lanes low_kept = (d & 0xFF) * keep, high_kept = (d >> 8) * keep;
    low = ((low + 1 + (low >> 8)) >> 8) + ((low_kept + 1 + (low_kept >> 8)) >> 8);
    high = ((high + 1 + (high >> 8)) >> 8) + ((high_kept + 1 + (high_kept >> 8)) >> 8);
    const Lanes shown = low | high << 8;
    std::memcpy(to + i, &shown, sizeof shown);
  }
#endif
  for (; i < n; ++i) to[i] = blend_pixel(over[i], under[i], mr, mg, mb, ma);
}

}  // namespace platform
