// replay_viewer_test.cpp -- the replay viewer's button, clock and progress bar, and the
// memory meter the play screen shows in every mode.
#include "replay/journal.h"

#include "core/screen_blocks.h"
#include "game_fixture.h"
#include "recording_renderer.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;
using testing_support::RecordingRenderer;

namespace {

// Positions are compared exactly, so a text drawn even one pixel away is not found and the
// callers' size checks fail.
std::vector<testing_support::DrawCall> texts_at(const RecordingRenderer& r, double x, double y) {
  std::vector<testing_support::DrawCall> out;
  for (const auto& c : r.of("text"))
    if (c.x == x && c.y == y) out.push_back(c);
  return out;
}

// The viewer alone (no round under it), opened as the main menu opens it.
struct ViewerGame {
  Game game;
  // Bound to the recorder installed in `game`'s platform. Members are initialised in declaration
  // order, so this must stay below `game`.
  RecordingRenderer& drawn = testing_support::record_drawing(game.platform());
  ViewerGame() {
    game.start();
    auto& g = game.g();
    // Every screen is switched off first, then the viewer alone on; the other way round the fill
    // would wipe the viewer's flag too. Setting m_flag requests the opening, which the first frame
    // carries out and answers by putting it back to 0.
    g.menu.fill(0);
    screen_flag(g, Screen::replay_viewer) = 1;
    g.m_flag = 1;
    g.language_tmp = 1;
    g.option_database.sound = 1;
  }
  core::Controller& g() { return game.g(); }
  template <class Script>
  void frame(Script&& s) {
    // Emptied before each frame, so `drawn` holds the calls of the latest frame alone and counts
    // in the tests don't add up over frames.
    drawn.calls.clear();
    game.frame(s);
  }
  void frame() {
    frame([](platform::ScriptedInput&) {});
  }
};

}  // namespace

// The cases sit on both sides of each limit: 899 has no warning, 900 and 998 have the plain one,
// and 999 replaces it with the overflow text. Both languages share the same limits.
TEST(ReplayMeter, ShowsTheCountWarnsFrom900AndOverflowsAt999) {
  struct Case {
    double count, language;
    const char* line;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {899, 1, "메모리 사용량 : 899 / 999", nullptr},
      {900, 1, "메모리 사용량 : 900 / 999", "경고"},
      {998, 2, "メモリ : 998 / 999", "警告"},
      {999, 1, "메모리 사용량 : 999 / 999", "메모리 오버플로우 에러"},
      {999, 2, "メモリ : 999 / 999", "流量オーバーエラー"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.count);
    Game game;
    auto& drawn = testing_support::record_drawing(game.platform());
    game.start();
    auto& g = game.g();
    g.language_tmp = k.language;
    g.replay_database.counts.dir_count = k.count;
    replay::draw_memory_meter(g);
    const auto line = texts_at(drawn, 0, 580);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text, k.line);
    EXPECT_EQ(line[0].blend, platform::white);
    const auto warning = texts_at(drawn, 0, 560);
    ASSERT_EQ(warning.size(), k.warning ? 1u : 0u);
    if (k.warning) {
      EXPECT_EQ(warning[0].text, k.warning);
      EXPECT_EQ(warning[0].blend, platform::red);
    }
    // The red of the warning must not leak into whatever is drawn next.
    EXPECT_EQ(g.draw().colour(), platform::white);
  }
}

TEST(ReplayViewer, OpensTheRoundInItsModeWithTheButtonPlaying) {
  ViewerGame v;
  v.frame();
  auto& g = v.g();
  EXPECT_EQ(g.m_flag, 0);
  EXPECT_EQ(screen_flag(g, Screen::play), 1);
  EXPECT_EQ(g.r_flag, 1);
  // The attract demo also runs with replay at 1, but with background_process at 1; the 0 here
  // marks the viewer's round.
  EXPECT_EQ(g.background_process, 0);
  EXPECT_EQ(g.replay, 1);
  const auto& b = g.show_replay_box;
  EXPECT_EQ((std::array{b.x, b.y, b.width, b.height, b.alpha, b.state}),
            (std::array<double, 6>{158, 500, 44, 48, 1, 1}));
  EXPECT_EQ(g.pause, 0);
}

