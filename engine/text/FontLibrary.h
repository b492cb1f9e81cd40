#pragma once
// The fonts labels are drawn with. The default font is WenQuanYi Micro Hei (it covers Chinese and
// Latin), found through fontconfig; the QC_FONT environment variable or setFontFile() point to
// another file. A font that cannot be opened is logged and the default is used; with no font at
// all, labels draw nothing. Opened faces are kept per pixel size and style.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontLibrary {
  public:
    static constexpr const char* kDefaultFamily = "WenQuanYi Micro Hei";

    // The process-wide library.
    static FontLibrary& shared();

    // Without systemFonts only a file given to setFontFile() is used (no QC_FONT, no fontconfig).
    explicit FontLibrary(bool systemFonts = true);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Uses this file for every label from now on; an empty path goes back to the default. A file that
    // cannot be opened is logged and the default font is used. Returns whether the file is in use.
    bool setFontFile(const std::filesystem::path& file, int faceIndex = 0);
    // The file in use (empty when there is no usable font).
    const std::filesystem::path& fontFile() const;
    int faceIndex() const { return faceIndex_; }
    bool hasFont();

    // A face at this pixel size and style, or nullptr when there is no font.
    TTF_Font* font(int pixelSize, bool bold = false);
    // Bumps when the font file changes, so cached renderings know they are stale.
    uint32_t generation() const { return generation_; }

    // The file fontconfig holds for this family (with its face index). With exact set, an empty path
    // when the family itself is not installed; otherwise fontconfig's nearest substitute.
    static std::pair<std::filesystem::path, int> findFamily(std::string_view family, bool exact = true);
    // Opens a face straight from a file, bypassing the library (nullptr and a log line on failure).
    // The caller closes it with TTF_CloseFont.
    static TTF_Font* openFace(const std::filesystem::path& file, int pixelSize, int faceIndex = 0);

  private:
    void resolve();
    void closeFaces();
    static bool ensureTtf();

    bool systemFonts_ = true;
    bool resolved_ = false;
    std::filesystem::path file_;
    int faceIndex_ = 0;
    std::filesystem::path override_;
    int overrideIndex_ = 0;
    uint32_t generation_ = 1;
    std::map<std::pair<int, bool>, TTF_Font*> faces_;
};

}  // namespace eng
