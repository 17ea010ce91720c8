#pragma once

#include "PlatformContext.h"
#include "../win32/WinGdi.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tw {

class Face;
class FaceCache;

// Owners of fontconfig objects, each releasing its object with fontconfig's own call.
struct FcPatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
struct FcFontSetDeleter {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
struct FcCharSetDeleter {
    void operator()(FcCharSet *charset) const { FcCharSetDestroy(charset); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;
using FcCharSetPtr = std::unique_ptr<FcCharSet, FcCharSetDeleter>;

// Takes over one reference to `config` (null gives null).
FontConfiguration AdoptFontConfiguration(FcConfig *config);
// The process's current configuration, the one the toolkit reads too, loaded if nobody has yet;
// null if fontconfig cannot load one. Whoever made it (the toolkit) releases it at the end; a
// program without a toolkit takes OwnFontConfiguration instead.
FontConfiguration ProcessFontConfiguration();
// A configuration of its own, loaded from the system's fontconfig files and released with the
// last copy; null if fontconfig cannot load one.
FontConfiguration OwnFontConfiguration();

// Finds faces for a logical font record through fontconfig: the face the record names, a
// substitute for a name the machine lacks, and per character a face that has the character when
// the chosen one does not. Only scalable faces are considered, and only TrueType faces when the
// record's output precision is OUT_TT_ONLY_PRECIS. Results are kept for the matcher's life; the
// faces come from `faces`, which outlives it. A null configuration matches nothing.
class FontMatcher {
public:
    FontMatcher(FontConfiguration config, FaceCache &faces);
    ~FontMatcher();
    FontMatcher(const FontMatcher &) = delete;
    FontMatcher &operator=(const FontMatcher &) = delete;

    // The face the record asks for, or null when no acceptable face exists.
    Face *MatchPrimary(const LOGFONTA &record);
    // Another acceptable face, as close to the primary one as fontconfig ranks it, that has the
    // character; null when none has it.
    Face *MatchFallback(const LOGFONTA &record, char32_t c);

    // When a font file failed to open since the last call, forgets it and every match made so
    // far, since any of them may have settled for another face, so that the next matches try
    // again; true then.
    bool ForgetFailures();
    // Whether the record asks for the Kai face 標楷體 (which Kai-style faces stand in for).
    static bool AsksForKai(const LOGFONTA &record);

private:
    struct Request {
        std::string family; // UTF-8
        bool trueTypeOnly;
        int weight;         // fontconfig weight
        int slant;          // fontconfig slant
        auto Tie() const { return std::tie(family, trueTypeOnly, weight, slant); }
        bool operator<(const Request &o) const { return Tie() < o.Tie(); }
    };
    struct Candidate {
        std::string file;
        int index;
        FcCharSetPtr charset;
    };

    static Request RequestFor(const LOGFONTA &record);
    Face *FindPrimary(const Request &request);
    Face *MatchFamily(const Request &request, const std::string &family);
    const std::vector<Candidate> &CandidatesFor(const Request &request);

    FontConfiguration config_;
    FaceCache &faces_;
    std::map<Request, Face *> primaries_;
    std::map<Request, std::vector<Candidate>> candidates_;
    std::map<std::pair<Request, char32_t>, Face *> fallbacks_;
};

} // namespace tw
