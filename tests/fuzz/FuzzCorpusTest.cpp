// Every kept fuzz input (seeds and the reproducers of faults found) through its entry, in the normal
// build, so a fixed fault stays fixed without the fuzzer's runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "content/ContentValidator.h"
#include "tests/fuzz/FuzzEntries.h"

namespace qc::fuzz {
// Test names and failures show the target by its name.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace qc::fuzz

namespace {

std::vector<std::uint8_t> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public ::testing::TestWithParam<qc::fuzz::Target> {
  protected:
    static void SetUpTestSuite() { qc::fuzz::quietLogs(); }
};

TEST_P(FuzzCorpus, EveryKeptInputHoldsItsProperties) {
    const std::filesystem::path dir = std::filesystem::path(QC_FUZZ_CORPUS_DIR) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no kept inputs in " << dir;
    for (const auto& file : files) {
        const std::vector<std::uint8_t> input = readAll(file);
        EXPECT_TRUE(GetParam().entry(input)) << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(qc::fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder the content target varies must pass, or every input would stop at the same failure.
TEST(FuzzContentBase, PassesValidation) {
    qc::fuzz::quietLogs();
    const ContentValidation validation = validateContent(qc::fuzz::contentBaseDir());
    EXPECT_TRUE(validation.ok()) << validation.report();
    EXPECT_TRUE(validation.figures.computed);
}

}  // namespace
