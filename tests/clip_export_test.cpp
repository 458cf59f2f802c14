// clip_export_test.cpp -- --export through the real binary: the clip decodes to the pictures
// asked for, and its first and last pictures are the headless screenshots of their frames.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"

#ifdef SNAKE_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace fs = std::filesystem;
using testing_support::fresh_dir;
using testing_support::read_file;

namespace {

constexpr int width = 360, height = 640;

// Rounds recorded by the game (see tests/regression/) and the level each was played at.
struct Round {
  const char* name;
  int level;
  std::string replay() const {
    return (fs::path(SNAKE_GOLDEN).parent_path() / "regression" / name / "replay.txt").string();
  }
};
// With the rival.
const Round level5{"level5_thefts", 5};
// With a bonus chance whose reveal art, full of detail, fills the screen behind the board.
const Round level3{"level3_full_journal", 3};

using Picture = std::vector<std::uint8_t>;  // RGBA rows

struct Exit {
  int code = -1;
  std::string err;
};

// `shell`: commands run before the game, in the same shell.
Exit snake(const std::string& data, const std::string& args, const Round& round = level5,
           const std::string& shell = "") {
  const std::string out = fresh_dir("clip-out");
  const std::string command = shell + "'" + SNAKE_BINARY + "' --assets '" + SNAKE_ASSETS +
                              "' --data-dir '" + data + "' --seed 1 --replay '" + round.replay() +
                              "' --level " + std::to_string(round.level) + " " + args + " 2>'" + out + "/err'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out, "err")};
}

std::vector<Picture> decode_clip(const std::string& path, std::vector<int>& timestamps) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  std::vector<Picture> out;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  EXPECT_EQ(info.canvas_width, static_cast<std::uint32_t>(width));
  EXPECT_EQ(info.canvas_height, static_cast<std::uint32_t>(height));
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* picture = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &picture, &timestamp)) break;
    out.emplace_back(picture, picture + width * height * 4);
    timestamps.push_back(timestamp);
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

// For each frame of a WebP clip, whether it is coded losslessly: its image chunk, after an
// ALPH chunk if any, is VP8L rather than VP8.
std::vector<bool> lossless_frames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto size_at = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(bytes[at + i]);
    return std::size_t{v};
  };
  std::vector<bool> out;
  for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + size_at(at + 4) + (size_at(at + 4) & 1)) {
    if (bytes.compare(at, 4, "ANMF") != 0) continue;
    std::size_t image = at + 8 + 16;
    if (bytes.compare(image, 4, "ALPH") == 0) image += 8 + size_at(image + 4) + (size_at(image + 4) & 1);
    out.push_back(bytes.compare(image, 4, "VP8L") == 0);
  }
  return out;
}

Picture read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) out.clear();
  return out;
}

