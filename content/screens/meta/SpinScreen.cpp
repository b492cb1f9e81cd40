/*
 * Builds the lucky wheel pop-up on a common shell and fills in the fields of a Spin component,
 * which runs the game. The free, coin and video buttons each call their own method of it through a
 * Ref that is checked at the tap. The wheel, the prize panel and the prize sprites are handed over
 * as references for Spin to use.
 */
#include "content/screens/meta/SpinScreen.h"

#include "content/screens/meta/RewardArt.h"
#include "content/screens/meta/RewardBuild.h"
#include "game/screens/RewardHelpers.h"
#include "game/screens/Spin.h"

namespace content {

using namespace eng;
using namespace content::rewards;

GameObject* buildSpinScreen(Transform& parent) {
    // Comes first because the pictures below are looked up by name.
    registerRewardArt();
    PopupShell shell = popupShell("Spin", parent, "panel_spin", {960, 1500}, "spin_title");
    Transform& box = *shell.box;
    auto* spin = shell.root->addComponent<Spin>();
    spin->box = &box.gameObject();
    Ref<Spin> s(spin);
    shell.close->onClick.addListener([s] {
        if (Spin* w = s.get()) w->onClose();
    });

    Image* wheel = picture("Wheel", box, "wheel", {0, 170}, {780, 780});
    // Only the wheel itself is handed over for turning. The hub and the pointer are separate
    // pictures beside it in the box, so they stay still.
    spin->objSpin = &wheel->gameObject();
    picture("Hub", box, "hub", {0, 170}, {150, 150});
    // The wheel's centre is at 170 and its radius is 390, so the rim is at 560. Taking off 40 puts
    // the pointer's middle at 520, with its lower part over the wheel. A change to the wheel's
    // size has to be carried over here.
    picture("Pointer", box, "pointer", {0, 170 + 390 - 40}, {110, 134});

    localized("FreeLabel", box, {-40, -290}, {300, 70}, "spin_free_left", 44);
    Text* count = label("NumSpin", box, {150, -290}, {100, 70}, "0", 52, Color::hex(0xC2410C));
    count->setBold(true);
    spin->txtNumSpin = count;

    button("BtnFree", box, "btn_green", {0, -420}, {440, 150}, "spin_btn_free", 46, [s] {
        if (Spin* w = s.get()) w->btn_spin();
    });
    button("BtnCoin", box, "btn_yellow", {-220, -590}, {420, 146}, "spin_btn_coin", 38, [s] {
        if (Spin* w = s.get()) w->btn_spinByCoin();
    });
    button("BtnVideo", box, "btn_video", {220, -590}, {420, 146}, "spin_btn_video", 38, [s] {
        if (Spin* w = s.get()) w->btn_spinByVideo();
    });

    // The short-of-coins notice; a tap hides it.
    Image* notice = picture("NotifyNotEnough", box, "panel_notice", {0, 170}, {640, 260});
    // The notice needs raycasts for its own dismiss button to receive the tap.
    notice->setRaycastTarget(true);
    localized("Text", notice->transform(), {0, 0}, {560, 120}, "spin_not_enough_coins", 50,
              Color::hex(0xC81E1E))
        ->setBold(true);
    auto* dismiss = notice->gameObject().addComponent<Button>();
    Ref<GameObject> n(&notice->gameObject());
    dismiss->onClick.addListener([n] {
        reward::playClick();
        if (GameObject* g = n.get()) g->setActive(false);
    });
    notice->gameObject().setActive(false);
    spin->notifyNotEnough = &notice->gameObject();

    // Attached to the root and not to the box, so the result does not depend on the box being
    // visible.
    PrizePanel prize = prizePanel(shell.root->transform());
    spin->img_gift = prize.picture;
    spin->txt_gift = prize.text;
    spin->resultPanel = prize.root;
    spin->spr_coin = rewardSprite("coin");
    spin->spr_protect = rewardSprite("protect");
    spin->spr_healing = rewardSprite("healing");
    spin->spr_spin = rewardSprite("spin");
    spin->spr_arrowFire = rewardSprite("arrowFire");
    return shell.root;
}

}  // namespace content
