#pragma once
// Watches a FIFO while code that must never open it runs. Should a reader open it anyway, the watch
// notes it and hands the reader an end of file, so a regression fails its test instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

class FifoWatch {
  public:
    explicit FifoWatch(std::filesystem::path fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              while (!stop_) {
                  // Succeeds only while a reader has the FIFO open; closing it ends that reader's wait.
                  const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      opened_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool opened() const { return opened_; }

  private:
    std::filesystem::path fifo_;
    std::atomic<bool> stop_{false}, opened_{false};
    std::thread thread_;
};
