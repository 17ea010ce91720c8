#include "Accessibility.h"
#include "PictureExport.h"
#include "QtPeer.h"
#include "runtime/Translation.h"

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/PlatformContext.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace tw {

namespace {

// Paints the bitmap's pixels straight from its memory: the image wraps the bitmap's rows without
// copying them. At the window's own ratio each pixel lands on one device pixel; a picture made
// for another ratio is scaled smoothly to its place. Assistive tools hear what its canvas drew.
class ImageWidget : public QWidget, public AccessibleDescriber {
public:
    explicit ImageWidget(std::function<const TBitmap *()> picture) : picture_(std::move(picture)) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    QString AccessibleDescription() const override {
        const TBitmap *bitmap = picture_();
        return bitmap ? ToQString(bitmap->GetCanvas()->Describe()) : QString::fromUtf8(Tr(TCanvas::NothingDrawn));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const TBitmap *bitmap = picture_();
        if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return;
        QImage image(reinterpret_cast<const uchar *>(bitmap->Bits()), bitmap->GetWidth(), bitmap->GetHeight(),
                     qsizetype(bitmap->GetWidth()) * 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(bitmap->GetPixelRatio());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), image);
    }

private:
    std::function<const TBitmap *()> picture_;
};

class QtImagePeer : public QtPeer<ImagePeer, ImageEvents> {
public:
    explicit QtImagePeer(ImageEvents &events)
        : QtPeer(std::make_unique<ImageWidget>([this] { return Picture(); }), &events),
          export_(*Widget(), [this] { return Picture(); }) {
        SetAccessibleKind(Widget(), AccessibleKind::Image);
    }

    // The device pixel ratio of the widget's window, or of the densest screen before the window
    // exists: 1 on X11 (the layout scales instead), the output scale on Wayland; or the one the
    // platform's settings give.
    double PixelRatio() const override {
        const auto &setting = Platform().Settings().DevicePixelRatio;
        return setting ? setting() : Widget()->devicePixelRatioF();
    }
    void PictureChanged() override {
        Widget()->update();
        DescriptionChanged(Widget());
    }
    void Resample(const std::vector<std::uint32_t> &before, int width, int height, TBitmap &after) override {
        if (after.GetWidth() <= 0 || after.GetHeight() <= 0 || before.empty()) return;
        const QImage old(reinterpret_cast<const uchar *>(before.data()), width, height, qsizetype(width) * 4, QImage::Format_RGB32);
        QImage image(reinterpret_cast<uchar *>(after.ScanLine(0)), after.GetWidth(), after.GetHeight(),
                     qsizetype(after.GetWidth()) * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(image.rect(), old);
    }

private:
    const TBitmap *Picture() const {
        const ImageEvents *events = EventsOrNull();
        return events != nullptr ? events->ShownPicture() : nullptr;
    }

    PictureExport export_;
};

} // namespace

std::unique_ptr<ImagePeer> NewImagePeer(ImageEvents &events) { return std::make_unique<QtImagePeer>(events); }

} // namespace tw
