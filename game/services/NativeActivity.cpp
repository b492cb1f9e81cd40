/*
 * Holds the activity in a function-local static, so it is constructed on first use even from
 * another static initialiser. current returns a shared copy, which keeps the activity alive for
 * its caller after a replacement.
 */
#include "game/services/NativeActivity.h"

namespace {

std::shared_ptr<NativeActivity>& slot() {
    static std::shared_ptr<NativeActivity> activity;
    return activity;
}

}  // namespace

std::shared_ptr<NativeActivity> NativeActivity::current() {
    return slot();
}

void NativeActivity::setCurrent(std::shared_ptr<NativeActivity> activity) {
    slot() = std::move(activity);
}
