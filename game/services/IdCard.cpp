#include "game/services/IdCard.h"

#include <array>

#include "engine/core/Log.h"

namespace {

constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
// The check character for each remainder of the weighted sum; remainder 2 is the letter X.
constexpr std::array<int, 11> kCheckDigit = {1, 0, -1, 9, 8, 7, 6, 5, 4, 3, 2};

// Code points, so that a typed Chinese character counts once.
int characterCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void IdCard::Verification() {
    ID = Input ? Input->text() : std::string();
    if (characterCount(ID) != kLength) {
        setOutput(kWrongLength);
        return;
    }
    Resolution();
}

void IdCard::Resolution() {
    // A length of 18 code points with a multi-byte one among them fails the digit test below before
    // any byte past the 17th is read as a digit.
    if (ID.size() < static_cast<size_t>(kLength)) return;
    int sum = 0;
    for (size_t i = 0; i < kWeights.size(); ++i) {
        if (!isDigit(ID[i])) return;
        sum += kWeights[i] * (ID[i] - '0');
    }
    Judge(sum, ID.substr(kWeights.size()));
}

void IdCard::Judge(int allNum, std::string LastNum) {
    const int r = ((allNum % 11) + 11) % 11;
    if (r == 2) {
        QC_LOG_INFO("最后一位数是X");
        if (LastNum == "X" || LastNum == "x") {
            QC_LOG_INFO("身份证合法，已经通过验证");
            setOutput(kPassed);
        } else {
            QC_LOG_INFO("{}", LastNum);
            QC_LOG_INFO("身份证填写错误");
            setOutput(kRejected);
        }
        return;
    }
    if (LastNum.size() != 1 || !isDigit(LastNum[0])) return;
    if (LastNum[0] - '0' == kCheckDigit[static_cast<size_t>(r)]) {
        QC_LOG_INFO("身份证合法，已经通过验证");
        setOutput(kPassed);
    } else {
        QC_LOG_INFO("身份证填写错误");
        setOutput(kRejected);
    }
}

void IdCard::setOutput(std::string_view text) {
    if (Output) Output->setText(std::string(text));
}
