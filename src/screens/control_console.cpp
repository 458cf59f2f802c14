// control_console.cpp -- the steering console: two rows, gesture and joystick.
#include "core/controller.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/console.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

constexpr std::string_view gesture_korean = "제스쳐", gesture_japanese = "ジェスチャー";
constexpr std::string_view joystick_korean = "조이스틱", joystick_japanese = "ジョイスティック";
// The button is narrower than the Japanese word: it shows it on two lines.
constexpr std::string_view joystick_button_japanese = "ジョイ\nスティック";

struct SteeringRow {
  double mode;  // the steering mode the row selects
  std::string_view korean, japanese, arrival, set;
};
constexpr SteeringRow steering_rows[] = {
    {1, gesture_korean, gesture_japanese, "gesture..(", "set gesture..("},
    {2, joystick_korean, joystick_japanese, "joystic..(", "set joystick..("},
};

std::string arrival_line(const core::Controller& g, int row) {
  return console::log_line(steering_rows[row - 1].arrival, g.option_database.steering);
}

// Selecting the mode already in force changes nothing and logs nothing.
void tap(core::Controller& g, int row) {
  const SteeringRow& r = steering_rows[row - 1];
  double& mode = g.option_database.steering;
  if (mode == r.mode) return;
  mode = r.mode;
  console::add_log_line(g, console::log_line(r.set, mode));
}

// Both buttons show the mode in force.
console::RowLook look(const core::Controller& g, int row) {
  const SteeringRow& r = steering_rows[row - 1];
  const bool gesture = g.option_database.steering == 1;
  return {in_language(g, r.korean, r.japanese), gesture ? 0 : 1,
          gesture ? in_language(g, gesture_korean, gesture_japanese)
                  : in_language(g, joystick_korean, joystick_button_japanese)};
}

void leave(core::Controller& g) { core::settings::store_control_console(g); }

constexpr console::Console steering_console{
    .screen = core::Screen::control_console,
    .rows = 2,
    .arrival_line = arrival_line,
    .tap = tap,
    .look = look,
    .hint_korean = "메인메뉴로 이동하려면 뒤로가기 키를 눌러주세요",
    .hint_japanese = "プレスバックキー（メニューに移動）",
    .leave = leave,
};

}  // namespace

void control_console(core::Controller& g) { console::run_console(g, steering_console); }

}  // namespace screens
