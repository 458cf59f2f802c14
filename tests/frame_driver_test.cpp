// frame_driver_test.cpp -- start-up, the prologue and the footer.
#include "game_fixture.h"

#include "core/settings.h"

using testing_support::Game;

TEST(StartUp, AdvancesTheLaunchCounterAndShowsBuild1077) {
  Game game;
  game.start();
  EXPECT_EQ(game.g().build, 1077);
  EXPECT_NE(testing_support::read_file(game.data_dir(), "setting.ini").find("build = 1"),
            std::string::npos);
  core::Controller second(game.platform());
  second.start_up();
  EXPECT_EQ(core::settings::read_number(second, "setting.ini", "system", "build", 0), 2);
}
