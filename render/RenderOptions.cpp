/*
 * Turns a command line into a checked request for one picture or a batch, and holds the checks on
 * single values that other sources can share. ParseRenderOptions walks the arguments once, hands
 * values to their checks, and after the last argument tests the rules that involve several
 * options. The checks here leave the error string alone on success; on failure they describe the
 * problem without its source, which the caller adds, as in "-o: ". File names are stored, not
 * opened. The help text is built separately from translated blocks and the two lists of colour
 * names.
 */
#include "RenderOptions.h"

#include "Utf8.h"
#include "runtime/Translation.h"
#include "win32/CodePage.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace tw {

namespace {

// A small decimal integer with an optional sign; nothing for anything else or for a value past
// a million, which no option takes.
std::optional<long long> SmallInteger(std::string_view text) {
    // A sign needs a digit after it: "", "+" and "-" give nothing, while "+5" gives 5. "-3" gives
    // -3, which is left for the caller's range check to refuse.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is never above 10000009 here and cannot overflow,
        // however long the text is. Leading zeros are harmless: "007" is 7.
        if (value > 1000000) return std::nullopt;
    }
    return negative ? -value : value;
}

// What a control character is called in a message.
std::string ControlName(char32_t c) {
    // Holds "U+", up to eight hex digits and the terminator. The controls refused below need only
    // four digits, so a tab becomes "U+0009".
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    switch (c) {
    case U'\n': return FormatText(Tr("a newline (%1)"), {code});
    case U'\t': return FormatText(Tr("a tab (%1)"), {code});
    case U'\r': return FormatText(Tr("a carriage return (%1)"), {code});
    case 0: return FormatText(Tr("a NUL character (%1)"), {code});
    default: return FormatText(Tr("a control character (%1)"), {code});
    }
}

bool EndsWithPng(std::string_view name) {
    // On a shorter name, size() - 4 would wrap round to a huge position and substr would throw.
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    // tolower is defined for unsigned char values and EOF only, so a byte of a UTF-8 name must not
    // reach it as a negative char. Case is ignored: "A.PNG" passes.
    for (char &c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

} // namespace

// Validates the decoded code points first and converts last. Empty text passes. A character the
// code page lacks is no error here, unlike in CheckFontFamily.
std::optional<AnsiString> PictureText(std::string_view utf8, std::string &error) {
    const Utf8Text decoded = DecodeUtf8(utf8);
    // Tests whether an offset is present, not its value, so a bad first byte (offset 0) is caught
    // too; the message counts from 1.
    if (decoded.BadByte) {
        // TRANSLATORS: said of a text, after its name ("the text of --text", "\"text\"").
        error = FormatText(Tr("is not UTF-8 (byte %1)"), {std::to_string(*decoded.BadByte + 1)});
        return std::nullopt;
    }
    // Positions in the message count code points, not bytes: in "旋" followed by a tab, the tab is
    // character 2, though it is the fourth byte.
    for (std::size_t i = 0; i < decoded.CodePoints.size(); ++i) {
        const char32_t c = decoded.CodePoints[i];
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // The window's string field holds one line, and a box in a control's place is never
            // what was meant.
            // TRANSLATORS: said of a text, after its name; %1 names the character ("a tab (U+0009)").
            error = FormatText(Tr("has %1 at character %2: the text is one line, without control characters"),
                               {ControlName(c), std::to_string(i + 1)});
            return std::nullopt;
        }
    }
    return WideToAnsi(AnsiToWide(utf8, CP_UTF8));
}

std::optional<AnsiString> PictureTextFromFile(std::string contents, std::string &error) {
    // The mark has to go before the check: it decodes as the valid character U+FEFF, which
    // PictureText would let through into the picture.
    if (contents.rfind("\xEF\xBB\xBF", 0) == 0) contents.erase(0, 3);
    // Drops one line ending at most. "ab\r\n" becomes "ab", but "ab\n\n" keeps a newline that
    // PictureText refuses at character 3. A carriage return goes only together with the newline
    // after it; a lone one at the end is refused.
    if (!contents.empty() && contents.back() == '\n') {
        contents.pop_back();
        if (!contents.empty() && contents.back() == '\r') contents.pop_back();
    }
    return PictureText(contents, error);
}

