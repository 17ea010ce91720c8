#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

// The name a saved or dragged picture goes under: its string and angle, "旋轉字串-45.png", with
// every character a file name cannot hold replaced by "_", and the program's name
// (PlatformSettings::ProgramName) for a picture without text.
std::wstring PictureFileName(const TBitmap &picture);
// The picture as a packed device-independent bitmap (CF_DIB): its header, then its rows bottom
// to top, 32 bits a pixel.
std::vector<unsigned char> PackedBitmap(const TBitmap &picture);

} // namespace tw::win32
