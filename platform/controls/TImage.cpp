/*
 * Each request for the canvas goes through MatchWindowPixelRatio, which makes the bitmap, leaves
 * it alone or resamples it when the ratio has changed. The bitmap reports drawing to the peer
 * through OnChange, and the peer reads it back through ShownPicture.
 */
#include "TImage.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Nothing sensible lies outside what a bitmap takes.
double UsableRatio(double ratio) { return ratio >= 1.0 / 16 && ratio <= 16 ? ratio : 1; }

int ToPixels(int length, double ratio) { return static_cast<int>(std::lround(length * ratio)); }

} // namespace

TImage::TImage(TComponent *owner) : TGraphicControl(owner) {
    SetPeer(tw::NewImagePeer(*this));
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

// The peer goes while bitmap_ still exists, since it can ask for it through ShownPicture.
TImage::~TImage() { DestroyPeer(); }

TCanvas *TImage::GetCanvas() {
    MatchWindowPixelRatio();
    return bitmap_->GetCanvas();
}

void TImage::MatchWindowPixelRatio() {
    auto &peer = PeerAs<tw::ImagePeer>();
    const double ratio = UsableRatio(peer.PixelRatio());
    if (!bitmap_) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(ToPixels(GetWidth(), ratio), ToPixels(GetHeight(), ratio));
        bitmap->SetPixelRatio(ratio);
        bitmap->OnChange = [this] { PeerAs<tw::ImagePeer>().PictureChanged(); };
        pictureWidth_ = GetWidth();
        pictureHeight_ = GetHeight();
        bitmap_ = std::move(bitmap);
        peer.PictureChanged();
        return;
    }
    if (ratio == bitmap_->GetPixelRatio()) return;
    const int width = bitmap_->GetWidth();
    const int height = bitmap_->GetHeight();
    std::vector<std::uint32_t> before;
    if (width > 0 && height > 0) before.assign(bitmap_->Bits(), bitmap_->Bits() + std::size_t(width) * std::size_t(height));
    // The size comes from the recorded units, not the old pixels, so rounding never builds up: 105
    // units give 158 pixels at ratio 1.5 and 105 again at 1.
    bitmap_->SetSize(ToPixels(pictureWidth_, ratio), ToPixels(pictureHeight_, ratio));
    bitmap_->SetPixelRatio(ratio);
    peer.Resample(before, width, height, *bitmap_);
    bitmap_->Changed();
}