// Any decimal integer, of any length. The escapement is angle × 10 as a press makes it; an angle
// too large for that is first reduced modulo 360, which turns the text the same way.
std::optional<int> EscapementOf(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    // Two results are built side by side: the plain value, and the remainder by 360 in case the
    // plain one proves too large. The remainder can be carried from digit to digit, so the length
    // of the number does not matter.
    std::int64_t value = 0;
    int modulo = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        const int digit = text[i] - '0';
        modulo = (modulo * 10 + digit) % 360;
        // Once too large, value is no longer extended, which keeps it from overflowing, but the
        // loop runs on so that the remaining characters are still checked and counted in modulo.
        if (!tooLarge) {
            value = value * 10 + digit;
            // The limit applies to tenths of a degree: 214748364 still fits as 2147483640, while
            // 214748365 does not and is reduced to 85, giving 850.
            tooLarge = value * 10 > std::numeric_limits<std::int32_t>::max();
        }
    }
    const std::int64_t degrees = tooLarge ? modulo : value;
    // Angles that fit are not reduced: 400 gives 4000, not 400. The sign is applied after the
    // reduction, so -214748365 gives -850, the same direction.
    return static_cast<int>((negative ? -degrees : degrees) * 10);
}

// Unlike the picture's text, a family name must survive the code page unchanged, since a replaced
// character would name another font. The tests run in order: empty, UTF-8, controls, code page,
// length.
bool CheckFontFamily(std::string_view family, std::string &error) {
    if (family.empty()) {
        error = Tr("the font family is empty");
        return false;
    }
    const Utf8Text decoded = DecodeUtf8(family);
    if (decoded.BadByte) {
        error = FormatText(Tr("the font family %1 is not UTF-8"), {Quoted(family)});
        return false;
    }
    for (char32_t c : decoded.CodePoints)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            error = FormatText(Tr("the font family %1 has a control character"), {Quoted(family)});
            return false;
        }
    // A font record holds the family in code page 950, in 31 bytes.
    const std::string ansi = WideToAnsi(AnsiToWide(family, CP_UTF8));
    // Converting there and back shows a loss: a character the code page lacks is replaced on the
    // way and no longer matches. A real '?' in the name comes back as itself and passes.
    if (WideToAnsi(AnsiToWide(ansi), CP_UTF8) != family) {
        error = FormatText(Tr("the font family %1 has characters that code page 950 cannot hold"), {Quoted(family)});
        return false;
    }
    // Measured in converted bytes, not UTF-8: fifteen Chinese characters take 30 bytes and pass,
    // sixteen take 32 and fail.
    if (ansi.size() > 31) {
        error = FormatText(Tr("the font family %1 is longer than a font record holds (31 bytes in code page 950)"), {Quoted(family)});
        return false;
    }
    return true;
}

// An empty name is refused even with forcePng, which lifts only the rule about the ending. "-" is
// accepted here; ParseRenderOptions refuses it separately for a batch.
bool CheckOutputName(std::string_view name, bool forcePng, std::string &error) {
    if (name.empty()) {
        error = Tr("needs a file name, or - for standard output");
        return false;
    }
    if (name == "-" || forcePng || EndsWithPng(name)) return true;
    error = FormatText(Tr("%1 does not end in .png: the picture is a PNG file (--force-png writes it under that name)"), {QuotedPath(name)});
    return false;
}

// Takes a long long so that a caller can test the number before narrowing it to int.
bool CheckScale(long long scale, std::string &error) {
    if (scale >= 1 && scale <= LargestScale) return true;
    error = FormatText(Tr("the scale %1 is not between 1 and %2"), {std::to_string(scale), std::to_string(LargestScale)});
    return false;
}

