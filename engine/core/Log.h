#pragma once
// Logging goes through spdlog; the engine and the game share one default logger.
#include <spdlog/spdlog.h>

namespace eng::log {
void setLevel(spdlog::level::level_enum level);
}  // namespace eng::log

#define QC_LOG_DEBUG(...) SPDLOG_DEBUG(__VA_ARGS__)
#define QC_LOG_INFO(...) spdlog::info(__VA_ARGS__)
#define QC_LOG_WARN(...) spdlog::warn(__VA_ARGS__)
#define QC_LOG_ERROR(...) spdlog::error(__VA_ARGS__)
