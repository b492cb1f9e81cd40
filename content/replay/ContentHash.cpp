/*
 * Hashes the build version, then each listed data file's resource name, a found flag and its
 * bytes, and caches the hex text per folder path. The order of the file list is part of the
 * result.
 */
#include "content/replay/ContentHash.h"

#include <fstream>
#include <iterator>
#include <map>

#include "content/ContentData.h"
#include "engine/core/Fnv1a.h"

#ifndef QC_BUILD_VERSION
#define QC_BUILD_VERSION "unversioned"
#endif

namespace content {

const std::string& contentHash(const std::filesystem::path& dataDir) {
    static std::map<std::filesystem::path, std::string> cache;
    auto it = cache.find(dataDir);
    if (it != cache.end()) return it->second;
    eng::Fnv1a h;
    h.addText(QC_BUILD_VERSION);
    for (const ContentDataFile& f : contentDataFiles()) {
        h.addText(f.resource);
        // Raw bytes: any change to a shipped file, even in white space, counts.
        std::ifstream in(dataDir / f.file, std::ios::binary);
        // A missing file adds only false, while an empty one adds true and an empty text, so the
        // two give different hashes.
        if (!in) {
            h.add(false);
            continue;
        }
        h.add(true);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        h.addText(bytes);
    }
    return cache.emplace(dataDir, h.hex()).first->second;
}

}  // namespace content
