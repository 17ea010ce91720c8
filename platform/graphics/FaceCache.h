#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw {

// Owners of FreeType objects, each releasing its object with FreeType's own call.
struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtLibraryPtr = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

// One opened font file (or one face of a collection), shared by every realised font that uses
// it, whatever its size or angle. Sizes live in FreeType size objects of their own, one per em
// size, so realised fonts of different heights never fight over the face's active size.
class Face {
public:
    Face(FtFacePtr face, std::string file, int index);
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    FT_Face Handle() const { return face_.get(); }
    const std::string &File() const { return file_; }
    int Index() const { return index_; }
    std::string Family() const;
    bool HasChar(char32_t c) const { return FT_Get_Char_Index(face_.get(), c) != 0; }

    // Font units per em and the Windows ascent and descent (OS/2 usWinAscent and usWinDescent;
    // the horizontal header's where the face has no OS/2 table), in font units.
    int UnitsPerEm() const { return unitsPerEm_; }
    int WinAscent() const { return winAscent_; }
    int WinDescent() const { return winDescent_; }

    // Makes the face's size at this em height (26.6 pixels) the active one; false if FreeType
    // cannot scale the face to it.
    bool ActivateSize(FT_F26Dot6 em);

private:
    FtFacePtr face_;
    std::string file_;
    int index_;
    int unitsPerEm_ = 1000;
    int winAscent_ = 800;
    int winDescent_ = 200;
    // The face's size objects by em height; FreeType frees them with the face.
    std::map<FT_F26Dot6, FT_Size> sizes_;
    FT_F26Dot6 activeEm_ = -1;
};

// The platform's FreeType library and every face it has opened, each font file opened once for
// the life of the platform.
class FaceCache {
public:
    FaceCache();
    FaceCache(const FaceCache &) = delete;
    FaceCache &operator=(const FaceCache &) = delete;

    FT_Library Library() const { return library_.get(); }
    // The face of that file and index, opened on first use; null if FreeType cannot open it. A
    // file that failed is not asked again until ForgetFailures: a failure may pass (a shortage of
    // memory, a package being upgraded), so each press forgets the failures of the one before.
    Face *Open(const std::string &file, int index);
    // The files that failed to open since the failures were last forgotten.
    const std::vector<std::string> &FailedFiles() const { return failedFiles_; }
    // Forgets every failure, so that those files are tried again; true if there was any.
    bool ForgetFailures();
    // How many times a font file has been opened: stays put once every face in use is open.
    std::size_t OpenCount() const { return openCount_; }

private:
    // Declared first, so that it goes last: every face belongs to it.
    FtLibraryPtr library_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_; // null: failed
    std::vector<std::string> failedFiles_;
    std::size_t openCount_ = 0;
};

} // namespace tw
