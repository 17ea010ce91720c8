/*
 * Compares pictures pixel by pixel for tests: against a surface, a stored reference image, their
 * own neighbouring lines, or the same drawing at half the size. Colours arrive in two layouts,
 * COLORREF with red in the lowest byte and QRgb with blue there, so values are repacked before
 * they meet. The exact checks look at all three channels, the reference check reduces each pixel
 * to a position between two colours, and the scaling check reads green alone. The search for a
 * surface confirms its candidates with the exact check.
 */
#include "ShownPixels.h"

#include <QDir>

#include <algorithm>
#include <cmath>

int DifferingShownPixels(const QImage &image, int left, int top, const TBitmap &surface) {
    // Reading outside the image would be invalid, so the bounds come first; -1 keeps "does not
    // fit" apart from 0, a perfect match.
    if (left < 0 || top < 0 || left + surface.GetWidth() > image.width() || top + surface.GetHeight() > image.height())
        return -1;
    int differing = 0;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x) {
            const COLORREF c = surface.GetPixel(x, y);
            // Red and blue trade places: COLORREF 0x0000FF, pure red, becomes 0xFF0000 under the
            // opaque alpha. The masks below drop that alpha, so only colour decides.
            const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            differing += (image.pixel(left + x, top + y) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
    return differing;
}

Picture ShownPicture(const QImage &image, int left, int top, int size) {
    Picture picture;
    if (left < 0 || top < 0 || left + size > image.width() || top + size > image.height()) return picture;
    picture.Width = picture.Height = size;
    picture.Pixels.reserve(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = image.pixel(left + x, top + y);
            picture.Pixels.push_back(COLORREF(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16)));
        }
    return picture;
}

