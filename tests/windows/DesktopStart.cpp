// Starts a program as the Windows desktop starts it, for the tests under Wine:
//     windows_desktop_start.exe PROGRAM.exe [ARGUMENTS...]
// Wine hands a program the whole Linux environment, the POSIX locale variables (LANG, LANGUAGE,
// LC_*) among it, which no Windows sets; without them, the program's language comes from the
// user's interface language, as on Windows. Waits for the program; its exit status is this one's.
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

int wmain() {
    std::vector<std::wstring> names;
    wchar_t *strings = GetEnvironmentStringsW();
    for (const wchar_t *entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        std::wstring name(entry, std::wcscspn(entry + 1, L"=") + 1);
        std::wstring upper = name;
        for (wchar_t &c : upper) c = wchar_t(std::towupper(c));
        if (upper == L"LANG" || upper == L"LANGUAGE" || upper.rfind(L"LC_", 0) == 0) names.push_back(name);
    }
    FreeEnvironmentStringsW(strings);
    for (const std::wstring &name : names) SetEnvironmentVariableW(name.c_str(), nullptr);

    // The command line after this program's own name, as it was written.
    const wchar_t *rest = GetCommandLineW();
    if (*rest == L'"') {
        for (++rest; *rest != L'\0' && *rest != L'"'; ++rest) {}
        if (*rest == L'"') ++rest;
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
    if (*rest == L'\0') return 2;
    std::wstring line = rest;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return 127;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return int(status);
}
