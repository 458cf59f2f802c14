// platform.h -- everything the game needs from the machine: drawing, sound, input, files,
// random numbers, the calendar, dialogs, the achievements service and the application's life.
// The game sees only this interface; the SDL window and the headless runner implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Every sprite of the art catalogue. The generator writes one PNG sheet per sprite and
// describes its frames in assets/manifest.json under exactly these names.
// clang-format off
#define PLATFORM_SPRITES(X)                                                                     \
  X(tutor_sprite) X(pixel) X(spell) X(now_score) X(score_font) X(snow) X(count_down)           \
  X(pause_game) X(stage_clear) X(version) X(belk_font) X(play_game) X(difficult) X(talvern)    \
  X(hiscore) X(ascii) X(loading) X(suffle) X(skin_sheet) X(item_sheet) X(rival_sheet)          \
  X(panel_pixel) X(bonus_sheet) X(hurdle_sheet) X(reveal_art) X(lottery_card)                  \
  X(board) X(backdrop)
// clang-format on

enum class Sprite {
#define PLATFORM_ENUM_ENTRY(name) name,
  PLATFORM_SPRITES(PLATFORM_ENUM_ENTRY)
#undef PLATFORM_ENUM_ENTRY
};
constexpr int sprite_count = 0
#define PLATFORM_COUNT_ENTRY(name) +1
    PLATFORM_SPRITES(PLATFORM_COUNT_ENTRY)
#undef PLATFORM_COUNT_ENTRY
    ;

// Every sound, as WAV files of these names.
// clang-format off
#define PLATFORM_SOUNDS(X)                                                                      \
  X(bgm) X(ok_bgm) X(cancel_bgm) X(select_bgm) X(time_bgm) X(time2_bgm) X(mission_fail_bgm)    \
  X(item_get_bgm) X(tail_bgm) X(item_change_bgm) X(danger_bgm) X(success_bgm) X(get_bgm)       \
  X(ufo_bgm) X(die_bgm) X(pause_bgm) X(vessa1) X(vessa2) X(vessa3) X(lumo1) X(lumo2) X(lumo3)  \
  X(kettrin1) X(kettrin2) X(kettrin3)
// clang-format on

enum class Sound {
#define PLATFORM_ENUM_ENTRY(name) name,
  PLATFORM_SOUNDS(PLATFORM_ENUM_ENTRY)
#undef PLATFORM_ENUM_ENTRY
};
constexpr int sound_count = 0
#define PLATFORM_COUNT_ENTRY(name) +1
    PLATFORM_SOUNDS(PLATFORM_COUNT_ENTRY)
#undef PLATFORM_COUNT_ENTRY
    ;

std::string_view sprite_name(Sprite s);
std::string_view sound_name(Sound s);
std::optional<Sprite> sprite_by_name(std::string_view name);

struct Colour {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};
// The size of all text unless a screen asks for another.
inline constexpr int default_text_size = 13;

inline constexpr Colour white{255, 255, 255};
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour red{255, 64, 64};
inline constexpr Colour green{96, 230, 120};
inline constexpr Colour purple{200, 130, 255};
inline constexpr Colour grey{128, 128, 128};

// Key codes as the game knows them.
inline constexpr int key_back = 8;
inline constexpr int key_left = 37;
inline constexpr int key_up = 38;
inline constexpr int key_right = 39;
inline constexpr int key_down = 40;
// The replay viewer's keys. The window gives `[` and `]` as key_slower and key_faster, and a
// gamepad its left and right shoulder buttons.
inline constexpr int key_tab = 9;          // fast-forward while held
inline constexpr int key_page_up = 33;     // 5 seconds back
inline constexpr int key_page_down = 34;   // 5 seconds on
inline constexpr int key_home = 36;        // back to the start
inline constexpr int key_period = 190;     // one frame on while paused
inline constexpr int key_slower = 219;     // `[`
inline constexpr int key_faster = 221;     // `]`

// Input as it stands in the current frame (touch button 1 is the mouse's left button).
class Input {
 public:
  virtual ~Input() = default;
  virtual bool touch_held() const = 0;
  virtual bool touch_pressed() const = 0;   // went down in this frame
  virtual bool touch_released() const = 0;  // went up in this frame
  virtual double touch_x() const = 0;       // logical screen coordinates, unclamped
  virtual double touch_y() const = 0;
  virtual bool key_pressed(int code) const = 0;
  virtual bool key_released(int code) const = 0;
  virtual bool any_key_pressed() const = 0;
};

