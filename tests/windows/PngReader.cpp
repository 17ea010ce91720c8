/*
 * Turns the bytes of a PNG held in memory into a Picture by way of the Windows Imaging Component.
 * A factory, a stream over the bytes, a decoder, the first frame and a converter are made in one
 * chain that stops at the first failure. The Picture is filled only after the pixels are copied
 * out, so a failed step returns it as constructed.
 */
#include "PngReader.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

Picture Decode(const std::string &png) {
    Picture picture;
    IWICImagingFactory *factory = nullptr;
    IWICStream *stream = nullptr;
    IWICBitmapDecoder *decoder = nullptr;
    IWICBitmapFrameDecode *frame = nullptr;
    IWICFormatConverter *converter = nullptr;
    UINT width = 0, height = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void **>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE *>(const_cast<char *>(png.data())), DWORD(png.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height))) {
        std::vector<std::uint32_t> bgrx(std::size_t(width) * height);
        if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4, UINT(bgrx.size() * 4), reinterpret_cast<BYTE *>(bgrx.data())))) {
            picture.Width = int(width);
            picture.Height = int(height);
            // Read as a little-endian number a pixel is 0x00RRGGBB, while a COLORREF is
            // 0x00BBGGRR: 0xFF8000 becomes 0x0080FF. The unused top byte is dropped, so pixels
            // compare by colour alone.
            for (std::uint32_t p : bgrx) picture.Pixels.push_back(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
        }
    }
    // Last made, first released; what a failed step never reached is still null.
    for (IUnknown *object : std::initializer_list<IUnknown *>{converter, frame, decoder, stream, factory})
        if (object != nullptr) object->Release();
    return picture;
}

