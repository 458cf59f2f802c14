// record_round.cpp -- plays one live round with the greedy test driver and leaves what the
// game saves at its end (replay.txt and setting.ini) in a data directory: a long round for
// the viewer and the attract demo to show, and the recorded rounds of tests/regression/.
// Usage: record_round DIR LEVEL SEED
// A summary goes to stdout: how long the round ran, how it ended, how full its journals
// are, the rival's thefts and the bonus chances won and lost.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "round_greedy.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: record_round DIR LEVEL SEED\n";
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  testing_support::write_file(dir, "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
  testing_support::Game game(std::strtoull(argv[3], nullptr, 10), 1, dir);
  round_greedy::start_live_round(game, std::atof(argv[2]));
  int thefts = 0, bonus_won = 0, bonus_lost = 0;
  double length = 0, banner = 0;
  const int frames = round_greedy::play_round(game, [&](core::Controller& g) {
    if (g.tail_long < length) ++thefts;
    if (g.bonus_show_timer > banner) ++(g.bonus_get == 1 ? bonus_won : bonus_lost);
    length = g.tail_long;
    banner = g.bonus_show_timer;
  });
  const auto& g = game.g();
  const auto& c = g.replay_database.counts;
  std::cout << "frames=" << frames << " length=" << g.tail_long << " score=" << g.n_score
            << " cleared=" << g.game_clear << " directions=" << c.dir_count
            << " items=" << c.item_count << " hurdles=" << c.hurdle_count
            << " rival=" << c.rival_count << " thefts=" << thefts << " bonus_won=" << bonus_won
            << " bonus_lost=" << bonus_lost << "\n";
  return 0;
}
