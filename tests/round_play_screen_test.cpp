// round_play_screen_test.cpp -- what the play screen draws and in which order, the direction
// marker, umbrel mode, the hints per mode, and the snow's 241-frame cycle.
#include <memory>
#include <string>
#include <vector>

#include "round_greedy.h"

using platform::Colour;
using platform::Sprite;
using testing_support::Game;

namespace {

// Remembers every drawing call: a sprite with its frame, or a text.
class RecordingRenderer : public platform::Renderer {
 public:
  // One shape for sprites and texts, so that both stand in a single ordered list. A text has frame
  // 0 and alpha 1 here whatever was set, because the text alpha is not recorded.
  struct Call {
    std::string what;  // a sprite's name, or "text"
    int frame = 0;
    double x = 0, y = 0;
    Colour blend;
    double alpha = 1;
    std::string text;
  };
  // The position in this list is the drawing order, so a smaller index means a lower layer.
  std::vector<Call> calls;

  void set_view(double, double, double, double, double) override {}
  // Scale and rotation are dropped; the tests look at what is drawn, where, and with which colour
  // and opacity.
  void draw_sprite(Sprite s, int frame, double x, double y, double, double, double, Colour blend,
                   double alpha) override {
    calls.push_back({std::string(platform::sprite_name(s)), frame, x, y, blend, alpha, ""});
  }
  // The source rectangle is dropped, and x and y are the place on the screen.
  void draw_sprite_part(Sprite s, int frame, double, double, double, double, double x, double y,
                        Colour blend, double alpha) override {
    calls.push_back({std::string(platform::sprite_name(s)), frame, x, y, blend, alpha, ""});
  }
  // Of the four corner colours the first is kept as the blend.
  void draw_sprite_general(Sprite s, int frame, double, double, double, double, double x, double y,
                           double, double, double, Colour c1, Colour, Colour, Colour,
                           double alpha) override {
    calls.push_back({std::string(platform::sprite_name(s)), frame, x, y, c1, alpha, ""});
  }
  // Filled rectangles leave no record, so a test cannot see them.
  void fill_rect(double, double, double, double, Colour) override {}
  void set_colour(Colour c) override { colour_ = c; }
  Colour colour() const override { return colour_; }
  void set_text_align(int, int) override {}
  void set_text_alpha(double) override {}
  void set_text_size(int) override {}
  void draw_text(double x, double y, std::string_view utf8) override {
    calls.push_back({"text", 0, x, y, colour_, 1, std::string(utf8)});
  }
  // Every sprite measures 1 by 1 with one frame, so a position the code derives from a sprite's
  // size differs from the one with real artwork.
  int sprite_width(Sprite) const override { return 1; }
  int sprite_height(Sprite) const override { return 1; }
  int sprite_frames(Sprite) const override { return 1; }

  // Index of the first call matching, or -1.
  int find(const std::string& what, int frame = -1, const std::string& text = "") const {
    // A negative frame matches any frame, and the text is matched as a substring. The first match
    // is returned, so for a sprite drawn many times this is its lowest call.
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].what == what && (frame < 0 || calls[i].frame == frame) &&
          (text.empty() || calls[i].text.find(text) != std::string::npos))
        return static_cast<int>(i);
    return -1;
  }

 private:
  // Kept between calls because a text takes the colour that was set before it.
  Colour colour_ = platform::white;
};

class RoundPlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<RecordingRenderer>();
    // The platform takes ownership of the renderer in the next line, so rec is a borrowed pointer
    // that must not be deleted here.
    rec = r.get();
    game.platform().set_renderer(std::move(r));
    round_greedy::start_live_round(game, 4);
  }
  core::Controller& g() { return game.g(); }
  void frame() {
    // Clearing first leaves the calls of one frame in the list, which the order checks depend on.
    rec->calls.clear();
    game.frame();
  }
  RecordingRenderer* rec = nullptr;
  Game game;
};

}  // namespace

TEST_F(RoundPlayScreen, TheCountdownShowsOnlyTheTailLineTheNumberSnowAndMeter) {
  g().option_database.winter = 1;
  frame();
  EXPECT_GE(rec->find("text", -1, "꼬리 길이 : 1/60"), 0);
  // Frames count from 0, so frame 2 shows the number three.
  EXPECT_GE(rec->find("count_down", 2), 0);
  EXPECT_GE(rec->find("snow"), 0);
  EXPECT_GE(rec->find("text", -1, "메모리 사용량"), 0);
  for (const char* hidden : {"skin_sheet", "item_sheet", "score_font", "now_score"})
    EXPECT_EQ(rec->find(hidden), -1) << hidden;
  EXPECT_EQ(rec->find("pixel", 2), -1);  // no direction marker
  EXPECT_EQ(rec->find("text", -1, "스와이프!!"), -1);
  // The last countdown frame has counted to 0 and shows no number; the darkness of level 4
  // pulses all the while but is not drawn.
  while (g().start_timer > 0) frame();
  EXPECT_EQ(rec->find("count_down"), -1);
  EXPECT_GT(g().difficulty_alpha, 0);
  // The opacity is already above zero, so its absence comes from the countdown and not from a
  // transparent darkness.
  EXPECT_EQ(rec->find("pixel", 0), -1);
}

