/*
 * Edits one line of UTF-8 text. Typing, Backspace, setters and a new limit all pass through
 * apply(), which cleans the text, updates the labels and notifies on a real change. Focus begins
 * in activate() and ends in endEdit(), which also turn the system's text input on and off.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {
namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops control characters (line breaks included) and keeps at most `limit` code points.
std::string clean(std::string_view in, int limit) {
    std::string out;
    out.reserve(in.size());
    int count = 0;
    for (size_t i = 0; i < in.size();) {
        // Takes a lead byte with its continuation bytes as one unit, so the limit never cuts a
        // character in half; a two-byte "é" counts once.
        size_t n = 1;
        while (i + n < in.size() && isContinuation(in[i + n])) ++n;
        auto b = static_cast<unsigned char>(in[i]);
        // Dropped characters do not count towards the limit.
        if (b >= 0x20 && b != 0x7F) {
            if (limit > 0 && count >= limit) break;
            out.append(in.substr(i, n));
            ++count;
        }
        i += n;
    }
    return out;
}

}  // namespace

void InputField::setText(std::string text) {
    apply(std::move(text), true);
}
void InputField::setTextWithoutNotify(std::string text) {
    apply(std::move(text), false);
}

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    // Running the current text through again cuts it to the new limit, notifying if that shortened
    // it.
    apply(text_, true);
}

Text* InputField::textComponent() const {
    return label_.get();
}

void InputField::setTextComponent(Text* t) {
    label_ = t;
    updateLabels();
}

Graphic* InputField::placeholder() const {
    return placeholder_.get();
}

void InputField::setPlaceholder(Graphic* g) {
    placeholder_ = g;
    updateLabels();
}

void InputField::apply(std::string text, bool notify) {
    std::string cleaned = clean(text, limit_);
    // Compared after cleaning, so typing into a full field raises no change event.
    if (cleaned == text_) {
        updateLabels();
        return;
    }
    text_ = std::move(cleaned);
    updateLabels();
    // Invoked last, so listeners see the new text and labels.
    if (notify) onValueChanged.invoke(text_);
}

void InputField::updateLabels() {
    if (Text* t = label_.get()) t->setText(text_);
    if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::activate() {
    if (focused_ || !isActiveAndEnabled() || !isInteractable()) return;
    focused_ = true;
    Input::system().setTextInputActive(true);
    UiEventSystem::get().setSelected(this);
}

void InputField::deactivate() {
    endEdit(true);
}

void InputField::endEdit(bool notify) {
    if (!focused_) return;
    // Cleared before the selection is: if that leads to onDeselect(), the nested endEdit() returns
    // at once and onEndEdit is not reported twice.
    focused_ = false;
    if (auto* in = Engine::get().findSystem<InputSystem>()) in->setTextInputActive(false);
    if (auto* ui = Engine::get().findSystem<UiEventSystem>(); ui && ui->selected() == this)
        ui->setSelected(nullptr);
    if (notify) onEndEdit.invoke(text_);
}

void InputField::update() {
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) apply(text_ + typed, true);
    if (Input::getKeyDown(Key::Backspace) && !text_.empty()) {
        // Steps back to the last character's lead byte: in "aé", three bytes long, end goes from 2
        // to 1 and "a" remains.
        size_t end = text_.size() - 1;
        while (end > 0 && isContinuation(text_[end])) --end;
        apply(text_.substr(0, end), true);
    }
    if (Input::getKeyDown(Key::Return) || Input::getKeyUp(Key::Escape)) deactivate();
}

void InputField::onPointerClick(const PointerEventData&) {
    activate();
}
void InputField::onDeselect() {
    deactivate();
}

void InputField::onDisable() {
    Selectable::onDisable();
    endEdit(false);
}

}  // namespace eng
