#include "engine/coroutine/CoroutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace eng {

CoroutineScheduler::CoroutineScheduler() {
    entries_.reserve(512);
    ready_.reserve(512);
}

CoroutineHandle CoroutineScheduler::start(Coroutine coroutine, Behaviour* owner, bool keepWhileDisabled) {
    if (!coroutine) return {};
    uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back(
        Entry{std::move(coroutine), Ref<Behaviour>(owner), owner != nullptr, keepWhileDisabled, id, false});
    if (owner) ++owner->coroutineCount_;
    size_t index = entries_.size() - 1;
    int outer = running_;
    running_ = static_cast<int>(index);
    // The body runs from a local: it may start more coroutines and grow the entry list.
    Coroutine running = std::move(entries_[index].coroutine);
    bool alive = running.moveNext();
    // Find the entry again by id (the vector may have grown while the body ran).
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].id == id) {
            index = i;
            break;
        }
    }
    entries_[index].coroutine = std::move(running);
    running_ = outer;
    if (!alive || entries_[index].stopped) {
        release(entries_[index]);
        return {};
    }
    return CoroutineHandle{id};
}

void CoroutineScheduler::release(Entry& e) {
    if (e.id == 0) return;
    if (e.hasOwner)
        if (Behaviour* b = e.owner.get()) --b->coroutineCount_;
    e.id = 0;
    e.stopped = true;
    e.coroutine.reset();
    needsCompact_ = true;
}

void CoroutineScheduler::stop(CoroutineHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id != handle.id) continue;
        // A coroutine running now (its body is a local of the pass) is released once it suspends.
        e.stopped = true;
        needsCompact_ = true;
        if (static_cast<int>(i) != running_) release(e);
        return;
    }
}

void CoroutineScheduler::stopAll(Behaviour& owner, bool componentOnly) {
    if (owner.coroutineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id == 0 || !e.hasOwner || e.owner.get() != &owner) continue;
        if (componentOnly && e.keepWhileDisabled) continue;
        e.stopped = true;
        needsCompact_ = true;
        if (static_cast<int>(i) != running_) release(e);
    }
}

bool CoroutineScheduler::isRunning(CoroutineHandle handle) const {
    if (!handle) return false;
    for (const Entry& e : entries_)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

size_t CoroutineScheduler::runningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.id != 0 && !e.stopped) ++n;
    return n;
}

void CoroutineScheduler::resumeCoroutines() {
    // Coroutines started during this pass began their wait this frame, so they are not resumed yet.
    // Those whose waits ended resume in the order the waits expired; ties keep the start order.
    ready_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.id == 0 || e.stopped || !e.coroutine.waitOver()) continue;
        Ready r{e.coroutine.overdue(), i};
        size_t pos = ready_.size();
        ready_.push_back(r);
        while (pos > 0 && ready_[pos - 1].overdue < r.overdue) {  // a handful a frame: insertion sort
            ready_[pos] = ready_[pos - 1];
            --pos;
        }
        ready_[pos] = r;
    }
    for (const Ready& r : ready_) {
        // Entries are only appended during a pass (removal waits for compact), so indices hold.
        size_t i = r.index;
        if (entries_[i].id == 0 || entries_[i].stopped) continue;
        int outer = running_;
        running_ = static_cast<int>(i);
        Coroutine running = std::move(entries_[i].coroutine);
        bool alive = running.moveNext();
        entries_[i].coroutine = std::move(running);
        running_ = outer;
        if (!alive || entries_[i].stopped) release(entries_[i]);
    }
    compact();
}

void CoroutineScheduler::compact() {
    if (!needsCompact_ || running_ >= 0) return;
    size_t w = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == 0) continue;
        if (entries_[i].stopped) {
            release(entries_[i]);
            continue;
        }
        if (w != i) entries_[w] = std::move(entries_[i]);
        ++w;
    }
    entries_.resize(w);
    needsCompact_ = false;
}

}  // namespace eng
