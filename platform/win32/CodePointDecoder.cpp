#include "CodePointDecoder.h"

#include "CodePage.h"
#include "Win32Context.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace tw {

namespace {

bool IsDoubleByteCodePage(UINT codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

} // namespace

const char *Utf32Name() { return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE"; }

std::string IconvCodePageName(UINT codePage) {
    if (codePage == CP_ACP) codePage = GetACP();
    if (codePage == CP_UTF8) return "UTF-8";
    return "CP" + std::to_string(codePage);
}

IconvCache::~IconvCache() {
    for (auto &[names, cd] : descriptors_)
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
}

iconv_t IconvCache::Get(const std::string &from, const std::string &to) {
    auto key = std::make_pair(from, to);
    auto it = descriptors_.find(key);
    if (it == descriptors_.end()) it = descriptors_.emplace(std::move(key), iconv_open(to.c_str(), from.c_str())).first;
    iconv_t cd = it->second;
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

CodePageEncoder *IconvCache::EncoderTo(UINT codePage) {
    auto it = encoders_.find(codePage);
    if (it == encoders_.end()) {
        std::unique_ptr<CodePageEncoder> encoder;
        if (iconv_t cd = Get(Utf32Name(), IconvCodePageName(codePage))) encoder = std::make_unique<CodePageEncoder>(cd);
        it = encoders_.emplace(codePage, std::move(encoder)).first;
    }
    return it->second.get();
}

void CodePageEncoder::Append(char32_t c, std::string &out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    Entry &entry = c <= 0xFFFF ? table_[c] : beyondTable_[c];
    if (entry.State == Entry::Unknown) Encode(c, entry);
    if (entry.State == Entry::Known) out.append(entry.Bytes.data(), entry.Count);
    else out.push_back('?');
}

// One iconv call for one character: its bytes, or Missing when the code page cannot hold it.
void CodePageEncoder::Encode(char32_t c, Entry &entry) {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(&c);
    std::size_t inLeft = sizeof c;
    char out[8];
    char *outPtr = out;
    std::size_t outLeft = sizeof out;
    entry.State = Entry::Missing;
    if (iconv(converter_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return;
    const std::size_t count = sizeof out - outLeft;
    if (count == 0 || count > entry.Bytes.size()) return;
    entry.State = Entry::Known;
    entry.Count = static_cast<std::uint8_t>(count);
    std::copy(out, out + count, entry.Bytes.begin());
}

CodePointDecoder::CodePointDecoder(UINT codePage) {
    if (codePage == CP_ACP) codePage = GetACP();
    converter_ = Win32().Converters().Get(IconvCodePageName(codePage), Utf32Name());
    doubleByte_ = IsDoubleByteCodePage(codePage);
}

std::size_t CodePointDecoder::Decode(std::string_view text, std::size_t pos, std::u32string &out,
                                     std::size_t maxCount) const {
    if (pos >= text.size() || maxCount == 0) return std::min(pos, text.size());
    const std::size_t start = out.size();
    if (converter_ == nullptr) {
        const std::size_t end = std::min(text.size(), pos + maxCount);
        for (; pos < end; ++pos) out.push_back(static_cast<unsigned char>(text[pos]));
        return pos;
    }

    iconv_t cd = converter_;
    out.resize(start + maxCount);
    std::size_t produced = 0;
    while (pos < text.size() && produced < maxCount) {
        // Feed no more bytes than the characters still wanted can take (four bytes each at most
        // in any code page), so decoding the start of a long text never touches the rest.
        const std::size_t window = std::min(text.size() - pos, (maxCount - produced) * 4);
        const bool windowEndsText = pos + window == text.size();
        char *in = const_cast<char *>(text.data() + pos);
        std::size_t inLeft = window;
        char *outPtr = reinterpret_cast<char *>(out.data() + start + produced);
        std::size_t outLeft = (maxCount - produced) * sizeof(char32_t);
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        const std::size_t stopped = static_cast<std::size_t>(in - text.data());
        produced = maxCount - outLeft / sizeof(char32_t);
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
            pos = stopped;
            if (result != static_cast<std::size_t>(-1) && !windowEndsText) continue;
            break;
        }
        if (error == EINVAL && !windowEndsText && stopped > pos) {
            // A character cut by the window's end: the next window starts with it.
            pos = stopped;
            continue;
        }
        pos = stopped;
        // The characters before the bad bytes filled the request: the next call deals with them.
        if (produced == maxCount) break;
        // EILSEQ: a byte that does not decode here; EINVAL: the text ends inside a character.
        // Either way one replacement character stands for the bad bytes and decoding goes on.
        const auto b = static_cast<unsigned char>(text[pos]);
        std::size_t skip = 1;
        if (doubleByte_ && error == EILSEQ && IsLeadByte(b) && pos + 1 < text.size() &&
            IsTrailByte(static_cast<unsigned char>(text[pos + 1])))
            skip = 2;
        out[start + produced] = U'\uFFFD';
        ++produced;
        pos += skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(start + produced);
    return pos;
}

} // namespace tw
