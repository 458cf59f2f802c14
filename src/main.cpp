// main.cpp -- the command line; runs the game in a window, headless, or as a timedemo.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <tuple>

#include "core/controller.h"
#include "platform/drawing.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/services.h"
#include "platform/startup.h"
#include "replay/replay_file.h"
#include "replay/viewer_controls.h"
#include "replay/watch.h"

namespace {

constexpr const char* version_line = "snake 1.0";

// "F1,F2,..." as frame numbers; nothing when a member is not a frame number.
std::optional<std::set<long long>> frame_list(const std::string& text) {
  std::set<long long> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::size_t used = 0;
    long long f = 0;
    try {
      f = std::stoll(item, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != item.size() || f < 1) return std::nullopt;
    out.insert(f);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// The whole number `text` spells, read as the options always have been (as C's strtoll reads
// it: 0x for hexadecimal, a leading 0 for octal), when it lies from lo to hi. A number too
// large for 64 bits lies outside every range; it is not read as the largest one.
bool whole_within(const std::string& text, long long lo, std::uint64_t hi) {
  const auto sign = text.find_first_not_of(" \t\n\v\f\r");
  if (sign == std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  if (text[sign] == '-') {
    const long long v = std::strtoll(text.c_str(), &end, 0);
    return end == text.c_str() + text.size() && errno != ERANGE && v >= lo &&
           (v < 0 || static_cast<std::uint64_t>(v) <= hi);
  }
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  return end == text.c_str() + text.size() && errno != ERANGE && v <= hi &&
         (lo <= 0 || v >= static_cast<std::uint64_t>(lo));
}

// Checks of option values, each failing with "OPTION: message" and exit code 2.
CLI::Validator whole_from_to(long long lo, std::uint64_t hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        if (whole_within(text, lo, hi)) return {};
        return "must be " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" + text +
               "\"";
      },
      "", "whole number");
}

// A frame count: no limit of its own but the frame counter's.
CLI::Validator whole_at_least(long long lo) {
  constexpr long long most = std::numeric_limits<long long>::max();
  return CLI::Validator(
      [lo](std::string& text) -> std::string {
        if (whole_within(text, lo, most)) return {};
        return "must be " + std::to_string(lo) + " or more (at most " + std::to_string(most) +
               "), not \"" + text + "\"";
      },
      "", "whole number");
}

const CLI::Validator frame_numbers(
    [](std::string& text) -> std::string {
      if (text.empty() || frame_list(text)) return {};  // empty: the default
      return "takes frame numbers like 10,20,30, not \"" + text + "\"";
    },
    "", "frame list");

// Seconds of a clip: 0 or more, and few enough that their frames fit the frame counter.
const CLI::Validator seconds_from_zero(
    [](std::string& text) -> std::string {
      double v = 0;
      if (CLI::detail::lexical_cast(text, v) && std::isfinite(v) && v >= 0 && v <= 1e15) return {};
      return "must be 0 to 1e15 seconds, not \"" + text + "\"";
    },
    "", "seconds");

// A path: an empty one would silently mean the default (for --data-dir the player's own saves).
const CLI::Validator a_path(
    [](std::string& text) -> std::string { return text.empty() ? "empty" : ""; }, "", "path");

// The data directory: a path, and a directory if it is already there.
const CLI::Validator a_directory(
    [](std::string& text) -> std::string {
      std::error_code ec;
      if (text.empty()) return "empty";
      if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec))
        return "\"" + text + "\" is not a directory";
      return {};
    },
    "", "directory");

// Whether the run can make `path`, found by opening it to append. A file the check made is
// taken away again: an output the run then cannot write (a full disk) leaves no empty file.
bool can_write(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool there = fs::exists(fs::symlink_status(path, ec));
  if (!std::ofstream(path, std::ios::app)) return false;
  if (!there) fs::remove(path, ec);
  return true;
}

int usage_error(const std::string& message) {
  std::cerr << "snake: " << message << " (see snake --help)\n";
  return 2;
}

// The journal of --replay FILE, or a message saying why it cannot be watched.
std::optional<std::string> watched_journal(const std::string& path, std::string& why) {
  auto file = platform::read_outside_file(path);
  if (file.status != platform::OutsideFile::Status::read) {
    why = platform::cannot_read_message("replay", path, file.status);
    return std::nullopt;
  }
  core::ReplayDatabase probe;
  if (!replay::load_journal_text(file.text, probe).header_read) {
    why = "not a replay: " + path + " does not start with its length";
    return std::nullopt;
  }
  return std::move(file.text);
}

