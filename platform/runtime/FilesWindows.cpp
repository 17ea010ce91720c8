// Files on Windows: the path is UTF-8, the new file is made beside the old one and moved over it,
// written through to the disk, so that a failure halfway leaves the old file as it was.
#include "Files.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>
#include <cwchar>

namespace tw {

namespace {

// The API is called twice, first with no buffer to learn the length and then to fill it. The byte
// count is passed explicitly, so no terminating zero is counted or stored. Its parameter is an
// int, hence the INT_MAX check; text that is empty or too long gives an empty string.
std::wstring WideOfUtf8(const std::string &text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(count > 0 ? count : 0), L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), count);
    return wide;
}

std::string Utf8Of(const std::wstring &text) {
    if (text.empty()) return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(count > 0 ? count : 0), '\0');
    if (count > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), count, nullptr, nullptr);
    return out;
}

// The system's words for the error, as the particulars of FileNotWritten.
Status Reason(DWORD error) {
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast of a pointer to a pointer; LocalFree must release it. IGNORE_INSERTS leaves %1 and
    // the like alone, as no arguments are passed.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message(text, text + length);
    if (text != nullptr) LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Status::Failed(Fault::FileNotWritten, message.empty() ? "Windows error " + std::to_string(error) : Utf8Of(message));
}

} // namespace

// MOVEFILE_WRITE_THROUGH makes the move itself last; there is no folder to flush afterwards.
Status SyncFolder(const std::string &) { return {}; }

Status WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes, std::string *syncLater) {
    // Cleared before any return, so the caller never finds a stale folder name; the move below is
    // already written through.
    if (syncLater != nullptr) syncLater->clear();
    if (path.empty()) return Reason(ERROR_PATH_NOT_FOUND);
    const std::wstring target = WideOfUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Invalid attributes usually mean that the file does not exist yet; any other trouble with the
    // path shows up when the new file is created.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Reason(ERROR_DIRECTORY);
        // A file that may not be written keeps that protection.
        if (attributes & FILE_ATTRIBUTE_READONLY) return Reason(ERROR_ACCESS_DENIED);
    }
    const std::size_t slash = target.find_last_of(L"\\/");

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Process id and tick count make it unlikely that two programs writing in one folder start
    // from the same name; each attempt then steps to another.
    unsigned seed = unsigned(GetCurrentProcessId()) * 2654435761u ^ unsigned(GetTickCount());
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        wchar_t hidden[32];
        swprintf(hidden, 32, L"\\.tiltwriter-%08x.tmp", seed);
        // The new file goes into the target's own folder, or the current one for a bare name, so
        // that the move stays a rename on one volume.
        temporary = (slash == std::wstring::npos ? std::wstring(L".") : target.substr(0, slash)) + hidden;
        // CREATE_NEW fails on an existing name instead of overwriting it, and only that failure is
        // worth another attempt.
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return Reason(GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE) return Reason(ERROR_FILE_EXISTS);

    DWORD error = 0;
    const unsigned char *data = bytes.data();
    std::size_t left = bytes.size();
    while (error == 0 && left > 0) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so larger data goes in pieces of at most 1 GiB: 2.5 GiB
        // takes writes of 1, 1 and 0.5.
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : DWORD(left);
        if (!WriteFile(file, data, chunk, &written, nullptr)) error = GetLastError();
        data += written;
        left -= written;
    }
    // The contents must reach the disk before the move, or a crash could leave the target's name
    // on incomplete data.
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    // The handle shares nothing, so the move would fail while it is open.
    CloseHandle(file);
    if (error == 0) {
        // Otherwise the finished file would stay hidden under its final name.
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
    }
    if (error != 0) {
        // `error` was saved earlier, so this call cannot replace the reason reported.
        DeleteFileW(temporary.c_str());
        return Reason(error);
    }
    return {};
}

} // namespace tw
