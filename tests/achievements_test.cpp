// achievements_test.cpp -- the local achievements service and its store.
#include <nlohmann/json.hpp>

#include "game_fixture.h"

using testing_support::Game;

TEST(Achievements, PostsAreStoredAndLoggedUnderTheirIdentifiers) {
  Game game;
  auto& a = game.platform().achievements();
  EXPECT_FALSE(a.is_signed_in());
  a.sign_in();
  EXPECT_TRUE(a.is_signed_in());
  a.post_achievement("ach_main_menu", 100);
  a.post_score("board_high_score", 300);
  a.post_score("board_high_score", 120);  // a lower score does not replace the best
  // Read from disk while the game object is still alive, so the posts must have reached the file
  // by now without any shutdown step.
  const auto store =
      nlohmann::json::parse(testing_support::read_file(game.data_dir(), "achievements.json"));
  EXPECT_EQ(store["achievements"]["ach_main_menu"], 100);
  EXPECT_EQ(store["scores"]["board_high_score"], 300);
  const auto posts = game.events("achievement");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["id"], "ach_main_menu");
  // Both score posts are logged, even the 120 that left the stored best at 300.
  EXPECT_EQ(game.events("score").size(), 2u);

  platform::ServiceWords words;
  words.board = "board_high_score";
  words.score = [](long long score) { return std::to_string(score); };
  a.show_leaderboard(words);
  const auto boxes = game.events("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0]["text"].get<std::string>().find("300"), std::string::npos);
}

// The stored text breaks off inside an array, so it does not parse as JSON. One post, made here
// without signing in, must still leave a file that parses and holds it; `parse` throws on a
// leftover fragment, which would fail the test.
TEST(Achievements, ADamagedStoreIsStartedAfreshNotACrash) {
  Game game;
  testing_support::write_file(game.data_dir(), "achievements.json", "{\"achievements\": [1,");
  game.platform().achievements().post_achievement("ach_clear", 100);
  const auto store =
      nlohmann::json::parse(testing_support::read_file(game.data_dir(), "achievements.json"));
  EXPECT_EQ(store["achievements"]["ach_clear"], 100);
}
