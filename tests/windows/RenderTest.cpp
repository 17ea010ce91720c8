// tiltwriter-render.exe run as a process under Windows (Wine): its pictures judged on their own
// terms and against the same press drawn in this process, its text chunks, its answers to bad
// command lines.
#include "PixelProbe.h"
#include "PngReader.h"
#include "Press.h"

#include "graphics/TBitmap.h"
#include "win32/CodePage.h"

#include <objbase.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// One run of the command as the tests see it. Status keeps DWORD(-1) when the process could not be
// started, which no test expects (they want 0, 1 or 2), so a failed start shows up as a failed
// status check.
struct RenderRun {
    DWORD Status = DWORD(-1);
    std::string Out, Err;
};

// The UTF-16 units are copied one by one, which keeps surrogate pairs whole because wchar_t is 16
// bits wide on Windows.
std::wstring Wide(const std::string &utf8) {
    const std::u16string w = AnsiToWide(utf8, CP_UTF8);
    return {w.begin(), w.end()};
}

// A command line argument quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring &argument) {
    // Backslashes are only counted until the next character shows what they mean. Before a quote
    // they are doubled and one more escapes the quote: a\"b becomes "a\\\"b". Before any other
    // character they stay as they are, so C:\x keeps its single one.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// Reads until the other side has closed the last write handle, when the Win32 ReadFile fails with
// a broken pipe. This function must stay above the ReadFile(path) below: once that one is declared
// in this namespace, it hides the Win32 function from unqualified calls.
std::string ReadAll(HANDLE pipe) {
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    return out;
}

