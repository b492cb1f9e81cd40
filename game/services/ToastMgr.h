#pragma once
// The in-game toast: one banner with one text line, shown for a short while. Show may be called from
// any thread; the banner changes on the main thread, at the start of the next frame. A second toast
// while one is up replaces the text and starts the showing time again. The banner lives on a
// persistent object, so it is built once per process.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/SingletonComponent.h"

class ToastMgr final : public SingletonComponent<ToastMgr> {
  public:
    // Real seconds a toast stays up (it also goes while the game stands at time scale 0), the last
    // of them fading out.
    static constexpr float kShowSeconds = 2.5f;
    static constexpr float kFadeSeconds = 0.25f;
    // Above every screen and placeholder canvas.
    static constexpr int kSortingOrder = 1000;

    // Thread-safe. `callBack` is accepted for the callers' sake and never run.
    static void Show(std::string mess, std::function<void()> callBack = {});
    // Main thread: the instance when one exists; never creates it.
    static ToastMgr* Find();

    eng::Ref<eng::Text> toastText;
    eng::Ref<eng::GameObject> panel;

    bool isShowing() const;
    std::string_view shownText() const;

    void awake() override;
    void update() override;

  private:
    void display(std::string mess);
    void buildBanner();

    eng::Ref<eng::CanvasGroup> fade_;
    float shownFor_ = 0;
};
