// clip_export.cpp -- a saved round rendered into a clip file. A WebP clip is made in
// stretches side by side, each by its own headless game playing the round from its reset
// to the stretch's end; the game is the same from run to run, so the stretches fit.
#include "platform/clip_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/clip_writer.h"
#include "platform/frame_loop.h"
#include "platform/sdl_renderer.h"
#include "platform/services.h"

namespace platform {
namespace {

// The viewer opens in the run's frame 1 and resets its round in frame 2: the round's time 0.
constexpr long long reset_frame = 2;
// More than any round a journal of 999 steps describes, many times over.
constexpr long long frame_limit = 1000000;
// Stretches of at least this many pictures, at most this many side by side.
constexpr long long shortest_stretch = 30;
constexpr unsigned most_stretches = 16;
// A GIF counts its delays in hundredths of a second, and browsers show a picture of 10 ms or
// less for 100 ms: past 50 pictures a second a GIF clip would play in slow motion.
constexpr int most_gif_fps = 50;

long long frame_at(double seconds) { return reset_frame + std::llround(seconds * 60); }

// The clip's pictures: picture k shows the run's frame first + k * 60 / fps.
struct Span {
  long long first = 0, pictures = 0;
  int fps = 30;
  long long frame_of(long long k) const { return first + k * 60 / fps; }
};

// The run's first frame after the round comes to rest, found by playing the round once
// without drawing (at simulation speed, milliseconds for a long round).
long long rest_frame(const RunOptions& options, const TimedemoFactory& make_app) {
  RunOptions blind = options;
  blind.draw = false;
  HeadlessSession session(blind);
  auto app = make_app(session.platform());
  app->start_up();
  long long frame = 1;
  for (; frame < frame_limit; ++frame) {
    step(session, *app, frame);
    if (app->round_over()) break;
  }
  return frame + 1;
}

// One line on stderr, rewritten in place as the share done grows.
class ProgressBar {
 public:
  explicit ProgressBar(std::string name) : name_(std::move(name)) {}
  void show(double done) {
    const int percent = static_cast<int>(std::clamp(done, 0.0, 1.0) * 100);
    if (percent == shown_) return;
    shown_ = percent;
    constexpr int width = 30;
    const int filled = percent * width / 100;
    std::cerr << "\rsnake: " << name_ << " [" << std::string(filled, '#')
              << std::string(width - filled, '-') << "] " << percent << "%" << std::flush;
  }
  void end() { std::cerr << "\n"; }

