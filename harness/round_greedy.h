// round_greedy.h -- a test driver that plays live rounds on its own: it puts the controller
// into a round at a chosen level and steers the snake toward the item, keeping clear of the
// walls, the hurdles, the rival and its own body whenever it can.
//
//   Game game;
//   round_greedy::start_live_round(game, 3);
//   round_greedy::play_round(game, [](core::Controller& g) { /* checks after each frame */ });
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "game_fixture.h"
#include "round/difficulty.h"

namespace round_greedy {

// Puts a started-up game into live play at `level` without the front-end screens: only the
// play screen is on and the next frame resets the round. Developer mode, umbrel mode and the
// winter theme are off, the language is Korean.
inline void enter_live_round(core::Controller& g, double level) {
  g.menu.fill(0);
  core::open_screen(g, core::Screen::play);  // the round resets in the next frame
  g.m_flag = 0;
  core::set_mode(g, core::Mode::live_play);
  g.language_tmp = 1;
  g.option_database.developer = 0;
  g.option_database.umbrel = 0;
  g.option_database.winter = 0;
  g.set_difficulty = level;
  play::set_difficulty_profile(g, level);
}

// The same for a fresh game, started up first.
inline void start_live_round(testing_support::Game& game, double level) {
  game.start();
  enter_live_round(game.g(), level);
}

namespace detail {

struct Cell {
  int x = 0, y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
constexpr int step_x[4] = {0, -1, 1, 0};  // direction codes: 0 down, 1 left, 2 right, 3 up
constexpr int step_y[4] = {1, 0, 0, -1};

inline Cell moved(Cell c, int d) { return {c.x + step_x[d], c.y + step_y[d]}; }
inline bool on_board(Cell c) { return c.x >= 1 && c.x <= 10 && c.y >= 1 && c.y <= 10; }

using Blocked = std::array<std::array<bool, 12>, 12>;

// Hurdles and the rival (its cell and the cell it is sliding into) never move out of the way.
inline Blocked fixed_obstacles(const core::Controller& g) {
  Blocked b{};
  for (int i = 1; i <= static_cast<int>(g.hurdle_database.hurdle_num) && i <= 20; ++i) {
    const auto& h = g.hurdle_database.rows[i];
    b[static_cast<int>(h.cell_x)][static_cast<int>(h.cell_y)] = true;
  }
  const Cell rival{static_cast<int>(g.ai_database.cell_x), static_cast<int>(g.ai_database.cell_y)};
  if (on_board(rival)) {
    b[rival.x][rival.y] = true;
    for (int d = 0; d < 4; ++d) {
      const Cell n = moved(rival, d);
      if (on_board(n)) b[n.x][n.y] = true;
    }
  }
  return b;
}

// The board with the body in it; the last `free_tail` segments count as gone.
inline Blocked with_body(Blocked b, const std::deque<Cell>& body, std::size_t free_tail) {
  for (std::size_t i = 0; i + free_tail < body.size(); ++i)
    if (on_board(body[i])) b[body[i].x][body[i].y] = true;
  return b;
}

// Breadth-first search from `from` to `to`; returns the directions of a shortest path.
inline std::optional<std::vector<int>> path(const Blocked& b, Cell from, Cell to) {
  std::array<std::array<int, 12>, 12> came{};
  for (auto& row : came) row.fill(-1);
  std::deque<Cell> q{from};
  came[from.x][from.y] = 4;
  while (!q.empty()) {
    const Cell c = q.front();
    q.pop_front();
    if (c == to) {
      std::vector<int> dirs;
      for (Cell p = to; !(p == from);) {
        const int d = came[p.x][p.y];
        dirs.push_back(d);
        p = {p.x - step_x[d], p.y - step_y[d]};
      }
      std::reverse(dirs.begin(), dirs.end());
      return dirs;
    }
    for (int d = 0; d < 4; ++d) {
      const Cell n = moved(c, d);
      if (!on_board(n) || came[n.x][n.y] != -1 || (b[n.x][n.y] && !(n == to))) continue;
      came[n.x][n.y] = d;
      q.push_back(n);
    }
  }
  return std::nullopt;
}

inline int reachable_area(const Blocked& b, Cell from) {
  Blocked seen = b;
  std::deque<Cell> q{from};
  seen[from.x][from.y] = true;
  int n = 0;
  while (!q.empty()) {
    const Cell c = q.front();
    q.pop_front();
    ++n;
    for (int d = 0; d < 4; ++d) {
      const Cell m = moved(c, d);
      if (on_board(m) && !seen[m.x][m.y]) {
        seen[m.x][m.y] = true;
        q.push_back(m);
      }
    }
  }
  return n;
}

// One step as the game makes it: the head moves, the body follows, and the snake grows
// when the head stood on the item at the start of the step.
inline void advance(std::deque<Cell>& body, int d, bool grows) {
  const Cell tail = body.back();
  for (std::size_t i = body.size() - 1; i > 0; --i) body[i] = body[i - 1];
  body[0] = moved(body[0], d);
  if (grows) body.push_back(tail);
}

// Whether the head can still reach its own tail: the snake can then always follow it.
inline bool tail_reachable(const Blocked& fixed, const std::deque<Cell>& body) {
  if (body.size() < 2) return true;
  return path(with_body(fixed, body, 1), body.front(), body.back()).has_value();
}

// A move is legal when the head lands on the board, off every hurdle and (outside
// developer mode) off every segment that will still be there after the body has followed.
inline bool legal(const Blocked& fixed, const std::deque<Cell>& body, int d, bool grows,
                  bool ignore_body) {
  const Cell n = moved(body.front(), d);
  if (!on_board(n) || fixed[n.x][n.y]) return false;
  if (ignore_body) return true;
  const Blocked b = with_body({}, body, grows ? 0 : 1);
  return !b[n.x][n.y];
}

// The snake that has just reached the item must survive the growing step that follows:
// some legal move has to leave its tail within reach.
inline bool survives_growth(const Blocked& fixed, const std::deque<Cell>& at_item) {
  for (int d = 0; d < 4; ++d) {
    if (!legal(fixed, at_item, d, true, false)) continue;
    std::deque<Cell> next = at_item;
    advance(next, d, true);
    if (tail_reachable(fixed, next)) return true;
  }
  return false;
}

struct Memory {
  const core::Controller* game = nullptr;
  double length = 0, timer = 0;
  int steps_since_growth = 0;
};
inline Memory& memory() {
  static Memory m;
  return m;
}

}  // namespace detail

// Sets `master_direction` for the step the next frame may take. Call it before every frame;
// it decides only when the head stands on a cell (offsets 0) during play. It follows the
// shortest path to the item when the snake can survive eating it, and otherwise keeps its
// tail within reach; a snake that has found no safe way to the item for 400 steps takes the
// shortest path anyway. In developer mode the body is no obstacle.
inline void steer_greedily(core::Controller& g) {
  using namespace detail;
  const auto& head = g.character_database[1];
  if (g.game_count_down != 0 || g.game_over != 0 || head.offset_x != 0 || head.offset_y != 0)
    return;
  std::deque<Cell> body;
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i)
    body.push_back({static_cast<int>(g.character_database[i].cell_x),
                    static_cast<int>(g.character_database[i].cell_y)});
  if (!on_board(body.front())) return;
  Memory& m = memory();
  if (m.game != &g || m.length != g.tail_long || g.timer < m.timer) m = {&g, g.tail_long, 0, 0};
  m.timer = g.timer;
  const bool desperate = ++m.steps_since_growth > 400;
  const bool ignore_body = g.option_database.developer == 1;
  const Cell item{static_cast<int>(g.item_box.cell_x), static_cast<int>(g.item_box.cell_y)};
  const bool grows_now = body.front() == item;
  const Blocked fixed = fixed_obstacles(g);

