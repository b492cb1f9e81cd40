#pragma once
// What the game loads by path: templates (builder functions registered by the content), sprites
// and text assets. Unknown paths give a log line and an empty (or placeholder) result.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace eng {

class GameObject;
class Transform;
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class Resources {
public:
    // A builder creates one fresh object tree (under parent) and returns its root.
    using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

    static void registerTemplate(std::string path, TemplateBuilder builder);
    static bool hasTemplate(std::string_view path);
    // Builds the template; its components wake when the build closes. nullptr when unknown.
    static GameObject* instantiate(std::string_view path, Transform* parent = nullptr);

    static void registerText(std::string path, std::string text);
    static std::optional<std::string_view> loadText(std::string_view path);

    static void registerSprite(std::string path, SpritePtr sprite);
    static bool hasSprite(std::string_view path);
    // The sprite, or a visible placeholder (and one log line per path) when it is missing.
    static SpritePtr loadSprite(std::string_view path);
    static SpritePtr placeholderSprite();

    static void registerAudioClip(std::string path, AudioClipPtr clip);
    // nullptr (and one log line per path) when missing; playing nullptr is silence.
    static AudioClipPtr loadAudioClip(std::string_view path);

    static void clear();
};

}  // namespace eng
