// clip_writer.h -- pictures of the 360 x 640 screen, one after another, into an animated
// WebP file (libwebp's animation encoder) or, where giflib is built in, a GIF file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ClipWriter {
 public:
  virtual ~ClipWriter() = default;
  // One picture, shown for 1 / fps seconds: rows of `pitch` bytes, each pixel four bytes
  // B, G, R and an ignored fourth (SDL's ARGB8888 in memory).
  virtual bool add(const std::uint8_t* bgrx, int pitch) = 0;
  // Ends the clip or stretch; false when it cannot be made.
  virtual bool finish() = 0;
  // Why add or finish failed, said by the caller once the clip's progress line has ended.
  const std::string& failure() const { return failure_; }

 protected:
  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

 private:
  std::string failure_;
};

enum class ClipKind { none, webp, gif };
// The kind of clip `path` asks for by its ending (.webp, or .gif when this build has
// giflib); none, with `why` saying so, for any other ending.
ClipKind clip_kind(const std::string& path, std::string& why);

// A GIF clip is written in one go, picture after picture, to the open file `fd` (which stays
// open); `path` names it in messages.
std::unique_ptr<ClipWriter> open_gif_clip(int fd, const std::string& path, int width, int height, int fps);

// A WebP clip is made in stretches side by side: a stretch that starts with the clip's
// picture `first`, its frames written to a file of its own, the open `fd`, as they come (a
// long clip is never held in memory); then the stretches' files, in order, joined into the
// clip's open file `clip`. `path` names the clip in messages. Empty, or why it cannot be
// written.
std::unique_ptr<ClipWriter> open_webp_stretch(int fd, const std::string& path, int width, int height, int fps,
                                              long long first);
std::string join_webp_stretches(const std::vector<int>& stretches, int width, int height, int clip,
                                const std::string& path);

}  // namespace platform
