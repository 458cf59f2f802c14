// sdl_renderer.h -- the game's drawing over an SDL renderer: sprite sheets, text in the CJK
// font, and the camera view. The window and the headless runner share it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/draw_list.h"
#include "platform/platform.h"
#include "platform/sdl_surface.h"
#include "platform/startup.h"

namespace platform {

inline constexpr int screen_width = 360;
inline constexpr int screen_height = 640;

// Columns [first, end) of a row of a sheet, every pixel visible; solid when every one is opaque.
struct VisibleRun {
  std::uint16_t first, end;
  bool solid;
};

// The visible pixels of a sparse band (the snow's flakes) one after another, row by row, each
// with its column: drawn pixel by pixel, with nothing to start and end for each run, and read
// in sequence instead of a line of the band's picture for each.
struct PackedPixels {
  std::vector<Uint32> pixels;
  std::vector<std::uint16_t> column;
  std::vector<std::uint32_t> row_start;  // row y's: [row_start[y], row_start[y + 1])
  std::vector<std::uint32_t> run_start;  // where each visible run's pixels start
  // The pixels blended over clear black with the colour and alpha last asked for: what each
  // adds to whatever it is blended over, which keeps 255 - its alpha of that.
  std::vector<Uint32> over;
  std::array<unsigned, 4> over_mod{};
};

class SdlRenderer : public Renderer {
 public:
  // Takes the sheets' files and sizes out of `assets`; each row of frames becomes a texture
  // when first drawn (or a little each frame before, while it is expected). Throws
  // StartupError when a face of the font will not open. `direct` is the output surface of a software
  // renderer: the room is then drawn straight onto it (its copy through the camera view is
  // only needed when the view moves), and the blends SDL does pixel by pixel in its generic
  // code are done here with the same arithmetic, over the sheets' visible pixels only.
  SdlRenderer(SDL_Renderer* sdl, AssetCatalogue& assets, const FontFaces& fonts,
              SDL_Surface* direct = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // A frame is drawn into the 360 x 640 room picture ...
  void begin_frame();
  // ... and shown through the camera view, scaled onto `out` of the output.
  void end_frame(const SDL_FRect& out);
  // The room picture as it stands, through the camera view (the platform's own boxes).
  void show_frame(const SDL_FRect& out);
  // The room is shown on `output` (a picture the window filters down onto itself) instead of
  // the window; null: on the window.
  void show_on(SDL_Texture* output) { output_ = output; }
  // Goes on drawing into the room picture after something was drawn on the output mid-frame.
  void continue_frame() { SDL_SetRenderTarget(sdl_, direct_ ? nullptr : room_); }
  // Off: every drawing goes through SDL's own paths (to compare the shortcuts with).
  void set_shortcuts(bool on) { shortcuts_ = on; }
  // Every drawing is also written to `list` (the frames it asks for) as SDL would be called.
  void record_to(DrawList* list) { list_ = list; }

  // Text for the platform's own boxes, wrapped at `wrap_width` pixels, on the current target.
  void draw_box_text(double x, double y, std::string_view utf8, Colour c, int halign, int valign,
                     int wrap_width, int size = default_text_size);
  // The height such a text takes.
  int box_text_height(std::string_view utf8, int wrap_width, int size = default_text_size);
  SDL_Renderer* sdl() const { return sdl_; }

  void set_view(double x, double y, double width, double height, double angle) override;
  void draw_sprite(Sprite s, int frame, double x, double y, double xscale, double yscale,
                   double angle, Colour blend, double alpha) override;
  void draw_sprite_part(Sprite s, int frame, double left, double top, double width,
                        double height, double x, double y, Colour blend, double alpha) override;
  void draw_sprite_general(Sprite s, int frame, double left, double top, double width,
                           double height, double x, double y, double xscale, double yscale,
                           double angle, Colour c1, Colour c2, Colour c3, Colour c4,
                           double alpha) override;
  void fill_rect(double x1, double y1, double x2, double y2, Colour c) override;
  void set_colour(Colour c) override { colour_ = c; }
  Colour colour() const override { return colour_; }
  void set_text_align(int halign, int valign) override {
    halign_ = halign;
    valign_ = valign;
  }
  void set_text_alpha(double alpha) override { text_alpha_ = alpha; }
  void set_text_size(int pixels) override { text_size_ = pixels; }
  void draw_text(double x, double y, std::string_view utf8) override;
  int sprite_width(Sprite s) const override { return sheet(s).frame_width; }
  int sprite_height(Sprite s) const override { return sheet(s).frame_height; }
  int sprite_frames(Sprite s) const override { return sheet(s).frames; }
  void expect_sprite(Sprite s, int frame) override;

 private:
  struct Text {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    SurfacePtr pixels;  // drawing directly: the rendered text, white
  };
  bool text_here(const Text& t, const SDL_Rect& at, Colour c, Uint8 alpha);
  // One drawing as the game asked for it, with the text settings it was drawn with: what a
  // frame's opening is told by.
  struct Drawing {
    enum class Kind : std::uint8_t { sprite, part, general, fill, text } kind;
    int sprite = 0, frame = 0, size = 0, halign = 0, valign = 0;
    std::array<double, 11> numbers{};
    std::array<Colour, 4> colours{};
    std::string text;
    bool operator==(const Drawing&) const = default;
  };
  // The drawings a frame opens with that the frames before it opened with too, and the room
  // as they leave it: a frame that opens with them again starts from a copy of that picture.
  struct Opening {
    std::vector<Drawing> drawings;
    std::vector<Uint32> picture;
  };
  // True when `d` need not be drawn now: it is the next drawing of the kept opening, and it
  // is drawn with the opening's picture or again when the frame leaves the opening.
  bool held(Drawing d);
  // The room as the first `n` drawings of this frame leave it, when they were held.
  void draw_held(std::size_t n);
  // Something not among the drawings goes on the room (the platform's boxes): what is held
  // is drawn, and nothing more of this frame is kept.
  void leave_opening();
  // This frame has gone its own way from the last one after `n` drawings.
  void parted_from_last(std::size_t n);
  void redraw(const Drawing& d);
  // A plain copy of a frame with translucent pixels that frames draw over their kept opening
  // after opaque copies only (the board over the bonus reveal's sliding art): the opening
  // with it drawn over is kept too, and a frame drawing it again lays that picture and draws
  // the opaque copies on it with its pixels blended over them where it lies.
  struct KeptLayer {
    Drawing drawing;
    std::vector<Uint32> picture;
    SDL_Rect box{};    // where it lies on the output
    SDL_Point texel{};  // the texel of its band that lies at the box's top-left corner
    long long opening = -1;  // the opening it is kept over
  };
  // Where blend_here drew: the output's rectangle and the band's texel at its top-left.
  struct Blended {
    SDL_Rect at;
    SDL_Point texel;
  };
  // True when `d`, the n-th drawing, need not be drawn now: an opaque copy waiting beneath the
  // kept layer, or the kept layer itself, laid with the copies before it.
  bool under_kept_layer(const Drawing& d, std::size_t n);
  bool opaque_copy(const Drawing& d);
  bool layer_candidate(const Drawing& d);
  void keep_layer(const Drawing& d);
  void lay_layer(std::size_t n);
  // Copies `w` pixels from `from` onto the output's row `y` from column x, beneath the layer
  // being laid: where the layer lies, its pixels blended over them.
  void copy_beneath_layer(const Uint32* from, int x, int y, int w);
  // What is known of a band's pixels once it is loaded: which frames are fully opaque (or
  // opaque and clear only) and,
  // for direct drawing, the band itself with the runs of visible pixels of each of its rows.
  struct Coverage {
    std::vector<char> opaque_frames;
    std::vector<char> hard_frames;  // every pixel opaque or clear
    SurfacePtr pixels;
    std::vector<std::uint32_t> row_first;  // runs of row y: [row_first[y], row_first[y + 1])
    // Of row y, the first run reaching into the columns of frame column f (of the band's
    // frames side by side): frame_first[y * frames across + f].
    std::vector<std::uint32_t> frame_first;
    std::vector<VisibleRun> runs;
    PackedPixels packed;  // empty but for a band with few visible pixels
  };
  // One row of frames of a sheet: decoded when a frame of it is first drawn, or a little each
  // frame before while it is expected, and a large one let go again once none of its frames
  // has been drawn or expected for a while.
  struct Band {
    SDL_Texture* texture = nullptr;
    Coverage coverage;
    long long last_drawn = 0;
    bool broken = false;  // would not decode: drawn as nothing
    // While it is being decoded: the rows still to come, and the picture they go into.
    std::unique_ptr<SheetRows> pending;
    SurfacePtr picture;
    bool ready() const { return texture && !pending; }
  };
  const SpriteSheet& sheet(Sprite s) const { return sheets_[static_cast<int>(s)]; }
  int frame_index(Sprite s, int frame) const {
    const int n = sheet(s).frames;
    if (frame >= 0 && frame < n) return frame;  // as most are: no division, called for every drawing
    return ((frame % n) + n) % n;
  }
  // The frame's rectangle in its band's texture, and in the whole sheet (for the draw list).
  SDL_Rect frame_rect(Sprite s, int frame) const;
  SDL_Rect in_sheet(Sprite s, int frame, SDL_Rect r) const;
  void start_drawing();
  void view_corners(const SDL_FRect& out, SDL_Vertex (&v)[4]) const;
  void show_view_at_room_size(const SDL_FRect& out);
  bool turned_view_here(const SDL_FRect& out);
  // The band of the frame, loaded; null when it would not load.
  Band* band(Sprite s, int frame);
  SDL_Texture* texture(Sprite s, int frame);
  Coverage& coverage(Sprite s, int frame) { return band(s, frame)->coverage; }
  // The band of a copy as it is, at whole pixels, that blend_here draws; null for any other.
  const Band* plain_copy_band(const Drawing& d);
  // Decodes up to `rows` more rows of the band (starting it when it has not started).
  void decode_band(Sprite s, int row, Band& b, int rows);
  bool start_band(Sprite s, int row, Band& b);
  void finish_band(Band& b);
  // Packs the visible pixels of a band that has few of them.
  static void pack_sparse(Coverage& c);
  void give_up_band(Sprite s, Band& b, const std::string& error);
  void release_idle_bands();
  // Spends the frame's decoding allowance on the bands expected in the frame before.
  void decode_expected_bands();
  // What is known of the band's row `y` once it is decoded: whether its frames stay opaque,
  // and its visible runs.
  void survey_row(Sprite s, int row, Coverage& c, SDL_Surface* picture, int y);
  // Copies `src` of the sheet of `s` onto `dst` with this blend colour and alpha, without a
  // blend when the frame is opaque and drawn as it is.
  void copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst, Colour blend,
            Uint8 alpha);
  // The direct shortcuts; false when the drawing is left to SDL.
  bool blend_here(Sprite s, int frame, const SDL_Rect& src, int x, int y, Colour blend,
                  Uint8 alpha);
  bool fill_here(Sprite s, int frame, const SDL_Rect& src, const SDL_Rect& dst, Colour blend,
                 Uint8 alpha);
  // A one-pixel frame stretched and turned (or mirrored): the pixels SDL's rotation covers,
  // each blended with the pixel's one colour.
  bool turned_fill_here(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                        double sdl_angle, SDL_FPoint centre, int flip, Colour blend, Uint8 alpha);
  // A general drawing SDL takes for a copy of the frame, drawn here; false when left to SDL.
  bool general_here(Sprite s, int frame, const SDL_Vertex (&v)[4], int texture_w, int texture_h);
  TTF_Font* font(TextFace face, int size);
  // The copy SDL would be asked for, written to the draw list.
  void list_copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst, Colour blend,
                 Uint8 alpha);
  const Text& text(std::string_view utf8, int size, int halign, int wrap_width);
  void put_text(double x, double y, std::string_view utf8, Colour c, Uint8 alpha, int size,
                int halign, int valign, int wrap_width);

