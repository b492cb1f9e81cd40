/*
 * Builds a demonstration scene in two passes: a world of sprites, physics bodies and a line in
 * front of a camera, then a canvas with a header, a bar, a button and a slider. Registration comes
 * first: it stores the art and hands the build function to the engine, which runs it when the
 * scene is loaded, and the builders then fetch pictures by path. The button and the slider share
 * one audio source, played by the first and given its volume by the second. Their listeners keep
 * Ref handles instead of raw pointers and test them on each call.
 */
#include "content/sample/SampleScene.h"

#include <string>

#include "content/sample/SampleArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

using namespace eng;
using P = VectorArt::Palette;

namespace {

// The picture must already be registered under this path, which is why registerSampleScene
// registers the art before the scene.
SpritePtr art(std::string_view name) {
    return Resources::loadSprite(sampleSpritePath(name));
}

// Returns the new object so that a caller can go on to add a collider, a rotation or a scale to
// it.
GameObject* sprite(std::string name, std::string_view picture, Vec3 pos, int order,
                   Transform* parent = nullptr) {
    GameObject* go = GameObject::create(std::move(name), parent);
    go->transform().setPosition(pos);
    go->addComponent<SpriteRenderer>(art(picture))->setSortingOrder(order);
    return go;
}

// A UI element placed against its parent's top edge (or any anchors), in canvas units.
RectTransform* element(std::string name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    // The size is relative to the anchors. With both anchors on one point it is the plain size;
    // with anchors apart it is added to the span between them, so the header's {-80, 200} over
    // anchors 0 to 1 ends up 80 units narrower than the canvas and 200 tall.
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

// Anchor and pivot both sit at the middle of the top edge and y grows upwards, so the distance is
// negated: fromTop 290 gives y -290, and the element's own top edge lies 290 below the parent's.
RectTransform* topElement(std::string name, Transform& parent, float fromTop, Vec2 size) {
    return element(std::move(name), parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -fromTop}, size);
}

// Anchors on opposite corners with a zero size make the element cover its parent and follow it
// when it is resized.
RectTransform* fill(std::string name, Transform& parent) {
    return element(std::move(name), parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Text* label(GameObject& go, std::string text, int size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = go.addComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(size);
    t->setColor(color);
    t->setAlignment(align);
    // Labels lie on top of buttons, so they must not take the press meant for the picture below.
    t->setRaycastTarget(false);
    return t;
}

void buildWorld() {
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<Camera>();
    // The positions used below run from y -3.5 to 4.4, within 5 units of the camera's centre.
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(P::sky());

    // The clouds' order of -10 puts them behind the ground at 0, the bodies at 1, the arrow at 2
    // and the line at 3.
    sprite("Cloud A", "cloud", {-1.5f, 3.9f, 5}, -10);
    sprite("Cloud B", "cloud", {1.7f, 2.2f, 5}, -10)->transform().setLocalScale({0.7f, 0.7f, 1});

    GameObject* ground = sprite("Ground", "ground", {0, -3.5f, 0}, 0);
    // The box is centred at y -3.55 and 0.7 tall, so bodies come to rest at y -3.2. The ground has
    // no Rigidbody2D, unlike the bodies that fall onto it.
    ground->addComponent<BoxCollider2D>(Vec2{5.4f, 0.7f}, Vec2{0, -0.05f});

    // Crates and balls dropped from different heights and angles; they come to rest on the ground.
    struct Drop {
        const char* picture;
        float x, y, angle;
    };
    const Drop drops[] = {{"crate", -1.8f, 1.0f, 10}, {"ball", -0.9f, 2.4f, 0},  {"crate", 0.1f, 0.6f, -20},
                          {"ball", 1.0f, 1.8f, 0},    {"crate", 1.9f, 3.2f, 35}, {"crate", -0.4f, 3.6f, 50},
                          {"ball", 0.6f, 4.4f, 0}};
    int n = 0;
    for (const Drop& d : drops) {
        // The counter runs across both kinds, giving "crate 1", "ball 2", "crate 3" and so on, so
        // no two names are alike.
        GameObject* body =
            sprite(std::string(d.picture) + " " + std::to_string(++n), d.picture, {d.x, d.y, 0}, 1);
        body->transform().setRotationZ(d.angle);
        body->addComponent<Rigidbody2D>();
        // The view makes this a comparison of text; comparing the two char pointers directly would
        // compare addresses.
        if (std::string_view(d.picture) == "ball") {
            body->addComponent<CircleCollider2D>(0.34f)->setBounciness(0.35f);
        } else {
            body->addComponent<BoxCollider2D>(Vec2{0.66f, 0.66f});
        }
    }

    // A rotated, mirrored arrow: the picture points right, so it points left, turned 25 degrees.
    GameObject* arrow = sprite("Mirrored Arrow", "arrow", {0.7f, -0.6f, 0}, 2);
    arrow->transform().setRotationZ(25);
    // The mirroring applies before the rotation: the direction (1, 0) becomes (-1, 0), and turning
    // that by 25 degrees gives about (-0.91, -0.42), left and slightly down.
    arrow->transform().setLocalScale({-1, 1, 1});

    // A trajectory-like line, tapering and fading from yellow to red.
    GameObject* lineObject = GameObject::create("Aim Line");
    auto* line = lineObject->addComponent<LineRenderer>();
    line->setPositions({{-2.3f, -1.9f, 0}, {-1.2f, -0.9f, 0}, {-0.2f, -0.5f, 0}, {0.9f, -0.6f, 0}});
    line->setStartWidth(0.12f);
    line->setEndWidth(0.04f);
    line->setStartColor(P::yellow());
    // The palette's red is taken apart so that just its alpha changes, to 0.6.
    line->setEndColor(Color(P::red().r, P::red().g, P::red().b, 0.6f));
    line->setSortingOrder(3);
}

void buildUi() {
    GameObject* canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<Canvas>();
    Transform& root = canvasObject->transform();

    // Header: the Chinese level and coin label on a panel.
    RectTransform* header = element("Header", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200});
    header->gameObject().addComponent<Image>()->setSprite(art("panel"));
    RectTransform* coin =
        element("Coin", header->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {120, 120});
    coin->gameObject().addComponent<Image>()->setSprite(art("coin"));
    RectTransform* title = fill("Title", header->transform());
    label(title->gameObject(), "关卡 : 3  金币 : 120", 72, P::outline());

    // A bar filled to 0.35.
    RectTransform* bar = topElement("Bar", root, 290, {800, 70});
    bar->gameObject().addComponent<Image>()->setSprite(art("bar_back"));
    RectTransform* barFill = fill("Fill", bar->transform());
    auto* fillImage = barFill->gameObject().addComponent<Image>();
    fillImage->setSprite(art("bar_fill"));
    fillImage->setFillAmount(0.35f);
    // The text is typed separately from the fill amount, so a change to 0.35 above needs the same
    // change here.
    label(fill("Value", bar->transform())->gameObject(), "35%", 44, P::white());

    // A button that counts its clicks in a label, with a click sound.
    RectTransform* buttonRect = topElement("Button", root, 420, {480, 150});
    GameObject& buttonObject = buttonRect->gameObject();
    buttonObject.addComponent<Image>()->setSprite(art("button"));
    auto* button = buttonObject.addComponent<Button>();
    auto* sound = buttonObject.addComponent<AudioSource>();
    sound->setClip(Resources::loadAudioClip("Sounds/click"));
    Text* buttonLabel = label(fill("Label", buttonRect->transform())->gameObject(), "点我", 64, P::white());
    buttonLabel->setBold(true);

    Text* status =
        label(topElement("Status", root, 600, {900, 90})->gameObject(), "点击次数 : 0", 54, P::outline());
    Ref<Text> statusRef(status);
    Ref<AudioSource> soundRef(sound);
    // The count lives on the heap because the listener captures by value: copies of the listener
    // share one number, and it can be raised without making the lambda mutable.
    auto clicks = std::make_shared<int>(0);
    button->onClick.addListener([statusRef, soundRef, clicks] {
        ++*clicks;
        if (Text* t = statusRef.get()) t->setText("点击次数 : " + std::to_string(*clicks));
        if (AudioSource* s = soundRef.get()) s->play();
    });

    // A slider that sets the click volume and shows it.
    RectTransform* track = topElement("Slider", root, 760, {700, 44});
    track->gameObject().addComponent<Image>()->setSprite(art("bar_back"));
    RectTransform* sliderFill = fill("Fill", track->transform());
    sliderFill->gameObject().addComponent<Image>()->setSprite(art("slider_fill"));
    RectTransform* knob =
        element("Handle", track->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    knob->gameObject().addComponent<Image>()->setSprite(art("handle"));
    auto* slider = track->gameObject().addComponent<Slider>();
    slider->setFillRect(sliderFill);
    slider->setHandleRect(knob);
    Text* volume =
        label(topElement("Volume", root, 830, {700, 80})->gameObject(), "音量 : 50%", 48, P::outline());
    Ref<Text> volumeRef(volume);
    // Adding 0.5 before the cast rounds to the nearest percent: 0.347 gives 35.2 and shows 35%.
    slider->onValueChanged.addListener([volumeRef, soundRef](float v) {
        if (Text* t = volumeRef.get())
            t->setText("音量 : " + std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%");
        if (AudioSource* s = soundRef.get()) s->setVolume(v);
    });
    // Set after the listener is attached, so that a change raised by this call can reach the label
    // and the volume.
    slider->setValue(0.5f);
}

}  // namespace

void buildSampleScene() {
    // Counted in the preference store, so a run shows whether the last one saved on its way out.
    int opened = PlayerPrefs::getInt("Sample.Opened") + 1;
    PlayerPrefs::setInt("Sample.Opened", opened);
    QC_LOG_INFO("Sample scene opened {} times with this data folder", opened);
    buildWorld();
    buildUi();
}

void registerSampleScene() {
    // The art has to be in place before the scene can be loaded, since the build function looks
    // its sprites up by path.
    registerSampleArt();
    Engine::get().registerScene(kSampleSceneName, buildSampleScene);
}

}  // namespace content
