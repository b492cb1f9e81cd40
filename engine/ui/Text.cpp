/*
 * Stores a label's text and style settings and raises version_ when a setter really changes
 * something. setText() first has the virtual parse() rebuild runs_, which plainText() joins back
 * together; here parse() makes one run of the whole text.
 */
#include "engine/ui/Text.h"

namespace eng {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    parse();
    ++version_;
}

void Text::setFontSize(int size) {
    // Raised to 1 before the comparison, so setting 0 on a label of size 1 counts as no change.
    if (size < 1) size = 1;
    if (size == fontSize_) return;
    fontSize_ = size;
    ++version_;
}

void Text::setAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    ++version_;
}

void Text::setLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    ++version_;
}

void Text::setBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    ++version_;
}

void Text::setWrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on;
    ++version_;
}

void Text::setShrinkToFit(bool on) {
    if (on == shrinkToFit_) return;
    shrinkToFit_ = on;
    ++version_;
}

std::string Text::plainText() const {
    std::string out;
    for (const TextRun& r : runs_) out += r.text;
    return out;
}

void Text::parse() {
    if (text_.empty()) {
        // Empty text gives no runs at all, not one empty run.
        runs_.clear();
        return;
    }
    // Keep the one run and its buffer: a counter that changes every frame re-uses it.
    runs_.resize(1);
    runs_[0].text.assign(text_);
}

}  // namespace eng
