/*
 * Resizes an object to what the layout group beside it prefers, doing nothing when either the
 * group or the RectTransform is missing.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::fit() {
    auto* group = gameObject().getComponent<LayoutGroup>();
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!group || !rt) return;
    Vec2 want = group->preferredSize(), now = rt->size();
    // An axis that is not fitted keeps its current size.
    Vec2 size{fitWidth_ ? want.x : now.x, fitHeight_ ? want.y : now.y};
    if (size != now) rt->setSizeWithCurrentAnchors(size);
}

}  // namespace eng
