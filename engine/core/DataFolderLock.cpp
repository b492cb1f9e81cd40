#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace eng {

namespace {

long readHolder(int fd) {
    char text[32] = {};
    const ssize_t size = pread(fd, text, sizeof text - 1, 0);
    if (size <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec, so a program the game starts (a browser for a URL) and that outlives it does not
    // keep the folder locked. No following of a link and no blocking on a FIFO: whatever sits at the
    // path, only a regular file of the folder is ever locked and rewritten.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error_ = std::string("cannot open ") + file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = file.string() + " is not a regular file";
    } else if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        // The holder's id, for the message a second copy shows.
        const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
        if (ftruncate(fd_, 0) != 0 ||
            pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            error_ = std::string("cannot write the process id: ") + std::strerror(errno);
        return;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
        holder_ = readHolder(fd_);
    } else {
        error_ = std::string("cannot lock ") + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    // Closing releases the lock; the file stays, so the next copy never races its creation.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
