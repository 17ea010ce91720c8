/*
 * Hands a picture to the rest of the system, either through the clipboard or as a PNG file the
 * user names. Copying offers the picture both as PNG and as an uncompressed bitmap; saving
 * proposes a file name made from the picture's note. Failures are thrown as exceptions with
 * translated texts.
 */
#include "PictureTransfer.h"

#include "graphics/PictureFile.h"
#include "graphics/PlatformContext.h"
#include "graphics/TBitmap.h"
#include "runtime/Exception.h"
#include "runtime/Files.h"
#include "runtime/Translation.h"

#include "WideText.h"

#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

namespace tw::win32 {

namespace {

// Memory the clipboard takes over once it is given to it.
HGLOBAL Global(const void *data, std::size_t size) {
    // SetClipboardData requires movable memory. The system owns the block once that call succeeds;
    // until then the caller must free it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return nullptr;
    void *target = GlobalLock(memory);
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

std::vector<unsigned char> PackedBitmap(const TBitmap &picture) {
    const int width = picture.GetWidth(), height = picture.GetHeight();
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    std::vector<unsigned char> packed(sizeof header + header.biSizeImage);
    std::memcpy(packed.data(), &header, sizeof header);
    const std::uint32_t *bits = picture.Bits();
    // A positive biHeight means the bottom row comes first, so the rows are turned over: with a
    // height of 3, row 0 lands in place 2. Rows of 32-bit pixels need no padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(packed.data() + sizeof header + std::size_t(height - 1 - y) * std::size_t(width) * 4,
                    bits + std::size_t(y) * std::size_t(width), std::size_t(width) * 4);
    return packed;
}

std::wstring PictureFileName(const TBitmap &picture) {
    const TPictureNote &note = picture.Note();
    if (!note.HasText || note.Text.empty()) return FromUtf8(Platform().ProgramName()) + L".png";
    std::wstring name = Widen(note.Text);
    for (wchar_t &c : name)
        if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) c = L'_';
    if (name.size() > 100) name.resize(100);
    // The division drops the remainder: the text "a/b" with an escapement of 455 gives
    // "a_b-45.png". The cut to 100 units comes earlier, so the angle and the extension stay whole.
    const int degrees = note.Escapement / 10;
    return name + L"-" + std::to_wstring(degrees) + L".png";
}

void CopyPicture(HWND owner, const TBitmap &picture) {
    // Both forms are built before the clipboard is opened, so an exception while building them
    // leaves its contents alone. Nothing between opening and closing should throw, or the
    // clipboard would stay open.
    const std::vector<unsigned char> png = EncodePicture(picture).Value();
    const std::vector<unsigned char> dib = PackedBitmap(picture);
    if (!OpenClipboard(owner)) throw Exception(AnsiTr("The picture could not be copied: the clipboard is in use."));
    EmptyClipboard();
    bool placed = false;
    if (HGLOBAL memory = Global(png.data(), png.size())) {
        if (SetClipboardData(RegisterClipboardFormatW(L"PNG"), memory) != nullptr) placed = true;
        else GlobalFree(memory);
    }
    if (HGLOBAL memory = Global(dib.data(), dib.size())) {
        if (SetClipboardData(CF_DIB, memory) != nullptr) placed = true;
        else GlobalFree(memory);
    }
    CloseClipboard();
    if (!placed) throw Exception(AnsiTr("The picture could not be copied: the clipboard took nothing."));
}

void SavePictureAs(HWND owner, const TBitmap &picture) {
    std::wstring file = PictureFileName(picture);
    // The dialog reads the proposed name from this buffer and writes the chosen path back into it;
    // the added NULs end the name.
    file.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The filter is pairs of a name and a pattern, each ended by a NUL, and one more NUL at the end.
    std::wstring filter = FromUtf8(Tr("PNG image (*.png)"));
    filter.append(1, L'\0').append(L"*.png").append(2, L'\0');
    const std::wstring title = FromUtf8(Tr("Save Picture As"));
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"png";
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) {
        // A cancelled dialog also returns false, but with an error code of zero, and is no
        // failure.
        if (CommDlgExtendedError() != 0) throw Exception(AnsiTr("The Save As dialog could not be opened."));
        return;
    }
    // Cuts the buffer back to the path; otherwise the NULs after it would be converted too.
    file.resize(wcslen(file.c_str()));
    const Status written = WriteFileAtomically(ToUtf8(file), EncodePicture(picture).Value());
    if (!written)
        throw Exception(FormatText(AnsiTr("The picture could not be saved as \"%1\": %2."), {Narrow(file), written.Message()}));
}

} // namespace tw::win32
