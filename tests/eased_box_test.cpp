// eased_box_test.cpp -- easing exactness, the inclusive hit test and the edge fade.
#include "core/eased_box.h"

#include "game_fixture.h"
#include "recording_renderer.h"

using core::EasedBox;

// Each step adds a fixed share of the remaining gap, so a box nears its target by ever smaller
// moves, and a field already at its target has a gap of zero and must stay bit for bit the same.
TEST(EasedBox, MovesAShareOfTheRemainingWayAndNeverDriftsOnceAtRest) {
  EasedBox b;
  b.x = 360;
  b.target_x = 0;
  b.y = b.target_y = 110;
  b.width = b.target_width = 128;
  b.target_alpha = 1;
  // With 10 as the divisor, x covers 360 / 10 = 36 and lands on 324, while alpha rises from 0 to
  // 0.1.
  core::ease_box(b, 10);
  EXPECT_EQ(b.x, 324);
  EXPECT_EQ(b.alpha, 0.1);
  EXPECT_EQ(b.y, 110);
  EXPECT_EQ(b.width, 128);
  // Starts at 1 because the step above already counts; 360 * 0.9^n first drops below 1 at n = 56.
  int frames = 1;
  while (b.x >= 1) {
    core::ease_box(b, 10);
    ++frames;
  }
  EXPECT_EQ(frames, 56);  // a 360-pixel slide is within a pixel after 56 frames

  EasedBox rest;
  rest.x = rest.target_x = 0.1;
  for (int i = 0; i < 100; ++i) core::ease_box(rest, 10);
  EXPECT_EQ(rest.x, 0.1);
}

TEST(EasedBox, BoxesFromOppositeSidesAreMirrorImagesInEveryFrame) {
  // Row 0 stays out of the eased range; 1 and 2 cover both moving rows. The exact comparison holds
  // only if rounding is the same for either sign.
  std::array<core::BoxRow<12>, 3> table{};
  table[1].x = -360;
  table[2].x = 360;
  for (int frame = 0; frame < 200; ++frame) {
    core::ease_boxes(table, 1, 2, 10);
    ASSERT_EQ(table[1].x, -table[2].x) << "frame " << frame;
  }
}

TEST(EasedBox, ConsoleRowsEaseAllTenFieldsAndAreHitOnTheirButton) {
  core::ConsoleRow r;
  r.panel_x = 370;
  r.target_panel_x = 10;
  r.button_x = 620;
  r.target_button_x = 260;
  r.target_button_alpha = 0.5;
  r.button_y = r.target_button_y = 20;
  r.button_width = r.target_button_width = 80;
  r.button_height = r.target_button_height = 40;
  // Divisor 5 takes a fifth of each gap: both x fields move 360 / 5 = 72, to 298 and 548, and
  // alpha gains 0.5 / 5 = 0.1.
  core::ease_box(r, 5);
  EXPECT_EQ(r.panel_x, 298);
  EXPECT_EQ(r.button_x, 548);
  EXPECT_EQ(r.button_alpha, 0.1);
  EXPECT_TRUE(core::box_contains(r, 548, 20));
  EXPECT_FALSE(core::box_contains(r, 298, 20));  // the panel is not the button
}

TEST(EasedBox, HitTestIsInclusiveOnAllFourEdges) {
  EasedBox b;
  b.x = 10;
  b.y = 20;
  b.width = 100;
  b.height = 50;
  struct Case {
    double px, py;
    bool hit;
  };
  // The box spans x 10 to 110 and y 20 to 70, so its two opposite corners count as hits.
  for (const Case& c : {Case{10, 20, true}, Case{110, 70, true}, Case{60, 45, true},
                        Case{9.99, 45, false}, Case{111, 45, false}, Case{60, 19, false},
                        Case{60, 71, false}}) {
    EXPECT_EQ(core::box_contains(b, c.px, c.py), c.hit) << c.px << "," << c.py;
  }
}

TEST(EdgeFade, DrawsTwoMirroredBandsFadingInward) {
  testing_support::Game game;
  auto& rec = testing_support::record_drawing(game.platform());
  game.start();
  game.g().gradation = 0;
  core::draw_edge_fade(game.g());
  EXPECT_TRUE(rec.calls.empty());

  game.g().gradation = 40;
  core::draw_edge_fade(game.g());
  const auto lines = rec.of("sprite");
  // Forty rows per band, recorded in pairs: pair i is at y = i and y = 639 - i with alpha 1 - (i +
  // 1) / 40, giving 0.975 for the outermost pair and 0 for the innermost.
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[0].y, 0);
  EXPECT_EQ(lines[1].y, 639);
  EXPECT_DOUBLE_EQ(lines[0].alpha, 0.975);
  EXPECT_EQ(lines[78].y, 39);
  EXPECT_EQ(lines[79].y, 600);
  EXPECT_EQ(lines[78].alpha, 0);
  EXPECT_EQ(lines[0].a, 360);  // stretched across the screen, one pixel high
  EXPECT_EQ(lines[0].b, 1);
}
