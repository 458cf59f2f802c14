// round_steering_test.cpp -- swipes, joystick angles at their boundaries, arrow-key priority,
// and the modes and settings in which touches steer nothing.
#include <string>
#include <vector>

#include "round/steering.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

// Fixture for tests that put scripted touches and keys into a live round and read back
// master_direction, where 0 is down, 1 left, 2 right and 3 up. Each test starts after one frame of
// the round, facing down.
class RoundSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    round_greedy::start_live_round(game, 1);
    game.frame();
    g().master_direction = 0;
  }
  core::Controller& g() { return game.g(); }
  // The press gets a frame of its own; the next frame moves and releases at the end point, so the
  // release is measured against a press that is already stored.
  void swipe(double x1, double y1, double x2, double y2) {
    game.frame([&](platform::ScriptedInput& in) { in.press(x1, y1); });
    game.frame([&](platform::ScriptedInput& in) {
      in.move(x2, y2);
      in.release(x2, y2);
    });
  }
  void hold(double x, double y) {
    game.frame([&](platform::ScriptedInput& in) { in.press(x, y); });
  }
  Game game;
};

}  // namespace

TEST_F(RoundSteering, ASwipeSteersByItsLongerLegAndAStillTapSteersUp) {
  struct Case {
    double dx, dy, direction;
    const char* log;
  };
  // Equal legs count as vertical: (30, 30) goes down, while one more pixel across, (31, 30), goes
  // right. A vertical leg of 0 counts as up, which is why a still tap steers up.
  const Case cases[] = {{0, 0, 3, "m_up"},      {30, 30, 0, "m_down"}, {31, 30, 2, "m_right"},
                        {-30, -30, 3, "m_up"},  {-50, 10, 1, "m_left"}, {0, -1, 3, "m_up"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // -1 is no direction, so a case that steers nothing fails instead of passing on the result of
    // the case before.
    g().master_direction = -1;
    swipe(100, 200, 100 + c.dx, 200 + c.dy);
    EXPECT_EQ(g().master_direction, c.direction);
    EXPECT_EQ(g().log[12], c.log);
  }
}

TEST_F(RoundSteering, TheJoystickFollowsTheTouchsAngleAroundItsCentre) {
  g().option_database.steering = 2;
  struct Case {
    double x, y, direction;
  };
  // The first four points lie on the diagonals around the centre (180, 480), at 45, 135, 225 and
  // 315 degrees. Each diagonal belongs to the quarter it closes counterclockwise: 45 is still
  // right, 135 still up. The centre itself steers right, and so does (300, 481), just below the
  // horizontal.
  const Case cases[] = {{181, 479, 2}, {179, 479, 3}, {179, 481, 1}, {181, 481, 0}, {180, 400, 3},
                        {100, 480, 1}, {180, 560, 0}, {180, 480, 2}, {300, 481, 2}, {180, 164, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    g().master_direction = -1;
    hold(c.x, c.y);
    EXPECT_EQ(g().master_direction, c.direction);
  }
  EXPECT_DOUBLE_EQ(play::joystick_angle(181, 479), 45);
  EXPECT_DOUBLE_EQ(play::joystick_angle(179, 481), 225);
}

TEST_F(RoundSteering, OfSeveralArrowKeysTheLastInOrderWinsAndKeysBeatTouches) {
  struct Case {
    std::vector<int> keys;
    double direction;
  };
  // The order is fixed as down, left, right, up and does not follow the order of pressing: in the
  // last case up is pressed first and still wins.
  const Case cases[] = {{{platform::key_down}, 0},
                        {{platform::key_down, platform::key_left}, 1},
                        {{platform::key_left, platform::key_right}, 2},
                        {{platform::key_up, platform::key_right, platform::key_down}, 3}};
  for (const Case& c : cases) {
    g().master_direction = -1;
    game.frame([&](platform::ScriptedInput& in) {
      for (int k : c.keys) in.key_down(k);
    });
    game.frame([&](platform::ScriptedInput& in) {
      for (int k : c.keys) in.key_up(k);
    });
    EXPECT_EQ(g().master_direction, c.direction);
  }
  g().option_database.steering = 2;
  // Both inputs fall in the same frame. The touch alone would give 3, so 1 and the "k_left" line
  // show that the key decided.
  game.frame([](platform::ScriptedInput& in) {
    in.press(180, 400);  // up on the joystick
    in.key_down(platform::key_left);
  });
  EXPECT_EQ(g().master_direction, 1);
  EXPECT_EQ(g().log[12], "k_left");
}

TEST_F(RoundSteering, PlaybackIgnoresInputAndAnUnknownModeLeavesOnlyTheKeys) {
  for (double background : {0, 1}) {
    g().background_process = background;
    g().replay = 1;
    g().master_direction = 0;
    // In a live round this swipe would give 2 and the up key below would give 3; staying at 0
    // shows that both were ignored.
    swipe(100, 200, 300, 200);
    game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_up); });
    EXPECT_EQ(g().master_direction, 0);
  }
  // Playback has to be off here, or it would hide what steering mode 3 does with the swipe.
  g().background_process = g().replay = 0;
  g().option_database.steering = 3;
  g().master_direction = 0;
  swipe(100, 200, 300, 200);
  EXPECT_EQ(g().master_direction, 0);
  game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_right); });
  EXPECT_EQ(g().master_direction, 2);
}

TEST_F(RoundSteering, APressStoredBeforeTheRoundMeasuresTheFirstRelease) {
  // The frame below releases without a press of its own, so these stored coordinates are the start
  // of the swipe: legs of 300 and 100, the longer one to the right.
  g().save_pressed_x = 0;
  g().save_pressed_y = 0;
  game.frame([](platform::ScriptedInput& in) {
    in.move(300, 100);
    in.release(300, 100);
  });
  EXPECT_EQ(g().master_direction, 2);  // 300 right of the stored press at (0, 0)
}
