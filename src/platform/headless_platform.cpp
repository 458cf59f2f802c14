// headless_platform.cpp -- scripted input, virtual audio, logged dialogs.
#include "platform/headless_platform.h"
#include "platform/sound_length.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

namespace platform {

// Only the edges go: the held touch, its last position and the held keys carry over. A press in
// frame 3 with its release in frame 5 therefore reads as held in frame 4 without an event there.
void ScriptedInput::begin_frame() {
  pressed_ = released_ = false;
  keys_pressed_.clear();
  keys_released_.clear();
}

void ScriptedInput::press(double x, double y) {
  held_ = pressed_ = true;
  x_ = x;
  y_ = y;
}

void ScriptedInput::move(double x, double y) {
  x_ = x;
  y_ = y;
}

void ScriptedInput::release(double x, double y) {
  held_ = false;
  released_ = true;
  x_ = x;
  y_ = y;
}

void ScriptedInput::key_down(int code) {
  keys_held_.insert(code);
  keys_pressed_.insert(code);
}

void ScriptedInput::key_up(int code) {
  // The release of a key that is not held gives no edge, since erase then returns 0. A key that
  // goes down and up within one frame leaves both edges.
  if (keys_held_.erase(code) != 0) keys_released_.insert(code);
}

VirtualAudio::VirtualAudio(const std::string& assets_dir, EventLog& log) : log_(log) {
  for (int i = 0; i < sound_count; ++i) {
    const auto path =
        std::filesystem::path(assets_dir) / (std::string(sound_name(static_cast<Sound>(i))) + ".wav");
    // With no assets directory each length stays 0, so a sound played once has ended as soon as it
    // starts.
    lengths_[i] = assets_dir.empty() ? 0 : wav_length_in_frames(path.string());
  }
}

void VirtualAudio::play(Sound s, bool loop) {
  const int i = static_cast<int>(s);
  looping_[i] = loop;
  // The end is exclusive: played at now_ 100 with a length of 30, a sound is playing from 100 to
  // 129. Playing it again counts from the new now_, and a loop lasts until stop.
  until_[i] = loop ? std::numeric_limits<long long>::max() : now_ + lengths_[i];
  log_.add({{"event", "sound"}, {"name", sound_name(s)}, {"loop", loop}});
}

void VirtualAudio::stop(Sound s) {
  const int i = static_cast<int>(s);
  // The clock starts at 0 and only goes up, so an end of 0 is already past.
  until_[i] = 0;
  looping_[i] = false;
  log_.add({{"event", "stop"}, {"name", sound_name(s)}});
}

bool VirtualAudio::is_playing(Sound s) const { return now_ < until_[static_cast<int>(s)]; }

void LoggedDialogs::message(std::string_view text) {
  log_.add({{"event", "message"}, {"text", text}});
}

bool LoggedDialogs::question(std::string_view text) {
  bool answer = false;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  log_.add({{"event", "question"}, {"text", text}, {"answer", answer ? "yes" : "no"}});
  return answer;
}

void LoggedDialogs::open_url(std::string_view address) {
  log_.add({{"event", "url"}, {"address", address}});
}

// Members are built in the order the header declares them: options_ before those that read it,
// log_ before those that are handed it.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)),
      audio_(options_.assets_dir, log_),
      files_(options_.data_dir),
      random_(options_.seed, &log_),
      dialogs_(log_),
      config_(options_.assets_dir),
      achievements_(files_, dialogs_, config_, log_),
      renderer_(std::make_unique<NullRenderer>(options_.assets_dir)) {
  log_.open(options_.events_path);
}

HeadlessPlatform::~HeadlessPlatform() = default;

int HeadlessPlatform::day_of_month() const {
  if (options_.day) return *options_.day;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

void HeadlessPlatform::take_input(const App&, long long frame, bool new_edges) {
  // Without new edges the feed adds its events to the edges left standing, which no game frame has
  // taken yet.
  if (new_edges) input_.begin_frame();
  if (input_feed) input_feed(frame, input_);
  // Set before the game frames run, so that what they log carries this frame's number.
  log_.frame = frame;
}

void HeadlessPlatform::end_application() {
  // Only a flag: the current frame runs to its end, and the frame loop asks for it afterwards.
  end_requested = true;
  log_.add({{"event", "exit"}});
}

void HeadlessPlatform::restart_application() {
  restart_requested = true;
  log_.add({{"event", "restart"}});
}

NullRenderer::NullRenderer(const std::string& assets_dir) {
  std::ifstream in(std::filesystem::path(assets_dir) / "manifest.json");
  if (!in) return;
  // The false turns parse exceptions off: a malformed manifest gives a value that is no object,
  // and the sizes stay 0 as with no manifest.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("sprites")) return;
  for (int i = 0; i < sprite_count; ++i) {
    const std::string name(sprite_name(static_cast<Sprite>(i)));
    if (!j["sprites"].contains(name)) continue;
    const auto& s = j["sprites"][name];
    // Width, height, frames: the header's getters read them by these positions.
    sizes_[i] = {s.value("frame_width", 0), s.value("frame_height", 0), s.value("frames", 0)};
  }
}

}  // namespace platform
