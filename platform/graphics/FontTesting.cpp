/*
 * Forwards test hooks to the shared matcher, glyph cache and face cache, so a test acts on
 * process-wide state and its effects last beyond the call.
 */
#include "FontTesting.h"

#include "FaceCache.h"
#include "FontMatcher.h"
#include "GlyphCache.h"

void SetFontMatchFaultForTesting(bool fail) { tw::FontMatcher::Instance().SetFault(fail); }

void ClearGlyphCacheForTesting() { tw::GlyphCache::Instance().Clear(); }

std::size_t FontFileOpenCountForTesting() { return tw::FaceCache::Instance().OpenCount(); }

std::string MatchedFamilyForTesting(const LOGFONTA &record) {
    tw::Face *face = tw::FontMatcher::Instance().MatchPrimary(record);
    return face == nullptr ? std::string() : face->Family();
}
