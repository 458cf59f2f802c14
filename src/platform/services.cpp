// services.cpp -- event log, data directory, random numbers, achievements, asset settings.
#include "platform/services.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace platform {

namespace {
constexpr const char* sprite_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SPRITES(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
constexpr const char* sound_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SOUNDS(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
}  // namespace

std::string_view sprite_name(Sprite s) { return sprite_names[static_cast<int>(s)]; }
std::string_view sound_name(Sound s) { return sound_names[static_cast<int>(s)]; }

std::optional<Sprite> sprite_by_name(std::string_view name) {
  for (int i = 0; i < sprite_count; ++i)
    if (name == sprite_names[i]) return static_cast<Sprite>(i);
  return std::nullopt;
}

std::optional<Sound> sound_by_name(std::string_view name) {
  for (int i = 0; i < sound_count; ++i)
    if (name == sound_names[i]) return static_cast<Sound>(i);
  return std::nullopt;
}

// ---- event log

bool EventLog::open(const std::string& path) {
  if (path.empty()) return true;
  out_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
  return static_cast<bool>(*out_);
}

void EventLog::add(nlohmann::ordered_json event) {
  nlohmann::ordered_json line = {{"frame", frame}};
  for (auto& [k, v] : event.items()) line[k] = v;
  if (out_) *out_ << line.dump() << '\n' << std::flush;
  events.push_back(std::move(line));
}

// ---- data directory

DataDirectory::DataDirectory(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
}

std::string DataDirectory::path(const std::string& name) const {
  return (std::filesystem::path(dir_) / name).string();
}

bool DataDirectory::exists(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path(name), ec);
}

// A replay or settings file is outside input: one larger than any the game writes is refused
// rather than read into memory whole. The limit is checked while reading, so a file that
// grows (or a device posing as one) cannot get past it either.
std::optional<std::string> DataDirectory::read(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string out;
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (out.size() + static_cast<std::size_t>(in.gcount()) > largest_readable_file) {
      std::cerr << "snake: " << name << " is larger than " << (largest_readable_file >> 20)
                << " MiB and is not read\n";
      return std::nullopt;
    }
    out.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  return out;
}

bool DataDirectory::write(const std::string& name, std::string_view content) {
  const std::string target = path(name);
  const std::string temp = target + ".tmp";
  int error = 0;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    error = errno;
  } else {
    for (std::size_t done = 0; done < content.size() && error == 0;) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
      } else {
        done += static_cast<std::size_t>(n);
      }
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) std::remove(temp.c_str());
  }
  // One message per file, naming the file that could not be saved.
  if (error != 0 && warned_.insert(name).second) {
    std::cerr << "snake: cannot save " << target << " (" << std::strerror(error)
              << "); progress will not be saved\n";
  }
  return error == 0;
}

// ---- random numbers

namespace {
std::uint64_t mix(std::uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
std::uint64_t clock_seed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

SeededRandom::SeededRandom(std::optional<std::uint64_t> seed, EventLog* log)
    : seed_(seed), engine_(mix(seed.value_or(clock_seed()))), log_(log) {}

double SeededRandom::unit() {
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

double SeededRandom::whole(double n) {
  if (!(n > 0)) return 0;
  const double r = std::floor(unit() * (std::floor(n) + 1));
  return std::min(r, std::floor(n));
}

double SeededRandom::real(double x) { return unit() * x; }

void SeededRandom::reseed() {
  ++reseeds_;
  const std::uint64_t base = seed_ ? *seed_ : clock_seed();
  engine_.seed(mix(base ^ mix(reseeds_)));
  if (log_) log_->add({{"event", "reseed"}});
}

// ---- asset settings

AssetConfig::AssetConfig(const std::string& assets_dir) {
  std::ifstream in(std::filesystem::path(assets_dir) / "services.ini");
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[' ||
        eq == std::string::npos)
      continue;
    auto trim = [](std::string s) {
      const auto b = s.find_first_not_of(" \t\r");
      const auto e = s.find_last_not_of(" \t\r");
      return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    values_[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
}

std::string AssetConfig::setting(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() || it->second.empty() ? std::string(fallback) : it->second;
}

// ---- achievements

LocalAchievements::LocalAchievements(Files& files, Dialogs& dialogs, const Config& config,
                                     EventLog& log)
    : files_(files), dialogs_(dialogs), config_(config), log_(log) {}

nlohmann::json LocalAchievements::load() const {
  auto text = files_.read("achievements.json");
  if (!text) return nlohmann::json::object();
  auto j = nlohmann::json::parse(*text, nullptr, false);
  return j.is_object() ? j : nlohmann::json::object();
}

void LocalAchievements::store(const nlohmann::json& j) { files_.write("achievements.json", j.dump(1)); }

void LocalAchievements::sign_in() {
  signed_in_ = true;
  log_.add({{"event", "signin"}});
}

void LocalAchievements::show_achievements() {
  log_.add({{"event", "show_achievements"}});
  const auto j = load();
  std::string text = "Achievements\n";
  if (j.contains("achievements") && j["achievements"].is_object())
    for (auto& [id, v] : j["achievements"].items()) text += "  " + id + "\n";
  dialogs_.message(text);
}

void LocalAchievements::show_leaderboard() {
  log_.add({{"event", "show_leaderboard"}});
  const auto j = load();
  std::string text = "High score\n";
  if (j.contains("scores") && j["scores"].is_object())
    for (auto& [id, v] : j["scores"].items())
      if (v.is_number()) text += "  " + std::to_string(v.get<long long>()) + "\n";
  dialogs_.message(text);
}

void LocalAchievements::post_achievement(std::string_view name, double value) {
  const std::string id = config_.setting(name, name);
  log_.add({{"event", "achievement"}, {"id", id}, {"value", value}});
  auto j = load();
  if (!j.contains("achievements") || !j["achievements"].is_object())
    j["achievements"] = nlohmann::json::object();
  j["achievements"][id] = value;
  store(j);
}

void LocalAchievements::post_score(std::string_view board, double value) {
  const std::string id = config_.setting(board, board);
  log_.add({{"event", "score"}, {"id", id}, {"value", value}});
  auto j = load();
  if (!j.contains("scores") || !j["scores"].is_object()) j["scores"] = nlohmann::json::object();
  const double best = j["scores"].contains(id) && j["scores"][id].is_number()
                          ? j["scores"][id].get<double>()
                          : 0;
  j["scores"][id] = std::max(best, value);
  store(j);
}

}  // namespace platform
