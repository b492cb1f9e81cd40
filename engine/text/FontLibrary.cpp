/*
 * Settles on one usable font file and hands out SDL_ttf faces for it, cached by pixel size and
 * boldness. The search in resolve() is lazy: font(), hasFont() and fontFile() trigger it, and
 * resolved_ keeps it from running again. It tries the file from setFontFile(), then QC_FONT, the
 * default family and finally the sans-serif fallbacks, stopping at the first one that opens.
 * setFontFile() discards the faces, bumps generation_ and searches again at once.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary(bool systemFonts) : systemFonts_(systemFonts) {}

FontLibrary::~FontLibrary() {
    closeFaces();
}

// SDL_ttf counts its initialisations, so TTF_Init() is called only when it is not yet running. A
// failure is not remembered here; the next call tries again.
bool FontLibrary::ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        QC_LOG_ERROR("Text rendering unavailable: SDL_ttf failed to start ({})", TTF_GetError());
        return false;
    }
    return true;
}

// Every pointer that font() returned is invalid after this. Entries can be null because failed
// opens are cached too. SDL_ttf must still be running at this point.
void FontLibrary::closeFaces() {
    for (auto& [key, face] : faces_)
        if (face) TTF_CloseFont(face);
    faces_.clear();
}

std::pair<std::filesystem::path, int> FontLibrary::findFamily(std::string_view family, bool exact) {
    std::pair<std::filesystem::path, int> found{{}, 0};
    // A private configuration, released after the lookup: fontconfig's global one is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) {
        FcConfigDestroy(config);
        return found;
    }
    // FcFontMatch() expects both substitution steps to have been applied to the pattern first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match) {
        // fontconfig always answers with something; only the family itself counts as found.
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        bool sameFamily = !exact;
        // A font can carry several family names, for instance one per language, so each is
        // compared, ignoring case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
            if (FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(name.c_str())) == 0)
                sameFamily = true;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The path is copied here because file points into match, which is destroyed next.
            found = {std::filesystem::path(reinterpret_cast<const char*>(file)), index};
        }
        FcPatternDestroy(match);
    }
    FcConfigDestroy(config);
    return found;
}

TTF_Font* FontLibrary::openFace(const std::filesystem::path& file, int pixelSize, int faceIndex) {
    if (!ensureTtf()) return nullptr;
    // Opening a FIFO would wait for a writer for good, and a device may never end: regular files only.
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined ends in
    // the log line below.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::is_regular_file(status)) {
        const std::string reason = std::filesystem::is_directory(status) ? "a directory, not a file"
                                   : status.type() == std::filesystem::file_type::not_found ? "no such file"
                                   : ec                                                     ? ec.message()
                                        : "not a regular file";
        QC_LOG_ERROR("Could not open the font file '{}' ({})", file.string(), reason);
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFontIndex(file.c_str(), std::max(1, pixelSize), faceIndex);
    if (!face) QC_LOG_ERROR("Could not open the font file '{}' ({})", file.string(), TTF_GetError());
    return face;
}

namespace {
// A file counts as usable when SDL_ttf opens it.
bool usable(const std::filesystem::path& file, int index) {
    // findFamily() reports a missing family as an empty path; returning early avoids logging an
    // open error for it.
    if (file.empty()) return false;
    TTF_Font* probe = FontLibrary::openFace(file, 16, index);
    if (!probe) return false;
    TTF_CloseFont(probe);
    return true;
}
}  // namespace

void FontLibrary::resolve() {
    if (resolved_) return;
    // Set before the search so that a failure sticks as well. Otherwise every label would repeat
    // the lookups and the log lines.
    resolved_ = true;
    file_.clear();
    faceIndex_ = 0;
    if (!ensureTtf()) return;
    if (!override_.empty()) {
        if (usable(override_, overrideIndex_)) {
            file_ = override_;
            faceIndex_ = overrideIndex_;
            return;
        }
        // Without system fonts there is no default to move to, and the error below reports the
        // failure instead.
        if (systemFonts_) QC_LOG_WARN("Font '{}' is unusable; using the default font", override_.string());
    }
    if (!systemFonts_) {
        QC_LOG_ERROR("No usable font; labels will not be drawn");
        return;
    }
    // An explicit choice outranks the environment, even when the choice proved unusable.
    const char* env = override_.empty() ? std::getenv("QC_FONT") : nullptr;
    // An empty QC_FONT counts as unset. The variable carries no face index, so the 0 set above
    // stays.
    if (env && *env) {
        if (usable(env, 0)) {
            file_ = env;
            return;
        }
        QC_LOG_WARN("QC_FONT names an unusable font '{}'; using the default font", env);
    }
    // The lookup is exact by default, so a mere substitute comes back as an empty path and leads
    // to the warning below.
    auto [path, index] = findFamily(kDefaultFamily);
    if (usable(path, index)) {
        file_ = path;
        faceIndex_ = index;
        return;
    }
    QC_LOG_WARN("Font '{}' not found; falling back to the system's sans-serif font (Chinese may not show)",
                kDefaultFamily);
    // The first pass accepts only DejaVu Sans itself; the second takes whatever fontconfig
    // considers nearest to sans-serif.
    for (bool exact : {true, false}) {
        auto [fallback, fallbackIndex] = findFamily(exact ? "DejaVu Sans" : "sans-serif", exact);
        if (usable(fallback, fallbackIndex)) {
            file_ = fallback;
            faceIndex_ = fallbackIndex;
            return;
        }
    }
    QC_LOG_ERROR("No usable font found; labels will not be drawn");
}

// The generation goes up even when the same file is set again, as its faces have been closed
// anyway. An empty path returns false although the default may then be in use.
bool FontLibrary::setFontFile(const std::filesystem::path& file, int faceIndex) {
    closeFaces();
    override_ = file;
    overrideIndex_ = faceIndex;
    resolved_ = false;
    ++generation_;
    resolve();
    return !file.empty() && file_ == file;
}

const std::filesystem::path& FontLibrary::fontFile() const {
    // The search is a delayed part of construction, hence the cast in a const getter. faceIndex()
    // does not trigger it, so call this first to get a matching pair.
    const_cast<FontLibrary*>(this)->resolve();
    return file_;
}

bool FontLibrary::hasFont() {
    resolve();
    return !file_.empty();
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    resolve();
    if (file_.empty()) return nullptr;
    // Clamped before the key is made, so sizes 0 and -5 share the entry for 1 and 5000 shares the
    // one for 1024.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    TTF_Font* face = openFace(file_, pixelSize, faceIndex_);
    // Style is a setting of the face itself, which is why bold and regular need separate cache
    // entries.
    if (face && bold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    faces_.emplace(key, face);  // a failed open is remembered too, so it is logged once
    return face;
}

}  // namespace eng