// Peak signal to noise ratio over the colour channels, in dB.
double psnr(const Picture& a, const Picture& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;
    const double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  const double mse = sum / (double(a.size()) * 3 / 4);
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(ClipExport, TheClipHoldsThePicturesOfItsSpanAsTheScreenShowsThem) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  // Two seconds at 30 a second, made in two stretches of 30 pictures: picture k shows the
  // run's frame first + 2k. The first and last pictures of each stretch are each their own
  // frame's screenshot, lossy but close, and closer than the screenshots of the frames
  // either side; the last of a stretch is where a mistake carried from picture to picture
  // would have grown most. So is the first picture coded exactly (level 3's snake, moving
  // over a still board, is smaller so than lossy in some pictures).
  struct Span {
    const Round& round;
    const char* seconds;
    long long first;
  };
  for (const Span& span : {Span{level5, "--from 2 --to 4", 122}, Span{level3, "--from 9 --to 11", 542}}) {
    SCOPED_TRACE(std::string(span.round.name) + " " + span.seconds);
    const std::string clip_path = out + "/" + span.round.name + ".webp";
    const Exit e = snake(data, "--export '" + clip_path + "' " + span.seconds + " --fps 30", span.round);
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.err.find("[##############################] 100%"), std::string::npos) << e.err;
    EXPECT_TRUE(fs::is_empty(data)) << "a clip writes nothing but itself";

    std::vector<int> timestamps;
    const auto clip = decode_clip(clip_path, timestamps);
    ASSERT_EQ(clip.size(), 60u);
    EXPECT_EQ(timestamps.front(), 33) << "each picture ends 1/30 s after the last";
    EXPECT_EQ(timestamps.back(), 2000);

    auto screenshot = [&](long long frame) {
      const std::string png = out + "/" + std::to_string(frame) + ".png";
      EXPECT_EQ(snake(data, "--headless --frames " + std::to_string(frame) + " --screenshot '" + png + "'", span.round).code, 0);
      return read_png(png);
    };
    std::vector<std::size_t> pictures = {0, 29, 30, 59};
    const auto lossless = lossless_frames(clip_path);
    ASSERT_EQ(lossless.size(), clip.size());
    if (const auto exact = std::find(lossless.begin(), lossless.end(), true); exact != lossless.end())
      pictures.push_back(static_cast<std::size_t>(exact - lossless.begin()));
    else
      EXPECT_NE(&span.round, &level3) << "no picture coded exactly";
    for (std::size_t picture : pictures) {
      SCOPED_TRACE("picture " + std::to_string(picture));
      const long long frame = span.first + 2 * static_cast<long long>(picture);
      const double own = psnr(clip[picture], screenshot(frame));
      EXPECT_GT(own, 30);
      for (long long other : {frame - 1, frame + 1}) EXPECT_LT(psnr(clip[picture], screenshot(other)), own) << other;
    }
  }
  EXPECT_TRUE(fs::is_empty(data));
}

TEST(ClipExport, RefusesWhatItCannotMake) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  const std::string taken = fresh_dir("clip-taken") + "/folder.webp";
  fs::create_directory(taken);
  struct Case {
    std::string args, message;
    int code;
  };
  const Case cases[] = {
      {"--export '" + out + "/round.mp4'", "not " + out + "/round.mp4", 2},
      {"--export '" + out + "/round.webp' --fps 0", "--fps: must be 1 to 60", 2},
      {"--export '" + out + "/round.webp' --from 5 --to 3", "--to must come after --from", 2},
      {"--export '" + out + "/round.webp' --nodraw", "--export needs drawing", 2},
      // The round comes to rest at 208.1 s.
      {"--export '" + out + "/round.webp' --from 300", "the round is shorter than --from 300 s: it comes to rest at 208.1 s", 2},
      {"--export '" + out + "/round.webp' --from 300 --to 310", "the round is shorter than --from 300 s", 2},
      {"--headless --fps 30", "--fps works only with --export", 2},
      {"--export '" + out + "/round.webp' --timedemo", "--export and --timedemo cannot go together", 2},
      // A clip is made by games side by side, from no script: a headless run's outputs would
      // be left empty or torn.
      {"--export '" + out + "/round.webp' --from 2 --to 3 --frames 5", "--frames works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --input '" + out + "/in.txt'", "--input works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --dump '" + out + "/d.jsonl'", "--dump works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --screenshot '" + out + "/s.png'", "--screenshot works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --events '" + out + "/e.jsonl'", "--events works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --draw-list '" + out + "/l.jsonl'", "--draw-list works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --frame-times '" + out + "/t.txt'", "--frame-times works only without --export", 2},
      {"--export '" + out + "/round.webp' --from 2 --to 3 --scale 2", "--scale works only in the window", 2},
      {"--export '" + out + "/no/round.webp' --from 2 --to 3", "cannot write the clip " + out + "/no/round.webp", 1},
      {"--export '" + taken + "' --from 2 --to 3", "cannot write the clip " + taken + " (" + taken + " is a folder)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Exit e = snake(data, c.args);
    EXPECT_EQ(e.code, c.code);
    EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << "one line: " << e.err;
  }
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_TRUE(fs::is_empty(out)) << "no clip is begun";
  EXPECT_TRUE(fs::is_empty(taken));
}

// A clip that cannot be written whole (the size limit on files standing for a full disk)
// leaves the clip that was there as it was, and no temporary file; why is said on a line of
// its own after the progress line.
TEST(ClipExport, AFailedExportLeavesTheOldClip) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  std::vector<std::string> names = {"round.webp"};
#ifdef SNAKE_HAVE_GIFLIB
  names.push_back("round.gif");
