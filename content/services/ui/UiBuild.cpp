/*
 * Creates UI objects under a parent and returns the component the caller goes on to configure. The
 * centred, stretched and picture builders all end in element, which makes the object and sets its
 * layout. Pictures are looked up by short name, so the services art must be registered beforehand.
 */
#include "content/services/ui/UiBuild.h"

#include "content/services/ui/ServicesUiArt.h"
#include "engine/ui/Image.h"

namespace content::ui {

using namespace eng;

// With equal anchors, size is the element's own size. With anchors spread apart it is added to the
// span between them, so a width of -60 in an 800-wide parent gives 740.
RectTransform* element(std::string name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                       Vec2 size) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->setLayout(anchorMin, anchorMax, position, size);
    return rt;
}

RectTransform* centred(std::string name, Transform& parent, Vec2 position, Vec2 size) {
    return element(std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

RectTransform* fill(std::string name, Transform& parent) {
    // Anchors at opposite corners with no offset and no extra size follow the parent when it is
    // resized.
    return element(std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

RectTransform* picture(std::string name, Transform& parent, std::string_view sprite, Vec2 position,
                       Vec2 size) {
    RectTransform* rt = centred(std::move(name), parent, position, size);
    rt->gameObject().addComponent<Image>()->setSprite(servicesUiSprite(sprite));
    return rt;
}

Text* label(GameObject& go, std::string text, int size, Color color, TextAnchor align) {
    auto* t = go.addComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(size);
    t->setColor(color);
    t->setAlignment(align);
    // Text lies on top of buttons and fields; as a raycast target it would take the presses meant
    // for them.
    t->setRaycastTarget(false);
    return t;
}

}  // namespace content::ui
