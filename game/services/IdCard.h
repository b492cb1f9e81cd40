#pragma once
// Real-name verification: checks the length and the check character (ISO 7064 MOD 11-2 over the first
// 17 digits, as GB 11643-1999 defines it) of a typed resident identity number and writes the verdict
// into the output label. Nothing else is checked and nothing is stored; the number never reaches a
// log line (only its last character does, when that is what is wrong).
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class IdCard final : public eng::Behaviour {
  public:
    static constexpr int kLength = 18;
    static constexpr std::string_view kWrongLength = "身份证验证不通过，原因：身份证位数不够！";
    static constexpr std::string_view kPassed = "恭喜验证通过";
    static constexpr std::string_view kRejected = "您的身份证号不码合法";

    eng::Ref<eng::Text> Input;
    eng::Ref<eng::Text> Output;
    std::string ID;

    // The button handler.
    void Verification();
    // The weighted sum of the first 17 digits of ID, handed to Judge; stops at a non-digit.
    void Resolution();
    void Judge(int allNum, std::string LastNum);

  private:
    void setOutput(std::string_view text);
};