bool CheckPointSize(long long points, std::string &error) {
    if (points >= 1 && points <= LargestPointSize) return true;
    error = FormatText(Tr("the point size %1 is not between 1 and %2"), {std::to_string(points), std::to_string(LargestPointSize)});
    return false;
}

// Stops at the first error. When an option is repeated, the later value replaces the earlier one.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string> &arguments, std::string &error) {
    RenderOptions options;
    PictureRequest &picture = options.Picture;
    bool haveText = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        // Splits at the first '=' only, so "--text=a=b" has the value "a=b", and "--text=" has an
        // empty value rather than none. Short options are not split: "-o=x.png" is an unknown
        // option.
        if (option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
        }
        if (option == "--help" || option == "-h" || option == "--version") {
            if (value) {
                error = FormatText(Tr("option %1 takes no value"), {option});
                return std::nullopt;
            }
            // Returns at once, skipping the later arguments and the checks for missing options. A
            // mistake before --help is still reported, since it ends the loop earlier.
            options.Do = option == "--version" ? RenderOptions::Action::Version : RenderOptions::Action::Help;
            return options;
        }
        if (option == "--force-png") {
            if (value) {
                error = FormatText(Tr("option %1 takes no value"), {option});
                return std::nullopt;
            }
            options.ForcePng = true;
            continue;
        }
        // Each name listed here needs its own branch below. The last branch takes whatever is left
        // as the output, so a name added only here would overwrite the output file name.
        static const char *const withValue[] = {"--text", "--text-file", "--angle", "--color", "--background",
                                                "--scale", "--font", "--point-size", "-o", "--output",
                                                "--batch", "-j", "--jobs"};
        bool takesValue = false;
        for (const char *known : withValue) takesValue = takesValue || option == known;
        if (!takesValue) {
            // A lone "-" and an empty argument count as unexpected arguments, not as options.
            if (option.size() > 1 && option[0] == '-')
                error = FormatText(Tr("unknown option %1"), {Quoted(option)});
            else
                error = FormatText(Tr("unexpected argument %1"), {Quoted(option)});
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                error = FormatText(Tr("option %1 needs a value"), {option});
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--angle -45" and "-o -" work,
            // and "--text --help" draws the text "--help". Advancing i keeps it from being read
            // again as an option.
            value = arguments[++i];
        }
        // Sets the error and yields the empty result in one expression, so each branch can write
        // "return fail(...)".
        const auto fail = [&](const std::string &what) {
            error = what;
            return std::nullopt;
        };
        if (option == "--text") {
            std::string why;
            const std::optional<AnsiString> text = PictureText(*value, why);
            // The reason is a sentence fragment such as "has a tab (U+0009) at character 3",
            // completed by the words put before it.
            if (!text) return fail(FormatText(Tr("the text of --text %1"), {why}));
            picture.Text = *text;
            haveText = true;
        } else if (option == "--text-file") {
            if (value->empty()) return fail(FormatText(Tr("option %1 needs a file name, or - for standard input"), {"--text-file"}));
            options.TextFile = *value;
        } else if (option == "--angle") {
            const std::optional<int> escapement = EscapementOf(*value);
            if (!escapement) return fail(FormatText(Tr("the angle %1 is not an integer number of degrees"), {Quoted(*value)}));
            picture.Escapement = *escapement;
        } else if (option == "--color" || option == "--background") {
            // Both colours share one parser; the option's name selects the field to assign and
            // begins the message.
            std::string why;
            const std::optional<ColorChoice> color = ParseColor(*value, why);
            if (!color) return fail(option + ": " + why);
            (option == "--color" ? picture.Color : picture.Background) = *color;
        } else if (option == "--scale" || option == "--point-size" || option == "-j" || option == "--jobs") {
            // Text that is no number, or is past a million, is quoted back as typed; a number that
            // is merely out of range, such as a scale of 9, gets the message of its own check.
            const std::optional<long long> number = SmallInteger(*value);
            std::string why;
            if (option == "--scale") {
                if (!number) return fail(FormatText(Tr("the scale %1 is not a whole number from 1 to 8"), {Quoted(*value)}));
                if (!CheckScale(*number, why)) return fail(why);
                picture.Scale = int(*number);
            } else if (option == "--point-size") {
                if (!number) return fail(FormatText(Tr("the point size %1 is not a whole number of points"), {Quoted(*value)}));
                if (!CheckPointSize(*number, why)) return fail(why);
                picture.PointSize = int(*number);
            } else {
                // Zero is refused, so a Jobs of 0 can only mean that the option was not given.
                if (!number || *number < 1 || *number > 1024)
                    return fail(FormatText(Tr("the number of workers %1 is not a whole number from 1 to 1024"), {Quoted(*value)}));
                options.Jobs = int(*number);
            }
        } else if (option == "--font") {
            std::string why;
            if (!CheckFontFamily(*value, why)) return fail(why);
            picture.Font = *value;
        } else if (option == "--batch") {
            if (value->empty()) return fail(FormatText(Tr("option %1 needs a file name, or - for standard input"), {"--batch"}));
            options.BatchFile = *value;
            options.Do = RenderOptions::Action::Batch;
        } else {
            // Only emptiness is tested here. The ending has to wait until all arguments are read,
            // because --force-png may come after -o.
            if (value->empty()) return fail(FormatText(Tr("option %1 needs a file name, or - for standard output"), {option}));
            picture.Output = *value;
        }
    }
    if (haveText && options.TextFile) {
        error = Tr("--text and --text-file both give the text: give one");
        return std::nullopt;
    }
    if (options.Do == RenderOptions::Action::Batch) {
        // An optional without a value compares unequal to "-", so no separate test for presence is
        // needed. A batch may otherwise have a text file.
        if (options.TextFile == "-" && options.BatchFile == "-") {
            error = Tr("--batch - and --text-file - both read standard input: give a file to one");
            return std::nullopt;
        }
        if (picture.Output == "-") {
            error = Tr("a batch writes its pictures to files: -o - is not for --batch");
            return std::nullopt;
        }
    } else if (!haveText && !options.TextFile) {
        // For a single picture, the text, the angle and the output have no default here. One
        // missing item is named per run, in that order.
        error = FormatText(Tr("missing %1 (see --help)"), {Tr("--text or --text-file")});
        return std::nullopt;
    } else if (!picture.Escapement || !picture.Output) {
        error = FormatText(Tr("missing %1 (see --help)"), {!picture.Escapement ? "--angle" : "-o"});
        return std::nullopt;
    }
    // Applies to a batch as well when -o is given.
    if (picture.Output && !CheckOutputName(*picture.Output, options.ForcePng, error)) {
        error = "-o: " + error;
        return std::nullopt;
    }
    return options;
}

