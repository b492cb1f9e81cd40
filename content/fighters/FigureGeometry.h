#pragma once
// The shape of a fighter figure, shared by the figure builder and the art that draws each part.
//
// Figure units: a standing fighter is about 7 units tall, feet at y = 0, facing +x; the figure root is
// shown at world scale kFigureScale (so about one world unit tall). Each row names one part, its parent
// part ("" for the figure root), where its pivot sits in the parent, the size of its sprite and the
// sprite's pivot (0..1 from the bottom left), and its drawing order. Sprites are registered as
// "Fighters/<look>/<part>" and drawn at exactly that size and pivot, so changing a row re-shapes both
// the physics and the art.
#include <array>
#include <string_view>

namespace content::figure {

inline constexpr float kFigureScale = 0.14f;

struct FigurePart {
    std::string_view name;
    std::string_view parent;  // "" = the figure root
    float x, y;               // pivot in the parent's local space
    float width, height;      // sprite size in figure units
    float pivotX, pivotY;     // sprite pivot, 0..1 from the bottom left
    int sortingOrder;
};

// The body object carries the animator and the main rigid body and stands at (0, 3): the hips.
// The right arm (arm_upper, arm_lower) is the drawing arm that hangs loose while aiming; the bow arm
// turns about the shoulder pivot "handLeft_rotate" and holds the bow 2.34 units down its local -y.
inline constexpr std::array<FigurePart, 9> kParts{{
    {"body", "", 0.f, 3.f, 1.8f, 2.1f, 0.5f, 0.1f, 10},
    {"head", "body", 0.f, 1.65f, 2.6f, 2.5f, 0.5f, 0.08f, 14},
    {"leg_back", "body", -0.35f, 0.1f, 0.9f, 3.2f, 0.4f, 0.97f, 6},
    {"leg_front", "body", 0.35f, 0.1f, 0.9f, 3.2f, 0.4f, 0.97f, 12},
    {"arm_upper", "body", -0.3f, 1.45f, 0.55f, 1.4f, 0.5f, 0.88f, 4},
    {"arm_lower", "arm_upper", 0.f, -1.1f, 0.5f, 1.4f, 0.5f, 0.88f, 3},
    {"arm_bow", "handLeft_rotate", 0.f, 0.f, 0.55f, 2.6f, 0.5f, 0.95f, 16},
    {"hand", "leftHand", 0.f, 0.f, 0.6f, 0.6f, 0.5f, 0.5f, 24},
    {"hand_draw", "pointHandLeft", 0.f, 0.f, 0.55f, 0.55f, 0.5f, 0.5f, 23},
}};

// Hero looks: "Fighters/hero_<name>/hair_<level>" sits on the head like this row, and
// "Fighters/hero_<name>/armour_<level>" on the body (levels 0..9).
inline constexpr FigurePart kHair{"hair", "head", 0.f, 1.1f, 2.9f, 2.0f, 0.5f, 0.3f, 15};
inline constexpr FigurePart kArmour{"armour", "body", 0.f, 0.f, 2.0f, 2.2f, 0.5f, 0.08f, 11};
inline constexpr int kHeroLevels = 10;

// Points of the figure that are not parts with sprites.
inline constexpr float kShoulderX = 0.2f, kShoulderY = 1.45f;  // handLeft_rotate in body space
inline constexpr float kBowArmLength = 2.34f;                  // pivot to bow grip
inline constexpr float kHealthBarY = 8.2f;                     // above the head, in root space

// Physics layers of the duel. Arrows (kLayerArrow) meet hit zones and shields; figure parts
// (kLayerPart) meet the platforms only, so a ragdoll never catches arrows or its own zones.
inline constexpr int kLayerPart = 9;
inline constexpr int kLayerZone = 10;
inline constexpr int kLayerShield = 11;
inline constexpr int kLayerArrow = 8;

constexpr const FigurePart* findPart(std::string_view name) {
    for (const FigurePart& p : kParts)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace content::figure
