#pragma once
// The fingerprint of what a run depends on besides its input: the build's version and the bytes of
// every shipped data file. A recorded match replays the same only against the same fingerprint.
#include <filesystem>
#include <string>

namespace content {

// 16 hex digits. Computed once per data folder and process (the files are read at start-up only).
const std::string& contentHash(const std::filesystem::path& dataDir);

}  // namespace content
