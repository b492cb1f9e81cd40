#pragma once
// Builds a fighter's figure under its root and wires the parts into its Person: the body with its
// animator and main rigid body, the head, the legs and the loose right arm as ragdoll bodies on
// hinges, the bow arm and its aiming pivot, the bow with its string and hands, the hit zones, the
// small health bar and the effect objects. Sprites come from "Fighters/<look>/<part>".
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Rigidbody2D;
}  // namespace eng
class Person;

namespace content {

// The parts a template dresses further (the hero's looks, an enemy's shield).
struct FigureParts {
    eng::Ref<eng::GameObject> body, head, legBack, legFront, armUpper, armLower, armBow, bow;
};

std::string fighterSpritePath(std::string_view look, std::string_view part);
// The layers the figure uses and which of them meet (arrows meet zones and shields, ragdoll parts
// meet the platforms). Safe to call again.
void setUpFighterLayers();
// The root's scale x (its sign is the facing) stays as it is; the figure is built at local scale 1.
FigureParts buildFighterFigure(eng::GameObject& root, Person& person, std::string_view look);

}  // namespace content