// Drawing on the logical 360 x 640 screen. Angles are degrees, counter-clockwise on screen.
// Alpha runs from 0 to 1; a blend colour multiplies the picture (white leaves it as it is,
// black draws every visible pixel black).
class Renderer {
 public:
  virtual ~Renderer() = default;
  // The camera view over the room, set once per frame by the screen shake.
  virtual void set_view(double x, double y, double width, double height, double angle) = 0;
  // A whole frame, placed by its origin (from the manifest), scaled and turned about it.
  virtual void draw_sprite(Sprite s, int frame, double x, double y, double xscale = 1,
                           double yscale = 1, double angle = 0, Colour blend = white,
                           double alpha = 1) = 0;
  // The rectangle (left, top, width, height) of a frame, unscaled, top-left corner at (x, y).
  virtual void draw_sprite_part(Sprite s, int frame, double left, double top, double width,
                                double height, double x, double y, Colour blend = white,
                                double alpha = 1) = 0;
  // A rectangle of a frame scaled and turned about (x, y), with four corner colours.
  virtual void draw_sprite_general(Sprite s, int frame, double left, double top, double width,
                                   double height, double x, double y, double xscale,
                                   double yscale, double angle, Colour c1, Colour c2, Colour c3,
                                   Colour c4, double alpha) = 0;
  // Stretches a pixel frame over a rectangle: a shorthand for draw_sprite with scales.
  void stretch_pixel(Sprite s, int frame, double x, double y, double width, double height,
                     Colour blend = white, double alpha = 1, double angle = 0) {
    draw_sprite(s, frame, x, y, width, height, angle, blend, alpha);
  }
  virtual void fill_rect(double x1, double y1, double x2, double y2, Colour c) = 0;
  // Text in the font `font`, with the current colour and alignment (0 left/top, 1 centre).
  virtual void set_colour(Colour c) = 0;
  virtual Colour colour() const = 0;
  virtual void set_text_align(int halign, int valign) = 0;
  // The opacity (default 1) and the font size in pixels (default 13) of the texts drawn
  // after it; each stays in force, like the colour, until set again.
  virtual void set_text_alpha(double alpha) = 0;
  virtual void set_text_size(int pixels) = 0;
  virtual void draw_text(double x, double y, std::string_view utf8) = 0;
  virtual int sprite_width(Sprite s) const = 0;   // one frame
  virtual int sprite_height(Sprite s) const = 0;
  virtual int sprite_frames(Sprite s) const = 0;
  // Frame `frame` of `s` may be drawn soon: a renderer that decodes its sheets when first
  // drawn readies it a little each frame before, so that no frame waits long for it. Draws
  // nothing and changes no picture.
  virtual void expect_sprite(Sprite, int) {}
};

// A renderer whose drawing calls do nothing: the base of the ones that only answer sizes and
// keep the text settings (runs without a picture, a seek's unseen frames).
class DrawsNothing : public Renderer {
 public:
  void set_view(double, double, double, double, double) override {}
  void draw_sprite(Sprite, int, double, double, double, double, double, Colour, double) override {}
  void draw_sprite_part(Sprite, int, double, double, double, double, double, double, Colour,
                        double) override {}
  void draw_sprite_general(Sprite, int, double, double, double, double, double, double, double,
                           double, double, Colour, Colour, Colour, Colour, double) override {}
  void fill_rect(double, double, double, double, Colour) override {}
  void draw_text(double, double, std::string_view) override {}
};

// Draws nothing, but the drawing settings go to and come from the real renderer, as do the
// sprites' sizes, so that the next frame drawn there is drawn as it would have been (a
// seek's unseen frames, a clip's frames between its pictures).
class BlindRenderer : public DrawsNothing {
 public:
  explicit BlindRenderer(Renderer& r) : r_(r) {}
  void set_colour(Colour c) override { r_.set_colour(c); }
  Colour colour() const override { return r_.colour(); }
  void set_text_align(int h, int v) override { r_.set_text_align(h, v); }
  void set_text_alpha(double alpha) override { r_.set_text_alpha(alpha); }
  void set_text_size(int pixels) override { r_.set_text_size(pixels); }
  int sprite_width(Sprite s) const override { return r_.sprite_width(s); }
  int sprite_height(Sprite s) const override { return r_.sprite_height(s); }
  int sprite_frames(Sprite s) const override { return r_.sprite_frames(s); }

 private:
  Renderer& r_;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(Sound s, bool loop = false) = 0;
  virtual void stop(Sound s) = 0;
  virtual bool is_playing(Sound s) const = 0;
  // Lets the time of one frame pass without running a frame (used while waiting for a sound).
  virtual void idle_one_frame() = 0;
};

// A file that could not be read whole, moved aside before it was written over.
struct SetAside {
  std::string name;     // the file's plain name, as the game knows it
  std::string kept_as;  // where the original now lies
  bool browser = false;  // the page's: kept in the browser's storage, which the player cannot open
};

// Saves that could not be kept, told to the player once: where they were to be kept.
struct SaveFailure {
  std::string dir;       // the data directory
  bool browser = false;  // the page's: kept by the browser, which shows the player no folder
};

