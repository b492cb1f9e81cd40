/*
 * Writes the text of its key to a rich-text label, looking it up only when the delay of Refresh
 * ends, so the language and key of that moment count.
 */
#include "game/framework/LocalizedUGUIPro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/Localization.h"

namespace {
constexpr float kRefreshDelay = 0.001f;
}

void LocalizedUGUIPro::start() {
    Localization::AddPro(this);
    // A label on this object wins over an assigned one.
    if (eng::RichText* own = getComponent<eng::RichText>()) _text = own;
    Refresh();
}

// The callback keeps a Ref and does nothing if the object is gone by then.
void LocalizedUGUIPro::Refresh() {
    CoroutineHelper::DelayInvoke(
        [self = eng::Ref<LocalizedUGUIPro>(this)] {
            if (LocalizedUGUIPro* label = self.get()) label->apply();
        },
        kRefreshDelay, true);
}

void LocalizedUGUIPro::apply() {
    if (!_text) {
        QC_LOG_INFO("{} 是空的", gameObject().name());
        _text = getComponent<eng::RichText>();
    }
    std::string text = Localization::GetString(key);
    if (eng::RichText* label = _text.get()) {
        label->setText(std::move(text));
        return;
    }
    QC_LOG_ERROR("{}  key:{}", gameObject().name(), key);
    QC_LOG_ERROR("No text label on '{}' to show the text", gameObject().name());
}
