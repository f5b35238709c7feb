/*
 * Builds a priority-ordered list of font files through fontconfig for drawing text. The requested
 * face comes first if it is installed, then kStandInFace, then scalable fonts in fontconfig's
 * order for Japanese, then scalable fonts in its order with no language. A face already listed is
 * not added again. ResolveFontChain starts fontconfig and records that it did, and
 * ReleaseFontConfig shuts it down only after such a start.
 */
#include "kit/sdl/font_chain.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kit {
namespace {

// Fields fontconfig does not supply keep FontFile's defaults; all family names are kept in the
// pattern's order, and japanese is true only when the language set matches ja exactly.
FontFile Describe(FcPattern* font) {
    FontFile file;
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &value) == FcResultMatch) {
        file.path = reinterpret_cast<const char*>(value);
    }
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        file.families.emplace_back(reinterpret_cast<const char*>(value));
    }
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
        file.index = index;
    }
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch) {
        file.japanese =
            FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    }
    return file;
}

// True when one of the font's family names is exactly `family`.
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (family == reinterpret_cast<const char*>(value)) {
            return true;
        }
    }
    return false;
}

// A face is identified by path and index together, since one collection file holds several faces;
// entries without a path are dropped, and a repeat keeps the earlier, higher-priority place.
void Add(std::vector<FontFile>& chain, FontFile file) {
    if (file.path.empty()) {
        return;
    }
    const bool known = std::any_of(chain.begin(), chain.end(), [&](const FontFile& f) {
        return f.path == file.path && f.index == file.index;
    });
    if (!known) {
        chain.push_back(std::move(file));
    }
}

// The installed face named `family`, if there is one.
void AddFamily(FcConfig* config, std::vector<FontFile>& chain, const std::string& family,
               bool requested) {
    if (family.empty()) {
        return;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The configuration and default substitutions complete the pattern, as fontconfig requires
    // before matching.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        // fontconfig always answers with some font; only the face itself counts.
        if (HasFamily(match, family)) {
            FontFile file = Describe(match);
            file.requested = requested;
            Add(chain, std::move(file));
        }
        // Both the match and the pattern are created here and destroyed on every path.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
}

// Every font for `lang`, best first (with no language: every font).
void AddSorted(FcConfig* config, std::vector<FontFile>& chain, const char* lang) {
    FcPattern* pattern = FcPatternCreate();
    if (lang != nullptr) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // With trimming on, fonts that add no character coverage beyond those before them are left
    // out; the set is freed below.
    FcFontSet* fonts = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont; ++i) {
            // Render preparation merges the request into the font's pattern so Describe reads a
            // complete description; that copy is destroyed after each use.
            FcPattern* font = FcFontRenderPrepare(config, pattern, fonts->fonts[i]);
            if (font != nullptr) {
                FontFile file = Describe(font);
                // Bitmap-only and Type 1 fonts do not draw scalable glyphs.
                if (file.path.ends_with(".ttf") || file.path.ends_with(".otf") ||
                    file.path.ends_with(".ttc") || file.path.ends_with(".otc")) {
                    Add(chain, std::move(file));
                }
                FcPatternDestroy(font);
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
}

}  // namespace

namespace {
// Set once FcInit succeeds, so ReleaseFontConfig calls FcFini only after a start, and once per
// start.
bool fontConfigStarted = false;
}  // namespace

std::vector<FontFile> ResolveFontChain(const std::string& requestedFace) {
    std::vector<FontFile> chain;
    // When fontconfig cannot start, the chain is empty.
    if (FcInit() == FcFalse) {
        return chain;
    }
    fontConfigStarted = true;
    FcConfig* config = FcConfigGetCurrent();
    // The order of these calls is the priority, and Add keeps a duplicate's first place, so a
    // requested face stays first even when the sorted lists find it again.
    AddFamily(config, chain, requestedFace, true);
    AddFamily(config, chain, kStandInFace, false);
    AddSorted(config, chain, "ja");
    AddSorted(config, chain, nullptr);
    return chain;
}

void ReleaseFontConfig() {
    if (fontConfigStarted) {
        FcFini();
        fontConfigStarted = false;
    }
}

}  // namespace kit
