#pragma once
// The receiver of every native answer: a persistent object named "ZunReceive" whose
// recieveMessageFromAndroid takes a JSON envelope {"type": code, "msg": text} and routes it to the
// back-end's result slots. Native input is untrusted: a message that is too long, not a JSON object,
// missing or mistyping a member, carrying an unknown code or a payload that does not decode is
// dropped with one error line and counted; no slot is called with it. A message is read without heap
// allocation once the receiver has seen one of its size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/services/AdParams.h"
#include "game/services/NativeMessageReader.h"

class U8SDKCallback final : public eng::Behaviour {
  public:
    // The FromAndroid result codes.
    enum class FromAndroid : int32_t {
        InitSDKSuccessful = 0,
        InitSDKFail = 1,
        LoginSuccess = 2,
        LoginFail = 3,
        Exit = 4,
        PayResult = 5,
        onRedeemResult = 6,
        onResult = 7,
        onResourceResult = 8,
        LogOut = 9,
        onSwitchAccount = 10,
        getGameArchive = 12,
        OnSelectResult = 13,
        onAdResult = 14,
    };

    static constexpr std::string_view kObjectName = "ZunReceive";
    static constexpr std::string_view kMethod = "recieveMessageFromAndroid";
    // Longer envelopes are refused before they are parsed.
    static constexpr size_t kMaxMessageBytes = 64 * 1024;

    static inline bool IsLogin = false;
    static inline bool IsShowLogin = false;

    // Creates the persistent receiver on the first call.
    static U8SDKCallback& InitCallback();
    static U8SDKCallback* Instance() { return _instance.get(); }

    void recieveMessageFromAndroid(const std::string& data);
    void Dowork(int32_t Type, const std::string& msg);
    void OnAdStatusResult(const AdParams& params);

    bool onMessage(std::string_view method, const std::string& argument) override;

    // Messages dropped as malformed since the process started (or the last reset).
    static size_t DroppedMessages() { return dropped_; }
    static void ResetDroppedMessages() { dropped_ = 0; }

  private:
    // What one message is read into, reused from message to message; a message that arrives while a
    // slot is still handling the last one gets storage of its own, so the slot's texts stay as given.
    struct Scratch {
        NativeMessageReader reader;
        std::string msg, first, second;
        AdParams params;
    };
    class ScratchLease;

    void work(int32_t Type, const std::string& msg, Scratch& s);
    static void drop(std::string_view reason, int32_t type);

    Scratch scratch_;
    int handling_ = 0;

    static inline eng::Ref<U8SDKCallback> _instance;
    static inline size_t dropped_ = 0;
};
