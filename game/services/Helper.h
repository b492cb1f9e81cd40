#pragma once
// A single persistent helper: the first one to wake becomes the instance and survives scene
// changes; any later one removes itself at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Helper final : public eng::Behaviour {
  public:
    static Helper* Instance() { return instance_.get(); }

    void awake() override;
    void Init() {}

  private:
    static inline eng::Ref<Helper> instance_;
};
