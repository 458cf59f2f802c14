// platform_window_test.cpp -- the window's frame clock, letterbox and default size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/frame_clock.h"
#include "platform/window_geometry.h"

using platform::FrameClock;
using platform::Letterbox;

namespace {
// Frames run over `seconds` of a display refreshing `hz` times a second.
int frames_over(double hz, double seconds) {
  FrameClock clock;
  int frames = 0;
  for (int tick = 0; tick < static_cast<int>(hz * seconds); ++tick) frames += clock.advance(1 / hz);
  return frames;
}

// What a run of vsyncs made of a clock: how many passes ran 0, 1, 2 frames (3 and 4 with
// the 2), the longest run of passes that ran none, and the frames in all.
struct Passes {
  int runs[3] = {};
  int longest_hold = 0;
  int frames = 0;
};

// `vsyncs` passes of a display whose period is `period_ms(k)` at vsync k, each pass measuring
// the time since the last one `jitter_ms` late or early at random (the same draw each run).
template <typename Period>
Passes passes_of(int vsyncs, Period period_ms, double jitter_ms) {
  FrameClock clock;
  std::mt19937 draw(7);
  Passes p;
  double vsync = 0, measured = 0;
  for (int k = 0, hold = 0; k < vsyncs; ++k) {
    vsync += period_ms(k);
    const double now = vsync + jitter_ms * (2.0 * draw() / draw.max() - 1);
    const int due = clock.advance((now - measured) / 1000);
    measured = now;
    ++p.runs[std::min(due, 2)];
    p.frames += due;
    hold = due == 0 ? hold + 1 : 0;
    p.longest_hold = std::max(p.longest_hold, hold);
  }
  return p;
}
}  // namespace

TEST(PlatformFrameClock, RunsSixtyFramesASecondAtAnyRefreshRate) {
  for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0, 1000.0}) {
    SCOPED_TRACE(hz);
    EXPECT_NEAR(frames_over(hz, 10), 600, 1);
  }
}

