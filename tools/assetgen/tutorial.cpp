// tutorial.cpp -- the three tutorial pages, taught in pictures with every word in Korean and
// Japanese: steering; items and the sets of five; hurdles, the bonus chance and the rival.
#include <cmath>
#include <string>

#include "art.h"
#include "characters.h"
#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

namespace {

// Draws three pages at fixed pixel positions and hands them over as one sheet. Each page function
// begins with page_base, which paints sky, title, hint and dots, then lays panels and pictures
// over it, so whatever is drawn later covers what came before. tutorial_sheets puts each finished
// page over a fresh sky before packing.
constexpr int W = 360, H = 640;

// page_base paints on this and opaque lays the page over a second one; the same gradient in both
// keeps the sky's colours wherever the page is see-through.
Image night_sky() {
  Image img(W, H);
  img.vertical_gradient(0, 0, W, H, pal::navy, pal::ink);
  return img;
}

// The pages lie stacked while the tutorial runs, so none may let the one below show through:
// the translucent panels and stars are laid over the page's own sky.
Image opaque(const Image& page) {
  Image img = night_sky();
  img.blit(page, 0, 0);
  return img;
}

// page counts from 0 and chooses the star pattern, the lit dot and the hint, so it must match the
// page's place in tutorial_sheets.
Image page_base(std::string_view title_ko, std::string_view title_ja, int page) {
  Image img = night_sky();
  Dice dice(300 + page);
  for (int i = 0; i < 70; ++i) {
    // Declared one after the other, x takes its number before y; as two arguments of one call the
    // order would be up to the compiler and the stars could move.
    const int x = dice.below(W), y = dice.below(H);
    if (i % 9 == 0) snowflake(img, x, y, 3, with_alpha(pal::pale, 120));
    else img.set(x, y, with_alpha(pal::white, 150));
  }
  snowy_panel(img, 16, 44, W - 32, 50, pal::sky, pal::blue, pal::white);
  const Image t1 = outlined_text(title_ko, 18, pal::white, pal::ink);
  const Image t2 = outlined_text(title_ja, 13, pal::sand, pal::ink);
  blit_centred(img, t1, W / 2, 63);
  blit_centred(img, t2, W / 2, 82);
  // Page dots and the hint to go on.
  for (int i = 0; i < 3; ++i) {
    img.fill_circle(160 + i * 20, 594, 5, pal::ink);
    img.fill_circle(160 + i * 20, 594, 4, i == page ? pal::sand : pal::slate);
  }
  const Image next = page < 2 ? caption_pair("터치하면 다음", "タッチで次へ", 12, pal::white, pal::ink)
                               : caption_pair("터치해서 시작!", "タッチでスタート!", 12, pal::white, pal::ink);
  // The hint is already drawn when a page adds its panels, so those must end above it; the lowest
  // ends at y 556.
  blit_centred(img, next, W / 2, 572);
  return img;
}

// A section panel with two lines of words, Korean above Japanese, from (text_x, y + top).
void section(Image& img, int y, int h, std::string_view ko, std::string_view ja, int text_x, int top = -1) {
  snowy_panel(img, 14, y, W - 28, h, with_alpha(pal::shadow, 240), with_alpha(pal::ink, 240), pal::slate, false);
  const Image a = outlined_text(ko, 12, pal::white, pal::ink);
  const Image b = outlined_text(ja, 12, pal::ice, pal::ink);
  // Without top the pair is set about the panel's middle: Korean ends 2 pixels above it and
  // Japanese starts 4 below, whatever the text height. With y = 108 and top = 10 the first line
  // starts at 118.
  const int ty = top >= 0 ? y + top : y + h / 2 - a.height() - 2;
  img.blit(a, text_x, ty);
  img.blit(b, text_x, ty + a.height() + 6);
}

// The two ends must differ, since the direction is divided by their distance.
void arrow(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
  img.thick_line(x0, y0, x1, y1, 2.5, pal::ink);
  img.thick_line(x0, y0, x1, y1, 1.5, c);
  const double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / len, uy = dy / len;
  // The tip lies 4 pixels past the end and the base 6 behind it, 6 to each side: an arrow from
  // (188, 174) to (214, 174) gets the corners (218, 174), (208, 180) and (208, 168).
  img.fill_polygon({{x1 + ux * 4, y1 + uy * 4}, {x1 - ux * 6 - uy * 6, y1 - uy * 6 + ux * 6}, {x1 - ux * 6 + uy * 6, y1 - uy * 6 - ux * 6}}, c);
}

// x is the finger's middle and y its tip. The hand's ink goes over the finished finger, which
// leaves a dark line where the two meet.
void finger(Image& img, int x, int y) {
  img.fill_round_rect(x - 5, y, 10, 22, 5, pal::ink);
  img.fill_round_rect(x - 4, y + 1, 8, 20, 4, pal::skin);
  img.fill_round_rect(x - 9, y + 14, 18, 18, 6, pal::ink);
  img.fill_round_rect(x - 8, y + 15, 16, 16, 5, pal::skin);
  img.fill_rect(x - 2, y + 2, 4, 3, pal::cream);
}

// A short snake of one skin heading right, with its head at (x, y) in board pixels.
void little_snake(Image& img, int skin, int x, int y, int segments, int direction = 2) {
  // Segments step left by 32 pixels but are cropped to 31, leaving a one-pixel gap: x = 150 with
  // three segments puts them at 86, 118 and 150.
  for (int i = segments - 1; i >= 0; --i) img.blit(skin_picture(skin, direction, 0).cropped(0, 0, 31, 31), x - i * 32, y);
}

Image steering_page() {
  Image img = page_base("조작 방법", "そうさのしかた", 0);
  // Swipe.
  section(img, 110, 140, "화면을 밀어서 방향을 바꿔요", "スワイプで向きを変えよう", 120);
  // The snake heads right; a swipe up turns it up (the marker shows the cell it goes to next).
  little_snake(img, 3, 56, 200, 2);
  img.fill_rect(56, 168, 31, 31, with_alpha(pal::sky, 130));
  for (int y = 176; y > 124; y -= 8) img.fill_rect(70, y, 3, 4, with_alpha(pal::white, 200));
  finger(img, 100, 190);
  arrow(img, 100, 184, 100, 132, pal::sand);
  // Joystick.
  section(img, 262, 140, "조이스틱: 가운데 주변을 눌러요", "ジョイスティック: 中心のまわりをタッチ", 120);
  img.fill_circle(62, 332, 40, pal::ink);
  img.fill_circle(62, 332, 38, pal::shadow);
  img.ellipse_ring(62, 332, 38, 38, 2, pal::slate);
  img.fill_circle(62, 332, 12, pal::slate);
  img.fill_circle(62, 332, 10, pal::frost);
  // The shafts end 32 pixels from the centre and the tips reach 36, inside the pad's radius of 38.
  arrow(img, 62, 314, 62, 300, pal::ice);
  arrow(img, 62, 350, 62, 364, pal::ice);
  arrow(img, 44, 332, 30, 332, pal::ice);
  arrow(img, 80, 332, 94, 332, pal::ice);
  finger(img, 86, 340);
  // Where the joystick sits: the lower middle of the screen.
  img.fill_round_rect(100, 282, 14, 24, 3, pal::frost);
  img.fill_round_rect(101, 283, 12, 22, 2, pal::navy);
  img.fill_circle(107, 298, 2, pal::sand);
  // Arrow keys.
  section(img, 414, 140, "키보드의 방향키도 돼요", "矢印キーでもOK", 150);
  // Keys of 34 pixels stand on a step of 36. The signs on the up and down keys use 70, which is kx
  // + 36, so they must be moved by hand if kx changes.
  const int kx = 34, ky = 450;
  const struct {
    int x, y;
    int ax0, ay0, ax1, ay1;
  } keys[] = {{kx + 36, ky, 54, 20, 54, 8}, {kx, ky + 36, 12, 54, 2, 54}, {kx + 36, ky + 36, 54, 46, 54, 60}, {kx + 72, ky + 36, 96, 54, 106, 54}};
  for (const auto& k : keys) {
    img.fill_round_rect(k.x, k.y, 34, 34, 5, pal::ink);
    img.fill_round_rect(k.x + 1, k.y + 1, 32, 30, 4, pal::snow);
    img.fill_rect(k.x + 2, k.y + 31, 30, 2, pal::frost);
  }
  img.fill_polygon({{70 + 17, ky + 8}, {70 + 26, ky + 22}, {70 + 8, ky + 22}}, pal::ink);
  img.fill_polygon({{kx + 8, ky + 53}, {kx + 22, ky + 44}, {kx + 22, ky + 62}}, pal::ink);
  img.fill_polygon({{70 + 17, ky + 62}, {70 + 26, ky + 48}, {70 + 8, ky + 48}}, pal::ink);
  img.fill_polygon({{kx + 98, ky + 53}, {kx + 84, ky + 44}, {kx + 84, ky + 62}}, pal::ink);
  return img;
}

Image items_page() {
  Image img = page_base("아이템을 먹고 자라요", "アイテムを食べて大きくなろう", 1);
  section(img, 108, 92, "아이템을 먹으면 한 칸 길어지고 점수!", "食べると1マスのびて点数ゲット!", 24, 10);
  little_snake(img, 9, 150, 158, 3);
  arrow(img, 188, 174, 214, 174, pal::sand);
  img.blit(item_picture(0, 0), 226, 158);
  // The five sets.
  snowy_panel(img, 14, 212, W - 28, 340, with_alpha(pal::shadow, 240), with_alpha(pal::ink, 240), pal::slate, false);
  const Image head = outlined_text("같은 것 5개 또는 모두 다른 5개를 모아요", 12, pal::white, pal::ink);
  const Image head2 = outlined_text("同じもの5つ、または全部ちがう5つを集めよう", 11, pal::ice, pal::ink);
  img.blit(head, 24, 222);
  img.blit(head2, 24, 240);
  // Both lists follow the row number, which is also the item kind in the first five rows, so words
  // and pictures must be reordered together.
  const char* ko[6] = {"점수 배율 +1", "장애물 하나 없애기", "무적", "점수 배율 +1", "보너스 +3000", "전부! +3000, 배율 +2, 무적"};
  const char* ja[6] = {"スコア倍率+1", "ハードルを1つ消す", "無敵", "スコア倍率+1", "ボーナス+3000", "ぜんぶ! +3000・倍率+2・無敵"};
  for (int row = 0; row < 6; ++row) {
    const int y = 262 + row * 46;
    for (int i = 0; i < 5; ++i) {
      // The last row shows kinds 0 to 4 side by side instead of one kind five times.
      const int kind = row < 5 ? row : i;
      // A step of 17 overlaps the 31-pixel tiles; the fifth ends at 22 + 68 + 31 = 121, clear of
      // the words at 128.
      img.blit(item_picture(kind, 0).cropped(0, 0, 31, 31), 22 + i * 17, y + (i % 2) * 2);
    }
    const Image a = outlined_text(ko[row], 12, pal::sand, pal::ink);
    const Image b = outlined_text(ja[row], 11, pal::white, pal::ink);
    img.blit(a, 128, y + 2);
    img.blit(b, 128, y + 19);
  }
  return img;
}

Image dangers_page() {
  Image img = page_base("조심해요!", "気をつけて!", 2);
  section(img, 108, 104, "벽·장애물·내 몸에 부딪히면 끝!", "ぶつかるとゲームオーバー!", 24, 10);
  little_snake(img, 20, 62, 164, 2);
  arrow(img, 100, 180, 126, 180, pal::sand);
  img.blit(hurdle_picture(0).scaled(2), 134, 146);
  img.blit(hurdle_picture(1).scaled(2), 204, 146);
  for (int i = 0; i < 3; ++i) sparkle(img, 130 + i * 9, 152 + (i % 2) * 6, 3, pal::sand);
  const Image bump = outlined_pixel_text("!", 3, pal::red, pal::ink);
  img.blit(bump, 290, 150);
  section(img, 222, 130, "길이가 4의 배수일 때 보너스 찬스!", "長さが4の倍数でボーナスチャンス!", 24, 10);
  const Image more = outlined_text("6초 안에 다음 아이템 → +3000", 12, pal::sand, pal::ink);
  const Image more2 = outlined_text("6秒以内に次のアイテム → +3000", 12, pal::sand, pal::ink);
  img.blit(more, 24, 286);
  img.blit(more2, 24, 310);
  img.blit(item_picture(4, 0).scaled(2), 274, 276);
  section(img, 362, 130, "레벨 5: 라이벌이 먼저 먹으면 짧아져요", "レベル5: ライバルに先をこされると短くなる", 24, 10);
  // The row has room for three at this step: a fourth would start at x 204, under the arrow that
  // begins at 200.
  for (int c = 0; c < character_count; ++c) img.blit(rival_picture(c, 2, 0).scaled(2), 24 + c * 60, 414);
  arrow(img, 200, 446, 240, 446, pal::sand);
  img.blit(item_picture(0, 0).scaled(2), 252, 414);
  // Walls: a board corner.
  snowy_panel(img, 14, 504, W - 28, 52, with_alpha(pal::shadow, 240), with_alpha(pal::ink, 240), pal::slate, false);
  const Image tip = outlined_text("길이 60이 되면 클리어!", 13, pal::white, pal::ink);
  const Image tip2 = outlined_text("長さ60でクリア!", 12, pal::ice, pal::ink);
  img.blit(tip, 24, 512);
  img.blit(tip2, 24, 532);
  img.blit(item_picture(2, 0), 300, 514);
  return img;
}

}  // namespace

std::vector<Sheet> tutorial_sheets() {
  return {make_sheet("tutor_sprite",
                     {opaque(steering_page()), opaque(items_page()), opaque(dangers_page())})};
}

}  // namespace assetgen
