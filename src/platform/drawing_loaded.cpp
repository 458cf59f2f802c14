// drawing_loaded.cpp -- the drawing half as a module beside the desktop binary
// (snake_drawing.so), or in <prefix>/lib/snake where the game is installed, loaded when a
// run first draws.
#include <dlfcn.h>

#include <filesystem>

#include "platform/drawing.h"

namespace platform {

namespace {

constexpr const char* module_name = "snake_drawing.so";

const Drawing& load_drawing() {
  namespace fs = std::filesystem;
  const fs::path exe = executable_dir();
  fs::path module = exe / module_name;
  std::error_code ec;
  if (!fs::exists(module, ec)) module = exe.parent_path() / "lib" / "snake" / module_name;
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = const Drawing* (*)();
  const auto entry =
      handle ? reinterpret_cast<Entry>(dlsym(handle, "snake_drawing_parts")) : nullptr;
  if (!entry) {
    const char* why = dlerror();
    throw StartupError("snake: cannot load the drawing half of the game " +
                       (exe / module_name).string() + " (" + (why ? why : "no entry") +
                       "; run scripts/install-deps for the SDL libraries, or rebuild the game)");
  }
  return *entry();
}

}  // namespace

const Drawing& drawing() {
  static const Drawing& parts = load_drawing();
  return parts;
}

}  // namespace platform