namespace {

QImage ImageOf(const Picture &picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const COLORREF c = picture.At(x, y);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

// How far the colour lies on the way from the background to the text colour: 0 at the
// background, 1 at the text colour.
double Coverage(QRgb c, COLORREF text, COLORREF background) {
    // The steps from background to text, channel by channel. They are signed, since the text may
    // be darker or lighter than the background.
    const double d[3] = {double(int(text & 0xFF) - int(background & 0xFF)),
                         double(int((text >> 8) & 0xFF) - int((background >> 8) & 0xFF)),
                         double(int((text >> 16) & 0xFF) - int((background >> 16) & 0xFF))};
    const double v[3] = {double(qRed(c) - int(background & 0xFF)), double(qGreen(c) - int((background >> 8) & 0xFF)),
                         double(qBlue(c) - int((background >> 16) & 0xFF))};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Projects the pixel onto the line between the two colours. With black text on white, grey 128
    // gives 127/255, about 0.5. The result is not clamped, so colours beyond either end fall below
    // 0 or above 1. Equal text and background would divide by zero and count as no coverage.
    return length == 0 ? 0 : (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length;
}

} // namespace

::testing::AssertionResult MatchesReference(const Picture &picture, const std::string &name, const PressLook &look) {
    const QString path = QString::fromStdString(std::string(TILTWRITER_REFERENCES) + "/" + name + ".png");
    const QString actual = QDir::current().absoluteFilePath(QString::fromStdString(name + ".png"));
    const QImage reference(path);
    // Each failing path goes through here, so the picture is saved before its message is built.
    auto failure = [&]() {
        ImageOf(picture).save(actual);
        return ::testing::AssertionFailure() << "(the picture shown is in " << actual.toStdString() << ") ";
    };
    if (reference.isNull()) return failure() << "no reference image " << path.toStdString();
    // Sizes must agree before the loop, which reads both pictures at the same coordinates.
    if (reference.width() != picture.Width || reference.height() != picture.Height)
        return failure() << "the reference is " << reference.width() << " x " << reference.height() << ", the picture "
                         << picture.Width << " x " << picture.Height;
    const COLORREF text = ColorToRGB(look.Text), background = ColorToRGB(look.Background);
    int differing = 0, inked = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const COLORREF c = picture.At(x, y);
            const double want = Coverage(reference.pixel(x, y), text, background);
            const double got = Coverage(qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), text, background);
            // Ink is counted in the reference alone and includes the faintest edge pixel; the
            // total sets the tolerance below.
            inked += want > 0;
            if (std::abs(want - got) > 0.5) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
    // Without this, a reference drawn in other colours, or a look whose two colours are equal,
    // could match a blank picture.
    if (inked == 0) return failure() << "the reference " << path.toStdString() << " shows no ink in these colours";
    // Up to 8 pixels may differ, or one in a hundred inked ones if that is more: 500 inked pixels
    // allow 8, 2000 allow 20.
    if (differing > std::max(8, inked / 100))
        return failure() << differing << " pixels differ from " << path.toStdString() << " (of " << inked
                         << " inked in it), the first at " << firstX << "," << firstY;
    return ::testing::AssertionSuccess() << differing << " pixels differ of " << inked << " inked";
}

double RepeatedLineShare(const Picture &picture, bool rows) {
    constexpr COLORREF white = 0xFFFFFF;
    // An inside-out box, which the first inked pixel turns into a real one. An all-white picture
    // leaves it so, and the line loop below never runs.
    int left = picture.Width, top = picture.Height, right = -1, bottom = -1;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (picture.At(x, y) != white) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int first = rows ? top : left, last = rows ? bottom : right;
    const int from = rows ? left : top, to = rows ? right : bottom;
    // Swaps the coordinates for columns, so one loop serves both directions.
    auto at = [&](int line, int i) { return rows ? picture.At(i, line) : picture.At(line, i); };
    auto inked = [&](int line) {
        for (int i = from; i <= to; ++i)
            if (at(line, i) != white) return true;
        return false;
    };
    int pairs = 0, repeated = 0;
    for (int line = first; line < last; ++line) {
        // Blank lines between glyphs would equal each other and inflate the share, so both lines
        // of a pair need ink.
        if (!inked(line) || !inked(line + 1)) continue;
        ++pairs;
        bool same = true;
        for (int i = from; i <= to && same; ++i) same = at(line, i) == at(line + 1, i);
        repeated += same;
    }
    // Lines A A B B make three pairs, two of them repeated: 2/3. With no pair to judge the share
    // is 1.0, as if everything repeated.
    return pairs == 0 ? 1.0 : double(repeated) / pairs;
}

ScaledDown CompareScaledDown(const Picture &twice, const Picture &once) {
    auto grey = [](COLORREF c) { return double((c >> 8) & 0xFF); };
    // Undoes the sRGB curve, giving light from 0 to 1; `encoded` is its inverse, back to 0 to 255.
    auto linear = [&](COLORREF c) {
        const double v = grey(c) / 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto encoded = [](double l) { return 255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055); };
    double difference = 0, inkOnce = 0, inkTwice = 0;
    int far = 0;
    // Stops where either picture ends, so an odd last row or column of the larger one, lacking a
    // full block, is left out.
    for (int y = 0; y < once.Height && 2 * y + 1 < twice.Height; ++y)
        for (int x = 0; x < once.Width && 2 * x + 1 < twice.Width; ++x) {
            // Two black and two white pixels average to 0.5 in light, which encodes to about 188
            // rather than the 127.5 of averaging the greys directly.
            const double l = (linear(twice.At(2 * x, 2 * y)) + linear(twice.At(2 * x + 1, 2 * y)) +
                              linear(twice.At(2 * x, 2 * y + 1)) + linear(twice.At(2 * x + 1, 2 * y + 1))) / 4;
            const double down = encoded(l), ref = grey(once.At(x, y));
            difference += std::abs(down - ref);
            far += std::abs(down - ref) > 128;
            inkOnce += 255 - ref;
            inkTwice += 255 - down;
        }
    // Without ink at ratio 1 nothing can be divided, so the ratio becomes 0 and the difference 1.
    return {inkOnce > 0 ? inkTwice / inkOnce : 0, inkOnce > 0 ? difference / inkOnce : 1, far};
}

bool FindShownSurface(const QImage &image, const TBitmap &surface, int &left, int &top) {
    const int w = surface.GetWidth(), h = surface.GetHeight();
    auto shown = [&](int x, int y, int sx, int sy) {
        const COLORREF c = surface.GetPixel(sx, sy);
        return (image.pixel(x + sx, y + sy) & 0xFFFFFF) == (qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF);
    };
    int found = 0;
    for (int y = 0; y + h <= image.height(); ++y)
        for (int x = 0; x + w <= image.width(); ++x) {
            // The four corners first: they rule out nearly every place at once.
            if (!shown(x, y, 0, 0) || !shown(x, y, w - 1, 0) || !shown(x, y, 0, h - 1) || !shown(x, y, w - 1, h - 1))
                continue;
            if (DifferingShownPixels(image, x, y, surface) != 0) continue;
            // Written at the first match, before uniqueness is known, so the caller may use the
            // position only when the result is true.
            left = x;
            top = y;
            if (++found > 1) return false;
        }
    return found == 1;
}
