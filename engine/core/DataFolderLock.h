#pragma once
// Keeps a data folder to one running copy of the game: two copies saving to one folder would each
// overwrite the other's progress. The lock is an exclusive flock on a file in the folder, held as long as
// the object lives; the kernel drops it when the process ends, however it ends, so a crash never leaves
// the folder locked.
#include <filesystem>
#include <string>

namespace eng {

class DataFolderLock {
  public:
    enum class State {
        Held,           // this process holds the folder
        HeldElsewhere,  // another process (or another lock in this one) holds it
        Unavailable,    // the lock file cannot be used (missing folder, not a regular file, no flock)
    };
    static constexpr const char* kFileName = "instance.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // When held elsewhere: the process id the holder wrote into the lock file, 0 when it is not known.
    long holder() const { return holder_; }
    // When unavailable: why.
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string error_;
};

}  // namespace eng
