// clip_export.h -- --export: a saved round rendered headless, picture by picture, into an
// animated WebP (or GIF) file, with a progress bar on stderr.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/runner.h"

namespace platform {

struct ClipOptions {
  std::string path;          // .webp or .gif
  double from = 0;           // seconds from the round's reset
  std::optional<double> to;  // seconds from the round's reset; default: the round at rest
  int fps = 30;              // 1 to 60
};

// Plays options.watched_replay from its reset with drawing on and keeps the pictures of the
// clip's span, `fps` a second. Writes nothing but the clip. Returns the exit code: 0; 2,
// before drawing anything, when the round comes to rest before --from; or 1 when the clip
// cannot be written.
int run_export(const RunOptions& options, const ClipOptions& clip, const TimedemoFactory& make_app);

}  // namespace platform