#endif
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = out + "/" + name;
    ASSERT_EQ(snake(data, "--export '" + path + "' --from 2 --to 2.2 --fps 10").code, 0);
    const std::string before = read_file(out, name);
    // Some 100 kB; the longer clip needs several times that. Past it a write fails (EFBIG).
    const Exit e = snake(data, "--export '" + path + "' --from 2 --to 6 --fps 10", level5, "ulimit -f 200; trap '' XFSZ; ");
    EXPECT_EQ(e.code, 1);
    const std::string said = "\nsnake: cannot write the clip " + path + " (File too large)\n";
    EXPECT_TRUE(e.err.size() > said.size() && e.err.compare(e.err.size() - said.size(), said.size(), said) == 0)
        << e.err;
    EXPECT_EQ(read_file(out, name), before) << "the old clip stands";
  }
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(out)) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(left, names) << "no temporary file is left";
}

TEST(ClipExport, AnEndPastTheRoundsEndEndsWhereTheRoundComesToRest) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  // The round comes to rest at 208.1 s; the name's ending may be in capitals.
  std::vector<int> timestamps;
  ASSERT_EQ(snake(data, "--export '" + out + "/rest.webp' --from 206 --fps 10").code, 0);
  const auto to_rest = decode_clip(out + "/rest.webp", timestamps).size();
  const Exit far = snake(data, "--export '" + out + "/FAR.WEBP' --from 206 --to 1000000000 --fps 10");
  ASSERT_EQ(far.code, 0) << far.err;
  EXPECT_EQ(decode_clip(out + "/FAR.WEBP", timestamps).size(), to_rest);
  EXPECT_GT(to_rest, 20u);
  EXPECT_LT(to_rest, 25u);
}

TEST(ClipExport, AClipIsMadeWithTheUmasksMode) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  struct Case {
    const char* name;
    int umask;
    fs::perms mode;
  };
  const Case cases[] = {
      {"round.webp", 022, fs::perms(0644)},
      {"round.webp", 077, fs::perms(0600)},
#ifdef SNAKE_HAVE_GIFLIB
      {"round.gif", 022, fs::perms(0644)},
      {"round.gif", 027, fs::perms(0640)},
#endif
  };
  for (const Case& c : cases) {
    char umask_text[8];
    std::snprintf(umask_text, sizeof umask_text, "%03o", c.umask);
    SCOPED_TRACE(std::string(c.name) + " under umask " + umask_text);
    const std::string path = out + "/" + c.name;
    fs::remove(path);
    const mode_t before = ::umask(static_cast<mode_t>(c.umask));
    const Exit e = snake(data, "--export '" + path + "' --from 2 --to 2.2 --fps 10");
    ::umask(before);
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, c.mode);
  }
}

#ifdef SNAKE_HAVE_GIFLIB
// Past 50 a second, GIF delays (hundredths of a second) would come to 10 ms, which browsers
// show for 100 ms: such a clip is made at 50 a second, and that is said.
TEST(ClipExport, AGifClipHoldsAsManyPicturesAtTheirPace) {
  const std::string data = fresh_dir("clip-data");
  const std::string out = fresh_dir("clip");
  struct Case {
    int fps, pictures, delay;
    std::string said;
  };
  const Case cases[] = {
      {20, 20, 5, ""},
      {50, 50, 2, ""},
      {60, 50, 2, "snake: a GIF clip shows at most 50 pictures a second: " + out + "/round.gif is made at 50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    const Exit e = snake(data, "--export '" + out + "/round.gif' --from 2 --to 3 --fps " + std::to_string(c.fps));
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.err.substr(0, e.err.find('\r')), c.said);
    int error = 0;
    GifFileType* gif = DGifOpenFileName((out + "/round.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, width);
    EXPECT_EQ(gif->SHeight, height);
    EXPECT_EQ(gif->ImageCount, c.pictures);
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control;
      ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
      EXPECT_EQ(control.DelayTime, c.delay) << "picture " << i;
    }
    DGifCloseFile(gif, &error);
  }
}
#endif
