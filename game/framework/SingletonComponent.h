#pragma once
// A scene component with one instance, found or created on demand: Instance() looks for a T in the
// loaded objects and, when there is none, logs it and makes a fresh object carrying a new T. A second
// T removes itself when it wakes (CheckInstance), so the one the lookup returns is the one that stays.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

template <class T>
class SingletonComponent : public eng::Behaviour {
  public:
    static T& Instance() {
        if (!instance) {
            T* found = eng::findObjectOfType<T>(true);
            if (!found) {
                QC_LOG_ERROR("{}is nothing", TypeName());
                auto* go = eng::GameObject::create(TypeName());
                found = go->template addComponent<T>();
            }
            instance = found;
        }
        return *instance.get();
    }
    static bool HasInstance() { return instance.valid(); }

    // The class name as written in the code ("GameSetting").
    static const std::string& TypeName() {
        static const std::string name = [] {
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> demangled(
                abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
            return std::string(status == 0 && demangled ? demangled.get() : typeid(T).name());
        }();
        return name;
    }

  protected:
    SingletonComponent() = default;

    // True when this component is the instance; otherwise it is destroyed.
    bool CheckInstance() {
        if (&Instance() == static_cast<T*>(this)) return true;
        eng::GameObject::destroy(this);
        return false;
    }

    static inline eng::Ref<T> instance;
};
