#pragma once
// Marks the work of saving (a record's text, the store's commit). A program that counts its heap
// allocations files these apart: a save is a rare event that must allocate (SQLite, the JSON text),
// unlike a frame of play. Per thread; nested scopes count as one save.
namespace eng {

class SaveScope {
  public:
    SaveScope() {
        if (depth_++ == 0) ++saves_;
    }
    ~SaveScope() { --depth_; }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    static bool active() { return depth_ > 0; }
    // Outermost scopes entered on this thread so far.
    static unsigned long saves() { return saves_; }

  private:
    static inline thread_local int depth_ = 0;
    static inline thread_local unsigned long saves_ = 0;
};

}  // namespace eng
