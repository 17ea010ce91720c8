// A second yardstick for start-up: the same window built straight on Qt Widgets, with no layer
// between: the twelve controls at their places, the Chinese text in the edit box, the angle list
// and two lists of 50 colour swatches. What start-up costs beyond it is the platform layer's.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char **argv) {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Plain");
    window.move(192, 107);
    window.setFixedSize(633, 433);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    window.setFont(font);

    (new QPushButton("Rotate", &window))->setGeometry(432, 392, 193, 33);
    auto *panel = new QFrame(&window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(8, 8, 417, 417);
    auto *image = new QLabel(panel);
    image->setGeometry(2, 2, 413, 413);
    QPixmap surface(413, 413);
    surface.fill(Qt::white);
    image->setPixmap(surface);

    auto *group = new QGroupBox("Setup", &window);
    group->setGeometry(432, 8, 193, 273);
    const char *labels[] = {"String:", "Angle:", "Font Color", "Background Color"};
    const int tops[] = {24, 84, 144, 208};
    for (int i = 0; i < 4; ++i) (new QLabel(labels[i], group))->setGeometry(8, tops[i], i == 1 ? 65 : 177, 17);
    (new QLineEdit(QString::fromUtf8("旋轉字串"), group))->setGeometry(32, 48, 153, 21);
    auto *angles = new QComboBox(group);
    angles->setEditable(true);
    angles->addItems({"0", "30", "45", "60", "90", "120", "135", "150", "180", "210", "225", "240", "270", "300",
                      "315", "330", "360"});
    angles->setGeometry(32, 108, 153, 21);
    for (int top : {168, 228}) {
        auto *colours = new QComboBox(group);
        for (int i = 0; i < 50; ++i) {
            QPixmap swatch(12, 12);
            swatch.fill(QColor::fromHsv(i * 7, 200, 200));
            colours->addItem(QIcon(swatch), QString("clColour%1").arg(i));
        }
        colours->setGeometry(32, top, 153, 22);
    }
    window.show();
    return app.exec();
}
