// draw_list.h -- every drawing of chosen frames written as JSON lines, one SDL-level call per
// line, so that a bare SDL program can replay the same pictures and be timed against ours.
#pragma once

#include <SDL.h>

#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/services.h"

namespace platform {

class DrawList {
 public:
  // Throws StartupError when `path` cannot be written.
  DrawList(const std::string& path, std::set<long long> frames, const std::string& font_file,
           int font_index, const std::string& scenario);

  // Starts frame `n`; only the frames asked for are written.
  void begin_frame(long long n);
  bool recording() const { return recording_; }

  void clear();
  void copy(std::string_view sheet, const SDL_Rect& src, const SDL_FRect& dst, Colour mod,
            Uint8 alpha, bool blend);
  // angle in SDL's sense (clockwise); flip as SDL_RendererFlip.
  void copy_turned(std::string_view sheet, const SDL_Rect& src, const SDL_FRect& dst, Colour mod,
                   Uint8 alpha, double angle, SDL_FPoint centre, int flip);
  void geometry(std::string_view sheet, const SDL_Vertex (&v)[4]);
  void fill(const SDL_FRect& r, Colour c);
  void text(std::string_view utf8, int size, int wrap, int halign, const SDL_FRect& dst,
            Colour mod, Uint8 alpha);
  void view(double x, double y, double w, double h, double angle, const SDL_FRect& out);
  void present();
  // False, after a line on stderr, when some of the list could not be written.
  bool close() { return out_.close(); }

 private:
  void write(const nlohmann::ordered_json& j);
  RunOutput out_;
  std::set<long long> frames_;
  bool recording_ = false;
};

}  // namespace platform