// The saved round a timedemo or a clip plays: `file`, else the data directory's, else (on a
// first start) the empty journal the game would install. Both only watch the data
// directory, as --replay does: nothing there is written.
bool watch_saved_round(platform::RunOptions& options, const std::string& file) {
  namespace fs = std::filesystem;
  std::string journal = file;
  if (journal.empty()) {
    journal = (fs::path(platform::find_data_dir(options.data_dir)) / "replay.txt").string();
    std::error_code ec;
    if (!fs::exists(journal, ec))
      journal = (fs::path(platform::find_assets_dir(options.assets_dir)) / "replay.txt").string();
  }
  std::string why;
  options.watched_replay = watched_journal(journal, why);
  if (!options.watched_replay) std::cerr << "snake: " << why << "\n";
  return options.watched_replay.has_value();
}

int run_timedemo(platform::RunOptions options, const std::string& file, std::optional<int> level) {
  if (!watch_saved_round(options, file)) return 2;
  return platform::run_timedemo(options, [level](platform::Platform& p) {
    return std::make_unique<replay::Watcher>(p, level);
  });
}

int run_export(platform::RunOptions options, const platform::ClipOptions& clip,
               const std::string& file, std::optional<int> level) {
  if (!watch_saved_round(options, file)) return 2;
  return platform::drawing().run_export(options, clip, [level](platform::Platform& p) {
    return std::make_unique<replay::Watcher>(p, level);
  });
}

// What the command line asked for, as parsed: the run's options, the values that only count
// when their option was given, and the options themselves, to ask whether they were.
struct CommandLine {
  platform::RunOptions o;
  platform::ClipOptions clip;
  std::uint64_t seed = 0;
  int day = 0, scale = 0, level = 0;
  long long frames = 0, screenshot_at = 0;
  double clip_to = 0;
  std::string dump_at, draw_list_at, timedemo, replay_file;
  bool headless = false, nodraw = false;
  CLI::Option *seed_opt = nullptr, *day_opt = nullptr, *frames_opt = nullptr,
              *dump_at_opt = nullptr, *shot_at_opt = nullptr, *draw_list_at_opt = nullptr,
              *scale_opt = nullptr, *timedemo_opt = nullptr, *level_opt = nullptr,
              *export_opt = nullptr, *from_opt = nullptr, *to_opt = nullptr, *fps_opt = nullptr;

  bool timedemo_mode() const { return timedemo_opt->count() != 0; }
  bool export_mode() const { return export_opt->count() != 0; }
  // The level a watched round is played back at; by default the saved settings'.
  std::optional<int> watched_level() const {
    return level_opt->count() ? std::optional<int>(level) : std::nullopt;
  }
};

