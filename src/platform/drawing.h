// drawing.h -- the half of the platform that draws: SDL and its image, font and sound
// libraries, the software canvas, the window and the clip encoders. Runs that draw nothing
// (--nodraw, the timedemo) never need it, so the desktop game loads it as a module on first
// use and starts those runs without loading a single one of those libraries; the tests, the
// benchmarks and the browser's build link it in. Free of SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clip_export.h"
#include "platform/clip_writer.h"
#include "platform/runner.h"
#include "platform/startup.h"

namespace platform {

struct AssetCatalogue;

// The picture a drawn headless session draws on: 360 x 640, with the software renderer that
// draws it installed in the session's platform, and the draw list when one was asked for.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // The renderer readied for frame `frame`, the room cleared.
  virtual void begin_picture(long long frame) = 0;
  // The room shown through the camera view onto the picture.
  virtual void end_picture() = 0;
  // The picture without its alpha channel, as the window shows it; false when not written.
  virtual bool save_png(const std::string& path) = 0;
  virtual Colour pixel(int x, int y) const = 0;
  // Rows of `pitch` bytes of B, G, R and an unused byte.
  virtual const std::uint8_t* picture(int& pitch) const = 0;
  virtual void set_shortcuts(bool on) = 0;
  // The draw list closed; false, after a line on stderr, when some of it could not be written.
  virtual bool close_outputs() = 0;
};

// What the rest of the platform asks of the drawing half.
struct Drawing {
  std::unique_ptr<Canvas> (*open_canvas)(const RunOptions& options, AssetCatalogue& assets,
                                         const FontFaces& fonts, HeadlessPlatform& platform);
  int (*run_window)(const RunOptions& options, const AppFactory& make_app);
  int (*run_export)(const RunOptions& options, const ClipOptions& clip,
                    const TimedemoFactory& make_app);
  ClipKind (*clip_kind)(const std::string& path, std::string& why);
  // Throws StartupError when the font file named in services.ini cannot draw `face`'s letters.
  void (*check_named_face)(const FontChoice& font, TextFace face);
};

// The drawing half's software canvas (headless_canvas.cpp).
std::unique_ptr<Canvas> open_software_canvas(const RunOptions& options, AssetCatalogue& assets,
                                             const FontFaces& fonts, HeadlessPlatform& platform);

// The drawing half, loaded on the first call where it is a module. Throws StartupError, with
// one line naming what is missing, when it or one of its libraries cannot be loaded.
const Drawing& drawing();

}  // namespace platform

// The drawing half's table, as the module hands it out.
extern "C" const platform::Drawing* snake_drawing_parts();
