#include "game/screens/CoinFlyUp.h"

#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/UIController.h"

void CoinFlyUp::onEnable() {
    const eng::Image* picture = prizePicture.get();
    if (!picture || !spr_coin || picture->sprite() != spr_coin) return;
    const UIController* ui = eng::findObjectOfType<UIController>();
    const eng::Text* counter = ui ? ui->txtCoin.get() : nullptr;
    if (!counter) return;
    const eng::Vec3 target = counter->transform().position();
    const eng::Vec3 from = picture->transform().position();
    for (size_t i = 0; i < coins.size(); ++i) {
        eng::Transform* coin = coins[i].get();
        if (!coin) continue;
        eng::Tweens::kill(*coin);
        coin->setPosition(from);
        coin->gameObject().setActive(true);
        eng::Ref<eng::GameObject> go(&coin->gameObject());
        // Unscaled: prizes are often paid while the game stands still.
        eng::Tweens::moveTo(*coin, target, kFlightSeconds)
            .setDelay(kStagger * static_cast<float>(i))
            .setEase(eng::Ease::InQuad)
            .setUnscaled()
            .onComplete([go] {
                if (eng::GameObject* g = go.get()) g->setActive(false);
            });
    }
}