// The environment a program started from the Windows desktop has: this process's, without the
// POSIX locale variables (LANG, LANGUAGE, LC_*) that Wine hands on from Linux, which no Windows
// sets, so that the program's language comes from the user's interface language, as on Windows.
std::wstring DesktopEnvironment() {
    std::wstring block;
    wchar_t *strings = GetEnvironmentStringsW();
    for (const wchar_t *entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        // The search for '=' starts at the second character because Windows keeps entries whose
        // names begin with '=', such as "=C:=C:\dir". There the name comes out as "=C:"; for
        // "LANG=en" it is "LANG".
        std::wstring name(entry, std::wcscspn(entry + 1, L"=") + 1);
        // Windows treats variable names without regard to case, so the comparison is made in upper
        // case. Only this copy changes; the entry itself is appended as it stands.
        for (wchar_t &c : name) c = wchar_t(std::towupper(c));
        if (name == L"LANG" || name == L"LANGUAGE" || name.rfind(L"LC_", 0) == 0) continue;
        block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    // Each entry ends in its own null, and one more null ends the block, as CreateProcessW
    // requires.
    block.push_back(L'\0');
    return block;
}

// Runs tiltwriter-render.exe with UTF-8 arguments, in the desktop's environment; standard output
// and error kept apart.
RenderRun Render(const std::vector<std::string> &arguments) {
    // CreateProcessW gets no separate application name below, so it takes the program from the
    // first token of this line. The quotes keep a path with spaces in one piece.
    std::wstring line = Quoted(Wide(RENDER_EXE));
    for (const std::string &a : arguments) line += L" " + Quoted(Wide(a));
    // Pipe handles made with this can be inherited, which the write ends need in order to serve as
    // the child's standard output and error.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    // The read ends belong to this process alone, so inheritance is switched off for them again
    // before the child starts.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    RenderRun run;
    std::wstring environment = DesktopEnvironment();
    // CreateProcessW may write into the command line, hence line.data() rather than a constant
    // string. Handle inheritance must be on for the redirected output, and the Unicode flag is
    // needed because the environment block is made of wide characters.
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                        nullptr, &startup, &process);
    // This process's copies of the write ends must be closed before reading. While one stays open
    // the pipe never reports its end, and ReadAll would wait forever even after the child has
    // gone.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        // Standard error is short; standard output may be a whole picture: read it first.
        run.Out = ReadAll(outRead);
        run.Err = ReadAll(errRead);
        // Both pipes have ended by now, so the wait is normally short. Should the process still be
        // running after 30 seconds, the status read next is STILL_ACTIVE (259), which no test
        // accepts.
        WaitForSingleObject(process.hProcess, 30000);
        GetExitCodeProcess(process.hProcess, &run.Status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

// Opens the file by its wide path, so names outside the ANSI code page work. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text chunks of a PNG file, tEXt and uncompressed iTXt, keyword to value (UTF-8).
std::map<std::string, std::string> TextChunks(const std::string &png) {
    std::map<std::string, std::string> texts;
    // Starts after the 8-byte PNG signature. A chunk is a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte checksum, so it takes 12 bytes besides its data; the checksum is not
    // verified here.
    for (std::size_t i = 8; i + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const unsigned char *>(png.data() + i);
        const std::size_t length = (std::size_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        const std::string type = png.substr(i + 4, 4), body = png.substr(i + 8, length);
        const std::size_t zero = body.find('\0');
        if (type == "tEXt" && zero != std::string::npos) texts[body.substr(0, zero)] = body.substr(zero + 1);
        // After an iTXt keyword's null come the compression flag, the compression method, the
        // language tag and the translated keyword, each of the last two ending in a null. For the
        // keyword "String" the null is at 6, the flag at 7 and the tag starts at 9; with both of
        // those empty, the text starts at 11.
        if (type == "iTXt" && zero != std::string::npos && zero + 2 < body.size() && body[zero + 1] == 0) {
            std::size_t at = body.find('\0', zero + 3); // after the language tag
            at = body.find('\0', at + 1);               // after the translated keyword
            texts[body.substr(0, zero)] = body.substr(at + 1);
        }
        i += 12 + length;
    }
    return texts;
}

// A folder of the test's own, removed with what it holds.
class Folder {
public:
    // GetTempPathW returns a path that ends in a backslash, so the name is appended directly. The
    // process id keeps test processes running at the same time apart. The path is held in UTF-8,
    // the form in which the tests pass it to Render.
    Folder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path_ = WideToAnsi(std::u16string(base, base + std::wcslen(base)), CP_UTF8) + "tiltwriter-render-" +
                std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
        CreateDirectoryW(Wide(path_).c_str(), nullptr);
    }
    ~Folder() {
        // RemoveDirectoryW removes only an empty folder, so the files go first. DeleteFileW
        // refuses a read-only file, so a test that sets that attribute has to clear it before the
        // folder goes out of scope.
        for (const std::string &name : Files()) DeleteFileW(Wide(path_ + "\\" + name).c_str());
        RemoveDirectoryW(Wide(path_).c_str());
    }
    const std::string &Path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "\\" + name; }
    // Every file in it, hidden ones too.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(Wide(path_ + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileW has already delivered the first entry, so it is handled before
        // FindNextFileW is asked. The order of the names is up to the file system; the tests here
        // expect one name at most.
        do {
            const std::u16string name(found.cFileName, found.cFileName + std::wcslen(found.cFileName));
            if (name != u"." && name != u"..") names.push_back(WideToAnsi(name, CP_UTF8));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

private:
    std::string path_;
};

// Keeps COM initialised around each test, as Decode requires. Tests outside this fixture that
// decode a picture initialise it themselves.
class WithCom : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

// A press in both the forms the test needs: the command gets UTF-8 text and colour names, while
// ExpectedPress gets code page 950 bytes and TColor values. The two must describe the same press.
// Name also becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores.
struct PressCase {
    const char *Name;
    const char *Text; // UTF-8, as given to --text
    const char *Big5; // the same in code page 950, as the window holds it
    int Angle;
    TColor Color, Background;
    const char *ColorName, *BackgroundName;
    int Ideographs; // when the text is only full-width characters, how many
};

const PressCase kPresses[] = {
    {"default_string_0_clBlack_on_clWhite", "旋轉字串", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA", 0, clBlack, clWhite, "clBlack", "clWhite", 4},
    {"chinese_45_clRed_on_clNavy", "中文輸入", "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A", 45, clRed, clNavy, "clRed", "clNavy", 4},
    {"latin_330_clYellow_on_clGreen", "Tiltwriter draws, 1.0!", "Tiltwriter draws, 1.0!", 330, clYellow, clGreen, "clYellow", "clGreen", 0},
    {"empty_text_90_clWhite_on_clPurple", "", "", 90, clWhite, clPurple, "clWhite", "clPurple", 0},
    {"mixed_360_clBtnText_on_clInfoBk", "Kai 楷書 face", "Kai \xB7\xA2\xAE\xD1 face", 360, clBtnText, clInfoBk, "clBtnText", "clInfoBk", 0},
    {"not_in_code_page_180_clBlue_on_clCream", "Grüße ✓", "Gr??e ?", 180, clBlue, clCream, "clBlue", "clCream", 0},
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const PressCase &c, std::ostream *os) { *os << c.Name; }

class RenderPress : public WithCom, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RenderPress, WritesThePressDrawnByGdiWithItsDescription) {
    const PressCase &c = GetParam();
    Folder folder;
    const std::string file = folder.File("press.png");
    const RenderRun run = Render({"--text", c.Text, "--angle", std::to_string(c.Angle), "--color", c.ColorName,
                                  "--background", c.BackgroundName, "-o", file});
    // Stops here on failure, with the command's own message, since everything after it relies on a
    // written picture.
    ASSERT_EQ(run.Status, 0u) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    const std::string written = ReadFile(file);
    const Picture picture = Decode(written);
    ASSERT_EQ(picture.Width, 413);
    ASSERT_EQ(picture.Height, 413);
    if (c.Ideographs > 0) EXPECT_TRUE(ShowsPress(picture, {c.Angle, c.Color, c.Background, c.Ideographs}));
    // The same press drawn here, by the same GDI, is the same picture.
    const auto expected = ExpectedPress(c.Big5, c.Angle, c.Color, c.Background);
    // Every pixel must match, with no tolerance. That is possible because both pictures are drawn
    // on the same system with the same fonts.
    EXPECT_EQ(picture.Pixels, PictureOf(*expected).Pixels);
    // The comparison above would also pass if both drawings went wrong in the same way, so the
    // empty text is checked separately to leave no ink.
    if (*c.Text == '\0') EXPECT_TRUE(InkedPixels(picture, ColorToRGB(c.Background), 0, 206, 206).empty());
    // Reading a keyword with at() throws when its chunk is absent, which fails the test just as a
    // wrong value does.
    const auto texts = TextChunks(written);
    EXPECT_EQ(texts.at("String"), WideToAnsi(AnsiToWide(c.Big5), CP_UTF8)) << "the string as drawn, in code page 950";
    EXPECT_EQ(texts.at("Angle"), std::to_string(c.Angle));
    EXPECT_EQ(texts.at("Font Color"), c.ColorName);
    EXPECT_EQ(texts.at("Background Color"), c.BackgroundName);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"press.png"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Presses, RenderPress, ::testing::ValuesIn(kPresses),
                         [](const auto &info) { return std::string(info.param.Name); });

// No colours are given, so this also fixes the defaults, black on white. The bytes must arrive
// unaltered: a PNG whose line feeds had been expanded to carriage return and line feed would not
// decode.
TEST_F(WithCom, RenderWritesThePictureToStandardOutputForADash) {
    const RenderRun run = Render({"--text", "旋轉字串", "--angle", "45", "-o", "-"});
    ASSERT_EQ(run.Status, 0u) << run.Err;
    EXPECT_TRUE(ShowsPress(Decode(run.Out), {45, clBlack, clWhite}));
}

// -315 + 360 and 405 - 360 are both 45, so all three pictures must be equal pixel for pixel.
TEST(Render, AnyIntegerAngleTurnsAsItsAngleModulo360) {
    Folder folder;
    ASSERT_EQ(Render({"--text", "旋轉字串", "--angle", "-315", "-o", folder.File("a.png")}).Status, 0u);
    ASSERT_EQ(Render({"--text", "旋轉字串", "--angle", "405", "-o", folder.File("b.png")}).Status, 0u);
    ASSERT_EQ(Render({"--text", "旋轉字串", "--angle", "45", "-o", folder.File("c.png")}).Status, 0u);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const Picture a = Decode(ReadFile(folder.File("a.png"))), b = Decode(ReadFile(folder.File("b.png"))),
                  c = Decode(ReadFile(folder.File("c.png")));
    CoUninitialize();
    EXPECT_EQ(a.Pixels, c.Pixels);
    EXPECT_EQ(b.Pixels, c.Pixels);
    // Three pictures that failed to decode would be empty and equal to one another, so the
    // comparisons count only if one is known to hold pixels.
    EXPECT_FALSE(c.Pixels.empty());
}

TEST(Render, ReplacesAFileWholeAndMayNotReplaceAReadOnlyOne) {
    Folder folder;
    const std::string file = folder.File("old.png");
    { std::ofstream(std::filesystem::path(Wide(file)), std::ios::binary) << "old"; }
    ASSERT_EQ(Render({"--text", "a", "--angle", "0", "-o", file}).Status, 0u);
    // The PNG signature has the letters "PNG" at positions 1 to 3, after one non-ASCII byte.
    // Finding them shows that the old content is gone.
    EXPECT_EQ(ReadFile(file).substr(1, 3), "PNG");
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string before = ReadFile(file);
    // The text and angle differ from the first run, so a file replaced in spite of its attribute
    // would no longer equal the bytes kept in before.
    const RenderRun run = Render({"--text", "b", "--angle", "90", "-o", file});
    EXPECT_EQ(run.Status, 1u);
    // rfind(..., 0) == 0 asks whether the message starts with this text. What follows the colon is
    // left out of the comparison.
    EXPECT_EQ(run.Err.rfind("tiltwriter-render: cannot write the picture to " + file + ": ", 0), 0u) << run.Err;
    EXPECT_EQ(ReadFile(file), before);
    // Makes the file deletable again for the destructor of Folder.
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"old.png"});
}

