/*
 * Keeps one list of listeners per client event type and calls them synchronously from the last
 * entry to the first. Each entry pairs the listener's pointer with an engine object id, which
 * shows whether the object behind the pointer still exists. A count of nested dispatches decides
 * how removal works: above zero an entry is only blanked, and when the count returns to zero
 * compact erases the blanks.
 */
#include "game/framework/EventManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace {

// The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the raw
// name is used.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Casts across from the listener interface to the engine's object base. A listener that is not an
// engine object gets a default id, and its lifetime is then not tracked.
eng::ObjectId objectIdOf(IClientEventListener* listener) {
    if (auto* o = dynamic_cast<eng::Object*>(listener)) return o->objectId();
    return {};
}

}  // namespace

// Scope guard that counts dispatches in progress. When a handler dispatches again the depth goes
// 1, 2, 1, 0, and compact runs only at 0, when no loop is still using an index.
struct EventManager::DispatchDepth {
    EventManager& bus;
    explicit DispatchDepth(EventManager& b) : bus(b) { ++bus.dispatchDepth_; }
    // Also on the way out of a handler that threw: the blanks must not outlive the dispatch.
    ~DispatchDepth() {
        if (--bus.dispatchDepth_ == 0) bus.compact();
    }
};

std::string EventManager::DisplayText(const IClientEventListener& listener) {
    std::string type = demangle(typeid(listener).name());
    if (auto* c = dynamic_cast<const eng::Component*>(&listener)) return c->name() + " (" + type + ")";
    return type;
}

bool EventManager::isStale(const Entry& e) {
    // A component destroyed without unregistering: its slot must never be called (or matched by a new
    // object that happens to reuse its address).
    return e.object.generation != 0 && eng::Object::resolve(e.object) == nullptr;
}

// An erase moves later entries down by one, so a caller that goes on looping must look at the same
// index again.
void EventManager::blankOrErase(List& list, size_t index) {
    if (dispatchDepth_ > 0) {
        list.entries[index].listener = nullptr;
        list.hasBlanks = true;
    } else {
        list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener) return;
    if (!isValidClientEventType(type)) {
        QC_LOG_ERROR("Listener not registered: client event {} does not exist", static_cast<int32_t>(type));
        return;
    }
    List& list = _clientEventListener[static_cast<size_t>(type)];
    // The first listener of a type needs no search for duplicates or stale entries.
    if (!list.created) {
        list.created = true;
        list.entries.push_back({listener, objectIdOf(listener)});
        return;
    }
    for (size_t i = 0; i < list.entries.size();) {
        const Entry& e = list.entries[i];
        // Tested before the address comparison: a new listener may reuse the address of a
        // destroyed one and would otherwise be turned away as already registered.
        if (e.listener && isStale(e)) {
            QC_LOG_WARN("A listener of Client Event({}) was destroyed without unregistering; dropped",
                        clientEventTypeName(type));
            blankOrErase(list, i);
            continue;  // a blank stays at i (and is skipped next time round); an erase moved the next one
                       // here
        }
        if (e.listener == listener) {
            QC_LOG_INFO("The listener({}) has been registered for Client Event({}).", DisplayText(*listener),
                        clientEventTypeName(type));
            return;
        }
        ++i;
    }
    list.entries.push_back({listener, objectIdOf(listener)});
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener || !isValidClientEventType(type)) return;
    List& list = _clientEventListener[static_cast<size_t>(type)];
    for (size_t i = 0; i < list.entries.size(); ++i) {
        // A stale entry with the same address belonged to an earlier object, so the search goes on
        // to the live one.
        if (list.entries[i].listener != listener || isStale(list.entries[i])) continue;
        blankOrErase(list, i);
        // Registration admits a listener once per type, so there is no second entry to look for.
        return;
    }
}

void EventManager::DispatchClientEvent(ClientEventType type, ClientEventParams param) {
    if (!isValidClientEventType(type)) {
        QC_LOG_ERROR("Client event {} does not exist; nothing dispatched", static_cast<int32_t>(type));
        return;
    }
    const List& list = _clientEventListener[static_cast<size_t>(type)];
    if (!list.created) return;
    DispatchDepth depth(*this);
    // With three entries the calls go to 2, 1 and 0; one added meanwhile lands at 3 and is not
    // reached.
    for (size_t i = list.entries.size(); i-- > 0;) {
        // The list may have grown (a handler registered); it never shrinks while a dispatch runs.
        if (i >= list.entries.size()) continue;
        Entry e = list.entries[i];  // a copy: a handler may register and move the storage
        if (!e.listener) continue;
        if (isStale(e)) {
            QC_LOG_WARN("A listener of Client Event({}) was destroyed without unregistering; skipped",
                        clientEventTypeName(type));
            // The depth is at least 1 here, so this blanks the entry and the remaining indices
            // keep their meaning.
            blankOrErase(_clientEventListener[static_cast<size_t>(type)], i);
            continue;
        }
        e.listener->OnClientEventHandler(type, param);
    }
}

void EventManager::compact() {
    // Goes through all the types, because a handler may have removed listeners of an event other
    // than the one dispatched.
    for (List& list : _clientEventListener) {
        if (!list.hasBlanks) continue;
        std::erase_if(list.entries, [](const Entry& e) { return e.listener == nullptr; });
        list.hasBlanks = false;
    }
}

size_t EventManager::ListenerCount(ClientEventType type) const {
    if (!isValidClientEventType(type)) return 0;
    const List& list = _clientEventListener[static_cast<size_t>(type)];
    // Stale entries stay stored until a registration or dispatch meets them, so the result can be
    // lower than the list's length.
    return static_cast<size_t>(std::count_if(list.entries.begin(), list.entries.end(),
                                             [](const Entry& e) { return e.listener && !isStale(e); }));
}

bool EventManager::HasList(ClientEventType type) const {
    // The type is checked first because it becomes the array index.
    return isValidClientEventType(type) && _clientEventListener[static_cast<size_t>(type)].created;
}
