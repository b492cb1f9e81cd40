#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/art/BowArt.h"
#include "content/art/DuelArt.h"
#include "content/art/DuelSprites.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/Texture2D.h"

namespace {

// Every picture the duel's code asks for by path.
std::vector<std::string> duelPaths() {
    std::vector<std::string> paths;
    for (int id = 0; id < content::kBowCount; ++id) {
        paths.push_back("Archery/Spr/archery_" + std::to_string(id));
        paths.push_back("Arrow/Spr/arrow_" + std::to_string(id));
    }
    paths.push_back("Arrow/Spr/arrow_fire");
    for (const char* name :
         {"platform_block", "shield", "eff_headshot", "eff_hit", "eff_heal", "eff_light", "eff_fire",
          "aim_dot", "aim_dot_start", "aim_dot_end", "hp_bar_back", "hp_bar_fill", "hp_bar_frame", "coin",
          "digit_minus", "digit_plus", "background", "cloud"})
        paths.push_back(std::string("Duel/Spr/") + name);
    for (int d = 0; d <= 9; ++d) paths.push_back("Duel/Spr/digit_" + std::to_string(d));
    return paths;
}

struct Baked {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;
};

// Bakes at a resolution whose longer side is `longSide` pixels, keeping the sprite's aspect.
Baked bake(const eng::Sprite& s, int longSide) {
    Baked b;
    float k = static_cast<float>(longSide) / std::max(s.size.x, s.size.y);
    b.w = std::max(4, static_cast<int>(s.size.x * k));
    b.h = std::max(4, static_cast<int>(s.size.y * k));
    eng::SpriteBaker::bake(s, b.w, b.h, b.rgba);
    return b;
}

float coverage(const Baked& b) {
    if (b.rgba.empty()) return 0;
    size_t solid = std::count_if(b.rgba.begin(), b.rgba.end(), [](uint32_t p) { return (p >> 24) > 128; });
    return static_cast<float>(solid) / static_cast<float>(b.rgba.size());
}

// Lays the baked sprites out on a checkered sheet, for looking at the art (QC_ART_SHEET names the file).
void writeSheet(const std::vector<Baked>& all, const char* file) {
    int kCell = 0;
    for (const Baked& b : all) kCell = std::max(kCell, std::max(b.w, b.h) + 10);
    const int kCols = std::clamp(2000 / std::max(kCell, 1), 1, 12);
    int rows = static_cast<int>((all.size() + kCols - 1) / kCols);
    eng::Texture2D sheet(kCols * kCell, rows * kCell);
    auto& px = sheet.raw();
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            px[static_cast<size_t>(y) * sheet.width() + x] =
                ((x / 10 + y / 10) % 2) ? 0xFFB0A8A0u : 0xFFD8D0C8u;
    for (size_t i = 0; i < all.size(); ++i) {
        const Baked& b = all[i];
        int ox = static_cast<int>(i % kCols) * kCell + (kCell - b.w) / 2;
        int oy = static_cast<int>(i / kCols) * kCell + (kCell - b.h) / 2;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                uint32_t s = b.rgba[static_cast<size_t>(y) * b.w + x];
                uint32_t& d = px[static_cast<size_t>(oy + y) * sheet.width() + ox + x];
                float a = static_cast<float>(s >> 24) / 255.f;
                uint32_t out = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    float sv = static_cast<float>((s >> (8 * c)) & 0xFF),
                          dv = static_cast<float>((d >> (8 * c)) & 0xFF);
                    out |= static_cast<uint32_t>(sv * a + dv * (1 - a)) << (8 * c);
                }
                d = out;
            }
    }
    sheet.savePNG(file);
}

class DuelArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Resources::clear();
        content::registerDuelArt();
    }
    void TearDown() override { eng::Resources::clear(); }
};

TEST_F(DuelArtTest, EveryPathTheDuelUsesIsRegisteredAndDrawsSomething) {
    std::vector<Baked> all;
    for (const std::string& path : duelPaths()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(eng::Resources::hasSprite(path));
        eng::SpritePtr s = eng::Resources::loadSprite(path);
        ASSERT_TRUE(s && s->draw);
        EXPECT_FALSE(s->placeholder);
        Baked b = bake(*s, 160);
        float c = coverage(b);
        // Neither empty nor a filled box (but for the two pictures that are boxes by nature).
        EXPECT_GT(c, 0.04f);
        bool box = path.ends_with("background") || path.ends_with("platform_block");
        if (!box) {
            EXPECT_LT(c, 0.97f);
        }
        all.push_back(std::move(b));
    }
    if (const char* file = std::getenv("QC_ART_SHEET")) {
        // QC_ART_SHEET_ONLY keeps the paths containing that text, baked larger.
        const char* only = std::getenv("QC_ART_SHEET_ONLY");
        std::vector<Baked> shown;
        for (const std::string& path : duelPaths())
            if (only && path.find(only) != std::string::npos)
                shown.push_back(bake(*eng::Resources::loadSprite(path), 320));
        writeSheet(only ? shown : all, file);
    }
}

TEST_F(DuelArtTest, BowsAndArrowsShareTheFightersGeometry) {
    for (int id = 0; id < content::kBowCount; ++id) {
        eng::SpritePtr bow = eng::Resources::loadSprite(content::bowSpritePath(id));
        EXPECT_EQ(bow->size, content::kBowSize);
        EXPECT_EQ(bow->pivot, content::kBowPivot);
        eng::SpritePtr arrow = eng::Resources::loadSprite(content::arrowSpritePath(id));
        EXPECT_EQ(arrow->size, content::kArrowSize);
        EXPECT_EQ(arrow->pivot, content::kArrowPivot);
    }
}

}  // namespace
