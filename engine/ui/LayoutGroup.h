#pragma once
// Places the active children of its object (the instantiated cells of a list). It lays out again
// when the set of active children changes, checked once a frame, or when asked.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include "engine/ui/RectTransform.h"

namespace eng {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
  public:
    enum class Align : uint8_t { Left, Center, Right };

    Padding padding() const { return padding_; }
    void setPadding(Padding p);
    Align childAlignment() const { return align_; }
    void setChildAlignment(Align a);

    // Lays the children out now.
    void layoutNow();
    void setDirty() { dirty_ = true; }
    // Lays out when the children changed since the last layout (the UI system calls this every frame).
    void layoutIfChanged();
    // The size the content needs, in canvas units (read by a ContentSizeFitter).
    virtual Vec2 preferredSize() const = 0;

    void onEnable() override;
    void onDisable() override;

  protected:
    LayoutGroup() = default;
    virtual void place() = 0;
    RectTransform& rect() const;
    // Active children with a RectTransform, in sibling order.
    template <class F>
    void forEachCell(F&& f) const {
        for (Transform* ch : transform().children()) {
            GameObject& go = ch->gameObject();
            if (!go.activeSelf() || go.isPendingDestroy()) continue;
            if (auto* rt = go.getComponent<RectTransform>()) f(*rt);
        }
    }
    // Puts a cell's top-left corner at (x, -y) from the group's top-left corner and sizes it.
    static void placeCell(RectTransform& cell, float x, float y, Vec2 size);

  private:
    uint64_t signature() const;

    Padding padding_;
    Align align_ = Align::Left;
    bool dirty_ = true;
    uint64_t signature_ = 0;
};

}  // namespace eng