TEST(ReplayViewer, APressOnTheButtonTogglesOnceAndThePauseFollowsEveryFrame) {
  ViewerGame v;
  v.frame();
  auto& g = v.g();
  auto press = [](double x, double y) { return [=](platform::ScriptedInput& in) { in.press(x, y); }; };
  // A press position and the button state expected after it. The box spans x 158 to 202 (158 + 44)
  // and y 500 to 548 (500 + 48), so both corners toggle, while 203 and 499 lie just outside and
  // leave the state at 1. The last step ends paused, which the check after the loop relies on.
  struct Step {
    double x, y, state;
  };
  // Edges inclusive; one press toggles once.
  for (const Step& s : {Step{202, 548, 0}, Step{158, 500, 1}, Step{203, 520, 1}, Step{180, 499, 1},
                        Step{180, 520, 0}}) {
    v.frame(press(s.x, s.y));
    EXPECT_EQ(g.show_replay_box.state, s.state) << s.x << "," << s.y;
    EXPECT_EQ(g.pause, s.state == 1 ? 0 : 1);
    v.frame([&](platform::ScriptedInput& in) { in.release(s.x, s.y); });  // a release does nothing
  }
  g.pause = 0;  // whatever the round sets, the button decides
  v.frame();
  EXPECT_EQ(g.pause, 1);
  const auto button = v.drawn.of("part");
  ASSERT_EQ(button.size(), 1u);
  EXPECT_EQ(button[0].sprite, platform::Sprite::loading);
  EXPECT_EQ(button[0].frame, 0);  // paused
}

TEST(ReplayViewer, TheBackKeyReturnsToTheMainMenu) {
  ViewerGame v;
  v.frame();
  auto& g = v.g();
  // Cleared so that the sound found below can only come from the frame of the key press.
  v.game.clear_events();
  v.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
  EXPECT_EQ(screen_flag(g, Screen::replay_viewer), 0);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 1);
  EXPECT_EQ(g.m_flag, 1);
  EXPECT_TRUE(v.game.sound_played("cancel_bgm"));
}

TEST(ReplayViewer, DrawsPanelButtonClockBarFadeAndHint) {
  ViewerGame v;
  v.frame();
  auto& g = v.g();
  screen_flag(g, Screen::play) = 0;  // the viewer's own drawing, without the round
  g.gradation = 40;
  g.replay_database.counts.dir_count = 999;
  g.replay_database.counts.dir_cursor = 100;
  // Unlike dir_count on purpose of telling them apart: the bar divides by max_counter, 100 / 1000
  // of the 320 wide track giving 32, while the clock's total follows dir_count.
  g.max_counter = 1000;
  v.frame();

  const auto clock = texts_at(v.drawn, 20, 457);
  ASSERT_EQ(clock.size(), 1u);
  // 999 steps make 532 seconds and 100 steps make 53, a little over half a second a step with the
  // fraction dropped.
  EXPECT_EQ(clock[0].text, "0:53/8:52");
  EXPECT_EQ(clock[0].blend, platform::white);
  EXPECT_TRUE(v.drawn.has_text("메인메뉴로 가려면 뒤로 가기 버튼을 눌러주세요"));

  const auto sprites = v.drawn.of("sprite");
  // Returns the first match, or null when nothing matches, hence the ASSERT before each use. The
  // pointer refers into the local `sprites`, so it outlives the recorder's next clearing.
  auto find = [&](platform::Sprite s, int frame) -> const testing_support::DrawCall* {
    for (const auto& c : sprites)
      if (c.sprite == s && c.frame == frame) return &c;
    return nullptr;
  };
  const auto* panel = find(platform::Sprite::panel_pixel, 0);
  ASSERT_TRUE(panel);
  EXPECT_EQ((std::array{panel->x, panel->y, panel->a, panel->b, panel->alpha}),
            (std::array<double, 5>{10, 440, 340, 150, 0.6}));
  const auto* track = find(platform::Sprite::pixel, 1);
  ASSERT_TRUE(track);
  EXPECT_EQ((std::array{track->x, track->y, track->a, track->b}), (std::array<double, 4>{20, 450, 320, 5}));
  const auto* fill = find(platform::Sprite::pixel, 2);
  ASSERT_TRUE(fill);
  EXPECT_DOUBLE_EQ(fill->a, 32);
  EXPECT_EQ(v.drawn.of("part")[0].frame, 1);  // playing
  int fade_lines = 0;
  for (const auto& c : sprites)
    if (c.sprite == platform::Sprite::pixel && c.frame == 0 && c.a == 360 && c.b == 1) ++fade_lines;
  EXPECT_EQ(fade_lines, 80);

  // Minutes and seconds without leading zeros; an empty journal leaves the bar empty.
  g.replay_database.counts = {};
  g.replay_database.counts.dir_count = 5;
  g.max_counter = 0;
  g.language_tmp = 2;
  v.frame();
  EXPECT_EQ(texts_at(v.drawn, 20, 457)[0].text, "0:0/0:2");
  for (const auto& c : v.drawn.of("sprite"))
    if (c.sprite == platform::Sprite::pixel && c.frame == 2) {
      // Zero steps out of a length of zero must give width 0; a NaN from 0 / 0 would fail here as
      // well. Drawing no fill at all also passes.
      EXPECT_EQ(c.a, 0);
    }
  EXPECT_TRUE(v.drawn.has_text("プレスバックキー（メインメニューへ）"));
}
