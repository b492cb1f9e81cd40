/*
 * Builds the hero screen's object tree and fills in the references of its Upgrade component, which
 * then handles the presses. The figures are put together from the duel's part table, flattened
 * into one level and created in drawing order, because the canvas draws by hierarchy and not by
 * sorting order. The Upgrade is added before the rest of the tree, since the figure builders and
 * the button handlers write to it or point at it. The tree starts hidden, and registerHeroScreen
 * gives the HUD the function that builds it.
 */
#include "content/screens/meta/HeroScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/BowArt.h"
#include "content/art/FighterArt.h"
#include "content/fighters/FigureGeometry.h"
#include "content/screens/meta/ShopArt.h"
#include "content/screens/meta/ShopUi.h"
#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "content/sound/Sounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/match/GameManager.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/UIController.h"
#include "game/screens/Upgrade.h"

namespace content {

using namespace eng;
namespace fig = content::figure;

namespace {

using namespace shopui;

constexpr float kHolderScale = 250.f;  // canvas units per carousel slot unit
// A figure (about 7 figure units tall) at the centre scale stands about 560 canvas units tall.
constexpr float kFigureInner = 560.f / (7.f * Upgrade::kCentreScale * kHolderScale);

// The sorting order is stored on the renderer, but on the canvas siblings draw in the order they
// are created, so callers must create them from back to front.
GameObject* sprite(std::string name, Transform& parent, SpritePtr s, Vec3 at, int order = 0) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    go->transform().setLocalPosition(at);
    auto* r = go->addComponent<SpriteRenderer>();
    r->setSprite(std::move(s));
    r->setSortingOrder(order);
    return go;
}

// Adds up the offsets from the part to the top of its parent chain. Only positions are summed, so
// a turn or scale on a parent has no effect on the result. A name missing from the table gives the
// origin.
Vec3 partAt(std::string_view name) {
    // The standing pose, flattened into the figure root's space.
    const fig::FigurePart* p = fig::findPart(name);
    if (!p) return {};
    // The bow arm does not use its table offset: it hangs from the shoulder point, measured from a
    // base 3 units above the figure's root.
    if (name == "arm_bow") return {fig::kShoulderX, 3.f + fig::kShoulderY, 0};
    Vec3 at{p->x, p->y, 0};
    // Climbs until a part has no parent; a parent name that is not in the table ends the climb
    // with the sum so far.
    for (std::string_view parent = p->parent; !parent.empty();) {
        const fig::FigurePart* q = fig::findPart(parent);
        if (!q) break;
        at.x += q->x;
        at.y += q->y;
        parent = q->parent;
    }
    return at;
}

// The bow arm at the duel's rest angle (level, a little raised), as the figure stands before a round.
constexpr float kRestAim = 100.f;
// The bow's turn in the hand, as the duel's figure holds it.
constexpr float kBowInHand = -84.8f;

// Finds where the hand holds the bow once the arm is turned to the rest angle. Turning local -y by
// an angle a gives (sin a, -cos a), so at 100 degrees the grip lies about 0.98 arm lengths to the
// right of the shoulder and 0.17 above it.
Vec3 gripAt() {
    const Vec3 shoulder = partAt("arm_bow");
    const float a = kRestAim * std::numbers::pi_v<float> / 180.f;
    // The grip is kBowArmLength down the arm's local -y.
    return {shoulder.x + fig::kBowArmLength * std::sin(a), shoulder.y - fig::kBowArmLength * std::cos(a), 0};
}

// A hero figure in its standing pose, parts flattened in drawing order (the canvas draws in
// hierarchy order), with one hair and one armour object per level, holding its bow.
void buildHeroFigure(GameObject& inner, std::string_view look, std::vector<Ref<GameObject>>& hair,
                     std::vector<Ref<GameObject>>& armour, Upgrade& up) {
    // One entry of the drawing list; armour and hair stand for a whole set of objects, one per
    // level.
    struct Item {
        int order;
        std::string_view part;
    };
    std::vector<Item> items;
    // The drawing hand is left out, as the standing figure does not pull the string.
    for (const fig::FigurePart& p : fig::kParts)
        if (p.name != "hand_draw") items.push_back({p.sortingOrder, p.name});
    items.push_back({20, "bow"});  // between the bow arm and the hand, as in the duel
    items.push_back({fig::kArmour.sortingOrder, "armour"});
    items.push_back({fig::kHair.sortingOrder, "hair"});
    // The sort has to be stable: parts with equal order keep the sequence in which they were
    // pushed, so table parts stay in table order and come before the bow, the armour and the hair.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    const Vec3 body = partAt("body"), head = partAt("head");
    for (const Item& it : items) {
        if (it.part == "armour" || it.part == "hair") {
            const bool isHair = it.part == "hair";
            const Vec3 at = isHair ? Vec3{head.x + fig::kHair.x, head.y + fig::kHair.y, 0}
                                   : Vec3{body.x + fig::kArmour.x, body.y + fig::kArmour.y, 0};
            // Levels are appended in rising order, so an index into the hair or armour vector is
            // the level. Every level sits at the same point, and only one should be active at a
            // time.
            for (int level = 0; level < fig::kHeroLevels; ++level) {
                const std::string part = std::string(it.part) + "_" + std::to_string(level);
                GameObject* go = sprite(std::string(look) + "_" + part, inner.transform(),
                                        Resources::loadSprite(fighterArtPath(look, part)), at, it.order);
                // The figure starts out with its level 0 look; the other levels exist but stay
                // hidden.
                go->setActive(level == 0);
                (isHair ? hair : armour).emplace_back(go);
            }
            continue;
        }
        if (it.part == "bow") {
            GameObject* bow = sprite("archery", inner.transform(), Resources::loadSprite(bowSpritePath(0)),
                                     gripAt(), it.order);
            // The arm's angle and the bow's turn in the hand are added because the bow is not a
            // child of the arm here: 100 - 84.8 leaves it turned by 15.2 degrees.
            bow->transform().setLocalEulerAngles({0, 0, kRestAim + kBowInHand});
            // The string is a child of the bow, so it follows the bow's turn and its offset is in
            // the bow's own space.
            sprite("string", bow->transform(), shopUiSprite("bow_string"), {-0.35f, 0, 0}, it.order + 1);
            // Both heroes' bows end up in this one list, in the order the figures are built.
            up.figureBows.emplace_back(bow->getComponent<SpriteRenderer>());
            continue;
        }
        // The hand goes to the computed grip and not to its table offset, so that it meets the bow
        // at the end of the raised arm.
        const Vec3 at = it.part == "hand" ? gripAt() : partAt(it.part);
        GameObject* part = sprite(std::string(it.part), inner.transform(),
                                  Resources::loadSprite(fighterArtPath(look, it.part)), at, it.order);
        // The other parts stay unturned; the arm turns about its own origin, which partAt placed
        // at the shoulder.
        if (it.part == "arm_bow") part->transform().setLocalEulerAngles({0, 0, kRestAim});
    }
}

// Makes two nested objects so that two scales stay apart: the returned root is the carousel's to
// move and scale, while the inner object holds the fixed figure size and the level-up animation.
GameObject* buildFigure(Transform& holder, std::string_view name, Upgrade& up) {
    GameObject* root = GameObject::create(std::string(name), &holder);
    GameObject* inner = GameObject::create("figure", &root->transform());
    // With a centre scale of c this is 0.32 / c, so 7 figure units times 0.32 / c, times c, times
    // the holder's 250 come to 560 canvas units.
    inner->transform().setLocalScale({kFigureInner, kFigureInner, 1});
    if (name == "coming_soon") {
        sprite("mystery", inner->transform(), shopUiSprite("mystery"), {0, 3.4f, 0});
    } else {
        const std::string look = "hero_" + std::string(name);
        // Any name other than "talvek" that is not the coming-soon figure fills the morrik lists,
        // so another hero would need lists of its own.
        const bool first = name == "talvek";
        std::vector<Ref<GameObject>> armour;
        // Hair goes straight into the Upgrade's toc_ list, while the armour is gathered in a local
        // vector and moved over afterwards.
        buildHeroFigure(*inner, look, first ? up.toc_talvek : up.toc_morrik, armour, up);
        (first ? up.armour_talvek : up.armour_morrik) = std::move(armour);
    }
    // A short swell of the figure when it gains a level.
    auto clip = std::make_shared<AnimationClip>("HP+", 0.6f);
    // The keys hold whole scales and not factors, so the figure's own size is multiplied in. The
    // last key equals the first, which brings the figure back to its resting size.
    const Vec3 s{kFigureInner, kFigureInner, 1}, big{kFigureInner * 1.15f, kFigureInner * 1.15f, 1};
    clip->scale("", {{0.f, s}, {0.25f, big}, {0.6f, s}});
    auto* anim = inner->addComponent<Animator>();
    anim->addClip(clip);
    // Unscaled time lets the swell play even while the game's time is slowed or stopped.
    anim->setUpdateMode(AnimatorUpdateMode::Unscaled);
    return root;
}

}  // namespace

