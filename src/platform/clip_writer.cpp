// clip_writer.cpp -- animated WebP through libwebp's animation encoder; GIF through giflib.
#include "platform/clip_writer.h"

// The browser's build has no libwebp (and writes no clips).
#if __has_include(<webp/encode.h>)
#define SNAKE_HAVE_WEBP
#include <webp/encode.h>
#include <webp/mux.h>
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#ifdef SNAKE_HAVE_GIFLIB
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

#ifdef SNAKE_HAVE_WEBP
// Lossy frames at a low quality and light noise shaping: the board's lines, the sprites and
// the text stay legible and each picture within 30 dB of the screen (stronger shaping at a
// lower quality came to less but blurred the lines). The encoder leaves what did not change
// out of a frame, but the falling snow and the camera's shake, which fades for long after an
// item or a theft, change some part of nearly every 8 x 8 block, so each frame costs about
// what a still picture would; a minute at 30 a second comes to some 22 MB, where quality 50
// made 35 MB. Mixing in lossless frames, more or fewer key frames, fewer segments, other
// filter strengths and preprocessing gained 1 % or lost; a slower method gains 8 % for
// twice the time.
class WebPClip : public ClipWriter {
 public:
  // The stretch of a clip that starts with picture `first`, encoded into `out`.
  WebPClip(std::string& out, int width, int height, int fps, long long first)
      : out_(out), fps_(fps), frames_(first) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    options.allow_mixed = 0;
    options.kmax = 10 * fps;  // a key frame at least every 10 seconds
    options.kmin = options.kmax - 1;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    WebPConfigInit(&config_);
    config_.quality = 20;
    config_.sns_strength = 25;
    config_.method = 2;
    config_.thread_level = 1;
    WebPPictureInit(&picture_);
    picture_.width = width;
    picture_.height = height;
    picture_.use_argb = 1;
  }
  ~WebPClip() override {
    WebPPictureFree(&picture_);
    if (encoder_) WebPAnimEncoderDelete(encoder_);
  }

  bool add(const std::uint8_t* bgrx, int pitch) override {
    if (!encoder_ || !WebPPictureImportBGRX(&picture_, bgrx, pitch)) return fail("cannot take the picture");
    if (!WebPAnimEncoderAdd(encoder_, &picture_, timestamp(frames_), &config_))
      return fail(WebPAnimEncoderGetError(encoder_));
    ++frames_;
    return true;
  }

  bool finish() override {
    if (!encoder_) return fail("cannot start the encoder");
    WebPData data;
    WebPDataInit(&data);
    const bool made = WebPAnimEncoderAdd(encoder_, nullptr, timestamp(frames_), nullptr) &&
                      WebPAnimEncoderAssemble(encoder_, &data);
    if (!made) return fail(WebPAnimEncoderGetError(encoder_));
    out_.assign(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return true;
  }

 private:
  // Milliseconds from the start of the whole clip, so that joined stretches keep time.
  int timestamp(long long picture) const { return static_cast<int>(picture * 1000 / fps_); }
  bool fail(const std::string& why) {
    std::cerr << "snake: cannot make the clip (" << why << ")\n";
    return false;
  }
  std::string& out_;
  int fps_;
  long long frames_;
  WebPAnimEncoder* encoder_ = nullptr;
  WebPConfig config_;
  WebPPicture picture_;
};
#endif

#ifdef SNAKE_HAVE_GIFLIB

