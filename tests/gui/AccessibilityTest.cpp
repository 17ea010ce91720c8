// What assistive tools hear: each input named after its label, the drawing area by its stored
// name, the colours in words, the window's tree; and the label-to-control links of the layout
// with their errors.
#include "GuiTesting.h"

#include "win32/CodePage.h"
#include "win32/Resources.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <deque>
#include <string>

namespace {

// Reads the name stored on the Qt widget itself, not the one its accessibility interface would
// answer with. A button that is announced by its caption therefore gives an empty string here.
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

    // The link is checked on both sides: as the label's own focus control, and as the buddy of the
    // QLabel beneath it, which is what Qt follows when the label's accelerator key is pressed.
    EXPECT_EQ(form.Label1->GetFocusControl(), form.Edit1);
    EXPECT_EQ(form.Label4->GetFocusControl(), form.ColorBox2);
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), form.Edit1->Widget());
    EXPECT_EQ(static_cast<QLabel *>(form.Label2->Widget())->buddy(), form.ComboBox1->Widget());
}

// Qt owns the interface and keeps it in its cache, so callers must not delete it.
QAccessibleInterface *Accessible(const TControl *c) { return QAccessible::queryAccessibleInterface(c->Widget()); }
std::string Text(QAccessibleInterface *a, QAccessible::Text t) { return a->text(t).toStdString(); }

TEST_F(AccessibilityTest, TheWindowIsAFrameHoldingItsControlsWithNoUnnamedContainerBetween) {
    TForm1 &form = Create();
    QAccessibleInterface *window = Accessible(&form);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->parent()->role(), QAccessible::Application);
    std::vector<std::string> children;
    // The order counts as well as the names: the image stands second, in the place of the
    // captionless panel that holds it.
    for (int i = 0; i < window->childCount(); ++i) children.push_back(Text(window->child(i), QAccessible::Name));
    EXPECT_EQ(children, (std::vector<std::string>{"Rotate", "Rotated text", "Setup"})) << "the captionless panel is left out";
    QAccessibleInterface *image = Accessible(form.Image1);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    // Both directions are asked, up from the image and down from the window. A tree that skips the
    // panel in only one of them would send a screen reader round in circles or lose the image.
    EXPECT_EQ(image->parent()->object(), form.Widget());
    EXPECT_EQ(window->indexOfChild(image), 1);
    EXPECT_EQ(Text(image, QAccessible::Description), "Nothing drawn yet") << "the start-up fill draws nothing to speak of";

    // The tree has to change while the window lives. Index 1 now gives the panel instead of the
    // image, and the image interface fetched before the change must report the panel as its new
    // parent.
    form.Panel1->Caption = "Picture";
    EXPECT_EQ(Text(window->child(1), QAccessible::Name), "Picture") << "a panel with a caption is shown";
    EXPECT_EQ(image->parent()->object(), form.Panel1->Widget());
}

TEST_F(AccessibilityTest, ComboBoxesAreNamedByTheirLabelsAndGiveTheirChoiceAsValue) {
    TForm1 &form = CreateShown();
    const struct {
        const char *Box;
        TControl *Control;
        const char *Name, *Value, *Description;
    } rows[] = {
        {"angle", form.ComboBox1, "Angle:", "0", ""},
        {"font colour", form.ColorBox1, "Font Color", "clBlack", "black"},
        {"background colour", form.ColorBox2, "Background Color", "clWhite", "white"},
    };
    // The three boxes go through the same checks. The description is the part that differs in
    // kind: the colour boxes put their identifier into words, while the angle "0" needs none and
    // gives an empty one.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Box);
        QAccessibleInterface *box = Accessible(row.Control);
        EXPECT_EQ(box->role(), QAccessible::ComboBox);
        EXPECT_EQ(Text(box, QAccessible::Name), row.Name);
        EXPECT_EQ(Text(box, QAccessible::Value), row.Value);
        // Asserted, not just expected, because the next line calls through the pointer.
        ASSERT_NE(box->textInterface(), nullptr);
        // The text read as a range, from 0 to the character count, must be the same as the value,
        // since an assistive tool may ask for either.
        EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()).toStdString(), row.Value);
        EXPECT_EQ(Text(box, QAccessible::Description), row.Description);
        EXPECT_EQ(box->child(0)->role(), QAccessible::List);
        EXPECT_EQ(Text(box->child(0), QAccessible::Name), row.Name) << "the list takes the box's label too";
    }
    // Child 0 is the drop-down list and child 1 the field to type in. The field must offer the
    // editable interface, or a tool could read the angle but not change it.
    QAccessibleInterface *field = Accessible(form.ComboBox1)->child(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Text(field, QAccessible::Name), "Angle:") << "the field takes the box's label too";
    ASSERT_NE(field->editableTextInterface(), nullptr);
}

