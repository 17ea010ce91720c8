#pragma once

#include "TGraphicControl.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

#include <memory>

// Shows a picture at its own size from the control's top-left corner: no stretching, centring or
// transparency. The picture is a bitmap made at the first use of Canvas with the size the control
// has at that moment; it keeps that size when the control is resized later. Assistive tools see an
// image described by what was drawn on its canvas (TCanvas::Describe), updated at every change.
// The picture can be copied, saved and dragged out of the control (PictureExport).
//
// The picture has one pixel per device pixel of the window: where the window's device pixel
// ratio is above 1 (a Wayland output at scale 2), the bitmap holds the control's size times the
// ratio in pixels and draws with that pixel ratio, so the canvas takes the same coordinates as at
// ratio 1 and the picture is as sharp as the controls around it. When the ratio changes (the
// window moves to another screen), the next use of Canvas resamples the picture to the new ratio,
// keeping what it shows; whatever is drawn after that is sharp again.
class TImage : public TGraphicControl, private tw::ImageEvents {
public:
    static constexpr const char *StaticClassName = "TImage";

    explicit TImage(TComponent *owner);
    ~TImage() override;

    AnsiString ClassName() const override { return StaticClassName; }

    // The bitmap's canvas, making the bitmap first if there is none. A bitmap the system cannot
    // make raises EOutOfResources and leaves the image without a picture.
    TCanvas *GetCanvas();
    // The picture, or null before the first use of Canvas.
    TBitmap *GetPicture() const { return bitmap_.get(); }

    Property<&TImage::GetCanvas> Canvas{this};
    Property<&TImage::GetPicture> Picture{this};

private:
    // Makes the bitmap, or resamples it, for the window's device pixel ratio now.
    void MatchWindowPixelRatio();
    const TBitmap *ShownPicture() const override { return bitmap_.get(); }

    std::unique_ptr<TBitmap> bitmap_;
    // The picture's size in the control's units, as made.
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

