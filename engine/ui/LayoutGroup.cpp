/*
 * Decides when a group's children need placing and leaves the arrangement to the subclass's
 * place(). A dirty flag covers changed settings, and a hash of the children covers changes to the
 * list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {

void LayoutGroup::setPadding(Padding p) {
    padding_ = p;
    dirty_ = true;
}

void LayoutGroup::setChildAlignment(Align a) {
    align_ = a;
    dirty_ = true;
}

RectTransform& LayoutGroup::rect() const {
    auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? *rt : *gameObject().addComponent<RectTransform>();
}

uint64_t LayoutGroup::signature() const {
    // FNV-1a over the active children: it moves when a cell is added, removed, shown or hidden.
    uint64_t h = 1469598103934665603ull;
    for (const Transform* ch : transform().children()) {
        const GameObject& go = ch->gameObject();
        // The address is aligned, so its low bit is free to carry the visible flag. Hashing in
        // sibling order makes a reorder count as well, but a child's own size does not.
        uint64_t v = reinterpret_cast<uintptr_t>(ch) ^ (go.activeSelf() && !go.isPendingDestroy() ? 1u : 0u);
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

void LayoutGroup::layoutIfChanged() {
    if (dirty_ || signature() != signature_) layoutNow();
}

void LayoutGroup::layoutNow() {
    // Recorded before placing, so a setDirty() made during the layout survives until the next
    // check.
    signature_ = signature();
    dirty_ = false;
    // The fitter goes first because place() may align cells by the group's size.
    if (auto* fitter = gameObject().getComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled())
        fitter->fit();
    place();
}

void LayoutGroup::placeCell(RectTransform& cell, float x, float y, Vec2 size) {
    Vec2 p = cell.pivot();
    // Converts the top-left corner to the pivot's position, y up: a 100x100 cell at (0, 0) with a
    // centred pivot goes to (50, -50).
    cell.setLayout({0, 1}, {0, 1}, {x + size.x * p.x, -(y + size.y * (1 - p.y))}, size);
}

void LayoutGroup::onEnable() {
    dirty_ = true;
    UiEventSystem::get().registerLayout(this);
}

void LayoutGroup::onDisable() {
    if (auto* ui = Engine::get().findSystem<UiEventSystem>()) ui->unregisterLayout(this);
}

}  // namespace eng
