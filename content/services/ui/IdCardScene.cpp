/*
 * Registers the identity-check scene and builds it when the engine runs the builder. The player
 * types into the input field, whose text lands in a label; pressing the button makes the check
 * component read that label and write its verdict into the output label. The check is wired to the
 * two labels and not to the input field itself. The art is registered along with the scene, so the
 * pictures can be found by the time the builder asks for them.
 */
#include "content/services/ui/IdCardScene.h"

#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/services/IdCard.h"

namespace content {

using namespace eng;
using namespace content::ui;
using P = VectorArt::Palette;

namespace {

void buildIdCardScene() {
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<Camera>();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(P::sky());

    GameObject* canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<Canvas>();
    Transform& root = canvasObject->transform();

    // Raised 60 units above the middle of the screen; the children below are placed relative to
    // this panel's centre.
    RectTransform* panel = picture("Panel", root, "id_panel", {0, 60}, {920, 1000});
    Transform& p = panel->transform();
    label(centred("Title", p, {0, 370}, {800, 110})->gameObject(), "实名认证", 72, P::outline())
        ->setBold(true);
    label(centred("Hint", p, {0, 250}, {800, 90})->gameObject(), "请输入18位身份证号码", 44,
          VectorArt::shade(P::outline(), 0.35f));

    RectTransform* field = picture("Input", p, "input", {0, 110}, {800, 130});
    auto* input = field->gameObject().addComponent<InputField>();
    input->setCharacterLimit(IdCard::kLength + 1);  // one more, so an overlong entry gets its message
    // Stretched over the field and 60 units narrower, which leaves 30 units free at both ends so
    // the digits stay off the painted border. It starts empty; the placeholder fills the field
    // until there is input.
    Text* typed = label(element("Text", field->transform(), {0, 0}, {1, 1}, {0, 0}, {-60, 0})->gameObject(),
                        "", 52, P::outline());
    Text* placeholder = label(fill("Placeholder", field->transform())->gameObject(), "身份证号", 48,
                              Color(0.55f, 0.58f, 0.7f, 1));
    // The field has to know both labels: one shows what was typed, the other stands in for an
    // empty entry.
    input->setTextComponent(typed);
    input->setPlaceholder(placeholder);

    RectTransform* buttonRect = picture("Verify", p, "btn_green", {0, -90}, {480, 150});
    auto* button = buttonRect->gameObject().addComponent<Button>();
    button->setTransition(Selectable::Transition::Scale);
    button->setPressedScale(0.95f);
    label(element("Label", buttonRect->transform(), {0, 0}, {1, 1}, {0, 5}, {0, 0})->gameObject(), "验证", 60,
          P::white())
        ->setBold(true);

    // Empty until the first check. At 200 units high it has room for a verdict of more than one
    // line.
    Text* output = label(centred("Output", p, {0, -290}, {820, 200})->gameObject(), "", 48, P::outline());

    // The component sits on the panel, so it lives as long as the widgets it reads and writes.
    auto* idCard = panel->gameObject().addComponent<IdCard>();
    idCard->Input = typed;
    idCard->Output = output;
    // The press handler checks this reference first, so a press after the component is gone does
    // nothing.
    Ref<IdCard> check(idCard);
    button->onClick.addListener([check] {
        if (IdCard* c = check.get()) c->Verification();
    });
}

}  // namespace

// Must run before the scene is opened, as it supplies both the builder and the pictures the
// builder loads.
void registerIdCardScene() {
    registerServicesUiArt();
    Engine::get().registerScene(std::string(kIdCardSceneName), buildIdCardScene);
}

}  // namespace content
