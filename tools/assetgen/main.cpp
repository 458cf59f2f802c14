// main.cpp -- the asset generator: paints every sprite sheet, synthesises every sound and
// writes them with the manifest into the folder given on the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <stdexcept>

#include "files.h"
#include "icon.h"
#include "outputs.h"
#include "platform/platform.h"
#include "sheet.h"
#include "sounds.h"
#include "text.h"

namespace {

using namespace assetgen;

// Paints every family in parallel and returns the sheets in the catalogue's order.
std::vector<Sheet> paint_all() {
  const std::vector<std::function<std::vector<Sheet>()>> families = {
      hud_sheets, menu_sheets, board_sheets, skin_sheets, character_sheets, tutorial_sheets, maker_sheets,
      scenery_sheets};
  std::vector<std::future<std::vector<Sheet>>> jobs;
  for (auto& f : families) jobs.push_back(std::async(std::launch::async, f));
  // Jobs finish in any order, so sheets are gathered by name first. get() also rethrows whatever a
  // painter threw.
  std::map<std::string, Sheet> by_name;
  for (auto& j : jobs)
    for (auto& s : j.get()) by_name.emplace(s.name, std::move(s));
  std::vector<Sheet> ordered;
// Expanded once for each name in the PLATFORM_SPRITES list, which therefore sets the order. Taken
// sheets are erased, so whatever remains afterwards is a picture the list does not know.
#define ASSETGEN_TAKE(name)                                                        \
  if (auto it = by_name.find(#name); it != by_name.end()) {                        \
    ordered.push_back(std::move(it->second));                                      \
    by_name.erase(it);                                                             \
  } else {                                                                         \
    throw std::runtime_error("no picture painted for sprite " #name);             \
  }
  PLATFORM_SPRITES(ASSETGEN_TAKE)
#undef ASSETGEN_TAKE
  if (!by_name.empty()) throw std::runtime_error("painted an unknown sprite: " + by_name.begin()->first);
  return ordered;
}

// Makes music and voices on their own threads and the effects on the calling one, then picks clips
// out in PLATFORM_SOUNDS order. A listed sound without a clip throws; a clip the list does not
// name is left out without an error.
std::vector<Clip> synthesise_all() {
  auto music = std::async(std::launch::async, make_music);
  auto voices = std::async(std::launch::async, make_voices);
  std::map<std::string, Clip> by_name;
  for (auto* part : {&music, &voices})
    for (auto& c : part->get()) by_name.emplace(c.name, std::move(c));
  for (auto& c : make_effects()) by_name.emplace(c.name, std::move(c));
  std::vector<Clip> ordered;
#define ASSETGEN_TAKE(name)                                                        \
  if (auto it = by_name.find(#name); it != by_name.end()) {                        \
    ordered.push_back(std::move(it->second));                                      \
  } else {                                                                         \
    throw std::runtime_error("no recording made for sound " #name);               \
  }
  PLATFORM_SOUNDS(ASSETGEN_TAKE)
#undef ASSETGEN_TAKE
  return ordered;
}

void write_all(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // A run that fails half-way must not leave the old manifest vouching for the new files.
  std::filesystem::remove(dir / "manifest.json");
  // Started before painting so that sound and pictures overlap. If painting throws, the future's
  // destructor still waits for this job.
  auto clips_job = std::async(std::launch::async, synthesise_all);
  const std::vector<Sheet> sheets = paint_all();
  std::vector<std::future<void>> writes;
  // The tasks hold references into sheets, which must stay alive and unchanged until they finish.
  // As writes is declared after sheets, it is destroyed first, and its futures wait for their
  // tasks even when an exception unwinds.
  for (const Sheet& s : sheets)
    writes.push_back(std::async(std::launch::async, [&s, &dir] {
      // Passing the frame height as the band size lets each row of frames in the packed sheet
      // decode on its own.
      write_png((dir / (s.name + ".png")).string(), s.packed(), s.frame_height);
    }));
  writes.push_back(std::async(std::launch::async, [&] {
    write_png((dir / "contact_sheet.png").string(), contact_sheet(sheets));
  }));
  const std::vector<Clip> clips = clips_job.get();
  for (const Clip& c : clips) write_wav((dir / (c.name + ".wav")).string(), c.samples, sample_rate);
  // get() rethrows a failed write here, before the manifest is reached.
  for (auto& w : writes) w.get();
  write_text((dir / "services.ini").string(), services_ini());
  write_text((dir / "replay.txt").string(), empty_replay());
  write_icons(dir);
  // Written last: the build takes the manifest as the sign that everything is there.
  write_text((dir / "manifest.json").string(), manifest_json(sheets, clips));
}

}  // namespace

// Exit status is 2 for wrong usage, 1 when generation throws and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <output folder>\n");
    return 2;
  }
  try {
    // The fonts stay open for the whole of write_all. It collects every job before returning
    // normally, so no worker is still drawing text when they are closed.
    open_fonts();
    write_all(argv[1]);
    close_fonts();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
