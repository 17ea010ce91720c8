#include "TImage.h"

#include "Accessibility.h"
#include "PictureExport.h"
#include "QtBridge.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// Paints the bitmap's pixels straight from its memory: the image wraps the bitmap's rows without
// copying them. Assistive tools hear what its canvas drew.
class ImageWidget : public QWidget, public tw::AccessibleDescriber {
public:
    explicit ImageWidget(const std::unique_ptr<TBitmap> &bitmap) : bitmap_(bitmap) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    QString AccessibleDescription() const override {
        const TBitmap *bitmap = bitmap_.get();
        return bitmap ? tw::ToQString(bitmap->GetCanvas()->Describe()) : QString::fromLatin1(TCanvas::NothingDrawn);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const TBitmap *bitmap = bitmap_.get();
        if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return;
        const QImage image(reinterpret_cast<const uchar *>(bitmap->Bits()), bitmap->GetWidth(), bitmap->GetHeight(),
                           qsizetype(bitmap->GetWidth()) * 4, QImage::Format_RGB32);
        QPainter painter(this);
        painter.drawImage(0, 0, image);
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
    if (!bitmap_) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(GetWidth(), GetHeight());
        QWidget *widget = Widget();
        bitmap->OnChange = [widget] {
            widget->update();
            tw::DescriptionChanged(widget);
        };
        bitmap_ = std::move(bitmap);
        widget->update();
    }
    return bitmap_->GetCanvas();
}
