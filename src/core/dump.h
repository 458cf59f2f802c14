// dump.h -- the controller's state as JSON, driven by the one list of fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/state.h"

namespace core {

nlohmann::ordered_json dump_json(const State& s);
std::string dump_text(const State& s);
// A hash of the whole dumped state, for determinism tests.
std::uint64_t state_hash(const State& s);
// The same hash of a dump's text (dump_text of a state, or a --dump line without its frame).
std::uint64_t dump_hash(std::string_view dump);

}  // namespace core