void add_options(CLI::App& cli, CommandLine& c) {
  auto& o = c.o;
  cli.add_option("--data-dir", o.data_dir, "Directory of the saved settings and replay")
      ->type_name("DIR")
      ->check(a_directory);
  cli.add_option("--assets", o.assets_dir, "Directory of the generated art and sound")
      ->type_name("DIR")
      ->check(a_path);
  c.seed_opt = cli.add_option("--seed", c.seed, "Seed for every random draw (reproducible runs)")
                   ->type_name("N")
                   ->check(whole_from_to(0, std::numeric_limits<std::uint64_t>::max()));
  c.day_opt = cli.add_option("--day", c.day, "Day of the month the game sees (1 to 31)")
                  ->type_name("D")
                  ->check(whole_from_to(1, 31));
  cli.add_flag("--headless", c.headless, "Run without a window, as fast as possible");
  c.frames_opt = cli.add_option("--frames", c.frames, "Stop after frame N")
                     ->type_name("N")
                     ->check(whole_at_least(1));
  cli.add_option("--input", o.input, "Input script (headless)")->type_name("FILE")->check(a_path);
  cli.add_option("--events", o.events, "Write the platform events as JSON lines")
      ->type_name("FILE")
      ->check(a_path);
  cli.add_option("--dump", o.dump, "Write the state as JSON lines after chosen frames")
      ->type_name("FILE")
      ->check(a_path);
  c.dump_at_opt =
      cli.add_option("--dump-at", c.dump_at, "Frames to dump (default: the last frame run)")
          ->type_name("F1,F2,...")
          ->check(frame_numbers);
  cli.add_option("--screenshot", o.screenshot, "Write the frame as shown as a PNG (headless)")
      ->type_name("FILE")
      ->check(a_path);
  c.shot_at_opt = cli.add_option("--screenshot-at", c.screenshot_at,
                                 "Frame of the screenshot (default: the last frame run)")
                      ->type_name("F")
                      ->check(whole_at_least(1));
  cli.add_option("--draw-list", o.draw_list,
                 "Write every drawing of chosen frames as JSON lines (headless)")
      ->type_name("FILE")
      ->check(a_path);
  c.draw_list_at_opt = cli.add_option("--draw-list-at", c.draw_list_at,
                                      "Frames of the draw list (default: the first)")
                           ->type_name("F1,F2,...")
                           ->check(frame_numbers);
  cli.add_option("--frame-times", o.frame_times,
                 "Write the microseconds each frame took, one line per frame (headless)")
      ->type_name("FILE")
      ->check(a_path);
  cli.add_flag("--nodraw", c.nodraw, "Run the frames without drawing (headless)");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  c.scale_opt =
      cli.add_option("--scale", c.scale, "Window size in multiples of 360 x 640 (1 to 16)")
          ->type_name("K")
          ->check(whole_from_to(1, 16));
  c.timedemo_opt = cli.add_option("--timedemo", c.timedemo,
                                  "Play a saved round back as fast as possible and report "
                                  "(default: the --replay file when one is given, else "
                                  "replay.txt of the data directory)")
                       ->expected(0, 1)
                       ->type_name("[FILE]");
  cli.add_option("--replay", c.replay_file,
                 "Open the replay viewer on this saved round instead of the data directory's "
                 "replay.txt; the data directory is then never written")
      ->type_name("FILE")
      ->check(a_path);
  c.level_opt = cli.add_option("--level", c.level,
                               "Difficulty (1 to 5) of the round watched with --replay, "
                               "--timedemo or --export (default: the saved settings')")
                    ->type_name("N")
                    ->check(whole_from_to(1, 5));
  c.export_opt = cli.add_option("--export", c.clip.path,
                                "Render the saved round (the --replay file, else the data "
                                "directory's) headless into an animated .webp or .gif clip")
                     ->type_name("OUT")
                     ->check(a_path);
  c.from_opt =
      cli.add_option("--from", c.clip.from, "Start of the clip, seconds from the round's start")
          ->type_name("S")
          ->check(seconds_from_zero);
  c.to_opt =
      cli.add_option("--to", c.clip_to, "End of the clip, seconds (default: the round's end)")
          ->type_name("S")
          ->check(seconds_from_zero);
  c.fps_opt = cli.add_option("--fps", c.clip.fps, "Pictures a second in the clip (1 to 60)")
                  ->type_name("N")
                  ->check(whole_from_to(1, 60));
}

// The values of the options given into the run's options; the others keep their defaults.
void take_given_values(CommandLine& c) {
  auto& o = c.o;
  if (c.seed_opt->count()) o.seed = c.seed;
  if (c.day_opt->count()) o.day = c.day;
  if (c.frames_opt->count()) o.frames = c.frames;
  if (c.shot_at_opt->count()) o.screenshot_at = c.screenshot_at;
  if (c.scale_opt->count()) o.scale = c.scale;
  o.draw = !c.nodraw;
  if (!c.dump_at.empty()) o.dump_at = *frame_list(c.dump_at);
  o.draw_list_at = c.draw_list_at.empty() ? std::set<long long>{1} : *frame_list(c.draw_list_at);
}

