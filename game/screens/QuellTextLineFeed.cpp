/*
 * Converts the label's text once, at start; a text assigned later has to go through lineFeeds
 * first.
 */
#include "game/screens/QuellTextLineFeed.h"

#include "engine/ui/Text.h"
#include "game/framework/Localization.h"

std::string QuellTextLineFeed::lineFeeds(std::string_view text) {
    return Localization::LineBreaks(text);
}

void QuellTextLineFeed::start() {
    myText = getComponent<eng::Text>();
    if (eng::Text* t = myText.get()) t->setText(lineFeeds(t->text()));
}
