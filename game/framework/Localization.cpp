/*
 * Parses one comma-separated text into a map per language and answers lookups from it, while three
 * lists remember which labels to refresh. A lookup first passes checkLanguage, which loads the
 * table if there is none and moves to a fallback if the selected language has no column; only then
 * is the column read. A switch stores the choice and asks the listed labels to refresh. All state
 * is static and unlocked, so calls must come from one thread.
 */
#include "game/framework/Localization.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/LocalizedImg.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/LocalizedUGUIPro.h"

namespace {

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Without a dash, find gives npos and substr keeps the whole code: "zh-tw" yields "zh", "en" stays
// "en".
std::string_view familyOf(std::string_view code) {
    return code.substr(0, code.find('-'));
}

// Labels of screens that are gone can never come back; dropping them keeps the lists from growing
// with every scene reload.
template <class T>
void pruneAndAdd(std::vector<eng::Ref<T>>& list, T* label) {
    std::erase_if(list, [](const eng::Ref<T>& r) { return !r; });
    if (label) list.emplace_back(label);
}

}  // namespace

// The views point into `text`, which must outlive them. The carriage return is cut before the
// empty test, so a blank CRLF line is skipped too: "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string_view> Localization::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

// An even number of quotes still to the right means the comma is outside quotes. In `k,"a,b",c`
// the three commas see 2, 1 and 0 quotes, so the middle one stays in its field. Doubled quotes add
// two and leave the parity alone.
void Localization::SplitFields(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    size_t begin = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            out.push_back(line.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    // Runs even for an empty line or after a final comma, so `out` has at least one field and load
    // may read fields[0].
    out.push_back(line.substr(begin));
}

std::string Localization::CleanField(std::string_view field) {
    // The length test keeps a lone quote from counting as both ends.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out.push_back(field[i]);
        // Skips the second quote of a pair: `"say ""hi"""` comes out as `say "hi"`.
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return out;
}

void Localization::load(std::string_view text) {
    auto& phrases = *_phrases;
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty()) {
        QC_LOG_ERROR("Localization table is empty; every text shows its key");
        return;
    }
    std::vector<std::string_view> header;
    SplitFields(lines[0], header);
    // Null marks a column whose fields are ignored: the key column at 0 and a repeated language.
    // The other pointers stay valid while languages are added, since std::map does not move its
    // elements.
    std::vector<Column*> columns(header.size(), nullptr);
    for (size_t i = 1; i < header.size(); ++i) {
        std::string code = lowerAscii(CleanField(header[i]));
        if (phrases.contains(code)) {
            QC_LOG_ERROR("Localization header names language '{}' twice; the first column is used", code);
            continue;
        }
        columns[i] = &phrases[code];
        _languageOrder.push_back(std::move(code));
    }
    std::vector<std::string_view> fields;
    std::set<std::string, std::less<>> seen;
    for (size_t n = 1; n < lines.size(); ++n) {
        SplitFields(lines[n], fields);
        std::string key = CleanField(fields[0]);
        if (!seen.insert(key).second) {
            QC_LOG_ERROR("Localization key '{}' appears twice (line {}); the first entry is kept", key,
                         n + 1);
            continue;
        }
        // Only reported: a short line leaves its later languages without the key, and surplus
        // fields are dropped by the two bounds of the loop below.
        if (fields.size() != header.size())
            QC_LOG_ERROR("Localization line {} ('{}') has {} fields, the header {}", n + 1, key,
                         fields.size(), header.size());
        for (size_t i = 1; i < header.size() && i < fields.size(); ++i) {
            if (!columns[i]) continue;
            columns[i]->emplace(key, CleanField(fields[i]));
        }
    }
}

std::string Localization::LineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The saved choice is read before ChangeLanguage overwrites that preference with the default; it
// is selected again once its column is known to exist.
void Localization::Init() {
    // The player's choice from the settings (or --lang) is kept across starts; zh-cn otherwise.
    const std::string saved =
        lowerAscii(eng::PlayerPrefs::getString(kLanguagePref, std::string(kDefaultLanguage)));
    // An engaged but empty table also marks the load as done, so a missing resource is not read
    // again at each lookup until Unload.
    _phrases.emplace();
    _languageOrder.clear();
    ChangeLanguage(kDefaultLanguage);
    std::optional<std::string_view> text = eng::Resources::loadText(kResourcePath);
    if (!text) {
        QC_LOG_ERROR("Text resource '{}' is missing; every text shows its key", kResourcePath);
        return;
    }
    load(*text);
    if (saved != kDefaultLanguage) {
        if (_phrases->contains(saved))
            ChangeLanguage(saved);
        else
            QC_LOG_ERROR("Saved language '{}' has no column in the table; {} is used", saved,
                         kDefaultLanguage);
    }
}

