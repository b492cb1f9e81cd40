#include "game/fighters/ItemEarn.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/match/GameManager.h"
#include "game/match/ToolControl.h"

using namespace eng;

namespace {
// The saved stock of gift `id` (healing, fire arrow, shield, triple shot).
int* giftStock(GameData& g, int id) {
    switch (id) {
        case 0:
            return &g.numHealing;
        case 1:
            return &g.numFireArrow;
        case 2:
            return &g.numProtect;
        case 3:
            return &g.numX3;
        default:
            return nullptr;
    }
}
}  // namespace

void ItemEarn::start() {
    ins = this;
    // Buttons not wired in the scene are the match's own four, in gift order.
    if (GameManager* match = gameManager.get()) {
        const std::array<Ref<ToolControl>, kGiftCount> tools{match->tool_healing, match->tool_FireArrow,
                                                             match->tool_Protect, match->tool_X3};
        for (size_t i = 0; i < targets.size(); ++i)
            if (!targets[i]) targets[i] = tools[i];
    }
}

void ItemEarn::onShow(int giftId, bool hadAnim) {
    if (isActive) return;
    if (giftId < 0 || giftId >= kGiftCount) {
        QC_LOG_WARN("ItemEarn: no gift {}; nothing offered", giftId);
        return;
    }
    isActive = true;
    ++offerSerial_;
    id = giftId;
    if (Animator* a = anim.get()) a->setEnabled(hadAnim);
    // A still offer stands where it is put, not where the last float left it.
    if (!hadAnim) transform().setLocalPosition({0, 0, 0});
    if (SpriteRenderer* s = spr.get()) {
        s->setSprite(items[static_cast<size_t>(id)]);
        s->setEnabled(true);
    }
    if (CircleCollider2D* c = circle.get()) c->setEnabled(true);
    if (GameObject* e = eff.get()) e->setActive(true);
    delayFunction(kOfferTime, [this] { onHide(); });
}

void ItemEarn::onHide() {
    if (SpriteRenderer* s = spr.get()) s->setEnabled(false);
    if (CircleCollider2D* c = circle.get()) c->setEnabled(false);
    if (GameObject* e = eff.get()) e->setActive(false);
    isActive = false;
}

void ItemEarn::onTriggerEnter2D(Collider2D& other) {
    if (!GameManager::is_gameStart || !isActive) return;
    GameObject& go = other.gameObject();
    if (!go.compareTag(kTagArrow)) return;
    const Arrow* arrow = go.getComponent<Arrow>();
    if (!arrow || !arrow->fromHero) return;

    // One charge per offer: the gift is on its way to its button, so the area closes.
    if (CircleCollider2D* c = circle.get()) c->setEnabled(false);
    if (Animator* a = anim.get()) a->setEnabled(false);
    transform().setLocalPosition({0, 0, 0});
    Transform* mover = parrent.get();
    ToolControl* button = targets[static_cast<size_t>(id)].get();
    if (mover && button) {
        // The button rides with the camera, so the flight aims at where it is at each step. The
        // tween belongs to this component and ends with it, so it may hold `this`.
        flyFrom_ = mover->position();
        flyOffer_ = offerSerial_;
        Tweens::value(*this, 0.f, 1.f, kFlyTime, [this](float t) { flyStep(t); })
            .setEase(Ease::OutExpo)
            .onComplete([this] {
                // Arrived: the button's count takes over from the picture (unless a new offer is up).
                if (flyOffer_ != offerSerial_) return;
                if (SpriteRenderer* s = spr.get()) s->setEnabled(false);
                if (GameObject* e = eff.get()) e->setActive(false);
            });
    }
    delayFunction(kGrantDelay, [this] { getGift(); });
    if (AudioSource* a = audioSource.get()) {
        const DataHolder* holder = DataHolder::Instance();
        a->setVolume(holder ? holder->gameData.soundVolume : 1.f);
        a->play();
    }
}

void ItemEarn::flyStep(float t) {
    Transform* mover = parrent.get();
    ToolControl* button = targets[static_cast<size_t>(id)].get();
    if (!mover || !button || flyOffer_ != offerSerial_) return;
    const Vec3 end = button->transform().position();
    mover->setPosition(
        {flyFrom_.x + (end.x - flyFrom_.x) * t, flyFrom_.y + (end.y - flyFrom_.y) * t, flyFrom_.z});
}

void ItemEarn::getGift() {
    DataHolder* holder = DataHolder::Instance();
    int* stock = holder ? giftStock(holder->gameData, id) : nullptr;
    if (!stock) {
        QC_LOG_ERROR("ItemEarn: no saved records; gift {} not granted", id);
        return;
    }
    *stock += 1;
    if (ToolControl* button = targets[static_cast<size_t>(id)].get()) button->onShow(*stock);
    if (GameManager* match = gameManager.get()) {
        match->saveData();
    } else {
        holder->gameData.writePre();
        PlayerPrefs::save();
    }
}
