// The PNG files pictures leave the program as, read back by libpng's own reader: every pixel as
// the picture has it, in indexed colour when the picture has no more than 256 colours.
#include "Press.h"
#include "graphics/PictureFile.h"
#include "graphics/TBitmap.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The file's pixels as 0x00BBGGRR, decoded by libpng, and its colour type.
struct Decoded {
    int Width = 0, Height = 0;
    int ColorType = -1;
    std::vector<COLORREF> Pixels;
};

Decoded Decode(const std::vector<unsigned char> &file) {
    Decoded decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return decoded;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return decoded;
    decoded.Width = int(image.width);
    decoded.Height = int(image.height);
    // The colour type is the IHDR byte after width, height and bit depth.
    decoded.ColorType = file.size() > 25 ? file[25] : -1;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) decoded.Pixels.push_back(COLORREF(rgb[i] | rgb[i + 1] << 8 | rgb[i + 2] << 16));
    return decoded;
}

std::vector<COLORREF> PixelsOfPicture(const TBitmap &picture) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) pixels.push_back(picture.GetPixel(x, y));
    return pixels;
}

// A picture of `colours` different colours, each pixel a shade of a gradient.
std::unique_ptr<TBitmap> Gradient(int colours) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(64, 64);
    for (int y = 0; y < 64; ++y) {
        std::uint32_t *row = picture->ScanLine(y);
        for (int x = 0; x < 64; ++x) {
            const int shade = (y * 64 + x) % colours;
            row[x] = 0xFF000000u | std::uint32_t(shade & 0xFF) << 16 | std::uint32_t(shade >> 8) << 8 | 0x40u;
        }
    }
    return picture;
}

TEST(PictureFileTest, EveryPixelComesBackAsThePictureHasIt) {
    struct Case {
        const char *Name;
        std::unique_ptr<TBitmap> Picture;
        int ColorType;
    };
    Case cases[] = {
        {"press_45_black_on_white", ExpectedPress(DefaultString, 45, clBlack, clWhite), PNG_COLOR_TYPE_PALETTE},
        {"press_330_yellow_on_navy", ExpectedPress(DefaultString, 330, clYellow, clNavy), PNG_COLOR_TYPE_PALETTE},
        {"one_colour", ExpectedPress("", 0, clBlack, clTeal), PNG_COLOR_TYPE_PALETTE},
        {"exactly_256_colours", Gradient(256), PNG_COLOR_TYPE_PALETTE},
        {"257_colours", Gradient(257), PNG_COLOR_TYPE_RGB},
        {"4096_colours", Gradient(4096), PNG_COLOR_TYPE_RGB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<unsigned char> file = tw::EncodePicture(*c.Picture).Value();
        const Decoded decoded = Decode(file);
        ASSERT_EQ(decoded.Width, c.Picture->GetWidth());
        ASSERT_EQ(decoded.Height, c.Picture->GetHeight());
        EXPECT_EQ(decoded.ColorType, c.ColorType);
        EXPECT_TRUE(decoded.Pixels == PixelsOfPicture(*c.Picture)) << "a pixel came back changed";
        EXPECT_EQ(tw::EncodePicture(*c.Picture).Value(), file) << "the same picture gives the same bytes";
    }
}

// A picture without pixels makes no file: the failure names the picture, as its error box does.
TEST(PictureFileTest, APictureWithoutPixelsIsRefusedWithItsSize) {
    TBitmap empty;
    empty.SetSize(413, 0);
    const tw::Result<std::vector<unsigned char>> file = tw::EncodePicture(empty);
    ASSERT_FALSE(file.Ok());
    EXPECT_EQ(file.Failure().Code(), tw::Fault::PictureNotEncoded);
    EXPECT_EQ(file.Failure().Message(), "A picture of 413 x 0 pixels cannot be made into a PNG file");
}

} // namespace