// Files in the application's data directory, by plain file name (no directories).
// What could not be read is never written over: a file that is there but cannot be read
// (or is too large), and one its reader reports as damaged, is moved aside to
// NAME.damaged before the next write replaces it.
class Files {
 public:
  virtual ~Files() = default;
  virtual bool exists(const std::string& name) const = 0;
  virtual std::optional<std::string> read(const std::string& name) const = 0;
  // The reader of `name` could not use all of what read() gave it.
  virtual void report_damage(const std::string& name) = 0;
  // Writes to a new temporary file beside the target, flushes it and renames it over the
  // target; a target that is a symbolic link keeps the link and replaces what it points to.
  // Returns false (after one message on stderr for the whole directory) when it cannot.
  virtual bool write(const std::string& name, std::string_view content) = 0;
  // The files moved aside since the last call, oldest first, for telling the player.
  virtual std::vector<SetAside> take_set_aside() = 0;
  // Once, after the first save that could not be kept, for telling the player.
  virtual std::optional<SaveFailure> take_save_failure() = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual double whole(double n) = 0;  // a whole number from 0 to n, both included
  virtual double real(double x) = 0;   // a real in [0, x)
  virtual void reseed() = 0;           // from the clock, or reproducibly from --seed
  // The generator's whole state, and setting it back, so that a stretch of frames can be
  // run again from a moment saved earlier (the replay viewer's seek). A generator that
  // cannot give its state returns an empty text and ignores it coming back.
  virtual std::string saved_state() const { return {}; }
  virtual void restore_state(const std::string&) {}
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void message(std::string_view text) = 0;          // modal
  virtual bool question(std::string_view text) = 0;         // modal yes/no; true for yes
  virtual void open_url(std::string_view address) = 0;
};

// What the service's two screens say, in the language the game chose for them.
struct ServiceWords {
  std::string achievements_title;
  // Every achievement of the game, by its name, with what the player reads for it.
  std::vector<std::pair<std::string, std::string>> achievements;
  std::function<std::string(int earned, int all)> earned_count;  // "3 of 16 earned"
  std::string board, board_title;  // the leaderboard's name and its heading
  std::function<std::string(long long score)> score;  // "3045 points"
};

// The achievements service. Names are the game's own (`ach_main_menu`, `board_high_score`);
// the service maps them to the identifiers of its configuration.
class Achievements {
 public:
  virtual ~Achievements() = default;
  virtual bool is_signed_in() const = 0;
  virtual void sign_in() = 0;
  virtual void show_achievements(const ServiceWords& words) = 0;
  virtual void show_leaderboard(const ServiceWords& words) = 0;
  virtual void post_achievement(std::string_view name, double value) = 0;
  virtual void post_score(std::string_view board, double value) = 0;
};

// Settings that come with the assets (services.ini): identifiers and the maker's address.
class Config {
 public:
  virtual ~Config() = default;
  virtual std::string setting(std::string_view key, std::string_view fallback) const = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const Input& input() const = 0;
  virtual Renderer& renderer() = 0;
  virtual Audio& audio() = 0;
  virtual Files& files() = 0;
  virtual Random& random() = 0;
  virtual Dialogs& dialogs() = 0;
  virtual Achievements& achievements() = 0;
  virtual const Config& config() const = 0;
  virtual int day_of_month() const = 0;
  virtual void end_application() = 0;      // the run ends after the current frame
  virtual void restart_application() = 0;  // start-up again after the current frame
};

// What the platform runs: the game's controller.
class App {
 public:
  virtual ~App() = default;
  virtual void start_up() = 0;
  virtual void frame() = 0;
  // The whole state as one JSON object (without "frame"), for --dump.
  virtual std::string dump_state() const = 0;
  // True while the player steers a live round: a gamepad's stick is then the arrow keys
  // instead of a pointer.
  virtual bool steering_round() const { return false; }
  // Asked by the frame clock before each shown frame: how many frames to run for it. The
  // platform runs them back to back, the input's edges going to the first, and shows the
  // picture of the last; 0 shows the last picture again and keeps the input for the next
  // frame that runs. The replay viewer's speed is set this way, out of the game's sight.
  virtual int frames_due() { return 1; }
  // The window or the page was out of sight, and no frame ran meanwhile; it is shown again.
  virtual void back_in_sight() {}
  // The window lost the keyboard focus (another window took it): the keys go elsewhere now.
  virtual void lost_focus() {}
  // The run may end now without another frame: the window is being closed (also by SIGINT
  // and SIGTERM), or the page hidden or left, where the browser may end it unseen. Between
  // frames, or in the frame a closed box or sound wait cut short; no frame runs for it.
  virtual void quit_requested() {}
};

// What a timedemo or a clip runs: the game on its replay viewer alone, playing the
// platform's replay.txt from the round's reset to its end.
class TimedemoApp : public App {
 public:
  // The round's last frame has run: the snake came to rest after the end.
  virtual bool round_over() const = 0;
  // What the round came to, as the timedemo prints it: "length=N score=N cleared=0|1".
  virtual std::string round_report() const = 0;
  // How far the round has come, 0 to 1, as the viewer's progress bar shows it.
  virtual double round_progress() const = 0;
};

}  // namespace platform
