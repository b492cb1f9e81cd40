#pragma once
// Coins that fly between a screen and the HUD's coin counter: up to the counter when coins are won
// (a prize panel showing a coin prize, a bundle paid out), down from it when a price is paid, with a
// "-price" mark leaving the counter. The coins are made once with the screen and only shown and
// moved here.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class AudioSource;
class Image;
class Text;
class Transform;
}  // namespace eng

class CoinFlyUp : public eng::Behaviour {
  public:
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kStagger = 0.07f;
    static constexpr float kPunchSeconds = 0.3f;
    static constexpr float kPunchScale = 1.3f;
    static constexpr float kSpendSeconds = 0.9f;
    static constexpr float kSpendBelow = 70.f;  // canvas units under the counter the "-price" mark starts
    static constexpr float kSpendDrift = 90.f;  // and how far it drifts down

    std::vector<eng::Ref<eng::Transform>> coins;  // hidden until a flight
    // A prize panel's picture: showing the panel with a coin prize starts a flight from it. Screens
    // that pay out from code leave it empty and call flyToCounter.
    eng::Ref<eng::Image> prizePicture;
    eng::SpritePtr spr_coin;
    // The "-price" mark shown under the counter for a payment (hidden until then).
    eng::Ref<eng::Text> spendText;
    // Plays `clip` when the first coin lands.
    eng::Ref<eng::AudioSource> audioSource;
    eng::AudioClipPtr clip;

    void onEnable() override;
    // A flight cut short by the screen closing must not greet its next opening, frozen mid-air.
    void onDisable() override;

    // Coins fly from `from` (a world position) up to the counter, which swells as they land.
    // False when there is no counter to fly to.
    bool flyToCounter(eng::Vec3 from);
    // `price` leaves the counter: the counter swells, the "-price" mark drops from it and coins fly
    // from it to `to`.
    bool flyFromCounter(eng::Vec3 to, int price);

    // How many flights have started (the screens' tests read it).
    int flights() const { return flights_; }

  private:
    eng::Text* counter() const;
    // `landed` runs when the first coin arrives.
    void fly(eng::Vec3 from, eng::Vec3 to, std::function<void()> landed);
    void punchCounter(eng::Text& c) const;
    void playLanding();
    int flights_ = 0;
};
