#pragma once

#include "AnsiString.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The program's own texts in the user's language. Every text the program writes itself (menus,
// message boxes, questions, command-line messages, --help) is written in English in the source,
// marked with Tr, AnsiTr or TrNoop, and looked up in a message catalogue compiled into the
// executable from po/<language>.po. A text the catalogue lacks, or any text under a language
// without a catalogue, stays English.
//
// Placeholders are %1 to %9, so that a translation may put them in another order.
namespace tw {

// The text in the chosen language, in UTF-8: for standard output and error, and for the toolkit.
const char *Tr(const char *english);

// The same in code page 950, the program's ANSI code page, for message boxes and exception
// messages: looked up in the catalogue compiled in that code page, so that nothing is converted.
// The English text is ASCII, the same in every code page.
AnsiString AnsiTr(const char *english);

// Marks a text for translation where it is stored (a table) rather than shown; whoever shows it
// passes it through Tr or AnsiTr.
constexpr const char *TrNoop(const char *english) { return english; }

// The pattern with %1 ... %9 replaced by the arguments, in a single pass (an argument that holds
// "%2" stays as it is); %% is one %. Works on UTF-8 and on code page 950 alike: neither has a
// trail byte below 0x40.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The language whose catalogue is in use: "zh_TW", or empty for English (the source texts).
const std::string &MessageLanguage();

// Switches to the catalogue of that language ("zh_TW"); a language without one, or the empty
// string, gives English. The first lookup chooses from the environment when nothing was set.
void SetMessageLanguage(std::string_view language);

// The language the desktop asks for, chosen as gettext chooses: the locale of messages is the
// first non-empty one of LC_ALL, LC_MESSAGES and LANG; when it is "C" or "POSIX" (or unset) the
// texts are English. Otherwise the colon-separated list in LANGUAGE is tried in its order, then
// the locale itself; the first entry that names English or a language with a catalogue wins.
// Chinese of Taiwan, Hong Kong and Macau (zh_TW, zh_HK, zh_MO, zh_Hant) read the Traditional
// Chinese catalogue. On Windows, where none of those variables is set, the user's interface
// language decides.
using EnvironmentLookup = std::function<const char *(const char *name)>;
std::string ChooseMessageLanguage(const EnvironmentLookup &environment);

// The languages that have a catalogue compiled in.
std::vector<std::string_view> TranslatedLanguages();

// One language's compiled catalogues (the bytes of GNU .mo files), as the build embeds them: its
// texts in UTF-8, and in code page 950.
struct CompiledCatalogue {
    const char *Language;
    const unsigned char *Data;
    std::size_t Size;
    const unsigned char *AnsiData;
    std::size_t AnsiSize;
};

// Reads a compiled catalogue: the translation of `english`, or null where it has none (or the
// bytes are no valid catalogue). Exposed for the tests.
class MessageCatalogue {
public:
    MessageCatalogue(const unsigned char *data, std::size_t size);
    const char *Find(std::string_view english) const;
    bool Valid() const { return valid_; }
    std::size_t Count() const { return count_; }

private:
    unsigned Word(std::size_t offset) const;
    bool Entry(std::size_t table, std::size_t index, std::string_view &text) const;

    const unsigned char *data_;
    std::size_t size_;
    bool valid_ = false;
    bool swapped_ = false;
    std::size_t count_ = 0, originals_ = 0, translations_ = 0;
};

} // namespace tw
