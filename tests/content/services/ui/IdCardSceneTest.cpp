/*
 * Loads the ID card scene, types numbers into its input field, presses the Verify button and
 * compares the output text with IdCard's messages. SetUp steps one frame before it looks up the
 * objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/services/ui/IdCardScene.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/IdCard.h"
#include "support/LogCapture.h"

namespace {

class IdCardSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content::registerIdCardScene();
        ASSERT_TRUE(engine.loadSceneNow(std::string(content::kIdCardSceneName)));
        engine.step(0.02f);
        card = eng::findObjectOfType<IdCard>();
        field = eng::findObjectOfType<eng::InputField>();
        GameObject* verify = eng::GameObject::find("Verify");
        // Stays null when the scene has no such object; the tests assert on it before clicking or
        // rely on it being there.
        button = verify ? verify->getComponent<eng::Button>() : nullptr;
    }

    using GameObject = eng::GameObject;
    eng::Engine engine;
    IdCard* card = nullptr;
    eng::InputField* field = nullptr;
    eng::Button* button = nullptr;
};

}  // namespace

TEST_F(IdCardSceneTest, TheTypedNumberIsCheckedWhenTheButtonIsPressed) {
    ASSERT_NE(card, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(card->Output);
    LogCapture log;
    // Eighteen characters with a lower-case x as check character, which must be accepted.
    field->setText("11010519491231002x");
    button->click();
    EXPECT_EQ(card->Output->text(), IdCard::kPassed);
    // Same first 17 digits with another check digit, so only the checksum can reject it.
    field->setText("110105194912310021");
    button->click();
    EXPECT_EQ(card->Output->text(), IdCard::kRejected);
    field->setText("1101051949123100");
    button->click();
    EXPECT_EQ(card->Output->text(), IdCard::kWrongLength);
    // The typed number must not reach the log, not even its first six digits.
    EXPECT_FALSE(log.contains("110105"));
}

TEST_F(IdCardSceneTest, AnOverlongEntryStillGetsTheLengthMessage) {
    ASSERT_NE(field, nullptr);
    // If the field cut this to 18 characters, what remained would be the number rejected above and
    // the message would be the wrong one.
    field->setText("1101051949123100211111");
    button->click();
    EXPECT_EQ(card->Output->text(), IdCard::kWrongLength);
}
