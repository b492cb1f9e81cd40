/*
 * Reads one text with both parsers and turns each wanted member into a short description, such as
 * "unsigned:7" or "text:abc", so that values of two unrelated types compare as strings. The
 * verdicts are compared first, and a difference there ends the check before any member is looked
 * at.
 */
#pragma once
// The bridge's reader against the JSON library's DOM parser on one text: the same verdict (not JSON,
// not an object, an object) and, for each wanted top-level member, the same value. Empty when they
// agree, else what differs.
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/NativeMessageReader.h"

namespace qc_test {

inline std::string describeMember(const NativeMessageReader::Member& m) {
    using Kind = NativeMessageReader::Kind;
    using Form = NativeMessageReader::NumberForm;
    switch (m.kind) {
        case Kind::Absent:
            return "absent";
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return m.boolean ? "true" : "false";
        case Kind::Text:
            return "text:" + std::string(m.text);
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
        case Kind::Number:
            break;
    }
    // Only numbers get here. The form is part of the description, so 1 and 1.0 do not pass as
    // equal.
    std::string text;
    m.textForm(text);
    if (m.form == Form::Signed) return "signed:" + text;
    if (m.form == Form::Unsigned) return "unsigned:" + text;
    // The sign bit is written apart from the digits, which tells -0.0 from 0.0 whatever the text
    // form does with it.
    return std::string("float:") + (std::signbit(m.floatValue) ? "-" : "+") + text;
}

inline std::string describeDom(const nlohmann::json* v) {
    if (!v) return "absent";
    if (v->is_null()) return "null";
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    if (v->is_string()) return "text:" + v->get<std::string>();
    if (v->is_object()) return "object";
    if (v->is_array()) return "array";
    // Must come before the integer test, which the library also answers with true for unsigned
    // numbers.
    if (v->is_number_unsigned()) return "unsigned:" + v->dump();
    if (v->is_number_integer()) return "signed:" + v->dump();
    return std::string("float:") + (std::signbit(v->get<double>()) ? "-" : "+") + v->dump();
}

inline std::string readerDisagreement(NativeMessageReader& reader, std::string_view text,
                                      std::span<const std::string_view> names) {
    using Result = NativeMessageReader::Result;
    std::vector<NativeMessageReader::Member> members;
    for (std::string_view name : names) members.emplace_back(name);
    const Result result = reader.read(text, members);
    // The last argument turns exceptions off: malformed text gives a discarded value instead.
    const nlohmann::json dom = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const Result expected = dom.is_discarded() ? Result::NotJson
                            : dom.is_object()  ? Result::Object
                                               : Result::NotObject;
    if (result != expected)
        return "verdict " + std::to_string(static_cast<int>(result)) + ", the library's " +
               std::to_string(static_cast<int>(expected));
    std::string differences;
    for (const auto& m : members) {
        // Stays null for a missing name and for any text that is not an object, so the reader must
        // then report the member as absent.
        const nlohmann::json* v = nullptr;
        if (expected == Result::Object) {
            // The library keeps the last value of a repeated name, so the reader agrees only if it
            // does too.
            auto it = dom.find(std::string(m.name));
            if (it != dom.end()) v = &*it;
        }
        const std::string got = describeMember(m), want = describeDom(v);
        if (got != want)
            differences += std::string(m.name) + ": " + got + " where the library has " + want + "; ";
    }
    return differences;
}

}  // namespace qc_test
