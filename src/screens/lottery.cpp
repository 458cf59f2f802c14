// lottery.cpp -- the daily character lottery: a card grows in, a tap starts a shuffle that
// slows down until one skin stays, the result is stored for the day, and a second tap sends
// the picture to the top-left corner, where the main menu shows it.

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

using platform::Sound;
using platform::Sprite;

constexpr int card = 1, picture = 2, text_anchor = 3;
constexpr double last_interval = 60;  // the interval that ends in the result
constexpr double stored_interval = 61;
constexpr double highest_skin = 136;

struct LotteryText {
  std::string_view korean, japanese;
};
// Slots 1 to 5 of `string_database`: title and prompt before the tap, the shuffle, the result
// and the prompt under it.
constexpr LotteryText lottery_texts[] = {
    {"오늘의 캐릭터는~?", "今日キャラクター"}, {"아무데나 눌러주세요 ", "どこでもタッチ"},
    {"누가누가 나올까나~", "Suffle~"},         {"오늘은 너로 정했다!", "ここで今日の文字です"},
    {"아무데나 눌러주세요", "どこでもタッチ"},
};

// The card grows from half size to full size about the screen's centre; the picture and
// the texts keep their places on it.
void lay_out_boxes(core::Controller& g) {
  const double w = g.draw().sprite_width(Sprite::suffle);
  const double h = g.draw().sprite_height(Sprite::suffle);
  auto& c = g.box_database[card];
  c.x = 180 - w / 4;
  c.y = 320 - h / 4;
  c.width = w / 2;
  c.height = h / 2;
  c.target_x = 180 - w / 2;
  c.target_y = 320 - h / 2;
  c.target_width = w;
  c.target_height = h;
  auto& p = g.box_database[picture];
  p.x = c.x + w / 4 - 16;
  p.y = c.y + 45;
  p.target_x = c.target_x + w / 2 - 16;
  p.target_y = c.target_y + 45;
  auto& t = g.box_database[text_anchor];
  t.x = c.x + 22.5;
  t.y = c.y + 54;
  t.target_x = c.target_x + 45;
  t.target_y = c.target_y + 108;
}

void enter_lottery(core::Controller& g) {
  g.anime_speed = 10;
  g.rng().reseed();
  for (int i = 1; i <= 5; ++i) {
    const LotteryText& t = lottery_texts[i - 1];
    g.string_database[i] = std::string(in_language(g, t.korean, t.japanese));
  }
  g.s_timer = 1;
  g.suffle_timer = 4;
  g.start_suffle = 0;
  g.character_num = 0;
  g.anime_s = 0;
  lay_out_boxes(g);
}

// Each draw lengthens the interval by 4 frames; the draw that would come with an interval
// of 60 stores the last drawn skin instead.
void draw_or_store(core::Controller& g) {
  if (g.start_suffle != 1 || g.suffle_timer > last_interval ||
      !core::is_multiple(g.s_timer, g.suffle_timer))
    return;
  if (g.suffle_timer == last_interval) {
    core::settings::store_lottery_result(g);
    assets::play_effect(g, Sound::get_bgm);
    g.suffle_timer = stored_interval;
  } else {
    g.suffle_timer += 4;
    g.s_timer = 1;
    g.character_num = g.rng().whole(highest_skin);
    assets::play_effect(g, Sound::select_bgm);
  }
}

// The picture glides to (0, 0); once it is there the main menu takes over.
void fly_to_corner(core::Controller& g) {
  if (g.anime_s != 1) return;
  auto& p = g.box_database[picture];
  p.target_x = 0;
  p.target_y = 0;
  if (p.x <= 1 && p.y <= 1) core::switch_screen(g, core::Screen::lottery, core::Screen::main_menu);
}

bool result_stored(const core::Controller& g) { return g.s_timer >= stored_interval; }

void draw_lottery(core::Controller& g) {
  auto& d = g.draw();
  d.stretch_pixel(Sprite::panel_pixel, 0, 0, 0, core::room_width, core::room_height,
                  platform::white, 0.5, -10);
  const double w = d.sprite_width(Sprite::suffle);
  const double h = d.sprite_height(Sprite::suffle);
  const auto& c = g.box_database[card];
  if (w > 0 && h > 0) {
    d.draw_sprite_general(Sprite::lottery_card, 0, 0, 0, w, h, c.x, c.y, c.width / w, c.height / h,
                          0, platform::white, platform::white, platform::white, platform::white, 1);
  }
  if (g.start_suffle == 1) {
    const auto& p = g.box_database[picture];
    d.draw_sprite_part(Sprite::skin_sheet, frame_index(g.character_num), 0, 0, 31, 31, p.x, p.y);
  }
  const auto& t = g.box_database[text_anchor];
  d.set_colour(platform::green);
  d.set_text_align(0, 0);
  if (g.start_suffle == 1) {
    if (result_stored(g)) {
      d.draw_text(t.x, t.y, g.string_database[4]);
      d.draw_text(t.x, t.y + 20, g.string_database[5]);
    } else {
      d.draw_text(t.x, t.y, g.string_database[3]);
    }
  } else {
    d.draw_text(t.x, t.y, g.string_database[g.s_timer < 80 ? 1 : 2]);
  }
  d.set_colour(platform::white);
}

}  // namespace

void lottery(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::lottery)) enter_lottery(g);
  core::ease_boxes(g.box_database, 1, 3, g.anime_speed);
  draw_or_store(g);
  fly_to_corner(g);
  g.s_timer += 1;
  const auto& in = g.input();
  if (in.key_released(platform::key_back)) g.io.end_application();
  if (in.touch_released() && g.start_suffle == 0) {
    g.start_suffle = 1;
    g.s_timer = 1;
    assets::play_effect(g, Sound::ok_bgm);
  }
  if (in.touch_released() && g.start_suffle == 1 && result_stored(g)) {
    g.anime_s = 1;
    assets::play_effect(g, Sound::ok_bgm);
  }
  draw_lottery(g);
}

}  // namespace screens
