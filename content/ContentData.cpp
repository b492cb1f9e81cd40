/*
 * Reads the game's data files from a folder and registers their texts as resources.
 * contentDataFiles() fixes the order, readContentData() returns one entry for each file in that
 * order, and registerContentData() pairs the two lists again by index, so a caller passing its own
 * texts must keep that order. Reading and registering are separate steps joined only by the list
 * of texts.
 */
#include "content/ContentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/EnemyRoster.h"
#include "game/data/MissionData.h"
#include "game/data/MyInitData.h"
#include "game/framework/Localization.h"

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<ContentDataFile>& contentDataFiles() {
    static const std::vector<ContentDataFile> files = [] {
        std::vector<ContentDataFile> list;
        for (const char* record : {"HeroData", "GameData", "ArcheryData", "AchievementData", "DailyGiftData"})
            list.push_back({std::string(MyInitData::kResourcePrefix) + record,
                            std::filesystem::path("init") / (std::string(record) + ".json")});
        list.push_back({std::string(MissionData::kResourcePath), "Missions.json"});
        list.push_back({std::string(EnemyRoster::kResourcePath), "Enemies.json"});
        list.push_back({std::string(Localization::kResourcePath), "Localization.csv", true});
        return list;
    }();
    return files;
}

// A QC_DATA_DIR that is set but empty counts as unset and falls back to the build's folder.
std::filesystem::path contentDataDir() {
    if (const char* dir = std::getenv("QC_DATA_DIR"); dir && *dir) return dir;
    return QC_CONTENT_DIR;
}

bool readDataFile(const std::filesystem::path& file, std::string& text, std::string* why) {
    const auto failed = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const auto kind = [](const struct ::stat& info) -> const char* {
        if (S_ISREG(info.st_mode)) return nullptr;
        return S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file";
    };
    struct ::stat info {};
    // Looked at before opening, so a path already known to be a FIFO or a device is not opened at
    // all.
    if (::stat(file.c_str(), &info) != 0)
        return failed(errno == ENOENT ? "missing" : std::string("unreadable: ") + std::strerror(errno));
    if (const char* wrong = kind(info)) return failed(wrong);
    // Without blocking, and checked again on the descriptor, in case the path changed in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(std::string("unreadable: ") + std::strerror(errno));
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::string("unreadable: ") + std::strerror(errno);
    else if (const char* wrong = kind(info))
        reason = wrong;
    // Gathered in a local, so an error half-way through leaves the caller's `text` untouched.
    std::string content;
    if (reason.empty()) {
        // The size only saves reallocations; the loop reads to the end of the file even if it has
        // grown or shrunk since.
        content.reserve(static_cast<size_t>(info.st_size));
        char buffer[8192];
        for (;;) {
            // A read broken off by a signal fails with EINTR and goes round the loop again; other
            // errors end it.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                content.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                reason = std::string("unreadable: ") + std::strerror(errno);
                break;
            }
        }
    }
    ::close(fd);
    // Tested after the close, so the descriptor is released on the failing path too.
    if (!reason.empty()) return failed(std::move(reason));
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r' || content.back() == ' ' ||
                                content.back() == '\t'))
        content.pop_back();
    text = std::move(content);
    return true;
}

std::vector<ContentDataText> readContentData(const std::filesystem::path& dataDir) {
    std::vector<ContentDataText> texts;
    texts.reserve(contentDataFiles().size());
    for (const ContentDataFile& entry : contentDataFiles()) {
        // An entry is added even when its file cannot be read; skipping it would shift every later
        // text onto the wrong resource.
        ContentDataText& file = texts.emplace_back();
        file.read = readDataFile(dataDir / entry.file, file.text, &file.why);
    }
    return texts;
}

// Takes the list by value because each text is moved out of it into the registry.
int registerContentData(std::vector<ContentDataText> texts) {
    int registered = 0;
    const std::vector<ContentDataFile>& files = contentDataFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const ContentDataFile& entry = files[i];
        ContentDataText missing{false, {}, "missing"};
        ContentDataText& file = i < texts.size() ? texts[i] : missing;
        if (!file.read) {
            // `optional` excuses absence alone: an optional file that exists but cannot be read is
            // still logged.
            if (entry.optional && file.why == "missing") continue;
            QC_LOG_ERROR("Data file '{}' for '{}' cannot be read ({}); the game goes on without it",
                         entry.file.generic_string(), entry.resource, file.why);
            continue;
        }
        eng::Resources::registerText(entry.resource, std::move(file.text));
        ++registered;
    }
    return registered;
}

int registerContentData(const std::filesystem::path& dataDir) {
    return registerContentData(readContentData(dataDir));
}

void registerContentData() {
    const std::filesystem::path dir = contentDataDir();
    const int registered = registerContentData(dir);
    QC_LOG_INFO("Registered {} of {} data files", registered, contentDataFiles().size());
}
