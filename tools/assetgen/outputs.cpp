// outputs.cpp -- manifest.json, services.ini and replay.txt.
#include "outputs.h"

#include <sstream>

namespace assetgen {

// Builds the JSON by hand in list order. Names go in exactly as they are, so a sheet or clip name
// must hold no quote, backslash or control character.
std::string manifest_json(const std::vector<Sheet>& sheets, const std::vector<Clip>& clips) {
  std::ostringstream out;
  out << "{\n  \"sprites\": {\n";
  // JSON allows no trailing comma, so one follows each entry but the last: with three sheets, i =
  // 0 and 1 get it and i = 2 does not. An empty list leaves an empty, still valid object.
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& s = sheets[i];
    // The file name is derived from the sheet's name, belk_font giving belk_font.png, so the image
    // must be saved under that same name.
    out << "    \"" << s.name << "\": {\"file\": \"" << s.name << ".png\", \"frame_width\": " << s.frame_width
        << ", \"frame_height\": " << s.frame_height << ", \"frames\": " << s.frames.size()
        << ", \"columns\": " << s.columns() << ", \"origin_x\": " << s.origin_x
        << ", \"origin_y\": " << s.origin_y << "}" << (i + 1 < sheets.size() ? "," : "") << "\n";
  }
  out << "  },\n  \"sounds\": {\n";
  // Only the clip's name is read, never its samples: bgm becomes bgm.wav.
  for (std::size_t i = 0; i < clips.size(); ++i)
    out << "    \"" << clips[i].name << "\": {\"file\": \"" << clips[i].name << ".wav\"}"
        << (i + 1 < clips.size() ? "," : "") << "\n";
  out << "  }\n}\n";
  return out.str();
}

std::string services_ini() {
  std::ostringstream out;
  out << "; services.ini -- how the game names things to the achievements service.\n"
         "; Each line is  name = identifier : the name the game uses on the left, the\n"
         "; identifier your achievements service knows on the right. Edit the right-hand\n"
         "; side freely (for example to the ids a store gave you); a missing or empty value\n"
         "; falls back to the name itself. Lines starting with ; or # are comments.\n\n"
         "; Achievements\n";
  const char* achievements[] = {"ach_main_menu", "ach_difficulty_menu", "ach_maker_page",
                                "ach_level_1",   "ach_level_2",         "ach_level_3",
                                "ach_level_4",   "ach_level_5",         "ach_clear",
                                "ach_score_3000", "ach_score_5000",     "ach_score_8000",
                                "ach_score_10000", "ach_score_15000",   "ach_score_18000",
                                "ach_score_20000"};
  // Each name starts out mapped to itself, the same result as the fallback described in the header
  // text.
  for (const char* a : achievements) out << a << " = " << a << "\n";
  // Unlike the entries before it, maker_url has a value that differs from its name.
  out << "\n; The high-score leaderboard\nboard_high_score = board_high_score\n\n"
         "; The page the maker screen opens when its picture is tapped.\n"
         "maker_url = https://github.com/snowfield-studio/snake\n";
  return out.str();
}

std::string empty_replay() { return "0\n0 0 0 0 0 0 0 0\n"; }

}  // namespace assetgen
