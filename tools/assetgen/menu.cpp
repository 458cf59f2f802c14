// menu.cpp -- the front-end's pictures: the label sheet of the menu buttons, the difficulty
// strips, the high score title and digits, the corner icon, the viewer's play/pause button
// and the daily lottery's card.
#include <algorithm>
#include <cmath>
#include <string>

#include "art.h"
#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

namespace {

// One 128 x 32 label: a snowy button with its word in the pixel font.
Image label(std::string_view word, Rgba top, Rgba bottom) {
  Image img(128, 32);
  snowy_panel(img, 1, 3, 126, 28, top, bottom, pal::pale);
  const Image t = outlined_pixel_text(word, 2, pal::white, pal::ink);
  blit_centred(img, t, 64, 18);
  return img;
}

// Cells (column, row) as the menus address them; the other cells stay empty.
Sheet belk_font() {
  Image img(3 * 128, 12 * 32);
  const struct {
    int col, row;
    const char* word;
    Rgba top, bottom;
  } cells[] = {
      {0, 0, "START", pal::green, pal::teal},       {0, 1, "RIVAL", pal::berry, pal::plum},
      {0, 3, "REPLAY", pal::sky, pal::blue},        {0, 4, "HIGH SCORE", pal::gold, pal::brown},
      {0, 5, "MAKER", pal::lavender, pal::purple},  {0, 6, "OPTIONS", pal::sky, pal::navy},
      {0, 7, "EXIT", pal::slate, pal::shadow},      {0, 8, "MUSIC", pal::blue, pal::navy},
      {0, 9, "SOUND", pal::blue, pal::navy},        {0, 10, "DEFAULTS", pal::orange, pal::berry},
      {0, 11, "CONTROLS", pal::teal, pal::navy},    {2, 1, "SYSTEM", pal::purple, pal::navy},
      {2, 5, "ON", pal::lime, pal::green},          {2, 6, "OFF", pal::frost, pal::slate},
  };
  for (const auto& c : cells) img.blit(label(c.word, c.top, c.bottom), c.col * 128, c.row * 32);
  return make_sheet("belk_font", {img});
}

void trophy(Image& img, int cx, int cy) {
  img.fill_rect(cx - 8, cy - 9, 16, 3, pal::ink);
  img.ellipse_ring(cx - 9, cy - 4, 4, 4, 2.5, pal::ink);
  img.ellipse_ring(cx + 9, cy - 4, 4, 4, 2.5, pal::ink);
  img.ellipse_ring(cx - 9, cy - 4, 3, 3, 1.2, pal::gold);
  img.ellipse_ring(cx + 9, cy - 4, 3, 3, 1.2, pal::gold);
  img.fill_polygon({{double(cx - 8), double(cy - 8)}, {double(cx + 8), double(cy - 8)}, {double(cx + 5), double(cy + 2)}, {double(cx - 5), double(cy + 2)}}, pal::ink);
  img.fill_polygon({{double(cx - 7), double(cy - 7)}, {double(cx + 7), double(cy - 7)}, {double(cx + 4), double(cy + 1)}, {double(cx - 4), double(cy + 1)}}, pal::gold);
  img.fill_rect(cx - 5, cy - 7, 2, 6, pal::sand);
  img.fill_rect(cx - 2, cy + 1, 4, 4, pal::ink);
  img.fill_rect(cx - 1, cy + 1, 2, 4, pal::brown);
  img.fill_rect(cx - 6, cy + 5, 12, 4, pal::ink);
  img.fill_rect(cx - 5, cy + 6, 10, 2, pal::brown);
}

// The corner icon over x 310..360, y 0..34; its origin is its top-right corner.
Sheet play_game() {
  Image img(50, 34);
  img.fill_round_rect(0, -8, 50, 42, 10, pal::ink);
  img.fill_round_rect(1, -8, 49, 41, 9, pal::pale);
  img.fill_round_rect(3, -8, 46, 38, 8, pal::blue);
  img.fill_rect(6, 1, 40, 1, with_alpha(pal::white, 80));
  trophy(img, 26, 16);
  sparkle(img, 41, 7, 2, pal::white);
  Sheet s = make_sheet("play_game", {img});
  s.origin_x = s.frame_width;
  return s;
}

// A level badge: the number in a round medal.
void level_badge(Image& img, int cx, int cy, int level, Rgba c) {
  img.fill_circle(cx, cy, 27, pal::ink);
  img.fill_circle(cx, cy, 25, pal::snow);
  img.fill_circle(cx, cy, 22, c);
  img.fill_circle(cx - 5, cy - 7, 9, with_alpha(pal::white, 50));
  const Image n = outlined_pixel_text(std::to_string(level), 5, pal::white, pal::ink);
  blit_centred(img, n, cx + 1, cy + 1);
  const Image lv = outlined_pixel_text("LV", 1, pal::sand, pal::ink);
  blit_centred(img, lv, cx, cy - 19);
}

void moon(Image& img, int cx, int cy) {
  img.fill_circle(cx, cy, 10, pal::ink);
  img.fill_circle(cx, cy, 9, pal::sand);
  img.fill_circle(cx + 5, cy - 4, 8, pal::ink);
  img.fill_circle(cx + 6, cy - 5, 7, with_alpha(pal::navy, 0));
  // Cut the crescent out again where the dark disc lies.
  for (int y = cy - 13; y <= cy + 13; ++y)
    for (int x = cx - 13; x <= cx + 13; ++x) {
      const double dx = x + 0.5 - (cx + 5.5), dy = y + 0.5 - (cy - 4.5);
      if (dx * dx + dy * dy < 56) img.set(x, y, clear);
    }
  img.set(cx + 10, cy + 6, pal::white);
  sparkle(img, cx + 12, cy - 8, 2, pal::white);
}

// One strip of the difficulty screen: 252 x 95, its level, its name and what it adds. The
// words start right of the badge and end clear of the border, four pixels inside it.
constexpr int strip_text_x = 74, strip_text_end = 244;

Image strip(int level, bool japanese) {
  Image img(252, 95);
  const Rgba tops[5] = {pal::green, pal::teal, pal::blue, pal::navy, pal::berry};
  const Rgba bottoms[5] = {pal::teal, pal::navy, pal::navy, pal::ink, pal::plum};
  snowy_panel(img, 1, 3, 250, 91, tops[level - 1], bottoms[level - 1], pal::pale);
  level_badge(img, 38, 52, level, mix(tops[level - 1], pal::ink, 0.15));
  const char* names_ko[5] = {"레벨 1 · 눈밭 산책", "레벨 2 · 바위 주의", "레벨 3 · 얼음 가시",
                             "레벨 4 · 어둠의 밤", "레벨 5 · 라이벌 등장"};
  const char* names_ja[5] = {"レベル1・ゆきのさんぽ", "レベル2・いわにちゅうい", "レベル3・こおりのトゲ",
                             "レベル4・やみのよる", "レベル5・ライバルとうじょう"};
  const char* adds_ko[5] = {"장애물 없음", "장애물: 길이 5마다", "장애물: 5마다 + 8마다", "장애물 + 어둠",
                            "장애물 + 어둠 + 라이벌"};
  const char* adds_ja[5] = {"ハードルなし", "ハードル: 長さ5ごと", "ハードル: 5ごと + 8ごと",
                            "ハードル + 暗闇", "ハードル + 暗闇 + ライバル"};
  const int text_width = strip_text_end - strip_text_x;
  const Image name = fitted_text(japanese ? names_ja[level - 1] : names_ko[level - 1], 14, pal::white, pal::ink, text_width);
  img.blit(name, strip_text_x, 14);
  const Image adds = fitted_text(japanese ? adds_ja[level - 1] : adds_ko[level - 1], 12, pal::sand, pal::ink, text_width);
  img.blit(adds, strip_text_x, 38);
  // Pictures of what the level brings.
  int x = 74;
  if (level == 1) {
    img.blit(item_picture(0, 0), x, 58);
    img.blit(item_picture(2, 0), x + 30, 58);
    snowflake(img, x + 76, 72, 6, pal::white);
  }
  if (level >= 2) {
    img.blit(hurdle_picture(0), x, 58);
    x += 32;
  }
  if (level >= 3) {
    img.blit(hurdle_picture(1), x, 58);
    x += 32;
  }
  if (level >= 4) {
    moon(img, x + 14, 74);
    x += 32;
  }
  if (level >= 5) img.blit(rival_picture(0, 0, 0), x, 58);
  return img;
}

Sheet difficult() {
  std::vector<Image> frames;
  for (bool japanese : {false, true}) {
    Image f(252, 5 * 95);
    for (int level = 1; level <= 5; ++level) f.blit(strip(level, japanese), 0, 95 * (level - 1));
    frames.push_back(f);
  }
  return make_sheet("difficult", std::move(frames));
}

// The high score title, drawn at (0, 40) above the nine digits.
Sheet hiscore() {
  Image img(360, 24);
  const Image sub = caption_pair("최고 점수", "ハイスコア", 11, pal::white, pal::ink);
  // The plate reaches past the caption, whatever width the font gives it.
  const int plate = std::min(360, std::max(230, 148 + sub.width() + 8));
  img.fill_round_rect(0, 1, plate, 22, 6, with_alpha(pal::ink, 200));
  trophy(img, 14, 12);
  const Image t = outlined_pixel_text("HIGH SCORE", 2, pal::sand, pal::ink);
  img.blit(t, 28, 3);
  img.blit(sub, 148, 12 - sub.height() / 2);
  return make_sheet("hiscore", {img});
}

// A character sheet of 24 x 24 cells, 16 to a row: printable ASCII in rows 0 to 5 and the big
// digits of the high score screen in row 8 (y 192), digit d at x 24 d.
Sheet ascii() {
  Image img(16 * 24, 9 * 24);
  for (int ch = 32; ch < 127; ++ch) {
    const int i = ch - 32;
    const Image g = outlined_pixel_text(std::string(1, char(ch)), 2, pal::snow, pal::ink);
    blit_centred(img, g, (i % 16) * 24 + 12, (i / 16) * 24 + 12);
  }
  for (int d = 0; d < 10; ++d) {
    const int x = d * 24;
    img.fill_round_rect(x + 1, 193, 22, 22, 5, pal::ink);
    img.fill_round_rect(x + 2, 194, 20, 20, 4, pal::navy);
    img.fill_rect(x + 4, 195, 16, 1, with_alpha(pal::white, 60));
    Image g = pixel_text(std::to_string(d), pal::sand, 2);
    for (int y = 7; y < g.height(); ++y)
      for (int xx = 0; xx < g.width(); ++xx)
        if (g.get(xx, y).a) g.set(xx, y, pal::gold);
    const Image edge = with_outline(g, pal::ink);
    blit_centred(img, edge, x + 12, 204);
  }
  return make_sheet("ascii", {img});
}

// The viewer's button: frame 0 (paused) shows play, frame 1 (playing) shows pause.
Sheet loading() {
  std::vector<Image> frames;
  for (int f = 0; f < 2; ++f) {
    Image img(44, 48);
    img.fill_circle(22, 24, 21, pal::ink);
    img.fill_circle(22, 24, 20, pal::pale);
    img.fill_circle(22, 24, 17, f == 0 ? pal::green : pal::blue);
    img.fill_circle(17, 17, 6, with_alpha(pal::white, 60));
    if (f == 0) {
      img.fill_polygon({{16, 13}, {32, 24}, {16, 35}}, pal::ink);
      img.fill_polygon({{17, 15}, {30, 24}, {17, 33}}, pal::white);
    } else {
      img.fill_rect(13, 13, 7, 22, pal::ink);
      img.fill_rect(24, 13, 7, 22, pal::ink);
      img.fill_rect(14, 14, 5, 20, pal::white);
      img.fill_rect(25, 14, 5, 20, pal::white);
    }
    frames.push_back(img);
  }
  return make_sheet("loading", std::move(frames));
}

constexpr int card_w = 240, card_h = 180;

Image card_front() {
  Image img(card_w, card_h);
  img.fill_round_rect(0, 0, card_w, card_h, 12, pal::ink);
  img.fill_round_rect(2, 2, card_w - 4, card_h - 4, 10, pal::sand);
  img.fill_round_rect(6, 6, card_w - 12, card_h - 12, 8, pal::cream);
  for (int k = 0; k < 6; ++k) snowflake(img, 20 + k * 40, 20 + (k % 2) * 4, 5, pal::pale);
  const Image title = outlined_pixel_text("TODAY'S PICK", 2, pal::berry, pal::white);
  blit_centred(img, title, card_w / 2, 26);
  // The slot the picture lands in: 32 x 32 at (W/2 - 16, 45).
  img.fill_round_rect(card_w / 2 - 21, 40, 42, 42, 6, pal::ink);
  img.fill_round_rect(card_w / 2 - 20, 41, 40, 40, 5, pal::navy);
  img.fill_round_rect(card_w / 2 - 18, 43, 36, 36, 4, pal::blue);
  // The text area: two lines from (45, 108).
  img.fill_round_rect(38, 100, card_w - 76, 48, 6, with_alpha(pal::ink, 235));
  for (int k = 0; k < 3; ++k) sparkle(img, 30 + k * 90, 165, 2, pal::gold);
  return img;
}

Image card_back() {
  Image img(card_w, card_h);
  img.fill_round_rect(0, 0, card_w, card_h, 12, pal::ink);
  img.fill_round_rect(2, 2, card_w - 4, card_h - 4, 10, pal::pale);
  img.fill_round_rect(6, 6, card_w - 12, card_h - 12, 8, pal::blue);
  for (int y = 14; y < card_h - 10; y += 16)
    for (int x = 14 + (y / 16 % 2) * 8; x < card_w - 10; x += 16) snowflake(img, x, y, 3, pal::sky);
  img.fill_circle(card_w / 2, card_h / 2, 30, pal::ink);
  img.fill_circle(card_w / 2, card_h / 2, 28, pal::sand);
  const Image q = outlined_pixel_text("?", 5, pal::white, pal::berry);
  blit_centred(img, q, card_w / 2, card_h / 2);
  return img;
}

}  // namespace

std::vector<Sheet> menu_sheets() {
  std::vector<Sheet> out;
  out.push_back(belk_font());
  out.push_back(play_game());
  out.push_back(difficult());
  out.push_back(hiscore());
  out.push_back(ascii());
  out.push_back(loading());
  // `suffle` sizes the card and is never drawn: it holds the card's back.
  out.push_back(make_sheet("suffle", {card_back()}));
  out.push_back(make_sheet("lottery_card", {card_front()}));
  return out;
}

}  // namespace assetgen
