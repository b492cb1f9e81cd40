/*
 * Composes a label's text from prefix, looked-up text and suffix, and writes it either after a
 * short delay or at once. The start and language switches go through Refresh, which composes only
 * when the delay ends and so uses the fields as they are then. setKeyed and setPlain write
 * immediately and leave the fields ready for a later Refresh.
 */
#include "game/framework/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/Localization.h"

namespace {
constexpr float kRefreshDelay = 0.001f;
}

// Both setKeyed and start come here; the flag keeps a switch from refreshing the label twice.
void LocalizedText::enlist() {
    if (enlisted_) return;
    enlisted_ = true;
    Localization::AddText(this);
}

void LocalizedText::start() {
    enlist();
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

std::string LocalizedText::compose() const {
    if (key.empty()) return prefix + suffix;
    // With no fallback set, an unknown key shows GetString's marker and an empty table text shows
    // as empty.
    const std::string text =
        fallback.empty() ? Localization::GetString(key) : Localization::GetStringOr(key, fallback);
    return prefix + Localization::LineBreaks(text) + suffix;
}

void LocalizedText::apply() {
    if (!_text) {
        QC_LOG_INFO("{} 是空的", gameObject().name());
        _text = getComponent<eng::Text>();
    }
    if (eng::Text* label = _text.get()) {
        label->setText(compose());
        return;
    }
    QC_LOG_ERROR("{}  key:{}", gameObject().name(), key);
    QC_LOG_ERROR("No text label on '{}' to show the text", gameObject().name());
}

void LocalizedText::setKeyed(eng::Text& label, std::string key, std::string fallback, std::string prefix,
                             std::string suffix) {
    LocalizedText* l = label.gameObject().getComponent<LocalizedText>();
    if (!l) l = label.gameObject().addComponent<LocalizedText>();
    l->_text = &label;
    l->key = std::move(key);
    l->fallback = std::move(fallback);
    l->prefix = std::move(prefix);
    l->suffix = std::move(suffix);
    // At once, not at its start: a label keyed on a hidden screen follows a switch made meanwhile.
    l->enlist();
    label.setText(l->compose());
}

void LocalizedText::setPlain(eng::Text& label, std::string text) {
    if (LocalizedText* l = label.gameObject().getComponent<LocalizedText>()) {
        // With the key empty, compose returns prefix plus suffix, so a refresh still pending or a
        // later switch writes this same text again.
        l->key.clear();
        l->fallback.clear();
        l->suffix.clear();
        l->prefix = text;
    }
    label.setText(std::move(text));
}
