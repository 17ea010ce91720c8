#include "ProcessName.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <cerrno>
#include <climits>
#include <unistd.h>
#endif

namespace tw {

#ifdef _WIN32
std::string ProcessName() {
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    std::wstring name(path.data(), length);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
    if (name.size() > 4 && CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".exe", 4, TRUE) == CSTR_EQUAL)
        name.resize(name.size() - 4);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name.data(), int(name.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, name.data(), int(name.size()), text.data(), bytes, nullptr, nullptr);
    return text;
}
#else
std::string ProcessName() {
    std::string name;
#ifdef __GLIBC__
    name = program_invocation_short_name;
#endif
    if (name.empty()) {
        char path[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
        if (length > 0) {
            name.assign(path, std::size_t(length));
            name.erase(0, name.rfind('/') + 1);
        }
    }
    return name;
}
#endif

} // namespace tw
