// dump.h -- the controller's state as JSON, driven by the one list of fields.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/state.h"

namespace core {

nlohmann::ordered_json dump_json(const State& s);
std::string dump_text(const State& s);
// A hash of the whole dumped state, for determinism tests.
std::uint64_t state_hash(const State& s);

}  // namespace core
