#include "TColorBox.h"

#include "StoredProperties.h"

#include "Accessibility.h"
#include "HandlerGuard.h"
#include "runtime/Translation.h"
#include "QtBridge.h"
#include "runtime/Exception.h"
#include "win32/WinBase.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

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
            tw::Guarded(call);
        }
        QComboBox::showEvent(event);
    }
};

// A swatch: the colour in a black frame, written straight into the image's pixels (no painter is
// needed for a frame and a fill, and fifty of them are made per box when its list is built).
QIcon Swatch(TColor color, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRgb fill = tw::ToQColor(color).rgb();
    for (int y = 1; y < side - 1; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + 1, row + side - 1, fill);
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}

} // namespace

TColorBox::TColorBox(TComponent *owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    SetFillsBackground(true);
    SetColor(clWindow);
    auto widget = std::make_unique<ColorBoxWidget>();
    auto *combo = widget.get();
    combo->setEditable(false);
    combo->setMaxVisibleItems(8);
    auto *style = new DropDownListStyle;
    style->setParent(combo);
    combo->setStyle(style);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setItemDelegate(new ColorItemDelegate(itemHeight_, combo));
    combo->FirstShown = [this] { BuildList(); };
    tw::MakeAccessibleComboBox(combo);
    SetWidget(std::move(widget));
    combo->setBackgroundRole(QPalette::Base);
    ApplyColors();
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 145, 22);
}

TColorBox::~TColorBox() {
    static_cast<ColorBoxWidget *>(Widget())->FirstShown = nullptr;
}

QComboBox *TColorBox::Combo() const { return static_cast<QComboBox *>(Widget()); }

int TColorBox::GetDropDownCount() const { return Combo()->maxVisibleItems(); }

void TColorBox::BuildList() {
    if (built_) return;
    built_ = true;
    // All entries go into the list's model at once, each with its swatch: one insertion instead of
    // fifty insertions and fifty icon changes.
    std::vector<AnsiString> names;
    QList<QStandardItem *> entries;
    const int side = SwatchSide();
    Combo()->setIconSize(QSize(side, side));
    for (int i = 0; i < ListedColorCount; ++i) {
        const TColorName &entry = ColorNames[static_cast<std::size_t>(i)];
        names.emplace_back(entry.Name);
        auto *item = new QStandardItem(Swatch(entry.Value, side), QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size())));
        item->setData(QString::fromUtf8(tw::Tr(ColorWords[static_cast<std::size_t>(i)].data())), Qt::AccessibleDescriptionRole);
        entries.push_back(item);
    }
    items_->Assign(names);
    static_cast<QStandardItemModel *>(Combo()->model())->invisibleRootItem()->appendRows(entries);
    int index = 0;
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == pending_) {
            index = i;
            break;
        }
    Combo()->setCurrentIndex(index);
}

void TColorBox::ShowAccessibleName(const QString &name) { tw::NameComboBox(Combo(), name); }

int TColorBox::SwatchSide() const { return std::max(4, itemHeight_ - 4); }

void TColorBox::UpdateSwatches() {
    const int side = SwatchSide();
    Combo()->setIconSize(QSize(side, side));
    for (int i = 0; i < Combo()->count(); ++i) Combo()->setItemIcon(i, Swatch(ColorNames[static_cast<std::size_t>(i)].Value, side));
}

TColor TColorBox::GetSelected() const {
    if (!built_) return pending_;
    const int index = Combo()->currentIndex();
    return index >= 0 ? ColorNames[static_cast<std::size_t>(index)].Value : pending_;
}

void TColorBox::SetSelected(TColor value) {
    if (!built_) {
        pending_ = value;
        return;
    }
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == value) {
            Combo()->setCurrentIndex(i);
            return;
        }
}

TColor TColorBox::GetColorAt(int index) const {
    if (!built_ || index < 0 || index >= Combo()->count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return ColorNames[static_cast<std::size_t>(index)].Value;
}

int TColorBox::GetItemIndex() const { return built_ ? Combo()->currentIndex() : -1; }

void TColorBox::SetItemHeight(int value) {
    itemHeight_ = std::max(1, value);
    if (built_) UpdateSwatches();
}

void TColorBox::ScaleBy(int numerator, int denominator) {
    TWinControl::ScaleBy(numerator, denominator);
    SetItemHeight(MulDiv(itemHeight_, numerator, denominator));
}

void TColorBox::SysColorsChanged() {
    TWinControl::SysColorsChanged();
    if (built_) UpdateSwatches();
}

// The properties a layout may store for a TColorBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TColorBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Selected",
         [](TControl &c, const tw::StoredValue &v) {
             const TColor color = v.Color();
             bool listed = false;
             for (int i = 0; i < ListedColorCount; ++i) listed = listed || ColorNames[static_cast<std::size_t>(i)].Value == color;
             if (!listed) v.Unknown();
             tw::As<TColorBox>(c).SetSelected(color);
         }},
        {"ItemHeight",
         [](TControl &c, const tw::StoredValue &v) {
             if (v.Int() <= 0) v.Unknown();
             tw::As<TColorBox>(c).SetItemHeight(v.Int());
         }},
    }};
    return table;
}

const tw::StoredProperties &TColorBox::Stored() const { return StoredTable(); }
