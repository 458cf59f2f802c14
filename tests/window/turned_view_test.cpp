// turned_view_test.cpp -- the camera view turned (the screen shake) in a window larger than the
// room on SDL's software renderer, the renderer of a machine without a working GPU, under SDL's
// dummy video driver.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/sdl_renderer.h"
#include "platform/startup.h"

namespace {

// The room in bands of colour, turned a little and shown at 1, 2 and 3 times its size: each
// scale shows the bands where the first does (SDL's own triangles drawn larger than the room
// read outside it: noise, or a crash).
TEST(WindowView, ATurnedViewShowsTheRoomAtAnyScale) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(TTF_Init(), 0);
  const int points[3][2] = {{180, 100}, {90, 300}, {270, 500}};  // in the middle of bands
  std::vector<Uint32> first;
  for (int scale = 1; scale <= 3; ++scale) {
    const int w = 360 * scale, h = 640 * scale;
    SDL_Window* window = SDL_CreateWindow("view", 0, 0, w, h, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
      platform::AssetCatalogue assets(SNAKE_ASSETS);
      platform::SdlRenderer renderer(
          sdl, assets, platform::find_fonts(platform::AssetConfig(SNAKE_ASSETS), SNAKE_ASSETS));
      renderer.begin_frame();
      for (int band = 0; band < 16; ++band)
        renderer.fill_rect(0, band * 40, 360, band * 40 + 40,
                           {std::uint8_t(band * 16), std::uint8_t(255 - band * 16), 128});
      renderer.set_view(1.2, 0.7, 357.6, 637.6, 0.4);
      renderer.end_frame({0, 0, float(w), float(h)});
      for (int i = 0; i < 3; ++i) {
        Uint32 shown = 0;
        const SDL_Rect at{points[i][0] * scale + scale / 2, points[i][1] * scale + scale / 2, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(sdl, &at, SDL_PIXELFORMAT_ARGB8888, &shown, 4), 0);
        if (scale == 1) first.push_back(shown);
        EXPECT_EQ(shown, first[i])
            << "scale " << scale << " at " << points[i][0] << "," << points[i][1];
      }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
  }
  EXPECT_NE(first[0], first[1]);  // the bands differ
  TTF_Quit();
  SDL_Quit();
}

}  // namespace
