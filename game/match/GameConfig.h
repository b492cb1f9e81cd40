#pragma once
// Build-time constants of the match (32-bit floats: damage products truncate in float).

struct GameConfig {
    static constexpr float heightPlatform = 0.4f;  // rise of one step
    static constexpr float witdhPlatform = 0.5f;   // run of one step
    static constexpr float percentColor = 0.8f;    // colour factor from one platform to the next
    static constexpr float posYHeroTheFirst = -1.0f;
    static constexpr float distanceCameraWithHero = 1.0f;
    static constexpr float percentHead = 2.0f;
    static constexpr float percentBody = 1.0f;
    static constexpr float percentFoot = 0.7f;
    static constexpr float percentOther = 0.5f;
};
