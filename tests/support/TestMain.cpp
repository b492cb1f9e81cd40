#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on behaviour, not on log output; keep the run quiet unless asked.
    if (!std::getenv("QC_TEST_LOG")) spdlog::set_level(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
