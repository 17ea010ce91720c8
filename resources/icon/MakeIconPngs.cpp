// Makes the PNG icons of the desktop icon theme from the program's 32 x 32 icon.
//
//   MakeIconPngs <icon.xpm> <theme-dir> <icon-name> <size>...
//
// writes <theme-dir>/<size>x<size>/apps/<icon-name>.png for every size. The icon is pixel art, so
// it is enlarged by whole multiples with nearest-neighbour scaling, which keeps every pixel sharp;
// a size that is no multiple of the source is made by enlarging to the next multiple above it and
// then shrinking smoothly, which blends neighbouring pixels instead of smearing them. Exits with 1
// and a message on standard error when the icon cannot be read or a PNG cannot be written.
#include <QDir>
#include <QImage>
#include <QString>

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

QImage Scaled(const QImage &source, int size) {
    const int base = source.width();
    const int factor = (size + base - 1) / base;
    QImage image = factor == 1 ? source
                               : source.scaled(base * factor, base * factor, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation);
    if (image.width() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: MakeIconPngs <icon.xpm> <theme-dir> <icon-name> <size>...\n");
        return 1;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString themeDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i)
        sizes.push_back(ParseSize(argv[i]));

    QImage source(input, "XPM");
    if (source.isNull())
        Fail(QStringLiteral("cannot read the icon \"%1\"").arg(input));
    if (source.width() != source.height())
        Fail(QStringLiteral("the icon \"%1\" is %2 x %3 pixels, not square")
                 .arg(input).arg(source.width()).arg(source.height()));
    source = source.convertToFormat(QImage::Format_ARGB32);

    for (int size : sizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
        if (!QDir().mkpath(dir))
            Fail(QStringLiteral("cannot make the folder \"%1\"").arg(dir));
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!Scaled(source, size).save(file, "PNG"))
            Fail(QStringLiteral("cannot write \"%1\"").arg(file));
    }
    return 0;
}
