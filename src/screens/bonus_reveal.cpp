// bonus_reveal.cpp -- the character art revealed behind the board when a bonus chance opens:
// it slides in from the right, uncovers itself in a diagonal wave of 40-pixel tiles (a
// breadth-first search over 12 x 12 tiles, one tile taken per frame) and fades out.
#include <array>

#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {

namespace {

constexpr int tiles = 12;  // 480 / 40 in both directions
constexpr int tile_count = tiles * tiles;
constexpr double draw_size = 40;
constexpr int frames_per_character = 7;

void start_reveal(core::Controller& g) {
  g.a_subimg = g.rng().whole(frames_per_character - 1) + g.__main_character * frames_per_character;
  g.a_alpha = 1;
  g.spell_anime_x = 360;
  for (auto& column : g.anime_bfs) column.fill(0);
  g.anime_q.fill({});
  g.anime_q[1] = {1, 1, 1};
  g.anime_bfs[1][1] = 1;
  g.a_f = 0;
  g.a_r = 1;
  g.draw_counter = 0;
}

// Takes the next tile off the queue and queues its unreached neighbours one farther away,
// in the order up, right, down, left.
void advance_wave(core::Controller& g) {
  if (g.a_f >= tile_count) return;
  g.a_f += 1;
  const auto tile = g.anime_q[static_cast<int>(g.a_f)];
  g.draw_counter = tile.distance;
  const int c = static_cast<int>(tile.column), r = static_cast<int>(tile.row);
  const int next[4][2] = {{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
  for (const auto& [nc, nr] : next) {
    if (nc < 1 || nc > tiles || nr < 1 || nr > tiles || g.anime_bfs[nc][nr] != 0) continue;
    g.anime_bfs[nc][nr] = 1;
    g.a_r += 1;
    g.anime_q[static_cast<int>(g.a_r)] = {static_cast<double>(nc), static_cast<double>(nr),
                                          tile.distance + 1};
  }
}

// Every reached tile up to the current distance; character 2's art shows whole at once.
void draw_reveal(core::Controller& g) {
  if (g.option_database.umbrel == 1) return;
  auto& d = g.draw();
  const int frame = static_cast<int>(g.a_subimg);
  const int character = static_cast<int>(g.__main_character);
  if (character == 2) {
    if (g.anime_q[1].distance != 0 && g.anime_q[1].distance <= g.draw_counter)
      d.draw_sprite_part(platform::Sprite::reveal_art, frame, 0, 0, tiles * draw_size,
                         tiles * draw_size, g.spell_anime_x - 36, 61, platform::white, g.a_alpha);
    return;
  }
  if (character != 0 && character != 1) return;
  std::array<std::array<bool, tiles + 1>, tiles + 1> shown{};
  for (int i = 1; i <= tile_count; ++i) {
    const auto& t = g.anime_q[i];
    const int c = static_cast<int>(t.column), r = static_cast<int>(t.row);
    if (t.distance != 0 && t.distance <= g.draw_counter && c >= 1 && c <= tiles && r >= 1 &&
        r <= tiles)
      shown[r][c] = true;
  }
  const double x0 = character == 0 ? g.spell_anime_x + 13 : g.spell_anime_x;
  const double y0 = character == 0 ? 161 : 0;
  // Revealed tiles side by side in a row are drawn as one piece: the same pixels, fewer draws.
  for (int r = 1; r <= tiles; ++r) {
    for (int c = 1; c <= tiles;) {
      if (!shown[r][c]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c <= tiles && shown[r][c]) ++c;
      const double left = (first - 1) * draw_size, top = (r - 1) * draw_size;
      d.draw_sprite_part(platform::Sprite::reveal_art, frame, left, top, (c - first) * draw_size,
                         draw_size, x0 + left, y0 + top, platform::white, g.a_alpha);
    }
  }
}

}  // namespace

void expect_reveal_art(core::Controller& g) {
  const int character = static_cast<int>(g.__main_character);
  if (character < 0 || character > 2) return;
  // Any picture start_reveal may choose.
  for (int f = 0; f < frames_per_character - 1; ++f)
    g.draw().expect_sprite(platform::Sprite::reveal_art, character * frames_per_character + f);
}

void bonus_reveal(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::bonus_reveal)) start_reveal(g);
  if (g.spell_anime_x != 0) g.spell_anime_x += (0 - g.spell_anime_x) / 10;
  if (g.a_f == g.a_r) {
    // The wave is over: fade out, then switch off (the rest of this frame still runs).
    if (g.a_alpha <= 0) {
      core::close_screen(g, core::Screen::bonus_reveal);
    } else {
      g.a_alpha -= 0.05;
    }
  }
  advance_wave(g);
  draw_reveal(g);
}

}  // namespace screens
