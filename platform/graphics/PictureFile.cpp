#include "PictureFile.h"

#include "../runtime/Exception.h"
#include "../win32/CodePage.h"
#include "TBitmap.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tw {

namespace {

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// libpng reports errors through a long jump; everything it touches lives in this struct, made
// before the jump point, so that no destructor is skipped.
struct Encoder {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> row;
    std::vector<png_text> chunks;
    bool outOfMemory = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *encoder = static_cast<Encoder *>(png_get_io_ptr(png));
    try {
        encoder->bytes.insert(encoder->bytes.end(), data, data + length);
    } catch (const std::bad_alloc &) {
        encoder->outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void Flush(png_structp) {}

// Runs the encoding; false when libpng gave up. Kept free of objects with destructors.
bool Encode(Encoder &encoder, const TBitmap &picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = picture.GetWidth(), height = picture.GetHeight();
    png_set_write_fn(png, &encoder, AppendBytes, Flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!encoder.chunks.empty()) png_set_text(png, info, encoder.chunks.data(), int(encoder.chunks.size()));
    // A surface is flat colour with a thin line of text: rows predict nothing, so unfiltered rows
    // compress as well or better, and trying every filter on every row only costs time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *source = picture.ScanLine(y);
        unsigned char *out = encoder.row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = source[x];
            *out++ = static_cast<unsigned char>(p >> 16);
            *out++ = static_cast<unsigned char>(p >> 8);
            *out++ = static_cast<unsigned char>(p);
        }
        png_write_row(png, encoder.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<unsigned char> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts) {
    Encoder encoder;
    try {
        encoder.row.resize(std::size_t(picture.GetWidth()) * 3);
        // A flat picture compresses well; start with room for a typical surface.
        encoder.bytes.reserve(16 * 1024);
        for (const PngText &text : texts) {
            png_text chunk{};
            chunk.key = const_cast<char *>(text.Key.c_str());
            chunk.text = const_cast<char *>(text.Value.c_str());
            if (IsAscii(text.Value)) {
                chunk.compression = PNG_TEXT_COMPRESSION_NONE;
                chunk.text_length = text.Value.size();
            } else {
                chunk.compression = PNG_ITXT_COMPRESSION_NONE;
                chunk.itxt_length = text.Value.size();
                chunk.lang = const_cast<char *>("");
                chunk.lang_key = const_cast<char *>("");
            }
            encoder.chunks.push_back(chunk);
        }
    } catch (const std::bad_alloc &) {
        throw EOutOfResources("Out of system resources");
    }
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || !Encode(encoder, picture)) {
        if (encoder.outOfMemory) throw EOutOfResources("Out of system resources");
        throw Exception("A picture of " + std::to_string(picture.GetWidth()) + " x " +
                        std::to_string(picture.GetHeight()) + " pixels cannot be made into a PNG file");
    }
    return std::move(encoder.bytes);
}


} // namespace tw