// The command reports the missing folder and does not create it. Status 1 stands for a picture
// that could not be written; bad arguments and unreadable input files give 2.
TEST(Render, AMissingFolderGivesStatusOne) {
    Folder folder;
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", folder.File("missing\\out.png")});
    EXPECT_EQ(run.Status, 1u);
    EXPECT_EQ(run.Err.rfind("tiltwriter-render: cannot write the picture to ", 0), 0u) << run.Err;
    EXPECT_TRUE(folder.Files().empty());
}

// The texts are compared in English, so this test needs an English interface language;
// RenderLanguage below covers the Chinese one.
TEST(Render, HelpAndVersionGoToStandardOutput) {
    const RenderRun help = Render({"--help"});
    EXPECT_EQ(help.Status, 0u);
    EXPECT_EQ(help.Out.rfind("Usage: tiltwriter-render --text TEXT --angle DEGREES", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("clMoneyGreen"), std::string::npos);
    const RenderRun version = Render({"--version"});
    EXPECT_EQ(version.Status, 0u);
    EXPECT_EQ(version.Out, "tiltwriter-render 1.0.0\n");
}

// Arguments may hold the word OUT, which the test swaps for a path in its own folder, as that path
// is known only at run time. Says is a fragment that the error message must contain.
struct BadCommandLine {
    const char *Name;
    std::vector<std::string> Arguments;
    const char *Says;
};

void PrintTo(const BadCommandLine &c, std::ostream *os) { *os << c.Name; }

class RenderBadCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(RenderBadCommandLine, GivesOneLineAndStatusTwoAndWritesNothing) {
    const BadCommandLine &c = GetParam();
    Folder folder;
    std::vector<std::string> arguments;
    for (const std::string &a : c.Arguments) arguments.push_back(a == "OUT" ? folder.File("out.png") : a);
    const RenderRun run = Render(arguments);
    EXPECT_EQ(run.Status, 2u);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("tiltwriter-render: ", 0), 0u) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_TRUE(folder.Files().empty());
}

