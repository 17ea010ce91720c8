#include "Accessibility.h"
#include "QtPeer.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace tw {

namespace {

// Entries of the open list at the box's item height.
class ColorItemDelegate : public QStyledItemDelegate {
public:
    ColorItemDelegate(const int &itemHeight, QObject *parent) : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(itemHeight_);
        return size;
    }

private:
    const int &itemHeight_;
};

// Some styles open a non-editable combo box as a menu of every entry; the colour box always drops a
// list of eight entries with a scroll bar below itself.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class ColorBoxWidget : public QComboBox {
public:
    std::function<void()> FirstShown;

protected:
    void showEvent(QShowEvent *event) override {
        if (FirstShown) {
            auto call = std::move(FirstShown);
            FirstShown = nullptr;
            call();
        }
        QComboBox::showEvent(event);
    }
};

// A swatch: the colour in a black frame, written straight into the image's pixels (no painter is
// needed for a frame and a fill, and fifty of them are made per box when its list is built).
QIcon Swatch(TColor color, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRgb fill = ToQColor(color).rgb();
    for (int y = 1; y < side - 1; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + 1, row + side - 1, fill);
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

class QtColorBoxPeer : public QtPeer<ColorBoxPeer, ColorBoxEvents> {
public:
    explicit QtColorBoxPeer(ColorBoxEvents &events) : QtPeer(std::make_unique<ColorBoxWidget>(), &events) {
        auto &combo = As<ColorBoxWidget>();
        combo.setEditable(false);
        combo.setMaxVisibleItems(8);
        auto *style = new DropDownListStyle;
        style->setParent(&combo);
        combo.setStyle(style);
        combo.setFocusPolicy(Qt::StrongFocus);
        combo.setItemDelegate(new ColorItemDelegate(itemHeight_, &combo));
        combo.FirstShown = [this] { Tell([](ColorBoxEvents &e) { e.FirstShown(); }); };
        MakeAccessibleComboBox(&combo);
        combo.setBackgroundRole(QPalette::Base);
    }

    void SetAccessibleName(const AnsiString &name) override { NameComboBox(&Combo(), ToQString(name)); }
    void SetColors(TColor text, std::optional<TColor> background) override {
        FillAroundFrame(*Widget(), background);
        QtPeer::SetColors(text, background);
    }

    // All entries go into the list's model at once, each with its swatch: one insertion instead of
    // fifty insertions and fifty icon changes.
    void SetEntries(const std::vector<ColorEntry> &entries) override {
        colors_.clear();
        QList<QStandardItem *> items;
        const int side = SwatchSide();
        Combo().setIconSize(QSize(side, side));
        for (const ColorEntry &entry : entries) {
            colors_.push_back(entry.Value);
            auto *item = new QStandardItem(Swatch(entry.Value, side), Latin1(entry.Name));
            item->setData(QString::fromUtf8(entry.Words.data(), qsizetype(entry.Words.size())), Qt::AccessibleDescriptionRole);
            items.push_back(item);
        }
        static_cast<QStandardItemModel *>(Combo().model())->invisibleRootItem()->appendRows(items);
    }
    int ListIndex() const override { return Combo().currentIndex(); }
    void SetListIndex(int index) override { Combo().setCurrentIndex(index); }
    void SetItemHeight(int height) override {
        itemHeight_ = height;
        RepaintSwatches();
    }
    void RepaintSwatches() override {
        if (colors_.empty()) return;
        const int side = SwatchSide();
        Combo().setIconSize(QSize(side, side));
        for (int i = 0; i < Combo().count() && i < int(colors_.size()); ++i) Combo().setItemIcon(i, Swatch(colors_[std::size_t(i)], side));
    }
    int DropDownCount() const override { return Combo().maxVisibleItems(); }

private:
    QComboBox &Combo() const { return As<QComboBox>(); }
    int SwatchSide() const { return std::max(4, itemHeight_ - 4); }

    int itemHeight_ = 16;
    std::vector<TColor> colors_;
};

} // namespace

std::unique_ptr<ColorBoxPeer> NewColorBoxPeer(ColorBoxEvents &events) { return std::make_unique<QtColorBoxPeer>(events); }

} // namespace tw
