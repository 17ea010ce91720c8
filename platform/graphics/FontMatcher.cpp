/*
 * Turns a logical font record into a Request (family in UTF-8, format limit, weight, slant) and
 * finds faces for it through fontconfig. The primary match tries the named family, then the Kai
 * substitutes, then the ranked candidate list; the fallback match walks that same list for one
 * character. Primary, candidate and fallback results sit in separate maps keyed by the Request, so
 * records that differ in other fields, such as height, share them. Faces are opened through the
 * face cache, and the maps hold plain pointers to them.
 */
#include "FontMatcher.h"

#include "../runtime/Unicode.h"

#include "../win32/CodePage.h"
#include "FaceCache.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// The face the program asks for, in code page 950, and the Kai-style TrueType faces that stand
// in for it where the machine has no face of that name, best first.
const char *const KaiName = "\xE6\xA8\x99\xE6\xA5\xB7\xE9\xAB\x94"; // 標楷體 in UTF-8
const char *const KaiSubstitutes[] = {
    "AR PL UKai TW", "AR PL KaitiM Big5", "AR PL UKai HK", "AR PL UKai TW MBE", "AR PL UKai CN",
};


// A property missing from the pattern counts as a refusal, so a font has to state that it is an
// outline and scalable, and its format too when TrueType is demanded.
bool AcceptableFormat(FcPattern *font, bool trueTypeOnly) {
    FcBool outline = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
    if (!trueTypeOnly) return true;
    FcChar8 *format = nullptr;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           std::strcmp(reinterpret_cast<const char *>(format), "TrueType") == 0;
}

// A font may carry several family names, for instance one per language, so the loop tries them
// until fontconfig reports no value at that index.
bool HasFamily(FcPattern *font, const std::string &family) {
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8 *>(family.c_str())) == 0) return true;
    return false;
}

// The path belongs to the pattern, hence the copy into a string that outlives it. A pattern
// without an index leaves 0, the first face in the file.
bool FileAndIndex(FcPattern *font, std::string &file, int &index) {
    FcChar8 *path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return false;
    file = reinterpret_cast<const char *>(path);
    index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return true;
}

// Whether the configuration has any face of exactly that family: far cheaper than ranking every
// face against a name that no face has (the Kai name, on most machines).
bool HasAnyFaceOf(FcConfig *config, const std::string &family) {
    const FcPatternPtr pattern(FcPatternCreate());
    // Failures here answer true: the caller then does the full ranking rather than wrongly ruling
    // the family out.
    if (!pattern) return true;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, static_cast<char *>(nullptr));
    if (objects == nullptr) return true;
    const FcFontSetPtr listed(FcFontList(config, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    return !listed || listed->nfont > 0;
}

} // namespace

FontConfiguration AdoptFontConfiguration(FcConfig *config) {
    if (config == nullptr) return nullptr;
    return FontConfiguration(config, [](FcConfig *c) { FcConfigDestroy(c); });
}

FontConfiguration ProcessFontConfiguration() {
    FcConfig *config = FcConfigGetCurrent();
    // The added reference is the one the deleter later gives back, so the process's own hold on
    // its current configuration is untouched.
    return config == nullptr ? nullptr : AdoptFontConfiguration(FcConfigReference(config));
}

FontConfiguration OwnFontConfiguration() { return AdoptFontConfiguration(FcInitLoadConfigAndFonts()); }

FontMatcher::FontMatcher(FontConfiguration config, FaceCache &faces) : config_(std::move(config)), faces_(faces) {}

FontMatcher::~FontMatcher() = default;

FontMatcher::Request FontMatcher::RequestFor(const LOGFONTA &record) {
    Request request;
    // A name may fill the whole array without a terminator, so the length is bounded by
    // LF_FACESIZE.
    const std::size_t length = strnlen(record.lfFaceName, LF_FACESIZE);
    for (char32_t c : AnsiToCodePoints(std::string_view(record.lfFaceName, length), CP_ACP))
        if (c != 0) AppendUtf8(request.family, c);
    request.trueTypeOnly = record.lfOutPrecision == OUT_TT_ONLY_PRECIS;
    // Weight 0 means the caller does not care and becomes regular. Others are converted from the 1
    // to 1000 scale: 700 becomes fontconfig's bold, 200, and 1200 is first cut to 1000.
    if (record.lfWeight <= 0) request.weight = FC_WEIGHT_REGULAR;
    else request.weight = FcWeightFromOpenType(std::min<int>(record.lfWeight, 1000));
    request.slant = record.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    return request;
}

Face *FontMatcher::MatchPrimary(const LOGFONTA &record) {
    if (config_ == nullptr) return nullptr;
    const Request request = RequestFor(record);
    auto it = primaries_.find(request);
    // A null result is stored as well, so a request without a face is not searched again until the
    // map is cleared.
    if (it == primaries_.end()) it = primaries_.emplace(request, FindPrimary(request)).first;
    return it->second;
}

