/*
 * Hangs a ring buffer on spdlog's default logger for the life of the object and searches its lines
 * by substring. The constructor sets the logger to information level and the destructor restores
 * the old levels, so nested captures must end in reverse order.
 */
#pragma once
// Collects what the default logger writes while a test runs, information lines included, without
// letting them reach the console.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LogCapture {
  public:
    // Holds the last 256 messages; older ones drop out and are no longer counted.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        auto logger = spdlog::default_logger();
        oldLevel_ = logger->level();
        for (auto& s : logger->sinks()) {
            oldSinkLevels_.push_back(s->level());
            // With the logger at warn and a sink at trace this gives warn, so the sink shows no
            // more than before.
            s->set_level(std::max(oldLevel_, s->level()));
        }
        sink_->set_pattern("%v");
        logger->sinks().push_back(sink_);
        logger->set_level(spdlog::level::info);
    }
    ~LogCapture() {
        auto logger = spdlog::default_logger();
        auto& sinks = logger->sinks();
        // Removed first, so that the remaining sinks line up by index with the saved levels.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        for (size_t i = 0; i < sinks.size() && i < oldSinkLevels_.size(); ++i)
            sinks[i]->set_level(oldSinkLevels_[i]);
        logger->set_level(oldLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    int count(std::string_view text) const {
        const auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    bool contains(std::string_view text) const { return count(text) > 0; }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    spdlog::level::level_enum oldLevel_ = spdlog::level::info;
    std::vector<spdlog::level::level_enum> oldSinkLevels_;
};
