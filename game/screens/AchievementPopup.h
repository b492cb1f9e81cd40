#pragma once
// The achievement list: one row per achievement of the saved record, refreshed on every opening.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/screens/PopupBase.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng
class AchieCell;
class DataHolder;

class AchievementPopup : public PopupBase {
  public:
    // Builds one row under the list's content (the row template).
    std::function<AchieCell*(eng::Transform& parent)> achieCell;
    eng::Ref<DataHolder> dataHolder;
    eng::Ref<eng::Transform> achieParrent;
    std::vector<eng::Ref<AchieCell>> listsAchie;
    eng::Ref<eng::RectTransform> rectParent;

    void awake() override;
    void onShowPopup() override;

    // Whether any achievement has a reached step left to claim, screen built or not.
    static bool anyClaimable(const DataHolder& holder);

    void onCreate();
    void loadAchie();

  protected:
    void onHidePopup() override;
};
