/*
 * Checks one JSON text in a single forward pass and fills the caller's wanted members on the way.
 * The scan helpers each consume a token from a shared cursor and return false when the grammar is
 * broken; read() drives them in a loop, tracks open containers in a bitset instead of recursing,
 * and turns a failure into NotJson with the members Absent again. int32Form and textForm convert
 * afterwards from what read() stored. A kept text points into the reader's own buffer, so
 * conversions must come before the next read().
 */
#include "game/services/NativeMessageReader.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace {

using Kind = NativeMessageReader::Kind;
using Member = NativeMessageReader::Member;
using NumberForm = NativeMessageReader::NumberForm;

// The unread bytes, from `at` up to but not including `end`. A helper that fails leaves `at`
// wherever it stopped, so a failed scan cannot be retried from the same cursor.
struct Cursor {
    const unsigned char* at;
    const unsigned char* end;
};

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

void skipSpace(Cursor& c) {
    while (c.at != c.end && (*c.at == ' ' || *c.at == '\t' || *c.at == '\n' || *c.at == '\r')) ++c.at;
}

// Where a token may start, a NUL byte ends the input, as it does for the JSON library.
bool atEnd(const Cursor& c) {
    // The bounds test has to come first: the text is a view, with no promise of a readable byte at
    // `end`.
    return c.at == c.end || *c.at == '\0';
}

// Takes exactly four hex digits of either case, highest first, so "20AC" gives 0x20AC.
bool hex4(Cursor& c, uint32_t& out) {
    if (c.end - c.at < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char h = *c.at++;
        uint32_t v;
        if (h >= '0' && h <= '9')
            v = h - '0';
        else if (h >= 'a' && h <= 'f')
            v = h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
            v = h - 'A' + 10;
        else
            return false;
        out = out << 4 | v;
    }
    return true;
}