// Options given together that make no run, or a run that cannot start (a clip of a kind
// that cannot be made, a --replay file that is no replay, a file that cannot be written):
// the exit code, after saying why. Checked in this order, so that the first reason is said.
std::optional<int> refused_run(CommandLine& c) {
  auto& o = c.o;
  const bool timedemo_mode = c.timedemo_mode();
  const bool export_mode = c.export_mode();
  if (c.level_opt->count() && c.replay_file.empty() && !timedemo_mode && !export_mode)
    return usage_error("--level works only with --replay, --timedemo or --export");
  for (const auto* opt : {c.from_opt, c.to_opt, c.fps_opt})
    if (opt->count() && !export_mode)
      return usage_error(opt->get_name() + " works only with --export");
  if (timedemo_mode && export_mode)
    return usage_error("--export and --timedemo cannot go together");
  // The timedemo and the clip play the round to its end from no script, and a clip's
  // stretches are games side by side: a headless run's own outputs would be left empty or
  // torn. The timedemo's sound events, frame times and draw list are its own.
  if (timedemo_mode || export_mode) {
    const std::string replayer = timedemo_mode ? "--timedemo" : "--export";
    for (const auto& [given, name, timedemo_writes] :
         {std::tuple{c.frames_opt->count() != 0, "--frames", false},
          {!o.input.empty(), "--input", false},
          {!o.dump.empty(), "--dump", false},
          {!o.screenshot.empty(), "--screenshot", false},
          {!o.events.empty(), "--events", true},
          {!o.draw_list.empty(), "--draw-list", true},
          {!o.frame_times.empty(), "--frame-times", true}})
      if (given && !(timedemo_mode && timedemo_writes))
        return usage_error(std::string(name) + " works only without " + replayer);
  }
  // A plain headless run takes them and shows nothing, as it always has.
  if (timedemo_mode || export_mode)
    for (const auto& [given, name] :
         {std::pair{c.scale_opt->count() != 0, "--scale"}, {o.fullscreen, "--fullscreen"}})
      if (given) return usage_error(std::string(name) + " works only in the window");
  // Frames of a file not asked for: most likely its option was dropped or misspelt.
  for (const auto& [at, file, name] : {std::tuple{c.dump_at_opt, &o.dump, "--dump"},
                                       {c.shot_at_opt, &o.screenshot, "--screenshot"},
                                       {c.draw_list_at_opt, &o.draw_list, "--draw-list"}})
    if (at->count() && file->empty())
      return usage_error(at->get_name() + " works only with " + name);
  if (export_mode) {
    if (c.to_opt->count()) {
      if (!std::isfinite(c.clip_to) || c.clip_to <= c.clip.from)
        return usage_error("--to must come after --from");
      c.clip.to = c.clip_to;
    }
    if (c.nodraw) return usage_error("--export needs drawing: drop --nodraw");
    std::string why;
    try {
      if (platform::drawing().clip_kind(c.clip.path, why) == platform::ClipKind::none)
        return usage_error(why);
    } catch (const platform::StartupError& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  if (!c.replay_file.empty() && !timedemo_mode && !export_mode) {
    std::string why;
    o.watched_replay = watched_journal(c.replay_file, why);
    if (!o.watched_replay) {
      std::cerr << "snake: " << why << "\n";
      return 2;
    }
  }
  if (!c.headless && !timedemo_mode && !export_mode) {
    for (const auto& [given, name] : {std::pair{!o.input.empty(), "--input"},
                                      {!o.screenshot.empty(), "--screenshot"},
                                      {c.nodraw, "--nodraw"},
                                      {!o.draw_list.empty(), "--draw-list"},
                                      {!o.frame_times.empty(), "--frame-times"}})
      if (given) return usage_error(std::string(name) + " works only with --headless");
  }
  if (c.nodraw && !o.screenshot.empty())
    return usage_error("--screenshot needs drawing: drop --nodraw");
  if (c.nodraw && !o.draw_list.empty())
    return usage_error("--draw-list needs drawing: drop --nodraw");
  for (const std::string* out : {&o.events, &o.dump, &o.screenshot, &o.draw_list, &o.frame_times})
    if (!out->empty() && !can_write(*out)) return usage_error("cannot write " + *out);
  return std::nullopt;
}

// The run asked for: a timedemo, a clip, or the game headless or in its window (on the
// --replay file's viewer alone when one was given).
int run(const CommandLine& c) {
  const auto& o = c.o;
  const std::optional<int> watched_level = c.watched_level();
  platform::AppFactory make_game = [](platform::Platform& p) {
    return std::make_unique<replay::ViewerControls>(p);
  };
  if (o.watched_replay)
    make_game = [watched_level](platform::Platform& p) {
      return std::make_unique<replay::Watcher>(p, watched_level);
    };
  try {
    if (c.timedemo_mode())
      return run_timedemo(o, c.timedemo.empty() ? c.replay_file : c.timedemo, watched_level);
    if (c.export_mode()) return run_export(o, c.clip, c.replay_file, watched_level);
    return c.headless ? platform::run_headless(o, make_game)
                      : platform::drawing().run_window(o, make_game);
  } catch (const platform::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const platform::StartupError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "snake: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"snake: a snake game for a portrait 360 x 640 screen"};
  cli.set_version_flag("--version", version_line);
  // Every bad argument is one line in the form of the other usage errors.
  cli.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "snake: " + std::string(e.what()) + " (see snake --help)\n";
  });
  CommandLine c;
  add_options(cli, c);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  take_given_values(c);
  if (const auto refused = refused_run(c)) return *refused;
  return run(c);
}
