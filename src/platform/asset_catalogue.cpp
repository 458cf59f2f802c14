// asset_catalogue.cpp -- reads manifest.json and checks every sprite sheet and sound file.
#include "platform/asset_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/manifest.h"
#include "platform/plain_text.h"
#include "platform/services.h"
#include "platform/sound_length.h"
#include "platform/startup.h"

namespace platform {

namespace {

// Does not return, so the checks below can go on without an else branch once they have called it.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw StartupError("snake: " + what + " " + shown(path) + " (" + asset_fix + ")");
}

// The error code overload does not throw: a path that cannot be examined counts as no file, just
// like a folder.
bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The manifest's text, refused when it is far larger than any the generator writes.
std::string manifest_text(const std::string& path) {
  constexpr std::size_t largest = std::size_t{1} << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("missing asset file", path);
  // One byte more than the limit is asked for, so a file of exactly 1 MiB passes and a longer one
  // shows itself without being read whole.
  std::string text(largest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > largest) fail("corrupt asset file", path);
  return text;
}

}  // namespace

// The first fault found throws, so a catalogue that exists has passed every check below.
AssetCatalogue::AssetCatalogue(const std::string& assets_dir) : dir(assets_dir) {
  namespace fs = std::filesystem;
  const std::string manifest = (fs::path(dir) / "manifest.json").string();
  Manifest m = parse_manifest(manifest_text(manifest), manifest);
  sprites = std::move(m.sprites);
  auto& paths = sheet_files;
  // All sheets are looked for before the first is opened, so a missing sheet is reported ahead of
  // a corrupt one.
  for (int i = 0; i < sprite_count; ++i) {
    paths[i] = (fs::path(dir) / sprites[i].file).string();
    if (!is_file(paths[i])) fail("missing asset file", paths[i]);
  }

  for (int i = 0; i < sprite_count; ++i) {
    const auto& s = sprites[i];
    const auto size = png_size(paths[i]);
    if (!size) fail("corrupt asset file", paths[i]);
    sheet_sizes[i] = *size;
    const int width = size->width, height = size->height;
    // Rounded up, as the last row may be part full: 10 frames in 4 columns give 13 / 4 = 3 rows.
    const int rows = (s.frames + s.columns - 1) / s.columns;
    // With fewer frames than columns just the frames count: 3 frames in 8 columns need 3 frame
    // widths. A sheet larger than needed passes.
    const int columns = std::min(s.frames, s.columns);
    if (width < columns * s.frame_width || height < rows * s.frame_height)
      fail("sprite sheet smaller than its " + std::to_string(s.frames) + " frames of " +
               std::to_string(s.frame_width) + "x" + std::to_string(s.frame_height) + ":",
           paths[i]);
  }

  for (int i = 0; i < sound_count; ++i) {
    sound_files[i] = (fs::path(dir) / m.sound_files[i]).string();
    if (!is_file(sound_files[i])) fail("missing asset file", sound_files[i]);
    if (!wav_frames(sound_files[i])) fail("corrupt asset file", sound_files[i]);
  }

  // Only the journal's presence is checked here; its path is not kept.
  const std::string journal = (fs::path(dir) / "replay.txt").string();
  if (!is_file(journal)) fail("missing asset file", journal);
}

// The catalogue is built for its checks alone and dropped; a StartupError passes on to the caller.
void check_assets(const std::string& assets_dir) { AssetCatalogue check(assets_dir); }

}  // namespace platform
