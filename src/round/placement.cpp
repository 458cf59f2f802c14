// placement.cpp -- free-cell search for the item and the hurdles.
#include "round/placement.h"

#include <algorithm>

#include "core/controller.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/hurdles.h"
#include "round/rival.h"

namespace play {

namespace {

// filter_candidates only asks whether a mark is non-zero, so the different values don't affect
// which cells it finds, and one mark may overwrite another on the same cell.
constexpr double item_mark = -1, hurdle_mark = -2, rival_mark = -3;

// Marks inside the grids only: a cell outside 0 to 11 is never marked.
void mark(core::Controller& g, double x, double y, double value) {
  if (x >= 0 && x <= 11 && y >= 0 && y <= 11) g.root[int(x)][int(y)] = value;
}

// Each segment by its row number, or in the hurdle placement by the interval being served.
void mark_snake(core::Controller& g, double interval = 0) {
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i) {
    const auto& row = g.character_database[i];
    mark(g, row.cell_x, row.cell_y, interval > 0 ? interval : i);
  }
}

void mark_hurdles(core::Controller& g) {
  // The count is stored as a double; the clamp keeps the loop within rows 1 to `hurdle_rows`.
  const int n = static_cast<int>(std::clamp(g.hurdle_database.hurdle_num, 0.0, double(hurdle_rows)));
  for (int i = 1; i <= n; ++i) {
    const auto& h = g.hurdle_database.rows[i];
    mark(g, h.cell_x, h.cell_y, hurdle_mark);
  }
}

void mark_rival(core::Controller& g) { mark(g, g.ai_database.cell_x, g.ai_database.cell_y, rival_mark); }

// The caller clears the board and marks the rival first; clearing in here would lose that mark.
void place_item(core::Controller& g, int draw_limit) {
  mark_snake(g);
  mark_hurdles(g);
  filter_candidates(g, 2);
  draw_candidate_pair(g, nullptr, draw_limit);
}

}  // namespace

void clear_board_marks(core::Controller& g) {
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y) g.root[x][y] = 0;
}

void filter_candidates(core::Controller& g, int neighbour_limit) {
  g.item_counter = 0;
  for (int x = 1; x <= 10; ++x) {
    for (int y = 1; y <= 10; ++y) {
      g.root2[x][y] = 0;
      // With a limit of 0 and a single mark at (5, 5), cells (4, 5) and (5, 4) are refused because
      // the mark is still there when they are visited. (5, 6) and (6, 5) come after it was cleared
      // and are accepted.
      g.search_counter = (g.root[x - 1][y] != 0) + (g.root[x + 1][y] != 0) +
                         (g.root[x][y - 1] != 0) + (g.root[x][y + 1] != 0);
      if (g.root[x][y] == 0 && g.search_counter <= neighbour_limit) {
        auto& entry = g.item_create_database[static_cast<int>(g.item_counter)];
        entry.cell_x = x;
        entry.cell_y = y;
        g.item_counter += 1;
        g.root2[x][y] = 1;
      } else {
        g.root[x][y] = 0;
      }
    }
  }
}

bool draw_candidate_pair(core::Controller& g, core::Hurdle* new_hurdle, int draw_limit) {
  if (g.item_counter <= 0) return false;
  // The references write straight into the target, so a refused pair is stored there too until the
  // next draw replaces it.
  double& cell_x = new_hurdle ? new_hurdle->cell_x : g.item_box.cell_x;
  double& cell_y = new_hurdle ? new_hurdle->cell_y : g.item_box.cell_y;
  const double last = g.item_counter - 1;
  for (int n = 0; n < draw_limit && g.game_over != 1; ++n) {
    cell_x = g.item_create_database[static_cast<int>(g.rng().whole(last))].cell_x;
    cell_y = g.item_create_database[static_cast<int>(g.rng().whole(last))].cell_y;
    // x and y come from different entries, so the pair may be no candidate: (2, 3) and (7, 8) can
    // give (2, 8), which counts only if `root2` has it at 1.
    if (g.root2[static_cast<int>(cell_x)][static_cast<int>(cell_y)] == 1) {
      if (new_hurdle)
        replay::take_hurdle_cell(g, *new_hurdle);
      else
        replay::take_item_cell(g);
      return true;
    }
  }
  return false;
}

void place_item_after_pickup(core::Controller& g) {
  clear_board_marks(g);
  if (rival_in_round(g)) mark_rival(g);
  place_item(g, 999);
}

void place_item_after_theft(core::Controller& g) {
  clear_board_marks(g);
  mark_rival(g);
  place_item(g, 1000);
}

bool place_hurdle(core::Controller& g, int interval) {
  clear_board_marks(g);
  mark_snake(g, interval);
  const auto& head = g.character_database[1];
  for (int d = 0; d < 4; ++d) mark(g, head.cell_x + direction_dx[d], head.cell_y + direction_dy[d], 1);
  mark(g, g.item_box.cell_x, g.item_box.cell_y, item_mark);
  if (rival_in_round(g)) mark_rival(g);
  // Marking the border also closes column 9 and row 9, whose right or lower neighbour is marked.
  // The marks of column 1 and row 1 are gone when the scan gets to 2, so hurdles land on 2 to 8.
  for (int k = 1; k <= 10; ++k) {
    mark(g, 1, k, 1);
    mark(g, 10, k, 1);
    mark(g, k, 1, 1);
    mark(g, k, 10, 1);
  }
  mark_hurdles(g);
  filter_candidates(g, 0);

  auto& t = g.hurdle_database;
  // Rows count from 1, so the count is raised before it serves as the index: from 3 it becomes 4
  // and `rows[4]` is filled. An empty candidate list writes nothing and the count returns to 3.
  t.hurdle_num += 1;
  if (draw_candidate_pair(g, &t.rows[static_cast<int>(t.hurdle_num)], 999) || g.item_counter > 0)
    return true;
  t.hurdle_num -= 1;  // nothing to choose from: no hurdle
  return false;
}

}  // namespace play
