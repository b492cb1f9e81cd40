#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "game/framework/Localization.h"
#include "tests/fuzz/FuzzEntries.h"

namespace qc::fuzz {

bool localization(std::span<const std::uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    eng::Resources::registerText(std::string(Localization::kResourcePath), std::string(text));
    Localization::Init();

    // The keys as a screen would ask for them, a bounded number so one input stays quick.
    constexpr size_t kMaxKeys = 64;
    std::vector<std::string> keys;
    std::vector<std::string_view> fields;
    const std::vector<std::string_view> lines = Localization::SplitLines(text);
    for (size_t i = 1; i < lines.size() && keys.size() < kMaxKeys; ++i) {
        Localization::SplitFields(lines[i], fields);
        if (fields.empty()) return false;  // a line always has its key field
        keys.push_back(Localization::CleanField(fields[0]));
    }
    keys.emplace_back("no such key");

    bool ok = true;
    const std::vector<std::string> languages = Localization::Languages();
    // Every language is listed once and, being in the table, is taken as it is.
    ok = ok && std::set<std::string>(languages.begin(), languages.end()).size() == languages.size();
    for (const std::string& language : languages) {
        Localization::ChangeLanguage(language);
        for (const std::string& key : keys) (void)Localization::GetString(key);
        ok = ok && Localization::CurrentLanguage() == language;
    }
    // A language the table lacks falls back without end or crash.
    Localization::ChangeLanguage("xx-yy");
    for (const std::string& key : keys) (void)Localization::GetString(key);
    Localization::Unload();
    return ok;
}

}  // namespace qc::fuzz
