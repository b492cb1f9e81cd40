#pragma once
// The shop's buy buttons and the starter pack. No store is connected, so the component never becomes
// initialised: paid products stop at a log line (and their analytics report). The starter pack is
// free the first time and costs a rewarded video afterwards.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/E_Behaviour.h"

class DataHolder;

class Purchaser final : public E_Behaviour {
  public:
    static constexpr std::string_view kProduct_099 = "quiverclash.099";
    static constexpr std::string_view kProduct_299 = "quiverclash.299";
    static constexpr std::string_view kProduct_499 = "quiverclash.499";
    static constexpr std::string_view kProduct_999 = "quiverclash.999";
    static constexpr std::string_view kProduct_1999 = "quiverclash.1999";
    static constexpr std::string_view kProduct_4999 = "quiverclash.4999";
    static constexpr std::string_view kProduct_StarterPack = "quiverclash.pack";

    // The starter pack's goods.
    static constexpr int kPackCoins = 500;
    static constexpr int kPackSpins = 2;
    static constexpr int kPackShields = 1;
    static constexpr int kPackFireArrows = 1;
    static constexpr float kEffectSeconds = 3.0f;  // game time
    static constexpr float kPanelSeconds = 3.0f;   // real time

    static inline eng::Ref<Purchaser> ins;  // never filled: there is no store to report to it

    eng::Ref<eng::GameObject> eff;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Text> txt;
    eng::SpritePtr spr_coin;
    eng::Ref<eng::GameObject> effectBuySuccess;

    void BuykProduct_099();
    void BuykProduct_299();
    void BuykProduct_499();
    void BuykProduct_999();
    void BuykProduct_1999();
    void BuykProduct_4999();
    void BuyProductID(const std::string& productId);
    void InitializePurchasing() {}
    bool IsInitialized() const { return false; }
    void RestorePurchases();
    static std::string getLocalizePrice(const std::string& key);

    void BuykProduct_starterPack();
    void purchaserSuccess(int numCoin);
    void disableEffectBuySuccess();

  private:
    void buyAndReport(std::string_view productId);
    void grantStarterPack(bool freeClaim);
    static void creditCoins(DataHolder& holder, int numCoin);
};