// Every colour of the lists, by its identifier, and the words it is described with.
TEST_F(AccessibilityTest, EveryColourIsDescribedInWords) {
    // The rows stand in the order of the list, because row i is compared with item i below. A
    // colour added to or moved in the list needs the same change here.
    const std::pair<const char *, const char *> rows[] = {
        {"clBlack", "black"},
        {"clMaroon", "maroon"},
        {"clGreen", "green"},
        {"clOlive", "olive"},
        {"clNavy", "navy"},
        {"clPurple", "purple"},
        {"clTeal", "teal"},
        {"clGray", "gray"},
        {"clSilver", "silver"},
        {"clRed", "red"},
        {"clLime", "lime"},
        {"clYellow", "yellow"},
        {"clBlue", "blue"},
        {"clFuchsia", "fuchsia"},
        {"clAqua", "aqua"},
        {"clWhite", "white"},
        {"clMoneyGreen", "money green"},
        {"clSkyBlue", "sky blue"},
        {"clCream", "cream"},
        {"clMedGray", "medium gray"},
        {"clActiveBorder", "active border"},
        {"clActiveCaption", "active caption"},
        {"clAppWorkSpace", "application workspace"},
        {"clBackground", "desktop background"},
        {"clBtnFace", "button face"},
        {"clBtnHighlight", "button highlight"},
        {"clBtnShadow", "button shadow"},
        {"clBtnText", "button text"},
        {"clCaptionText", "caption text"},
        {"clGradientActiveCaption", "gradient active caption"},
        {"clGradientInactiveCaption", "gradient inactive caption"},
        {"clGrayText", "gray text"},
        {"clHighlight", "highlight"},
        {"clHighlightText", "highlighted text"},
        {"clHotLight", "hot tracked item"},
        {"clInactiveBorder", "inactive border"},
        {"clInactiveCaption", "inactive caption"},
        {"clInactiveCaptionText", "inactive caption text"},
        {"clInfoBk", "tooltip background"},
        {"clInfoText", "tooltip text"},
        {"clMenu", "menu"},
        {"clMenuBar", "menu bar"},
        {"clMenuHighlight", "menu highlight"},
        {"clMenuText", "menu text"},
        {"clScrollBar", "scroll bar"},
        {"cl3DDkShadow", "3D dark shadow"},
        {"cl3DLight", "3D light"},
        {"clWindow", "window"},
        {"clWindowFrame", "window frame"},
        {"clWindowText", "window text"},
    };
    TForm1 &form = CreateShown();
    auto *combo = static_cast<QComboBox *>(form.ColorBox1->Widget());
    // Stops the test when the sizes differ, because the loop runs to combo->count() and would
    // otherwise read past the end of rows.
    ASSERT_EQ(combo->count(), int(std::size(rows)));
    QAccessibleInterface *box = Accessible(form.ColorBox1);
    QAccessibleInterface *list = box->child(0);
    for (int i = 0; i < combo->count(); ++i) {
        const auto &[ident, words] = rows[i];
        SCOPED_TRACE(ident);
        EXPECT_EQ(combo->itemText(i).toStdString(), ident) << "the identifier stays on screen";
        EXPECT_EQ(Text(list->child(i), QAccessible::Name), ident);
        // Asked before the item is chosen, so the words of a list entry cannot depend on its being
        // the current one.
        EXPECT_EQ(Text(list->child(i), QAccessible::Description), words);
        // Choosing the item moves both the box's description and Selected, which the next two
        // lines compare with the same words.
        combo->setCurrentIndex(i);
        EXPECT_EQ(Text(box, QAccessible::Description), words);
        EXPECT_EQ(ColorToWords(form.ColorBox1->Selected), words);
    }
}

TEST_F(AccessibilityTest, TheNameFollowsTheCaptionWithoutItsAcceleratorMarks) {
    TForm1 &form = Create();
    // A single mark is dropped and a doubled one becomes one: "Fish && &Chips" gives "Fish &
    // Chips". A lone mark at the end goes too and leaves the space before it. The last case has
    // double-byte characters in front of the mark, which must come through whole.
    const struct {
        const char *Caption;
        const char *Name;
    } cases[] = {{"&String:", "String:"}, {"Fish && &Chips", "Fish & Chips"}, {"Ends with &", "Ends with "}, {"", ""},
                 {"\xB1\xDB\xC2\xE0(&R)", "\xB1\xDB\xC2\xE0(R)"}};
    for (const auto &c : cases) {
        form.Label1->Caption = c.Caption;
        // The expected name is in the ANSI code page, so it is widened before comparing. NameOf
        // would give UTF-8, whose bytes differ from it in the last case.
        EXPECT_EQ(form.Edit1->Widget()->accessibleName(), QString::fromStdU16String(AnsiToWide(c.Name))) << c.Caption;
    }
}

