// What assistive tools hear: each input named after its label, the drawing area by its stored
// name; and the label-to-control links of the layout with their errors.
#include "GuiTesting.h"

#include "win32/CodePage.h"
#include "win32/Resources.h"

#include <QLabel>
#include <QWidget>

#include <deque>
#include <string>

namespace {

std::string NameOf(const TControl *c) { return c->Widget()->accessibleName().toStdString(); }

class AccessibilityTest : public FormTest {};

TEST_F(AccessibilityTest, EveryInputIsNamedAfterItsLabelAndTheDrawingAreaByItsStoredName) {
    TForm1 &form = Create();
    EXPECT_EQ(NameOf(form.Edit1), "String:");
    EXPECT_EQ(NameOf(form.ComboBox1), "Angle:");
    EXPECT_EQ(NameOf(form.ColorBox1), "Font Color");
    EXPECT_EQ(NameOf(form.ColorBox2), "Background Color");
    EXPECT_EQ(NameOf(form.Image1), "Rotated text");
    EXPECT_EQ(AnsiString(form.Image1->AccessibleName), "Rotated text");
    EXPECT_EQ(NameOf(form.Button1), "") << "a button is announced by its caption, not by a stored name";

    EXPECT_EQ(form.Label1->GetFocusControl(), form.Edit1);
    EXPECT_EQ(form.Label4->GetFocusControl(), form.ColorBox2);
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), form.Edit1->Widget());
    EXPECT_EQ(static_cast<QLabel *>(form.Label2->Widget())->buddy(), form.ComboBox1->Widget());
}

TEST_F(AccessibilityTest, TheNameFollowsTheCaptionWithoutItsAcceleratorMarks) {
    TForm1 &form = Create();
    const struct {
        const char *Caption;
        const char *Name;
    } cases[] = {{"&String:", "String:"}, {"Fish && &Chips", "Fish & Chips"}, {"Ends with &", "Ends with "}, {"", ""},
                 {"\xB1\xDB\xC2\xE0(&R)", "\xB1\xDB\xC2\xE0(R)"}};
    for (const auto &c : cases) {
        form.Label1->Caption = c.Caption;
        EXPECT_EQ(form.Edit1->Widget()->accessibleName(), QString::fromStdU16String(AnsiToWide(c.Name))) << c.Caption;
    }
}

TEST_F(AccessibilityTest, AStoredNameWinsOverTheLabelAndAChangedFocusControlIsUnnamed) {
    TForm1 &form = Create();
    form.ComboBox1->AccessibleName = "Angle in degrees";
    form.Label2->Caption = "Turn:";
    EXPECT_EQ(NameOf(form.ComboBox1), "Angle in degrees");

    form.Label1->FocusControl = form.ColorBox1;
    EXPECT_EQ(NameOf(form.Edit1), "") << "the label no longer names the string field";
    EXPECT_EQ(NameOf(form.ColorBox1), "String:");
    form.Label1->FocusControl = nullptr;
    EXPECT_EQ(NameOf(form.ColorBox1), "");
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), nullptr);
}

TEST_F(AccessibilityTest, ALabelOutlivesItsFocusControl) {
    TForm1 &form = Create();
    delete form.Edit1;
    form.Edit1 = nullptr;
    EXPECT_EQ(form.Label1->GetFocusControl(), nullptr);
    form.Label1->Caption = "Still here"; // must not reach the freed control
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), nullptr);
}

// A form with a label and an edit, made from whatever layout a test registers under TLABELPROBE.
class TLabelProbe : public TForm {
public:
    TLabel *Label1 = Bind("Label1");
    TEdit *Edit1 = Bind("Edit1");
    explicit TLabelProbe(TComponent *Owner) : TForm(Owner, "TLABELPROBE", {}) {}
};

const char *ProbeLayout(const char *labelProperties) {
    static std::deque<std::string> texts; // resources must outlive their registration
    texts.push_back(std::string("Probe: TLabelProbe {\n  Label1: TLabel {\n    ") + labelProperties +
                    "\n  }\n  Edit1: TEdit {}\n}");
    RegisterResourceData("TLABELPROBE", reinterpret_cast<const unsigned char *>(texts.back().data()), texts.back().size());
    return texts.back().c_str();
}

TEST(FocusControlLayoutTest, AControlLaterInTheLayoutIsFoundAndBadReferencesAreErrors) {
    ProbeLayout("Caption = \"&Name:\"\n    FocusControl = edit1");
    TLabelProbe *probe = nullptr;
    Application->CreateForm(&probe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Label1->GetFocusControl(), probe->Edit1) << "names compare without regard to case";
    EXPECT_EQ(NameOf(probe->Edit1), "Name:");
    delete probe;

    const struct {
        const char *Properties;
        const char *Message;
    } errors[] = {
        {"FocusControl = Edit9", "TLABELPROBE, line 4: there is no control Edit9 for FocusControl"},
        {"FocusControl = Label1", "TLABELPROBE, line 4: FocusControl takes a control that takes the focus, and Label1 is a TLabel"},
        {"FocusControl = \"Edit1\"", "TLABELPROBE, line 4: FocusControl takes the name of a control, not a string"},
        {"AccessibleName = 3", "TLABELPROBE, line 4: AccessibleName takes a string, not 3"},
    };
    const int componentsBefore = Application->ComponentCount;
    for (const auto &e : errors) {
        ProbeLayout((std::string("Caption = \"x\"\n    ") + e.Properties).c_str());
        probe = nullptr;
        try {
            Application->CreateForm(&probe);
            ADD_FAILURE() << e.Properties << ": no error";
            delete probe;
        } catch (const Exception &x) {
            EXPECT_EQ(x.Message, e.Message);
        }
        EXPECT_EQ(probe, nullptr);
        EXPECT_EQ(Application->ComponentCount, componentsBefore);
    }
}

} // namespace
