#include "game/framework/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/Localization.h"

namespace {
constexpr float kRefreshDelay = 0.001f;
}

void LocalizedText::start() {
    Localization::AddText(this);
    if (eng::Text* own = getComponent<eng::Text>()) _text = own;
    Refresh();
}

void LocalizedText::Refresh() {
    CoroutineHelper::DelayInvoke(
        [self = eng::Ref<LocalizedText>(this)] {
            if (LocalizedText* label = self.get()) label->apply();
        },
        kRefreshDelay, true);
}

void LocalizedText::apply() {
    if (!_text) {
        QC_LOG_INFO("{} 是空的", gameObject().name());
        _text = getComponent<eng::Text>();
    }
    std::string text = Localization::LineBreaks(Localization::GetString(key));
    if (eng::Text* label = _text.get()) {
        label->setText(std::move(text));
        return;
    }
    QC_LOG_ERROR("{}  key:{}", gameObject().name(), key);
    QC_LOG_ERROR("No text label on '{}' to show the text", gameObject().name());
}