void Localization::Unload() {
    _phrases.reset();
    _languageOrder.clear();
    _noColumnReported = false;
}

// Accepts a language without a column; the next lookup's checkLanguage replaces it. Before the
// table is loaded no label is refreshed, but Init picks up the stored choice.
void Localization::ChangeLanguage(std::string_view lang) {
    _language = lowerAscii(lang);
    _noColumnReported = false;
    eng::PlayerPrefs::setString(kLanguagePref, _language);
    if (_phrases) refreshLabels();
}

const std::string& Localization::CurrentLanguage() {
    return _language;
}

void Localization::refreshLabels() {
    // By index, and skipping labels whose screen is gone: a refresh never touches a destroyed label.
    for (size_t i = 0; i < _texts.size(); ++i)
        if (LocalizedText* t = _texts[i].get()) t->Refresh();
    for (size_t i = 0; i < _imgs.size(); ++i)
        if (LocalizedImg* img = _imgs[i].get()) img->Refresh();
    for (size_t i = 0; i < _uguiPros.size(); ++i)
        if (LocalizedUGUIPro* p = _uguiPros[i].get()) p->Refresh();
}

// The first match in header order wins: with columns "zh-cn", "en-us" and "en-au", "en-gb" gets
// "en-us". The default is returned even when the table lacks it.
std::string Localization::fallbackFor(const std::string& lang) {
    std::string_view family = familyOf(lang);
    for (const std::string& code : _languageOrder)
        if (familyOf(code) == family) return code;
    return std::string(kDefaultLanguage);
}

void Localization::checkLanguage(CheckLog kind) {
    if (!_phrases) Init();
    if (_phrases->contains(_language)) return;
    std::string chosen = fallbackFor(_language);
    if (chosen == _language) {
        // Nothing to switch to: a switch would only refresh every label, and each refreshed label's
        // lookup would land here and refresh them all again, without end. Report it once; the lookups
        // show their keys.
        if (!_noColumnReported)
            QC_LOG_ERROR(
                "Localization table has no column for '{}' and none to fall back to; texts show "
                "their keys",
                _language);
        _noColumnReported = true;
        return;
    }
    switch (kind) {
        case CheckLog::Text:
            QC_LOG_ERROR("不存在语言{}，自动替换为{}", _language, chosen);
            break;
        case CheckLog::Sprite:
            QC_LOG_ERROR("（图）不存在语言{}，自动替换为{}", _language, chosen);
            break;
        case CheckLog::Font:
            QC_LOG_INFO("(字体)不存在语言{}，自动替换为{}", _language, chosen);
            break;
    }
    // Also overwrites the stored preference. If the default has no column either, this lookup
    // finds nothing and the next one takes the branch above: with only an "en" column, "fr"
    // becomes "zh-cn" and then stays there.
    ChangeLanguage(chosen);
}

const Localization::Column* Localization::currentColumn() {
    auto it = _phrases->find(_language);
    return it == _phrases->end() ? nullptr : &it->second;
}

// The result points into the table and dies with it on Unload or Init, so the callers copy it at
// once.
const std::string* Localization::findText(std::string_view key) {
    checkLanguage(CheckLog::Text);
    QC_LOG_INFO("{}", key);
    if (const Column* column = currentColumn()) {
        auto it = column->find(key);
        if (it != column->end()) return &it->second;
    }
    return nullptr;
}

std::string Localization::GetStringOr(std::string_view key, std::string_view fallback) {
    const std::string* text = findText(key);
    // A key with an empty field counts as having no text here, while GetString returns that empty
    // string.
    return text && !text->empty() ? *text : std::string(fallback);
}

std::string Localization::GetString(std::string_view key) {
    if (const std::string* text = findText(key)) return *text;
    std::string invalid = "[invalid key: ";
    invalid.append(key);
    invalid.push_back(']');
    return invalid;
}

eng::SpritePtr Localization::GetSprite(std::string_view key) {
    checkLanguage(CheckLog::Sprite);
    if (const Column* column = currentColumn(); !column || !column->contains(key))
        QC_LOG_INFO("No picture entry for key '{}'", key);
    return nullptr;
}

std::string Localization::GetFont(std::string_view key) {
    checkLanguage(CheckLog::Font);
    if (const Column* column = currentColumn(); !column || !column->contains(key))
        QC_LOG_INFO("No font entry for key '{}'", key);
    return {};
}

void Localization::AddText(LocalizedText* label) {
    pruneAndAdd(_texts, label);
}
void Localization::AddPro(LocalizedUGUIPro* label) {
    pruneAndAdd(_uguiPros, label);
}
void Localization::AddImage(LocalizedImg* image) {
    pruneAndAdd(_imgs, image);
}
