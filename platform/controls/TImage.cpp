#include "TImage.h"

#include "Accessibility.h"
#include "PictureExport.h"
#include "QtBridge.h"
#include "runtime/Translation.h"
#include "win32/PlatformContext.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

// The device pixel ratio of the widget's window, or of the densest screen before the window
// exists: 1 on X11 (the layout scales instead), the output scale on Wayland; or the one the
// platform's settings give.
double WindowPixelRatio(const QWidget *widget) {
    const auto &setting = tw::Platform().Settings().DevicePixelRatio;
    const double ratio = setting ? setting() : widget->devicePixelRatioF();
    // Nothing sensible lies outside what a bitmap takes.
    return ratio >= 1.0 / 16 && ratio <= 16 ? ratio : 1;
}

int ToPixels(int length, double ratio) { return static_cast<int>(std::lround(length * ratio)); }

// The bitmap's rows as a Qt image, without a copy.
QImage ImageOf(TBitmap &bitmap) {
    return QImage(reinterpret_cast<uchar *>(bitmap.ScanLine(0)), bitmap.GetWidth(), bitmap.GetHeight(),
                  qsizetype(bitmap.GetWidth()) * 4, QImage::Format_RGB32);
}

// Paints the bitmap's pixels straight from its memory: the image wraps the bitmap's rows without
// copying them. At the window's own ratio each pixel lands on one device pixel; a picture made
// for another ratio is scaled smoothly to its place. Assistive tools hear what its canvas drew.
class ImageWidget : public QWidget, public tw::AccessibleDescriber {
public:
    explicit ImageWidget(const std::unique_ptr<TBitmap> &bitmap) : bitmap_(bitmap) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    QString AccessibleDescription() const override {
        const TBitmap *bitmap = bitmap_.get();
        return bitmap ? tw::ToQString(bitmap->GetCanvas()->Describe()) : QString::fromUtf8(tw::Tr(TCanvas::NothingDrawn));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const TBitmap *bitmap = bitmap_.get();
        if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return;
        QImage image(reinterpret_cast<const uchar *>(bitmap->Bits()), bitmap->GetWidth(), bitmap->GetHeight(),
                     qsizetype(bitmap->GetWidth()) * 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(bitmap->GetPixelRatio());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), image);
    }

private:
    const std::unique_ptr<TBitmap> &bitmap_;
};

} // namespace

TImage::TImage(TComponent *owner) : TGraphicControl(owner) {
    SetWidget(std::make_unique<ImageWidget>(bitmap_));
    tw::SetAccessibleKind(Widget(), tw::AccessibleKind::Image);
    export_ = std::make_unique<tw::PictureExport>(*Widget(), [this]() -> const TBitmap * { return bitmap_.get(); });
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

TImage::~TImage() {
    export_.reset();
    if (bitmap_) bitmap_->OnChange = nullptr;
}

TCanvas *TImage::GetCanvas() {
    MatchWindowPixelRatio();
    return bitmap_->GetCanvas();
}

void TImage::MatchWindowPixelRatio() {
    QWidget *widget = Widget();
    const double ratio = WindowPixelRatio(widget);
    if (!bitmap_) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(ToPixels(GetWidth(), ratio), ToPixels(GetHeight(), ratio));
        bitmap->SetPixelRatio(ratio);
        bitmap->OnChange = [widget] {
            widget->update();
            tw::DescriptionChanged(widget);
        };
        pictureWidth_ = GetWidth();
        pictureHeight_ = GetHeight();
        bitmap_ = std::move(bitmap);
        widget->update();
        return;
    }
    if (ratio == bitmap_->GetPixelRatio()) return;
    const QImage before = ImageOf(*bitmap_).copy();
    bitmap_->SetSize(ToPixels(pictureWidth_, ratio), ToPixels(pictureHeight_, ratio));
    bitmap_->SetPixelRatio(ratio);
    if (bitmap_->GetWidth() > 0 && bitmap_->GetHeight() > 0 && !before.isNull()) {
        QImage after = ImageOf(*bitmap_);
        QPainter painter(&after);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(after.rect(), before);
    }
    bitmap_->Changed();
}
