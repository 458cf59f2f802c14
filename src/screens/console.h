// console.h -- what the control and system consoles share: rows that slide in from the right
// one at a time, the ten-line console log, taps on the rows' buttons, the drawing and the
// way back to the options menu. Each console describes its rows; run_console does the rest.
#pragma once

#include <string>
#include <string_view>

#include "core/screen_switch.h"

namespace core {
class Controller;
}

namespace screens::console {

inline constexpr int log_lines = 10;

// How a row looks in this frame.
struct RowLook {
  std::string_view name;
  int button_frame = 0;  // frame of `panel_pixel` behind the button text
  std::string_view button_text;
};

struct Console {
  core::Screen screen;
  int rows;
  std::string (*arrival_line)(const core::Controller& g, int row);
  void (*tap)(core::Controller& g, int row);
  RowLook (*look)(const core::Controller& g, int row);
  std::string_view hint_korean, hint_japanese;
  // Stores what the console stores (the switch back to the options is done before it).
  void (*leave)(core::Controller& g);
};

// "<text><value as a whole number>)", the form of every console log line.
std::string log_line(std::string_view text, double value);
// The newest line goes last; the oldest of ten drops off the top.
void add_log_line(core::Controller& g, std::string line);

// The whole block of a console: entry when it starts, then sliding, taps, the back key, drawing.
void run_console(core::Controller& g, const Console& c);

}  // namespace screens::console
