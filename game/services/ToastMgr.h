#pragma once
// The in-game toast: one banner with one text line, shown for a short while. Show may be called from
// any thread; the banner changes on the main thread, at the start of the next frame. A second toast
// while one is up replaces the text and starts the showing time again.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ToastMgr : public eng::Behaviour {
  public:
    static constexpr std::string_view kObjectName = "ToastMgr";
    // Real seconds a toast stays up (it also hides while the game stands at time scale 0), and the
    // closing fade at their end.
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.25f;

    // Thread-safe. `callBack` is accepted for the callers' sake and never run.
    static void Show(std::string mess, std::function<void()> callBack = {});
    // Main thread: the one instance, found or created (a persistent object with its own banner).
    static ToastMgr& Instance();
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

    float shownFor_ = 0;
};
