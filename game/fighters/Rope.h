/*
 * Holds settings as public fields with defaults and has no methods; a fresh instance describes a
 * straight span of 6 units, from x = -3 to x = 3.
 */
#pragma once
// The settings the rope obstacle's segments are built from (by its template); nothing runs in play.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// The numbers are written out so that reordering the names cannot change a mode's integer value.
enum class SegmentSelectionMode : int { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode : int { Round = 0, Shrink = 1, Extend = 2 };

class Rope : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::SpriteRenderer>> SegmentsTemplates;
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int bendLimit = 45;
    bool HangFirstSegment = false;
    eng::Vec2 FirstSegmentConnectionAnchor;
    eng::Vec2 LastSegmentConnectionAnchor;
    bool HangLastSegment = false;
    float overlapFactor = 0;
    // Starts with two points, so a new rope is never without nodes.
    std::vector<eng::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
    bool WithPhysics = true;
};
