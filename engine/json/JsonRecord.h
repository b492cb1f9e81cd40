#pragma once
// Saved records as compact JSON text. A record names its fields once with QC_FIELDS (or
// QC_FIELDS_DERIVED); writing follows that order, base first, and loading overwrites the record in
// place: members present replace fields, missing members keep the current value, unknown members are
// ignored. Field names are part of the stored format, so renaming a field breaks old saves.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Applies a macro to every argument. Each QC_JSON_EXPAND level rescans four times, so the list may
// hold up to 256 fields.
#define QC_JSON_PARENS ()
#define QC_JSON_EXPAND(...) QC_JSON_EXPAND3(QC_JSON_EXPAND3(QC_JSON_EXPAND3(QC_JSON_EXPAND3(__VA_ARGS__))))
#define QC_JSON_EXPAND3(...) QC_JSON_EXPAND2(QC_JSON_EXPAND2(QC_JSON_EXPAND2(QC_JSON_EXPAND2(__VA_ARGS__))))
#define QC_JSON_EXPAND2(...) QC_JSON_EXPAND1(QC_JSON_EXPAND1(QC_JSON_EXPAND1(QC_JSON_EXPAND1(__VA_ARGS__))))
#define QC_JSON_EXPAND1(...) __VA_ARGS__
#define QC_JSON_FOR_EACH(macro, ...) __VA_OPT__(QC_JSON_EXPAND(QC_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define QC_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(QC_JSON_FOR_EACH_AGAIN QC_JSON_PARENS(macro, __VA_ARGS__))
#define QC_JSON_FOR_EACH_AGAIN() QC_JSON_FOR_EACH_STEP
#define QC_JSON_VISIT_FIELD(field) visitor(#field, field);

// Inside a struct, in a public section: lists the serialised fields in order.
#define QC_FIELDS(...)                                     \
    template <class QcVisitor>                             \
    void visitFields(QcVisitor&& visitor) {                \
        QC_JSON_FOR_EACH(QC_JSON_VISIT_FIELD, __VA_ARGS__) \
    }                                                      \
    template <class QcVisitor>                             \
    void visitFields(QcVisitor&& visitor) const {          \
        QC_JSON_FOR_EACH(QC_JSON_VISIT_FIELD, __VA_ARGS__) \
    }

// As QC_FIELDS, for a struct whose base lists fields too; the base's fields come first.
#define QC_FIELDS_DERIVED(Base, ...)                       \
    template <class QcVisitor>                             \
    void visitFields(QcVisitor&& visitor) {                \
        Base::visitFields(visitor);                        \
        QC_JSON_FOR_EACH(QC_JSON_VISIT_FIELD, __VA_ARGS__) \
    }                                                      \
    template <class QcVisitor>                             \
    void visitFields(QcVisitor&& visitor) const {          \
        Base::visitFields(visitor);                        \
        QC_JSON_FOR_EACH(QC_JSON_VISIT_FIELD, __VA_ARGS__) \
    }

namespace eng::json {

namespace detail {

struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) const {}
};

template <class T>
concept Record = requires(T& record, FieldProbe probe) {
    record.visitFields(probe);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// Where a member sits in the record, built on the stack while loading and formatted only for a log line.
struct FieldPath {
    const FieldPath* parent = nullptr;
    const char* name = nullptr;  // null for an array element
    std::size_t index = 0;
};

void writeString(std::string& out, std::string_view text);
void writeFloat(std::string& out, float value);
void writeDouble(std::string& out, double value);
void writeInteger(std::string& out, long long value);
void writeUnsigned(std::string& out, unsigned long long value);
bool readFloat(const nlohmann::ordered_json& value, float& out);
bool readDouble(const nlohmann::ordered_json& value, double& out);
void logSkipped(const FieldPath& path, std::string_view expected, const nlohmann::ordered_json& value);
bool parseObject(std::string_view text, nlohmann::ordered_json& document, std::string* error);
nlohmann::ordered_json floatValue(float value);
nlohmann::ordered_json doubleValue(double value);
nlohmann::ordered_json stringValue(const std::string& text);

template <class T>
void writeValue(std::string& out, const T& value);

template <Record T>
void writeRecord(std::string& out, const T& record) {
    out += '{';
    bool first = true;
    record.visitFields([&out, &first](const char* name, const auto& field) {
        if (!first) out += ',';
        first = false;
        writeString(out, name);
        out += ':';
        writeValue(out, field);
    });
    out += '}';
}

template <class T>
void writeValue(std::string& out, const T& value) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        writeValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Integer<T> && std::is_signed_v<T>) {
        writeInteger(out, value);
    } else if constexpr (Integer<T>) {
        writeUnsigned(out, value);
    } else if constexpr (std::same_as<T, float>) {
        writeFloat(out, value);
    } else if constexpr (std::same_as<T, double>) {
        writeDouble(out, value);
    } else if constexpr (std::same_as<T, std::string>) {
        writeString(out, value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (auto&& element : value) {
            if (!first) out += ',';
            first = false;
            writeValue(out, static_cast<const typename T::value_type&>(element));
        }
        out += ']';
    } else if constexpr (Record<T>) {
        writeRecord(out, value);
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON form; list its fields with QC_FIELDS");
    }
}

