/*
 * Checks how tagged text is split into styled runs and how a label exposes both forms. Small
 * builders make the expected runs, a table pairs each markup string with them, and one loop parses
 * and compares every row. The second test puts markup on a label and reads it back raw, stripped,
 * as runs and through its version number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

using eng::Color;
using eng::TextRun;

namespace {

// The fields are, in order, the text, its colour, whether a colour was given, the size and bold.
// Size 0 stands for no size of its own.
TextRun run(std::string text) {
    return {std::move(text), Color{}, false, 0, false};
}
TextRun colored(std::string text, Color c) {
    return {std::move(text), c, true, 0, false};
}
TextRun sized(std::string text, int size) {
    return {std::move(text), Color{}, false, size, false};
}
TextRun bold(std::string text) {
    return {std::move(text), Color{}, false, 0, true};
}

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, TagsBecomeRuns) {
    const Color red = Color::hex(0xff0000), green = Color::hex(0x00ff00);
    // Nested tags add up within one run: bold inside a colour or a size yields a single run that
    // carries both.
    TextRun greenBold = colored("g", green);
    greenBold.bold = true;
    TextRun bigBold = sized("B", 60);
    bigBold.bold = true;
    const Case cases[] = {
        {"plain", {run("plain")}},
        {"", {}},
        {"a<color=#ff0000>b</color>c", {run("a"), colored("b", red), run("c")}},
        {"<color=#FF000080>h</color>", {colored("h", Color::hex(0xff0000, 128 / 255.f))}},
        {"<color=red>r</color>", {colored("r", red)}},
        {"<color=\"#f00\">q</color>", {colored("q", red)}},
        {"<b>x</b>y", {bold("x"), run("y")}},
        {"<size=50>big</size>", {sized("big", 50)}},
        {"<color=#00ff00><b>g</b>h</color>", {greenBold, colored("h", green)}},
        {"<size=60><b>B</b></size>", {bigBold}},
        {"<b>open to the end", {bold("open to the end")}},
        {"关卡 : <color=#ff0000>3</color>", {run("关卡 : "), colored("3", red)}},
        // What cannot be read is shown as it is.
        {"<i>x</i>", {run("<i>x</i>")}},
        {"</b>x", {run("</b>x")}},
        {"<color=zzz>x</color>", {run("<color=zzz>x</color>")}},
        {"<size=-3>x</size>", {run("<size=-3>x</size>")}},
        {"a < b <b>c</b>", {run("a < b "), bold("c")}},
        {"1 <", {run("1 <")}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> got;
        eng::RichText::parseMarkup(c.markup, got);
        // The markup is printed on a mismatch because the loop goes on to the next row, and the
        // line number alone would not tell which row failed.
        EXPECT_EQ(got, c.runs) << c.markup;
    }
}

TEST(RichTextTest, LabelKeepsMarkupInTextAndRunsForDrawing) {
    eng::RichText label;
    label.setFontSize(40);
    label.setText("金币 : <size=60>120</size>");
    EXPECT_EQ(label.text(), "金币 : <size=60>120</size>");
    EXPECT_EQ(label.plainText(), "金币 : 120");
    ASSERT_EQ(label.runs().size(), 2u);
    // The untagged run falls back to the label's font size of 40, while the tagged one keeps its
    // own 60.
    EXPECT_EQ(label.runSize(label.runs()[0]), 40);
    EXPECT_EQ(label.runSize(label.runs()[1]), 60);
    auto v = label.version();
    label.setText("金币 : <size=60>120</size>");
    EXPECT_EQ(label.version(), v) << "an unchanged label needs no new rendering";
}

}  // namespace
