#pragma once
// Every enemy kind is the one fighter rig in other clothes: its statistics, its size and the pictures
// of its parts. The content registers each kind's dress here, so the match can turn an idle enemy of
// one kind into another of the same fighter class in place instead of building a new figure.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/EnemyRoster.h"

class Enemy;

struct EnemyDress {
    EnemyStats stats;
    float scale = 1.f;  // the root's scale, its sign (the facing) aside
    struct Part {
        std::string object;  // the part's object name in the rig
        std::string sprite;  // resource path of its picture
    };
    std::vector<Part> parts;
};

class EnemyWardrobe {
  public:
    static void add(EnemyDress dress);
    static void clear();
    static const EnemyDress* find(std::string_view name);
    static bool empty();
    // The fighter class of that kind, or empty when it has no dress.
    static std::string_view variant(std::string_view name);

    // Puts the dress on: stats, names, size and part pictures. The enemy must be of the dress's
    // fighter class (its behaviour comes from its class, not its clothes). Allocates nothing when the
    // names fit the strings the enemy already holds.
    static void dress(Enemy& enemy, const EnemyDress& dress);
    // The template's statistics, as a built enemy and a dressed one both take them.
    static void applyStats(Enemy& enemy, const EnemyStats& stats);
};
