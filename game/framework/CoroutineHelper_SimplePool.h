#pragma once
// A recycling pool of wait objects: Spawn hands out the oldest ready instance (creating one only when
// none is ready), Despawn takes it back unless mDefaultSize are already waiting. The ready instances
// sit in a ring of mDefaultSize slots, so recycling never allocates.
#include <cassert>
#include <functional>
#include <memory>
#include <vector>

template <class T>
class CoroutineHelper_SimplePool {
  public:
    CoroutineHelper_SimplePool(int size, std::function<std::unique_ptr<T>()> createInstance)
        : mDefaultSize(size > 0 ? size : 1),
          mCreateInstanceFunc(std::move(createInstance)),
          mSource(static_cast<size_t>(mDefaultSize)) {
        for (int i = 0; i < mDefaultSize; ++i) Despawn(create());
    }

    std::unique_ptr<T> Spawn() {
        if (count_ == 0) return create();
        std::unique_ptr<T> item = std::move(mSource[head_]);
        head_ = (head_ + 1) % mSource.size();
        --count_;
        return item;
    }

    void Despawn(std::unique_ptr<T> item) {
        if (!item || count_ == mSource.size()) return;  // a full pool drops the spare
        mSource[(head_ + count_) % mSource.size()] = std::move(item);
        ++count_;
    }

    // Ready instances.
    int Count() const { return static_cast<int>(count_); }
    int DefaultSize() const { return mDefaultSize; }
    // Instances made over the pool's life (the initial ones included).
    long CreatedCount() const { return created_; }

  private:
    std::unique_ptr<T> create() {
        ++created_;
        auto item = mCreateInstanceFunc ? mCreateInstanceFunc() : std::make_unique<T>();
        assert(item && "a wait-object factory returned nothing");
        return item;
    }

    int mDefaultSize;
    std::function<std::unique_ptr<T>()> mCreateInstanceFunc;
    std::vector<std::unique_ptr<T>> mSource;  // ring: count_ items from head_
    size_t head_ = 0;
    size_t count_ = 0;
    long created_ = 0;
};