GameObject* buildHeroScreen(Transform& parent) {
    registerShopUiArt();
    registerServicesUiArt();
    RectTransform* rootRt = ui::fill("Upgrade", parent);
    GameObject& root = rootRt->gameObject();
    // Hidden before anything is added, so the half-built screen does not show.
    root.setActive(false);
    image(*rootRt, "dim", true);  // the backdrop takes presses meant for the duel behind
    auto* up = root.addComponent<Upgrade>();
    Ref<Upgrade> self = up;
    // Turns an Upgrade method into a press handler. The handler keeps a Ref and tests it on each
    // press, so it does nothing once the component is gone.
    auto call = [self](void (Upgrade::*op)()) {
        return [self, op] {
            if (Upgrade* u = self.get()) (u->*op)();
        };
    };

    RectTransform* box = ui::centred("box", root.transform(), {0, -30}, {1000, 1500});
    image(*box, "panel_hero", true);
    up->box = &box->gameObject();
    Transform& b = box->transform();

    RectTransform* title = ui::centred("title", b, {0, 740}, {620, 130});
    image(*title, "title");
    keyed(ui::label(title->gameObject(), text("hero_title", "英雄"), 64, Color::hex(0xFFFFFF)), "hero_title");
    button("close", b, "close", {430, 690}, {110, 110}, call(&Upgrade::onClose));

    // The stage: effects behind the figures, the pedestal under the centre slot.
    RectTransform* stage = ui::centred("stage", b, {0, 0}, {0, 0});
    // Creation order sets the depth within the stage: the pedestal lies at the back, the two
    // bursts over it and the carousel in front.
    image(*ui::centred("pedestal", stage->transform(), {0, 60}, {360, 140}), "pedestal");
    RectTransform* glowUp = ui::centred("effectUpgrade", stage->transform(), {0, 340}, {600, 600});
    image(*glowUp, "burst_gold");
    glowUp->gameObject().setActive(false);
    up->effectUpgrade = &glowUp->gameObject();
    RectTransform* glowUnlock = ui::centred("effectUnlockHero", stage->transform(), {0, 340}, {600, 600});
    image(*glowUnlock, "burst_green");
    glowUnlock->gameObject().setActive(false);
    up->effectUnlockHero = &glowUnlock->gameObject();

    // The scale lets the carousel place figures in small slot units: a figure moved by 1 under
    // this holder shifts 250 canvas units. It is lowered by 190 so that the feet, near the
    // figure's own zero, stand by the pedestal.
    GameObject* holder = GameObject::create("carousel", &stage->transform());
    holder->transform().setLocalPosition({0, -190, 0});
    holder->transform().setLocalScale({kHolderScale, kHolderScale, 1});
    // The slots follow kHeroFigureNames, so index 0 is morrik, 1 is talvek and 2 is the
    // coming-soon figure. Reordering the names reorders the slots.
    for (size_t i = 0; i < 3; ++i)
        up->heroParrent[i] = buildFigure(holder->transform(), kHeroFigureNames[i], *up);

    button("btnLeft", b, "arrow_left", {-420, 300}, {120, 120}, call(&Upgrade::btn_onLeft));
    button("btnRight", b, "arrow_right", {420, 300}, {120, 120}, call(&Upgrade::btn_onRight));
    // The name under the pedestal.
    up->txtHeroName = label("txtHeroName", b, {0, -28}, {420, 60}, "", 44, Color::hex(0x1B1F3B));
    up->txtHeroName->setBold(true);
    RectTransform* lock = ui::centred("imgLock", b, {-120, 560}, {100, 100});
    image(*lock, "lock");
    up->imgLock = &lock->gameObject();
    RectTransform* equipped = ui::centred("imgEquiped", b, {120, 560}, {100, 100});
    image(*equipped, "equipped");
    up->imgEquiped = &equipped->gameObject();

    // Stat rows: icon, name, bar, current/max, next level's gain.
    struct Row {
        // The last three members point at the Upgrade's own fields, which lets one loop build a
        // row and store its references in the right place.
        const char* icon;
        const char* key;
        const char* fallback;
        const char* bar;
        Ref<Image>* fill;
        Ref<Text>* value;
        Ref<Text>* gain;
    };
    const Row rows[] = {
        {"icon_attack", "hero_stat_attack", "攻击", "bar_red", &up->slider_attack, &up->txtPoint_attack,
         &up->txtGain_attack},
        {"icon_defense", "hero_stat_defense", "防御", "bar_blue", &up->slider_defense, &up->txtPoint_defense,
         &up->txtGain_defense},
        {"icon_hp", "hero_stat_hp", "生命", "bar_green", &up->slider_hp, &up->txtPoint_hp, &up->txtGain_hp},
    };
    const Color navy = Color::hex(0x1B1F3B);
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        // Rows are 110 units apart, at y -115, -225 and -335.
        const float y = -115.f - 110.f * static_cast<float>(i);
        image(*ui::centred(std::string("icon_") + r.key, b, {-420, y}, {80, 80}), r.icon);
        keyed(label(std::string("name_") + r.key, b, {-305, y}, {150, 70}, text(r.key, r.fallback), 36, navy),
              r.key);
        RectTransform* back = ui::centred(std::string("bar_") + r.key, b, {0, y}, {440, 50});
        image(*back, "bar_back");
        // The fill stretches over the whole back bar, and its length is then set by the fill
        // amount alone, starting from empty.
        RectTransform* fill = ui::fill("fill", back->transform());
        Image* f = image(*fill, r.bar);
        f->setFillAmount(0);
        *r.fill = f;
        *r.value = label(std::string("value_") + r.key, back->transform(), {0, 0}, {440, 50}, "", 36,
                         Color::hex(0xFFFFFF));
        *r.gain = label(std::string("gain_") + r.key, b, {330, y}, {180, 70}, "", 44, Color::hex(0x22A846),
                        TextAnchor::MiddleLeft);
    }

    // The main button: the side caption beside the price, or the centred caption alone.
    Button* main = button("btnUpgrade", b, "btn_upgrade", {0, -530}, {520, 150}, call(&Upgrade::btn_Upgrade));
    Transform& m = main->transform();
    up->txtButtonUpgrade = label("txtButtonUpgrade", m, {-125, 6}, {200, 100}, "", 56, Color::hex(0xFFFFFF));
    up->txtButtonUpgrade_center =
        label("txtButtonUpgrade_center", m, {0, 6}, {440, 100}, "", 56, Color::hex(0xFFFFFF));
    // Captions picked from code, longer in English: they shrink into their place.
    for (Text* t : {up->txtButtonUpgrade.get(), up->txtButtonUpgrade_center.get(), up->txtHeroName.get()})
        t->setShrinkToFit(true);
    // The price text lives on this rect and the coin is its child, so hiding or moving the object
    // takes both along. The coin's centre falls at 145 - 125 = 20 from the middle of the button.
    RectTransform* priceRt = ui::centred("price", m, {145, 6}, {170, 90});
    up->txtValueUpgrade =
        ui::label(priceRt->gameObject(), "", 48, Color::hex(0xFFE066), TextAnchor::MiddleLeft);
    image(*ui::centred("coin", priceRt->transform(), {-125, 0}, {64, 64}), "coin");
    RectTransform* ad = ui::centred("ObjAd", m, {-220, 40}, {80, 80});
    image(*ad, "video");
    up->ObjAd = &ad->gameObject();

    // The notification box over the panel. Its dim layer covers the whole screen and takes every
    // press, so nothing behind the box can be pressed while it shows.
    RectTransform* layer = ui::fill("notifyUpgrade", root.transform());
    image(*layer, "dim", true)->setColor({1, 1, 1, 0.6f});
    up->notifyUpgrade = &layer->gameObject();
    RectTransform* notify = ui::centred("box", layer->transform(), {0, -30}, {800, 520});
    image(*notify, "panel_notify", true);
    up->notifyBox = &notify->transform();
    Text* msg = label("txtNotifyUpgrade", notify->transform(), {0, 80}, {700, 260}, "", 50, navy);
    up->txtNotifyUpgrade = msg;
    // Both box buttons are made without a press handler; the Upgrade keeps references to them
    // through which one can be attached.
    up->btnOkNotifyUpgrade =
        button("btnOk", notify->transform(), "btn_green_small", {-150, -150}, {240, 90}, {});
    keyed(
        ui::label(up->btnOkNotifyUpgrade->gameObject(), text("common_ok", "确定"), 44, Color::hex(0xFFFFFF)),
        "common_ok");
    up->btnCancelNotifyUpgrade =
        button("btnCancel", notify->transform(), "btn_grey", {150, -150}, {240, 90}, {});
    keyed(ui::label(up->btnCancelNotifyUpgrade->gameObject(), text("common_cancel", "取消"), 44,
                    Color::hex(0xFFFFFF)),
          "common_cancel");
    // Only the layer is switched off. Its children stay active, so turning the layer on shows the
    // whole box at once.
    layer->gameObject().setActive(false);

    up->dataHolder = DataHolder::Instance();
    // The manager is found by its object's name, so it has to exist before this screen is built;
    // otherwise the reference stays unset.
    if (GameObject* gm = GameObject::find("GameManager")) up->gameManager = gm->getComponent<GameManager>();
    up->audioSource = root.addComponent<AudioSource>();
    up->aure = Resources::loadAudioClip(soundPath("win"));
    up->unlockSuccess = Resources::loadAudioClip(soundPath("gift"));
    up->coinFly = coinFlyUp(root);
    return &root;
}

// Puts the builder in the HUD's registry under the upgrade screen's name. Nothing is built here:
// the tree is made when the HUD calls the function with a parent.
void registerHeroScreen() {
    registerShopUiArt();
    UIController::registerScreen(std::string(UIController::kScreenUpgrade),
                                 [](Transform& parent) { return buildHeroScreen(parent); });
}

}  // namespace content
