/*
 * Polls two coroutine figures after each frame's updates and writes them to two text labels. awake
 * builds whichever label was not assigned beforehand, and lateUpdate compares the new figures with
 * the last ones shown before it touches any text.
 */
#include "game/framework/CoroutineHelper_Debuger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/CoroutineHelper.h"

namespace {

eng::Text* makeLabel(eng::GameObject& parent, const char* name, float y) {
    eng::GameObject* go = eng::GameObject::create(name, &parent.transform());
    auto* rect = go->addComponent<eng::RectTransform>();
    // Anchor and pivot sit at the top left, so y goes negative downwards: rows 60 high at -20 and
    // -90 leave a gap of 10.
    rect->setLayout({0, 1}, {0, 1}, {20, y}, {600, 60});
    rect->setPivot({0, 1});
    auto* text = go->addComponent<eng::Text>();
    text->setFontSize(32);
    text->setAlignment(eng::TextAnchor::MiddleLeft);
    text->setRaycastTarget(false);
    return text;
}

}  // namespace

std::string CoroutineHelper_Debuger::CoroutineCountText(int64_t count) {
    return "Coroutine Count: " + std::to_string(count);
}

std::string CoroutineHelper_Debuger::PoolTotalSizeText(int size) {
    return "Pool Total Size: " + std::to_string(size);
}

void CoroutineHelper_Debuger::awake() {
    if (!coroutineCountLabel) coroutineCountLabel = makeLabel(gameObject(), "CoroutineCount", -20);
    if (!poolTotalSizeLabel) poolTotalSizeLabel = makeLabel(gameObject(), "PoolTotalSize", -90);
}

void CoroutineHelper_Debuger::lateUpdate() {
    // Rebuilt only when a figure moves, not every frame.
    int64_t count = CoroutineHelper::CoroutineCount();
    int size = CoroutineHelper::PoolTotalSize();
    // The flag forces the first write even if a figure happens to equal its starting value of -1.
    if (shownOnce_ && count == shownCount_ && size == shownSize_) return;
    shownOnce_ = true;
    shownCount_ = count;
    shownSize_ = size;
    // Each label is checked on its own, so a missing one does not stop the other.
    if (eng::Text* t = coroutineCountLabel.get()) t->setText(CoroutineCountText(count));
    if (eng::Text* t = poolTotalSizeLabel.get()) t->setText(PoolTotalSizeText(size));
}