// One palette of 255 colours for the whole clip, made from its first picture; index 255 is
// transparent, for the pixels a frame leaves as the last one had them. Each frame holds only
// the rectangle that changed.
class GifClip : public ClipWriter {
 public:
  GifClip(std::string path, int width, int height, int fps)
      : path_(std::move(path)), width_(width), height_(height), fps_(fps),
        indices_(static_cast<std::size_t>(width) * height), last_(indices_.size(), transparent) {
    int error = 0;
    // giflib's own open makes the file 0600; like any file the player makes, it follows the umask.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    gif_ = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &error);
    if (fd < 0) error = E_GIF_ERR_OPEN_FAILED;
    if (!gif_) std::cerr << "snake: cannot write the clip " << path_ << " (" << GifErrorString(error) << ")\n";
  }
  ~GifClip() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
    if (palette_) GifFreeMapObject(palette_);
  }

  bool add(const std::uint8_t* bgrx, int pitch) override {
    if (!gif_) return false;
    if (!palette_ && !start(bgrx, pitch)) return fail();
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* p = bgrx + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width_; ++x, p += 4)
        indices_[y * width_ + x] = nearest_[(p[2] >> 3) << 10 | (p[1] >> 3) << 5 | p[0] >> 3];
    }
    return write_changes() || fail();
  }

  bool finish() override {
    if (!gif_) return false;
    const int error_free = EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    return error_free == GIF_OK || fail();
  }

 private:
  static constexpr GifByteType transparent = 255;

  bool fail() {
    std::cerr << "snake: cannot write the clip " << path_ << "\n";
    return false;
  }

  // The palette from the first picture and, for every 15-bit colour, its nearest entry.
  bool start(const std::uint8_t* bgrx, int pitch) {
    const std::size_t n = indices_.size();
    std::vector<GifByteType> r(n), g(n), b(n), out(n);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t* p = bgrx + static_cast<std::ptrdiff_t>(y) * pitch + x * 4;
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        r[i] = p[2], g[i] = p[1], b[i] = p[0];
      }
    int colours = 255;
    std::array<GifColorType, 256> map{};
    if (GifQuantizeBuffer(width_, height_, &colours, r.data(), g.data(), b.data(), out.data(),
                          map.data()) != GIF_OK)
      return false;
    palette_ = GifMakeMapObject(256, map.data());
    for (int c = 0; c < 32768; ++c) {
      const int cr = (c >> 10 & 31) * 255 / 31, cg = (c >> 5 & 31) * 255 / 31, cb = (c & 31) * 255 / 31;
      long best = -1;
      for (int k = 0; k < colours; ++k) {
        const long dr = cr - map[k].Red, dg = cg - map[k].Green, db = cb - map[k].Blue;
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best) best = d, nearest_[c] = static_cast<GifByteType>(k);
      }
    }
    // Loop for ever.
    const GifByteType loop[3] = {1, 0, 0};
    return EGifPutScreenDesc(gif_, width_, height_, 8, 0, palette_) == GIF_OK &&
           EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
  }

  // The rectangle that changed since the last frame, its unchanged pixels transparent.
  bool write_changes() {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (indices_[y * width_ + x] != last_[y * width_ + x])
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    if (right < 0) left = top = right = bottom = 0;  // nothing changed: one pixel
    // Centiseconds, rounded so that the frames keep time with the clip.
    const int delay = static_cast<int>(std::lround((frames_ + 1) * 100.0 / fps_) - std::lround(frames_ * 100.0 / fps_));
    ++frames_;
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, nullptr) != GIF_OK)
      return false;
    std::vector<GifByteType> row(static_cast<std::size_t>(right - left + 1));
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const GifByteType now = indices_[y * width_ + x];
        row[x - left] = now == last_[y * width_ + x] ? transparent : now;
        last_[y * width_ + x] = now;
      }
      if (EGifPutLine(gif_, row.data(), static_cast<int>(row.size())) != GIF_OK) return false;
    }
    return true;
  }

  std::string path_;
  int width_, height_, fps_;
  long long frames_ = 0;
  GifFileType* gif_ = nullptr;
  ColorMapObject* palette_ = nullptr;
  std::array<GifByteType, 32768> nearest_{};
  std::vector<GifByteType> indices_, last_;
};

#endif

}  // namespace

ClipKind clip_kind(const std::string& path, std::string& why) {
#ifdef SNAKE_HAVE_WEBP
  if (ends_with(path, ".webp")) return ClipKind::webp;
#else
  if (ends_with(path, ".webp")) {
    why = "this build has no libwebp for .webp clips";
    return ClipKind::none;
  }
#endif
#ifdef SNAKE_HAVE_GIFLIB
  if (ends_with(path, ".gif")) return ClipKind::gif;
  why = "a clip is a .webp or .gif file, not " + path;
#else
  why = "a clip is a .webp file (this build has no giflib for .gif), not " + path;
#endif
  return ClipKind::none;
}

std::unique_ptr<ClipWriter> open_gif_clip(const std::string& path, int width, int height, int fps) {
#ifdef SNAKE_HAVE_GIFLIB
  return std::make_unique<GifClip>(path, width, height, fps);
#else
  (void)path, (void)width, (void)height, (void)fps;
  return nullptr;
#endif
}

std::unique_ptr<ClipWriter> open_webp_stretch(std::string& out, int width, int height, int fps,
                                              long long first) {
#ifdef SNAKE_HAVE_WEBP
  return std::make_unique<WebPClip>(out, width, height, fps, first);
#else
  (void)out, (void)width, (void)height, (void)fps, (void)first;
  return nullptr;
#endif
}

namespace {

std::uint32_t le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

void put_le32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}

}  // namespace

// An animated WebP file is a RIFF header, a VP8X chunk with the canvas and its flags, an ANIM
// chunk and one ANMF chunk per frame. The joined file takes the first stretch's VP8X (its
// flags joined with the others') and ANIM, then every stretch's frames in order.
bool join_webp_stretches(const std::vector<std::string>& stretches, const std::string& path) {
  std::string head, frames;
  std::uint8_t flags = 0;
  bool ok = !stretches.empty();
  for (const std::string& stretch : stretches) {
    ok = ok && stretch.size() >= 12 && stretch.compare(0, 4, "RIFF") == 0 && stretch.compare(8, 4, "WEBP") == 0;
    for (std::size_t at = 12; ok && at + 8 <= stretch.size();) {
      const std::size_t size = le32(stretch, at + 4), whole = 8 + size + (size & 1);
      if (at + 8 + size > stretch.size()) ok = false;
      const std::string tag = stretch.substr(at, 4);
      if (ok && tag == "VP8X") flags |= static_cast<std::uint8_t>(stretch[at + 8]);
      if (ok && (tag == "VP8X" || tag == "ANIM") && &stretch == &stretches.front())
        head += stretch.substr(at, std::min(whole, stretch.size() - at));
      if (ok && tag == "ANMF") frames += stretch.substr(at, std::min(whole, stretch.size() - at));
      at += whole;
    }
  }
  ok = ok && head.size() > 8 && head.compare(0, 4, "VP8X") == 0;
  if (ok) {
    head[8] = static_cast<char>(flags);
    std::string file = "RIFF";
    put_le32(file, static_cast<std::uint32_t>(4 + head.size() + frames.size()));
    file += "WEBP" + head + frames;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    ok = static_cast<bool>(out);
  }
  if (!ok) std::cerr << "snake: cannot write the clip " << path << "\n";
  return ok;
}

}  // namespace platform
