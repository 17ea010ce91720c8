#pragma once

#include <windows.h>

class TBitmap;

// The ways a picture leaves the program on Windows, for the image control that shows it: the
// clipboard gets it as a PNG file (the registered format "PNG") and as a device-independent
// bitmap; Save As asks for a PNG file (the system's Save As dialog, which asks before replacing a
// file) and writes it to a new file beside the target that then takes its place. What leaves is
// always the whole picture, every pixel as it is, described by its text chunks.
namespace tw::win32 {

// Raises Exception when the clipboard cannot take the picture.
void CopyPicture(HWND owner, const TBitmap &picture);
// Raises Exception, naming the file and the reason, when the file cannot be written; nothing
// happens when the user gives up.
void SavePictureAs(HWND owner, const TBitmap &picture);

} // namespace tw::win32
