#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"

// Fingerprints are stored in files (replays, expected hashes): they must not change between
// builds or machines.
TEST(Fnv1aTest, KnownVectorsAndTypedInputsAreStable) {
    EXPECT_EQ(eng::Fnv1a().value(), 0xcbf29ce484222325ull);
    EXPECT_EQ(eng::Fnv1a().add(std::string_view("a")).value(), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(eng::Fnv1a().add(std::string_view("foobar")).hex(), "85944171f73967e8");
    EXPECT_NE(eng::Fnv1a().add(0.f).value(), eng::Fnv1a().add(-0.f).value());
    EXPECT_NE(eng::Fnv1a().addText("ab").addText("c").value(),
              eng::Fnv1a().addText("a").addText("bc").value());
}
