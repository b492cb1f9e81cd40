#pragma once
// A UTF-8 label. The renderer draws its runs (one for a plain label; RichText splits styled
// spans) and re-renders only when version() moves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A span of text in one style. Unset colour and size fall back to the label's own; bold marks a
// <b> span (the label's own bold applies to every run).
struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;
    int size = 0;  // 0: the label's font size
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
  public:
    Text() = default;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // In canvas units (reference pixels); the renderer scales it with the canvas.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    // Multiplies the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    bool bold() const { return bold_; }
    void setBold(bool on);
    // Lines longer than the rect's width wrap at spaces (and between CJK characters).
    bool wrap() const { return wrap_; }
    void setWrap(bool on);
    // The font shrinks (down to half its size) until the text fits the rect, so a longer
    // translation never runs out of its box.
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool on);
    // The renderer's memo of the fitted size, valid for one text version, rect and canvas scale.
    struct FitMemo {
        uint32_t version = 0;
        float width = -1, height = -1, scale = -1;
        float factor = 1;
    };
    FitMemo& fitMemo() const { return fit_; }

    const std::vector<TextRun>& runs() const { return runs_; }
    Color runColor(const TextRun& run) const { return run.hasColor ? run.color : color(); }
    int runSize(const TextRun& run) const { return run.size > 0 ? run.size : fontSize_; }
    // The text without markup.
    std::string plainText() const;
    // Bumps on any change of text or style (not colour, which the renderer applies as a tint).
    uint32_t version() const { return version_; }

  protected:
    // Splits text_ into runs_.
    virtual void parse();
    std::vector<TextRun> runs_;

  private:
    std::string text_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    float lineSpacing_ = 1;
    bool bold_ = false;
    bool wrap_ = true;
    bool shrinkToFit_ = false;
    uint32_t version_ = 1;
    mutable FitMemo fit_;
};

}  // namespace eng
