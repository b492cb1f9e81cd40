#pragma once
// A one-line text entry. A click focuses it; while focused it takes the frame's typed text,
// Backspace deletes the last character and Return (or Escape, or a press elsewhere) ends the edit.
// Line breaks and control characters are dropped; the limit counts characters, not bytes.
// A field that is disabled while focused (its panel closed) drops the focus without onEndEdit,
// since the objects its listeners use may be going away with it.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;
class Text;

class InputField final : public Selectable {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);  // limited and cleaned; notifies when it changes
    void setTextWithoutNotify(std::string text);
    // Characters (code points); 0 means no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // The label showing the text, and the one shown instead while the text is empty.
    Text* textComponent() const;
    void setTextComponent(Text* t);
    Graphic* placeholder() const;
    void setPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void activate();
    // Ends the edit and reports onEndEdit.
    void deactivate();

    void onPointerClick(const PointerEventData& e) override;
    void onDeselect() override;
    void update() override;
    void onDisable() override;

  private:
    void endEdit(bool notify);
    void apply(std::string text, bool notify);
    void updateLabels();

    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
    Ref<Text> label_;
    Ref<Graphic> placeholder_;
};

}  // namespace eng
