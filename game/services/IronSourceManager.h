#pragma once
// An ad-network component the scene carries; it has no behaviour of its own.
#include "engine/core/Behaviour.h"

class IronSourceManager final : public eng::Behaviour {};
