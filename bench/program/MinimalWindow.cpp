// The yardstick for start-up: the least a Qt Widgets program does to show a fixed window of the
// same size at the same place.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.move(192, 107);
    window.setFixedSize(633, 433);
    window.show();
    return app.exec();
}
