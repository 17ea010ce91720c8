// Text that reaches the string field other than by single keys: by every road of the input roads'
// table, committed by an input method, pasted, dropped, put by an assistive tool. It arrives in
// Text as code page 950 bytes, with a question mark for what code page 950 cannot hold, and the
// field shows what arrived.
#include "GuiTesting.h"
#include "InputRoads.h"

#include <QInputMethodEvent>
#include <QLineEdit>

#include <tuple>

namespace {

QLineEdit *Field() { return static_cast<QLineEdit *>(Form1->Edit1->Widget()); }

struct ArrivingText {
    const char *Name;
    const char *Text; // UTF-8
    const char *Big5; // what Text holds after it
};
void PrintTo(const ArrivingText &t, std::ostream *out) { *out << t.Name; }

const ArrivingText ArrivingTexts[] = {
    {"chinese", "中文", "\xA4\xA4\xA4\xE5"},
    {"hangul", "한", "?"},                                 // not in code page 950
    {"emoji_and_won", "旋 \U0001F600₩x", "\xB1\xDB ??x"}, // an emoji is one character: one '?'
};

class EditInputTest : public FormTest, public ::testing::WithParamInterface<std::tuple<InputRoad, ArrivingText>> {
protected:
    // The form shown with the string field empty and focused.
    TForm1 &ShownWithAnEmptyField() {
        TForm1 &form = CreateShown();
        form.Edit1->Text = "";
        form.Edit1->SetFocus();
        return form;
    }
};

TEST_P(EditInputTest, ArrivesAsBig5AndTheFieldShowsWhatArrived) {
    const auto &[road, text] = GetParam();
    TForm1 &form = ShownWithAnEmptyField();
    road.Put(Field(), QString::fromUtf8(text.Text));
    EXPECT_EQ(AnsiString(form.Edit1->Text), text.Big5);
    EXPECT_EQ(Field()->text(), QString::fromUtf8(text.Text));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditInputTest, ::testing::Combine(::testing::ValuesIn(InputRoads), ::testing::ValuesIn(ArrivingTexts)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

class EditCompositionTest : public FormTest {};

TEST_F(EditCompositionTest, TextStillBeingComposedIsNotTextYetAndTheCommitReplacesTheSelection) {
    TForm1 &form = CreateShown();
    form.Edit1->SetFocus();
    Field()->selectAll();
    QInputMethodEvent preedit(QString::fromUtf8("zhong"), {});
    QApplication::sendEvent(Field(), &preedit);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "") << "the selection is replaced, and text still being composed is not text yet";
    input_roads::Commit(Field(), QString::fromUtf8("中文"));
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xA4\xA4\xA4\xE5");
    input_roads::Commit(Field(), QString::fromUtf8("한"));
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xA4\xA4\xA4\xE5?") << "and the next commit goes on after it";
}

} // namespace
