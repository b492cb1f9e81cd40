/*
 * Checks the duel's pictures: that they are registered under the paths the duel asks for, draw
 * something, and keep the sizes and pivots the fighters rely on. Paths are gathered from the
 * looks, the figure table and the bow count, loaded from eng::Resources, baked to pixels and then
 * measured by coverage or compared pixel by pixel. The resource registry is global state, so tests
 * clear it before and after. Content data must be registered before the duel art, because the
 * enemy pictures are made from the roster found there. Environment variables can also write the
 * art to image files; they change no expectation.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/ContentData.h"
#include "content/art/BowArt.h"
#include "content/art/DuelArt.h"
#include "content/art/DuelSprites.h"
#include "content/art/FighterArt.h"
#include "content/fighters/FigureGeometry.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/Texture2D.h"
#include "game/data/EnemyRoster.h"
#include "support/LogCapture.h"

namespace {

using content::figure::FigurePart;

// Hero looks come first, then the enemies in roster order, so an entry named Scout gives
// "enemy_Scout". The roster is read afresh through eng::Resources on each call, so content data
// has to be registered beforehand.
std::vector<std::string> fighterLooks() {
    std::vector<std::string> looks(std::begin(content::kHeroLooks), std::end(content::kHeroLooks));
    EnemyRoster roster;
    roster.loadFromResources();
    for (const EnemyStats& e : roster.enemies) looks.push_back("enemy_" + e.name);
    return looks;
}

// Every figure picture: (path, the table row it is drawn for).
std::vector<std::pair<std::string, FigurePart>> fighterPaths() {
    std::vector<std::pair<std::string, FigurePart>> paths;
    for (const std::string& look : fighterLooks())
        for (const FigurePart& part : content::figure::kParts)
            paths.emplace_back("Fighters/" + look + "/" + std::string(part.name), part);
    // Hair and armour have one picture per hero level, yet all levels share a single table row,
    // kHair or kArmour. Enemies get neither, so an enemy's pictures are exactly the entries of
    // kParts, which the count in the table row test depends on.
    for (std::string_view hero : content::kHeroLooks)
        for (int level = 0; level < content::figure::kHeroLevels; ++level) {
            std::string base = "Fighters/" + std::string(hero) + "/";
            paths.emplace_back(base + "hair_" + std::to_string(level), content::figure::kHair);
            paths.emplace_back(base + "armour_" + std::to_string(level), content::figure::kArmour);
        }
    return paths;
}

// Every picture the duel's code asks for by path.
std::vector<std::string> duelPaths() {
    std::vector<std::string> paths;
    // Bows and arrows share one id range, so raising kBowCount calls for a bow picture and an
    // arrow picture under the new id.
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
    for (const auto& [path, part] : fighterPaths()) paths.push_back(path);
    return paths;
}

// A baked picture stored row by row: pixel (x, y) is rgba[y * w + x], with its alpha in the top
// byte.
struct Baked {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;
};

// Bakes at a resolution whose longer side is `longSide` pixels, keeping the sprite's aspect.
Baked bake(const eng::Sprite& s, int longSide) {
    Baked b;
    // One scale serves both sides: a 2 by 1 sprite with longSide 160 gives k = 80 and a 160 by 80
    // picture. The minimum of 4 pixels keeps a very thin sprite from being cut down to a side of
    // 0, at the price of its exact aspect.
    float k = static_cast<float>(longSide) / std::max(s.size.x, s.size.y);
    b.w = std::max(4, static_cast<int>(s.size.x * k));
    b.h = std::max(4, static_cast<int>(s.size.y * k));
    eng::SpriteBaker::bake(s, b.w, b.h, b.rgba);
    return b;
}

// Returns the share of pixels, from 0 to 1, whose alpha is above 128, so faint glows and soft
// edges count as empty. A bake without pixels gives 0 rather than a division by zero, and so falls
// below the test's lower bound.
float coverage(const Baked& b) {
    if (b.rgba.empty()) return 0;
    size_t solid = std::count_if(b.rgba.begin(), b.rgba.end(), [](uint32_t p) { return (p >> 24) > 128; });
    return static_cast<float>(solid) / static_cast<float>(b.rgba.size());
}

// Lays the baked sprites out on a checkered sheet, for looking at the art (QC_ART_SHEET names the file).
void writeSheet(const std::vector<Baked>& all, const char* file) {
    int kCell = 0;
    // Cells are square and fit the longest side of any picture plus 10 pixels of gap. A longest
    // side of 160 gives cells of 170 and 2000 / 170 = 11 columns; the clamp keeps the count
    // between 1 and 12.
    for (const Baked& b : all) kCell = std::max(kCell, std::max(b.w, b.h) + 10);
    const int kCols = std::clamp(2000 / std::max(kCell, 1), 1, 12);
    int rows = static_cast<int>((all.size() + kCols - 1) / kCols);
    eng::Texture2D sheet(kCols * kCell, rows * kCell);
    auto& px = sheet.raw();
    // The shade flips every 10 pixels in both directions, so transparent areas can be told from
    // painted ones. Pixel (12, 3) gives 1 + 0 = 1, which is odd and takes the darker shade.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            px[static_cast<size_t>(y) * sheet.width() + x] =
                ((x / 10 + y / 10) % 2) ? 0xFFB0A8A0u : 0xFFD8D0C8u;
    for (size_t i = 0; i < all.size(); ++i) {
        const Baked& b = all[i];
        // Column and row come from the remainder and quotient of i, and the spare room is halved
        // to centre the picture. With 11 columns, picture 13 lands in column 2 of row 1; at 160 by
        // 80 in a 170 cell it starts 5 pixels in and 45 down.
        int ox = static_cast<int>(i % kCols) * kCell + (kCell - b.w) / 2;
        int oy = static_cast<int>(i / kCols) * kCell + (kCell - b.h) / 2;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                uint32_t s = b.rgba[static_cast<size_t>(y) * b.w + x];
                uint32_t& d = px[static_cast<size_t>(oy + y) * sheet.width() + ox + x];
                // Blends the picture over the checker one colour byte at a time, treating its
                // colours as not yet multiplied by alpha. A byte of 200 at alpha 0.5 over 100
                // gives 150. The result is fully opaque whatever the source alpha was.
                float a = static_cast<float>(s >> 24) / 255.f;
                uint32_t out = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    float sv = static_cast<float>((s >> (8 * c)) & 0xFF),
                          dv = static_cast<float>((d >> (8 * c)) & 0xFF);
                    out |= static_cast<uint32_t>(sv * a + dv * (1 - a)) << (8 * c);
                }
                // Written only after all three channels are done, since d is a reference into the
                // sheet and the loop still reads the old background from it.
                d = out;
            }
    }
    sheet.savePNG(file);
}

// Draws the standing figure of each look from its parts, placed as the figure table places them, so
// proportions can be judged (QC_ART_FIGURES names the file).
void writeFigures(const std::vector<std::string>& looks, const char* file) {
    using namespace content::figure;
    // The scale also sets the cell size: the default 56 gives cells of 330 by 470 pixels, so a
    // larger value enlarges the whole image.
    const char* zoom = std::getenv("QC_ART_FIGURES_PX");
    const double kPx = zoom ? std::atof(zoom) : 56;  // pixels per figure unit
    const int kW = static_cast<int>(kPx * 5.9), kH = static_cast<int>(kPx * 8.4);
    const int kCols = std::clamp(static_cast<int>(looks.size()), 1, 10);
    int rows = static_cast<int>((looks.size() + kCols - 1) / kCols);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW * kCols, kH * rows);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.75, 0.85, 0.95);
    cairo_paint(cr);
    struct Placed {
        std::string sprite;
        double x, y, turn;
        int order;
    };
    for (size_t i = 0; i < looks.size(); ++i) {
        const std::string& look = looks[i];
        bool hero = look.starts_with("hero_");
        // For names in the figure table only, as the found row is dereferenced at once. The
        // offsets are relative to the part's parent, not to the figure's origin.
        auto at = [](std::string_view name) {
            const FigurePart* p = findPart(name);
            return std::pair<double, double>{p->x, p->y};
        };
        auto [bx, by] = at("body");
        double sx = bx + kShoulderX, sy = by + kShoulderY;
        // The bow arm at its rest aim (100 degrees), the bow at the hand.
        double aim = 100 * 3.14159265 / 180;
        // The angle is counted from straight down and turns counterclockwise: 0 points down, 90 to
        // the right, 180 up. At 100 degrees the hand is therefore 0.98 of the arm's length to the
        // right of the shoulder and 0.17 above it.
        double hx = sx + std::sin(aim) * kBowArmLength, hy = sy - std::cos(aim) * kBowArmLength;
        double bowTurn = 100 - 84.8;
        std::vector<Placed> parts;
        // Turns offsets relative to a parent into positions relative to the figure's origin. Parts
        // hung on the body add one offset, while arm_lower hangs on arm_upper and adds two. The
        // bow arm and the hands are placed from the aim instead. A part that matches none of these
        // conditions is not drawn.
        for (const FigurePart& p : kParts) {
            std::string path = "Fighters/" + look + "/" + std::string(p.name);
            if (p.name == "body") parts.push_back({path, bx, by, 0, p.sortingOrder});
            if (p.parent == "body") parts.push_back({path, bx + p.x, by + p.y, 0, p.sortingOrder});
            if (p.name == "arm_lower") {
                auto [ux, uy] = at("arm_upper");
                parts.push_back({path, bx + ux + p.x, by + uy + p.y, 0, p.sortingOrder});
            }
            if (p.name == "arm_bow") parts.push_back({path, sx, sy, 100, p.sortingOrder});
            if (p.name == "hand") parts.push_back({path, hx, hy, 0, p.sortingOrder});
            if (p.name == "hand_draw") {
                // The drawing hand sits 0.36 units behind the bow hand along the bow's own tilt.
                // At 15.2 degrees that is about 0.35 to the left and 0.09 down.
                double t = bowTurn * 3.14159265 / 180;
                parts.push_back({path, hx - 0.36 * std::cos(t), hy - 0.36 * std::sin(t), 0, p.sortingOrder});
            }
        }
        parts.push_back({"Archery/Spr/archery_" + std::to_string(i % 24), hx, hy, bowTurn, 20});
        if (hero) {
            // Relies on the caller listing two hero looks per level: indices 6 and 7 both give
            // level 3. The remainder keeps the level within 0 to 9.
            int level = static_cast<int>(i / 2 % 10);
            auto [hdx, hdy] = at("head");
            parts.push_back({"Fighters/" + look + "/hair_" + std::to_string(level), bx + hdx + kHair.x,
                             by + hdy + kHair.y, 0, kHair.sortingOrder});
            parts.push_back({"Fighters/" + look + "/armour_" + std::to_string(level), bx + kArmour.x,
                             by + kArmour.y, 0, kArmour.sortingOrder});
        }
        // Lower orders are painted first and end up behind. The sort is stable so that parts of
        // equal order keep the order they were added in, which makes the image repeatable.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const Placed& a, const Placed& b) { return a.order < b.order; });
        // The figure's origin sits 20 pixels above the bottom of its cell and slightly left of the
        // middle, leaving more room on the bow's side.
        double ox = static_cast<double>(i % kCols) * kW + kW * 0.45,
               oy = static_cast<double>(i / kCols + 1) * kH - 20;
        for (const Placed& p : parts) {
            eng::SpritePtr s = eng::Resources::loadSprite(p.sprite);
            double w = s->size.x * kPx, h = s->size.y * kPx;
            cairo_save(cr);
            // Figure units grow upwards while cairo's y grows downwards, hence the minus on y and
            // on the turn. The order matters: move to the part's position, rotate there, then
            // shift by the pivot so that the part turns about it. Pivot y counts from the bottom
            // edge, so a pivot of (0.5, 0) on a 56 by 112 part shifts it by -28 and -112.
            cairo_translate(cr, ox + p.x * kPx, oy - p.y * kPx);
            cairo_rotate(cr, -p.turn * 3.14159265 / 180);
            cairo_translate(cr, -s->pivot.x * w, -(1 - s->pivot.y) * h);
            s->draw(cr, w, h);
            cairo_restore(cr);
        }
    }
    cairo_surface_write_to_png(surface, file);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

class DuelArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Sprites left by another test would make hasSprite succeed for the wrong reason. Content
        // data goes in before the duel art, which reads the roster while registering.
        eng::Resources::clear();
        registerContentData();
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
        // The filter matches any part of a path, so "hair_" shows every level of hair. The matches
        // are baked again at 320, and without a filter the 160-pixel bakes from the checks are
        // reused.
        std::vector<Baked> shown;
        for (const std::string& path : duelPaths())
            if (only && path.find(only) != std::string::npos)
                shown.push_back(bake(*eng::Resources::loadSprite(path), 320));
        writeSheet(only ? shown : all, file);
    }
    if (const char* file = std::getenv("QC_ART_FIGURES")) {
        // Each hero at every level, then every enemy.
        std::vector<std::string> looks;
        // Levels form the outer loop so that the heroes of one level stand side by side, the order
        // from which writeFigures works out the level.
        for (int level = 0; level < content::figure::kHeroLevels; ++level)
            looks.insert(looks.end(), std::begin(content::kHeroLooks), std::end(content::kHeroLooks));
        for (const std::string& look : fighterLooks())
            if (look.starts_with("enemy_")) looks.push_back(look);
        if (const char* only = std::getenv("QC_ART_SHEET_ONLY"))
            std::erase_if(looks, [only](const std::string& look) {
                // A comma-separated list of names to keep.
                std::string list = std::string(",") + only + ",";
                // Here the same variable is a list of whole names without their "hero_" or
                // "enemy_" prefix. Commas around both the list and the name prevent partial
                // matches: "Scout" is found in ",Scout,Pyre," but not in ",Scouts,".
                size_t cut = look.find('_');
                return list.find("," + look.substr(cut + 1) + ",") == std::string::npos;
            });
        writeFigures(looks, file);
    }
}

// Ids outside the table take the nearest end, so -3 gives bow 0's colour and 99 the last bow's.
// The set holds each distinct colour once, so its size counts how many bows can be told apart by
// their trail.
TEST_F(DuelArtTest, TrailsTakeTheirBowsColourAndUnknownBowsClamp) {
    std::set<std::tuple<float, float, float>> colours;
    for (int id = 0; id < content::kBowCount; ++id) {
        eng::Color c = content::arrowTrailColor(id);
        EXPECT_GT(c.a, 0.5f);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_GE(colours.size(), 18u);  // a few early bows may share white or red fletchings
    EXPECT_EQ(content::arrowTrailColor(-3), content::arrowTrailColor(0));
    EXPECT_EQ(content::arrowTrailColor(99), content::arrowTrailColor(content::kBowCount - 1));
}

// All bows share one size and pivot, as do all arrows, so changing the id swaps the picture
// without moving it in the hand.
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

TEST_F(DuelArtTest, FigurePartsHaveTheSizeAndPivotOfTheirTableRow) {
    size_t enemies = 0;
    for (const auto& [path, part] : fighterPaths()) {
        SCOPED_TRACE(path);
        eng::SpritePtr s = eng::Resources::loadSprite(path);
        EXPECT_EQ(s->size, eng::Vec2(part.width, part.height));
        EXPECT_EQ(s->pivot, eng::Vec2(part.pivotX, part.pivotY));
        // Adds 1 for each enemy path. The final product then shows that every roster entry
        // contributed a full set of parts, which the loop alone would not notice if enemies were
        // absent.
        enemies += path.starts_with("Fighters/enemy_");
    }
    EnemyRoster roster;
    ASSERT_TRUE(roster.loadFromResources());
    EXPECT_EQ(enemies, roster.enemies.size() * content::figure::kParts.size());
}

TEST_F(DuelArtTest, NeighbouringEnemiesAndHeroLevelsLookDifferent) {
    // Compare baked heads and bodies pixel by pixel: a changed look must change the picture.
    auto differs = [](const std::string& a, const std::string& b) {
        Baked x = bake(*eng::Resources::loadSprite(a), 96), y = bake(*eng::Resources::loadSprite(b), 96);
        size_t changed = 0;
        for (size_t i = 0; i < x.rgba.size() && i < y.rgba.size(); ++i) changed += x.rgba[i] != y.rgba[i];
        return static_cast<float>(changed) / static_cast<float>(x.rgba.size());
    };
    EnemyRoster roster;
    ASSERT_TRUE(roster.loadFromResources());
    for (size_t i = 1; i < roster.enemies.size(); ++i) {
        std::string a = "Fighters/enemy_" + roster.enemies[i - 1].name,
                    b = "Fighters/enemy_" + roster.enemies[i].name;
        // The two shares are added, so the sum can reach 2 and a strong change in one part makes
        // up for a weak one in the other: 0.15 on the head and 0.1 on the body pass.
        EXPECT_GT(differs(a + "/head", b + "/head") + differs(a + "/body", b + "/body"), 0.2f)
            << a << " / " << b;
    }
    for (std::string_view hero : content::kHeroLooks)
        for (int level = 1; level < content::figure::kHeroLevels; ++level) {
            std::string base = "Fighters/" + std::string(hero) + "/";
            float hair =
                differs(base + "hair_" + std::to_string(level - 1), base + "hair_" + std::to_string(level));
            float armour = differs(base + "armour_" + std::to_string(level - 1),
                                   base + "armour_" + std::to_string(level));
            // Hair and armour are judged together, so a level may change just one of them.
            EXPECT_GT(hair + armour, 0.05f) << hero << " level " << level;
        }
    EXPECT_GT(differs("Fighters/hero_talvek/body", "Fighters/hero_morrik/body"), 0.3f);
}

// Uses no fixture on purpose, since DuelArtTest would register the content data whose absence is
// tested. A missing roster is logged once and costs only the enemy pictures; heroes and bows are
// still registered.
TEST(DuelArtWithoutRoster, HeroesAndTheRestAreStillDrawn) {
    eng::Resources::clear();
    LogCapture log;
    content::registerDuelArt();
    EXPECT_EQ(log.count("Data/Enemies"), 1);
    EXPECT_TRUE(eng::Resources::hasSprite("Fighters/hero_talvek/head"));
    EXPECT_TRUE(eng::Resources::hasSprite("Archery/Spr/archery_23"));
    EXPECT_FALSE(eng::Resources::hasSprite("Fighters/enemy_Scout/head"));
    eng::Resources::clear();
}

}  // namespace