 private:
  std::string name_;
  int shown_ = -1;
};

// Pictures `from` to `to` (not included) of the span, played on `session` and given to
// `writer`; `done` counts them.
bool render_pictures(HeadlessSession& session, const TimedemoFactory& make_app, const Span& span,
                     long long from, long long to, ClipWriter& writer, std::atomic<long long>& done) {
  auto app = make_app(session.platform());
  app->start_up();
  for (long long frame = 1, k = from; k < to; ++frame) {
    // Only the frames of the pictures are drawn; a picture is all drawn in its own frame.
    session.platform().set_unseen(frame != span.frame_of(k));
    step(session, *app, frame);
    if (frame != span.frame_of(k)) continue;
    int pitch = 0;
    const std::uint8_t* picture = session.picture(pitch);
    if (!picture || !writer.add(picture, pitch)) return false;
    ++k;
    ++done;
  }
  return writer.finish();
}

// Why a clip could not be written at `path` (empty when it can), found before any picture
// is drawn rather than after all of them.
std::string unwritable(const std::string& path) {
  const auto dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path + " is a folder";
  const auto status = std::filesystem::status(dir.empty() ? "." : dir, ec);
  if (!std::filesystem::exists(status)) return "no folder " + dir.string();
  if (!std::filesystem::is_directory(status)) return dir.string() + " is not a folder";
  if (::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// The clip's file written whole: by way of a temporary file beside it that replaces it once
// complete, so that a failed export (a full disk) leaves the old clip or none; a link stays a
// link, the file it leads to replaced. Where `path` is no plain file (a pipe) it is written
// straight. `fill` writes the clip to the descriptor it is given; 0 or the error.
int write_clip_file(const std::string& path, const std::function<int(int fd)>& fill) {
  std::error_code ec;
  std::string target = std::filesystem::canonical(path, ec).string();
  if (ec) target = path;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode))
    return replace_file_by(target, [&](int fd, const std::string&) { return fill(fd); });
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fill(fd);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A file of its own for a stretch of the clip, beside it and at once without a name, so that
// it goes when it is closed, also when the export is cut short; -1 when none can be made.
int stretch_file(const std::string& clip_path) {
  const auto dir = std::filesystem::path(clip_path).parent_path();
  std::string name = (dir.empty() ? std::string(".") : dir.string()) + "/.snake-stretch-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

// Runs `work` on its own thread for each stretch while the bar shows the pictures done.
template <class Work>
bool side_by_side(std::size_t stretches, const Work& work, const std::atomic<long long>& done,
                  long long pictures, ProgressBar& bar) {
  std::vector<char> ok(stretches, 0);
  std::vector<std::thread> threads;
  for (std::size_t s = 0; s < stretches; ++s) threads.emplace_back([&, s] { ok[s] = work(s); });
  std::atomic<bool> finished = false;
  std::thread watcher([&] {
    while (!finished) {
      bar.show(double(done) / double(pictures));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  for (auto& t : threads) t.join();
  finished = true;
  watcher.join();
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

}  // namespace

int run_export(const RunOptions& options, const ClipOptions& asked, const TimedemoFactory& make_app) {
  const auto started = std::chrono::steady_clock::now();
  std::string why;
  ClipOptions clip = asked;
  const ClipKind kind = clip_kind(clip.path, why);
  if (kind == ClipKind::none) {
    std::cerr << "snake: " << why << "\n";
    return 1;
  }
  // Every stretch must play the same game, the snake's faces included: without --seed, one
  // seed from the clock for them all.
  RunOptions seeded = options;
  if (!seeded.seed)
    seeded.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (const std::string why_not = unwritable(clip.path); !why_not.empty()) {
    std::cerr << "snake: cannot write the clip " << clip.path << " (" << why_not << ")\n";
    return 1;
  }
  if (kind == ClipKind::gif && clip.fps > most_gif_fps) {
    std::cerr << "snake: a GIF clip shows at most " << most_gif_fps << " pictures a second: " << clip.path
              << " is made at " << most_gif_fps << "\n";
    clip.fps = most_gif_fps;
  }
  Span span;
  span.first = frame_at(clip.from);
  span.fps = clip.fps;
  // The clip ends at --to, else where the round comes to rest; a clip that would start
  // after that is a mistake in the command line, caught before anything is drawn.
  const long long rest = rest_frame(seeded, make_app);
  if (span.first >= rest) {
    std::fprintf(stderr, "snake: the round is shorter than --from %g s: it comes to rest at %.1f s\n", clip.from,
                 double(rest - 1 - reset_frame) / 60);
    return 2;
  }
  // A --to past that ends there too: the viewer only holds the last picture after it.
  const long long end = clip.to ? std::min(frame_at(*clip.to), rest) : rest;
  do ++span.pictures;  // at least the one at --from
  while (span.frame_of(span.pictures) < end);

  // Each stretch its own game and picture; sessions are made here, one after another.
  const std::size_t stretches =
      kind == ClipKind::gif ? 1
                            : static_cast<std::size_t>(std::clamp<long long>(
                                  std::min<long long>(std::max(1u, std::thread::hardware_concurrency()), most_stretches),
                                  1, std::max<long long>(1, span.pictures / shortest_stretch)));
  RunOptions drawn = seeded;
  drawn.draw = true;
  std::vector<std::unique_ptr<HeadlessSession>> sessions;
  for (std::size_t s = 0; s < stretches; ++s) sessions.push_back(std::make_unique<HeadlessSession>(drawn));
  auto first_of = [&](std::size_t s) { return span.pictures * static_cast<long long>(s) / static_cast<long long>(stretches); };

  ProgressBar bar(std::filesystem::path(clip.path).filename().string());
  std::atomic<long long> done = 0;
  // Why the clip could not be made, said on a line of its own once the bar's line has ended.
  std::vector<std::string> failures(stretches);
  auto render = [&](std::size_t s, ClipWriter& writer) {
    if (render_pictures(*sessions[s], make_app, span, first_of(s), first_of(s + 1), writer, done)) return true;
    failures[s] = writer.failure().empty() ? "cannot make the clip (a picture was not drawn)" : writer.failure();
    return false;
  };
  const int error = write_clip_file(clip.path, [&](int fd) {
    if (kind == ClipKind::gif) {
      auto writer = open_gif_clip(fd, clip.path, screen_width, screen_height, clip.fps);
      return side_by_side(1, [&](std::size_t s) { return render(s, *writer); }, done, span.pictures, bar) ? 0 : EIO;
    }
    struct Files {
      std::vector<int> fds;
      ~Files() {
        for (const int f : fds) ::close(f);
      }
    } files;
    for (std::size_t s = 0; s < stretches; ++s) {
      files.fds.push_back(stretch_file(clip.path));
      if (files.fds.back() < 0) return errno;
    }
    if (!side_by_side(stretches, [&](std::size_t s) {
          auto writer = open_webp_stretch(files.fds[s], clip.path, screen_width, screen_height, clip.fps, first_of(s));
          return render(s, *writer);
        }, done, span.pictures, bar))
      return EIO;
    failures[0] = join_webp_stretches(files.fds, screen_width, screen_height, fd, clip.path);
    return failures[0].empty() ? 0 : EIO;
  });
  if (error == 0) bar.show(1);
  bar.end();
  if (error != 0) {
    const auto said = std::find_if(failures.begin(), failures.end(), [](const std::string& f) { return !f.empty(); });
    std::cerr << "snake: "
              << (said != failures.end() ? *said : "cannot write the clip " + clip.path + " (" + std::strerror(error) + ")")
              << "\n";
    return 1;
  }

  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(clip.path, ec);
  std::fprintf(stderr, "snake: %s: %lld pictures, %.1f s of the round, %.2f MB, made in %.1f s\n",
               clip.path.c_str(), span.pictures, double(span.pictures) / clip.fps,
               double(bytes) / (1 << 20), took.count());
  return 0;
}

}  // namespace platform