Face *FontMatcher::FindPrimary(const Request &request) {
    if (!request.family.empty())
        if (Face *face = MatchFamily(request, request.family)) return face;
    // The substitutes are tried in order and one at a time, so the first that yields a face wins
    // even if a later one fits the weight or slant better.
    if (request.family == KaiName)
        for (const char *substitute : KaiSubstitutes)
            if (Face *face = MatchFamily(request, substitute)) return face;
    // No face of that name: the first acceptable face in fontconfig's ranking for the request.
    for (const Candidate &candidate : CandidatesFor(request))
        if (Face *face = faces_.Open(candidate.file, candidate.index)) return face;
    return nullptr;
}

// The best face of exactly that family in the acceptable formats, or null.
Face *FontMatcher::MatchFamily(const Request &request, const std::string &family) {
    FcConfig *config = config_.get();
    if (!HasAnyFaceOf(config, family)) return nullptr;
    const FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.slant);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions, the configuration's rules first and the defaults
    // second, before a pattern is matched or sorted.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // The best face for the request comes first in fontconfig's ranking: where it is of the
    // family and in an acceptable format, it is the answer, without ranking every face.
    if (const FcPatternPtr best(FcFontMatch(config, pattern.get(), &result)); best) {
        std::string file;
        int index = 0;
        // FcFontMatch returns the nearest font even when its family is a different one, so the
        // name has to be checked again.
        if (HasFamily(best.get(), family) && AcceptableFormat(best.get(), request.trueTypeOnly) &&
            FileAndIndex(best.get(), file, index))
            if (Face *found = faces_.Open(file, index)) return found;
    }
    // Reached when the best font was refused or would not open; a later one of the family may
    // still do. FcFalse keeps fonts that add no new characters, which trimming would drop.
    const FcFontSetPtr set(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!set) return nullptr;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        if (!HasFamily(font, family) || !AcceptableFormat(font, request.trueTypeOnly)) continue;
        std::string file;
        int index = 0;
        if (FileAndIndex(font, file, index))
            if (Face *found = faces_.Open(file, index)) return found;
    }
    return nullptr;
}

// The returned reference stays valid while other requests are added, since std::map does not move
// its elements and nothing here erases from this map.
const std::vector<FontMatcher::Candidate> &FontMatcher::CandidatesFor(const Request &request) {
    auto it = candidates_.find(request);
    if (it != candidates_.end()) return it->second;
    std::vector<Candidate> list;
    FcConfig *config = config_.get();
    const FcPatternPtr pattern(FcPatternCreate());
    if (pattern) {
        if (!request.family.empty())
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(request.family.c_str()));
        // Added after the requested name, so they rank behind it and in their own order.
        if (request.family == KaiName)
            for (const char *substitute : KaiSubstitutes)
                FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(substitute));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.weight);
        FcPatternAddInteger(pattern.get(), FC_SLANT, request.slant);
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        const FcFontSetPtr set(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern *font = set->fonts[i];
            if (!AcceptableFormat(font, request.trueTypeOnly)) continue;
            Candidate candidate;
            FcCharSet *charset = nullptr;
            // A font without a file or a character set is left out, because the fallback search
            // needs both.
            if (!FileAndIndex(font, candidate.file, candidate.index) ||
                FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            // FcCharSetCopy takes a reference of its own, which keeps the character set alive
            // after the font set is destroyed at the end of this block.
            candidate.charset.reset(FcCharSetCopy(charset));
            list.push_back(std::move(candidate));
        }
    }
    return candidates_.emplace(request, std::move(list)).first->second;
}

bool FontMatcher::ForgetFailures() {
    if (!faces_.ForgetFailures()) return false;
    // Any match made while a file failed may have settled for another face.
    primaries_.clear();
    // The candidate lists stay: they come from fontconfig's data alone and do not depend on which
    // files opened.
    fallbacks_.clear();
    return true;
}

bool FontMatcher::AsksForKai(const LOGFONTA &record) { return RequestFor(record).family == KaiName; }

// Results are kept per request and character. The candidate's character set is tested first, so
// files that do not list the character are never opened for it.
Face *FontMatcher::MatchFallback(const LOGFONTA &record, char32_t c) {
    if (config_ == nullptr) return nullptr;
    const Request request = RequestFor(record);
    auto key = std::make_pair(request, c);
    auto it = fallbacks_.find(key);
    if (it != fallbacks_.end()) return it->second;
    Face *found = nullptr;
    for (const Candidate &candidate : CandidatesFor(request)) {
        if (!FcCharSetHasChar(candidate.charset.get(), c)) continue;
        Face *face = faces_.Open(candidate.file, candidate.index);
        // The opened face must confirm the character too; if it does not, the search moves on to
        // the next candidate.
        if (face != nullptr && face->HasChar(c)) {
            found = face;
            break;
        }
    }
    // Null is kept too, so a character that no candidate has costs one walk through the list, not
    // one per draw.
    fallbacks_.emplace(std::move(key), found);
    return found;
}

} // namespace tw
