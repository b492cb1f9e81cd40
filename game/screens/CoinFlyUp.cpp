/*
 * Animates coins between a screen and the HUD counter; no balance changes here, so callers pay or
 * charge on their own. flyToCounter and flyFromCounter look the counter up and hand both end
 * points to fly, which reuses one fixed set of coins. Callbacks hold Refs because the screen or
 * the counter may be gone when a coin lands. Tweens run on unscaled time, and onDisable stops and
 * hides whatever is still moving.
 */
#include "game/screens/CoinFlyUp.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/SoundManager.h"
#include "game/screens/UIController.h"

void CoinFlyUp::onEnable() {
    const eng::Image* picture = prizePicture.get();
    if (!picture || !spr_coin || picture->sprite() != spr_coin) return;
    flyToCounter(picture->transform().position());
}

void CoinFlyUp::onDisable() {
    for (const eng::Ref<eng::Transform>& c : coins)
        if (eng::Transform* coin = c.get()) {
            eng::Tweens::kill(*coin);
            coin->gameObject().setActive(false);
        }
    if (eng::Text* mark = spendText.get()) {
        eng::Tweens::kill(mark->transform());
        eng::Tweens::kill(*mark);
        mark->gameObject().setActive(false);
    }
}

// Looked up afresh for every flight, so no pointer to a HUD that has since gone is kept. Null when
// there is no UIController or it has no coin text.
eng::Text* CoinFlyUp::counter() const {
    const UIController* ui = eng::findObjectOfType<UIController>();
    return ui ? ui->txtCoin.get() : nullptr;
}

bool CoinFlyUp::flyToCounter(eng::Vec3 from) {
    eng::Text* c = counter();
    if (!c) {
        QC_LOG_INFO("Coin fly-up: no coin counter on screen; the coins are paid without it");
        return false;
    }
    eng::Ref<CoinFlyUp> self(this);
    eng::Ref<eng::Text> counterRef(c);
    // The counter swells as the first coin lands.
    fly(from, c->transform().position(), [self, counterRef] {
        CoinFlyUp* f = self.get();
        eng::Text* t = counterRef.get();
        if (!f || !t) return;
        f->punchCounter(*t);
        f->playLanding();
    });
    return true;
}

bool CoinFlyUp::flyFromCounter(eng::Vec3 to, int price) {
    eng::Text* c = counter();
    if (!c) {
        QC_LOG_INFO("Coin fly-up: no coin counter on screen; the price is paid without it");
        return false;
    }
    const eng::Vec3 at = c->transform().position();
    punchCounter(*c);
    if (eng::Text* mark = spendText.get()) {
        eng::Transform& t = mark->transform();
        // A second payment may come while the mark still drifts from the first. The move runs on
        // the transform and the fade on the text, so both are killed before the mark is reused.
        eng::Tweens::kill(t);
        eng::Tweens::kill(*mark);
        mark->setText("-" + std::to_string(price));
        // Just under the counter, clear of its digits.
        t.setPosition(at);
        // The world position puts the mark on the counter whatever their parents are; the offset
        // is then applied in local units. With a local y of 500 the mark starts at 430 and drifts
        // to 340.
        eng::Vec3 start = t.localPosition();
        start.y -= kSpendBelow;
        t.setLocalPosition(start);
        // The previous fade left the alpha at 0, so it must go back to 1 or the next mark would be
        // invisible.
        eng::Color colour = mark->color();
        colour.a = 1;
        mark->setColor(colour);
        mark->gameObject().setActive(true);
        eng::Ref<eng::GameObject> go(&mark->gameObject());
        eng::Tweens::localMoveTo(t, {start.x, start.y - kSpendDrift, start.z}, kSpendSeconds)
            .setEase(eng::Ease::OutQuad)
            .setUnscaled();
        eng::Tweens::fadeTo(*mark, 0, kSpendSeconds)
            .setEase(eng::Ease::InQuad)
            .setUnscaled()
            .onComplete([go] {
                if (eng::GameObject* g = go.get()) g->setActive(false);
            });
    }
    eng::Ref<CoinFlyUp> self(this);
    fly(at, to, [self] {
        if (CoinFlyUp* f = self.get()) f->playLanding();
    });
    return true;
}

// Only slot 0 carries `landed`, so the swell and the sound need a live coin in that slot. A new
// flight takes the coins over from one still running.
void CoinFlyUp::fly(eng::Vec3 from, eng::Vec3 to, std::function<void()> landed) {
    ++flights_;
    // Coins leave one after another: slot 0 lands after 0.6 s, slot 4 after 4 × 0.07 + 0.6 = 0.88
    // s. Until its turn a coin waits, visible, at `from`.
    for (size_t i = 0; i < coins.size(); ++i) {
        eng::Transform* coin = coins[i].get();
        if (!coin) continue;
        eng::Tweens::kill(*coin);
        coin->setPosition(from);
        coin->gameObject().setActive(true);
        eng::Ref<eng::GameObject> go(&coin->gameObject());
        // Unscaled: prizes are often paid while the game stands still.
        eng::Tweens::moveTo(*coin, to, kFlightSeconds)
            .setDelay(kStagger * static_cast<float>(i))
            .setEase(eng::Ease::InQuad)
            .setUnscaled()
            .onComplete([go, landed = i == 0 ? landed : std::function<void()>()] {
                if (eng::GameObject* g = go.get()) g->setActive(false);
                if (landed) landed();
            });
    }
}

void CoinFlyUp::punchCounter(eng::Text& c) const {
    eng::Transform& t = c.transform();
    eng::Tweens::kill(t);
    // A punch cut short leaves an in-between scale; without this reset the next one would take it
    // as the counter's normal size.
    t.setLocalScale({1, 1, 1});
    eng::Tweens::scaleTo(t, kPunchScale, kPunchSeconds).from().setEase(eng::Ease::OutBack).setUnscaled();
}

void CoinFlyUp::playLanding() {
    eng::AudioSource* a = audioSource.get();
    if (!a || !clip) return;
    if (SoundManager* s = SoundManager::ins.get()) a->setVolume(s->volumeSound);
    a->setClip(clip);
    a->play();
}
