// Linked into test builds of the whole program: every message box is written to standard output
// as one line, "box|<caption>|<flags>|<text>|<windows shown>", instead of being shown, so that a
// test can read what a user would have seen.
#include "app/MessageBox.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

int Record(const AnsiString &text, const AnsiString &caption, UINT flags) {
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) shown += w->isVisible();
    std::printf("box|%s|%u|%s|%d\n", caption.c_str(), flags, text.c_str(), shown);
    std::fflush(stdout);
    return 1;
}

[[maybe_unused]] const bool installed = (tw::SetMessageBoxSinkForTesting(Record), true);

} // namespace
