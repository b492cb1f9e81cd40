#pragma once
// The string table of the screens, one column per language, read from the comma-separated text
// resource "Localization". Lookups load it on first use. Every start selects "zh-cn"; a language the
// table lacks falls back to a column of the same family ("zh-tw" to "zh-cn"), else to "zh-cn"; a table
// without even that shows the keys.
//
// Format: one line per entry (CRLF and LF both end a line; empty lines are skipped), the first line a
// header of language codes after the key column. Fields are split at commas outside double quotes; a
// field wrapped in double quotes loses them, and a doubled double quote inside stands for one.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class LocalizedText;
class LocalizedUGUIPro;
class LocalizedImg;

class Localization {
  public:
    static constexpr std::string_view kResourcePath = "Localization";
    static constexpr std::string_view kLanguagePref = "Vantor.Core.Localization.language";
    static constexpr std::string_view kDefaultLanguage = "zh-cn";

    // Selects "zh-cn" and (re)reads the table from the resource.
    static void Init();
    // Lower-cases and selects the language, stores it in the preferences and refreshes every label.
    static void ChangeLanguage(std::string_view lang);
    static const std::string& CurrentLanguage();

    // The key's text in the current language, or "[invalid key: <key>]".
    static std::string GetString(std::string_view key);
    // The key's text in the current language, or `fallback` when the table has no text for it.
    static std::string GetStringOr(std::string_view key, std::string_view fallback);
    // `text` with every backslash-n (as typed in the table) turned into a line break.
    static std::string LineBreaks(std::string_view text);
    // Pictures and fonts are not kept in the table: these check the language and the key, and give
    // nothing (a localised image is cleared, a label keeps its font).
    static eng::SpritePtr GetSprite(std::string_view key);
    static std::string GetFont(std::string_view key);

    static void AddText(LocalizedText* label);
    static void AddPro(LocalizedUGUIPro* label);
    static void AddImage(LocalizedImg* image);

    static bool IsLoaded() { return _phrases.has_value(); }
    // Forgets the table; the next lookup reads the resource again.
    static void Unload();
    // Language codes in header order.
    static const std::vector<std::string>& Languages() { return _languageOrder; }

    // The parsing steps, shared with the content checks.
    // Lines of the text without their line breaks; empty lines are left out.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Fields of one line, split at every comma followed by an even number of double quotes.
    static void SplitFields(std::string_view line, std::vector<std::string_view>& out);
    static std::string CleanField(std::string_view field);

  private:
    using Column = std::map<std::string, std::string, std::less<>>;
    enum class CheckLog { Text, Sprite, Font };

    static void load(std::string_view text);
    static void checkLanguage(CheckLog kind);
    static const Column* currentColumn();
    // The current language's text of `key`, or nullptr; logs and checks the language as every lookup does.
    static const std::string* findText(std::string_view key);
    static std::string fallbackFor(const std::string& lang);
    static void refreshLabels();

    static inline std::optional<std::map<std::string, Column, std::less<>>> _phrases;
    static inline std::vector<std::string> _languageOrder;
    static inline std::string _language{kDefaultLanguage};
    static inline bool _noColumnReported = false;
    static inline std::vector<eng::Ref<LocalizedText>> _texts;
    static inline std::vector<eng::Ref<LocalizedImg>> _imgs;
    static inline std::vector<eng::Ref<LocalizedUGUIPro>> _uguiPros;
};