// The name lists are inserted between translated blocks, so they stay out of the translations. The
// limits for scale, point size and the default font size are written out in the text and must be
// kept in step with the constants.
std::string RenderUsage() {
    // TRANSLATORS: the options, the colour identifiers and names, the JSON field names and the
    // examples' commands stay as they are; the words in capitals may be translated, in the usage
    // lines and in the list alike. Keep the lines within 100 columns.
    std::string usage = Tr(
        "Usage: tiltwriter-render --text TEXT --angle DEGREES [options] -o FILE\n"
        "       tiltwriter-render --batch FILE [-j N] [options]\n"
        "\n"
        "Draws one press of Tiltwriter's Rotate without a window: the 413 x 413 picture filled with\n"
        "the background colour and TEXT drawn once in the 24-point Kai face, turned counter-clockwise\n"
        "by DEGREES about the top-left corner of its cell at the centre. Writes it as a PNG file.\n"
        "\n"
        "  --text TEXT         the string, in UTF-8, one line without control characters;\n"
        "                      characters code page 950 cannot hold become '?'\n"
        "  --text-file FILE    the string read from FILE (- for standard input), UTF-8, one line;\n"
        "                      a final newline is dropped\n"
        "  --angle DEGREES     any integer number of degrees\n"
        "  --color COLOUR      the text colour (default clBlack)\n"
        "  --background COLOUR the background colour (default clWhite)\n"
        "  --scale N           the picture for a screen of device pixel ratio N, 1 to 8: N times\n"
        "                      the pixels each way (2 gives 826 x 826), as the window draws it there\n"
        "  --font FAMILY       a TrueType font family instead of the Kai face; characters it lacks\n"
        "                      come from another face, as in the window\n"
        "  --point-size N      the font size in points, 1 to 200 (default 24)\n"
        "  -o, --output FILE   the PNG file to write, replaced whole or not at all; - for standard\n"
        "                      output; a name must end in .png\n"
        "  --force-png         write the PNG file under a name that does not end in .png\n"
        "  --batch FILE        draw many pictures: one JSON object a line (- for standard input)\n"
        "  -j, --jobs N        draw a batch with N workers (default: one per core)\n"
        "  --help              show this text\n"
        "  --version           show the version\n"
        "\n"
        "A COLOUR is a colour identifier (clRed, clBtnFace), #rrggbb, #rgb, or a CSS colour name\n"
        "(red, navy, teal, rebeccapurple; gray, green, maroon and purple as CSS has them). The\n"
        "picture's text chunks give the colour as written.\n"
        "\n"
        "A batch line names a picture's fields; a field it leaves out is taken from the options:\n"
        "  {\"text\": \"旋轉字串\", \"angle\": 45, \"color\": \"red\", \"background\": \"#fff\", \"scale\": 1,\n"
        "   \"font\": \"AR PL UKai TW\", \"point_size\": 24, \"output\": \"out/0001.png\"}\n"
        "Each line that fails gets a line on standard error with its number; the others are still\n"
        "written. On a terminal, a progress line shows how many are done.\n"
        "\n"
        "Examples:\n"
        "  tiltwriter-render --text '旋轉字串' --angle 45 --color red --background '#ffffcc' -o turned.png\n"
        "  printf '旋轉字串\\n' | tiltwriter-render --text-file - --angle 90 --scale 2 -o large.png\n"
        "  tiltwriter-render --text 'Tilt' --angle 30 --font 'DejaVu Sans' --point-size 36 -o tilt.png\n"
        "  tiltwriter-render --text 'Tilt' --angle 0 --force-png -o picture.image\n"
        "  tiltwriter-render --batch labels.jsonl --angle 0 -j 4\n"
        "\n"
        "Colour identifiers:");
    // Starting past the limit makes the first name open a new line under the heading.
    int column = 80;
    auto list = [&](std::string_view name) {
        // Keeps lines within 78 columns: at column 72 a five-letter name ends at 78 and stays, at
        // 73 it moves down. A new line begins with one space and the name adds another, so names
        // are indented by two.
        if (column + 1 + int(name.size()) > 78) {
            usage += "\n ";
            column = 1;
        }
        usage += ' ';
        usage += name;
        column += 1 + int(name.size());
    };
    for (int i = 0; i < ListedColorCount; ++i) list(ColorNames[std::size_t(i)].Name);
    usage += "\n\n";
    usage += Tr("CSS colour names:");
    // Without this reset the CSS names would continue on the heading's own line.
    column = 80;
    for (int i = 0; i < CssColorNameCount(); ++i) list(CssColorNameAt(i));
    usage += "\n\n";
    usage += Tr("Exit status: 0 when every picture was written, 1 when one could not be drawn or written,\n"
                "2 for a bad command line, an input that cannot be read, or a batch line that is malformed\n"
                "(nothing is written for that line).\n");
    return usage;
}

} // namespace tw
