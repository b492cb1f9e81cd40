/*
 * Passes the level on to spdlog, for all its registered loggers.
 */
#include "engine/core/Log.h"

namespace eng::log {
void setLevel(spdlog::level::level_enum level) { spdlog::set_level(level); }
}  // namespace eng::log
