#pragma once
// Reads one JSON text of the native bridge without heap allocation once warm: it checks the whole
// text as strictly as the JSON library's DOM parser does (the same grammar, UTF-8 check, escapes, a
// leading byte-order mark, a NUL byte ending the input between tokens, numbers out of range refused)
// and keeps only the top-level members the caller asks for, the last of each name winning as in a
// DOM. Decoded texts live in storage the reader reuses, valid until its next read.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class NativeMessageReader {
  public:
    enum class Kind : uint8_t { Absent, Null, Boolean, Text, Number, Object, Array };
    // How the JSON library holds a number: a signed or unsigned 64-bit integer, else a double.
    enum class NumberForm : uint8_t { Signed, Unsigned, Float };

    struct Member {
        explicit Member(std::string_view memberName) : name(memberName) {}

        std::string_view name;
        Kind kind = Kind::Absent;
        std::string_view text;  // a text's decoded bytes
        bool boolean = false;
        NumberForm form = NumberForm::Signed;
        int64_t signedValue = 0;
        uint64_t unsignedValue = 0;
        double floatValue = 0;

        bool present() const { return kind != Kind::Absent; }
        bool isNull() const { return kind == Kind::Null; }
        // A 32-bit integer given as a JSON integer or as its decimal text.
        bool int32Form(int32_t& out) const;
        // A text, or a number in the form the JSON library writes it (1.5e3 reads "1500.0").
        bool textForm(std::string& out) const;
    };

    enum class Result : uint8_t { Object, NotJson, NotObject };

    // Well-formed UTF-8 only (no overlong forms, no surrogates, nothing past U+10FFFF): how many bytes
    // follow this lead byte and the range of the first of them (the others are 0x80-0xBF); false for a
    // byte that cannot lead a sequence.
    static bool utf8Lead(unsigned char lead, int& more, unsigned char& low, unsigned char& high);

    // Nesting deeper than this is refused; a bridge message is at most 64 KiB, so it never nests deeper.
    static constexpr size_t kMaxDepth = 64 * 1024;

    // Reads `text` whole. Only when it is an object are the members filled; every member not found is
    // Absent.
    Result read(std::string_view text, std::span<Member> wanted);

  private:
    std::string decoded_;  // every kept member's text, one after the other
    size_t used_ = 0;
    std::bitset<kMaxDepth> objects_;  // per open container: an object (set) or an array
};
