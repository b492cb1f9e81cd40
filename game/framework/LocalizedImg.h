#pragma once
// Sets an image's picture from the string table by key, shortly after it starts and whenever the
// language changes (the table holds no pictures yet, so the image is cleared).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

class LocalizedImg : public eng::Behaviour {
  public:
    std::string key;
    eng::Ref<eng::Image> _img;

    // Schedules the update (about 10 ms later, on the main thread).
    void Refresh();

  protected:
    void start() override;

  private:
    void apply();
};
