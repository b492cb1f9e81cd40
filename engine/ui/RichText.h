#pragma once
// A label that reads <color=#rrggbb> (or #rrggbbaa, or a colour name), <size=n> and <b> tags, each
// closed by its </...> tag and nestable. A tag it cannot read is shown as plain text; one left
// open runs to the end.
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

namespace eng {

class RichText final : public Text {
  public:
    RichText() = default;
    // The runs of a marked-up string (adjacent runs of the same style are merged).
    static void parseMarkup(std::string_view markup, std::vector<TextRun>& out);

  protected:
    void parse() override;
};

}  // namespace eng
