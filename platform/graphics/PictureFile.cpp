#include "PictureFile.h"

#include "../runtime/Translation.h"
#include "../win32/CodePage.h"
#include "TBitmap.h"

#include <png.h>
#include <zlib.h>

#include <bit>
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
    // The picture as indices into its colours, when it has no more than 256 of them.
    std::vector<png_color> palette;
    std::vector<unsigned char> indices;
    bool outOfMemory = false;
};

// The picture's colours in the order they first appear, and each pixel as the index of its
// colour; false when it has more than 256. A press has two colours and the blends of their edges,
// a few hundred at most: as indices the encoder has a third of the bytes to compress.
bool MakePalette(const TBitmap &picture, std::vector<png_color> &palette, std::vector<unsigned char> &indices) {
    // Colours by their pixel value, in an open table far larger than 256 entries; pixels are
    // 0xFFRRGGBB, so 0 marks a free slot.
    constexpr std::size_t slots = 1024;
    std::uint32_t keys[slots] = {};
    unsigned char values[slots];
    const int width = picture.GetWidth(), height = picture.GetHeight();
    indices.resize(std::size_t(width) * std::size_t(height));
    palette.clear();
    unsigned char *out = indices.data();
    std::uint32_t last = 0;
    unsigned char lastIndex = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x] | 0xFF000000u;
            if (p != last) {
                std::size_t slot = (p * 2654435761u) >> 22;
                while (keys[slot] != 0 && keys[slot] != p) slot = (slot + 1) % slots;
                if (keys[slot] == 0) {
                    if (palette.size() == 256) return false;
                    keys[slot] = p;
                    values[slot] = static_cast<unsigned char>(palette.size());
                    palette.push_back({static_cast<png_byte>(p >> 16), static_cast<png_byte>(p >> 8), static_cast<png_byte>(p)});
                }
                last = p;
                lastIndex = values[slot];
            }
            *out++ = lastIndex;
        }
    }
    return true;
}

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
bool Encode(Encoder &encoder, const TBitmap &picture, const PngCompression &compression) {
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
    const bool indexed = !encoder.palette.empty();
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png, info, encoder.palette.data(), int(encoder.palette.size()));
    if (!encoder.chunks.empty()) png_set_text(png, info, encoder.chunks.data(), int(encoder.chunks.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.Filters);
    png_set_compression_level(png, compression.Level);
    png_set_compression_strategy(png, compression.Strategy);
    png_write_info(png, info);
    if (indexed) {
        for (int y = 0; y < height; ++y) png_write_row(png, encoder.indices.data() + std::size_t(y) * std::size_t(width));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return true;
    }
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *source = picture.ScanLine(y);
        unsigned char *out = encoder.row.data();
        if constexpr (std::endian::native == std::endian::little) {
            // Red, green, blue and a zero in one store, the zero overwritten by the next pixel
            // (the row has a byte to spare for the last one): a third of the stores.
            for (int x = 0; x < width; ++x, out += 3) {
                const std::uint32_t p = source[x];
                const std::uint32_t rgb = ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
                std::memcpy(out, &rgb, 4);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = source[x];
                *out++ = static_cast<unsigned char>(p >> 16);
                *out++ = static_cast<unsigned char>(p >> 8);
                *out++ = static_cast<unsigned char>(p);
            }
        }
        png_write_row(png, encoder.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

PngCompression DefaultPngCompression() {
    // A surface is flat colour with a thin line of text: rows predict nothing, so unfiltered rows
    // compress as well as filtered ones, and trying every filter on every row only costs time.
    return {PNG_FILTER_NONE, 3, Z_RLE};
}

Result<std::vector<unsigned char>> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts,
                                             const PngCompression &compression) {
    Encoder encoder;
    try {
        encoder.row.resize(std::size_t(picture.GetWidth()) * 3 + 1);
        // A flat picture compresses well; start with room for a typical surface.
        encoder.bytes.reserve(16 * 1024);
        if (!MakePalette(picture, encoder.palette, encoder.indices)) {
            encoder.palette.clear();
            encoder.indices.clear();
        }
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
        return Status::Failed(Fault::OutOfResources);
    }
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || !Encode(encoder, picture, compression)) {
        if (encoder.outOfMemory) return Status::Failed(Fault::OutOfResources);
        return Status::Failed(Fault::PictureNotEncoded,
                              tw::FormatText(tw::AnsiTr("A picture of %1 x %2 pixels cannot be made into a PNG file"),
                                             {std::to_string(picture.GetWidth()), std::to_string(picture.GetHeight())}));
    }
    return std::move(encoder.bytes);
}


} // namespace tw
