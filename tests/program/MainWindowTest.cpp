/*
 * Drives the program's main window through its own controls and checks what presses leave on the
 * drawing surface. A test that needs a special platform sets it up first, then makes the window,
 * chooses entries, clicks the button and compares the surface with a PressLook. The recorded
 * message boxes add up over a test, so counts cover every press so far. Tests that make the window
 * more than once free it between rounds, because Form1 is shared.
 */
#include "FormTest.h"
#include "PixelProbe.h"
#include "Press.h"
#include "Printers.h"
#include "ShownPixels.h"
#include "TestPlatform.h"
#include "Unit1.h"
#include "app/Application.h"
#include "graphics/TBitmap.h"
#include "win32/CodePage.h"
#include "win32/WinUser.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tw::test::WithCodePage;
using tw::test::WithoutBitmapMemory;
using tw::test::WithPixelsPerInch;

// Makes the program's window as WinMain does, records the message boxes it would show, and frees
// the window again.
class MainWindowTest : public FormTest {
protected:
    void CreateAndShow() { CreateShown(); }
    void Press() { QTest::mouseClick(Widget(Form1->Button1), Qt::LeftButton); }
    static QWidget *Widget(TControl *control) { return control->Widget(); }
    const TBitmap &Surface() const { return *Form1->Image1->Picture; }

    // Whether the surface shows that press, judged on its own terms, and then, as a second check,
    // whether it is pixel for pixel what the drawing core alone draws for it.
    void ExpectPress(const PressLook &look, const AnsiString &string = DefaultString) {
        SCOPED_TRACE(::testing::PrintToString(look));
        // This check can find a mistake in the drawing core itself, which the comparison below
        // would miss because both pictures would share it. The look carries no string, so a press
        // with another text needs that passed as well.
        EXPECT_TRUE(ShowsPress(PictureOf(Surface()), look));
        EXPECT_EQ(DifferingPixels(Surface(), *ExpectedPress(string, look.Angle, look.Text, look.Background)), 0)
            << "differs from the drawing core's picture of the same press";
    }

    // The boxes the window showed.
    const std::vector<ShownBox> &Shown() { return Boxes().Shown(); }
};

TEST_F(MainWindowTest, StartsWithTheDrawingAreaInPlaceAndTheStartValuesSet) {
    CreateAndShow();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Form1->Caption(), "Tiltwriter");
    EXPECT_EQ(Form1->ClientWidth(), 633);
    EXPECT_EQ(Form1->ClientHeight(), 433);
    EXPECT_EQ(Form1->Panel1->Left(), 8);
    EXPECT_EQ(Form1->Panel1->Top(), 8);
    EXPECT_EQ(Form1->Panel1->Width(), 417);
    EXPECT_EQ(Form1->Panel1->Height(), 417);
    EXPECT_TRUE(Form1->Panel1->DoubleBuffered());
    EXPECT_EQ(Form1->Image1->Left(), 2);
    EXPECT_EQ(Form1->Image1->Top(), 2);
    EXPECT_EQ(Form1->Image1->Width(), 413);
    EXPECT_EQ(Form1->Image1->Height(), 413);
    ASSERT_NE(Form1->Image1->Picture(), nullptr);
    // White text on white cannot be told from an untouched surface, so this look stands for a
    // blank one.
    EXPECT_TRUE(ShowsPress(PictureOf(Surface()), {0, clWhite, clWhite})) << "not all white";
    EXPECT_EQ(Form1->Edit1->Text(), DefaultString);
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox1->Text(), "0");
    EXPECT_EQ(Form1->ColorBox1->Selected(), clBlack);
    EXPECT_EQ(Form1->ColorBox1->ItemIndex(), 0);
    EXPECT_EQ(Form1->ColorBox2->Selected(), clWhite);
    EXPECT_EQ(Form1->ColorBox2->ItemIndex(), 15);
}

TEST_F(MainWindowTest, OnADenserScreenTheLayoutScalesButTheDrawingAreaStaysExact) {
    for (int ppi : {120, 144}) {
        SCOPED_TRACE(ppi);
        Platform(WithPixelsPerInch(ppi));
        CreateAndShow();
        // What lies around the drawing area need only be larger or further out than at 96 pixels
        // per inch. The drawing area keeps its exact numbers: 417 for the panel less 2 on each
        // side gives 413.
        EXPECT_GT(Form1->ClientWidth(), 633);
        EXPECT_GT(Form1->Button1->Left(), 432);
        EXPECT_GT(Form1->GroupBox1->Width(), 193);
        EXPECT_EQ(Form1->Panel1->Left(), 8);
        EXPECT_EQ(Form1->Panel1->Top(), 8);
        EXPECT_EQ(Form1->Panel1->Width(), 417);
        EXPECT_EQ(Form1->Panel1->Height(), 417);
        EXPECT_EQ(Form1->Image1->Left(), 2);
        EXPECT_EQ(Form1->Image1->Top(), 2);
        EXPECT_EQ(Form1->Image1->Width(), 413);
        EXPECT_EQ(Form1->Image1->Height(), 413);
        ASSERT_EQ(Form1->Image1->Picture()->GetWidth(), 413);
        ASSERT_EQ(Form1->Image1->Picture()->GetHeight(), 413);
        // Shown pixel for pixel: the press's picture is what the widget shows, unscaled.
        Press();
        QApplication::processEvents();
        const QImage shown = Widget(Form1->Image1)->grab().toImage();
        EXPECT_TRUE(ShowsPress(ShownPicture(shown, 0, 0), {0, clBlack, clWhite, 4, ppi}));
        EXPECT_EQ(DifferingShownPixels(shown, 0, 0, Surface()), 0);
        FreeForm();
    }
}

