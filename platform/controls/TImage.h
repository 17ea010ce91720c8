#pragma once

#include "TGraphicControl.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

#include <memory>

namespace tw {
class PictureExport;
}

// Shows a picture at its own size from the control's top-left corner: no stretching, centring or
// transparency. The picture is a bitmap made at the first use of Canvas with the size the control
// has at that moment; it keeps that size when the control is resized later. Assistive tools see an
// image described by what was drawn on its canvas (TCanvas::Describe), updated at every change.
// The picture can be copied, saved and dragged out of the control (PictureExport).
class TImage : public TGraphicControl {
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
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<tw::PictureExport> export_;
};
