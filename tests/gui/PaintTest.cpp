// What the window shows, pixel for pixel: the panel's bevel around the drawing surface, and the
// surface repainted after each drawing.
#include "GuiTesting.h"

#include "win32/WinUser.h"

#include <QImage>
#include <QPixmap>

namespace {

QColor Sys(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

class PaintTest : public FormTest {
protected:
    QImage Shot() { return Form1->Widget()->grab().toImage(); }
};

TEST_F(PaintTest, TheSurfaceSitsTwoPixelsInsideARaisedOnePixelBevel) {
    TForm1 &form = CreateShown();
    const QImage shot = Shot();
    const QPalette palette = form.Panel1->Widget()->palette();
    // The panel spans 8..424 in both directions.
    EXPECT_EQ(shot.pixel(8, 8), palette.color(QPalette::Light).rgb()) << "raised: light at the top left";
    EXPECT_EQ(shot.pixel(424, 424), palette.color(QPalette::Dark).rgb()) << "and dark at the bottom right";
    EXPECT_EQ(shot.pixel(9, 200), Sys(COLOR_BTNFACE).rgb()) << "one pixel of panel face inside the bevel";
    EXPECT_EQ(shot.pixel(423, 200), Sys(COLOR_BTNFACE).rgb());
    for (QPoint p : {QPoint(10, 10), QPoint(422, 422), QPoint(216, 216)}) EXPECT_EQ(shot.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixel(4, 4), Sys(COLOR_BTNFACE).rgb()) << "the form's clBtnFace";
}

TEST_F(PaintTest, DrawingOnTheCanvasRepaintsTheImage) {
    TForm1 &form = CreateShown();
    form.Image1->Canvas->Brush->Color = clRed;
    form.Image1->Canvas->FillRect(Rect(0, 0, 100, 50));
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = Shot();
        return shot.pixelColor(10, 10) == QColor(Qt::red);
    })) << "the image did not repaint";
    EXPECT_EQ(shot.pixelColor(10 + 0, 10 + 0), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(10 + 99, 10 + 49), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(10 + 100, 10 + 49), QColor(Qt::white)) << "right edge excluded";
    EXPECT_EQ(shot.pixelColor(10 + 99, 10 + 50), QColor(Qt::white)) << "bottom edge excluded";

    form.Image1->Width = 100; // the picture keeps its size and is not scaled
    EXPECT_EQ(form.Image1->Picture->Width, 413);
}

// The desktop's button face and window colours differ (in Qt's own palette they are equal): a
// press in clBtnFace fills with the button face, as does the form's face around the panel.
TEST_F(PaintTest, APressInClBtnFaceFillsWithTheButtonFaceNotTheWindowColour) {
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
    palette.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xF0));
    QApplication::setPalette(palette);
    TForm1 &form = CreateShown();
    form.ColorBox2->Selected = clBtnFace;
    QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = Shot();
        return shot.pixelColor(11, 11) != QColor(Qt::white);
    })) << "the image did not repaint";
    for (QPoint p : {QPoint(11, 11), QPoint(421, 421), QPoint(11, 421), QPoint(421, 11)})
        EXPECT_EQ(shot.pixel(p) & 0xFFFFFF, 0xD4D0C8u) << "the surface at " << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixel(4, 4) & 0xFFFFFF, 0xD4D0C8u) << "the form's face";
    QApplication::setPalette(saved);
}

} // namespace
