#pragma once
// The gift that now and then floats above the hero: a hero arrow through it sends it to one of the
// four power-up buttons and adds one charge of that power-up to the saved stock.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class Animator;
class AudioSource;
class CircleCollider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng
class GameManager;
class ToolControl;

class ItemEarn : public E_Behaviour {
  public:
    static constexpr int kGiftCount = 4;  // healing, fire arrow, shield, triple shot
    static constexpr float kOfferTime = 10.f;
    static constexpr float kFlyTime = 1.5f;
    static constexpr float kGrantDelay = 1.f;

    static inline eng::Ref<ItemEarn> ins;

    eng::Ref<eng::SpriteRenderer> spr;
    eng::Ref<eng::CircleCollider2D> circle;
    eng::Ref<eng::GameObject> eff;
    std::array<eng::SpritePtr, kGiftCount> items;
    std::array<eng::Ref<ToolControl>, kGiftCount> targets;
    eng::Ref<eng::Transform> parrent;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::AudioSource> audioSource;

    void onShow(int id, bool hadAnim);
    void onHide();
    void getGift();

    int giftId() const { return id; }
    bool offered() const { return isActive; }

    void start() override;
    void onTriggerEnter2D(eng::Collider2D& other) override;

  private:
    void flyStep(float t);
    int id = 0;
    bool isActive = false;
    int offerSerial_ = 0;  // tells a late arrival of a collected gift from a newer offer
    int flyOffer_ = 0;     // the offer whose gift is flying
    eng::Vec3 flyFrom_;
};
