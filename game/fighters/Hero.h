#pragma once
// The player's fighter: statistics from the saved hero roster, a look per hero and level, the right
// arm that hangs loose while aiming, the shield, the climb to the next step after each kill, and the
// damage numbers shown when it is hit. Its death ends the match.
#include <string>
#include <string_view>
#include <vector>

#include "game/fighters/Person.h"

class SetSpriteHero;
struct HeroPoints;

class Hero : public Person {
  public:
    static constexpr float kProtectTime = 10.f;
    static constexpr float kHandTargetOffset = 0.27f;  // walk target short of the second block
    static constexpr float kWalkSecondsPerUnit = 0.3f;
    static constexpr float kJumpInterval = 0.5f;

    Hero();

    eng::Ref<eng::GameObject> t_head;
    eng::Ref<eng::GameObject> t_body;
    eng::Ref<eng::GameObject> t_foot;
    eng::Ref<eng::GameObject> protect;  // tag "Protect"
    float timeLifeProtect = 0;
    std::vector<eng::Ref<SetSpriteHero>> setSpriteHeroes;
    eng::Ref<eng::GameObject> tocSave;
    std::vector<eng::Ref<eng::GameObject>> toc_talvek;
    std::vector<eng::Ref<eng::GameObject>> toc_morrik;
    eng::Ref<eng::HingeJoint2D> hinge1;
    eng::Ref<eng::HingeJoint2D> hinge2;
    AudioClipPtr audio_start;
    eng::Ref<eng::GameObject> effectUpgradeArchery;
    eng::Ref<eng::GameObject> effectContinue;
    // The armour worn at each level, beside the hair: shown and hidden with it.
    eng::Ref<eng::GameObject> armourSave;
    std::vector<eng::Ref<eng::GameObject>> armour_talvek;
    std::vector<eng::Ref<eng::GameObject>> armour_morrik;

    void init() override;
    void idle() override;
    void archeryDown() override;
    void hit(int dame, BodyParts bodyParts, Arrow& arrow) override;
    void die() override;

    void requestDataHero();
    void requestSpriteHero();
    // The roster entry of the equipped hero, or nullptr.
    HeroPoints* GetHeroPoints();
    void setHandRight(bool isActive);
    void OnEnableProtect();
    void OnDisableProtect();
    void moveNextPlatform();
    void moveDone();
    void delayAnim(float timeDelay, std::string_view nameAnim, float sub);
    void onShowEffContinue();
    void onShowEffectUpgradeArchery();
    void updateSprArrow();
    void updateSprArrow(int id);
    void onDisableActionHero();

    void update() override;

  private:
    // The level of that roster entry as an index into its points, the last one when it is beyond.
    static int levelIndex(const HeroPoints& entry);
    static bool isTalvek(std::string_view name);
    // The state name is kept in the frame (short names fit in the string itself, so nothing allocates).
    eng::Coroutine jumpStep(float timeDelay, std::string nameAnim, float sub);
};