  SDL_Renderer* sdl_;
  SDL_Surface* direct_;
  bool shortcuts_ = true;
  DrawList* list_ = nullptr;
  // The output's pixels as SDL made them, and a second picture of the same size: a turned
  // view is copied from one onto the other, and the output shows that one.
  void* own_pixels_ = nullptr;
  Uint32* spare_pixels_ = nullptr;
  SDL_Texture* room_ = nullptr;
  SDL_Texture* output_ = nullptr;  // where the room is shown; null: the window
  SDL_Texture* turned_room_ = nullptr;  // a view drawn at the room's size (show_view_at_room_size)
  bool software_ = false;               // SDL's software renderer
  std::array<SpriteSheet, sprite_count> sheets_;
  std::array<std::string, sprite_count> files_;
  std::array<PictureSize, sprite_count> sizes_;
  std::array<std::vector<Band>, sprite_count> bands_;
  std::vector<std::pair<Sprite, int>> expected_;  // sheet and band, in the order expected
  long long frames_begun_ = 0;
  // Where SDL's rotation puts a turned rectangle: found once per placement by letting SDL draw
  // it on a scratch picture, as runs [first, end) of covered columns by row.
  struct TurnedRect {
    SDL_FRect dst;
    double angle;
    SDL_FPoint centre;
    int flip;
    std::vector<std::array<std::int16_t, 3>> runs;  // row, first, end
  };
  const TurnedRect& turned_rect(const SDL_FRect& dst, double angle, SDL_FPoint centre, int flip);
  std::vector<TurnedRect> turned_;
  // Only the software renderer's room is kept; the draw list wants every drawing made.
  bool keeps_openings() const { return direct_ && shortcuts_ && !list_ && !redrawing_; }
  Opening opening_;
  std::vector<Drawing> this_frame_, last_frame_;
  std::size_t last_alike_ = 0;  // how many drawings the last two frames opened with alike
  std::size_t alike_now_ = 0;   // and this frame and the last
  bool like_last_ = true;       // this frame has opened as the last so far
  bool holding_ = false;        // this frame's drawings so far are held, not yet drawn
  bool redrawing_ = false;
  long long openings_kept_ = 0;
  bool laid_opening_ = false;  // this frame's opening is laid from its kept picture
  bool opaque_since_opening_ = false;  // and only opaque copies drawn on it since
  KeptLayer layer_;
  std::optional<Drawing> last_candidate_, candidate_;  // a layer to keep, last frame and this one
  std::vector<Blended>* blended_ = nullptr;  // while set, blend_here notes where it drew
  const SDL_Surface* beneath_layer_ = nullptr;  // the texels of the layer being laid
  FontFaces font_faces_;
  // Each face, opened at start-up, and the size it is set at.
  struct OpenFace {
    TTF_Font* font = nullptr;
    int size = 0;
    std::set<int> refused;  // sizes it could not be set to, said once
  };
  std::array<OpenFace, text_face_count> fonts_;
  std::unordered_map<std::string, Text> texts_;
  bool fresh_ = false;  // nothing drawn in this frame yet
  Colour colour_ = white;
  int halign_ = 0, valign_ = 0;
  double text_alpha_ = 1;
  int text_size_ = default_text_size;
  double view_x_ = 0, view_y_ = 0, view_w_ = screen_width, view_h_ = screen_height,
         view_angle_ = 0;
};

}  // namespace platform
