#pragma once
// What the reward screens share: the match controller found by its object's name, the click and gift
// sounds, and showing or hiding an optional part of a screen.
#include <string_view>

#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng
class GameManager;

namespace reward {

// The component of the scene object named "GameManager", or nullptr.
GameManager* findGameManager();
void playClick();
// The gift jingle at the sound manager's effect volume.
void playGift();
void setShown(const eng::Ref<eng::GameObject>& go, bool shown);
// Makes a button pressable or not; a button that cannot be pressed is greyed, never silently dead.
void setPressable(eng::Button* button, bool pressable);

}  // namespace reward
