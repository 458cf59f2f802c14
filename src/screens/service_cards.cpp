// service_cards.cpp -- what the achievements service's cards say, in Korean and in Japanese.
#include "screens/service_cards.h"

#include <string>
#include <vector>

#include "core/controller.h"
#include "core/screen_switch.h"

namespace screens {

namespace {

struct Achievement {
  const char *name, *korean, *japanese;
};

// Every achievement the game posts, in the order the card lists them.
const Achievement achievements[] = {
    {"ach_main_menu", "메인 메뉴에 들어가기", "メインメニューに入る"},
    {"ach_difficulty_menu", "난이도 화면 열기", "難易度画面を開く"},
    {"ach_maker_page", "만든 사람 사진 누르기", "作者の写真をタップ"},
    {"ach_level_1", "난이도 1 끝내기", "難易度1を終える"},
    {"ach_level_2", "난이도 2 끝내기", "難易度2を終える"},
    {"ach_level_3", "난이도 3 끝내기", "難易度3を終える"},
    {"ach_level_4", "난이도 4 끝내기", "難易度4を終える"},
    {"ach_level_5", "난이도 5 끝내기", "難易度5を終える"},
    {"ach_clear", "라운드 클리어", "ラウンドクリア"},
    {"ach_score_3000", "3000점 달성", "3000点達成"},
    {"ach_score_5000", "5000점 달성", "5000点達成"},
    {"ach_score_8000", "8000점 달성", "8000点達成"},
    {"ach_score_10000", "10000점 달성", "10000点達成"},
    {"ach_score_15000", "15000점 달성", "15000点達成"},
    {"ach_score_18000", "18000점 달성", "18000点達成"},
    {"ach_score_20000", "20000점 달성", "20000点達成"},
};

// The words a card needs besides the achievements' names, in one language.
struct CardWords {
  const char* Achievement::*name;
  const char *title, *of, *earned, *board_title, *points;
};
const CardWords korean{&Achievement::korean, "업적", "개 중 ", "개 달성", "최고 점수", "점"};
const CardWords japanese{&Achievement::japanese, "実績", "個中", "個達成", "ハイスコア", "点"};

platform::ServiceWords words_in(const CardWords& in) {
  platform::ServiceWords w;
  w.achievements_title = in.title;
  for (const auto& a : achievements) w.achievements.emplace_back(a.name, a.*in.name);
  w.earned_count = [in](int earned, int all) {
    return std::to_string(all) + in.of + std::to_string(earned) + in.earned;
  };
  w.board = "board_high_score";
  w.board_title = in.board_title;
  w.score = [in](long long score) { return std::to_string(score) + in.points; };
  return w;
}

// The words of the player's language, or of both while none is chosen.
std::vector<platform::ServiceWords> words_for(const core::Controller& g) {
  if (core::in_korean(g)) return {words_in(korean)};
  if (core::in_japanese(g)) return {words_in(japanese)};
  return {words_in(korean), words_in(japanese)};
}

}  // namespace

void show_achievements_card(core::Controller& g) {
  for (const auto& words : words_for(g)) g.io.achievements().show_achievements(words);
}

void show_leaderboard_card(core::Controller& g) {
  for (const auto& words : words_for(g)) g.io.achievements().show_leaderboard(words);
}

}  // namespace screens
