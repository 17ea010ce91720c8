// PNG files on Windows: the Windows Imaging Component encodes the pixels, and the text chunks are
// put into its stream here, right after the header chunk. WIC's own road for text (its metadata
// writer) is not there on every system that runs the program: Wine's answers E_NOTIMPL.
#include "../PictureFile.h"

#include "../TBitmap.h"

#include <objbase.h>
#include <wincodec.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tw {

namespace {

Status CannotEncode(const TBitmap &picture) {
    return Status::Failed(Fault::PictureNotEncoded, "A picture of " + std::to_string(picture.GetWidth()) + " x " +
                                                        std::to_string(picture.GetHeight()) +
                                                        " pixels cannot be made into a PNG file");
}

// A COM interface pointer, released when it goes.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_ != nullptr) p_->Release();
    }
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    T *operator->() const { return p_; }
    T *Get() const { return p_; }
    T **Out() { return &p_; }

private:
    T *p_ = nullptr;
};

// COM for the calling thread, as long as it is needed; a thread that has it already keeps it.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;
    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// The picture's pixels as WIC's PNG encoder makes them into a file: 8-bit RGB, no text.
bool EncodePixels(const TBitmap &picture, std::vector<unsigned char> &bytes) {
    const ComScope com;
    if (!com.Usable()) return false;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void **>(factory.Out()))))
        return false;
    Com<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()))) return false;
    Com<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()))) return false;
    if (FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))) return false;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.Out(), options.Out()))) return false;
    if (FAILED(frame->Initialize(options.Get()))) return false;
    const int width = picture.GetWidth(), height = picture.GetHeight();
    if (FAILED(frame->SetSize(UINT(width), UINT(height)))) return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return false;
    const UINT stride = UINT(width) * 3;
    std::vector<BYTE> row(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *source = picture.ScanLine(y);
        BYTE *out = row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = source[x];
            *out++ = BYTE(p);
            *out++ = BYTE(p >> 8);
            *out++ = BYTE(p >> 16);
        }
        if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
    }
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return false;
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.Get(), &memory))) return false;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
    const auto *data = static_cast<const unsigned char *>(GlobalLock(memory));
    if (data == nullptr) return false;
    bytes.assign(data, data + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return true;
}

std::uint32_t Crc32(const unsigned char *data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void AppendBigEndian(std::vector<unsigned char> &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// A text chunk: tEXt for a value in ASCII, an uncompressed iTXt (UTF-8) for any other.
void AppendTextChunk(std::vector<unsigned char> &out, const PngText &text) {
    std::string body = text.Key;
    body.push_back('\0');
    const bool ascii = IsAscii(text.Value);
    if (!ascii) body.append(std::string_view("\0\0\0\0", 4)); // not compressed, method 0, no language, no translation
    body += text.Value;
    const std::size_t start = out.size();
    AppendBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const char *type = ascii ? "tEXt" : "iTXt";
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian(out, Crc32(out.data() + start + 4, out.size() - start - 4));
}

} // namespace

// WIC chooses how to compress: the settings are libpng's and zlib's, which are not there.
PngCompression DefaultPngCompression() { return {0, 6, 0}; }

Result<std::vector<unsigned char>> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts,
                                             const PngCompression &) {
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return CannotEncode(picture);
    try {
        std::vector<unsigned char> encoded;
        if (!EncodePixels(picture, encoded)) return CannotEncode(picture);
        // The signature (8 bytes) and the header chunk (length, type, 13 bytes, CRC) come first.
        constexpr std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
        if (encoded.size() < afterHeader || std::memcmp(encoded.data() + 12, "IHDR", 4) != 0) return CannotEncode(picture);
        std::vector<unsigned char> file(encoded.begin(), encoded.begin() + afterHeader);
        for (const PngText &text : texts) AppendTextChunk(file, text);
        file.insert(file.end(), encoded.begin() + afterHeader, encoded.end());
        return file;
    } catch (const std::bad_alloc &) {
        return Status::Failed(Fault::OutOfResources, "Out of system resources");
    }
}

} // namespace tw