// Apart from the first row, each command line has a single mistake, so the message can be tied to
// it. With no arguments at all, the missing text is what gets reported.
const BadCommandLine kBadCommandLines[] = {
    {"nothing_at_all", {}, "missing --text"},
    {"no_angle", {"--text", "a", "-o", "OUT"}, "missing --angle"},
    {"unknown_option", {"--text", "a", "--angle", "0", "--size", "12", "-o", "OUT"}, "unknown option '--size'"},
    {"fractional_angle", {"--text", "a", "--angle", "45.5", "-o", "OUT"}, "'45.5' is not an integer"},
    {"unknown_colour", {"--text", "a", "--angle", "0", "--color", "clPink", "-o", "OUT"}, "'clPink' is not a colour"},
    {"empty_output", {"--text", "a", "--angle", "0", "-o", ""}, "-o needs a file name"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, RenderBadCommandLine, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto &info) { return std::string(info.param.Name); });

// File names that the ANSI code page (1252 here) cannot hold, for each path the command takes:
// the text file, the batch file, the picture of -o and the picture a batch line names. Each run
// draws 中文輸入 at 45 degrees into the row's picture file.
struct ChinesePath {
    const char *Name;
    std::vector<std::string> Arguments; // DIR is the test's folder
    const char *Batch;                  // when not null, the batch file's line (DIR as above)
    const char *Picture;                // the file the picture goes to, in DIR
};

