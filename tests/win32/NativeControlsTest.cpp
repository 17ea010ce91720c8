// The system's windows behind the controls, checked as the system itself reports them: window
// rectangles and styles, the pixels the windows paint, the messages a user's keys and clicks
// make, the text the windows hold.
#include "app/win32/NativeShell.h"
#include "controls/win32/NativeControls.h"
#include "controls/win32/WideText.h"

#include "NativeTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tw::win32;

namespace {

// "旋轉字串" in code page 950.
constexpr const char kDefaultString[] = "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA";


// A pixel of what the window shows, relative to its client area.
COLORREF PixelOf(HWND hwnd, int x, int y) {
    // Repaints the window and its children before the call returns, so the pixel read below is
    // fresh and not left from an earlier state.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    HDC dc = GetDC(hwnd);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return pixel;
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
RECT ClientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}


// A form with the main window's place and size, left hidden so that a test can add its controls
// and callbacks before calling Show.
class Native : public ::testing::Test {
protected:
    void SetUp() override {
        form_.SetFrame(Border::Single, true, true, false);
        form_.SetText("Tiltwriter");
        form_.Place(192, 107, 633, 433);
    }
    void Show() {
        form_.Show();
        Pump();
    }
    // Makes a control a child of the given window at a place in that parent, and keeps it until
    // the test ends. The returned reference stays good when owned_ grows, because the vector moves
    // the pointers and not the windows they point to.
    template <class W>
    W &Child(std::unique_ptr<W> window, const NativeWindow &parent, int x, int y, int w, int h) {
        W &made = *window;
        made.SetParentWindow(&parent);
        made.SetFont(FontSpec{"MS Shell Dlg 2", -11});
        made.SetBounds(x, y, w, h);
        made.SetVisible(true);
        owned_.push_back(std::move(window));
        return made;
    }

    // Declared before owned_, so it is destroyed after it: the controls go while their form still
    // exists.
    FormWindow form_;
    std::vector<std::unique_ptr<ControlWindow>> owned_;
};

// One row of the frame test. Has lists style bits that must all be set, HasNot bits that must all
// be clear; 0 in HasNot asks for nothing.
struct FrameCase {
    const char *Name;
    Border Frame;
    bool Maximize;
    DWORD Has;
    DWORD HasNot;
};

// A row reads as its name in failure messages, not as its bytes.
void PrintTo(const FrameCase &c, std::ostream *out) { *out << c.Name; }

class FormFrame : public ::testing::TestWithParam<FrameCase> {};

// Place takes the outer corner together with the client size. The window's full size is therefore
// the client plus FrameSize: a frame 6 wide would make 633 into 639.
TEST_P(FormFrame, ClientAreaHasItsSizeAndTheOuterCornerItsPlace) {
    const FrameCase &c = GetParam();
    FormWindow form;
    form.SetFrame(c.Frame, true, true, c.Maximize);
    form.Place(192, 107, 633, 433);
    const RECT client = ClientOf(form.Handle());
    EXPECT_EQ(client.right, 633);
    EXPECT_EQ(client.bottom, 433);
    RECT outer;
    GetWindowRect(form.Handle(), &outer);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 107);
    const SIZE frame = form.FrameSize();
    EXPECT_EQ(outer.right - outer.left, 633 + frame.cx);
    EXPECT_EQ(outer.bottom - outer.top, 433 + frame.cy);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_STYLE));
    // Compared with the whole mask and not merely with zero, because WS_CAPTION is made of two
    // bits and one of them alone is no caption.
    EXPECT_EQ(style & c.Has, c.Has);
    EXPECT_EQ(style & c.HasNot, 0u);
}

