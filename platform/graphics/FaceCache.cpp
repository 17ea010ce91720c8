/*
 * Opens font files through FreeType and keeps each result, good or failed, for later lookups. A
 * face reads its metrics once, when it is made, and creates a size object for each em height on
 * demand. Callers get plain pointers to faces the cache owns; they stay valid when failures are
 * forgotten, since only empty entries are removed.
 */
#include "FaceCache.h"

#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>

namespace tw {

Face::Face(FtFacePtr face, std::string file, int index) : face_(std::move(face)), file_(std::move(file)), index_(index) {
    if (face_->units_per_EM > 0) unitsPerEm_ = face_->units_per_EM;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_OS2));
    // FreeType marks a missing table with version 0xFFFF. The header's descender is normally
    // negative, hence the sign change below. Without any metrics the em is split 4 to 1: 2048
    // units give 1638 and 410.
    if (os2 != nullptr && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        winAscent_ = os2->usWinAscent;
        winDescent_ = os2->usWinDescent;
    } else if (face_->ascender != 0 || face_->descender != 0) {
        winAscent_ = face_->ascender;
        winDescent_ = -face_->descender;
    } else {
        winAscent_ = unitsPerEm_ * 4 / 5;
        winDescent_ = unitsPerEm_ - winAscent_;
    }
}

std::string Face::Family() const { return face_->family_name != nullptr ? face_->family_name : ""; }

bool Face::ActivateSize(FT_F26Dot6 em) {
    if (em == activeEm_) return true;
    auto it = sizes_.find(em);
    if (it == sizes_.end()) {
        FT_Size size = nullptr;
        if (FT_New_Size(face_.get(), &size) != 0) return false;
        // At 72 dpi a point is a pixel, so 24 pixels are an em of 1536. After a failure the
        // earlier size may no longer be active, and -1 keeps the next call from assuming it is.
        if (FT_Activate_Size(size) != 0 || FT_Set_Char_Size(face_.get(), 0, em, 72, 72) != 0) {
            FT_Done_Size(size);
            activeEm_ = -1;
            return false;
        }
        sizes_.emplace(em, size);
        activeEm_ = em;
        return true;
    }
    if (FT_Activate_Size(it->second) != 0) return false;
    activeEm_ = em;
    return true;
}

FaceCache::FaceCache() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_.reset(library);
}

Face *FaceCache::Open(const std::string &file, int index) {
    auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    if (!library_) return nullptr;
    FT_Face opened = nullptr;
    // Counts attempts, failed ones included.
    ++openCount_;
    std::unique_ptr<Face> entry;
    if (FT_New_Face(library_.get(), file.c_str(), index, &opened) == 0) {
        FtFacePtr face(opened);
        if (FT_IS_SCALABLE(face)) entry = std::make_unique<Face>(std::move(face), file, index);
    }
    // A file that fails to open is remembered too, so that it is not tried again at every
    // character, until the failures are forgotten.
    Face *result = entry.get();
    // faces_ records a failure by file and index, this list by file alone, once.
    if (result == nullptr && std::find(failedFiles_.begin(), failedFiles_.end(), file) == failedFiles_.end())
        failedFiles_.push_back(file);
    faces_.emplace(std::move(key), std::move(entry));
    return result;
}

bool FaceCache::ForgetFailures() {
    if (failedFiles_.empty()) return false;
    std::erase_if(faces_, [](const auto &entry) { return entry.second == nullptr; });
    failedFiles_.clear();
    return true;
}

} // namespace tw
