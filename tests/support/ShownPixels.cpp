#include "ShownPixels.h"

int DifferingShownPixels(const QImage &image, int left, int top, const TBitmap &surface) {
    if (left < 0 || top < 0 || left + surface.GetWidth() > image.width() || top + surface.GetHeight() > image.height())
        return -1;
    int differing = 0;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x) {
            const COLORREF c = surface.GetPixel(x, y);
            const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            differing += (image.pixel(left + x, top + y) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
    return differing;
}

Picture ShownPicture(const QImage &image, int left, int top) {
    constexpr int size = 413;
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
