// draw_list.cpp -- the drawings of chosen frames as JSON lines.
#include "platform/draw_list.h"

#include <nlohmann/json.hpp>

#include "platform/startup.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

// Source rectangles go out as integers, while the float overload below widens each value to
// double, so 0.1f is written as 0.10000000149011612.
Json rect(const SDL_Rect& r) { return Json::array({r.x, r.y, r.w, r.h}); }
Json rect(const SDL_FRect& r) { return Json::array({r.x, r.y, r.w, r.h}); }
// Alpha rides as the fourth number beside the colour; Uint8 values come out as JSON numbers from 0
// to 255.
Json modulation(Colour c, Uint8 a) { return Json::array({c.r, c.g, c.b, a}); }

// The ordered JSON type keeps keys in insertion order, so "op" leads its line whatever the caller
// adds after it.
Json line(const char* op) {
  Json j;
  j["op"] = op;
  return j;
}

}  // namespace

// Text that is not valid UTF-8 is written with replacement characters rather than failing.
void DrawList::write(const Json& j) {
  // Indent -1 keeps the object on one line, and newlines inside strings are escaped, so the added
  // '\n' alone ends a record. The text is buffered in out_ and may reach the file only at close().
  out_.write(j.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
}

DrawList::DrawList(const std::string& path, std::set<long long> frames,
                   const std::string& font_file, int font_index, const std::string& scenario)
    : frames_(std::move(frames)) {
  if (!out_.open(path)) throw StartupError("snake: cannot write the draw list " + path);
  Json h = line("header");
  h["font"] = font_file;
  h["index"] = font_index;
  h["scenario"] = scenario;
  // Counts distinct frames asked for, not frames drawn: 3, 3 and 7 give 2. It must read the
  // member, as the parameter has been moved from.
  h["frames"] = frames_.size();
  write(h);
}

void DrawList::begin_frame(long long n) {
  // This flag gates every drawing call up to present(), so each frame has to begin here before it
  // draws.
  recording_ = frames_.count(n) != 0;
  if (!recording_) return;
  Json j = line("frame");
  j["n"] = n;
  write(j);
}

void DrawList::clear() {
  if (recording_) write(line("clear"));
}

void DrawList::copy(std::string_view sheet, const SDL_Rect& src, const SDL_FRect& dst, Colour mod,
                    Uint8 alpha, bool blend) {
  if (!recording_) return;
  Json j = line("copy");
  j["sheet"] = sheet;
  j["src"] = rect(src);
  j["dst"] = rect(dst);
  j["mod"] = modulation(mod, alpha);
  j["blend"] = blend ? "blend" : "none";
  write(j);
}

void DrawList::copy_turned(std::string_view sheet, const SDL_Rect& src, const SDL_FRect& dst,
                           Colour mod, Uint8 alpha, double angle, SDL_FPoint centre, int flip) {
  if (!recording_) return;
  Json j = line("copyex");
  j["sheet"] = sheet;
  j["src"] = rect(src);
  j["dst"] = rect(dst);
  j["mod"] = modulation(mod, alpha);
  // There is no blend parameter here, unlike copy(), so the mode is fixed.
  j["blend"] = "blend";
  j["angle"] = angle;
  j["centre"] = Json::array({centre.x, centre.y});
  j["flip"] = flip;
  write(j);
}

void DrawList::geometry(std::string_view sheet, const SDL_Vertex (&v)[4]) {
  if (!recording_) return;
  Json j = line("geometry");
  j["sheet"] = sheet;
  Json vs = Json::array();
  // Each vertex becomes one flat array of eight numbers: position, colour with alpha, then texture
  // coordinates.
  for (const SDL_Vertex& p : v)
    vs.push_back(Json::array({p.position.x, p.position.y, p.color.r, p.color.g, p.color.b,
                              p.color.a, p.tex_coord.x, p.tex_coord.y}));
  j["v"] = std::move(vs);
  write(j);
}

void DrawList::fill(const SDL_FRect& r, Colour c) {
  if (!recording_) return;
  Json j = line("fill");
  j["rect"] = rect(r);
  // Three numbers, without the alpha that "mod" carries.
  j["colour"] = Json::array({c.r, c.g, c.b});
  write(j);
}

void DrawList::text(std::string_view utf8, int size, int wrap, int halign, const SDL_FRect& dst,
                    Colour mod, Uint8 alpha) {
  if (!recording_) return;
  Json j = line("text");
  j["text"] = utf8;
  j["size"] = size;
  j["wrap"] = wrap;
  j["halign"] = halign;
  j["dst"] = rect(dst);
  j["mod"] = modulation(mod, alpha);
  write(j);
}

void DrawList::view(double x, double y, double w, double h, double angle, const SDL_FRect& out) {
  if (!recording_) return;
  Json j = line("view");
  j["view"] = Json::array({x, y, w, h, angle});
  j["out"] = rect(out);
  write(j);
}

void DrawList::present() {
  if (!recording_) return;
  write(line("present"));
  // Calls made after this are dropped until begin_frame() meets another chosen frame.
  recording_ = false;
}

}  // namespace platform
