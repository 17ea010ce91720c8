/*
 * Words the error for a record that no face can draw; a TrueType-only record naming Foo ends in
 * "neither Foo nor any other TrueType font is installed".
 */
#include "TextRenderer.h"

#include <cstring>

namespace tw {

std::string NoFaceMessage(const LOGFONTA &record) {
    const bool trueTypeOnly = record.lfOutPrecision == OUT_TT_ONLY_PRECIS;
    const std::string kind = trueTypeOnly ? "TrueType " : "";
    const std::string face(record.lfFaceName, strnlen(record.lfFaceName, LF_FACESIZE));
    return "No " + kind + "font can draw the text: " +
           (face.empty() ? "no " + kind + "font is installed" : "neither " + face + " nor any other " + kind + "font is installed");
}

} // namespace tw