  if (!grows_now) {
    const Blocked b = ignore_body ? fixed : with_body(fixed, body, 1);
    if (auto dirs = path(b, body.front(), item); dirs && !dirs->empty()) {
      std::deque<Cell> future = body;
      for (int d : *dirs) advance(future, d, false);
      if (legal(fixed, body, dirs->front(), false, ignore_body) &&
          (ignore_body || desperate || survives_growth(fixed, future))) {
        g.master_direction = dirs->front();
        return;
      }
    }
  }
  // No safe way to the item: a legal move that keeps the tail within reach, the closest to
  // the item and then the farthest from the tail; without one, the move with the most room.
  int best = -1;
  long best_score = -1;
  for (int d = 0; d < 4; ++d) {
    if (!legal(fixed, body, d, grows_now, ignore_body)) continue;
    std::deque<Cell> next = body;
    advance(next, d, grows_now);
    const Blocked b = with_body(fixed, next, 1);
    long score = reachable_area(b, next.front());
    if (tail_reachable(fixed, next)) {
      const auto to_item = path(b, next.front(), item);
      const auto to_tail = path(b, next.front(), next.back());
      score += 100000 + (to_item ? (100 - static_cast<long>(to_item->size())) * 1000 : 0) +
               static_cast<long>(to_tail ? to_tail->size() : 0) * 10;
    }
    if (score > best_score) {
      best_score = score;
      best = d;
    }
  }
  if (best >= 0) g.master_direction = best;
}

// Runs the reset (when one is due) and the countdown: afterwards the head has been placed
// and has taken its first step.
inline void skip_countdown(testing_support::Game& game) {
  if (game.g().r_flag == 1) game.frame();
  while (game.g().game_count_down != 0) game.frame();
}

// Plays the round to its end (the game paused on the end of the round), calling `after_frame`
// after every frame. Returns the number of frames run; stops after `max_frames`.
inline int play_round(testing_support::Game& game,
                      const std::function<void(core::Controller&)>& after_frame = {},
                      int max_frames = 100000) {
  core::Controller& g = game.g();
  for (int n = 1; n <= max_frames; ++n) {
    steer_greedily(g);
    game.frame();
    if (after_frame) after_frame(g);
    if (g.game_over == 1 && g.pause == 1) return n;
  }
  return max_frames;
}

}  // namespace round_greedy