TEST_F(RoundPlayScreen, LayersAreDrawnFromTheBoardUpToTheMemoryMeter) {
  round_greedy::skip_countdown(game);
  // The settings from here on bring every layer into one frame: a hurdle, the invincibility, a
  // full collection, the darkness, the snow, the pause menu and the clear banner.
  g().option_database.winter = 1;
  g().hurdle_database.hurdle_num = 1;
  g().hurdle_database.rows[1] = {3, 3, 1};
  g().power_overwhelming_timer = 180;
  g().item_collect_box.held_count = 5;
  g().difficulty_alpha = 0.5;
  g().pause = 1;
  g().game_clear = 1;
  frame();
  const std::vector<int> order = {
      rec->find("board"),
      rec->find("hurdle_sheet", 1), rec->find("pixel", 2),       rec->find("item_sheet"),
      rec->find("skin_sheet"),      rec->find("pixel", 1),       rec->find("now_score"),
      rec->find("score_font"),      rec->find("text", -1, "스와이프!!"),
      rec->find("text", -1, "꼬리 길이"), rec->find("snow"),       rec->find("pause_game", 0),
      rec->find("stage_clear"),     rec->find("text", -1, "메모리 사용량")};
  // A missing layer gives -1, which would pass as lower than the next one, so presence is checked
  // before order.
  for (std::size_t i = 0; i < order.size(); ++i) ASSERT_GE(order[i], 0) << i;
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
  // The board is the play screen's bottom layer: only the night sky lies under it.
  for (int i = 0; i < order[0]; ++i) EXPECT_EQ(rec->calls[i].what, "backdrop") << i;
  EXPECT_EQ(rec->calls[order[0]].x, 12);
  EXPECT_EQ(rec->calls[order[0]].y, 12);
  // The darkness lies over the snake and under the score rows.
  int darkness = -1, dimming = -1;
  // The darkness and the pause dimming draw the same sprite frame and are told apart by opacity
  // alone: 0.3 lies between their two values in this frame.
  for (std::size_t i = 0; i < rec->calls.size(); ++i)
    if (rec->calls[i].what == "pixel" && rec->calls[i].frame == 0)
      (rec->calls[i].alpha > 0.3 ? darkness : dimming) = static_cast<int>(i);  // 0.51 and 0.1
  EXPECT_GT(darkness, rec->find("skin_sheet"));
  EXPECT_LT(darkness, rec->find("now_score"));
  EXPECT_GT(dimming, rec->find("snow"));
  EXPECT_LT(dimming, rec->find("pause_game"));
}

TEST_F(RoundPlayScreen, TheMarkerSitsOneCellAheadEvenAboveTheBoard) {
  round_greedy::skip_countdown(game);
  auto& head = g().character_database[1];
  head.cell_x = 5;
  // The head is in the top row, so one cell ahead is row 0, above the board.
  head.cell_y = 1;
  head.offset_x = 0;
  head.offset_y = 7;
  g().pause = 1;  // nothing moves while the frame is drawn
  g().master_direction = 3;
  frame();
  const auto& marker = rec->calls[rec->find("pixel", 2)];
  EXPECT_EQ(marker.x, 148);
  // -12 for row 0 plus the head's offset of 7 within its step gives -5: the marker glides with the
  // head and is not held at the board's edge.
  EXPECT_EQ(marker.y, -12 + 7);
  EXPECT_EQ(marker.alpha, 0.5);
}

TEST_F(RoundPlayScreen, UmbrelModeBlackensOnlyTheSnake) {
  round_greedy::skip_countdown(game);
  g().option_database.umbrel = 1;
  frame();
  EXPECT_EQ(rec->calls[rec->find("skin_sheet")].blend, platform::black);
  // White leaves the item's own colours as they are.
  EXPECT_EQ(rec->calls[rec->find("item_sheet")].blend, platform::white);
}

TEST_F(RoundPlayScreen, HintsShowInLivePlayEvenPausedAndNeverInPlayback) {
  round_greedy::skip_countdown(game);
  g().pause = 1;
  frame();
  EXPECT_GE(rec->find("text", -1, "스와이프!!"), 0);
  // This way of steering replaces the swipe hint with one label for each direction.
  g().option_database.steering = 2;
  frame();
  for (const char* label : {"왼족", "오른쪽", "위", "아래"}) EXPECT_GE(rec->find("text", -1, label), 0);
  // The pause is lifted together with the switch to playback, so the last check sees a running
  // replay.
  g().pause = 0;
  g().replay = 1;
  frame();
  EXPECT_EQ(rec->find("text", -1, "왼족"), -1);
}

TEST_F(RoundPlayScreen, SnowLayersDriftFor240FramesThenSpendOneAtTheirStart) {
  game.frame();  // the reset frame moves the layers once
  // 239 more frames make 240 moves with the one above.
  for (int n = 2; n <= 240; ++n) game.frame();
  // A reference to the live rows, so the checks after later frames see the new positions.
  const auto& snow = g().snow_database;
  // 240 moves of -2. The vertical way is 640 in 240 moves, which is no exact binary fraction, so y
  // is compared with a tolerance.
  EXPECT_EQ(snow[1].x, -480);
  EXPECT_DOUBLE_EQ(snow[1].y, 0);
  // The four layers form a two by two tiling, 480 apart across and 640 apart down, and must keep
  // these distances as they drift.
  EXPECT_EQ(snow[2].x, snow[1].x + 480);
  EXPECT_DOUBLE_EQ(snow[3].y, snow[1].y + 640);
  EXPECT_DOUBLE_EQ(snow[4].y, snow[1].y + 640);
  g().pause = 1;  // the snow and the darkness keep moving while paused
  const double alpha = g().difficulty_alpha;
  game.frame();
  EXPECT_NE(g().difficulty_alpha, alpha);
  // Frame 241 puts the layers back at their start without moving them, and the frame after it
  // makes the first move again.
  EXPECT_EQ(snow[1].x, 0);
  EXPECT_EQ(snow[1].y, -640);
  EXPECT_EQ(snow[4].x, 480);
  EXPECT_EQ(snow[4].y, 0);
  game.frame();
  EXPECT_EQ(snow[1].x, -2);
}
