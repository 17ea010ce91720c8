// Writes what a message box on the screen says, for the tests under Wine, as an accessibility or
// automation tool reads it:
//     windows_message_box_text.exe TITLE
// The text of the visible message box with that caption, in UTF-8, on standard output; status 1
// when there is none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    const wchar_t *Title;
    HWND Found = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM data) {
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t kind[16], title[256];
    if (!IsWindowVisible(window) || GetClassNameW(window, kind, 16) == 0 || std::wstring(kind) != L"#32770") return TRUE;
    GetWindowTextW(window, title, 256);
    if (std::wstring(title) != search->Title) return TRUE;
    search->Found = window;
    return FALSE;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) return 2;
    Search search{argv[1]};
    EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    // The message box's text is the static control with the id 0xFFFF.
    HWND text = search.Found != nullptr ? GetDlgItem(search.Found, 0xFFFF) : nullptr;
    if (text == nullptr) return 1;
    std::wstring wide(std::size_t(GetWindowTextLengthW(text)) + 1, L'\0');
    wide.resize(std::size_t(GetWindowTextW(text, wide.data(), int(wide.size()))));
    std::string utf8(std::size_t(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), int(utf8.size()), nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
