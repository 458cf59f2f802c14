// clip_writer.cpp -- animated WebP, its frames coded by libwebp; GIF through giflib.
#include "platform/clip_writer.h"

// The browser's build has no libwebp (and writes no clips).
#if __has_include(<webp/encode.h>)
#define SNAKE_HAVE_WEBP
#include <webp/decode.h>
#include <webp/encode.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#ifdef SNAKE_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace platform {
namespace {

// The name's ending in any case: "CLIP.WEBP" is a WebP clip as well.
bool ends_with(const std::string& s, const std::string& end) {
  if (s.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), s.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
}

#ifdef SNAKE_HAVE_WEBP
// All of `bytes` written to `fd`; 0 or the error.
int write_all(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void put_le(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}

std::uint32_t le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

// Each picture one frame laid over the last, of one of two kinds, whichever is smaller:
// - lossy: only the 8 x 8 cells of the screen that changed since they were last coded, the
//   others left transparent, coded at the lowest quality that keeps the picture a player's
//   decoder then shows within `least_psnr` of the screen;
// - exact: only the pixels that changed, losslessly, the others transparent.
// The writer works against the picture a decoder shows (it decodes every lossy frame
// itself), so neither a slow fade nor a lossy mistake can linger: libwebp's animation
// encoder leaves out what differs from the last picture as given by less than its quality
// allows, and so left a fading picture on for seconds, and at a fixed quality most pictures
// further than 30 dB from the screen.
// The falling snow is a sheet of some 750 flakes that moves on every frame: it changes some
// 18,000 pixels in half of the cells of each picture, and every kind of frame still costs
// 10 to 20 kB with it, over half what a still picture costs. A frame can only be laid over
// the last picture as it stands, never over a moved one or an older one, so nothing in the
// format lets the flakes move for less. A minute at 30 a second comes to some 20 to 33 MB
// with the snow, 6 to 15 MB without it and the camera's shake.
// Cells of one pixel or four cost more in the alpha plane than they save, cells of 16 code
// more of the board again; noise shaping, other filter strengths, fewer segments and
// libwebp's slower methods gained a few per cent for far more time, or lost.
class WebPClip : public ClipWriter {
 public:
  // The stretch of a clip that starts with picture `first`, its frames written to `fd`.
  WebPClip(int fd, std::string path, int width, int height, int fps, long long first)
      : fd_(fd), path_(std::move(path)), width_(width), height_(height), fps_(fps), picture_(first) {
    WebPConfigInit(&config_);
    config_.sns_strength = 0;
    config_.method = 2;
    config_.alpha_filtering = 0;  // the alpha plane is whole cells
    WebPConfigInit(&exact_config_);
    exact_config_.lossless = 1;
    exact_config_.method = 2;
    exact_config_.quality = 50;
  }

  bool add(const std::uint8_t* bgrx, int pitch) override {
    take_screen(bgrx, pitch);
    std::string frame;
    Rect r;
    if (!code_picture(frame, r)) return fail("cannot code a picture");
    const int duration = static_cast<int>(stamp(picture_ + 1) - stamp(picture_));
    out_ += "ANMF";
    put_le(out_, static_cast<std::uint32_t>(16 + frame.size()), 4);
    for (int v : {r.x / 2, r.y / 2, r.w - 1, r.h - 1, duration}) put_le(out_, static_cast<std::uint32_t>(v), 3);
    out_.push_back(0);  // blended over the last picture, not disposed
    out_ += frame;
    ++picture_;
    return out_.size() < written_at || put_out();
  }

  bool finish() override { return put_out(); }

 private:
  static constexpr int cell = 8;
  // Any colour this far from what was coded codes its cell again.
  static constexpr int least_change = 16;
  static constexpr double least_psnr = 30.05;
  static constexpr float lowest_quality = 20, quality_step = 5;
  // Now and then both kinds of frame are made and the smaller kept, the pictures between made
  // only of the kind that won: every 4 pictures, and while the lossy kind keeps winning
  // twice as far apart each time, up to 16.
  static constexpr int nearest_comparison = 4, furthest_comparison = 16;
  // An exact frame of more pixels than this share of the screen is hardly ever the smaller
  // (the whole picture shaken, or coming in): it is not made.
  static constexpr int most_exact_share = 10;  // per cent
  // The frames coded so far go to the stretch's file once they come to this many bytes.
  static constexpr std::size_t written_at = std::size_t{1} << 20;

  bool put_out() {
    const int error = write_all(fd_, out_);
    out_.clear();
    return error == 0 || ClipWriter::fail("cannot write the clip " + path_ + " (" + std::strerror(error) + ")");
  }

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Milliseconds from the start of the whole clip, so that joined stretches keep time.
  long long stamp(long long picture) const { return picture * 1000 / fps_; }
  bool fail(const std::string& why) { return ClipWriter::fail("cannot make the clip (" + why + ")"); }
  std::uint8_t* at(std::vector<std::uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
  }
  int columns() const { return (width_ + cell - 1) / cell; }
  int rows() const { return (height_ + cell - 1) / cell; }
  bool is_changed(int x, int y) const { return changed_[y / cell * columns() + x / cell] != 0; }

  void take_screen(const std::uint8_t* bgrx, int pitch) {
    screen_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* p = bgrx + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width_; ++x, p += 4) {
        std::uint8_t* q = at(screen_, x, y);
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
      }
    }
  }

