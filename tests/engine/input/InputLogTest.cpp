/*
 * Checks the text form of recorded input and that replaying it reproduces a run. The first tests
 * write a hand-made log, parse it back, and feed the parser damaged variants that must be refused.
 * The last one drives an engine with scripted input under a recorder, sends the log through its
 * text form, and replays it in a second engine. Both runs take a sample after every step, and the
 * samples must match frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputLog.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"

using eng::Input;
using eng::InputLog;
using eng::InputLogEvent;
using eng::Key;

namespace {

// Picks values that are easy to lose in text: 0.1 and 1e-7 have no exact binary form, and the
// typed text holds a space, a newline and a multi-byte character. Events stay in frame order, and
// the last one falls on frame 30, the final frame of the run.
InputLog sampleLog() {
    InputLog log;
    log.setField("seed", "42");
    log.setField("dt", "0.016666668");
    log.frames = 30;
    using K = InputLogEvent::Kind;
    log.events = {
        {1, K::PointerDown, {270.25f, 480.1f}, 0, Key::Escape, ""},
        {2, K::PointerMove, {0.1f, -3.f}, 0, Key::Escape, ""},
        {2, K::PointerUp, {1e-7f, 959.f}, 1, Key::Escape, ""},
        {5, K::KeyDown, {}, 0, Key::Backspace, ""},
        {5, K::KeyUp, {}, 0, Key::Space, ""},
        {30, K::Text, {}, 0, Key::Escape, "a b\n\xe4\xb8\xad"},
    };
    return log;
}

// Samples what the game sees each frame, so a recorded and a replayed run can be compared.
struct Seen {
    bool down, held, up;
    eng::Vec2 position;
    bool escapeUp;
    std::string text;
    // Compares every member, the position included, without any tolerance.
    bool operator==(const Seen&) const = default;
};
Seen sample() {
    return {Input::getMouseButtonDown(0), Input::getMouseButton(0),     Input::getMouseButtonUp(0),
            Input::mousePosition(),       Input::getKeyUp(Key::Escape), Input::inputString()};
}

}  // namespace

TEST(InputLogTest, WrittenTextReadsBackExactly) {
    const InputLog log = sampleLog();
    InputLog back;
    std::string error;
    ASSERT_TRUE(InputLog::parse(log.write(), back, error)) << error;
    EXPECT_EQ(back.fields, log.fields);
    EXPECT_EQ(back.frames, 30);
    EXPECT_EQ(back.events, log.events) << "floats, keys and text survive bit for bit";
}

TEST(InputLogTest, DamagedTruncatedOrDisorderedTextIsRefusedWithAReasonAndLeavesTheTargetAlone) {
    const std::string good = sampleLog().write();
    std::string flipped = good;
    // Turns 270.25 into 970.25, still a well-formed number, so the checksum is what has to notice
    // the change.
    flipped[flipped.find("270.25")] = '9';

    InputLog disordered = sampleLog();
    // Puts the frame 5 event ahead of those of frame 2. write() runs afterwards, so the checksum
    // fits and the parser gets as far as the order check.
    std::swap(disordered.events[0], disordered.events[3]);
    InputLog pastEnd = sampleLog();
    // The sample has events at frames 5 and 30, which now lie beyond the end.
    pastEnd.frames = 4;
    std::string otherFormat = good;
    otherFormat.replace(otherFormat.find(" 1\n"), 3, " 9\n");

    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty", "", "truncated"},
        {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
        {"last newline lost", good.substr(0, good.size() - 1), "truncated"},
        {"one byte changed", flipped, "damaged"},
        {"events out of order", disordered.write(), "out of order"},
        {"an event past the end", pastEnd.write(), "outside the run"},
        {"another format", otherFormat, "damaged"},  // the checksum covers the format line too
    };
    for (const Case& c : cases) {
        InputLog out;
        // A marker value: it must survive a refused parse, so out may not be touched before the
        // text is accepted.
        out.frames = 77;
        std::string error;
        EXPECT_FALSE(InputLog::parse(c.text, out, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out.frames, 77) << c.name;
    }
}

TEST(InputLogTest, FieldsMustStayOnOneLine) {
    InputLog log;
    EXPECT_FALSE(log.setField("two words", "x"));
    // A newline inside a value would let it add a line of its own to the written log.
    EXPECT_FALSE(log.setField("name", "a\nfield frames 9"));
    EXPECT_TRUE(log.setField("name", "one line with spaces"));
    // Setting a name again replaces its value instead of adding a second entry.
    EXPECT_TRUE(log.setField("name", "replaced"));
    ASSERT_EQ(log.fields.size(), 1u);
    EXPECT_EQ(*log.field("name"), "replaced");
    EXPECT_EQ(log.field("other"), nullptr);
}

TEST(InputLogTest, ARecordedRunReplayedInAFreshEngineGivesTheGameTheSameInputEveryFrame) {
    // Events queued at odd moments: several in one frame, a press and release together, keys, text.
    auto script = [](int frame) {
        if (frame == 3) Input::injectPointerDown({100, 200});
        if (frame >= 4 && frame <= 8) Input::injectPointerMove({100.f + frame * 7.5f, 200.f - frame});
        if (frame == 9) {
            Input::injectPointerUp({160, 190});
            Input::injectPointerDown({10, 10});
            Input::injectPointerUp({11, 12});
        }
        if (frame == 12) Input::injectKeyPress(Key::Escape);
        if (frame == 13) Input::injectText("ok");
    };
    constexpr int kFrames = 20;
    std::vector<Seen> recorded, replayed;
    InputLog log;
    {
        eng::Engine engine;
        // Created before the first event is injected, so the recorder sees the whole script.
        eng::InputRecorder recorder(Input::system());
        for (int f = 0; f < kFrames; ++f) {
            // Injected before the step, so that this frame's step applies the events.
            script(f);
            engine.step(1 / 60.f);
            recorded.push_back(sample());
        }
        log = recorder.finish();
    }
    EXPECT_EQ(log.frames, kFrames);
    // One press, five moves, three events in frame 9, a key press that counts as down and up, and
    // one text make 12.
    EXPECT_EQ(log.events.size(), 12u);

    InputLog parsed;
    std::string error;
    ASSERT_TRUE(InputLog::parse(log.write(), parsed, error)) << error;
    {
        eng::Engine engine;
        eng::InputPlayer player(Input::system(), parsed);
        for (int f = 0; f < kFrames; ++f) {
            // No script runs here; the player is the only source of input.
            engine.step(1 / 60.f);
            replayed.push_back(sample());
        }
        EXPECT_TRUE(player.done());
    }
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(replayed[i], recorded[i]) << "frame " << i + 1;
}
