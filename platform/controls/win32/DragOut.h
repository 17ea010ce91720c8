#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TBitmap;

// Dragging the picture out of the window that shows it to another program, with OLE's drag and
// drop: a press of the left button and a move beyond the system's drag rectangle start it. The
// drop gets the picture as a file (CF_HDROP: a PNG file, named as Save names it, in a folder of
// the program's own under the user's temporary folder, kept until the window goes, since the
// target may read it after the drop), as the registered format "PNG" and as a device-independent
// bitmap (CF_DIB), for a copy (DROPEFFECT_COPY). Escape, or the right button, gives the drag up.
// OLE must be initialised on the window's thread (OleInitialize); without it nothing is dragged.
namespace tw::win32 {

class PictureDrag {
public:
    // window shows the picture; picture gives it, or null while there is none, and then a press
    // and a move do what they would do without a drag.
    PictureDrag(HWND window, std::function<const TBitmap *()> picture);
    // Removes the folder of the dragged files, with everything in it.
    ~PictureDrag();
    PictureDrag(const PictureDrag &) = delete;
    PictureDrag &operator=(const PictureDrag &) = delete;

    // Drags the picture now, in the system's drag loop, until it is dropped or given up; the
    // effect the target chose (DROPEFFECT_COPY), or DROPEFFECT_NONE.
    DWORD Drag(const TBitmap &picture);

    // The folder the dragged files are written to; empty before the first drag made it.
    const std::wstring &Folder() const { return folder_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    bool Mouse(UINT message, WPARAM wParam, LPARAM lParam);
    // The PNG as a file of its own for this drag; empty when it cannot be written.
    std::wstring WriteDragFile(const std::vector<unsigned char> &png, const std::wstring &name);

    HWND window_;
    std::function<const TBitmap *()> picture_;
    bool pressed_ = false;
    POINT pressedAt_{0, 0};
    std::wstring folder_;
    unsigned drags_ = 0;
};

} // namespace tw::win32