  // The cells that changed since they were last coded; all of them in the stretch's first
  // picture.
  void mark_changed_cells() {
    const bool first = coded_.empty();
    changed_.assign(static_cast<std::size_t>(columns()) * rows(), first);
    if (first) shown_ = screen_;
    if (first) return;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t *now = at(screen_, x, y), *was = at(coded_, x, y);
        const int change = std::max({std::abs(now[0] - was[0]), std::abs(now[1] - was[1]), std::abs(now[2] - was[2])});
        if (change > least_change) changed_[y / cell * columns() + x / cell] = 1;
      }
  }

  // Cells left out whose colours in `shown` are further from the screen than the picture
  // may be on the whole (small changes that add up, as in a slow fade); false when none is.
  bool mark_cells_astray(std::vector<std::uint8_t>& shown) {
    const double most_error = 255.0 * 255.0 / std::pow(10.0, least_psnr / 10);
    bool marked = false;
    for (int cy = 0; cy < rows(); ++cy)
      for (int cx = 0; cx < columns(); ++cx) {
        char& changed = changed_[cy * columns() + cx];
        if (changed) continue;
        double sum = 0;
        int n = 0;
        for (int y = cy * cell; y < std::min(height_, (cy + 1) * cell); ++y)
          for (int x = cx * cell; x < std::min(width_, (cx + 1) * cell); ++x, n += 3)
            for (int c = 0; c < 3; ++c) {
              const double d = at(shown, x, y)[c] - at(screen_, x, y)[c];
              sum += d * d;
            }
        if (sum > most_error * n) changed = 1, marked = true;
      }
    return marked;
  }

  // The rectangle around the changed cells; one pixel when none is.
  Rect changed_rect() const {
    int left = columns(), top = rows(), right = -1, bottom = -1;
    for (int cy = 0; cy < rows(); ++cy)
      for (int cx = 0; cx < columns(); ++cx)
        if (changed_[cy * columns() + cx])
          left = std::min(left, cx), right = std::max(right, cx), top = std::min(top, cy), bottom = std::max(bottom, cy);
    if (right < 0) return {0, 0, 1, 1};
    const int x = left * cell, y = top * cell;
    return {x, y, std::min(width_, (right + 1) * cell) - x, std::min(height_, (bottom + 1) * cell) - y};
  }

  // A frame made but not yet taken: its chunks and where it lies.
  struct Frame {
    std::string chunks;
    Rect area;
    bool usable = false;  // an exact frame: made, and it keeps the picture close enough
  };

  // The picture as the smaller of an exact frame and a lossy one. Without the snow most
  // pictures are smaller exact, with it a quarter to two thirds of them, and under the
  // darkness's pulse, which moves every colour a little, hardly any. The stretch's first
  // picture is lossy: a whole picture is less than half the size so.
  bool code_picture(std::string& frame, Rect& r) {
    const bool first = coded_.empty();
    const bool compare = !first && --until_comparison_ <= 0;
    Frame exact, lossy;
    if (!first && (compare || exact_ahead_) && !code_exact(exact)) return false;
    const bool exact_only = !compare && exact_ahead_ && exact.usable;
    if (!exact_only && !code_lossy(lossy)) return false;
    if (compare) {
      const bool was_ahead = exact_ahead_;
      exact_ahead_ = exact.usable && exact.chunks.size() < lossy.chunks.size();
      comparison_gap_ = !exact_ahead_ && !was_ahead ? std::min(2 * comparison_gap_, furthest_comparison) : nearest_comparison;
      until_comparison_ = comparison_gap_;
    }
    if (exact_only || (compare && exact_ahead_)) {
      take_exact();
      frame = std::move(exact.chunks), r = exact.area;
    } else {
      take_lossy();
      frame = std::move(lossy.chunks), r = lossy.area;
    }
    return true;
  }

  // The pixels further than least_change from their colour as last coded, exactly, in one
  // lossless frame, the others transparent: the board's pieces and the flakes are a few
  // colours each, and libwebp's lossless coder codes long transparent runs almost for
  // nothing. Usable when the picture then shown, the other pixels left as they are, is within
  // least_psnr of the screen (a slow fade, small steps adding up, is not).
  bool code_exact(Frame& f) {
    exact_.assign(static_cast<std::size_t>(width_) * height_, 0);
    int left = width_, top = height_, right = -1, bottom = -1;
    std::uint64_t error = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t *now = at(screen_, x, y), *was = at(coded_, x, y);
        if (std::max({std::abs(now[0] - was[0]), std::abs(now[1] - was[1]), std::abs(now[2] - was[2])}) > least_change) {
          exact_[static_cast<std::size_t>(y) * width_ + x] = 1;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          continue;
        }
        const std::uint8_t* shown = at(shown_, x, y);
        for (int c = 0; c < 3; ++c) error += static_cast<std::uint64_t>((shown[c] - now[c]) * (shown[c] - now[c]));
      }
    if (std::count(exact_.begin(), exact_.end(), 1) * 100 > width_ * height_ * most_exact_share) return true;
    if (right < 0) left = top = right = bottom = 0;  // nothing changed: one pixel
    Rect& r = f.area;
    r.x = left & ~1, r.y = top & ~1;  // a frame starts at even pixels
    r.w = right + 1 - r.x, r.h = bottom + 1 - r.y;
    std::vector<std::uint8_t> part(static_cast<std::size_t>(r.w) * r.h * 4, 0);
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x)
        if (exact_[static_cast<std::size_t>(r.y + y) * width_ + r.x + x])
          std::copy_n(at(screen_, r.x + x, r.y + y), 4, &part[(static_cast<std::size_t>(y) * r.w + x) * 4]);
    f.usable = psnr_of(error) >= least_psnr;
    std::string coded;
    return encode(exact_config_, part, r, coded) && frame_chunks(coded, f.chunks);
  }

  void take_exact() {
    for (std::size_t i = 0; i < exact_.size(); ++i)
      if (exact_[i]) {
        std::copy_n(&screen_[i * 4], 4, &shown_[i * 4]);
        std::copy_n(&screen_[i * 4], 4, &coded_[i * 4]);
      }
  }

  // The changed cells as one frame's ALPH and VP8 chunks, at a quality one below the last
  // picture's. Until the picture shown is close enough to the screen, the cells left out
  // that strayed too far are added, else the quality is raised a step: one encoding for most
  // pictures.
  bool code_lossy(Frame& f) {
    mark_changed_cells();
    Rect& r = f.area;
    for (config_.quality = std::max(lowest_quality, quality_ - 1);;) {
      r = changed_rect();
      std::vector<std::uint8_t> part(static_cast<std::size_t>(r.w) * r.h * 4);
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
          std::uint8_t* p = &part[(static_cast<std::size_t>(y) * r.w + x) * 4];
          std::copy_n(at(screen_, r.x + x, r.y + y), 4, p);
          if (!is_changed(r.x + x, r.y + y)) p[3] = 0;
        }
      std::string coded;
      lossy_shown_ = shown_;
      if (!encode(config_, part, r, coded) || !decode_over(coded, r, lossy_shown_)) return false;
      if (psnr(lossy_shown_) >= least_psnr || config_.quality >= 100) return frame_chunks(coded, f.chunks);
      if (!mark_cells_astray(lossy_shown_)) config_.quality = std::min(100.f, config_.quality + quality_step);
    }
  }

  void take_lossy() {
    if (coded_.empty()) coded_ = screen_;
    quality_ = config_.quality;
    shown_.swap(lossy_shown_);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (is_changed(x, y)) std::copy_n(at(screen_, x, y), 4, at(coded_, x, y));
  }

  static bool encode(const WebPConfig& config, std::vector<std::uint8_t>& part, const Rect& area, std::string& out) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    picture.width = area.w;
    picture.height = area.h;
    picture.use_argb = config.lossless;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool made = WebPPictureImportRGBA(&picture, part.data(), area.w * 4) && WebPEncode(&config, &picture);
    if (made) out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return made;
  }

  // What a decoder shows once the coded frame is laid over `shown`.
  bool decode_over(const std::string& coded, const Rect& area, std::vector<std::uint8_t>& shown) {
    int w = 0, h = 0;
    std::uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size(), &w, &h);
    if (!rgba || w != area.w || h != area.h) {
      WebPFree(rgba);
      return false;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        if (p[3] == 255) std::copy_n(p, 4, at(shown, area.x + x, area.y + y));
      }
    WebPFree(rgba);
    return true;
  }

  // Peak signal to noise ratio of a picture against the screen, over the colours, in dB.
  double psnr(const std::vector<std::uint8_t>& picture) const {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4)
      for (std::size_t c = i; c < i + 3; ++c) {
        const int d = picture[c] - screen_[c];
        sum += static_cast<std::uint64_t>(d * d);
      }
    return psnr_of(sum);
  }
  // The same from the sum of the squared differences of the screen's colours.
  double psnr_of(std::uint64_t sum) const {
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(width_) * height_ * 3 / double(sum));
  }

  // A still WebP file's chunks after its RIFF header and VP8X chunk: the frame's data.
  static bool frame_chunks(const std::string& file, std::string& frame) {
    for (std::size_t at = 12; at + 8 <= file.size();) {
      const std::size_t size = le32(file, at + 4), whole = 8 + size + (size & 1);
      if (at + whole > file.size()) return false;
      if (file.compare(at, 4, "VP8X") != 0) frame += file.substr(at, whole);
      at += whole;
    }
    return !frame.empty();
  }

  int fd_;
  std::string path_;
  std::string out_;  // frames coded, not yet written
  int width_, height_, fps_;
  long long picture_;
  WebPConfig config_, exact_config_;
  float quality_ = lowest_quality;
  int comparison_gap_ = nearest_comparison, until_comparison_ = 1;
  bool exact_ahead_ = false;  // the exact frame was the smaller when both were last made
  std::vector<char> exact_;  // by pixel: in the exact frame
  std::vector<std::uint8_t> lossy_shown_;  // the picture shown with the lossy frame
  // The screen now, each pixel as last coded, and the picture a decoder shows: RGBA rows.
  std::vector<std::uint8_t> screen_, coded_, shown_;
  std::vector<char> changed_;  // by cell
};
#endif

