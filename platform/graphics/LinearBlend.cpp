#include "LinearBlend.h"


#include <cmath>

namespace tw {

namespace {

// Linear light is kept in 16 bits, 0 to 65535.
constexpr std::uint32_t LinearMax = 65535;
// The encoding looks linear light up in cells of this many values, then corrects by one step.
constexpr int CellShift = 4;

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// The sRGB transfer both ways, by table: no power function per pixel.
struct Tables {
    std::array<std::uint16_t, 256> decode;     // 8-bit sRGB value → linear light
    std::array<std::uint32_t, 256> roundsUp;   // the least linear light that encodes above s
    std::array<std::uint8_t, (LinearMax >> CellShift) + 1> cell; // the encoding of a cell's start

    Tables() {
        for (int s = 0; s < 256; ++s) {
            decode[std::size_t(s)] = static_cast<std::uint16_t>(std::lround(ToLinear(s / 255.0) * LinearMax));
            // Linear light from the midpoint between s and s + 1 on encodes to s + 1.
            roundsUp[std::size_t(s)] =
                s == 255 ? LinearMax + 1 : static_cast<std::uint32_t>(std::ceil(ToLinear((s + 0.5) / 255.0) * LinearMax));
        }
        // Neighbouring midpoints lie more than a cell apart (the closest, near black, about 20
        // values), so a cell holds at most one of them and one correction step suffices.
        std::uint32_t s = 0;
        for (std::size_t i = 0; i < cell.size(); ++i) {
            while (roundsUp[s] <= (i << CellShift)) ++s;
            cell[i] = static_cast<std::uint8_t>(s);
        }
    }

    std::uint32_t Encode(std::uint32_t linear) const {
        std::uint32_t s = cell[linear >> CellShift];
        return s + (linear >= roundsUp[s]);
    }
};

const Tables &TheTables() {
    static const Tables tables;
    return tables;
}

} // namespace

CoverageBlender::CoverageBlender(std::uint32_t pixel, BlendRamps &ramps) : pixel_(pixel | 0xFF000000u), ramps_(ramps) {
    const Tables &t = TheTables();
    linear_ = {t.decode[(pixel >> 16) & 0xFFu], t.decode[(pixel >> 8) & 0xFFu], t.decode[pixel & 0xFFu]};
}

std::uint32_t CoverageBlender::Mix(std::uint32_t ground, unsigned a) const {
    if (a >= 255) return pixel_;
    if (a == 0) return ground;
    const Tables &t = TheTables();
    const unsigned keep = 255 - a;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 16, channel = 0; shift >= 0; shift -= 8, ++channel) {
        const std::uint32_t under = t.decode[(ground >> shift) & 0xFFu];
        const std::uint32_t linear = (linear_[std::size_t(channel)] * a + under * keep + 127) / 255;
        out |= t.Encode(linear) << shift;
    }
    return out;
}

void CoverageBlender::MakeRamp(std::uint32_t ground) {
    ground_ = ground;
    ramped_ = true;
    BlendRamps &ramps = ramps_;
    if (const BlendRamps::Ramp *kept = ramps.Find(pixel_, ground)) {
        ramp_ = *kept;
        return;
    }

    const Tables &t = TheTables();
    ramp_.fill(0xFF000000u);
    for (int shift = 16, channel = 0; shift >= 0; shift -= 8, ++channel) {
        const std::uint32_t over = linear_[std::size_t(channel)], under = t.decode[(ground >> shift) & 0xFFu];
        // over·a + under·(255 − a), stepped along a.
        std::uint32_t sum = under * 255 + 127;
        const std::int32_t step = std::int32_t(over) - std::int32_t(under);
        for (unsigned a = 0; a < 256; ++a, sum += std::uint32_t(step)) ramp_[a] |= t.Encode(sum / 255) << shift;
    }
    // The ends are exact: the pixel itself and the colour itself.
    ramp_[0] = ground;
    ramp_[255] = pixel_;
    ramps.Keep(pixel_, ground, ramp_);
}

const BlendRamps::Ramp *BlendRamps::Find(std::uint32_t pixel, std::uint32_t ground) const {
    for (const Kept &k : kept_)
        if (k.pixel == pixel && k.ground == ground) return &k.ramp;
    return nullptr;
}

void BlendRamps::Keep(std::uint32_t pixel, std::uint32_t ground, const Ramp &ramp) {
    kept_[oldest_] = {pixel, ground, ramp};
    oldest_ = (oldest_ + 1) % kept_.size();
}

void CoverageBlender::Row(std::uint32_t *out, const std::uint8_t *coverage, long count) {
    for (long i = 0; i < count; ++i) {
        const unsigned a = coverage[i];
        if (a == 0) continue;
        if (a == 255) {
            out[i] = pixel_;
            continue;
        }
        const std::uint32_t ground = out[i];
        if (!ramped_) MakeRamp(ground);
        out[i] = ground == ground_ ? ramp_[a] : Mix(ground, a);
    }
}

} // namespace tw
