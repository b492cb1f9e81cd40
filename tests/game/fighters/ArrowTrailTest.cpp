#include <gtest/gtest.h>

#include "game/fighters/Arrow.h"

namespace {

TEST(ArrowTrail, EveryBowUsesTheTrailOfItsGroup) {
    const int expected[24] = {0, 3, 2, 2, 5, 3, 7, 5, 4, 5, 7, 1, 5, 0, 5, 2, 4, 4, 1, 4, 3, 2, 6, 6};
    for (int id = 0; id < 24; ++id) EXPECT_EQ(Arrow::trailIndex(id), expected[id]) << id;
    EXPECT_EQ(Arrow::trailIndex(99), 6);  // any id above 21
    EXPECT_EQ(Arrow::trailIndex(-1), 0);  // a damaged id gets the first trail, never an index outside
}

}  // namespace
