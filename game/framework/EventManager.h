#pragma once
// The client event bus: listeners per event type, called synchronously, newest first. The bus holds
// references only; listeners unregister when their component is destroyed.
//
// Removal during a dispatch: the slot is blanked, not erased, so the indices of the running dispatch
// stay valid; a blanked listener is not called again, every other listener is called exactly once,
// and the blanks are compacted when the outermost dispatch returns. Listeners added during a dispatch
// sit above the length the dispatch started with and wait for the next send.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/GlobalObject.h"
#include "game/framework/IClientEventListener.h"

class EventManager : public GlobalObject<EventManager> {
  public:
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void DispatchClientEvent(ClientEventType type, ClientEventParams param = {});

    // Listeners currently registered for the type (blanked slots not counted).
    size_t ListenerCount(ClientEventType type) const;
    // True once a listener has registered for the type; the list then stays, even when empty.
    bool HasList(ClientEventType type) const;

    // "<object name> (<type>)" for a listener that is a component, the type name otherwise.
    static std::string DisplayText(const IClientEventListener& listener);

  private:
    struct Entry {
        IClientEventListener* listener = nullptr;  // null: removed during a dispatch
        eng::ObjectId object;                      // set when the listener is an engine object
    };
    struct List {
        bool created = false;
        bool hasBlanks = false;
        std::vector<Entry> entries;
    };
    struct DispatchDepth;

    static bool isStale(const Entry& e);
    void blankOrErase(List& list, size_t index);
    void compact();

    std::array<List, kClientEventTypeCount> _clientEventListener;
    int dispatchDepth_ = 0;
};
