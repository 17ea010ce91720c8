// Makes the PNG icons of the desktop icon theme.
//
//   MakeIconPngs <icon.xpm> <icon.svg> <theme-dir> <icon-name> <size>...
//
// writes <theme-dir>/<size>x<size>/apps/<icon-name>.png for every size. The program's own icon,
// the pixel art of icon.xpm, gives the sizes it was drawn for: its own (32) as it is, and half of
// it shrunk smoothly. Every other size is rendered from the same picture as shapes, icon.svg, by
// Qt's SVG renderer, so that large icons are sharp instead of enlarged pixels. Exits with 1 and a
// message on standard error when an icon cannot be read or a PNG cannot be written.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const QString &message) {
    std::fprintf(stderr, "MakeIconPngs: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

int ParseSize(const char *text) {
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1024)
        Fail(QStringLiteral("not an icon size from 1 to 1024: \"%1\"").arg(QString::fromLocal8Bit(text)));
    return static_cast<int>(value);
}

QImage Rendered(QSvgRenderer &svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: MakeIconPngs <icon.xpm> <icon.svg> <theme-dir> <icon-name> <size>...\n");
        return 1;
    }
    const QString pixelArt = QString::fromLocal8Bit(argv[1]);
    const QString shapes = QString::fromLocal8Bit(argv[2]);
    const QString themeDir = QString::fromLocal8Bit(argv[3]);
    const QString name = QString::fromLocal8Bit(argv[4]);
    std::vector<int> sizes;
    for (int i = 5; i < argc; ++i)
        sizes.push_back(ParseSize(argv[i]));

    QImage source(pixelArt, "XPM");
    if (source.isNull())
        Fail(QStringLiteral("cannot read the icon \"%1\"").arg(pixelArt));
    if (source.width() != source.height())
        Fail(QStringLiteral("the icon \"%1\" is %2 x %3 pixels, not square")
                 .arg(pixelArt).arg(source.width()).arg(source.height()));
    source = source.convertToFormat(QImage::Format_ARGB32);
    QSvgRenderer svg(shapes);
    if (!svg.isValid())
        Fail(QStringLiteral("cannot read the scalable icon \"%1\"").arg(shapes));

    for (int size : sizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
        if (!QDir().mkpath(dir))
            Fail(QStringLiteral("cannot make the folder \"%1\"").arg(dir));
        QImage image;
        if (size == source.width())
            image = source;
        else if (size * 2 == source.width())
            image = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        else
            image = Rendered(svg, size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!image.save(file, "PNG"))
            Fail(QStringLiteral("cannot write \"%1\"").arg(file));
    }
    return 0;
}