// The rest of a text after its opening quote, checked byte by byte; `put` takes each decoded byte.
template <class Put>
bool scanText(Cursor& c, Put&& put) {
    for (;;) {
        if (c.at == c.end) return false;
        const unsigned char b = *c.at++;
        if (b == '"') return true;
        if (b == '\\') {
            if (c.at == c.end) return false;
            switch (*c.at++) {
                case '"':
                    put('"');
                    break;
                case '\\':
                    put('\\');
                    break;
                case '/':
                    put('/');
                    break;
                case 'b':
                    put('\b');
                    break;
                case 'f':
                    put('\f');
                    break;
                case 'n':
                    put('\n');
                    break;
                case 'r':
                    put('\r');
                    break;
                case 't':
                    put('\t');
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(c, cp)) return false;
                    // A high surrogate is only valid with a low one escaped right after it. For
                    // D83D DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (c.end - c.at < 2 || c.at[0] != '\\' || c.at[1] != 'u') return false;
                        c.at += 2;
                        if (!hex4(c, low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    if (cp < 0x80) {
                        put(static_cast<char>(cp));
                    } else if (cp < 0x800) {
                        put(static_cast<char>(0xC0 | cp >> 6));
                        put(static_cast<char>(0x80 | (cp & 0x3F)));
                    } else if (cp < 0x10000) {
                        put(static_cast<char>(0xE0 | cp >> 12));
                        put(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
                        put(static_cast<char>(0x80 | (cp & 0x3F)));
                    } else {
                        put(static_cast<char>(0xF0 | cp >> 18));
                        put(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
                        put(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
                        put(static_cast<char>(0x80 | (cp & 0x3F)));
                    }
                    break;
                }
                default:
                    return false;
            }
            continue;
        }
        // Raw control bytes must be escaped inside a text. This also refuses a raw NUL here,
        // although between tokens it ends the input.
        if (b < 0x20) return false;
        put(static_cast<char>(b));
        if (b < 0x80) continue;
        // Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
        int more;
        unsigned char low, high;
        if (!NativeMessageReader::utf8Lead(b, more, low, high)) return false;
        for (int i = 0; i < more; ++i) {
            if (c.at == c.end || *c.at < low || *c.at > high) return false;
            put(static_cast<char>(*c.at++));
            // Only the first following byte has a range that depends on the lead; the rest take
            // the full 0x80-0xBF.
            low = 0x80, high = 0xBF;
        }
    }
}

// The decimal exponent of a number's first significant digit, saturated; only its sign is used, to
// tell a number too large for a double from one too small.
long leadingExponent(const char* p, const char* end) {
    // Expects bytes that already passed scanNumber's grammar. "123.4" gives 2, and "0.001e5" gives
    // -3 + 5 = 2.
    if (p != end && *p == '-') ++p;
    long position = 0;  // of the first significant digit, 0 for the units
    long integerDigits = 0;
    bool found = false;
    for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p) {
        if (found || *p != '0') found = true, ++integerDigits;
    }
    if (found) {
        position = integerDigits - 1;
    } else if (p != end && *p == '.') {
        // Each zero after the point moves the first significant digit one place down, and the
        // point itself counts for one more: "0.001" gives -2, then -3.
        for (++p; p != end && isDigit(static_cast<unsigned char>(*p)) && *p == '0'; ++p) --position;
        --position;
    }
    while (p != end && *p != 'e' && *p != 'E') ++p;
    long exponent = 0;
    if (p != end) {
        ++p;
        const bool negative = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        for (; p != end; ++p)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return position + exponent;
}

// Checks the grammar before converting, because from_chars accepts forms JSON forbids, such as
// "1.". For "01" the scan stops after the 0, and read() then fails on the 1 left behind. The
// caller guarantees that the first byte is a minus or a digit.
bool scanNumber(Cursor& c, Member* into) {
    const unsigned char* start = c.at;
    const bool negative = *c.at == '-';
    if (negative) ++c.at;
    if (c.at == c.end || !isDigit(*c.at)) return false;
    if (*c.at == '0')
        ++c.at;
    else
        while (c.at != c.end && isDigit(*c.at)) ++c.at;
    // A fraction or exponent makes the number a Float even when its value is whole, so int32Form
    // refuses 5.0 and 1e2.
    bool integral = true;
    if (c.at != c.end && *c.at == '.') {
        integral = false;
        ++c.at;
        if (c.at == c.end || !isDigit(*c.at)) return false;
        while (c.at != c.end && isDigit(*c.at)) ++c.at;
    }
    if (c.at != c.end && (*c.at == 'e' || *c.at == 'E')) {
        integral = false;
        ++c.at;
        if (c.at != c.end && (*c.at == '+' || *c.at == '-')) ++c.at;
        if (c.at == c.end || !isDigit(*c.at)) return false;
        while (c.at != c.end && isDigit(*c.at)) ++c.at;
    }
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(c.at);
    NumberForm form = NumberForm::Float;
    int64_t s = 0;
    uint64_t u = 0;
    double f = 0;
    // Integers beyond 64 bits become doubles, as the library holds them.
    if (integral && negative && std::from_chars(first, last, s).ec == std::errc()) form = NumberForm::Signed;
    // 18446744073709551615 still fits here; one more makes from_chars report a range error, `form`
    // stays Float and the double conversion below takes over.
    if (integral && !negative && std::from_chars(first, last, u).ec == std::errc())
        form = NumberForm::Unsigned;
    if (form == NumberForm::Float) {
        const std::errc ec = std::from_chars(first, last, f).ec;
        // The same error code covers both directions: 1e400 and 1e-400 both land here, and only
        // the sign of the leading exponent tells them apart.
        if (ec == std::errc::result_out_of_range) {
            // Too large for a double is refused by the library; too small reads as a zero.
            if (leadingExponent(first, last) > 0) return false;
            f = negative ? -0.0 : 0.0;
        } else if (ec != std::errc()) {
            return false;
        }
    }
    // `into` is null for a number nobody asked for. It is converted all the same, since its range
    // decides whether the text is valid.
    if (into) {
        into->kind = Kind::Number;
        into->form = form;
        into->signedValue = s;
        into->unsignedValue = u;
        into->floatValue = f;
    }
    return true;
}

// Matches a prefix only: "truex" passes here and fails in read(), which finds no comma, closer or
// end after the word.
bool literal(Cursor& c, std::string_view word) {
    if (static_cast<size_t>(c.end - c.at) < word.size()) return false;
    if (std::string_view(reinterpret_cast<const char*>(c.at), word.size()) != word) return false;
    c.at += word.size();
    return true;
}

bool parseInt32(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up, so "12" passes while "12a" and "1.0" fail; from_chars itself
    // refuses " 12" and "+12". `out` may have been written on failure, so use it only after true.
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool NativeMessageReader::utf8Lead(unsigned char b, int& more, unsigned char& low, unsigned char& high) {
    // Starts from the ordinary range; E0, ED, F0 and F4 each narrow one side of it below.
    low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only encode ASCII in two bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
    } else if (b == 0xE0) {
        // E0 followed by less than A0 would be an overlong form of a code point below U+0800.
        more = 2, low = 0xA0;
    } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
        more = 2;
    } else if (b == 0xED) {
        // ED followed by A0 or more would encode the surrogates from U+D800.
        more = 2, high = 0x9F;
    } else if (b == 0xF0) {
        more = 3, low = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3) {
        more = 3;
    } else if (b == 0xF4) {
        more = 3, high = 0x8F;
    } else {
        // ASCII bytes also end here, so a caller must deal with them first, as scanText does.
        // `more` is not set.
        return false;
    }
    return true;
}

bool NativeMessageReader::Member::int32Form(int32_t& out) const {
    if (kind == Kind::Text) return parseInt32(text, out);
    if (kind != Kind::Number) return false;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    if (form == NumberForm::Signed && signedValue >= kMin && signedValue <= kMax) {
        out = static_cast<int32_t>(signedValue);
        return true;
    }
    // Compares as unsigned, so a value above the signed 64-bit range cannot wrap to a negative and
    // pass. 2147483647 is accepted, 2147483648 refused.
    if (form == NumberForm::Unsigned && unsignedValue <= static_cast<uint64_t>(kMax)) {
        out = static_cast<int32_t>(unsignedValue);
        return true;
    }
    return false;
}

bool NativeMessageReader::Member::textForm(std::string& out) const {
    if (kind == Kind::Text) {
        out.assign(text);
        return true;
    }
    if (kind != Kind::Number) return false;
    char buffer[64];
    char* end = buffer;
    // A 64-bit integer needs at most 20 characters with its sign. The library's double writer
    // requires a finite value, which holds because scanNumber refuses overflow.
    if (form == NumberForm::Signed)
        end = std::to_chars(buffer, buffer + sizeof buffer, signedValue).ptr;
    else if (form == NumberForm::Unsigned)
        end = std::to_chars(buffer, buffer + sizeof buffer, unsignedValue).ptr;
    else
        end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, floatValue);
    out.assign(buffer, end);
    return true;
}

NativeMessageReader::Result NativeMessageReader::read(std::string_view text, std::span<Member> wanted) {
    // Only `kind` is reset, so other fields may still hold values from an earlier read; check
    // `kind` before using them.
    for (Member& m : wanted) m.kind = Kind::Absent;
    // Grown once, before any scanning: growing later would move the storage under the views
    // already handed to members. The input's size is enough because decoding never lengthens a
    // text, even when a repeated name stores several.
    if (decoded_.size() < text.size()) decoded_.resize(text.size());
    used_ = 0;
    Cursor c{reinterpret_cast<const unsigned char*>(text.data()),
             reinterpret_cast<const unsigned char*>(text.data()) + text.size()};
    if (c.at != c.end && *c.at == 0xEF) {
        if (c.end - c.at < 3 || c.at[1] != 0xBB || c.at[2] != 0xBF) return Result::NotJson;
        c.at += 3;
    }
    skipSpace(c);
    // Remembered now but reported only after the full check, so "[1]" gives NotObject while "[1"
    // gives NotJson.
    const bool object = !atEnd(c) && *c.at == '{';

    // The top-level member the next value belongs to, when it is one of the wanted.
    Member* into = nullptr;
    auto readKey = [&]() {
        into = nullptr;
        skipSpace(c);
        if (c.at == c.end || *c.at != '"') return false;
        ++c.at;
        // Names are compared decoded; one longer than any wanted name matches none.
        char name[32];
        size_t length = 0;
        if (!scanText(c, [&](char b) {
                // Counting goes on past the array while storing stops, so a long name is still
                // fully checked and its length then rules out a match.
                if (length < sizeof name) name[length] = b;
                ++length;
            }))
            return false;
        if (length <= sizeof name)
            for (Member& m : wanted)
                if (m.name == std::string_view(name, length)) into = &m;
        skipSpace(c);
        if (c.at == c.end || *c.at != ':') return false;
        ++c.at;
        return true;
    };
    // Members may be filled before the error shows: in {"a":1, the 1 is stored before the missing
    // key is noticed.
    auto fail = [&] {
        for (Member& m : wanted) m.kind = Kind::Absent;
        return Result::NotJson;
    };

    size_t depth = 0;
    // The loop has two states: true expects the start of a value, false expects a comma, a closer
    // or the end of the text.
    bool wantValue = true;
    for (;;) {
        if (wantValue) {
            skipSpace(c);
            if (atEnd(c)) return fail();
            const unsigned char b = *c.at;
            if (b == '{' || b == '[') {
                // Must precede the write to objects_, whose last index is kMaxDepth - 1.
                if (depth == kMaxDepth) return fail();
                if (into) into->kind = b == '{' ? Kind::Object : Kind::Array;
                // Without this, the 1 in {"a":[1]} would overwrite the Array kind just recorded
                // for "a".
                into = nullptr;
                objects_[depth++] = b == '{';
                ++c.at;
                skipSpace(c);
                // An empty container has to be closed here, since the next step would demand a key
                // or a value.
                if (!atEnd(c) && *c.at == (b == '{' ? '}' : ']')) {
                    ++c.at;
                    --depth;
                    wantValue = false;
                } else if (b == '{') {
                    if (!readKey()) return fail();
                    // Depth 1 here means the root object. The inner "a" of {"x":{"a":1}} is read
                    // for its grammar, but its match is dropped.
                    if (depth != 1) into = nullptr;
                }
                continue;
            }
            bool ok;
            if (b == '"') {
                ++c.at;
                if (into) {
                    char* begin = decoded_.data() + used_;
                    size_t length = 0;
                    ok = scanText(c, [&](char ch) { begin[length++] = ch; });
                    into->kind = Kind::Text;
                    into->text = std::string_view(begin, length);
                    // Moves past this text so that the next kept one does not overwrite it.
                    used_ += length;
                } else {
                    // A text nobody wants still goes through the full escape and UTF-8 check.
                    ok = scanText(c, [](char) {});
                }
            } else if (b == 't' || b == 'f') {
                ok = literal(c, b == 't' ? "true" : "false");
                if (into) into->kind = Kind::Boolean, into->boolean = b == 't';
            } else if (b == 'n') {
                ok = literal(c, "null");
                if (into) into->kind = Kind::Null;
            } else if (b == '-' || isDigit(b)) {
                ok = scanNumber(c, into);
            } else {
                ok = false;
            }
            if (!ok) return fail();
            into = nullptr;
            wantValue = false;
            continue;
        }
        skipSpace(c);
        if (depth == 0) {
            // After the root value only white space may follow, up to the end or a NUL.
            if (!atEnd(c)) return fail();
            break;
        }
        if (atEnd(c)) return fail();
        const unsigned char b = *c.at++;
        const bool inObject = objects_[depth - 1];
        if (b == ',') {
            if (inObject) {
                // A comma in an object must be followed by a key, so {"a":1,} fails here; [1,]
                // fails on the next turn, where ] cannot start a value.
                if (!readKey()) return fail();
                if (depth != 1) into = nullptr;
            }
            wantValue = true;
        } else if (b == (inObject ? '}' : ']')) {
            // wantValue stays false: the closed container was itself a value, so its parent now
            // expects a comma or closer.
            --depth;
        } else {
            return fail();
        }
    }
    if (!object) {
        for (Member& m : wanted) m.kind = Kind::Absent;
        return Result::NotObject;
    }
    return Result::Object;
}