#ifdef SNAKE_HAVE_GIFLIB

// One palette of 255 colours for the whole clip, made from its first picture; index 255 is
// transparent, for the pixels a frame leaves as the last one had them. Each frame holds only
// the rectangle that changed.
class GifClip : public ClipWriter {
 public:
  GifClip(int fd, std::string path, int width, int height, int fps)
      : path_(std::move(path)), width_(width), height_(height), fps_(fps),
        indices_(static_cast<std::size_t>(width) * height), last_(indices_.size(), transparent) {
    int error = 0;
    // giflib closes the descriptor it is given; the caller's stays open for its flush.
    const int own = ::dup(fd);
    gif_ = own < 0 ? nullptr : EGifOpenFileHandle(own, &error);
    if (own < 0) error = E_GIF_ERR_OPEN_FAILED;
    if (!gif_) ClipWriter::fail("cannot write the clip " + path_ + " (" + GifErrorString(error) + ")");
  }
  ~GifClip() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
    if (palette_) GifFreeMapObject(palette_);
  }

  bool add(const std::uint8_t* bgrx, int pitch) override {
    if (!gif_) return false;
    errno = 0;  // so that a failed write's reason is the one said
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
    errno = 0;
    const int error_free = EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    return error_free == GIF_OK || fail();
  }

 private:
  static constexpr GifByteType transparent = 255;

  bool fail() {
    return ClipWriter::fail("cannot write the clip " + path_ + " (" +
                            (errno != 0 ? std::strerror(errno) : "giflib could not code it") + ")");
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

std::unique_ptr<ClipWriter> open_gif_clip(int fd, const std::string& path, int width, int height, int fps) {
#ifdef SNAKE_HAVE_GIFLIB
  return std::make_unique<GifClip>(fd, path, width, height, fps);
#else
  (void)fd, (void)path, (void)width, (void)height, (void)fps;
  return nullptr;
#endif
}

std::unique_ptr<ClipWriter> open_webp_stretch(int fd, const std::string& path, int width, int height, int fps,
                                              long long first) {
#ifdef SNAKE_HAVE_WEBP
  return std::make_unique<WebPClip>(fd, path, width, height, fps, first);
#else
  (void)fd, (void)path, (void)width, (void)height, (void)fps, (void)first;
  return nullptr;
#endif
}

// An animated WebP file is a RIFF header, a VP8X chunk with the canvas and its flags, an ANIM
// chunk and one ANMF chunk per frame: the stretches' frames, in order.
std::string join_webp_stretches(const std::vector<int>& stretches, int width, int height, int clip,
                                const std::string& path) {
#ifdef SNAKE_HAVE_WEBP
  std::string head = "VP8X";
  put_le(head, 10, 4);
  put_le(head, 0x12, 4);  // animated, with alpha
  put_le(head, static_cast<std::uint32_t>(width - 1), 3);
  put_le(head, static_cast<std::uint32_t>(height - 1), 3);
  head += "ANIM";
  put_le(head, 6, 4);
  put_le(head, 0xffffffff, 4);  // white behind, looping for ever
  put_le(head, 0, 2);
  std::size_t size = 4 + head.size();
  int error = 0;
  for (const int s : stretches) {
    struct stat st;
    if (::fstat(s, &st) != 0) {
      error = errno;
    } else {
      size += static_cast<std::size_t>(st.st_size);
    }
  }
  if (error == 0 && size >= 0xfffffff0u) return "the clip " + path + " would pass the 4 GB a WebP file can hold";
  std::string start = "RIFF";
  put_le(start, static_cast<std::uint32_t>(size), 4);
  start += "WEBP" + head;
  if (error == 0) error = write_all(clip, start);
  std::string chunk(std::size_t{1} << 20, '\0');
  for (auto s = stretches.begin(); error == 0 && s != stretches.end(); ++s) {
    if (::lseek(*s, 0, SEEK_SET) != 0) error = errno;
    for (ssize_t n = 1; error == 0 && n > 0;) {
      n = ::read(*s, chunk.data(), chunk.size());
      if (n < 0 && errno != EINTR) error = errno;
      if (n > 0) error = write_all(clip, std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
  }
  if (error == 0) return {};
  return "cannot write the clip " + path + " (" + std::strerror(error) + ")";
#else
  (void)stretches, (void)width, (void)height, (void)clip;
  return "cannot write the clip " + path + " (this build has no libwebp)";
#endif
}

}  // namespace platform
