#include "RenderOptions.h"

#include "runtime/Translation.h"
#include "win32/CodePage.h"

#include <cstdint>
#include <limits>

namespace tw {

namespace {

bool IsValidUtf8(const std::string &text) {
    return WideToAnsi(AnsiToWide(text, CP_UTF8), CP_UTF8) == text;
}

// Any decimal integer, of any length. The escapement is angle × 10 as a press makes it; an angle
// too large for that is first reduced modulo 360, which turns the text the same way.
std::optional<int> EscapementOf(const std::string &text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    int modulo = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        const int digit = text[i] - '0';
        modulo = (modulo * 10 + digit) % 360;
        if (!tooLarge) {
            value = value * 10 + digit;
            tooLarge = value * 10 > std::numeric_limits<std::int32_t>::max();
        }
    }
    const std::int64_t degrees = tooLarge ? modulo : value;
    return static_cast<int>((negative ? -degrees : degrees) * 10);
}

std::optional<TColor> ListedColor(const std::string &name) {
    const std::optional<TColor> color = IdentToColor(name);
    if (!color || *color == clNone || *color == clDefault) return std::nullopt;
    return color;
}

} // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string> &arguments, std::string &error) {
    RenderOptions options;
    bool haveText = false, haveAngle = false, haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        if (option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
        }
        if (option == "--help" || option == "-h" || option == "--version") {
            if (value) {
                error = FormatText(Tr("option %1 takes no value"), {option});
                return std::nullopt;
            }
            options.Do = option == "--version" ? RenderOptions::Action::Version : RenderOptions::Action::Help;
            return options;
        }
        const bool takesValue = option == "--text" || option == "--angle" || option == "--color" ||
                                option == "--background" || option == "-o" || option == "--output";
        if (!takesValue) {
            if (option.size() > 1 && option[0] == '-')
                error = FormatText(Tr("unknown option %1"), {option});
            else
                error = FormatText(Tr("unexpected argument '%1'"), {option});
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                error = FormatText(Tr("option %1 needs a value"), {option});
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (option == "--text") {
            if (!IsValidUtf8(*value)) {
                error = Tr("the text of --text is not UTF-8");
                return std::nullopt;
            }
            options.Text = WideToAnsi(AnsiToWide(*value, CP_UTF8));
            haveText = true;
        } else if (option == "--angle") {
            const std::optional<int> escapement = EscapementOf(*value);
            if (!escapement) {
                error = FormatText(Tr("the angle '%1' is not an integer number of degrees"), {*value});
                return std::nullopt;
            }
            options.Escapement = *escapement;
            haveAngle = true;
        } else if (option == "--color" || option == "--background") {
            const std::optional<TColor> color = ListedColor(*value);
            if (!color) {
                // TRANSLATORS: clBlack and clRed are colour names as the command takes them.
                error = FormatText(Tr("'%1' is not a colour name (such as clBlack or clRed; see --help)"), {*value});
                return std::nullopt;
            }
            (option == "--color" ? options.Color : options.Background) = *color;
        } else {
            if (value->empty()) {
                error = FormatText(Tr("option %1 needs a file name, or - for standard output"), {option});
                return std::nullopt;
            }
            options.Output = *value;
            haveOutput = true;
        }
    }
    if (!haveText || !haveAngle || !haveOutput) {
        error = FormatText(Tr("missing %1 (see --help)"), {!haveText ? "--text" : !haveAngle ? "--angle" : "-o"});
        return std::nullopt;
    }
    return options;
}

std::string RenderUsage() {
    // TRANSLATORS: the options and the colour names stay as they are; the words in capitals may be
    // translated, in the usage line and in the list alike. Keep the lines within 100 columns.
    std::string usage =
        Tr("Usage: tiltwriter-render --text TEXT --angle DEGREES [--color NAME] [--background NAME] -o FILE\n"
           "\n"
           "Draws one press of Tiltwriter's Rotate without a window: the 413 x 413 picture filled with\n"
           "the background colour and TEXT drawn once in the 24-point Kai face, turned counter-clockwise\n"
           "by DEGREES about the top-left corner of its cell at the centre. Writes it as a PNG file.\n"
           "\n"
           "  --text TEXT        the string, in UTF-8; characters code page 950 cannot hold become '?'\n"
           "  --angle DEGREES    any integer number of degrees\n"
           "  --color NAME       the text colour (default clBlack)\n"
           "  --background NAME  the background colour (default clWhite)\n"
           "  -o, --output FILE  the PNG file to write, replaced whole or not at all; - for standard output\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Colour names:");
    int column = 80;
    for (int i = 0; i < ListedColorCount; ++i) {
        const std::string_view name = ColorNames[std::size_t(i)].Name;
        if (column + 1 + int(name.size()) > 78) {
            usage += "\n ";
            column = 1;
        }
        usage += ' ';
        usage += name;
        column += 1 + int(name.size());
    }
    usage += "\n\n";
    usage += Tr("Exit status: 0 when the picture was written, 1 when it could not be written, 2 for a bad\n"
                "command line.\n");
    return usage;
}

} // namespace tw
