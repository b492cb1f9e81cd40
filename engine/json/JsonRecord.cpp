#include "engine/json/JsonRecord.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::json::detail {

namespace {

// Large enough for any shortest float, double or 64-bit integer text.
constexpr std::size_t kNumberBuffer = 32;

std::string describe(const FieldPath& path) {
    std::string text;
    if (path.parent) text = describe(*path.parent);
    if (path.name) {
        if (!text.empty()) text += '.';
        text += path.name;
    } else {
        text += '[';
        text += std::to_string(path.index);
        text += ']';
    }
    return text;
}

// Printable ASCII without quote or backslash: written as it is.
bool plainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

void appendChars(std::string& out, const char* first, std::to_chars_result result) {
    if (result.ec == std::errc{}) out.append(first, static_cast<std::size_t>(result.ptr - first));
}

}  // namespace

void writeString(std::string& out, std::string_view text) {
    // Field names and most values need no escaping, so they skip the detour through a JSON value.
    if (plainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    const nlohmann::ordered_json value(text);
    try {
        out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::exception&) {
        // Invalid UTF-8 would make the whole record unreadable next time; keep the rest of the text.
        QC_LOG_WARN("JSON record: a string is not valid UTF-8; invalid bytes were written as U+FFFD");
        out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

void writeFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN; null is skipped on load, so the field keeps its value there.
        QC_LOG_WARN("JSON record: a float is not finite and was written as null");
        out += "null";
        return;
    }
    // "-0" reads back as the integer 0; the fraction keeps the sign.
    if (value == 0.f && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[kNumberBuffer];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Readers parse numbers as doubles and narrow them. For one float (7.0385307e-26) the shortest text
    // then narrows to a neighbour, so it is written with the digits of its exact double instead.
    double parsed = 0.0;
    std::from_chars(buffer, shortest.ptr, parsed);
    if (static_cast<float>(parsed) == value) {
        appendChars(out, buffer, shortest);
    } else {
        appendChars(out, buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)));
    }
}

void writeDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        QC_LOG_WARN("JSON record: a double is not finite and was written as null");
        out += "null";
        return;
    }
    if (value == 0.0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[kNumberBuffer];
    appendChars(out, buffer, std::to_chars(buffer, buffer + sizeof buffer, value));
}

void writeInteger(std::string& out, long long value) {
    char buffer[kNumberBuffer];
    appendChars(out, buffer, std::to_chars(buffer, buffer + sizeof buffer, value));
}

void writeUnsigned(std::string& out, unsigned long long value) {
    char buffer[kNumberBuffer];
    appendChars(out, buffer, std::to_chars(buffer, buffer + sizeof buffer, value));
}

namespace {

// A number text as a JSON reader takes it: an integer when it has no fraction or exponent and fits in
// 64 bits, otherwise a double.
nlohmann::ordered_json numberValue(std::string_view text) {
    if (text == "null") return nullptr;
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text.front() == '-') {
            std::int64_t number = 0;
            if (const auto read = std::from_chars(first, last, number);
                read.ec == std::errc{} && read.ptr == last)
                return number;
        } else {
            std::uint64_t number = 0;
            if (const auto read = std::from_chars(first, last, number);
                read.ec == std::errc{} && read.ptr == last)
                return number;
        }
    }
    double number = 0.0;
    std::from_chars(first, last, number);
    return number;
}

}  // namespace

nlohmann::ordered_json floatValue(float value) {
    std::string text;
    writeFloat(text, value);
    return numberValue(text);
}

nlohmann::ordered_json doubleValue(double value) {
    std::string text;
    writeDouble(text, value);
    return numberValue(text);
}

nlohmann::ordered_json stringValue(const std::string& text) {
    nlohmann::ordered_json value(text);
    if (plainText(text)) return value;
    try {
        (void)value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
        return value;
    } catch (const nlohmann::ordered_json::exception&) {
        // Written with its invalid bytes replaced, so a reader gets the replaced text.
        std::string written;
        writeString(written, text);
        return nlohmann::ordered_json::parse(written);
    }
}

bool readFloat(const nlohmann::ordered_json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return false;
    constexpr double largest = std::numeric_limits<float>::max();
    // Texts just above the largest float still round to it (up to half an ulp beyond).
    const double roundsToLargest = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(number) >= roundsToLargest) return false;
    out = std::fabs(number) > largest ? static_cast<float>(std::copysign(largest, number))
                                      : static_cast<float>(number);
    return true;
}

bool readDouble(const nlohmann::ordered_json& value, double& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return false;
    out = number;
    return true;
}

void logSkipped(const FieldPath& path, std::string_view expected, const nlohmann::ordered_json& value) {
    const bool element = path.name == nullptr;
    QC_LOG_WARN("JSON record: member '{}' is {} {}, expected {}; {}", describe(path),
                value.is_number() ? "the number" : "of type",
                value.is_number() ? value.dump() : value.type_name(), expected,
                element ? "the element keeps its default" : "the field keeps its value");
}

bool parseObject(std::string_view text, nlohmann::ordered_json& document, std::string* error) {
    std::string reason;
    if (text.empty()) {
        reason = "the text is empty";
    } else {
        try {
            document = nlohmann::ordered_json::parse(text.begin(), text.end());
            if (!document.is_object())
                reason = std::string("the text is a JSON ") + document.type_name() + ", not an object";
        } catch (const nlohmann::ordered_json::exception& failure) {
            reason = failure.what();
        }
    }
    if (reason.empty()) return true;
    QC_LOG_WARN("JSON record: not loaded, {}", reason);
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace eng::json::detail
