// The program's own window on the system's own controls, made as WinMain makes it, in a platform
// context of the test's own that records the message boxes: the windows' places and sizes at 96
// and 120 pixels per inch, the tab order as the keyboard walks it, a press by a click and by Enter
// judged on the surface, and the error box of a failing press.
#include "PixelProbe.h"
#include "Press.h"
#include "Printers.h"
#include "TestControls.h"
#include "Unit1.h"
#include "app/Application.h"
#include "controls/win32/NativeControls.h"
#include "graphics/TBitmap.h"

#include "NativeTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tw::test::WithPixelsPerInch;

// Holds the three arguments of one message box as the program passed them, so a test can compare
// them once the press has returned.
struct Box {
    AnsiString Text;
    AnsiString Caption;
    UINT Flags;
};



// The form lives in the global Form1 and not in the fixture. TearDown therefore deletes it while
// the platform context still exists, because platform_ goes only when the fixture itself is
// destroyed. The pump afterwards handles messages the deletion left behind.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { Platform([](tw::PlatformSettings &) {}); }
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        Pump();
    }
    // Swaps in a new context with the given change to its settings. The old one is destroyed
    // before the new one is built, so two never exist at once. Call it before CreateAndShow, as
    // the 120 pixel test does.
    template <class Change>
    void Platform(Change change) {
        platform_.reset();
        platform_.emplace(
            [this](const AnsiString &text, const AnsiString &caption, UINT flags) {
                boxes_.push_back({text, caption, flags});
                // Answering OK at once keeps a failing press from waiting on a real box that
                // nobody would close.
                return IDOK;
            },
            change);
    }
    void CreateAndShow() {
        Application->CreateForm<TForm1>(&Form1);
        Form1->Show();
        Pump();
    }
    static HWND Window(TControl *control) { return control->Widget(); }
    const TBitmap &Surface() const { return *Form1->Image1->Picture; }

    std::vector<Box> boxes_;
    std::optional<tw::test::TestControls> platform_;
};

TEST_F(MainWindow, TheSystemsWindowsHaveTheLayoutsPlacesAt96PixelsPerInch) {
    CreateAndShow();
    RECT client;
    GetClientRect(Window(Form1), &client);
    // The layout gives the size of the client area, but the place of the outer corner, so the two
    // come from different calls.
    EXPECT_EQ(client.right, 633);
    EXPECT_EQ(client.bottom, 433);
    RECT outer;
    GetWindowRect(Window(Form1), &outer);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 107);
    wchar_t caption[32] = {};
    GetWindowTextW(Window(Form1), caption, 32);
    EXPECT_STREQ(caption, L"Tiltwriter");
    struct Expected {
        TControl *Control;
        RECT Place;
    };
    // Each place is left, top, right, bottom within the parent: Button1 runs from 432 to 625, 193
    // wide, while Image1 starts at 2, 2 inside Panel1.
    for (const Expected &e : {Expected{Form1->Button1, {432, 392, 625, 425}}, Expected{Form1->Panel1, {8, 8, 425, 425}},
                              Expected{Form1->Image1, {2, 2, 415, 415}}, Expected{Form1->GroupBox1, {432, 8, 625, 281}},
                              Expected{Form1->Edit1, {32, 48, 185, 69}}, Expected{Form1->ComboBox1, {32, 108, 185, 129}},
                              Expected{Form1->ColorBox1, {32, 168, 185, 190}}, Expected{Form1->ColorBox2, {32, 228, 185, 250}},
                              Expected{Form1->Label2, {8, 84, 73, 101}}}) {
        SCOPED_TRACE(e.Control->GetName());
        const RECT place = PlaceOf(Window(e.Control));
        EXPECT_EQ(place.left, e.Place.left);
        EXPECT_EQ(place.top, e.Place.top);
        EXPECT_EQ(place.right, e.Place.right);
        EXPECT_EQ(place.bottom, e.Place.bottom);
    }
    // The controls are children of the windows the layout nests them in.
    EXPECT_EQ(GetParent(Window(Form1->Image1)), Window(Form1->Panel1));
    EXPECT_EQ(GetParent(Window(Form1->ColorBox1)), Window(Form1->GroupBox1));
    wchar_t edit[16] = {};
    GetWindowTextW(Window(Form1->Edit1), edit, 16);
    EXPECT_STREQ(edit, L"\u65CB\u8F49\u5B57\u4E32");
    EXPECT_EQ(SendMessageW(Window(Form1->ColorBox2), CB_GETCURSEL, 0, 0), 15);
    EXPECT_EQ(SendMessageW(Window(Form1->ColorBox1), CB_GETCOUNT, 0, 0), 50);
}

