// record_round.cpp -- plays one live round with the greedy test driver and leaves its journal
// as replay.txt in a data directory, so that the viewer and the attract demo have a long
// round to show. Usage: record_round DIR LEVEL SEED
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "../../tests/round_greedy.h"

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
  const int frames = round_greedy::play_round(game);
  std::cout << "frames=" << frames << " length=" << game.g().tail_long << "\n";
  return 0;
}
