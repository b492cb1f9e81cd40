#pragma once
// A lazily built process-wide object: the first Instance() constructs it, runs Init and hands it to
// GlobalObjectManager. Release empties the slot so the next access builds a fresh one; the manager
// still holds the old object, so an object releasing itself is never freed under its own call.
#include <memory>

#include "game/framework/GlobalObjectManager.h"
#include "game/framework/IGlobalObject.h"

template <class T>
class GlobalObject : public IGlobalObject {
  public:
    static T& Instance() {
        if (!_instance) {
            auto created = std::make_shared<T>();
            _instance = created;
            created->Init();
            GlobalObjectManager::Retain(std::static_pointer_cast<IGlobalObject>(created));
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

    virtual void Init() {}
    void Active() override {}
    void Release() override { _instance.reset(); }

  private:
    static inline std::shared_ptr<T> _instance;
};