TEST_F(MainWindowTest, TheDefaultStringIsTheSameBytesUnderAnotherAnsiCodePage) {
    // In code page 1252 these bytes stand for other characters, so a conversion through the
    // system's code page could change them.
    Platform(WithCodePage(1252));
    CreateAndShow();
    EXPECT_EQ(Form1->Edit1->Text(), DefaultString);
}

TEST_F(MainWindowTest, AFirstPressDrawsTheDefaultStringBlackOnWhiteFromTheCentre) {
    CreateAndShow();
    Press();
    EXPECT_TRUE(Shown().empty());
    ExpectPress({0, clBlack, clWhite});
    EXPECT_TRUE(MatchesReference(PictureOf(Surface()), "default-string-0-black-on-white", {0, clBlack, clWhite}));
}

// A row of the angle and colour lists: which entries are chosen before the press.
struct PressCase {
    // Index is the entry to choose and Angle the text that entry must hold, so each row also
    // checks the order of the list. The other two are positions in ColorNames.
    int Index;
    const char *Angle;
    int FontEntry;
    int BackgroundEntry;
};

// googletest finds this by the parameter's type and uses it in failure messages in place of a dump
// of bytes.
void PrintTo(const PressCase &c, std::ostream *out) {
    *out << "angle " << c.Angle << " (entry " << c.Index << "), " << ColorNames[c.FontEntry].Name << " on "
         << ColorNames[c.BackgroundEntry].Name;
}

// googletest accepts only letters, digits and underscores here and wants each name once, so the
// colour names used in the rows must keep to that. The first row's name starts with angle30_.
std::string PressCaseName(const ::testing::TestParamInfo<PressCase> &info) {
    const PressCase &c = info.param;
    return "angle" + std::string(c.Angle) + "_" + std::string(ColorNames[c.FontEntry].Name) + "_on_" +
           std::string(ColorNames[c.BackgroundEntry].Name);
}

class PressTable : public MainWindowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTable, APressDrawsTheStringAtTheChosenAngleInTheChosenColours) {
    const PressCase &c = GetParam();
    CreateAndShow();
    Form1->ComboBox1->ItemIndex = c.Index;
    Form1->ColorBox1->Selected = ColorNames[c.FontEntry].Value;
    Form1->ColorBox2->Selected = ColorNames[c.BackgroundEntry].Value;
    Press();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Form1->ComboBox1->Text(), c.Angle);
    ExpectPress({std::stoi(c.Angle), ColorNames[c.FontEntry].Value, ColorNames[c.BackgroundEntry].Value});
}

// The rows mix quarter turns with slanted angles. The entries are not evenly spaced: entry 1 is 30
// degrees, 2 is 45 and 4 is 90. A full turn has its own entry, 16.
INSTANTIATE_TEST_SUITE_P(AnglesAndColours, PressTable,
                         ::testing::Values(PressCase{1, "30", 9, 15}, PressCase{2, "45", 11, 4},
                                           PressCase{4, "90", 0, 17}, PressCase{8, "180", 15, 0},
                                           PressCase{12, "270", 12, 18}, PressCase{14, "315", 49, 47},
                                           PressCase{16, "360", 2, 24}),
                         PressCaseName);

TEST_F(MainWindowTest, PressesReplaceTheWholePicture) {
    CreateAndShow();
    Form1->ComboBox1->ItemIndex = 16; // "360"
    Press();
    ExpectPress({360, clBlack, clWhite});
    const std::vector<std::uint32_t> once = PixelsOf(Surface());
    Press();
    EXPECT_EQ(PixelsOf(Surface()), once) << "two presses differ from one";
    // Another angle and another background, so that anything left of the 360 degree text or of the
    // white would show.
    Form1->ComboBox1->ItemIndex = 5; // "120"
    Form1->ColorBox2->Selected = clYellow;
    Press();
    ExpectPress({120, clBlack, clYellow}); // nothing of the earlier press stays
}