TEST_F(AccessibilityTest, AStoredNameWinsOverTheLabelAndAChangedFocusControlIsUnnamed) {
    TForm1 &form = Create();
    // The stored name is set first and the caption changed after it, because a caption change
    // renews the name of the linked control and must leave a stored one alone.
    form.ComboBox1->AccessibleName = "Angle in degrees";
    form.Label2->Caption = "Turn:";
    EXPECT_EQ(NameOf(form.ComboBox1), "Angle in degrees");

    // ColorBox1 already has a label of its own, "Font Color". The link made last wins, so it is
    // now called "String:".
    form.Label1->FocusControl = form.ColorBox1;
    EXPECT_EQ(NameOf(form.Edit1), "") << "the label no longer names the string field";
    EXPECT_EQ(NameOf(form.ColorBox1), "String:");
    // Taking the link away leaves the box without a name; it does not go back to "Font Color" from
    // its other label.
    form.Label1->FocusControl = nullptr;
    EXPECT_EQ(NameOf(form.ColorBox1), "");
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), nullptr);
}

TEST_F(AccessibilityTest, ALabelOutlivesItsFocusControl) {
    TForm1 &form = Create();
    delete form.Edit1;
    // Cleared by hand so that the form's member is not left pointing at freed memory.
    form.Edit1 = nullptr;
    // The label must notice the deletion itself: its link reads as null here, before anything sets
    // it again.
    EXPECT_EQ(form.Label1->GetFocusControl(), nullptr);
    form.Label1->Caption = "Still here"; // must not reach the freed control
    EXPECT_EQ(static_cast<QLabel *>(form.Label1->Widget())->buddy(), nullptr);
}

// A form with a label and an edit, made from whatever layout a test registers under TLABELPROBE.
class TLabelProbe : public TForm {
public:
    // The base class constructor runs before these initialisers, so Bind is called only after
    // TForm's constructor has been through the layout. Binding from the base constructor's
    // arguments would be too early.
    TLabel *Label1 = Bind("Label1");
    TEdit *Edit1 = Bind("Edit1");
    explicit TLabelProbe(TComponent *Owner) : TForm(Owner, "TLABELPROBE", {}) {}
};

const char *ProbeLayout(const char *labelProperties) {
    // A deque leaves its earlier strings in place when it grows. A vector could move them, and the
    // registered pointers would then dangle.
    static std::deque<std::string> texts; // resources must outlive their registration
    texts.push_back(std::string("Probe: TLabelProbe {\n  Label1: TLabel {\n    ") + labelProperties +
                    "\n  }\n  Edit1: TEdit {}\n}");
    // Each call registers under the same name, and the next form is built from the latest text.
    // The size leaves out the terminating null.
    RegisterResourceData("TLABELPROBE", reinterpret_cast<const unsigned char *>(texts.back().data()), texts.back().size());
    return texts.back().c_str();
}

TEST(FocusControlLayoutTest, AControlLaterInTheLayoutIsFoundAndBadReferencesAreErrors) {
    // Edit1 does not exist yet when Label1's properties are read, so the name can be resolved only
    // after the later controls are made.
    ProbeLayout("Caption = \"&Name:\"\n    FocusControl = edit1");
    TLabelProbe *probe = nullptr;
    Application->CreateForm(&probe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Label1->GetFocusControl(), probe->Edit1) << "names compare without regard to case";
    EXPECT_EQ(NameOf(probe->Edit1), "Name:");
    // There is no fixture here to free the form, and one left behind would stay with Application
    // for the tests that follow.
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
            // Reached only when no exception came. The form is then real and is freed, so that the
            // component count stays right for the next row.
            ADD_FAILURE() << e.Properties << ": no error";
            delete probe;
        } catch (const Exception &x) {
            EXPECT_EQ(x.Message, e.Message);
        }
        // A failed creation must leave nothing behind: the caller's pointer is still null and
        // Application owns no half-built form.
        EXPECT_EQ(probe, nullptr);
        EXPECT_EQ(Application->ComponentCount, componentsBefore);
    }
}

} // namespace
