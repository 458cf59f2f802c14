// outputs.h -- the text files written beside the art: the manifest the game loads, the
// services settings and the empty replay journal.
#pragma once

#include <string>
#include <vector>

#include "sheet.h"
#include "sounds.h"

namespace assetgen {

std::string manifest_json(const std::vector<Sheet>& sheets, const std::vector<Clip>& clips);
std::string services_ini();
std::string empty_replay();

}  // namespace assetgen