// The last argument turns each row's Name into the end of the test's name. GoogleTest takes only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Frames, FormFrame,
                         ::testing::Values(FrameCase{"single_minimize_only", Border::Single, true, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                                     WS_THICKFRAME | WS_MAXIMIZEBOX},
                                           FrameCase{"sizeable_with_maximize", Border::Sizeable, true,
                                                     WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
                                           FrameCase{"dialog_has_no_minimize", Border::Dialog, true, WS_CAPTION | WS_SYSMENU,
                                                     WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(WideText, Big5TextShowsAsItsCharactersWhateverTheAnsiCodePage) {
    // The tests' Wine is an English Windows: its own code page would read the bytes as Latin.
    EXPECT_NE(GetACP(), 950u);
    // Eight bytes become four characters, two bytes each, and the next line goes the way back to
    // the same bytes.
    EXPECT_EQ(Widen(kDefaultString), L"\u65CB\u8F49\u5B57\u4E32");
    EXPECT_EQ(Narrow(L"\u65CB\u8F49\u5B57\u4E32"), kDefaultString);
    // What code page 950 cannot hold becomes '?'; the rest stays.
    EXPECT_EQ(Narrow(L"a\u00E9b"), "a?b");
    // A character beyond the first 65,536 is one character, one '?', as on Linux; a lone half of
    // a pair is one '?' too. UTF-8 keeps it.
    EXPECT_EQ(Narrow(L"\U0001F600\u4E2D\U00020000"), "?\xA4\xA4?");
    // The literal is split in two because b is a hexadecimal digit: written in one piece, the
    // escape would swallow it.
    EXPECT_EQ(Narrow(std::wstring(L"a\xD83D" L"b")), "a?b");
    EXPECT_EQ(ToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(FromUtf8("\xE6\x97\x8B")), "\xE6\x97\x8B");
}

TEST_F(Native, EditBoxHoldsTheBig5BytesAndTheSystemShowsTheCharacters) {
    auto &edit = Child(std::make_unique<EditWindow>(4096), form_, 32, 48, 153, 21);
    edit.SetText(kDefaultString);
    wchar_t shown[16] = {};
    GetWindowTextW(edit.Handle(), shown, 16);
    EXPECT_STREQ(shown, L"\u65CB\u8F49\u5B57\u4E32");
    // The window holds wide characters, so reading the text converts it back. The result must be
    // the eight bytes that were set, not four characters.
    EXPECT_EQ(edit.GetText(), kDefaultString);
    EXPECT_NE(GetWindowLongPtrW(edit.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << "the edit box has no sunken border";
}

TEST_F(Native, EnterPressesOnlyTheFocusedButtonAndTabIsTheFormsToPlace) {
    auto &button = Child(std::make_unique<ButtonWindow>(), form_, 432, 392, 193, 33);
    auto &edit = Child(std::make_unique<EditWindow>(4096), form_, 32, 48, 153, 21);
    int clicks = 0;
    std::vector<bool> tabs;
    button.OnClick = [&] { ++clicks; };
    form_.OnTab = [&](bool forward) { tabs.push_back(forward); };
    Show();
    // Hands a key message straight to the form, without the queue. Bit 30 of the last parameter
    // says the key was already down, which is how Windows marks a repeat from a held key. A result
    // of true means the form has used the message up.
    auto key = [&](HWND to, WPARAM vk, bool repeated = false) {
        MSG message{to, WM_KEYDOWN, vk, repeated ? LPARAM(1L << 30) : 0, 0, {0, 0}};
        return form_.PreTranslate(message);
    };
    button.Focus(false);
    EXPECT_TRUE(button.HasFocus());
    EXPECT_TRUE(key(button.Handle(), VK_RETURN));
    EXPECT_EQ(clicks, 1);
    // The repeat is reported as used although it presses nothing, so clicks stays at 1.
    EXPECT_TRUE(key(button.Handle(), VK_RETURN, true)) << "a held Enter is used";
    EXPECT_EQ(clicks, 1) << "a held Enter presses once";
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2) << "a click reaches the button through its parent's notification";
    // The argument tells how the focus came: true stands for the keyboard, which selects the text,
    // false for any other way.
    edit.Focus(true);
    // The form does not use Enter here, so the key stays with the edit box.
    EXPECT_FALSE(key(edit.Handle(), VK_RETURN));
    EXPECT_EQ(clicks, 2) << "Enter in the edit box pressed the button";
    EXPECT_TRUE(key(edit.Handle(), VK_TAB));
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_TRUE(tabs[0]);
    // The start begins at 1, so the 0 expected below must have been written by the control.
    DWORD start = 1, end = 0;
    SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(edit.Handle()))) << "entered by the keyboard, the text is not all selected";
}

// Puts text on the clipboard as a user's copy would. The block must be movable and end in a zero:
// ten characters take 22 bytes. Once SetClipboardData succeeds the system owns the memory, so it
// is not freed here.
void ToClipboard(HWND owner, const std::wstring &text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *data = static_cast<wchar_t *>(GlobalLock(memory));
    text.copy(data, text.size());
    data[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// The limit of 10 binds what the user pastes, not what SetText puts in. A paste is judged by the
// length the whole text would have afterwards.
TEST_F(Native, APasteBeyondTheInputLimitIsRefusedWholeAndTheProgramsTextMayBeLonger) {
    auto &edit = Child(std::make_unique<EditWindow>(10), form_, 32, 48, 153, 21);
    std::vector<std::size_t> refused;
    edit.OnRefused = [&](std::size_t length) { refused.push_back(length); };
    edit.SetText("abc");
    // Start and end are equal, so nothing is selected and the paste is added after "abc".
    SendMessageW(edit.Handle(), EM_SETSEL, 3, 3);
    ToClipboard(edit.Handle(), L"0123456789");
    SendMessageW(edit.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit.GetText(), "abc") << "part of a refused paste went in";
    ASSERT_EQ(refused.size(), 1u);
    // The length reported is that of the text as it would have been: 3 there and 10 pasted make
    // 13, over the limit of 10.
    EXPECT_EQ(refused[0], 13u);
    // Two characters of two bytes each bring the text to 7 bytes, which fits.
    ToClipboard(edit.Handle(), L"\u65CB\u8F49");
    SendMessageW(edit.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit.GetText(), "abc\xB1\xDB\xC2\xE0");
    const std::string longer(40, 'x');
    edit.SetText(longer);
    EXPECT_EQ(edit.GetText(), longer);
    // Replacing all of a long text by a shorter paste is no growth.
    SendMessageW(edit.Handle(), EM_SETSEL, 0, -1);
    // The paste of 20 is over the limit of 10, but it replaces all 40 characters. The text gets
    // shorter, so it is let in.
    ToClipboard(edit.Handle(), std::wstring(20, L'y'));
    SendMessageW(edit.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit.GetText(), std::string(20, 'y'));
    EXPECT_EQ(refused.size(), 1u);
}

// A change by the program and a key typed by the user reach different callbacks: SetListIndex
// calls OnIndexChanged alone of the two, typing calls OnEdited with the new text.
TEST_F(Native, ComboBoxTellsEditsApartFromPicks) {
    auto &combo = Child(std::make_unique<ComboWindow>(), form_, 32, 108, 153, 21);
    combo.SetItems({L"0", L"30", L"45", L"360"});
    std::vector<int> indexes;
    std::vector<std::wstring> edits;
    int before = 0, changes = 0;
    combo.OnIndexChanged = [&](int index) { indexes.push_back(index); };
    combo.OnEdited = [&](const std::wstring &text) { edits.push_back(text); };
    combo.OnBeforeEdit = [&] { ++before; };
    combo.OnFieldChanged = [&] { ++changes; };
    Show();
    RECT place = PlaceOf(combo.Handle());
    EXPECT_EQ(place.bottom - place.top, 21) << "the closed box is not the height asked for";
    // One call must bring exactly one notice with the index 2, and the field must take over the
    // text of that entry.
    combo.SetListIndex(2);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(combo.FieldText(), L"45");
    EXPECT_EQ(indexes, std::vector<int>{2});
    EXPECT_TRUE(edits.empty()) << "the program's change counted as the user's";
    // Choosing an entry may already have counted as a change of the field, so only what typing
    // adds to this number is tested.
    const int changesBefore = changes;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // The field is a window of its own inside the combo box. The focus, the caret and the typed
    // character have to go to hwndItem and not to the combo box.
    ASSERT_TRUE(GetComboBoxInfo(combo.Handle(), &info));
    SetFocus(info.hwndItem);
    // Puts the caret behind "45", so that typing 7 gives "457".
    SendMessageW(info.hwndItem, EM_SETSEL, 2, 2);
    SendMessageW(info.hwndItem, WM_CHAR, L'7', 1);
    EXPECT_GE(before, 1);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], L"457");
    EXPECT_GT(changes, changesBefore);
    // The two ends are given backwards, 3 before 1, and must come back in order as 1 and 3.
    combo.SetFieldSelection(3, 1);
    const ComboWindow::Selection selection = combo.FieldSelection();
    EXPECT_EQ(selection.Start, 1);
    EXPECT_EQ(selection.End, 3);
}

TEST_F(Native, ColorListDrawsEachEntryAsASwatchAndItsText) {
    auto &list = Child(std::make_unique<ColorListWindow>(), form_, 32, 168, 153, 22);
    int firstShown = 0;
    list.OnFirstShown = [&] { ++firstShown; };
    // The second argument gives the colour of an entry by its index: red for 1, navy for 2, black
    // otherwise.
    list.SetItems({"clBlack", "clRed", "clNavy"}, [](int index) { return index == 1 ? RGB(255, 0, 0) : index == 2 ? RGB(0, 0, 128) : RGB(0, 0, 0); });
    list.SetItemIndex(1);
    Show();
    EXPECT_EQ(firstShown, 1);
    // Hiding and showing again must leave the count at 1, since OnFirstShown is meant for the
    // first time only.
    form_.Hide();
    Show();
    EXPECT_EQ(firstShown, 1) << "shown again is not shown first";
    const RECT place = PlaceOf(list.Handle());
    EXPECT_EQ(place.bottom - place.top, 22);
    EXPECT_EQ(SendMessageW(list.Handle(), CB_GETITEMHEIGHT, 0, 0), 16);
    EXPECT_EQ(list.ItemIndex(), 1);
    // The field shows the chosen entry: a square of its colour in a black frame at its left,
    // then its text.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(list.Handle(), &info));
    // A single row of pixels through the middle of the field is enough: it crosses the left side
    // of the frame, the colour and the right side.
    const int middle = (info.rcItem.top + info.rcItem.bottom) / 2;
    // Repaints the list and reads 24 pixels from the field's left edge. It is called again after
    // each choice, because the pixels change with the entry.
    auto row = [&] {
        RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(list.Handle());
        for (int x = info.rcItem.left; x < info.rcItem.left + 24; ++x) pixels.push_back(GetPixel(dc, x, middle));
        ReleaseDC(list.Handle(), dc);
        return pixels;
    };
    auto swatch = [](const std::vector<COLORREF> &pixels, COLORREF color) {
        // A black pixel, a run of the colour at least 6 wide, a black pixel.
        std::size_t i = 0;
        while (i < pixels.size() && pixels[i] != RGB(0, 0, 0)) ++i;
        std::size_t run = 0;
        while (i + 1 + run < pixels.size() && pixels[i + 1 + run] == color) ++run;
        // With two pixels of background, a black one, twelve red ones and a black one, i is 2 and
        // run is 12, so pixel 15 must be black. The bounds are tested before that pixel is read,
        // so a run that reaches the end of the row fails instead of reading past it.
        return i < 6 && run >= 6 && i + 1 + run < pixels.size() && pixels[i + 1 + run] == RGB(0, 0, 0);
    };
    EXPECT_TRUE(swatch(row(), RGB(255, 0, 0))) << "no red swatch in a black frame";
    list.SetItemIndex(2);
    EXPECT_TRUE(swatch(row(), RGB(0, 0, 128))) << "no navy swatch in a black frame";
}

TEST_F(Native, PanelHasARaisedBevelOfOnePixelAndTheImageShowsThePictureFromItsCorner) {
    // The image is 413 wide and starts at 2 in a panel of 417, so two pixels stay free on every
    // side and the bevel is not covered.
    auto &panel = Child(std::make_unique<PanelWindow>(), form_, 8, 8, 417, 417);
    panel.SetColors(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT));
    auto &image = Child(std::make_unique<ImageWindow>(), panel, 2, 2, 413, 413);
    std::vector<std::uint32_t> pixels(20 * 10, 0x00FF0000); // red, as 0x00RRGGBB rows
    image.Painter = [&](HDC dc) {
        BITMAPINFO bi{};
        // The negative height says that the rows run from the top down. With a positive one the
        // first row would be the bottom of the picture.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -10, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SetDIBitsToDevice(dc, 0, 0, 20, 10, 0, 0, 0, 10, pixels.data(), &bi, DIB_RGB_COLORS);
        // The painter returns the size it has covered. The image window fills the rest, which the
        // probes just outside 20 x 10 check.
        return SIZE{20, 10};
    };
    Show();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Light falls on the top and left edges, shadow on the right and bottom ones. The panel is 417
    // wide, so 416 is its last column and row.
    EXPECT_EQ(PixelOf(panel.Handle(), 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelOf(panel.Handle(), 200, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelOf(panel.Handle(), 0, 200), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelOf(panel.Handle(), 416, 200), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelOf(panel.Handle(), 200, 416), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelOf(panel.Handle(), 1, 1), face) << "the bevel is wider than a pixel";
    EXPECT_EQ(PixelOf(image.Handle(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(image.Handle(), 19, 9), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(image.Handle(), 20, 9), face) << "beyond the picture, the parent's colour";
    EXPECT_EQ(PixelOf(image.Handle(), 5, 10), face);
}

TEST_F(Native, LabelsAndTheGroupBoxShowTheirParentsColour) {
    auto &group = Child(std::make_unique<GroupBoxWindow>(), form_, 432, 8, 193, 273);
    // The label is given no colour of its own below, so this one can only reach it through its
    // parent.
    const COLORREF face = RGB(200, 180, 160);
    form_.SetColors(face, 0);
    group.SetColors(face, 0);
    group.SetText("Setup");
    auto &label = Child(std::make_unique<LabelWindow>(), group, 8, 24, 177, 17);
    label.SetText("String:");
    Show();
    // The probe lies near the right end of the label, which is 177 wide, away from its short text.
    EXPECT_EQ(PixelOf(label.Handle(), 170, 8), face) << "the label does not show its parent's colour";
    EXPECT_EQ(PixelOf(group.Handle(), 100, 150), face) << "the group box is not filled with its colour";
    EXPECT_EQ(PixelOf(form_.Handle(), 300, 300), face);
}

// An exception must not travel through the system's own frames between SendMessageW and the window
// procedure. It is caught on the way and handed to the handler set here.
TEST_F(Native, AnErrorThatEscapesAWindowIsReportedAfterTheMessageAndTheWindowGoesOn) {
    auto &button = Child(std::make_unique<ButtonWindow>(), form_, 432, 392, 193, 33);
    std::vector<std::string> reports;
    SetUnhandledErrorHandler([&](std::exception_ptr error) {
        // An exception pointer does not show what it holds, so it is thrown again to get at the
        // message.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            reports.emplace_back(e.what());
        }
    });
    int clicks = 0;
    button.OnClick = [&] {
        // The count goes up before the throw, so the failed press is counted too and two clicks
        // give 2.
        if (++clicks == 1) throw std::runtime_error("first press fails");
    };
    Show();
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2) << "the button stopped working after an error";
    // There is no pump before this check: the report must have been made by the time the sent
    // clicks have returned.
    EXPECT_EQ(reports, std::vector<std::string>{"first press fails"});
    // The handler refers to the local vector reports, so it has to be taken away before the test
    // returns.
    SetUnhandledErrorHandler(nullptr);
}

TEST_F(Native, TasksRunFromTheLoopOnceTheMessageIsDone) {
    std::vector<int> order;
    // The task is only queued here. Were it run at once, 2 would stand before 1 in the list.
    ASSERT_TRUE(PostTask([&] { order.push_back(2); }));
    order.push_back(1);
    Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The icon's pixels on white, 32 x 32.
std::vector<std::uint32_t> IconPixels(HICON icon) {
    std::vector<std::uint32_t> pixels(32 * 32);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Where the icon is transparent the ground shows through. Without a fixed ground those pixels
    // would not be sure to match.
    PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    // GDI may hold drawing calls back in a batch. They must be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    // The copy has to come before DeleteObject, which frees the memory behind bits.
    std::copy_n(static_cast<const std::uint32_t *>(bits), pixels.size(), pixels.begin());
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// Compares the pictures and not the handles, since two handles may stand for the same icon.
bool SamePixels(HICON a, HICON b) { return IconPixels(a) == IconPixels(b); }

// Reads what the box says and presses its OK button, from another thread, once the box is up.
struct BoxReader {
    std::wstring caption, text;
    bool stopIcon = false;
    int buttons = 0;
    std::thread thread;
    explicit BoxReader(const wchar_t *title) {
        // Started in the body of the constructor, when the fields it writes have been set up. The
        // thread keeps the title pointer, so the string must outlive it; the test passes a
        // literal.
        thread = std::thread([this, title] {
            // Looks up to 200 times with 25 ms between, about five seconds in all. If no box
            // appears, the thread ends and the fields keep their first values.
            for (int i = 0; i < 200; ++i) {
                // #32770 is the system's window class for dialogs, message boxes included. The
                // title picks out the right one.
                HWND box = FindWindowW(L"#32770", title);
                if (box != nullptr) {
                    wchar_t buffer[256] = {};
                    GetWindowTextW(box, buffer, 256);
                    caption = buffer;
                    GetDlgItemTextW(box, 0xFFFF, buffer, 256);
                    text = buffer;
                    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                        wchar_t cls[32] = {};
                        GetClassNameW(child, cls, 32);
                        // Hidden buttons are passed over, so the count is of what the user can
                        // press.
                        if (std::wstring(cls) == L"Button" && IsWindowVisible(child)) ++buttons;
                        // The box's icon is a static control showing an icon: drawn, it is the
                        // system's stop icon.
                        const auto style = GetWindowLongPtrW(child, GWL_STYLE);
                        // The kind of a static control is a number in the low bits of its style,
                        // not a flag, so it is masked out and compared whole.
                        if (std::wstring(cls) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                            HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                            stopIcon = icon != nullptr && SamePixels(icon, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND)));
                        }
                    }
                    // Posted, not sent, so the reader does not wait while the box closes. The box
                    // takes the command as a press of its OK button.
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
                Sleep(25);
            }
        });
    }
    // Destroying a thread that can still be joined ends the program. The test joins by itself;
    // this covers a scope left earlier.
    ~BoxReader() {
        if (thread.joinable()) thread.join();
    }
};

TEST_F(Native, TheErrorBoxHasTheTitleTheTextTheStopIconAndOneButton) {
    Show();
    int result = 0;
    {
        // The reader must be running before the box opens, because ShowMessageBox does not return
        // until the box is closed.
        BoxReader reader(L"Tiltwriter");
        result = ShowMessageBox(std::string("Cannot draw ") + kDefaultString, "Tiltwriter", MB_OK | MB_ICONERROR);
        // The fields are written by the other thread without a lock. Joining it first makes them
        // complete and fit to read.
        reader.thread.join();
        EXPECT_EQ(reader.caption, L"Tiltwriter");
        EXPECT_EQ(reader.text, L"Cannot draw \u65CB\u8F49\u5B57\u4E32");
        EXPECT_TRUE(reader.stopIcon) << "the box does not show the stop icon";
        EXPECT_EQ(reader.buttons, 1);
    }
    // The result comes from the command the reader posted, handed back through ShowMessageBox.
    EXPECT_EQ(result, IDOK);
}

} // namespace