// A display's vsyncs, measured a little late or early each time, over a hundred seconds: one
// game frame for each where the display refreshes with the game, the one frame more or fewer
// a slightly faster or slower display must have and no other, and a fast display's holds
// spread evenly; never more or less game time than real time.
TEST(PlatformFrameClock, PacesTheGameByTheDisplaysVsyncs) {
  struct Case {
    const char* display;
    double hz, jitter_ms;
    int seconds;
    int held, ones, doubled;  // passes that run 0, 1, 2 frames, each within `slack`
    int slack, longest_hold;
  };
  const Case cases[] = {
      {"60 Hz", 60, 0.5, 100, 0, 6000, 0, 0, 0},
      {"60 Hz measured up to 2 ms off", 60, 2, 100, 0, 6000, 0, 0, 0},
      {"59.94 Hz: a frame doubled every 1000", 59.94, 0.5, 100, 0, 5988, 6, 1, 0},
      {"61 Hz: a frame held every 61", 61, 0.5, 100, 100, 6000, 0, 1, 1},
      {"30 Hz", 30, 0.5, 100, 0, 0, 3000, 0, 0},
      {"75 Hz", 75, 0, 100, 1500, 6000, 0, 1, 1},
      {"90 Hz", 90, 0, 100, 3000, 6000, 0, 1, 1},
      {"120 Hz: held and run by turns", 120, 0, 100, 6000, 6000, 0, 0, 1},
      {"144 Hz", 144, 0, 100, 8400, 6000, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const Passes p = passes_of(
        static_cast<int>(c.hz * c.seconds), [&](int) { return 1000 / c.hz; }, c.jitter_ms);
    EXPECT_NEAR(p.runs[0], c.held, c.slack);
    EXPECT_NEAR(p.runs[1], c.ones, c.slack);
    EXPECT_NEAR(p.runs[2], c.doubled, c.slack);
    EXPECT_EQ(p.longest_hold, c.longest_hold);
    EXPECT_NEAR(p.frames, 60 * c.seconds, 1);
  }
}

// A display whose rate wanders slowly between 59.8 and 60.2 Hz and back: each vsync is still
// one game frame near enough, but what each was longer or shorter must not add up into game
// time lost or gained: the clock holds or doubles a frame where the sum comes to a frame.
TEST(PlatformFrameClock, KeepsToTheRealClockWhileTheDisplaysRateWanders) {
  double real_ms = 0, drift_frames = 0;  // the time, and how far the vsyncs drift to and fro
  const auto wandering = [&](int k) {
    const double period = 1000 / (60 + 0.2 * std::sin(k / 2000.0));
    real_ms += period;
    drift_frames += std::abs(period * 60 / 1000 - 1);
    return period;
  };
  const Passes p = passes_of(60 * 600, wandering, 0.5);
  EXPECT_NEAR(p.frames, real_ms * 60 / 1000, 1);
  // One frame held or doubled for each frame of drift, not one for each late vsync.
  EXPECT_LE(p.runs[0] + p.runs[2], drift_frames + 2);
  EXPECT_EQ(p.longest_hold, 1);
}

// A window whose presents do not wait for a display (an X server without one): the loop
// sleeps until the clock's next frame and wakes up to a millisecond late; each frame takes
// `draw_ms` to draw. Sixty frames a second, one a pass, however long the drawing takes.
TEST(PlatformFrameClock, PacesALoopThatSleepsUntilTheNextFrame) {
  for (double draw_ms : {1.0, 3.0, 8.0, 14.0}) {
    SCOPED_TRACE(draw_ms);
    FrameClock clock;
    std::mt19937 draw(7);
    double now = 0, before = 0;
    int frames = 0;
    while (now < 10000) {
      const int due = clock.advance((now - before) / 1000);
      before = now;
      ASSERT_LE(due, 1);
      frames += due;
      now += due ? draw_ms : 1000 * clock.until_next_frame() + 1.0 * draw() / draw.max();
    }
    EXPECT_NEAR(frames, 600, 1);
  }
}

TEST(PlatformFrameClock, CatchesUpAShortStallButDropsALongOne) {
  FrameClock clock;
  EXPECT_EQ(clock.advance(3.5 / 60), 3);  // a slow frame: caught up
  EXPECT_EQ(clock.advance(0.5 / 60), 1);
  EXPECT_EQ(clock.advance(2.0 / 60), 2);  // a missed vsync: both frames run
  EXPECT_EQ(clock.advance(0.2), 1);       // 200 ms stalled: one frame, the rest dropped
  EXPECT_EQ(clock.advance(1.0 / 60), 1);  // and then the normal pace again
  EXPECT_EQ(clock.advance(2.0), 1);       // a dialog held for two seconds
  EXPECT_EQ(clock.advance(1.0 / 60), 1);
  EXPECT_LE(clock.advance(FrameClock::most_catch_up / 60.0), FrameClock::most_catch_up);
}

// Whole scales from 1 up keep every pixel square and crisp; below 360 x 640 the screen shrinks.
// An output up to three pixels short of a whole scale takes it and loses those pixels at the
// edges: a phone's canvas rounded to whole CSS pixels comes out 1079 wide on 1080 pixels.
TEST(PlatformLetterbox, FitsTheScreenAtAWholeScaleAndMapsTheBarsOutside) {
  struct Case {
    int w, h;
    double x, y, width, height;
  };
  const Case cases[] = {
      {360, 640, 0, 0, 360, 640},       {720, 1280, 0, 0, 720, 1280},
      {1000, 1280, 140, 0, 720, 1280},  {720, 2000, 0, 360, 720, 1280},
      {719, 1279, -1, -1, 720, 1280},   // a pixel short of scale 2: the edges cut
      {1079, 1919, -1, -1, 1080, 1920}, {1077, 2400, -2, 240, 1080, 1920},
      {1078, 1600, 179, 160, 720, 1280},  // the height decides
      {716, 1276, 178, 318, 360, 640},  // four pixels short: the scale below
      {357, 900, -2, 130, 360, 640},    // shy of the screen itself: cut, not shrunk
      {1920, 1080, 780, 220, 360, 640}, // a maximised window on a common display
      {3840, 2160, 1380, 120, 1080, 1920}, {1080, 1920, 0, 0, 1080, 1920},
      {356, 640, 0, 3, 356, 632.8888888888889},  // four short of the screen: shrunk
      {180, 640, 0, 160, 180, 320},     // smaller than the screen: shrunk, not cropped
      {300, 300, 65.0, 0, 168.75, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto l = Letterbox::fit(c.w, c.h);
    EXPECT_DOUBLE_EQ(l.x, c.x);
    EXPECT_DOUBLE_EQ(l.y, c.y);
    EXPECT_DOUBLE_EQ(l.width, c.width);
    EXPECT_DOUBLE_EQ(l.height, c.height);
    EXPECT_DOUBLE_EQ(l.logical_x(l.x + l.width / 2), 180);
    EXPECT_DOUBLE_EQ(l.logical_y(l.y + l.height), 640);
    EXPECT_DOUBLE_EQ(l.output_x(l.logical_x(17)), 17);
  }
  const auto l = Letterbox::fit(1000, 1280);
  EXPECT_DOUBLE_EQ(l.logical_x(0), -70);  // in the left bar, unclamped
  EXPECT_DOUBLE_EQ(l.logical_x(1000), 430);
}

// The window takes a whole scale while it fills at least 85 % of the largest scale that fits;
// short of that it fills the fit, drawn at the whole scale above and filtered down to it; a
// window smaller than the screen is filtered down from the screen at its own size.
TEST(PlatformLetterbox, TheWindowFillsTheDisplayBetweenWholeScales) {
  struct Case {
    int w, h;
    double x, y, width, height;
    int drawn_at;
  };
  const Case cases[] = {
      {1920, 1080, 656, 0, 607, 1080, 2},   // full screen on the commonest display: 1.6875
      {1920, 1050, 665, 0, 590, 1050, 2},   // maximised there, under a panel
      {1366, 768, 467, 0, 432, 768, 2},     // a laptop's full screen: 1.2
      {1366, 705, 503, 32, 360, 640, 0},    // maximised there: 1.10, and 1 is 91 % of it
      {2560, 1440, 920, 80, 720, 1280, 0},  // 2 is 89 % of 2.25
      {3840, 2160, 1380, 120, 1080, 1920, 0},
      {1600, 1400, 440, 60, 720, 1280, 0},
      {500, 900, 0, 6, 500, 888, 2},        // a window dragged larger
      {716, 1276, 0, 2, 716, 1272, 2},      // four pixels short of scale 2
      {504, 896, 0, 0, 504, 896, 2},        // the screen's shape: filled to the last column
      {1079, 1919, -1, -1, 1080, 1920, 0},  // within the slack of scale 3
      {360, 640, 0, 0, 360, 640, 0},
      {300, 300, 65, 0, 168.75, 300, 1},    // smaller than the screen: filtered down from it
      {315, 560, 0, 0, 315, 560, 1},        // the first window on a netbook
      {357, 900, -2, 130, 360, 640, 0},     // shy of the screen itself: cut, not shrunk
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto l = Letterbox::fit(c.w, c.h, platform::Scaling::sharp_between);
    EXPECT_DOUBLE_EQ(l.x, c.x);
    EXPECT_DOUBLE_EQ(l.y, c.y);
    EXPECT_DOUBLE_EQ(l.width, c.width);
    EXPECT_DOUBLE_EQ(l.height, c.height);
    EXPECT_EQ(l.drawn_at, c.drawn_at);
    if (c.drawn_at) {
      EXPECT_LT(l.width, 360.0 * c.drawn_at);  // filtered down, never up
    }
    // The pointer through the same box: its corners are the screen's.
    const auto p = platform::WindowPlacement::of(c.w, c.h, c.w, c.h, platform::Scaling::sharp_between);
    EXPECT_DOUBLE_EQ(p.screen_x(l.x), 0);
    EXPECT_DOUBLE_EQ(p.screen_y(l.y + l.height), 640);
    EXPECT_DOUBLE_EQ(p.screen_x(p.point_x(180)), 180);
  }
  // The page keeps whole scales, as its touch mapping does.
  EXPECT_EQ(Letterbox::fit(1920, 1080).drawn_at, 0);
  EXPECT_DOUBLE_EQ(Letterbox::fit(1920, 1080).height, 640);
}

// The pointer goes through the same placement as the picture, also where a window point is
// two pixels; a window with no size yet shows the screen unscaled.
TEST(PlatformLetterbox, PointerAndPictureShareOnePlacement) {
  struct Case {
    int points_w, points_h, pixels_w, pixels_h;
    double point_x, point_y;  // where the pointer must be ...
    double screen_x, screen_y;  // ... to touch here
  };
  const Case cases[] = {
      {360, 640, 360, 640, 90, 160, 90, 160},
      {720, 1280, 720, 1280, 180, 320, 90, 160},
      {720, 1280, 1440, 2560, 180, 320, 90, 160},  // high density: 2 pixels a point
      {1920, 1080, 1920, 1080, 870, 380, 90, 160},
      {1920, 1080, 3840, 2160, 825, 300, 90, 160},  // scale 3 in pixels, centred
      {0, 0, 0, 0, 90, 160, 90, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points_w) + "x" + std::to_string(c.points_h) + " in " +
                 std::to_string(c.pixels_w) + "x" + std::to_string(c.pixels_h));
    const auto p = platform::WindowPlacement::of(c.points_w, c.points_h, c.pixels_w, c.pixels_h);
    EXPECT_DOUBLE_EQ(p.screen_x(c.point_x), c.screen_x);
    EXPECT_DOUBLE_EQ(p.screen_y(c.point_y), c.screen_y);
    EXPECT_DOUBLE_EQ(p.point_x(c.screen_x), c.point_x);
    EXPECT_DOUBLE_EQ(p.point_y(c.screen_y), c.point_y);
  }
}

// The first window takes what a maximised one would, within the display's usable area less
// its title bar, and the picture fills it without a bar.
TEST(PlatformLetterbox, TheFirstWindowIsTheLargestThatFitsTheDisplay) {
  struct Case {
    int usable_width, usable_height;
    platform::WindowSize size;
  };
  const Case cases[] = {
      {1920, 1080, {585, 1040}},   // 1.625 fits: scale 1 would be a stamp a third of the height
      {1920, 1040, {558, 992}},    // under a panel
      {2560, 1440, {720, 1280}},   // 2 is 91 % of 2.1875
      {2560, 1400, {720, 1280}},   {3840, 2120, {1080, 1920}},
      {1600, 1200, {648, 1152}},
      {1366, 768, {360, 640}},     // 1 is 88 % of 1.1375
      {1280, 680, {360, 640}},     // 1280 x 720 with a task bar: exactly room for scale 1
      {1024, 600, {315, 560}},     // a netbook: shorter than the screen with its title bar
      {800, 600, {315, 560}},
      {640, 360, {180, 320}},      // a landscape phone-size display: half size
      {1080, 1920, {1053, 1872}},  // a display on its side: 2.9375, and 2 is 68 % of it
      {1080, 1880, {1035, 1840}},
      {300, 1000, {297, 528}},     // narrower than the screen
      {200, 300, {180, 320}},      // never below half size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.usable_width) + " x " + std::to_string(c.usable_height));
    const auto size = platform::first_window_size(c.usable_width, c.usable_height);
    EXPECT_EQ(size, c.size);
    const auto l = Letterbox::fit(size.width, size.height, platform::Scaling::sharp_between);
    EXPECT_DOUBLE_EQ(l.x, 0);
    EXPECT_DOUBLE_EQ(l.y, 0);
    EXPECT_NEAR(l.width, size.width, 1e-9);
    EXPECT_NEAR(l.height, size.height, 1e-9);
  }
}

// --scale K is kept where its window and title bar fit the display, else lowered to the
// largest first window that fits.
TEST(PlatformLetterbox, AnAskedScaleIsLoweredToTheLargestWindowThatFits) {
  struct Case {
    int scale, usable_width, usable_height;
    platform::WindowSize size;
  };
  const Case cases[] = {
      {2, 1600, 1400, {720, 1280}}, {3, 1600, 1400, {720, 1280}}, {16, 1600, 1400, {720, 1280}},
      {1, 1600, 1400, {360, 640}},
      {1, 1920, 1080, {360, 640}},    // smaller than the first window, as asked
      {2, 1920, 1080, {585, 1040}},   // too tall: the largest that fits, between the scales
      {3, 1080, 1960, {1080, 1920}},  // exactly wide enough, 40 pixels to spare for the title bar
      {3, 1079, 1960, {1071, 1904}},  {3, 1080, 1959, {1071, 1904}},
      {1, 800, 600, {315, 560}},  // even scale 1 too tall: shrunk, as the first window is
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::scaled_window_size(c.scale, c.usable_width, c.usable_height), c.size)
        << c.scale << " in " << c.usable_width << " x " << c.usable_height;
}
