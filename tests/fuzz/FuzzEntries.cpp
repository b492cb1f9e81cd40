/*
 * Switches off log output below every spdlog level through the engine's setting.
 */
#include "tests/fuzz/FuzzEntries.h"

#include "engine/core/Log.h"

namespace qc::fuzz {

void quietLogs() {
    eng::log::setLevel(spdlog::level::off);
}

}  // namespace qc::fuzz
