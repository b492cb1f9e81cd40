#pragma once
// A coin bundle of the shop's coin tab: paid out after `Max` videos, counted under "CoinItem" + Id.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class CoinFlyUp;
class GameManager;

class MyCoinItem : public eng::Behaviour {
  public:
    int Id = 1;
    int Max = 3;
    eng::Ref<eng::Button> BtnAd, BtnClaim;
    eng::Ref<eng::Text> TxtCount;
    eng::Ref<GameManager> gameManager;
    // Optional: the coins of a paid bundle fly from the card up to the coin counter.
    eng::Ref<CoinFlyUp> coinFlyUp;

    // Coins of bundle `id` (1 → 500, 2 → 2550, 3 → 4500, else 0).
    static int bundleCoins(int id);

    void start() override;
    void onEnable() override;

    void ShowButton();
    void OnClickAdBtn();
    void OnClickCliamBtn();

  private:
    bool videoPending_ = false;
};