void PrintTo(const ChinesePath &c, std::ostream *os) { *os << c.Name; }

class RenderChinesePath : public WithCom, public ::testing::WithParamInterface<ChinesePath> {};

// Works on its own copy, so the table's row stays as it is. With the folder C:\T, "DIR\out.png"
// becomes "C:\T\out.png".
std::string Replaced(std::string text, const std::string &folder) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, folder);
    return text;
}

TEST_P(RenderChinesePath, ReadsAndWritesFilesNamedInAnyScript) {
    const ChinesePath &c = GetParam();
    Folder folder;
    { std::ofstream(std::filesystem::path(Wide(folder.File("中文字串.txt"))), std::ios::binary) << "中文輸入\n"; }
    if (c.Batch != nullptr) {
        std::string escaped; // the folder in a JSON string
        // Backslash is the escape character in JSON, so each one in the folder's path is doubled:
        // C:\T goes in as C:\\T and is read back as C:\T. The table's batch lines are raw strings
        // that already hold two backslashes after DIR.
        for (char ch : folder.Path()) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        std::ofstream(std::filesystem::path(Wide(folder.File("批次.jsonl"))), std::ios::binary) << Replaced(c.Batch, escaped) << "\n";
    }
    std::vector<std::string> arguments;
    for (const std::string &a : c.Arguments) arguments.push_back(Replaced(a, folder.Path()));
    const RenderRun run = Render(arguments);
    ASSERT_EQ(run.Status, 0u) << run.Err;
    EXPECT_EQ(run.Err, "");
    const Picture picture = Decode(ReadFile(folder.File(c.Picture)));
    EXPECT_TRUE(ShowsPress(picture, {45, clBlack, clWhite, 4}));
    // The bytes are 中文輸入 in code page 950. The text file ends in a line feed, yet its rows must
    // give this same picture, so that line end may not be drawn.
    EXPECT_EQ(picture.Pixels, PictureOf(*ExpectedPress("\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A", 45, clBlack, clWhite)).Pixels);
}

