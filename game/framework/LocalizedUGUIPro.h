#pragma once
// Fills a rich-text label from the string table by key, shortly after it starts and whenever the
// language changes. The fill runs on real time, so labels of a paused screen fill too.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class RichText;
}

class LocalizedUGUIPro : public eng::Behaviour {
  public:
    std::string key;
    eng::Ref<eng::RichText> _text;

    // Schedules the fill (about 1 ms later, on the main thread).
    void Refresh();

  protected:
    void start() override;

  private:
    void apply();
};