// Integers take any JSON number; a fraction is truncated toward zero. Out of range is refused.
template <Integer T>
bool readInteger(T& field, const nlohmann::ordered_json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (!std::in_range<T>(number)) return false;
        field = static_cast<T>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (!std::in_range<T>(number)) return false;
        field = static_cast<T>(number);
        return true;
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // Both bounds are powers of two, exact in a double.
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        if (!(number >= lower && number < upper)) return false;
        field = static_cast<T>(number);
        return true;
    }
    return false;
}

template <class T>
void readValue(T& field, const nlohmann::ordered_json& value, const FieldPath& path);

template <Record T>
void readRecord(T& record, const nlohmann::ordered_json& object, const FieldPath* parent) {
    record.visitFields([&object, parent](const char* name, auto& field) {
        const auto member = object.find(name);
        if (member == object.end()) return;
        readValue(field, *member, FieldPath{parent, name, 0});
    });
}

template <class T>
void readValue(T& field, const nlohmann::ordered_json& value, const FieldPath& path) {
    if constexpr (std::same_as<T, bool>) {
        if (value.is_boolean()) {
            field = value.get<bool>();
        } else {
            logSkipped(path, "a boolean", value);
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (readInteger(number, value)) {
            field = static_cast<T>(number);
        } else {
            logSkipped(path, "an enumeration value", value);
        }
    } else if constexpr (Integer<T>) {
        if (!readInteger(field, value)) logSkipped(path, "an integer in range", value);
    } else if constexpr (std::same_as<T, float>) {
        if (!readFloat(value, field)) logSkipped(path, "a number in float range", value);
    } else if constexpr (std::same_as<T, double>) {
        if (!readDouble(value, field)) logSkipped(path, "a finite number", value);
    } else if constexpr (std::same_as<T, std::string>) {
        if (value.is_string()) {
            field = value.template get_ref<const std::string&>();
        } else {
            logSkipped(path, "a string", value);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) {
            logSkipped(path, "an array", value);
            return;
        }
        // Replaced whole; an element the text leaves out or gets wrong keeps the element's default.
        T elements;
        elements.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type element{};
            readValue(element, value[i], FieldPath{&path, nullptr, i});
            elements.push_back(std::move(element));
        }
        field = std::move(elements);
    } else if constexpr (Record<T>) {
        if (value.is_object()) {
            readRecord(field, value, &path);
        } else {
            logSkipped(path, "an object", value);
        }
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON form; list its fields with QC_FIELDS");
    }
}

template <class T>
nlohmann::ordered_json documentValue(const T& value);

template <Record T>
nlohmann::ordered_json documentRecord(const T& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    record.visitFields(
        [&object](const char* name, const auto& field) { object[name] = documentValue(field); });
    return object;
}

// The value a reader of writeValue's text gets, built without the text.
template <class T>
nlohmann::ordered_json documentValue(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return documentValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Integer<T>) {
        // A reader takes a number without a sign as unsigned.
        if (value >= 0) return static_cast<std::uint64_t>(value);
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::same_as<T, float>) {
        return floatValue(value);
    } else if constexpr (std::same_as<T, double>) {
        return doubleValue(value);
    } else if constexpr (std::same_as<T, std::string>) {
        return stringValue(value);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (auto&& element : value)
            array.push_back(documentValue(static_cast<const typename T::value_type&>(element)));
        return array;
    } else if constexpr (Record<T>) {
        return documentRecord(value);
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON form; list its fields with QC_FIELDS");
    }
}

}  // namespace detail

// One JSON object, no white space, members in field order with the base's fields first. Floats take
// the shortest text that reads back to the same float, so 1.0f is written as 1 (1.0 reads back too).
template <class T>
std::string toJson(const T& record) {
    static_assert(detail::Record<T>, "a record lists its fields with QC_FIELDS");
    std::string out;
    detail::writeRecord(out, record);
    return out;
}

// The same text into `out`, replacing what it held: a caller that writes the record again and again
// keeps one buffer.
template <class T>
void writeJson(std::string& out, const T& record) {
    static_assert(detail::Record<T>, "a record lists its fields with QC_FIELDS");
    out.clear();
    detail::writeRecord(out, record);
}

// Overwrites the record in place from a JSON object text. A text that is empty, not valid JSON or not
// an object changes nothing and returns false with the reason in `error`. A member of the wrong type is
// skipped with a log line while the others load; that still returns true.
template <class T>
bool overwriteFromJson(T& record, std::string_view text, std::string* error = nullptr) {
    static_assert(detail::Record<T>, "a record lists its fields with QC_FIELDS");
    nlohmann::ordered_json document;
    if (!detail::parseObject(text, document, error)) return false;
    detail::readRecord(record, document, nullptr);
    return true;
}

// The JSON object of a text, for a caller that both loads a record from it and reads its members,
// so the text is parsed once. Refuses, logs and explains as overwriteFromJson does.
inline bool parseObject(std::string_view text, nlohmann::ordered_json& document,
                        std::string* error = nullptr) {
    return detail::parseObject(text, document, error);
}

// Overwrites the record in place from a parsed object, as overwriteFromJson does from its text.
template <class T>
void overwriteFromDocument(T& record, const nlohmann::ordered_json& object) {
    static_assert(detail::Record<T>, "a record lists its fields with QC_FIELDS");
    detail::readRecord(record, object, nullptr);
}

// What parsing the text of a record (toJson) or of one of its field values would give, member for
// member and number type for number type, without writing and parsing the text.
template <class T>
nlohmann::ordered_json toDocument(const T& value) {
    return detail::documentValue(value);
}

}  // namespace eng::json
