#pragma once
// A full-screen canvas standing in for an ad while the test back-end is active. It shows on its
// event from the client event bus, hides on its close button (or its hide event) and does its close
// action then. The close handler is added each time the canvas becomes visible and every handler is
// removed on closing, so a second show request while it is up neither shows it twice nor makes one
// press act twice.
#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/framework/IClientEventListener.h"

class UiCanvas_Placeholder : public eng::Behaviour, public IClientEventListener {
  public:
    static constexpr std::string_view kClosePath = "Panel/AD/Close";

    eng::Ref<eng::Button> BtnClose;

    bool isShown() const;
    // What the close button does: remove its handlers, the canvas's close action, hide.
    void Close();

    void awake() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

  protected:
    UiCanvas_Placeholder(ClientEventType showOn, std::optional<ClientEventType> hideOn, bool logsShow);
    // The close button when the canvas wakes; the default looks under kClosePath.
    virtual eng::Button* findCloseButton();
    virtual void onClosed() {}

  private:
    void show();

    ClientEventType showOn_;
    std::optional<ClientEventType> hideOn_;
    bool logsShow_;
    bool registered_ = false;
};
