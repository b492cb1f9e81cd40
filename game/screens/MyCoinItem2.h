#pragma once
// A one-off coin gift that opens once the lifetime video count reaches `Max`; claimed for good
// ("coinItem2" + Id).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng
class GameManager;

class MyCoinItem2 : public eng::Behaviour {
  public:
    int Id = 1;
    eng::Ref<eng::Button> BtnCliam, BtnInviable;
    eng::Ref<eng::Text> TxtCount;
    int Max = 10;
    eng::Ref<eng::GameObject> ObjTip;
    eng::Ref<GameManager> gameManager;
    int RewardCount = 1000;

    void start() override;
    void onEnable() override;

    void ShowObject();
    void OnClickClaimBtn();
    void OnClickInviableBtn();
};
