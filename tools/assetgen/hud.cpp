// hud.cpp -- the play screen's pictures: pixel colours, the bonus banner and panel, the score
// label and digits, the countdown numbers, the pause boxes and the stage-clear picture.
#include <cmath>
#include <string>

#include "art.h"
#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

namespace {

Image swatch(Rgba c) { return Image(1, 1, c); }

Sheet pixel() {
  // 0 dims and fades (dark), 1 the invincibility bar and the viewer's track (gold),
  // 2 the direction marker and the viewer's fill (sky), 3 the help button (berry).
  return make_sheet("pixel", {swatch(pal::ink), swatch(pal::sand), swatch(pal::sky), swatch(pal::berry)});
}

Sheet panel_pixel() {
  // 0 backdrops and "off" buttons (dark), 1 the language bars and "on" buttons (snow),
  // 2 the console rows (blue).
  return make_sheet("panel_pixel", {swatch(pal::ink), swatch(pal::snow), swatch(pal::blue)});
}

// The banner announcing a bonus outcome, 174 wide so that drawn at x 93 it is centred.
Image banner(std::string_view words, bool success) {
  Image img(174, 48);
  const Rgba top = success ? pal::sand : pal::frost, bottom = success ? pal::gold : pal::slate;
  // Ribbon tails behind the plate.
  for (int side = 0; side < 2; ++side) {
    const int x0 = side ? 150 : 0;
    std::vector<Point> tail = side ? std::vector<Point>{{150, 14}, {174, 14}, {166, 25}, {174, 36}, {150, 36}}
                                   : std::vector<Point>{{24, 14}, {0, 14}, {8, 25}, {0, 36}, {24, 36}};
    img.fill_polygon(tail, pal::ink);
    std::vector<Point> inner;
    for (auto p : tail) inner.push_back({p.x + (p.x < x0 + 12 ? 1.5 : -1.5), p.y + (p.y < 25 ? 1.5 : -1.5)});
    img.fill_polygon(inner, success ? pal::berry : pal::shadow);
  }
  snowy_panel(img, 14, 8, 146, 32, top, bottom, success ? pal::white : pal::pale);
  const Image text = outlined_text(words, 16, pal::white, success ? pal::berry : pal::shadow);
  blit_centred(img, text, 87, 25);
  if (success) {
    sparkle(img, 10, 6, 3, pal::white);
    sparkle(img, 164, 42, 3, pal::white);
    sparkle(img, 160, 5, 2, pal::sand);
  } else {
    snowflake(img, 9, 42, 3, pal::pale);
    snowflake(img, 165, 6, 3, pal::pale);
  }
  return img;
}

Sheet spell() {
  // Frame (language - 1) * 2 + outcome: Korean failure, success, then Japanese.
  return make_sheet("spell", {banner("보너스 실패…", false), banner("보너스 성공!", true),
                              banner("ボーナス失敗…", false), banner("ボーナス成功!", true)});
}

// The label left of the score digits: high score on the upper row, score on the lower.
Image score_label(std::string_view high, std::string_view now, int width) {
  Image img(66, 25);
  const Image a = cjk_text(high, 11, pal::sand, {true, false});
  const Image b = cjk_text(now, 11, pal::snow, {true, false});
  img.blit(a, width - a.width() - 3, 4 - a.height() / 2 + 1);
  img.blit(b, width - b.width() - 3, 19 - b.height() / 2 + 1);
  img.fill_rect(width - 2, 1, 1, 8, pal::sand);
  img.fill_rect(width - 2, 16, 1, 8, pal::frost);
  return img;
}

Sheet now_score() {
  // Korean is drawn at x 20 (46 pixels before the digits), Japanese at x 0 (66 pixels).
  return make_sheet("now_score", {score_label("최고", "점수", 46), score_label("ハイスコア", "スコア", 66)});
}

Sheet score_font() {
  Image img(80, 9);
  for (int d = 0; d < 10; ++d) {
    Image digit(8, 9);
    draw_pixel_text(digit, 2, 2, std::to_string(d), pal::shadow);
    draw_pixel_text(digit, 1, 1, std::to_string(d), pal::white);
    img.blit(digit, d * 8, 0);
  }
  return make_sheet("score_font", {img});
}

Image countdown_number(int n) {
  Image img(160, 160);
  img.fill_circle(80, 80, 66, pal::ink);
  img.fill_circle(80, 80, 63, pal::pale);
  img.fill_circle(80, 80, 59, pal::navy);
  img.fill_circle(80, 80, 52, pal::blue);
  for (int k = 0; k < 12; ++k) {  // a ring of little flakes like a clock face
    const double a = k * 3.14159265 / 6;
    snowflake(img, 80 + int(56 * std::cos(a)), 80 + int(56 * std::sin(a)), k % 3 == 0 ? 3 : 1, pal::pale);
  }
  Image digit = pixel_text(std::to_string(n), pal::white, 12);
  Image shade = pixel_text(std::to_string(n), pal::ink, 12);
  Image big(digit.width() + 8, digit.height() + 8);
  big.blit(shade, 7, 7);
  big.blit(digit, 3, 3);
  // Ice shading on the lower half of the digit.
  for (int y = big.height() / 2; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      if (big.get(x, y) == pal::white) big.set(x, y, (y / 4) % 2 ? pal::pale : pal::ice);
  big.outline(pal::ink, true);
  blit_centred(img, big, 82, 82);
  // Snow resting on the digit's top.
  img.fill_ellipse(80, 80 - digit.height() / 2 - 1, 14, 4, pal::white);
  return img;
}

Sheet count_down() {
  // Frame n - 1 shows n; the origin is the centre because it is scaled and turned about it.
  Sheet s = make_sheet("count_down", {countdown_number(1), countdown_number(2), countdown_number(3)});
  s.origin_x = s.frame_width / 2;
  s.origin_y = s.frame_height / 2;
  return s;
}

enum class Icon { none, home, play, again };

void draw_icon(Image& img, Icon icon, int cx, int cy) {
  switch (icon) {
    case Icon::home:
      img.fill_polygon({{double(cx - 7), double(cy)}, {double(cx), double(cy - 7)}, {double(cx + 7), double(cy)}}, pal::white);
      img.fill_rect(cx - 5, cy, 10, 6, pal::white);
      img.fill_rect(cx - 1, cy + 2, 3, 4, pal::berry);
      break;
    case Icon::play:
      img.fill_polygon({{double(cx - 5), double(cy - 7)}, {double(cx + 7), double(cy)}, {double(cx - 5), double(cy + 7)}}, pal::white);
      break;
    case Icon::again:
      img.ellipse_ring(cx, cy, 7, 7, 2.2, pal::white);
      img.fill_rect(cx - 7, cy - 7, 7, 5, clear);
      for (int y = cy - 8; y < cy - 2; ++y)
        for (int x = cx - 8; x < cx; ++x) img.set(x, y, clear);
      img.fill_polygon({{double(cx - 2), double(cy - 10)}, {double(cx + 3), double(cy - 6)}, {double(cx - 2), double(cy - 2)}}, pal::white);
      break;
    case Icon::none: break;
  }
}

Image pause_box(std::string_view words, bool heading, Icon icon) {
  Image img(139, 28);
  if (heading) {
    snowy_panel(img, 0, 1, 139, 27, pal::navy, pal::ink, pal::ice);
    const Image t = outlined_text(words, 14, pal::sand, pal::ink);
    blit_centred(img, t, 70, 16);
    snowflake(img, 14, 15, 5, pal::ice);
    snowflake(img, 125, 15, 5, pal::ice);
  } else {
    const Rgba top = icon == Icon::home ? pal::berry : icon == Icon::play ? pal::green : pal::blue;
    const Rgba bottom = icon == Icon::home ? pal::plum : icon == Icon::play ? pal::teal : pal::navy;
    snowy_panel(img, 0, 0, 139, 28, top, bottom, pal::snow, false);
    img.fill_circle(16, 14, 10, with_alpha(pal::ink, 90));
    draw_icon(img, icon, 16, 14);
    const Image t = outlined_text(words, 14, pal::white, pal::ink);
    blit_centred(img, t, 77, 14);
  }
  return img;
}

Sheet pause_game() {
  return make_sheet("pause_game",
                    {pause_box("일시 정지", true, Icon::none), pause_box("메인 메뉴", false, Icon::home),
                     pause_box("계속하기", false, Icon::play), pause_box("다시 시작", false, Icon::again),
                     pause_box("ポーズ", true, Icon::none), pause_box("メインメニュー", false, Icon::home),
                     pause_box("つづける", false, Icon::play), pause_box("リスタート", false, Icon::again)});
}

// 215 x 48, drawn at the top of the screen above the pause heading (which rests at y 50).
Sheet stage_clear() {
  Image img(215, 48);
  snowy_panel(img, 2, 4, 211, 43, pal::sky, pal::blue, pal::white);
  const Image title = outlined_pixel_text("STAGE CLEAR!", 2, pal::sand, pal::ink);
  blit_centred(img, title, 108, 19);
  const Image sub = caption_pair("스테이지 클리어", "ステージクリア", 11, pal::white, pal::navy);
  blit_centred(img, sub, 108, 36);
  for (int k = 0; k < 2; ++k) {  // a star at each end
    const int cx = k ? 199 : 16, cy = 24;
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
      const double a = -3.14159265 / 2 + i * 3.14159265 / 5, r = i % 2 ? 3.5 : 9;
      star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    img.fill_polygon(star, pal::ink);
    for (auto& p : star) p = {cx + (p.x - cx) * 0.75, cy + (p.y - cy) * 0.75};
    img.fill_polygon(star, pal::gold);
  }
  sparkle(img, 30, 8, 2, pal::white);
  sparkle(img, 186, 40, 2, pal::white);
  return make_sheet("stage_clear", {img});
}

// The bonus panel at (0, 96, 256, 32) and the clock digits at (24 d, 192, 24, 24).
Sheet bonus_sheet() {
  Image img(256, 216);
  snowy_panel(img, 0, 96, 256, 32, pal::berry, pal::plum, pal::sand, false);
  // The left part carries the picture; the right part stays calm for the words drawn over it.
  const Image word = outlined_pixel_text("BONUS", 2, pal::sand, pal::ink);
  img.blit(word, 30, 104);
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    const double a = -3.14159265 / 2 + i * 3.14159265 / 5, r = i % 2 ? 4.5 : 10;
    star.push_back({16 + r * std::cos(a), 112 + r * std::sin(a)});
  }
  img.fill_polygon(star, pal::ink);
  for (auto& p : star) p = {16 + (p.x - 16) * 0.78, 112 + (p.y - 112) * 0.78};
  img.fill_polygon(star, pal::gold);
  sparkle(img, 104, 103, 2, pal::white);
  sparkle(img, 113, 120, 2, pal::sand);
  img.fill_rect(120, 100, 1, 24, with_alpha(pal::sand, 160));
  for (int d = 0; d < 10; ++d) {
    const int x = d * 24;
    img.fill_circle(x + 12, 204, 11.5, pal::ink);
    img.fill_circle(x + 12, 204, 10, d <= 3 ? pal::berry : pal::navy);
    const Image digit = pixel_text(std::to_string(d), pal::white, 2);
    img.blit(digit, x + 12 - digit.width() / 2, 204 - 7);
  }
  return make_sheet("bonus_sheet", {img});
}

}  // namespace

std::vector<Sheet> hud_sheets() {
  std::vector<Sheet> out;
  out.push_back(pixel());
  out.push_back(panel_pixel());
  out.push_back(spell());
  out.push_back(now_score());
  out.push_back(score_font());
  out.push_back(count_down());
  out.push_back(pause_game());
  out.push_back(stage_clear());
  out.push_back(bonus_sheet());
  return out;
}

}  // namespace assetgen
