#pragma once
// The balance simulator's chart: win rate per mission, one line per skill, drawn with cairo.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct BalanceSeries {
    std::string label;          // "skill 0.5"
    std::vector<float> values;  // per mission from `first`, 0..1; a negative value is a mission not reached
};

class BalancePlot {
  public:
    static constexpr int kWidth = 1200, kHeight = 640;

    // False, with the reason in `error`, when the file cannot be written.
    static bool write(const std::filesystem::path& file, int firstMission,
                      const std::vector<BalanceSeries>& series, const std::string& title, std::string& error);
};

}  // namespace app
