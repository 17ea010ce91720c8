#pragma once

#include "RenderOptions.h"
#include "graphics/TBitmap.h"

#include <map>
#include <string>
#include <vector>

namespace tw {

// A picture drawn: its PNG file, and the family of the face that drew it.
struct DrawnPicture {
    std::vector<unsigned char> Png;
    std::string Face;
    bool FaceIsSubstitute = false; // a font family was asked for and the machine has no face of it
};

// Draws pictures on a surface of its own, one after another, with the drawing state of the
// platform current on its thread: a worker of a batch makes one after its platform.
class PictureDrawer {
public:
    // What one press of Rotate does to the window's surface, step for step, with the request's
    // font and size, at its scale; then the picture as a PNG file whose text chunks give the
    // colours as the request wrote them, and the face and size when the request chose them.
    // Raises Exception when the picture cannot be drawn.
    DrawnPicture Draw(const PictureRequest &request);

private:
#ifndef _WIN32
    bool HasFamily(const std::string &family, const std::string &file, int index);
#endif

    TBitmap surface_;
    std::map<std::string, bool> substituted_;
};

} // namespace tw
