/*
 * Turns small tables of timed poses into the keyframe clips that drive a fighter's body and its
 * health bar. A body clip is made empty, filled by addPoses with a track per moving part, given a
 * colour flash where it needs one, and appended to a list. The bar's clips write their tracks
 * directly. Both lists are built on first request, and buildFighterFigure adds their clips to the
 * animators on "body" and "hp". Track paths are relative to those two nodes, so they must match
 * the child names created there.
 */
#include "content/fighters/FighterClips.h"

#include <memory>
#include <string>

#include "content/fighters/FigureGeometry.h"

namespace content {

using eng::AnimationClip;
using eng::ClipKey;
using eng::Color;
using eng::Vec3;

namespace {

// Offsets from the standing pose, in figure units and degrees.
struct Pose {
    // Zero means standing, so Pose{} is the rest pose and an initialiser names just the parts that
    // move. The body's offsets carry the head, legs and arm along, since those are its children.
    float bodyDy = 0, bodyRot = 0;
    float headDy = 0, headRot = 0;
    float legBackRot = 0, legFrontRot = 0;
    float armUpperRot = 0, armLowerRot = 0;
};
struct Timed {
    float time;
    Pose pose;
};

// An unknown name gives the origin instead of an error, so a part renamed in the table would
// quietly sit on its parent's pivot.
Vec3 partPosition(std::string_view name) {
    const figure::FigurePart* p = figure::findPart(name);
    return p ? Vec3{p->x, p->y, 0} : Vec3{};
}

void addPoses(AnimationClip& clip, const std::vector<Timed>& keys) {
    std::vector<ClipKey<Vec3>> bodyPos, headPos;
    std::vector<ClipKey<float>> bodyRot, headRot, legBack, legFront, armUpper, armLower;
    // Position keys are absolute local positions, so each offset is added to the part's rest
    // place: a bodyDy of -0.3 keys the body at y 2.7.
    const Vec3 body{0, 3, 0}, head = partPosition("head");
    for (const Timed& k : keys) {
        bodyPos.push_back({k.time, body + Vec3{0, k.pose.bodyDy, 0}});
        bodyRot.push_back({k.time, k.pose.bodyRot});
        headPos.push_back({k.time, head + Vec3{0, k.pose.headDy, 0}});
        headRot.push_back({k.time, k.pose.headRot});
        legBack.push_back({k.time, k.pose.legBackRot});
        legFront.push_back({k.time, k.pose.legFrontRot});
        armUpper.push_back({k.time, k.pose.armUpperRot});
        armLower.push_back({k.time, k.pose.armLowerRot});
    }
    clip.localPosition("", bodyPos).rotationZ("", bodyRot);
    clip.localPosition("head", headPos).rotationZ("head", headRot);
    // Legs and arm only turn about their pivots, so one position key at time 0 holds them in place
    // for the whole clip.
    clip.localPosition("leg_back", {{0, partPosition("leg_back")}}).rotationZ("leg_back", legBack);
    clip.localPosition("leg_front", {{0, partPosition("leg_front")}}).rotationZ("leg_front", legFront);
    clip.localPosition("arm_upper", {{0, partPosition("arm_upper")}}).rotationZ("arm_upper", armUpper);
    // The forearm hangs under the upper arm, so its path goes through that node and its table
    // position is relative to it.
    clip.localPosition("arm_upper/arm_lower", {{0, partPosition("arm_lower")}})
        .rotationZ("arm_upper/arm_lower", armLower);
}

// A part flashes a tint for a tenth of a second: where an arrow struck, or a power-up's glow.
void flash(AnimationClip& clip, std::string path, Color tint, float at, float length) {
    // The times must ascend, so the peak has to come after 0. For "HP+" the keys fall at 0, 0.15
    // and 0.5.
    clip.color(std::move(path), {{0, Color::white()}, {at, tint}, {at + length, Color::white()}});
}

std::shared_ptr<AnimationClip> make(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

std::vector<eng::AnimationClipPtr> buildBodyClips() {
    std::vector<eng::AnimationClipPtr> clips;
    const Pose stand{};

    // The last key repeats the first, so the loop has no jump at its seam; "Run" closes the same
    // way.
    auto idle = make("Idle", 1.6f, true);
    addPoses(*idle,
             {{0, stand}, {0.8f, Pose{.bodyDy = -0.05f, .headDy = -0.06f, .armUpperRot = 4}}, {1.6f, stand}});
    clips.push_back(idle);

    // Two steps per loop: opposite strides at 0 and 0.2, legs passing upright at 0.1 and 0.3. The
    // passing poses repeat the head and forearm angles, which therefore stay constant while the
    // body bobs by 0.08.
    auto run = make("Run", 0.4f, true);
    const Pose strideA{.bodyDy = 0.08f,
                       .headRot = -3,
                       .legBackRot = 28,
                       .legFrontRot = -28,
                       .armUpperRot = -30,
                       .armLowerRot = 20};
    const Pose strideB{.bodyDy = 0.08f,
                       .headRot = -3,
                       .legBackRot = -28,
                       .legFrontRot = 28,
                       .armUpperRot = 30,
                       .armLowerRot = 20};
    addPoses(*run, {{0, strideA},
                    {0.1f, Pose{.headRot = -3, .armLowerRot = 20}},
                    {0.2f, strideB},
                    {0.3f, Pose{.headRot = -3, .armLowerRot = 20}},
                    {0.4f, strideA}});
    clips.push_back(run);

    // A hop up one stair block: crouch, tuck in the air while the climb tween lifts the figure, land.
    const Pose crouch{.bodyDy = -0.3f, .legBackRot = 18, .legFrontRot = -18};
    const Pose tuck{.bodyDy = 0.1f,
                    .headRot = 4,
                    .legBackRot = -35,
                    .legFrontRot = 30,
                    .armUpperRot = -60,
                    .armLowerRot = 40};
    for (const char* name : {"Jump2", "Jump3"}) {
        auto jump = make(name, 0.5f, false);
        addPoses(*jump, {{0, stand}, {0.08f, crouch}, {0.25f, tuck}, {0.42f, crouch}, {0.5f, stand}});
        // Both hops share their keys, but only "Jump3" raises the event. Its time equals the
        // clip's length, so the two must change together.
        if (std::string_view(name) == "Jump3") jump->event(0.5f, "moveDone");
        clips.push_back(jump);
    }

    // Starts already tucked and holds that until 0.45 through two equal keys, then lands in a
    // deeper crouch than the hops, -0.45 against -0.3.
    auto startGame = make("startGame", 0.7f, false);
    addPoses(*startGame,
             {{0, tuck},
              {0.45f, tuck},
              {0.52f, Pose{.bodyDy = -0.45f, .legBackRot = 25, .legFrontRot = -25, .armUpperRot = 20}},
              {0.7f, stand}});
    clips.push_back(startGame);

    const Color hurt{1.f, 0.45f, 0.45f, 1.f};
    auto hitHead = make("hitHead", 0.35f, false);
    // The head's turn adds to the body's: 6 and 18 degrees leave it tilted by 24 at the peak.
    addPoses(*hitHead, {{0, stand}, {0.06f, Pose{.bodyRot = 6, .headRot = 18}}, {0.35f, stand}});
    flash(*hitHead, "head", hurt, 0.04f, 0.1f);
    clips.push_back(hitHead);

    auto hitBody = make("hitBody", 0.35f, false);
    addPoses(*hitBody,
             {{0, stand}, {0.06f, Pose{.bodyDy = -0.1f, .bodyRot = 10, .headRot = -6}}, {0.35f, stand}});
    // The empty path is the body's own sprite. Head and legs are separate sprites, so tinting them
    // takes a flash each, as in "hitFoot" and "HP+".
    flash(*hitBody, "", hurt, 0.04f, 0.1f);
    clips.push_back(hitBody);

    auto hitFoot = make("hitFoot", 0.35f, false);
    addPoses(
        *hitFoot,
        {{0, stand}, {0.06f, Pose{.bodyDy = -0.15f, .legBackRot = 10, .legFrontRot = 25}}, {0.35f, stand}});
    flash(*hitFoot, "leg_front", hurt, 0.04f, 0.1f);
    flash(*hitFoot, "leg_back", hurt, 0.04f, 0.1f);
    clips.push_back(hitFoot);

    const Color glow{1.f, 0.95f, 0.55f, 1.f};
    auto x3 = make("x3Arrow", 0.5f, false);
    addPoses(*x3,
             {{0, stand}, {0.15f, Pose{.bodyDy = 0.2f, .headRot = 5, .armUpperRot = -40}}, {0.5f, stand}});
    flash(*x3, "", glow, 0.15f, 0.25f);
    clips.push_back(x3);

    auto heal = make("HP+", 0.6f, false);
    addPoses(*heal, {{0, stand}, {0.2f, Pose{.bodyDy = 0.15f, .headDy = 0.05f}}, {0.6f, stand}});
    const Color green{0.6f, 1.f, 0.6f, 1.f};
    flash(*heal, "", green, 0.15f, 0.35f);
    flash(*heal, "head", green, 0.15f, 0.35f);
    clips.push_back(heal);

    // Equal keys at 0.2 and 0.55 hold the raised arm; the glow is back to white at 0.7, before the
    // clip ends.
    auto upgrade = make("upgradeArchery", 0.8f, false);
    addPoses(*upgrade, {{0, stand},
                        {0.2f, Pose{.bodyDy = 0.25f, .headRot = 8, .armUpperRot = -90}},
                        {0.55f, Pose{.bodyDy = 0.25f, .headRot = 8, .armUpperRot = -90}},
                        {0.8f, stand}});
    flash(*upgrade, "", glow, 0.2f, 0.5f);
    clips.push_back(upgrade);
    return clips;
}

std::vector<eng::AnimationClipPtr> buildBarClips() {
    // The bar's fill keeps its colour at rest, blinks white when struck and pulses bright when healed;
    // the bar's scale belongs to the health-bar code (the fill's length, the heal pop).
    const Color fill = Color::white();
    std::vector<eng::AnimationClipPtr> clips;
    auto rest = make("hpIdle", 0.1f, false);
    rest->color("back/imgHPfill", {{0, fill}});
    rest->localPosition("back", {{0, Vec3{}}});
    clips.push_back(rest);

    // The shake moves "back", which carries the fill with it while the frame stays still. It
    // settles at 0.18, before the colour does at 0.3.
    auto struck = make("hpHit", 0.3f, false);
    struck->color("back/imgHPfill", {{0, Color{1.f, 0.55f, 0.5f, 1.f}}, {0.3f, fill}});
    struck->localPosition(
        "back",
        {{0, Vec3{0.12f, 0, 0}}, {0.06f, Vec3{-0.12f, 0, 0}}, {0.12f, Vec3{0.06f, 0, 0}}, {0.18f, Vec3{}}});
    clips.push_back(struck);

    auto healed = make("sl_hp+", 0.6f, false);
    healed->color("back/imgHPfill",
                  {{0, Color{0.6f, 1.f, 0.6f, 1.f}}, {0.3f, Color{0.85f, 1.f, 0.85f, 1.f}}, {0.6f, fill}});
    // Puts the bar back in its place if healing cuts a shake short.
    healed->localPosition("back", {{0, Vec3{}}});
    clips.push_back(healed);
    return clips;
}

}  // namespace

// Every fighter's animator is given these same clip objects, so a change made to one clip would
// show on all of them.
const std::vector<eng::AnimationClipPtr>& fighterBodyClips() {
    static const std::vector<eng::AnimationClipPtr> clips = buildBodyClips();
    return clips;
}

const std::vector<eng::AnimationClipPtr>& healthBarClips() {
    static const std::vector<eng::AnimationClipPtr> clips = buildBarClips();
    return clips;
}

}  // namespace content