TEST_F(MainWindow, At120PixelsPerInchTheLayoutGrowsButTheDrawingAreaKeepsItsPixels) {
    Platform(WithPixelsPerInch(120));
    CreateAndShow();
    RECT client;
    GetClientRect(Window(Form1), &client);
    EXPECT_GT(client.right, 633);
    // The factor is taken from the measured width, not from 120 / 96. With a client 792 wide it
    // would be about 1.251, and the button's left edge would be expected near 540.5. The tolerance
    // of 1.5 leaves room for rounding to whole pixels.
    const double factor = client.right / 633.0;
    const RECT button = PlaceOf(Window(Form1->Button1));
    EXPECT_NEAR(button.left, 432 * factor, 1.5);
    EXPECT_NEAR(button.right - button.left, 193 * factor, 1.5);
    const RECT group = PlaceOf(Window(Form1->GroupBox1));
    EXPECT_NEAR(group.bottom - group.top, 273 * factor, 1.5);
    EXPECT_NEAR(client.bottom, 433 * factor, 1.5);
    const RECT panel = PlaceOf(Window(Form1->Panel1));
    // Panel and image are compared with the plain numbers, without the factor: the drawing surface
    // must stay 413 pixels wide at either density.
    EXPECT_EQ(panel.left, 8);
    EXPECT_EQ(panel.right - panel.left, 417);
    const RECT image = PlaceOf(Window(Form1->Image1));
    EXPECT_EQ(image.left, 2);
    EXPECT_EQ(image.right - image.left, 413);
    EXPECT_EQ(Surface().GetWidth(), 413);
}

TEST_F(MainWindow, TabWalksTheButtonTheFontColourTheStringTheAngleTheBackgroundAndBack) {
    CreateAndShow();
    ASSERT_TRUE(Form1->Button1->Focused()) << "the focus does not start on the button";
    // Every Tab starts from the control the last one reached, so the order of this array matters.
    // The fifth Tab closes the circle at the button.
    TWinControl *expected[] = {Form1->ColorBox1, Form1->Edit1, Form1->ComboBox1, Form1->ColorBox2, Form1->Button1};
    for (TWinControl *control : expected) {
        Key(VK_TAB);
        EXPECT_TRUE(control->Focused()) << "Tab did not go to " << control->GetName();
    }
}

TEST_F(MainWindow, EnterOnTheButtonAndAClickDrawTheSelectedPress) {
    CreateAndShow();
    Key(VK_RETURN);
    // Nothing has been chosen yet, so this press shows the starting values: angle 0, black on
    // white.
    EXPECT_TRUE(ShowsPress(PictureOf(Surface()), {0, clBlack, clWhite}));
    Form1->ComboBox1->ItemIndex = 4; // 90
    Form1->ColorBox1->Selected = clRed;
    Form1->ColorBox2->Selected = clNavy;
    SendMessageW(Window(Form1->Button1), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(ShowsPress(PictureOf(Surface()), {90, clRed, clNavy}));
    // The text was left alone, so the expected press is drawn from DefaultString. Not one pixel
    // may differ.
    EXPECT_EQ(DifferingPixels(Surface(), *ExpectedPress(DefaultString, 90, clRed, clNavy)), 0)
        << "the window's press differs from the drawing core's";
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainWindow, AFailingPressShowsTheErrorBoxAndTheWindowGoesOn) {
    CreateAndShow();
    // The first entry is given a text that is no number and is then chosen, so the press fails
    // when it reads the angle.
    Form1->ComboBox1->Items->Put(0, "x");
    Form1->ComboBox1->ItemIndex = 0;
    SendMessageW(Window(Form1->Button1), BM_CLICK, 0, 0);
    Pump();
    // An assertion that stops the test, since the lines below index the first box.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].Text, "'x' is not a valid integer value");
    EXPECT_EQ(boxes_[0].Caption, Application->Title);
    EXPECT_EQ(boxes_[0].Flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The same form is used again with a good angle. The press must draw, and the count of boxes
    // must stay at one.
    Form1->ComboBox1->ItemIndex = 1; // 30
    SendMessageW(Window(Form1->Button1), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(ShowsPress(PictureOf(Surface()), {30, clBlack, clWhite}));
    EXPECT_EQ(boxes_.size(), 1u);
}

} // namespace
