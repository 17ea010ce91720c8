/*
 * Converts text, colours and fonts between the component layer's types and Qt's. Text goes through
 * UTF-16 both ways; ToQFont builds a family list with a fallback and turns the signed height into
 * a pixel size.
 */
#include "QtBridge.h"

#include "graphics/TFont.h"
#include "runtime/SysUtils.h"
#include "win32/CodePage.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>

namespace tw {

namespace {

bool IsOldDesktopFace(const AnsiString &name) {
    static constexpr std::array<std::string_view, 8> faces = {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
                                                              "MS Shell Dlg 2", "Tahoma", "Segoe UI", "System", ""};
    return std::any_of(faces.begin(), faces.end(), [&](std::string_view face) { return SameText(face, name); });
}

constexpr const char *StandInFace = "DejaVu Sans";

} // namespace

QString ToQString(const AnsiString &text) {
    const std::u16string wide = AnsiToWide(text);
    return QString::fromStdU16String(wide);
}

AnsiString FromQString(const QString &text) { return WideToAnsi(text.toStdU16String()); }

QColor ToQColor(TColor color) {
    // COLORREF keeps red in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    const COLORREF rgb = ColorToRGB(color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QFont ToQFont(const TFont &font) {
    QFont q;
    const AnsiString name = font.GetName();
    // The second family serves when the first is not installed.
    q.setFamilies({IsOldDesktopFace(name) ? QString(StandInFace) : ToQString(name), QString(StandInFace)});
    q.setStyleHint(QFont::SansSerif);
    const int height = font.GetHeight();
    if (height < 0) {
        // A negative height is the em size itself: -13 asks for 13 pixels.
        q.setPixelSize(-height);
    } else if (height > 0) {
        // A positive height is the cell height: find the em size whose cell comes closest.
        QFont probe = q;
        probe.setPixelSize(100);
        const int cell100 = std::max(1, QFontMetrics(probe).height());
        // Scales from the cell measured at 100 pixels, rounding to nearest: height 16 with a cell
        // of 116 gives (1600 + 58) / 116 = 14.
        q.setPixelSize(std::max(1, (height * 100 + cell100 / 2) / cell100));
    } else {
        q.setPixelSize(11);
    }
    const TFontStyles style = font.GetStyle();
    q.setBold(style.Contains(fsBold));
    q.setItalic(style.Contains(fsItalic));
    q.setUnderline(style.Contains(fsUnderline));
    q.setStrikeOut(style.Contains(fsStrikeOut));
    return q;
}

} // namespace tw
