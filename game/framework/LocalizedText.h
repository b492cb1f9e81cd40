#pragma once
// Fills a plain text label from the string table by key, shortly after it starts and whenever the
// language changes. The fill runs on real time, so labels of a paused screen fill too.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class LocalizedText : public eng::Behaviour {
  public:
    std::string key;
    eng::Ref<eng::Text> _text;
    // Shown around the looked-up text (a count before " 视频"). With no key, the label shows only these.
    std::string prefix, suffix;
    // Shown when the table has no text for the key; when empty the lookup's own marker shows.
    std::string fallback;

    // Schedules the fill (about 1 ms later, on the main thread).
    void Refresh();

    // For labels whose key the code picks as the screen's state changes: shows the key's text at
    // once and keeps it in the current language from then on.
    static void setKeyed(eng::Text& label, std::string key, std::string fallback = {},
                         std::string prefix = {}, std::string suffix = {});
    // Shows `text` as it is; a later language switch leaves it alone.
    static void setPlain(eng::Text& label, std::string text);

  protected:
    void start() override;

  private:
    // Joins the labels a language switch refreshes (once).
    void enlist();
    std::string compose() const;
    void apply();
    bool enlisted_ = false;
};
