/*
 * Finds the UI element under pointer 0 and carries one gesture at a time from press to release. A
 * press casts a ray through the canvases, bubbles up from the hit to a handler and stores it in
 * handler_; moves and the release then go to that handler wherever the pointer is. A drag past the
 * threshold may hand the gesture to a second handler higher up, kept in takeover_. Handlers are
 * held through Ref and looked up again at each event, since they can vanish between events.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchArea.h"

namespace eng {

UiEventSystem::UiEventSystem() {
    canvases_.reserve(8);
    layouts_.reserve(16);
    Engine::get().system<InputSystem>().addListener(this);
}

UiEventSystem::~UiEventSystem() {
    // The input system may be gone already at shutdown, so it is looked up without assuming that
    // it exists.
    if (auto* in = Engine::get().findSystem<InputSystem>()) in->removeListener(this);
}

UiEventSystem& UiEventSystem::get() {
    return Engine::get().system<UiEventSystem>();
}

void UiEventSystem::registerCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiEventSystem::unregisterCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

void UiEventSystem::registerLayout(LayoutGroup* g) {
    if (std::find(layouts_.begin(), layouts_.end(), g) == layouts_.end()) layouts_.push_back(g);
}

void UiEventSystem::unregisterLayout(LayoutGroup* g) {
    std::erase(layouts_, g);
}

// Sorts on each call, so a changed sortingOrder takes effect without registering again.
const std::vector<Canvas*>& UiEventSystem::canvases() {
    // A handful of canvases: an in-place insertion sort keeps equal orders in registration order
    // and allocates nothing.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t k = i; k > 0 && canvases_[k - 1]->sortingOrder() > canvases_[k]->sortingOrder(); --k)
            std::swap(canvases_[k - 1], canvases_[k]);
    return canvases_;
}

void UiEventSystem::syncCanvases() {
    // Marks this frame as synced, so pointer events later in the same frame skip the work.
    syncedFrame_ = Engine::get().frameCount();
    for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->sync();
}

void UiEventSystem::endFrame() {
    // After lateUpdate: the camera has moved for this frame, and cells made this frame are in place.
    syncCanvases();
    for (size_t i = 0; i < layouts_.size(); ++i) layouts_[i]->layoutIfChanged();
}

PointerHandler* UiEventSystem::asHandler(Component* c) {
    return dynamic_cast<PointerHandler*>(c);
}

PointerHandler* UiEventSystem::pressHandler() const {
    return pressed_ ? asHandler(handler_.get()) : nullptr;
}

// Climbs from the given object to the root and returns the first component that handles pointers
// now; for a takeover it must also take drags from children. A null start yields null.
Component* UiEventSystem::bubble(GameObject* from, bool forDragTakeover, Component* skip) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->pendingDestroy() || c.get() == skip) continue;
            PointerHandler* h = asHandler(c.get());
            if (!h || !h->handlesPointer()) continue;
            if (!forDragTakeover || h->takesDragFromChildren()) return c.get();
        }
    }
    return nullptr;
}

// Searches depth first, last child first, and tests the object's own graphics after its children,
// because children are drawn on top.
GameObject* UiEventSystem::raycastCanvas(GameObject& go, Vec2 screen, bool blocked) {
    if (!go.activeSelf() || go.isPendingDestroy()) return nullptr;
    // A blocked object still has its children searched, since a nested group may lift the block:
    // with blocked true, a group that ignores its parents and blocks raycasts itself gives false
    // || false, so its content can be hit.
    if (auto* g = go.getComponent<CanvasGroup>(); g && g->isActiveAndEnabled())
        blocked = (g->ignoreParentGroups() ? false : blocked) || !g->blocksRaycasts();
    // Content scrolled out of a list's viewport cannot be pressed.
    auto* sv = go.getComponent<ScrollView>();
    bool clipped = sv && sv->isActiveAndEnabled() && !sv->clipRect().contains(screen);
    // Clipping skips the children only; the view's own graphics are still tested below.
    if (!clipped) {
        const auto& kids = go.transform().children();
        for (size_t i = kids.size(); i-- > 0;)
            if (GameObject* hit = raycastCanvas(kids[i]->gameObject(), screen, blocked)) return hit;
    }
    if (blocked) return nullptr;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !g->pendingDestroy() && g->isActiveAndEnabled() && g->raycastTarget() && g->hitTest(screen))
            return &go;
    }
    return nullptr;
}

GameObject* UiEventSystem::raycast(Vec2 screen) {
    const auto& list = canvases();
    // The list runs back to front, so it is walked from the end to meet the topmost canvas first.
    for (size_t i = list.size(); i-- > 0;)
        if (GameObject* hit = raycastCanvas(list[i]->gameObject(), screen, false)) return hit;
    return nullptr;
}

bool UiEventSystem::isPointerOverUi() {
    GameObject* hit = raycast(Engine::get().system<InputSystem>().pointerPosition());
    if (!hit) return false;
    // A hit with no handler above it counts as UI too: bubble() gives null and so does the cast.
    return dynamic_cast<TouchArea*>(bubble(hit, false, nullptr)) == nullptr;
}

void UiEventSystem::setSelected(Component* handler) {
    if (handler == selected_.get()) return;
    Component* old = selected_.get();
    // Stored before onDeselect, so a handler that asks for the selection there sees the new one.
    selected_ = handler;
    if (PointerHandler* h = asHandler(old)) h->onDeselect();
}

PointerEventData UiEventSystem::data(Vec2 position) const {
    PointerEventData d;
    d.position = position;
    d.pressPosition = pressPos_;
    // Measured from lastPos_, so callers build the data before they move lastPos_ on.
    d.delta = position - lastPos_;
    d.pressTarget = pressTarget_.get();
    d.dragging = dragging_;
    return d;
}

void UiEventSystem::onPointerEvent(const PointerEvent& e) {
    if (e.pointerId != 0) return;
    // The first event of a frame may arrive before endFrame has synced, and hit tests need current
    // canvas positions.
    if (syncedFrame_ != Engine::get().frameCount()) syncCanvases();
    switch (e.type) {
        case PointerEvent::Type::Down:
            press(e);
            break;
        case PointerEvent::Type::Move:
            move(e);
            break;
        case PointerEvent::Type::Up:
            release(e);
            break;
    }
}

void UiEventSystem::press(const PointerEvent& e) {
    if (pressed_) {
        // The release of the last gesture never came (focus lost): end it without a click.
        PointerEventData d = data(lastPos_);
        d.cancelled = true;
        if (PointerHandler* h = asHandler(handler_.get()); h && h->handlesPointer()) h->onPointerUp(d);
        endGesture();
    }
    GameObject* hit = raycast(e.position);
    pressed_ = true;
    dragging_ = cancelled_ = false;
    pressPos_ = lastPos_ = e.position;
    pressTarget_ = hit;
    Component* h = bubble(hit, false, nullptr);
    handler_ = h;
    takeover_ = nullptr;
    // Only a handler that does not take drags itself can lose the gesture. The search starts at
    // its parent, so the handler's own object is left out.
    if (h && !asHandler(h)->takesDragFromChildren()) {
        Transform* above = h->transform().parent();
        takeover_ = above ? bubble(&above->gameObject(), true, nullptr) : nullptr;
    }
    pressTakenByUi_ = hit && dynamic_cast<TouchArea*>(h) == nullptr;
    // Runs before onPointerDown, so the pressed handler can select itself there; pressing the
    // selected element keeps it selected.
    if (selected_.get() && selected_.get() != h) setSelected(nullptr);
    if (h) asHandler(h)->onPointerDown(data(e.position));
}

void UiEventSystem::move(const PointerEvent& e) {
    if (!pressed_) return;
    PointerEventData d = data(e.position);
    if (!dragging_) {
        // The threshold is in canvas units and positions are in screen units: 20 at a scale factor
        // of 1.5 means 30 on screen.
        float threshold = dragThreshold_;
        if (GameObject* target = pressTarget_.get())
            if (Canvas* c = Canvas::rootCanvasOf(target->transform())) threshold *= c->scaleFactor();
        if (Vec2::distance(e.position, pressPos_) >= threshold) {
            dragging_ = d.dragging = true;
            PointerHandler* from = asHandler(handler_.get());
            PointerHandler* to = asHandler(takeover_.get());
            if (from && to && to->handlesPointer()) {
                // The list takes the gesture from the row's button: the button lets go without a click.
                PointerEventData up = d;
                up.cancelled = true;
                if (from->handlesPointer()) from->onPointerUp(up);
                // Remembered until the release, so the new handler gets onPointerUp but no click.
                cancelled_ = true;
                handler_ = takeover_;
                takeover_ = nullptr;
                // The new handler is told of a press at the original point, as if it had owned the
                // gesture from the start.
                PointerEventData down = data(pressPos_);
                down.delta = {};
                to->onPointerDown(down);
                // It also gets the whole movement so far: pressed at 100, last seen at 115 and now
                // at 125, the delta is 25, not 10.
                d.delta = e.position - pressPos_;
            }
        }
    }
    if (PointerHandler* h = asHandler(handler_.get()); h && h->handlesPointer()) h->onDrag(d);
    lastPos_ = e.position;
}

void UiEventSystem::release(const PointerEvent& e) {
    if (!pressed_) return;
    // The data, handler and cancelled flag are copied out before endGesture() clears them. The
    // gesture ends before onPointerUp, so code called from there already sees no press.
    PointerEventData d = data(e.position);
    Component* hc = handler_.get();
    bool cancelled = cancelled_;
    endGesture();
    PointerHandler* h = asHandler(hc);
    if (!h || !h->handlesPointer()) return;
    h->onPointerUp(d);
    if (cancelled) return;
    // The handler may have closed its panel or destroyed itself in onPointerUp.
    Ref<Component> keep(hc);
    // Cast again after onPointerUp, which may have changed what lies under the pointer. A drag
    // that nobody took over can still end in a click here.
    Component* releasedOn = bubble(raycast(e.position), false, nullptr);
    // keep is tested first because h dangles once the component is destroyed.
    if (keep.get() && releasedOn == hc && h->handlesPointer()) h->onPointerClick(d);
}

// pressTarget_ and pressTakenByUi_ stay, so they can still be asked about after the release.
void UiEventSystem::endGesture() {
    pressed_ = dragging_ = cancelled_ = false;
    handler_.reset();
    takeover_.reset();
}

}  // namespace eng
