// Building a form from its layout: geometry, scaling, the window's frame, and the errors.
#include "GuiTesting.h"

#include "TestPlatform.h"
#include "win32/CodePage.h"
#include "win32/Resources.h"
#include "win32/WinBase.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cctype>
#include <deque>
#include <optional>

namespace {

// Left and Top count from the parent's corner, so Label1 at 8, 24 lies inside GroupBox1, not near
// the window's corner.
struct Geometry {
    const char *Name;
    int Left, Top, Width, Height;
};

// As the layout stores them; Panel1 and Image1 are what FormCreate sets.
const Geometry Stored[] = {
    {"Button1", 432, 392, 193, 33}, {"GroupBox1", 432, 8, 193, 273}, {"Label1", 8, 24, 177, 17},
    {"Label2", 8, 84, 65, 17},      {"Label3", 8, 144, 177, 17},     {"Label4", 8, 208, 177, 17},
    {"ColorBox1", 32, 168, 153, 22}, {"Edit1", 32, 48, 153, 21},     {"ComboBox1", 32, 108, 153, 21},
    {"ColorBox2", 32, 228, 153, 22},
};

TControl &ControlNamed(TForm1 &form, const char *name) {
    // The cast gives null both for a missing component and for one that is not a control. Throwing
    // then ends the test with the name of the control, where a null reference could crash the run.
    auto *control = dynamic_cast<TControl *>(form.FindComponent(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *control;
}

void ExpectGeometry(TControl &c, int left, int top, int width, int height) {
    SCOPED_TRACE(c.GetName());
    EXPECT_EQ(c.GetLeft(), left);
    EXPECT_EQ(c.GetTop(), top);
    EXPECT_EQ(c.GetWidth(), width);
    EXPECT_EQ(c.GetHeight(), height);
    // QWidget geometry is relative to the parent widget, as the control's Left and Top are to the
    // parent control, so the numbers can be compared directly.
    EXPECT_EQ(c.Widget()->geometry(), QRect(left, top, width, height)) << "the widget shows what the control says";
}

class LayoutTest : public FormTest {};

TEST_F(LayoutTest, GeometryIsAsStoredAt96PixelsPerInch) {
    TForm1 &form = Create();
    for (const Geometry &g : Stored) ExpectGeometry(ControlNamed(form, g.Name), g.Left, g.Top, g.Width, g.Height);
    ExpectGeometry(*form.Panel1, 8, 8, 417, 417);
    ExpectGeometry(*form.Image1, 2, 2, 413, 413);
    EXPECT_EQ(form.Image1->Picture->Width, 413);
    EXPECT_EQ(form.Image1->Picture->Height, 413);
    EXPECT_EQ(form.Image1->GetParent(), form.Panel1);
    EXPECT_EQ(form.Label1->GetParent(), form.GroupBox1);

    EXPECT_EQ(form.Left, 192);
    EXPECT_EQ(form.Top, 107);
    EXPECT_EQ(form.ClientWidth, 633);
    EXPECT_EQ(form.ClientHeight, 433);
    EXPECT_EQ(form.Widget()->size(), QSize(633, 433));
    EXPECT_EQ(form.Widget()->minimumSize(), form.Widget()->maximumSize()) << "bsSingle: the user cannot resize";
    const Qt::WindowFlags flags = form.Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.Widget()->windowTitle(), "Tiltwriter");
    EXPECT_FALSE(form.Widget()->isVisible()) << "a form is made hidden";
}

// Every pair of controls with one parent, and every control with its parent's inside: nothing
// covers anything else or reaches out of the window.
void ExpectNoOverlaps(const TWinControl &parent, int width, int height) {
    // Children are placed relative to their parent, so the space to stay within starts at 0, 0 at
    // each level of the recursion.
    const QRect inside(0, 0, width, height);
    for (int i = 0; i < parent.ControlCount; ++i) {
        const TControl &c = *parent.GetControl(i);
        const QRect r(c.GetLeft(), c.GetTop(), c.GetWidth(), c.GetHeight());
        EXPECT_TRUE(inside.contains(r)) << c.GetName() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height() << " reaches out of " << parent.GetName() << " (" << width << "x"
                                        << height << ")";
        for (int j = i + 1; j < parent.ControlCount; ++j) {
            const TControl &d = *parent.GetControl(j);
            EXPECT_FALSE(r.intersects(QRect(d.GetLeft(), d.GetTop(), d.GetWidth(), d.GetHeight())))
                << c.GetName() << " and " << d.GetName() << " overlap";
        }
        // A control that is not a TWinControl holds no children, so the descent ends there.
        if (auto *w = dynamic_cast<const TWinControl *>(&c)) ExpectNoOverlaps(*w, c.GetWidth(), c.GetHeight());
    }
}

// At any density, on the screen the tests run on (Qt's offscreen screen, 800 × 600, or the
// screens of tests/gui/screens): nothing covers anything else; the layout is never smaller than
// stored, so the drawing area keeps clear of the Setup box and the button; and the window is on
// the screen, whole where the screen can hold it, and at its stored place where it fits there.
TEST_F(LayoutTest, AtAnyDensityNothingOverlapsAndTheWindowIsOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int ppi : {48, 72, 96, 120, 144, 1000}) {
        SCOPED_TRACE("at " + std::to_string(ppi) + " pixels per inch on " + std::to_string(area.width()) + "x" +
                     std::to_string(area.height()));
        // The density is set before the form is made, because the layout is scaled while the form
        // is built.
        Platform(tw::test::WithPixelsPerInch(ppi));
        TForm1 &form = CreateShown();
        // A form without controls would pass the overlap check, so the count is asserted first.
        ASSERT_EQ(form.ControlCount, 3);
        ExpectNoOverlaps(form, form.ClientWidth, form.ClientHeight);
        EXPECT_GE(form.Button1->Left, 432);
        EXPECT_GE(form.Button1->Width, 193);
        EXPECT_GE(form.ClientWidth, 633);
        EXPECT_GE(form.ClientHeight, 433);
        if (ppi < 96) {
            ExpectGeometry(*form.Button1, 432, 392, 193, 33);
            EXPECT_EQ(form.Font->Height, -11) << "the font stays as stored too";
        }

        const QRect client(form.Widget()->mapToGlobal(QPoint(0, 0)), form.Widget()->size());
        const QRect frame = form.Widget()->frameGeometry();
        EXPECT_TRUE(area.contains(frame.topLeft())) << "the title bar is off the screen";
        // On a screen smaller than the stored 633 × 433 the client area cannot fit at all, as it
        // is not made smaller than that, so only the frame's corner is required there.
        if (area.width() >= 633 && area.height() >= 433) {
            EXPECT_TRUE(area.contains(client)) << "the client area at " << client.x() << "," << client.y() << " "
                                               << client.width() << "x" << client.height() << " leaves the screen";
        }
        // The open list shows 8 rows, and eight of this height must not exceed the screen: on one
        // 600 pixels high, the limit is 75.
        EXPECT_LE(form.ColorBox1->ItemHeight, area.height() / 8) << "a colour swatch larger than the screen can show";
        // QRect::right() is the last column inside, hence the + 1. On a screen 800 wide the stored
        // size needs 192 + 633 + 8 = 833, which is too much, so there the stored place is not
        // demanded.
        const bool fitsInPlace = 192 + client.width() + 8 <= area.right() + 1 && 107 + client.height() + 32 <= area.bottom() + 1;
        if (fitsInPlace) {
            EXPECT_EQ(form.Left, 192);
            EXPECT_EQ(form.Top, 107);
        }
        FreeForm();
    }
}

TEST_F(LayoutTest, ListsAndTextsAreAsStored) {
    TForm1 &form = Create();
    // Two bytes of code page 950 for each of the four characters; the widget holds the same text
    // as Unicode.
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA");
    EXPECT_EQ(form.Edit1->Widget()->property("text").toString(), QString::fromUtf8("旋轉字串"));
    // The caption is read twice, from the control and from the Qt property that displays it, whose
    // name differs with the kind of widget.
    const struct {
        TControl *Control;
        const char *Caption;
        const char *Shown; // the widget property that shows it
    } captions[] = {{&form, "Tiltwriter", "windowTitle"}, {form.Button1, "Rotate", "text"},
                    {form.GroupBox1, "Setup", "title"},   {form.Label1, "String:", "text"},
                    {form.Label2, "Angle:", "text"},      {form.Label3, "Font Color", "text"},
                    {form.Label4, "Background Color", "text"}};
    for (const auto &c : captions) {
        EXPECT_EQ(AnsiString(c.Control->Caption), c.Caption) << c.Control->GetName();
        EXPECT_EQ(c.Control->Widget()->property(c.Shown).toString().toStdString(), c.Caption) << c.Control->GetName();
    }
    EXPECT_EQ(form.ComboBox1->Items->Count, 17);
    const char *angles[] = {"0", "30", "45", "60", "90", "120", "135", "150", "180",
                            "210", "225", "240", "270", "300", "315", "330", "360"};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(AnsiString(form.ComboBox1->Items->Strings[i]), angles[i]);
}

TEST_F(LayoutTest, EveryStoredValueScalesAt120PixelsPerInchButFormCreateValuesDoNot) {
    TForm1 &at96 = Create();
    // The text height of the font that is really in use gives the scale, not the plain ratio 120 /
    // 96, so both heights are measured from forms.
    const int heightAt96 = QFontMetrics(at96.Widget()->font()).height();
    FreeForm();

    Platform(tw::test::WithPixelsPerInch(120));
    TForm1 &form = Create();
    // The stored height of -11 times 120 / 96 is -13.75, which rounds to -14.
    EXPECT_EQ(form.Font->Height, -14) << "8 points at 120 pixels per inch";
    const int heightAt120 = QFontMetrics(form.Widget()->font()).height();
    ASSERT_GT(heightAt120, heightAt96) << "the stand-in face must grow, or the test shows nothing";
    // MulDiv multiplies first and rounds the quotient to the nearest whole number: with heights of
    // 13 and 16, 633 gives 10128 / 13 = 779.08, so 779.
    auto scaled = [&](int v) { return MulDiv(v, heightAt120, heightAt96); };

    for (const Geometry &g : Stored)
        ExpectGeometry(ControlNamed(form, g.Name), scaled(g.Left), scaled(g.Top), scaled(g.Width), scaled(g.Height));
    EXPECT_EQ(form.ClientWidth, scaled(633));
    EXPECT_EQ(form.ClientHeight, scaled(433));
    EXPECT_EQ(form.ColorBox1->ItemHeight, scaled(16));
    EXPECT_EQ(form.Left, 192) << "the window's place on the screen is not a size";
    ExpectGeometry(*form.Panel1, 8, 8, 417, 417);
    ExpectGeometry(*form.Image1, 2, 2, 413, 413);
    EXPECT_EQ(form.Image1->Picture->Width, 413);
}

// A form with one member, made from whatever layout a test registers under TPROBE.
class TProbe : public TForm {
public:
    // The layouts must supply a TButton of this name; among the error cases are some that leave it
    // out, double it or give it another class.
    TButton *Button1 = Bind("Button1");
    // The two handlers do nothing. They exist so that a layout can name them and a wrong name such
    // as Button9Click stands out.
    void Button1Click(TObject *) {}
    void FormCreate(TObject *) {}
    explicit TProbe(TComponent *Owner)
        : TForm(Owner, ResourceName, {Handler("Button1Click", &TProbe::Button1Click), Handler("FormCreate", &TProbe::FormCreate)}) {}
    // Read when a probe is constructed, so a test can point the class at another resource. As a
    // static it keeps the change until it is set back.
    static inline const char *ResourceName = "TPROBE";
};

struct LayoutErrorCase {
    const char *What;
    const char *Layout;
    const char *Message;
};

const LayoutErrorCase ErrorCases[] = {
    {"unknown class", "Probe: TProbe {\n  Button1: TButton {}\n  Shape1: TShape {}\n}", "TPROBE, line 3: unknown class TShape"},
    {"unknown property", "Probe: TProbe {\n  Button1: TButton { Flavour = 3 }\n}", "TPROBE, line 2: TButton has no property Flavour"},
    {"property of another class", "Probe: TProbe {\n  Button1: TButton {\n    Items = (\"0\")\n  }\n}",
     "TPROBE, line 3: TButton has no property Items"},
    {"unknown value", "Probe: TProbe {\n  BorderStyle = bsWobbly\n  Button1: TButton {}\n}",
     "TPROBE, line 2: bsWobbly is not a value of BorderStyle"},
    {"unknown set member", "Probe: TProbe {\n  BorderIcons = [biSystemMenu, biBogus]\n  Button1: TButton {}\n}",
     "TPROBE, line 2: biBogus is not a value of BorderIcons"},
    {"unknown colour", "Probe: TProbe {\n  Color = clPlaid\n  Button1: TButton {}\n}", "TPROBE, line 2: clPlaid is not a value of Color"},
    {"value of the wrong kind", "Probe: TProbe {\n  Button1: TButton {\n    Left = \"left\"\n  }\n}",
     "TPROBE, line 3: Left takes a number, not a string"},
    {"unknown handler", "Probe: TProbe {\n  Button1: TButton { OnClick = Button9Click }\n}",
     "TPROBE, line 2: TProbe has no handler Button9Click"},
    {"unsupported creation order", "Probe: TProbe {\n  OldCreateOrder = true\n  Button1: TButton {}\n}",
     "TPROBE, line 2: OldCreateOrder = true is not supported: OnCreate runs after the constructors"},
    {"control without its member", "Probe: TProbe {\n  Button1: TButton {}\n  Button2: TButton {}\n}",
     "TPROBE, line 3: the control Button2 has no member in TProbe"},
    {"member without its control", "Probe: TProbe {\n  Button2: TButton {}\n}",
     "TPROBE: the member Button1 of TProbe has no control in the layout"},
    {"member of another class", "Probe: TProbe {\n  Button1: TPanel {}\n}",
     "TPROBE, line 2: the member Button1 of TProbe is a TButton, but the control Button1 is a TPanel"},
    {"two controls of one name", "Probe: TProbe {\n  Button1: TButton {}\n  Button1: TButton {}\n}",
     "TPROBE, line 3: a second component is named Button1"},
    {"a control inside a button", "Probe: TProbe {\n  Button1: TButton {\n    Label1: TLabel {}\n  }\n}",
     "TPROBE, line 3: a TButton cannot hold other controls"},
    {"layout of another form", "Other: TOther {\n  Button1: TButton {}\n}", "TPROBE, line 1: the layout describes TOther, not TPROBE"},
    {"unclosed block", "Probe: TProbe {\n  Button1: TButton {}\n", "TPROBE, line 3: expected a property or a control in Probe, found the end of the layout"},
    {"unclosed string", "Probe: TProbe {\n  Caption = \"Tilt\n}", "TPROBE, line 2: the string has no closing quote"},
    {"missing equals sign", "Probe: TProbe {\n  Caption \"Tilt\"\n}", "TPROBE, line 2: expected '=' or ':' after Caption, found a string"},
    {"number out of range", "Probe: TProbe {\n  Left = 99999999999\n}", "TPROBE, line 2: the number is out of range"},
    {"invalid UTF-8", "Probe: TProbe {\n  Caption = \"\xC3\x28\"\n}", "TPROBE, line 2: the string is not valid UTF-8"},
};

// gtest calls this to show a case. PrintToString escapes line breaks and bytes that are not
// printable, so a layout stays on one line of the output.
void PrintTo(const LayoutErrorCase &c, std::ostream *out) {
    *out << c.What << ": " << ::testing::PrintToString(std::string(c.Layout));
}

// The case's description as a test name: "unknown class" becomes UnknownClass.
std::string LayoutErrorName(const ::testing::TestParamInfo<LayoutErrorCase> &info) {
    // gtest allows no spaces or hyphens in a test name. Such characters are dropped and make the
    // next letter a capital: "invalid UTF-8" becomes InvalidUTF8. Two descriptions that reduce to
    // the same name would clash.
    std::string name;
    bool upper = true;
    for (const char *p = info.param.What; *p; ++p) {
        // The casts keep bytes above 127 from reaching the character functions as negative
        // numbers, for which their behaviour is undefined.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class LayoutErrorTest : public ::testing::TestWithParam<LayoutErrorCase> {};

TEST_P(LayoutErrorTest, FailsWithAMessageNamingTheResourceAndTheLine) {
    // A deque leaves its elements where they are when it grows at the end. In a vector the strings
    // would move, and the pointers registered by former cases could go stale.
    static std::deque<std::string> texts; // resources must outlive their registration
    const LayoutErrorCase &c = GetParam();
    texts.emplace_back(c.Layout);
    // Every case uses the one name TPROBE, so the newest registration has to be the one that
    // CreateForm finds.
    RegisterResourceData("TPROBE", reinterpret_cast<const unsigned char *>(texts.back().data()), texts.back().size());
    const int componentsBefore = Application->ComponentCount;
    TProbe *probe = reinterpret_cast<TProbe *>(&texts); // anything but null
    try {
        Application->CreateForm(&probe);
        ADD_FAILURE() << c.What << ": no error";
        delete probe;
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, c.Message) << c.What;
    }
    EXPECT_EQ(probe, nullptr) << "a failed creation leaves the form pointer null";
    EXPECT_EQ(Application->ComponentCount, componentsBefore) << "and no form behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutErrorTest, ::testing::ValuesIn(ErrorCases), LayoutErrorName);

TEST(LayoutStringTest, StringsBecomeAnsiTextWhenApplied) {
    // The layout's own escapes are doubled for C++: once the literal is read, the layout holds \"
    // and \\, which become a quote and a backslash. The emoji's four bytes are one character and
    // so give a single question mark.
    static const std::string layout =
        "Probe: TProbe {  # a comment\n  Caption = \"\xE6\x97\x8B\xE8\xBD\x89 \\\"x\\\\y\\\"\"\n  Button1: TButton { Caption = \"\xF0\x9F\x98\x80\" }\n}";
    RegisterResourceData("TPROBE", reinterpret_cast<const unsigned char *>(layout.data()), layout.size());
    TProbe *probe = nullptr;
    Application->CreateForm(&probe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(AnsiString(probe->Caption), "\xB1\xDB\xC2\xE0 \"x\\y\"") << "UTF-8 in the layout, code page 950 in the form";
    EXPECT_EQ(AnsiString(probe->Button1->Caption), "?") << "a character code page 950 cannot hold";
    delete probe;
}

TEST(LayoutResourceTest, AMissingResourceIsAnError) {
    TProbe::ResourceName = "TNOSUCHFORM";
    TProbe *probe = nullptr;
    // The inner handler checks the message and throws again, because EXPECT_THROW has to see the
    // exception itself.
    EXPECT_THROW(
        try { Application->CreateForm(&probe); } catch (const Exception &e) {
            EXPECT_EQ(e.Message, "TNOSUCHFORM: the form's layout resource is missing");
            throw;
        },
        Exception);
    // ResourceName is shared by the tests of this file, which register their layouts under TPROBE,
    // so it is put back at once.
    TProbe::ResourceName = "TPROBE";
    EXPECT_EQ(probe, nullptr);
}

} // namespace
