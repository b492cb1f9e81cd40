/*
 * Looks up its picture through Localization after a short delay and sets whatever comes back on
 * the image, an empty picture included.
 */
#include "game/framework/LocalizedImg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/Localization.h"

namespace {
constexpr float kRefreshDelay = 0.01f;
}

void LocalizedImg::start() {
    Localization::AddImage(this);
    // An image on the same object replaces an assigned one; without it the assigned one stays.
    if (eng::Image* own = getComponent<eng::Image>()) _img = own;
    Refresh();
}

// Holds a Ref, not `this`, as the object may be destroyed before the delay ends.
void LocalizedImg::Refresh() {
    CoroutineHelper::DelayInvoke(
        [self = eng::Ref<LocalizedImg>(this)] {
            if (LocalizedImg* img = self.get()) img->apply();
        },
        kRefreshDelay, true);
}

void LocalizedImg::apply() {
    if (!_img) _img = getComponent<eng::Image>();
    eng::SpritePtr sprite = Localization::GetSprite(key);
    if (eng::Image* image = _img.get()) {
        image->setSprite(std::move(sprite));
        return;
    }
    QC_LOG_ERROR("No image on '{}' to show the picture of key '{}'", gameObject().name(), key);
}
