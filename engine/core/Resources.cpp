/*
 * Keeps templates, texts, sprites and audio clips in path-keyed maps inside one registry built on
 * first use. Registering a path again replaces its entry. A load that finds nothing goes through
 * reportOnce and returns an empty result or the placeholder sprite. The maps take no lock, so
 * calls from different threads must not overlap.
 */
#include "engine/core/Resources.h"

#include <cairo.h>

#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// std::less<> lets the maps be searched with a string_view without building a std::string for each
// lookup.
struct Registry {
    std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, SpritePtr, std::less<>> sprites;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> reportedMissing;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The key joins kind and path, so one path can be reported once as a sprite and once as audio.
// insert().second is true only the first time.
void reportOnce(std::string_view kind, std::string_view path) {
    auto& missing = registry().reportedMissing;
    std::string key = std::string(kind) + ":" + std::string(path);
    if (missing.insert(key).second) QC_LOG_ERROR("Missing {} resource '{}'", kind, path);
}

}  // namespace

void Resources::registerTemplate(std::string path, TemplateBuilder builder) {
    registry().templates[std::move(path)] = std::move(builder);
}

bool Resources::hasTemplate(std::string_view path) { return registry().templates.count(path) > 0; }

GameObject* Resources::instantiate(std::string_view path, Transform* parent) {
    auto& t = registry().templates;
    auto it = t.find(path);
    if (it == t.end()) {
        reportOnce("template", path);
        return nullptr;
    }
    // The copy keeps the running builder alive even if it replaces its own entry.
    TemplateBuilder builder = it->second;  // a builder may register templates
    // Must be open before the builder runs, and it ends only after the root has been returned.
    BuildScope scope;
    return builder(parent);
}

void Resources::registerText(std::string path, std::string text) { registry().texts[std::move(path)] = std::move(text); }

std::optional<std::string_view> Resources::loadText(std::string_view path) {
    auto& t = registry().texts;
    auto it = t.find(path);
    if (it == t.end()) {
        reportOnce("text", path);
        return std::nullopt;
    }
    // The view points into the stored string: it holds while other paths are added, but not after
    // this path is registered again or clear() runs.
    return std::string_view(it->second);
}

void Resources::registerSprite(std::string path, SpritePtr sprite) {
    registry().sprites[std::move(path)] = std::move(sprite);
}

bool Resources::hasSprite(std::string_view path) { return registry().sprites.count(path) > 0; }

SpritePtr Resources::loadSprite(std::string_view path) {
    auto& s = registry().sprites;
    auto it = s.find(path);
    // A null sprite registered under the path also falls through to the placeholder.
    if (it != s.end() && it->second) return it->second;
    reportOnce("sprite", path);
    return placeholderSprite();
}

SpritePtr Resources::placeholderSprite() {
    // Magenta and white checks: impossible to mistake for real art.
    static SpritePtr p = [] {
        // Built on the first call and shared by all later ones; clear() does not touch it.
        auto sp = std::make_shared<Sprite>();
        sp->name = "placeholder";
        sp->placeholder = true;
        sp->draw = [](cairo_t* cr, double w, double h) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    if ((x + y) % 2) cairo_set_source_rgb(cr, 1, 0, 1);
                    else cairo_set_source_rgb(cr, 1, 1, 1);
                    // Cells are a quarter of the drawn size, so the pattern stretches with it: 64
                    // by 32 gives cells of 16 by 8.
                    cairo_rectangle(cr, x * w / 4, y * h / 4, w / 4, h / 4);
                    cairo_fill(cr);
                }
        };
        return sp;
    }();
    return p;
}

void Resources::registerAudioClip(std::string path, AudioClipPtr clip) {
    registry().clips[std::move(path)] = std::move(clip);
}

AudioClipPtr Resources::loadAudioClip(std::string_view path) {
    auto& c = registry().clips;
    auto it = c.find(path);
    // A registered clip is returned as it is, so a null one comes back without a log line.
    if (it != c.end()) return it->second;
    reportOnce("audio", path);
    return nullptr;
}

void Resources::clear() {
    auto& r = registry();
    r.clips.clear();
    r.templates.clear();
    r.texts.clear();
    r.sprites.clear();
    // Forgetting the reports lets a path that is still missing be logged again after a reload.
    r.reportedMissing.clear();
}

}  // namespace eng
