#pragma once

#include <array>
#include <cstdint>

namespace tw {

// The last few ramps made (every coverage's result of one colour over one ground), kept for the
// draws that follow: presses draw the same colours over the same fill again and again. The
// platform context holds one; every blender is given it.
class BlendRamps {
public:
    using Ramp = std::array<std::uint32_t, 256>;
    // The ramp kept for the colour over the ground, or null.
    const Ramp *Find(std::uint32_t pixel, std::uint32_t ground) const;
    // Keeps a ramp in place of the oldest one kept.
    void Keep(std::uint32_t pixel, std::uint32_t ground, const Ramp &ramp);

private:
    struct Kept {
        std::uint32_t pixel = 0, ground = 0; // pixel 0 is never a colour: colours are opaque
        Ramp ramp{};
    };
    std::array<Kept, 4> kept_;
    std::size_t oldest_ = 0;
};

// Blends glyph coverage of one colour over pixels in linear light: both colours are decoded from
// sRGB, mixed as coverage × colour + (1 − coverage) × pixel, and the mix encoded to sRGB again,
// rounded to the nearest 8-bit value. Blending the sRGB values themselves would darken every
// partly covered pixel (half coverage of black on white would give grey 128 instead of 188) and
// dirty the seam between two colours. Pixels are 0xFFRRGGBB.
class CoverageBlender {
public:
    // Keeps its ramps in `ramps` and takes them from there.
    CoverageBlender(std::uint32_t pixel, BlendRamps &ramps);

    // Blends `count` pixels of a row with their coverage, 0 to 255. Coverage 255 gives the colour
    // itself and 0 leaves the pixel as it was; so does a colour equal to the pixel.
    void Row(std::uint32_t *out, const std::uint8_t *coverage, long count);

    // The colour with coverage a over one pixel.
    std::uint32_t Mix(std::uint32_t ground, unsigned a) const;

private:
    // Every coverage's result over the pixel `ground_`: text is mostly drawn over one colour,
    // which then costs one lookup per pixel.
    void MakeRamp(std::uint32_t ground);

    std::uint32_t pixel_;
    BlendRamps &ramps_;
    std::array<std::uint32_t, 3> linear_; // the colour's red, green, blue in linear light
    bool ramped_ = false;
    std::uint32_t ground_ = 0;
    std::array<std::uint32_t, 256> ramp_;
};

} // namespace tw
