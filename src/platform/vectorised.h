// vectorised.h -- the pixel loops compiled for AVX2 as well where the processor may have it
// (the browser's WebAssembly has no such choice).
#pragma once

#if defined(__x86_64__) && !defined(__clang__)
#define SNAKE_VECTORISED \
  [[gnu::target_clones("avx2", "default"), gnu::optimize("vect-cost-model=dynamic")]]
#else
#define SNAKE_VECTORISED
#endif
