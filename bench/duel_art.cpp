// Cost of the duel's art: registering every sprite (what start-up pays) and baking each one once at
// the size it is shown at the closest camera zoom on a 1080 x 1920 screen (what the first frames that
// show it pay). Prints register_ms_median, sprites, bake_ms_total, bake_ms_fighter (one enemy's nine
// parts), bake_ms_max and the slowest sprite.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "content/art/BowArt.h"
#include "content/art/DuelArt.h"
#include "content/art/DuelSprites.h"
#include "content/art/FighterArt.h"
#include "content/fighters/FigureGeometry.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteBaker.h"
#include "game/data/EnemyRoster.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Pixels per world unit at camera size 3.0 (half the view height) on a 1920-pixel-tall screen.
constexpr double kWorldPx = 1920.0 / 6.0;
constexpr double kFigurePx = kWorldPx * content::figure::kFigureScale;

struct Shown {
    std::string path;
    double pxPerUnit;
};

}  // namespace

int main() {
    registerContentData();
    std::vector<double> reg;
    for (int i = 0; i < 21; ++i) {
        auto t0 = Clock::now();
        content::registerDuelArt();
        reg.push_back(msSince(t0));
    }
    std::sort(reg.begin(), reg.end());

    std::vector<Shown> shown;
    for (int id = 0; id < content::kBowCount; ++id) {
        shown.push_back({content::bowSpritePath(id), kFigurePx});
        shown.push_back({content::arrowSpritePath(id), kFigurePx});
    }
    shown.push_back({content::kArrowFirePath, kFigurePx});
    for (const content::DuelSpriteInfo& info : content::duelSprites()) {
        std::string name = info.name;
        bool worn = name == "shield" || name.starts_with("eff_heal") || name == "eff_light" ||
                    name == "eff_fire" || name.starts_with("hp_bar");
        // The background is stretched over the whole screen, whatever the zoom.
        double px = name == "background" ? 1920.0 / info.size.y : worn ? kFigurePx : kWorldPx;
        shown.push_back({content::duelSpritePath(name), px});
    }
    EnemyRoster roster;
    roster.loadFromResources();
    std::vector<std::string> looks(std::begin(content::kHeroLooks), std::end(content::kHeroLooks));
    for (const EnemyStats& e : roster.enemies) looks.push_back(content::enemyLookName(e.name));
    for (const std::string& look : looks)
        for (const auto& part : content::figure::kParts)
            shown.push_back({content::fighterArtPath(look, part.name), kFigurePx});
    for (std::string_view hero : content::kHeroLooks)
        for (int level = 0; level < content::figure::kHeroLevels; ++level) {
            shown.push_back({content::fighterArtPath(hero, "hair_" + std::to_string(level)), kFigurePx});
            shown.push_back({content::fighterArtPath(hero, "armour_" + std::to_string(level)), kFigurePx});
        }

    std::vector<uint32_t> pixels;
    double total = 0, fighter = 0, worst = 0;
    std::string worstPath;
    std::string oneEnemy = looks.size() > 2 ? "Fighters/" + looks[2] + "/" : "";
    for (const Shown& s : shown) {
        eng::SpritePtr sprite = eng::Resources::loadSprite(s.path);
        int w = std::max(1, static_cast<int>(sprite->size.x * s.pxPerUnit + 0.5));
        int h = std::max(1, static_cast<int>(sprite->size.y * s.pxPerUnit + 0.5));
        auto t0 = Clock::now();
        eng::SpriteBaker::bake(*sprite, w, h, pixels);
        double ms = msSince(t0);
        total += ms;
        if (!oneEnemy.empty() && s.path.starts_with(oneEnemy)) fighter += ms;
        if (ms > worst) {
            worst = ms;
            worstPath = s.path;
        }
    }
    std::printf("register_ms_median %.3f\n", reg[reg.size() / 2]);
    std::printf("sprites %zu\n", shown.size());
    std::printf("bake_ms_total %.2f\n", total);
    std::printf("bake_ms_fighter %.2f\n", fighter);
    std::printf("bake_ms_max %.3f (%s)\n", worst, worstPath.c_str());
    return 0;
}
