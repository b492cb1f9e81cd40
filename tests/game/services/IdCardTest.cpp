/*
 * Puts identity numbers into an input label, runs the verification and reads the output label. The
 * outcome is passed, rejected, wrong length, or an untouched label when a character is no digit
 * where one is needed. The shared check helper also makes sure that the number stays out of the
 * log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/IdCard.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kUntouched = "untouched";

class IdCardTest : public ::testing::Test {
  protected:
    // What the output label reads after checking `id`; a typed number must never reach the log.
    std::string check(const std::string& id) {
        LogCapture log;
        input->setText(id);
        // Set beforehand, so a check that writes nothing can be told from one that writes a
        // verdict.
        output->setText(kUntouched);
        card->Verification();
        // Short ids are skipped because an empty text is found in any line and a single digit may
        // turn up by chance.
        if (id.size() >= 6) {
            EXPECT_FALSE(log.contains(id)) << id;
            EXPECT_FALSE(log.contains(id.substr(0, 6))) << id;
        }
        return output->text();
    }

    // Declared first: members are initialised in declaration order, and the objects below are
    // created while this engine exists.
    eng::Engine engine;
    eng::GameObject* object = eng::GameObject::create("IdCard");
    IdCard* card = object->addComponent<IdCard>();
    eng::Text* input = eng::GameObject::create("Input")->addComponent<eng::Text>();
    eng::Text* output = eng::GameObject::create("Output")->addComponent<eng::Text>();

    void SetUp() override {
        card->Input = input;
        card->Output = output;
    }
};

struct Case {
    const char* id;
    const char* verdict;
};

}  // namespace

// Small x passes like X. Where 1 is expected, 0, 2 and 9 are refused.
TEST_F(IdCardTest, CheckCharacterDecidesTheVerdict) {
    // Weighted sums with remainders 2, 0, 8, 10, 1 and 3 (expected X, 1, 4, 2, 0 and 9).
    const Case cases[] = {
        {"11010519491231002X", IdCard::kPassed.data()},   {"11010519491231002x", IdCard::kPassed.data()},
        {"110105194912310020", IdCard::kRejected.data()}, {"110105194912310029", IdCard::kRejected.data()},
        {"11010519491231002Y", IdCard::kRejected.data()}, {"110101199003070011", IdCard::kPassed.data()},
        {"110101199003070010", IdCard::kRejected.data()}, {"110101199003070012", IdCard::kRejected.data()},
        {"110101199003070019", IdCard::kRejected.data()}, {"440524188001010014", IdCard::kPassed.data()},
        {"440524188001010013", IdCard::kRejected.data()}, {"110101199003070062", IdCard::kPassed.data()},
        {"110101199003070070", IdCard::kPassed.data()},   {"110101199003070089", IdCard::kPassed.data()},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.id), c.verdict) << c.id;
}

// The first number expects X, so its ten digits are refused without exception; the second expects
// 1.
TEST_F(IdCardTest, EveryDigitButTheExpectedOneIsRejected) {
    for (char d = '0'; d <= '9'; ++d) {
        EXPECT_EQ(check(std::string("11010519491231002") + d), IdCard::kRejected) << d;
        EXPECT_EQ(check(std::string("11010119900307001") + d), d == '1' ? IdCard::kPassed : IdCard::kRejected)
            << d;
    }
}

// The lengths are 17, 19, 0 and 1, on both sides of the required 18.
TEST_F(IdCardTest, WrongLengthGivesTheLengthMessage) {
    for (const char* id : {"11010519491231002", "11010519491231002X1", "", "1"})
        EXPECT_EQ(check(id), IdCard::kWrongLength) << id;
}

// These have 18 characters and so get past the length check. Length counts characters, not bytes,
// since 中 takes three bytes. In the last place A or X leaves the label alone where a digit
// belongs.
TEST_F(IdCardTest, NonDigitsWhereDigitsBelongLeaveTheOutputAlone) {
    for (const char* id : {"1101A5194912310021", "a10105194912310021", "1101011990030700 1",
                           "11010119900307001A", "11010119900307008X", "中10105194912310021"})
        EXPECT_EQ(check(id), kUntouched) << id;
    // Eighteen characters with a Chinese one last: where X belongs anything else is a wrong number.
    EXPECT_EQ(check("11010519491231002中"), IdCard::kRejected);
}

TEST_F(IdCardTest, ChecksOnlyWhatTheInputHoldsNow) {
    EXPECT_EQ(check("11010519491231002X"), IdCard::kPassed);
    EXPECT_EQ(card->ID, "11010519491231002X");
    EXPECT_EQ(check("1101051949123100"), IdCard::kWrongLength);
}
