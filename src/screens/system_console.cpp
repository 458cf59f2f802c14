// system_console.cpp -- the system switches (vibration, data reset, developer mode, umbrel
// mode, winter theme); leaving stores them, or asks before the full data reset.
#include "core/controller.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/console.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

struct SwitchRow {
  double core::Options::*entry;
  std::string_view korean, japanese, arrival, set;
};
constexpr SwitchRow switch_rows[] = {
    {&core::Options::vibration, "진동 효과", "振動", "vibration..(", "set vibration..("},
    {&core::Options::reset_pending, "리 셋팅", "リセット", "resetting..(", "reset..("},
    {&core::Options::developer, "개발자 모드", "開発者", "dev..(", "set dev..("},
    {&core::Options::umbrel, "umbrel 모드", "umbrel モード", "umbrelmod..(", "set umbrelmod..("},
    {&core::Options::winter, "겨울 테마", "冬のテーマ", "snow background..(",
     "set snow background..("},
};

double& value_of(core::Controller& g, int row) {
  return g.option_database.*(switch_rows[row - 1].entry);
}
double value_of(const core::Controller& g, int row) {
  return g.option_database.*(switch_rows[row - 1].entry);
}

std::string arrival_line(const core::Controller& g, int row) {
  return console::log_line(switch_rows[row - 1].arrival, value_of(g, row));
}

// Any value other than 1 (a file may hold anything) becomes 1; 1 becomes 0.
void tap(core::Controller& g, int row) {
  double& value = value_of(g, row);
  value = value == 1 ? 0 : 1;
  console::add_log_line(g, console::log_line(switch_rows[row - 1].set, value));
}

console::RowLook look(const core::Controller& g, int row) {
  const SwitchRow& r = switch_rows[row - 1];
  const bool on = value_of(g, row) == 1;
  return {in_language(g, r.korean, r.japanese), on ? 1 : 0,
          on ? in_language(g, "활성화", "アクティブ") : in_language(g, "비 활성화", "disactive")};
}

// With the reset pending the player is asked first: yes wipes the settings and starts the
// application again, no writes nothing at all.
void leave(core::Controller& g) {
  if (g.option_database.reset_pending != 1) {
    core::settings::store_system_console(g);
    return;
  }
  if (g.io.dialogs().question(
          in_language(g, "모든 데이터를 지우시겠어요?", "すべてのデータを削除しますか？"))) {
    core::settings::full_data_reset(g);
    g.io.restart_application();
  }
}

constexpr console::Console switch_console{
    .screen = core::Screen::system_console,
    .rows = 5,
    .arrival_line = arrival_line,
    .tap = tap,
    .look = look,
    .hint_korean = "메인메뉴로 가려면 뒤로가기 버튼을 눌러주세요",
    .hint_japanese = "プレスバックキー（メニューに移動）",
    .leave = leave,
};

}  // namespace

void system_console(core::Controller& g) { console::run_console(g, switch_console); }

}  // namespace screens
