#pragma once
// A receiver of client events. The payload is an ordered list of loosely typed values; senders with
// nothing to pass pass an empty list (no allocation either way: the list is a view on the sender's
// array).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "game/framework/ClientEventType.h"

using ClientEventParam = std::variant<int32_t, float, std::string>;
using ClientEventParams = std::span<const ClientEventParam>;

class IClientEventListener {
  public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, ClientEventParams param) = 0;
};

// Element `index` of a payload when it is present and of kind T, otherwise nullptr; listeners log and
// ignore a payload of the wrong shape.
template <class T>
const T* clientEventParam(ClientEventParams param, size_t index) {
    if (index >= param.size()) return nullptr;
    return std::get_if<T>(&param[index]);
}
