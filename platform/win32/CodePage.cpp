#include "CodePage.h"

#include "CodePointDecoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

namespace {

constexpr UINT DefaultAnsiCodePage = 950;
UINT ansiCodePage = DefaultAnsiCodePage;

void AppendUtf16(std::u16string &out, char32_t c) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.push_back(u'\uFFFD');
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

// UTF-16 to code points; a surrogate without its partner stands for a character no code page
// holds, so it ends up as '?' like any other.
std::u32string CodePointsOf(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(U'?');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The bytes of one character in a code page, found by one iconv call: up to four bytes, or none
// when the code page cannot hold the character.
struct Encoded {
    std::uint8_t Count = 0;
    std::array<char, 4> Bytes{};
};

Encoded EncodeOne(iconv_t cd, char32_t c) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(&c);
    std::size_t inLeft = sizeof c;
    char out[8];
    char *outPtr = out;
    std::size_t outLeft = sizeof out;
    Encoded result;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return result;
    const std::size_t count = sizeof out - outLeft;
    if (count == 0 || count > result.Bytes.size()) return result;
    result.Count = static_cast<std::uint8_t>(count);
    std::copy(out, out + count, result.Bytes.begin());
    return result;
}

// Text is converted character by character through a table of the Basic Multilingual Plane that
// each code page fills as characters first occur: asking iconv to go on after every character it
// refuses costs microseconds each, a table lookup nothing, so a long text of characters the code
// page cannot hold converts as fast as any other.
class Encoder {
public:
    explicit Encoder(iconv_t cd) : cd_(cd) {}

    void Append(char32_t c, std::string &out) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            return;
        }
        Entry &entry = c <= 0xFFFF ? table_[c] : other_[c];
        if (entry.State == Entry::Unknown) {
            const Encoded encoded = EncodeOne(cd_, c);
            entry.State = encoded.Count == 0 ? Entry::Missing : Entry::Known;
            entry.Value = encoded;
        }
        if (entry.State == Entry::Known) out.append(entry.Value.Bytes.data(), entry.Value.Count);
        else out.push_back('?');
    }

private:
    struct Entry {
        enum : std::uint8_t { Unknown, Known, Missing } State = Unknown;
        Encoded Value;
    };
    iconv_t cd_;
    std::array<Entry, 0x10000> table_{};
    std::map<char32_t, Entry> other_;
};

// One encoder per code page and thread, next to the iconv descriptor it uses.
Encoder *EncoderFor(UINT codePage) {
    thread_local std::map<UINT, std::unique_ptr<Encoder>> encoders;
    auto it = encoders.find(codePage);
    if (it == encoders.end()) {
        void *converter = tw::CachedIconv(tw::Utf32Name(), tw::IconvCodePageName(codePage));
        std::unique_ptr<Encoder> encoder;
        if (converter != nullptr) encoder = std::make_unique<Encoder>(static_cast<iconv_t>(converter));
        it = encoders.emplace(codePage, std::move(encoder)).first;
    }
    return it->second.get();
}

} // namespace

UINT GetACP() { return ansiCodePage; }

void SetACPForTesting(UINT codePage) { ansiCodePage = codePage == 0 ? DefaultAnsiCodePage : codePage; }

std::u32string AnsiToCodePoints(std::string_view text, UINT codePage) {
    std::u32string out;
    const tw::CodePointDecoder decoder(codePage);
    std::size_t pos = 0;
    while (pos < text.size()) pos = decoder.Decode(text, pos, out, text.size() - pos);
    return out;
}

std::u16string AnsiToWide(std::string_view text, UINT codePage) {
    const std::u32string points = AnsiToCodePoints(text, codePage);
    std::u16string out;
    out.reserve(points.size());
    for (char32_t c : points) AppendUtf16(out, c);
    return out;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage) {
    if (codePage == CP_ACP) codePage = GetACP();
    const std::u32string points = CodePointsOf(text);
    std::string out;
    Encoder *encoder = EncoderFor(codePage);
    if (encoder == nullptr) {
        for (char32_t c : points) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        return out;
    }
    out.reserve(points.size() * 2);
    for (char32_t c : points) encoder->Append(c, out);
    return out;
}
