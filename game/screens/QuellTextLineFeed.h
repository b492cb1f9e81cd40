#pragma once
// Turns the two characters backslash and n in its label into a line break, for texts typed with
// "\n" in a table or a layout.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class QuellTextLineFeed : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> myText;

    void start() override;
    // Every backslash-n of `text` replaced by a line break.
    static std::string lineFeeds(std::string_view text);
};
