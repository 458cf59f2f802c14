// startup.h -- what a run needs before its first frame: where the assets are, the font,
// the empty journal in the data directory, and the error that stops a start-up.
// Free of SDL, so the command line can use it.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/text_faces.h"

namespace platform {

// A start-up that cannot go on (missing or broken asset, no font). The message is one line
// that names what is missing and how to get it; the command line exits with code 1.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The directory of the running binary.
std::string executable_dir();

// The assets directory: `option` when given, else beside the binary (<exe dir>/assets), else
// the installed copy (<prefix>/share/snake/assets). Throws StartupError when none has a
// manifest.
std::string find_assets_dir(const std::string& option);

// The data directory: `option` when given, else the user's data directory for the game
// ($XDG_DATA_HOME/snake/ or ~/.local/share/snake/, made when missing; snake-data in the
// working directory, said on stderr, where neither variable is set).
std::string find_data_dir(const std::string& option);

// Reads the manifest and every sheet's and sound's header; throws StartupError naming
// the first file that is missing or broken.
void check_assets(const std::string& assets_dir);

// The font `font`, one file per face, indexed by TextFace.
using FontFaces = std::array<FontChoice, text_face_count>;

// Each face of the font `font`: the file named by the setting `font_file_ko` (Korean) or
// `font_file_ja` (Japanese), else by `font_file` for both, relative to the assets; else Noto
// Sans CJK through fontconfig. Throws StartupError when a named file is missing or no CJK font
// is installed.
FontFaces find_fonts(const Config& config, const std::string& assets_dir);

// SDL works out once, on first use, which processor features its blitters may use, without
// a lock: threads that ask first at the same moment can leave a feature out, and a blend
// then rounds differently (text edges a level or two apart between runs). Asked before a
// canvas or a window is made, on the main thread before any other thread exists, every run
// of this machine blends alike. (The drawing half's.)
void settle_processor_features();

// Copies the assets' empty journal into the data directory when it has no replay.txt yet.
void install_replay_file(Files& files, const std::string& assets_dir);

}  // namespace platform
