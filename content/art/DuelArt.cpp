#include "content/art/DuelArt.h"

namespace content {

void registerDuelArt() {}

eng::Color arrowTrailColor(int) {
    return eng::Color(1, 1, 1, 0.8f);
}

}  // namespace content
