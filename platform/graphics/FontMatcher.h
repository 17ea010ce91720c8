#pragma once

#include "../win32/WinGdi.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tw {

class Face;

// Finds faces for a logical font record through fontconfig: the face the record names, a
// substitute for a name the machine lacks, and per character a face that has the character when
// the chosen one does not. Only scalable faces are considered, and only TrueType faces when the
// record's output precision is OUT_TT_ONLY_PRECIS. Results are kept for the life of the process.
class FontMatcher {
public:
    static FontMatcher &Instance();
    ~FontMatcher();
    FontMatcher(const FontMatcher &) = delete;
    FontMatcher &operator=(const FontMatcher &) = delete;

    // The face the record asks for, or null when no acceptable face exists (or the fault seam is
    // set).
    Face *MatchPrimary(const LOGFONTA &record);
    // Another acceptable face, as close to the primary one as fontconfig ranks it, that has the
    // character; null when none has it.
    Face *MatchFallback(const LOGFONTA &record, char32_t c);

    // Test seam: while set, no face matches any record.
    void SetFault(bool fail) { fault_ = fail; }
    bool Faulted() const { return fault_; }

private:
    FontMatcher();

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
        void *charset; // FcCharSet*, referenced
    };

    static Request RequestFor(const LOGFONTA &record);
    Face *FindPrimary(const Request &request);
    Face *MatchFamily(const Request &request, const std::string &family);
    const std::vector<Candidate> &CandidatesFor(const Request &request);

    void *config_ = nullptr; // FcConfig*
    bool fault_ = false;
    std::map<Request, Face *> primaries_;
    std::map<Request, std::vector<Candidate>> candidates_;
    std::map<std::pair<Request, char32_t>, Face *> fallbacks_;
};

} // namespace tw