TEST_F(MainWindowTest, ChoosingWithoutPressingChangesNothing) {
    CreateAndShow();
    // The press gives the surface a picture to keep. Then all four inputs change, and the events
    // run so that a change which drew by itself would be seen.
    Press();
    Form1->ComboBox1->ItemIndex = 3;
    Form1->ColorBox1->Selected = clRed;
    Form1->ColorBox2->Selected = clNavy;
    Form1->Edit1->Text = "abc";
    QApplication::processEvents();
    ExpectPress({0, clBlack, clWhite});
}

TEST_F(MainWindowTest, AnEmptiedAngleBoxFallsBackToTheFirstEntry) {
    CreateAndShow();
    // Starting from 45 degrees makes the fallback visible: a press that kept the earlier choice
    // would draw at 45 and not at 0.
    Form1->ComboBox1->ItemIndex = 2;
    QLineEdit *field = Widget(Form1->ComboBox1)->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), -1);
    Press();
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox1->Text(), "0");
    ExpectPress({0, clBlack, clWhite});
}

TEST_F(MainWindowTest, ThePressLeavesTheTurnedFontInTheCanvas) {
    for (int ppi : {96, 120}) {
        SCOPED_TRACE(ppi);
        Platform(WithPixelsPerInch(ppi));
        CreateAndShow();
        Form1->ComboBox1->ItemIndex = 2; // "45"
        Press();
        LOGFONTA lf;
        // GetObjectA returns the number of bytes it stored, and 60 is the size of a whole
        // LOGFONTA.
        ASSERT_EQ(GetObjectA(Form1->Image1->Canvas->Font->Handle, sizeof lf, &lf), 60);
        // The negative height is the character height in pixels. Both values are 24 points: 32 *
        // 72 / 96 and 40 * 72 / 120.
        ExpectPressRecord(lf, ppi == 96 ? -32 : -40, 45);
        EXPECT_EQ(Form1->Image1->Canvas->Brush->Style(), bsClear);
        // One live handle means that the press left no other font behind. After FreeForm the count
        // must be zero, or each window would leak one.
        EXPECT_EQ(LiveFontHandleCount(), 1u);
        FreeForm();
        EXPECT_EQ(LiveFontHandleCount(), 0u);
    }
}

TEST_F(MainWindowTest, WhenTheSurfaceCannotBeMadeOneBoxSaysSoAndTheWindowStillOpens) {
    Platform(WithoutBitmapMemory());
    CreateAndShow();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].Caption, Application->Title());
    EXPECT_EQ(Shown()[0].Flags, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(Shown()[0].Text.empty());
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Widget(Form1)->isVisible());
    // Still -1, because the error ended the start-up before the step that chooses the first angle.
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(Form1->Edit1->Text(), DefaultString); // the layout's text, in code page 950
}

TEST_F(MainWindowTest, AnErrorInAPressIsReportedAndTheNextPressDraws) {
    CreateAndShow();
    Press();
    const std::vector<std::uint32_t> before = PixelsOf(Surface());
    TStrings *angles = Form1->ComboBox1->Items;
    // The entry's text is replaced in the list itself, so choosing entry 0 hands the press a text
    // that cannot be turned into an angle.
    angles->Put(0, "x"); // not a number
    Form1->ComboBox1->ItemIndex = 0;
    Press();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].Text, "'x' is not a valid integer value");
    EXPECT_EQ(Shown()[0].Caption, Application->Title());
    EXPECT_EQ(Shown()[0].Flags, 0x10u);
    EXPECT_EQ(PixelsOf(Surface()), before) << "the failed press leaves the picture as it was";
    angles->Put(0, "0");
    Form1->ComboBox1->ItemIndex = 4;
    Press();
    // Still the one box from the failed press, as the record has not been cleared; the press at 90
    // degrees adds none.
    EXPECT_EQ(Shown().size(), 1u);
    ExpectPress({90, clBlack, clWhite});
}

TEST_F(MainWindowTest, WithoutAnyFontAPressSaysWhichPackageIsMissingAndLeavesThePicture) {
    Platform(tw::test::WithoutFonts());
    CreateAndShow();
    // With navy chosen, a press that filled the background before it looked for a font would
    // change the white surface and fail the last check.
    Form1->ColorBox2->Selected = clNavy;
    const std::vector<std::uint32_t> before = PixelsOf(Surface());
    Press();
    Press();
    ASSERT_EQ(Shown().size(), 2u) << "each press says it";
    EXPECT_EQ(Shown()[0].Text, "No TrueType font can draw the text: neither \xBC\xD0\xB7\xA2\xC5\xE9 nor any other TrueType font "
                              "is installed. The package fonts-arphic-ukai (or fonts-arphic-bkai00mp) provides the Kai face.");
    EXPECT_EQ(Shown()[0].Flags, 0x10u);
    EXPECT_EQ(PixelsOf(Surface()), before) << "the surface stays white, not navy";
}

} // namespace