const ChinesePath kChinesePaths[] = {
    {"text_file", {"--text-file", "DIR\\中文字串.txt", "--angle", "45", "-o", "DIR\\out.png"}, nullptr, "out.png"},
    {"output", {"--text", "中文輸入", "--angle", "45", "-o", "DIR\\旋轉圖片.png"}, nullptr, "旋轉圖片.png"},
    {"batch_file", {"--batch", "DIR\\批次.jsonl", "--text", "中文輸入"}, R"({"angle": 45, "output": "DIR\\out.png"})", "out.png"},
    {"batch_output_and_text_file",
     {"--batch", "DIR\\批次.jsonl", "--text-file", "DIR\\中文字串.txt"},
     R"({"angle": 45, "output": "DIR\\批次圖片.png"})",
     "批次圖片.png"},
};

INSTANTIATE_TEST_SUITE_P(Paths, RenderChinesePath, ::testing::ValuesIn(kChinesePaths),
                         [](const auto &info) { return std::string(info.param.Name); });

// What the command says about a file it cannot read names it as the user wrote it.
TEST(Render, AMissingFileIsNamedAsGiven) {
    Folder folder;
    // Neither file is created. The Chinese names must come back unchanged in the UTF-8 message,
    // where a detour through the ANSI code page would lose them.
    const std::string text = folder.File("沒有的字串.txt"), batch = folder.File("沒有的批次.jsonl");
    const RenderRun textRun = Render({"--text-file", text, "--angle", "0", "-o", folder.File("out.png")});
    EXPECT_EQ(textRun.Status, 2u);
    EXPECT_EQ(textRun.Err.rfind("tiltwriter-render: cannot read the text from '" + text + "': ", 0), 0u) << textRun.Err;
    const RenderRun batchRun = Render({"--batch", batch, "--text", "a"});
    EXPECT_EQ(batchRun.Status, 2u);
    EXPECT_EQ(batchRun.Err.rfind("tiltwriter-render: cannot read the batch '" + batch + "': ", 0), 0u) << batchRun.Err;
    EXPECT_TRUE(folder.Files().empty());
}

// The language of the command's texts is the user's interface language. This test runs twice: in
// the run's English Windows, and with TILTWRITER_WINE_UI_LANGUAGE=zh_TW.UTF-8, under which
// scripts/wine-run.sh gives Wine a Traditional Chinese interface (tests/windows/CMakeLists.txt).
// The command is started as from the desktop, with no POSIX locale variable to go by.
TEST(RenderLanguage, HelpAndMessagesAreInTheUserInterfaceLanguage) {
    const char *asked = std::getenv("TILTWRITER_WINE_UI_LANGUAGE");
    // Only the start is compared, so "zh_TW.UTF-8" counts as Chinese. With the variable unset,
    // English is expected.
    const bool chinese = asked != nullptr && std::string(asked).rfind("zh_TW", 0) == 0;
    // 0x0404 is the language identifier of Traditional Chinese (Taiwan) and 0x0409 that of US
    // English. Checking it first separates a wrongly set up run from a wrong translation.
    ASSERT_EQ(GetUserDefaultUILanguage(), chinese ? 0x0404 : 0x0409) << "Wine did not take the interface language asked for";
    const RenderRun help = Render({"--help"});
    EXPECT_EQ(help.Status, 0u);
    const RenderRun bad = Render({"--angle", "0"});
    EXPECT_EQ(bad.Status, 2u);
    if (chinese) {
        EXPECT_EQ(help.Out.rfind("用法：tiltwriter-render --text 文字 --angle 度數 [選項] -o 檔案\n", 0), 0u) << help.Out;
        EXPECT_EQ(bad.Err.rfind("tiltwriter-render: 缺少 --text 或 --text-file（請參閱 --help）", 0), 0u) << bad.Err;
    } else {
        EXPECT_EQ(help.Out.rfind("Usage: tiltwriter-render --text TEXT --angle DEGREES [options] -o FILE\n", 0), 0u) << help.Out;
        EXPECT_EQ(bad.Err.rfind("tiltwriter-render: missing --text or --text-file (see --help)", 0), 0u) << bad.Err;
    }
    EXPECT_NE(help.Out.find("clMoneyGreen"), std::string::npos) << "the colour identifiers stay as they are";
}

} // namespace
