/*
 * Turns styled UTF-8 runs into one straight-alpha picture in two stages. layOut() cuts the text
 * into atoms, joins them into segments and lines, and sums up the block's size; render() then
 * draws each segment with SDL_ttf and blends it in the run's colour. measure() stops after the
 * first stage, so its size is the one render() would produce. The atom, segment and line vectors
 * and scratch_ are members reused by each call, so one instance cannot serve two calls at once.
 * Segments hold byte offsets into the runs, whose text must stay alive during the call.
 */
#include "engine/text/LabelRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/text/FontLibrary.h"

namespace eng {
namespace {

// Decodes one UTF-8 code point at i and advances i; a malformed byte counts as one character.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The leading bits give the number of continuation bytes: 0xE5 >> 4 is 0xE, so 2 more follow.
    // A stray continuation byte or an invalid lead gives -1 and is rejected below.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) {
        ++i;
        // The raw byte is 0x80 to 0xFF here, which is neither a space nor in a breaksAround()
        // range, so it is laid out as part of a word.
        return c;
    }
    // The mask keeps the lead byte's payload bits. For E5 BE 97, 0x3F >> 2 is 0x0F and leaves 5;
    // adding 0x3E and 0x17, 6 bits each, gives 0x5F97 (得).
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Lines may break before and after these: CJK ideographs, kana, hangul, full-width forms and
// CJK punctuation are written without spaces.
bool breaksAround(uint32_t cp) {
    // The first range includes the ideographic space U+3000, which therefore becomes an atom of
    // its own and is not trimmed like an ASCII space.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

uint8_t toByte(float v) {
    // Clamping first keeps the rounded value within a byte: 0.5 gives 128, and 1.2 gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

LabelRenderer::LabelRenderer(FontLibrary& fonts) : fonts_(fonts) {}

int LabelRenderer::textWidth(const LabelRun& run, uint32_t begin, uint32_t end) {
    TTF_Font* font = fonts_.font(run.pixelSize, run.bold);
    if (!font || end <= begin) return 0;
    // SDL_ttf needs a terminated string, which a slice of a view is not, so the bytes are copied
    // into the reused buffer.
    scratch_.assign(run.text.substr(begin, end - begin));
    int w = 0, h = 0;
    TTF_SizeUTF8(font, scratch_.c_str(), &w, &h);
    return w;
}

bool LabelRenderer::layOut(std::span<const LabelRun> runs, const LabelLayout& layout) {
    atoms_.clear();
    segments_.clear();
    lines_.clear();
    blockWidth_ = blockHeight_ = 0;
    if (!fonts_.hasFont()) return false;

    // Atoms: words, space runs, single CJK characters and line breaks, never split across runs.
    for (uint32_t r = 0; r < runs.size(); ++r) {
        std::string_view t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            size_t start = i;
            uint32_t cp = nextCodePoint(t, i);
            Atom a{r, static_cast<uint32_t>(start), 0, 0, false, false};
            if (cp == '\n') {
                a.newline = true;
            } else if (cp == '\r') {
                // A carriage return makes no atom, so "\r\n" counts as one break. It still leaves
                // a gap in the byte offsets, so text on either side of a lone one forms separate
                // segments.
                continue;
            } else if (cp == ' ' || cp == '\t') {
                a.space = true;
                while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
            } else if (!breaksAround(cp)) {
                while (i < t.size()) {
                    // Looks ahead with j and moves i only once the character is known to belong to
                    // the word, so "ab得" gives the atoms "ab" and "得".
                    size_t j = i;
                    uint32_t next = nextCodePoint(t, j);
                    if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || breaksAround(next))
                        break;
                    i = j;
                }
            }
            a.end = static_cast<uint32_t>(i);
            if (!a.newline) a.width = textWidth(runs[r], a.begin, a.end);
            atoms_.push_back(a);
        }
    }

    // Lines, then segments: consecutive atoms of one run on one line render as one piece.
    auto lineMetrics = [&](Line& line, uint32_t fallbackRun) {
        int ascent = 0, descent = 0, skip = 0;
        auto take = [&](uint32_t run) {
            TTF_Font* f = fonts_.font(runs[run].pixelSize, runs[run].bold);
            if (!f) return;
            ascent = std::max(ascent, TTF_FontAscent(f));
            // SDL_ttf reports the descent as a negative number below the baseline, hence the sign
            // change.
            descent = std::max(descent, -TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        };
        for (uint32_t s = 0; s < line.segmentCount; ++s) take(segments_[line.firstSegment + s].run);
        // A line without segments, such as the one between two breaks, takes its height from the
        // run of the last atom seen.
        if (line.segmentCount == 0 && fallbackRun < runs.size()) take(fallbackRun);
        line.ascent = ascent;
        // Spacing can stretch a line but not squeeze it below its glyphs: with ascent 30, descent
        // 8 and skip 40, a spacing of 1.5 gives 60, while 0.5 would give 20 and is held at 38.
        line.height = std::max(ascent + descent, static_cast<int>(std::lround(skip * layout.lineSpacing)));
    };

    Line line{0, 0, 0, 0, 0};
    uint32_t lastRun = 0;
    auto finishLine = [&]() {
        // Trailing spaces take no room at the end of a line.
        while (line.segmentCount > 0) {
            Segment& s = segments_[line.firstSegment + line.segmentCount - 1];
            const LabelRun& run = runs[s.run];
            uint32_t e = s.end;
            while (e > s.begin && (run.text[e - 1] == ' ' || run.text[e - 1] == '\t')) --e;
            if (e == s.end) break;
            s.end = e;
            s.width = textWidth(run, s.begin, s.end);
            // A segment made only of spaces is removed and the one before it is trimmed in turn.
            // The current line's segments are the last in segments_, so pop_back() removes the
            // right one.
            if (s.begin == s.end) {
                --line.segmentCount;
                segments_.pop_back();
                continue;
            }
            break;
        }
        line.width = 0;
        for (uint32_t k = 0; k < line.segmentCount; ++k) {
            const Segment& s = segments_[line.firstSegment + k];
            line.width = std::max(line.width, s.x + s.width);
        }
        lineMetrics(line, lastRun);
        lines_.push_back(line);
        line = Line{static_cast<uint32_t>(segments_.size()), 0, 0, 0, 0};
    };

    int x = 0;
    for (size_t k = 0; k < atoms_.size(); ++k) {
        const Atom& a = atoms_[k];
        lastRun = a.run;
        if (a.newline) {
            finishLine();
            x = 0;
            continue;
        }
        // The first line keeps its leading spaces, since lines_ is still empty then.
        if (a.space && line.segmentCount == 0 && !lines_.empty() && x == 0)
            continue;  // no indent after a wrap
        // With wrapWidth 100 and x at 70, a word 30 wide still fits and one 31 wide moves down.
        // Spaces may run past the edge because finishLine() trims them, and a word wider than the
        // limit stays whole on a line of its own.
        if (!a.space && layout.wrapWidth > 0 && line.segmentCount > 0 && x + a.width > layout.wrapWidth) {
            finishLine();
            x = 0;
        }
        // Extend the last segment when it is the same run and directly continues it.
        if (line.segmentCount > 0) {
            Segment& s = segments_.back();
            if (s.run == a.run && s.end == a.begin) {
                s.end = a.end;
                // The joined text is measured again instead of adding widths, because kerning and
                // rounding can make the whole differ from the sum of its parts.
                s.width = textWidth(runs[a.run], s.begin, s.end);
                x = s.x + s.width;
                continue;
            }
        }
        segments_.push_back({a.run, a.begin, a.end, x, a.width});
        ++line.segmentCount;
        x += a.width;
    }
    // Closes the last line, which no break ends; empty text also gets one line this way, of width
    // 0.
    finishLine();

    for (const Line& l : lines_) {
        blockWidth_ = std::max(blockWidth_, l.width);
        blockHeight_ += l.height;
    }
    if (blockWidth_ == 0) blockHeight_ = 0;  // nothing visible
    return true;
}

bool LabelRenderer::measure(std::span<const LabelRun> runs, const LabelLayout& layout, int& width,
                            int& height) {
    bool ok = layOut(runs, layout);
    width = blockWidth_;
    height = blockHeight_;
    return ok;
}

bool LabelRenderer::render(std::string_view utf8, Color color, int pixelSize, const LabelLayout& layout,
                           PixelImage& out) {
    LabelRun run{utf8, color, pixelSize, false};
    return render(std::span<const LabelRun>(&run, 1), layout, out);
}

bool LabelRenderer::render(std::span<const LabelRun> runs, const LabelLayout& layout, PixelImage& out) {
    if (!layOut(runs, layout)) {
        out = PixelImage{};
        return false;
    }
    out.width = blockWidth_;
    out.height = blockHeight_;
    out.rgba.assign(static_cast<size_t>(blockWidth_) * static_cast<size_t>(blockHeight_), 0u);
    // An empty label is a success with a 0 × 0 picture, while a missing font returns false above.
    if (blockWidth_ == 0) return true;

    int y = 0;
    for (const Line& line : lines_) {
        float factor = layout.align == HAlign::Left ? 0.f : layout.align == HAlign::Center ? 0.5f : 1.f;
        int offset = static_cast<int>(std::lround((blockWidth_ - line.width) * factor));
        for (uint32_t k = 0; k < line.segmentCount; ++k) {
            const Segment& s = segments_[line.firstSegment + k];
            const LabelRun& run = runs[s.run];
            TTF_Font* font = fonts_.font(run.pixelSize, run.bold);
            if (!font || s.end <= s.begin) continue;
            scratch_.assign(run.text.substr(s.begin, s.end - s.begin));
            // Drawn in opaque white, so the surface's alpha is the bare coverage and the run's
            // colour and alpha are applied once, in the blend below.
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? glyphs
                                    : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // Glyph coverage is the alpha; the run's colour is painted "over" what is already there.
                int ox = offset + s.x, oy = y + line.ascent - TTF_FontAscent(font);
                uint8_t cr = toByte(run.color.r), cg = toByte(run.color.g), cb = toByte(run.color.b);
                float ca = std::clamp(run.color.a, 0.f, 1.f);
                SDL_LockSurface(argb);
                for (int gy = 0; gy < argb->h; ++gy) {
                    int dy = oy + gy;
                    if (dy < 0 || dy >= blockHeight_) continue;
                    // Rows are stepped by pitch, in bytes, as SDL may pad them beyond w * 4.
                    auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                  static_cast<size_t>(gy) * argb->pitch);
                    for (int gx = 0; gx < argb->w; ++gx) {
                        int dx = ox + gx;
                        // The surface can be larger than the measured block, so pixels outside it
                        // are dropped rather than written into a neighbouring row.
                        if (dx < 0 || dx >= blockWidth_) continue;
                        float sa = static_cast<float>(src[gx] >> 24) / 255.f * ca;
                        // Skipping zero coverage also keeps a above 0, which the division in mix
                        // relies on.
                        if (sa <= 0) continue;
                        uint32_t& d = out.rgba[static_cast<size_t>(dy) * blockWidth_ + dx];
                        float da = static_cast<float>(d >> 24) / 255.f;
                        float a = sa + da * (1 - sa);
                        auto mix = [&](uint8_t s8, uint32_t shift) {
                            float dv = static_cast<float>((d >> shift) & 0xff);
                            // Dividing by a keeps the colour straight rather than premultiplied.
                            // With sa and da both 0.5, a is 0.75, and 200 painted over 100 gives
                            // (100 + 25) / 0.75, about 167.
                            return static_cast<uint32_t>(std::lround((s8 * sa + dv * da * (1 - sa)) / a));
                        };
                        d = mix(cr, 0) | mix(cg, 8) << 8 | mix(cb, 16) << 16 |
                            static_cast<uint32_t>(std::lround(a * 255.f)) << 24;
                    }
                }
                SDL_UnlockSurface(argb);
                // argb may be the same surface as glyphs, so it is freed here only when it is a
                // converted copy; glyphs is freed below in either case.
                if (argb != glyphs) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(glyphs);
        }
        y += line.height;
    }
    return true;
}

}  // namespace eng
